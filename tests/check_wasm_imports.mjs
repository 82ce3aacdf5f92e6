// Fails unless the WebAssembly program imports nothing but WASI preview 1's
// functions: the WASI counterpart of a program that needs no shared library.
//
//   node check_wasm_imports.mjs <program.wasm>
import { readFile } from "node:fs/promises";

const [program] = process.argv.slice(2);
if (!program) {
    console.error("usage: node check_wasm_imports.mjs <program.wasm>");
    process.exit(2);
}
const imports = WebAssembly.Module.imports(await WebAssembly.compile(await readFile(program)));
const foreign = imports.filter((entry) => entry.module !== "wasi_snapshot_preview1");
if (foreign.length > 0) {
    console.error(`${program} is not standalone; it imports:`);
    for (const entry of foreign) {
        console.error(`  ${entry.module}.${entry.name}`);
    }
    process.exit(1);
}
console.log(`${program} is standalone; imports: ${imports.map((entry) => entry.name).join(", ")}`);
