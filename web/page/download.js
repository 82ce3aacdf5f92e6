// The page's downloads of its files: each with an error that says what went
// wrong, in plain words, and a time limit, body included.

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
export async function compileWasm(name) {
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
