// A run as the page records it (core/record.js): what the module's run
// gives, as text, with the method by name, and refused with a plain error
// where the module could not give it.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { record } from "../../web/page/core/record.js";
import { libraryNames, loadModules, recordRun } from "./recorded.mjs";

const modules = await loadModules();

describe("a recorded run", () => {
    for (const name of libraryNames) {
        test(`${name}: the range's states, the rotated and the copied ranges are the text's code points as text`, () => {
            const characters = Array.from("h😀llo wörld");
            const run = recordRun(modules[name], characters, 4, "vector", "class");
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
