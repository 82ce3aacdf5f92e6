// The messages and the address, in a real browser (setup.mjs): input
// that is out of range, empty or too long gets a message under its field,
// blamed on no one where the learner gave nothing; the address is rewritten
// with the inputs as the page shows them; and the module is never handed
// more than it takes.
import { afterText, allMessages, libraryNames, messageBoxes, messagesOf, drawnBelow, pageTest } from "./setup.mjs";

// Input that is out of range, empty or too long gets a message, never a
// broken page; what the learner did not give is blamed on no one. Each
// message stands right under the field it explains, which names it as
// its description.
const refusals = [
    { query: "?text=abc&middle=9", field: "middle", message: "9 is outside, so it is 3", after: "abc" },
    { query: "?text=abc&middle=-1", field: "middle", message: "-1 is outside, so it is 0", after: "abc" },
    { query: "?text=abc&middle=99999999999999999999", field: "middle", message: "is outside, so it is 3", after: "abc" },
    { query: "?text=abc&middle=two", field: "middle", message: "middle must be a whole number from 0 to 3, and “two” is not; it is 3 here.", after: "abc" },
    { query: "?text=abc&middle=1.5", field: "middle", message: "whole number", after: "abc" },
    { query: "?text=abc", message: "", after: "abc" },
    { query: "?text=abcdefg&middle=03", message: "", after: "defgabc" },
    { query: "?text=abcdefg&middle=%2B3", message: "", after: "defgabc" },
    { query: "?text=abcdefg&middle=3.0", message: "", after: "defgabc" },
    // Each refused choice names the value that was given, as the middle's does.
    { query: "?text=abc&container=deque", field: "choice", message: "container must be vector, list or forward_list, and “deque” is not; it is vector here.", after: "abc" },
    { query: "?text=abc&element=float", field: "choice", message: "element must be char or class, and “float” is not; it is char here.", after: "abc" },
    { query: "?text=abc&library=msvc", field: "library", message: `library must be ${libraryNames.slice(0, -1).join(", ")} or ${libraryNames.at(-1)}, and “msvc” is not; it is ${libraryNames[0]} here.`, after: "abc" },
    { query: "?text=abc&speed=fast", field: "speed", message: "speed, in steps a second, must be 0.5, 1, 2, 5 or 10, and “fast” is not; it is 1 here.", after: "abc" },
    { query: "?text=ab%0Acd&middle=2", field: "text", message: "1 line break", after: "cdab", holds: "abcd" },
    { query: "?text=&middle=0", field: "text", message: "empty", after: "" },
    { query: `?text=${"x".repeat(70)}y&middle=1`, field: "text", message: "first 64", after: "x".repeat(64) },
];
// An address that named inputs is rewritten, once the page has drawn,
// with them as the page shows them, corrected where it had to be; a
// bare address stays bare.
for (const { query, address } of [
    { query: "?text=helloworld&middle=99&speed=7", address: "?text=helloworld&middle=10&container=vector&element=char&library=libc%2B%2B&speed=1" },
    { query: "?text=abcdefg&middle=3&container=deque&library=msvc", address: "?text=abcdefg&middle=3&container=vector&element=char&library=libc%2B%2B&speed=1" },
    { query: "", address: "" },
]) {
    pageTest(`${query || "a bare address"} is rewritten once drawn`, async (run) => {
        const { page } = await run.open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        await drawnBelow(page, "#cost");
        const shown = new URL(page.url()).search;
        run.check(shown === address, `${query || "a bare address"} reads ${JSON.stringify(shown)} once drawn, not ${JSON.stringify(address)}`);
        await page.close();
    });
}

const besideField = { text: "#text", middle: "#middle", choice: "#container", library: "#library", speed: "#speed" };
for (const { query, field, message, after, holds } of refusals) {
    pageTest(`${query}: ${field === undefined ? "no message" : `a message under the ${field} field`}`, async (run) => {
        const { page, problems } = await run.open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        const said = await messagesOf(page);
        const elsewhere = Object.entries(said).filter(([where, text]) => where !== field && text !== "");
        run.check(
            (message === "" || said[field].includes(message)) && elsewhere.length === 0,
            `${query}: says ${JSON.stringify(said)}`
        );
        if (field !== undefined) {
            const place = await page.evaluate(
                ([control, box]) => {
                    const input = document.querySelector(control);
                    const gap = document.getElementById(box).getBoundingClientRect().top - input.getBoundingClientRect().bottom;
                    return { gap, described: (input.getAttribute("aria-describedby") ?? "").split(" ").includes(box) };
                },
                [besideField[field], messageBoxes[field]]
            );
            run.check(place.described && place.gap >= 0 && place.gap < 60, `${query}: the message is under its field (${Math.round(place.gap)} px) and describes it: ${place.described}`);
        }
        run.check((await afterText(page)) === after, `${query}: shows ${JSON.stringify(after)}`);
        if (holds !== undefined) {
            run.check((await page.inputValue("#text")) === holds, `${query}: the field holds ${JSON.stringify(holds)}`);
        }
        run.check(problems.length === 0, `${query}: no script error`);
        await page.close();
    });
}

// Deleting characters blames no one, whatever the middle was.
pageTest("deleting characters blames no one", async (run) => {
    const { page } = await run.open("?text=helloworld&middle=8");
    await page.waitForSelector("#explorer-results:not([hidden])");
    await page.focus("#text");
    await page.keyboard.press("End");
    const said = [];
    for (let presses = 0; presses < 6; presses++) {
        await page.keyboard.press("Backspace");
        said.push(await allMessages(page));
    }
    run.check(said.every((text) => text === ""), `deleting characters gives no message: ${JSON.stringify(said)}`);
    run.check((await page.textContent("#middle-value")) === "4", "and the middle follows the end of the text");
    await page.close();
});

// The page checks a text's length before it writes into the module: 80
// code points leave the module's memory as it was, with a plain error.
pageTest("80 code points are refused before they reach the module", async (run) => {
    const { page } = await run.open();
    await page.waitForSelector("#explorer-results:not([hidden])");
    const outcome = await page.evaluate(async () => {
        const { loadLibrary, record } = await import(new URL("recording.js", location.href).href);
        const explorer = await loadLibrary("libc++");
        record(explorer, Array.from("helloworld", (c) => c.codePointAt(0)), 5, "vector", "char");
        const before = new Uint8Array(explorer.exports.memory.buffer).slice();
        let error = "";
        try {
            record(explorer, new Array(80).fill(0x78), 1, "vector", "char");
        } catch (thrown) {
            error = thrown.message;
        }
        const after = new Uint8Array(explorer.exports.memory.buffer);
        return { error, changed: before.filter((byte, index) => byte !== after[index]).length };
    });
    run.check(outcome.changed === 0 && outcome.error.includes("up to 64 code points"), `80 code points: ${JSON.stringify(outcome)}`);
    await page.close();
});
