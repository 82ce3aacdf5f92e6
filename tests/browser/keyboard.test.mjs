// The page by keyboard alone and to a screen reader, in a real browser
// (setup.mjs): a path from the text through the player's controls, the
// focus kept on a control, what the one live region says of a step, the
// cells in words, and axe-core's findings at three widths.
import { join } from "node:path";
import { allMessages, axePath, drawnBelow, letters64, origin, pageTest, screenshots } from "./setup.mjs";

// By keyboard alone: to the text, type one, set the middle with the
// arrow keys, choose a container, step through with the player.
pageTest("by keyboard alone: the text, the middle, a container and the player", async (run) => {
    const { page, problems } = await run.open();
    await page.waitForSelector("#explorer-results:not([hidden])");
    const focused = () => page.evaluate(() => document.activeElement?.id ?? "");
    const tabTo = async (id) => {
        for (let presses = 0; presses < 40 && (await focused()) !== id; presses++) {
            await page.keyboard.press("Tab");
        }
        return (await focused()) === id;
    };
    run.check(await tabTo("text"), "Tab reaches the text");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("abcdefg");
    run.check(await tabTo("middle"), "Tab reaches the middle");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowLeft");
    run.check((await page.textContent("#middle-value")) === "3", "two presses of ArrowLeft take middle from 5 to 3");
    run.check((await allMessages(page)) === "", "no message after typing a shorter text");
    run.check(await tabTo("container"), "Tab reaches the containers");
    await page.keyboard.press("ArrowDown");
    await drawnBelow(page, "#cost");
    run.check(new URL(page.url()).search === "?text=abcdefg&middle=3&container=list&element=char&library=libc%2B%2B&speed=1", `the address follows: ${page.url()}`);
    // The player comes right after the inputs: Play is a few Tabs away.
    let tabs = 0;
    for (; tabs < 10 && (await focused()) !== "play"; tabs++) {
        await page.keyboard.press("Tab");
    }
    run.check(tabs <= 2, `from the containers, Play is ${tabs} Tabs away`);
    run.check(await tabTo("next-step"), "Tab reaches Next");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Space");
    const line = await page.textContent("#step-line");
    const firstTwo = await page.$$eval("#steps li", (items) => items.slice(0, 2).map((item) => item.querySelector(".step").textContent));
    run.check(line.startsWith("Step 2 of ") && line.endsWith(firstTwo[1]), `Next twice shows step 2: ${JSON.stringify(line)}`);
    const stage = () => page.$$eval("#stage .character", (cells) => cells.map((cell) => cell.textContent).join(""));
    const states = await page.$$eval("#steps li", (items) => items.map((item) => item.dataset.state));
    run.check((await stage()) === states[1], "the cells show the state after step 2");
    await page.screenshot({ path: join(screenshots, "replay-desktop.png"), fullPage: true });
    run.check(await tabTo("step"), "Tab reaches the step slider");
    await page.keyboard.press("End");
    run.check((await stage()) === "defgabc", "End on the slider shows the rotation");
    await page.keyboard.press("Home");
    run.check((await stage()) === "abcdefg", "Home on the slider shows the text before the first step");
    await page.keyboard.press("ArrowRight");
    run.check((await stage()) === states[0], "ArrowRight on the slider takes one step");

    // At the limit, a typed character is left out where it was typed:
    // the last character stays and the caret does not move.
    await tabTo("text");
    await page.keyboard.press("Control+A");
    await page.keyboard.type(letters64);
    await page.keyboard.press("Home");
    for (let presses = 0; presses < 10; presses++) {
        await page.keyboard.press("ArrowRight");
    }
    await page.keyboard.type("Z");
    const caret = await page.$eval("#text", (input) => [input.value, input.selectionStart, input.selectionEnd]);
    run.check(caret[0] === letters64 && caret[1] === 10 && caret[2] === 10, `typing at 64 code points keeps the text and the caret: ${JSON.stringify(caret)}`);
    run.check((await page.textContent("#text-message")).includes("up to 64 code points"), "and says why, under the text");
    run.check(problems.length === 0, `the keyboard path: no script error${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await page.close();
});

// Next until the end and on, by keyboard: the presses past the end do
// nothing, and the focus stays on Next, where it once moved to Previous and
// the next press stepped back. So too for Last and then Enter, and for
// First and Previous at the start.
const pressedPastTheEnd = [
    { control: "next-step", presses: 6, at: "end" },
    { control: "last-step", presses: 3, at: "end" },
    { control: "first-step", presses: 3, at: "start", before: "last-step" },
    { control: "previous-step", presses: 6, at: "start", before: "last-step" },
];
for (const { control, presses, at, before } of pressedPastTheEnd) {
    pageTest(`${control} pressed ${presses} times from the ${at === "end" ? "start" : "end"} stays at the ${at}, with the focus`, async (run) => {
        const { page } = await run.open("?text=abc&middle=1");
        await page.waitForSelector("#explorer-results:not([hidden])");
        if (before) {
            await page.click(`#${before}`);
        }
        await page.focus(`#${control}`);
        const places = [];
        for (let press = 0; press < presses; press++) {
            await page.keyboard.press("Enter");
            places.push(await page.inputValue("#step"));
        }
        const { focus, last } = await page.evaluate(() => ({ focus: document.activeElement.id, last: document.getElementById("step").max }));
        const end = at === "end" ? last : "0";
        run.check(focus === control, `${control} pressed ${presses} times leaves the focus on ${JSON.stringify(focus)}`);
        run.check(places.at(-1) === end && places.slice(places.indexOf(end)).every((place) => place === end), `${control} pressed ${presses} times: at steps ${places.join(", ")}, and stays at ${end} once there`);
        await page.close();
    });
}

// What a step says: its values and the state it leaves, in the one
// polite live region; the cells say their index, element, group and
// mark in words, and the groups differ in shape as well as colour.
pageTest("what a step says: one live region, the cells in words", async (run) => {
    const { page } = await run.open("?text=helloworld&middle=5");
    await page.waitForSelector("#explorer-results:not([hidden])");
    await page.click("#next-step");
    const said = await page.textContent("#announcer");
    run.check(said === "Step 1 of 5: swap(one[0], one[5]) ('h', 'w'). The range is now “wellohorld”.", `Next announces ${JSON.stringify(said)}`);
    const regions = await page.$$eval("[aria-live], [role=status], [role=log], [role=timer], [role=marquee], output", (found) => found.map((element) => element.id));
    run.check(JSON.stringify(regions) === JSON.stringify(["announcer"]), `one live region: ${JSON.stringify(regions)}`);
    const cell = await page.$eval("#stage .cell", (first) => first.innerText);
    const spoken = await page.$eval("#stage .cell .visually-hidden", (first) => first.textContent);
    run.check(spoken === "index 0: w, from [middle, last), swapped", `cell 0 reads ${JSON.stringify(spoken)} (${JSON.stringify(cell)})`);
    const shapes = await page.$$eval("#stage .group-a .character, #stage .group-b .character", (boxes) => new Set(boxes.map((box) => getComputedStyle(box).borderRadius)).size);
    run.check(shapes === 2, `the groups' cells have ${shapes} shapes`);
    // Another text is another run: the last one's step is no longer
    // there to be read.
    await page.focus("#text");
    await page.keyboard.type("x");
    const left = await page.textContent("#announcer");
    run.check(left === "", `after a keystroke the live region holds ${JSON.stringify(left)}`);
    await page.close();
});

// axe-core at three widths, on the first view, an explorer query and
// mid-replay: no violation and nothing left for review.
for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 844 }, { width: 320, height: 640 }]) {
    for (const [name, query, steps] of [["first view", "", 0], ["a query", "?text=abcdefg&middle=3&container=list&element=class", 0], ["mid-replay", "?text=helloworld&middle=3", 4], ["libstdc++ in the player, mid-replay", "?text=helloworld&middle=3&container=list&library=libstdc%2B%2B", 4], ["right to left, mid-replay", `?${new URLSearchParams({ text: "שלום עולם", middle: "4" })}`, 3]]) {
        pageTest(`axe at ${viewport.width} px, ${name}`, async (run) => {
            const { page } = await run.open(query, viewport);
            await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
            await page.waitForSelector("#explorer-results:not([hidden])");
            await page.waitForSelector("#source-panes > div:not([hidden]) .source-line");
            for (let presses = 0; presses < steps; presses++) {
                await page.click("#next-step");
            }
            // On a phone the player's controls, once used, stay at the bottom
            // of the screen over whatever scrolls beneath them, where axe-core
            // cannot tell the colours of either: it is run with the player's
            // end in view, where the controls stand in their own place.
            if (steps > 0) {
                await page.$eval("#player", (player) => player.scrollIntoView({ block: "end" }));
            }
            await page.addScriptTag({ url: `${origin}/${axePath}` });
            const found = await page.evaluate(async () => {
                const results = await globalThis.axe.run(document, { resultTypes: ["violations", "incomplete"] });
                const named = (list) => list.map((rule) => `${rule.id} (${rule.nodes.map((node) => node.target.join(" ")).join(", ")})`);
                return { violations: named(results.violations), incomplete: named(results.incomplete) };
            });
            run.check(found.violations.length === 0, `axe at ${viewport.width} px, ${name}: no violation${found.violations.length ? `: ${found.violations.join("; ")}` : ""}`);
            run.check(found.incomplete.length === 0, `axe at ${viewport.width} px, ${name}: nothing to review${found.incomplete.length ? `: ${found.incomplete.join("; ")}` : ""}`);
            if (viewport.width === 390 && steps > 0) {
                await page.screenshot({ path: join(screenshots, "replay-phone.png"), fullPage: true });
            }
            await page.close();
        });
    }
}
