// What the page's browser tests share: the page served from a local server
// in Debian's Chromium, headless, driven by puppeteer-core; the menu's boxes
// read from the game's pictures; and small checks that wait for a condition
// with a generous bound rather than for a time.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { startServer } = await import(join(root, 'web/serve.mjs'));
export { startServer };
const puppeteer = createRequire(join(root, 'web/package.json'))('puppeteer-core');

// A 24-bit bottom-up BMP as rows of 0xRRGGBB from the top.
export function readBmp(path) {
  const b = readFileSync(path);
  const offset = b.readUInt32LE(10), w = b.readInt32LE(18), h = b.readInt32LE(22), bits = b.readUInt16LE(28);
  if (b.toString('latin1', 0, 2) !== 'BM' || bits !== 24 || h <= 0) throw new Error(`${path}: not a 24-bit bottom-up BMP`);
  const stride = Math.ceil((w * 3) / 4) * 4;
  const rows = [];
  for (let y = 0; y < h; ++y) {
    const at = offset + (h - 1 - y) * stride;
    const row = [];
    for (let x = 0; x < w; ++x) row.push((b[at + x * 3 + 2] << 16) | (b[at + x * 3 + 1] << 8) | b[at + x * 3]);
    rows.push(row);
  }
  return { w, h, rows };
}

// The English title menu's box with its first and its second entry chosen.
export const menuBoxes = () => ({
  first: readBmp(join(root, 'assets/pictures/en/list1/098.bmp')),
  second: readBmp(join(root, 'assets/pictures/en/list1/099.bmp')),
});

// Whether the menu box of these rows stands at (74, 115) on the page's canvas.
export function menuBoxShown(page, rows) {
  return page.evaluate((rows) => {
    const p = window.zorblixPixels();
    for (let y = 0; y < rows.length; ++y)
      for (let x = 0; x < rows[y].length; ++x) {
        if (rows[y][x] === 0x008080) continue;  // the picture's transparent colour
        const i = ((115 + y) * 320 + 74 + x) * 4;
        if (((p[i] << 16) | (p[i + 1] << 8) | p[i + 2]) !== rows[y][x]) return false;
      }
    return true;
  }, rows);
}

const results = [];
export async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
export function expect(ok, message) {
  if (!ok) throw new Error(message);
}
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export async function until(what, probe, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

// The game's state now (see TraceLine), and how many of its looks at the
// keys have seen an input state.
export const trace = (page) => page.evaluate(() => window.zorblixTrace());
export const pollsWith = (page, state) => page.evaluate((state) => window.zorblixPollsWith(state), state);

// The page served from webDir and a browser with a profile of its own, for
// body(browser, url); then the program ends, failed if any check failed.
export async function withBrowser(webDir, body) {
  const { server, url } = await startServer(webDir);
  const profile = mkdtempSync(join(tmpdir(), 'zorblix-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required', '--lang=en-US'],
  });
  try {
    await body(browser, url);
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  const failed = results.filter((ok) => !ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
