// The page's SoundFont, cut from Debian's for the game's pieces: the pieces
// render through it to the very samples they render to through the whole
// one (fluidsynth, to raw samples), the cut is a fraction of the whole, its
// packing for sending undoes exactly, and a broken SoundFont or piece is
// refused with a clear message.
//   node tests/web/soundfont_test.mjs
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const tool = join(root, 'web/cut_soundfont.mjs');
const { packSamples, unpackSamples } = await import(tool);
const full = '/usr/share/sounds/sf2/TimGM6mb.sf2';
const pieces = readdirSync(join(root, 'data')).filter((f) => f.endsWith('.mid')).map((f) => join(root, 'data', f));
const dir = mkdtempSync(join(tmpdir(), 'zorblix-soundfont-'));
let failed = 0;
function check(ok, what) {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
  if (!ok) ++failed;
}
const cut = (args) => spawnSync('node', [tool, ...args], { encoding: 'utf8' });

try {
  const cutFile = join(dir, 'cut.sf2');
  const made = cut([full, cutFile, ...pieces]);
  check(made.status === 0, `the cut is made (${made.stdout.trim()}${made.stderr.trim()})`);
  const bytes = readFileSync(cutFile);
  const whole = readFileSync(full).length;
  check(bytes.length < whole / 2, `the cut is under half the whole: ${bytes.length} of ${whole} bytes`);
  check(unpackSamples(packSamples(bytes)).equals(bytes), 'the packed SoundFont unpacks to the SoundFont');

  // Pieces with drums, with many programs on one channel, and with neither.
  for (const name of ['2.mid', 'level16.mid', 'credits.mid']) {
    const render = (soundFont) => {
      const out = join(dir, 'out.raw');
      execFileSync('fluidsynth', ['-ni', '-q', '-T', 'raw', '-r', '22050', '-F', out, soundFont, join(root, 'data', name)],
        { stdio: 'ignore' });
      return readFileSync(out);
    };
    const through = render(full), throughCut = render(cutFile);
    check(through.length > 22050 && through.some((b) => b !== 0), `${name} renders to sound through the whole SoundFont`);
    check(through.equals(throughCut), `${name} renders to the same samples through the cut`);
  }

  // Broken input: the SoundFont cut short, a piece that is no MIDI file, a
  // piece whose track runs past its end.
  writeFileSync(join(dir, 'short.sf2'), readFileSync(full).subarray(0, 100000));
  writeFileSync(join(dir, 'text.mid'), 'not a piece of music');
  const piece = readFileSync(pieces[0]);
  writeFileSync(join(dir, 'cut-short.mid'), piece.subarray(0, piece.length - 10));
  for (const [args, message] of [
    [[join(dir, 'short.sf2'), join(dir, 'x.sf2'), ...pieces], /runs past/],
    [[full, join(dir, 'x.sf2'), join(dir, 'text.mid')], /not a MIDI file/],
    [[full, join(dir, 'x.sf2'), join(dir, 'cut-short.mid')], /runs past the end/],
  ]) {
    const r = cut(args);
    check(r.status === 1 && message.test(r.stderr), `refused: ${r.stderr.trim()}`);
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
}
console.log(failed ? `${failed} failed` : 'all passed');
process.exit(failed ? 1 : 0);
