// What the page and an explorer module share, by name: the numbers of the
// choices, the step kinds, the run record's fields and the words of a step,
// as web/recorder/explorer_abi.hpp lays them out (EXPLORER_ABI.md).
// tests/page/abi.test.mjs reads that header and holds every number here to it.

// explorer_abi.hpp's step_kind.
export const stepKind = Object.freeze({
    write: 0, // one[target] = std::move(one[source])
    writeFromTemporary: 1, // one[target] = std::move(tmp)
    loadTemporary: 2, // tmp = std::move(one[source])
    swap: 3, // swap(one[target], one[source])
});

// explorer_abi.hpp's step: four u32, in this order.
export const stepFields = Object.freeze(["kind", "target", "source", "value"]);
export const stepWords = stepFields.length;

// explorer_abi.hpp's run_record, u32 after u32.
export const recordFields = Object.freeze([
    "agrees", "returned", "realReturned", "method", "cycles", "stepCount", "writes",
    "temporaryMoves", "swaps", "copies", "moves", "restored", "rangesFirst", "rangesLast",
    "copyUnchanged",
]);

// What explorer_run returns.
export const status = Object.freeze({ ran: 0, tooLong: 1, middlePastEnd: 2, unknownChoice: 3 });

// The word that explorer_data_mark() reads from a whole module's data: "rota".
export const dataMark = 0x726f7461;

// What explorer_run's container and element numbers stand for, and the
// methods' numbers, each at its number.
export const containers = Object.freeze(["vector", "list", "forward_list"]);
export const elements = Object.freeze(["char", "class"]);
export const methods = Object.freeze([
    "none", "left", "right", "swap_ranges", "cycles", "forward", "unrecognised", "blocks",
    "blocks_then_shift", "reversals",
]);
