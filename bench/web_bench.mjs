// The web edition's figures, by hand (make bench-web): the size of the
// program and of the page without the SoundFont, the bytes a first visit
// with music takes from the server, the time from loading the page to its
// first frame on a local server, the time demo's ticks per second in
// headless Chromium, the browser's CPU share in the idle title menu and in
// play at 1280 x 800, and the committed demo played from its first frame to
// level 1 on the page and by the desktop program (which needs the bench
// folder's first_present shim, built with the benchmarks).
//   node bench/web_bench.mjs build/web build/release/src/zorblix
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { startServer } = await import(join(root, 'web/serve.mjs'));
const puppeteer = createRequire(join(root, 'web/package.json'))('puppeteer-core');
const webDir = resolve(process.argv[2] || join(root, 'build/web'));
const desktop = resolve(process.argv[3] || join(root, 'build/release/src/zorblix'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const TickMs = 15.625;  // the committed demo's tick

// The page as stored: every file but the SoundFont and the gzip twins that
// make web leaves beside the larger files; as sent, each file or its twin.
const size = (f) => statSync(join(webDir, f)).size;
const exists = (f) => { try { return statSync(join(webDir, f)).isFile(); } catch { return false; } };
const sent = (f) => (exists(f + '.gz') ? size(f + '.gz') : size(f));
const files = readdirSync(webDir).filter((f) => exists(f) && !/\.sf[2p]$/.test(f) && !(f.endsWith('.gz') && exists(f.slice(0, -3))));
const sum = (measure) => files.reduce((total, f) => total + measure(f), 0);
console.log(`program (zorblix-game.wasm): ${size('zorblix-game.wasm')} bytes, ${sent('zorblix-game.wasm')} sent gzipped`);
console.log(`page without the SoundFont (${files.length} files): ${sum(size)} bytes, ${sum(sent)} sent gzipped`);

// CPU time of the browser and every process under it, in clock ticks.
function cpuTicks(pid) {
  const procs = new Map();
  for (const p of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'latin1');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.set(Number(p), { parent: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch { /* gone */ }
  }
  const under = (p) => { for (let q = p; q > 1; q = procs.get(q)?.parent ?? 0) if (q === pid) return true; return false; };
  let total = 0;
  for (const [p, { ticks }] of procs) if (under(p)) total += ticks;
  return total;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const { server, url } = await startServer(webDir);
// Every byte the server has sent, headers and all.
const sockets = new Set();
server.on('connection', (socket) => sockets.add(socket));
const bytesSent = () => [...sockets].reduce((total, socket) => total + socket.bytesWritten, 0);
const launch = (profile) => puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`],
});
const Browsers = 3, WarmRuns = 5, PlayRuns = 3;
const loads = [], cold = [], warm = [], pagePlays = [], desktopPlays = [];
let share = 0, idleShare = 0, hash = '', firstVisit = 0, bareShare = 0, drawnPerSecond = 0;
// The browser's share of one core over this many seconds.
async function cpuShare(browser, seconds) {
  const pid = browser.process().pid;
  const before = cpuTicks(pid);
  await sleep(seconds * 1000);
  return (cpuTicks(pid) - before) / 100 / seconds;
}
// The committed demo played on the page: from its first frame to the first
// tick of level 1, in ms. The page is asked from here every 50 ms, never by
// a timer in it: a timer of the page's own every few milliseconds (as
// waitForFunction's polling) makes the browser end the game's waits late to
// wake up once for both. The first tick came when the ticks seen came, less
// their periods since.
async function playToLevel1(browser) {
  const page = await browser.newPage();
  await page.goto(url + '?play=demos/play.demo', { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('sign').textContent === 'Press a key', { timeout: 120000, polling: 5 });
  await page.keyboard.press('Space');
  for (const giveUp = Date.now() + 120000; Date.now() < giveUp; await sleep(50)) {
    const [tick, now, first] = await page.evaluate(() => [window.zorblixTrace()?.tick ?? 0, performance.now(), window.zorblixFirstFrameMs]);
    if (tick > 0) {
      await page.close();
      return now - (tick - 1) * TickMs - first;
    }
  }
  throw new Error('the demo did not reach level 1');
}
// The same by the desktop program, in a window (a virtual screen when no
// display is set), without sound: from its first frame to the first line of
// its trace, written at the first tick of level 1. The first frame's time
// comes from bench/first_present.cpp, preloaded into the program; the
// time from its start, which includes opening its window, is shown beside.
const firstPresentShim = join(dirname(desktop), '../bench/libfirst_present.so');
if (!existsSync(firstPresentShim)) throw new Error(`no ${firstPresentShim}: make build builds it with the benchmarks`);
function desktopToLevel1() {
  const dir = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
  const trace = join(dir, 'trace.jsonl');
  const firstPresent = join(dir, 'first-present');
  const args = ['--window', '--play', join(root, 'bench/play.demo'), '--trace', trace];
  const [command, all] = process.env.DISPLAY ? [desktop, args] : ['xvfb-run', ['-a', '-s', '-screen 0 1280x800x24', desktop, ...args]];
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy', ZORBLIX_FIRST_PRESENT: firstPresent, LD_PRELOAD: firstPresentShim };
  return new Promise((done, fail) => {
    let started = 0n;
    const game = spawn(command, all, { cwd: join(root, 'data'), env, stdio: 'ignore', detached: true });
    // xvfb-run's own start is not the program's: the clock starts when the program's process is there.
    const watch = setInterval(() => {
      if (!started && readdirSync('/proc').some((p) => /^\d+$/.test(p) && procName(p) === 'zorblix')) started = process.hrtime.bigint();
      if (started && existsSync(trace) && statSync(trace).size > 0) {
        clearInterval(watch);
        const now = process.hrtime.bigint();
        const first = BigInt(readFileSync(firstPresent, 'latin1').trim());
        try { process.kill(-game.pid); } catch { /* gone */ }
        rmSync(dir, { recursive: true, force: true });
        done({ fromFirstFrame: Number(now - first) / 1e6, fromStart: Number(now - started) / 1e6 });
      }
    }, 2);
    game.on('error', (e) => { clearInterval(watch); fail(e); });
  });
}
function procName(p) {
  try { return readFileSync(`/proc/${p}/comm`, 'latin1').trim(); } catch { return ''; }
}
// What any page costs that shows a 320 x 200 canvas enlarged to the size
// the game's has, with a new picture as often as the game draws one: the
// browser's share with nothing else on the page, for comparison.
async function bareCanvasShare([width, height], perSecond) {
  const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.setContent(`<body style="margin:0;background:#000"><canvas width="320" height="200"
      style="display:block;margin:auto;width:${width}px;height:${height}px;image-rendering:pixelated"></canvas></body>`);
    await page.evaluate((ms) => {
      const context = document.querySelector('canvas').getContext('2d');
      const picture = new ImageData(320, 200);
      const pixels = new Uint32Array(picture.data.buffer);
      let n = 0;
      setInterval(() => {
        n += 1;
        for (let i = 0; i < 2000; ++i) pixels[(n * 37 + i * 101) % pixels.length] = 0xff000000 | (n * 2654435761);
        context.putImageData(picture, 0, 0);
      }, ms);
    }, 1000 / perSecond);
    await sleep(2000);
    return await cpuShare(browser, 10);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
async function timeDemo(browser) {
  const page = await browser.newPage();
  await page.goto(url + '?timedemo=demos/play.demo', { waitUntil: 'load' });
  await page.waitForFunction(() => window.zorblixResult, { timeout: 600000, polling: 100 });
  const r = await page.evaluate(() => window.zorblixResult);
  await page.close();
  hash = r.hash;
  return r.ticks / r.seconds;
}
try {
  // Each browser starts afresh, with nothing cached: the page as a first
  // visit sees it. The time demo's first run compiles the game as it goes;
  // the later ones find it compiled, as a browser that keeps compiled code
  // for a site it knows does on a later visit.
  for (let b = 0; b < Browsers; ++b) {
    const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
    const browser = await launch(profile);
    try {
      cold.push(await timeDemo(browser));
      for (let i = 0; i < WarmRuns; ++i) warm.push(await timeDemo(browser));
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  // A first visit: the page, the program, the SoundFont once the music
  // plays, and the files the service worker keeps for offline play.
  {
    const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
    const browser = await launch(profile);
    try {
      const page = await browser.newPage();
      const before = bytesSent();
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => document.getElementById('sign').textContent === 'Press a key', { timeout: 120000, polling: 20 });
      await page.keyboard.press('Space');
      await page.waitForFunction(() => /\.mid$/.test(window.zorblixMusic) && window.zorblixMusicLevel() > 1e-3,
        { timeout: 120000, polling: 50 });
      await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 120000, polling: 50 });
      await sleep(1000);
      firstVisit = bytesSent() - before;
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  for (let r = 0; r < PlayRuns; ++r) desktopPlays.push(await desktopToLevel1());
  {
    const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
    const browser = await launch(profile);
    try {
      for (let r = 0; r < PlayRuns; ++r) pagePlays.push(await playToLevel1(browser));
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  for (let b = 0; b < Browsers; ++b) {
    const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
    const browser = await launch(profile);
    try {
      // The key is pressed as soon as the sign asks for it.
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => document.getElementById('sign').textContent === 'Press a key', { timeout: 120000, polling: 5 });
      const ready = await page.evaluate(() => performance.now());
      await page.keyboard.press('Space');
      await page.waitForFunction(() => window.zorblixFirstFrameMs !== undefined, { timeout: 120000, polling: 5 });
      const first = await page.evaluate(() => window.zorblixFirstFrameMs);
      loads.push({ ready, first });
      if (b > 0) continue;

      // The CPU share in the title menu, Esc held through the story until
      // the music is stopped there, and a few seconds more; then in play,
      // Enter for level 1. Play is on when the bonus-item clock runs.
      await page.keyboard.down('Escape');
      // (A piece that ended by itself before Esc could stop it leaves its
      // name: then a minute of Esc is surely enough.)
      await page.waitForFunction(() => window.zorblixMusic === '', { timeout: 60000, polling: 100 }).catch(() => {});
      await sleep(2000);
      await page.keyboard.up('Escape');
      await sleep(3000);
      idleShare = await cpuShare(browser, 10);
      await page.keyboard.down('Enter');
      await sleep(300);
      await page.keyboard.up('Enter');
      const clock = () => page.evaluate(() => window.zorblixTrace()?.FruitClock);
      for (let t = 0; ; ++t) {
        const c = await clock();
        await sleep(500);
        if (c !== undefined && (await clock()) !== c) break;
        if (t > 60) throw new Error('level 1 did not start');
      }
      const drawnBefore = (await page.evaluate(() => window.zorblixPictures())).drawn;
      share = await cpuShare(browser, 10);
      drawnPerSecond = ((await page.evaluate(() => window.zorblixPictures())).drawn - drawnBefore) / 10;
      const shown = await page.evaluate(() => [document.getElementById('screen').clientWidth, document.getElementById('screen').clientHeight]);
      if (b === 0) bareShare = await bareCanvasShare(shown, drawnPerSecond);
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.close();
}
const round = (x) => Math.round(x);
console.log(`load to "Press a key": ${loads.map((l) => round(l.ready)).join(', ')} ms; ` +
  `on to the first frame, the key pressed at once: ${loads.map((l) => round(l.first - l.ready)).join(', ')} ms; ` +
  `load to the first frame, median: ${round(median(loads.map((l) => l.first)))} ms`);
console.log(`a first visit with music (the service worker's copies too): ${firstVisit} bytes from the server`);
console.log(`the browser's CPU at 1280 x 800, over 10 s: idle title menu ${(idleShare * 100).toFixed(1)} %, ` +
  `play (level 1) ${(share * 100).toFixed(1)} % of one core, drawing ${drawnPerSecond.toFixed(1)} pictures a second; ` +
  `a bare canvas of the same size, as often changed: ${(bareShare * 100).toFixed(1)} %`);
console.log(`the committed demo to level 1: page ${pagePlays.map(round).join(', ')} ms from its first frame ` +
  `(median ${round(median(pagePlays))}); desktop ${desktopPlays.map((d) => round(d.fromFirstFrame)).join(', ')} ms from its ` +
  `first frame (median ${round(median(desktopPlays.map((d) => d.fromFirstFrame)))}; from its start ` +
  `${round(median(desktopPlays.map((d) => d.fromStart)))}); page / desktop ` +
  `${(median(pagePlays) / median(desktopPlays.map((d) => d.fromFirstFrame))).toFixed(3)}`);
console.log(`time demo, hash ${hash}: first run in a fresh browser ${cold.map(round).join(', ')} ticks per second ` +
  `(median ${round(median(cold))}); compiled already ${round(median(warm))} (median of ${warm.length}, best ${round(Math.max(...warm))})`);
