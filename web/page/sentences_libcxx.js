// What libc++ 19's std::rotate did, in words, for each method that its
// classifier (explorer_libcxx.hpp) names: the same contract as
// sentences_libstdcxx.js's.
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

// For contiguous chars libc++ does the moves of __rotate_left and
// __rotate_right with one memmove: std::move unwraps a std::vector<char>'s
// iterators to char* and copies trivially copyable elements as bytes.
function memmoveSentence(run, container, element) {
    if (element !== "char" || container !== "vector" || (run.method !== "left" && run.method !== "right")) {
        return null;
    }
    return `On contiguous chars, as in a std::vector<char>, a std::string or an array, libc++ would unwrap the iterators to pointers (an array's already are) and shift the other ${plural(run.writes - 1, "element")} with one memmove of the whole block, between the move into the temporary and the move out of it; the recording's iterator is not a pointer, so it sees one write per element.`;
}

// What libc++ 19 did and why, from the method the recording shows
// (__algorithm/rotate.h: std::__rotate and the three __rotate_impl), and,
// for contiguous chars, what it would do instead of the recorded writes.
export function methodSentences(run, container, element, length, middle) {
    const memmove = memmoveSentence(run, container, element);
    return [...methodOnly(run, container, element, length, middle), ...(memmove ? [memmove] : [])];
}

function methodOnly(run, container, element, length, middle) {
    const m = middle;
    const n = length;
    const elementWords =
        element === "char"
            ? "the element type is trivially move-assignable, as char is"
            : "the element type is not trivially move-assignable";
    const category = {
        vector: "random-access iterators",
        list: "bidirectional iterators",
        forward_list: "forward iterators",
    }[container];
    switch (run.method) {
        case "none":
            return [
                middle === 0
                    ? "middle is first, so there is nothing before it to move: libc++ returns last at once and takes no step."
                    : "middle is last, so there is nothing after it to move: libc++ returns first at once and takes no step.",
            ];
        case "left":
            return [
                `libc++ used __rotate_left: ${elementWords}, and the first group is a single element (std::next(first) == middle); libc++ takes this path for every kind of iterator.`,
                "It moves the first element into a temporary, moves every other element one place towards first, and moves the temporary into the last place.",
            ];
        case "right":
            return [
                `libc++ used __rotate_right: ${elementWords}, the iterators are ${category}, so they can step backwards, the first group is longer than one element, and the second group is a single element (std::next(middle) == last).`,
                "It moves the last element into a temporary, moves every other element one place towards last, from the back, and moves the temporary into the first place.",
            ];
        case "swap_ranges":
            return [
                `libc++ used __rotate_gcd: ${elementWords}, the iterators are random-access, and neither group is a single element.`,
                `The two groups are equally long (${m} and ${n - m}), so it swaps them pair by pair with std::__swap_ranges, the loop behind std::swap_ranges: one[0] with one[${m}], one[1] with one[${m + 1}], and so on.`,
            ];
        case "cycles":
            return [
                `libc++ used __rotate_gcd: ${elementWords}, the iterators are random-access, and neither group is a single element.`,
                `The groups are ${m} and ${n - m} long, and gcd(${m}, ${n - m}) = ${run.cycles}, so it makes ${plural(run.cycles, "cycle")}. Each cycle moves one element into a temporary, fills the emptied place with the element ${m} places further on (counting on from first again past last), and so on round the cycle, and moves the temporary into the last place emptied. It makes no swaps.`,
            ];
        case "forward": {
            const why =
                element === "class"
                    ? `${elementWords}, and for such types libc++ 19 uses __rotate_forward whatever the iterators`
                    : container === "forward_list"
                      ? `${elementWords}, but the iterators are forward iterators, and with those libc++ moves through a temporary only when the first group is a single element, which it is not here`
                      : container === "list"
                        ? `${elementWords}, but the iterators are bidirectional, and with those libc++ moves through a temporary only when one group is a single element, which neither is here`
                        : `${elementWords}`;
            return [
                `libc++ used __rotate_forward: ${why}.`,
                "It swaps elements pair by pair from the front: first with middle, then the element after first with the one after middle, and so on; when either group runs out it goes on the same way with the elements not yet in place, until every element is.",
            ];
        }
        default:
            return [`The explorer reported a method the page does not know (${run.method}).`];
    }
}

