// The page's sound: the game's waves, and its music played by fluidsynth
// with the General MIDI SoundFont in an audio worklet, mixed as on the
// desktop; the audio rests while nothing sounds. The game asks for each
// through Module.zorblix (web/zorblix.js).
import { game, store } from './page.js';

let audio = null, effectsGain = null, musicGain = null, musicMeter = null;
const waves = [];
// As the game last told them (it decides them and keeps them here).
const volumes = { music: 100, effects: 100, muted: false };
function applyVolumes() {
  if (!audio) return;
  musicGain.gain.value = volumes.muted ? 0 : game.port.mix.musicLevel * volumes.music / 100;
  effectsGain.gain.value = volumes.muted ? 0 : volumes.effects / 100 / game.port.mix.wavesShare;
}
export function showVolumes(music, effects, muted) {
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
function soundWanted() { return !game.pausedNow && (musicOn || musicLoading || wavesSounding > 0); }
export function settleAudio() {
  if (!audio) return Promise.resolve();
  clearTimeout(restTimer);
  if (soundWanted()) return audio.state === 'running' ? Promise.resolve() : audio.resume();
  if (audio.state === 'running') {
    restTimer = setTimeout(() => { if (!soundWanted()) audio.suspend().catch(() => {}); }, game.pausedNow ? 0 : RestAfterMs);
  }
  return Promise.resolve();
}
// Made after the player's first key, as browsers ask.
export function startAudio() {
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
  limiter.threshold.value = game.port.mix.ceilingDb;
  limiter.knee.value = 0;
  limiter.ratio.value = 20;
  limiter.attack.value = game.port.mix.attackSeconds;
  limiter.release.value = game.port.mix.releaseSeconds;
  limiter.connect(audio.destination);
  const makeup = audio.createGain();
  makeup.gain.value = game.port.mix.makeup;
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
export function playWave(i) {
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
        { numberOfInputs: 0, outputChannelCount: [2], processorOptions: { gain: game.port.mix.synthGain, voices: game.port.mix.synthVoices } });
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
export function playMusic(file) {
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
export function stopMusic() {
  musicStep((synth) => {
    synth.postMessage({ what: 'stop' });
    window.zorblixMusic = '';
    ++pieces;
    musicOn = false;
    settleAudio();
  });
}

// Browsers that let sound start only inside a key's own event get it there.
export function wakeForKey() {
  if (audio && audio.state === 'suspended' && !game.pausedNow) audio.resume().catch(() => {});
}

// What the page's tests listen to: the music's loudness now, and whether
// the audio runs or rests.
window.zorblixMusicLevel = () => {
  if (!musicMeter) return 0;
  const samples = new Float32Array(musicMeter.fftSize);
  musicMeter.getFloatTimeDomainData(samples);
  return Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length);
};
window.zorblixAudioState = () => (audio ? audio.state : 'none');
