// The web edition in Debian's Chromium, headless, driven by puppeteer-core:
// the page loads from a local server, a key starts it, Esc held goes
// through the story to the title menu, whose box is on the canvas pixel for
// pixel (the opening's music heard on the way), and a tap moves its choice,
// as does an input state the page presses itself;
// a key or a control tapped at once after the starting key reaches the game's first look;
// Enter starts level 1, the hero moves when steered, P and a hidden tab
// pause (and a key tapped meanwhile is not the game's), the volume keys are
// kept. The game speaks German to a German
// browser and English to others, and the page's switch and ?lang= choose.
// The opening's 1 ms waits last 1 ms. A picture the game presents unchanged
// is not drawn again; the audio rests in the title menu's silence and wakes
// for level 1's music, and rests in a pause. The page can be installed, and after a
// first visit plays offline, music and all; a new build replaces the old.
// Then the committed demo's time demo gives the desktop program's hash.
// The page has every command of the port by its name and number, and
// every key of the port but the browser's own, as the program's sources
// list them.
//   node tests/web/page_test.mjs build/web build/release/src/zorblix
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { check, expect, menuBoxShown, pollsWith, readBmp, root, sleep, startServer, until, withBrowser } from './browser.mjs';

const { writeServiceWorker } = await import(join(root, 'web/write_service_worker.mjs'));

const webDir = resolve(process.argv[2] || join(root, 'build/web'));
const desktop = resolve(process.argv[3] || join(root, 'build/release/src/zorblix'));

// The port's commands by name and number, and the keys of the port the page
// passes on, as src/platform/port.h and port.cpp list them: the browser
// closes its tabs and takes its pictures itself.
function portFromSources() {
  const source = (name) => readFileSync(join(root, 'src/platform', name), 'utf8');
  const list = (text, opening) => text.match(new RegExp(opening + '\\s*\\{([^}]*)\\}'))[1].split(',').map((s) => s.trim());
  const header = source('port.h');
  const enumNames = list(header, 'enum class PortCommand');
  const names = list(header, 'PortCommandNames\\[\\]\\s*=').map((s) => s.replace(/"/g, ''));
  const commands = Object.fromEntries(names.map((name, i) => [name, i]));
  const rows = [...source('port.cpp').matchAll(/\{"[^"]*", "(\w+)", 0x\w+, PortModifier::(\w+), PortCommand::(\w+)\}/g)];
  const keys = rows.map(([, code, modifier, command], index) => ({ index, code, modifier: modifier === 'Any' ? '' : modifier.toLowerCase(),
    command: names[enumNames.indexOf(command)] }))
    .filter((k) => k.command !== 'close' && k.command !== 'screenshot');
  expect(rows.length > 10 && keys.length > 8, `port.cpp's keys read as ${rows.length} rows`);
  return { commands, keys };
}

await withBrowser(webDir, async (browser, url) => {
  await check('the title menu, then level 1 with the hero moving', async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.setViewport({ width: 800, height: 640 });
    await page.goto(url, { waitUntil: 'load' });
    await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    const port = await page.evaluate(() => window.zorblixPort());
    const { commands, keys } = portFromSources();
    expect(JSON.stringify(port.commands) === JSON.stringify(commands),
      `the page's commands ${JSON.stringify(port.commands)}, the program's ${JSON.stringify(commands)}`);
    expect(JSON.stringify(port.keys) === JSON.stringify(keys),
      `the page's port keys ${JSON.stringify(port.keys)}, the program's ${JSON.stringify(keys)}`);
    await page.keyboard.press('Space');
    await until('the first frame', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 60);
    // The opening's music, from the SoundFont synthesiser, is heard.
    await until('the music', () => page.evaluate(() => /\.mid$/.test(window.zorblixMusic) && window.zorblixMusicLevel() > 1e-3), 60);

    // Esc held through the opening and the story, until the menu's box shows.
    // The browser is an English one: the menu's boxes are the English pictures.
    const box = readBmp(join(root, 'assets/pictures/en/list1/098.bmp'));
    const boxShown = (rows) => menuBoxShown(page, rows);
    const menuShown = () => boxShown(box.rows);
    await page.keyboard.down('Escape');
    await until('the title menu', menuShown, 60);
    await page.keyboard.up('Escape');

    // A tap (down and up before the game looks again) still moves the choice.
    const second = readBmp(join(root, 'assets/pictures/en/list1/099.bmp'));
    await page.keyboard.press('ArrowDown');
    await until('the second entry chosen by a tap', () => boxShown(second.rows), 60);
    await page.keyboard.press('ArrowUp');
    await until('the first entry chosen again', menuShown, 60);
    // The page presses an input state itself, as touch controls will: a
    // tap of a state, down and up at once, is seen as a key's tap is.
    const pressState = (state) => page.evaluate((state) => {
      window.zorblixPress(state, true);
      window.zorblixPress(state, false);
    }, state);
    await pressState('KeyDown');
    await until('the second entry chosen by a state pressed', () => boxShown(second.rows), 60);
    await pressState('KeyUp');
    await until('the first entry chosen again by a state pressed', menuShown, 60);

    const trace = () => page.evaluate(() => window.zorblixTrace());
    // A tap is kept for the game's next look, however short.
    await page.keyboard.press('Enter');
    await until('level 1', async () => (await trace())?.Level === 1 && !(await menuShown()), 60);
    const litPixels = await page.evaluate(() => window.zorblixPixels().filter((v, i) => i % 4 !== 3 && v).length);
    expect(litPixels > 1000, `level 1 looks black (${litPixels} lit channels)`);

    // Steer every way in turn, each for 45 ticks of play (however long the
    // machine takes for them), until the hero has left where he stood.
    const before = (await trace()).Hero;
    let moved = null;
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
      await page.keyboard.down(key);
      const from = (await trace()).tick;
      await until(`45 ticks with ${key} held`, async () => (await trace()).tick >= from + 45, 120);
      await page.keyboard.up(key);
      const now = (await trace()).Hero;
      if (now.x !== before.x || now.y !== before.y) {
        moved = now;
        break;
      }
    }
    expect(moved, `the hero stayed at ${before.x}, ${before.y}`);

    // P pauses and goes on; so does hiding the tab. The bonus-item clock
    // counts the ticks: it stands still while paused. Esc tapped in the
    // pause, as a key and as a control of the page, is not for the game: it
    // would end the game at the first look after the pause.
    const clock = async () => (await trace()).FruitClock;
    const escSeen = () => page.evaluate(() => window.zorblixPollsWith('KeyEscape'));
    const hide = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    for (const [how, pause, resume] of [
      ['P', () => page.keyboard.press('p'), () => page.keyboard.press('p')],
      ['a hidden tab', () => hide(true), () => hide(false)],
    ]) {
      const escBefore = await escSeen();
      await pause();
      await until(`the pause sign for ${how}`, () => page.$eval('#pause', (p) => !p.hidden), 60);
      const stopped = await clock();
      await page.keyboard.press('Escape');
      await pressState('KeyEscape');
      // Standing still is seen over a while; a slow machine only makes it surer.
      await sleep(600);
      expect(await clock() === stopped, `ticks ran while paused by ${how}`);
      await resume();
      await until(`play going on after ${how}`, async () => (await clock()) > stopped + 10, 60);
      expect(await escSeen() === escBefore, `Esc tapped in the pause by ${how} reached the game`);
      expect((await trace()).Level === 1, `the game left level 1 after the pause by ${how}`);
    }

    // The volume keys: two steps down, kept for the next visit.
    await page.keyboard.press('Minus');
    await page.keyboard.press('Minus');
    await until('the volume bar', () => page.$eval('#bar', (b) => !b.hidden && b.textContent), 60);
    await until('the music volume kept as 80', () => page.evaluate(() => localStorage.getItem('zorblix.music') === '80'), 60);
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    await page.close();
  });

  await check('a key, the mute key or a control pressed at once after the starting key reaches the game; the starting key does not', async () => {
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    // Enter starts the page and Esc and M (mute, the port's) are tapped in
    // the same instant, and a control of the page taps Down right after: all
    // before the program has even begun, let alone looked at the keys.
    await page.evaluate(async () => {
      for (const code of ['Enter', 'Escape', 'KeyM'])
        for (const type of ['keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, { code, key: code, bubbles: true }));
      await Promise.resolve();
      window.zorblixPress('KeyDown', true);
      window.zorblixPress('KeyDown', false);
    });
    await until('the tapped Esc seen by the game', async () => (await pollsWith(page, 'KeyEscape')) > 0, 60);
    await until('the control\'s Down seen by the game', async () => (await pollsWith(page, 'KeyDown')) > 0, 60);
    expect((await pollsWith(page, 'KeyEnter')) === 0, 'the key that started the page reached the game');
    await until('the sound muted', () => page.$eval('#bar', (b) => !b.hidden && b.querySelector('.label').textContent === 'Muted'), 60);
    await page.close();
  });

  await check('German for a German browser, English for others; the switch and ?lang= choose', async () => {
    const boxes = {
      de: readBmp(join(root, 'assets/pictures/list1/098.bmp')),
      en: readBmp(join(root, 'assets/pictures/en/list1/098.bmp')),
    };
    // A page in a browser of its own (its own storage) that prefers these
    // languages.
    async function open(preferred, query = '') {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument((languages) => {
        Object.defineProperty(Navigator.prototype, 'languages', { get: () => languages });
        Object.defineProperty(Navigator.prototype, 'language', { get: () => languages[0] });
      }, preferred);
      await page.goto(url + query, { waitUntil: 'load' });
      return { context, page };
    }
    // Starts the game and holds Esc to the title menu: the language of its box.
    async function menuLanguage(page) {
      await until('the sign to press a key', () => page.$eval('#sign', (s) => s.textContent !== 'Loading…'), 60);
      await page.keyboard.press('Space');
      await until('the first frame', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 20);
      await page.keyboard.down('Escape');
      const shown = await until('the title menu', async () => {
        for (const [code, box] of Object.entries(boxes)) if (await menuBoxShown(page, box.rows)) return code;
        return null;
      }, 60);
      await page.keyboard.up('Escape');
      return shown;
    }
    const pageLanguage = (page) => page.evaluate(() => document.documentElement.lang);

    for (const [preferred, query, wanted] of [
      [['en-GB', 'en'], '', 'en'],
      [['de-DE', 'de', 'en'], '', 'de'],
      [['de-AT'], '?lang=en', 'en'],
    ]) {
      const { context, page } = await open(preferred, query);
      const shown = await menuLanguage(page);
      expect(shown === wanted, `${preferred.join(',')}${query}: the menu in ${shown}, not ${wanted}`);
      expect(await pageLanguage(page) === wanted, `${preferred.join(',')}${query}: the page in ${await pageLanguage(page)}`);
      await context.close();
    }
    // A browser whose languages the game has not: English.
    const french = await open(['fr-FR', 'fr']);
    expect(await pageLanguage(french.page) === 'en', 'a French browser gets no English page');
    await french.context.close();

    // The switch: a German browser asks for English, and keeps it.
    const { context, page } = await open(['de-DE', 'de']);
    await until('the switch', () => page.$eval('#language', (b) => b.textContent === 'English'), 60);
    // The help is written from the program's keys once it has loaded.
    await until('the German help', () => page.$eval('#help', (h) => /Pfeiltasten/.test(h.textContent)), 60);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#language')]);
    const switched = await menuLanguage(page);
    expect(switched === 'en', `after the switch the menu is in ${switched}`);
    const kept = await page.evaluate(() => localStorage.getItem('zorblix.language'));
    expect(kept === '"en"', `the switch kept ${kept}`);
    await context.close();
  });

  await check('a picture unchanged is not drawn again; the audio rests in silence and wakes for the music', async () => {
    const page = await browser.newPage();
    // Every picture the page puts on a canvas, and how many were the same
    // as the one before. The title menu's banner turns through a picture
    // twice (its middle), and the game presents both.
    await page.evaluateOnNewDocument(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      const draws = { count: 0, same: 0, last: null };
      window.zorblixDraws = () => ({ count: draws.count, same: draws.same });
      CanvasRenderingContext2D.prototype.putImageData = function (picture, ...rest) {
        const now = picture.data.slice();
        draws.count += 1;
        if (draws.last && draws.last.length === now.length && draws.last.every((v, i) => v === now[i])) draws.same += 1;
        draws.last = now;
        return put.call(this, picture, ...rest);
      };
    });
    await page.goto(url, { waitUntil: 'load' });
    await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    await page.keyboard.press('Space');
    // Esc goes down once the game shows its opening.
    await until('the first frame', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 60);
    const box = readBmp(join(root, 'assets/pictures/en/list1/098.bmp'));
    await page.keyboard.down('Escape');
    await until('the title menu', () => menuBoxShown(page, box.rows), 60);
    await page.keyboard.up('Escape');
    const audioState = () => page.evaluate(() => window.zorblixAudioState());
    await until('the audio resting in the title menu', async () => (await audioState()) === 'suspended', 60);
    const [draws, pictures] = await page.evaluate(() => [window.zorblixDraws(), window.zorblixPictures()]);
    expect(pictures.unchanged > 0, 'the game presented no picture twice in the opening and the menu');
    expect(draws.count === pictures.drawn, `${draws.count} pictures put on the canvas, ${pictures.drawn} presented anew`);
    expect(draws.same === 0, `${draws.same} of ${draws.count} pictures drawn were the one before`);

    // Level 1's music wakes the audio; a pause rests it, and going on wakes it.
    await page.keyboard.press('Enter');
    await until('level 1\'s music heard', () => page.evaluate(() => /level1\.mid$/.test(window.zorblixMusic) &&
      window.zorblixMusicLevel() > 1e-3), 60);
    expect(await audioState() === 'running', `the audio is ${await audioState()} while the music plays`);
    const voices = await page.evaluate(() => window.zorblixMusicVoices);
    expect(voices === 64, `the synthesiser has ${voices} voices, the desktop's 64`);
    await page.keyboard.press('p');
    await until('the audio resting in the pause', async () => (await audioState()) === 'suspended', 60);
    await page.keyboard.press('p');
    await until('the audio awake after the pause', async () => (await audioState()) === 'running', 60);
    await page.close();
  });

  await check('the opening\'s short waits end when due, not held to a browser\'s 4 ms', async () => {
    // The opening's runs wait 1 ms a step. A timer held back to 4 ms ends
    // every one of them 3 ms late; a busy machine makes some late, not most.
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    await page.keyboard.press('Space');
    const stats = await until('300 short waits', async () => {
      const s = await page.evaluate(() => window.zorblixWaitStats());
      return s.short >= 300 && s;
    }, 120);
    expect(stats.shortOnTime >= stats.short / 4,
      `only ${stats.shortOnTime} of ${stats.short} short waits ended within 1 ms of when they were due`);
    await page.close();
  });

  await check('installable; offline after the first visit, with music; a new build replaces the old', async () => {
    // A copy of the page on a server of its own (an origin of its own), which
    // the test changes and then stops.
    const copy = mkdtempSync(join(tmpdir(), 'zorblix-offline-'));
    cpSync(webDir, copy, { recursive: true });
    const own = await startServer(copy);
    // Not an incognito context: those cannot install.
    const page = await browser.newPage();
    try {
      const cacheNames = () => page.evaluate(() => caches.keys());
      const controlled = () => page.evaluate(() => !!navigator.serviceWorker.controller);
      await page.goto(own.url, { waitUntil: 'load' });
      await until('the page kept by its service worker', controlled, 120);
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      expect(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
      const first = await cacheNames();
      expect(first.length === 1, `caches after the first visit: ${first}`);

      // A new build: the next visit fills a new cache, the old one goes, and
      // the page is the new one.
      writeFileSync(join(copy, 'index.html'), readFileSync(join(copy, 'index.html'), 'utf8') + '<!-- build 2 -->\n');
      writeServiceWorker(copy);
      await page.reload({ waitUntil: 'load' });
      const second = await until('the old cache replaced', async () => {
        const names = await cacheNames();
        return names.length === 1 && names[0] !== first[0] && names;
      }, 120);
      await page.reload({ waitUntil: 'load' });
      expect((await page.content()).includes('build 2'), `the old page is still shown (cache ${second})`);

      // No server, no network: the page starts, shows its first frame and
      // plays the opening's music from the kept SoundFont.
      own.server.close();
      own.server.closeAllConnections();
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await until('the "Press a key" sign offline', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
      await page.keyboard.press('Space');
      await until('the first frame offline', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 20);
      await until('the music offline',
        () => page.evaluate(() => /\.mid$/.test(window.zorblixMusic) && window.zorblixMusicLevel() > 1e-3), 60);
    } finally {
      await page.close();
      own.server.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  await check('a SoundFont cut short: the game plays on without music and the console says why', async () => {
    const copy = mkdtempSync(join(tmpdir(), 'zorblix-soundfont-'));
    cpSync(webDir, copy, { recursive: true });
    rmSync(join(copy, 'soundfont.sfp.gz'), { force: true });
    writeFileSync(join(copy, 'soundfont.sfp'), readFileSync(join(webDir, 'soundfont.sfp')).subarray(0, 5000));
    const own = await startServer(copy);
    const page = await browser.newPage();
    const said = [];
    page.on('console', (m) => said.push(m.text()));
    try {
      await page.goto(own.url, { waitUntil: 'load' });
      await until('the "Press a key" sign', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
      await page.keyboard.press('Space');
      await until('the warning', () => said.some((t) => /music stays silent.*runs past the end/.test(t)), 60);
      const drawn = await page.evaluate(() => window.zorblixPictures().drawn);
      await until('the opening going on', async () => (await page.evaluate(() => window.zorblixPictures().drawn)) > drawn + 10, 60);
      expect(!(await page.evaluate(() => window.zorblixMusic)), 'a piece is said to play');
    } finally {
      await page.close();
      own.server.close();
      rmSync(copy, { recursive: true, force: true });
    }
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
});
