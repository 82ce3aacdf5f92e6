// Runs rotate_demo.wasm, the real program, with the few functions of WASI
// that it imports, and shows what it writes; then loads explorer_page.js,
// which drives the explorer. start.js, the page's first script, has started
// the program's compile and loads this once the page is parsed. The
// explorer's code is asked for only once the program has run: on a slow
// network it would share the bandwidth with rotate_demo.wasm, and every
// byte of script before the program runs is parsed before it can start.
// Text from the query string or the inputs is only ever set as textContent.
import { fetchWasm, program } from "./start.js";

export { fetchWasm };

const byId = (id) => document.getElementById(id);

export function alertUser(text) {
    const line = document.createElement("p");
    line.textContent = text;
    byId("alert").append(line);
}

// The functions of WASI that the program and the explorer's modules import
// (the test standalone lists the program's), over no files: standard input
// is empty, and what a module writes on its standard output and error is
// kept. Written here rather than taken from a WASI library: a library's
// modules, some 9 KB gzipped in five files, came before the program could
// run, and on a slow network shared the bandwidth with rotate_demo.wasm.
// WASI's errno numbers: 0 success, 8 a bad file descriptor, 70 a descriptor
// that cannot seek.
class ProgramExit extends Error {
    constructor(status) {
        super(`exit with status ${status}`);
        this.status = status;
    }
}

export function wasiWithStreams() {
    const stdout = [];
    const stderr = [];
    let memory = null;
    const view = () => new DataView(memory.buffer);
    const stdio = (fd) => fd >= 0 && fd <= 2;
    const wasiImport = {
        fd_write(fd, iovs, count, written) {
            const sink = fd === 1 ? stdout : fd === 2 ? stderr : null;
            if (!sink) {
                return 8;
            }
            const data = view();
            let total = 0;
            for (let k = 0; k < count; k++) {
                const length = data.getUint32(iovs + 8 * k + 4, true);
                sink.push(new Uint8Array(memory.buffer, data.getUint32(iovs + 8 * k, true), length).slice());
                total += length;
            }
            data.setUint32(written, total, true);
            return 0;
        },
        fd_read(fd, iovs, count, read) {
            if (fd !== 0) {
                return 8;
            }
            view().setUint32(read, 0, true);
            return 0;
        },
        fd_close: (fd) => (stdio(fd) ? 0 : 8),
        fd_seek: (fd) => (stdio(fd) ? 70 : 8),
        // A character device, as a terminal is, that can be read (standard
        // input) or written (the other two), and not sought.
        fd_fdstat_get(fd, stat) {
            if (!stdio(fd)) {
                return 8;
            }
            const data = view();
            data.setUint8(stat, 2);
            data.setUint16(stat + 2, 0, true);
            data.setBigUint64(stat + 8, fd === 0 ? 2n : 64n, true);
            data.setBigUint64(stat + 16, 0n, true);
            return 0;
        },
        environ_sizes_get(count, size) {
            view().setUint32(count, 0, true);
            view().setUint32(size, 0, true);
            return 0;
        },
        environ_get: () => 0,
        proc_exit(status) {
            throw new ProgramExit(status);
        },
        sched_yield: () => 0,
    };
    const wasi = {
        wasiImport,
        // A command: its exit status.
        start(instance) {
            memory = instance.exports.memory;
            try {
                instance.exports._start();
                return 0;
            } catch (error) {
                if (error instanceof ProgramExit) {
                    return error.status;
                }
                throw error;
            }
        },
        // A reactor: the page calls its functions once it is initialised.
        initialize(instance) {
            memory = instance.exports.memory;
            instance.exports._initialize?.();
        },
    };
    return { wasi, stdout, stderr };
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

// Without its modules the explorer cannot run: its fields are switched off,
// and a message beside them says why, in plain words first.
export function explorerInert(error) {
    for (const control of byId("explorer").elements) {
        control.disabled = true;
    }
    byId("explorer-error").textContent = `The explorer cannot run, so its fields are switched off. ${error.message}. The program's part of the page runs without it.`;
}

// Which script of the explorer's kept it from loading: the browser names only
// the one it was asked for, whichever of the scripts it imports was missing.
// Each is fetched again, from explorer_page.js along its imports, and the
// first that does not come is named.
async function missingScript(first, error) {
    const seen = new Set([first]);
    const queue = [[first, null]];
    while (queue.length > 0) {
        const [name, importer] = queue.shift();
        let text;
        try {
            text = new TextDecoder().decode(await fetchWasm(name));
        } catch (failed) {
            return importer ? `${failed.message}; ${importer} imports it` : failed.message;
        }
        for (const [, imported] of text.matchAll(/\bfrom\s*"\.\/([^"/]+\.js)"/g)) {
            if (!seen.has(imported)) {
                seen.add(imported);
                queue.push([imported, name]);
            }
        }
    }
    return `${first}, or a script it imports, could not be run: ${error.message}`;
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
        async (error) => explorerInert(new Error(await missingScript("explorer_page.js", error)))
    );
}
