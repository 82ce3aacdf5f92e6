// Runs rotate_demo.wasm, the real program, with a WASI shim and shows what it
// writes; then loads explorer_page.js, which drives the explorer. start.js,
// the page's first script, has started the program's compile and loads
// this. The explorer's code is asked for only once the program has run: on
// a slow network it would share the bandwidth with rotate_demo.wasm, and
// every byte of script before the program runs is parsed before it can start.
// Text from the query string or the inputs is only ever set as textContent.
import WASI from "./vendor/browser_wasi_shim/wasi.js";
import { ConsoleStdout, File, OpenFile } from "./vendor/browser_wasi_shim/fs_mem.js";
import { fetchWasm, program } from "./start.js";

export { fetchWasm };

const byId = (id) => document.getElementById(id);

export function alertUser(text) {
    const line = document.createElement("p");
    line.textContent = text;
    byId("alert").append(line);
}

// A WASI with no files: standard input is empty, and what the program
// writes on its standard output and error is kept.
export function wasiWithStreams() {
    const stdout = [];
    const stderr = [];
    const fds = [
        new OpenFile(new File([])),
        new ConsoleStdout((bytes) => stdout.push(bytes)),
        new ConsoleStdout((bytes) => stderr.push(bytes)),
    ];
    return { wasi: new WASI(["rotate_demo"], [], fds), stdout, stderr };
}

function joined(chunks) {
    const total = chunks.reduce((length, chunk) => length + chunk.length, 0);
    const bytes = new Uint8Array(total);
    let offset = 0;
    for (const chunk of chunks) {
        bytes.set(chunk, offset);
        offset += chunk.length;
    }
    return bytes;
}

async function runProgram() {
    const output = byId("output");
    output.textContent = "Downloading rotate_demo.wasm…";
    try {
        const { wasi, stdout, stderr } = wasiWithStreams();
        const module = await program;
        const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
        const status = wasi.start(instance);
        output.textContent = new TextDecoder().decode(joined(stdout));
        output.dataset.exitStatus = String(status);
        byId("exit-status").textContent = String(status);
        const errors = new TextDecoder().decode(joined(stderr));
        if (errors) {
            alertUser(`The program wrote on its standard error: ${errors}`);
        }
    } catch (error) {
        output.textContent = "(the program did not run)";
        byId("exit-status").textContent = "none";
        alertUser(`The program could not run. ${error.message}`);
    }
}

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

// start.js may have come before the end of the page.
if (document.readyState === "loading") {
    await new Promise((parsed) => document.addEventListener("DOMContentLoaded", parsed, { once: true }));
}
if (!program) {
    delete document.documentElement.dataset.program;
    alertUser("This browser does not run WebAssembly, so neither the program nor the explorer can run here.");
    byId("output").textContent = "(the program did not run)";
} else {
    // The program runs first, and the explorer's script and explorer.wasm
    // are asked for only then, so that on a slow network they do not share
    // the bandwidth with the program.
    try {
        await runProgram();
    } finally {
        delete document.documentElement.dataset.program;
    }
    import("./explorer_page.js").then(
        ({ startExplorer }) => startExplorer(),
        (error) => explorerInert(new Error(`explorer_page.js could not be loaded: ${error.message}`))
    );
}
