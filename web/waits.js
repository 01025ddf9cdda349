// The game's waits, which the page ends: each wait of play when it is due,
// as on the desktop, and the title menu's rests between two looks at the
// keys, which a key ends early. The game waits through Module.zorblix
// (web/zorblix.js).

// Each wait of the game ends when it is due (a time of performance.now()),
// as on the desktop, however short. A browser holds a timer set from a
// timer's own callback — as each wait of a chain of waits is — to 4 ms at
// least, but not one set from a message's: so every timer here is set from
// a message, for the whole milliseconds left, and the last half
// millisecond passes in messages, which are never held back.
const wakeUps = new MessageChannel();
let waiting = null;  // { due, asked, resolve }
const waitStats = { waits: 0, lateMs: 0, short: 0, shortOnTime: 0 };
wakeUps.port1.onmessage = () => {
  const now = performance.now(), left = waiting.due - now;
  if (left > 0.5) {
    setTimeout(() => wakeUps.port2.postMessage(null), Math.max(1, Math.floor(left)));
  } else if (left > 0) {
    wakeUps.port2.postMessage(null);
  } else {
    const { asked, resolve } = waiting;
    waiting = null;
    countWait(asked, -left);
    resolve();
  }
};
// What the page's tests look at: how late the waits ended, the short ones
// (2 ms at most) apart.
function countWait(asked, lateMs) {
  waitStats.waits += 1;
  waitStats.lateMs += lateMs;
  if (asked > 2) return;
  waitStats.short += 1;
  if (lateMs < 1) waitStats.shortOnTime += 1;
}
export function waitUntil(due) {
  return new Promise((resolve) => {
    waiting = { due, asked: due - performance.now(), resolve };
    wakeUps.port2.postMessage(null);
  });
}
window.zorblixWaitStats = () => ({ ...waitStats });
// The title menu's rest between two looks at the keys wants no such care:
// one timer (set from a message too), and the page idle meanwhile. As the
// desktop's, it ends early when the player presses or lets go of anything,
// so the menu answers at once however long it rests.
const rests = new MessageChannel();
let resting = null;  // { ms, resolve, timer }
rests.port1.onmessage = () => {
  if (resting) resting.timer = setTimeout(endRest, resting.ms);
};
export function endRest() {
  if (!resting) return;
  const { resolve, timer } = resting;
  resting = null;
  clearTimeout(timer);
  resolve();
}
export function rest(ms) {
  return new Promise((resolve) => {
    resting = { ms, resolve, timer: 0 };
    rests.port2.postMessage(null);
  });
}
