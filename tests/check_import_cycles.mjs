// Fails when the page's modules import one another in a circle: a module in
// a circle can run before the one it imports has finished, and reads its
// exports uninitialised. Every relative import counts, static, re-exported
// or dynamic (import("./x.js")), since each one runs the imported module;
// and a module that imports a JSON file imports the modules it names, as
// libraries.js imports the sentences that libraries.json names.
//
//   node check_import_cycles.mjs <folder of the page's modules>
import { readdir, readFile } from "node:fs/promises";
import { dirname, join, relative, resolve } from "node:path";

const [folder] = process.argv.slice(2);
if (!folder) {
    console.error("usage: node check_import_cycles.mjs <folder of the page's modules>");
    process.exit(2);
}
const root = resolve(folder);

const files = (await readdir(root, { recursive: true }))
    .filter((name) => name.endsWith(".js"))
    .map((name) => join(root, name));
if (files.length === 0) {
    console.error(`check_import_cycles.mjs: ${root} holds no .js files: is it the page's folder?`);
    process.exit(2);
}

// Every specifier in quotes after "from" or inside import( ), that is relative.
const importPattern = /(?:\bfrom\s*|\bimport\s*\(\s*)["'](\.{1,2}\/[^"']+)["']/g;
// Every string of a JSON file that names a module beside it.
async function modulesNamedIn(json) {
    const named = [];
    const walk = (value) => {
        if (typeof value === "string" && value.endsWith(".js")) {
            named.push(resolve(dirname(json), value));
        } else if (value && typeof value === "object") {
            Object.values(value).forEach(walk);
        }
    };
    walk(JSON.parse(await readFile(json, "utf8")));
    return named;
}
const imports = new Map();
for (const file of files) {
    const text = await readFile(file, "utf8");
    const targets = [...text.matchAll(importPattern)].map(([, specifier]) => resolve(dirname(file), specifier));
    const found = targets.filter((target) => target.endsWith(".js"));
    for (const json of targets.filter((target) => target.endsWith(".json"))) {
        found.push(...(await modulesNamedIn(json)));
    }
    imports.set(file, [...new Set(found)]);
}

// Depth first: a module met again while it is still on the path closes a circle.
const name = (file) => relative(root, file);
const cycles = [];
const state = new Map(); // file -> "open" while on the path, "done" after
function visit(file, path) {
    state.set(file, "open");
    path.push(file);
    for (const target of imports.get(file) ?? []) {
        if (state.get(target) === "open") {
            cycles.push([...path.slice(path.indexOf(target)), target].map(name).join(" -> "));
        } else if (!state.has(target)) {
            visit(target, path);
        }
    }
    path.pop();
    state.set(file, "done");
}
for (const file of files) {
    if (!state.has(file)) {
        visit(file, []);
    }
}

if (cycles.length > 0) {
    console.error(`The page's modules import one another in a circle; move what they share into a module that imports none of them:\n  ${cycles.join("\n  ")}`);
    process.exit(1);
}
console.log(`${files.length} modules in ${root}, no import circle`);
