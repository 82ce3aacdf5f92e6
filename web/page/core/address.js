// The explorer's inputs in the address (?text ?middle ?container ?element
// ?library ?speed) and in the text field, with no DOM: each read with a
// message for each value that cannot be taken as it is, and written back as
// a query string, so that a link shows what is on screen. query.js reads
// the page's own address and field through these.
//
// Lengths count code points, one element each, never UTF-16 units: an emoji
// outside the Basic Multilingual Plane is one element, as the explorer
// takes it. The text is one line: each of Unicode's mandatory line breaks
// (UAX #14's classes BK, CR, LF and NL: LF, VT, FF, CR, NEL, U+2028 LINE
// SEPARATOR and U+2029 PARAGRAPH SEPARATOR, with CR LF one break) is left
// out, and said. A text field drops CR and LF itself, but keeps the others,
// which a cell, a quoted text or a link would then show as breaks.
import { containers, elements } from "./abi.js";
import { plural } from "./words.js";

export const defaultMiddle = 5;
// Steps a second, as the speed menu and ?speed= name them.
export const speeds = ["0.5", "1", "2", "5", "10"];
export const defaultSpeed = "1";

// Each message stands beside the field it explains.
export const noMessages = () => ({ text: [], middle: [], choice: [], library: [], speed: [] });

const lineBreaks = /\r\n|[\n\v\f\r\u0085\u2028\u2029]/g;

// The text without its line breaks, and how many it had.
export function withoutLineBreaks(text) {
    return { text: text.replace(lineBreaks, ""), breaks: (text.match(lineBreaks) ?? []).length };
}

function sayBreaks(breaks, messages) {
    if (breaks > 0) {
        messages.text.push(
            `The text had ${plural(breaks, "line break")}; this one-line field cannot hold one, so the explorer left ${breaks === 1 ? "it" : "them"} out.`
        );
    }
}

// What the page says of an empty range, whichever way the text came.
export function rangeMessage(length) {
    return length === 0 ? "The range is empty: first, middle and last are one position, and std::rotate does nothing." : null;
}

// The query string's middle: a whole number written any ordinary way (03,
// +3, 3.0), clamped into [0, last] when it lies outside, with a message.
function parseMiddle(raw, last, messages) {
    const fallback = Math.min(defaultMiddle, last);
    const trimmed = raw.trim();
    if (trimmed === "") {
        messages.middle.push(`middle is empty in the address; it must be a whole number from 0 to ${last}, so it is ${fallback} here.`);
        return fallback;
    }
    const value = /^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(trimmed) ? Number(trimmed) : Number.NaN;
    if (!Number.isInteger(value)) {
        messages.middle.push(`middle must be a whole number from 0 to ${last}, and “${raw}” is not; it is ${fallback} here.`);
        return fallback;
    }
    if (value < 0 || value > last) {
        const clamped = Math.min(Math.max(value, 0), last);
        messages.middle.push(`middle must lie in [first, last], from 0 to ${last} here; ${trimmed} is outside, so it is ${clamped}.`);
        return clamped;
    }
    // "-0" is the middle 0, not the number -0.
    return value || 0;
}

// Names what was given, as the middle's message does, so that a mistyped
// link shows its own mistake; an empty value is said to be empty.
function parseChoice(raw, choices, fallback, name, said) {
    if (raw === null || choices.includes(raw)) {
        return raw ?? fallback;
    }
    const allowed = `${choices.slice(0, -1).join(", ")} or ${choices.at(-1)}`;
    said.push(raw === ""
        ? `${name} is empty in the address; it must be ${allowed}, so it is ${fallback} here.`
        : `${name} must be ${allowed}, and “${raw}” is not; it is ${fallback} here.`);
    return fallback;
}

// The explorer's inputs from a query string (a URLSearchParams, or anything
// with its get()); only what the learner gave is ever blamed on them.
// fallbackText: the field's own text, for a query without one; capacity:
// the most code points the explorer takes; libraries: the libraries' names,
// the first the default.
export function readQuery(query, { fallbackText, capacity, libraries }) {
    const messages = noMessages();
    const { text, breaks } = withoutLineBreaks(query.get("text") ?? fallbackText);
    sayBreaks(breaks, messages);
    let characters = Array.from(text);
    if (characters.length > capacity) {
        messages.text.push(`The text has ${characters.length} code points; the explorer takes the first ${capacity}.`);
        characters = characters.slice(0, capacity);
    }
    const rawMiddle = query.get("middle");
    const middle =
        rawMiddle === null ? Math.min(defaultMiddle, characters.length) : parseMiddle(rawMiddle, characters.length, messages);
    return {
        characters,
        middle,
        // The middle the learner asked for, which a longer text can reach again.
        chosenMiddle: rawMiddle === null ? defaultMiddle : middle,
        container: parseChoice(query.get("container"), containers, containers[0], "container", messages.choice),
        element: parseChoice(query.get("element"), elements, elements[0], "element", messages.choice),
        library: parseChoice(query.get("library"), libraries, libraries[0], "library", messages.library),
        speed: parseChoice(query.get("speed"), speeds, defaultSpeed, "speed, in steps a second,", messages.speed),
        messages,
    };
}

// The query string of what is on screen, which readQuery reads back as it is.
export function queryOf({ characters, middle, container, element, library, speed }) {
    return new URLSearchParams({ text: characters.join(""), middle, container, element, library, speed }).toString();
}

// The text field's value as it is typed or pasted, kept to one line and to
// capacity code points: what does not fit of the new input is left out
// where it was put in, and the caret stays where it was. caret and the
// caret returned count UTF-16 units, as a field's selection does.
export function fitText(value, caret, capacity) {
    const messages = noMessages();
    const { breaks } = withoutLineBreaks(value);
    sayBreaks(breaks, messages);
    const before = Array.from(withoutLineBreaks(value.slice(0, caret)).text);
    const after = withoutLineBreaks(value.slice(caret)).text;
    const excess = before.length + Array.from(after).length - capacity;
    if (excess <= 0) {
        const kept = before.join("");
        return { value: kept + after, caret: kept.length, messages };
    }
    const kept = before.slice(0, Math.max(0, before.length - excess)).join("");
    const fitted = Array.from(kept + after).slice(0, capacity).join("");
    messages.text.push(`The explorer takes up to ${capacity} code points; what did not fit was left out.`);
    return { value: fitted, caret: kept.length, messages };
}
