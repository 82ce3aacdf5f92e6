// What the page's Node tests share: the built site's explorer modules,
// loaded as the page loads them (explorer_module.js, under Node.js's WASI),
// the page's description of each library, the corpus, and runs recorded
// as the page records them (core/record.js).
//
// ROTATE_DEMO_BUILD names the build folder (CTest sets it, e.g.
// build/wasm32-wasi); without it, the wasm32-wasi preset's folder here.
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { WASI } from "node:wasi";
import { loadExplorer } from "../../web/page/explorer_module.js";
import { containers, elements } from "../../web/page/core/abi.js";
import { recordRun } from "../../web/page/core/record.js";
import { libraries } from "../../web/page/libraries.js";

export const root = path.resolve(fileURLToPath(import.meta.url), "../../..");
export const build = path.resolve(process.env.ROTATE_DEMO_BUILD ?? path.join(root, "build", "wasm32-wasi"));
export const site = path.join(build, "site");
if (!existsSync(path.join(site, "explorer.wasm"))) {
    throw new Error(`${site} has no explorer.wasm: build the site (cmake --workflow --preset wasm32-wasi), ` +
        "or set ROTATE_DEMO_BUILD to the build folder that holds it");
}

export { containers, elements, libraries };

// Each library's module, by the page's name for the library.
export const explorers = Object.fromEntries(await Promise.all(Object.entries(libraries).map(async ([name, library]) => {
    const wasi = new WASI({ version: "preview1", args: [], env: {} });
    return [name, await loadExplorer(await readFile(path.join(site, library.wasm)), wasi)];
})));

// The corpus's texts, each as its code points' characters.
export const corpus = (await readFile(path.join(root, "tests", "explorer_corpus.txt"), "utf8"))
    .replace(/\n$/, "").split("\n").map((line) => Array.from(line));

// A run as the page records it for these inputs, without lines.
export function recorded(name, characters, middle, container, element) {
    return recordRun(explorers[name], { characters, middle, container, element }, { lines: false });
}

// Every run of the corpus for one library: each text at each middle, with
// every container and element.
export function* corpusRuns(name) {
    for (const characters of corpus) {
        for (const container of containers) {
            for (const element of elements) {
                for (let middle = 0; middle <= characters.length; middle++) {
                    yield recorded(name, characters, middle, container, element);
                }
            }
        }
    }
}

// Where a run is, in a failure's words.
export const where = (run) => `“${run.characters.join("")}” at ${run.middle}, ${run.container}, ${run.element}`;
