// Runs rotate_demo.wasm, the real program, with a WASI shim and shows what it
// writes; then drives the explorer, whose every step and result comes from
// libc++'s std::rotate in explorer.wasm (EXPLORER_ABI.md describes its
// exports). Text from the query string or the inputs is only ever set as
// textContent.
import WASI from "./vendor/browser_wasi_shim/wasi.js";
import { ConsoleStdout, File, OpenFile } from "./vendor/browser_wasi_shim/fs_mem.js";

const loadTimeoutMs = 15000;
const playIntervalMs = 800;
const defaultMiddle = 5;

const containers = ["vector", "list", "forward_list"];
const elements = ["char", "class"];
const realContainer = { vector: "std::vector", list: "std::list", forward_list: "std::forward_list" };

const byId = (id) => document.getElementById(id);

function alertUser(text) {
    const line = document.createElement("p");
    line.textContent = text;
    byId("alert").append(line);
}

// The bytes of a .wasm file, or an error that says what went wrong; a
// download that never ends is given up after a while. For rotate_demo.wasm
// the request is the one that the page's <link rel="preload" as="fetch"
// crossorigin> made ahead.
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

async function loadExplorer() {
    const { wasi } = wasiWithStreams();
    const { instance } = await WebAssembly.instantiate(await fetchWasm("explorer.wasm"), {
        wasi_snapshot_preview1: wasi.wasiImport,
    });
    wasi.initialize(instance);
    return instance.exports;
}

const recordFields = [
    "agrees",
    "returned",
    "realReturned",
    "method",
    "cycles",
    "stepCount",
    "writes",
    "temporaryMoves",
    "swaps",
    "copies",
    "moves",
    "restored",
    "rangesFirst",
    "rangesLast",
    "copyUnchanged",
];
const methods = ["none", "left", "right", "swap_ranges", "cycles", "forward", "unrecognised"];

// Calls the recorded std::rotate and its relatives in explorer.wasm on
// these code points and reads back everything the page shows.
function record(explorer, codePoints, middle, container, element) {
    const capacity = explorer.explorer_capacity();
    const stepCapacity = explorer.explorer_step_capacity();
    const memory = () => explorer.memory.buffer;
    new Uint32Array(memory(), explorer.explorer_input(), codePoints.length).set(codePoints);
    const status = explorer.explorer_run(
        codePoints.length,
        middle,
        containers.indexOf(container),
        elements.indexOf(element)
    );
    if (status !== 0) {
        throw new Error(`explorer_run refused its arguments (status ${status})`);
    }
    const fields = new Uint32Array(memory(), explorer.explorer_record(), recordFields.length);
    const run = Object.fromEntries(recordFields.map((name, index) => [name, fields[index]]));
    if (run.stepCount > stepCapacity) {
        throw new Error(`the explorer recorded ${run.stepCount} steps, more than its ${stepCapacity}`);
    }
    const text = (pointer) => Array.from(new Uint32Array(memory(), pointer, codePoints.length), (c) => String.fromCodePoint(c));
    const rawSteps = new Uint32Array(memory(), explorer.explorer_steps(), 4 * run.stepCount);
    const states = new Uint32Array(memory(), explorer.explorer_states(), capacity * run.stepCount);
    run.steps = [];
    for (let index = 0; index < run.stepCount; index++) {
        const [kind, target, source, value] = rawSteps.subarray(4 * index, 4 * index + 4);
        const state = Array.from(states.subarray(capacity * index, capacity * index + codePoints.length), (c) =>
            String.fromCodePoint(c)
        );
        run.steps.push({ kind, target, source, value: String.fromCodePoint(value), state });
    }
    run.method = methods[run.method] ?? `unknown (${run.method})`;
    run.rotated = text(explorer.explorer_rotated());
    run.copied = text(explorer.explorer_copied());
    return run;
}

// The methods the page explains, as the summary names them.
const methodNames = {
    none: () => "no step",
    left: () => "__rotate_left",
    right: () => "__rotate_right",
    swap_ranges: () => "__rotate_gcd's pairwise swaps",
    cycles: (run) => `__rotate_gcd's ${plural(run.cycles, "cycle")}`,
    forward: () => "__rotate_forward",
};

function plural(count, one, many = `${one}s`) {
    return `${count} ${count === 1 ? one : many}`;
}

// Text from the learner, inside quotes: isolated, so that right-to-left text
// keeps its order and cannot reorder the sentence around it.
function quoted(text) {
    const span = document.createElement("span");
    span.className = "quoted";
    const inner = document.createElement("bdi");
    inner.className = "text";
    inner.textContent = text;
    span.append("“", inner, "”");
    return span;
}

function sentence(element, ...parts) {
    element.replaceChildren(...parts);
}

function code(text) {
    const element = document.createElement("code");
    element.textContent = text;
    return element;
}

function characterLiteral(character) {
    const element = document.createElement("code");
    const inner = document.createElement("bdi");
    inner.textContent = character;
    element.append("'", inner, "'");
    return element;
}

// One step as the program would write it, e.g. one[2] = tmp ('d').
function stepParts(step) {
    switch (step.kind) {
        case 0:
            return [code(`one[${step.target}] = one[${step.source}]`), " (", characterLiteral(step.value), ")"];
        case 1:
            return [code(`one[${step.target}] = tmp`), " (", characterLiteral(step.value), ")"];
        case 2:
            return [code(`tmp = one[${step.source}]`), " (", characterLiteral(step.value), ")"];
        case 3:
            return [code(`swap(one[${step.target}], one[${step.source}])`)];
        default:
            return [`an unknown step (kind ${step.kind})`];
    }
}

// The names of libc++'s functions and of the standard's in a sentence, set as code.
function withCode(text) {
    return text
        .split(/(std::next\([^)]*\) == \w+|std::\w+(?:::\w+)*(?:<\w+>)?|__rotate_\w+)/)
        .map((part, index) => (index % 2 === 1 ? code(part) : part));
}

function stepText(step) {
    const holder = document.createElement("span");
    holder.append(...stepParts(step));
    return holder.textContent;
}

// What libc++ 19 did and why, from the method the recording shows
// (__algorithm/rotate.h: std::__rotate and the three __rotate_impl).
function methodSentences(run, container, element, length, middle) {
    const m = middle;
    const n = length;
    const elementWords =
        element === "char"
            ? "the element type is trivially move-assignable, as char is"
            : "the element type is not trivially move-assignable";
    const category = {
        vector: "random-access iterators",
        list: "bidirectional iterators",
        forward_list: "forward iterators",
    }[container];
    switch (run.method) {
        case "none":
            return [
                middle === 0
                    ? "middle is first, so there is nothing before it to move: libc++ returns last at once and takes no step."
                    : "middle is last, so there is nothing after it to move: libc++ returns first at once and takes no step.",
            ];
        case "left":
            return [
                `libc++ used __rotate_left: ${elementWords}, and the first group is a single element (std::next(first) == middle); libc++ takes this path for every kind of iterator.`,
                "It moves the first element into a temporary, moves every other element one place towards first, and moves the temporary into the last place.",
            ];
        case "right":
            return [
                `libc++ used __rotate_right: ${elementWords}, the iterators are ${category}, so they can step backwards, the first group is longer than one element, and the second group is a single element (std::next(middle) == last).`,
                "It moves the last element into a temporary, moves every other element one place towards last, from the back, and moves the temporary into the first place.",
            ];
        case "swap_ranges":
            return [
                `libc++ used __rotate_gcd: ${elementWords}, the iterators are random-access, and neither group is a single element.`,
                `The two groups are equally long (${m} and ${n - m}), so it swaps them pair by pair with std::__swap_ranges, the loop behind std::swap_ranges: one[0] with one[${m}], one[1] with one[${m + 1}], and so on.`,
            ];
        case "cycles":
            return [
                `libc++ used __rotate_gcd: ${elementWords}, the iterators are random-access, and neither group is a single element.`,
                `The groups are ${m} and ${n - m} long, and gcd(${m}, ${n - m}) = ${run.cycles}, so it makes ${plural(run.cycles, "cycle")}. Each cycle moves one element into a temporary, fills the emptied place with the element ${m} places further on (counting on from first again past last), and so on round the cycle, and moves the temporary into the last place emptied. It makes no swaps.`,
            ];
        case "forward": {
            const why =
                element === "class"
                    ? `${elementWords}, and for such types libc++ 19 uses __rotate_forward whatever the iterators`
                    : container === "forward_list"
                      ? `${elementWords}, but the iterators are forward iterators, and with those libc++ moves through a temporary only when the first group is a single element, which it is not here`
                      : container === "list"
                        ? `${elementWords}, but the iterators are bidirectional, and with those libc++ moves through a temporary only when one group is a single element, which neither is here`
                        : `${elementWords}`;
            return [
                `libc++ used __rotate_forward: ${why}.`,
                "It swaps elements pair by pair from the front: first with middle, then the element after first with the one after middle, and so on; when either group runs out it goes on the same way with the elements not yet in place, until every element is.",
            ];
        }
        default:
            return [`The explorer reported a method the page does not know (${run.method}).`];
    }
}

// For contiguous chars libc++ does the moves of __rotate_left and
// __rotate_right with one memmove: std::move unwraps a std::vector<char>'s
// iterators to char* and copies trivially copyable elements as bytes.
function memmoveSentence(run, container, element) {
    if (element !== "char" || container !== "vector" || (run.method !== "left" && run.method !== "right")) {
        return null;
    }
    return `On contiguous chars, as in a std::vector<char>, a std::string or an array, libc++ would unwrap the iterators to pointers (an array's already are) and shift the other ${plural(run.writes - 1, "element")} with one memmove of the whole block, between the move into the temporary and the move out of it; the recording's iterator is not a pointer, so it sees one write per element.`;
}

function countSentence(run, length) {
    const fromElements = run.steps.filter((step) => step.kind === 0).length;
    const fromTemporary = run.steps.filter((step) => step.kind === 1).length;
    const intoTemporary = run.steps.filter((step) => step.kind === 2).length;
    const parts = [
        `${plural(run.writes, "write")} into the range (${fromElements} from another element, ${fromTemporary} from the temporary), ` +
            `${plural(run.temporaryMoves, "move")} through the temporary (${intoTemporary} into it, ${fromTemporary} out of it) ` +
            `and ${plural(run.swaps, "swap")}.`,
    ];
    if (run.swaps > 0) {
        parts.push(
            `[alg.rotate]: “At most last - first swaps.” Here last - first is ${length}, and it made ${plural(run.swaps, "swap")}.`
        );
    } else if (run.method !== "none") {
        parts.push("The bound in [alg.rotate], “At most last - first swaps”, counts swaps; this method makes none and moves elements instead.");
    }
    if (run.element === "class") {
        parts.push(
            `The class itself counted ${plural(run.copies, "copy", "copies")} and ${plural(run.moves, "move")} of elements during std::rotate.`
        );
    }
    return parts.join(" ");
}

// One cell per code point; last is one past the end, so it gets an empty
// cell of its own. Each cell is coloured by the group its element came from.
function makeCell(character, index, mark, group) {
    const cell = document.createElement("div");
    cell.className = `cell${group ? ` ${group}` : ""}`;
    const characterBox = document.createElement("span");
    characterBox.className = "character";
    characterBox.textContent = character;
    const number = document.createElement("span");
    number.className = "index";
    number.textContent = index;
    const markBox = document.createElement("span");
    markBox.className = "mark";
    markBox.textContent = mark;
    cell.append(characterBox, number, markBox);
    return cell;
}

function showCells(box, characters, marks, groups) {
    box.replaceChildren();
    characters.forEach((character, index) =>
        box.append(makeCell(character, String(index), marks.get(index) ?? "", groups[index]))
    );
    const end = makeCell("", String(characters.length), marks.get(characters.length) ?? "", "");
    end.classList.add("past-end");
    box.append(end);
}

function marksFor(pairs) {
    const marks = new Map();
    for (const [index, name] of pairs) {
        marks.set(index, marks.has(index) ? `${marks.get(index)}, ${name}` : name);
    }
    return marks;
}

const groupOf = (origin, middle) => (origin === null ? "" : origin < middle ? "group-a" : "group-b");

// The query string's middle: a whole number written any ordinary way (03,
// +3, 3.0), clamped into [0, last] when it lies outside, with a message.
function parseMiddle(raw, last, messages) {
    const trimmed = raw.trim();
    const value = /^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(trimmed) ? Number(trimmed) : Number.NaN;
    if (!Number.isInteger(value)) {
        messages.push(`middle must be a whole number from 0 to ${last}, and “${raw}” is not; it is ${Math.min(defaultMiddle, last)} here.`);
        return Math.min(defaultMiddle, last);
    }
    if (value < 0 || value > last) {
        const clamped = value < 0 ? 0 : last;
        messages.push(`middle must lie in [first, last], from 0 to ${last} here; ${trimmed} is outside, so it is ${clamped}.`);
        return clamped;
    }
    return value;
}

function parseChoice(raw, choices, name, messages) {
    if (raw === null || choices.includes(raw)) {
        return raw ?? choices[0];
    }
    messages.push(`${name} must be ${choices.slice(0, -1).join(", ")} or ${choices.at(-1)}; it is ${choices[0]} here.`);
    return choices[0];
}

class Explorer {
    constructor(exports) {
        this.exports = exports;
        this.capacity = exports.explorer_capacity();
        this.position = 0;
        this.timer = null;
        this.run = null;
        byId("text-note").textContent = `Up to ${this.capacity} code points, one element each.`;
    }

    // The explorer's state from the query string; only what the learner
    // gave is ever blamed on them.
    start(query) {
        const messages = [];
        let text = query.get("text") ?? byId("text").value;
        const breaks = (text.match(/\r\n|\r|\n/g) ?? []).length;
        if (breaks > 0) {
            text = text.replace(/\r\n|\r|\n/g, "");
            messages.push(
                `The text had ${plural(breaks, "line break")}; this one-line field cannot hold one, so the explorer left ${breaks === 1 ? "it" : "them"} out.`
            );
        }
        let characters = Array.from(text);
        if (characters.length > this.capacity) {
            messages.push(`The text has ${characters.length} code points; the explorer takes the first ${this.capacity}.`);
            characters = characters.slice(0, this.capacity);
        }
        const rawMiddle = query.get("middle");
        const middle =
            rawMiddle === null ? Math.min(defaultMiddle, characters.length) : parseMiddle(rawMiddle, characters.length, messages);
        const container = parseChoice(query.get("container"), containers, "container", messages);
        const element = parseChoice(query.get("element"), elements, "element", messages);
        byId("text").value = characters.join("");
        byId("middle").dataset.chosen = String(rawMiddle === null ? defaultMiddle : middle);
        byId(`container-${container}`).checked = true;
        byId(`element-${element}`).checked = true;
        this.show(characters, middle, container, element, messages);
    }

    // After the learner changes a field: the slider keeps its place where it
    // can and follows the text's end where it cannot, silently, since the
    // learner chose no number beyond it.
    fromFields(messages = []) {
        const characters = Array.from(byId("text").value).slice(0, this.capacity);
        const wanted = Number(byId("middle").dataset.chosen ?? byId("middle").value);
        const middle = Math.min(wanted, characters.length);
        const container = document.querySelector("input[name=container]:checked").value;
        const element = document.querySelector("input[name=element]:checked").value;
        this.show(characters, middle, container, element, messages);
        const address = new URL(window.location.href);
        address.search = new URLSearchParams({ text: characters.join(""), middle, container, element }).toString();
        history.replaceState(null, "", address);
    }

    // Keeps the text within capacity code points as it is typed or pasted:
    // what does not fit of the new input is left out where it was put in,
    // and the caret stays where it was.
    limitText() {
        const field = byId("text");
        const characters = Array.from(field.value);
        if (characters.length <= this.capacity) {
            return [];
        }
        const caret = field.selectionEnd ?? field.value.length;
        const before = Array.from(field.value.slice(0, caret));
        const after = field.value.slice(caret);
        const excess = characters.length - this.capacity;
        const kept = before.slice(0, Math.max(0, before.length - excess)).join("");
        field.value = kept + after;
        const trimmed = Array.from(field.value);
        if (trimmed.length > this.capacity) {
            field.value = trimmed.slice(0, this.capacity).join("");
        }
        field.setSelectionRange(kept.length, kept.length);
        return [`The explorer takes up to ${this.capacity} code points; what did not fit was left out.`];
    }

    show(characters, middle, container, element, messages) {
        this.pause();
        const last = characters.length;
        const range = byId("middle");
        range.max = String(last);
        range.value = String(middle);
        range.setAttribute("aria-valuetext", `index ${middle}`);
        byId("middle-value").textContent = String(middle);
        if (last === 0) {
            messages.push("The range is empty: first, middle and last are one position, and std::rotate does nothing.");
        }
        byId("explorer-message").textContent = messages.join(" ");

        const run = record(
            this.exports,
            characters.map((character) => character.codePointAt(0)),
            middle,
            container,
            element
        );
        Object.assign(run, { characters, middle, container, element });
        this.run = run;

        // Where each cell's element came from, step by step, so that the
        // cells keep their group's colour as they move.
        let origins = characters.map((_, index) => index);
        let temporaryOrigin = null;
        run.origins = [];
        for (const step of run.steps) {
            origins = origins.slice();
            if (step.kind === 0) {
                origins[step.target] = origins[step.source];
            } else if (step.kind === 1) {
                origins[step.target] = temporaryOrigin;
            } else if (step.kind === 2) {
                temporaryOrigin = origins[step.source];
            } else if (step.kind === 3) {
                [origins[step.target], origins[step.source]] = [origins[step.source], origins[step.target]];
            }
            run.origins.push({ cells: origins, temporary: temporaryOrigin });
        }

        const errorBox = byId("explorer-error");
        errorBox.replaceChildren();
        if (run.agrees !== 1) {
            const line = document.createElement("p");
            sentence(
                line,
                `The recording does not agree with a real ${realContainer[container]} rotated by std::rotate: ` +
                    `the recording returned index ${run.returned} and ended as `,
                quoted((run.steps.at(-1)?.state ?? characters).join("")),
                `; the real container returned index ${run.realReturned} and ended as `,
                quoted(run.rotated.join("")),
                (element === "class" ? ", or their counts of copies, moves and swaps differ" : "") +
                    ". The steps below are the recording's and cannot be trusted."
            );
            errorBox.append(line);
        }
        if (!(run.method in methodNames)) {
            const line = document.createElement("p");
            line.textContent =
                `The recorded steps fit none of the methods of libc++ 19 that this page explains (the explorer reports ${run.method}); ` +
                "what is said below of the method cannot be trusted.";
            errorBox.append(line);
        }

        const method = byId("method");
        method.replaceChildren();
        for (const text of [...methodSentences(run, container, element, last, middle), memmoveSentence(run, container, element)]) {
            if (text) {
                const paragraph = document.createElement("p");
                paragraph.append(...withCode(text));
                method.append(paragraph);
            }
        }

        sentence(byId("group-a"), quoted(characters.slice(0, middle).join("")));
        sentence(byId("group-b"), quoted(characters.slice(middle).join("")));

        const list = byId("steps");
        list.dataset.container = container;
        list.dataset.element = element;
        list.replaceChildren(
            ...run.steps.map((step) => {
                const item = document.createElement("li");
                item.dataset.state = step.state.join("");
                const what = document.createElement("span");
                what.className = "step";
                what.append(...stepParts(step));
                item.append(what, ": ", quoted(step.state.join("")));
                return item;
            })
        );
        list.hidden = run.steps.length === 0;
        byId("steps-heading").hidden = run.steps.length === 0;

        const slider = byId("step");
        slider.max = String(run.steps.length);
        this.position = 0;
        slider.value = "0";

        const rotated = run.rotated;
        showCells(
            byId("before"),
            characters,
            marksFor([[0, "first"], [middle, "middle"], [last, "last"]]),
            characters.map((_, index) => groupOf(index, middle))
        );
        const finalOrigins = run.origins.at(-1)?.cells ?? characters.map((_, index) => index);
        showCells(
            byId("after"),
            rotated,
            marksFor([[0, "first"], [run.realReturned, "result"], [last, "last"]]),
            finalOrigins.map((origin) => groupOf(origin, middle))
        );

        const returned = run.realReturned;
        sentence(
            byId("returned"),
            returned < last
                ? `first + (last - middle) = first + ${returned}: index ${returned}, where `
                : `first + (last - middle) = first + ${returned}, index ${returned}, which is last: `,
            ...(returned < last
                ? [quoted(characters[0]), ", the element that was first, now stands."]
                : [last === 0 ? "the range is empty." : "middle is first, so nothing moved."])
        );
        sentence(
            byId("restored"),
            ...(run.restored === 1
                ? ["gives ", quoted(characters.join("")), " again: the result is the middle that undoes the rotation."]
                : ["did not give the text back."])
        );
        sentence(
            byId("copied"),
            quoted(run.copied.join("")),
            ` into another range, ${run.copyUnchanged === 1 ? "and left its source as it was." : "and changed its source."}`
        );
        sentence(
            byId("subrange"),
            `[${run.rangesFirst}, ${run.rangesLast})`,
            ...(middle === 0
                ? [", that is [last, last): empty, since middle is first and nothing moved."]
                : [": from the new position of the element that was first to the end, ", quoted(rotated.slice(run.rangesFirst).join("")), "."])
        );
        byId("counts").textContent = countSentence(run, last);

        const methodName = methodNames[run.method]?.(run) ?? `a method the page does not know (${run.method})`;
        const agreement = run.agrees === 1 ? "" : " The recording does not agree with the real container.";
        if (run.steps.length === 0) {
            sentence(
                byId("summary"),
                "std::rotate left ",
                quoted(characters.join("")),
                ` as it was, taking no step, and returned index ${returned}.${agreement}`
            );
        } else {
            sentence(
                byId("summary"),
                "std::rotate turned ",
                quoted(characters.join("")),
                " into ",
                quoted(rotated.join("")),
                ` in ${plural(run.steps.length, "step")}, by ${methodName}, and returned index ${returned}.${agreement}`
            );
        }

        byId("explorer-results").hidden = false;
        this.draw();
    }

    // The range at the current position of the player: position 0 is before
    // the first step, position k is right after step k.
    draw() {
        const run = this.run;
        const position = this.position;
        const step = position > 0 ? run.steps[position - 1] : null;
        const state = step ? step.state : run.characters;
        const origins = position > 0 ? run.origins[position - 1] : { cells: run.characters.map((_, i) => i), temporary: null };
        const marks = new Map();
        let temporaryMark = "";
        if (step) {
            if (step.kind === 0) {
                marks.set(step.target, "written");
                marks.set(step.source, "from here");
            } else if (step.kind === 1) {
                marks.set(step.target, "written");
                temporaryMark = "from here";
            } else if (step.kind === 2) {
                marks.set(step.source, "from here");
                temporaryMark = "written";
            } else if (step.kind === 3) {
                marks.set(step.target, "swapped");
                marks.set(step.source, "swapped");
            }
        }
        const stage = byId("stage");
        stage.replaceChildren();
        state.forEach((character, index) => {
            const mark = marks.get(index) ?? "";
            const cell = makeCell(character, String(index), mark, groupOf(origins.cells[index], run.middle));
            if (mark) {
                cell.classList.add(mark === "from here" ? "source" : "target");
            }
            stage.append(cell);
        });

        // The temporary, drawn as a cell of its own, from the last value moved into it.
        const temporary = byId("temporary");
        temporary.replaceChildren();
        const usesTemporary = run.steps.some((s) => s.kind === 2);
        temporary.hidden = !usesTemporary;
        if (usesTemporary) {
            const moved = run.steps.slice(0, position).filter((s) => s.kind === 2).at(-1);
            const cell = makeCell(moved ? moved.value : "", "tmp", temporaryMark, groupOf(origins.temporary, run.middle));
            if (temporaryMark) {
                cell.classList.add(temporaryMark === "from here" ? "source" : "target");
            }
            temporary.append(cell);
        }

        const total = run.steps.length;
        const line = byId("step-line");
        if (total === 0) {
            line.textContent = "No step: std::rotate returned at once.";
        } else if (step) {
            line.replaceChildren(`Step ${position} of ${total}: `, ...stepParts(step));
        } else {
            line.textContent = `Before the first of ${plural(total, "step")}.`;
        }
        const slider = byId("step");
        slider.value = String(position);
        slider.setAttribute(
            "aria-valuetext",
            step ? `step ${position} of ${total}: ${stepText(step)}` : `before the first of ${plural(total, "step")}`
        );
        for (const [index, item] of Array.from(byId("steps").children).entries()) {
            if (index === position - 1) {
                item.setAttribute("aria-current", "step");
            } else {
                item.removeAttribute("aria-current");
            }
        }
        byId("play").disabled = total === 0;
    }

    go(position) {
        this.position = Math.max(0, Math.min(position, this.run.steps.length));
        this.draw();
    }

    play() {
        if (this.position >= this.run.steps.length) {
            this.position = 0;
        }
        const button = byId("play");
        button.textContent = "Pause";
        button.setAttribute("aria-pressed", "true");
        this.timer = setInterval(() => {
            this.go(this.position + 1);
            if (this.position >= this.run.steps.length) {
                this.pause();
            }
        }, playIntervalMs);
        this.go(this.position);
    }

    pause() {
        if (this.timer !== null) {
            clearInterval(this.timer);
            this.timer = null;
        }
        const button = byId("play");
        button.textContent = "Play";
        button.setAttribute("aria-pressed", "false");
    }
}

async function startExplorer() {
    let explorer;
    try {
        explorer = new Explorer(await loadExplorer());
    } catch (error) {
        alertUser(`The explorer could not start. ${error.message}`);
        return;
    }
    const guarded = (action) => (event) => {
        try {
            action(event);
        } catch (error) {
            alertUser(`The explorer failed: ${error.message}`);
        }
    };
    guarded(() => explorer.start(new URLSearchParams(window.location.search)))();
    // While an input method composes a character, the field is left alone;
    // the limit applies once the character is made.
    byId("text").addEventListener(
        "input",
        guarded((event) => explorer.fromFields(event.isComposing ? [] : explorer.limitText()))
    );
    byId("text").addEventListener(
        "compositionend",
        guarded(() => explorer.fromFields(explorer.limitText()))
    );
    byId("middle").addEventListener(
        "input",
        guarded(() => {
            byId("middle").dataset.chosen = byId("middle").value;
            explorer.fromFields();
        })
    );
    for (const radio of document.querySelectorAll("input[name=container], input[name=element]")) {
        radio.addEventListener("change", guarded(() => explorer.fromFields()));
    }
    byId("explorer").addEventListener("submit", (event) => event.preventDefault());
    byId("first-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(0))));
    byId("previous-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(explorer.position - 1))));
    byId("next-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(explorer.position + 1))));
    byId("last-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(Infinity))));
    byId("play").addEventListener("click", guarded(() => (explorer.timer === null ? explorer.play() : explorer.pause())));
    byId("step").addEventListener("input", guarded(() => (explorer.pause(), explorer.go(Number(byId("step").value)))));
}

if (typeof WebAssembly !== "object") {
    alertUser("This browser does not run WebAssembly, so neither the program nor the explorer can run here.");
    byId("output").textContent = "(the program did not run)";
} else {
    // The program runs first, and explorer.wasm is asked for only then, so
    // that on a slow network the two downloads do not share the bandwidth.
    await runProgram();
    startExplorer();
}
