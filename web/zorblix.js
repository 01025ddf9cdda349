// The page around the game, where it starts: the game's program
// (zorblix-game.js and .wasm) and its files load, and a key, a tap or a
// controller's button starts it. The game calls in through Module.zorblix
// and decides what the port's keys do; see src/platform/web/web_backend.cpp.
// What the page must know of it (the port's keys, the input states, the
// volume bar's time, the sound mix) the program hands it from its own
// tables once it has loaded. The page's parts: web/page.js (what they share),
// web/picture.js, web/sound.js, web/keys.js with web/controls.js (the touch
// controls and game controllers), web/waits.js and web/offline.js.
import { keepForOffline } from './offline.js';
import { $, game, language, params, stored, words } from './page.js';
import { fit, present, say, showCursor, toggleFullScreen } from './picture.js';
import { showPause, showBar, press, takeInput, watchKeys } from './keys.js';
import { playMusic, playWave, showVolumes, stopMusic } from './sound.js';
import { rest, waitUntil } from './waits.js';

// ---- Starting ----------------------------------------------------------
// A demo to play is a file beside the page, never one of another site.
function demoUrl(name) {
  if (!name) return null;
  const url = new URL(name, location.href);
  if (url.origin !== location.origin) throw new Error('a demo must come from this site: ' + name);
  return url;
}
let ready = false, wanted = false;
const timeDemo = params.get('timedemo');
const play = params.get('play');

// A tap or a click starts the page too: either lets sound play.
window.addEventListener('pointerup', (e) => {
  if (game.started || e.button > 0 || $('foot').contains(e.target)) return;
  start();
});
// What presses a state in the same moment as the start is the start's own
// (game.starting).
function start() {
  if (game.started) return;
  game.started = true;
  game.starting = true;
  queueMicrotask(() => { game.starting = false; });
  wanted = true;
  $('sign').hidden = true;
  if (ready) run();
}
function run() {
  if (!wanted) return;
  wanted = false;
  const name = timeDemo || play;
  const chosen = ['--language', language];
  let args = Promise.resolve(chosen);
  if (name) {
    args = Promise.resolve().then(() => fetch(demoUrl(name))).then((r) => {
      if (!r.ok) throw new Error('no demo ' + name + ' (' + r.status + ')');
      return r.arrayBuffer();
    }).then((bytes) => {
      Module.FS.writeFile('/demo', new Uint8Array(bytes));
      return [timeDemo ? '--timedemo' : '--play', '/demo', ...chosen];
    });
  }
  const volumesKept = ['--music-volume', String(stored('music', 100)), '--effects-volume', String(stored('effects', 100))];
  args.then((a) => {
    a = a.concat(volumesKept);
    if (timeDemo) say('Running ' + timeDemo + '…');
    // The message shows before the time demo holds the page.
    setTimeout(() => {
      window.zorblixMainMs = performance.now();
      Module.callMain(a);
    }, timeDemo ? 50 : 0);
  }, (e) => say(String(e.message || e)));
}

// The touch controls, the game controllers and the footer's help (web/controls.js).
const controls = takeInput(start);

// The program's tables, as it hands them over once it has loaded
// (GivePageTables in src/platform/web/web_backend.cpp): each entry of its
// own tables comes to one of these as it is, and is put where the page
// looks for it. Nothing here names a command or a key: a new one of the
// program's reaches the page by itself.
const port = { keys: [], commands: {}, states: {}, stateKeys: {}, pad: { buttons: [] }, mix: {} };
const tableEntries = {
  portKey: (key) => { port.keys.push(key); },
  portCommand: (name, command) => { port.commands[name] = command; },
  inputState: (name, state) => {
    port.states[name] = state;
    port.stateKeys[name] = [];
  },
  stateKey: (name, code) => { port.stateKeys[name].push(code); },
  padButton: (button, state) => { port.pad.buttons.push([button, state]); },
  level: (group, name, value) => { (group ? port[group] : port)[name] = value; },
};

window.Module = {
  zorblix: {
    watchKeys, present, playWave, playMusic, stopMusic, showCursor, waitUntil, rest, showPause, showBar, toggleFullScreen,
    volumes: showVolumes,
    nextFrame: () => new Promise((resolve) => requestAnimationFrame(() => resolve())),
    showError: (message) => say(message),
    timeDemoDone: (ticks, seconds, hash) => {
      window.zorblixResult = { ticks, seconds, hash };
      say('ticks ' + ticks + '\nseconds ' + seconds.toFixed(3) + '\nticks per second ' +
          (seconds > 0 ? Math.round(ticks / seconds) : 0) + '\nhash ' + hash);
    },
    gameEnded: (why) => {
      window.zorblixEnded = why;
      say(why.charAt(0).toUpperCase() + why.slice(1) + '.');
    },
    ...tableEntries,
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: () => {
    Module._zx_page_tables();
    game.port = port;
    controls.portKnown(game.port);
    ready = true;
    if (timeDemo) start();
    else $('sign').textContent = controls.startWords() || words.press;
    run();
  },
};
// What the page's tests look at: the game's state now, and the input
// states pressed as the touch controls do.
window.zorblixTrace = () => {
  const line = Module.UTF8ToString(Module._zx_trace());
  return line ? JSON.parse(line) : null;
};
window.zorblixPress = press;
// The program's tables as the page has them.
window.zorblixPort = () => game.port;
// How many of the game's looks at the keys have seen an input state (by name).
window.zorblixPollsWith = (state) => (game.port && Module._zx_polls_with ? Module._zx_polls_with(game.port.states[state]) : 0);

// ---- Loading ------------------------------------------------------------
// The program and its files load side by side: the WebAssembly compiles
// while it streams in, and the assets and levels come as one gzip file
// that the page unpacks itself, so that any static server will do. A
// server that unpacks .gz files on its own is fine too.
const compiled = ('compileStreaming' in WebAssembly
  ? WebAssembly.compileStreaming(fetch('zorblix-game.wasm'))
  : Promise.reject(new Error('no streaming')))
  .catch(() => fetch('zorblix-game.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
function unpacked(bytes) {
  const b = new Uint8Array(bytes);
  if (b[0] !== 0x1f || b[1] !== 0x8b) return Promise.resolve(bytes);
  if (!window.DecompressionStream) return Promise.reject(new Error('this browser cannot unpack the game\'s files'));
  return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}
const files = fetch('zorblix-game.data.gz').then((r) => {
  if (!r.ok) throw new Error('the game\'s files are missing (' + r.status + ')');
  return r.arrayBuffer();
}).then(unpacked);
function cannotStart(e) {
  $('sign').hidden = true;
  say('Zorblix cannot start: ' + (e.message || e));
}
Module.instantiateWasm = (imports, done) => {
  compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
    .catch(cannotStart);
  return {};
};

keepForOffline();
fit();
files.then((bytes) => {
  Module.getPreloadedPackage = () => bytes;
  const program = document.createElement('script');
  program.src = 'zorblix-game.js';
  document.body.appendChild(program);
}, cannotStart);
