// The web edition in Debian's Chromium, headless, driven by puppeteer-core:
// the page loads from a local server, a key starts it, Esc held goes
// through the story to the title menu, whose box is on the canvas pixel for
// pixel (the opening's music heard on the way), and a tap moves its choice,
// as does an input state the page presses itself;
// Enter starts level 1, the hero moves when steered, P and a hidden tab
// pause, the volume keys are kept. Then the committed demo's time demo
// gives the desktop program's hash.
//   node tests/web/page_test.mjs build/web build/release/src/zorblix
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { startServer } = await import(join(root, 'web/serve.mjs'));
const puppeteer = createRequire(join(root, 'web/package.json'))('puppeteer-core');

const webDir = resolve(process.argv[2] || join(root, 'build/web'));
const desktop = resolve(process.argv[3] || join(root, 'build/release/src/zorblix'));

// A 24-bit bottom-up BMP as rows of 0xRRGGBB from the top.
function readBmp(path) {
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

const results = [];
async function check(name, body) {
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
function expect(ok, message) {
  if (!ok) throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, probe, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

const { server, url } = await startServer(webDir);
const profile = mkdtempSync(join(tmpdir(), 'zorblix-chromium-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required'],
});

try {
  await check('the title menu, then level 1 with the hero moving', async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.setViewport({ width: 800, height: 640 });
    await page.goto(url, { waitUntil: 'load' });
    await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    await page.keyboard.press('Space');
    await until('the first frame', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 20);
    // The opening's music, from the SoundFont synthesiser, is heard.
    await until('the music', () => page.evaluate(() => /\.mid$/.test(window.zorblixMusic) && window.zorblixMusicLevel() > 1e-3), 60);

    // Esc held through the opening and the story, until the menu's box shows.
    const box = readBmp(join(root, 'assets/pictures/list1/098.bmp'));
    const boxShown = (rows) => page.evaluate((rows) => {
      const p = window.zorblixPixels();
      for (let y = 0; y < rows.length; ++y)
        for (let x = 0; x < rows[y].length; ++x) {
          if (rows[y][x] === 0x008080) continue;  // the picture's transparent colour
          const i = ((115 + y) * 320 + 74 + x) * 4;
          if (((p[i] << 16) | (p[i + 1] << 8) | p[i + 2]) !== rows[y][x]) return false;
        }
      return true;
    }, rows);
    const menuShown = () => boxShown(box.rows);
    await page.keyboard.down('Escape');
    await until('the title menu', menuShown, 60);
    await page.keyboard.up('Escape');

    // A tap (down and up before the game looks again) still moves the choice.
    const second = readBmp(join(root, 'assets/pictures/list1/099.bmp'));
    await page.keyboard.press('ArrowDown');
    await until('the second entry chosen by a tap', () => boxShown(second.rows), 10);
    await page.keyboard.press('ArrowUp');
    await until('the first entry chosen again', menuShown, 10);
    // The page presses an input state itself, as touch controls will: a
    // tap of a state, down and up at once, is seen as a key's tap is.
    const pressState = (state) => page.evaluate((state) => {
      window.zorblixPress(state, true);
      window.zorblixPress(state, false);
    }, state);
    await pressState('KeyDown');
    await until('the second entry chosen by a state pressed', () => boxShown(second.rows), 10);
    await pressState('KeyUp');
    await until('the first entry chosen again by a state pressed', menuShown, 10);

    const trace = () => page.evaluate(() => window.zorblixTrace());
    await page.keyboard.down('Enter');
    await sleep(300);
    await page.keyboard.up('Enter');
    await until('level 1', async () => (await trace())?.Level === 1 && !(await menuShown()), 30);
    const litPixels = await page.evaluate(() => window.zorblixPixels().filter((v, i) => i % 4 !== 3 && v).length);
    expect(litPixels > 1000, `level 1 looks black (${litPixels} lit channels)`);

    // Steer every way in turn until the hero has left where he stood.
    const before = (await trace()).Hero;
    let moved = null;
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
      await page.keyboard.down(key);
      await sleep(700);
      await page.keyboard.up(key);
      const now = (await trace()).Hero;
      if (now.x !== before.x || now.y !== before.y) {
        moved = now;
        break;
      }
    }
    expect(moved, `the hero stayed at ${before.x}, ${before.y}`);

    // P pauses and goes on; so does hiding the tab. The bonus-item clock
    // counts the ticks: it stands still while paused.
    const clock = async () => (await trace()).FruitClock;
    const hide = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    for (const [how, pause, resume] of [
      ['P', () => page.keyboard.press('p'), () => page.keyboard.press('p')],
      ['a hidden tab', () => hide(true), () => hide(false)],
    ]) {
      await pause();
      await sleep(200);
      const stopped = await clock();
      await sleep(600);
      expect(await clock() === stopped, `ticks ran while paused by ${how}`);
      expect(await page.$eval('#pause', (p) => !p.hidden), `no pause sign for ${how}`);
      await resume();
      await until(`play going on after ${how}`, async () => (await clock()) > stopped, 10);
    }

    // The volume keys: two steps down, kept for the next visit.
    await page.keyboard.press('Minus');
    await page.keyboard.press('Minus');
    expect(await page.$eval('#bar', (b) => !b.hidden && b.textContent), 'no volume bar');
    const kept = await page.evaluate(() => localStorage.getItem('zorblix.music'));
    expect(kept === '80', `music volume kept as ${kept}, not 80`);
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    await page.close();
  });

  await check('the time demo gives the desktop program\'s hash', async () => {
    const out = execFileSync(desktop, ['--timedemo', join(root, 'bench/play.demo')], { cwd: join(root, 'data') }).toString();
    const desktopHash = /hash (\w+)/.exec(out)?.[1];
    expect(desktopHash, `no hash from the desktop program: ${out}`);
    const page = await browser.newPage();
    await page.goto(url + '?timedemo=demos/play.demo', { waitUntil: 'load' });
    const result = await until('the time demo\'s result', () => page.evaluate(() => window.zorblixResult), 600);
    console.log(`  web: ${result.ticks} ticks in ${result.seconds.toFixed(3)} s, ` +
      `${Math.round(result.ticks / result.seconds)} ticks/s, hash ${result.hash}; desktop hash ${desktopHash}`);
    expect(result.hash === desktopHash, `hash ${result.hash}, the desktop's ${desktopHash}`);
    await page.close();
  });

  await check('a demo plays back on the page', async () => {
    const page = await browser.newPage();
    await page.goto(url + '?play=demos/play.demo', { waitUntil: 'load' });
    await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    await page.keyboard.press('Space');
    // The demo's player takes the menu and eats: points without a key of ours.
    await until('points scored by the demo', () => page.evaluate(() => window.zorblixTrace()?.Score > 0), 60);
    await page.close();
  });

  await check('a demo from another site is refused', async () => {
    const page = await browser.newPage();
    await page.goto(url + '?timedemo=' + encodeURIComponent('http://example.invalid/x.demo'), { waitUntil: 'load' });
    const text = await until('the refusal', () => page.$eval('#message', (m) => !m.hidden && m.textContent), 60);
    expect(/must come from this site/.test(text), `the page said: ${text}`);
    await page.close();
  });
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
