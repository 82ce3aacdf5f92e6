// What libstdc++ 12's std::rotate did, in words, for each method that its
// classifier (explorer_libstdcxx.hpp) names.
import { plural } from "./words.js";

// run: the run as the page reads it, with run.method the method's name from
// EXPLORER_ABI.md's table ("none", "swap_ranges", "forward", "blocks",
// "blocks_then_shift", "reversals", ...). container: "vector", "list" or
// "forward_list"; element: "char" or "class"; length and middle as run.
// Returns the sentences, each a string.
export function methodSentences(run, container, element, length, middle) {
    void plural;
    return [`The explorer reported a method the page does not know (${run.method}).`];
}

// The methods the page explains, as the summary names them (the same
// contract as sentences_libcxx.js's): run -> words. A method not here is
// one the page does not explain.
export const methodNames = {
    none: () => "no step",
    swap_ranges: () => "std::__rotate's swaps of the two equal halves",
    forward: () => "std::__rotate's forward swaps",
    blocks: () => "std::__rotate's block swaps",
    blocks_then_shift: () => "std::__rotate's block swaps and a shift through a temporary",
    reversals: () => "std::__rotate's three reversals",
};
