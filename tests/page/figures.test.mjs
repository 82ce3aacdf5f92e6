// The page's figures held to the recording: the table that sets the two
// libraries side by side, the sentence of the chosen run's counts, and
// every point and figure of the cost chart, each equal, for every text of
// the corpus, container, element and middle, to the counts of the steps
// that the library's module recorded there. The counts are taken from the
// steps themselves (EXPLORER_ABI.md's kinds: 0 a write from another
// element, 1 a write from the temporary, 2 a move into it, 3 a swap), not
// from the record's own totals that the page shows.
import assert from "node:assert/strict";
import { before, describe, test } from "node:test";
import { containers, elements } from "../../web/page/explorer_module.js";
import { chartOf, costKeeper, rangeWords } from "../../web/page/core/chart.js";
import { figuresTable } from "../../web/page/core/figures.js";
import { resultWords as resultSentences } from "../../web/page/core/results.js";
import { countSentence } from "../../web/page/core/run_words.js";
import { corpus, libraries, libraryNames, loadModules, recordFor } from "./recorded.mjs";

function countsOf(steps) {
    const ofKind = (kind) => steps.filter((step) => step.kind === kind).length;
    return {
        stepCount: steps.length,
        swaps: ofKind(3),
        writes: ofKind(0) + ofKind(1),
        temporaryMoves: ofKind(1) + ofKind(2),
        fromElements: ofKind(0),
        fromTemporary: ofKind(1),
        intoTemporary: ofKind(2),
    };
}

let modules;
before(async () => {
    modules = await loadModules();
});

// Every text of the corpus, container and element, with each library's
// run at every middle.
function* everyRange() {
    for (const line of corpus) {
        const characters = Array.from(line);
        for (const container of containers) {
            for (const element of elements) {
                yield { characters, container, element };
            }
        }
    }
}
// Each library's run at each middle, recorded once for all the tests here;
// the steps keep their kinds alone, which is all that the counts need.
const recorded = new Map();
function runsAt(range, middle) {
    const key = JSON.stringify([range.characters, range.container, range.element, middle]);
    if (!recorded.has(key)) {
        recorded.set(key, libraryNames.map((name) => {
            const run = recordFor(modules[name], range.characters, middle, range.container, range.element);
            run.steps = run.steps.map(({ kind }) => ({ kind }));
            return { name, library: libraries[name], run };
        }));
    }
    return recorded.get(key);
}
const where = ({ characters, container, element }, middle) => `“${characters.join("")}” at ${middle}, ${container} of ${element}`;

// The tests of one run come first, the corpus's after them: a fault that
// one run shows fails at once, which keeps mutation testing quick.
describe("the figures' words, whole", () => {
    test("the chart's, for helloworld through a list's iterators at middle 5", () => {
        const range = { characters: Array.from("helloworld"), container: "list", element: "char" };
        const points = costKeeper(modules)(libraryNames, range);
        const [libcxx, libstdcxx] = runsAt(range, 5).map(({ run }) => countsOf(run.steps));
        const chart = chartOf({ length: 10, middle: 5, ...range, libraries: points.map((entry) => ({ ...entry, named: libraries[entry.library].named })) });
        const what = "10 char32_t elements through bidirectional iterators, as std::list's are";
        assert.deepEqual(chart.panels.map(({ name, label }) => ({ name, label })), [
            {
                name: "swaps, against the bound of [alg.rotate]",
                label: `Swaps of std::rotate at every middle from 0 to 10, for ${what}, against the bound of [alg.rotate], 10 swaps. ` +
                    `At middle 5: libc++ 19, ${libcxx.swaps} swaps; libstdc++ 12, ${libstdcxx.swaps} swaps.`,
            },
            {
                name: "steps of every kind (no bound: the bound counts swaps alone)",
                label: `Steps of std::rotate at every middle from 0 to 10, for ${what}; [alg.rotate] bounds swaps alone, so no bound is drawn here. ` +
                    `At middle 5: libc++ 19, ${libcxx.stepCount} steps; libstdc++ 12, ${libstdcxx.stepCount} steps.`,
            },
        ]);
        assert.equal(chart.note, "A step is one swap, one write from another element, one move into the temporary or one write from it, each counted once: " +
            "the record counts a write from the temporary both as a write and as a move through the temporary. " +
            "The bound counts swaps alone, so the first panel holds the swaps against it, and the second the steps of every kind, with no bound. " +
            `At middle 5: libc++ 19, ${libcxx.swaps} swaps and ${libcxx.stepCount} steps; libstdc++ 12, ${libstdcxx.swaps} swaps and ${libstdcxx.stepCount} steps.`);
        assert.equal(chart.table.caption, `Each library's figures at every middle, for ${what}; the bound of [alg.rotate] is 10 swaps, and counts swaps alone`);
    });

    test("a third library's marker is the third shape, and a fourth's the first again", () => {
        const flat = { points: [{ stepCount: 1, swaps: 1, writes: 0, temporaryMoves: 0 }] };
        const chart = chartOf({ length: 0, middle: 0, container: "vector", element: "char",
            libraries: ["a", "b", "c", "d"].map((library) => ({ ...flat, library, named: library })) });
        assert.deepEqual(chart.legend.libraries, ["a (circle markers)", "b (square markers)", "c (triangle markers)", "d (circle markers)"]);
        assert.deepEqual(chart.panels[1].series.map(({ shape }) => shape), ["circle", "square", "triangle", "circle"]);
        assert.equal(chart.legend.bound, "the bound of [alg.rotate], “At most last - first swaps”: 0 swaps, drawn across the swaps alone");
        assert.ok(chart.panels[0].label.endsWith("At middle 0: a, 1 swap; b, 1 swap; c, 1 swap; d, 1 swap."), chart.panels[0].label);
        assert.equal(rangeWords("vector", "class", 1), "1 element of the counted class through random-access iterators, as std::vector's are");
        assert.equal(rangeWords("forward_list", "char", 2), "2 char32_t elements through forward iterators, as std::forward_list's are");
    });

    test("the counts sentence of one write, one move and one of each of the class's", () => {
        const run = {
            characters: ["a", "b"], method: "left", element: "class", writes: 1, temporaryMoves: 1, swaps: 0, copies: 1, moves: 1,
            steps: [{ kind: 1 }],
        };
        assert.equal(countSentence(run, { named: "L" }),
            "L made 1 write into the range (0 from another element, 1 from the temporary), 1 move through the temporary (0 into it, 1 out of it) and 0 swaps. " +
            "The bound in [alg.rotate], “At most last - first swaps”, counts swaps; L's method makes none here and moves elements instead. " +
            "The class itself counted 1 copy and 1 move of elements during L's std::rotate.");
        assert.equal(countSentence({ ...run, element: "char", swaps: 1, writes: 0, temporaryMoves: 0, steps: [{ kind: 3 }] }, { named: "L" }),
            "L made 0 writes into the range (0 from another element, 0 from the temporary), 0 moves through the temporary (0 into it, 0 out of it) and 1 swap. " +
            "[alg.rotate]: “At most last - first swaps.” Here last - first is 2, and L made 1 swap.");
    });
});

describe("the chart's runs", () => {
    // Each library's module, counting the runs asked of it.
    function counted() {
        const runs = { count: 0 };
        const explorers = Object.fromEntries(libraryNames.map((name) => [name, {
            run: (...args) => {
                runs.count += 1;
                return modules[name].run(...args);
            },
        }]));
        return { runs, explorers };
    }

    test("are made again for another text, container, element or set of libraries, and for another middle are not", () => {
        const { runs, explorers } = counted();
        const costOf = costKeeper(explorers);
        const inputs = { characters: Array.from("abcd"), container: "vector", element: "char", middle: 1 };
        const first = costOf(libraryNames, inputs);
        assert.equal(runs.count, 2 * 5);
        assert.equal(costOf(libraryNames, { ...inputs, middle: 3 }), first);
        assert.equal(runs.count, 2 * 5);
        for (const [change, made] of [
            [{ element: "class" }, 2 * 5],
            [{ container: "list" }, 2 * 5],
            [{ characters: Array.from("abce") }, 2 * 5],
        ]) {
            const before = runs.count;
            assert.notEqual(costOf(libraryNames, { ...inputs, ...change }), first);
            assert.equal(runs.count - before, made, JSON.stringify(change));
            costOf(libraryNames, inputs);
        }
        const before = runs.count;
        costOf(libraryNames.slice(0, 1), inputs);
        assert.equal(runs.count - before, 5);
    });

    test("that a module refuses are an error that says so", () => {
        const refusing = { run: () => ({ status: 3 }) };
        assert.throws(() => costKeeper({ x: refusing })(["x"], { characters: ["a"], container: "vector", element: "char" }),
            { message: "explorer_run refused its arguments (status 3)" });
    });
});

describe("the figures beside the runs", () => {
    test("each library's column holds the counts of its own recorded steps, against the bound last - first", () => {
        for (const range of everyRange()) {
            const length = range.characters.length;
            for (let middle = 0; middle <= length; middle++) {
                const entries = runsAt(range, middle);
                const { head, rows } = figuresTable(entries, length);
                const counts = entries.map(({ run }) => countsOf(run.steps));
                assert.deepEqual(head, ["Of the range", ...entries.map(({ library }) => library.named), "[alg.rotate]"], where(range, middle));
                assert.deepEqual(rows, [
                    ["Steps", ...counts.map((count) => String(count.stepCount)), "no bound"],
                    ["Writes into the range", ...counts.map((count) => String(count.writes)), "no bound"],
                    ["Moves through the temporary", ...counts.map((count) => String(count.temporaryMoves)), "no bound"],
                    ["Swaps", ...counts.map((count) => String(count.swaps)), `at most ${length}, last - first`],
                ], where(range, middle));
            }
        }
    });

    const countWords = /^(?<named>.+?) made (?<writes>\d+) writes? into the range \((?<fromElements>\d+) from another element, (?<fromTemporary>\d+) from the temporary\), (?<temporaryMoves>\d+) moves? through the temporary \((?<intoTemporary>\d+) into it, (?<outOf>\d+) out of it\) and (?<swaps>\d+) swaps?\./;
    test("the counts sentence gives each count of the recorded steps, the bound's last - first and the class's own copies and moves", () => {
        for (const range of everyRange()) {
            const length = range.characters.length;
            for (let middle = 0; middle <= length; middle++) {
                for (const { library, run } of runsAt(range, middle)) {
                    const said = countSentence(run, library);
                    const counts = countsOf(run.steps);
                    const found = countWords.exec(said);
                    assert.ok(found, `${where(range, middle)}: ${said}`);
                    const numbers = Object.fromEntries(Object.entries(found.groups).map(([key, value]) => [key, key === "named" ? value : Number(value)]));
                    assert.deepEqual(numbers, {
                        named: library.named,
                        writes: counts.writes,
                        fromElements: counts.fromElements,
                        fromTemporary: counts.fromTemporary,
                        temporaryMoves: counts.temporaryMoves,
                        intoTemporary: counts.intoTemporary,
                        outOf: counts.fromTemporary,
                        swaps: counts.swaps,
                    }, `${where(range, middle)}: ${said}`);
                    const bound = `[alg.rotate]: “At most last - first swaps.” Here last - first is ${length}, and ${library.named} made ${counts.swaps} swap`;
                    assert.equal(said.includes(bound), counts.swaps > 0, `${where(range, middle)}: ${said}`);
                    assert.equal(said.includes("counts swaps;"), counts.swaps === 0 && counts.stepCount > 0, `${where(range, middle)}: ${said}`);
                    const own = /The class itself counted (\d+) cop(?:y|ies) and (\d+) moves? of elements/.exec(said);
                    assert.deepEqual(own?.slice(1).map(Number) ?? null, range.element === "class" ? [run.copies, run.moves] : null, `${where(range, middle)}: ${said}`);
                }
            }
        }
    });
});

describe("the cost chart", () => {
    // The page keeps the chart's runs while the text, container and element
    // stay; each range here follows another that differs in the element
    // alone, or in the container alone, so that runs kept for the one
    // cannot pass for the other's.
    test("every point of both panels and every figure of the table is the recorded count for the container and element on screen", () => {
        const costOf = costKeeper(modules);
        for (const range of everyRange()) {
            const length = range.characters.length;
            const points = costOf(libraryNames, range);
            const expected = Array.from({ length: length + 1 }, (_, middle) => runsAt(range, middle).map(({ run }) => countsOf(run.steps)));
            for (const middle of new Set([0, Math.min(5, length), length])) {
                const chart = chartOf({ length, middle, ...range, libraries: points.map((entry) => ({ ...entry, named: libraries[entry.library].named })) });
                const [swaps, steps] = chart.panels;
                assert.deepEqual([swaps.figure, swaps.bound, steps.figure, steps.bound], ["swaps", length, "steps", null], where(range, middle));
                for (const [panel, field] of [[swaps, "swaps"], [steps, "stepCount"]]) {
                    assert.deepEqual(panel.series.map(({ library, values, current }) => ({ library, values, current })),
                        libraryNames.map((library, index) => ({
                            library,
                            values: expected.map((counts) => counts[index][field]),
                            current: expected[middle][index][field],
                        })), `${where(range, middle)}: the ${panel.figure} panel`);
                }
                assert.deepEqual(chart.table.rows, expected.map((counts, at) => ({
                    middle: at,
                    current: at === middle,
                    figures: counts.map((count) => [count.stepCount, count.swaps, count.writes, count.temporaryMoves]),
                })), `${where(range, middle)}: the table`);
                assert.deepEqual(chart.table.columns, ["steps", "swaps", "writes", "moves through the temporary"]);
            }
        }
    });

    test("its words give each library's figures at the current middle", () => {
        const costOf = costKeeper(modules);
        const range = { characters: Array.from("helloworld"), container: "list", element: "char" };
        const points = costOf(libraryNames, range);
        const named = libraryNames.map((name) => libraries[name].named);
        for (let middle = 0; middle <= 10; middle++) {
            const chart = chartOf({ length: 10, middle, ...range, libraries: points.map((entry, index) => ({ ...entry, named: named[index] })) });
            const counts = runsAt(range, middle).map(({ run }) => countsOf(run.steps));
            const noun = (count, one) => `${count} ${one}${count === 1 ? "" : "s"}`;
            const at = (field, one) => counts.map((count, index) => `${named[index]}, ${noun(count[field], one)}`).join("; ");
            assert.ok(chart.panels[0].label.endsWith(`At middle ${middle}: ${at("swaps", "swap")}.`), chart.panels[0].label);
            assert.ok(chart.panels[1].label.endsWith(`At middle ${middle}: ${at("stepCount", "step")}.`), chart.panels[1].label);
            assert.ok(chart.note.endsWith(`At middle ${middle}: ${counts.map((count, index) =>
                `${named[index]}, ${noun(count.swaps, "swap")} and ${noun(count.stepCount, "step")}`).join("; ")}.`), chart.note);
            assert.equal(chart.legend.middle, `the current middle, ${middle}`);
            assert.equal(chart.legend.bound, "the bound of [alg.rotate], “At most last - first swaps”: 10 swaps, drawn across the swaps alone");
            assert.deepEqual(chart.legend.libraries, [`${named[0]} (circle markers)`, `${named[1]} (square markers)`]);
            assert.deepEqual(chart.panels.map((panel) => panel.series.map(({ shape }) => shape)), [["circle", "square"], ["circle", "square"]]);
            assert.deepEqual(chart.table.libraries, libraryNames.map((library, index) => ({ library, named: named[index] })));
        }
    });

    // What the recorder runs on (explorer_recorder.hpp): each container's
    // kind of iterator over char32_t, for the element char, or over the
    // class that counts its copies and moves.
    const iterators = { vector: "random-access iterators", list: "bidirectional iterators", forward_list: "forward iterators" };
    const types = { char: "char32_t", class: "the counted class" };
    test("its caption and labels name the kind of iterator and the element type that the figures were recorded on", () => {
        for (const container of containers) {
            for (const element of elements) {
                for (const length of [1, 10]) {
                    const points = [{ library: "libc++", named: "libc++ 19", points: Array.from({ length: length + 1 }, () => ({ stepCount: 0, swaps: 0, writes: 0, temporaryMoves: 0 })) }];
                    const chart = chartOf({ length, middle: 0, container, element, libraries: points });
                    const what = rangeWords(container, element, length);
                    for (const words of [chart.table.caption, ...chart.panels.map((panel) => panel.label)]) {
                        assert.ok(words.includes(`for ${what}`), words);
                        assert.ok(words.includes(iterators[container]) && words.includes(types[element]), `${container} of ${element}: ${words}`);
                        // char is the program's element; the recording's is char32_t.
                        assert.doesNotMatch(words, /\bchar\b/, words);
                    }
                    assert.ok(what.startsWith(length === 1 ? "1 " : `${length} `) && what.includes(length === 1 ? "element " : "elements "), what);
                }
            }
        }
    });
});

// What the page says of the results, held to std::rotate's contract
// ([alg.rotate]: it returns first + (last - middle)) and to what the
// module recorded: where the element that was first now stands, the text
// given back by rotating at the result, the copy and the subrange.
const text = (parts) => parts.map((part) => (typeof part === "string" ? part : `“${part.quoted}”`)).join("");
describe("the results", () => {
    test("for every text, container, element and middle, each sentence gives the index last - middle and the texts there", () => {
        for (const range of everyRange()) {
            const { characters } = range;
            const last = characters.length;
            for (let middle = 0; middle <= last; middle++) {
                for (const { run } of runsAt(range, middle)) {
                    const result = last - middle;
                    const rotation = [...characters.slice(middle), ...characters.slice(0, middle)];
                    const said = resultSentences(run);
                    assert.equal(text(said.returned), result < last
                        ? `first + (last - middle) = first + ${result}: index ${result}, where “${characters[0]}”, the element that was first, now stands.`
                        : `first + (last - middle) = first + ${result}, index ${result}, which is last: ${last === 0 ? "the range is empty." : "middle is first, so nothing moved."}`,
                    where(range, middle));
                    assert.equal(run.rotated[result] ?? null, result < last ? characters[0] : null, where(range, middle));
                    assert.equal(text(said.restored), `gives “${characters.join("")}” again: the result is the middle that undoes the rotation.`, where(range, middle));
                    assert.equal(text(said.copied), `“${rotation.join("")}” into another range, and left its source as it was.`, where(range, middle));
                    assert.equal(text(said.subrange), middle === 0
                        ? `[${last}, ${last}), that is [last, last): empty, since middle is first and nothing moved.`
                        : `[${result}, ${last}): from the new position of the element that was first to the end, “${characters.slice(0, middle).join("")}”.`,
                    where(range, middle));
                }
            }
        }
    });

    test("a rotation that did not give the text back, or changed the copy's source, is said to", () => {
        const run = {
            characters: ["a", "b"], middle: 1, rotated: ["b", "a"], copied: ["b", "a"], realReturned: 1,
            restored: 0, copyUnchanged: 0, rangesFirst: 1, rangesLast: 2,
        };
        const said = resultSentences(run);
        assert.deepEqual(said.restored, ["did not give the text back."]);
        assert.equal(text(said.copied), "“ba” into another range, and changed its source.");
        assert.deepEqual(said.returned, ["first + (last - middle) = first + 1: index 1, where ", { quoted: "a" }, ", the element that was first, now stands."]);
    });
});
