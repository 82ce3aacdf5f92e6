// The player in a real browser (setup.mjs): the program's own run as the
// page opens, the cells, their marks and the first view at a desktop's and
// a phone's sizes, with 64 letters too, what each control can do, Play, the
// place kept when the container changes, the temporary apart from the
// range, and motion only for those who have not asked for less. It keeps
// screenshots at a desktop's and a phone's width.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { describe } from "node:test";
import { afterText, drawnBelow, letters64, origin, pageTest, screenshots } from "./setup.mjs";

const mainCpp = new URL("../../src/main.cpp", import.meta.url);

// The program itself, run while the page is parsed, from the module
// that the page holds: rotate_demo.wasm is not downloaded.
pageTest("the program runs while the page is parsed", async (run) => {
    const asked = [];
    const { page, problems } = await run.open("", undefined, async (newPage) => newPage.on("request", (request) => asked.push(request.url())));
    await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
    const output = await page.textContent("#output");
    run.check(output === "helloworld\nrotate\nworldhello", `the program wrote ${JSON.stringify(output)}`);
    run.check((await page.getAttribute("#output", "data-exit-status")) === "0", "its exit status is 0");
    const source = (await readFile(mainCpp, "utf8")).replace(/\n$/, "");
    run.check((await page.textContent("#source")) === source, "src/main.cpp is shown as it is");
    await page.waitForSelector("#explorer-results:not([hidden])");
    run.check((await afterText(page)) === "worldhello", "the explorer starts at helloworld, middle 5");
    run.check((await page.textContent("#alert")) === "", "no alert");
    const downloaded = asked.filter((url) => url.endsWith("/rotate_demo.wasm"));
    run.check(downloaded.length === 0, `the page runs the module it holds, and does not download rotate_demo.wasm${downloaded.length ? `: it asked for ${downloaded.join(", ")}` : ""}`);
    // Chromium warns of a preload left unused a few seconds after the load event.
    await page.waitForTimeout(4000);
    run.check((await page.inputValue("#step")) === "0", "the player does not start by itself");
    run.check(problems.length === 0, `no script error or refused resource${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await page.screenshot({ path: join(screenshots, "page-desktop.png"), fullPage: true });
    await page.close();
});

pageTest("at a phone's width nothing is wider than the screen", async (run) => {
    const { page } = await run.open("", { width: 390, height: 844 });
    await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
    await page.waitForSelector("#explorer-results:not([hidden])");
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    run.check(width <= 390, `nothing is wider than a phone's screen (${width} px)`);
    await page.screenshot({ path: join(screenshots, "page-phone.png"), fullPage: true });
    await page
        .locator("section[aria-labelledby=explorer-heading]")
        .screenshot({ path: join(screenshots, "page-phone-explorer.png") });
    await page.close();
});

// Each of these reads the layout of a page of its own, which no other
// test's page disturbs: four at a time.
describe("the cells and the first view at a desktop's and a phone's sizes", { concurrency: 4 }, () => {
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
        pageTest(`marked cells clear their neighbours at ${width} px`, async (run) => {
            const { page } = await run.open("", { width, height: 844 });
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
                run.check(faults.length === 0, `${query} at ${width} px, ${steps} steps: ${box}'s marked cells clear their neighbours${faults.length ? `: ${faults.join("; ")}` : ""}`);
            }
            await page.close();
        });
    }

    // 64 letters fit a phone, before and during a replay.
    for (const width of [390, 320]) {
        pageTest(`64 letters fit ${width} px mid-replay`, async (run) => {
            const { page } = await run.open(`?text=${"w".repeat(64)}&middle=20`, { width, height: 844 });
            await page.waitForSelector("#explorer-results:not([hidden])");
            for (let presses = 0; presses < 5; presses++) {
                await page.click("#next-step");
            }
            const wide = await page.evaluate(() => document.documentElement.scrollWidth);
            run.check(wide <= width, `64 letters at ${width} px, mid-replay: the page is ${wide} px wide`);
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
            run.check(covered.length === 0, `64 letters at ${width} px: every index clear of the boxes${covered.length ? `; not ${covered.slice(0, 5).join(", ")}` : ""}`);
            if (width === 390) {
                await page.screenshot({ path: join(screenshots, "replay-phone-64.png"), fullPage: true });
            }
            await page.close();
        });
    }

    // The first view holds the program's output, the inputs and every cell
    // they change, uncovered, at a desktop's size and a phone's.
    for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
        pageTest(`the first view at ${viewport.width}x${viewport.height} holds the output, the inputs and the cells`, async (run) => {
            const { page } = await run.open("", viewport);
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
            run.check(outside.length === 0, `the first view at ${viewport.width}x${viewport.height} holds the output, the inputs and the cells${outside.length ? `; not ${outside.join(", ")}` : ""}`);
            await page.close();
        });
    }

    // 64 letters on a phone, as the page opens: the cells that the first
    // view holds below the fields are not covered by the player's controls,
    // which stay on screen only once the learner steps (checked below).
    pageTest("64 letters at 390x844 as the page opens: the cells in view uncovered", async (run) => {
        const { page } = await run.open(`?${new URLSearchParams({ text: letters64, middle: "16" })}`, { width: 390, height: 844 });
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
        run.check(view.inView >= 10 && view.covered.length === 0, `64 letters at 390x844 as the page opens: ${view.inView} cells in view, covered: ${JSON.stringify(view.covered)}`);
        await page.close();
    });

    // 64 letters on a phone: with the player in view, the cells that Next
    // changes and the controls are on screen together, uncovered, and Next
    // stays where it is under the learner's finger. So is the temporary
    // where a step moves into it or out of it, at 390 px: at 320 x 640 it
    // and a cell of the range's first row do not both fit above Firefox's
    // controls, whose five buttons take two rows there.
    for (const viewport of [{ width: 390, height: 844 }, { width: 390, height: 640 }, { width: 320, height: 640 }]) {
        pageTest(`64 letters at ${viewport.width}x${viewport.height}: each step's cells and Next in view`, async (run) => {
            const marked = viewport.width >= 390
                ? "#stage .target .character, #stage .source .character, #temporary .target .character, #temporary .source .character"
                : "#stage .target .character, #stage .source .character";
            const { page } = await run.open(`?${new URLSearchParams({ text: letters64, middle: "16" })}`, viewport);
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
            run.check(hidden.length === 0, `64 letters at ${viewport.width}x${viewport.height}: each step's cells and Next in view${hidden.length ? `; not ${hidden.slice(0, 3).join("; ")}` : ""}`);
            if (viewport.width === 320) {
                await page.screenshot({ path: join(screenshots, "replay-phone-64-in-view.png") });
            }
            await page.close();
        });
    }
});

// The player: what each control can do, from where it stands.
const controls = ["first-step", "previous-step", "play", "next-step", "last-step"];
const controlStates = [
    { query: "?text=a&middle=1", click: [], off: ["first-step", "previous-step", "play", "next-step", "last-step", "step", "speed"] },
    { query: "?text=abc&middle=0", click: [], off: ["first-step", "previous-step", "play", "next-step", "last-step", "step", "speed"] },
    { query: "?text=abc&middle=1", click: [], off: ["first-step", "previous-step"] },
    { query: "?text=abc&middle=1", click: ["next-step"], off: [] },
    { query: "?text=abc&middle=1", click: ["last-step"], off: ["next-step", "last-step"] },
    { query: "?text=abc&middle=1", click: ["last-step", "first-step"], off: ["first-step", "previous-step"] },
];
for (const { query, click, off } of controlStates) {
    pageTest(`${query} after ${click.join(", ") || "loading"}: the controls that would do nothing are off`, async (run) => {
        const { page } = await run.open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        for (const id of click) {
            await page.click(`#${id}`);
        }
        // A button that has the focus says it is off (aria-disabled) and
        // keeps the focus; one that can act is never either.
        const disabled = await page.$$eval([...controls, "step", "speed"].map((id) => `#${id}`).join(", "), (elements) =>
            elements.filter((element) => element.disabled || element.getAttribute("aria-disabled") === "true").map((element) => element.id)
        );
        run.check(JSON.stringify(disabled) === JSON.stringify(off), `${query} after ${click.join(", ") || "loading"}: off ${JSON.stringify(disabled)}`);
        await page.close();
    });
}

// Play: one name for what it does, no pressed state, the speed that the
// address gives, and one polite announcement when it stops, none at each
// tick.
pageTest("Play: its name, its speed and one announcement at the end", async (run) => {
    const { page } = await run.open("?text=helloworld&middle=5&speed=10");
    await page.waitForSelector("#explorer-results:not([hidden])");
    run.check((await page.inputValue("#speed")) === "10", "?speed=10 sets the speed");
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
    run.check(playing.name === "Pause" && playing.pressed === null, `while playing the button is ${JSON.stringify(playing)}`);
    run.check(line.startsWith("Step 5 of 5"), `at 10 steps a second, 5 steps are played within 1.5 s: ${JSON.stringify(line)}`);
    run.check(
        announced.length === 1 && announced[0] === "Played to the end. Step 5 of 5: swap(one[4], one[9]) ('o', 'd'). The range is now “worldhello”.",
        `Play announces once, at the end: ${JSON.stringify(announced)}`
    );
    await page.selectOption("#speed", "2");
    run.check(new URL(page.url()).searchParams.get("speed") === "2", `the address follows the speed: ${page.url()}`);
    await page.close();
});

// Another container or element mid-replay keeps the player as far
// through the steps, and says so.
pageTest("another container mid-replay keeps the player's place", async (run) => {
    const { page } = await run.open("?text=helloworld&middle=3");
    await page.waitForSelector("#explorer-results:not([hidden])");
    for (let presses = 0; presses < 4; presses++) {
        await page.click("#next-step");
    }
    await page.selectOption("#container", "list");
    const line = await page.textContent("#step-line");
    const said = await page.textContent("#announcer");
    run.check(line.startsWith("Step 3 of 9:") && said.startsWith("The player kept its place"), `4 of 11 steps, then list: ${JSON.stringify(line)}, ${JSON.stringify(said)}`);
    // The new run's lines come a frame later: then the pane marks the
    // kept step's, without another Next.
    await drawnBelow(page, "#steps");
    const kept = await page.evaluate(() => ({
        frames: document.querySelector("#steps li[aria-current]")?.dataset.source?.split(" ") ?? [],
        marked: [...document.querySelectorAll("#source-panes > div:not([hidden]) .source-line[aria-current]")].map(
            (row) => `${row.closest("figure").dataset.path}:${row.dataset.line}`
        ),
    }));
    run.check(
        kept.marked.length > 0 && kept.marked.every((frame) => kept.frames.includes(frame)),
        `the kept step's lines marked in the pane once they come: marked ${JSON.stringify(kept.marked)}, data-source ${JSON.stringify(kept.frames)}`
    );
    await page.close();
});

// The temporary stands apart from the range, its name above it and not
// in the row of indices.
pageTest("the temporary stands apart from the range", async (run) => {
    const { page } = await run.open("?text=abcdefgh&middle=3");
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
    run.check(apart.gap >= 32 && apart.label.includes("tmp") && apart.labelAbove && apart.indices === 0, `the temporary stands apart: ${JSON.stringify(apart)}`);
    await page.close();
});

// The player animates its cells only for those who have not asked for
// reduced motion: the step that writes one[0] = std::move(one[3]) changes cell 0's
// group, and with it its colour, in place.
for (const reducedMotion of ["reduce", "no-preference"]) {
    pageTest(`prefers-reduced-motion: ${reducedMotion}`, async (run) => {
        const { page } = await run.open("?text=helloworld&middle=3");
        await page.emulateMedia({ reducedMotion });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const duration = await page.$eval("#stage .character", (cell) => getComputedStyle(cell).transitionDuration);
        // Counted as they start: on a busy machine a transition of 0.2 s
        // can be over before the clicks' answers come back.
        await page.evaluate(() => {
            globalThis.rangeTransitions = 0;
            document.getElementById("stage").addEventListener("transitionrun", () => globalThis.rangeTransitions++);
        });
        await page.click("#next-step");
        await page.click("#next-step");
        const running = await page.evaluate(() => document.getAnimations().filter((animation) => animation.effect.target.closest("#stage")).length);
        const started = await page.evaluate(() => globalThis.rangeTransitions);
        run.check(
            (duration === "0s") === (reducedMotion === "reduce") && (started === 0) === (reducedMotion === "reduce"),
            `prefers-reduced-motion: ${reducedMotion}: transitions of ${duration}, ${started} started on the range's cells after a step (${running} still running)`
        );
        await page.close();
    });
}
