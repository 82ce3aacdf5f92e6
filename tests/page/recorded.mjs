// What the page's Node tests share: the build folder that made the page
// (ROTATE_DEMO_BUILD, which CTest sets; without it, the wasm32-wasi
// preset's folder here), each library's explorer module from its site,
// loaded as the page loads them (explorer_module.js, under Node.js's WASI),
// the page's description of each library, the corpus, and runs recorded
// through the page's own core/record.js.
//
//   ROTATE_DEMO_BUILD=build/wasm32-wasi node --test tests/page/
import { existsSync, readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { WASI } from "node:wasi";
import { loadExplorer } from "../../web/page/explorer_module.js";
import { containers, elements } from "../../web/page/core/abi.js";
import { record, recordRun } from "../../web/page/core/record.js";
import { libraries } from "../../web/page/libraries.js";

export { containers, elements, libraries };
export const libraryNames = Object.keys(libraries);

export const root = path.resolve(fileURLToPath(import.meta.url), "../../..");
export const build = path.resolve(process.env.ROTATE_DEMO_BUILD ?? path.join(root, "build", "wasm32-wasi"));
export const site = path.join(build, "site");
if (!existsSync(path.join(site, "index.html"))) {
    throw new Error(`${build} holds no built page (no site/index.html): build it with ` +
        "cmake --workflow --preset wasm32-wasi, or set ROTATE_DEMO_BUILD to the build folder that holds it, e.g.\n" +
        "  ROTATE_DEMO_BUILD=build/wasm32-wasi node --test tests/page/");
}

// A cache variable of the build, such as the include directory that a
// module was compiled with.
const cache = readFileSync(path.join(build, "CMakeCache.txt"), "utf8");
export function cacheValue(name) {
    const found = new RegExp(`^${name}:[A-Z]+=(.*)$`, "m").exec(cache);
    if (!found) {
        throw new Error(`${build}/CMakeCache.txt has no ${name}`);
    }
    return found[1];
}

export const newWasi = () => new WASI({ version: "preview1", args: [], env: {} });

// A library's module and its line table, as the site serves them.
export async function moduleFiles(name) {
    const { wasm, lines } = libraries[name];
    return {
        bytes: new Uint8Array(await readFile(path.join(site, wasm))),
        lines: JSON.parse(await readFile(path.join(site, lines), "utf8")),
    };
}

// Each library's module, by name, loaded with its line table.
export async function loadModules() {
    const loaded = {};
    for (const name of libraryNames) {
        const { bytes, lines } = await moduleFiles(name);
        loaded[name] = await loadExplorer(bytes, newWasi(), lines);
    }
    return loaded;
}

// Each library's module, by the page's name for the library, without its
// line table.
export const explorers = Object.fromEntries(await Promise.all(libraryNames.map(async (name) =>
    [name, await loadExplorer(await readFile(path.join(site, libraries[name].wasm)), newWasi())])));

// The corpus's texts, each as its code points' characters. With
// ROTATE_DEMO_CORPUS=sample, as the mutation testing runs them, a sample:
// the first nine texts (words, scripts, spaces and a tab), and of the texts
// of each length after them those of 20 code points or fewer and of 64 or
// more; some fifth of the runs.
const wholeCorpus = (await readFile(path.join(root, "tests", "explorer_corpus.txt"), "utf8"))
    .replace(/\n$/, "").split("\n").map((line) => Array.from(line));
const corpusChoice = process.env.ROTATE_DEMO_CORPUS ?? "whole";
if (!["whole", "sample"].includes(corpusChoice)) {
    throw new Error(`ROTATE_DEMO_CORPUS is "${corpusChoice}": leave it unset for the whole corpus, or set it to sample`);
}
export const corpus = corpusChoice === "whole" ? wholeCorpus
    : wholeCorpus.filter((characters, index) => index < 9 || characters.length <= 20 || characters.length >= 64);

// A run as the page records it for these inputs, without lines.
export function recorded(name, characters, middle, container, element) {
    return recordRun(explorers[name], { characters, middle, container, element }, { lines: false });
}

// A run of this explorer as the page records and shows it, with its
// inputs; no stacks unless asked for.
export function recordFor(explorer, characters, middle, container, element, options = { lines: false }) {
    const run = record(explorer, characters.map((character) => character.codePointAt(0)), middle, container, element, options);
    return Object.assign(run, { characters, middle, container, element });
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
