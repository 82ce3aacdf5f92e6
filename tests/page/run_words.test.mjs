// What the page says of a run apart from the method (core/run_words.js):
// the counts against [alg.rotate]'s bound, the one sentence of the whole
// run, and the doubts that a recording the real container contradicts, or
// a method the sentences do not know, must raise. Each case is a recorded
// run; a doubt's case is one with the field that raises it changed.
import assert from "node:assert/strict";
import { test } from "node:test";
import { countSentence, doubtsOf, kindCounts, summaryOf } from "../../web/page/core/run_words.js";
import { libraries, recorded } from "./recorded.mjs";

const cases = [
    {
        run: ["libc++", "abcdefg", 3, "vector", "class"],
        counts: "libc++ 19 made 0 writes into the range (0 from another element, 0 from the temporary), 0 moves through the temporary (0 into it, 0 out of it) and 6 swaps. " +
            "[alg.rotate]: “At most last - first swaps.” Here last - first is 7, and libc++ 19 made 6 swaps. " +
            "The class itself counted 0 copies and 0 moves of elements during libc++ 19's std::rotate.",
        summary: ["std::rotate turned ", { quoted: "abcdefg" }, " into ", { quoted: "defgabc" }, " in 6 steps, by __rotate_forward, and returned index 4."],
    },
    {
        run: ["libstdc++", "abcdefg", 3, "list", "char"],
        counts: "libstdc++ 12 made 0 writes into the range (0 from another element, 0 from the temporary), 0 moves through the temporary (0 into it, 0 out of it) and 6 swaps. " +
            "[alg.rotate]: “At most last - first swaps.” Here last - first is 7, and libstdc++ 12 made 6 swaps.",
        summary: ["std::rotate turned ", { quoted: "abcdefg" }, " into ", { quoted: "defgabc" }, " in 6 steps, by std::__rotate's three reversals, and returned index 4."],
    },
    {
        run: ["libc++", "abc", 0, "vector", "char"],
        counts: "libc++ 19 made 0 writes into the range (0 from another element, 0 from the temporary), 0 moves through the temporary (0 into it, 0 out of it) and 0 swaps.",
        summary: ["std::rotate left ", { quoted: "abc" }, " as it was, taking no step, and returned index 3."],
    },
    {
        run: ["libc++", "ab", 1, "vector", "char"],
        counts: "libc++ 19 made 2 writes into the range (1 from another element, 1 from the temporary), 2 moves through the temporary (1 into it, 1 out of it) and 0 swaps. " +
            "The bound in [alg.rotate], “At most last - first swaps”, counts swaps; libc++ 19's method makes none here and moves elements instead.",
        summary: ["std::rotate turned ", { quoted: "ab" }, " into ", { quoted: "ba" }, " in 3 steps, by __rotate_left, and returned index 1."],
    },
    {
        run: ["libstdc++", "ab", 1, "vector", "class"],
        counts: "libstdc++ 12 made 0 writes into the range (0 from another element, 0 from the temporary), 0 moves through the temporary (0 into it, 0 out of it) and 1 swap. " +
            "[alg.rotate]: “At most last - first swaps.” Here last - first is 2, and libstdc++ 12 made 1 swap. " +
            "The class itself counted 0 copies and 0 moves of elements during libstdc++ 12's std::rotate.",
        summary: ["std::rotate turned ", { quoted: "ab" }, " into ", { quoted: "ba" }, " in 1 step, by std::swap_ranges over the equal halves, and returned index 1."],
    },
];

const runOf = ([name, text, middle, container, element]) => recorded(name, Array.from(text), middle, container, element);

test("the counts and the summary of recorded runs, word for word", () => {
    for (const { run: inputs, counts, summary } of cases) {
        const run = runOf(inputs);
        const library = libraries[inputs[0]];
        assert.equal(countSentence(run, library), counts, inputs.join(" "));
        assert.deepEqual(summaryOf(run, library), summary, inputs.join(" "));
        assert.deepEqual(doubtsOf(run, library), [], inputs.join(" "));
    }
});

test("the class's copies and moves are counted in words that fit their number", () => {
    const run = runOf(["libc++", "abcd", 2, "list", "class"]);
    const words = (copies, moves) => countSentence({ ...run, copies, moves }, libraries["libc++"]).replace(/.* The class itself/, "The class itself");
    assert.equal(words(1, 1), "The class itself counted 1 copy and 1 move of elements during libc++ 19's std::rotate.");
    assert.equal(words(2, 3), "The class itself counted 2 copies and 3 moves of elements during libc++ 19's std::rotate.");
});

test("the steps of each kind are counted apart", () => {
    const run = runOf(["libc++", "abcdef", 2, "vector", "char"]);
    assert.deepEqual(kindCounts(run.steps), { fromElements: 4, fromTemporary: 2, intoTemporary: 2 });
    assert.deepEqual(kindCounts([]), { fromElements: 0, fromTemporary: 0, intoTemporary: 0 });
});

test("a recording that disagrees with the real container is doubted, and so is a method the sentences do not know", () => {
    const run = runOf(["libc++", "abcd", 1, "list", "class"]);
    const library = libraries["libc++"];
    const disagreeing = { ...run, agrees: 0, realReturned: 2, rotated: Array.from("cdab") };
    assert.deepEqual(doubtsOf(disagreeing, library), [[
        "The recording of libc++ 19 does not agree with a real std::list rotated by std::rotate: the recording returned index 3 and ended as ",
        { quoted: "bcda" },
        "; the real container returned index 2 and ended as ",
        { quoted: "cdab" },
        ", or their counts of copies, moves and swaps differ. The steps below are the recording's and cannot be trusted.",
    ]]);
    assert.deepEqual(summaryOf(disagreeing, library).at(-1), " in 3 steps, by __rotate_forward, and returned index 2. The recording does not agree with the real container.");
    // Each container by its name in the standard library.
    for (const [container, named] of [["vector", "std::vector"], ["list", "std::list"], ["forward_list", "std::forward_list"]]) {
        assert.match(doubtsOf({ ...disagreeing, container }, library)[0][0], new RegExp(`does not agree with a real ${named} rotated by std::rotate:`));
    }
    const unknown = { ...run, method: "unrecognised" };
    assert.deepEqual(doubtsOf(unknown, library), [[
        "The recorded steps fit none of the methods of libc++ 19 that this page explains (the explorer reports unrecognised); what is said below of the method cannot be trusted.",
    ]]);
    assert.deepEqual(summaryOf(unknown, library).at(-1), " in 3 steps, by a method the page does not know (unrecognised), and returned index 3.");
    const noStep = runOf(["libstdc++", "abc", 3, "vector", "char"]);
    const chars = { ...noStep, agrees: 0, element: "char", steps: [] };
    assert.deepEqual(doubtsOf(chars, libraries["libstdc++"])[0][1], { quoted: "abc" });
    assert.equal(doubtsOf(chars, libraries["libstdc++"])[0][4], ". The steps below are the recording's and cannot be trusted.");
    assert.deepEqual(summaryOf(chars, libraries["libstdc++"]).at(-1), " as it was, taking no step, and returned index 0. The recording does not agree with the real container.");
});
