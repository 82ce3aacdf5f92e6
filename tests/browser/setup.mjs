// What every browser test file shares: its arguments, the site's server on
// 127.0.0.1, the browser (engines.mjs), and pageTest(), a named node:test
// test whose pages are watched and closed for it, whose checks all run and
// are all reported, and whose failure, a check or a wait that gave up,
// leaves a screenshot of each page it had open and that page's console in
// the build folder, named in the failure's message.
//
//   node [--test-name-pattern=<words>] tests/browser/<feature>.test.mjs \
//       <node_modules> <build folder> <chromium|firefox> <browser>
//
// The build folder is the one that built the site: the site is its site/,
// the screenshots kept of a passing run go to its tests/ (Chromium's) and
// tests/firefox/, and a failing test's to its
// browser-failures/<feature>_in_<engine>/.
import { mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { after, test } from "node:test";
import { basename, join, resolve } from "node:path";
import { WASI } from "node:wasi";
import { containers, elements, methods, recordFields } from "../../web/page/explorer_module.js";
import description from "../../web/page/libraries.json" with { type: "json" };
import { engines, launchOrSay } from "./engines.mjs";
import { serveSite, types } from "../site_server.mjs";

export const feature = basename(process.argv[1], ".test.mjs");
const [modules, buildArgument, engineName, browserPath] = process.argv.slice(2);
if (!browserPath || !engines.includes(engineName)) {
    console.error(`usage: node tests/browser/${feature}.test.mjs <node_modules> <build folder> <${engines.join("|")}> <browser>`);
    process.exit(2);
}
export const engine = engineName;
// Absolute, so that a failure's message names files that can be opened from anywhere.
const build = resolve(buildArgument);
export const site = join(build, "site");
export const testsFolder = join(build, "tests");
export const screenshots = engine === "chromium" ? testsFolder : join(testsFolder, engine);
export const failuresFolder = join(build, "browser-failures", `${feature}_in_${engine}`);
// A run's failures are its own: none is left from the run before.
await rm(failuresFolder, { recursive: true, force: true });
await mkdir(screenshots, { recursive: true });

// axe-core is served from the build's node_modules on the page's own
// origin, which its Content-Security-Policy allows.
export const axePath = "__axe/axe.min.js";
// The page as a host that leaves out its inline script would serve it, for
// what the page does where the program has not run while it was parsed: it
// runs rotate_demo.wasm, downloaded and compiled, from page.js. Beside the
// page, so that its addresses lead to the site's files.
const pageMarkup = await readFile(join(site, "index.html"), "utf8");
const withoutInlineRun = pageMarkup.replace(/<script>[^]*?<\/script>\n/, "");
if (withoutInlineRun === pageMarkup) {
    console.error(`${site}/index.html has no inline script to leave out`);
    process.exit(2);
}
const testFiles = {
    "/without-inline-run.html": { type: types[".html"], body: withoutInlineRun },
    [`/${axePath}`]: { type: types[".js"], body: await readFile(join(modules, "axe-core", "axe.min.js")) },
    "/__test/explorer_stacks.mjs": { type: types[".js"], body: await readFile(new URL("../explorer_stacks.mjs", import.meta.url)) },
};
// Each test file serves the site from a port of its own, which the system
// picks, and each launch of a browser makes a profile of its own, so that
// the files and engines can run at once.
const { server, origin: siteOrigin } = await serveSite(site, async (path) => testFiles[path]);
export const origin = siteOrigin;

console.log(`In ${engine}, ${browserPath}`);
export const browser = await launchOrSay(engine, modules, browserPath);
after(async () => {
    await within(10000, browser.close(), "closing the browser").catch((error) => console.log(error.message));
    server.close();
});

// A promise given up after ms, for what a page that hangs may never answer.
export const within = (ms, promise, what) => {
    let timer;
    return Promise.race([
        promise,
        new Promise((resolve, reject) => {
            timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
        }),
    ]).finally(() => clearTimeout(timer));
};

// A file name for a test's name: its words, without what a file system or
// a shell would read otherwise.
const taken = new Set();
function fileName(name) {
    const base = name.replace(/[^\p{L}\p{N}+=-]+/gu, "_").replace(/^_|_$/g, "").slice(0, 120) || "test";
    let unique = base;
    for (let count = 2; taken.has(unique); count++) {
        unique = `${base}-${count}`;
    }
    taken.add(unique);
    return unique;
}

// One test's pages, checks and what its pages said on their consoles.
class PageRun {
    name;
    failures = [];
    #pages = [];
    #contexts = [];

    constructor(name) {
        this.name = name;
    }

    check(condition, what) {
        // Named by engine: the tests' lines come interleaved as they go.
        console.log(`${condition ? "ok  " : "FAIL"} ${engine}: ${what}`);
        if (!condition) {
            this.failures.push(what);
        }
    }

    // A page's console, errors and failed requests, for the log that a
    // failure leaves.
    #watch(page) {
        // The test's own page.close() is put off to the test's end, so that
        // a failure's screenshot shows each page it opened as it was left.
        const watched = { page, log: [], close: page.close.bind(page) };
        page.close = async () => {};
        this.#pages.push(watched);
        const at = () => new Date().toISOString().slice(11, 23);
        page.on("console", (message) => watched.log.push(`${at()} console.${message.type()}: ${message.text()}`));
        page.on("pageerror", (error) => watched.log.push(`${at()} page error: ${error.message}`));
        page.on("requestfailed", (request) => watched.log.push(`${at()} request failed: ${request.url()}`));
        return watched;
    }

    // A new page at about:blank, watched for the log that a failure leaves.
    async newPage(options) {
        return this.#watch(await browser.newPage(options)).page;
    }

    // A new page, watched for script errors and refused resources, such as
    // what the Content-Security-Policy blocks; setUp(page) runs before it
    // loads the address.
    async open(query = "", viewport = { width: 1280, height: 900 }, setUp = async () => {}) {
        const page = await this.newPage({ viewport });
        const problems = [];
        page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
        page.on("console", (message) => {
            if (message.type() === "error" || /preload/i.test(message.text())) {
                problems.push(`console: ${message.text()}`);
            }
        });
        await setUp(page);
        await page.goto(`${origin}/${query}`);
        return { page, problems };
    }

    // browser.newContext(), whose pages are watched as open()'s are.
    async newContext(options) {
        const context = await browser.newContext(options);
        this.#contexts.push(context);
        return {
            newPage: async () => this.#watch(await context.newPage()).page,
            // Put off to the test's end, as each page's close() is.
            close: async () => {},
        };
    }

    // A screenshot of each page that the test opened and one log of their
    // consoles, after what failed: the files' paths.
    async keepEvidence(failed) {
        await mkdir(failuresFolder, { recursive: true });
        const base = join(failuresFolder, fileName(this.name));
        const log = [`${engine}: ${this.name}`, "", failed, ""];
        const pictures = [];
        for (const [index, { page, log: lines }] of this.#pages.entries()) {
            const picture = `${base}${index === 0 ? "" : `-page${index + 1}`}.png`;
            let address = "(unknown)";
            try {
                address = page.url();
                await within(10000, page.screenshot({ path: picture, fullPage: true }), "the screenshot");
                pictures.push(picture);
            } catch (error) {
                lines.push(`(no screenshot: ${error.message.split("\n")[0]})`);
            }
            log.push(`Page ${index + 1}, at ${address}${pictures.includes(picture) ? `, screenshot ${picture}` : ""}:`, ...(lines.length ? lines : ["(nothing on its console)"]), "");
        }
        await writeFile(`${base}.log`, log.join("\n"));
        return { pictures, log: `${base}.log` };
    }

    async close() {
        for (const { close } of this.#pages) {
            await within(5000, Promise.resolve().then(close), "closing a page").catch(() => {});
        }
        for (const context of this.#contexts) {
            await within(5000, context.close(), "closing a context").catch(() => {});
        }
    }
}

// pageTest(name, body[, { timeout }]): a node:test test that runs
// body(run), where run.open() opens a page and run.check() checks without
// stopping the test. The test fails if a check failed, if body threw (a
// wait that timed out) or if it did not end within timeout ms; the tests
// after it run all the same, and the failure's message names the
// screenshots and the log that it left.
export function pageTest(name, body, { timeout = 120000 } = {}) {
    test(name, async () => {
        const run = new PageRun(name);
        let thrown = null;
        // Once given up, the body's waits fail as its pages close: that is
        // no longer this test's news.
        const running = Promise.resolve().then(() => body(run));
        running.catch(() => {});
        try {
            await within(timeout, running, "the test did not end");
        } catch (error) {
            thrown = error;
        }
        let said = "";
        if (thrown || run.failures.length > 0) {
            const failed = [
                ...(run.failures.length ? [`${run.failures.length} of its checks failed:`, ...run.failures.map((what) => `  ${what}`)] : []),
                ...(thrown ? [`It stopped: ${thrown.stack ?? thrown}`] : []),
            ].join("\n");
            const kept = await run.keepEvidence(failed).catch((error) => ({ pictures: [], log: `(not written: ${error.message})` }));
            said = `${failed}\nScreenshot${kept.pictures.length === 1 ? "" : "s"}: ${kept.pictures.join(", ") || "(none: the test opened no page)"}\nConsole: ${kept.log}`;
        }
        await run.close();
        if (said) {
            throw new Error(`${engine}: ${name}\n${said}`);
        }
    });
}

// The text of the range after the rotation, as the page shows it.
export const afterText = (page) => page.$$eval("#after .cell:not(.past-end) .character", (cells) => cells.map((cell) => cell.textContent).join(""));

// The corrections beside each field, by field.
export const messageBoxes = { text: "text-message", middle: "middle-message", choice: "choice-message", library: "library-message", speed: "speed-message" };
export const messagesOf = (page) =>
    page.evaluate((boxes) => Object.fromEntries(Object.entries(boxes).map(([field, id]) => [field, document.getElementById(id).textContent])), messageBoxes);
export const allMessages = async (page) => Object.values(await messagesOf(page)).join("");

// What stands below the first view is drawn a frame after the input: it
// is read once its box (a CSS selector) no longer says it is updating. A
// box may be hidden (a run of no step), so its attribute is waited for, not
// the box.
export const drawnBelow = (page, selector) =>
    page.waitForFunction((box) => document.querySelector(box).getAttribute("aria-busy") !== "true", selector);
export const readList = async (page, id) => {
    await drawnBelow(page, id);
    return {
        id,
        ...(await page.$eval(id, (list) => ({
            library: list.dataset.library,
            container: list.dataset.container,
            element: list.dataset.element,
            states: Array.from(list.children, (item) => item.dataset.state),
            sources: Array.from(list.children, (item) => item.dataset.source ?? null),
        }))),
    };
};

// The libraries the page records, in its order, as web/page/libraries.json
// describes them: the name, the words that name it, its module, its quoted
// source and the header of its algorithm.
export const libraries = description.libraries.map((library) => ({
    name: library.name,
    named: `${library.name} ${library.version}`,
    wasm: `${library.target}.wasm`,
    source: library.source,
    algorithm: library.headers.algorithm,
}));
export const libraryNames = libraries.map(({ name }) => name);

// Each other library's part below the stepping view, by its library:
// its section, and in it the list of its steps.
export const otherSection = (name) => `.other-library[data-library="${name}"]`;
export const otherSteps = (name) => `${otherSection(name)} .other-steps`;

// Each library's steps name a frame in the library's own header of the
// algorithm, where its std::rotate does the step.
export const algorithmHeaders = Object.fromEntries(libraries.map(({ name, algorithm }) => [name, `${algorithm}:`]));
// The steps of a list whose data-source names no frame of its library's header.
export const unsourced = (shown) =>
    shown.sources.flatMap((source, index) =>
        source !== null && source.split(" ").some((frame) => frame.startsWith(algorithmHeaders[shown.library])) ? [] : [`${shown.id} step ${index + 1}: ${JSON.stringify(source)}`]
    );

// 64 code points, the most the explorer takes, each a letter of its own.
export const letters64 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";

// An explorer module itself, under Node.js's WASI: the states it records,
// the method it reports and its record, for comparing with what the page shows.
export async function loadReference(file = "explorer.wasm") {
    const wasi = new WASI({ version: "preview1", args: [], env: {} });
    const module = await WebAssembly.compile(await readFile(join(site, file)));
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
    wasi.initialize(instance);
    const explorer = instance.exports;
    const capacity = explorer.explorer_capacity();
    return (characters, middle, container, element) => {
        const memory = explorer.memory.buffer;
        new Uint32Array(memory, explorer.explorer_input(), characters.length).set(characters.map((c) => c.codePointAt(0)));
        const status = explorer.explorer_run(characters.length, middle, containers.indexOf(container), elements.indexOf(element));
        const fields = new Uint32Array(explorer.memory.buffer, explorer.explorer_record(), recordFields.length);
        const field = (name) => fields[recordFields.indexOf(name)];
        const rows = new Uint32Array(explorer.memory.buffer, explorer.explorer_states(), capacity * field("stepCount"));
        const states = Array.from({ length: field("stepCount") }, (_, row) =>
            String.fromCodePoint(...rows.subarray(row * capacity, row * capacity + characters.length))
        );
        const method = status === 0 ? methods[field("method")] : `status ${status}`;
        return { states, method, record: Object.fromEntries(recordFields.map((name) => [name, field(name)])) };
    };
}
