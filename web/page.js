// Runs rotate_demo.wasm, the real program, with a WASI shim and shows what it
// writes; then drives the explorer, whose every result comes from libc++'s
// std::rotate in explorer.wasm. Text from the query string or the inputs is
// only ever set as textContent.
import { ConsoleStdout, File, OpenFile, WASI } from "./vendor/browser_wasi_shim/index.js";

const maxCodePoints = 64;
const loadTimeoutMs = 15000;

const byId = (id) => document.getElementById(id);

function alertUser(text) {
    const alert = byId("alert");
    const line = document.createElement("p");
    line.textContent = text;
    alert.append(line);
}

// The bytes of a .wasm file, or an error that says what went wrong; a
// download that never ends is given up after a while.
async function fetchWasm(name) {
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
function wasiWithStreams() {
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
    output.textContent = "running…";
    try {
        const { wasi, stdout, stderr } = wasiWithStreams();
        const { instance } = await WebAssembly.instantiate(await fetchWasm("rotate_demo.wasm"), {
            wasi_snapshot_preview1: wasi.wasiImport,
        });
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

async function loadExplorer() {
    const { wasi } = wasiWithStreams();
    const { instance } = await WebAssembly.instantiate(await fetchWasm("explorer.wasm"), {
        wasi_snapshot_preview1: wasi.wasiImport,
    });
    wasi.initialize(instance);
    return instance.exports;
}

// Calls std::rotate and its relatives in explorer.wasm on these code points.
function rotateWith(explorer, codePoints, middle) {
    const memory = () => explorer.memory.buffer;
    new Uint32Array(memory(), explorer.explorer_input(), codePoints.length).set(codePoints);
    const status = explorer.explorer_run(codePoints.length, middle);
    if (status !== 0) {
        throw new Error(`explorer_run refused its arguments (${status})`);
    }
    const text = (pointer) => String.fromCodePoint(...new Uint32Array(memory(), pointer, codePoints.length));
    const [returned, copies, moves, swaps, restored, rangesFirst, rangesLast, copyUnchanged] = new Uint32Array(
        memory(),
        explorer.explorer_record(),
        8
    );
    return {
        rotated: text(explorer.explorer_rotated()),
        copied: text(explorer.explorer_copied()),
        returned,
        copies,
        moves,
        swaps,
        restored: restored === 1,
        rangesFirst,
        rangesLast,
        copyUnchanged: copyUnchanged === 1,
    };
}

// One cell per code point, with first, middle and last marked under theirs;
// last is one past the end, so it gets an empty cell of its own.
function showCells(container, characters, marks) {
    container.replaceChildren();
    for (let index = 0; index <= characters.length; index++) {
        const cell = document.createElement("div");
        cell.className = index < characters.length ? "cell" : "cell past-end";
        const character = document.createElement("span");
        character.className = "character";
        character.textContent = index < characters.length ? characters[index] : "";
        const number = document.createElement("span");
        number.className = "index";
        number.textContent = String(index);
        const mark = document.createElement("span");
        mark.className = "mark";
        mark.textContent = marks.get(index) ?? "";
        cell.append(character, number, mark);
        container.append(cell);
    }
}

function marksFor(pairs) {
    const marks = new Map();
    for (const [index, name] of pairs) {
        marks.set(index, marks.has(index) ? `${marks.get(index)}, ${name}` : name);
    }
    return marks;
}

function quoted(text) {
    return `“${text}”`;
}

function showExplorer(explorer, rawText, rawMiddle) {
    const messages = [];
    let characters = Array.from(rawText);
    if (characters.length > maxCodePoints) {
        messages.push(`The text has ${characters.length} code points; the explorer takes the first ${maxCodePoints}.`);
        characters = characters.slice(0, maxCodePoints);
    }
    const last = characters.length;
    let middle = Number.parseInt(rawMiddle, 10);
    if (!Number.isInteger(middle) || String(middle) !== String(rawMiddle).trim()) {
        messages.push(`middle must be a whole number from 0 to ${last}; it is ${Math.min(5, last)} here.`);
        middle = Math.min(5, last);
    } else if (middle < 0 || middle > last) {
        const clamped = Math.min(Math.max(middle, 0), last);
        messages.push(
            `middle must lie in [first, last], from 0 to ${last} here; ${middle} is outside, so it is ${clamped}.`
        );
        middle = clamped;
    }
    if (last === 0) {
        messages.push("The range is empty: first, middle and last are one position, and std::rotate does nothing.");
    }

    const joined = characters.join("");
    const text = byId("text");
    const range = byId("middle");
    if (text.value !== joined) {
        text.value = joined;
    }
    range.max = String(last);
    range.value = String(middle);
    byId("middle-value").textContent = String(middle);

    const codePoints = characters.map((character) => character.codePointAt(0));
    const result = rotateWith(explorer, codePoints, middle);
    const rotated = Array.from(result.rotated);

    showCells(byId("before"), characters, marksFor([[0, "first"], [middle, "middle"], [last, "last"]]));
    showCells(
        byId("after"),
        rotated,
        marksFor([[0, "first"], [result.returned, "result"], [last, "last"]])
    );
    byId("returned").textContent =
        `first + (last - middle) = first + ${result.returned}: index ${result.returned}` +
        (result.returned < last
            ? `, where ${quoted(characters[0])}, the element that was first, now stands.`
            : ": last, since middle is first and nothing moved.");
    byId("restored").textContent = result.restored
        ? `gives ${quoted(joined)} again: the result is the middle that undoes the rotation.`
        : "did not give the text back.";
    byId("copied").textContent =
        `${quoted(result.copied)} into another range, ` +
        (result.copyUnchanged ? "and left its source as it was." : "and changed its source.");
    byId("subrange").textContent =
        `[${result.rangesFirst}, ${result.rangesLast}): from the element that was first to the end, ` +
        `${quoted(rotated.slice(result.rangesFirst).join(""))}.`;
    byId("counts").textContent =
        `${result.swaps} swaps, ${result.moves} moves and ${result.copies} copies of elements; ` +
        `the standard allows at most last - first = ${last} swaps.`;

    byId("explorer-message").textContent = messages.join(" ");
    byId("explorer-results").hidden = false;
}

async function startExplorer() {
    let explorer;
    try {
        explorer = await loadExplorer();
    } catch (error) {
        alertUser(`The explorer could not start. ${error.message}`);
        return;
    }
    const query = new URLSearchParams(window.location.search);
    const text = byId("text");
    const range = byId("middle");
    const update = (rawText, rawMiddle) => {
        try {
            showExplorer(explorer, rawText, rawMiddle);
        } catch (error) {
            alertUser(`The explorer failed: ${error.message}`);
        }
    };
    update(query.get("text") ?? text.value, query.get("middle") ?? range.value);
    text.addEventListener("input", () => update(text.value, range.value));
    range.addEventListener("input", () => update(text.value, range.value));
    byId("explorer").addEventListener("submit", (event) => event.preventDefault());
}

if (typeof WebAssembly !== "object") {
    alertUser("This browser does not run WebAssembly, so neither the program nor the explorer can run here.");
    byId("output").textContent = "(the program did not run)";
} else {
    runProgram();
    startExplorer();
}
