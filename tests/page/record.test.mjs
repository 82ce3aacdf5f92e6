// A run as the page records it (core/record.js): what it reads back from
// the module, and the errors that say why a run cannot be shown, each
// before anything is written into the module's memory.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { record, recordRun } from "../../web/page/core/record.js";
import { explorers, libraryNames, loadModules, recordFor } from "./recorded.mjs";

const codePoints = (text) => Array.from(text, (character) => character.codePointAt(0));

test("a run reads back its steps as text, its method by name, the rotation and the copy", () => {
    const run = recordRun(explorers["libc++"], { characters: Array.from("abc"), middle: 1, container: "vector", element: "char" }, { lines: false });
    assert.equal(run.method, "left");
    assert.deepEqual(run.steps.map(({ kind, target, source, value, frames }) => [kind, target, source, value, frames]), [
        [2, 0, 0, "a", null], [0, 0, 1, "b", null], [0, 1, 2, "c", null], [1, 2, 0, "a", null],
    ]);
    assert.deepEqual(run.steps.map((step) => step.state.join("")), ["abc", "bbc", "bcc", "bca"]);
    assert.deepEqual([run.rotated.join(""), run.copied.join(""), run.returned, run.realReturned, run.agrees], ["bca", "bca", 2, 2, 1]);
    assert.deepEqual(run.characters, ["a", "b", "c"]);
    assert.deepEqual([run.middle, run.container, run.element], [1, "vector", "char"]);
    assert.deepEqual(run.origins.map((origins) => [origins.cells.join(""), origins.temporary]), [
        ["012", 0], ["112", 0], ["122", 0], ["120", 0],
    ]);
    assert.equal(run.linesUnavailable, "no line table was given");
});

test("a run that cannot be shown is an error that says why", () => {
    const explorer = explorers["libstdc++"];
    assert.throws(() => record(explorer, codePoints("a".repeat(explorer.capacity + 1)), 0, "vector", "char"),
        { message: `the explorer takes up to ${explorer.capacity} code points, and was given ${explorer.capacity + 1}` });
    assert.equal(record(explorer, codePoints("a".repeat(explorer.capacity)), 0, "vector", "char", { lines: false }).steps.length, 0);
    assert.throws(() => record(explorer, codePoints("abc"), 4, "vector", "char"), { message: "explorer_run refused its arguments (status 2)" });
    assert.throws(() => record(explorer, codePoints("abc"), 1, "deque", "char"), { message: "explorer_run refused its arguments (status 3)" });
    const short = { ...explorer, stepCapacity: 2 };
    assert.throws(() => record(short, codePoints("abcd"), 1, "list", "char", { lines: false }), { message: "the explorer recorded 3 steps, more than its 2" });
    assert.equal(record({ ...explorer, stepCapacity: 3 }, codePoints("abcd"), 1, "list", "char", { lines: false }).steps.length, 3);
});

test("a run says why its steps have no lines: the table's fault before the run's", () => {
    const explorer = { ...explorers["libc++"], whyNoTable: "the line table did not come" };
    assert.equal(record(explorer, codePoints("abc"), 1, "vector", "char", { lines: false }).linesUnavailable, "the line table did not come");
    assert.equal(record(explorers["libc++"], codePoints("abc"), 1, "vector", "char").linesUnavailable, "no line table was given");
});

test("a method number the page does not know is named by its number", () => {
    const explorer = explorers["libc++"];
    const renumbered = { ...explorer, run: (...given) => { const ran = explorer.run(...given); return { ...ran, record: { ...ran.record, method: 99 } }; } };
    assert.equal(record(renumbered, codePoints("abc"), 1, "vector", "char", { lines: false }).method, "unknown (99)");
});

const modules = await loadModules();

describe("a recorded run", () => {
    for (const name of libraryNames) {
        test(`${name}: the range's states, the rotated and the copied ranges are the text's code points as text`, () => {
            const characters = Array.from("h😀llo wörld");
            const run = recordFor(modules[name], characters, 4, "vector", "class");
            const rotated = [...characters.slice(4), ...characters.slice(0, 4)];
            assert.deepEqual(run.rotated, rotated);
            assert.deepEqual(run.copied, rotated);
            assert.deepEqual(run.steps.at(-1).state, rotated);
            assert.ok(run.steps.every((step) => characters.includes(step.value) && step.state.length === characters.length));
            assert.equal(typeof run.method, "string");
            assert.ok(!run.method.startsWith("unknown"), run.method);
            assert.equal(run.steps.length, run.stepCount);
            assert.equal(run.linesUnavailable, "no lines were asked for");
        });

        test(`${name}: a text longer than the module takes is refused before it runs`, () => {
            const explorer = modules[name];
            const long = Array.from({ length: explorer.capacity + 1 }, () => 0x61);
            assert.throws(() => record(explorer, long, 0, "vector", "char"),
                { message: `the explorer takes up to ${explorer.capacity} code points, and was given ${explorer.capacity + 1}` });
            assert.doesNotThrow(() => record(explorer, long.slice(1), 0, "vector", "char", { lines: false }));
        });
    }

    // A module of the page's ABI that misbehaves, as a damaged or foreign one would.
    const fake = (ran) => ({ capacity: 4, stepCapacity: 2, run: () => ran });
    const fine = { status: 0, record: { method: 1, stepCount: 0 }, steps: [], rotated: [], copied: [], linesUnavailable: null };
    test("a run the module refuses is an error with its status", () => {
        assert.throws(() => record(fake({ status: 2 }), [], 0, "vector", "char"), { message: "explorer_run refused its arguments (status 2)" });
    });
    test("more steps than the module holds are an error", () => {
        assert.throws(() => record(fake({ ...fine, record: { method: 1, stepCount: 3 } }), [], 0, "vector", "char"),
            { message: "the explorer recorded 3 steps, more than its 2" });
        assert.doesNotThrow(() => record(fake({ ...fine, record: { method: 1, stepCount: 2 } }), [], 0, "vector", "char"));
    });
    test("a method the page has no name for is said to be unknown, with its number", () => {
        assert.equal(record(fake({ ...fine, record: { method: 99, stepCount: 0 } }), [], 0, "vector", "char").method, "unknown (99)");
        assert.equal(record(fake(fine), [], 0, "vector", "char").method, "left");
    });
    test("a module without its line table says why its steps have no lines", () => {
        const explorer = { ...fake({ ...fine, linesUnavailable: "the engine's" }), whyNoTable: "the table did not come" };
        assert.equal(record(explorer, [], 0, "vector", "char").linesUnavailable, "the table did not come");
        assert.equal(record(fake({ ...fine, linesUnavailable: "the engine's" }), [], 0, "vector", "char").linesUnavailable, "the engine's");
    });
});
