// The figures and the cost chart, in a real browser (setup.mjs): the
// chart's table and drawing against each library's module at every middle,
// the two libraries' figures side by side against the bound, and the
// figures table's words at a phone's width.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { WASI } from "node:wasi";
import { containers, elements, loadExplorer } from "../../web/page/explorer_module.js";
import { drawnBelow, libraries, loadReference, otherSteps, pageTest, site } from "./setup.mjs";

// Each library's module under Node.js's WASI, by its name.
const references = Object.fromEntries(await Promise.all(libraries.map(async ({ name, wasm }) => [name, await loadReference(wasm)])));

// The cost chart: its table holds, for each library and every middle,
// the figures of the library's own module at that middle, run here
// through web/page/explorer_module.js; the drawing agrees with them: in the
// swaps' panel a vertex of each library's line at every middle, as high
// as its swaps, and the bound across it at last - first; in the steps'
// panel the same of its steps, and no bound, which counts swaps alone;
// and in each the current middle's line and markers at the middle.
const costModules = {};
for (const { name, wasm } of libraries) {
    costModules[name] = await loadExplorer(await readFile(join(site, wasm)), new WASI({ version: "preview1", args: [], env: {} }));
}
const columns = { steps: "stepCount", swaps: "swaps", writes: "writes", "moves through the temporary": "temporaryMoves" };
for (const [text, middle, container, element] of [["helloworld", 3, "vector", "char"], ["abcdefg", 6, "list", "class"], ["ab", 0, "forward_list", "char"]]) {
    pageTest(`the cost chart of ${text} at ${middle}, ${container} of ${element}`, async (run) => {
        const { page } = await run.open(`?${new URLSearchParams({ text, middle, container, element })}`);
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "#cost");
        const drawn = await page.$eval("#cost", (box) => {
            const vertices = (series) =>
                Array.from(series.querySelector("polyline").points, (point) => [point.x, point.y]);
            // A disc's or a square's centre is its box's; a triangle (the
            // third library's) stands on its centroid, two thirds down its box.
            const centre = (shape) => {
                const box = shape.getBBox();
                return [box.x + box.width / 2, box.y + box.height * (shape.localName === "path" ? 2 / 3 : 1 / 2)];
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
        for (const { named } of libraries) {
            if (!drawn.legend.includes(named)) {
                faults.push(`the legend does not name ${named}`);
            }
        }
        run.check(faults.length === 0, `the cost chart of ${text} at ${middle}, ${container} of ${element}: the table is each module's figures at every middle, the swaps' lines with the bound and the steps' lines without it, the middle drawn there, the libraries named with their versions` +
            (faults.length ? `: ${[...new Set(faults)].slice(0, 4).join("; ")}` : ""));
        await page.close();
    });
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
    pageTest(`the figures of ${text} at ${middle}, ${container} of ${element}, ${library} in the player`, async (run) => {
        const { page } = await run.open(`?${new URLSearchParams({ text, middle, container, element, library })}`);
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "#figures");
        const table = await page.$$eval("#figures tr", (rows) => rows.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
        const characters = Array.from(text);
        const records = libraries.map(({ name }) => references[name](characters, middle, container, element).record);
        const expected = [
            ["Of the range", ...libraries.map(({ named }) => named), "[alg.rotate]"],
            ...[
                ["Steps", "stepCount", "no bound"],
                ["Writes into the range", "writes", "no bound"],
                ["Moves through the temporary", "temporaryMoves", "no bound"],
                ["Swaps", "swaps", `at most ${characters.length}, last - first`],
            ].map(([name, field, bound]) => [name, ...records.map((record) => String(record[field])), bound]),
        ];
        run.check(JSON.stringify(table) === JSON.stringify(expected), `${text} at ${middle}, ${container} of ${element}, ${library} in the player: the figures table ${JSON.stringify(table)}, against ${JSON.stringify(expected)}`);
        await page.close();
    });
}

// On a phone the figures table's words wrap at spaces only, never inside
// a name such as libstdc++ or [alg.rotate]: each word of its cells stands
// on one line. And each step of every library's list shows its number,
// the list's own, inside the item (content-visibility clips a marker
// outside it).
const lists = ["#steps", ...libraries.filter(({ name }) => name !== "libstdc++").map(({ name }) => otherSteps(name))];
for (const width of [390, 320]) {
    pageTest(`the figures table at ${width} px wraps at spaces only, and every list of steps is numbered`, async (run) => {
        const { page } = await run.open("?text=helloworld&middle=4&library=libstdc%2B%2B", { width, height: 844 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const seen = await page.evaluate((lists) => {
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
            const numbered = (list) => Array.from(document.querySelectorAll(`${list} > li`)).every((item) => {
                const style = getComputedStyle(item);
                return style.display === "list-item" && style.listStyleType === "decimal" && style.listStylePosition === "inside" && !item.hasAttribute("value");
            }) && document.querySelectorAll(`${list} > li`).length > 0 && !document.querySelector(list).hasAttribute("start");
            return { broken, wide: document.documentElement.scrollWidth, numbered: lists.filter(numbered) };
        }, lists);
        run.check(seen.broken.length === 0 && seen.wide <= width, `the figures table at ${width} px wraps at spaces only (broken: ${JSON.stringify(seen.broken)}), the page ${seen.wide} px wide`);
        run.check(seen.numbered.length === lists.length, `at ${width} px each step of every library's list shows its number: ${JSON.stringify(seen.numbered)} of ${JSON.stringify(lists)}`);
        await page.close();
    });
}
