// The page's module script, run once the page is parsed, as a module is:
// it loads page.js, and says so plainly where page.js cannot be loaded. It
// also gives the page's downloads of .wasm files their errors and their
// time limit. program.js has run the program by now, while the page was
// parsed; where it did not run, this starts compiling rotate_demo.wasm and
// marks the page as running the program (data-program, which keeps the
// layouts before the program has run to the page's top: style.css), and
// page.js runs the program once the module is compiled.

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
// included, is given up after a while.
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

// The program's compiled module where program.js has not run it, or null
// in a browser without WebAssembly.
const ran = globalThis.rotateDemoRun !== undefined;
export const program = typeof WebAssembly !== "object" ? null : ran ? undefined : compileWasm("rotate_demo.wasm");
program?.catch(() => {}); // page.js reports it

if (!ran && program) {
    document.documentElement.dataset.program = "running";
}
import("./page.js").catch((error) => {
    delete document.documentElement.dataset.program;
    const line = document.createElement("p");
    line.textContent = `The page's script page.js could not be loaded, so neither the program nor the explorer can run: ${error.message}`;
    document.getElementById("alert").append(line);
});
