// The learner's text and the recorded steps as the page writes them: every
// code point visible, text in quotes isolated, a step as the program would
// write it. Text from the query string or the inputs is only ever set as
// textContent.

import { visibleName } from "./core/named_text.js";
import { lineText, stepLine } from "./core/step_line.js";

export { namedText, visibleName } from "./core/named_text.js";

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

// Letters of the scripts written right to left (Hebrew, Arabic and the
// others of Unicode's right-to-left blocks).
export const rightToLeft = /(?=\p{L})[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF\u{10800}-\u{10FFF}\u{1E800}-\u{1EFFF}]/u;

// Text from the learner, inside quotes: isolated, so that right-to-left text
// keeps its order and cannot reorder the sentence around it. A state of the
// range is shown in the range's order instead, index 0 on the left, as the
// cells are.
export function quoted(text, inRangeOrder = false) {
    const span = document.createElement("span");
    span.className = "quoted";
    const inner = document.createElement("bdi");
    inner.className = inRangeOrder ? "text in-range-order" : "text";
    inner.append(...shownText(text));
    span.append("“", inner, "”");
    return span;
}

export function sentence(element, ...parts) {
    element.replaceChildren(...parts);
}

export function code(text) {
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

// The nodes of words made by the core: text, code, a character literal
// and a quoted text, each set as the page sets them.
export function nodesOf(parts) {
    return parts.map((part) => {
        if (typeof part === "string") {
            return part;
        }
        if ("code" in part) {
            return code(part.code);
        }
        return "character" in part ? characterLiteral(part.character) : quoted(part.quoted, part.inRangeOrder);
    });
}

// One step as the program would write it (core/step_line.js).
export const stepParts = (step) => nodesOf(stepLine(step));

export const stepText = (step) => lineText(stepLine(step));

// The names of a library's functions and of the standard's in a sentence,
// set as code.
export function withCode(text) {
    return text
        .split(/(std::next\([^)]*\) == \w+|std::\w+(?:::\w+)*(?:<\w+>)?|\b__\w+)/)
        .map((part, index) => (index % 2 === 1 ? code(part) : part));
}

// Sentences, each a paragraph of its own, into a box; parts(text) gives
// a sentence's nodes.
export function paragraphs(box, texts, parts = withCode) {
    box.replaceChildren(
        ...texts.filter(Boolean).map((text) => {
            const paragraph = document.createElement("p");
            paragraph.append(...parts(text));
            return paragraph;
        })
    );
}
