// What libstdc++ 12's std::rotate did, in words, for each method that its
// classifier (explorer_libstdcxx.hpp) names: what bits/stl_algo.h's
// std::rotate and the three overloads of std::__rotate do, and why this run
// took its path. Another version of the library may choose otherwise.
// claimsOf() gives what the words claim, as data (tests/page/sentences.test.mjs
// holds each claim to the recorded steps), and methodSentences() the words,
// made from those claims.
//
// A name of the library's own stands between backticks, as in
// "`std::__reverse`": splitCode() cuts a sentence there, so that the page sets
// those names as code, and the suite checks that each is declared in the
// headers the module was compiled with (tests/check_sentences.mjs).
import { stepKind } from "./abi.js";
import { frontPairs } from "./swap_pairs.js";
import { plural } from "./words.js";

// A sentence cut at its backticks: the parts at odd indices are code.
export function splitCode(text) {
    return text.split(/`([^`]*)`/);
}

const categories = { vector: "random-access", list: "bidirectional", forward_list: "forward" };
const containerWords = {
    vector: "a std::vector's iterators are random-access",
    list: "a std::list's iterators are bidirectional",
    forward_list: "a std::forward_list's iterators are forward iterators",
};

// The random-access overload's round: its loop's `if (__k < __n - __k)`
// swaps from the front, and its else swaps from the back, which it takes
// also when a later round's two groups are equally long (bits/stl_algo.h).
const roundRule = { firstShorter: "front", otherwise: "back" };

// Where the one element of a trivial type went: through the temporary, from
// the front of what was left to its back (std::move shifted the others
// towards first), or from the back to the front (std::move_backward). The
// rounds are all swaps, so the run's first write is the shift's, into the
// place the temporary emptied: std::move fills it from the element after
// it, std::move_backward from the one before.
function shiftOf(run) {
    const moved = run.steps.find((step) => step.kind === stepKind.write);
    return moved.source === moved.target + 1
        ? { from: "first", count: run.writes, towards: "first", mover: "std::move", fromTheBack: false, into: "last" }
        : { from: "last", count: run.writes, towards: "last", mover: "std::move_backward", fromTheBack: true, into: "first" };
}

// What the sentences claim of a run, from the method the recording shows:
// the overload and why, the groups, the direction of each round of swaps,
// where the temporary's element came from and went, the swaps, and what
// std::__rotate returned.
export function claimsOf(run, container, element, length, middle) {
    const m = middle;
    const n = length;
    const base = { method: run.method, container, category: categories[container], pod: element === "char" };
    switch (run.method) {
        case "none":
            return { ...base, returns: m === 0 ? "last" : "first" };
        case "swap_ranges":
            return { ...base, groups: [m, n - m], swaps: frontPairs(m, n), swapsAll: true, returns: "middle" };
        case "blocks":
            return { ...base, groups: [m, n - m], rounds: roundRule };
        case "blocks_then_shift":
            return {
                ...base,
                groups: [m, n - m],
                rounds: run.swaps === 0 ? null : roundRule,
                shift: shiftOf(run),
                // A real std::vector<char> would move the shifted elements
                // with one memmove, as the last sentence says: only a POD's
                // rounds end in a shift, and the explorer's one container of
                // random-access iterators and one POD are std::vector and char.
                memmove: true,
            };
        case "reversals":
            // The index ranges it reverses, [first, middle) and then [middle, last).
            return { ...base, reversed: [[0, m], [m, n]], returns: "first's place" };
        case "forward":
            return { ...base, swaps: frontPairs(m, n), swapsAll: false, returns: "first's place" };
        default:
            return { ...base, unknown: true };
    }
}

// std::rotate passes std::__iterator_category(first) on to std::__rotate:
// the overload is chosen by the iterators alone, never by the element type.
const chosen = ({ category, container }) =>
    `libstdc++ used the overload of \`std::__rotate\` for ${category} iterators: \`std::rotate\` chooses one of three by the iterator category alone (\`std::__iterator_category\`), ` +
    `and ${containerWords[container]}.`;

// The overload for random-access iterators alone measures the groups.
const measured = ([m, second]) =>
    `It measures the range and the first group (last - first and middle - first): the groups are ${m} and ${second} long here.`;

const blockRounds = ({ firstShorter, otherwise }) =>
    "Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: " +
    `from the ${firstShorter} when the first group is the shorter, and from the ${otherwise} otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. ` +
    "That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: " +
    "the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, " +
    "and the rounds end when that remainder is 0.";

const podWords = "element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it:";
const pod = `The ${podWords}`;
const podInSentence = `the ${podWords}`;

const shiftSentence = ({ from, count, towards, mover, fromTheBack, into }) =>
    `It moves that element, the ${from} of the ${count} still to be rotated, into a temporary, moves the ${plural(count - 1, "other element")} one place towards ${towards} with \`${mover}\`, ` +
    `${fromTheBack ? "from the back, " : ""}and moves the temporary into the ${into} place; then it returns.`;

const pairsWords = (pairs) =>
    pairs.length === 1
        ? `one[${pairs[0][0]}] with one[${pairs[0][1]}]`
        : `one[${pairs[0][0]}] with one[${pairs[0][1]}], one[${pairs[1][0]}] with one[${pairs[1][1]}], and so on`;

// The words of each claim, method by method.
function wordsOf(claims) {
    switch (claims.method) {
        case "none":
            return [
                claims.returns === "last"
                    ? "middle is first, so there is nothing before it to move: `std::__rotate` returns last at once and takes no step."
                    : "middle is last, so there is nothing after it to move: `std::__rotate` returns first at once and takes no step.",
            ];
        case "swap_ranges":
            return [
                chosen(claims),
                measured(claims.groups),
                `They are equally long, so it swaps them pair by pair with \`std::swap_ranges\`, one \`std::iter_swap\` a pair: ${pairsWords(claims.swaps)}; ` +
                    "then it returns middle. It does this for every element type.",
            ];
        case "blocks":
            return [
                chosen(claims),
                `${measured(claims.groups)} They differ, so it swaps blocks. ${blockRounds(claims.rounds)}`,
                claims.pod
                    ? `${pod} a round whose shorter group is a single element would take it through a temporary instead, but no round came to one here.`
                    : "The element type is not a POD (the class's moves are its own, so it is not trivial), so `__is_pod` is false for it: a round whose shorter group is a single element is made of swaps like any other.",
            ];
        case "blocks_then_shift":
            return [
                chosen(claims),
                claims.rounds === null
                    ? `${measured(claims.groups)} The shorter of them is a single element, and ${podInSentence} instead of a round of swaps, it takes that element through a temporary.`
                    : `${measured(claims.groups)} They differ, so it swaps blocks. ${blockRounds(claims.rounds)} ` +
                      `But ${podInSentence} when a round's shorter group is a single element, it takes that element through a temporary instead.`,
                shiftSentence(claims.shift),
                "On a real std::vector<char>, `std::move` and `std::move_backward` unwrap its iterators to pointers (`std::__niter_base`) and move a trivially copyable type's elements with one `__builtin_memmove`; " +
                    "the recording's iterator is not a pointer, so it sees one write per element.",
            ];
        case "reversals":
            return [
                chosen(claims),
                "It never measures the groups. It reverses the first group with `std::__reverse`, then the second: each reversal swaps the two ends with `std::iter_swap` and steps both inwards, until they meet.",
                "Then, instead of a third `std::__reverse` of the whole range, it swaps first with the element before last, stepping both inwards, until one of them reaches middle, " +
                    "and reverses with `std::__reverse` what is left between middle and the other. Together these reverse the whole range, which puts the second group before the first, each in its own order; " +
                    "it returns where the other stopped, where the element that was first now stands.",
                "It does this whatever the element type and the groups' lengths, where libc++ 19 rotates a std::list by swaps from the front, or through a temporary when a group is a single element of a trivially move-assignable type.",
            ];
        case "forward":
            return [
                chosen(claims),
                "It never measures the groups, and it does the same for every element type. " +
                    "It swaps pairs from the front with `std::iter_swap`: first with middle, then the next two, and so on; each time the first group runs out, the place the second has reached becomes the new middle, until the second reaches last.",
                "By then the first of the pair has gone last - middle places: that is where the element that was first will stand, and what it returns. " +
                    "It goes on the same way with the elements not yet in place: the second of the pair starts again at the middle, and goes back to it each time it reaches last, until every element is in place.",
            ];
        default:
            return [`The explorer reported a method the page does not know (${claims.method}).`];
    }
}

// What libstdc++ 12 did and why, from the method the recording shows.
export function methodSentences(run, container, element, length, middle) {
    return wordsOf(claimsOf(run, container, element, length, middle));
}

// The methods the page explains, as its summary names them.
export const methodNames = {
    none: () => "no step",
    swap_ranges: () => "std::swap_ranges over the equal halves",
    blocks: () => "std::__rotate's block swaps",
    blocks_then_shift: (run) =>
        run.swaps === 0 ? "std::__rotate's shift through a temporary" : "std::__rotate's block swaps and a shift through a temporary",
    reversals: () => "std::__rotate's three reversals",
    forward: () => "std::__rotate's swaps from the front",
};
