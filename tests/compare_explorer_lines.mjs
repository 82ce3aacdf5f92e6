// Holds the lines that an explorer module gives each step (its line table,
// through explorer_module.js, from the engine's stack at each step) to a
// native build of the same recorder with debug information: glibc's
// backtrace() at each step (explorer_dump --stacks), symbolised with
// llvm-symbolizer --inlining. For every text of the corpus, every container,
// element and middle, every step's frames in the library's headers, outermost
// first, must be the same, and each step must name a line of the
// algorithm's own header. Fails on the first steps that differ.
//
// "library" compares every frame in the library's headers; "algorithm" only
// those in the algorithm's header, for a native compiler other than the
// module's, which places some helpers' calls on other lines of a statement
// that spans lines (docs/checks.md says which).
//
//   node compare_explorer_lines.mjs <module.wasm> <module.lines.json> <native explorer_dump>
//       <corpus.txt> <llvm-symbolizer> <the native library's include dir> <the algorithm's header>
//       <library|algorithm>
import { spawnSync } from "node:child_process";
import { readFile, realpath } from "node:fs/promises";
import { WASI } from "node:wasi";
import { containers, elements, status } from "../web/page/core/abi.js";
import { loadExplorer } from "../web/page/explorer_module.js";

const [modulePath, linesPath, nativePath, corpusPath, symbolizer, includeDir, algorithmHeader, compared] =
    process.argv.slice(2);
if (!["library", "algorithm"].includes(compared)) {
    console.error("usage: node compare_explorer_lines.mjs <module.wasm> <module.lines.json> " +
        "<native explorer_dump> <corpus.txt> <llvm-symbolizer> <include dir> <algorithm header> " +
        "<library|algorithm>");
    process.exit(2);
}
// The frames of a step that the two must agree on.
const comparedFrames = compared === "library" ? (frames) => frames
    : (frames) => frames.split(" ").filter((frame) => frame.startsWith(`${algorithmHeader}:`)).join(" ");

function run(program, args, input) {
    const result = spawnSync(program, args, { encoding: "utf8", input, maxBuffer: 1 << 30 });
    if (result.error || result.status !== 0 || result.stderr !== "") {
        console.error(`${program} ${args.join(" ")} failed: ` +
            `${result.error?.message ?? `exit status ${result.status}`}\n${result.stderr}`);
        process.exit(1);
    }
    return result.stdout;
}

const corpus = (await readFile(corpusPath, "utf8")).split("\n");
if (corpus.at(-1) === "") {
    corpus.pop();
}

// The module's lines: a key per run, a space-separated list of frames per step.
const explorer = await loadExplorer(await readFile(modulePath),
    new WASI({ version: "preview1", args: [], env: {} }), JSON.parse(await readFile(linesPath, "utf8")));
const fromModule = new Map();
corpus.forEach((line, number) => {
    const text = Array.from(line, (character) => character.codePointAt(0));
    for (let container = 0; container < containers.length; container++) {
        for (let element = 0; element < elements.length; element++) {
            for (let middle = 0; middle <= text.length; middle++) {
                const result = explorer.run(text, middle, container, element);
                if (result.status !== status.ran || result.linesUnavailable) {
                    console.error(`${modulePath}: text ${number}, container ${container}, element ` +
                        `${element}, middle ${middle}: status ${result.status}, ${result.linesUnavailable}`);
                    process.exit(1);
                }
                fromModule.set(`${number} ${container} ${element} ${middle}`,
                    result.steps.map((step) => step.frames.join(" ")));
            }
        }
    }
});

// The native build's: each stack's addresses symbolised at once.
const stacks = new Map();
const fromNative = new Map();
for (const line of run(nativePath, ["--stacks", corpusPath]).split("\n")) {
    const [word, ...rest] = line.split(" ");
    if (word === "stack") {
        stacks.set(rest[0], rest.slice(1));
    } else if (word === "run") {
        fromNative.set(rest.slice(0, 4).join(" "), rest.slice(4));
    }
}
const addresses = [...new Set([...stacks.values()].flat())];
const blocks = run(symbolizer, ["--inlining", "--functions=none", `--obj=${nativePath}`],
    `${addresses.join("\n")}\n`).split("\n\n");
const root = `${await realpath(includeDir)}/`;
const placeCache = new Map();
async function libraryPlace(place) {
    if (!placeCache.has(place)) {
        const found = /^(.*):(\d+):\d+$/.exec(place);
        let real = null;
        if (found && found[2] !== "0") {
            real = await realpath(found[1]).catch(() => null);
        }
        placeCache.set(place, real?.startsWith(root) ? `${real.slice(root.length)}:${found[2]}` : null);
    }
    return placeCache.get(place);
}
// Each address's library frames, outermost first.
const framesAt = new Map();
for (const [index, address] of addresses.entries()) {
    const places = (blocks[index] ?? "").split("\n").filter((place) => place !== "");
    const frames = [];
    for (const place of places) {
        const frame = await libraryPlace(place);
        if (frame) {
            frames.unshift(frame);
        }
    }
    framesAt.set(address, frames);
}
const stackFrames = new Map([...stacks].map(([id, list]) =>
    [id, [...list].reverse().flatMap((address) => framesAt.get(address)).join(" ")]));

const differences = [];
let steps = 0;
const seen = new Set();
for (const [key, moduleSteps] of fromModule) {
    const nativeSteps = (fromNative.get(key) ?? []).map((id) => stackFrames.get(id));
    if (nativeSteps.length !== moduleSteps.length) {
        differences.push(`run ${key}: the module traced ${moduleSteps.length} steps, the native build ${nativeSteps.length}`);
    }
    moduleSteps.forEach((frames, k) => {
        steps++;
        seen.add(frames);
        if (comparedFrames(frames) !== comparedFrames(nativeSteps[k] ?? "")) {
            differences.push(`run ${key}, step ${k}:\n  module: ${frames}\n  native: ${nativeSteps[k]}`);
        } else if (!frames.split(" ").some((frame) => frame.startsWith(`${algorithmHeader}:`))) {
            differences.push(`run ${key}, step ${k}: no frame in ${algorithmHeader}: ${frames}`);
        }
    });
}
if (fromNative.size !== fromModule.size) {
    differences.push(`the module made ${fromModule.size} runs, the native build ${fromNative.size}`);
}
if (differences.length > 0) {
    console.error(`${modulePath}'s lines and ${nativePath}'s differ in ${differences.length} places; the first:`);
    console.error(differences.slice(0, 5).join("\n"));
    process.exit(1);
}
console.log(`${steps} steps of ${fromModule.size} runs: ${modulePath} names the same frames ` +
    `(${compared === "library" ? "every one in the library's headers" : `those in ${algorithmHeader}`}) ` +
    `as ${nativePath}, ${seen.size} different lists of them, each with a line of ${algorithmHeader}`);
if (process.env.ROTATE_DEMO_LIST_FRAMES) {
    console.log([...seen].sort().join("\n"));
}
