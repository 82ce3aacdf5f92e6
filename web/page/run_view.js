// What the page says of one recorded run: whether it can be trusted, the
// library's method in words, every step in order, the counts against
// [alg.rotate]'s bound, and what std::rotate and its relatives returned.
import { marksFor, groupOf, showCells } from "./cells.js";
import { figuresTable, resultSentences } from "./core/figures.js";
import { code, paragraphs, quoted, sentence, stepParts, withCode } from "./shown_text.js";
import { plural } from "./words.js";

const byId = (id) => document.getElementById(id);
const realContainer = { vector: "std::vector", list: "std::list", forward_list: "std::forward_list" };

// A recording that the real container contradicts, or steps that fit no
// method the library's sentences explain, are said in the alert, never
// hidden: the paragraphs that say so.
export function doubtsOf(run, library) {
    const { characters, container, element } = run;
    const lines = [];
    if (run.agrees !== 1) {
        const line = document.createElement("p");
        sentence(
            line,
            `The recording of ${library.named} does not agree with a real ${realContainer[container]} rotated by std::rotate: ` +
                `the recording returned index ${run.returned} and ended as `,
            quoted((run.steps.at(-1)?.state ?? characters).join("")),
            `; the real container returned index ${run.realReturned} and ended as `,
            quoted(run.rotated.join("")),
            (element === "class" ? ", or their counts of copies, moves and swaps differ" : "") +
                ". The steps below are the recording's and cannot be trusted."
        );
        lines.push(line);
    }
    if (!(run.method in library.sentences.methodNames)) {
        const line = document.createElement("p");
        line.textContent =
            `The recorded steps fit none of the methods of ${library.named} that this page explains (the explorer reports ${run.method}); ` +
            "what is said below of the method cannot be trusted.";
        lines.push(line);
    }
    return lines;
}

// A library's sentences set its names as code: between backticks where its
// sentences module cuts them so (splitCode), else where they look like
// the names of the library or the standard.
export function showMethod(box, run, library) {
    const split = library.sentences.splitCode;
    const parts = split ? (text) => split(text).map((part, index) => (index % 2 === 1 ? code(part) : part)) : withCode;
    paragraphs(box, library.sentences.methodSentences(run, run.container, run.element, run.characters.length, run.middle), parts);
}

// Every step, in order, with the state it left and, where the engine gives
// them, the library's frames that made it, outermost first; the list names
// the run it lists.
export function showSteps(list, run, library) {
    list.dataset.library = library;
    list.dataset.container = run.container;
    list.dataset.element = run.element;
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
    showSources(list, run);
}

// Each step's frames on its item of the list, once the run has them.
export function showSources(list, run) {
    run.steps.forEach((step, index) => {
        if (step.frames) {
            list.children[index].dataset.source = step.frames.join(" ");
        } else {
            delete list.children[index].dataset.source;
        }
    });
}

// The counts below the chosen library's run: the core's words.
export { countSentence } from "./core/figures.js";

// The range before and after, what std::rotate returned, and what rotating
// back, std::rotate_copy and std::ranges::rotate gave.
export function showResults(run) {
    const { characters, middle, rotated } = run;
    const last = characters.length;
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
    // The sentences' words are the core's (core/figures.js).
    const words = resultSentences(run);
    const parts = (list) => list.map((part) => (typeof part === "string" ? part : quoted(part.quoted)));
    for (const id of ["returned", "restored", "copied", "subrange"]) {
        sentence(byId(id), ...parts(words[id]));
    }
}

// One sentence of the whole run: what it turned the text into, in how many
// steps, by which method.
export function showSummary(box, run, library) {
    const { characters, rotated } = run;
    const returned = run.realReturned;
    const methodName = library.sentences.methodNames[run.method]?.(run) ?? `a method the page does not know (${run.method})`;
    const agreement = run.agrees === 1 ? "" : " The recording does not agree with the real container.";
    if (run.steps.length === 0) {
        sentence(box, "std::rotate left ", quoted(characters.join("")), ` as it was, taking no step, and returned index ${returned}.${agreement}`);
    } else {
        sentence(
            box,
            "std::rotate turned ",
            quoted(characters.join("")),
            " into ",
            quoted(rotated.join("")),
            ` in ${plural(run.steps.length, "step")}, by ${methodName}, and returned index ${returned}.${agreement}`
        );
    }
}

// Each library's figures for the same text side by side, against the one
// bound that [alg.rotate] sets (core/figures.js).
export function showFigures(table, entries, length) {
    const cell = (name, text, scope) => {
        const made = document.createElement(name);
        made.textContent = text;
        if (scope) {
            made.scope = scope;
        }
        return made;
    };
    // A library's name wraps at its space alone: Firefox would break
    // "libc++" before its pluses.
    const named = (text) => {
        const made = cell("th", "", "col");
        text.split(" ").forEach((word, index) => {
            const kept = document.createElement("span");
            kept.className = "word";
            kept.textContent = word;
            made.append(...(index > 0 ? [" "] : []), kept);
        });
        return made;
    };
    const { head, rows } = figuresTable(entries, length);
    const headRow = document.createElement("tr");
    headRow.append(cell("th", head[0], "col"), ...head.slice(1, -1).map(named), cell("th", head.at(-1), "col"));
    table.tHead.replaceChildren(headRow);
    table.tBodies[0].replaceChildren(
        ...rows.map(([name, ...cells]) => {
            const row = document.createElement("tr");
            row.append(cell("th", name, "row"), ...cells.map((text) => cell("td", text)));
            return row;
        })
    );
}
