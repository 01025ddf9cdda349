// Serves the web edition's folder on this machine only, and prints its address.
//   node web/serve.mjs [FOLDER] [PORT]     (default build/web, port 8000; 0 takes a free one)
// The tests start it the same way, through startServer.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.sf2': 'application/octet-stream',
  '.demo': 'text/plain; charset=utf-8', '.css': 'text/css; charset=utf-8', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
};

// Resolves with { server, url } once it listens.
export function startServer(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    let address, path;
    try {
      address = new URL(request.url, 'http://localhost');
      path = decodeURIComponent(address.pathname);
    } catch {
      response.writeHead(400).end('bad address');
      return;
    }
    // Only files below the folder; "..", and anything that is not a plain file, are not found.
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let stat = null;
    try {
      if (file === root || file.startsWith(root + sep)) stat = statSync(file);
    } catch { /* not found */ }
    // A folder asked for without its slash: the address with it, as static
    // servers do, so that the page's own relative addresses resolve.
    if (stat && stat.isDirectory() && !path.endsWith('/') && request.method === 'GET') {
      response.writeHead(301, { Location: address.pathname + '/' + address.search }).end();
      return;
    }
    if (!stat || !stat.isFile() || request.method !== 'GET') {
      response.writeHead(request.method === 'GET' ? 404 : 405).end('not found');
      return;
    }
    // make web leaves a gzip twin beside the large files; a browser that
    // takes gzip gets it, as a static server with precompressed files does.
    let sent = file, size = stat.size, mtime = stat.mtimeMs;
    const headers = { 'Content-Type': Types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      try {
        const twin = statSync(file + '.gz');
        if (twin.isFile() && twin.mtimeMs >= stat.mtimeMs) {
          sent = file + '.gz';
          size = twin.size;
          mtime = twin.mtimeMs;
          headers['Content-Encoding'] = 'gzip';
        }
      } catch { /* none */ }
    }
    headers.Vary = 'Accept-Encoding';
    // A browser that has the file already asks whether it is still this
    // one (the page's service worker does for every file of a new build):
    // then only the answer that it is goes back.
    headers.ETag = `"${size.toString(36)}-${Math.round(mtime).toString(36)}"`;
    if (request.headers['if-none-match'] === headers.ETag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = size;
    response.writeHead(200, headers);
    // No more than the length said: a file that grows meanwhile (make web
    // writing it anew) must not spill into the next answer on the connection.
    if (size === 0) response.end();
    else createReadStream(sent, { end: size - 1 }).pipe(response);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] ?? 8000);
  const { url } = await startServer(folder, port);
  console.log(`Zorblix is served at ${url} (Ctrl+C ends it)`);
}
