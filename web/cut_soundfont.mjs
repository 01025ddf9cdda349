// Cuts the page's SoundFont from the General MIDI one: only the instruments
// the game's pieces play, and of each only the samples for the notes they
// play, so that a first visit loads the music in a fraction of the time. The
// pieces sound as through the whole SoundFont: every sample a note of theirs
// reaches is kept, with its settings. Named .sfp, it is packed for
// sending: each sample point as its step from the one before, the low bytes
// of all steps, then the high ones (in a chunk "smpd" in the place of
// "smpl"), which gzip packs a sixth smaller; the page unpacks it.
//   node web/cut_soundfont.mjs FULL.sf2 CUT.sf2|CUT.sfp data/*.mid
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const { unpackSoundFont } = createRequire(import.meta.url)('./soundfont_unpack.js');

const DrumChannel = 9, DrumBank = 128;
const Instrument = 41, KeyRange = 43, SampleId = 53;  // generators
const GuardPoints = 46;  // the silence a sample is followed by

// ---- The pieces -----------------------------------------------------------
// A MIDI file's variable-length number at i: [value, next i].
function varLength(b, i) {
  let v = 0;
  for (;;) {
    const c = b[i++];
    v = v * 128 + (c & 0x7f);
    if (c < 0x80) return [v, i];
  }
}

// The presets (bank, program) a piece uses, each with the notes played on
// it: the events of all tracks in the order of their time, a program change
// before a note at the same time. Such a note counts for the program before
// the change too, whichever order the player takes them in.
function readPiece(b, name, wanted) {
  if (b.toString('latin1', 0, 4) !== 'MThd') throw new Error(`${name}: not a MIDI file`);
  const events = [];
  for (let i = 8 + b.readUInt32BE(4); i + 8 <= b.length;) {
    const end = i + 8 + b.readUInt32BE(i + 4);
    if (end > b.length) throw new Error(`${name}: a track runs past the end of the file`);
    if (b.toString('latin1', i, i + 4) === 'MTrk') {
      let status = 0, time = 0;
      for (let j = i + 8; j < end;) {
        const [delta, at] = varLength(b, j);
        time += delta;
        j = at;
        const c = b[j];
        if (c === 0xff || c === 0xf0 || c === 0xf7) {
          const [length, from] = varLength(b, j + (c === 0xff ? 2 : 1));
          j = from + length;
          continue;
        }
        if (c & 0x80) {
          status = c;
          ++j;
        }
        if (!status) throw new Error(`${name}: data before any status`);
        const kind = status >> 4, channel = status & 15;
        if (kind === 0xc) events.push({ time, order: 0, channel, program: b[j] });
        if (kind === 0xb && b[j] === 0) events.push({ time, order: 0, channel, bank: b[j + 1] });
        if (kind === 0x9 && b[j + 1] > 0) events.push({ time, order: 1, channel, note: b[j] });
        j += kind === 0xc || kind === 0xd ? 1 : 2;
      }
    }
    i = end;
  }
  events.sort((x, y) => x.time - y.time || x.order - y.order);
  const channels = Array.from({ length: 16 }, (_, n) => ({
    bank: n === DrumChannel ? DrumBank : 0, program: 0, before: null, changedAt: -1,
  }));
  const add = (bank, program, note) => {
    const key = bank + ':' + program;
    if (!wanted.has(key)) wanted.set(key, new Set());
    wanted.get(key).add(note);
  };
  for (const e of events) {
    const ch = channels[e.channel];
    if (e.bank !== undefined && e.channel !== DrumChannel) ch.bank = e.bank;
    if (e.program !== undefined) {
      if (ch.changedAt !== e.time) ch.before = [ch.bank, ch.program];
      ch.program = e.program;
      ch.changedAt = e.time;
    }
    if (e.note === undefined) continue;
    add(ch.bank, ch.program, e.note);
    if (ch.changedAt === e.time) add(...ch.before, e.note);
  }
}

// Of every piece: the presets wanted ("bank:program"), each with the notes played on it.
function wantedPresets(files) {
  const wanted = new Map();
  for (const file of files) readPiece(readFileSync(file), file, wanted);
  return wanted;
}

// ---- The SoundFont ----------------------------------------------------------
function chunks(b, from, to) {
  const found = [];
  for (let i = from; i + 8 <= to;) {
    const size = b.readUInt32LE(i + 4);
    if (i + 8 + size > to) throw new Error('a chunk runs past its list');
    found.push({ id: b.toString('latin1', i, i + 4), data: b.subarray(i + 8, i + 8 + size) });
    i += 8 + size + (size & 1);
  }
  return found;
}
function list(c) {
  if (c.id !== 'LIST') throw new Error(`a ${c.id} chunk where a list should be`);
  return { type: c.data.toString('latin1', 0, 4), chunks: chunks(c.data, 4, c.data.length) };
}
const records = (data, size) => Array.from({ length: data.length / size }, (_, i) => data.subarray(i * size, (i + 1) * size));

function readSoundFont(b) {
  if (b.toString('latin1', 0, 4) !== 'RIFF' || b.toString('latin1', 8, 12) !== 'sfbk') throw new Error('not a SoundFont');
  if (8 + b.readUInt32LE(4) > b.length) throw new Error('the SoundFont runs past the end of its file');
  const lists = Object.fromEntries(chunks(b, 12, 8 + b.readUInt32LE(4)).map(list).map((l) => [l.type, l]));
  if (!lists.INFO || !lists.sdta || !lists.pdta) throw new Error('a SoundFont without INFO, sdta or pdta');
  const pdta = Object.fromEntries(lists.pdta.chunks.map((c) => [c.id, c.data]));
  const smpl = lists.sdta.chunks.find((c) => c.id === 'smpl');
  if (!smpl) throw new Error('a SoundFont without samples');
  if (lists.sdta.chunks.some((c) => c.id === 'sm24')) throw new Error('24-bit samples are not cut');
  const gens = records(pdta.pgen, 4).map((r) => ({ op: r.readUInt16LE(0), amount: Buffer.from(r) }));
  const igens = records(pdta.igen, 4).map((r) => ({ op: r.readUInt16LE(0), amount: Buffer.from(r) }));
  // Zones as spans of generators and modulators; the last record of each list ends the one before.
  const zones = (bags, generators, modulators) => {
    const bag = records(bags, 4);
    return bag.slice(0, -1).map((r, i) => ({
      gens: generators.slice(r.readUInt16LE(0), bag[i + 1].readUInt16LE(0)),
      mods: records(modulators, 10).slice(r.readUInt16LE(2), bag[i + 1].readUInt16LE(2)),
    }));
  };
  const pzones = zones(pdta.pbag, gens, pdta.pmod);
  const izones = zones(pdta.ibag, igens, pdta.imod);
  const heads = (data, size, bagAt) => {
    const r = records(data, size);
    return r.slice(0, -1).map((h, i) => ({ record: h, zones: [h.readUInt16LE(bagAt), r[i + 1].readUInt16LE(bagAt)] }));
  };
  const presets = heads(pdta.phdr, 38, 24).map((p) => ({ ...p, program: p.record.readUInt16LE(20), bank: p.record.readUInt16LE(22) }));
  const instruments = heads(pdta.inst, 22, 20);
  const samples = records(pdta.shdr, 46).slice(0, -1);
  return { info: lists.INFO, presets, instruments, pzones, izones, samples, smpl: smpl.data };
}

// The key range of a zone, [low, high].
function keys(zone) {
  const range = zone.gens.find((g) => g.op === KeyRange);
  return range ? [range.amount[2], range.amount[3]] : [0, 127];
}
const reaches = (zone, notes) => { const [lo, hi] = keys(zone); return [...notes].some((n) => n >= lo && n <= hi); };
const target = (zone, op) => zone.gens.find((g) => g.op === op)?.amount.readUInt16LE(2);

export function cutSoundFont(full, wanted) {
  const sf = readSoundFont(full);
  // The presets wanted, their zones that a note reaches, and those notes by instrument.
  const presets = [], notesOf = new Map();
  for (const [key, notes] of wanted) {
    const [bank, program] = key.split(':').map(Number);
    const preset = sf.presets.find((p) => p.bank === bank && p.program === program);
    if (!preset) throw new Error(`the SoundFont has no preset ${program} in bank ${bank}`);
    const zones = sf.pzones.slice(...preset.zones).filter((z, i) => {
      const instrument = target(z, Instrument);
      if (instrument === undefined) return i === 0;  // the preset's global zone
      if (!reaches(z, notes)) return false;
      const [lo, hi] = keys(z);
      if (!notesOf.has(instrument)) notesOf.set(instrument, new Set());
      for (const n of notes) if (n >= lo && n <= hi) notesOf.get(instrument).add(n);
      return true;
    });
    presets.push({ preset, zones });
  }
  const instruments = [...notesOf.keys()].sort((a, b) => a - b).map((index) => {
    const inst = sf.instruments[index];
    const zones = sf.izones.slice(...inst.zones).filter((z, i) =>
      target(z, SampleId) === undefined ? i === 0 : reaches(z, notesOf.get(index)));
    return { index, inst, zones };
  });
  // The samples the kept zones play, with the other half of a stereo pair.
  const sampleSet = new Set();
  const addSample = (s) => {
    if (sampleSet.has(s)) return;
    sampleSet.add(s);
    const type = sf.samples[s].readUInt16LE(44);
    if (type & 0xe) addSample(sf.samples[s].readUInt16LE(42));
  };
  for (const { zones } of instruments) for (const z of zones) if (target(z, SampleId) !== undefined) addSample(target(z, SampleId));
  const samples = [...sampleSet].sort((a, b) => a - b);
  const sampleNumber = new Map(samples.map((s, i) => [s, i]));
  const instrumentNumber = new Map(instruments.map(({ index }, i) => [index, i]));

  // The sample data: each kept sample followed by its guard points.
  const pieces = [], headers = [];
  let at = 0;
  for (const s of samples) {
    const h = Buffer.from(sf.samples[s]);
    const start = h.readUInt32LE(20), end = h.readUInt32LE(24);
    if (end < start || end * 2 > sf.smpl.length) throw new Error(`sample ${s} lies outside the sample data`);
    const data = Buffer.alloc((end - start + GuardPoints) * 2);
    sf.smpl.copy(data, 0, start * 2, Math.min(end + GuardPoints, sf.smpl.length / 2) * 2);
    for (let f = 20; f <= 32; f += 4) h.writeUInt32LE(h.readUInt32LE(f) - start + at, f);
    if (h.readUInt16LE(44) & 0xe) h.writeUInt16LE(sampleNumber.get(h.readUInt16LE(42)) ?? 0, 42);
    pieces.push(data);
    headers.push(h);
    at += data.length / 2;
  }

  // The zones written anew, their instruments and samples renumbered.
  const out = { bags: [], gens: [], mods: [] };
  const writeZones = (zones, into, renumber) => {
    for (const z of zones) {
      const bag = Buffer.alloc(4);
      bag.writeUInt16LE(into.gens.length, 0);
      bag.writeUInt16LE(into.mods.length, 2);
      into.bags.push(bag);
      for (const g of z.gens) {
        const r = Buffer.from(g.amount);
        if (renumber.has(g.op)) r.writeUInt16LE(renumber.get(g.op).get(r.readUInt16LE(2)), 2);
        into.gens.push(r);
      }
      into.mods.push(...z.mods);
    }
  };
  const terminal = (name, size, bagAt, bags) => {
    const r = Buffer.alloc(size);
    r.write(name, 0, 'latin1');
    if (bagAt !== null) r.writeUInt16LE(bags, bagAt);
    return r;
  };
  const p = { bags: [], gens: [], mods: [] }, phdr = [];
  for (const { preset, zones } of presets) {
    const h = Buffer.from(preset.record);
    h.writeUInt16LE(p.bags.length, 24);
    phdr.push(h);
    writeZones(zones, p, new Map([[Instrument, instrumentNumber]]));
  }
  const i = { bags: [], gens: [], mods: [] }, inst = [];
  for (const { inst: head, zones } of instruments) {
    const h = Buffer.from(head.record);
    h.writeUInt16LE(i.bags.length, 20);
    inst.push(h);
    writeZones(zones, i, new Map([[SampleId, sampleNumber]]));
  }
  const closeZones = (z) => {
    const bag = Buffer.alloc(4);
    bag.writeUInt16LE(z.gens.length, 0);
    bag.writeUInt16LE(z.mods.length, 2);
    return [[...z.bags, bag], [...z.gens, Buffer.alloc(4)], [...z.mods, Buffer.alloc(10)]];
  };
  const [pbag, pgen, pmod] = closeZones(p);
  const [ibag, igen, imod] = closeZones(i);

  const chunk = (id, data) => {
    const head = Buffer.alloc(8);
    head.write(id, 0, 'latin1');
    head.writeUInt32LE(data.length, 4);
    return Buffer.concat([head, data, Buffer.alloc(data.length & 1)]);
  };
  const listOf = (type, parts) => chunk('LIST', Buffer.concat([Buffer.from(type, 'latin1'), ...parts]));
  const info = listOf('INFO', sf.info.chunks.map((c) => chunk(c.id, c.data)));
  const sdta = listOf('sdta', [chunk('smpl', Buffer.concat(pieces))]);
  const pdta = listOf('pdta', [
    chunk('phdr', Buffer.concat([...phdr, terminal('EOP', 38, 24, pbag.length - 1)])),
    chunk('pbag', Buffer.concat(pbag)), chunk('pmod', Buffer.concat(pmod)), chunk('pgen', Buffer.concat(pgen)),
    chunk('inst', Buffer.concat([...inst, terminal('EOI', 22, 20, ibag.length - 1)])),
    chunk('ibag', Buffer.concat(ibag)), chunk('imod', Buffer.concat(imod)), chunk('igen', Buffer.concat(igen)),
    chunk('shdr', Buffer.concat([...headers, terminal('EOS', 46, null, 0)])),
  ]);
  const body = Buffer.concat([Buffer.from('sfbk', 'latin1'), info, sdta, pdta]);
  return { bytes: chunk('RIFF', body), presets: presets.length, instruments: instruments.length, samples: samples.length };
}

// Where the sample data of a SoundFont (or a packed one) lies: [start, end).
function sampleData(b, id) {
  const body = chunks(b, 12, 8 + b.readUInt32LE(4)).map(list).find((l) => l.type === 'sdta');
  const c = body && body.chunks.find((k) => k.id === id);
  if (!c) throw new Error(`no ${id} chunk`);
  return [c.data.byteOffset - b.byteOffset, c.data.byteOffset - b.byteOffset + c.data.length];
}

export function packSamples(sf2) {
  const packed = Buffer.from(sf2);
  const [start, end] = sampleData(packed, 'smpl');
  const n = (end - start) / 2;
  let before = 0;
  for (let i = 0; i < n; ++i) {
    const point = sf2.readInt16LE(start + 2 * i), step = (point - before) & 0xffff;
    packed[start + i] = step & 0xff;
    packed[start + n + i] = step >> 8;
    before = point;
  }
  packed.write('smpd', start - 8, 'latin1');
  return packed;
}

// The page's unpacking (web/soundfont_unpack.js), for the tool to check its packing against.
export function unpackSamples(packed) {
  const copy = packed.buffer.slice(packed.byteOffset, packed.byteOffset + packed.length);
  return Buffer.from(unpackSoundFont(copy));
}

if (process.argv[1] && import.meta.url === new URL('file://' + process.argv[1]).href) {
  const [full, cut, ...pieces] = process.argv.slice(2);
  if (!full || !cut || !pieces.length) {
    console.error('usage: node web/cut_soundfont.mjs FULL.sf2 CUT.sf2|CUT.sfp PIECE.mid...');
    process.exit(2);
  }
  try {
    const r = cutSoundFont(readFileSync(full), wantedPresets(pieces));
    let bytes = r.bytes;
    if (cut.endsWith('.sfp')) {
      bytes = packSamples(r.bytes);
      if (!unpackSamples(bytes).equals(r.bytes)) throw new Error('the packed SoundFont does not unpack to the SoundFont');
    }
    writeFileSync(cut, bytes);
    console.log(`SoundFont for ${pieces.length} pieces: ${r.presets} presets, ${r.instruments} instruments, ` +
      `${r.samples} samples, ${bytes.length} bytes`);
  } catch (e) {
    console.error(`cut_soundfont: ${e.message}`);
    process.exit(1);
  }
}

export { wantedPresets };
