// The page's controls that are no keyboard: a tap or a click to start, the
// touch controls (a D-pad, a swipe on the picture, Enter, Esc, pause and
// mute), game controllers through the browser's Gamepad API, and the
// footer's help, written from the program's own table of keys. The touch
// controls show when the player touches the screen and hide again when a
// key or a controller is used. Everything steers by pressing the game's
// input states (Module._zx_press), so a quick tap is kept for the game's
// next look as a key's is; pause and mute are the program's to decide.
// web/keys.js makes them with makeControls(page).

export function makeControls(page) {
  const $ = (id) => document.getElementById(id);
  const words = {
    de: {
      up: 'Hoch', down: 'Runter', left: 'Links', right: 'Rechts', enter: 'Enter', esc: 'Esc', pause: 'Pause',
      mute: 'Stumm', enterTitle: 'Wählen (Enter)', escTitle: 'Verlassen (Esc)', tap: 'Tippen oder Taste drücken',
      arrows: 'Pfeiltasten', pad: 'Ziffernblock', or: 'oder', steer: 'steuern', chooses: 'wählt', leaves: 'verlässt',
      pauses: 'hält an', music: 'Musik', effects: 'Effekte', mutes: 'stumm', full: 'Vollbild',
    },
    en: {
      up: 'Up', down: 'Down', left: 'Left', right: 'Right', enter: 'Enter', esc: 'Esc', pause: 'Pause',
      mute: 'Mute', enterTitle: 'Choose (Enter)', escTitle: 'Leave (Esc)', tap: 'Tap or press a key',
      arrows: 'Arrows', pad: 'numeric pad', or: 'or', steer: 'steer', chooses: 'chooses', leaves: 'leaves',
      pauses: 'pauses', music: 'music', effects: 'effects', mutes: 'mutes', full: 'full screen',
    },
  }[page.language];
  const directions = ['KeyUp', 'KeyDown', 'KeyLeft', 'KeyRight'];
  let port = null;  // the program's table, once it has loaded

  // ---- Held states ---------------------------------------------------------
  // A state is held while any control holds it (a finger on the D-pad and
  // the controller's stick, say); the game hears of it going down and up once.
  const holders = new Map();  // state name -> Set of who holds it
  function hold(state, who, down) {
    if (!port || !(state in port.states)) return;
    const set = holders.get(state) || new Set();
    holders.set(state, set);
    const before = set.size > 0;
    if (down) set.add(who);
    else set.delete(who);
    if (before !== set.size > 0) page.press(state, set.size > 0);
    document.querySelectorAll('[data-state="' + state + '"]').forEach((e) => e.classList.toggle('held', set.size > 0));
  }
  function command(name) {
    if (port && name in port.commands && Module._zx_port_command) Module._zx_port_command(port.commands[name]);
  }

  // ---- Showing the touch controls ------------------------------------------
  // On a phone or a tablet from the start; elsewhere from the first touch.
  function showTouch(on) {
    if (document.body.classList.contains('touch') === on) return;
    document.body.classList.toggle('touch', on);
    page.layoutChanged();
  }
  const touchFirst = window.matchMedia && matchMedia('(pointer: coarse)').matches;
  window.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') showTouch(true); }, true);
  // No long-press menu over the game.
  $('play').addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- The D-pad -------------------------------------------------------------
  // One pad for the four directions: the finger's direction from its middle
  // steers, and sliding the finger round turns without lifting it.
  const dpad = document.createElement('div');
  dpad.className = 'dpad';
  dpad.setAttribute('role', 'group');
  for (const [state, cls, arrow] of [['KeyUp', 'up', '▲'], ['KeyDown', 'down', '▼'], ['KeyLeft', 'left', '◀'], ['KeyRight', 'right', '▶']]) {
    const span = document.createElement('span');
    span.className = cls;
    span.dataset.state = state;
    span.textContent = arrow;
    span.setAttribute('aria-label', words[cls]);
    dpad.appendChild(span);
  }
  $('dpad').appendChild(dpad);
  // The direction from (dx, dy), or null in the pad's middle.
  function directionOf(dx, dy, dead) {
    if (Math.hypot(dx, dy) < dead) return null;
    return Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? 'KeyLeft' : 'KeyRight') : (dy < 0 ? 'KeyUp' : 'KeyDown');
  }
  const fingers = new Map();  // pointerId -> the direction it holds
  function steerBy(id, who, direction) {
    const before = fingers.get(id) || null;
    if (before === direction) return;
    if (before) hold(before, who, false);
    if (direction) hold(direction, who, true);
    fingers.set(id, direction);
  }
  function padFinger(e) {
    const r = dpad.getBoundingClientRect();
    steerBy(e.pointerId, 'dpad' + e.pointerId, directionOf(e.clientX - r.left - r.width / 2, e.clientY - r.top - r.height / 2, r.width * 0.12));
  }
  dpad.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    dpad.setPointerCapture(e.pointerId);
    padFinger(e);
  });
  dpad.addEventListener('pointermove', (e) => { if (fingers.has(e.pointerId)) padFinger(e); });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    dpad.addEventListener(type, (e) => {
      const d = fingers.get(e.pointerId);
      if (d) hold(d, 'dpad' + e.pointerId, false);
      fingers.delete(e.pointerId);
    });
  }

  // ---- A swipe on the picture ------------------------------------------------
  // A finger drawn across the picture steers that way while it stays down;
  // drawn another way it turns. A short swipe is a tap of the direction.
  const swipes = new Map();  // pointerId -> { x, y, direction }
  const stage = $('stage');
  stage.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch') return;
    stage.setPointerCapture(e.pointerId);
    swipes.set(e.pointerId, { x: e.clientX, y: e.clientY, direction: null });
  });
  stage.addEventListener('pointermove', (e) => {
    const s = swipes.get(e.pointerId);
    if (!s) return;
    const direction = directionOf(e.clientX - s.x, e.clientY - s.y, 24);
    if (!direction) return;
    Object.assign(s, { x: e.clientX, y: e.clientY });
    if (direction === s.direction) return;
    if (s.direction) hold(s.direction, 'swipe' + e.pointerId, false);
    hold(direction, 'swipe' + e.pointerId, true);
    s.direction = direction;
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    stage.addEventListener(type, (e) => {
      const s = swipes.get(e.pointerId);
      if (s && s.direction) hold(s.direction, 'swipe' + e.pointerId, false);
      swipes.delete(e.pointerId);
    });
  }

  // ---- The buttons -----------------------------------------------------------
  // Enter and Esc are held while a finger is on them; pause and mute act as
  // the finger goes down.
  const keys = document.createElement('div');
  keys.className = 'keys';
  function button(cls, label, title, down, up) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = cls;
    b.textContent = label;
    b.title = title;
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      b.setPointerCapture(e.pointerId);
      down(e);
    });
    if (up) for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(type, up);
    keys.appendChild(b);
    return b;
  }
  for (const [state, cls, label, title] of [['KeyEnter', 'enter', words.enter, words.enterTitle],
    ['KeyEscape', 'esc', words.esc, words.escTitle]]) {
    button(cls, label, title, (e) => hold(state, cls + e.pointerId, true), (e) => hold(state, cls + e.pointerId, false))
      .dataset.state = state;
  }
  button('pause', words.pause, words.pause, () => command('pause'));
  button('mute', words.mute, words.mute, () => command('mute'));
  $('buttons').appendChild(keys);

  // ---- Game controllers ------------------------------------------------------
  // The desktop's mapping (the program's table): the D-pad and the left stick
  // past the dead zone steer, A or Start is Enter, B or Back is Esc, and the
  // pause button pauses. Looked at about once a tick of the game while one is
  // plugged in, by a timer: a look each animation frame would have the
  // browser draw a new frame each time, at twice the idle menu's cost. The
  // game hears only of changes.
  const PadLookMs = 16;
  let padTimer = 0;
  let padLooks = 0;
  let stateNames = {};  // the input states' names by number
  let padHeld = new Set();
  let padPaused = false;
  const plugged = () => Array.from((navigator.getGamepads && navigator.getGamepads()) || []).filter((p) => p && p.connected !== false);
  const down = (b) => !!b && (b.pressed || b.value > 0.5);
  function lookAtPads() {
    padTimer = 0;
    if (!port) return;
    padLooks += 1;
    const pads = plugged();
    const held = new Set();
    let pause = false;
    for (const pad of pads) {
      for (const [b, state] of port.pad.buttons) if (down(pad.buttons[b])) held.add(stateNames[state]);
      const [x = 0, y = 0] = pad.axes || [];
      const dead = port.pad.deadZone;
      if (x < -dead) held.add('KeyLeft');
      if (x > dead) held.add('KeyRight');
      if (y < -dead) held.add('KeyUp');
      if (y > dead) held.add('KeyDown');
      if (down(pad.buttons[port.pad.pause])) pause = true;
    }
    const changed = held.size !== padHeld.size || [...held].some((s) => !padHeld.has(s)) || pause !== padPaused;
    if (changed && (held.size || pause)) {
      showTouch(false);
      // A controller that starts the page starts it without sound: browsers
      // take no controller's button as the gesture that lets sound play.
      if (!page.started() && held.has('KeyEnter')) page.start();
    }
    for (const s of padHeld) if (!held.has(s)) hold(s, 'pad', false);
    for (const s of held) if (!padHeld.has(s)) hold(s, 'pad', true);
    if (pause && !padPaused) command('pause');
    padHeld = held;
    padPaused = pause;
    if (pads.length) padTimer = setTimeout(lookAtPads, PadLookMs);
  }
  function watchPads() {
    if (!padTimer) padTimer = setTimeout(lookAtPads, 0);
  }
  window.addEventListener('gamepadconnected', watchPads);
  window.addEventListener('gamepaddisconnected', watchPads);

  // ---- The footer's help -----------------------------------------------------
  // The keys as the program binds them, named as the keyboard shows them.
  const glyphs = {
    ArrowUp: '↑', ArrowDown: '↓', ArrowLeft: '←', ArrowRight: '→', Minus: '−', Equal: '+', NumpadSubtract: '−',
    NumpadAdd: '+', BracketLeft: '[', BracketRight: ']', Escape: 'Esc', NumpadEnter: 'Enter',
  };
  const label = (code) => glyphs[code] || code.replace(/^(Key|Digit|Numpad)(?=.)/, '');
  function helpText() {
    // The steering keys, a group per column of the key map: the arrows, the
    // numeric pad, then the rest (letters) by their names.
    const columns = [];
    for (let i = 0; ; ++i) {
      const codes = directions.map((s) => (port.stateKeys[s] || [])[i]);
      if (codes.some((c) => !c)) break;
      columns.push(codes.every((c) => c.startsWith('Arrow')) ? [0, words.arrows]
        : codes.every((c) => /^Numpad\d$/.test(c)) ? [1, words.pad] : [2, codes.map(label).join(' ')]);
    }
    columns.sort((a, b) => a[0] - b[0]).forEach((c, i) => { columns[i] = c[1]; });
    const steer = columns.length > 1
      ? columns.slice(0, -1).join(', ') + ' ' + words.or + ' ' + columns[columns.length - 1] : columns.join('');
    // Each of the port's commands by its shortest key.
    const keyOf = (commandName) => port.keys.filter((k) => k.command === commandName)
      .map((k) => (k.modifier ? k.modifier.charAt(0).toUpperCase() + k.modifier.slice(1) + '+' : '') + label(k.code))
      .reduce((a, b) => (a === null || b.length < a.length ? b : a), null);
    const parts = [
      [steer, words.steer],
      [label((port.stateKeys.KeyEnter || [])[0] || ''), words.chooses],
      [label((port.stateKeys.KeyEscape || [])[0] || ''), words.leaves],
      [keyOf('pause'), words.pauses],
      [[keyOf('musicDown'), keyOf('musicUp')].join(' '), words.music],
      [[keyOf('effectsDown'), keyOf('effectsUp')].join(' '), words.effects],
      [keyOf('mute'), words.mutes],
      [keyOf('fullScreen'), words.full],
    ];
    return parts.filter(([keys]) => keys && keys.trim()).map(([keys, what]) => keys + ' ' + what).join(' · ');
  }

  // What the page's tests look at: the states the controls hold now.
  window.zorblixControlsHeld = () => [...holders].filter(([, set]) => set.size).map(([state]) => state).sort();
  // And how often the controllers have been looked at.
  window.zorblixPadLooks = () => padLooks;

  if (touchFirst) showTouch(true);
  return {
    // The program's table has come: the help, and the controllers may steer.
    portKnown(table) {
      port = table;
      stateNames = Object.fromEntries(Object.entries(port.states).map(([name, i]) => [i, name]));
      $('help').textContent = helpText();
      if (plugged().length) watchPads();
    },
    // A key of the keyboard went down: the touch controls give way to it.
    keyUsed() { showTouch(false); },
    // What the sign asks for before the game starts.
    startWords() { return document.body.classList.contains('touch') ? words.tap : null; },
    // The game paused, left or hidden: nothing is held any more. A finger
    // still down steers again once it moves.
    letGo() {
      for (const [state, set] of holders) for (const who of [...set]) hold(state, who, false);
      for (const id of fingers.keys()) fingers.set(id, null);
      for (const s of swipes.values()) s.direction = null;
      padHeld = new Set();
    },
  };
}
