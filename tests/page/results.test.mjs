// The range before and after, and what the page says std::rotate and its
// relatives returned (core/results.js), for every run of the corpus in
// both libraries: the ends marked where they are, each cell's group where
// its value started, and each return held to [alg.rotate]'s: first +
// (last - middle), where the element that was first now stands.
import assert from "node:assert/strict";
import { test } from "node:test";
import { rangesOf, resultWords } from "../../web/page/core/results.js";
import { corpusRuns, libraries, recorded, where } from "./recorded.mjs";

// The marks of the ends, each index's names in the order given.
function ends(pairs) {
    const names = new Map();
    for (const [index, name] of pairs) {
        names.set(index, [...(names.get(index) ?? []), name]);
    }
    return [...names].map(([index, joined]) => `${index}: ${joined.join(", ")}`).join("; ");
}
const shownMarks = (marks) => [...marks].map(([index, name]) => `${index}: ${name}`).join("; ");
const groupAt = (index, middle) => (index === undefined ? "?" : index < middle ? "group-a" : "group-b");

function resultFaults(run) {
    const faults = [];
    const n = run.characters.length;
    const m = run.middle;
    const result = n - m;
    const { before, after } = rangesOf(run);
    const words = resultWords(run);
    const check = (fact, fault) => fact || faults.push(fault);
    check(before.characters === run.characters && after.characters === run.rotated, "the ranges are not the text and its rotation");
    check(shownMarks(before.marks) === ends([[0, "first"], [m, "middle"], [n, "last"]]), `before is marked ${shownMarks(before.marks)}`);
    check(shownMarks(after.marks) === ends([[0, "first"], [result, "result"], [n, "last"]]), `after is marked ${shownMarks(after.marks)}`);
    check(before.groups.join(" ") === run.characters.map((_, index) => groupAt(index, m)).join(" "), `before's groups are ${before.groups.join(" ")}`);
    if (new Set(run.characters).size === n) {
        const started = new Map(run.characters.map((character, index) => [character, index]));
        const groups = run.rotated.map((character) => groupAt(started.get(character), m)).join(" ");
        check(after.groups.join(" ") === groups, `after's groups are ${after.groups.join(" ")}, and its values came from ${groups}`);
    }
    check(run.realReturned === result, `the real container returned ${run.realReturned}, where first + (last - middle) is ${result}`);
    const returned = result < n
        ? [`first + (last - middle) = first + ${result}: index ${result}, where `, { quoted: run.rotated[result] }, ", the element that was first, now stands."]
        : [`first + (last - middle) = first + ${result}, index ${result}, which is last: `, n === 0 ? "the range is empty." : "middle is first, so nothing moved."];
    check(result === n || run.rotated[result] === run.characters[0], `index ${result} holds ${run.rotated[result]}, not the element that was first`);
    check(JSON.stringify(words.returned) === JSON.stringify(returned), `it says it returned ${JSON.stringify(words.returned)}`);
    check(JSON.stringify(words.restored) === JSON.stringify(["gives ", { quoted: run.characters.join("") }, " again: the result is the middle that undoes the rotation."]) && run.restored === 1,
        `rotating back says ${JSON.stringify(words.restored)}`);
    check(JSON.stringify(words.copied) === JSON.stringify([{ quoted: run.rotated.join("") }, " into another range, and left its source as it was."]),
        `std::rotate_copy says ${JSON.stringify(words.copied)}`);
    const subrange = m === 0
        ? [`[${n}, ${n})`, ", that is [last, last): empty, since middle is first and nothing moved."]
        : [`[${result}, ${n})`, ": from the new position of the element that was first to the end, ", { quoted: run.rotated.slice(result).join("") }, "."];
    check(JSON.stringify(words.subrange) === JSON.stringify(subrange), `std::ranges::rotate says ${JSON.stringify(words.subrange)}`);
    return faults;
}

for (const name of Object.keys(libraries)) {
    test(`${name}: the ranges before and after, and each return, as the recording and [alg.rotate] have them`, () => {
        const faults = [];
        for (const run of corpusRuns(name)) {
            faults.push(...resultFaults(run).slice(0, 8 - faults.length).map((fault) => `${where(run)}: ${fault}`));
        }
        assert.deepEqual(faults, []);
    });
}

test("a rotation that did not give the text back, or changed the copy's source, is said", () => {
    const run = recorded("libc++", Array.from("abc"), 1, "vector", "char");
    const words = resultWords({ ...run, restored: 0, copyUnchanged: 0 });
    assert.deepEqual(words.restored, ["did not give the text back."]);
    assert.deepEqual(words.copied, [{ quoted: "bca" }, " into another range, and changed its source."]);
    const empty = resultWords(recorded("libc++", [], 0, "vector", "char"));
    assert.deepEqual(empty.returned, ["first + (last - middle) = first + 0, index 0, which is last: ", "the range is empty."]);
});
