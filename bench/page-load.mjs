// Measures how quick the page is, as a learner meets it, against a static
// page in the same run: a page that holds the program's 28 bytes in a <pre>
// and nothing else, served by the same server. Each round loads the static
// page and each site's page cold (a fresh browser context, so an empty
// cache), in an order that turns round from one round to the next, on two
// networks: loopback as it is, and a slow 4G profile (150 ms round trip,
// 1.6 Mbit/s down, 750 kbit/s up, through Chromium's own network emulation)
// with every answer gzipped. It prints medians, interquartile ranges and
// extremes, then each goal, met or not met:
//
//   - the program's output painted (the presentation of the frame that
//     first shows it, from element timing) within 2x the static page's
//     first contentful paint on loopback, with the output in the page's
//     first paint in at least 90% of the loopback loads, and within 3.4x
//     on slow 4G;
//   - a keystroke that makes the explorer's text 64 code points, with each
//     library in the player: from its keydown to the presentation of the
//     frame with the new cells within 16.7 ms in Chromium, and to that
//     frame done (its style, layout and paint) within 16.7 ms in Firefox,
//     on loopback, in Firefox from a tab of its own for each load;
//   - navigation to the program's exit status shown, at most 3x the static
//     page's load (its load event) on loopback, and at most 4x on slow 4G;
//   - one explorer run of 64 code points, from the input event through the
//     handler to style and layout done (a forced layout), within one frame
//     of 16.7 ms (loopback loads only; the first run of each load, which
//     also compiles the handler, is left out); the time on to the chart
//     and the other library's steps, which the page draws below the first
//     view a frame later, is printed beside it;
//   - the program's module first: no explorer module (explorer.wasm, and
//     libstdc++'s once the page loads it) asked for before the exit status
//     is shown, in any loopback load;
//   - rotate_demo.wasm at most 155,000 bytes;
//   - every file of the site but the licences at most 110,000 bytes gzipped
//     (zlib's default level, as the server sends them), each file on its own.
//
// First paint (first-contentful-paint), the moment the last file had
// arrived and when the first explorer module was asked for are printed
// beside them, to read where the time goes. bench/explorer-modules.mjs
// measures the explorer's modules themselves.
//
//   node bench/page-load.mjs [--rounds <n>] [--keystrokes] [<site>...]
//
// --keystrokes measures the keystroke alone, in both engines, each round a
// load of its own of each site (no loads timed, no other goal), for the
// quick runs of a change to what a keystroke draws.
//
// <site> defaults to build/wasm32-wasi/site, which cmake --workflow --preset
// wasm32-wasi builds; with several, each is measured in the same rounds
// (a build before and after a change, side by side). playwright-core and
// puppeteer-core come from the build's node_modules beside the first site,
// Chromium and Firefox from the system (Debian: apt-get install chromium
// firefox-esr; CHROMIUM and FIREFOX name others). The figures are for reading:
// it exits non-zero only when something could not be measured, never on a
// figure, so CI runs it as a smoke run with few rounds.
import { access, readFile, stat } from "node:fs/promises";
import { loadavg } from "node:os";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { launchOrSay } from "../tests/browser/engines.mjs";
import { serveSite, types } from "../tests/site_server.mjs";
import { filesOf, median, quantile } from "./stats.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const chromiumPath = process.env.CHROMIUM ?? "/usr/bin/chromium";
const firefoxPath = process.env.FIREFOX ?? "/usr/bin/firefox";

function die(message) {
    console.error(`page-load.mjs: ${message}`);
    process.exit(2);
}

let rounds = 21;
let keystrokesOnly = false;
const usage = "usage: node bench/page-load.mjs [--rounds <n>] [--keystrokes] [<site>...]";
const sites = [];
for (let index = 2; index < process.argv.length; index++) {
    const argument = process.argv[index];
    if (argument === "--rounds") {
        rounds = Number(process.argv[++index]);
        if (!Number.isInteger(rounds) || rounds < 3) {
            die(`--rounds takes a whole number of at least 3, not ${process.argv[index]}`);
        }
    } else if (argument === "--keystrokes") {
        keystrokesOnly = true;
    } else if (argument.startsWith("-")) {
        die(`unknown option ${argument}; ${usage}`);
    } else {
        sites.push(resolve(argument));
    }
}
if (sites.length === 0) {
    sites.push(join(root, "build/wasm32-wasi/site"));
}
for (const site of sites) {
    await access(join(site, "index.html")).catch(() =>
        die(`${site}/index.html is missing: build the page with cmake --workflow --preset wasm32-wasi, or name its folder`)
    );
}
const modules = join(sites[0], "..", "node", "node_modules");
await access(join(modules, "playwright-core")).catch(() =>
    die(`playwright-core is missing from ${modules}: the wasm32-wasi build installs it`)
);
await access(chromiumPath).catch(() => die(`${chromiumPath} is missing: install Chromium (Debian: apt-get install chromium) or set CHROMIUM`));
await access(firefoxPath).catch(() => die(`${firefoxPath} is missing: install Firefox (Debian: apt-get install firefox-esr) or set FIREFOX`));
await access(join(modules, "puppeteer-core")).catch(() => die(`puppeteer-core, which drives Firefox, is missing from ${modules}: the wasm32-wasi build installs it`));
const { chromium } = await import(pathToFileURL(join(modules, "playwright-core", "index.mjs")));

const staticPage = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>rotate_demo</title>
</head>
<body>
<pre>helloworld
rotate
worldhello</pre>
</body>
</html>
`;
const answer = async (path) => (path === "/static.html" ? { type: types[".html"], body: staticPage } : undefined);

const networks = {
    loopback: { gzip: false, conditions: null },
    "slow 4G, gzip": {
        gzip: true,
        conditions: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
    },
};
const labels = sites.map((site) => relative(root, site) || ".");
const servers = {};
for (const [network, { gzip }] of Object.entries(networks)) {
    servers[network] = await Promise.all(sites.map((site) => serveSite(site, answer, { gzip })));
}

const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const firefox = await launchOrSay("firefox", modules, firefoxPath);

// 64 code points, another text for each run, so that every run records
// afresh; the slider is moved to 16 first, where libc++ takes 80 steps.
const explorerText = (run) => {
    const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    return letters.slice(run % 64) + letters.slice(0, run % 64);
};
const explorerRuns = 6;

// A keystroke as a learner makes one: a real key press, through the
// browser's input and its text editing, that makes the text 64 code points
// long, with each library in the player. Each run starts from another text
// of 63, with the caret at its end, and presses a letter that it lacks.
const keystrokeRuns = 5;
const keystrokeText = (run) => {
    const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
    const key = letters[run % 26];
    const rest = letters.replace(key, "");
    return { prefix: rest.slice(run % 63) + rest.slice(0, run % 63), key };
};

// Measured in the page, from the keydown's own time stamp: the frame done,
// the moment a task queued from the next animation frame runs, after that
// frame's style, layout and paint on the main thread; and, where the engine
// has element timing (Chromium), the presentation of that frame, from a
// probe of one character put at the corner of the view at the keydown,
// which is first painted in the frame that holds the keystroke's new cells.
// The page's own work of a frame later is queued after the frame done.
async function keystrokes(tab, presentation) {
    const figures = {};
    for (const library of ["libc++", "libstdc++"]) {
        await tab.evaluate((name) => {
            const select = document.getElementById("library");
            select.value = name;
            select.dispatchEvent(new Event("change", { bubbles: true }));
        }, library);
        for (let run = 0; run <= keystrokeRuns; run++) {
            const { prefix, key } = keystrokeText(run);
            await tab.evaluate(
                async ([text, id, probe]) => {
                    const field = document.getElementById("text");
                    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
                    const settled = async () => {
                        do {
                            await frame();
                        } while (document.getElementById("cost").getAttribute("aria-busy") === "true");
                        await frame();
                    };
                    document.querySelectorAll("[data-page-load-probe]").forEach((old) => old.remove());
                    field.value = text;
                    field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText" }));
                    await settled();
                    field.focus();
                    field.setSelectionRange(text.length, text.length);
                    await settled();
                    globalThis.keystrokePainted ??= {};
                    if (probe && !globalThis.keystrokeObserver) {
                        globalThis.keystrokeObserver = new PerformanceObserver((list) => {
                            for (const entry of list.getEntries()) {
                                globalThis.keystrokePainted[entry.identifier] ??= entry.renderTime;
                            }
                        });
                        globalThis.keystrokeObserver.observe({ type: "element" });
                    }
                    const times = (globalThis.keystrokeTimes = { id });
                    addEventListener(
                        "keydown",
                        (event) => {
                            times.down = event.timeStamp;
                            if (probe) {
                                const mark = document.createElement("span");
                                mark.textContent = ".";
                                mark.dataset.pageLoadProbe = "";
                                mark.setAttribute("elementtiming", id);
                                Object.assign(mark.style, { position: "fixed", top: "0", left: "0", fontSize: "8px" });
                                document.body.append(mark);
                            }
                            requestAnimationFrame(() =>
                                setTimeout(() => {
                                    times.done = performance.now();
                                }, 0)
                            );
                        },
                        { once: true, capture: true }
                    );
                },
                [prefix, `keystroke-${library}-${run}`, presentation]
            );
            await tab.keyboard.press(key);
            const seen = await tab.evaluate(async (probe) => {
                const times = globalThis.keystrokeTimes;
                const deadline = performance.now() + 10000;
                while (
                    (times.done === undefined || (probe && globalThis.keystrokePainted[times.id] === undefined)) &&
                    performance.now() < deadline
                ) {
                    await new Promise((done) => setTimeout(done, 10));
                }
                const presented = globalThis.keystrokePainted[times.id];
                return {
                    value: document.getElementById("text").value,
                    library: document.getElementById("steps").dataset.library,
                    done: times.done - times.down,
                    presented: presented === undefined ? undefined : presented - times.down,
                };
            }, presentation);
            if (seen.value !== prefix + key || seen.library !== library || Number.isNaN(seen.done) || (presentation && seen.presented === undefined)) {
                throw new Error(
                    `a keystroke could not be measured with ${library}: the field holds ${JSON.stringify(seen.value)} (${JSON.stringify(prefix + key)} was typed), ` +
                        `the steps are ${seen.library}'s, the frame done ${seen.done} ms and presented ${seen.presented} ms after the keydown`
                );
            }
            // The first run of each library also compiles the code that it runs.
            if (run > 0) {
                (figures[`${library}, frame done`] ??= []).push(seen.done);
                if (presentation) {
                    (figures[`${library}, presented`] ??= []).push(seen.presented);
                }
            }
        }
    }
    return figures;
}
const shownMessage = "page-load.mjs: the exit status or an alert is shown";

async function load(network, origin, page) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
        const tab = await context.newPage();
        // A script error or an alert ends the load at once, with its text,
        // instead of a wait for an exit status that will not come.
        const failed = new Promise((_, reject) => {
            tab.on("pageerror", (error) => reject(new Error(`a script failed on ${origin}/${page}: ${error.message}`)));
        });
        failed.catch(() => {});
        const { conditions } = networks[network];
        if (conditions) {
            const session = await context.newCDPSession(tab);
            await session.send("Network.enable");
            await session.send("Network.emulateNetworkConditions", conditions);
        }
        // The page says when the exit status or an alert is shown on its
        // console, which is all that the benchmark asks of it until then:
        // a tab.waitForFunction() would first evaluate Playwright's own
        // script of some hundred kilobytes in the page, about 10 ms of its
        // main thread, while the page may still be on its way to the output.
        const told = tab.waitForEvent("console", {
            predicate: (message) => message.text() === shownMessage,
            timeout: 60000,
        });
        told.catch(() => {}); // the static page has no exit status to tell
        // The frame that first shows the output: element timing gives the
        // presentation time of the frame that first paints an element's
        // text, but only for its first text, which on a page that paints
        // its box before the program has run is the box's placeholder. So
        // the moment the output is written, before the page is next
        // rendered, a probe of one character is put at the corner of the
        // view, with an elementtiming of its own: it is first painted in the
        // frame that first shows the output. Where the output is in the
        // page's first paint, the probe's time is the page's first
        // contentful paint, and #output's own element timing (its
        // elementtiming="output") is too.
        await tab.addInitScript((message) => {
            globalThis.elementsPainted = {};
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) {
                    globalThis.elementsPainted[entry.identifier] ??= entry.renderTime;
                }
            }).observe({ type: "element", buffered: true });
            new MutationObserver((_, observer) => {
                if (document.getElementById("output")?.dataset.exitStatus !== undefined) {
                    globalThis.exitStatusShownAt = performance.now();
                    const probe = document.createElement("span");
                    probe.textContent = ".";
                    probe.setAttribute("elementtiming", "page-load-probe");
                    Object.assign(probe.style, { position: "fixed", top: "0", left: "0", fontSize: "8px" });
                    document.body.append(probe);
                } else if (!document.getElementById("alert")?.textContent) {
                    return;
                }
                observer.disconnect();
                console.debug(message);
            }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
        }, shownMessage);
        await tab.goto(`${origin}/${page}`, { waitUntil: "load", timeout: 60000 });
        if (page !== "static.html") {
            await Promise.race([told, failed]);
            const alert = await tab.evaluate(() => document.getElementById("alert")?.textContent);
            if (alert) {
                throw new Error(`${origin}/${page} shows an alert: ${alert}`);
            }
        }
        // The load event ends, and first paint is recorded, a moment after load.
        await tab.waitForFunction(
            () =>
                performance.getEntriesByType("navigation")[0]?.loadEventEnd > 0 &&
                performance.getEntriesByName("first-contentful-paint").length > 0,
            null,
            { timeout: 60000 }
        );
        if (page !== "static.html") {
            await tab.waitForFunction(() => globalThis.elementsPainted["page-load-probe"] !== undefined, null, { timeout: 60000 });
        }
        const times = await tab.evaluate(() => ({
            outputPainted: globalThis.elementsPainted["page-load-probe"],
            outputBoxPainted: globalThis.elementsPainted.output,
            load: performance.getEntriesByType("navigation")[0].loadEventEnd,
            firstPaint: performance.getEntriesByName("first-contentful-paint")[0].startTime,
            arrived: Math.max(...performance.getEntriesByType("resource").map((entry) => entry.responseEnd), 0),
            exitStatus: globalThis.exitStatusShownAt,
            status: document.getElementById("output")?.dataset.exitStatus,
        }));
        if (page !== "static.html" && times.status !== "0") {
            die(`the program's exit status was ${times.status} on ${origin}/${page}`);
        }
        if (page !== "static.html" && !conditions) {
            await tab.waitForSelector("#explorer-results:not([hidden])", { timeout: 20000 });
            times.explorer = await tab.evaluate(
                async ([texts, middle]) => {
                    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
                    const text = document.getElementById("text");
                    const slider = document.getElementById("middle");
                    // The chart and the other library's steps, below the
                    // first view, are drawn a frame later (until then they
                    // say aria-busy="true"): the time to them, style and
                    // layout included, is told beside the run's.
                    const drawnBelow = () =>
                        new Promise((done) => {
                            const box = document.getElementById("cost");
                            const finish = () => {
                                void document.body.offsetHeight;
                                done();
                            };
                            if (box.getAttribute("aria-busy") !== "true") {
                                return finish();
                            }
                            new MutationObserver((_, observer) => {
                                if (box.getAttribute("aria-busy") !== "true") {
                                    observer.disconnect();
                                    finish();
                                }
                            }).observe(box, { attributes: true, attributeFilter: ["aria-busy"] });
                        });
                    const durations = [];
                    const below = [];
                    text.value = texts[0];
                    text.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText" }));
                    slider.value = String(middle);
                    slider.dispatchEvent(new Event("input", { bubbles: true }));
                    for (const [run, value] of texts.slice(1).entries()) {
                        await frame();
                        performance.mark(`explorer-${run}`);
                        text.value = value;
                        text.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText" }));
                        void document.body.offsetHeight; // style and layout, now
                        durations.push(performance.measure(`explorer-run-${run}`, `explorer-${run}`).duration);
                        await drawnBelow();
                        below.push(performance.measure(`explorer-below-${run}`, `explorer-${run}`).duration);
                    }
                    return { durations, below };
                },
                [Array.from({ length: explorerRuns + 1 }, (_, run) => explorerText(run)), 16]
            );
            const steps = await tab.evaluate(() => document.getElementById("step").max);
            if (steps !== "80") {
                die(`the explorer showed ${steps} steps for 64 code points at middle 16 on ${origin}/${page}, not 80`);
            }
            // The first run also compiled the handler's code: a learner
            // who types meets the later ones.
            times.below = times.explorer.below.slice(1);
            times.explorer = times.explorer.durations.slice(1);
            // Every explorer module that the page has asked for by now,
            // one or two libraries': the first request's start, against
            // the exit status shown.
            times.keystrokes = await keystrokes(tab, true);
            times.explorerModules = await tab.evaluate(() =>
                performance
                    .getEntriesByType("resource")
                    .filter((entry) => /\.wasm$/.test(new URL(entry.name).pathname) && !entry.name.endsWith("/rotate_demo.wasm"))
                    .map((entry) => ({ file: new URL(entry.name).pathname.slice(1), asked: entry.startTime }))
            );
        }
        return times;
    } finally {
        await context.close();
    }
}

// times[network][page], page "static" or a site's index: a list of each figure.
const times = {};
const pages = ["static", ...sites.keys()];
const add = (list, key, value) => (list[key] ??= []).push(...[value].flat());
const modulesSeen = {};
// keys[engine][site's index]: each keystroke figure's list.
const keys = { chromium: {}, firefox: {} };
async function keystrokeLoad(origin, engine = "firefox") {
    const context = engine === "chromium" ? await browser.newContext({ viewport: { width: 1280, height: 800 } }) : null;
    const tab = context ? await context.newPage() : await firefox.newPage({ viewport: { width: 1280, height: 800 } });
    try {
        const failed = [];
        tab.on("pageerror", (error) => failed.push(error.message));
        await tab.goto(`${origin}/index.html?text=${keystrokeText(0).prefix}&middle=16`);
        await tab.waitForSelector("#explorer-results:not([hidden])", { timeout: 20000 });
        const figures = await keystrokes(tab, engine === "chromium");
        if (failed.length > 0) {
            throw new Error(`a script failed on ${origin}/index.html in ${engine}: ${failed.join("; ")}`);
        }
        return figures;
    } finally {
        await (context ?? tab).close();
    }
}
let failure;
try {
    for (const network of keystrokesOnly ? [] : Object.keys(networks)) {
        times[network] = Object.fromEntries(pages.map((page) => [page, {}]));
        // One load of each to warm the browser and the servers, not counted.
        await load(network, servers[network][0].origin, "static.html");
        for (const { origin } of servers[network]) {
            await load(network, origin, "index.html");
        }
        for (let round = 0; round < rounds; round++) {
            const order = pages.map((_, index) => pages[(index + round) % pages.length]);
            for (const page of round % 2 === 0 ? order : order.reverse()) {
                const { origin } = servers[network][page === "static" ? 0 : page];
                const result = await load(network, origin, page === "static" ? "static.html" : "index.html");
                const figures = times[network][page];
                add(figures, "load", result.load);
                add(figures, "first paint", result.firstPaint);
                if (page !== "static") {
                    add(figures, "output painted", result.outputPainted);
                    add(figures, "output in the first paint", result.outputPainted === result.firstPaint ? 1 : 0);
                    add(figures, "exit status", result.exitStatus);
                    add(figures, "last file arrived", result.arrived);
                    if (result.explorer) {
                        add(figures, "explorer run", result.explorer);
                        add(figures, "explorer run, to below the first view drawn", result.below);
                        const first = Math.min(...result.explorerModules.map(({ asked }) => asked));
                        add(figures, "first explorer module asked for", first);
                        add(figures, "explorer modules", result.explorerModules.length);
                        add(figures, "explorer modules before the exit status", first < result.exitStatus ? 1 : 0);
                        modulesSeen[page] = new Set([...(modulesSeen[page] ?? []), ...result.explorerModules.map(({ file }) => file)]);
                        for (const [figure, values] of Object.entries(result.keystrokes)) {
                            add((keys.chromium[page] ??= {}), figure, values);
                        }
                    }
                }
            }
        }
    }
    // The keystroke in Firefox, which has neither Chromium's network
    // emulation nor element timing: the frame done alone, in a new tab for
    // each load, the sites in turn, on loopback.
    // With --keystrokes, Chromium's keystrokes come from loads of their own
    // too, in the same way.
    const engines = keystrokesOnly ? ["chromium", "firefox"] : ["firefox"];
    for (const engine of engines) {
        await keystrokeLoad(servers.loopback[0].origin, engine);
        for (let round = 0; round < rounds; round++) {
            const order = [...sites.keys()].map((_, index, all) => all[(index + round) % all.length]);
            for (const page of round % 2 === 0 ? order : order.reverse()) {
                for (const [figure, values] of Object.entries(await keystrokeLoad(servers.loopback[page].origin, engine))) {
                    add((keys[engine][page] ??= {}), figure, values);
                }
            }
        }
    }
} catch (error) {
    failure = error.message;
} finally {
    await browser.close();
    await firefox.close();
    for (const list of Object.values(servers)) {
        for (const { server } of list) {
            server.close();
        }
    }
}
if (failure) {
    die(failure);
}

// The widest row name: a site's label, then its longest figure's name.
const width = Math.max(34, ...labels.map((label) => label.length + ": first explorer module asked for".length));
const row = (name, values) =>
    `  ${name.padEnd(width)} ${median(values).toFixed(1).padStart(7)} ` +
    `${quantile(values, 0.25).toFixed(1).padStart(7)}–${quantile(values, 0.75).toFixed(1).padEnd(7)} ` +
    `${Math.min(...values).toFixed(1).padStart(7)} ${Math.max(...values).toFixed(1).padStart(7)}`;

console.log(
    `page-load.mjs: ${rounds} rounds, ${keystrokesOnly ? "the keystroke alone, " : ""}each page cold in a fresh context, in turn; ` +
        `${new Date().toISOString().slice(0, 16).replace("T", " ")} UTC, load average ${loadavg()[0].toFixed(1)} at the end`
);
if (!keystrokesOnly) {
    for (const network of Object.keys(networks)) {
        console.log(`\n${network}: ms from the start of navigation`);
        console.log(`  ${"".padEnd(width)} ${"median".padStart(7)} ${"IQR".padStart(15)} ${"min".padStart(7)} ${"max".padStart(7)}`);
        for (const page of pages) {
            const name = page === "static" ? "static page" : labels[page];
            for (const [figure, values] of Object.entries(times[network][page])) {
                if (!["explorer run", "explorer run, to below the first view drawn", "explorer modules", "explorer modules before the exit status", "output in the first paint"].includes(figure)) {
                    console.log(row(`${name}: ${figure}`, values));
                }
            }
        }
    }
    console.log(`\none explorer run of 64 code points, style and layout included, ms (loopback)`);
    for (const page of sites.keys()) {
        console.log(row(labels[page], times.loopback[page]["explorer run"]));
    }
    console.log(`the same runs, to the chart and the other library's steps drawn below the first view (a frame later), ms (loopback)`);
    for (const page of sites.keys()) {
        console.log(row(labels[page], times.loopback[page]["explorer run, to below the first view drawn"]));
    }
}

console.log(`a keystroke that makes the text 64 code points, from the keydown, ms (loopback): presented, in Chromium, and the frame done, in both`);
for (const engine of ["chromium", "firefox"]) {
    for (const page of sites.keys()) {
        for (const [figure, values] of Object.entries(keys[engine][page] ?? {})) {
            console.log(row(`${labels[page]}: ${engine}, ${figure}`, values));
        }
    }
}

const goals = [];
const painted = (network, page) => median(times[network][page]["output painted"]) / median(times[network].static["first paint"]);
goals.push(["output painted / static page's first paint, loopback", 2, (page) => painted("loopback", page), (v) => `${v.toFixed(2)}x`, "≤ 2x"]);
goals.push([
    "loads with the output in the first paint, loopback",
    (share) => share >= 0.9,
    (page) => times.loopback[page]["output in the first paint"].reduce((a, b) => a + b, 0) / rounds,
    (v) => `${Math.round(v * rounds)} of ${rounds}`,
    "≥ 90%",
]);
goals.push(["output painted / static page's first paint, slow 4G", 3.4, (page) => painted("slow 4G, gzip", page), (v) => `${v.toFixed(2)}x`, "≤ 3.4x"]);
for (const library of ["libc++", "libstdc++"]) {
    goals.push([
        `a keystroke, ${library}, Chromium, presented`,
        16.7,
        (page) => median(keys.chromium[page][`${library}, presented`]),
        (v) => `${v.toFixed(1)} ms`,
        "≤ 16.7 ms",
    ]);
}
for (const library of ["libc++", "libstdc++"]) {
    goals.push([
        `a keystroke, ${library}, Firefox, frame done`,
        16.7,
        (page) => median(keys.firefox[page][`${library}, frame done`]),
        (v) => `${v.toFixed(1)} ms`,
        "≤ 16.7 ms",
    ]);
}
const ratio = (network, page) => median(times[network][page]["exit status"]) / median(times[network].static.load);
goals.push(["exit status / static page's load, loopback", 3, (page) => ratio("loopback", page), (v) => `${v.toFixed(2)}x`, "≤ 3x"]);
goals.push(["exit status / static page's load, slow 4G", 4, (page) => ratio("slow 4G, gzip", page), (v) => `${v.toFixed(2)}x`, "≤ 4x"]);
goals.push([
    "one explorer run of 64 code points",
    16.7,
    (page) => median(times.loopback[page]["explorer run"]),
    (v) => `${v.toFixed(1)} ms`,
    "≤ 16.7 ms",
]);
// The program's module comes first, however many explorer modules the page
// loads: no explorer module is asked for before the exit status is shown.
goals.push([
    "loads with an explorer module asked for first",
    0,
    (page) => times.loopback[page]["explorer modules before the exit status"].reduce((a, b) => a + b, 0),
    (v) => `${v} of ${rounds}`,
    "none",
]);
const sizes = await Promise.all(
    sites.map(async (site) => {
        const files = (await filesOf(site)).filter((file) => !/(^|\/)LICENSE[^/]*$/i.test(file));
        const bodies = await Promise.all(files.map((file) => readFile(join(site, file))));
        return {
            program: (await stat(join(site, "rotate_demo.wasm"))).size,
            gzipped: bodies.reduce((total, body) => total + gzipSync(body).length, 0),
            files: files.length,
        };
    })
);
const bytes = (v) => `${v.toLocaleString("en")} B`;
goals.push(["rotate_demo.wasm", 155000, (page) => sizes[page].program, bytes, "≤ 155,000 B"]);
goals.push(["the site but the licences, gzipped", 110000, (page) => sizes[page].gzipped, bytes, "≤ 110,000 B"]);

console.log(`\ngoals${sites.length > 1 ? `, for ${labels.join(" and ")}` : ""}`);
for (const [name, limit, figure, format, goal] of goals.filter(([name]) => !keystrokesOnly || name.startsWith("a keystroke"))) {
    const cells = [...sites.keys()].map((page) => {
        const value = figure(page);
        const met = typeof limit === "function" ? limit(value) : value <= limit;
        return `${format(value)} ${met ? "met" : "not met"}`.padStart(22);
    });
    console.log(`  ${name.padEnd(52)} ${goal.padEnd(12)} ${cells.join(" ")}`);
}
if (!keystrokesOnly) {
    console.log(
        `  (the gzipped total is of ${sizes.map(({ files }) => files).join(" and ")} files; ` +
            "the explorer's median is of every run but the first of each load; the explorer modules asked for: " +
            `${[...sites.keys()].map((page) => [...(modulesSeen[page] ?? [])].sort().join(" and ") || "none").join("; ")})`
    );
}
