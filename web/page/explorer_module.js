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

import { containers, dataMark, elements, methods, recordFields, status as runStatus, stepFields, stepWords } from "./core/abi.js";

// The names of the ABI, for the page and the tests that load a module here.
export { containers, elements, methods, recordFields, stepWords };

// FNV-1a over bytes, as a lower-case hex string.
export function fnv1a(bytes) {
    let hash = 2166136261;
    for (const byte of bytes) {
        hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    }
    return hash.toString(16).padStart(8, "0");
}

// A module's unsigned LEB128 number at `at`, and where the next field
// starts. A module cut short, or one whose number runs on for more bytes
// than a 32-bit number takes, is said at once: reading on past its end
// would find no last byte and never stop.
function readLeb(bytes, at) {
    let value = 0;
    for (let shift = 0; shift < 35; shift += 7) {
        if (at >= bytes.length) {
            throw new Error(`the module ends after ${bytes.length} bytes, inside a section's size`);
        }
        const byte = bytes[at++];
        value += (byte & 0x7f) * 2 ** shift;
        if (byte < 0x80) {
            return { value, at };
        }
    }
    throw new Error(`a section's size, ending at byte ${at}, runs on for more than 5 bytes`);
}

// "\0asm", then version 1.
const wasmHeader = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];

// Where the code section's contents start in a module's bytes, and their
// size: the DWARF of a module counts its addresses from there, and the
// engine's stack from the module's first byte. Bytes that are no module, or
// a module cut short before its code section ends, are an error.
export function codeSection(bytes) {
    if (bytes.length < 8 || wasmHeader.some((byte, index) => bytes[index] !== byte)) {
        throw new Error("the file does not start as a WebAssembly module (version 1) does");
    }
    for (let at = 8; at < bytes.length;) {
        const id = bytes[at];
        const { value: size, at: start } = readLeb(bytes, at + 1);
        if (start + size > bytes.length) {
            throw new Error(`the module ends after ${bytes.length} bytes, inside its section ${id}, ` +
                `which would end at byte ${start + size}`);
        }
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
    return [...offsets].reverse().flatMap((offset) => (Object.hasOwn(calls, offset) ? calls[offset] : []));
}

// What in a parsed line table keeps it from being used, in words, or null
// when it has the shape EXPLORER_ABI.md gives it: the code section's size
// and hash, and for each call's offset the list of its frames.
export function tableFault(lines) {
    if (typeof lines !== "object" || lines === null || Array.isArray(lines)) {
        return "it holds no table";
    }
    if (!Number.isInteger(lines.code?.size) || typeof lines.code?.fnv1a !== "string") {
        return "it does not say which module it was made for";
    }
    if (typeof lines.calls !== "object" || lines.calls === null || Array.isArray(lines.calls)) {
        return "it holds no calls";
    }
    const bad = Object.entries(lines.calls).find(([offset, frames]) =>
        !/^[0-9a-f]+$/.test(offset) || !Array.isArray(frames) || frames.some((frame) => typeof frame !== "string"));
    return bad ? `its call at ${JSON.stringify(bad[0])} is not a list of frames` : null;
}

// Why a table cannot give this module's lines, or null when it can.
export function tableMismatch(bytes, lines) {
    const fault = tableFault(lines);
    if (fault) {
        return `the line table cannot be used: ${fault}`;
    }
    const code = codeSection(bytes);
    if (!code) {
        return "the module has no code section";
    }
    const hash = fnv1a(bytes.subarray(code.start, code.start + code.size));
    if (lines.code.size !== code.size || lines.code.fnv1a !== hash) {
        return `the line table was made for another module (code ${lines.code.size} bytes, ` +
            `${lines.code.fnv1a}; this one ${code.size} bytes, ${hash})`;
    }
    return null;
}

// What a module must export for run(): its memory and these functions.
const exportedFunctions = [
    "explorer_capacity", "explorer_step_capacity", "explorer_data_mark", "explorer_input", "explorer_run", "explorer_record",
    "explorer_steps", "explorer_states", "explorer_rotated", "explorer_copied",
];

// wasi: { wasiImport, initialize(instance) }, as node:wasi's WASI and the
// wasi.js's both are. lines: the module's line table, parsed, or null.
export async function loadExplorer(bytes, wasi, lines = null) {
    const buffer = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    // The engine validates the module before anything here reads it.
    const module = await WebAssembly.compile(buffer);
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
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasiImport });
    const explorer = instance.exports;
    const lacking = exportedFunctions.filter((name) => typeof explorer[name] !== "function");
    if (!(explorer.memory instanceof WebAssembly.Memory)) {
        lacking.unshift("memory");
    }
    if (lacking.length > 0) {
        throw new Error(`it is a WebAssembly module, but not an explorer: it does not export ${lacking.join(", ")}`);
    }
    wasi.initialize(instance);
    if (explorer.explorer_data_mark() !== dataMark) {
        throw new Error("it is an explorer module, but not a whole one: the data it starts with is missing, as in a file cut short");
    }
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
        if (status !== runStatus.ran) {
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
            const stepRead = stepWordsRead.subarray(stepWords * k, stepWords * k + stepWords);
            steps.push({
                ...Object.fromEntries(stepFields.map((name, index) => [name, stepRead[index]])),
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
