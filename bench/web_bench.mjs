// The web edition's figures, by hand (make bench-web): the size of the
// program and of the page without the SoundFont, the time from loading the
// page to its first frame on a local server, the time demo's ticks per
// second in headless Chromium, and the browser's CPU share in play.
//   node bench/web_bench.mjs build/web
import { readdirSync, readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { startServer } = await import(join(root, 'web/serve.mjs'));
const puppeteer = createRequire(join(root, 'web/package.json'))('puppeteer-core');
const webDir = resolve(process.argv[2] || join(root, 'build/web'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page as stored: every file but the SoundFont and the gzip twins that
// make web leaves beside the larger files; as sent, each file or its twin.
const size = (f) => statSync(join(webDir, f)).size;
const exists = (f) => { try { return statSync(join(webDir, f)).isFile(); } catch { return false; } };
const sent = (f) => (exists(f + '.gz') ? size(f + '.gz') : size(f));
const files = readdirSync(webDir).filter((f) => exists(f) && !/\.sf2$/.test(f) && !(f.endsWith('.gz') && exists(f.slice(0, -3))));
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
const launch = (profile) => puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`],
});
const Browsers = 3, WarmRuns = 5;
const loads = [], cold = [], warm = [];
let share = 0, hash = '';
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
  for (let b = 0; b < Browsers; ++b) {
    const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
    const browser = await launch(profile);
    try {
      // The key is pressed as soon as the sign asks for it.
      const page = await browser.newPage();
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => document.getElementById('sign').textContent === 'Press a key', { timeout: 120000, polling: 5 });
      const ready = await page.evaluate(() => performance.now());
      await page.keyboard.press('Space');
      await page.waitForFunction(() => window.zorblixFirstFrameMs !== undefined, { timeout: 120000, polling: 5 });
      const first = await page.evaluate(() => window.zorblixFirstFrameMs);
      loads.push({ ready, first });
      if (b > 0) continue;

      // The CPU share in play: Esc through the story to the title menu, Enter for level 1.
      // Play is on when the bonus-item clock runs.
      await page.keyboard.down('Escape');
      await sleep(8000);
      await page.keyboard.up('Escape');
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
      const pid = browser.process().pid;
      const before = cpuTicks(pid);
      await sleep(10000);
      share = (cpuTicks(pid) - before) / 100 / 10;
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
console.log(`the browser's CPU in play (level 1), over 10 s: ${(share * 100).toFixed(0)} % of one core`);
console.log(`time demo, hash ${hash}: first run in a fresh browser ${cold.map(round).join(', ')} ticks per second ` +
  `(median ${round(median(cold))}); compiled already ${round(median(warm))} (median of ${warm.length}, best ${round(Math.max(...warm))})`);
