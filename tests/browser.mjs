// Loads the page in a headless browser, Chromium or Firefox
// (browser_engines.mjs), from an HTTP server on 127.0.0.1 that it starts
// itself on a free port, and checks what a reader sees: the
// program's output and exit status, its source, the explorer's recorded
// steps for a table of runs against the module read here directly, its
// messages, a path by keyboard alone, axe-core's findings at three widths,
// and the alert when a .wasm file is missing. It keeps screenshots at a
// desktop's and a phone's width.
//
//   node browser.mjs <node_modules> <site> <chromium|firefox> <browser> <main.cpp> <screenshot folder> <libstdc++'s native explorer_dump>
//
// The last is explorer_dump.cpp built with g++ 12 against libstdc++ 12: the
// page's libstdc++ steps are held to it.
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { WASI } from "node:wasi";
import { containers, elements, loadExplorer, methods, recordFields } from "../web/page/explorer_module.js";
import { engines, launchOrSay } from "./browser_engines.mjs";
import { serveSite, types } from "./site_server.mjs";

const [modules, site, engine, browserPath, mainCpp, screenshots, libstdcxxNative] = process.argv.slice(2);
if (!libstdcxxNative || !engines.includes(engine)) {
    console.error("usage: node browser.mjs <node_modules> <site> <chromium|firefox> <browser> <main.cpp> <screenshot folder> <libstdc++'s native explorer_dump>");
    process.exit(2);
}

// axe-core is served from the build's node_modules on the page's own
// origin, which its Content-Security-Policy allows.
const axePath = "__axe/axe.min.js";

// The method libc++ 19 picks (__algorithm/rotate.h, std::__rotate and the
// three __rotate_impl), from the iterator category, whether the element is
// trivially move-assignable (char is, class is not) and the sizes.
function expectedMethod(length, middle, container, element) {
    const trivial = element === "char";
    if (middle === 0 || middle === length) {
        return "none";
    }
    if (trivial && middle === 1) {
        return "left";
    }
    if (container === "forward_list" || !trivial) {
        return "forward";
    }
    if (middle === length - 1) {
        return "right";
    }
    if (container === "list") {
        return "forward";
    }
    return 2 * middle === length ? "swap_ranges" : "cycles";
}

// How many steps each method takes on n elements with the middle at m:
// through one temporary, one move in and out and n - 1 writes; gcd(m, n - m)
// cycles through it, n writes and one move in per cycle; m pairwise swaps;
// and __rotate_forward's n - gcd(m, n - m) swaps.
function expectedSteps(method, n, m) {
    const gcd = (a, b) => (b === 0 ? a : gcd(b, a % b));
    return { none: 0, left: n + 1, right: n + 1, cycles: n + gcd(m, n - m), swap_ranges: m, forward: n - gcd(m, n - m) }[method];
}

// A value as a step line's text has it: " space " for a space (which the
// style sheet draws as ␣), U+ and its number for a code point that shows
// nothing, else the code point.
const shownValue = String.raw`'( space |U\+[0-9A-F]{4,6}|[\s\S])'`;
const decoded = (shown) => (shown === " space " ? " " : /^U\+[0-9A-F]{4,6}$/.test(shown) ? String.fromCodePoint(parseInt(shown.slice(2), 16)) : shown);
const stepLines = [
    [new RegExp(String.raw`^one\[(\d+)\] = std::move\(one\[(\d+)\]\) \(${shownValue}\)$`, "u"), "write"],
    [new RegExp(String.raw`^one\[(\d+)\] = std::move\(tmp\) \(${shownValue}\)$`, "u"), "from temporary"],
    [new RegExp(String.raw`^tmp = std::move\(one\[(\d+)\]\) \(${shownValue}\)$`, "u"), "into temporary"],
    [new RegExp(String.raw`^swap\(one\[(\d+)\], one\[(\d+)\]\) \(${shownValue}, ${shownValue}\)$`, "u"), "swap"],
];

// Replays the page's step lines, as a learner reads them, on the text: the
// states they pass through, or what line did not parse or named another
// value than it moved.
function replay(characters, lines) {
    const range = characters.slice();
    let temporary;
    const states = [];
    for (const line of lines) {
        const [match, kind] = stepLines.map(([pattern, name]) => [pattern.exec(line), name]).find(([found]) => found) ?? [];
        if (!match) {
            return { states, fault: `${JSON.stringify(line)} is no step` };
        }
        let named;
        let moved;
        if (kind === "write") {
            range[match[1]] = range[match[2]];
            [named, moved] = [[match[3]], [range[match[1]]]];
        } else if (kind === "from temporary") {
            range[match[1]] = temporary;
            [named, moved] = [[match[2]], [temporary]];
        } else if (kind === "into temporary") {
            temporary = range[match[1]];
            [named, moved] = [[match[2]], [temporary]];
        } else {
            [named, moved] = [[match[3], match[4]], [range[match[1]], range[match[2]]]];
            [range[match[1]], range[match[2]]] = [range[match[2]], range[match[1]]];
        }
        if (named.map(decoded).join("\u0000") !== moved.join("\u0000")) {
            return { states, fault: `${JSON.stringify(line)} names another value than it moves` };
        }
        states.push(range.join(""));
    }
    return { states };
}

// The corrections beside each field, by field.
const messageBoxes = { text: "text-message", middle: "middle-message", choice: "choice-message", library: "library-message", speed: "speed-message" };
const messagesOf = (page) =>
    page.evaluate((boxes) => Object.fromEntries(Object.entries(boxes).map(([field, id]) => [field, document.getElementById(id).textContent])), messageBoxes);
const allMessages = async (page) => Object.values(await messagesOf(page)).join("");

// An explorer module itself, under Node.js's WASI: the states it records,
// the method it reports and its record, for comparing with what the page shows.
async function loadReference(file = "explorer.wasm") {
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

const axeScript = await readFile(join(modules, "axe-core", "axe.min.js"));
// The check of each step's lines in this engine runs the same file in the
// page as here.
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
    [`/${axePath}`]: { type: types[".js"], body: axeScript },
    "/__test/explorer_stacks.mjs": { type: types[".js"], body: await readFile(new URL("explorer_stacks.mjs", import.meta.url)) },
};
const { server, origin } = await serveSite(site, async (path) => testFiles[path]);

const failures = [];
function check(condition, what) {
    // Named by engine: the two tests' lines come interleaved as they go.
    console.log(`${condition ? "ok  " : "FAIL"} ${engine}: ${what}`);
    if (!condition) {
        failures.push(what);
    }
}

console.log(`In ${engine}, ${browserPath}`);
const browser = await launchOrSay(engine, modules, browserPath);
try {
    // Every page is watched for script errors and refused resources, such as
    // what the Content-Security-Policy blocks.
    async function open(query = "", viewport = { width: 1280, height: 900 }, setUp = async () => {}) {
        const page = await browser.newPage({ viewport });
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
    const afterText = (page) =>
        page.$$eval("#after .cell:not(.past-end) .character", (cells) => cells.map((cell) => cell.textContent).join(""));

    // The program itself, run while the page is parsed, from the module
    // that the page holds: rotate_demo.wasm is not downloaded.
    {
        const asked = [];
        const { page, problems } = await open("", undefined, async (newPage) => newPage.on("request", (request) => asked.push(request.url())));
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        const output = await page.textContent("#output");
        check(output === "helloworld\nrotate\nworldhello", `the program wrote ${JSON.stringify(output)}`);
        check((await page.getAttribute("#output", "data-exit-status")) === "0", "its exit status is 0");
        const source = (await readFile(mainCpp, "utf8")).replace(/\n$/, "");
        check((await page.textContent("#source")) === source, "src/main.cpp is shown as it is");
        await page.waitForSelector("#explorer-results:not([hidden])");
        check((await afterText(page)) === "worldhello", "the explorer starts at helloworld, middle 5");
        check((await page.textContent("#alert")) === "", "no alert");
        const downloaded = asked.filter((url) => url.endsWith("/rotate_demo.wasm"));
        check(downloaded.length === 0, `the page runs the module it holds, and does not download rotate_demo.wasm${downloaded.length ? `: it asked for ${downloaded.join(", ")}` : ""}`);
        // Chromium warns of a preload left unused a few seconds after the load event.
        await page.waitForTimeout(4000);
        check((await page.inputValue("#step")) === "0", "the player does not start by itself");
        check(problems.length === 0, `no script error or refused resource${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.screenshot({ path: join(screenshots, "page-desktop.png"), fullPage: true });
        await page.close();
    }
    {
        const { page } = await open("", { width: 390, height: 844 });
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        check(width <= 390, `nothing is wider than a phone's screen (${width} px)`);
        await page.screenshot({ path: join(screenshots, "page-phone.png"), fullPage: true });
        await page
            .locator("section[aria-labelledby=explorer-heading]")
            .screenshot({ path: join(screenshots, "page-phone-explorer.png") });
        await page.close();
    }

    // The explorer: for a table of texts, middles, containers and elements,
    // the page's steps are the module's recorded ones, in order; replaying
    // the page's own step lines from the text passes through every state it
    // shows; the last state is the rotation, built here from the two groups;
    // and the method the page names is the one libc++ 19's dispatch picks.
    const reference = await loadReference();
    const libstdcxxReference = await loadReference("explorer_libstdcxx.wasm");
    // Each library's steps name a frame in the library's own header of the
    // algorithm, where its std::rotate does the step.
    const algorithmHeaders = { "libc++": "__algorithm/rotate.h:", "libstdc++": "bits/stl_algo.h:" };
    // What stands below the first view is drawn a frame after the input: it
    // is read once its box no longer says it is updating. A box may be
    // hidden (a run of no step), so its attribute is waited for, not the box.
    const drawnBelow = (page, id) => page.waitForFunction((box) => document.getElementById(box).getAttribute("aria-busy") !== "true", id);
    const readList = async (page, id) => {
        await drawnBelow(page, id.slice(1));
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
    // The steps of a list whose data-source names no frame of its library's header.
    const unsourced = (shown) =>
        shown.sources.flatMap((source, index) =>
            source !== null && source.split(" ").some((frame) => frame.startsWith(algorithmHeaders[shown.library])) ? [] : [`${shown.id} step ${index + 1}: ${JSON.stringify(source)}`]
        );
    const words = { none: "takes no step", left: "__rotate_left", right: "__rotate_right", swap_ranges: "std::swap_ranges", cycles: "gcd(", forward: "__rotate_forward" };
    // 64 code points, the most the explorer takes, each a letter of its own.
    const letters64 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    const helloMiddles = Array.from({ length: 11 }, (_, middle) => ({ text: "helloworld", middle }));
    const texts = [
        ...helloMiddles,
        { text: "abcdef", middle: 2 },
        { text: "héllo wörld 🙂", middle: 6 },
        { text: "ab   cd", middle: 3 },
        { text: "שלום עולם", middle: 4 },
        { text: "ab", middle: 1 },
        { text: "a", middle: 0 },
        { text: "", middle: 0 },
        { text: letters64, middle: 20 },
        { text: letters64, middle: 32 },
        { text: letters64, middle: 63 },
    ];
    {
        const { page, problems } = await open("?text=a");
        for (const { text, middle } of texts) {
            for (const container of ["vector", "list", "forward_list"]) {
                for (const element of ["char", "class"]) {
                    const query = `?${new URLSearchParams({ text, middle: String(middle), container, element })}`;
                    await page.goto(`${origin}/${query}`);
                    await page.waitForSelector("#explorer-results:not([hidden])");
                    const shown = await page.$eval("#steps", (list) => ({
                        library: list.dataset.library,
                        container: list.dataset.container,
                        element: list.dataset.element,
                        states: Array.from(list.children, (item) => item.dataset.state),
                        sources: Array.from(list.children, (item) => item.dataset.source ?? null),
                        lines: Array.from(list.children, (item) => item.querySelector(".step").textContent),
                    }));
                    const characters = Array.from(text);
                    const rotation = [...characters.slice(middle), ...characters.slice(0, middle)].join("");
                    const expected = expectedMethod(characters.length, middle, container, element);
                    const recorded = reference(characters, middle, container, element);
                    const replayed = replay(characters, shown.lines);
                    const faults = [];
                    if (shown.container !== container || shown.element !== element || shown.library !== "libc++") {
                        faults.push(`the list says ${shown.container} of ${shown.element} in ${shown.library}`);
                    }
                    // Beside it, libstdc++'s run of the same text, every step with its lines.
                    const other = await readList(page, "#other-steps");
                    const otherRecorded = libstdcxxReference(characters, middle, container, element);
                    if (other.library !== "libstdc++" || other.container !== container || other.element !== element) {
                        faults.push(`the other list says ${other.container} of ${other.element} in ${other.library}`);
                    }
                    if (JSON.stringify(other.states) !== JSON.stringify(otherRecorded.states)) {
                        faults.push(`libstdc++'s states ${JSON.stringify(other.states)} are not its module's ${JSON.stringify(otherRecorded.states)}`);
                    }
                    const withoutLines = [...unsourced({ ...shown, id: "#steps" }), ...unsourced(other)];
                    if (withoutLines.length > 0) {
                        faults.push(`steps without their library's lines: ${withoutLines.slice(0, 3).join("; ")}`);
                    }
                    if (JSON.stringify(shown.states) !== JSON.stringify(recorded.states)) {
                        faults.push(`its states ${JSON.stringify(shown.states)} are not the recorded ${JSON.stringify(recorded.states)}`);
                    }
                    if (replayed.fault || JSON.stringify(replayed.states) !== JSON.stringify(shown.states)) {
                        faults.push(`its step lines replayed give ${JSON.stringify(replayed.states)}${replayed.fault ? ` (${replayed.fault})` : ""}`);
                    }
                    if ((shown.states.at(-1) ?? text) !== rotation) {
                        faults.push(`it ends at ${JSON.stringify(shown.states.at(-1) ?? text)}, not ${JSON.stringify(rotation)}`);
                    }
                    if (recorded.method !== expected) {
                        faults.push(`the module recorded ${recorded.method}, libc++ 19 picks ${expected}`);
                    }
                    if (!(await page.textContent("#method")).includes(words[expected])) {
                        faults.push(`the page does not name ${words[expected]}`);
                    }
                    if (shown.states.length !== expectedSteps(expected, characters.length, middle)) {
                        faults.push(`${shown.states.length} steps, where ${expected} takes ${expectedSteps(expected, characters.length, middle)}`);
                    }
                    const swaps = shown.lines.filter((line) => line.startsWith("swap(")).length;
                    if ((swaps === shown.lines.length) !== (expected === "swap_ranges" || expected === "forward" || expected === "none")) {
                        faults.push(`${swaps} of its ${shown.lines.length} steps are swaps`);
                    }
                    if (swaps > characters.length) {
                        faults.push(`${swaps} swaps, more than last - first`);
                    }
                    const counts = await page.textContent("#counts");
                    if ((swaps > 0) !== counts.includes("“At most last - first swaps.”")) {
                        faults.push(`the bound is ${swaps > 0 ? "missing" : "shown"} with ${swaps} swaps`);
                    }
                    if (/\b1 (swaps|writes|moves|cycles|steps|copies)\b/.test(await page.textContent("#explorer-results"))) {
                        faults.push("a plural after 1");
                    }
                    if ((await page.textContent("#explorer-error")) !== "" || (await allMessages(page)) !== (characters.length ? "" : "The range is empty: first, middle and last are one position, and std::rotate does nothing.")) {
                        faults.push("a message or an error");
                    }
                    check(faults.length === 0, `${query}: ${expected}, recorded steps: ${shown.states.length}, ending at the rotation${faults.length ? `: ${faults.join("; ")}` : ""}`);
                }
            }
        }
        check(problems.length === 0, `the table of runs: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    }

    // The page's links to each method lead to a run of that method.
    {
        const { page } = await open();
        await page.waitForSelector("#explorer-results:not([hidden])");
        const links = await page.$$eval(".method-links a", (anchors) => anchors.map((a) => [a.href, a.dataset.method]));
        const methodsLinked = new Set();
        for (const [href, method] of links) {
            await page.goto(href);
            await page.waitForSelector("#explorer-results:not([hidden])");
            const query = new URL(href).searchParams;
            const text = Array.from(query.get("text"));
            const expected = expectedMethod(text.length, Number(query.get("middle")), query.get("container"), query.get("element"));
            const said = await page.textContent("#method");
            check(method === expected && said.includes(words[expected]), `the link for ${method} leads to a run of ${expected}`);
            methodsLinked.add(method);
        }
        check(methodsLinked.size === Object.keys(words).length, `the page links a run of each of ${Object.keys(words).length} methods`);
        await page.close();
    }

    // libstdc++ in the player: on a list it makes three reversals, and its
    // steps are those of a native build of the same recorder with g++ 12 and
    // libstdc++ 12, replayed here from the native program's own steps.
    {
        const text = "abcdefg";
        const corpus = join(await mkdtemp(join(tmpdir(), "browser-")), "corpus.txt");
        await writeFile(corpus, `${text}\n`);
        const native = spawnSync(libstdcxxNative, [corpus], { encoding: "utf8" });
        // number container element middle status, the record's fields, the steps, a hash
        const line = native.stdout?.split("\n").map((row) => row.split(" ")).find((row) => row[1] === "1" && row[2] === "0" && row[3] === "3");
        const nativeStates = [];
        if (line) {
            const range = Array.from(text);
            let temporary;
            for (const step of line[5 + recordFields.length].split(";").filter(Boolean)) {
                const [kind, target, source] = step.split(",").map(Number);
                if (kind === 0) {
                    range[target] = range[source];
                } else if (kind === 1) {
                    range[target] = temporary;
                } else if (kind === 2) {
                    temporary = range[source];
                } else {
                    [range[target], range[source]] = [range[source], range[target]];
                }
                nativeStates.push(range.join(""));
            }
        }
        check(native.status === 0 && line !== undefined && nativeStates.length > 0, `${libstdcxxNative} ran on "${text}": ${native.error?.message ?? `status ${native.status}`}${native.stderr ? `, ${native.stderr}` : ""}`);
        const { page, problems } = await open(`?text=${text}&middle=3&container=list&library=libstdc%2B%2B`);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const shown = await readList(page, "#steps");
        const summary = await page.textContent("#summary");
        const method = await page.textContent("#method");
        check(
            shown.library === "libstdc++" && summary.includes("three reversals") && method.includes("std::__reverse"),
            `?library=libstdc++ on a list: ${shown.library}'s steps, by ${JSON.stringify(summary)}; the method names std::__reverse: ${method.includes("std::__reverse")}`
        );
        check(
            JSON.stringify(shown.states) === JSON.stringify(nativeStates),
            `libstdc++'s steps are native g++ 12's: ${JSON.stringify(shown.states)} against ${JSON.stringify(nativeStates)}`
        );
        const without = unsourced(shown);
        check(without.length === 0, `every libstdc++ step names its line in bits/stl_algo.h${without.length ? `: not ${without.join("; ")}` : ""}`);
        check(problems.length === 0, `libstdc++ in the player: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);

        // The control: the list and the address follow it, and the other
        // library's run moves beside the player.
        await page.selectOption("#library", "libc++");
        const after = { chosen: await readList(page, "#steps"), other: await readList(page, "#other-steps") };
        const address = new URL(page.url()).searchParams.get("library");
        check(
            after.chosen.library === "libc++" && after.other.library === "libstdc++" && address === "libc++" && JSON.stringify(after.other.states) === JSON.stringify(nativeStates),
            `choosing libc++: #steps of ${after.chosen.library}, #other-steps of ${after.other.library}, ?library=${address}`
        );
        await page.close();
    }

    // libstdc++'s own words for its three reversals on a list, with the
    // function that makes each, std::__reverse, set as code.
    {
        const { page } = await open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B");
        await page.waitForSelector("#explorer-results:not([hidden])");
        const said = await page.$eval("#method", (box) => ({
            text: box.textContent,
            code: Array.from(box.querySelectorAll("code"), (name) => name.textContent),
        }));
        const named = [/reverses the first group with std::__reverse, then the second/, /instead of a third std::__reverse of the whole range/, /Together these reverse the whole range/];
        check(
            named.every((words) => words.test(said.text)) && said.code.includes("std::__reverse"),
            `libstdc++'s sentences on a list name the three reversals: ${JSON.stringify(said.text)}, code ${JSON.stringify(said.code)}`
        );
        await page.close();
    }

    // The cost chart: its table holds, for each library and every middle,
    // the figures of the library's own module at that middle, run here
    // through web/page/explorer_module.js; the drawing agrees with them: in the
    // swaps' panel a vertex of each library's line at every middle, as high
    // as its swaps, and the bound across it at last - first; in the steps'
    // panel the same of its steps, and no bound, which counts swaps alone;
    // and in each the current middle's line and markers at the middle.
    {
        const costModules = {};
        for (const [name, file] of [["libc++", "explorer.wasm"], ["libstdc++", "explorer_libstdcxx.wasm"]]) {
            costModules[name] = await loadExplorer(await readFile(join(site, file)), new WASI({ version: "preview1", args: [], env: {} }));
        }
        const columns = { steps: "stepCount", swaps: "swaps", writes: "writes", "moves through the temporary": "temporaryMoves" };
        for (const [text, middle, container, element] of [["helloworld", 3, "vector", "char"], ["abcdefg", 6, "list", "class"], ["ab", 0, "forward_list", "char"]]) {
            const { page } = await open(`?${new URLSearchParams({ text, middle, container, element })}`);
            await page.waitForSelector("#explorer-results:not([hidden])");
            await drawnBelow(page, "cost");
            const drawn = await page.$eval("#cost", (box) => {
                const vertices = (series) =>
                    Array.from(series.querySelector("polyline").points, (point) => [point.x, point.y]);
                const centre = (shape) => {
                    const box = shape.getBBox();
                    return [box.x + box.width / 2, box.y + box.height / 2];
                };
                return {
                    rows: Array.from(box.querySelectorAll("tbody tr"), (row) => ({
                        middle: row.dataset.middle,
                        heading: row.cells[0].textContent,
                        current: row.getAttribute("aria-current"),
                        cells: Array.from(row.querySelectorAll("td"), (cell) => [cell.dataset.library, cell.dataset.figure, cell.textContent]),
                    })),
                    panels: Array.from(box.querySelectorAll(".cost-chart"), (panel) => ({
                        figure: panel.dataset.figure,
                        series: Array.from(panel.querySelectorAll(".cost-plot .cost-series"), (series) => ({
                            library: series.dataset.library,
                            vertices: vertices(series),
                            current: Array.from(series.querySelectorAll(".cost-current"), centre),
                        })),
                        bound: Array.from(panel.querySelectorAll(".cost-plot .cost-bound line"), (line) => [line.x1.baseVal.value, line.y1.baseVal.value, line.x2.baseVal.value, line.y2.baseVal.value]),
                        middleLine: Array.from(panel.querySelectorAll(".cost-plot .cost-middle line"), (line) => [line.x1.baseVal.value, line.x2.baseVal.value]),
                    })),
                    legend: box.querySelector(".cost-legend")?.textContent ?? "",
                };
            });
            const faults = [];
            const length = Array.from(text).length;
            const codePoints = Array.from(text, (character) => character.codePointAt(0));
            const expected = Object.fromEntries(Object.entries(costModules).map(([name, module]) => [name,
                Array.from({ length: length + 1 }, (_, at) => module.run(codePoints, at, containers.indexOf(container), elements.indexOf(element)).record)]));
            if (drawn.rows.length !== length + 1) {
                faults.push(`the table has ${drawn.rows.length} rows for ${length + 1} middles`);
            }
            drawn.rows.forEach((row, at) => {
                if (row.middle !== String(at) || !row.heading.startsWith(String(at))) {
                    faults.push(`row ${at} is headed ${JSON.stringify(row.heading)} (data-middle ${row.middle})`);
                }
                if ((row.current === "true") !== (at === middle)) {
                    faults.push(`row ${at} is ${row.current === "true" ? "" : "not "}the current one`);
                }
                for (const [name, records] of Object.entries(expected)) {
                    for (const [figure, field] of Object.entries(columns)) {
                        const cell = row.cells.find(([library, shown]) => library === name && shown === figure);
                        if (cell?.[2] !== String(records[at][field])) {
                            faults.push(`${name}'s ${figure} at middle ${at}: the table has ${cell?.[2]}, the module ${records[at][field]}`);
                        }
                    }
                }
            });
            const near = (a, b) => Math.abs(a - b) < 0.2;
            // [alg.rotate]'s bound counts swaps: it is drawn across the swaps'
            // panel, and never across the steps'.
            const panelsWanted = [["swaps", "swaps", true], ["steps", "stepCount", false]];
            if (drawn.panels.map((panel) => panel.figure).join() !== panelsWanted.map(([figure]) => figure).join()) {
                faults.push(`the panels are ${JSON.stringify(drawn.panels.map((panel) => panel.figure))}, not the swaps' and then the steps'`);
            }
            for (const [figure, field, bounded] of panelsWanted) {
                const panel = drawn.panels.find((shown) => shown.figure === figure);
                if (!panel) {
                    continue;
                }
                if (!bounded && panel.bound.length !== 0) {
                    faults.push(`the ${figure}' panel draws the bound, which counts swaps alone`);
                }
                for (const [name, records] of Object.entries(expected)) {
                    const series = panel.series.find((shown) => shown.library === name);
                    if (!series || series.vertices.length !== length + 1) {
                        faults.push(`${name}'s ${figure} line has ${series?.vertices.length} vertices for ${length + 1} middles`);
                        continue;
                    }
                    // The plot's scales, from the vertices at 0 and at the most of the figure.
                    const top = records.reduce((best, record, at) => (record[field] > records[best][field] ? at : best), 0);
                    const [x0, y0] = series.vertices[0];
                    const xAt = (at) => x0 + ((series.vertices[length][0] - x0) * at) / Math.max(1, length);
                    const perUnit = records[top][field] === records[0][field] ? null : (series.vertices[top][1] - y0) / (records[top][field] - records[0][field]);
                    series.vertices.forEach(([vx, vy], at) => {
                        if (!near(vx, xAt(at)) || (perUnit !== null && !near(vy, y0 + perUnit * (records[at][field] - records[0][field])))) {
                            faults.push(`${name}'s ${figure} vertex ${at} is at (${vx}, ${vy}), not at its middle and its ${records[at][field]} ${figure}`);
                        }
                    });
                    if (series.current.length !== 1 || !near(series.current[0][0], xAt(middle)) || !near(series.current[0][1], series.vertices[middle][1])) {
                        faults.push(`${name}'s current ${figure} marker is at ${JSON.stringify(series.current)}, not at middle ${middle}`);
                    }
                    if (bounded && perUnit !== null) {
                        const boundY = y0 + perUnit * (length - records[0][field]);
                        if (panel.bound.length !== 1 || !near(panel.bound[0][1], boundY) || !near(panel.bound[0][3], boundY) ||
                            !near(panel.bound[0][0], x0) || !near(panel.bound[0][2], series.vertices[length][0])) {
                            faults.push(`the bound is drawn at ${JSON.stringify(panel.bound)}, not across the ${figure}' plot at ${length} ${figure} (y ${boundY})`);
                        }
                    }
                    if (bounded && panel.bound.length !== 1) {
                        faults.push(`the ${figure}' panel draws ${panel.bound.length} bounds`);
                    }
                    if (panel.middleLine.length !== 1 || !near(panel.middleLine[0][0], xAt(middle)) || !near(panel.middleLine[0][1], xAt(middle))) {
                        faults.push(`the ${figure}' current middle's line is at ${JSON.stringify(panel.middleLine)}, not at middle ${middle} (x ${xAt(middle)})`);
                    }
                }
            }
            for (const named of ["libc++ 19", "libstdc++ 12"]) {
                if (!drawn.legend.includes(named)) {
                    faults.push(`the legend does not name ${named}`);
                }
            }
            check(faults.length === 0, `the cost chart of ${text} at ${middle}, ${container} of ${element}: the table is each module's figures at every middle, the swaps' lines with the bound and the steps' lines without it, the middle drawn there, the libraries named with their versions` +
                (faults.length ? `: ${[...new Set(faults)].slice(0, 4).join("; ")}` : ""));
            await page.close();
        }
    }

    // What stands below the first view is drawn after the frame that shows
    // the player: until then the chart, both libraries' steps and what the
    // page says of the chosen run below the player say they are updating,
    // while the player already holds the last text; once drawn they are the
    // last text's, however many keystrokes came before that frame.
    const drawnAfterKeystroke = ["cost", "other-steps", "steps", "summary", "method", "counts", "before", "after", "returned", "restored", "copied", "subrange"];
    {
        const { page } = await open("?text=abcdefgh&middle=2");
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "cost");
        const busy = await page.evaluate((ids) => {
            const text = document.getElementById("text");
            for (const value of ["abcdefghijk", "abc"]) {
                text.value = value;
                text.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText" }));
            }
            const stage = Array.from(document.querySelectorAll("#stage .cell:not(.past-end) .character"), (cell) => cell.textContent).join("");
            return { stage, ...Object.fromEntries(ids.map((id) => [id, document.getElementById(id).getAttribute("aria-busy")])) };
        }, drawnAfterKeystroke);
        await drawnBelow(page, "cost");
        const chart = await page.$eval("#cost", (box) => ({
            rows: box.querySelectorAll("tbody tr").length,
            bound: box.querySelector(".cost-plot .cost-bound")?.dataset.bound,
        }));
        const other = await readList(page, "#other-steps");
        const expected = libstdcxxReference(["a", "b", "c"], 2, "vector", "char").states;
        const chosen = await readList(page, "#steps");
        const chosenExpected = reference(["a", "b", "c"], 2, "vector", "char").states;
        const summary = await page.textContent("#summary");
        const after = await page.$$eval("#after .cell:not(.past-end) .character", (cells) => cells.map((cell) => cell.textContent).join(""));
        // The table, kept from the text before and cut to the new one's
        // rows, is the table that a page opened at abc draws.
        const tableOf = (shown) => shown.$eval("#cost table", (table) => table.innerHTML);
        const typed = await tableOf(page);
        const fresh = await open("?text=abc&middle=2");
        await fresh.page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(fresh.page, "cost");
        const opened = await tableOf(fresh.page);
        await fresh.page.close();
        check(
            busy.stage === "abc" && drawnAfterKeystroke.every((id) => busy[id] === "true") && chart.rows === 4 && chart.bound === "3" &&
                JSON.stringify(other.states) === JSON.stringify(expected) && typed === opened &&
                JSON.stringify(chosen.states) === JSON.stringify(chosenExpected) && summary.includes("“abc” into “cab”") && after === "cab",
            `after two keystrokes in one frame, the player shows ${JSON.stringify(busy.stage)} at once, and what stands below it says it is updating (${JSON.stringify(busy)}), then shows the last text, abc: ` +
                `the chart's table has ${chart.rows} rows and its bound is ${chart.bound}, ${typed === opened ? "as" : "unlike"} the table of a page opened at abc; ` +
                `libstdc++'s states ${JSON.stringify(other.states)}, its module's ${JSON.stringify(expected)}; libc++'s ${JSON.stringify(chosen.states)}, its module's ${JSON.stringify(chosenExpected)}; ` +
                `the summary ${JSON.stringify(summary)}; after, ${JSON.stringify(after)}`
        );
        await page.close();
    }

    // Each library's quoted source stands beside the player, from the site's
    // file of it, which names the library's Debian package and version; the
    // page names both. A source file that does not come is said in the box
    // where the source would stand.
    {
        const { page, problems } = await open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B");
        await page.waitForSelector("#explorer-results:not([hidden])");
        const sources = await Promise.all(
            ["source-libcxx.json", "source-libstdcxx.json"].map((file) => readFile(join(site, file), "utf8").then(JSON.parse, (error) => ({ package: { name: `(${error.message})` } })))
        );
        const expected = `The libraries recorded here: libc++ 19 is Debian's ${sources[0].package.name} ${sources[0].package.version}; libstdc++ 12 is Debian's ${sources[1].package.name} ${sources[1].package.version}.`;
        await page.waitForFunction(() => !document.getElementById("versions").hidden, null, { timeout: 10000 }).catch(() => {});
        const versions = await page.textContent("#versions");
        check(versions === expected, `the page names both libraries' packages: ${JSON.stringify(versions)}, against ${JSON.stringify(expected)}`);
        const panes = await page.$$eval("#source-panes > div", (boxes) => boxes.map((box) => [box.dataset.library, box.hidden, box.textContent.length > 0]));
        check(JSON.stringify(panes) === JSON.stringify([["libc++", true, true], ["libstdc++", false, true]]), `the source of the library in the player is shown, the other's not: ${JSON.stringify(panes)}`);
        check(problems.length === 0, `the sources: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    }
    {
        const { page } = await open("?text=abcdefg&middle=3", undefined, (newPage) => newPage.route("**/source-libcxx.json", (route) => route.fulfill({ status: 404, body: "" })));
        await page.waitForSelector("#explorer-results:not([hidden])");
        const said = await page
            .waitForFunction(() => document.querySelector('#source-panes > [data-library="libc++"]')?.textContent, null, { timeout: 10000 })
            .then((text) => text.jsonValue(), () => "(nothing within 10 s)");
        await page.click("#next-step", { timeout: 5000 }).catch(() => {});
        const line = await page.textContent("#step-line");
        check(said.includes("cannot be shown here: source-libcxx.json could not be loaded") && line.startsWith("Step 1 of"), `a source file that does not come: ${JSON.stringify(said)}; ${JSON.stringify(line)}`);
        await page.close();
    }

    // The two libraries' figures side by side against the bound, each its
    // module's own record, whichever library is in the player: runs where
    // the two differ (9 swaps against 5 on a list, through a temporary
    // against swaps on a vector).
    for (const [text, middle, container, element, library] of [
        ["helloworld", 5, "list", "char", "libc++"],
        ["helloworld", 1, "vector", "class", "libstdc++"],
        ["abcdefgh", 3, "vector", "char", "libstdc++"],
    ]) {
        const { page } = await open(`?${new URLSearchParams({ text, middle, container, element, library })}`);
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "figures");
        const table = await page.$$eval("#figures tr", (rows) => rows.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
        const characters = Array.from(text);
        const records = [reference, libstdcxxReference].map((module) => module(characters, middle, container, element).record);
        const expected = [
            ["Of the range", "libc++ 19", "libstdc++ 12", "[alg.rotate]"],
            ...[
                ["Steps", "stepCount", "no bound"],
                ["Writes into the range", "writes", "no bound"],
                ["Moves through the temporary", "temporaryMoves", "no bound"],
                ["Swaps", "swaps", `at most ${characters.length}, last - first`],
            ].map(([name, field, bound]) => [name, ...records.map((record) => String(record[field])), bound]),
        ];
        check(JSON.stringify(table) === JSON.stringify(expected), `${text} at ${middle}, ${container} of ${element}, ${library} in the player: the figures table ${JSON.stringify(table)}, against ${JSON.stringify(expected)}`);
        await page.close();
    }

    // A line table that is not the module's gives no lines, and the page
    // says so beside the player in plain words; the steps play all the same.
    {
        const wrongTable = await readFile(join(site, "explorer.lines.json"));
        const { page, problems } = await open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B", undefined, (newPage) =>
            newPage.route("**/explorer_libstdcxx.lines.json", (route) => route.fulfill({ status: 200, contentType: "application/json", body: wrongTable }))
        );
        await page.waitForSelector("#explorer-results:not([hidden])");
        // Next is off when there is no step to play: the check below says so.
        await page.click("#next-step", { timeout: 5000 }).catch(() => {});
        await drawnBelow(page, "other-steps");
        const seen = await page.evaluate(() => ({
            note: document.getElementById("lines-note").hidden ? "" : document.getElementById("lines-note").textContent,
            line: document.getElementById("step-line").textContent,
            sources: Array.from(document.querySelectorAll("#steps li"), (item) => item.dataset.source ?? null),
            otherSources: Array.from(document.querySelectorAll("#other-steps li"), (item) => item.dataset.source ?? null),
        }));
        check(
            seen.note.includes("libstdc++ 12") && seen.note.includes("not available") && seen.note.includes("another module") && seen.line.startsWith("Step 1 of 6") &&
                seen.sources.every((source) => source === null) && seen.otherSources.every((source) => source !== null),
            `libstdc++ with libc++'s line table: ${JSON.stringify(seen)}`
        );
        check(problems.length === 0, `a wrong line table: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    }

    // What the page says beside the steps, for a few runs.
    const sayings = [
        { query: "?text=abcdefg&middle=3", id: "returned", has: "index 4, where “a”, the element that was first, now stands." },
        { query: "?text=helloworld&middle=0", id: "returned", has: "first + 10, index 10, which is last: middle is first, so nothing moved." },
        { query: "?text=helloworld&middle=0", id: "subrange", has: "[10, 10), that is [last, last)" },
        { query: "?text=helloworld&middle=3", id: "subrange", has: "[7, 10): from the new position of the element that was first to the end, “hel”." },
        { query: "?text=helloworld&middle=3", id: "restored", has: "“helloworld” again" },
        { query: "?text=helloworld&middle=3", id: "copied", has: "“loworldhel” into another range, and left its source as it was." },
        { query: "?text=helloworld&middle=1", id: "method", has: "shift the other 9 elements with one memmove of the whole block" },
        { query: "?text=helloworld&middle=1&container=list", id: "method", lacks: "memmove" },
        { query: "?text=helloworld&middle=3", id: "method", lacks: "memmove" },
        { query: "?text=helloworld&middle=3", id: "counts", has: "The bound in [alg.rotate], “At most last - first swaps”, counts swaps; libc++ 19's method makes none" },
        { query: "?text=helloworld&middle=5", id: "counts", has: "[alg.rotate]: “At most last - first swaps.” Here last - first is 10, and libc++ 19 made 5 swaps." },
        { query: "?text=helloworld&middle=5&container=list&library=libstdc%2B%2B", id: "counts", has: "libstdc++ 12 made 0 writes into the range" },
        { query: "?text=helloworld&middle=5&container=list&library=libstdc%2B%2B", id: "counts", has: "Here last - first is 10, and libstdc++ 12 made 9 swaps." },
        { query: "?text=helloworld&middle=3&element=class", id: "counts", has: "The class itself counted" },
        { query: "?text=helloworld&middle=0", id: "counts", lacks: "At most" },
        { query: "?text=helloworld&middle=5", id: "proxy", has: "[forward.iterators]" },
    ];
    for (const { query, id, has, lacks } of sayings) {
        const { page, problems } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const text = await page.textContent(`#${id}`);
        check(
            (has === undefined || text.includes(has)) && (lacks === undefined || !text.includes(lacks)),
            `${query}: #${id} ${has ? `says ${JSON.stringify(has)}` : `does not say ${JSON.stringify(lacks)}`}${problems.length ? `; ${problems.join("; ")}` : ""}`
        );
        await page.close();
    }

    // On a phone the figures table's words wrap at spaces only, never inside
    // a name such as libstdc++ or [alg.rotate]: each word of its cells stands
    // on one line. And each step of both lists shows its number, the list's
    // own, inside the item (content-visibility clips a marker outside it).
    for (const width of [390, 320]) {
        const { page } = await open("?text=helloworld&middle=4&library=libstdc%2B%2B", { width, height: 844 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const seen = await page.evaluate(() => {
            const broken = [];
            for (const cell of document.querySelectorAll("#figures th, #figures td")) {
                const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
                for (let text = walker.nextNode(); text; text = walker.nextNode()) {
                    let at = 0;
                    for (const word of text.data.split(" ")) {
                        const range = document.createRange();
                        range.setStart(text, at);
                        range.setEnd(text, at + word.length);
                        if (word !== "" && range.getClientRects().length > 1) {
                            broken.push(word);
                        }
                        at += word.length + 1;
                    }
                }
            }
            const numbered = (id) => Array.from(document.querySelectorAll(`#${id} > li`)).every((item) => {
                const style = getComputedStyle(item);
                return style.display === "list-item" && style.listStyleType === "decimal" && style.listStylePosition === "inside" && !item.hasAttribute("value");
            }) && document.querySelectorAll(`#${id} > li`).length > 0 && !document.getElementById(id).hasAttribute("start");
            return { broken, wide: document.documentElement.scrollWidth, numbered: ["steps", "other-steps"].filter(numbered) };
        });
        check(seen.broken.length === 0 && seen.wide <= width, `the figures table at ${width} px wraps at spaces only (broken: ${JSON.stringify(seen.broken)}), the page ${seen.wide} px wide`);
        check(seen.numbered.length === 2, `at ${width} px each step of both lists shows its number: ${JSON.stringify(seen.numbered)}`);
        await page.close();
    }

    // The learner's text as it is: runs of spaces kept, right-to-left text
    // isolated inside its quotes.
    {
        const { page } = await open(`?${new URLSearchParams({ text: "ab   cd שלום", middle: "2" })}`);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const copied = await page.$eval("#copied", (element) => {
            const inner = element.querySelector("bdi");
            return { text: inner?.textContent, whiteSpace: inner ? getComputedStyle(inner).whiteSpace : "" };
        });
        check(copied.text === " space  space  space cd space שלוםab", `rotate_copy's text is isolated in a <bdi>, each space named: ${JSON.stringify(copied.text)}`);
        check(["pre", "pre-wrap", "break-spaces"].includes(copied.whiteSpace), `runs of spaces are kept (white-space: ${copied.whiteSpace})`);
        await page.close();
    }

    // A mismatch between the recording and the real container, or steps
    // that fit no method the page explains, are an alert, never hidden: here
    // a field of the record is overwritten after each run.
    const tamperings = [
        { field: "agrees", value: 0, says: "does not agree with a real std::vector" },
        { field: "method", value: methods.indexOf("unrecognised"), says: "fit none of the methods of libc++ 19" },
    ];
    for (const { field, value, says } of tamperings) {
        const { page } = await open("?text=helloworld&middle=3", undefined, (newPage) =>
            newPage.addInitScript(
                ([index, forced, fieldCount]) => {
                    const instantiate = WebAssembly.instantiate;
                    WebAssembly.instantiate = async (...args) => {
                        const result = await instantiate(...args);
                        // From a compiled module, as page.js has the
                        // program's and explorer_module.js the explorer's,
                        // instantiate gives the instance alone.
                        const exports = (result.instance ?? result).exports;
                        if (!exports.explorer_run) {
                            return result;
                        }
                        const run = (...runArgs) => {
                            const status = exports.explorer_run(...runArgs);
                            new Uint32Array(exports.memory.buffer, exports.explorer_record(), fieldCount)[index] = forced;
                            return status;
                        };
                        const tampered = { exports: { ...exports, explorer_run: run } };
                        return result.instance ? { module: result.module, instance: tampered } : tampered;
                    };
                },
                [recordFields.indexOf(field), value, recordFields.length]
            )
        );
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "explorer-error");
        const error = await page.textContent("#explorer-error");
        check(error.includes(says), `record field ${field} set to ${value}: the alert says ${JSON.stringify(error)}`);
        const status = await page.getAttribute("#output", "data-exit-status");
        check(status === "0", `record field ${field} set to ${value}: the program ran all the same (exit status ${status})`);
        check((await page.getAttribute("#explorer-error", "role")) === "alert", "the box it is in is an alert");
        await page.close();
    }

    // Input that is out of range, empty or too long gets a message, never a
    // broken page; what the learner did not give is blamed on no one. Each
    // message stands right under the field it explains, which names it as
    // its description.
    const refusals = [
        { query: "?text=abc&middle=9", field: "middle", message: "9 is outside, so it is 3", after: "abc" },
        { query: "?text=abc&middle=-1", field: "middle", message: "-1 is outside, so it is 0", after: "abc" },
        { query: "?text=abc&middle=99999999999999999999", field: "middle", message: "is outside, so it is 3", after: "abc" },
        { query: "?text=abc&middle=two", field: "middle", message: "middle must be a whole number from 0 to 3, and “two” is not; it is 3 here.", after: "abc" },
        { query: "?text=abc&middle=1.5", field: "middle", message: "whole number", after: "abc" },
        { query: "?text=abc", message: "", after: "abc" },
        { query: "?text=abcdefg&middle=03", message: "", after: "defgabc" },
        { query: "?text=abcdefg&middle=%2B3", message: "", after: "defgabc" },
        { query: "?text=abcdefg&middle=3.0", message: "", after: "defgabc" },
        // Each refused choice names the value that was given, as the middle's does.
        { query: "?text=abc&container=deque", field: "choice", message: "container must be vector, list or forward_list, and “deque” is not; it is vector here.", after: "abc" },
        { query: "?text=abc&element=float", field: "choice", message: "element must be char or class, and “float” is not; it is char here.", after: "abc" },
        { query: "?text=abc&library=msvc", field: "library", message: "library must be libc++ or libstdc++, and “msvc” is not; it is libc++ here.", after: "abc" },
        { query: "?text=abc&speed=fast", field: "speed", message: "speed, in steps a second, must be 0.5, 1, 2, 5 or 10, and “fast” is not; it is 1 here.", after: "abc" },
        { query: "?text=ab%0Acd&middle=2", field: "text", message: "1 line break", after: "cdab", holds: "abcd" },
        { query: "?text=&middle=0", field: "text", message: "empty", after: "" },
        { query: `?text=${"x".repeat(70)}y&middle=1`, field: "text", message: "first 64", after: "x".repeat(64) },
    ];
    // An address that named inputs is rewritten, once the page has drawn,
    // with them as the page shows them, corrected where it had to be; a
    // bare address stays bare.
    for (const { query, address } of [
        { query: "?text=helloworld&middle=99&speed=7", address: "?text=helloworld&middle=10&container=vector&element=char&library=libc%2B%2B&speed=1" },
        { query: "?text=abcdefg&middle=3&container=deque&library=msvc", address: "?text=abcdefg&middle=3&container=vector&element=char&library=libc%2B%2B&speed=1" },
        { query: "", address: "" },
    ]) {
        const { page } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "cost");
        const shown = new URL(page.url()).search;
        check(shown === address, `${query || "a bare address"} reads ${JSON.stringify(shown)} once drawn, not ${JSON.stringify(address)}`);
        await page.close();
    }
    const besideField = { text: "#text", middle: "#middle", choice: "#container", library: "#library", speed: "#speed" };
    for (const { query, field, message, after, holds } of refusals) {
        const { page, problems } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const said = await messagesOf(page);
        const elsewhere = Object.entries(said).filter(([where, text]) => where !== field && text !== "");
        check(
            (message === "" || said[field].includes(message)) && elsewhere.length === 0,
            `${query}: says ${JSON.stringify(said)}`
        );
        if (field !== undefined) {
            const place = await page.evaluate(
                ([control, box]) => {
                    const input = document.querySelector(control);
                    const gap = document.getElementById(box).getBoundingClientRect().top - input.getBoundingClientRect().bottom;
                    return { gap, described: (input.getAttribute("aria-describedby") ?? "").split(" ").includes(box) };
                },
                [besideField[field], messageBoxes[field]]
            );
            check(place.described && place.gap >= 0 && place.gap < 60, `${query}: the message is under its field (${Math.round(place.gap)} px) and describes it: ${place.described}`);
        }
        check((await afterText(page)) === after, `${query}: shows ${JSON.stringify(after)}`);
        if (holds !== undefined) {
            check((await page.inputValue("#text")) === holds, `${query}: the field holds ${JSON.stringify(holds)}`);
        }
        check(problems.length === 0, `${query}: no script error`);
        await page.close();
    }

    // By keyboard alone: to the text, type one, set the middle with the
    // arrow keys, choose a container, step through with the player.
    {
        const { page, problems } = await open();
        await page.waitForSelector("#explorer-results:not([hidden])");
        const focused = () => page.evaluate(() => document.activeElement?.id ?? "");
        const tabTo = async (id) => {
            for (let presses = 0; presses < 40 && (await focused()) !== id; presses++) {
                await page.keyboard.press("Tab");
            }
            return (await focused()) === id;
        };
        check(await tabTo("text"), "Tab reaches the text");
        await page.keyboard.press("Control+A");
        await page.keyboard.type("abcdefg");
        check(await tabTo("middle"), "Tab reaches the middle");
        await page.keyboard.press("ArrowLeft");
        await page.keyboard.press("ArrowLeft");
        check((await page.textContent("#middle-value")) === "3", "two presses of ArrowLeft take middle from 5 to 3");
        check((await allMessages(page)) === "", "no message after typing a shorter text");
        check(await tabTo("container"), "Tab reaches the containers");
        await page.keyboard.press("ArrowDown");
        await drawnBelow(page, "cost");
        check(new URL(page.url()).search === "?text=abcdefg&middle=3&container=list&element=char&library=libc%2B%2B&speed=1", `the address follows: ${page.url()}`);
        // The player comes right after the inputs: Play is a few Tabs away.
        let tabs = 0;
        for (; tabs < 10 && (await focused()) !== "play"; tabs++) {
            await page.keyboard.press("Tab");
        }
        check(tabs <= 2, `from the containers, Play is ${tabs} Tabs away`);
        check(await tabTo("next-step"), "Tab reaches Next");
        await page.keyboard.press("Enter");
        await page.keyboard.press("Space");
        const line = await page.textContent("#step-line");
        const firstTwo = await page.$$eval("#steps li", (items) => items.slice(0, 2).map((item) => item.querySelector(".step").textContent));
        check(line.startsWith("Step 2 of ") && line.endsWith(firstTwo[1]), `Next twice shows step 2: ${JSON.stringify(line)}`);
        const stage = () => page.$$eval("#stage .character", (cells) => cells.map((cell) => cell.textContent).join(""));
        const states = await page.$$eval("#steps li", (items) => items.map((item) => item.dataset.state));
        check((await stage()) === states[1], "the cells show the state after step 2");
        await page.screenshot({ path: join(screenshots, "replay-desktop.png"), fullPage: true });
        check(await tabTo("step"), "Tab reaches the step slider");
        await page.keyboard.press("End");
        check((await stage()) === "defgabc", "End on the slider shows the rotation");
        await page.keyboard.press("Home");
        check((await stage()) === "abcdefg", "Home on the slider shows the text before the first step");
        await page.keyboard.press("ArrowRight");
        check((await stage()) === states[0], "ArrowRight on the slider takes one step");

        // At the limit, a typed character is left out where it was typed:
        // the last character stays and the caret does not move.
        await tabTo("text");
        await page.keyboard.press("Control+A");
        await page.keyboard.type(letters64);
        await page.keyboard.press("Home");
        for (let presses = 0; presses < 10; presses++) {
            await page.keyboard.press("ArrowRight");
        }
        await page.keyboard.type("Z");
        const caret = await page.$eval("#text", (input) => [input.value, input.selectionStart, input.selectionEnd]);
        check(caret[0] === letters64 && caret[1] === 10 && caret[2] === 10, `typing at 64 code points keeps the text and the caret: ${JSON.stringify(caret)}`);
        check((await page.textContent("#text-message")).includes("up to 64 code points"), "and says why, under the text");
        check(problems.length === 0, `the keyboard path: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    }

    // Deleting characters blames no one, whatever the middle was.
    {
        const { page } = await open("?text=helloworld&middle=8");
        await page.waitForSelector("#explorer-results:not([hidden])");
        await page.focus("#text");
        await page.keyboard.press("End");
        const said = [];
        for (let presses = 0; presses < 6; presses++) {
            await page.keyboard.press("Backspace");
            said.push(await allMessages(page));
        }
        check(said.every((text) => text === ""), `deleting characters gives no message: ${JSON.stringify(said)}`);
        check((await page.textContent("#middle-value")) === "4", "and the middle follows the end of the text");
        await page.close();
    }

    // A marked cell keeps its size, its outline clears the next cell's, and
    // two marks side by side do not run into each other: here "written"
    // beside "from here", two neighbours "swapped", and the marks of two
    // words ("middle, last", "first, result") at the ends of the range, at a
    // phone's width and a desktop's.
    const markedRuns = [
        ["?text=helloworld&middle=1", 2, "#stage"],
        ["?text=helloworld&middle=3&element=class", 9, "#stage"],
        ["?text=helloworld&middle=10", 0, "#before"],
        ["?text=helloworld&middle=10", 0, "#after"],
    ];
    for (const width of [390, 1280]) {
        const { page } = await open("", { width, height: 844 });
        for (const [query, steps, box] of markedRuns) {
            await page.goto(`${origin}/${query}`);
            await page.waitForSelector("#explorer-results:not([hidden])");
            for (let presses = 0; presses < steps; presses++) {
                await page.click("#next-step");
            }
            const faults = await page.$eval(box, (cells) => {
                const found = [];
                const outline = 4; // 3px wide, 1px off the box
                const items = Array.from(cells.querySelectorAll(".cell"), (cell) => ({
                    index: cell.querySelector(".index").textContent,
                    box: cell.querySelector(".character").getBoundingClientRect(),
                    mark: cell.querySelector(".mark").textContent ? cell.querySelector(".mark").getBoundingClientRect() : null,
                }));
                const width = (items.find((item) => item.mark === null) ?? items[0]).box.width;
                for (const [place, item] of items.entries()) {
                    if (Math.abs(item.box.width - width) > 0.5) {
                        found.push(`cell ${item.index} is ${item.box.width} px wide, not ${width}`);
                    }
                    const next = items[place + 1];
                    if (next && Math.abs(next.box.top - item.box.top) < 1) {
                        if (next.box.left - item.box.right < 2 * outline) {
                            found.push(`cells ${item.index} and ${next.index} are ${next.box.left - item.box.right} px apart`);
                        }
                        if (item.mark && next.mark && next.mark.left < item.mark.right) {
                            found.push(`the marks of ${item.index} and ${next.index} overlap`);
                        }
                    }
                }
                return found;
            });
            check(faults.length === 0, `${query} at ${width} px, ${steps} steps: ${box}'s marked cells clear their neighbours${faults.length ? `: ${faults.join("; ")}` : ""}`);
        }
        await page.close();
    }

    // 64 letters fit a phone, before and during a replay.
    for (const width of [390, 320]) {
        const { page } = await open(`?text=${"w".repeat(64)}&middle=20`, { width, height: 844 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        for (let presses = 0; presses < 5; presses++) {
            await page.click("#next-step");
        }
        const wide = await page.evaluate(() => document.documentElement.scrollWidth);
        check(wide <= width, `64 letters at ${width} px, mid-replay: the page is ${wide} px wide`);
        // Each compact cell's index stands under its own box and clear of every other box.
        const covered = await page.evaluate(() => {
            const cells = Array.from(document.querySelectorAll("#stage .cell"), (cell) => ({
                box: cell.querySelector(".character").getBoundingClientRect(),
                index: cell.querySelector(".index"),
            }));
            // Overlapping by more than half a pixel, as for a label's own box
            // below: Firefox rounds to its 1/60 px layout unit, and a label
            // that touches the next row's box there meets it by 0.00003 px.
            const meet = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
            return cells
                .filter(({ index }) => index?.textContent)
                .filter(({ box, index }) => {
                    const label = index.getBoundingClientRect();
                    return box.bottom > label.top + 0.5 || cells.some((other) => meet(other.box, label));
                })
                .map(({ index }) => index.textContent);
        });
        check(covered.length === 0, `64 letters at ${width} px: every index clear of the boxes${covered.length ? `; not ${covered.slice(0, 5).join(", ")}` : ""}`);
        if (width === 390) {
            await page.screenshot({ path: join(screenshots, "replay-phone-64.png"), fullPage: true });
        }
        await page.close();
    }

    // The first view holds the program's output, the inputs and every cell
    // they change, uncovered, at a desktop's size and a phone's.
    for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
        const { page } = await open("", viewport);
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const outside = await page.evaluate(() => {
            const parts = [
                ...["#output", "#text", "#middle", "#container", "#element"].map((id) => [id, document.querySelector(id)]),
                ...Array.from(document.querySelectorAll("#stage .cell"), (cell, index) => [`cell ${index}`, cell.querySelector(".character")]),
            ];
            return parts
                .filter(([, element]) => {
                    const box = element.getBoundingClientRect();
                    const seen = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
                    return box.top < 0 || box.bottom > innerHeight || box.right > innerWidth || !(element === seen || element.contains(seen));
                })
                .map(([name]) => name);
        });
        check(outside.length === 0, `the first view at ${viewport.width}x${viewport.height} holds the output, the inputs and the cells${outside.length ? `; not ${outside.join(", ")}` : ""}`);
        await page.close();
    }

    // 64 letters on a phone, as the page opens: the cells that the first
    // view holds below the fields are not covered by the player's controls,
    // which stay on screen only once the learner steps (checked below).
    {
        const { page } = await open(`?${new URLSearchParams({ text: letters64, middle: "16" })}`, { width: 390, height: 844 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const view = await page.evaluate(() => {
            const inView = Array.from(document.querySelectorAll("#stage .cell .character")).filter((box) => box.getBoundingClientRect().top < innerHeight);
            const covered = inView.filter((box) => {
                const { left, right, top, bottom } = box.getBoundingClientRect();
                const seen = document.elementFromPoint((left + right) / 2, (Math.max(top, 0) + Math.min(bottom, innerHeight)) / 2);
                return !(box === seen || box.contains(seen));
            });
            return { inView: inView.length, covered: covered.map((box) => box.closest(".cell").querySelector(".index").textContent) };
        });
        check(view.inView >= 10 && view.covered.length === 0, `64 letters at 390x844 as the page opens: ${view.inView} cells in view, covered: ${JSON.stringify(view.covered)}`);
        await page.close();
    }

    // 64 letters on a phone: with the player in view, the cells that Next
    // changes and the controls are on screen together, uncovered, and Next
    // stays where it is under the learner's finger. So is the temporary
    // where a step moves into it or out of it, at 390 px: at 320 x 640 it
    // and a cell of the range's first row do not both fit above Firefox's
    // controls, whose five buttons take two rows there.
    for (const viewport of [{ width: 390, height: 844 }, { width: 390, height: 640 }, { width: 320, height: 640 }]) {
        const marked = viewport.width >= 390
            ? "#stage .target .character, #stage .source .character, #temporary .target .character, #temporary .source .character"
            : "#stage .target .character, #stage .source .character";
        const { page } = await open(`?${new URLSearchParams({ text: letters64, middle: "16" })}`, viewport);
        await page.waitForSelector("#explorer-results:not([hidden])");
        await page.$eval("#player", (player) => player.scrollIntoView());
        const hidden = [];
        let place = null;
        // All but the last of its 80 steps, after which Next is off.
        for (let presses = 1; presses < 80; presses++) {
            await page.click("#next-step");
            const { top, missing } = await page.evaluate((cells) => ({
                top: Math.round(document.getElementById("next-step").getBoundingClientRect().top),
                missing: [...document.querySelectorAll(cells), document.getElementById("next-step")]
                    .filter((element) => {
                        const box = element.getBoundingClientRect();
                        const seen = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
                        return box.top < 0 || box.bottom > innerHeight || !(element === seen || element.contains(seen));
                    })
                    .map((element) => element.id || (element.closest("#temporary") ? "tmp" : element.closest(".cell").querySelector(".index").textContent)),
            }), marked);
            if (place !== null && top !== place) {
                hidden.push(`after ${presses}: Next moved from ${place} to ${top} px`);
            }
            place = top;
            if (missing.length) {
                hidden.push(`after ${presses}: ${missing.join(", ")}`);
            }
        }
        check(hidden.length === 0, `64 letters at ${viewport.width}x${viewport.height}: each step's cells and Next in view${hidden.length ? `; not ${hidden.slice(0, 3).join("; ")}` : ""}`);
        if (viewport.width === 320) {
            await page.screenshot({ path: join(screenshots, "replay-phone-64-in-view.png") });
        }
        await page.close();
    }

    // The player: what each control can do, from where it stands.
    const controls = ["first-step", "previous-step", "play", "next-step", "last-step"];
    const controlStates = [
        { query: "?text=a&middle=1", click: [], off: ["first-step", "previous-step", "play", "next-step", "last-step"] },
        { query: "?text=abc&middle=1", click: [], off: ["first-step", "previous-step"] },
        { query: "?text=abc&middle=1", click: ["next-step"], off: [] },
        { query: "?text=abc&middle=1", click: ["last-step"], off: ["next-step", "last-step"] },
        { query: "?text=abc&middle=1", click: ["last-step", "first-step"], off: ["first-step", "previous-step"] },
    ];
    for (const { query, click, off } of controlStates) {
        const { page } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        for (const id of click) {
            await page.click(`#${id}`);
        }
        const disabled = await page.$$eval(controls.map((id) => `#${id}`).join(", "), (buttons) => buttons.filter((b) => b.disabled).map((b) => b.id));
        check(JSON.stringify(disabled) === JSON.stringify(off), `${query} after ${click.join(", ") || "loading"}: disabled ${JSON.stringify(disabled)}`);
        await page.close();
    }

    // Next until the end, by keyboard: the focus stays on a control.
    {
        const { page } = await open("?text=abc&middle=1");
        await page.waitForSelector("#explorer-results:not([hidden])");
        await page.focus("#next-step");
        for (let presses = 0; presses < 4; presses++) {
            await page.keyboard.press("Enter");
        }
        const focus = await page.evaluate(() => document.activeElement.id);
        check(focus === "previous-step", `Next pressed to the end leaves the focus on ${JSON.stringify(focus)}`);
        await page.close();
    }

    // Play: one name for what it does, no pressed state, the speed that the
    // address gives, and one polite announcement when it stops, none at each
    // tick.
    {
        const { page } = await open("?text=helloworld&middle=5&speed=10");
        await page.waitForSelector("#explorer-results:not([hidden])");
        check((await page.inputValue("#speed")) === "10", "?speed=10 sets the speed");
        const announced = [];
        await page.exposeFunction("heard", (text) => announced.push(text));
        await page.evaluate(() =>
            new MutationObserver(() => globalThis.heard(document.getElementById("announcer").textContent)).observe(document.getElementById("announcer"), {
                childList: true,
                characterData: true,
                subtree: true,
            })
        );
        await page.click("#play");
        const playing = await page.$eval("#play", (button) => ({ name: button.textContent, pressed: button.getAttribute("aria-pressed") }));
        await page.waitForTimeout(1500);
        const line = await page.textContent("#step-line");
        check(playing.name === "Pause" && playing.pressed === null, `while playing the button is ${JSON.stringify(playing)}`);
        check(line.startsWith("Step 5 of 5"), `at 10 steps a second, 5 steps are played within 1.5 s: ${JSON.stringify(line)}`);
        check(
            announced.length === 1 && announced[0] === "Played to the end. Step 5 of 5: swap(one[4], one[9]) ('o', 'd'). The range is now “worldhello”.",
            `Play announces once, at the end: ${JSON.stringify(announced)}`
        );
        await page.selectOption("#speed", "2");
        check(new URL(page.url()).searchParams.get("speed") === "2", `the address follows the speed: ${page.url()}`);
        await page.close();
    }

    // What a step says: its values and the state it leaves, in the one
    // polite live region; the cells say their index, element, group and
    // mark in words, and the groups differ in shape as well as colour.
    {
        const { page } = await open("?text=helloworld&middle=5");
        await page.waitForSelector("#explorer-results:not([hidden])");
        await page.click("#next-step");
        const said = await page.textContent("#announcer");
        check(said === "Step 1 of 5: swap(one[0], one[5]) ('h', 'w'). The range is now “wellohorld”.", `Next announces ${JSON.stringify(said)}`);
        const regions = await page.$$eval("[aria-live], [role=status], [role=log], [role=timer], [role=marquee], output", (found) => found.map((element) => element.id));
        check(JSON.stringify(regions) === JSON.stringify(["announcer"]), `one live region: ${JSON.stringify(regions)}`);
        const cell = await page.$eval("#stage .cell", (first) => first.innerText);
        const spoken = await page.$eval("#stage .cell .visually-hidden", (first) => first.textContent);
        check(spoken === "index 0: w, from [middle, last), swapped", `cell 0 reads ${JSON.stringify(spoken)} (${JSON.stringify(cell)})`);
        const shapes = await page.$$eval("#stage .group-a .character, #stage .group-b .character", (boxes) => new Set(boxes.map((box) => getComputedStyle(box).borderRadius)).size);
        check(shapes === 2, `the groups' cells have ${shapes} shapes`);
        // Another text is another run: the last one's step is no longer
        // there to be read.
        await page.focus("#text");
        await page.keyboard.type("x");
        const left = await page.textContent("#announcer");
        check(left === "", `after a keystroke the live region holds ${JSON.stringify(left)}`);
        await page.close();
    }

    // Another container or element mid-replay keeps the player as far
    // through the steps, and says so.
    {
        const { page } = await open("?text=helloworld&middle=3");
        await page.waitForSelector("#explorer-results:not([hidden])");
        for (let presses = 0; presses < 4; presses++) {
            await page.click("#next-step");
        }
        await page.selectOption("#container", "list");
        const line = await page.textContent("#step-line");
        const said = await page.textContent("#announcer");
        check(line.startsWith("Step 3 of 9:") && said.startsWith("The player kept its place"), `4 of 11 steps, then list: ${JSON.stringify(line)}, ${JSON.stringify(said)}`);
        // The new run's lines come a frame later: then the pane marks the
        // kept step's, without another Next.
        await drawnBelow(page, "steps");
        const kept = await page.evaluate(() => ({
            frames: document.querySelector("#steps li[aria-current]")?.dataset.source?.split(" ") ?? [],
            marked: [...document.querySelectorAll("#source-panes > div:not([hidden]) .source-line[aria-current]")].map(
                (row) => `${row.closest("figure").dataset.path}:${row.dataset.line}`
            ),
        }));
        check(
            kept.marked.length > 0 && kept.marked.every((frame) => kept.frames.includes(frame)),
            `the kept step's lines marked in the pane once they come: marked ${JSON.stringify(kept.marked)}, data-source ${JSON.stringify(kept.frames)}`
        );
        await page.close();
    }

    // The temporary stands apart from the range, its name above it and not
    // in the row of indices.
    {
        const { page } = await open("?text=abcdefgh&middle=3");
        await page.waitForSelector("#explorer-results:not([hidden])");
        await page.click("#last-step");
        const apart = await page.evaluate(() => {
            const last = document.querySelector("#stage .cell:last-child .character").getBoundingClientRect();
            const temporary = document.querySelector("#temporary .character").getBoundingClientRect();
            const label = document.getElementById("temporary-label");
            return {
                gap: temporary.top >= last.bottom ? Infinity : temporary.left - last.right,
                label: label.textContent,
                labelAbove: label.getBoundingClientRect().bottom <= temporary.top,
                indices: Array.from(document.querySelectorAll(".cell .index"), (index) => index.textContent).filter((text) => /tmp/.test(text)).length,
            };
        });
        check(apart.gap >= 32 && apart.label.includes("tmp") && apart.labelAbove && apart.indices === 0, `the temporary stands apart: ${JSON.stringify(apart)}`);
        await page.close();
    }

    // Code points that show nothing get a name, in the cells, the steps and
    // the states, so that distinct states look distinct; right-to-left text
    // is said, and its states run as the cells do.
    const invisibles = [
        { text: "a b  c", middle: 2, names: ["␣"] },
        { text: "👍🏽é👨‍👩‍👧x", middle: 2, names: ["200D"] },
        { text: "\u200Dab", middle: 1, names: ["200D"] },
        { text: "שלום עולם", middle: 4, names: ["␣"], rightToLeft: true },
    ];
    for (const { text, middle, names, rightToLeft } of invisibles) {
        const query = `?${new URLSearchParams({ text, middle: String(middle) })}`;
        const { page } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const shown = await page.evaluate((measured) => {
            const items = Array.from(document.querySelectorAll("#steps li"));
            const order = items.filter(() => measured).map((item) => {
                const nodes = Array.from(item.querySelector(".quoted .text").childNodes).filter((node) => node.textContent);
                const place = (node, at) => {
                    const range = document.createRange();
                    const inner = node.nodeType === Node.TEXT_NODE ? node : node.firstChild;
                    range.setStart(inner, at);
                    range.setEnd(inner, at + 1);
                    return range.getBoundingClientRect().left;
                };
                const lastNode = nodes.at(-1);
                return place(nodes[0], 0) < place(lastNode, lastNode.textContent.length - 1);
            });
            return {
                cells: Array.from(
                    document.querySelectorAll("#stage .character"),
                    (cell) => cell.textContent || getComputedStyle(cell, "::before").content.replace(/^none$/, "").replaceAll('"', "")
                ),
                lines: items.map((item) => item.querySelector(".step").textContent),
                // What a state looks like: what its text draws, without
                // the code points that draw nothing, and its names.
                states: items.map((item) => {
                    const look = (node) =>
                        node.nodeType === Node.TEXT_NODE
                            ? node.textContent.replace(/[\p{Default_Ignorable_Code_Point}\p{Cf}\p{Mn}\p{Me}]/gu, "")
                            : node.classList.contains("visually-hidden")
                              ? ""
                              : getComputedStyle(node, "::before").content.replace(/^none$/, "").replaceAll('"', "") +
                                Array.from(node.childNodes, look).join("");
                    return [item.dataset.state, look(item.querySelector(".quoted"))];
                }),
                leftToRight: order.every(Boolean),
                note: !document.getElementById("rtl-note").hidden,
            };
        }, Boolean(rightToLeft));
        const faults = [];
        if (shown.cells.some((cell) => cell === "") || !names.every((name) => shown.cells.includes(name))) {
            faults.push(`cells ${JSON.stringify(shown.cells)}`);
        }
        if (shown.lines.some((line) => line.includes("('')"))) {
            faults.push("a step names no value");
        }
        const looks = new Map();
        for (const [state, look] of shown.states) {
            if (looks.has(look) && looks.get(look) !== state) {
                faults.push(`${JSON.stringify(state)} and ${JSON.stringify(looks.get(look))} both look like ${look}`);
            }
            looks.set(look, state);
        }
        if (shown.note !== Boolean(rightToLeft) || !shown.leftToRight) {
            faults.push(`the note is ${shown.note ? "shown" : "not shown"}; states run from index 0 on the left: ${shown.leftToRight}`);
        }
        check(faults.length === 0, `${query}: every code point visible, distinct states distinct${faults.length ? `: ${faults.join("; ")}` : ""}`);
        await page.close();
    }

    // The page checks a text's length before it writes into the module: 80
    // code points leave the module's memory as it was, with a plain error.
    {
        const { page } = await open();
        await page.waitForSelector("#explorer-results:not([hidden])");
        const outcome = await page.evaluate(async () => {
            const { loadLibrary, record } = await import(new URL("recording.js", location.href).href);
            const explorer = await loadLibrary("libc++");
            record(explorer, Array.from("helloworld", (c) => c.codePointAt(0)), 5, "vector", "char");
            const before = new Uint8Array(explorer.exports.memory.buffer).slice();
            let error = "";
            try {
                record(explorer, new Array(80).fill(0x78), 1, "vector", "char");
            } catch (thrown) {
                error = thrown.message;
            }
            const after = new Uint8Array(explorer.exports.memory.buffer);
            return { error, changed: before.filter((byte, index) => byte !== after[index]).length };
        });
        check(outcome.changed === 0 && outcome.error.includes("up to 64 code points"), `80 code points: ${JSON.stringify(outcome)}`);
        await page.close();
    }

    // The library's own source beside the player (web/page/source_pane.js): after
    // each Next, the pane marks the lines that the current step's
    // data-source names, in order, each in a function quoted from its file
    // and with a label in words, and no other line; one of them is in the
    // algorithm's own header. Its heading names the library and the Debian
    // package version of its headers; every licence text that it links to
    // is in the site, and the notice of each file it shows is the header's.
    const sourceRuns = [
        { library: "libc++", query: "?text=helloworld&middle=5&container=list" },
        { library: "libc++", query: "?text=helloworld&middle=3" },
        { library: "libc++", query: "?text=abcdef&middle=2&container=forward_list&element=class" },
        { library: "libstdc++", query: "?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B" },
        { library: "libstdc++", query: "?text=helloworld&middle=3&library=libstdc%2B%2B" },
        { library: "libstdc++", query: "?text=abcdefgh&middle=3&library=libstdc%2B%2B", viewport: { width: 390, height: 844 }, steps: 8 },
    ];
    // At a phone's width the pane folds each function to its head and the
    // lines around the step's marks: 5,635 px tall at step 7 of the run
    // above before it folded.
    const phonePaneBound = 3000;
    for (const { library, query, viewport, steps = 6 } of sourceRuns) {
        const source = JSON.parse(await readFile(join(site, { "libc++": "source-libcxx.json", "libstdc++": "source-libstdcxx.json" }[library]), "utf8"));
        const quotedAt = (frame) => {
            const [, path, line] = /^(.*):(\d+)$/.exec(frame);
            return source.files[path]?.functions.some((fn) => fn.first <= Number(line) && Number(line) <= fn.last);
        };
        const { page, problems } = await open(query, viewport);
        await page.waitForSelector("#source-panes > div:not([hidden]) .source-function", { timeout: 20000 });
        await drawnBelow(page, "steps");
        const total = Number(await page.getAttribute("#step", "max"));
        const wrong = [];
        for (let step = 1; step <= Math.min(total, steps); step++) {
            await page.click("#next-step");
            const seen = await page.evaluate(() => ({
                frames: document.querySelector("#steps li[aria-current]")?.dataset.source ?? null,
                marked: [...document.querySelectorAll("#source-panes > div:not([hidden]) .source-line[aria-current]")].map((row) => ({
                    frame: `${row.closest("figure").dataset.path}:${row.dataset.line}`,
                    label: row.querySelector(".source-mark:not([hidden])")?.textContent ?? "",
                    folded: row.getClientRects().length === 0,
                })),
                height: document.querySelector("#source-panes > div:not([hidden])").getBoundingClientRect().height,
            }));
            const expected = (seen.frames ?? "").split(" ").filter((frame) => frame && quotedAt(frame));
            const marked = seen.marked.map(({ frame }) => frame);
            if (
                !seen.frames ||
                marked.join(" ") !== expected.join(" ") ||
                !marked.some((frame) => frame.startsWith(`${source.header}:`)) ||
                seen.marked.some(({ frame, label }) => !label.includes(`line ${frame.split(":").at(-1)}: this step`)) ||
                seen.marked.some(({ folded }) => folded) ||
                (viewport?.width === 390 && seen.height >= phonePaneBound)
            ) {
                wrong.push(`step ${step}: data-source ${JSON.stringify(seen.frames)}, marked ${JSON.stringify(seen.marked)}, the pane ${Math.round(seen.height)} px tall`);
            }
        }
        check(
            total > 0 && wrong.length === 0,
            `${library}, ${query}${viewport ? ` at ${viewport.width} px` : ""}: after each Next the source pane marks the lines that the step's data-source names, none of them folded away${viewport?.width === 390 ? `, the pane under ${phonePaneBound} px tall` : ""}${wrong.length ? `: ${wrong.join("; ")}` : ""}`
        );
        // Each function's toggle unfolds every line that it quotes, and then
        // offers to fold it again.
        const unfolded = await page.evaluate(() =>
            [...document.querySelectorAll("#source-panes > div:not([hidden]) figure")].map((figure) => {
                const toggle = figure.querySelector(".source-toggle");
                const before = toggle.textContent;
                toggle.click();
                const rows = [...figure.querySelectorAll(".source-line")];
                return {
                    path: figure.dataset.path, lines: rows.map((row) => Number(row.dataset.line)), shown: rows.filter((row) => row.getClientRects().length > 0).length,
                    expanded: toggle.getAttribute("aria-expanded"), before, after: toggle.textContent,
                };
            })
        );
        const cut = unfolded.filter(({ path, lines, shown, expanded, before, after }) => expanded !== "true" || shown !== lines.length ||
            source.files[path]?.functions.find((fn) => fn.first === lines[0])?.lines.length !== lines.length ||
            before !== `Show the whole function, ${lines.length} lines` || after !== "Fold it to the marked lines");
        check(unfolded.length > 0 && cut.length === 0, `${library}, ${query}: each function's toggle shows every line it quotes, and says so${cut.length ? `: not ${JSON.stringify(cut.map(({ lines, shown, before, after }) => `${lines[0]}: ${shown} of ${lines.length}, ${JSON.stringify(before)} then ${JSON.stringify(after)}`))}` : ""}`);
        const shown = await page.evaluate(() => ({
            heading: document.querySelector("#source-panes > div:not([hidden]) h4")?.textContent ?? "",
            links: [...document.querySelectorAll("#source-panes > div:not([hidden]) .source-terms a")].map((link) => link.getAttribute("href")),
            notices: Object.fromEntries([...document.querySelectorAll("#source-panes > div:not([hidden]) .source-notice")].map((notice) => [notice.querySelector("summary code").textContent, notice.querySelector("pre").textContent])),
            paths: [...new Set([...document.querySelectorAll("#source-panes > div:not([hidden]) figure")].map((figure) => figure.dataset.path))],
        }));
        check(shown.heading.includes(library) && shown.heading.includes(source.package.name) && shown.heading.includes(source.package.version), `${library}: the pane's heading names ${source.package.name} ${source.package.version}: ${JSON.stringify(shown.heading)}`);
        const missing = [];
        for (const href of source.licences.map((licence) => licence.file)) {
            // From the test's own process: the site's server is the page's.
            const answer = shown.links.includes(href) ? await fetch(`${origin}/${href}`) : null;
            if (!answer?.ok || (await answer.text()).length === 0) {
                missing.push(href);
            }
        }
        check(shown.links.length === source.licences.length && missing.length === 0, `${library}: the pane links to each licence text, and each is in the site${missing.length ? `: not ${missing.join(", ")}` : ""}`);
        const badNotices = shown.paths.filter((path) => shown.notices[path] !== source.files[path].notice.join("\n"));
        check(shown.paths.length > 0 && badNotices.length === 0, `${library}: each file shown has its header's notice beside it${badNotices.length ? `: not ${badNotices.join(", ")}` : ""}`);
        check(problems.length === 0, `${library}, ${query}: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    }

    // axe-core at three widths, on the first view, an explorer query and
    // mid-replay: no violation and nothing left for review.
    for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 844 }, { width: 320, height: 640 }]) {
        for (const [name, query, steps] of [["first view", "", 0], ["a query", "?text=abcdefg&middle=3&container=list&element=class", 0], ["mid-replay", "?text=helloworld&middle=3", 4], ["libstdc++ in the player, mid-replay", "?text=helloworld&middle=3&container=list&library=libstdc%2B%2B", 4], ["right to left, mid-replay", `?${new URLSearchParams({ text: "שלום עולם", middle: "4" })}`, 3]]) {
            const { page } = await open(query, viewport);
            await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
            await page.waitForSelector("#explorer-results:not([hidden])");
            await page.waitForSelector("#source-panes > div:not([hidden]) .source-function");
            for (let presses = 0; presses < steps; presses++) {
                await page.click("#next-step");
            }
            await page.addScriptTag({ url: `${origin}/${axePath}` });
            const found = await page.evaluate(async () => {
                const results = await globalThis.axe.run(document, { resultTypes: ["violations", "incomplete"] });
                const named = (list) => list.map((rule) => `${rule.id} (${rule.nodes.map((node) => node.target.join(" ")).join(", ")})`);
                return { violations: named(results.violations), incomplete: named(results.incomplete) };
            });
            check(found.violations.length === 0, `axe at ${viewport.width} px, ${name}: no violation${found.violations.length ? `: ${found.violations.join("; ")}` : ""}`);
            check(found.incomplete.length === 0, `axe at ${viewport.width} px, ${name}: nothing to review${found.incomplete.length ? `: ${found.incomplete.join("; ")}` : ""}`);
            if (viewport.width === 390 && steps > 0) {
                await page.screenshot({ path: join(screenshots, "replay-phone.png"), fullPage: true });
            }
            await page.close();
        }
    }

    // The player animates its cells only for those who have not asked for
    // reduced motion: the step that writes one[0] = std::move(one[3]) changes cell 0's
    // group, and with it its colour, in place.
    for (const reducedMotion of ["reduce", "no-preference"]) {
        const { page } = await open("?text=helloworld&middle=3");
        await page.emulateMedia({ reducedMotion });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const duration = await page.$eval("#stage .character", (cell) => getComputedStyle(cell).transitionDuration);
        await page.click("#next-step");
        await page.click("#next-step");
        const running = await page.evaluate(() => document.getAnimations().filter((animation) => animation.effect.target.closest("#stage")).length);
        check(
            (duration === "0s") === (reducedMotion === "reduce") && (running === 0) === (reducedMotion === "reduce"),
            `prefers-reduced-motion: ${reducedMotion}: transitions of ${duration}, ${running} running on the range's cells after a step`
        );
        await page.close();
    }

    // The output needs none of the page's modules: with start.js, which
    // loads the rest, missing, the page still shows it.
    {
        const { page } = await open("", undefined, (newPage) => newPage.route("**/start.js", (route) => route.fulfill({ status: 404, body: "" })));
        const shown = await page
            .waitForFunction(() => document.getElementById("output").dataset.exitStatus !== undefined, null, { timeout: 10000 })
            .then(() => page.evaluate(() => [document.getElementById("output").textContent, document.getElementById("exit-status").textContent]), () => null);
        check(
            JSON.stringify(shown) === JSON.stringify(["helloworld\nrotate\nworldhello", "0"]),
            `with start.js missing, the page shows the program's output and exit status all the same: ${JSON.stringify(shown)}`
        );
        await page.close();
    }

    // Where the page has not run the program while it was parsed, page.js
    // downloads rotate_demo.wasm and runs it; while it downloads, the
    // program's box says so.
    {
        const { page } = await open("without-inline-run.html", undefined, (newPage) =>
            newPage.route("**/rotate_demo.wasm", async (route) => {
                await new Promise((resolve) => setTimeout(resolve, 1500));
                await route.continue();
            })
        );
        await page.waitForFunction(() => document.getElementById("output").textContent !== "(not run)");
        const output = await page.textContent("#output");
        check(output === "Downloading rotate_demo.wasm…", `during the download the output says ${JSON.stringify(output)}`);
        const ran = await page
            .waitForFunction(() => !document.getElementById("output").textContent.startsWith("Downloading"), null, { timeout: 20000 })
            .then(() => page.evaluate(() => [document.getElementById("output").textContent, document.getElementById("output").dataset.exitStatus]), () => null);
        check(
            JSON.stringify(ran) === JSON.stringify(["helloworld\nrotate\nworldhello", "0"]),
            `without the page's inline run, rotate_demo.wasm downloaded runs: ${JSON.stringify(ran)}`
        );
        await page.close();
    }

    // A .wasm file that does not load, or does not compile, is said plainly
    // where it matters, and nothing waits for ever: the program's box no
    // longer says it is on its way, and, with both explorer modules gone
    // (explorer*.wasm), the explorer's fields are switched off, with the
    // reason beside them, while the program runs on. A download that never
    // answers is given up after the time the page allows, here shortened to
    // 2 s. One module gone costs only its library (browser_damaged.mjs).
    // rotate_demo.wasm is downloaded only by the page without its inline run.
    const garbage = Buffer.from("\0asm\x01\0\0\0 not a module");
    const brokenFiles = [
        { file: "rotate_demo.wasm", answer: (route) => route.fulfill({ status: 404, body: "" }), says: "rotate_demo.wasm could not be loaded" },
        { file: "rotate_demo.wasm", answer: () => {}, says: "rotate_demo.wasm did not arrive within 2 seconds" },
        { file: "explorer*.wasm", answer: (route) => route.fulfill({ status: 404, body: "" }), says: "explorer.wasm could not be loaded" },
        { file: "explorer*.wasm", answer: () => {}, says: "explorer.wasm did not arrive within 2 seconds" },
        {
            file: "explorer*.wasm",
            answer: (route) => route.fulfill({ status: 200, contentType: "application/wasm", body: garbage }),
            says: "this browser cannot compile it: the file is damaged",
        },
    ];
    for (const { file, answer, says } of brokenFiles) {
        const { page } = await open(file === "rotate_demo.wasm" ? "without-inline-run.html" : "", undefined, async (newPage) => {
            await newPage.addInitScript(() => {
                globalThis.rotateDemoLoadTimeoutMs = 2000;
            });
            await newPage.route(`**/${file}`, answer);
        });
        const box = file === "explorer*.wasm" ? "#explorer-error" : "#alert";
        const started = Date.now();
        const said = await page
            .waitForFunction((id) => document.querySelector(id).textContent, box, { timeout: 10000 })
            .then((text) => text.jsonValue(), () => "(nothing within 10 s)");
        const faults = [];
        if (!said.includes(says)) {
            faults.push(`${box} says ${JSON.stringify(said)}`);
        }
        if (file === "rotate_demo.wasm") {
            const output = await page.textContent("#output");
            if (output !== "(the program did not run)") {
                faults.push(`the output says ${JSON.stringify(output)}`);
            }
            // While the program is on its way the page below its output is
            // left out of the layout; a program that fails must not keep
            // it out.
            const unseen = await page.$$eval("#text, #source", (parts) => parts.filter((part) => !part.checkVisibility()).map((part) => part.id));
            if (unseen.length > 0) {
                faults.push(`${unseen.map((id) => `#${id}`).join(" and ")} not shown`);
            }
        } else {
            await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
            if ((await page.getAttribute("#output", "data-exit-status")) !== "0") {
                faults.push("the program did not run");
            }
            const live = await page.$$eval("#explorer input, #explorer select, #speed", (controls) => controls.filter((c) => !c.disabled).map((c) => c.id));
            if (live.length > 0) {
                faults.push(`${live.join(", ")} still enabled`);
            }
        }
        check(faults.length === 0, `${file}, ${says}, in ${((Date.now() - started) / 1000).toFixed(1)} s${faults.length ? `: ${faults.join("; ")}` : ""}`);
        await page.close();
    }

    // Without JavaScript the page says so, in an alert, above the source
    // and the expected output, which are there all the same.
    {
        const context = await browser.newContext({ javaScriptEnabled: false });
        const page = await context.newPage();
        await page.goto(`${origin}/`);
        const alerts = await page.getByRole("alert").allTextContents();
        check(alerts.some((text) => text.includes("JavaScript")), "without JavaScript an alert says so");
        check((await page.textContent("#source")).includes("std::rotate"), "without JavaScript the source is shown");
        await context.close();
    }

    // A browser without WebAssembly, as the page's script finds it: the
    // global is gone before the page's own scripts run.
    {
        const { page } = await open("", undefined, (newPage) =>
            newPage.addInitScript(() => {
                delete globalThis.WebAssembly;
            })
        );
        await page.waitForFunction(() => document.getElementById("alert").textContent !== "", null, { timeout: 20000 });
        const alert = await page.textContent("#alert");
        check(alert.includes("does not run WebAssembly"), `without WebAssembly the alert says ${JSON.stringify(alert)}`);
        await page.close();
    }

    // Each step's lines in this engine: explorer.wasm, run in the page
    // through explorer_module.js with its line table, gives every step of a
    // run of each of libc++'s methods the frames that Node.js gives the same
    // run here; and stackOffsets() reads from this engine's own stack text,
    // taken at each step, the module offsets that it reads from V8's.
    {
        const { loadExplorer, stackOffsets } = await import("../web/page/explorer_module.js");
        const { runStacks } = await import("./explorer_stacks.mjs");
        const lineRuns = [
            ["helloworld", 5, 0, 0],
            ["helloworld", 3, 0, 0],
            ["helloworld", 1, 0, 0],
            ["helloworld", 9, 0, 0],
            ["helloworld", 3, 1, 1],
            ["helloworld", 3, 2, 0],
        ];
        const wasmBytes = await readFile(join(site, "explorer.wasm"));
        const lineTable = JSON.parse(await readFile(join(site, "explorer.lines.json"), "utf8"));
        const inNode = await runStacks(lineRuns, wasmBytes, lineTable, () => new WASI({ version: "preview1", args: [], env: {} }), loadExplorer);
        const { page, problems } = await open();
        await page.waitForSelector("#explorer-results:not([hidden])");
        const inPage = await page.evaluate(async (runs) => {
            const { loadExplorer } = await import("./explorer_module.js");
            const { runStacks: run } = await import("./__test/explorer_stacks.mjs");
            const { wasiWithStreams } = await import("./page.js");
            const bytes = new Uint8Array(await (await fetch("explorer.wasm")).arrayBuffer());
            const lines = await (await fetch("explorer.lines.json")).json();
            return run(runs, bytes, lines, () => wasiWithStreams().wasi, loadExplorer);
        }, lineRuns);
        lineRuns.forEach((run, index) => {
            const [node, engineRun] = [inNode[index], inPage[index]];
            const faults = [];
            if (node.linesUnavailable || engineRun.linesUnavailable) {
                faults.push(`no lines: Node.js: ${node.linesUnavailable}; ${engine}: ${engineRun.linesUnavailable}`);
            }
            if (node.frames.length === 0 || node.frames.some((frames) => !frames?.some((frame) => frame.startsWith("__algorithm/rotate.h:")))) {
                faults.push(`Node.js gives a step no line of __algorithm/rotate.h: ${JSON.stringify(node.frames)}`);
            }
            if (JSON.stringify(engineRun.frames) !== JSON.stringify(node.frames)) {
                faults.push(`its frames ${JSON.stringify(engineRun.frames)} are not Node.js's ${JSON.stringify(node.frames)}`);
            }
            const [nodeOffsets, engineOffsets] = [node.stacks.map(stackOffsets), engineRun.stacks.map(stackOffsets)];
            if (engineOffsets.length !== node.frames.length || JSON.stringify(engineOffsets) !== JSON.stringify(nodeOffsets)) {
                faults.push(`stackOffsets() reads ${JSON.stringify(engineOffsets)} from ${engine}'s stacks, ${JSON.stringify(nodeOffsets)} from V8's; ` +
                    `${engine}'s first: ${JSON.stringify(engineRun.stacks[0])}`);
            }
            const frame = String(engineRun.stacks[0] ?? "").split("\n").find((line) => /wasm-function/.test(line)) ?? "";
            check(faults.length === 0, `${JSON.stringify(run)}: ${node.frames.length} steps, each with Node.js's frames, from ${engine}'s stack (${JSON.stringify(frame.trim())})${faults.length ? `: ${faults.join("; ")}` : ""}`);
        });
        check(problems.length === 0, `the lines' page: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    }
} finally {
    await browser.close();
    server.close();
}

// The failures again, last, where a reader of both tests' lines looks.
console.log(failures.length === 0 ? `The page passed every check in ${engine}.` : `${failures.length} checks failed in ${engine}:\n  ${failures.join("\n  ")}`);
process.exit(failures.length === 0 ? 0 : 1);
