// Runs a WebAssembly program for WASI (preview 1) with Node.js's own WASI,
// handing it this process's arguments, environment and standard streams,
// and exits with its exit status.
//
//   node --no-warnings wasi-run.mjs <program.wasm> [<argument>...]
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [program, ...args] = process.argv.slice(2);
if (!program) {
    console.error("usage: node --no-warnings wasi-run.mjs <program.wasm> [<argument>...]");
    process.exit(2);
}
const wasi = new WASI({ version: "preview1", args: [program, ...args], env: process.env, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
// wasiImport rather than getImportObject(), which Node.js 18 lacks.
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
