// Runs rotate_demo.wasm, the real program, with a WASI shim and shows what it
// writes; then loads explorer_page.js, which drives the explorer. The
// explorer's code is asked for only once the program has run: on a slow
// network it would share the bandwidth with rotate_demo.wasm, and every
// byte of script before the program runs is parsed before it can start.
// Text from the query string or the inputs is only ever set as textContent.
import WASI from "./vendor/browser_wasi_shim/wasi.js";
import { ConsoleStdout, File, OpenFile } from "./vendor/browser_wasi_shim/fs_mem.js";

// The browser test shortens the wait for a download that never ends.
const loadTimeoutMs = globalThis.rotateDemoLoadTimeoutMs ?? 15000;

const byId = (id) => document.getElementById(id);

export function alertUser(text) {
    const line = document.createElement("p");
    line.textContent = text;
    byId("alert").append(line);
}

// The bytes of a .wasm file, or an error that says what went wrong; a
// download that never ends is given up after a while. For rotate_demo.wasm
// the request is the one that the page's <link rel="preload" as="fetch"
// crossorigin> made ahead.
export async function fetchWasm(name) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), loadTimeoutMs);
    try {
        const response = await fetch(name, { signal: abort.signal });
        if (!response.ok) {
            throw new Error(`${name} could not be loaded: the server answered ${response.status} ${response.statusText}`.trim());
        }
        return await response.arrayBuffer();
    } catch (error) {
        if (error.name === "AbortError") {
            throw new Error(`${name} did not arrive within ${loadTimeoutMs / 1000} seconds`);
        }
        throw error instanceof TypeError ? new Error(`${name} could not be loaded: ${error.message}`) : error;
    } finally {
        clearTimeout(timer);
    }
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
        const bytes = await fetchWasm("rotate_demo.wasm");
        output.textContent = "Compiling and running rotate_demo.wasm…";
        const { instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: wasi.wasiImport });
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

if (typeof WebAssembly !== "object") {
    alertUser("This browser does not run WebAssembly, so neither the program nor the explorer can run here.");
    byId("output").textContent = "(the program did not run)";
} else {
    // The program runs first, and the explorer's script and explorer.wasm
    // are asked for only then, so that on a slow network they do not share
    // the bandwidth with the program.
    await runProgram();
    import("./explorer_page.js").then(
        ({ startExplorer }) => startExplorer(),
        (error) => explorerInert(new Error(`explorer_page.js could not be loaded: ${error.message}`))
    );
}
