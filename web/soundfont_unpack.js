// The page's SoundFont comes packed for sending (web/cut_soundfont.mjs): its
// sample points as steps from the one before, the low bytes of all steps,
// then the high ones, in a chunk "smpd". Unpacked in place; a SoundFont as
// it is passes unchanged. Loaded into the music's worklet before
// music_worklet.js, and by the cutting tool, which checks its packing
// against it.
'use strict';

function unpackSoundFont(buffer) {
  const bytes = new Uint8Array(buffer), view = new DataView(buffer);
  const id = (at) => String.fromCharCode(...bytes.subarray(at, at + 4));
  // The chunk between from and to that is wanted, or -1.
  const inside = (from, to, wanted) => {
    for (let at = from; at + 8 <= to; at += 8 + view.getUint32(at + 4, true) + (view.getUint32(at + 4, true) & 1)) {
      if (at + 8 + view.getUint32(at + 4, true) > to) throw new Error('the SoundFont runs past the end of its file');
      if (wanted(at)) return at;
    }
    return -1;
  };
  const samples = inside(12, bytes.length, (at) => id(at) === 'LIST' && id(at + 8) === 'sdta');
  if (samples < 0) return buffer;
  const packed = inside(samples + 12, samples + 8 + view.getUint32(samples + 4, true), (at) => id(at) === 'smpd');
  if (packed < 0) return buffer;
  const half = view.getUint32(packed + 4, true) / 2;
  const steps = bytes.slice(packed + 8, packed + 8 + 2 * half);
  let point = 0;
  for (let i = 0; i < half; ++i) {
    point = (point + (steps[i] | (steps[half + i] << 8))) & 0xffff;
    view.setUint16(packed + 8 + 2 * i, point, true);
  }
  bytes.set([0x73, 0x6d, 0x70, 0x6c], packed);  // "smpl"
  return buffer;
}

if (typeof module === 'object' && module.exports) module.exports = { unpackSoundFont };
else globalThis.unpackSoundFont = unpackSoundFont;
