// The explorer's inputs in the page's own address and text field, read and
// written through the core's functions (core/address.js), which say what
// each value means and what the page says of it; here only the DOM's part.
import { fitText, queryOf, readQuery as readAddress } from "./core/address.js";
import { libraries as known } from "./libraries.js";

export { defaultMiddle, defaultSpeed, noMessages, rangeMessage, speeds } from "./core/address.js";
// In libraries.json's order: the first is the one that every link made
// before there was a choice shows.
export const libraries = Object.keys(known);

// Each message stands beside the field it explains.
export const messageBoxes = {
    text: "text-message",
    middle: "middle-message",
    choice: "choice-message",
    library: "library-message",
    speed: "speed-message",
};

// The explorer's inputs from the query string. fallbackText: the field's
// own text, for a query without one.
export function readQuery(query, fallbackText, capacity) {
    return readAddress(query, { fallbackText, capacity, libraries });
}

// The address of what is on screen.
export function addressOf(inputs) {
    const address = new URL(window.location.href);
    address.search = queryOf(inputs);
    return address;
}

// Keeps the text field to one line and within capacity code points as it
// is typed or pasted, the caret where it was; the field is set only where
// its text changes, since setting it moves the caret.
export function limitText(field, capacity) {
    const fitted = fitText(field.value, field.selectionEnd ?? field.value.length, capacity);
    if (fitted.value !== field.value) {
        field.value = fitted.value;
        field.setSelectionRange(fitted.caret, fitted.caret);
    }
    return fitted.messages;
}
