// Lists what a side module imports from the program that opens it, for the
// program's link: <prefix>.exports.json (the functions and data the program
// must export, as Emscripten names them) and <prefix>.library.json (the same
// names unmangled, so the browser bindings among them are linked in).
//
// Usage: node module-imports.cjs <module.wasm> <prefix>
'use strict';
const fs = require('fs');

const [modulePath, prefix] = process.argv.slice(2);
if (!modulePath || !prefix) {
  console.error('usage: node module-imports.cjs <module.wasm> <prefix>');
  process.exit(2);
}

const wasm = new WebAssembly.Module(fs.readFileSync(modulePath));
const own = new Set(WebAssembly.Module.exports(wasm).map((entry) => entry.name));
// The linker provides these to every side module itself.
const provided = new Set(['__stack_pointer', '__memory_base', '__table_base', '__indirect_function_table', 'memory']);

const names = new Set();
for (const entry of WebAssembly.Module.imports(wasm)) {
  if (entry.kind === 'memory' || entry.kind === 'table' || provided.has(entry.name)) continue;
  // The dynamic linker makes exception-call wrappers on demand.
  if (entry.name.startsWith('invoke_')) continue;
  // A module's own weak definitions need nothing from the program.
  if (own.has(entry.name)) continue;
  names.add(entry.name);
}

const sorted = [...names].sort();
fs.writeFileSync(`${prefix}.exports.json`, JSON.stringify(['_main', ...sorted.map((name) => `_${name}`)]) + '\n');
fs.writeFileSync(`${prefix}.library.json`, JSON.stringify(sorted) + '\n');
