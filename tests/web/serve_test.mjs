// make serve's server on a small folder: files are sent, a folder asked for
// without its slash is sent on to the address with it, and nothing outside
// the folder (by "..", or by a link that leads out) or missing is found; a
// file the browser has is not sent again. It stays up whatever it is asked:
// a file it may not read, downloads broken off (their files are closed),
// HEAD and other methods; a bad or taken port is said in one sentence.
//   node tests/web/serve_test.mjs
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readdirSync, readlinkSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const serveScript = join(root, 'web/serve.mjs');
const { startServer } = await import(serveScript);

const base = mkdtempSync(join(tmpdir(), 'zorblix-serve-'));
const folder = join(base, 'site');
mkdirSync(folder);
writeFileSync(join(folder, 'index.html'), 'the page');
mkdirSync(join(folder, 'demos'));
writeFileSync(join(folder, 'demos/play.demo'), 'a demo');
mkdirSync(join(folder, 'two words'));
writeFileSync(join(folder, 'two words/index.html'), 'inner page');
writeFileSync(join(base, 'outside.txt'), 'outside');
// Links: one that leads out of the folder, one that stays in it.
symlinkSync(base, join(folder, 'outlink'));
symlinkSync(join(base, 'outside.txt'), join(folder, 'outfile.txt'));
symlinkSync(join(folder, 'demos'), join(folder, 'inlink'));
// A file larger than what the connection holds on its way, to break off.
const large = join(folder, 'large.data');
writeFileSync(large, Buffer.alloc(32 << 20, 7));

// The raw answer to one request (no redirect followed); status 'broken'
// when the connection broke instead.
function ask(server, path, { method = 'GET', headers = {} } = {}) {
  return new Promise((ok) => {
    const r = request({ host: '127.0.0.1', port: server.address().port, path, method, headers }, (response) => {
      let body = '';
      response.on('data', (d) => { body += d; });
      response.on('error', () => ok({ status: 'broken', body }));
      response.on('end', () => ok({ status: response.statusCode, headers: response.headers, location: response.headers.location,
                                    etag: response.headers.etag, body }));
    });
    r.on('error', (error) => ok({ status: 'broken', body: error.message }));
    r.end();
  });
}
const get = (server, path, headers = {}) => ask(server, path, { headers });

let failed = 0, checked = 0;
function check(what, ok, detail) {
  ++checked;
  if (ok) return;
  ++failed;
  console.log(`FAIL ${what}: ${detail}`);
}

// Waits for a condition, a short look at a time, for at most a generous bound.
async function until(condition, seconds = 20) {
  for (let tries = seconds * 20; tries > 0; --tries) {
    if (await condition()) return true;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return condition();
}

const cases = [
  // [address, status, Location or body]
  ['/', 200, 'the page'],
  ['/index.html', 200, 'the page'],
  ['/demos/play.demo', 200, 'a demo'],
  ['/demos', 301, '/demos/'],
  ['/demos?play=x', 301, '/demos/?play=x'],
  ['/two%20words', 301, '/two%20words/'],
  ['/two%20words/', 200, 'inner page'],
  ['/demos/', 404, 'not found'],  // a folder without a page
  ['/missing', 404, 'not found'],
  ['/demos/play.demo/', 404, 'not found'],
  ['/../outside.txt', 404, 'not found'],
  ['/%2e%2e/outside.txt', 404, 'not found'],
  ['/..%2foutside.txt', 404, 'not found'],  // reaches the server as /../outside.txt: only its guard stops it
  ['/outlink/outside.txt', 404, 'not found'],  // a link to a folder outside
  ['/outlink', 404, 'not found'],
  ['/outfile.txt', 404, 'not found'],  // a link to a file outside
  ['/inlink/play.demo', 200, 'a demo'],  // a link that stays inside is followed
];

const { server } = await startServer(folder);
try {
  for (const [path, status, wanted] of cases) {
    const got = await get(server, path);
    const what = status === 301 ? got.location : got.body;
    check(path, got.status === status && what === wanted, `${got.status} ${what}, wanted ${status} ${wanted}`);
  }
  // A file asked for again with its tag: 304 and no body while it is the
  // same; sent again once it has changed, or for another file's tag.
  const demoTag = (await get(server, '/demos/play.demo')).etag;
  const pageTag = (await get(server, '/')).etag;
  const again = [
    ['the same file', '/demos/play.demo', demoTag, 304, ''],
    ['another file\'s tag', '/demos/play.demo', pageTag, 200, 'a demo'],
    ['no tag', '/demos/play.demo', undefined, 200, 'a demo'],
  ];
  for (const [what, path, tag, status, body] of again) {
    const got = await get(server, path, tag ? { 'If-None-Match': tag } : {});
    check(what, got.status === status && got.body === body, `${got.status} ${got.body}, wanted ${status} ${body}`);
  }
  writeFileSync(join(folder, 'demos/play.demo'), 'a longer demo');
  const changed = await get(server, '/demos/play.demo', { 'If-None-Match': demoTag });
  check('a changed file', changed.status === 200 && changed.body === 'a longer demo', `${changed.status} ${changed.body}`);

  // HEAD is GET without the body; any other method is refused, saying which are taken.
  const methods = [
    // [method, address, status, body, Allow]
    ['HEAD', '/demos/play.demo', 200, '', undefined],
    ['HEAD', '/missing', 404, '', undefined],
    ['POST', '/', 405, 'not allowed', 'GET, HEAD'],
    ['DELETE', '/demos/play.demo', 405, 'not allowed', 'GET, HEAD'],
  ];
  for (const [method, path, status, body, allow] of methods) {
    const got = await ask(server, path, { method });
    check(`${method} ${path}`, got.status === status && got.body === body && got.headers?.allow === allow,
          `${got.status} "${got.body}" Allow ${got.headers?.allow}, wanted ${status} "${body}" Allow ${allow}`);
  }
  const head = await ask(server, '/demos/play.demo', { method: 'HEAD' });
  check('HEAD says the length', head.headers?.['content-length'] === String('a longer demo'.length), head.headers?.['content-length']);

  // Downloads broken off by the client: each file is closed once its client has gone.
  const openOnLarge = () => readdirSync('/proc/self/fd').filter((fd) => {
    try {
      return readlinkSync(`/proc/self/fd/${fd}`) === large;
    } catch {
      return false;
    }
  }).length;
  for (let i = 0; i < 8; ++i) {
    await new Promise((ok) => {
      const r = request({ host: '127.0.0.1', port: server.address().port, path: '/large.data' }, (response) => {
        response.once('data', () => {
          r.destroy();
          ok();
        });
      });
      r.on('error', ok);
      r.end();
    });
  }
  check('broken-off downloads', await until(() => openOnLarge() === 0), `${openOnLarge()} files still open`);
} finally {
  server.close();
}

// A file the server may not read answers 403 and the server goes on. Root
// reads any file, so the server then runs as nobody.
const secret = join(folder, 'secret.txt');
writeFileSync(secret, 'secret');
chmodSync(secret, 0o000);
const asRoot = process.getuid() === 0;
const setpriv = spawnSync('setpriv', ['--version']).status === 0;
if (asRoot && !setpriv) {
  console.log('serve: no setpriv to run the server as another user: the unreadable file is not tried');
} else {
  for (const path of [base, folder]) chmodSync(path, 0o755);
  const command = asRoot ? ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', process.execPath] : [process.execPath];
  const child = spawn(command[0], [...command.slice(1), serveScript, folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  child.stderr.on('data', (d) => { said += d; });
  const url = await new Promise((ok) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const found = /served at (http:\S+)/.exec(out);
      if (found) ok(new URL(found[1]));
    });
    child.on('exit', () => ok(null));
  });
  if (!url) {
    check('the server as another user', false, `did not start: ${said}`);
  } else {
    const server = { address: () => ({ port: Number(url.port) }) };
    const refused = await get(server, '/secret.txt');
    check('a file it may not read', refused.status === 403 && refused.body === 'forbidden', `${refused.status} ${refused.body}`);
    const after = await get(server, '/');
    check('the server after it', after.status === 200 && after.body === 'the page', `${after.status} ${after.body} ${said}`);
    child.kill();
  }
}

// A bad or taken port: one sentence on the error stream, and a status that says so.
const { server: holder } = await startServer(folder);
const taken = String(holder.address().port);
try {
  for (const [what, port] of [['no number', 'eighty'], ['too large', '99999'], ['taken', taken]]) {
    const run = spawnSync(process.execPath, [serveScript, folder, port], { encoding: 'utf8', timeout: 60000 });
    const lines = run.stderr.trim().split('\n');
    check(`a port ${what}`, run.status > 0 && lines.length === 1 && lines[0].startsWith('serve: ') && !/\bat /.test(run.stderr),
          `status ${run.status}, said: ${run.stderr}`);
  }
} finally {
  holder.close();
  rmSync(base, { recursive: true, force: true });
}
console.log(`serve: ${checked - failed} of ${checked} answers right`);
process.exit(failed ? 1 : 0);
