// The page's elements by the ids that index.html.in gives them.
export const byId = (id) => document.getElementById(id);

// Text set only where it differs, so that an unchanged cell or figure is
// not laid out again at each step.
export function setText(element, text) {
    if (element.textContent !== text) {
        element.textContent = text;
    }
}

// An id of the page's own for a library's part, distinct for each name:
// a name's letters and digits stand as they are, any other character as
// its code point (libc++ gives libc_2b__2b_).
export const idFor = (part, name) => `${part}-${name.replace(/[^a-z0-9]/gi, (character) => `_${character.codePointAt(0).toString(16)}_`)}`;
