// What the page's Node tests share: the build folder that made the page
// (ROTATE_DEMO_BUILD, which CTest sets), both libraries' explorer modules
// from its site, loaded as the page loads them, the corpus, and runs
// recorded through the page's own core/record.js.
//
//   ROTATE_DEMO_BUILD=build/wasm32-wasi node --test tests/page/
import { existsSync, readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { WASI } from "node:wasi";
import { loadExplorer } from "../../web/page/explorer_module.js";
import { libraries } from "../../web/page/libraries.js";
import { record } from "../../web/page/core/record.js";

export { libraries };
export const libraryNames = Object.keys(libraries);

function buildFolder() {
    const folder = process.env.ROTATE_DEMO_BUILD;
    const say = (why) => {
        throw new Error(`${why}: set ROTATE_DEMO_BUILD to the build folder of the page, ` +
            "as CTest does (cmake --workflow --preset wasm32-wasi builds it in build/wasm32-wasi), e.g.\n" +
            "  ROTATE_DEMO_BUILD=build/wasm32-wasi node --test tests/page/");
    };
    if (!folder) {
        say("ROTATE_DEMO_BUILD is not set");
    }
    if (!existsSync(join(folder, "site", "index.html"))) {
        say(`${folder} holds no built page (no site/index.html)`);
    }
    return resolve(folder);
}
export const build = buildFolder();
export const site = join(build, "site");

// A cache variable of the build, such as the include directory that a
// module was compiled with.
const cache = readFileSync(join(build, "CMakeCache.txt"), "utf8");
export function cacheValue(name) {
    const found = new RegExp(`^${name}:[A-Z]+=(.*)$`, "m").exec(cache);
    if (!found) {
        throw new Error(`${build}/CMakeCache.txt has no ${name}`);
    }
    return found[1];
}

// A library's module and its line table, as the site serves them.
export async function moduleFiles(name) {
    const { wasm, lines } = libraries[name];
    return {
        bytes: new Uint8Array(await readFile(join(site, wasm))),
        lines: JSON.parse(await readFile(join(site, lines), "utf8")),
    };
}

const newWasi = () => new WASI({ version: "preview1", args: [], env: {} });

// Each library's module, by name, loaded with its line table.
export async function loadModules() {
    const loaded = {};
    for (const name of libraryNames) {
        const { bytes, lines } = await moduleFiles(name);
        loaded[name] = await loadExplorer(bytes, newWasi(), lines);
    }
    return loaded;
}
export { newWasi };

// The corpus: one text to a line.
export const corpus = readFileSync(new URL("../explorer_corpus.txt", import.meta.url), "utf8").split("\n").slice(0, -1);

// A run as the page records and shows it, with its inputs; no stacks
// unless asked for.
export function recordRun(explorer, characters, middle, container, element, options = { lines: false }) {
    const run = record(explorer, characters.map((character) => character.codePointAt(0)), middle, container, element, options);
    return Object.assign(run, { characters, middle, container, element });
}
