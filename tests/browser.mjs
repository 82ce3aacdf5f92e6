// Loads the page in headless Chromium from an HTTP server on 127.0.0.1 that
// it starts itself on a free port, and checks what a reader sees: the
// program's output and exit status, its source, the explorer's recorded
// steps for a table of runs against the module read here directly, its
// messages, a path by keyboard alone, axe-core's findings at three widths,
// and the alert when a .wasm file is missing. It keeps screenshots at a
// desktop's and a phone's width.
//
//   node browser.mjs <node_modules> <site> <chromium> <main.cpp> <screenshot folder>
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { WASI } from "node:wasi";
import { serveSite, types } from "./site_server.mjs";

const [modules, site, chromiumPath, mainCpp, screenshots] = process.argv.slice(2);
if (!screenshots) {
    console.error("usage: node browser.mjs <node_modules> <site> <chromium> <main.cpp> <screenshot folder>");
    process.exit(2);
}
const { chromium } = await import(pathToFileURL(join(modules, "playwright-core", "index.mjs")));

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

// Replays the page's step lines, as a learner reads them, on the text: the
// states they pass through, or what line did not parse or wrote another value.
function replay(characters, lines) {
    const range = characters.slice();
    let temporary;
    const states = [];
    for (const line of lines) {
        let match;
        if ((match = /^one\[(\d+)\] = one\[(\d+)\] \('([\s\S])'\)$/u.exec(line))) {
            range[match[1]] = range[match[2]];
        } else if ((match = /^one\[(\d+)\] = tmp \('([\s\S])'\)$/u.exec(line))) {
            range[match[1]] = temporary;
        } else if ((match = /^tmp = one\[(\d+)\] \('([\s\S])'\)$/u.exec(line))) {
            temporary = range[match[1]];
        } else if ((match = /^swap\(one\[(\d+)\], one\[(\d+)\]\)$/u.exec(line))) {
            [range[match[1]], range[match[2]]] = [range[match[2]], range[match[1]]];
        } else {
            return { states, fault: `${JSON.stringify(line)} is no step` };
        }
        const written = line.startsWith("tmp") ? temporary : line.startsWith("swap") ? null : range[match[1]];
        if (written !== null && written !== match.at(-1)) {
            return { states, fault: `${JSON.stringify(line)} names another value than it writes` };
        }
        states.push(range.join(""));
    }
    return { states };
}

// explorer.wasm itself, under Node.js's WASI: the states it records and the
// method it reports, for comparing with what the page shows.
async function loadReference() {
    const wasi = new WASI({ version: "preview1", args: [], env: {} });
    const module = await WebAssembly.compile(await readFile(join(site, "explorer.wasm")));
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
    wasi.initialize(instance);
    const explorer = instance.exports;
    const capacity = explorer.explorer_capacity();
    return (characters, middle, container, element) => {
        const memory = explorer.memory.buffer;
        new Uint32Array(memory, explorer.explorer_input(), characters.length).set(characters.map((c) => c.codePointAt(0)));
        const status = explorer.explorer_run(
            characters.length,
            middle,
            ["vector", "list", "forward_list"].indexOf(container),
            ["char", "class"].indexOf(element)
        );
        const fields = new Uint32Array(explorer.memory.buffer, explorer.explorer_record(), 15);
        const rows = new Uint32Array(explorer.memory.buffer, explorer.explorer_states(), capacity * fields[5]);
        const states = Array.from({ length: fields[5] }, (_, row) =>
            String.fromCodePoint(...rows.subarray(row * capacity, row * capacity + characters.length))
        );
        const method = status === 0 ? ["none", "left", "right", "swap_ranges", "cycles", "forward"][fields[3]] : `status ${status}`;
        return { states, method };
    };
}

const axeScript = await readFile(join(modules, "axe-core", "axe.min.js"));
const { server, origin } = await serveSite(site, async (path) =>
    path === `/${axePath}` ? { type: types[".js"], body: axeScript } : undefined
);

const failures = [];
function check(condition, what) {
    console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
    if (!condition) {
        failures.push(what);
    }
}

const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
});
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

    // The program itself.
    {
        const { page, problems } = await open();
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        const output = await page.textContent("#output");
        check(output === "helloworld\nrotate\nworldhello", `the program wrote ${JSON.stringify(output)}`);
        check((await page.getAttribute("#output", "data-exit-status")) === "0", "its exit status is 0");
        const source = (await readFile(mainCpp, "utf8")).replace(/\n$/, "");
        check((await page.textContent("#source")) === source, "src/main.cpp is shown as it is");
        await page.waitForSelector("#explorer-results:not([hidden])");
        check((await afterText(page)) === "worldhello", "the explorer starts at helloworld, middle 5");
        check((await page.textContent("#alert")) === "", "no alert");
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
    const words = { none: "takes no step", left: "__rotate_left", right: "__rotate_right", swap_ranges: "std::swap_ranges", cycles: "gcd(", forward: "__rotate_forward" };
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
        { text: "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-", middle: 20 },
        { text: "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-", middle: 32 },
        { text: "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-", middle: 63 },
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
                        container: list.dataset.container,
                        element: list.dataset.element,
                        states: Array.from(list.children, (item) => item.dataset.state),
                        lines: Array.from(list.children, (item) => item.querySelector(".step").textContent),
                    }));
                    const characters = Array.from(text);
                    const rotation = [...characters.slice(middle), ...characters.slice(0, middle)].join("");
                    const expected = expectedMethod(characters.length, middle, container, element);
                    const recorded = reference(characters, middle, container, element);
                    const replayed = replay(characters, shown.lines);
                    const faults = [];
                    if (shown.container !== container || shown.element !== element) {
                        faults.push(`the list says ${shown.container} of ${shown.element}`);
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
                    if ((await page.textContent("#explorer-error")) !== "" || (await page.textContent("#explorer-message")) !== (characters.length ? "" : "The range is empty: first, middle and last are one position, and std::rotate does nothing.")) {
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
        { query: "?text=helloworld&middle=3", id: "counts", has: "The bound in [alg.rotate], “At most last - first swaps”, counts swaps; this method makes none" },
        { query: "?text=helloworld&middle=5", id: "counts", has: "[alg.rotate]: “At most last - first swaps.” Here last - first is 10, and it made 5 swaps." },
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

    // The learner's text as it is: runs of spaces kept, right-to-left text
    // isolated inside its quotes.
    {
        const { page } = await open(`?${new URLSearchParams({ text: "ab   cd שלום", middle: "2" })}`);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const copied = await page.$eval("#copied", (element) => {
            const inner = element.querySelector("bdi");
            return { text: inner?.textContent, whiteSpace: inner ? getComputedStyle(inner).whiteSpace : "" };
        });
        check(copied.text === "   cd שלוםab", `rotate_copy's text is isolated in a <bdi>: ${JSON.stringify(copied.text)}`);
        check(["pre", "pre-wrap", "break-spaces"].includes(copied.whiteSpace), `runs of spaces are kept (white-space: ${copied.whiteSpace})`);
        await page.close();
    }

    // A mismatch between the recording and the real container, or steps
    // that fit no method the page explains, are an alert, never hidden: here
    // a field of the record is overwritten after each run.
    const tamperings = [
        { field: 0, value: 0, says: "does not agree with a real std::vector" },
        { field: 3, value: 6, says: "fit none of the methods of libc++ 19" },
    ];
    for (const { field, value, says } of tamperings) {
        const { page } = await open("?text=helloworld&middle=3", undefined, (newPage) =>
            newPage.addInitScript(
                ([index, forced]) => {
                    const instantiate = WebAssembly.instantiate;
                    WebAssembly.instantiate = async (...args) => {
                        const result = await instantiate(...args);
                        const exports = result.instance.exports;
                        if (!exports.explorer_run) {
                            return result;
                        }
                        const run = (...runArgs) => {
                            const status = exports.explorer_run(...runArgs);
                            new Uint32Array(exports.memory.buffer, exports.explorer_record(), 15)[index] = forced;
                            return status;
                        };
                        return { module: result.module, instance: { exports: { ...exports, explorer_run: run } } };
                    };
                },
                [field, value]
            )
        );
        await page.waitForSelector("#explorer-results:not([hidden])");
        const error = await page.textContent("#explorer-error");
        check(error.includes(says), `record field ${field} set to ${value}: the alert says ${JSON.stringify(error)}`);
        check((await page.getAttribute("#explorer-error", "role")) === "alert", "the box it is in is an alert");
        await page.close();
    }

    // Input that is out of range, empty or too long gets a message, never a
    // broken page; what the learner did not give is blamed on no one.
    const refusals = [
        { query: "?text=abc&middle=9", message: "9 is outside, so it is 3", after: "abc" },
        { query: "?text=abc&middle=-1", message: "-1 is outside, so it is 0", after: "abc" },
        { query: "?text=abc&middle=99999999999999999999", message: "is outside, so it is 3", after: "abc" },
        { query: "?text=abc&middle=two", message: "whole number", after: "abc" },
        { query: "?text=abc&middle=1.5", message: "whole number", after: "abc" },
        { query: "?text=abc", message: "", after: "abc" },
        { query: "?text=abcdefg&middle=03", message: "", after: "defgabc" },
        { query: "?text=abcdefg&middle=%2B3", message: "", after: "defgabc" },
        { query: "?text=abcdefg&middle=3.0", message: "", after: "defgabc" },
        { query: "?text=abc&container=deque", message: "container must be vector, list or forward_list", after: "abc" },
        { query: "?text=ab%0Acd&middle=2", message: "1 line break", after: "cdab", field: "abcd" },
        { query: "?text=&middle=0", message: "empty", after: "" },
        { query: `?text=${"x".repeat(70)}y&middle=1`, message: "first 64", after: "x".repeat(64) },
    ];
    for (const { query, message, after, field } of refusals) {
        const { page, problems } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const said = await page.textContent("#explorer-message");
        check(message === "" ? said === "" : said.includes(message), `${query}: says ${JSON.stringify(said)}`);
        check((await afterText(page)) === after, `${query}: shows ${JSON.stringify(after)}`);
        if (field !== undefined) {
            check((await page.inputValue("#text")) === field, `${query}: the field holds ${JSON.stringify(field)}`);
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
        check((await page.textContent("#explorer-message")) === "", "no message after typing a shorter text");
        check(await tabTo("container-vector"), "Tab reaches the containers");
        await page.keyboard.press("ArrowDown");
        check(new URL(page.url()).search === "?text=abcdefg&middle=3&container=list&element=char", `the address follows: ${page.url()}`);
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
        const full = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
        await page.keyboard.press("Control+A");
        await page.keyboard.type(full);
        await page.keyboard.press("Home");
        for (let presses = 0; presses < 10; presses++) {
            await page.keyboard.press("ArrowRight");
        }
        await page.keyboard.type("Z");
        const caret = await page.$eval("#text", (input) => [input.value, input.selectionStart, input.selectionEnd]);
        check(caret[0] === full && caret[1] === 10 && caret[2] === 10, `typing at 64 code points keeps the text and the caret: ${JSON.stringify(caret)}`);
        check((await page.textContent("#explorer-message")).includes("up to 64 code points"), "and says why");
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
            said.push(await page.textContent("#explorer-message"));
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
        if (width === 390) {
            await page.screenshot({ path: join(screenshots, "replay-phone-64.png"), fullPage: true });
        }
        await page.close();
    }

    // axe-core at three widths, on the first view, an explorer query and
    // mid-replay: no violation and nothing left for review.
    for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 844 }, { width: 320, height: 640 }]) {
        for (const [name, query, steps] of [["first view", "", 0], ["a query", "?text=abcdefg&middle=3&container=list&element=class", 0], ["mid-replay", "?text=helloworld&middle=3", 4]]) {
            const { page } = await open(query, viewport);
            await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
            await page.waitForSelector("#explorer-results:not([hidden])");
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
    // reduced motion.
    for (const reducedMotion of ["reduce", "no-preference"]) {
        const { page } = await open("?text=helloworld&middle=3");
        await page.emulateMedia({ reducedMotion });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const duration = await page.$eval("#stage .character", (cell) => getComputedStyle(cell).transitionDuration);
        check((duration === "0s") === (reducedMotion === "reduce"), `prefers-reduced-motion: ${reducedMotion}: transitions of ${duration}`);
        await page.close();
    }

    // While the program downloads, its box says so.
    {
        const { page } = await open("", undefined, (newPage) =>
            newPage.route("**/rotate_demo.wasm", async (route) => {
                await new Promise((resolve) => setTimeout(resolve, 1500));
                await route.continue();
            })
        );
        await page.waitForFunction(() => document.getElementById("output").textContent !== "(not run)");
        const output = await page.textContent("#output");
        check(output === "Downloading rotate_demo.wasm…", `during the download the output says ${JSON.stringify(output)}`);
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        await page.close();
    }

    // A .wasm file that does not load is said plainly, and nothing waits for ever.
    for (const missing of ["rotate_demo.wasm", "explorer.wasm"]) {
        const { page } = await open("", undefined, (newPage) =>
            newPage.route(`**/${missing}`, (route) => route.fulfill({ status: 404, body: "" }))
        );
        await page.waitForFunction(() => document.getElementById("alert").textContent !== "", null, { timeout: 20000 });
        const alert = await page.textContent("#alert");
        check(alert.includes(`${missing} could not be loaded`), `without ${missing} the alert says ${JSON.stringify(alert)}`);
        if (missing === "rotate_demo.wasm") {
            check((await page.textContent("#output")) !== "running…", "the output does not stay at running");
        }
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
} finally {
    await browser.close();
    server.close();
}

console.log(failures.length === 0 ? "The page passed every check." : `${failures.length} checks failed.`);
process.exit(failures.length === 0 ? 0 : 1);
