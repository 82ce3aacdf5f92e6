// What libc++ 19's std::rotate did, in words, for each method that its
// classifier (explorer_libcxx.hpp) names: the same contract as
// sentences_libstdcxx.js's. claimsOf() gives what the words claim, as data
// (tests/page/sentences.test.mjs holds each claim to the recorded steps),
// and methodSentences() the words, made from those claims.
import { frontPairs } from "./swap_pairs.js";
import { plural } from "./words.js";

// The methods the page explains, as the summary names them; a method not
// here is one the page does not explain.
export const methodNames = {
    none: () => "no step",
    left: () => "__rotate_left",
    right: () => "__rotate_right",
    swap_ranges: () => "__rotate_gcd's pairwise swaps",
    cycles: (run) => `__rotate_gcd's ${plural(run.cycles, "cycle")}`,
    forward: () => "__rotate_forward",
};

const categories = { vector: "random-access", list: "bidirectional", forward_list: "forward" };

// What the sentences claim of a run, from the method the recording shows
// (__algorithm/rotate.h: std::__rotate and the three __rotate_impl): the
// path and why libc++ took it, the groups, where the temporary's element
// came from and went, the swaps, and what std::__rotate returned.
export function claimsOf(run, container, element, length, middle) {
    const m = middle;
    const n = length;
    const base = {
        method: run.method,
        groups: [m, n - m],
        trivial: element === "char",
        category: categories[container],
    };
    switch (run.method) {
        case "none":
            return { ...base, returns: m === 0 ? "last" : "first" };
        case "left":
            return { ...base, temporary: { from: "first", into: "last" }, towards: "first", fromTheBack: false, memmove: memmoveOf(run, container) };
        case "right":
            return { ...base, temporary: { from: "last", into: "first" }, towards: "last", fromTheBack: true, memmove: memmoveOf(run, container) };
        case "swap_ranges":
            return { ...base, swaps: frontPairs(m, n), swapsAll: true, returns: "middle" };
        case "cycles":
            return { ...base, cycles: run.cycles, stride: m, swapCount: 0 };
        case "forward":
            return { ...base, swaps: frontPairs(m, n), swapsAll: false };
        default:
            return { ...base, unknown: true };
    }
}

// For contiguous chars libc++ does the moves of __rotate_left and
// __rotate_right with one memmove: std::move unwraps a std::vector<char>'s
// iterators to char* and copies trivially copyable elements as bytes. The
// elements that memmove would shift, or null where it would not. Only a
// trivial type, char, takes __rotate_left or __rotate_right, so the
// container alone decides.
function memmoveOf(run, container) {
    return container === "vector" ? { shifted: run.writes - 1 } : null;
}

const memmoveSentence = ({ shifted }) =>
    `On contiguous chars, as in a std::vector<char>, a std::string or an array, libc++ would unwrap the iterators to pointers (an array's already are) and shift the other ${plural(shifted, "element")} with one memmove of the whole block, between the move into the temporary and the move out of it; the recording's iterator is not a pointer, so it sees one write per element.`;

const elementWords = (trivial) =>
    trivial ? "the element type is trivially move-assignable, as char is" : "the element type is not trivially move-assignable";

const shiftSentence = ({ temporary, towards, fromTheBack }) =>
    `It moves the ${temporary.from} element into a temporary, moves every other element one place towards ${towards}${fromTheBack ? ", from the back" : ""}, and moves the temporary into the ${temporary.into} place.`;

const pairsWords = (pairs) => `one[${pairs[0][0]}] with one[${pairs[0][1]}], one[${pairs[1][0]}] with one[${pairs[1][1]}], and so on`;

// Why __rotate_forward, whose words depend on the element and the iterators.
function forwardWhy({ trivial, category }) {
    const element = elementWords(trivial);
    if (!trivial) {
        return `${element}, and for such types libc++ 19 uses __rotate_forward whatever the iterators`;
    }
    if (category === "forward") {
        return `${element}, but the iterators are forward iterators, and with those libc++ moves through a temporary only when the first group is a single element, which it is not here`;
    }
    // libc++ 19 never takes __rotate_forward for random-access iterators
    // over a trivial type, so no run reaches the last line, and none can
    // tell this condition from true.
    // Stryker disable next-line ConditionalExpression: equivalent, as above
    if (category === "bidirectional") {
        return `${element}, but the iterators are bidirectional, and with those libc++ moves through a temporary only when one group is a single element, which neither is here`;
    }
    return element;
}

// The words of each claim, method by method.
function wordsOf(claims) {
    const [m, second] = claims.groups;
    const element = elementWords(claims.trivial);
    switch (claims.method) {
        case "none":
            return [
                claims.returns === "last"
                    ? "middle is first, so there is nothing before it to move: libc++ returns last at once and takes no step."
                    : "middle is last, so there is nothing after it to move: libc++ returns first at once and takes no step.",
            ];
        case "left":
            return [
                `libc++ used __rotate_left: ${element}, and the first group is a single element (std::next(first) == middle); libc++ takes this path for every kind of iterator.`,
                shiftSentence(claims),
            ];
        case "right":
            return [
                `libc++ used __rotate_right: ${element}, the iterators are ${claims.category} iterators, so they can step backwards, the first group is longer than one element, and the second group is a single element (std::next(middle) == last).`,
                shiftSentence(claims),
            ];
        case "swap_ranges":
            return [
                `libc++ used __rotate_gcd: ${element}, the iterators are random-access, and neither group is a single element.`,
                `The two groups are equally long (${m} and ${second}), so it swaps them pair by pair with the four-iterator overload of std::__swap_ranges, called as std::__swap_ranges(first, middle, middle, last): ${pairsWords(claims.swaps)}. ` +
                    "That overload stops at the end of either range; std::swap_ranges calls the three-iterator one, which assumes that the second range is at least as long as the first.",
            ];
        case "cycles":
            return [
                `libc++ used __rotate_gcd: ${element}, the iterators are random-access, and neither group is a single element.`,
                `The groups are ${m} and ${second} long, and gcd(${m}, ${second}) = ${claims.cycles}, so it makes ${plural(claims.cycles, "cycle")}. Each cycle moves one element into a temporary, fills the emptied place with the element ${claims.stride} places further on (counting on from first again past last), and so on round the cycle, and moves the temporary into the last place emptied. It makes no swaps.`,
            ];
        case "forward":
            return [
                `libc++ used __rotate_forward: ${forwardWhy(claims)}.`,
                "It swaps elements pair by pair from the front: first with middle, then the element after first with the one after middle, and so on; when either group runs out it goes on the same way with the elements not yet in place, until every element is.",
            ];
        default:
            return [`The explorer reported a method the page does not know (${claims.method}).`];
    }
}

// What libc++ 19 did and why, and, for contiguous chars, what it would do
// instead of the recorded writes.
export function methodSentences(run, container, element, length, middle) {
    const claims = claimsOf(run, container, element, length, middle);
    return [...wordsOf(claims), ...(claims.memmove ? [memmoveSentence(claims.memmove)] : [])];
}
