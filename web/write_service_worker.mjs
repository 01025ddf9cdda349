// Writes the page's service worker into the built folder: web/service_worker.js
// with the folder's files (the gzip twins left out: the server sends them in
// their originals' place) and a hash of their names and contents, so that
// every build that changes a file is a new worker with a cache of its own.
//   node web/write_service_worker.mjs build/web
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, existsSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const Worker = 'service_worker.js';

// The folder's files, as addresses relative to it, sorted.
function pageFiles(folder) {
  const found = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.isFile()) found.push(relative(folder, path).split(sep).join('/'));
    }
  };
  walk(folder);
  return found.filter((f) => f !== Worker && !(f.endsWith('.gz') && existsSync(join(folder, f.slice(0, -3))))).sort();
}

export function writeServiceWorker(folder) {
  const files = pageFiles(folder);
  const hash = createHash('sha256');
  for (const f of files) hash.update(f + '\0').update(readFileSync(join(folder, f)));
  const build = hash.digest('hex').slice(0, 16);
  const template = readFileSync(join(dirname(fileURLToPath(import.meta.url)), Worker), 'utf8');
  writeFileSync(join(folder, Worker), template.replace('@BUILD@', build)
    .replace("['@FILES@']", JSON.stringify(files)));
  return { build, files };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { build, files } = writeServiceWorker(process.argv[2] || 'build/web');
  console.log(`service worker: build ${build}, ${files.length} files`);
}
