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

// What a browser fetches: each file, or its gzip twin where make web made one.
const size = (f) => statSync(join(webDir, f)).size;
const sent = (f) => { try { return size(f + '.gz'); } catch { return size(f); } };
const files = readdirSync(webDir).filter((f) => statSync(join(webDir, f)).isFile() && !/\.gz$|\.sf2$/.test(f));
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

const { server, url } = await startServer(webDir);
const profile = mkdtempSync(join(tmpdir(), 'zorblix-bench-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`],
});
try {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('sign').textContent === 'Press a key', { timeout: 120000 });
  const ready = await page.evaluate(() => performance.now());
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.zorblixFirstFrameMs !== undefined, { timeout: 120000 });
  const [main, first] = await page.evaluate(() => [window.zorblixMainMs, window.zorblixFirstFrameMs]);
  console.log(`load to "Press a key": ${ready.toFixed(0)} ms; the game's start to its first frame: ${(first - main).toFixed(0)} ms`);

  await sleep(3000);
  const pid = browser.process().pid;
  const before = cpuTicks(pid);
  await sleep(10000);
  const share = (cpuTicks(pid) - before) / 100 / 10;
  console.log(`the browser's CPU in the opening, over 10 s: ${(share * 100).toFixed(0)} % of one core`);
  await page.close();

  const demo = await browser.newPage();
  await demo.goto(url + '?timedemo=demos/play.demo', { waitUntil: 'load' });
  await demo.waitForFunction(() => window.zorblixResult, { timeout: 600000, polling: 500 });
  const r = await demo.evaluate(() => window.zorblixResult);
  console.log(`time demo: ${r.ticks} ticks in ${r.seconds.toFixed(3)} s, ${Math.round(r.ticks / r.seconds)} ticks per second, hash ${r.hash}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
