// Each library's explorer module, loaded in the browser with wasi.js's
// WASI (wasi_functions.js) and its line table, and a run of it as the
// page shows it: the steps and states as text, the method by name, each
// step's frames.
import { fetchWasm } from "./download.js";
import { containers, elements, loadExplorer, methods, tableFault } from "./explorer_module.js";
import { libraries } from "./libraries.js";
import { wasiWithStreams } from "./wasi_functions.js";

// A JSON file of the site, parsed and held to the shape that faultOf checks:
// else an error that names the file and says what it is not, in plain words.
export async function fetchJson(file, kind, faultOf) {
    const bytes = await fetchWasm(file);
    let parsed;
    try {
        parsed = JSON.parse(new TextDecoder().decode(bytes));
    } catch (error) {
        throw new Error(`${file} is not ${kind} (${error.message})`);
    }
    const fault = faultOf(parsed);
    if (fault) {
        throw new Error(`${file} is not ${kind} that this page can use: ${fault}`);
    }
    return parsed;
}

// A library's module, ready to run, or an error that names the file that
// failed and says why in plain words. Its steps come without lines, saying
// why, when its line table does not arrive or cannot be used: they play
// all the same.
export async function loadLibrary(library) {
    const { wasm, lines } = libraries[library];
    const [bytes, table] = await Promise.all([
        fetchWasm(wasm),
        fetchJson(lines, "a line table", tableFault).then(
            (parsed) => ({ lines: parsed, why: null }),
            (error) => ({ lines: null, why: error.message })
        ),
    ]);
    let explorer;
    try {
        explorer = await loadExplorer(bytes, wasiWithStreams().wasi, table.lines);
    } catch (error) {
        if (error instanceof WebAssembly.CompileError) {
            throw new Error(`${wasm} arrived, but this browser cannot compile it: the file is damaged or is not a WebAssembly module (${error.message})`);
        }
        if (error instanceof WebAssembly.LinkError) {
            throw new Error(`${wasm} does not fit this page: it asks for functions the page does not give it (${error.message})`);
        }
        throw new Error(`${wasm} arrived, but cannot be used: ${error.message}`);
    }
    return { ...explorer, library, whyNoTable: table.why };
}

// Runs the recorded std::rotate and its relatives on these code points and
// reads back everything the page shows. The length is checked before
// anything is written: the input buffer holds capacity code points, and
// more would overwrite what lies after it, such as the record.
export function record(explorer, codePoints, middle, container, element, options) {
    if (codePoints.length > explorer.capacity) {
        throw new Error(`the explorer takes up to ${explorer.capacity} code points, and was given ${codePoints.length}`);
    }
    const ran = explorer.run(codePoints, middle, containers.indexOf(container), elements.indexOf(element), options);
    if (ran.status !== 0) {
        throw new Error(`explorer_run refused its arguments (status ${ran.status})`);
    }
    const run = { ...ran.record };
    if (run.stepCount > explorer.stepCapacity) {
        throw new Error(`the explorer recorded ${run.stepCount} steps, more than its ${explorer.stepCapacity}`);
    }
    const text = (points) => points.map((point) => String.fromCodePoint(point));
    run.steps = ran.steps.map((step) => ({
        kind: step.kind,
        target: step.target,
        source: step.source,
        value: String.fromCodePoint(step.value),
        state: text(step.state),
        frames: step.frames ?? null,
    }));
    run.method = methods[run.method] ?? `unknown (${run.method})`;
    run.rotated = text(ran.rotated);
    run.copied = text(ran.copied);
    run.linesUnavailable = explorer.whyNoTable ?? ran.linesUnavailable;
    return run;
}
