// The page served with one of its files damaged, missing or cut short, in a
// headless browser, Chromium or Firefox (browser_engines.mjs): each damaged
// file costs only its own part of the page. A library's module that does not
// come or cannot be used leaves the other library running and is named, in
// plain words, beside the library field; a line table that cannot be used
// costs only the lines, a quoted source only its pane; a missing script is
// named itself. In every case the program runs, no box stays aria-busy, and
// no raw script error reaches the page.
//
//   node browser_damaged.mjs <node_modules> <site> <chromium|firefox> <browser>
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { engines, launchOrSay } from "./browser_engines.mjs";
import { serveSite, types } from "./site_server.mjs";

const [modules, site, engine, browserPath] = process.argv.slice(2);
if (!browserPath || !engines.includes(engine)) {
    console.error("usage: node browser_damaged.mjs <node_modules> <site> <chromium|firefox> <browser>");
    process.exit(2);
}

const failures = [];
function check(condition, what) {
    console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
    if (!condition) {
        failures.push(what);
    }
}

// A page whose script never returns answers nothing: each wait on it is
// given up after a while, so that the case fails and the test goes on.
const within = (ms, promise, what) =>
    Promise.race([promise, new Promise((resolve, reject) => setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms))]);

const siteFile = (name) => readFile(join(site, name));
const json = async (name) => JSON.parse(await siteFile(name));
const withField = (value, field, replacement) => Buffer.from(JSON.stringify({ ...value, [field]: replacement }));
const without = (value, field) => {
    const { [field]: _, ...rest } = value;
    return Buffer.from(JSON.stringify(rest));
};
const [libcxxWasm, libcxxLines, libstdcxxLines, libcxxSource] = await Promise.all([
    siteFile("explorer.wasm"),
    json("explorer.lines.json"),
    json("explorer_libstdcxx.lines.json"),
    json("source-libcxx.json"),
]);
// A module that validates but imports a function that the page's WASI does
// not give: wasi_snapshot_preview1.nothing, of type () -> ().
const importName = (text) => [text.length, ...Buffer.from(text)];
const importsNothing = Buffer.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
    0x02, 2 + 22 + 1 + 7 + 2, 0x01, ...importName("wasi_snapshot_preview1"), ...importName("nothing"), 0x00, 0x00,
]);

const wasm = types[".wasm"];
const libcxx = "libc++ 19";
const libstdcxx = "libstdc++ 12";
// file: what is served damaged; body: what is served for it, or none for a
// 404. runs: the libraries whose explorer must run, none where the
// explorer's fields are switched off; says: [box, words it must hold].
const cases = [
    {
        what: "explorer.wasm cut just after a section's id (83 bytes)",
        file: "explorer.wasm",
        body: { type: wasm, bytes: libcxxWasm.subarray(0, 83) },
        runs: ["libstdc++"],
        says: ["#library-note", `${libcxx}'s part of the explorer cannot run here: explorer.wasm arrived, but this browser cannot compile it: the file is damaged`],
    },
    {
        what: "explorer.wasm cut just after the code section's id (575 bytes)",
        file: "explorer.wasm",
        body: { type: wasm, bytes: libcxxWasm.subarray(0, 575) },
        runs: ["libstdc++"],
        says: ["#library-note", `${libcxx}'s part of the explorer cannot run here: explorer.wasm arrived, but this browser cannot compile it: the file is damaged`],
    },
    {
        what: "explorer_libstdcxx.wasm missing",
        file: "explorer_libstdcxx.wasm",
        runs: ["libc++"],
        says: ["#library-note", `${libstdcxx}'s part of the explorer cannot run here: explorer_libstdcxx.wasm could not be loaded: the server answered 404`],
    },
    {
        what: "explorer.wasm missing",
        file: "explorer.wasm",
        runs: ["libstdc++"],
        says: ["#library-note", `${libcxx}'s part of the explorer cannot run here: explorer.wasm could not be loaded: the server answered 404`],
    },
    {
        what: "explorer_libstdcxx.wasm asking for a function the page does not give",
        file: "explorer_libstdcxx.wasm",
        body: { type: wasm, bytes: importsNothing },
        runs: ["libc++"],
        says: ["#library-note", `${libstdcxx}'s part of the explorer cannot run here: explorer_libstdcxx.wasm does not fit this page`],
    },
    {
        what: 'explorer_libstdcxx.lines.json with "calls": null',
        file: "explorer_libstdcxx.lines.json",
        body: { type: types[".json"], bytes: withField(libstdcxxLines, "calls", null) },
        runs: ["libc++", "libstdc++"],
        says: ["#lines-note", `The lines of ${libstdcxx}'s own source that made each of its steps are not available here: explorer_libstdcxx.lines.json is not a line table that this page can use: it holds no calls`],
    },
    {
        what: 'explorer.lines.json, the chosen library\'s, with "calls": null',
        file: "explorer.lines.json",
        body: { type: types[".json"], bytes: withField(libcxxLines, "calls", null) },
        runs: ["libc++", "libstdc++"],
        says: ["#lines-note", `The lines of ${libcxx}'s own source that made each of its steps are not available here: explorer.lines.json is not a line table that this page can use: it holds no calls`],
    },
    ...["files", "package"].map((field) => ({
        what: `source-libcxx.json without ${field}`,
        file: "source-libcxx.json",
        body: { type: types[".json"], bytes: without(libcxxSource, field) },
        runs: ["libc++", "libstdc++"],
        says: ["#source-panes > div:not([hidden])", `The source of ${libcxx}'s std::rotate cannot be shown here: source-libcxx.json is not a quoted source that this page can use`],
    })),
    ...["sentences_libstdcxx.js", "cost_chart.js"].map((file) => ({
        what: `${file} missing`,
        file,
        runs: [],
        says: ["#explorer-error", `The explorer cannot run, so its fields are switched off. ${file} could not be loaded: the server answered 404`],
    })),
];

// The boxes the page fills a frame after the player, busy until then.
const belowBoxes = ["steps", "source-panes", "explorer-error", "other-summary", "other-method", "other-steps", "figures", "cost"];
// What a script's own error says, in either engine, where a plain sentence should stand.
const rawError = /TypeError|ReferenceError|Cannot read propert|can't access property|is not a function|is (null|undefined)\b|has no properties/;

console.log(`In ${engine}, ${browserPath}`);
const { server, origin } = await serveSite(site);
const browser = await launchOrSay(engine, modules, browserPath);
try {
    for (const { what, file, body, runs, says } of cases) {
        const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
        const problems = [];
        // Firefox reports the missing script itself as the page's error
        // (its module "blocked because of a disallowed MIME type"): that one
        // is the damage, not a fault of the page's.
        page.on("pageerror", (error) => {
            if (!error.message.includes(`${origin}/${file}`)) {
                problems.push(`page error: ${error.message}`);
            }
        });
        await page.route(`**/${file}`, (route) =>
            body ? route.fulfill({ status: 200, contentType: body.type, body: body.bytes }) : route.fulfill({ status: 404, body: "" })
        );
        const faults = [];
        const started = Date.now();
        try {
            await within(20000, page.goto(`${origin}/`), "the page's load");
            // Drawn: the explorer's results and each box below them, or
            // the explorer's fields switched off with the reason.
            await within(
                15000,
                page.waitForFunction(
                    ([boxes, inert]) =>
                        document.getElementById("output").dataset.exitStatus !== undefined &&
                        (inert
                            ? document.getElementById("explorer-error").textContent !== ""
                            : !document.getElementById("explorer-results").hidden &&
                              boxes.every((id) => document.getElementById(id).getAttribute("aria-busy") === "false") &&
                              document.querySelector("#source-panes > div:not([hidden])")?.childElementCount > 0),
                    [belowBoxes, runs.length === 0],
                    { timeout: 15000 }
                ),
                "the explorer's drawing"
            ).catch((error) => faults.push(error.message.split("\n")[0]));
            const seen = await within(
                5000,
                page.evaluate(
                    ([boxes, box]) => {
                        const byId = (id) => document.getElementById(id);
                        const shown = (element) => (element && !element.hidden ? element.textContent : "");
                        return {
                            exitStatus: byId("output").dataset.exitStatus ?? null,
                            said: shown(document.querySelector(box)),
                            messages: ["#alert", "#explorer-error", "#library-note", "#lines-note", "#source-panes .note"]
                                .flatMap((selector) => [...document.querySelectorAll(selector)].map((element) => element.textContent))
                                .join(" "),
                            alert: byId("alert").textContent,
                            busy: boxes.filter((id) => byId(id).getAttribute("aria-busy") === "true"),
                            textDisabled: byId("text").disabled,
                            disabledLibraries: [...byId("library").options].filter((option) => option.disabled).map((option) => option.value),
                            chosen: byId("library").value,
                            chosenName: byId("chosen-name").textContent,
                            steps: byId("steps").children.length,
                            other: byId("other").hidden ? null : { name: byId("other-name").textContent, steps: byId("other-steps").children.length },
                            figureColumns: byId("figures").tHead?.rows[0]?.cells.length ?? 0,
                            chartLines: byId("cost").querySelectorAll("svg polyline").length,
                        };
                    },
                    [belowBoxes, says[0]]
                ),
                "reading the page"
            );
            if (seen.exitStatus !== "0") {
                faults.push(`the program did not run (exit status ${seen.exitStatus})`);
            }
            if (!seen.said.includes(says[1])) {
                faults.push(`${says[0]} says ${JSON.stringify(seen.said)}`);
            }
            if (rawError.test(seen.messages)) {
                faults.push(`a script's error reaches the page: ${JSON.stringify(seen.messages)}`);
            }
            if (seen.alert !== "") {
                faults.push(`the alert says ${JSON.stringify(seen.alert)}`);
            }
            if (seen.busy.length > 0) {
                faults.push(`${seen.busy.map((id) => `#${id}`).join(", ")} still aria-busy`);
            }
            if (runs.length === 0) {
                if (!seen.textDisabled) {
                    faults.push("the explorer's fields are still on");
                }
            } else {
                const missing = ["libc++", "libstdc++"].filter((name) => !runs.includes(name));
                const names = { "libc++": libcxx, "libstdc++": libstdcxx };
                if (seen.textDisabled) {
                    faults.push("the explorer's fields are switched off");
                }
                if (JSON.stringify(seen.disabledLibraries) !== JSON.stringify(missing)) {
                    faults.push(`the library field offers all but ${JSON.stringify(seen.disabledLibraries)}, not all but ${JSON.stringify(missing)}`);
                }
                if (seen.chosen !== runs[0] || seen.chosenName !== names[runs[0]] || seen.steps === 0) {
                    faults.push(`the player shows ${seen.chosenName} (${seen.chosen}), ${seen.steps} steps, not ${names[runs[0]]}'s steps`);
                }
                const other = runs[1] ? { name: names[runs[1]] } : null;
                if (other ? seen.other?.name !== other.name || seen.other.steps === 0 : seen.other !== null) {
                    faults.push(`the other library's run: ${JSON.stringify(seen.other)}, not ${other ? `${other.name}'s steps` : "hidden"}`);
                }
                // A column of the figures' names, one per library, the bound's.
                if (seen.figureColumns !== runs.length + 2 || seen.chartLines !== 2 * runs.length) {
                    faults.push(`the figures have ${seen.figureColumns} columns and the chart ${seen.chartLines} lines, for ${runs.length} libraries in two panels`);
                }
            }
        } catch (error) {
            faults.push(error.message.split("\n")[0]);
        }
        if (problems.length > 0) {
            faults.push(problems.join("; "));
        }
        check(faults.length === 0, `${what}: ${runs.length === 0 ? "the explorer is off" : `${runs.join(" and ")} ${runs.length === 1 ? "runs" : "run"}`}, ` +
            `and ${says[0]} says so, in ${((Date.now() - started) / 1000).toFixed(1)} s${faults.length ? `: ${faults.join("; ")}` : ""}`);
        await within(5000, page.close(), "closing the page").catch(() => {});
    }
} finally {
    await within(10000, browser.close(), "closing the browser").catch((error) => console.log(error.message));
    server.close();
}

console.log(failures.length === 0 ? "The damaged page passed every check." : `${failures.length} checks failed.`);
process.exit(failures.length === 0 ? 0 : 1);
