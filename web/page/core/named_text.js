// The names that make every code point of a text visible: a space is drawn
// as ␣ (U+2423, which the usual fonts have) by the style sheet and is called
// "space" in words, and the rest of the code points that show nothing, or
// look like another, are named U+ and their number, ␣ itself included, so
// that ␣ always means a space. Distinct texts then look distinct.
const unseen = /[\p{White_Space}\p{Default_Ignorable_Code_Point}\p{Cc}\p{Cf}\p{Mn}\p{Me}\p{Co}\p{Cn}\u2423]/u;
const codeName = (character) => `U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")}`;

// A code point's visible name, or null for one that shows itself.
export function visibleName(character) {
    if (character === " ") {
        return "space";
    }
    return unseen.test(character) ? codeName(character) : null;
}

// The text as a screen reader is told it, invisible code points named.
export const namedText = (characters) =>
    characters.map((character) => (character === " " ? " space " : (visibleName(character) ?? character))).join("");
