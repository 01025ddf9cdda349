// The game's picture on the page: drawn from the program's memory as the
// game presents it, fitted to the stage in the game's shape or in square
// pixels, full screen at the player's word; the pause sign over it and the
// messages of the page.
import { $, store, stored, words } from './page.js';
import { startAudio } from './sound.js';

// The game's picture at its own size, on a canvas of its own size: the
// browser enlarges it as it puts the page together, each game pixel a
// block of screen pixels, sharp (image-rendering: pixelated). The page
// draws one small picture per shown frame at most, and none for a picture
// unchanged.
const screen = $('screen');
screen.width = 320;
screen.height = 200;
const screenContext = screen.getContext('2d');

const settings = { aspect: stored('aspect', true) !== false };
let framesShown = 0;
export function fit() {
  const stage = $('stage');
  const pictureH = settings.aspect ? 240 : 200;
  const k = Math.min(stage.clientWidth / 320, stage.clientHeight / pictureH);
  screen.style.width = Math.max(1, Math.floor(320 * k)) + 'px';
  screen.style.height = Math.max(1, Math.floor(pictureH * k)) + 'px';
  $('aspect').textContent = settings.aspect ? words.square : words.shape;
}
// The game presents a new picture at its tick, which need not keep step
// with the screen's frames. The first picture of a frame is drawn at once,
// so that a key's effect shows as soon as it can; one presented after it
// in the same frame waits for the next, where only the newest is drawn.
// The game keeps the picture in its memory until the page has taken it.
let drawnThisFrame = false, newerWaits = false;
export function present() {
  if (!drawnThisFrame) draw();
  else newerWaits = true;
}
function nextFrameDrawn() {
  drawnThisFrame = false;
  if (newerWaits) {
    newerWaits = false;
    draw();
  }
}
function draw() {
  const at = Module._zx_take_picture();
  if (!at) return;  // the newest picture is the one shown
  drawnThisFrame = true;
  requestAnimationFrame(nextFrameDrawn);
  // Read straight from the program's memory, not copied first.
  screenContext.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, at, 320 * 200 * 4), 320, 200), 0, 0);
  if (framesShown++ === 0) {
    window.zorblixFirstFrameMs = performance.now();
    // The sound starts once the first picture is up: making the audio
    // context can hold the page for a moment, and the picture should not wait.
    setTimeout(startAudio, 0);
  }
}
window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
// The touch controls coming or going, or the footer wrapping anew.
if (window.ResizeObserver) new ResizeObserver(() => fit()).observe($('stage'));
$('fullscreen').addEventListener('click', () => toggleFullScreen());
$('aspect').addEventListener('click', () => {
  settings.aspect = !settings.aspect;
  store('aspect', settings.aspect);
  fit();
});
export function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else $('play').requestFullscreen().catch(() => {});
}

// The pause sign is measured in the game's pixels as the picture shows them.
if (window.ResizeObserver) {
  new ResizeObserver(() => {
    $('picture').style.setProperty('--px', screen.clientWidth / 320 + 'px');
    $('picture').style.setProperty('--py', screen.clientHeight / 200 + 'px');
  }).observe(screen);
}

// A message over the picture (the time demo's result, why the game ended).
export function say(text) {
  const m = $('message');
  m.textContent = text;
  m.hidden = !text;
}
export function showCursor(on) { screen.style.cursor = on ? 'default' : 'none'; }

// What the page's tests look at: how many pictures the page drew, and
// how many the game presented unchanged, which it did not.
window.zorblixPictures = () => ({
  drawn: framesShown,
  unchanged: Module._zx_unchanged_presents ? Module._zx_unchanged_presents() : 0,
});
// The picture shown, pixel by pixel.
window.zorblixPixels = () => Array.from(screenContext.getImageData(0, 0, 320, 200).data);
