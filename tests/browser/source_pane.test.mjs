// Each library's own source beside the player, in a real browser
// (setup.mjs): the packages it is quoted from, the lines that each step
// marks, its call stack, the licences and notices, and
// what the page says where the source or the line table cannot be used.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { drawnBelow, libraries, origin, otherSteps, pageTest, site } from "./setup.mjs";

// Each library's quoted source stands beside the player, from the site's
// file of it, which names the library's Debian package and version; the
// page names each. A source file that does not come is said in the box
// where the source would stand.
pageTest("the page names every library's package and shows the source of the one in the player", async (run) => {
    const { page, problems } = await run.open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B");
    await page.waitForSelector("#explorer-results:not([hidden])");
    const sources = await Promise.all(
        libraries.map(({ source }) => readFile(join(site, source), "utf8").then(JSON.parse, (error) => ({ package: { name: `(${error.message})` } })))
    );
    const expected = `The libraries recorded here: ${libraries.map(({ named }, index) => `${named} is Debian's ${sources[index].package.name} ${sources[index].package.version}`).join("; ")}.`;
    await page.waitForFunction(() => !document.getElementById("versions").hidden, null, { timeout: 10000 }).catch(() => {});
    const versions = await page.textContent("#versions");
    run.check(versions === expected, `the page names every library's package: ${JSON.stringify(versions)}, against ${JSON.stringify(expected)}`);
    const panes = await page.$$eval("#source-panes > div", (boxes) => boxes.map((box) => [box.dataset.library, box.hidden, box.textContent.length > 0]));
    const shownPanes = libraries.map(({ name }) => [name, name !== "libstdc++", true]);
    run.check(JSON.stringify(panes) === JSON.stringify(shownPanes), `the source of the library in the player is shown, the others' not: ${JSON.stringify(panes)}`);
    run.check(problems.length === 0, `the sources: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await page.close();
});

pageTest("a source file that does not come is said in its box", async (run) => {
    const { page } = await run.open("?text=abcdefg&middle=3", undefined, (newPage) => newPage.route("**/source-libcxx.json", (route) => route.fulfill({ status: 404, body: "" })));
    await page.waitForSelector("#explorer-results:not([hidden])");
    const said = await page
        .waitForFunction(() => document.querySelector('#source-panes > [data-library="libc++"]')?.textContent, null, { timeout: 10000 })
        .then((text) => text.jsonValue(), () => "(nothing within 10 s)");
    await page.click("#next-step", { timeout: 5000 }).catch(() => {});
    const line = await page.textContent("#step-line");
    run.check(said.includes("cannot be shown here: source-libcxx.json could not be loaded") && line.startsWith("Step 1 of"), `a source file that does not come: ${JSON.stringify(said)}; ${JSON.stringify(line)}`);
    await page.close();
});

// A line table that is not the module's gives no lines, and the page
// says so beside the player in plain words; the steps play all the same.
pageTest("a line table made for another module is said beside the player", async (run) => {
    const wrongTable = await readFile(join(site, "explorer.lines.json"));
    const { page, problems } = await run.open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B", undefined, (newPage) =>
        newPage.route("**/explorer_libstdcxx.lines.json", (route) => route.fulfill({ status: 200, contentType: "application/json", body: wrongTable }))
    );
    await page.waitForSelector("#explorer-results:not([hidden])");
    // Next is off when there is no step to play: the check below says so.
    await page.click("#next-step", { timeout: 5000 }).catch(() => {});
    // Each other library keeps its own lines.
    const others = libraries.map(({ name }) => name).filter((name) => name !== "libstdc++");
    for (const name of others) {
        await drawnBelow(page, otherSteps(name));
    }
    const seen = await page.evaluate((lists) => ({
        note: document.getElementById("lines-note").hidden ? "" : document.getElementById("lines-note").textContent,
        line: document.getElementById("step-line").textContent,
        sources: Array.from(document.querySelectorAll("#steps li"), (item) => item.dataset.source ?? null),
        otherSources: lists.flatMap((list) => Array.from(document.querySelectorAll(`${list} li`), (item) => item.dataset.source ?? null)),
    }), others.map(otherSteps));
    run.check(
        seen.note.includes("libstdc++ 12") && seen.note.includes("not available") && seen.note.includes("another module") && seen.line.startsWith("Step 1 of 6") &&
            seen.sources.every((source) => source === null) && seen.otherSources.every((source) => source !== null),
        `libstdc++ with libc++'s line table: ${JSON.stringify(seen)}`
    );
    run.check(problems.length === 0, `a wrong line table: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await page.close();
});

// The library's own source beside the player (web/page/source_pane.js): after
// each Next, the call stack lists the frames that the current step's
// data-source names, outermost first, each named by its quoted function;
// the innermost is chosen, and the box shows its function with its line
// marked in words, data-frame as data-source writes it, among one run of
// the function's lines, whose toggle shows them all; the other frames' lines in that
// function are marked too, and no other line. Choosing a frame in the stack
// shows its line, marked, inside the box. One frame is in the algorithm's
// own header. Its heading names the library and the Debian package version
// of its headers; its one line of licence names the licence, every licence
// text that it links to is in the site, and the notice of each quoted file
// is the header's.
const sourceRuns = [
    { library: "libc++", query: "?text=helloworld&middle=5&container=list" },
    { library: "libc++", query: "?text=helloworld&middle=3" },
    { library: "libc++", query: "?text=abcdef&middle=2&container=forward_list&element=class" },
    { library: "libstdc++", query: "?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B" },
    { library: "libstdc++", query: "?text=helloworld&middle=3&library=libstdc%2B%2B" },
    { library: "libstdc++", query: "?text=abcdefgh&middle=3&library=libstdc%2B%2B", viewport: { width: 390, height: 844 }, steps: 8 },
];
for (const { library, query, viewport, steps = 6 } of sourceRuns) {
    pageTest(`${library}, ${query}${viewport ? ` at ${viewport.width} px` : ""}: the lines of each step marked`, async (run) => {
        const source = JSON.parse(await readFile(join(site, libraries.find(({ name }) => name === library).source), "utf8"));
        const functionAt = (frame) => {
            const [, path, line] = /^(.*):(\d+)$/.exec(frame);
            return source.files[path]?.functions.find((fn) => fn.first <= Number(line) && Number(line) <= fn.last) ?? null;
        };
        const { page, problems } = await run.open(query, viewport);
        await page.waitForSelector("#source-panes > div:not([hidden]) .source-line", { timeout: 20000 });
        await drawnBelow(page, "#steps");
        const total = Number(await page.getAttribute("#step", "max"));
        const wrong = [];
        for (let step = 1; step <= Math.min(total, steps); step++) {
            await page.click("#next-step");
            // The pane as it stands, then with each frame of the stack chosen.
            const seen = await page.evaluate(() => {
                const pane = document.querySelector("#source-panes > div:not([hidden])");
                const look = () => ({
                    marked: [...pane.querySelectorAll(".source-line[aria-current='step']")].map((row) => ({
                        frame: row.dataset.frame,
                        at: `${row.closest("figure").dataset.path}:${row.dataset.line}`,
                        label: row.querySelector(".source-mark:not([hidden])")?.textContent ?? "",
                        chosen: row.classList.contains("chosen-frame"),
                        inBox: (() => {
                            const [inner, outer] = [row.getBoundingClientRect(), row.closest(".source-code").getBoundingClientRect()];
                            return inner.height > 0 && inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
                        })(),
                    })),
                    // Each function shown: its first line, its lines, and
                    // whether those in view are one run of them.
                    rows: [...pane.querySelectorAll(".source-function")].map((figure) => {
                        const all = [...figure.querySelectorAll(".source-line")];
                        const shown = all.map((row) => !row.hidden);
                        return [all[0]?.dataset.line, all.length, shown.indexOf(true) >= 0 && shown.lastIndexOf(true) - shown.indexOf(true) + 1 === shown.filter(Boolean).length];
                    }),
                    pressed: [...pane.querySelectorAll(".call-frame")].map((button) => button.getAttribute("aria-pressed")),
                });
                const stack = [...pane.querySelectorAll(".call-stack li")];
                const first = look();
                const chosen = stack.map((item) => {
                    item.querySelector("button").click();
                    return look();
                });
                return {
                    frames: document.querySelector("#steps li[aria-current]")?.dataset.source ?? null,
                    stack: stack.map((item) => ({ frame: item.dataset.frame, name: item.querySelector(".frame-name")?.textContent })),
                    first,
                    chosen,
                };
            });
            const frames = (seen.frames ?? "").split(" ").filter(Boolean);
            const faults = [];
            const markedRight = (look, index) => {
                const wanted = frames.filter((frame, at) => functionAt(frame) && functionAt(frame) === functionAt(frames[index]) && at >= 0);
                const chosen = look.marked.filter((row) => row.chosen);
                if (look.marked.map((row) => row.frame).join(" ") !== wanted.join(" ") || look.marked.some((row) => row.frame !== row.at || !row.label.includes(`line ${row.at.split(":").at(-1)}: this step`))) {
                    faults.push(`frame ${index + 1} chosen: marked ${JSON.stringify(look.marked)}, not ${JSON.stringify(wanted)}`);
                }
                if (chosen.length !== 1 || chosen[0].frame !== frames[index] || !chosen[0].inBox) {
                    faults.push(`frame ${index + 1} chosen: its line ${JSON.stringify(chosen)} is not the one shown in the box`);
                }
                const fn = functionAt(frames[index]);
                if (look.rows.length !== 1 || look.rows[0][0] !== String(fn.first) || look.rows[0][1] !== fn.lines.length || !look.rows[0][2]) {
                    faults.push(`frame ${index + 1} chosen: the box shows ${JSON.stringify(look.rows)}, not one run of the ${fn.lines.length} lines from ${fn.first}`);
                }
                if (look.pressed.map((pressed, at) => (pressed === "true") === (at === index)).includes(false)) {
                    faults.push(`frame ${index + 1} chosen: the stack's pressed frames are ${JSON.stringify(look.pressed)}`);
                }
            };
            if (!seen.frames || !frames.some((frame) => frame.startsWith(`${source.header}:`))) {
                faults.push(`data-source ${JSON.stringify(seen.frames)} names no line of ${source.header}`);
            }
            if (JSON.stringify(seen.stack.map(({ frame }) => frame)) !== JSON.stringify(frames) ||
                seen.stack.some(({ frame, name }) => name !== (functionAt(frame)?.name ?? frame))) {
                faults.push(`the call stack ${JSON.stringify(seen.stack)} is not data-source's frames, each named by its function`);
            }
            if (frames.length > 0 && functionAt(frames.at(-1))) {
                markedRight(seen.first, frames.length - 1);
                seen.chosen.forEach((look, index) => functionAt(frames[index]) && markedRight(look, index));
            }
            if (faults.length > 0) {
                wrong.push(`step ${step}: ${faults.join("; ")}`);
            }
        }
        run.check(
            total > 0 && wrong.length === 0,
            `${library}, ${query}${viewport ? ` at ${viewport.width} px` : ""}: after each Next the call stack lists the step's frames, the innermost's line is marked in its whole function, and choosing a frame shows its line${wrong.length ? `: ${wrong.slice(0, 3).join("; ")}` : ""}`
        );
        // The toggle of the function in the box shows every line it
        // quotes, and then offers to go back to the lines around the step.
        const whole = await page.evaluate(() => {
            const figure = document.querySelector("#source-panes > div:not([hidden]) .source-function");
            const toggle = figure.querySelector(".source-toggle");
            const before = toggle.textContent;
            toggle.click();
            const rows = [...figure.querySelectorAll(".source-line")];
            return { lines: rows.length, shown: rows.filter((row) => row.getClientRects().length > 0).length, expanded: toggle.getAttribute("aria-expanded"), before, after: toggle.textContent };
        });
        run.check(
            whole.expanded === "true" && whole.shown === whole.lines && whole.before === `Show all ${whole.lines} lines` && whole.after === "Show the lines around the step",
            `${library}, ${query}: the function's toggle shows every line it quotes, and says so: ${JSON.stringify(whole)}`
        );
        const shown = await page.evaluate(() => ({
            heading: document.querySelector("#source-panes > div:not([hidden]) h4")?.textContent ?? "",
            licence: document.querySelector("#source-panes > div:not([hidden]) .source-licence summary")?.textContent ?? "",
            links: [...document.querySelectorAll("#source-panes > div:not([hidden]) .source-terms a")].map((link) => link.getAttribute("href")),
            notices: Object.fromEntries([...document.querySelectorAll("#source-panes > div:not([hidden]) .source-notice")].map((notice) => [notice.querySelector("p code").textContent, notice.querySelector("pre").textContent])),
            paths: [...new Set([...document.querySelectorAll("#source-panes > div:not([hidden]) figure")].map((figure) => figure.dataset.path))],
        }));
        run.check(shown.heading.includes(library) && shown.heading.includes(source.package.name) && shown.heading.includes(source.package.version), `${library}: the pane's heading names ${source.package.name} ${source.package.version}: ${JSON.stringify(shown.heading)}`);
        run.check(shown.licence.includes(source.spdx), `${library}: the pane's one line of licence names ${source.spdx}: ${JSON.stringify(shown.licence)}`);
        const missing = [];
        for (const href of source.licences.map((licence) => licence.file)) {
            // From the test's own process: the site's server is the page's.
            const answer = shown.links.includes(href) ? await fetch(`${origin}/${href}`) : null;
            if (!answer?.ok || (await answer.text()).length === 0) {
                missing.push(href);
            }
        }
        run.check(shown.links.length === source.licences.length && missing.length === 0, `${library}: the pane links to each licence text, and each is in the site${missing.length ? `: not ${missing.join(", ")}` : ""}`);
        const badNotices = shown.paths.filter((path) => shown.notices[path] !== source.files[path].notice.join("\n"));
        run.check(shown.paths.length > 0 && badNotices.length === 0, `${library}: each file shown has its header's notice beside it${badNotices.length ? `: not ${badNotices.join(", ")}` : ""}`);
        run.check(problems.length === 0, `${library}, ${query}: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.close();
    });
}
