// The page's first script, with nothing to import, so that it comes with the
// stylesheet: the page's first rendering waits for it (blocking="render"),
// and it runs once the page is parsed, as a module does.
// It starts compiling rotate_demo.wasm while the file arrives, marks the
// page as running the program (data-program, which keeps the page's first
// layout to its top: style.css) and loads page.js, which runs the program
// and takes the mark away. Every layout before the program has run delays
// the program, since its last steps run on the same thread.

// The browser test shortens the wait for a download that never ends.
export const loadTimeoutMs = globalThis.rotateDemoLoadTimeoutMs ?? 15000;

function downloadError(name, error) {
    if (error.name === "AbortError") {
        return new Error(`${name} did not arrive within ${loadTimeoutMs / 1000} seconds`);
    }
    return error instanceof TypeError ? new Error(`${name} could not be loaded: ${error.message}`) : error;
}

// A .wasm file's answer, or an error that says what went wrong, and what to
// call once its body has been read: a download that never ends, body
// included, is given up after a while. For rotate_demo.wasm the request is
// the one that the page's <link rel="preload" as="fetch" crossorigin> made.
async function download(name) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), loadTimeoutMs);
    const done = () => clearTimeout(timer);
    try {
        const response = await fetch(name, { signal: abort.signal });
        if (!response.ok) {
            throw new Error(`${name} could not be loaded: the server answered ${response.status} ${response.statusText}`.trim());
        }
        return { response, done };
    } catch (error) {
        done();
        throw downloadError(name, error);
    }
}

// The bytes of a .wasm file, or an error that says what went wrong.
export async function fetchWasm(name) {
    const { response, done } = await download(name);
    try {
        return await response.arrayBuffer();
    } catch (error) {
        throw downloadError(name, error);
    } finally {
        done();
    }
}

// A .wasm file compiled while it arrives where the server names its type as
// WebAssembly's (compileStreaming takes no other), else from its bytes.
async function compileWasm(name) {
    const { response, done } = await download(name);
    try {
        if (/^application\/wasm\b/i.test(response.headers.get("Content-Type") ?? "")) {
            return await WebAssembly.compileStreaming(response);
        }
        return await WebAssembly.compile(await response.arrayBuffer());
    } catch (error) {
        throw error instanceof WebAssembly.CompileError ? error : downloadError(name, error);
    } finally {
        done();
    }
}

// The program's compiled module, or null in a browser without WebAssembly.
export const program = typeof WebAssembly === "object" ? compileWasm("rotate_demo.wasm") : null;
program?.catch(() => {}); // page.js reports it

document.documentElement.dataset.program = "running";
import("./page.js").catch((error) => {
    delete document.documentElement.dataset.program;
    const line = document.createElement("p");
    line.textContent = `The page's script page.js could not be loaded, so neither the program nor the explorer can run: ${error.message}`;
    document.getElementById("alert").append(line);
});
