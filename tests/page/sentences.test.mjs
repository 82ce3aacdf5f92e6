// Each library's sentences held to the recording: for every run of the
// corpus, each claim that claimsOf() makes (the path and why, the groups,
// the direction of each shift and round, the temporary's source and target,
// the swaps, what std::__rotate returned) must equal the fact that this
// file derives from the recorded steps on its own, and the words must say
// each claim, and not its opposite.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { test } from "node:test";
import { stepKind } from "../../web/page/core/abi.js";
import { countSentence } from "../../web/page/core/run_words.js";
import { corpusRuns, libraries, recorded, where } from "./recorded.mjs";
import { roundsOf } from "./swap_rounds.mjs";

const gcd = (a, b) => (b === 0 ? a : gcd(b, a % b));
const kinds = (steps, kind) => steps.filter((step) => step.kind === kind);
const pair = (step) => [Math.min(step.target, step.source), Math.max(step.target, step.source)];
const swapPairs = (steps) => kinds(steps, stepKind.swap).map(pair);
const iteratorCategory = { vector: "random-access", list: "bidirectional", forward_list: "forward" };

// The one element that a shift takes through the temporary, read from the
// steps: the span between the move into the temporary and the move out of
// it, the writes between, which way they moved the others and in which
// order. std::move writes from the front, std::move_backward from the back.
function shiftOf(steps) {
    const into = kinds(steps, stepKind.loadTemporary);
    const out = kinds(steps, stepKind.writeFromTemporary);
    if (into.length !== 1 || out.length !== 1) {
        return null;
    }
    const [loaded, stored] = [into[0], out[0]];
    const writes = steps.slice(steps.indexOf(loaded) + 1, steps.indexOf(stored));
    const low = Math.min(loaded.source, stored.target);
    const high = Math.max(loaded.source, stored.target);
    const offsets = new Set(writes.map((step) => step.source - step.target));
    const towards = offsets.size === 1 && offsets.has(1) ? "first" : offsets.size === 1 && offsets.has(-1) ? "last" : "no one way";
    const targets = writes.map((step) => step.target);
    const fromTheBack = targets.every((target, index) => index === 0 || target < targets[index - 1]);
    return {
        low, high,
        from: loaded.source === low ? "first" : "last",
        into: stored.target === high ? "last" : "first",
        towards,
        fromTheBack: writes.length > 1 ? fromTheBack : null,
        count: high - low + 1,
        others: writes.length,
        allWrites: writes.every((step) => step.kind === stepKind.write),
        mover: fromTheBack ? "std::move_backward" : "std::move",
    };
}

// Where the element that started at index 0 stands after the steps,
// following each step's indices alone.
function whereFirstWent(steps, length) {
    let at = length === 0 ? null : 0;
    let held = false;
    for (const step of steps) {
        if (step.kind === stepKind.swap && (step.target === at || step.source === at)) {
            at = step.target === at ? step.source : step.target;
        } else if (step.kind === stepKind.write && step.source === at) {
            at = step.target;
        } else if (step.kind === stepKind.loadTemporary && step.source === at) {
            held = true;
        } else if (step.kind === stepKind.writeFromTemporary && held) {
            [at, held] = [step.target, false];
        }
    }
    return at;
}

// The index each claimed return stands for.
const returnedIndex = (returns, run) =>
    ({ first: 0, last: run.characters.length, middle: run.middle, "first's place": whereFirstWent(run.steps, run.characters.length) })[returns];

// The claims of every method, each against the recording.
function commonFaults(claims, run) {
    const faults = [];
    const n = run.characters.length;
    const m = run.middle;
    if (claims.method !== run.method) {
        faults.push(`the claims are of ${claims.method}, the recording's method is ${run.method}`);
    }
    // The corpus's runs take only methods that the sentences explain.
    if (claims.unknown) {
        faults.push(`the claims do not know the recorded method ${run.method}`);
    }
    if (claims.groups && !(claims.groups[0] === m && claims.groups[1] === n - m)) {
        faults.push(`the groups are claimed ${claims.groups.join(" and ")} long, and are ${m} and ${n - m}`);
    }
    if (claims.returns !== undefined && returnedIndex(claims.returns, run) !== run.returned) {
        faults.push(`claimed to return ${claims.returns} (index ${returnedIndex(claims.returns, run)}), and returned index ${run.returned}`);
    }
    if (claims.returns !== undefined && run.returned !== run.realReturned) {
        faults.push(`returned index ${run.returned}, where a real container's std::rotate returned ${run.realReturned}`);
    }
    if (claims.category !== iteratorCategory[run.container]) {
        faults.push(`the iterators are claimed ${claims.category}, and a ${run.container}'s are ${iteratorCategory[run.container]}`);
    }
    if (claims.swaps) {
        const recorded = swapPairs(run.steps);
        const compared = claims.swapsAll ? recorded : recorded.slice(0, claims.swaps.length);
        if (JSON.stringify(compared) !== JSON.stringify(claims.swaps)) {
            faults.push(`the swaps are claimed ${JSON.stringify(claims.swaps)}, and the recording's are ${JSON.stringify(recorded)}`);
        }
    }
    if (claims.method === "none" && run.steps.length !== 0) {
        faults.push(`no step is claimed, and the recording has ${run.steps.length}`);
    }
    return faults;
}

// A claimed shift through the temporary against the recorded one; whole:
// the shift is of the whole range, as libc++'s are.
function shiftFaults(claimed, run, whole) {
    const found = shiftOf(run.steps);
    if (!found) {
        return ["a shift through the temporary is claimed, and the steps move no one element through it"];
    }
    const faults = [];
    for (const field of ["from", "into", "towards"]) {
        if (claimed[field] !== found[field]) {
            faults.push(`the shift's ${field} is claimed ${claimed[field]}, and the steps' is ${found[field]}`);
        }
    }
    if (found.fromTheBack !== null && claimed.fromTheBack !== found.fromTheBack) {
        faults.push(`the shift is claimed ${claimed.fromTheBack ? "" : "not "}from the back, and the steps' is ${found.fromTheBack ? "" : "not "}`);
    }
    if (!found.allWrites) {
        faults.push("the shift's steps between the temporary's moves are not all writes");
    }
    if (whole && !(found.low === 0 && found.high === run.characters.length - 1)) {
        faults.push(`the shift is claimed of the whole range, and the steps shift [${found.low}, ${found.high}]`);
    }
    if (claimed.count !== undefined && (claimed.count !== found.count || found.others !== found.count - 1)) {
        faults.push(`the shift is claimed of ${claimed.count} elements, and the steps shift ${found.count}, writing ${found.others}`);
    }
    if (claimed.mover !== undefined && claimed.mover !== found.mover) {
        faults.push(`the others are claimed moved by ${claimed.mover}, and the steps write them as ${found.mover} does`);
    }
    return faults;
}

// libc++'s claims beyond those of every method: why the path was taken,
// and the shape of its steps.
function libcxxFaults(claims, run) {
    const faults = [];
    const [first, second] = [run.middle, run.characters.length - run.middle];
    const trivial = run.element === "char";
    if (claims.trivial !== trivial) {
        faults.push(`the element is claimed ${claims.trivial ? "" : "not "}trivially move-assignable, and ${run.element} is ${trivial ? "" : "not"}`);
    }
    // Each path's conditions, as the words give them.
    const conditions = {
        none: first === 0 || second === 0,
        left: trivial && first === 1,
        right: trivial && first > 1 && second === 1 && claims.category !== "forward",
        swap_ranges: trivial && claims.category === "random-access" && first > 1 && second > 1 && first === second,
        cycles: trivial && claims.category === "random-access" && first > 1 && second > 1 && first !== second,
        forward: !trivial || (claims.category === "forward" && first !== 1) || (claims.category === "bidirectional" && first !== 1 && second !== 1),
    };
    if (conditions[claims.method] !== true) {
        faults.push(`the words give ${claims.method}'s conditions, which do not hold for groups ${first} and ${second}, ${run.element}, ${claims.category} iterators`);
    }
    if (claims.temporary) {
        faults.push(...shiftFaults({ ...claims.temporary, towards: claims.towards, fromTheBack: claims.fromTheBack }, run, true));
    }
    const memmove = trivial && run.container === "vector" && (claims.method === "left" || claims.method === "right");
    const writes = kinds(run.steps, stepKind.write).length;
    if (memmove !== (claims.memmove != null) || (memmove && claims.memmove.shifted !== writes)) {
        faults.push(`memmove is claimed ${JSON.stringify(claims.memmove)}, and the steps write ${writes} elements`);
    }
    if (claims.method === "cycles") {
        const loads = kinds(run.steps, stepKind.loadTemporary).length;
        const strides = new Set(kinds(run.steps, stepKind.write).map((step) => (step.source - step.target + run.characters.length) % run.characters.length));
        if (claims.cycles !== loads || claims.cycles !== gcd(first, second)) {
            faults.push(`${claims.cycles} cycles are claimed, the steps make ${loads}, and gcd(${first}, ${second}) is ${gcd(first, second)}`);
        }
        if (!(strides.size === 1 && strides.has(claims.stride))) {
            faults.push(`each cycle is claimed to fill a place from ${claims.stride} places on, and the steps fill from ${[...strides].join(", ")}`);
        }
        if (swapPairs(run.steps).length !== claims.swapCount) {
            faults.push(`${claims.swapCount} swaps are claimed, and the steps make ${swapPairs(run.steps).length}`);
        }
    }
    return faults;
}

// libstdc++'s claims beyond those of every method: the rounds, the shift,
// the reversals and the element type's part.
function libstdcxxFaults(claims, run) {
    const faults = [];
    const [first, second] = [run.middle, run.characters.length - run.middle];
    const pod = run.element === "char";
    if (claims.pod !== pod) {
        faults.push(`the element is claimed ${claims.pod ? "" : "not "}a POD, and ${run.element} is ${pod ? "" : "not"}`);
    }
    // The overload is the iterators' alone, and so is what it can do.
    const methodsOf = { "random-access": ["none", "swap_ranges", "blocks", "blocks_then_shift"], bidirectional: ["none", "reversals"], forward: ["none", "forward"] };
    if (!methodsOf[claims.category].includes(claims.method)) {
        faults.push(`${claims.method} is claimed of the overload for ${claims.category} iterators`);
    }
    const rounds = roundsOf(run.steps);
    if (claims.rounds) {
        rounds.forEach((round, index) => {
            const said = round.first < round.second ? claims.rounds.firstShorter : claims.rounds.otherwise;
            if (round.from !== said) {
                faults.push(`round ${index + 1}, groups ${round.first} and ${round.second}, swapped from the ${round.from}, where the claims say from the ${said}`);
            }
        });
        if (rounds.length === 0 || rounds[0].first !== first || rounds[0].second !== second) {
            faults.push(`the rounds are claimed to start from groups ${first} and ${second}, and the swaps' first round is ${JSON.stringify(rounds[0])}`);
        }
    } else if (claims.method === "blocks_then_shift" && rounds.length !== 0) {
        faults.push(`no round of swaps is claimed before the shift, and the steps make ${rounds.length}`);
    }
    if (claims.method === "blocks" && pod && rounds.some((round) => Math.min(round.first, round.second) === 1)) {
        faults.push("no round whose shorter group is a single element is claimed, and the swaps have one");
    }
    const temporarySteps = run.steps.length - kinds(run.steps, stepKind.swap).length;
    if ((claims.method === "blocks" || claims.method === "swap_ranges" || claims.method === "reversals" || claims.method === "forward") && temporarySteps !== 0) {
        faults.push(`${claims.method} is claimed to swap alone, and the steps make ${temporarySteps} moves`);
    }
    if (claims.shift) {
        faults.push(...shiftFaults(claims.shift, run, false));
        const shifted = shiftOf(run.steps);
        if (shifted && rounds.length > 0 && run.steps.findIndex((step) => step.kind !== stepKind.swap) < run.steps.findLastIndex((step) => step.kind === stepKind.swap)) {
            faults.push("the shift is claimed to follow the rounds, and a swap follows it");
        }
        if (claims.memmove !== (run.container === "vector" && pod)) {
            faults.push(`the memmove of a real std::vector<char> is claimed ${claims.memmove ? "" : "not "}for a ${run.container} of ${run.element}`);
        }
    }
    if (claims.reversed) {
        if (JSON.stringify(claims.reversed) !== JSON.stringify([[0, first], [first, first + second]])) {
            faults.push(`the reversals are claimed of ${JSON.stringify(claims.reversed)}, and the groups are [0, ${first}) and [${first}, ${first + second})`);
        }
        const swaps = swapPairs(run.steps);
        const reversal = (from, length) => Array.from({ length: Math.floor(length / 2) }, (_, index) => [from + index, from + length - 1 - index]);
        const expected = [...reversal(0, first), ...reversal(first, second)];
        if (JSON.stringify(swaps.slice(0, expected.length)) !== JSON.stringify(expected)) {
            faults.push(`the first group and then the second are claimed reversed, and the swaps start ${JSON.stringify(swaps.slice(0, expected.length))}`);
        }
    }
    return faults;
}

// What the words must say of each claim, and what they must not: the
// claim's own phrase, and the phrase of its opposite.
//
// Swaps claimed to be all the swaps end there; the first swaps of a run
// that makes more are followed by the words of the rest.
const goesOn = "goes on the same way with the elements not yet in place";
const swapsWords = (claims, says, never) => (claims.swaps ? (claims.swapsAll ? never : says).push(goesOn) : never.push(goesOn));
const other = { first: "last", last: "first", front: "back", back: "front", "std::move": "std::move_backward", "std::move_backward": "std::move" };
function libcxxWords(claims) {
    const [m, second] = claims.groups;
    const says = [];
    const never = ["the loop behind std::swap_ranges"];
    if (claims.method !== "none") {
        says.push(claims.trivial ? "the element type is trivially move-assignable" : "the element type is not trivially move-assignable");
    }
    if (claims.method === "none") {
        says.push(`libc++ returns ${claims.returns} at once`);
        never.push(`libc++ returns ${other[claims.returns]} at once`);
    }
    if (claims.temporary) {
        const { from, into } = claims.temporary;
        says.push(`It moves the ${from} element into a temporary`, `one place towards ${claims.towards}`, `moves the temporary into the ${into} place`);
        never.push(`It moves the ${other[from]} element into a temporary`, `one place towards ${other[claims.towards]}`, `moves the temporary into the ${other[into]} place`);
        (claims.fromTheBack ? says : never).push(", from the back, ");
    }
    if (claims.method === "right") {
        says.push(`the iterators are ${claims.category} iterators, so they can step backwards`);
    }
    if (claims.memmove) {
        says.push(`shift the other ${claims.memmove.shifted} element${claims.memmove.shifted === 1 ? "" : "s"} with one memmove`);
    } else {
        never.push("memmove");
    }
    if (claims.method === "swap_ranges") {
        says.push(`equally long (${m} and ${second})`, `one[0] with one[${claims.swaps[0][1]}], one[1] with one[${claims.swaps[1][1]}], and so on`);
    }
    if (claims.method === "cycles") {
        says.push(`gcd(${m}, ${second}) = ${claims.cycles}, so it makes ${claims.cycles} cycle`, `the element ${claims.stride} places further on`, "It makes no swaps.");
    }
    swapsWords(claims, says, never);
    if (claims.method === "forward") {
        says.push("first with middle, then the element after first with the one after middle");
        says.push(!claims.trivial
            ? "for such types libc++ 19 uses __rotate_forward whatever the iterators"
            : `but the iterators are ${claims.category === "forward" ? "forward iterators" : claims.category}, and with those libc++ moves through a temporary only when`);
    }
    return { says, never };
}

function libstdcxxWords(claims) {
    const says = claims.method === "none" ? [] : [
        `the overload of \`std::__rotate\` for ${claims.category} iterators`,
        `and a std::${claims.container}'s iterators are ${claims.category === "forward" ? "forward iterators" : claims.category}.`,
    ];
    const never = [];
    if (claims.method === "none") {
        says.push(`returns ${claims.returns} at once`);
        never.push(`returns ${other[claims.returns]} at once`);
    }
    if (claims.groups) {
        says.push(`the groups are ${claims.groups[0]} and ${claims.groups[1]} long here`);
    }
    if (claims.rounds) {
        says.push(`from the ${claims.rounds.firstShorter} when the first group is the shorter`, `from the ${claims.rounds.otherwise} otherwise`);
        never.push(`from the ${other[claims.rounds.firstShorter]} when the first group is the shorter`);
    }
    if (claims.method === "blocks" || claims.method === "blocks_then_shift") {
        says.push(claims.pod ? "is a POD" : "is not a POD");
    }
    if (claims.shift) {
        const { from, count, towards, mover, into } = claims.shift;
        says.push(`the ${from} of the ${count} still to be rotated`, `one place towards ${towards} with \`${mover}\``, `moves the temporary into the ${into} place`);
        never.push(`one place towards ${other[towards]}`, `with \`${other[mover]}\`, `, `moves the temporary into the ${other[into]} place`);
        (claims.shift.fromTheBack ? says : never).push("from the back, and moves");
    }
    if (claims.method === "swap_ranges") {
        says.push(claims.swaps.length === 1 ? "one[0] with one[1];" : `one[0] with one[${claims.swaps[0][1]}], one[1] with one[${claims.swaps[1][1]}], and so on`, "then it returns middle");
    }
    if (claims.returns === "first's place") {
        says.push(claims.method === "reversals" ? "it returns where the other stopped, where the element that was first now stands" : "where the element that was first will stand, and what it returns");
    }
    swapsWords(claims, says, never);
    if (claims.method === "forward") {
        says.push("first with middle, then the next two");
    }
    return { says, never };
}

const checks = {
    "libc++": { faults: libcxxFaults, words: libcxxWords },
    "libstdc++": { faults: libstdcxxFaults, words: libstdcxxWords },
};

const claimsOfRun = (library, run) =>
    library.sentences.claimsOf(run, run.container, run.element, run.characters.length, run.middle);
const wordsOfRun = (library, run) =>
    library.sentences.methodSentences(run, run.container, run.element, run.characters.length, run.middle).join(" ");

// Each run's faults of each kind: the claims against the steps, the words
// against the claims, the counts against the steps.
function runFaults(name, library, run) {
    const check = checks[name];
    const claims = claimsOfRun(library, run);
    const words = wordsOfRun(library, run);
    const { says, never } = check.words(claims, run);
    const count = (kind) => kinds(run.steps, kind).length;
    const [write, fromTemporary, intoTemporary, swap] = [stepKind.write, stepKind.writeFromTemporary, stepKind.loadTemporary, stepKind.swap].map(count);
    const counts = countSentence(run, library);
    const plural = (number, one) => `${number} ${one}${number === 1 ? "" : "s"}`;
    const counted = [
        `made ${plural(write + fromTemporary, "write")} into the range (${write} from another element, ${fromTemporary} from the temporary)`,
        `${plural(intoTemporary + fromTemporary, "move")} through the temporary (${intoTemporary} into it, ${fromTemporary} out of it)`,
        `and ${plural(swap, "swap")}.`,
    ];
    return {
        claims: [...commonFaults(claims, run), ...check.faults(claims, run)],
        words: [
            ...says.filter((phrase) => !words.includes(phrase)).map((phrase) => `the words do not say “${phrase}”`),
            ...never.filter((phrase) => words.includes(phrase)).map((phrase) => `the words say “${phrase}”`),
        ],
        counts: counted.filter((phrase) => !counts.includes(phrase)).map((phrase) => `the counts do not say “${phrase}”: ${counts}`),
    };
}

// The corpus's faults of each kind, the first few with where they are, and
// the methods its runs took; one pass for each library.
const passes = new Map();
function corpusFaults(name, library) {
    if (!passes.has(name)) {
        const found = { claims: [], words: [], counts: [] };
        const methods = new Set();
        for (const run of corpusRuns(name)) {
            methods.add(run.method);
            for (const [kind, faults] of Object.entries(runFaults(name, library, run))) {
                found[kind].push(...faults.slice(0, 8 - found[kind].length).map((fault) => `${where(run)}, ${run.method}: ${fault}`));
            }
        }
        passes.set(name, { found, methods });
    }
    return passes.get(name);
}

for (const [name, library] of Object.entries(libraries)) {
    test(`${name}: each claim of the sentences holds of the recorded steps`, () => {
        const { found, methods } = corpusFaults(name, library);
        assert.deepEqual(found.claims, []);
        // Every method that the library's sentences explain is among the runs.
        assert.deepEqual([...methods].sort(), Object.keys(library.sentences.methodNames).sort());
    });

    test(`${name}: the words say each claim, and not its opposite`, () => {
        assert.deepEqual(corpusFaults(name, library).found.words, []);
    });

    // The counts below the columns, each number from the steps of its kind.
    test(`${name}: the counts are those of the recorded steps`, () => {
        assert.deepEqual(corpusFaults(name, library).found.counts, []);
    });
}

// libc++'s equal halves: rotate.h's __rotate_gcd calls the overload of
// std::__swap_ranges that takes four iterators, and std::swap_ranges the one
// that takes three (swap_ranges.h); the words must name the one called.
test("libc++: the equal halves name the overload of std::__swap_ranges that __rotate_gcd calls", async () => {
    const headers = "/usr/include/wasm32-wasi/c++/v1/__algorithm";
    const rotate = await readFile(`${headers}/rotate.h`, "utf8");
    const swapRanges = await readFile(`${headers}/swap_ranges.h`, "utf8");
    assert.match(rotate, /std::__swap_ranges<_AlgPolicy>\(__first, __middle, __middle, __last\);/);
    assert.match(swapRanges, /swap_ranges\(_ForwardIterator1 __first1, _ForwardIterator1 __last1, _ForwardIterator2 __first2\) \{\s*return std::__swap_ranges<_ClassicAlgPolicy>\(std::move\(__first1\), std::move\(__last1\), std::move\(__first2\)\)/);
    const run = recorded("libc++", Array.from("abcdef"), 3, "vector", "char");
    assert.equal(run.method, "swap_ranges");
    assert.deepEqual(libraries["libc++"].sentences.methodSentences(run, "vector", "char", 6, 3), [
        "libc++ used __rotate_gcd: the element type is trivially move-assignable, as char is, the iterators are random-access, and neither group is a single element.",
        "The two groups are equally long (3 and 3), so it swaps them pair by pair with the four-iterator overload of std::__swap_ranges, called as std::__swap_ranges(first, middle, middle, last): one[0] with one[3], one[1] with one[4], and so on. " +
            "That overload stops at the end of either range; std::swap_ranges calls the three-iterator one, which assumes that the second range is at least as long as the first.",
    ]);
});

// The summary's name of each method, for a run of it.
const names = {
    "libc++": {
        none: () => "no step",
        left: () => "__rotate_left",
        right: () => "__rotate_right",
        swap_ranges: () => "__rotate_gcd's pairwise swaps",
        cycles: (run) => `__rotate_gcd's ${gcd(run.middle, run.characters.length - run.middle)} cycle${gcd(run.middle, run.characters.length - run.middle) === 1 ? "" : "s"}`,
        forward: () => "__rotate_forward",
    },
    "libstdc++": {
        none: () => "no step",
        swap_ranges: () => "std::swap_ranges over the equal halves",
        blocks: () => "std::__rotate's block swaps",
        blocks_then_shift: (run) =>
            (kinds(run.steps, stepKind.swap).length === 0 ? "std::__rotate's shift through a temporary" : "std::__rotate's block swaps and a shift through a temporary"),
        reversals: () => "std::__rotate's three reversals",
        forward: () => "std::__rotate's swaps from the front",
    },
};

for (const [name, library] of Object.entries(libraries)) {
    test(`${name}: the summary names each method as the steps show it`, () => {
        const faults = [];
        for (const run of corpusRuns(name)) {
            const said = library.sentences.methodNames[run.method](run);
            const expected = names[name][run.method](run);
            if (said !== expected && faults.length < 8) {
                faults.push(`${where(run)}: “${said}”, where it is “${expected}”`);
            }
        }
        assert.deepEqual(faults, []);
    });

    test(`${name}: a method the sentences do not know is said to be unknown`, () => {
        const run = { ...recorded(name, Array.from("abcd"), 1, "vector", "char"), method: "unrecognised" };
        assert.deepEqual(library.sentences.methodSentences(run, "vector", "char", 4, 1), ["The explorer reported a method the page does not know (unrecognised)."]);
        assert.equal(library.sentences.claimsOf(run, "vector", "char", 4, 1).unknown, true);
        assert.equal(library.sentences.methodNames.unrecognised, undefined);
    });
}

test("libstdc++: a sentence is cut at its backticks, the names of code at odd places", () => {
    const { splitCode } = libraries["libstdc++"].sentences;
    assert.deepEqual(splitCode("with `std::move` and `__is_pod`."), ["with ", "std::move", " and ", "__is_pod", "."]);
    assert.deepEqual(splitCode("no code"), ["no code"]);
});
