// The few functions of WASI that the program and the explorer's modules
// import (the test standalone lists the program's), over no files, and the
// program's run with them. A classic script, with nothing to import or
// export, so that program.js (make_program_script.mjs) can carry it in front
// of the program and run the program while the page is parsed; page.js
// imports it as a module only where program.js did not run.
// globalThis.rotateDemoWasi is all that it leaves.
//
// Written here rather than taken from a WASI library: a library's modules,
// some 9 KB gzipped in five files, came before the program could run, and
// on a slow network shared the bandwidth with the program's bytes. Standard
// input is empty, and what a module writes on its standard output and
// error is kept. WASI's errno numbers: 0 success, 8 a bad file descriptor,
// 70 a descriptor that cannot seek.
globalThis.rotateDemoWasi ??= (() => {
    class ProgramExit extends Error {
        constructor(status) {
            super(`exit with status ${status}`);
            this.status = status;
        }
    }

    function wasiWithStreams() {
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
            // A character device, as a terminal is, that can be read
            // (standard input) or written (the other two), and not sought.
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

    // The program's run, from its compiled module, at once: what it wrote
    // and its exit status, or the error that kept it from running.
    function runProgram(module) {
        try {
            const { wasi, stdout, stderr } = wasiWithStreams();
            const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
            const status = wasi.start(instance);
            const decoder = new TextDecoder();
            return { output: decoder.decode(joined(stdout)), status, errors: decoder.decode(joined(stderr)) };
        } catch (error) {
            return { error };
        }
    }

    function alertUser(text) {
        const line = document.createElement("p");
        line.textContent = text;
        document.getElementById("alert").append(line);
    }

    // A run, or the error that kept the program from running, as the page
    // shows it: its output and exit status, and an alert for anything it
    // wrote on its standard error.
    function showRun({ output, status, errors, error }) {
        const box = document.getElementById("output");
        if (error) {
            box.textContent = "(the program did not run)";
            document.getElementById("exit-status").textContent = "none";
            alertUser(`The program could not run. ${error.message}`);
            return;
        }
        box.textContent = output;
        box.dataset.exitStatus = String(status);
        document.getElementById("exit-status").textContent = String(status);
        if (errors) {
            alertUser(`The program wrote on its standard error: ${errors}`);
        }
    }

    return { wasiWithStreams, runProgram, showRun, alertUser };
})();
