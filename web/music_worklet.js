// The music's synthesiser, on the audio thread: fluidsynth (libfluidsynth.js,
// whose module is AudioWorkletGlobalScope.wasmModule, driven through
// js-synthesizer's worklet build; both are loaded before this file, as is
// soundfont_unpack.js) plays the game's pieces with the page's SoundFont. The
// page says what to do in messages, which are carried out one after the
// other. The synthesiser answers only when something happened — the
// SoundFont is in, a piece started or came to its end — and never once a
// render quantum, which would wake the page's thread 375 times a second for
// nothing.
'use strict';

class Music extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.synth = null;
    this.playing = 0;  // the page's number of the piece playing, 0 for none
    const { gain, voices } = options.processorOptions;
    this.steps = JSSynth.Synthesizer.waitForWasmInitialized().then(() => {
      const synth = new JSSynth.Synthesizer();
      // As many voices as the desktop's synthesiser has, so that a piece
      // with more notes sounding at once loses the same ones on both.
      synth.init(sampleRate, { polyphony: voices });
      synth.setGain(gain);
      this.synth = synth;
    });
    this.port.onmessage = ({ data }) => {
      this.steps = this.steps.then(() => this.take(data))
        .catch((e) => this.port.postMessage({ what: 'failed', why: String((e && e.message) || e) }));
    };
  }

  take(m) {
    const synth = this.synth;
    switch (m.what) {
      case 'soundFont':
        return synth.loadSFont(unpackSoundFont(m.bytes)).then(() => this.port.postMessage({
          what: 'ready', voices: AudioWorkletGlobalScope.wasmModule._fluid_synth_get_polyphony(synth.getRawSynthesizer()),
        }));
      case 'play':
        synth.stopPlayer();
        this.playing = 0;
        return synth.resetPlayer()
          .then(() => synth.addSMFDataToPlayer(m.bytes))
          .then(() => synth.playPlayer())
          .then(() => {
            this.playing = m.piece;
            this.port.postMessage({ what: 'playing', piece: m.piece });
          });
      case 'stop':
        synth.stopPlayer();
        synth.midiAllSoundsOff();
        this.playing = 0;
        return null;
      default:
        throw new Error('no such step: ' + m.what);
    }
  }

  process(inputs, outputs) {
    if (!this.synth) return true;
    this.synth.render(outputs[0]);
    // The piece has played to its end: said once.
    if (this.playing && !this.synth.isPlayerPlaying()) {
      this.port.postMessage({ what: 'ended', piece: this.playing });
      this.playing = 0;
    }
    return true;
  }
}

registerProcessor('zorblix-music', Music);
