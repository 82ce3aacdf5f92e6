// What the page says of one recorded run: whether it can be trusted, the
// library's method in words, every step in order, the counts against
// [alg.rotate]'s bound, and what std::rotate and its relatives returned.
import { showCells } from "./cells.js";
import { figuresTable } from "./core/figures.js";
import { resultWords, rangesOf } from "./core/results.js";
import { countSentence, doubtsOf as doubtWords, summaryOf } from "./core/run_words.js";
import { byId } from "./dom.js";
import { code, nodesOf, paragraphs, quoted, sentence, stepParts, withCode } from "./shown_text.js";

export { countSentence };

// A recording that the real container contradicts, or steps that fit no
// method the library's sentences explain, are said in the alert, never
// hidden: the paragraphs that say so.
export function doubtsOf(run, library) {
    return doubtWords(run, library).map((parts) => {
        const line = document.createElement("p");
        line.append(...nodesOf(parts));
        return line;
    });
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

// The range before and after, what std::rotate returned, and what rotating
// back, std::rotate_copy and std::ranges::rotate gave.
export function showResults(run) {
    const { before, after } = rangesOf(run);
    showCells(byId("before"), before.characters, before.marks, before.groups);
    showCells(byId("after"), after.characters, after.marks, after.groups);
    for (const [id, parts] of Object.entries(resultWords(run))) {
        sentence(byId(id), ...nodesOf(parts));
    }
}

// One sentence of the whole run: what it turned the text into, in how many
// steps, by which method.
export function showSummary(box, run, library) {
    sentence(box, ...nodesOf(summaryOf(run, library)));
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
