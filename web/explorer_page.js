// Drives the explorer, whose every step and result comes from libc++'s
// std::rotate in explorer.wasm (EXPLORER_ABI.md describes its exports);
// page.js loads this once the program has run. Text from the query string or
// the inputs is only ever set as textContent.
import { alertUser, explorerInert, fetchWasm, wasiWithStreams } from "./page.js";
import { plural } from "./words.js";

const defaultMiddle = 5;
// Steps a second, as the speed menu and ?speed= name them.
const speeds = ["0.5", "1", "2", "5", "10"];
const defaultSpeed = "1";

const containers = ["vector", "list", "forward_list"];
const elements = ["char", "class"];
const realContainer = { vector: "std::vector", list: "std::list", forward_list: "std::forward_list" };

const byId = (id) => document.getElementById(id);

export async function loadExplorer() {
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
// these code points and reads back everything the page shows. The length is
// checked before anything is written: the input buffer holds capacity code
// points, and more would overwrite what lies after it, such as the record.
export function record(explorer, codePoints, middle, container, element) {
    const capacity = explorer.explorer_capacity();
    const stepCapacity = explorer.explorer_step_capacity();
    if (codePoints.length > capacity) {
        throw new Error(`the explorer takes up to ${capacity} code points, and was given ${codePoints.length}`);
    }
    const memory = () => explorer.memory.buffer;
    new Uint32Array(memory(), explorer.explorer_input(), capacity).set(codePoints);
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

// Code points that show nothing, or look like another, get a visible name:
// a space is drawn as ␣ (U+2423, which the usual fonts have) by the style
// sheet and is called "space" in words, and the rest are named U+ and their
// number, ␣ itself included, so that ␣ always means a space. Distinct texts
// then look distinct.
const unseen = /[\p{White_Space}\p{Default_Ignorable_Code_Point}\p{Cc}\p{Cf}\p{Mn}\p{Me}\p{Co}\p{Cn}\u2423]/u;
const codeName = (character) => `U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")}`;
function visibleName(character) {
    if (character === " ") {
        return "space";
    }
    return unseen.test(character) ? codeName(character) : null;
}

// The text as nodes: runs of plain text, and each named code point in a
// box of its own.
function shownText(text) {
    const nodes = [];
    let plain = "";
    for (const character of text) {
        const name = visibleName(character);
        if (name === null) {
            plain += character;
            continue;
        }
        if (plain) {
            nodes.push(plain);
            plain = "";
        }
        const box = document.createElement("span");
        box.className = name === "space" ? "named space" : "named";
        if (name === "space") {
            const word = document.createElement("span");
            word.className = "visually-hidden";
            word.textContent = " space ";
            box.append(word);
        } else {
            box.textContent = name;
        }
        nodes.push(box);
    }
    if (plain) {
        nodes.push(plain);
    }
    return nodes;
}

// Text from the learner, inside quotes: isolated, so that right-to-left text
// keeps its order and cannot reorder the sentence around it. A state of the
// range is shown in the range's order instead, index 0 on the left, as the
// cells are.
function quoted(text, inRangeOrder = false) {
    const span = document.createElement("span");
    span.className = "quoted";
    const inner = document.createElement("bdi");
    inner.className = inRangeOrder ? "text in-range-order" : "text";
    inner.append(...shownText(text));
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
    inner.append(...shownText(character));
    element.append("'", inner, "'");
    return element;
}

// One step as the program would write it, e.g. one[2] = tmp ('d'); a swap
// names the two values it exchanged, read from the state it left.
function stepParts(step) {
    switch (step.kind) {
        case 0:
            return [code(`one[${step.target}] = one[${step.source}]`), " (", characterLiteral(step.value), ")"];
        case 1:
            return [code(`one[${step.target}] = tmp`), " (", characterLiteral(step.value), ")"];
        case 2:
            return [code(`tmp = one[${step.source}]`), " (", characterLiteral(step.value), ")"];
        case 3:
            return [
                code(`swap(one[${step.target}], one[${step.source}])`),
                " (",
                characterLiteral(step.state[step.source]),
                ", ",
                characterLiteral(step.state[step.target]),
                ")",
            ];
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

// Texts at least this long get smaller cells, without the words under
// them, so that 64 of them and the player's controls fit a phone's screen
// together; the outlines and the step line still say what a step did.
const compactFrom = 17;

const groupWords = { "group-a": "from [first, middle)", "group-b": "from [middle, last)" };

// One cell per code point, made once for each run and changed in place as
// the player moves, so that a step changes only what it changes and its
// transition can run. Each cell shows the group its element came from by
// colour and by shape, and says it in words to a screen reader.
function makeCell() {
    const cell = document.createElement("li");
    cell.className = "cell";
    for (const name of ["character", "index", "mark"]) {
        const part = document.createElement("span");
        part.className = name;
        part.setAttribute("aria-hidden", "true");
        cell.append(part);
    }
    const spoken = document.createElement("span");
    spoken.className = "visually-hidden";
    cell.append(spoken);
    return cell;
}

function cellsFor(box, count) {
    while (box.children.length > count) {
        box.lastElementChild.remove();
    }
    while (box.children.length < count) {
        box.append(makeCell());
    }
    return box.children;
}

function setText(element, text) {
    if (element.textContent !== text) {
        element.textContent = text;
    }
}

// A mark is "written", "swapped" or "from here" on the player's cells, and
// first, middle, last or result before and after; index is "" for the
// temporary, whose label stands outside its cell.
function setCell(cell, { character, index, mark = "", group = "", pastEnd = false }) {
    const [characterBox, indexBox, markBox, spoken] = cell.children;
    const name = character === "" ? null : visibleName(character);
    setText(characterBox, name === null ? character : name === "space" ? "" : name.replace(/^U\+/, ""));
    characterBox.classList.toggle("named", name !== null && name !== "space");
    characterBox.classList.toggle("space", name === "space");
    setText(indexBox, index);
    setText(markBox, mark);
    const kind = mark === "from here" ? "source" : mark === "written" || mark === "swapped" ? "target" : "";
    const className = ["cell", group, kind, pastEnd ? "past-end" : ""].filter(Boolean).join(" ");
    if (cell.className !== className) {
        cell.className = className;
    }
    const what = pastEnd ? "one past the end" : character === "" ? "empty" : (name ?? character);
    setText(
        spoken,
        `${index === "" ? "" : `index ${index}: `}${what}${group ? `, ${groupWords[group]}` : ""}${mark ? `, ${mark}` : ""}`
    );
}

function showCells(box, characters, marks, groups) {
    const cells = cellsFor(box, characters.length + 1);
    characters.forEach((character, index) =>
        setCell(cells[index], { character, index: String(index), mark: marks.get(index) ?? "", group: groups[index] })
    );
    setCell(cells[characters.length], {
        character: "",
        index: String(characters.length),
        mark: marks.get(characters.length) ?? "",
        pastEnd: true,
    });
    box.classList.toggle("compact", characters.length >= compactFrom);
}

function marksFor(pairs) {
    const marks = new Map();
    for (const [index, name] of pairs) {
        marks.set(index, marks.has(index) ? `${marks.get(index)}, ${name}` : name);
    }
    return marks;
}

const groupOf = (origin, middle) => (origin === null ? "" : origin < middle ? "group-a" : "group-b");

// Letters of the scripts written right to left (Hebrew, Arabic and the
// others of Unicode's right-to-left blocks).
const rightToLeft = /(?=\p{L})[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF\u{10800}-\u{10FFF}\u{1E800}-\u{1EFFF}]/u;

// The text as a screen reader is told it, invisible code points named.
const namedText = (characters) =>
    characters.map((character) => (character === " " ? " space " : (visibleName(character) ?? character))).join("");

// The query string's middle: a whole number written any ordinary way (03,
// +3, 3.0), clamped into [0, last] when it lies outside, with a message.
function parseMiddle(raw, last, messages) {
    const trimmed = raw.trim();
    const value = /^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(trimmed) ? Number(trimmed) : Number.NaN;
    if (!Number.isInteger(value)) {
        messages.middle.push(`middle must be a whole number from 0 to ${last}, and “${raw}” is not; it is ${Math.min(defaultMiddle, last)} here.`);
        return Math.min(defaultMiddle, last);
    }
    if (value < 0 || value > last) {
        const clamped = value < 0 ? 0 : last;
        messages.middle.push(`middle must lie in [first, last], from 0 to ${last} here; ${trimmed} is outside, so it is ${clamped}.`);
        return clamped;
    }
    return value;
}

function parseChoice(raw, choices, fallback, name, said) {
    if (raw === null || choices.includes(raw)) {
        return raw ?? fallback;
    }
    said.push(`${name} must be ${choices.slice(0, -1).join(", ")} or ${choices.at(-1)}; it is ${fallback} here.`);
    return fallback;
}

// Each message stands beside the field it explains.
const noMessages = () => ({ text: [], middle: [], choice: [], speed: [] });
const messageBoxes = { text: "text-message", middle: "middle-message", choice: "choice-message", speed: "speed-message" };

// The controls that would do nothing at a place: where focus goes when the
// control that has it is switched off.
const stepButtons = [
    ["first-step", (at) => at === 0, "last-step"],
    ["previous-step", (at) => at === 0, "next-step"],
    ["next-step", (at, total) => at === total, "previous-step"],
    ["last-step", (at, total) => at === total, "first-step"],
];

class Explorer {
    constructor(exports) {
        this.exports = exports;
        this.capacity = exports.explorer_capacity();
        this.position = 0;
        this.timer = null;
        this.run = null;
        this.speed = defaultSpeed;
        byId("text-note").textContent = `Up to ${this.capacity} code points, one element each.`;
    }

    // The explorer's state from the query string; only what the learner
    // gave is ever blamed on them.
    start(query) {
        const messages = noMessages();
        let text = query.get("text") ?? byId("text").value;
        const breaks = (text.match(/\r\n|\r|\n/g) ?? []).length;
        if (breaks > 0) {
            text = text.replace(/\r\n|\r|\n/g, "");
            messages.text.push(
                `The text had ${plural(breaks, "line break")}; this one-line field cannot hold one, so the explorer left ${breaks === 1 ? "it" : "them"} out.`
            );
        }
        let characters = Array.from(text);
        if (characters.length > this.capacity) {
            messages.text.push(`The text has ${characters.length} code points; the explorer takes the first ${this.capacity}.`);
            characters = characters.slice(0, this.capacity);
        }
        const rawMiddle = query.get("middle");
        const middle =
            rawMiddle === null ? Math.min(defaultMiddle, characters.length) : parseMiddle(rawMiddle, characters.length, messages);
        const container = parseChoice(query.get("container"), containers, containers[0], "container", messages.choice);
        const element = parseChoice(query.get("element"), elements, elements[0], "element", messages.choice);
        this.speed = parseChoice(query.get("speed"), speeds, defaultSpeed, "speed, in steps a second,", messages.speed);
        byId("text").value = characters.join("");
        byId("middle").dataset.chosen = String(rawMiddle === null ? defaultMiddle : middle);
        byId("container").value = container;
        byId("element").value = element;
        byId("speed").value = this.speed;
        this.show(characters, middle, container, element, messages);
    }

    // After the learner changes a field: the slider keeps its place where it
    // can and follows the text's end where it cannot, silently, since the
    // learner chose no number beyond it. Another container or element keeps
    // the player as far through the new steps as it was through the old,
    // playing on if it played.
    fromFields(messages = noMessages(), keepPlace = false) {
        const characters = Array.from(byId("text").value).slice(0, this.capacity);
        const wanted = Number(byId("middle").dataset.chosen ?? byId("middle").value);
        const middle = Math.min(wanted, characters.length);
        const container = byId("container").value;
        const element = byId("element").value;
        const was = { position: this.position, total: this.run?.steps.length ?? 0, playing: this.timer !== null };
        this.show(characters, middle, container, element, messages);
        if (keepPlace && was.position > 0) {
            const total = this.run.steps.length;
            this.go(was.total === 0 ? 0 : Math.round((was.position / was.total) * total), false);
            this.announce(
                total === 0
                    ? "This run takes no step."
                    : `The player kept its place, as far through the ${plural(total, "step")} as before. ${this.where()}`
            );
            if (was.playing && this.position < total) {
                this.play();
            }
        }
        this.remember();
    }

    // The address follows the inputs, so that a link shows what is on screen.
    remember() {
        const run = this.run;
        const address = new URL(window.location.href);
        address.search = new URLSearchParams({
            text: run.characters.join(""),
            middle: run.middle,
            container: run.container,
            element: run.element,
            speed: this.speed,
        }).toString();
        history.replaceState(null, "", address);
    }

    setSpeed(speed) {
        this.speed = speed;
        byId("speed-message").textContent = "";
        if (this.timer !== null) {
            clearInterval(this.timer);
            this.timer = setInterval(() => this.tick(), 1000 / Number(this.speed));
        }
        this.remember();
    }

    // The one live region: what a step did and the state it left, a
    // correction, or where the player stopped; never a tick of Play.
    announce(text) {
        byId("announcer").textContent = text;
    }

    // Keeps the text within capacity code points as it is typed or pasted:
    // what does not fit of the new input is left out where it was put in,
    // and the caret stays where it was.
    limitText() {
        const messages = noMessages();
        const field = byId("text");
        const characters = Array.from(field.value);
        if (characters.length <= this.capacity) {
            return messages;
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
        messages.text.push(`The explorer takes up to ${this.capacity} code points; what did not fit was left out.`);
        return messages;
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
            messages.text.push("The range is empty: first, middle and last are one position, and std::rotate does nothing.");
        }
        const said = [];
        for (const [field, id] of Object.entries(messageBoxes)) {
            if (field === "speed" && messages.speed.length === 0) {
                continue;
            }
            const text = messages[field].join(" ");
            const box = byId(id);
            if (text && text !== box.textContent) {
                said.push(text);
            }
            box.textContent = text;
        }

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
                item.append(what, ": ", quoted(step.state.join(""), true));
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
        byId("rtl-note").hidden = !rightToLeft.test(characters.join(""));
        byId("player").classList.toggle("compact", last >= compactFrom);
        byId("stage").classList.toggle("compact", last >= compactFrom);
        byId("temporary").classList.toggle("compact", last >= compactFrom);
        byId("temporary-box").hidden = !run.steps.some((s) => s.kind === 2);
        this.draw();
        if (said.length > 0) {
            this.announce(said.join(" "));
        }
    }

    // Where the player stands, in words: the step, its values, and the
    // state it left.
    where() {
        const run = this.run;
        const total = run.steps.length;
        if (total === 0) {
            return "No step: std::rotate returned at once.";
        }
        if (this.position === 0) {
            return `Before the first of ${plural(total, "step")}: “${namedText(run.characters)}”.`;
        }
        const step = run.steps[this.position - 1];
        return `Step ${this.position} of ${total}: ${stepText(step)}. The range is now “${namedText(step.state)}”.`;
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
        const cells = cellsFor(byId("stage"), state.length);
        state.forEach((character, index) =>
            setCell(cells[index], {
                character,
                index: String(index),
                mark: marks.get(index) ?? "",
                group: groupOf(origins.cells[index], run.middle),
            })
        );

        // The temporary, a cell of its own apart from the range, from the
        // last value moved into it.
        if (!byId("temporary-box").hidden) {
            const moved = run.steps.slice(0, position).filter((s) => s.kind === 2).at(-1);
            setCell(cellsFor(byId("temporary"), 1)[0], {
                character: moved ? moved.value : "",
                index: "",
                mark: temporaryMark,
                group: groupOf(origins.temporary, run.middle),
            });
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
        slider.setAttribute("aria-valuetext", this.where());
        const current = byId("steps").querySelector("[aria-current]");
        current?.removeAttribute("aria-current");
        if (step) {
            byId("steps").children[position - 1].setAttribute("aria-current", "step");
        }
        const focused = document.activeElement;
        for (const [id, idle] of stepButtons) {
            byId(id).disabled = idle(position, total);
        }
        byId("play").disabled = total === 0;
        if (focused?.disabled) {
            const instead = stepButtons.find(([id]) => id === focused.id)?.[2];
            (instead && !byId(instead).disabled ? byId(instead) : slider).focus();
        }
    }

    go(position, announce = true) {
        this.position = Math.max(0, Math.min(position, this.run.steps.length));
        this.draw();
        // The cell a step wrote, on screen: on a phone the range of a long
        // text is taller than the screen.
        const marked = byId("stage").querySelectorAll(".target, .source");
        if (marked.length > 0) {
            const bar = document.querySelector("#player.compact .player-bar");
            byId("stage").style.setProperty("--covered", bar ? `${bar.offsetHeight}px` : "0px");
            marked[marked.length - 1].scrollIntoView({ block: "nearest" });
            marked[0].scrollIntoView({ block: "nearest" });
        }
        if (announce) {
            this.announce(this.where());
        }
    }

    tick() {
        this.go(this.position + 1, false);
        if (this.position >= this.run.steps.length) {
            this.pause();
            this.announce(`Played to the end. ${this.where()}`);
        }
    }

    play() {
        if (this.position >= this.run.steps.length) {
            this.go(0, false);
        }
        byId("play").textContent = "Pause";
        this.timer = setInterval(() => this.tick(), 1000 / Number(this.speed));
    }

    pause() {
        if (this.timer !== null) {
            clearInterval(this.timer);
            this.timer = null;
        }
        byId("play").textContent = "Play";
    }
}

export async function startExplorer() {
    let explorer;
    try {
        explorer = new Explorer(await loadExplorer());
    } catch (error) {
        explorerInert(error);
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
        guarded((event) => explorer.fromFields(event.isComposing ? noMessages() : explorer.limitText()))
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
    for (const id of ["container", "element"]) {
        byId(id).addEventListener("change", guarded(() => explorer.fromFields(noMessages(), true)));
    }
    byId("speed").addEventListener("change", guarded(() => explorer.setSpeed(byId("speed").value)));
    byId("explorer").addEventListener("submit", (event) => event.preventDefault());
    byId("first-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(0))));
    byId("previous-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(explorer.position - 1))));
    byId("next-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(explorer.position + 1))));
    byId("last-step").addEventListener("click", guarded(() => (explorer.pause(), explorer.go(Infinity))));
    byId("play").addEventListener(
        "click",
        guarded(() => {
            if (explorer.timer === null) {
                explorer.play();
            } else {
                explorer.pause();
                explorer.announce(`Paused. ${explorer.where()}`);
            }
        })
    );
    // The slider's own value text says where it stands.
    byId("step").addEventListener("input", guarded(() => (explorer.pause(), explorer.go(Number(byId("step").value), false))));
}
