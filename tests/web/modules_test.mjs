// The page's modules, from the sources: every module index.html loads (and
// those they import) is copied by the build (web/CMakeLists.txt) and fetched
// early by index.html, and everything of the program a module reaches
// through Module is exported by the link (web/web.cmake): a function the
// program does not export is not there, and newer emscripten leaves out any
// runtime method or property not listed (the page would never draw).
//   node tests/web/modules_test.mjs
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const web = join(root, 'web');
const read = (name) => readFileSync(join(web, name), 'utf8');
const withoutComments = (text) => text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|\s)\/\/.*$/gm, '$1');

// A list of the link's options: -sNAME=[a,b,c].
function linkList(cmake, name) {
  const m = cmake.match(new RegExp(name + '=\\[([^\\]]*)\\]'));
  return new Set(m ? m[1].split(',').map((s) => s.trim()) : []);
}

// The page's module graph, from the module script of index.html.
function pageModules(html, readModule) {
  const entry = html.match(/<script type="module" src="([^"]+)"/);
  const found = [];
  const visit = (name) => {
    if (found.includes(name)) return;
    found.push(name);
    for (const [, imported] of withoutComments(readModule(name)).matchAll(/\bfrom\s+'\.\/([^']+)'/g)) visit(imported);
  };
  if (entry) visit(entry[1]);
  return found;
}

// What the modules take from Module that they do not set themselves.
function moduleUses(text) {
  const uses = new Set();
  for (const [, name, after] of withoutComments(text).matchAll(/\bModule\.(\w+)(\s*=(?!=))?/g)) if (!after) uses.add(name);
  return uses;
}

const failures = [];
const html = read('index.html');
const modules = pageModules(html, read);
if (modules.length < 2) failures.push(`index.html loads ${modules.length} module(s)`);
const copied = (read('CMakeLists.txt').match(/set\(page_modules ([^)]*)\)/) || ['', ''])[1].split(/\s+/).filter(Boolean);
const preloaded = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);
const cmake = read('web.cmake');
const runtime = linkList(cmake, 'EXPORTED_RUNTIME_METHODS');
const functions = linkList(cmake, 'EXPORTED_FUNCTIONS');
for (const m of modules) {
  if (!copied.includes(m)) failures.push(`${m}: not copied by web/CMakeLists.txt (page_modules)`);
  if (!preloaded.includes(m)) failures.push(`${m}: not preloaded by index.html`);
  for (const name of moduleUses(read(m))) {
    const [list, listed] = name.startsWith('_') ? ['EXPORTED_FUNCTIONS', functions] : ['EXPORTED_RUNTIME_METHODS', runtime];
    if (!listed.has(name)) failures.push(`${m}: Module.${name} is not in web.cmake's ${list}`);
  }
}
for (const m of [...copied, ...preloaded]) if (!modules.includes(m)) failures.push(`${m}: copied or preloaded, but no module of the page`);
// The checks themselves, on a small page: a use is told from a setting.
const uses = [...moduleUses('Module.a = 1; x(Module.FS, Module._f); if (Module.b == 2) {} // Module.c\n')].sort().join(' ');
if (uses !== 'FS _f b') failures.push(`the uses of a small module read as ${uses}`);

for (const f of failures) console.log(`FAIL ${f}`);
console.log(`modules: ${modules.length} modules, ${failures.length} faults`);
process.exit(failures.length ? 1 : 0);
