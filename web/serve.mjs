// Serves the web edition's folder on this machine only, and prints its address.
//   node web/serve.mjs [FOLDER] [PORT]     (default build/web, port 8000; 0 takes a free one)
// The tests start it the same way, through startServer.
import { createReadStream, fstat, open, close, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.sf2': 'application/octet-stream',
  '.demo': 'text/plain; charset=utf-8', '.css': 'text/css; charset=utf-8', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
};

// The ways of asking it answers: HEAD as GET, without the body.
const Methods = ['GET', 'HEAD'];

// Whether path lies in the folder (or is it).
const within = (folder, path) => path === folder || path.startsWith(folder + sep);

// A path's stat, when it lies in the folder wherever its links lead; else null.
// A link inside the folder that leads out of it is not found, as ".." is not.
function statWithin(root, realRoot, path) {
  try {
    if (!within(root, path) || !within(realRoot, realpathSync(path))) return null;
    return statSync(path);
  } catch {
    return null;  // not found
  }
}

// Sends a short answer in words, without them for HEAD.
function answer(request, response, status, words, headers = {}) {
  response.writeHead(status, headers);
  response.end(request.method === 'HEAD' ? undefined : words);
}

// Resolves with { server, url } once it listens.
export function startServer(folder, port = 0) {
  const root = resolve(folder);
  let realRoot = root;
  try {
    realRoot = realpathSync(root);
  } catch { /* a folder not there finds nothing */ }
  const server = createServer((request, response) => {
    if (!Methods.includes(request.method)) {
      answer(request, response, 405, 'not allowed', { Allow: Methods.join(', ') });
      return;
    }
    let address, path;
    try {
      address = new URL(request.url, 'http://localhost');
      path = decodeURIComponent(address.pathname);
    } catch {
      answer(request, response, 400, 'bad address');
      return;
    }
    // Only files below the folder; "..", and anything that is not a plain file, are not found.
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    const stat = statWithin(root, realRoot, file);
    // A folder asked for without its slash: the address with it, as static
    // servers do, so that the page's own relative addresses resolve.
    if (stat && stat.isDirectory() && !path.endsWith('/')) {
      answer(request, response, 301, '', { Location: address.pathname + '/' + address.search });
      return;
    }
    if (!stat || !stat.isFile()) {
      answer(request, response, 404, 'not found');
      return;
    }
    // make web leaves a gzip twin beside the large files; a browser that
    // takes gzip gets it, as a static server with precompressed files does.
    let sent = file;
    const headers = { 'Content-Type': Types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const twin = statWithin(root, realRoot, file + '.gz');
      if (twin && twin.isFile() && twin.mtimeMs >= stat.mtimeMs) {
        sent = file + '.gz';
        headers['Content-Encoding'] = 'gzip';
      }
    }
    headers.Vary = 'Accept-Encoding';
    // The file is opened before anything is answered: one that may not be
    // read, or that went away since it was looked at, is refused in words
    // and the server goes on. Its length is the opened file's own.
    open(sent, 'r', (openError, fd) => {
      if (openError) {
        const forbidden = openError.code === 'EACCES' || openError.code === 'EPERM';
        answer(request, response, forbidden ? 403 : 404, forbidden ? 'forbidden' : 'not found');
        return;
      }
      fstat(fd, (statError, opened) => {
        if (statError || !opened.isFile()) {
          close(fd, () => {});
          answer(request, response, 404, 'not found');
          return;
        }
        send(request, response, fd, opened, headers);
      });
    });
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// Sends the opened file, and closes it whenever the answer ends: sent
// whole, or broken off by a client that went away.
function send(request, response, fd, stat, headers) {
  const size = stat.size;
  // A browser that has the file already asks whether it is still this
  // one (the page's service worker does for every file of a new build):
  // then only the answer that it is goes back.
  headers.ETag = `"${size.toString(36)}-${Math.round(stat.mtimeMs).toString(36)}"`;
  if (request.headers['if-none-match'] === headers.ETag) {
    close(fd, () => {});
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = size;
  response.writeHead(200, headers);
  if (size === 0 || request.method === 'HEAD') {
    close(fd, () => {});
    response.end();
    return;
  }
  // No more than the length said: a file that grows meanwhile (make web
  // writing it anew) must not spill into the next answer on the connection.
  const stream = createReadStream(null, { fd, start: 0, end: size - 1 });
  stream.on('error', () => response.destroy());
  response.on('close', () => stream.destroy());
  stream.pipe(response);
}

// The port as given on the command line, or null when it is no port.
function portNumber(text) {
  if (!/^\d{1,5}$/.test(text)) return null;
  const port = Number(text);
  return port <= 65535 ? port : null;
}

// What a failure to listen means, in one sentence for whoever started it.
function listenFailure(error, port) {
  if (error.code === 'EADDRINUSE') return `port ${port} is in use already; give another (PORT=8001 make serve, or 0 for a free one)`;
  if (error.code === 'EACCES') return `port ${port} may not be used by this user; give one above 1023`;
  return `cannot listen on port ${port} (${error.message})`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web';
  const given = process.argv[3] ?? '8000';
  const port = portNumber(given);
  if (port === null) {
    console.error(`serve: ${JSON.stringify(given)} is no port number; give one from 0 to 65535 (0 takes a free one)`);
    process.exit(2);
  }
  try {
    const { url } = await startServer(folder, port);
    console.log(`Zorblix is served at ${url} (Ctrl+C ends it)`);
  } catch (error) {
    console.error(`serve: ${listenFailure(error, port)}`);
    process.exit(1);
  }
}
