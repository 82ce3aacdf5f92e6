// The learner's text and the recorded steps as the page writes them: every
// code point visible, text in quotes isolated, a step as the program would
// write it. Text from the query string or the inputs is only ever set as
// textContent.

// Code points that show nothing, or look like another, get a visible name:
// a space is drawn as ␣ (U+2423, which the usual fonts have) by the style
// sheet and is called "space" in words, and the rest are named U+ and their
// number, ␣ itself included, so that ␣ always means a space. Distinct texts
// then look distinct.
const unseen = /[\p{White_Space}\p{Default_Ignorable_Code_Point}\p{Cc}\p{Cf}\p{Mn}\p{Me}\p{Co}\p{Cn}\u2423]/u;
const codeName = (character) => `U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")}`;
export function visibleName(character) {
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

// The text as a screen reader is told it, invisible code points named.
export const namedText = (characters) =>
    characters.map((character) => (character === " " ? " space " : (visibleName(character) ?? character))).join("");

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

// One step as the program would write it, a move as the move it is (the
// recording's kinds, EXPLORER_ABI.md), e.g. one[2] = std::move(tmp) ('d');
// a swap names the two values it exchanged, read from the state it left.
export function stepParts(step) {
    switch (step.kind) {
        case 0:
            return [code(`one[${step.target}] = std::move(one[${step.source}])`), " (", characterLiteral(step.value), ")"];
        case 1:
            return [code(`one[${step.target}] = std::move(tmp)`), " (", characterLiteral(step.value), ")"];
        case 2:
            return [code(`tmp = std::move(one[${step.source}])`), " (", characterLiteral(step.value), ")"];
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

export function stepText(step) {
    const holder = document.createElement("span");
    holder.append(...stepParts(step));
    return holder.textContent;
}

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
