// The keyboard, the pause and the volume bar: the game's keys go to the
// game as they go down and up, the port's keys (pause, mute, the volumes,
// full screen) to the program, which decides what they do and what the page
// shows; the touch controls and game controllers (web/controls.js) press
// the game's input states by name.
import { makeControls } from './controls.js';
import { $, game, language, words } from './page.js';
import { fit } from './picture.js';
import { settleAudio, wakeForKey } from './sound.js';
import { endRest } from './waits.js';

// The game's keys are numbered as it asked (watchKeys); it keeps what is
// held and the taps between two looks.
let keyIndex = new Map();
// The game's keys, and the input states the page's controls press, after
// the start but before the game asks for its keys (each with whether it is
// still held): passed on as soon as it does, so that one pressed at once
// after the start is not lost. What the starting gesture itself presses
// (a controller's button) is not the game's.
let earlyKeys = new Map(), earlyStates = new Map();
const keep = (early, what, down) => {
  if (down) early.set(what, true);
  else if (early.has(what)) early.set(what, false);
};
const passOn = (send, i, held) => {
  send(i, 1);
  if (!held) send(i, 0);
};
export function watchKeys(codes) {
  keyIndex = new Map(codes.map((c, i) => [c, i]));
  for (const [code, held] of earlyKeys) if (keyIndex.has(code)) passOn(Module._zx_key, keyIndex.get(code), held);
  for (const [i, held] of earlyStates) passOn(Module._zx_press, i, held);
  earlyKeys = earlyStates = null;
}
export function releaseKeys() {
  if (earlyKeys) {
    earlyKeys.clear();
    earlyStates.clear();
  }
  controls.letGo();
  if (Module._zx_release_keys) Module._zx_release_keys();
}
// The touch controls, the game controllers and the footer's help
// (web/controls.js), and what starts the game (web/zorblix.js), once the
// page has them: before any event of the player's.
let controls = null, start = null;
export function takeInput(startGame) {
  start = startGame;
  controls = makeControls({ language, press, start, started: () => game.started, layoutChanged: fit });
  return controls;
}

// An input state pressed or let go directly, by its name in the key map
// ("KeyLeft", "KeyEnter", ...): for controls that are no keys.
export function press(state, down) {
  const i = game.port && game.port.states[state];
  if (i === undefined || i === null) return;
  if (earlyStates) {
    if (game.started && !game.starting) keep(earlyStates, i, down);
    return;
  }
  Module._zx_press(i, down ? 1 : 0);
  endRest();
}

export function showPause(on) {
  game.pausedNow = on;
  // The game lets go of everything held when it pauses; so do the controls.
  if (on) controls.letGo();
  $('pause').hidden = !on;
  settleAudio().catch(() => {});
}
document.addEventListener('visibilitychange', () => {
  if (Module._zx_page_changed_visibility) Module._zx_page_changed_visibility(document.hidden ? 1 : 0);
});
window.addEventListener('blur', releaseKeys);

let barTimer = 0;
// The game names what the bar shows; the page says it in its language.
export function showBar(label, percent) {
  const bar = $('bar');
  bar.querySelector('.label').textContent = { Music: words.music, Effects: words.effects, Muted: words.muted }[label] || label;
  bar.querySelector('.fill').style.width = percent + '%';
  bar.hidden = false;
  clearTimeout(barTimer);
  barTimer = setTimeout(() => { bar.hidden = true; }, game.port.volumeBarMs);
}

// The first of the port's keys for this key and its modifiers. Keys with
// Ctrl or Meta otherwise belong to the browser.
function portKeyOf(e) {
  const browsers = e.ctrlKey || e.metaKey;
  return game.port.keys.find((k) => k.code === e.code &&
    (k.modifier === 'alt' ? e.altKey : k.modifier === 'ctrl' ? e.ctrlKey : !browsers));
}

// A key of the game's, down or up: kept until the program has started, then
// given to it at once.
function giveKey(e, down) {
  if (earlyKeys) {
    keep(earlyKeys, e.code, down);
    return;
  }
  const i = keyIndex.get(e.code);
  if (i === undefined) return;
  e.preventDefault();
  Module._zx_key(i, down ? 1 : 0);
  endRest();
}

window.addEventListener('keydown', (e) => {
  controls.keyUsed();
  if (!game.started) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    start();
    return;
  }
  const portKey = game.port && portKeyOf(e);
  if (!portKey && (e.ctrlKey || e.metaKey)) return;
  wakeForKey();
  if (portKey) {
    e.preventDefault();
    if (!e.repeat && Module._zx_port_key) Module._zx_port_key(portKey.index);
    return;
  }
  if (!(earlyKeys && e.repeat)) giveKey(e, true);
});
window.addEventListener('keyup', (e) => giveKey(e, false));
