// make serve's server on a small folder: files are sent, a folder asked for
// without its slash is sent on to the address with it, and nothing outside
// the folder or missing is found; a file the browser has is not sent again.
//   node tests/web/serve_test.mjs
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { startServer } = await import(join(root, 'web/serve.mjs'));

const base = mkdtempSync(join(tmpdir(), 'zorblix-serve-'));
const folder = join(base, 'site');
mkdirSync(folder);
writeFileSync(join(folder, 'index.html'), 'the page');
mkdirSync(join(folder, 'demos'));
writeFileSync(join(folder, 'demos/play.demo'), 'a demo');
mkdirSync(join(folder, 'two words'));
writeFileSync(join(folder, 'two words/index.html'), 'inner page');
writeFileSync(join(base, 'outside.txt'), 'outside');

// The raw answer to one GET (no redirect followed).
function get(server, path, headers = {}) {
  return new Promise((ok, fail) => {
    const r = request({ host: '127.0.0.1', port: server.address().port, path, method: 'GET', headers }, (response) => {
      let body = '';
      response.on('data', (d) => { body += d; });
      response.on('end', () => ok({ status: response.statusCode, location: response.headers.location, etag: response.headers.etag, body }));
    });
    r.on('error', fail);
    r.end();
  });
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
];

const { server } = await startServer(folder);
let failed = 0;
try {
  for (const [path, status, wanted] of cases) {
    const got = await get(server, path);
    const what = status === 301 ? got.location : got.body;
    if (got.status === status && what === wanted) continue;
    ++failed;
    console.log(`FAIL ${path}: ${got.status} ${what}, wanted ${status} ${wanted}`);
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
    if (got.status === status && got.body === body) continue;
    ++failed;
    console.log(`FAIL ${what}: ${got.status} ${got.body}, wanted ${status} ${body}`);
  }
  writeFileSync(join(folder, 'demos/play.demo'), 'a longer demo');
  const changed = await get(server, '/demos/play.demo', { 'If-None-Match': demoTag });
  if (changed.status !== 200 || changed.body !== 'a longer demo') {
    ++failed;
    console.log(`FAIL a changed file: ${changed.status} ${changed.body}`);
  }
} finally {
  server.close();
  rmSync(base, { recursive: true, force: true });
}
console.log(`serve: ${cases.length + 4 - failed} of ${cases.length + 4} answers right`);
process.exit(failed ? 1 : 0);
