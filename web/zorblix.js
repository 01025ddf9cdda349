// The page around the game: the canvas, the keyboard, the sounds and the
// music, and the pause sign and the volume bar; the touch controls, the
// game controllers and the footer's help are web/controls.js's. The game itself
// (zorblix-game.js and .wasm) calls in through Module.zorblix and decides
// what the port's keys do; see src/platform/web/web_backend.cpp. What the
// page must know of it (the port's keys, the input states, the volume bar's
// time, the sound mix) it reads from the program's table once it has loaded.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  // The game's picture at its own size, on a canvas of its own size: the
  // browser enlarges it as it puts the page together, each game pixel a
  // block of screen pixels, sharp (image-rendering: pixelated). The page
  // draws one small picture per shown frame at most, and none for a picture
  // unchanged.
  const screen = $('screen');
  screen.width = 320;
  screen.height = 200;
  const screenContext = screen.getContext('2d');

  const stored = (key, fallback) => {
    try {
      const v = localStorage.getItem('zorblix.' + key);
      return v === null ? fallback : JSON.parse(v);
    } catch (e) {
      return fallback;
    }
  };
  const store = (key, value) => {
    try {
      localStorage.setItem('zorblix.' + key, JSON.stringify(value));
    } catch (e) { /* private windows keep nothing */ }
  };
  // ---- The language -----------------------------------------------------
  // The game's words, and the page's, in German or English: ?lang= for a
  // link, else the choice kept from the page's switch, else the browser's
  // preferred languages (German for German, English otherwise).
  const pageWords = {
    de: {
      name: 'Deutsch', press: 'Taste drücken', full: 'Vollbild', square: 'Quadratische Pixel', shape: '4:3-Bild',
      music: 'Musik', effects: 'Effekte', muted: 'Stumm', switchTitle: 'Die Wörter des Spiels auf Deutsch',
    },
    en: {
      name: 'English', press: 'Press a key', full: 'Full screen', square: 'Square pixels', shape: '4:3 picture',
      music: 'Music', effects: 'Effects', muted: 'Muted', switchTitle: 'The game\'s words in English',
    },
  };
  function browserLanguage() {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const code = String(tag).toLowerCase().split('-')[0];
      if (code in pageWords) return code;
    }
    return 'en';
  }
  const kept = stored('language', null);
  const language = params.get('lang') in pageWords ? params.get('lang') : kept in pageWords ? kept : browserLanguage();
  const words = pageWords[language];
  const other = language === 'de' ? 'en' : 'de';
  document.documentElement.lang = language;
  $('fullscreen').textContent = words.full;
  $('language').textContent = pageWords[other].name;
  $('language').title = pageWords[other].switchTitle + ' (?lang=' + other + ' for a link)';
  // The game takes its language when it starts: the switch keeps the choice
  // and loads the page again in it.
  $('language').addEventListener('click', () => {
    store('language', other);
    if (!params.has('lang')) {
      location.reload();
      return;
    }
    params.delete('lang');
    location.search = params.toString();
  });

  const settings = { aspect: stored('aspect', true) !== false };
  // The program's table (see PageTable in web_backend.cpp).
  let port = null;

  // ---- The picture -------------------------------------------------------
  let framesShown = 0;
  function fit() {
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
  function present() {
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
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('play').requestFullscreen().catch(() => {});
  }

  // ---- Sound -------------------------------------------------------------
  let audio = null, effectsGain = null, musicGain = null, musicMeter = null;
  const waves = [];
  // As the game last told them (it decides them and keeps them here).
  const volumes = { music: 100, effects: 100, muted: false };
  function applyVolumes() {
    if (!audio) return;
    musicGain.gain.value = volumes.muted ? 0 : port.mix.musicLevel * volumes.music / 100;
    effectsGain.gain.value = volumes.muted ? 0 : volumes.effects / 100 / port.mix.wavesShare;
  }
  function showVolumes(music, effects, muted) {
    Object.assign(volumes, { music, effects, muted });
    store('music', music);
    store('effects', effects);
    applyVolumes();
  }
  // The audio rests while nothing sounds: the context suspended, and the
  // synthesiser's worklet with it, which otherwise works on in silence. It
  // wakes before a piece or a wave starts, so each starts from its
  // beginning, and rests a second after the last has ended, when the notes'
  // release and the echo have died away; at once when the game pauses.
  let musicOn = false, musicLoading = true, wavesSounding = 0, restTimer = 0;
  const RestAfterMs = 1000;
  function soundWanted() { return !pausedNow && (musicOn || musicLoading || wavesSounding > 0); }
  function settleAudio() {
    if (!audio) return Promise.resolve();
    clearTimeout(restTimer);
    if (soundWanted()) return audio.state === 'running' ? Promise.resolve() : audio.resume();
    if (audio.state === 'running') {
      restTimer = setTimeout(() => { if (!soundWanted()) audio.suspend().catch(() => {}); }, pausedNow ? 0 : RestAfterMs);
    }
    return Promise.resolve();
  }
  // Made after the player's first key, as browsers ask.
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      openMusicGate();
      return;
    }
    audio = new Context();
    // A key of the player's wakes the audio for browsers that start it
    // only then; it rests again if nothing sounds.
    audio.addEventListener('statechange', () => { if (audio.state === 'running' && !soundWanted()) settleAudio(); });
    // The mix as on the desktop (SoundMix in src/platform/port.h).
    const limiter = audio.createDynamicsCompressor();
    limiter.threshold.value = port.mix.ceilingDb;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = port.mix.attackSeconds;
    limiter.release.value = port.mix.releaseSeconds;
    limiter.connect(audio.destination);
    const makeup = audio.createGain();
    makeup.gain.value = port.mix.makeup;
    makeup.connect(limiter);
    effectsGain = audio.createGain();
    musicGain = audio.createGain();
    effectsGain.connect(makeup);
    musicGain.connect(makeup);
    // What the page's tests listen to: the music's loudness now.
    musicMeter = audio.createAnalyser();
    musicGain.connect(musicMeter);
    applyVolumes();
    for (let i = 0; i < 8; ++i) {
      try {
        const bytes = Module.FS.readFile('/assets/waves/' + i + '.wav');
        audio.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
          .then((b) => { waves[i] = b; }, () => console.warn('zorblix: wave ' + i + ' unreadable'));
      } catch (e) {
        console.warn('zorblix: wave ' + i + ' missing');
      }
    }
    startMusic();
  }
  function playWave(i) {
    if (!audio || !waves[i]) return;
    const voice = audio.createBufferSource();
    voice.buffer = waves[i];
    voice.connect(effectsGain);
    wavesSounding += 1;
    voice.onended = () => {
      wavesSounding -= 1;
      settleAudio();
    };
    // Started while the audio rests, the wave waits for it at its beginning.
    settleAudio().catch(() => {});
    voice.start();
  }

  // The music: fluidsynth with the General MIDI SoundFont in an audio
  // worklet of the game's own (web/music_worklet.js), which tells the page
  // only when a piece starts or ends. The game's requests queue up, in
  // order, until it has loaded (or is found missing).
  let music = null;  // the synthesiser's node, once it has the SoundFont
  let pieces = 0;  // the pieces started, so that the end of one stopped is not taken for the next's
  let openMusicGate;
  let musicQueue = new Promise((resolve) => { openMusicGate = resolve; });
  function startMusic() {
    const loaded = () => {
      musicLoading = false;
      settleAudio();
    };
    if (!audio.audioWorklet) {
      openMusicGate();
      loaded();
      return;
    }
    openMusicGate(audio.audioWorklet.addModule('libfluidsynth.js')
      .then(() => audio.audioWorklet.addModule('js-synthesizer.worklet.min.js'))
      .then(() => audio.audioWorklet.addModule('soundfont_unpack.js'))
      .then(() => audio.audioWorklet.addModule('music_worklet.js'))
      .then(() => fetch('soundfont.sfp'))
      .then((r) => { if (!r.ok) throw new Error('no SoundFont (' + r.status + ')'); return r.arrayBuffer(); })
      .then((sf) => new Promise((resolve, reject) => {
        const node = new AudioWorkletNode(audio, 'zorblix-music',
          { numberOfInputs: 0, outputChannelCount: [2], processorOptions: { gain: port.mix.synthGain, voices: port.mix.synthVoices } });
        node.port.onmessage = ({ data }) => {
          if (data.what === 'ready') {
            window.zorblixMusicVoices = data.voices;  // what the page's tests ask
            node.connect(musicGain);
            music = node;
            resolve();
          } else if (data.what === 'failed') {
            if (music) console.warn('zorblix: the music:', data.why);
            else reject(new Error(data.why));
          } else if (data.what === 'playing' && data.piece === pieces) {
            window.zorblixMusic = playing;
          } else if (data.what === 'ended' && data.piece === pieces) {
            musicOn = false;
            settleAudio();
          }
        };
        node.port.postMessage({ what: 'soundFont', bytes: sf }, [sf]);
      }))
      .catch((e) => console.warn('zorblix: the music stays silent:', e))
      .finally(loaded));
  }
  function musicStep(step) {
    musicQueue = musicQueue.then(() => (music ? step(music.port) : null)).catch((e) => console.warn('zorblix:', e));
  }
  let playing = '';  // the file of the piece asked for last
  function playMusic(file) {
    let bytes;
    try {
      bytes = Module.FS.readFile(file).slice().buffer;
    } catch (e) {
      console.warn('zorblix: no music file ' + file);
      return;
    }
    musicStep((synth) => {
      const piece = ++pieces;
      playing = file;
      musicOn = true;
      // Awake before the piece starts, so that its first notes are heard.
      return settleAudio().then(() => synth.postMessage({ what: 'play', piece, bytes }, [bytes]));
    });
  }
  function stopMusic() {
    musicStep((synth) => {
      synth.postMessage({ what: 'stop' });
      window.zorblixMusic = '';
      ++pieces;
      musicOn = false;
      settleAudio();
    });
  }

  // ---- Keys, pause, volume -----------------------------------------------
  // The game's keys go to the game as they go down and up, numbered as it
  // asked (watchKeys); it keeps what is held and the taps between two looks.
  // The port's keys go to it too, and it says what to show.
  let keyIndex = new Map();
  // The game's keys, and the input states the page's controls press, after
  // the start but before the game asks for its keys (each with whether it is
  // still held): passed on as soon as it does, so that one pressed at once
  // after the start is not lost. What the starting gesture itself presses
  // (a controller's button) is not the game's.
  let earlyKeys = new Map(), earlyStates = new Map();
  const keep = (early, what, down) => {
    if (down) early.set(what, true);
    else if (early.has(what)) early.set(what, false);
  };
  const passOn = (send, i, held) => {
    send(i, 1);
    if (!held) send(i, 0);
  };
  function watchKeys(codes) {
    keyIndex = new Map(codes.map((c, i) => [c, i]));
    for (const [code, held] of earlyKeys) if (keyIndex.has(code)) passOn(Module._zx_key, keyIndex.get(code), held);
    for (const [i, held] of earlyStates) passOn(Module._zx_press, i, held);
    earlyKeys = earlyStates = null;
  }
  function releaseKeys() {
    if (earlyKeys) {
      earlyKeys.clear();
      earlyStates.clear();
    }
    controls.letGo();
    if (Module._zx_release_keys) Module._zx_release_keys();
  }
  // An input state pressed or let go directly, by its name in the key map
  // ("KeyLeft", "KeyEnter", ...): for controls that are no keys.
  function press(state, down) {
    const i = port && port.states[state];
    if (i === undefined || i === null) return;
    if (earlyStates) {
      if (started && !starting) keep(earlyStates, i, down);
      return;
    }
    Module._zx_press(i, down ? 1 : 0);
    endRest();
  }

  let pausedNow = false;
  function showPause(on) {
    pausedNow = on;
    // The game lets go of everything held when it pauses; so do the controls.
    if (on) controls.letGo();
    $('pause').hidden = !on;
    settleAudio().catch(() => {});
  }
  // The pause sign is measured in the game's pixels as the picture shows them.
  if (window.ResizeObserver) {
    new ResizeObserver(() => {
      $('picture').style.setProperty('--px', screen.clientWidth / 320 + 'px');
      $('picture').style.setProperty('--py', screen.clientHeight / 200 + 'px');
    }).observe(screen);
  }
  document.addEventListener('visibilitychange', () => {
    if (Module._zx_page_changed_visibility) Module._zx_page_changed_visibility(document.hidden ? 1 : 0);
  });
  window.addEventListener('blur', releaseKeys);

  let barTimer = 0;
  // The game names what the bar shows; the page says it in its language.
  function showBar(label, percent) {
    const bar = $('bar');
    bar.querySelector('.label').textContent = { Music: words.music, Effects: words.effects, Muted: words.muted }[label] || label;
    bar.querySelector('.fill').style.width = percent + '%';
    bar.hidden = false;
    clearTimeout(barTimer);
    barTimer = setTimeout(() => { bar.hidden = true; }, port.volumeBarMs);
  }

  // The first of the port's keys for this key and its modifiers. Keys with
  // Ctrl or Meta otherwise belong to the browser.
  function portKeyOf(e) {
    const browsers = e.ctrlKey || e.metaKey;
    return port.keys.find((k) => k.code === e.code &&
      (k.modifier === 'alt' ? e.altKey : k.modifier === 'ctrl' ? e.ctrlKey : !browsers));
  }

  let started = false;
  window.addEventListener('keydown', (e) => {
    controls.keyUsed();
    if (!started) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      e.preventDefault();
      start();
      return;
    }
    const portKey = port && portKeyOf(e);
    if (!portKey && (e.ctrlKey || e.metaKey)) return;
    // Browsers that let sound start only inside a key's own event get it here.
    if (audio && audio.state === 'suspended' && !pausedNow) audio.resume().catch(() => {});
    if (portKey) {
      e.preventDefault();
      if (!e.repeat && Module._zx_port_key) Module._zx_port_key(portKey.index);
      return;
    }
    if (earlyKeys) {
      if (!e.repeat) keep(earlyKeys, e.code, true);
      return;
    }
    const i = keyIndex.get(e.code);
    if (i === undefined) return;
    e.preventDefault();
    Module._zx_key(i, 1);
    endRest();
  });
  window.addEventListener('keyup', (e) => {
    if (earlyKeys) {
      keep(earlyKeys, e.code, false);
      return;
    }
    const i = keyIndex.get(e.code);
    if (i === undefined) return;
    e.preventDefault();
    Module._zx_key(i, 0);
    endRest();
  });

  // ---- Waits -------------------------------------------------------------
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
  function waitUntil(due) {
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
  function endRest() {
    if (!resting) return;
    const { resolve, timer } = resting;
    resting = null;
    clearTimeout(timer);
    resolve();
  }
  function rest(ms) {
    return new Promise((resolve) => {
      resting = { ms, resolve, timer: 0 };
      rests.port2.postMessage(null);
    });
  }

  // ---- Messages ----------------------------------------------------------
  function say(text) {
    const m = $('message');
    m.textContent = text;
    m.hidden = !text;
  }
  function showCursor(on) { screen.style.cursor = on ? 'default' : 'none'; }

  // ---- Starting ----------------------------------------------------------
  // A demo to play is a file beside the page, never one of another site.
  function demoUrl(name) {
    if (!name) return null;
    const url = new URL(name, location.href);
    if (url.origin !== location.origin) throw new Error('a demo must come from this site: ' + name);
    return url;
  }
  let ready = false, wanted = false;
  const timeDemo = params.get('timedemo');
  const play = params.get('play');

  // A tap or a click starts the page too: either lets sound play.
  window.addEventListener('pointerup', (e) => {
    if (started || e.button > 0 || $('foot').contains(e.target)) return;
    start();
  });
  // What presses a state in the same moment as the start is the start's own.
  let starting = false;
  function start() {
    if (started) return;
    started = true;
    starting = true;
    queueMicrotask(() => { starting = false; });
    wanted = true;
    $('sign').hidden = true;
    if (ready) run();
  }
  function run() {
    if (!wanted) return;
    wanted = false;
    const name = timeDemo || play;
    const chosen = ['--language', language];
    let args = Promise.resolve(chosen);
    if (name) {
      args = Promise.resolve().then(() => fetch(demoUrl(name))).then((r) => {
        if (!r.ok) throw new Error('no demo ' + name + ' (' + r.status + ')');
        return r.arrayBuffer();
      }).then((bytes) => {
        Module.FS.writeFile('/demo', new Uint8Array(bytes));
        return [timeDemo ? '--timedemo' : '--play', '/demo', ...chosen];
      });
    }
    const volumesKept = ['--music-volume', String(stored('music', 100)), '--effects-volume', String(stored('effects', 100))];
    args.then((a) => {
      a = a.concat(volumesKept);
      if (timeDemo) say('Running ' + timeDemo + '…');
      // The message shows before the time demo holds the page.
      setTimeout(() => {
        window.zorblixMainMs = performance.now();
        Module.callMain(a);
      }, timeDemo ? 50 : 0);
    }, (e) => say(String(e.message || e)));
  }

  // The touch controls, the game controllers and the footer's help (web/controls.js).
  const controls = window.zorblixControls({ language, press, start, started: () => started, layoutChanged: fit });

  window.Module = {
    zorblix: {
      watchKeys, present, playWave, playMusic, stopMusic, showCursor, waitUntil, rest, showPause, showBar, toggleFullScreen,
      volumes: showVolumes,
      nextFrame: () => new Promise((resolve) => requestAnimationFrame(() => resolve())),
      showError: (message) => say(message),
      timeDemoDone: (ticks, seconds, hash) => {
        window.zorblixResult = { ticks, seconds, hash };
        say('ticks ' + ticks + '\nseconds ' + seconds.toFixed(3) + '\nticks per second ' +
            (seconds > 0 ? Math.round(ticks / seconds) : 0) + '\nhash ' + hash);
      },
      gameEnded: (why) => {
        window.zorblixEnded = why;
        say(why.charAt(0).toUpperCase() + why.slice(1) + '.');
      },
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => {
      port = JSON.parse(Module.UTF8ToString(Module._zx_port()));
      controls.portKnown(port);
      ready = true;
      if (timeDemo) start();
      else $('sign').textContent = controls.startWords() || words.press;
      run();
    },
  };
  // What the page's tests look at: the game's state now.
  window.zorblixTrace = () => {
    const line = Module.UTF8ToString(Module._zx_trace());
    return line ? JSON.parse(line) : null;
  };
  window.zorblixMusicLevel = () => {
    if (!musicMeter) return 0;
    const samples = new Float32Array(musicMeter.fftSize);
    musicMeter.getFloatTimeDomainData(samples);
    return Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length);
  };
  window.zorblixPress = press;
  // How many of the game's looks at the keys have seen an input state (by name).
  window.zorblixPollsWith = (state) => (port && Module._zx_polls_with ? Module._zx_polls_with(port.states[state]) : 0);
  window.zorblixAudioState = () => (audio ? audio.state : 'none');
  // How many pictures the page drew, and how many the game presented
  // unchanged, which it did not.
  window.zorblixPictures = () => ({
    drawn: framesShown,
    unchanged: Module._zx_unchanged_presents ? Module._zx_unchanged_presents() : 0,
  });
  window.zorblixPixels = () => Array.from(screenContext.getImageData(0, 0, 320, 200).data);

  // ---- Loading ------------------------------------------------------------
  // The program and its files load side by side: the WebAssembly compiles
  // while it streams in, and the assets and levels come as one gzip file
  // that the page unpacks itself, so that any static server will do. A
  // server that unpacks .gz files on its own is fine too.
  const compiled = ('compileStreaming' in WebAssembly
    ? WebAssembly.compileStreaming(fetch('zorblix-game.wasm'))
    : Promise.reject(new Error('no streaming')))
    .catch(() => fetch('zorblix-game.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
  function unpacked(bytes) {
    const b = new Uint8Array(bytes);
    if (b[0] !== 0x1f || b[1] !== 0x8b) return Promise.resolve(bytes);
    if (!window.DecompressionStream) return Promise.reject(new Error('this browser cannot unpack the game\'s files'));
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }
  const files = fetch('zorblix-game.data.gz').then((r) => {
    if (!r.ok) throw new Error('the game\'s files are missing (' + r.status + ')');
    return r.arrayBuffer();
  }).then(unpacked);
  function cannotStart(e) {
    $('sign').hidden = true;
    say('Zorblix cannot start: ' + (e.message || e));
  }
  Module.instantiateWasm = (imports, done) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
      .catch(cannotStart);
    return {};
  };

  // ---- Offline -----------------------------------------------------------
  // After the first visit the service worker keeps every file of the page:
  // the game starts and plays with music without the network.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    // Once the page has loaded: the game's own files come first.
    window.addEventListener('load', () => navigator.serviceWorker.register('service_worker.js')
      .catch((e) => console.warn('zorblix: the page will not work offline:', e)));
  }

  keepForOffline();
  fit();
  files.then((bytes) => {
    Module.getPreloadedPackage = () => bytes;
    const game = document.createElement('script');
    game.src = 'zorblix-game.js';
    document.body.appendChild(game);
  }, cannotStart);
})();
