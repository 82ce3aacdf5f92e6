// Holds an explorer module to a native build of the same recorder against
// the same library (explorer_dump.cpp): for every text of the corpus, every
// container, element and middle, the module's run under Node.js's WASI must
// give the very line that the native program prints. Fails on the first
// lines that differ, and if the two do not make the same runs.
//
//   node compare_explorer.mjs <module.wasm> <native explorer_dump> <corpus.txt>
import { spawnSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";
import { containers, elements, recordFields, stepWords } from "../web/page/core/abi.js";

const [modulePath, nativePath, corpusPath] = process.argv.slice(2);
if (!corpusPath) {
    console.error("usage: node compare_explorer.mjs <module.wasm> <native explorer_dump> <corpus.txt>");
    process.exit(2);
}

const wasi = new WASI({ version: "preview1", args: [], env: {} });
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
wasi.initialize(instance);
const explorer = instance.exports;
const capacity = explorer.explorer_capacity();

// FNV-1a over u32 words, little-endian bytes, as explorer_dump.cpp hashes.
function addWords(hash, words) {
    for (const word of words) {
        for (let byte = 0; byte < 4; byte++) {
            hash = Math.imul(hash ^ ((word >>> (8 * byte)) & 0xff), 16777619) >>> 0;
        }
    }
    return hash;
}

function moduleLine(number, text, container, element, middle) {
    new Uint32Array(explorer.memory.buffer, explorer.explorer_input(), text.length).set(text);
    const status = explorer.explorer_run(text.length, middle, container, element);
    const memory = explorer.memory.buffer;
    const fields = new Uint32Array(memory, explorer.explorer_record(), recordFields.length);
    const stepCount = fields[recordFields.indexOf("stepCount")];
    const steps = new Uint32Array(memory, explorer.explorer_steps(), stepWords * stepCount);
    const states = new Uint32Array(memory, explorer.explorer_states(), capacity * stepCount);
    let hash = 2166136261;
    let stepText = "";
    for (let k = 0; k < stepCount; k++) {
        stepText += `${steps.subarray(stepWords * k, stepWords * (k + 1)).join(",")};`;
        hash = addWords(hash, states.subarray(capacity * k, capacity * k + text.length));
    }
    hash = addWords(hash, new Uint32Array(memory, explorer.explorer_rotated(), text.length));
    hash = addWords(hash, new Uint32Array(memory, explorer.explorer_copied(), text.length));
    return `${number} ${container} ${element} ${middle} ${status} ${Array.from(fields).join(" ")} ${stepText} ${hash}`;
}

const corpus = (await readFile(corpusPath, "utf8")).split("\n");
if (corpus.at(-1) === "") {
    corpus.pop();
}
const fromModule = [];
corpus.forEach((line, number) => {
    const text = Array.from(line, (character) => character.codePointAt(0));
    for (let container = 0; container < containers.length; container++) {
        for (let element = 0; element < elements.length; element++) {
            for (let middle = 0; middle <= text.length; middle++) {
                fromModule.push(moduleLine(number, text, container, element, middle));
            }
        }
    }
});

const native = spawnSync(nativePath, [corpusPath], { encoding: "utf8", maxBuffer: 1 << 30 });
if (native.error || native.status !== 0) {
    console.error(`${nativePath} failed: ${native.error?.message ?? `exit status ${native.status}`}\n${native.stderr}`);
    process.exit(1);
}
const fromNative = native.stdout.split("\n");
if (fromNative.at(-1) === "") {
    fromNative.pop();
}

const differences = [];
for (let index = 0; index < Math.max(fromModule.length, fromNative.length) && differences.length < 5; index++) {
    if (fromModule[index] !== fromNative[index]) {
        differences.push(`run ${index + 1}:\n  module: ${fromModule[index] ?? "(none)"}\n  native: ${fromNative[index] ?? "(none)"}`);
    }
}
if (differences.length > 0 || fromModule.length !== fromNative.length) {
    console.error(`${modulePath} and ${nativePath} differ (${fromModule.length} and ${fromNative.length} runs):`);
    console.error(differences.join("\n"));
    process.exit(1);
}
console.log(`${fromModule.length} runs of ${corpus.length} texts: ${modulePath} gives the same as ${nativePath}`);
