// The stepping view, as a learner uses it: Next clicked where it stands, at
// each step of a run, at a desktop's, a laptop's and two phones' sizes, for
// each library in the player, on a vector and a list, for short and long
// texts. At every step the cells the step changed, the temporary, the
// step's innermost line of the library's own source and Next are to be in
// the viewport together and not under anything else (elementFromPoint),
// with the other libraries' cells beside them from 1024 px wide, and Next
// where it was before the click.
//
//   node tests/browser/stepping_view.test.mjs <node_modules> <build folder> <chromium|firefox> <browser> [picture folder]
//
// With a picture folder it also keeps one screenshot per library and size,
// half way through the 16-letter vector's run, as <library>-<w>x<h>.png.
import { join } from "node:path";
import { libraries } from "../../web/page/libraries.js";
import { letters64, pageTest } from "./setup.mjs";

// A folder for the screenshots, if given; an option is not one.
const pictures = process.argv[6];
if (pictures?.startsWith("-")) {
    console.error(`usage: the fifth argument is a folder for the screenshots, not ${pictures}: put node's options before the file`);
    process.exit(2);
}

const libraryNames = Object.keys(libraries);
const sizes = [
    { width: 1280, height: 800, wide: true },
    { width: 1024, height: 768, wide: true },
    { width: 390, height: 844, wide: false },
    { width: 320, height: 640, wide: false },
];
// Middles that give each library's methods cycles, swaps and shifts.
const texts = [
    { text: letters64.slice(0, 8), middle: 3 },
    { text: letters64.slice(0, 16), middle: 6 },
    { text: letters64, middle: 24 },
];
const containers = ["vector", "list"];

// Every step of the run in the page, in one call: Next is clicked where it
// stands (after the learner brought it into view), and what the step must
// show is looked for at once. Returns, per step, what was out of view and
// the distance from the changed cells to the marked line.
function stepThrough({ library, wide, short }) {
    const next = document.getElementById("next-step");
    // Whether a box is wholly in the viewport and seen at its centre and
    // near its corners, not under a sticky bar or another box.
    function seen(element) {
        const box = element.getBoundingClientRect();
        const [width, height] = [document.documentElement.clientWidth, innerHeight];
        if (box.width === 0 || box.height === 0 || box.top < 0 || box.left < 0 || box.bottom > height + 0.5 || box.right > width + 0.5) {
            return false;
        }
        const inset = Math.min(3, box.width / 4, box.height / 4);
        const points = [
            [(box.left + box.right) / 2, (box.top + box.bottom) / 2],
            [box.left + inset, box.top + inset],
            [box.right - inset, box.top + inset],
            [box.left + inset, box.bottom - inset],
            [box.right - inset, box.bottom - inset],
        ];
        return points.every(([x, y]) => {
            const hit = document.elementFromPoint(x, y);
            return hit !== null && (element === hit || element.contains(hit));
        });
    }
    // A library's cells: the element with its data-library that holds cells.
    const rows = [...document.querySelectorAll("#player [data-library]")].filter((box) => box.querySelector("[data-index]"));
    const row = (name) => rows.find((box) => box.dataset.library === name);
    const centre = (element) => {
        const box = element.getBoundingClientRect();
        return (box.top + box.bottom) / 2;
    };
    // The learner scrolls to the view, and to Next in it.
    document.getElementById("player").scrollIntoView({ block: "nearest" });
    next.scrollIntoView({ block: "nearest" });
    const total = Number(document.getElementById("step").max);
    const steps = [];
    for (let k = 1; k <= total; k++) {
        const before = next.getBoundingClientRect();
        const clickable = seen(next);
        next.click();
        const after = next.getBoundingClientRect();
        const chosen = row(library);
        const missing = [];
        const want = (what, element) => {
            if (!element || !seen(element)) {
                missing.push(what);
            }
        };
        if (!clickable) {
            missing.push("Next before the click");
        }
        // Within a pixel: Firefox rounds the scroll position that
        // scrollIntoView leaves to a whole pixel when the bar sticks.
        if (Math.abs(after.top - before.top) > 1 || Math.abs(after.left - before.left) > 1) {
            missing.push(`Next moved by ${Math.round(after.left - before.left)}, ${Math.round(after.top - before.top)} px`);
        }
        want("Next", next);
        const changed = chosen ? [...chosen.querySelectorAll(".stage > .cells > .target, .stage > .cells > .source")] : [];
        if (changed.length === 0) {
            missing.push("a changed cell marked");
        }
        for (const cell of changed) {
            want(`cell ${cell.dataset.index}`, cell);
        }
        const temporaryBox = chosen?.querySelector(".temporary-box");
        if (temporaryBox && !temporaryBox.hidden) {
            want("the temporary", temporaryBox.querySelector(".temporary .cell"));
        }
        const frames = document.querySelector("#steps li[aria-current]")?.dataset.source?.split(" ") ?? [];
        const innermost = frames.at(-1);
        const marked = innermost ? document.querySelector(`#player [aria-current="step"][data-frame="${CSS.escape(innermost)}"]`) : null;
        if (wide || short) {
            want("the step line", document.getElementById("step-line"));
            want(`the marked line ${innermost}`, marked);
        }
        if (wide) {
            for (const id of ["first-step", "previous-step", "play", "last-step", "step", "speed"]) {
                want(id, document.getElementById(id));
            }
            const stack = [...document.querySelectorAll("#source-panes > :not([hidden]) .call-stack li")];
            if (stack.length !== frames.length) {
                missing.push(`a call stack of ${frames.length} frames (${stack.length})`);
            }
            stack.forEach((frame, index) => want(`frame ${index + 1} of the call stack`, frame));
            const others = rows.filter((box) => box !== chosen && box.checkVisibility());
            if (others.length === 0) {
                missing.push("another library's cells");
            }
            for (const other of others) {
                want(`${other.dataset.library}'s cells`, other.querySelector(".cells"));
                const line = other.querySelector(".run-step")?.textContent ?? "";
                if (!line.startsWith(`Step ${k} of`) && !/^Done in \d+ steps?\.$/.test(line)) {
                    missing.push(`${other.dataset.library}'s step ${k}: ${JSON.stringify(line)}`);
                }
            }
        }
        steps.push({
            k,
            missing,
            distance: changed.length > 0 && marked ? Math.abs(centre(marked) - changed.map(centre).reduce((a, b) => a + b) / changed.length) : null,
        });
    }
    return steps;
}

const median = (values) => {
    const sorted = values.filter((value) => value !== null).sort((a, b) => a - b);
    return sorted.length === 0 ? null : Math.round(sorted[Math.floor(sorted.length / 2)]);
};

// A run's page, once every step has its frames, in the list and in the pane.
async function openRun(run, viewport, query) {
    const opened = await run.open(query, viewport);
    await opened.page.waitForFunction(
        () => {
            const items = [...document.querySelectorAll("#steps li")];
            return items.length > 0 && items.every((item) => item.dataset.source) &&
                document.getElementById("source-panes").getAttribute("aria-busy") === "false" &&
                document.querySelector("#source-panes > :not([hidden]) .source-line");
        },
        null,
        { timeout: 20000 }
    );
    return opened;
}

const address = (text, middle, container, library) =>
    `?text=${encodeURIComponent(text)}&middle=${middle}&container=${container}&library=${encodeURIComponent(library)}`;

for (const { width, height, wide } of sizes) {
    pageTest(`at ${width}x${height}, Next clicked where it stands holds each step and its cause in view`, async (run) => {
        for (const library of libraryNames) {
            for (const container of containers) {
                for (const { text, middle } of texts) {
                    const query = address(text, middle, container, library);
                    const { page, problems } = await openRun(run, { width, height }, query);
                    const steps = await page.evaluate(stepThrough, { library, wide, short: text.length <= 16 });
                    const bad = steps.filter((step) => step.missing.length > 0);
                    run.check(
                        bad.length === 0 && steps.length > 0,
                        `${query} at ${width}x${height}: ${steps.length - bad.length} of ${steps.length} steps in view, ` +
                            `median distance from the changed cells to the marked line ${median(steps.map((step) => step.distance))} px` +
                            bad.slice(0, 3).map((step) => `; step ${step.k}: not ${step.missing.join(", ")}`).join("")
                    );
                    run.check(problems.length === 0, `${query}: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
                    await page.close();
                }
            }
        }
    }, { timeout: 300000 });
}

// Below 1024 px a switch stands for the other libraries' rows: it puts
// each library in the player at the same step, as far as its run goes.
pageTest("at 390x844 the switch between libraries keeps the step", async (run) => {
    // 16 letters at 6: the libraries take 18 and 14 steps, so that the step
    // kept is not the place kept as far through the steps.
    const query = address(letters64.slice(0, 16), 6, "vector", libraryNames[0]);
    const { page } = await openRun(run, { width: 390, height: 844 }, query);
    for (let k = 0; k < 4; k++) {
        await page.click("#next-step");
    }
    for (const name of [...libraryNames.slice(1), libraryNames[0]]) {
        await page.click(`#library-switch button[data-library="${name}"]`);
        await page.waitForFunction((wanted) => document.getElementById("chosen-row").dataset.library === wanted, name);
        const seen = await page.evaluate(() => ({
            step: document.getElementById("step").value,
            total: document.getElementById("step").max,
            line: document.getElementById("step-line").textContent,
            pressed: [...document.querySelectorAll("#library-switch [aria-pressed='true']")].map((button) => button.dataset.library),
            address: new URL(location.href).searchParams.get("library"),
        }));
        const step = String(Math.min(4, Number(seen.total)));
        run.check(
            seen.step === step && seen.line.startsWith(`Step ${step} of`) && JSON.stringify(seen.pressed) === JSON.stringify([name]),
            `the switch to ${name} keeps step ${step}: ${JSON.stringify(seen)}`
        );
    }
});

// The live region says where a press of a control leaves the player, and
// holds no earlier step once the slider or Play has moved it on.
pageTest("the live region never keeps a step that the player has left", async (run) => {
    const { page } = await openRun(run, { width: 1280, height: 800 }, address(letters64.slice(0, 8), 3, "vector", libraryNames[0]));
    await page.click("#last-step");
    const said = await page.textContent("#announcer");
    await page.focus("#step");
    await page.keyboard.press("ArrowLeft");
    const afterSlider = await page.textContent("#announcer");
    run.check(said.startsWith("Step ") && afterSlider === "", `Last says ${JSON.stringify(said)}; the slider moved, it holds ${JSON.stringify(afterSlider)}`);
    await page.click("#first-step");
    await page.click("#play");
    await page.waitForFunction(() => document.getElementById("step").value === "2", null, { timeout: 10000 });
    const whilePlaying = await page.textContent("#announcer");
    run.check(whilePlaying === "", `while Play steps on, the live region holds ${JSON.stringify(whilePlaying)}`);
});

if (pictures) {
    pageTest("a screenshot per library and size, half way through a run", async (run) => {
        for (const { width, height } of sizes) {
            for (const library of libraryNames) {
                const { page } = await openRun(run, { width, height }, address(letters64.slice(0, 16), 6, "vector", library));
                await page.evaluate(() => {
                    const next = document.getElementById("next-step");
                    document.getElementById("player").scrollIntoView({ block: "nearest" });
                    next.scrollIntoView({ block: "nearest" });
                    const half = Math.ceil(Number(document.getElementById("step").max) / 2);
                    for (let k = 0; k < half; k++) {
                        next.click();
                    }
                });
                await page.screenshot({ path: join(pictures, `${library}-${width}x${height}.png`) });
                await page.close();
            }
        }
    });
}
