// Each recorded step as the page writes it (core/step_line.js), held to
// the step's record and the states around it: the indices it names, and
// the values, read from the state before the step (what a move moved, what
// a swap exchanged); and where the player stands, in words, at each place.
import assert from "node:assert/strict";
import { test } from "node:test";
import { stepKind } from "../../web/page/core/abi.js";
import { namedText, visibleName } from "../../web/page/core/named_text.js";
import { lineText, placeLine, placeWords, rowLine, stepLine } from "../../web/page/core/step_line.js";
import { corpusRuns, libraries, recorded, where } from "./recorded.mjs";

// A value as the page writes it in a step line: the code point itself, a
// space as " space ", one that shows nothing as its U+ number.
const literal = (character) => `'${character === " " ? " space " : /^[\p{L}\p{N}\p{P}\p{So}]$/u.test(character) ? character : `U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")}`}'`;

// The line a step must have, from its indices and the state before it.
function expectedLine(step, before) {
    const { target: t, source: s } = step;
    return {
        [stepKind.write]: () => `one[${t}] = std::move(one[${s}]) (${literal(before[s])})`,
        [stepKind.writeFromTemporary]: () => `one[${t}] = std::move(tmp) (${literal(step.state[t])})`,
        [stepKind.loadTemporary]: () => `tmp = std::move(one[${s}]) (${literal(before[s])})`,
        [stepKind.swap]: () => `swap(one[${t}], one[${s}]) (${literal(before[t])}, ${literal(before[s])})`,
    }[step.kind]();
}

for (const name of Object.keys(libraries)) {
    test(`${name}: every step's line names its indices and the values it moved`, () => {
        const faults = [];
        for (const run of corpusRuns(name)) {
            run.steps.forEach((step, index) => {
                const before = index > 0 ? run.steps[index - 1].state : run.characters;
                const line = lineText(stepLine(step));
                if (line !== expectedLine(step, before) && faults.length < 8) {
                    faults.push(`${where(run)}, step ${index + 1}: “${line}”, where it is “${expectedLine(step, before)}”`);
                }
            });
        }
        assert.deepEqual(faults, []);
    });
}

test("a step line's parts: the code, and each value as a character literal", () => {
    const step = { kind: stepKind.swap, target: 0, source: 3, value: "a", state: Array.from("dbca") };
    assert.deepEqual(stepLine(step), [{ code: "swap(one[0], one[3])" }, " (", { character: "a" }, ", ", { character: "d" }, ")"]);
    assert.deepEqual(stepLine({ kind: stepKind.loadTemporary, target: 0, source: 2, value: " ", state: [] }), [
        { code: "tmp = std::move(one[2])" }, " (", { character: " " }, ")",
    ]);
    assert.deepEqual(stepLine({ kind: 7, target: 0, source: 0, value: "a", state: [] }), ["an unknown step (kind 7)"]);
    assert.equal(lineText([{ code: "x" }, " (", { character: " " }, ", ", { character: "\u200d" }, ", ", { character: "é" }, ")"]), "x (' space ', 'U+200D', 'é')");
});

test("where the player stands: before the first step, after each, and with no step", () => {
    const run = recorded("libc++", Array.from("ab c"), 1, "vector", "char");
    const total = run.steps.length;
    assert.equal(total, 5);
    assert.equal(placeWords(run, 0), "Before the first of 5 steps: “ab space c”.");
    assert.deepEqual(placeLine(run, 0), ["Before the first of 5 steps."]);
    assert.equal(placeWords(run, 1), "Step 1 of 5: tmp = std::move(one[0]) ('a'). The range is now “ab space c”.");
    assert.deepEqual(placeLine(run, 1), ["Step 1 of 5: ", ...stepLine(run.steps[0])]);
    assert.equal(placeWords(run, 5), "Step 5 of 5: one[3] = std::move(tmp) ('a'). The range is now “b space ca”.");
    const single = recorded("libstdc++", Array.from("ab"), 1, "vector", "char");
    assert.equal(placeWords(single, 0), "Before the first of 1 step: “ab”.");
    const none = recorded("libstdc++", Array.from("ab"), 0, "list", "char");
    assert.equal(placeWords(none, 0), "No step: std::rotate returned at once.");
    assert.deepEqual(placeLine(none, 0), ["No step: std::rotate returned at once."]);
});

test("another library's row: its place as the player's, and past its last step, done with its count", () => {
    const run = recorded("libc++", Array.from("ab c"), 1, "vector", "char");
    for (const position of [0, 1, 5]) {
        assert.deepEqual(rowLine(run, position), placeLine(run, position));
    }
    assert.deepEqual(rowLine(run, 6), ["Done in 5 steps."]);
    assert.deepEqual(rowLine(recorded("libstdc++", Array.from("ab"), 1, "vector", "char"), 2), ["Done in 1 step."]);
    const none = recorded("libstdc++", Array.from("ab"), 0, "list", "char");
    assert.deepEqual(rowLine(none, 3), ["No step: std::rotate returned at once."]);
});

// A code point that shows nothing, or looks like another, is named; one
// that shows itself is not.
test("each code point that shows nothing or looks like another has a visible name", () => {
    const cases = [
        ["a", null], ["é", null], ["日", null], ["😀", null], ["-", null],
        [" ", "space"], ["\t", "U+0009"], ["\n", "U+000A"], ["\u00a0", "U+00A0"], ["\u2028", "U+2028"],
        ["\u200d", "U+200D"], ["\u00ad", "U+00AD"], ["\u0301", "U+0301"], ["\u20dd", "U+20DD"],
        ["\ue000", "U+E000"], ["\u0378", "U+0378"], ["\u2423", "U+2423"], ["\u{e0001}", "U+E0001"],
        // One of each class alone: a control that is no space, a format
        // character that may show, a default-ignorable letter.
        ["\u0001", "U+0001"], ["\u0600", "U+0600"], ["\u115f", "U+115F"],
    ];
    for (const [character, name] of cases) {
        assert.equal(visibleName(character), name, `U+${character.codePointAt(0).toString(16)}`);
    }
    assert.equal(namedText(Array.from("a b\u200dc")), "a space bU+200Dc");
    assert.equal(namedText([]), "");
});
