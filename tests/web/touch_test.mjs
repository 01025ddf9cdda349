// The page on a phone and with a game controller, in Debian's Chromium,
// headless (tests/web/browser.mjs): at 390 x 844 with touch only, a tap
// starts the game, the on-screen controls stand below the picture and never
// on it, Esc held goes to the title menu, the D-pad moves the menu's choice
// (where the pause button does nothing), Enter starts level 1, the D-pad
// and a swipe on the picture steer the hero, the pause button pauses (the
// sign under the maze, as on the desktop) and Esc tapped meanwhile is not
// the game's, mute mutes, a key hides the controls and a touch brings them
// back; across, at 844 x 390, the controls stand beside the picture. A
// controller given to the page (a stand-in for navigator.getGamepads)
// starts it, chooses in the menu, steers with its D-pad and its stick past
// the dead zone only, pauses, hides the touch controls, and is plugged out
// and in again. On the desktop a click starts the page and no touch
// control shows.
//   node tests/web/touch_test.mjs build/web
// ZORBLIX_SHOTS=folder keeps screenshots of each size to look at.
// No long-press menu, scroll, zoom or text selection by touch on the game.
import { join, resolve } from 'node:path';
import { check, expect, menuBoxShown, menuBoxes, pollsWith, root, sleep, trace, until, withBrowser } from './browser.mjs';

const webDir = resolve(process.argv[2] || join(root, 'build/web'));
const shots = process.env.ZORBLIX_SHOTS;
const boxes = menuBoxes();
const Directions = ['KeyLeft', 'KeyRight', 'KeyUp', 'KeyDown'];

// A phone of this size that takes touch (held across when wider than high).
async function phone(browser, url, width, height, setUp) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (setUp) await page.evaluateOnNewDocument(setUp);
  await page.emulate({
    userAgent: await browser.userAgent(),
    viewport: { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: width > height },
  });
  await page.goto(url, { waitUntil: 'load' });
  await until('the sign to start', () => page.$eval('#sign', (s) => !/Loading/.test(s.textContent)), 60);
  return { page, errors };
}

// A point of an element, at these fractions of its width and height.
async function pointOf(page, selector, fx = 0.5, fy = 0.5) {
  const r = await page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
  return { x: r.x + r.width * fx, y: r.y + r.height * fy };
}
// Where a finger steers each way on the D-pad.
const dpadAt = { KeyUp: [0.5, 0.15], KeyDown: [0.5, 0.85], KeyLeft: [0.15, 0.5], KeyRight: [0.85, 0.5] };
async function tap(page, selector, [fx, fy] = [0.5, 0.5]) {
  const p = await pointOf(page, selector, fx, fy);
  await page.touchscreen.tap(p.x, p.y);
}
// A finger put on a control and kept there; its handle lifts it (end()).
async function fingerOn(page, selector, [fx, fy] = [0.5, 0.5]) {
  const p = await pointOf(page, selector, fx, fy);
  return page.touchscreen.touchStart(p.x, p.y);
}
async function seen(page, state, before, what) {
  await until(what, async () => (await pollsWith(page, state)) > before, 60);
}
const ticks = async (page) => (await trace(page)).tick;
async function ticksPass(page, n, what) {
  const from = await ticks(page);
  await until(what, async () => (await ticks(page)) >= from + n, 120);
}

// The picture, the controls and the footer: where they stand.
function layout(page) {
  return page.evaluate(() => {
    const rect = (e) => e.getBoundingClientRect().toJSON();
    const foot = document.getElementById('foot');
    return {
      touch: document.body.classList.contains('touch'),
      picture: rect(document.getElementById('screen')),
      controls: [...document.querySelectorAll('.dpad, .keys button')].map(rect),
      footFits: foot.scrollWidth <= foot.clientWidth,
      width: innerWidth,
      height: innerHeight,
    };
  });
}
// The controls shown, none on the picture, all on the screen: below the
// picture when upright, beside it when across; the picture as wide as the
// screen upright, and most of its height across.
function expectLayout(l, upright) {
  expect(l.touch, 'the touch controls are not shown');
  expect(l.controls.length === 5, `${l.controls.length} controls`);
  const p = l.picture;
  expect(p.left >= 0 && p.top >= 0 && p.right <= l.width + 0.5 && p.bottom <= l.height + 0.5, `the picture leaves the screen: ${JSON.stringify(p)}`);
  for (const c of l.controls) {
    const apart = c.right <= p.left || c.left >= p.right || c.bottom <= p.top || c.top >= p.bottom;
    expect(apart, `a control ${JSON.stringify(c)} covers the picture ${JSON.stringify(p)}`);
    expect(c.left >= 0 && c.top >= 0 && c.right <= l.width && c.bottom <= l.height, `a control leaves the screen: ${JSON.stringify(c)}`);
    if (upright) expect(c.top >= p.bottom, `a control beside the picture, not below it: ${JSON.stringify(c)}`);
    else expect(c.right <= p.left || c.left >= p.right, `a control below the picture, not beside it: ${JSON.stringify(c)}`);
  }
  if (upright) expect(p.width >= l.width - 1, `the picture is ${p.width} px wide of ${l.width}`);
  else expect(p.height >= l.height * 0.8, `the picture is ${p.height} px high of ${l.height}`);
  expect(l.footFits, 'the footer is cut off');
}

// Tapped to start, Esc held to the title menu: the page in the menu.
async function toMenu(page) {
  await page.touchscreen.tap(...Object.values(await pointOf(page, '#stage')));
  await until('the first frame', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 60);
  const esc = await fingerOn(page, '.keys .esc');
  await until('the title menu with Esc held', () => menuBoxShown(page, boxes.first.rows), 60);
  await esc.end();
}

// The game's pause: the sign shows and the bonus-item clock (which counts the
// ticks) stands still; Esc tapped meanwhile by touch is not seen after it.
async function pauseByButton(page) {
  const clock = async () => (await trace(page)).FruitClock;
  const escBefore = await pollsWith(page, 'KeyEscape');
  await tap(page, '.keys .pause');
  await until('the pause sign', () => page.$eval('#pause', (p) => !p.hidden), 60);
  const stopped = await clock();
  await tap(page, '.keys .esc');
  // Standing still is seen over a while; a slow machine only makes it surer.
  await sleep(600);
  expect(await clock() === stopped, 'ticks ran while paused');
  await tap(page, '.keys .pause');
  await until('play going on after the pause', async () => (await clock()) > stopped + 10, 60);
  expect(await pollsWith(page, 'KeyEscape') === escBefore, 'Esc tapped in the pause reached the game');
  expect((await trace(page)).Level === 1, 'the game left level 1 after the pause');
}

// A game controller in the browser's standard layout, which the page finds
// through navigator.getGamepads; the test plugs it in and out.
function padStandIn() {
  const pad = {
    id: 'stand-in', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    axes: [0, 0, 0, 0],
  };
  let plugged = false;
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [plugged ? pad : null, null, null, null] });
  window.testPad = {
    plug(on) {
      plugged = on;
      window.dispatchEvent(new Event(on ? 'gamepadconnected' : 'gamepaddisconnected'));
    },
    button(i, on) { Object.assign(pad.buttons[i], { pressed: on, touched: on, value: on ? 1 : 0 }); },
    stick(x, y) { pad.axes[0] = x; pad.axes[1] = y; },
  };
}
const Pad = { A: 0, B: 1, Y: 3, Back: 8, Start: 9, Up: 12, Down: 13, Left: 14, Right: 15 };

await withBrowser(webDir, async (browser, url) => {
  await check('a phone held upright (390 x 844): touch starts, chooses, steers, pauses', async () => {
    const { page, errors } = await phone(browser, url, 390, 844);
    expect(await page.$eval('#sign', (s) => s.textContent) === 'Tap or press a key', 'the sign does not ask for a tap');
    await toMenu(page);
    expectLayout(await layout(page), true);
    // Nothing of the browser's own gets in the way: no long-press menu, no
    // scroll or zoom by touch over the game, no text selected, nothing to scroll.
    const guards = await page.evaluate(() => ({
      menu: document.getElementById('screen').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
      touchAction: getComputedStyle(document.getElementById('play')).touchAction,
      select: getComputedStyle(document.body).userSelect,
      scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
    }));
    expect(!guards.menu && guards.touchAction === 'none' && guards.select === 'none' && !guards.scrolls,
      `the browser's own touch handling is not kept off the game: ${JSON.stringify(guards)}`);

    // Quick taps on the D-pad move the choice; the pause button does not
    // pause the title menu, which waits for a key anyway.
    await tap(page, '.dpad', dpadAt.KeyDown);
    await until('the second entry chosen by a tap of the D-pad', () => menuBoxShown(page, boxes.second.rows), 60);
    await tap(page, '.keys .pause');
    await tap(page, '.dpad', dpadAt.KeyUp);
    await until('the first entry chosen again', () => menuBoxShown(page, boxes.first.rows), 60);
    expect(await page.$eval('#pause', (p) => p.hidden), 'the title menu paused');
    await tap(page, '.keys .enter');
    await until('level 1', async () => (await trace(page))?.Level === 1 && !(await menuBoxShown(page, boxes.first.rows)), 60);

    // Each way held on the D-pad reaches the game, and the hero moves.
    const start = (await trace(page)).Hero;
    for (const state of Directions) {
      const before = await pollsWith(page, state);
      const finger = await fingerOn(page, '.dpad', dpadAt[state]);
      await ticksPass(page, 45, `45 ticks with the D-pad held ${state}`);
      await finger.end();
      expect(await pollsWith(page, state) > before, `the D-pad held ${state} never reached the game`);
    }
    const now = (await trace(page)).Hero;
    expect(now.x !== start.x || now.y !== start.y, `the hero stayed at ${start.x}, ${start.y}`);

    // A swipe on the picture steers its way while the finger stays down.
    for (const [state, dx, dy] of [['KeyLeft', -80, 0], ['KeyUp', 0, -80], ['KeyRight', 80, 10], ['KeyDown', -10, 80]]) {
      const before = await pollsWith(page, state);
      const from = await pointOf(page, '#screen');
      const finger = await page.touchscreen.touchStart(from.x, from.y);
      for (let step = 1; step <= 4; ++step) await finger.move(from.x + (dx * step) / 4, from.y + (dy * step) / 4);
      await seen(page, state, before, `a swipe ${state} seen by the game`);
      await finger.end();
      await until(`nothing held after the swipe ${state}`, () => page.evaluate(() => window.zorblixControlsHeld().length === 0), 60);
    }

    await pauseByButton(page);
    // The sign stands as on the desktop: under the maze, between the score and the lives.
    await tap(page, '.keys .pause');
    await until('the pause sign again', () => page.$eval('#pause', (p) => !p.hidden), 60);
    const [sign, picture] = await page.evaluate(() => ['pause', 'screen'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
    const middle = (sign.left + sign.right) / 2 - picture.left;
    expect(Math.abs(middle - picture.width * 112.5 / 320) < picture.width * 0.02, `the sign's middle at ${middle} of ${picture.width}`);
    expect(sign.bottom <= picture.bottom && picture.bottom - sign.bottom < picture.height * 0.03 &&
      sign.height < picture.height * 0.1, `the sign ${JSON.stringify(sign)} is not under the maze of ${JSON.stringify(picture)}`);
    if (shots) await page.screenshot({ path: join(shots, '390x844-paused.png') });
    await tap(page, '.keys .pause');
    await until('the pause over', () => page.$eval('#pause', (p) => p.hidden), 60);

    await tap(page, '.keys .mute');
    await until('the bar saying muted', () => page.$eval('#bar', (b) => !b.hidden && /Muted/.test(b.textContent)), 60);

    // A key of the keyboard hides the controls, and a touch brings them back.
    await page.keyboard.press('Shift');
    await until('the controls hidden by a key', async () => !(await layout(page)).touch, 60);
    await tap(page, '#screen');
    await until('the controls back at a touch', async () => (await layout(page)).touch, 60);
    expectLayout(await layout(page), true);
    if (shots) await page.screenshot({ path: join(shots, '390x844.png') });
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    await page.close();
  });

  await check('a phone held across (844 x 390): the controls beside the picture', async () => {
    const { page, errors } = await phone(browser, url, 844, 390);
    await toMenu(page);
    expectLayout(await layout(page), false);
    await tap(page, '.keys .enter');
    await until('level 1', async () => (await trace(page))?.Level === 1 && !(await menuBoxShown(page, boxes.first.rows)), 60);
    const before = await pollsWith(page, 'KeyRight');
    await tap(page, '.dpad', dpadAt.KeyRight);
    await seen(page, 'KeyRight', before, 'a quick tap of the D-pad seen by the game');
    await pauseByButton(page);
    if (shots) await page.screenshot({ path: join(shots, '844x390.png') });
    // A key hides the controls: none takes room, and the footer with the
    // keys' help still fits.
    await page.keyboard.press('Shift');
    await until('the controls hidden by a key', async () => !(await layout(page)).touch, 60);
    const l = await layout(page);
    expect(l.controls.every((c) => c.width === 0 && c.height === 0), 'a control still takes room');
    expect(l.footFits, 'the footer is cut off without the controls');
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    await page.close();
  });

  await check('a game controller starts, chooses, steers past the dead zone, pauses, and comes and goes', async () => {
    const { page, errors } = await phone(browser, url, 390, 844, padStandIn);
    const pad = {
      plug: (on) => page.evaluate((on) => window.testPad.plug(on), on),
      button: (i, on) => page.evaluate((i, on) => window.testPad.button(i, on), i, on),
      stick: (x, y) => page.evaluate((x, y) => window.testPad.stick(x, y), x, y),
    };
    // Pressed until the condition holds, then let go until the page has
    // looked at the controller twice more, so that it has seen it let go.
    const looks = () => page.evaluate(() => window.zorblixPadLooks());
    async function letGo(press, what) {
      await press(false);
      const from = await looks();
      await until(`the controller looked at after ${what}`, async () => (await looks()) >= from + 2, 60);
      await until(`nothing held after ${what}`, () => page.evaluate(() => window.zorblixControlsHeld().length === 0), 60);
    }
    const button = (i) => (on) => pad.button(i, on);
    async function pressUntil(i, what, condition) {
      await pad.button(i, true);
      await until(what, condition, 60);
      await letGo(button(i), what);
    }
    // Pressed (a button, or the stick pushed) until the game has seen its
    // state, as it sees a quick press, then let go.
    async function tapPad(press, state) {
      const before = await pollsWith(page, state);
      await press(true);
      await seen(page, state, before, `${state} from the controller seen by the game`);
      await letGo(press, state);
    }
    await pad.plug(true);
    await pressUntil(Pad.A, 'the page started by A', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined));
    await pressUntil(Pad.B, 'the title menu with B held', () => menuBoxShown(page, boxes.first.rows));
    await tapPad(button(Pad.Down), 'KeyDown');
    await until('the second entry chosen by the D-pad', () => menuBoxShown(page, boxes.second.rows), 60);
    await tapPad((on) => pad.stick(0, on ? -0.9 : 0), 'KeyUp');
    await until('the first entry chosen by the stick', () => menuBoxShown(page, boxes.first.rows), 60);

    // A touch shows the controls; the controller hides them again.
    await tap(page, '#screen');
    await until('the controls shown at a touch', async () => (await layout(page)).touch, 60);
    await tapPad(button(Pad.Start), 'KeyEnter');
    await until('level 1 by Start', async () => (await trace(page))?.Level === 1 && !(await menuBoxShown(page, boxes.first.rows)), 60);
    expect(!(await layout(page)).touch, 'the controls stay after the controller was used');

    // Past the dead zone the stick steers, inside it not.
    await pad.stick(0.25, 0);
    const inside = await pollsWith(page, 'KeyRight');
    await ticksPass(page, 30, '30 ticks with the stick inside its dead zone');
    expect(await pollsWith(page, 'KeyRight') === inside, 'the stick steered inside its dead zone');
    await pad.stick(0.5, 0);
    await seen(page, 'KeyRight', inside, 'the stick past its dead zone seen by the game');
    await pad.stick(0, 0);
    await tapPad(button(Pad.Left), 'KeyLeft');

    // Y pauses and goes on.
    await pressUntil(Pad.Y, 'the pause sign by Y', () => page.$eval('#pause', (p) => !p.hidden));
    await pressUntil(Pad.Y, 'the pause over by Y', () => page.$eval('#pause', (p) => p.hidden));

    // Plugged out with a button held: nothing stays held; plugged in again, it steers.
    await pad.button(Pad.Right, true);
    const right = await pollsWith(page, 'KeyRight');
    await seen(page, 'KeyRight', right, 'the D-pad held right');
    await pad.plug(false);
    await until('nothing held once plugged out', () => page.evaluate(() => window.zorblixControlsHeld().length === 0), 60);
    const afterOut = await pollsWith(page, 'KeyRight');
    await ticksPass(page, 30, '30 ticks with the controller plugged out');
    expect(await pollsWith(page, 'KeyRight') === afterOut, 'a button of a controller plugged out still steers');
    await pad.button(Pad.Right, false);
    await pad.plug(true);
    await tapPad(button(Pad.Up), 'KeyUp');
    expect(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    await page.close();
  });

  await check('on the desktop (1280 x 800) a click starts the page, and no touch controls show', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(url, { waitUntil: 'load' });
    await until('the sign to start', () => page.$eval('#sign', (s) => s.textContent === 'Press a key'), 60);
    const middle = await pointOf(page, '#screen');
    await page.mouse.click(middle.x, middle.y);
    await until('the first frame after a click', () => page.evaluate(() => window.zorblixFirstFrameMs !== undefined), 60);
    await page.keyboard.down('Escape');
    await until('the title menu', () => menuBoxShown(page, boxes.first.rows), 60);
    await page.keyboard.up('Escape');
    const l = await layout(page);
    expect(!l.touch && l.controls.every((c) => c.width === 0), 'touch controls on the desktop');
    expect(l.footFits, 'the footer is cut off');
    if (shots) await page.screenshot({ path: join(shots, '1280x800.png') });
    await page.close();
  });
});
