// Shows the program's run, which program.js made while the page was parsed,
// or, where program.js did not run, runs rotate_demo.wasm itself, which
// start.js has then started compiling; then loads explorer_page.js, which
// drives the explorer. The explorer's code is asked for only once the
// program has run: on a slow network it would share the bandwidth with the
// program's bytes. Text from the query string or the inputs is only ever
// set as textContent.
import { fetchWasm, program } from "./start.js";

// The WASI functions come with program.js; without it, from wasi.js.
if (!globalThis.rotateDemoWasi) {
    await import("./wasi.js");
}
export const { wasiWithStreams, alertUser } = globalThis.rotateDemoWasi;
const { runProgram, showRun } = globalThis.rotateDemoWasi;

export { fetchWasm };

const byId = (id) => document.getElementById(id);

// Without its module the explorer cannot run: its fields are switched off,
// and a message beside them says why, in plain words first.
export function explorerInert(error) {
    for (const control of byId("explorer").elements) {
        control.disabled = true;
    }
    const why =
        error instanceof WebAssembly.CompileError
            ? `explorer.wasm arrived, but this browser cannot compile it: the file is damaged or is not a WebAssembly module (${error.message})`
            : error instanceof WebAssembly.LinkError
              ? `explorer.wasm does not fit this page: it asks for functions the page does not give it (${error.message})`
              : error.message;
    byId("explorer-error").textContent = `The explorer cannot run, so its fields are switched off. ${why}. The program's part of the page runs without it.`;
}

function loadExplorer() {
    import("./explorer_page.js").then(
        ({ startExplorer }) => startExplorer(),
        (error) => explorerInert(new Error(`explorer_page.js could not be loaded: ${error.message}`))
    );
}

if (globalThis.rotateDemoRun) {
    // program.js has run the program and shown what it wrote. This runs
    // once the page is parsed, which may be before its first rendering: the
    // mark stays until a frame has been drawn (or, in a tab out of sight,
    // which draws none, a while), so that the first frame lays out the
    // page's top alone, and the rest comes in the next.
    await new Promise((drawn) => {
        requestAnimationFrame(() => setTimeout(drawn, 0));
        setTimeout(drawn, 100);
    });
    delete document.documentElement.dataset.program;
    loadExplorer();
} else if (!program) {
    delete document.documentElement.dataset.program;
    alertUser("This browser does not run WebAssembly, so neither the program nor the explorer can run here.");
    byId("output").textContent = "(the program did not run)";
} else {
    // The program runs first, and the explorer's script and explorer.wasm
    // are asked for only then, so that on a slow network they do not share
    // the bandwidth with the program.
    byId("output").textContent = "Downloading rotate_demo.wasm…";
    try {
        showRun(runProgram(await program));
    } catch (error) {
        showRun({ error });
    } finally {
        delete document.documentElement.dataset.program;
    }
    loadExplorer();
}
