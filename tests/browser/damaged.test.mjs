// The page with something it loads damaged, missing or never arriving, or
// a browser without what it needs, in a real browser (setup.mjs): each
// damaged file costs only its own part of the page. A library's module
// that does not come or cannot be used leaves the other library running
// and is named, in plain words, beside the library field; a line table
// that cannot be used costs only the lines, a quoted source only its pane;
// a missing script is named itself. In every case the program runs, no box
// stays aria-busy, and no raw script error reaches the page. A record that
// disagrees with the real container, the program's module missing or slow,
// both explorer modules gone, no JavaScript and no WebAssembly are each
// said plainly.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { methods, recordFields } from "../../web/page/explorer_module.js";
import { types } from "../site_server.mjs";
import { drawnBelow, libraries, libraryNames, origin, pageTest, site, within } from "./setup.mjs";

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
        runs: libraryNames.filter((name) => name !== "libc++"),
        says: ["#library-note", `${libcxx}'s part of the explorer cannot run here: explorer.wasm arrived, but this browser cannot compile it: the file is damaged`],
    },
    {
        what: "explorer.wasm cut just after the code section's id (575 bytes)",
        file: "explorer.wasm",
        body: { type: wasm, bytes: libcxxWasm.subarray(0, 575) },
        runs: libraryNames.filter((name) => name !== "libc++"),
        says: ["#library-note", `${libcxx}'s part of the explorer cannot run here: explorer.wasm arrived, but this browser cannot compile it: the file is damaged`],
    },
    {
        what: "explorer_libstdcxx.wasm missing",
        file: "explorer_libstdcxx.wasm",
        runs: libraryNames.filter((name) => name !== "libstdc++"),
        says: ["#library-note", `${libstdcxx}'s part of the explorer cannot run here: explorer_libstdcxx.wasm could not be loaded: the server answered 404`],
    },
    {
        what: "explorer.wasm missing",
        file: "explorer.wasm",
        runs: libraryNames.filter((name) => name !== "libc++"),
        says: ["#library-note", `${libcxx}'s part of the explorer cannot run here: explorer.wasm could not be loaded: the server answered 404`],
    },
    {
        what: "explorer_libstdcxx.wasm asking for a function the page does not give",
        file: "explorer_libstdcxx.wasm",
        body: { type: wasm, bytes: importsNothing },
        runs: libraryNames.filter((name) => name !== "libstdc++"),
        says: ["#library-note", `${libstdcxx}'s part of the explorer cannot run here: explorer_libstdcxx.wasm does not fit this page`],
    },
    {
        what: 'explorer_libstdcxx.lines.json with "calls": null',
        file: "explorer_libstdcxx.lines.json",
        body: { type: types[".json"], bytes: withField(libstdcxxLines, "calls", null) },
        runs: libraryNames,
        says: ["#lines-note", `The lines of ${libstdcxx}'s own source that made each of its steps are not available here: explorer_libstdcxx.lines.json is not a line table that this page can use: it holds no calls`],
    },
    {
        what: 'explorer.lines.json, the chosen library\'s, with "calls": null',
        file: "explorer.lines.json",
        body: { type: types[".json"], bytes: withField(libcxxLines, "calls", null) },
        runs: libraryNames,
        says: ["#lines-note", `The lines of ${libcxx}'s own source that made each of its steps are not available here: explorer.lines.json is not a line table that this page can use: it holds no calls`],
    },
    ...["files", "package"].map((field) => ({
        what: `source-libcxx.json without ${field}`,
        file: "source-libcxx.json",
        body: { type: types[".json"], bytes: without(libcxxSource, field) },
        runs: libraryNames,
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
// Each CSS selector names every box of its kind: one of each other
// library's parts per library that runs.
const belowBoxes = ["#steps", "#source-panes", "#explorer-error", ".other-library .other-summary", ".other-library .other-method", ".other-library .other-steps", "#figures", "#cost"];
// What a script's own error says, in either engine, where a plain sentence should stand.
const rawError = /TypeError|ReferenceError|Cannot read propert|can't access property|is not a function|is (null|undefined)\b|has no properties/;

for (const { what, file, body, runs, says } of cases) {
    pageTest(what, async (run) => {
        const page = await run.newPage({ viewport: { width: 1280, height: 900 } });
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
                              boxes.every((selector) => {
                                  const all = [...document.querySelectorAll(selector)];
                                  return all.length > 0 && all.every((box) => box.getAttribute("aria-busy") === "false");
                              }) &&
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
                            busy: boxes.filter((selector) => [...document.querySelectorAll(selector)].some((box) => box.getAttribute("aria-busy") === "true")),
                            textDisabled: byId("text").disabled,
                            disabledLibraries: [...byId("library").options].filter((option) => option.disabled).map((option) => option.value),
                            chosen: byId("library").value,
                            chosenName: byId("chosen-name").textContent,
                            steps: byId("steps").children.length,
                            others: [...document.querySelectorAll(".other-library:not([hidden])")].map((section) => ({
                                library: section.dataset.library,
                                name: section.querySelector(".other-name").textContent,
                                steps: section.querySelector(".other-steps").children.length,
                            })),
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
                faults.push(`${seen.busy.join(", ")} still aria-busy`);
            }
            if (runs.length === 0) {
                if (!seen.textDisabled) {
                    faults.push("the explorer's fields are still on");
                }
            } else {
                const missing = libraryNames.filter((name) => !runs.includes(name));
                const names = Object.fromEntries(libraries.map(({ name, named }) => [name, named]));
                if (seen.textDisabled) {
                    faults.push("the explorer's fields are switched off");
                }
                if (JSON.stringify(seen.disabledLibraries) !== JSON.stringify(missing)) {
                    faults.push(`the library field offers all but ${JSON.stringify(seen.disabledLibraries)}, not all but ${JSON.stringify(missing)}`);
                }
                if (seen.chosen !== runs[0] || seen.chosenName !== names[runs[0]] || seen.steps === 0) {
                    faults.push(`the player shows ${seen.chosenName} (${seen.chosen}), ${seen.steps} steps, not ${names[runs[0]]}'s steps`);
                }
                // A section of its steps for each library that runs beside the chosen one, and none else.
                const others = libraryNames.filter((name) => runs.includes(name) && name !== runs[0]);
                const shown = seen.others.map(({ library, name }) => [library, name]);
                if (JSON.stringify(shown) !== JSON.stringify(others.map((name) => [name, names[name]])) || seen.others.some(({ steps }) => steps === 0)) {
                    faults.push(`the other libraries' runs: ${JSON.stringify(seen.others)}, not ${others.length ? `${others.map((name) => names[name]).join(" and ")}'s steps` : "none"}`);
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
        run.check(faults.length === 0, `${what}: ${runs.length === 0 ? "the explorer is off" : `${runs.join(" and ")} ${runs.length === 1 ? "runs" : "run"}`}, ` +
            `and ${says[0]} says so, in ${((Date.now() - started) / 1000).toFixed(1)} s${faults.length ? `: ${faults.join("; ")}` : ""}`);
        await within(5000, page.close(), "closing the page").catch(() => {});
    });
}

// A mismatch between the recording and the real container, or steps
// that fit no method the page explains, are an alert, never hidden: here
// a field of the record is overwritten after each run.
const tamperings = [
    { field: "agrees", value: 0, says: "does not agree with a real std::vector" },
    { field: "method", value: methods.indexOf("unrecognised"), says: "fit none of the methods of libc++ 19" },
];
for (const { field, value, says } of tamperings) {
    pageTest(`record field ${field} set to ${value} is an alert`, async (run) => {
        const { page } = await run.open("?text=helloworld&middle=3", undefined, (newPage) =>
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
        await drawnBelow(page, "#explorer-error");
        const error = await page.textContent("#explorer-error");
        run.check(error.includes(says), `record field ${field} set to ${value}: the alert says ${JSON.stringify(error)}`);
        const status = await page.getAttribute("#output", "data-exit-status");
        run.check(status === "0", `record field ${field} set to ${value}: the program ran all the same (exit status ${status})`);
        run.check((await page.getAttribute("#explorer-error", "role")) === "alert", "the box it is in is an alert");
        await page.close();
    });
}

// The output needs none of the page's modules: with start.js, which
// loads the rest, missing, the page still shows it.
pageTest("with start.js missing, the program's output is shown", async (run) => {
    const { page } = await run.open("", undefined, (newPage) => newPage.route("**/start.js", (route) => route.fulfill({ status: 404, body: "" })));
    const shown = await page
        .waitForFunction(() => document.getElementById("output").dataset.exitStatus !== undefined, null, { timeout: 10000 })
        .then(() => page.evaluate(() => [document.getElementById("output").textContent, document.getElementById("exit-status").textContent]), () => null);
    run.check(
        JSON.stringify(shown) === JSON.stringify(["helloworld\nrotate\nworldhello", "0"]),
        `with start.js missing, the page shows the program's output and exit status all the same: ${JSON.stringify(shown)}`
    );
    await page.close();
});

// Where the page has not run the program while it was parsed, page.js
// downloads rotate_demo.wasm and runs it; while it downloads, the
// program's box says so.
pageTest("without the inline run, rotate_demo.wasm is downloaded and run", async (run) => {
    const { page } = await run.open("without-inline-run.html", undefined, (newPage) =>
        newPage.route("**/rotate_demo.wasm", async (route) => {
            await new Promise((resolve) => setTimeout(resolve, 1500));
            await route.continue();
        })
    );
    await page.waitForFunction(() => document.getElementById("output").textContent !== "(not run)");
    const output = await page.textContent("#output");
    run.check(output === "Downloading rotate_demo.wasm…", `during the download the output says ${JSON.stringify(output)}`);
    const ran = await page
        .waitForFunction(() => !document.getElementById("output").textContent.startsWith("Downloading"), null, { timeout: 20000 })
        .then(() => page.evaluate(() => [document.getElementById("output").textContent, document.getElementById("output").dataset.exitStatus]), () => null);
    run.check(
        JSON.stringify(ran) === JSON.stringify(["helloworld\nrotate\nworldhello", "0"]),
        `without the page's inline run, rotate_demo.wasm downloaded runs: ${JSON.stringify(ran)}`
    );
    await page.close();
});

// A .wasm file that does not load, or does not compile, is said plainly
// where it matters, and nothing waits for ever: the program's box no
// longer says it is on its way, and, with both explorer modules gone
// (explorer*.wasm), the explorer's fields are switched off, with the
// reason beside them, while the program runs on. A download that never
// answers is given up after the time the page allows, here shortened to
// 2 s. One module gone costs only its library (the cases above).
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
    pageTest(`${file}: ${says}`, async (run) => {
        const { page } = await run.open(file === "rotate_demo.wasm" ? "without-inline-run.html" : "", undefined, async (newPage) => {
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
        run.check(faults.length === 0, `${file}, ${says}, in ${((Date.now() - started) / 1000).toFixed(1)} s${faults.length ? `: ${faults.join("; ")}` : ""}`);
        await page.close();
    });
}

// Without JavaScript the page says so, in an alert, above the source
// and the expected output, which are there all the same.
pageTest("without JavaScript an alert says so", async (run) => {
    const context = await run.newContext({ javaScriptEnabled: false });
    const page = await context.newPage();
    await page.goto(`${origin}/`);
    const alerts = await page.getByRole("alert").allTextContents();
    run.check(alerts.some((text) => text.includes("JavaScript")), "without JavaScript an alert says so");
    run.check((await page.textContent("#source")).includes("std::rotate"), "without JavaScript the source is shown");
    await context.close();
});

// A browser without WebAssembly, as the page's script finds it: the
// global is gone before the page's own scripts run.
pageTest("without WebAssembly an alert says so", async (run) => {
    const { page } = await run.open("", undefined, (newPage) =>
        newPage.addInitScript(() => {
            delete globalThis.WebAssembly;
        })
    );
    await page.waitForFunction(() => document.getElementById("alert").textContent !== "", null, { timeout: 20000 });
    const alert = await page.textContent("#alert");
    run.check(alert.includes("does not run WebAssembly"), `without WebAssembly the alert says ${JSON.stringify(alert)}`);
    await page.close();
});
