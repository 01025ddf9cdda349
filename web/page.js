// What every part of the page shares: the address's options, the choices
// kept in the browser, the language of the game and the page, and what the
// page knows of the game now (its table, whether it has started, whether it
// is paused). The parts are web/zorblix.js (starting and loading),
// web/sound.js, web/picture.js, web/keys.js, web/controls.js and
// web/offline.js.

export const params = new URLSearchParams(location.search);
export const $ = (id) => document.getElementById(id);

export const stored = (key, fallback) => {
  try {
    const v = localStorage.getItem('zorblix.' + key);
    return v === null ? fallback : JSON.parse(v);
  } catch (e) {
    return fallback;
  }
};
export const store = (key, value) => {
  try {
    localStorage.setItem('zorblix.' + key, JSON.stringify(value));
  } catch (e) { /* private windows keep nothing */ }
};

// The game as the page knows it. port is the program's tables (see
// GivePageTables in web_backend.cpp), once it has loaded.
export const game = { port: null, started: false, starting: false, pausedNow: false };

// ---- The language -----------------------------------------------------
// The game's words, and the page's, in German or English: ?lang= for a
// link, else the choice kept from the page's switch, else the browser's
// preferred languages (German for German, English otherwise).
const pageWords = {
  de: {
    name: 'Deutsch', press: 'Taste drücken', full: 'Vollbild', square: 'Quadratische Pixel', shape: '4:3-Bild',
    music: 'Musik', effects: 'Effekte', muted: 'Stumm', switchTitle: 'Die Wörter des Spiels auf Deutsch',
  },
  en: {
    name: 'English', press: 'Press a key', full: 'Full screen', square: 'Square pixels', shape: '4:3 picture',
    music: 'Music', effects: 'Effects', muted: 'Muted', switchTitle: 'The game\'s words in English',
  },
};
function browserLanguage() {
  for (const tag of navigator.languages || [navigator.language || '']) {
    const code = String(tag).toLowerCase().split('-')[0];
    if (code in pageWords) return code;
  }
  return 'en';
}
const kept = stored('language', null);
export const language = params.get('lang') in pageWords ? params.get('lang') : kept in pageWords ? kept : browserLanguage();
export const words = pageWords[language];
const other = language === 'de' ? 'en' : 'de';
document.documentElement.lang = language;
$('fullscreen').textContent = words.full;
$('language').textContent = pageWords[other].name;
$('language').title = pageWords[other].switchTitle + ' (?lang=' + other + ' for a link)';
// The game takes its language when it starts: the switch keeps the choice
// and loads the page again in it.
$('language').addEventListener('click', () => {
  store('language', other);
  if (!params.has('lang')) {
    location.reload();
    return;
  }
  params.delete('lang');
  location.search = params.toString();
});
