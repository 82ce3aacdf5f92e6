// One run of explorer.wasm twice over, the same in Node.js and in a page of
// the browser test (which loads this file from its own server): each step's
// frames as the loader gives them, and each step's stack as the engine
// writes it, from a sched_yield of this file's own.
//
// runs: [text, middle, container, element] each; newWasi(): a WASI, as
// node:wasi's and page.js's are; loadExplorer: explorer_module.js's.
export async function runStacks(runs, bytes, lines, newWasi, loadExplorer) {
    const explorer = await loadExplorer(bytes, newWasi(), lines);
    const stacks = [];
    const wasi = newWasi();
    const imports = {
        ...wasi.wasiImport,
        sched_yield() {
            // V8 keeps ten frames unless told otherwise.
            const limit = Error.stackTraceLimit;
            Error.stackTraceLimit = 64;
            stacks.push(new Error().stack);
            Error.stackTraceLimit = limit;
            return 0;
        },
    };
    const { instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: imports });
    wasi.initialize(instance);
    return runs.map(([text, middle, container, element]) => {
        const codePoints = Array.from(text, (c) => c.codePointAt(0));
        const run = explorer.run(codePoints, middle, container, element);
        stacks.length = 0;
        new Uint32Array(instance.exports.memory.buffer, instance.exports.explorer_input(), codePoints.length).set(codePoints);
        instance.exports.explorer_run(codePoints.length, middle, container, element);
        return { linesUnavailable: run.linesUnavailable, frames: run.steps.map((step) => step.frames ?? null), stacks: stacks.slice() };
    });
}
