// The explorer's inputs in the address: ?text ?middle ?container ?element
// ?library ?speed, read with a message for each that cannot be taken as it
// is, and written back as the learner changes the fields, so that a link
// shows what is on screen.
import { containers, elements } from "./explorer_module.js";
import { libraries as known } from "./libraries.js";
import { plural } from "./core/words.js";

export const defaultMiddle = 5;
// Steps a second, as the speed menu and ?speed= name them.
export const speeds = ["0.5", "1", "2", "5", "10"];
export const defaultSpeed = "1";
// In libraries.json's order: the first is the one that every link made
// before there was a choice shows.
export const libraries = Object.keys(known);

// Each message stands beside the field it explains.
export const noMessages = () => ({ text: [], middle: [], choice: [], library: [], speed: [] });
export const messageBoxes = {
    text: "text-message",
    middle: "middle-message",
    choice: "choice-message",
    library: "library-message",
    speed: "speed-message",
};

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

// Names what was given, as the middle's message does, so that a mistyped
// link shows its own mistake.
function parseChoice(raw, choices, fallback, name, said) {
    if (raw === null || choices.includes(raw)) {
        return raw ?? fallback;
    }
    said.push(`${name} must be ${choices.slice(0, -1).join(", ")} or ${choices.at(-1)}, and “${raw}” is not; it is ${fallback} here.`);
    return fallback;
}

// The explorer's inputs from the query string; only what the learner gave
// is ever blamed on them. fallbackText: the field's own text, for a query
// without one.
export function readQuery(query, fallbackText, capacity) {
    const messages = noMessages();
    let text = query.get("text") ?? fallbackText;
    const breaks = (text.match(/\r\n|\r|\n/g) ?? []).length;
    if (breaks > 0) {
        text = text.replace(/\r\n|\r|\n/g, "");
        messages.text.push(
            `The text had ${plural(breaks, "line break")}; this one-line field cannot hold one, so the explorer left ${breaks === 1 ? "it" : "them"} out.`
        );
    }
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

// The address of what is on screen.
export function addressOf({ characters, middle, container, element, library, speed }) {
    const address = new URL(window.location.href);
    address.search = new URLSearchParams({ text: characters.join(""), middle, container, element, library, speed }).toString();
    return address;
}

// Keeps the text field within capacity code points as it is typed or
// pasted: what does not fit of the new input is left out where it was put
// in, and the caret stays where it was.
export function limitText(field, capacity) {
    const messages = noMessages();
    const characters = Array.from(field.value);
    if (characters.length <= capacity) {
        return messages;
    }
    const caret = field.selectionEnd ?? field.value.length;
    const before = Array.from(field.value.slice(0, caret));
    const after = field.value.slice(caret);
    const excess = characters.length - capacity;
    const kept = before.slice(0, Math.max(0, before.length - excess)).join("");
    field.value = kept + after;
    const trimmed = Array.from(field.value);
    if (trimmed.length > capacity) {
        field.value = trimmed.slice(0, capacity).join("");
    }
    field.setSelectionRange(kept.length, kept.length);
    messages.text.push(`The explorer takes up to ${capacity} code points; what did not fit was left out.`);
    return messages;
}
