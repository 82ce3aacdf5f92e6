// An explorer module's ABI and its loading, with no DOM: what the page and
// the tests share (EXPLORER_ABI.md). loadExplorer() instantiates a module
// with the WASI implementation it is given (Node.js's node:wasi, or the
// page's own, in wasi.js), and run() writes a text, runs it and reads the run back.
//
// With a line table (make_lines.mjs, at build time), run() also gives each
// step the standard library's frames that made it, outermost first: the
// module calls WASI's sched_yield() after each step (explorer_trace.hpp),
// and the loader's sched_yield takes the engine's stack there. Where the
// engine's stack names no WebAssembly offsets, or the table is not this
// module's, the steps come without lines and say why.

export const recordFields = [
    "agrees", "returned", "realReturned", "method", "cycles", "stepCount", "writes",
    "temporaryMoves", "swaps", "copies", "moves", "restored", "rangesFirst", "rangesLast",
    "copyUnchanged",
];
export const stepWords = 4;
// What explorer_run's container and element numbers stand for, and the
// methods' numbers, by their names in EXPLORER_ABI.md.
export const containers = ["vector", "list", "forward_list"];
export const elements = ["char", "class"];
export const methods = [
    "none", "left", "right", "swap_ranges", "cycles", "forward", "unrecognised", "blocks",
    "blocks_then_shift", "reversals",
];

// FNV-1a over bytes, as a lower-case hex string.
export function fnv1a(bytes) {
    let hash = 2166136261;
    for (const byte of bytes) {
        hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    }
    return hash.toString(16).padStart(8, "0");
}

function readLeb(bytes, at) {
    let value = 0;
    let shift = 0;
    for (;;) {
        const byte = bytes[at++];
        value += (byte & 0x7f) * 2 ** shift;
        shift += 7;
        if (byte < 0x80) {
            return { value, at };
        }
    }
}

// Where the code section's contents start in a module's bytes, and their
// size: the DWARF of a module counts its addresses from there, and the
// engine's stack from the module's first byte.
export function codeSection(bytes) {
    for (let at = 8; at < bytes.length;) {
        const id = bytes[at];
        const { value: size, at: start } = readLeb(bytes, at + 1);
        if (id === 10) {
            return { start, size };
        }
        at = start + size;
    }
    return null;
}

// The module offsets of the WebAssembly frames in an engine's stack,
// innermost first. V8 (Node.js, Chromium) writes a frame's place as
// "at wasm://wasm/HASH:wasm-function[N]:0xOFFSET", SpiderMonkey
// (Firefox 153 ESR) as "@URL line L > WebAssembly.instantiate:wasm-function[N]:0xOFFSET",
// both with the offset in the module's bytes; an engine that writes
// neither gives no lines.
export function stackOffsets(stack) {
    return Array.from(String(stack).matchAll(/wasm-function\[\d+\]:0x([0-9a-f]+)/g),
        (found) => found[1]);
}

// The library's frames of one stack, outermost first: each WebAssembly
// frame's inlined frames from the table, the outermost frame's first.
export function framesOfStack(offsets, calls) {
    return [...offsets].reverse().flatMap((offset) => calls[offset] ?? []);
}

// Why a table cannot give this module's lines, or null when it can.
export function tableMismatch(bytes, lines) {
    const code = codeSection(bytes);
    if (!code) {
        return "the module has no code section";
    }
    const hash = fnv1a(bytes.subarray(code.start, code.start + code.size));
    if (lines.code?.size !== code.size || lines.code?.fnv1a !== hash) {
        return `the line table was made for another module (code ${lines.code?.size} bytes, ` +
            `${lines.code?.fnv1a}; this one ${code.size} bytes, ${hash})`;
    }
    return null;
}

// wasi: { wasiImport, initialize(instance) }, as node:wasi's WASI and the
// wasi.js's both are. lines: the module's line table, parsed, or null.
export async function loadExplorer(bytes, wasi, lines = null) {
    const buffer = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    const whyNoLines = lines ? tableMismatch(buffer, lines) : "no line table was given";
    let stacks = null;
    const wasiImport = {
        ...wasi.wasiImport,
        sched_yield() {
            if (stacks) {
                // V8 keeps ten frames unless told otherwise; the deepest
                // step has some twenty.
                const limit = Error.stackTraceLimit;
                Error.stackTraceLimit = 64;
                stacks.push(new Error().stack);
                Error.stackTraceLimit = limit;
            }
            return 0;
        },
    };
    const { instance } = await WebAssembly.instantiate(buffer, { wasi_snapshot_preview1: wasiImport });
    wasi.initialize(instance);
    const explorer = instance.exports;
    const capacity = explorer.explorer_capacity();
    const stepCapacity = explorer.explorer_step_capacity();

    // codePoints: an array of code points. Returns { status } when the
    // module refused the run, and the whole run when it ran. { lines: false }
    // takes no stack; { steps: false } reads the record alone, for a caller
    // that wants only its figures.
    function run(codePoints, middle, container, element, { lines: withLines = true, steps: withSteps = true } = {}) {
        if (codePoints.length > capacity) {
            return { status: explorer.explorer_run(codePoints.length, middle, container, element) };
        }
        new Uint32Array(explorer.memory.buffer, explorer.explorer_input(), capacity).set(codePoints);
        stacks = whyNoLines || !withLines || !withSteps ? null : [];
        let status;
        let taken;
        try {
            status = explorer.explorer_run(codePoints.length, middle, container, element);
        } finally {
            taken = stacks;
            stacks = null;
        }
        if (status !== 0) {
            return { status };
        }
        const memory = explorer.memory.buffer;
        const words = new Uint32Array(memory, explorer.explorer_record(), recordFields.length);
        const record = Object.fromEntries(recordFields.map((name, index) => [name, words[index]]));
        if (!withSteps) {
            return { status, record };
        }
        const count = record.stepCount;
        const stepWordsRead = new Uint32Array(memory, explorer.explorer_steps(), stepWords * count);
        const stateWords = new Uint32Array(memory, explorer.explorer_states(), capacity * count);
        const steps = [];
        for (let k = 0; k < count; k++) {
            const [kind, target, source, value] = stepWordsRead.subarray(stepWords * k, stepWords * k + stepWords);
            steps.push({
                kind, target, source, value,
                state: Array.from(stateWords.subarray(capacity * k, capacity * k + codePoints.length)),
            });
        }
        let linesUnavailable = whyNoLines ?? (withLines ? null : "no lines were asked for");
        if (!linesUnavailable && taken.length !== count) {
            linesUnavailable = `the module traced ${taken.length} of its ${count} steps`;
        }
        if (!linesUnavailable) {
            const offsets = taken.map(stackOffsets);
            if (offsets.some((list) => list.length === 0)) {
                linesUnavailable = "this engine's stack names no WebAssembly code offsets";
            } else {
                offsets.forEach((list, k) => {
                    steps[k].frames = framesOfStack(list, lines.calls);
                });
            }
        }
        return {
            status,
            record,
            steps,
            linesUnavailable,
            rotated: Array.from(new Uint32Array(memory, explorer.explorer_rotated(), codePoints.length)),
            copied: Array.from(new Uint32Array(memory, explorer.explorer_copied(), codePoints.length)),
        };
    }

    return { exports: explorer, capacity, stepCapacity, run };
}
