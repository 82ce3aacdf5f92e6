// Each library's own source beside the player, in a real browser
// (setup.mjs): the packages it is quoted from, the lines that each step
// marks, the functions folded and unfolded, the licences and notices, and
// what the page says where the source or the line table cannot be used.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { drawnBelow, origin, pageTest, site } from "./setup.mjs";

// Each library's quoted source stands beside the player, from the site's
// file of it, which names the library's Debian package and version; the
// page names both. A source file that does not come is said in the box
// where the source would stand.
pageTest("the page names both libraries' packages and shows the source of the one in the player", async (run) => {
    const { page, problems } = await run.open("?text=abcdefg&middle=3&container=list&library=libstdc%2B%2B");
    await page.waitForSelector("#explorer-results:not([hidden])");
    const sources = await Promise.all(
        ["source-libcxx.json", "source-libstdcxx.json"].map((file) => readFile(join(site, file), "utf8").then(JSON.parse, (error) => ({ package: { name: `(${error.message})` } })))
    );
    const expected = `The libraries recorded here: libc++ 19 is Debian's ${sources[0].package.name} ${sources[0].package.version}; libstdc++ 12 is Debian's ${sources[1].package.name} ${sources[1].package.version}.`;
    await page.waitForFunction(() => !document.getElementById("versions").hidden, null, { timeout: 10000 }).catch(() => {});
    const versions = await page.textContent("#versions");
    run.check(versions === expected, `the page names both libraries' packages: ${JSON.stringify(versions)}, against ${JSON.stringify(expected)}`);
    const panes = await page.$$eval("#source-panes > div", (boxes) => boxes.map((box) => [box.dataset.library, box.hidden, box.textContent.length > 0]));
    run.check(JSON.stringify(panes) === JSON.stringify([["libc++", true, true], ["libstdc++", false, true]]), `the source of the library in the player is shown, the other's not: ${JSON.stringify(panes)}`);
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
    await drawnBelow(page, "other-steps");
    const seen = await page.evaluate(() => ({
        note: document.getElementById("lines-note").hidden ? "" : document.getElementById("lines-note").textContent,
        line: document.getElementById("step-line").textContent,
        sources: Array.from(document.querySelectorAll("#steps li"), (item) => item.dataset.source ?? null),
        otherSources: Array.from(document.querySelectorAll("#other-steps li"), (item) => item.dataset.source ?? null),
    }));
    run.check(
        seen.note.includes("libstdc++ 12") && seen.note.includes("not available") && seen.note.includes("another module") && seen.line.startsWith("Step 1 of 6") &&
            seen.sources.every((source) => source === null) && seen.otherSources.every((source) => source !== null),
        `libstdc++ with libc++'s line table: ${JSON.stringify(seen)}`
    );
    run.check(problems.length === 0, `a wrong line table: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await page.close();
});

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
    pageTest(`${library}, ${query}${viewport ? ` at ${viewport.width} px` : ""}: the lines of each step marked`, async (run) => {
        const source = JSON.parse(await readFile(join(site, { "libc++": "source-libcxx.json", "libstdc++": "source-libstdcxx.json" }[library]), "utf8"));
        const quotedAt = (frame) => {
            const [, path, line] = /^(.*):(\d+)$/.exec(frame);
            return source.files[path]?.functions.some((fn) => fn.first <= Number(line) && Number(line) <= fn.last);
        };
        const { page, problems } = await run.open(query, viewport);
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
        run.check(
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
        run.check(unfolded.length > 0 && cut.length === 0, `${library}, ${query}: each function's toggle shows every line it quotes, and says so${cut.length ? `: not ${JSON.stringify(cut.map(({ lines, shown, before, after }) => `${lines[0]}: ${shown} of ${lines.length}, ${JSON.stringify(before)} then ${JSON.stringify(after)}`))}` : ""}`);
        const shown = await page.evaluate(() => ({
            heading: document.querySelector("#source-panes > div:not([hidden]) h4")?.textContent ?? "",
            links: [...document.querySelectorAll("#source-panes > div:not([hidden]) .source-terms a")].map((link) => link.getAttribute("href")),
            notices: Object.fromEntries([...document.querySelectorAll("#source-panes > div:not([hidden]) .source-notice")].map((notice) => [notice.querySelector("summary code").textContent, notice.querySelector("pre").textContent])),
            paths: [...new Set([...document.querySelectorAll("#source-panes > div:not([hidden]) figure")].map((figure) => figure.dataset.path))],
        }));
        run.check(shown.heading.includes(library) && shown.heading.includes(source.package.name) && shown.heading.includes(source.package.version), `${library}: the pane's heading names ${source.package.name} ${source.package.version}: ${JSON.stringify(shown.heading)}`);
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
