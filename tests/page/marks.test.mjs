// What the player's cells show at every place of every run of the corpus,
// in both libraries (core/marks.js's frameAt), held to the recording: the
// cells marked written, read and swapped are exactly those that the step's
// record names; the temporary shows what it holds after the step, read
// from the states; and each cell's group is where its value came from,
// read from the values themselves where the text's code points are distinct.
import assert from "node:assert/strict";
import { test } from "node:test";
import { stepKind } from "../../web/page/core/abi.js";
import { cellShown, frameAt, marksFor, usesTemporary } from "../../web/page/core/marks.js";
import { corpusRuns, libraries, recorded, where } from "./recorded.mjs";

// The cells and the temporary that a step names, by what it did to them.
const named = {
    [stepKind.write]: (step) => ({ written: [step.target], read: [step.source], swapped: [], temporary: "" }),
    [stepKind.writeFromTemporary]: (step) => ({ written: [step.target], read: [], swapped: [], temporary: "read" }),
    [stepKind.loadTemporary]: (step) => ({ written: [], read: [step.source], swapped: [], temporary: "written" }),
    [stepKind.swap]: (step) => ({ written: [], read: [], swapped: [step.target, step.source].sort((a, b) => a - b), temporary: "" }),
};
const nothing = { written: [], read: [], swapped: [], temporary: "" };

// The page's words for each mark.
const markWords = { written: "written", read: "from here", swapped: "swapped" };
const temporaryWords = { "": "", written: "written", read: "from here" };

// What a frame marks, in the same terms.
function marked(frame) {
    const shown = { written: [], read: [], swapped: [] };
    const kinds = Object.keys(markWords);
    frame.cells.forEach((cell, index) => {
        const kind = kinds.find((each) => markWords[each] === cell.mark);
        if (kind) {
            shown[kind].push(index);
        } else if (cell.mark !== "") {
            shown[cell.mark] = [index];
        }
    });
    const temporary = Object.keys(temporaryWords).find((key) => temporaryWords[key] === frame.temporary.mark);
    return { ...shown, temporary: temporary ?? frame.temporary.mark };
}

const marksKey = ({ written, read, swapped, temporary, ...other }) =>
    `${written} | ${read} | ${swapped} | ${temporary} | ${JSON.stringify(other)}`;

const distinct = (characters) => new Set(characters).size === characters.length;
const groupAt = (index, middle) => (index === undefined ? "?" : index < middle ? "group-a" : "group-b");

// Every place of a run, each fault with where it is.
function frameFaults(run) {
    const faults = [];
    const n = run.characters.length;
    let held = "";
    // Where each value started, for a text whose values are each one index's.
    const started = distinct(run.characters) ? new Map(run.characters.map((character, index) => [character, index])) : null;
    for (let position = 0; position <= run.steps.length; position++) {
        const step = position > 0 ? run.steps[position - 1] : null;
        const before = position > 1 ? run.steps[position - 2].state : run.characters;
        const state = step ? step.state : run.characters;
        const frame = frameAt(run, position);
        const at = `place ${position}`;
        const expected = step ? named[step.kind](step) : nothing;
        const shown = marked(frame);
        if (marksKey(shown) !== marksKey(expected)) {
            faults.push(`${at}: marks ${JSON.stringify(shown)}, where the step names ${JSON.stringify(expected)}`);
        }
        if (frame.cells.some((cell, index) => cell.character !== state[index] || cell.index !== String(index)) || frame.cells.length !== n) {
            faults.push(`${at}: the cells show “${frame.cells.map((cell) => cell.character).join("")}”, where the state is “${state.join("")}”`);
        }
        // The temporary holds what was at the place it was moved from, until
        // the next move into it; a move out of it leaves it as it was.
        if (step?.kind === stepKind.loadTemporary) {
            held = before[step.source];
        }
        if (step?.kind === stepKind.writeFromTemporary && state[step.target] !== held) {
            faults.push(`${at}: the temporary held “${held}”, and the step wrote “${state[step.target]}” from it`);
        }
        if (frame.temporary.character !== held || frame.temporary.index !== "") {
            faults.push(`${at}: the temporary shows “${frame.temporary.character}”, and holds “${held}”`);
        }
        if (started) {
            const groups = state.map((character) => groupAt(started.get(character), run.middle)).join(" ");
            const shownGroups = frame.cells.map((cell) => cell.group).join(" ");
            if (shownGroups !== groups) {
                faults.push(`${at}: the groups are ${shownGroups}, and the values came from ${groups}`);
            }
            const heldGroup = held === "" ? "" : groupAt(started.get(held), run.middle);
            if (frame.temporary.group !== heldGroup) {
                faults.push(`${at}: the temporary's group is “${frame.temporary.group}”, and its value came from “${heldGroup}”`);
            }
        }
    }
    return faults;
}

for (const name of Object.keys(libraries)) {
    test(`${name}: at every place of every run, the marks, the temporary and the groups are the recording's`, () => {
        const faults = [];
        let grouped = 0;
        for (const run of corpusRuns(name)) {
            grouped += distinct(run.characters) && usesTemporary(run.steps) ? 1 : 0;
            faults.push(...frameFaults(run).slice(0, 8 - faults.length).map((fault) => `${where(run)}, ${run.method}: ${fault}`));
        }
        assert.deepEqual(faults, []);
        // The groups are checked through the temporary, not only through swaps.
        assert.ok(grouped > 100, `only ${grouped} runs of distinct code points go through the temporary`);
    });
}

// Another library's row, beside the chosen one's, stands at the player's
// place even past its own last step: there it shows its last state, with
// the temporary as that step left it, and marks nothing.
test("a run at a place past its last step shows its last state, its temporary, and no mark", () => {
    for (const name of Object.keys(libraries)) {
        const run = recorded(name, Array.from("abcdefg"), 3, "list", "char");
        const total = run.steps.length;
        const last = frameAt(run, total);
        for (const position of [total + 1, total + 5]) {
            const past = frameAt(run, position);
            assert.deepEqual(past.cells, last.cells.map((cell) => ({ ...cell, mark: "" })), `${name} at ${position}`);
            assert.deepEqual(past.temporary, { ...last.temporary, mark: "" }, `${name} at ${position}`);
        }
        assert.ok(last.cells.some((cell) => cell.mark !== ""), `${name}'s last step marks a cell`);
    }
});

test("the temporary is shown for a run that moves an element into it, and only then", () => {
    const cases = [
        ["libc++", "abcdefg", 1, "vector", "char", true],
        ["libc++", "abcdefg", 3, "vector", "char", true],
        ["libc++", "abcdefg", 3, "list", "char", false],
        ["libstdc++", "abcdefg", 3, "vector", "char", true],
        ["libstdc++", "abcdefg", 3, "vector", "class", false],
        ["libstdc++", "abcdefg", 0, "vector", "char", false],
    ];
    for (const [name, text, middle, container, element, shown] of cases) {
        const run = recorded(name, Array.from(text), middle, container, element);
        assert.equal(usesTemporary(run.steps), shown, `${name}, ${text} at ${middle}, ${container}, ${element}`);
    }
});

test("the ends of a range are marked once each, two on one index joined", () => {
    assert.deepEqual([...marksFor([[0, "first"], [3, "middle"], [7, "last"]])], [[0, "first"], [3, "middle"], [7, "last"]]);
    assert.deepEqual([...marksFor([[0, "first"], [0, "middle"], [2, "last"]])], [[0, "first, middle"], [2, "last"]]);
    assert.deepEqual([...marksFor([[0, "first"], [2, "result"], [2, "last"]])], [[0, "first"], [2, "result, last"]]);
});

// What a cell shows and says to a screen reader, for each kind of cell.
test("each cell shows its character or visible name, and says its index, element, group and mark", () => {
    const cases = [
        [{ character: "a", index: "0", mark: "written", group: "group-a" },
            { character: "a", named: false, space: false, index: "0", mark: "written", className: "cell group-a target", spoken: "index 0: a, from [first, middle), written" }],
        [{ character: "b", index: "3", mark: "from here", group: "group-b" },
            { character: "b", named: false, space: false, index: "3", mark: "from here", className: "cell group-b source", spoken: "index 3: b, from [middle, last), from here" }],
        [{ character: " ", index: "1", mark: "swapped", group: "group-b" },
            { character: "", named: false, space: true, index: "1", mark: "swapped", className: "cell group-b target", spoken: "index 1: space, from [middle, last), swapped" }],
        [{ character: "\u200d", index: "2", group: "group-a" },
            { character: "200D", named: true, space: false, index: "2", mark: "", className: "cell group-a", spoken: "index 2: U+200D, from [first, middle)" }],
        [{ character: "", index: "", mark: "" },
            { character: "", named: false, space: false, index: "", mark: "", className: "cell", spoken: "empty" }],
        [{ character: "c", index: "", mark: "from here", group: "group-a" },
            { character: "c", named: false, space: false, index: "", mark: "from here", className: "cell group-a source", spoken: "c, from [first, middle), from here" }],
        [{ character: "", index: "4", mark: "last", pastEnd: true },
            { character: "", named: false, space: false, index: "4", mark: "last", className: "cell past-end", spoken: "index 4: one past the end, last" }],
        [{ character: "d", index: "0", mark: "first, middle", group: "group-b" },
            { character: "d", named: false, space: false, index: "0", mark: "first, middle", className: "cell group-b", spoken: "index 0: d, from [middle, last), first, middle" }],
    ];
    for (const [given, shown] of cases) {
        assert.deepEqual(cellShown(given), shown, JSON.stringify(given));
    }
});
