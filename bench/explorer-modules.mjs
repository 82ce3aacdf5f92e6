// Measures each of the explorer's modules (web/page/libraries.json's:
// libc++'s explorer.wasm and libstdc++'s explorer_libstdcxx.wasm), as the
// build leaves them beside their line tables, under Node.js's WASI, through
// web/page/explorer_module.js as the page loads them. It prints each figure with its goal, met or not met:
//
//   - one run of 64 code points inside the module (explorer_module.js's
//     run(), from writing the text to reading the steps back), at most 5 ms
//     for each library, with the line capture (a stack taken at each of the
//     module's sched_yield() calls, resolved through the line table) and
//     without; for each library, the slowest of its six containers and
//     elements, by its median;
//   - the explorer's modules and their line tables, at most 40,000 bytes
//     gzipped together (zlib's default level, as tests/site_server.mjs
//     sends them);
//   - every file of the site but the licences, with each of those four
//     files that the site does not hold yet counted as well, at most
//     110,000 bytes gzipped.
//
// The runs of the four loads (two libraries, lines or not) take turns, run
// by run, so that a busy moment of the machine falls on all of them; the
// first runs of each, while V8 compiles the loader, are left out.
//
//   node bench/explorer-modules.mjs [--runs <n>] [<build folder>]
//
// <build folder> defaults to build/wasm32-wasi, which cmake --workflow
// --preset wasm32-wasi builds. Like page-load.mjs, it exits non-zero only
// when something could not be measured, never on a figure.
import { access, readFile } from "node:fs/promises";
import { loadavg } from "node:os";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { loadExplorer } from "../web/page/explorer_module.js";
import description from "../web/page/libraries.json" with { type: "json" };
import { filesOf, median } from "./stats.mjs";

// Node.js calls its WASI experimental, once, on standard error: not a
// figure, and not something to act on.
const emitWarning = process.emitWarning;
process.emitWarning = (warning, ...rest) =>
    /\bWASI\b/.test(String(warning)) ? undefined : emitWarning.call(process, warning, ...rest);
const { WASI } = await import("node:wasi");

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");

function die(message) {
    console.error(`explorer-modules.mjs: ${message}`);
    process.exit(2);
}

let runs = 400;
let build;
for (let index = 2; index < process.argv.length; index++) {
    const argument = process.argv[index];
    if (argument === "--runs") {
        runs = Number(process.argv[++index]);
        if (!Number.isInteger(runs) || runs < 12) {
            die(`--runs takes a whole number of at least 12, not ${process.argv[index]}`);
        }
    } else if (argument.startsWith("-") || build) {
        die(`unexpected ${argument}; usage: node bench/explorer-modules.mjs [--runs <n>] [<build folder>]`);
    } else {
        build = resolve(argument);
    }
}
build ??= join(root, "build/wasm32-wasi");
// Each library's module by its name, as web/page/libraries.json has them.
const libraries = Object.fromEntries(description.libraries.map(({ name, target }) => [name, target]));
const files = Object.values(libraries).flatMap((name) => [`${name}.wasm`, `${name}.lines.json`]);
for (const file of files) {
    await access(join(build, "web", file)).catch(() =>
        die(`${join(build, "web", file)} is missing: build it with cmake --workflow --preset wasm32-wasi, or name the build folder`)
    );
}
await access(join(build, "site", "index.html")).catch(() => die(`${join(build, "site")} holds no page: build the site target`));

// The texts of page-load.mjs's explorer runs: 64 code points, turned by one
// more for each run, at middle 16.
const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
const codePointsOf = (run) => Array.from(letters.slice(run % 64) + letters.slice(0, run % 64), (c) => c.codePointAt(0));
const middle = 16;
const cases = [0, 1, 2].flatMap((container) => [0, 1].map((element) => ({ container, element })));
const containerNames = ["vector", "list", "forward_list"];
const elementNames = ["char", "class"];

const loads = [];
for (const [library, name] of Object.entries(libraries)) {
    const bytes = await readFile(join(build, "web", `${name}.wasm`));
    const lines = JSON.parse(await readFile(join(build, "web", `${name}.lines.json`), "utf8"));
    for (const withLines of [false, true]) {
        const wasi = new WASI({ version: "preview1", args: [], env: {} });
        const explorer = await loadExplorer(bytes, wasi, withLines ? lines : null);
        loads.push({ library, withLines, explorer, times: cases.map(() => []) });
    }
}

const warmUp = 10;
for (let run = 0; run < warmUp + runs; run++) {
    const codePoints = codePointsOf(run);
    const index = run % cases.length;
    const { container, element } = cases[index];
    for (const load of run % 2 === 0 ? loads : [...loads].reverse()) {
        const started = process.hrtime.bigint();
        const result = load.explorer.run(codePoints, middle, container, element);
        const taken = Number(process.hrtime.bigint() - started) / 1e6;
        if (result.status !== 0) {
            die(`${load.library}'s module refused 64 code points at middle ${middle} (status ${result.status})`);
        }
        if (load.withLines && result.linesUnavailable) {
            die(`${load.library}'s module gave no lines, so the capture was not measured: ${result.linesUnavailable}`);
        }
        if (run >= warmUp) {
            load.times[index].push(taken);
        }
    }
}


console.log(
    `explorer-modules.mjs: ${runs} runs of each load, in turn; Node.js ${process.version}; ` +
        `${new Date().toISOString().slice(0, 16).replace("T", " ")} UTC, load average ${loadavg()[0].toFixed(1)} at the end`
);
console.log(`\none run of 64 code points at middle ${middle}, inside the module, ms: median for each container and element`);
const header = cases.map(({ container, element }) => `${containerNames[container]}/${elementNames[element]}`.padStart(19)).join("");
console.log(`  ${"".padEnd(24)}${header}`);
for (const load of loads) {
    const name = `${load.library}, ${load.withLines ? "with lines" : "no lines"}`;
    console.log(`  ${name.padEnd(24)}${load.times.map((times) => median(times).toFixed(3).padStart(19)).join("")}`);
}

const gzipped = async (path) => gzipSync(await readFile(path)).length;
const moduleSizes = await Promise.all(files.map((file) => gzipped(join(build, "web", file))));
console.log("\ngzipped, bytes");
files.forEach((file, index) => console.log(`  ${file.padEnd(32)} ${moduleSizes[index].toLocaleString("en").padStart(8)}`));

const site = join(build, "site");
const siteFiles = (await filesOf(site)).filter((file) => !/(^|\/)LICENSE[^/]*$/i.test(file));
const missing = files.filter((file) => !siteFiles.includes(file));
const siteTotal =
    (await Promise.all(siteFiles.map((file) => gzipped(join(site, file))))).reduce((sum, size) => sum + size, 0) +
    missing.reduce((sum, file) => sum + moduleSizes[files.indexOf(file)], 0);

const slowest = (load) => Math.max(...load.times.map(median));
const goals = [
    ...loads.map((load) => [
        `one run, ${load.library}, ${load.withLines ? "with lines" : "no lines"} (slowest case)`,
        slowest(load), 5, (v) => `${v.toFixed(3)} ms`, "≤ 5 ms",
    ]),
    ["both modules and their line tables, gzipped", moduleSizes.reduce((a, b) => a + b, 0), 40000, (v) => `${v.toLocaleString("en")} B`, "≤ 40,000 B"],
    ["the site but the licences, gzipped", siteTotal, 110000, (v) => `${v.toLocaleString("en")} B`, "≤ 110,000 B"],
];
console.log(`\ngoals, for ${relative(root, build) || "."}`);
for (const [name, value, limit, format, goal] of goals) {
    console.log(`  ${name.padEnd(52)} ${goal.padEnd(12)} ${`${format(value)} ${value <= limit ? "met" : "not met"}`.padStart(20)}`);
}
console.log(
    `  (the site's total is of its ${siteFiles.length} files but the licences` +
        (missing.length ? `, and ${missing.join(", ")} from the build, which it does not hold yet)` : ")")
);
