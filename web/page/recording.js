// Each library's explorer module, loaded in the browser with wasi.js's
// WASI (page.js exports it) and its line table; a run of it as the page
// shows it comes from the core (core/record.js).
import { loadExplorer, tableFault } from "./explorer_module.js";
import { libraries } from "./libraries.js";
import { fetchWasm, wasiWithStreams } from "./page.js";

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

// A run as the page shows it: the core's, which the Node tests record with too.
export { record } from "./core/record.js";
