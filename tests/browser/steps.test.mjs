// The explorer's steps, in a real browser (setup.mjs): for a table of
// runs, the page's steps against each library's module read here directly,
// replayed from their own lines; the method each library picks, and its
// words; libstdc++'s steps against a native build of the same recorder;
// what the page says beside the steps; what two keystrokes in one frame
// leave drawn; invisible code points named; and each step's lines from
// this engine's own stack.
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe } from "node:test";
import { WASI } from "node:wasi";
import { recordFields } from "../../web/page/explorer_module.js";
import { allMessages, drawnBelow, engine, letters64, libraryNames, loadReference, origin, otherSection, otherSteps, pageTest, readList, site, testsFolder, unsourced } from "./setup.mjs";

// explorer_dump.cpp built with g++ 12 against libstdc++ 12, beside the
// build's tests: the page's libstdc++ steps are held to it. Built where
// g++ 12 is found; the test says so if it is missing.
const libstdcxxNative = join(testsFolder, "explorer_libstdcxx_native_dump");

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

// The explorer: for a table of texts, middles, containers and elements,
// the page's steps are the module's recorded ones, in order; replaying
// the page's own step lines from the text passes through every state it
// shows; the last state is the rotation, built here from the two groups;
// and the method the page names is the one libc++ 19's dispatch picks.
const reference = await loadReference();
const libstdcxxReference = await loadReference("explorer_libstdcxx.wasm");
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
    { text: letters64, middle: 20 },
    { text: letters64, middle: 32 },
    { text: letters64, middle: 63 },
];
// The runs are many, each on a page of its own: four at a time.
describe("the table of runs", { concurrency: 4 }, () => {
    for (const { text, middle } of texts) {
        pageTest(`the steps of ${JSON.stringify(text)} at ${middle}, in each container and element`, async (run) => {
            const queryOf = (container, element) => `?${new URLSearchParams({ text, middle: String(middle), container, element })}`;
            // Opened at the first run, each later one loaded in its place.
            const { page, problems } = await run.open(queryOf("vector", "char"));
            for (const container of ["vector", "list", "forward_list"]) {
                for (const element of ["char", "class"]) {
                    const query = queryOf(container, element);
                    if (container !== "vector" || element !== "char") {
                        await page.goto(`${origin}/${query}`);
                    }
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
                    const other = await readList(page, otherSteps("libstdc++"));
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
                    run.check(faults.length === 0, `${query}: ${expected}, recorded steps: ${shown.states.length}, ending at the rotation${faults.length ? `: ${faults.join("; ")}` : ""}`);
                }
            }
            run.check(problems.length === 0, `the table of runs, ${JSON.stringify(text)} at ${middle}: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
            await page.close();
        });
    }
});

// The page's links to each method lead to a run of that method.
pageTest("the links to each method lead to a run of it", async (run) => {
    const { page } = await run.open();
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
        run.check(method === expected && said.includes(words[expected]), `the link for ${method} leads to a run of ${expected}`);
        methodsLinked.add(method);
    }
    run.check(methodsLinked.size === Object.keys(words).length, `the page links a run of each of ${Object.keys(words).length} methods`);
    await page.close();
});

// libstdc++ in the player: on a list it makes three reversals, and its
// steps are those of a native build of the same recorder with g++ 12 and
// libstdc++ 12, replayed here from the native program's own steps.
pageTest("libstdc++ in the player: its steps are native g++ 12's", async (run) => {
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
    run.check(native.status === 0 && line !== undefined && nativeStates.length > 0, `${libstdcxxNative} ran on "${text}": ${native.error?.message ?? `status ${native.status}`}${native.stderr ? `, ${native.stderr}` : ""}`);
    const { page, problems } = await run.open(`?text=${text}&middle=3&container=list&library=libstdc%2B%2B`);
    await page.waitForSelector("#explorer-results:not([hidden])");
    const shown = await readList(page, "#steps");
    const summary = await page.textContent("#summary");
    const method = await page.textContent("#method");
    run.check(
        shown.library === "libstdc++" && summary.includes("three reversals") && method.includes("std::__reverse"),
        `?library=libstdc++ on a list: ${shown.library}'s steps, by ${JSON.stringify(summary)}; the method names std::__reverse: ${method.includes("std::__reverse")}`
    );
    run.check(
        JSON.stringify(shown.states) === JSON.stringify(nativeStates),
        `libstdc++'s steps are native g++ 12's: ${JSON.stringify(shown.states)} against ${JSON.stringify(nativeStates)}`
    );
    const without = unsourced(shown);
    run.check(without.length === 0, `every libstdc++ step names its line in bits/stl_algo.h${without.length ? `: not ${without.join("; ")}` : ""}`);
    run.check(problems.length === 0, `libstdc++ in the player: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);

    // The control: the list and the address follow it, and the other
    // library's run moves beside the player.
    await page.selectOption("#library", "libc++");
    const after = { chosen: await readList(page, "#steps"), other: await readList(page, otherSteps("libstdc++")) };
    const address = new URL(page.url()).searchParams.get("library");
    run.check(
        after.chosen.library === "libc++" && after.other.library === "libstdc++" && address === "libc++" && JSON.stringify(after.other.states) === JSON.stringify(nativeStates),
        `choosing libc++: #steps of ${after.chosen.library}, libstdc++'s section's steps of ${after.other.library}, ?library=${address}`
    );
    await page.close();
});

// libstdc++'s own words for its three reversals on a list, with the
// function that makes each, std::__reverse, set as code.
pageTest("libstdc++'s sentences on a list name its three reversals", async (run) => {
    const { page } = await run.open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B");
    await page.waitForSelector("#explorer-results:not([hidden])");
    const said = await page.$eval("#method", (box) => ({
        text: box.textContent,
        code: Array.from(box.querySelectorAll("code"), (name) => name.textContent),
    }));
    const named = [/reverses the first group with std::__reverse, then the second/, /instead of a third std::__reverse of the whole range/, /Together these reverse the whole range/];
    run.check(
        named.every((words) => words.test(said.text)) && said.code.includes("std::__reverse"),
        `libstdc++'s sentences on a list name the three reversals: ${JSON.stringify(said.text)}, code ${JSON.stringify(said.code)}`
    );
    await page.close();
});

// What stands below the first view is drawn after the frame that shows
// the player: until then the chart, every library's steps and what the
// page says of each library's run below the player say they are updating,
// while the player already holds the last text; once drawn they are the
// last text's, however many keystrokes came before that frame.
const drawnAfterKeystroke = [
    "#cost",
    ...libraryNames
        .filter((name) => name !== "libc++")
        .flatMap((name) => ["summary", "method", "steps"].map((part) => `${otherSection(name)} .other-${part}`)),
    ...["steps", "summary", "method", "counts", "before", "after", "returned", "restored", "copied", "subrange"].map((id) => `#${id}`),
];
pageTest("two keystrokes in one frame: the player at once, the rest drawn for the last text", async (run) => {
    const { page } = await run.open("?text=abcdefgh&middle=2");
    await page.waitForSelector("#explorer-results:not([hidden])");
    await drawnBelow(page, "#cost");
    const busy = await page.evaluate((boxes) => {
        const text = document.getElementById("text");
        for (const value of ["abcdefghijk", "abc"]) {
            text.value = value;
            text.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText" }));
        }
        const stage = Array.from(document.querySelectorAll("#stage .cell:not(.past-end) .character"), (cell) => cell.textContent).join("");
        return { stage, ...Object.fromEntries(boxes.map((box) => [box, document.querySelector(box).getAttribute("aria-busy")])) };
    }, drawnAfterKeystroke);
    await drawnBelow(page, "#cost");
    const chart = await page.$eval("#cost", (box) => ({
        rows: box.querySelectorAll("tbody tr").length,
        bound: box.querySelector(".cost-plot .cost-bound")?.dataset.bound,
    }));
    const other = await readList(page, otherSteps("libstdc++"));
    const expected = libstdcxxReference(["a", "b", "c"], 2, "vector", "char").states;
    const chosen = await readList(page, "#steps");
    const chosenExpected = reference(["a", "b", "c"], 2, "vector", "char").states;
    const summary = await page.textContent("#summary");
    const after = await page.$$eval("#after .cell:not(.past-end) .character", (cells) => cells.map((cell) => cell.textContent).join(""));
    // The table, kept from the text before and cut to the new one's
    // rows, is the table that a page opened at abc draws.
    const tableOf = (shown) => shown.$eval("#cost table", (table) => table.innerHTML);
    const typed = await tableOf(page);
    const fresh = await run.open("?text=abc&middle=2");
    await fresh.page.waitForSelector("#explorer-results:not([hidden])");
    await drawnBelow(fresh.page, "#cost");
    const opened = await tableOf(fresh.page);
    await fresh.page.close();
    run.check(
        busy.stage === "abc" && drawnAfterKeystroke.every((box) => busy[box] === "true") && chart.rows === 4 && chart.bound === "3" &&
            JSON.stringify(other.states) === JSON.stringify(expected) && typed === opened &&
            JSON.stringify(chosen.states) === JSON.stringify(chosenExpected) && summary.includes("“abc” into “cab”") && after === "cab",
        `after two keystrokes in one frame, the player shows ${JSON.stringify(busy.stage)} at once, and what stands below it says it is updating (${JSON.stringify(busy)}), then shows the last text, abc: ` +
            `the chart's table has ${chart.rows} rows and its bound is ${chart.bound}, ${typed === opened ? "as" : "unlike"} the table of a page opened at abc; ` +
            `libstdc++'s states ${JSON.stringify(other.states)}, its module's ${JSON.stringify(expected)}; libc++'s ${JSON.stringify(chosen.states)}, its module's ${JSON.stringify(chosenExpected)}; ` +
            `the summary ${JSON.stringify(summary)}; after, ${JSON.stringify(after)}`
    );
    await page.close();
});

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
    pageTest(`${query}: #${id} ${has ? `says ${JSON.stringify(has)}` : `does not say ${JSON.stringify(lacks)}`}`, async (run) => {
        const { page, problems } = await run.open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const text = await page.textContent(`#${id}`);
        run.check(
            (has === undefined || text.includes(has)) && (lacks === undefined || !text.includes(lacks)),
            `${query}: #${id} ${has ? `says ${JSON.stringify(has)}` : `does not say ${JSON.stringify(lacks)}`}${problems.length ? `; ${problems.join("; ")}` : ""}`
        );
        await page.close();
    });
}

// The learner's text as it is: runs of spaces kept, right-to-left text
// isolated inside its quotes.
pageTest("the learner's text as it is: spaces kept, right-to-left isolated", async (run) => {
    const { page } = await run.open(`?${new URLSearchParams({ text: "ab   cd שלום", middle: "2" })}`);
    await page.waitForSelector("#explorer-results:not([hidden])");
    const copied = await page.$eval("#copied", (element) => {
        const inner = element.querySelector("bdi");
        return { text: inner?.textContent, whiteSpace: inner ? getComputedStyle(inner).whiteSpace : "" };
    });
    run.check(copied.text === " space  space  space cd space שלוםab", `rotate_copy's text is isolated in a <bdi>, each space named: ${JSON.stringify(copied.text)}`);
    run.check(["pre", "pre-wrap", "break-spaces"].includes(copied.whiteSpace), `runs of spaces are kept (white-space: ${copied.whiteSpace})`);
    await page.close();
});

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
    pageTest(`${JSON.stringify(text)} at ${middle}: every code point visible, distinct states distinct`, async (run) => {
        const query = `?${new URLSearchParams({ text, middle: String(middle) })}`;
        const { page } = await run.open(query);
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
        run.check(faults.length === 0, `${query}: every code point visible, distinct states distinct${faults.length ? `: ${faults.join("; ")}` : ""}`);
        await page.close();
    });
}

// Each step's lines in this engine: explorer.wasm, run in the page
// through explorer_module.js with its line table, gives every step of a
// run of each of libc++'s methods the frames that Node.js gives the same
// run here; and stackOffsets() reads from this engine's own stack text,
// taken at each step, the module offsets that it reads from V8's.
pageTest("each step's lines from this engine's stack are Node.js's", async (run) => {
    const { loadExplorer, stackOffsets } = await import("../../web/page/explorer_module.js");
    const { runStacks } = await import("../explorer_stacks.mjs");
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
    const { page, problems } = await run.open();
    await page.waitForSelector("#explorer-results:not([hidden])");
    const inPage = await page.evaluate(async (runs) => {
        const { loadExplorer } = await import("./explorer_module.js");
        const { runStacks: run } = await import("./__test/explorer_stacks.mjs");
        const { wasiWithStreams } = await import("./wasi_functions.js");
        const bytes = new Uint8Array(await (await fetch("explorer.wasm")).arrayBuffer());
        const lines = await (await fetch("explorer.lines.json")).json();
        return run(runs, bytes, lines, () => wasiWithStreams().wasi, loadExplorer);
    }, lineRuns);
    lineRuns.forEach((lineRun, index) => {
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
        run.check(faults.length === 0, `${JSON.stringify(lineRun)}: ${node.frames.length} steps, each with Node.js's frames, from ${engine}'s stack (${JSON.stringify(frame.trim())})${faults.length ? `: ${faults.join("; ")}` : ""}`);
    });
    run.check(problems.length === 0, `the lines' page: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await page.close();
});
