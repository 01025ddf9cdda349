// The page's modules, from the sources: every module index.html loads (and
// those they import) is copied by the build (web/CMakeLists.txt) and fetched
// early by index.html, and everything of the program a module reaches
// through Module is exported by the link (web/web.cmake): a function the
// program does not export is not there, and newer emscripten leaves out any
// runtime method or property not listed (the page would never draw). The
// other way, every function of the page the program calls (Module.zorblix,
// its tables among them) is one the page gives: else the page stops as it
// loads. And every command of the port has the name the page knows it by,
// and every command the page names is one of them: else its pause button
// or its help would quietly do nothing.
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

// The names an object literal gives at its top level, from just after its
// "{": its own, and those of an object spread into it (...name), found by
// its name in the same text.
function objectKeys(text, at) {
  const keys = [];
  let depth = 0, piece = '';
  const take = () => {
    const spread = piece.match(/^\s*\.\.\.(\w+)/), key = piece.match(/^\s*(\w+)/);
    if (spread) {
      const object = text.match(new RegExp('\\b(?:const|let|var)\\s+' + spread[1] + '\\s*=\\s*\\{'));
      if (object) keys.push(...objectKeys(text, object.index + object[0].length));
    } else if (key) keys.push(key[1]);
    piece = '';
  };
  for (let i = at; i < text.length; ++i) {
    const c = text[i];
    if ('\'"`'.includes(c)) {
      for (++i; i < text.length && text[i] !== c; ++i) if (text[i] === '\\') ++i;
      continue;
    }
    if ('({['.includes(c)) depth += 1;
    else if (')}]'.includes(c) && depth-- === 0) break;
    else if (c === ',' && depth === 0) take();
    else if (depth === 0) piece += c;
  }
  take();
  return keys;
}
// What the page gives the program in window.Module's zorblix.
function pageGives(text) {
  const plain = withoutComments(text), object = plain.match(/\bzorblix:\s*\{/);
  return new Set(object ? objectKeys(plain, object.index + object[0].length) : []);
}
// The page's functions the program's bridges (EM_JS) call.
const programCalls = (text) => new Set([...text.matchAll(/\bModule\.zorblix\.(\w+)/g)].map((m) => m[1]));
// The names of a C++ list in braces: enum class NAME { A, B } or NAME[] = {"a", "b"}.
function cppList(text, opening) {
  const m = text.match(new RegExp(opening + '\\s*\\{([^}]*)\\}'));
  return m ? m[1].split(',').map((s) => s.trim().replace(/^"|"$/g, '')).filter(Boolean) : [];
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

// The program's calls into the page, by its bridges.
const src = (name) => readFileSync(join(root, 'src', name), 'utf8');
const programSources = ['platform/web/web_backend.cpp', 'shell/web_main.cpp'];
const given = pageGives(read('zorblix.js'));
for (const name of programSources) {
  const calls = programCalls(src(name));
  if (!calls.size) failures.push(`src/${name}: no call of the page's found`);
  for (const call of calls) if (!given.has(call)) failures.push(`src/${name}: calls Module.zorblix.${call}, which web/zorblix.js does not give`);
}
// The port's commands and their names (src/platform/port.h), and the
// names the page's modules give them.
const portH = src('platform/port.h');
const commands = cppList(portH, 'enum class PortCommand'), commandNames = cppList(portH, 'PortCommandNames\\[\\]\\s*=');
if (commands.length < 2 || commands.length !== commandNames.length) {
  failures.push(`port.h: ${commands.length} commands (${commands}) but ${commandNames.length} names (${commandNames})`);
}
for (const m of modules) {
  for (const [, name] of withoutComments(read(m)).matchAll(/\b(?:command|keyOf)\('(\w+)'\)/g)) {
    if (!commandNames.includes(name)) failures.push(`${m}: names a command '${name}', which port.h's PortCommandNames has not`);
  }
}

// The checks themselves, on a small page: a use is told from a setting.
const uses = [...moduleUses('Module.a = 1; x(Module.FS, Module._f); if (Module.b == 2) {} // Module.c\n')].sort().join(' ');
if (uses !== 'FS _f b') failures.push(`the uses of a small module read as ${uses}`);
// What a small page gives: its own names and those spread into it, not the
// names inside them or in their texts.
const small = "const more = { c: 1, d: () => { e(); } };\nwindow.Module = { zorblix: { a, b: (x) => f({ g: x }, ')'), ...more }, h: 2 };";
const smallGives = [...pageGives(small)].join(' ');
if (smallGives !== 'a b c d') failures.push(`a small page reads as giving ${smallGives}`);

for (const f of failures) console.log(`FAIL ${f}`);
console.log(`modules: ${modules.length} modules, ${failures.length} faults`);
process.exit(failures.length ? 1 : 0);
