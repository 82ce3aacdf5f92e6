// The reading of the address and of the text field (core/address.js): the
// text's length counted in code points, never UTF-16 units; each line break
// left out and said; each empty or unknown value given its own message; and
// the address of what is on screen read back as it was written.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { fitText, noMessages, queryOf, rangeMessage, readQuery, withoutLineBreaks } from "../../web/page/core/address.js";
import { libraryNames, loadModules } from "./recorded.mjs";

// The explorer's own capacity, as the page takes it from the modules.
const modules = await loadModules();
const capacity = Math.min(...Object.values(modules).map((explorer) => explorer.capacity));
const read = (search, fallbackText = "helloworld") =>
    readQuery(new URLSearchParams(search), { fallbackText, capacity, libraries: libraryNames });
const messagesWith = (field, ...said) => ({ ...noMessages(), [field]: said });

const emoji = "😀";
const letters = (count) => Array.from({ length: count }, (_, index) => String.fromCodePoint(0x61 + (index % 26))).join("");

describe("the text's length", () => {
    test("the capacity is the modules' own", () => {
        assert.equal(capacity, 64);
    });

    test("is counted in code points: each emoji is one element, as the explorer takes it", () => {
        for (const [text, kept, message] of [
            [emoji.repeat(capacity), capacity, []],
            [emoji.repeat(capacity + 1), capacity, [`The text has ${capacity + 1} code points; the explorer takes the first ${capacity}.`]],
            [`${"x".repeat(capacity - 1)}${emoji}`, capacity, []],
            [`${"x".repeat(capacity - 1)}${emoji}y`, capacity, [`The text has ${capacity + 1} code points; the explorer takes the first ${capacity}.`]],
            [`${"x".repeat(70)}y`, capacity, ["The text has 71 code points; the explorer takes the first 64."]],
        ]) {
            const shown = read({ text, middle: "1" });
            assert.equal(shown.characters.length, kept, text);
            assert.equal(shown.characters.join(""), Array.from(text).slice(0, kept).join(""), text);
            assert.deepEqual(shown.messages, messagesWith("text", ...message), text);
        }
    });

    test("the field keeps its text to the capacity in code points, where the new input went in, the caret where it was", () => {
        const full = emoji.repeat(capacity);
        for (const [what, value, caret, kept, keptCaret] of [
            ["an emoji typed at the end of 64", `${full}${emoji}`, full.length + 2, full, full.length],
            ["an emoji typed after the fifth of 64", `${emoji.repeat(5)}x${emoji.repeat(capacity - 5)}`, 11, full, 10],
            ["a paste of 3 into 63 letters at 10", `${letters(10)}${emoji.repeat(3)}${letters(63).slice(10)}`, 16, `${letters(10)}${emoji}${letters(63).slice(10)}`, 12],
            ["a paste longer than the field at its start", `${emoji.repeat(capacity + 6)}`, 2 * (capacity + 6), emoji.repeat(capacity), 2 * capacity],
            ["a paste longer than the field before the text", `${letters(capacity + 3)}abc`, 0, letters(capacity + 3).slice(0, capacity), 0],
        ]) {
            const fitted = fitText(value, caret, capacity);
            assert.equal(fitted.value, kept, what);
            assert.equal(Array.from(fitted.value).length <= capacity, true, what);
            assert.equal(fitted.caret, keptCaret, what);
            assert.deepEqual(fitted.messages, messagesWith("text", `The explorer takes up to ${capacity} code points; what did not fit was left out.`), what);
        }
    });

    test("a field within the capacity is left as it is, silently", () => {
        for (const value of ["", "abc", emoji.repeat(capacity), `${"x".repeat(capacity - 1)}${emoji}`]) {
            for (const caret of [0, value.length]) {
                assert.deepEqual(fitText(value, caret, capacity), { value, caret, messages: noMessages() }, value);
            }
        }
    });
});

// A text field cannot hold a line break, and a cell or a quoted text would
// show one as a break: every kind of Unicode's mandatory breaks is left out,
// CR LF as one break, and the message counts them.
const breaks = [
    ["LF", "\n"], ["CR", "\r"], ["CR LF", "\r\n"], ["VT", "\v"], ["FF", "\f"], ["NEL", "\u0085"],
    ["LINE SEPARATOR", "\u2028"], ["PARAGRAPH SEPARATOR", "\u2029"],
];
const breakMessage = (count) => `The text had ${count} line break${count === 1 ? "" : "s"}; this one-line field cannot hold one, so the explorer left ${count === 1 ? "it" : "them"} out.`;
describe("line breaks", () => {
    test("each kind in the address is left out, and said as one break", () => {
        for (const [name, lineBreak] of breaks) {
            const shown = read({ text: `ab${lineBreak}cd`, middle: "2" });
            assert.equal(shown.characters.join(""), "abcd", name);
            assert.equal(shown.middle, 2, name);
            assert.deepEqual(shown.messages, messagesWith("text", breakMessage(1)), name);
        }
    });

    test("several are counted one by one, CR LF once and LF CR twice", () => {
        for (const [text, left, count] of [
            ["a\r\n\r\nb", "ab", 2],
            ["a\n\rb", "ab", 2],
            ["\r\n", "", 1],
            ["a\u2028b\u2029c\nd\re\r\nf", "abcdef", 5],
            ["no break, a tab\tand a space", "no break, a tab\tand a space", 0],
        ]) {
            assert.deepEqual(withoutLineBreaks(text), { text: left, breaks: count }, JSON.stringify(text));
            const shown = read({ text, middle: "0" });
            assert.equal(shown.characters.join(""), left, JSON.stringify(text));
            assert.deepEqual(shown.messages.text, count ? [breakMessage(count)] : [], JSON.stringify(text));
        }
    });

    test("the text is cut to the capacity after its breaks are gone", () => {
        const text = `${"\u2028".repeat(10)}${letters(capacity)}`;
        const shown = read({ text });
        assert.equal(shown.characters.join(""), letters(capacity));
        assert.deepEqual(shown.messages.text, [breakMessage(10)]);
    });

    test("the field leaves each out where it was, the caret after what stays before it", () => {
        for (const [name, lineBreak] of breaks) {
            const value = `ab${lineBreak}cd`;
            assert.deepEqual(fitText(value, value.length, capacity), { value: "abcd", caret: 4, messages: messagesWith("text", breakMessage(1)) }, name);
            assert.deepEqual(fitText(value, 2 + lineBreak.length, capacity), { value: "abcd", caret: 2, messages: messagesWith("text", breakMessage(1)) }, name);
        }
        const fitted = fitText(`${letters(capacity)}\u2028x`, capacity + 2, capacity);
        assert.deepEqual(fitted, {
            value: letters(capacity), caret: capacity,
            messages: messagesWith("text", breakMessage(1), `The explorer takes up to ${capacity} code points; what did not fit was left out.`),
        });
    });
});

describe("values that cannot be taken as they are", () => {
    // Each empty value and each unknown one says which it is, names the
    // value where there is one, and what the page takes instead.
    const cases = [
        ["middle", "", "middle", "middle is empty in the address; it must be a whole number from 0 to 3, so it is 3 here.", 3],
        ["middle", " ", "middle", "middle is empty in the address; it must be a whole number from 0 to 3, so it is 3 here.", 3],
        ["middle", "two", "middle", "middle must be a whole number from 0 to 3, and “two” is not; it is 3 here.", 3],
        ["middle", "1.5", "middle", "middle must be a whole number from 0 to 3, and “1.5” is not; it is 3 here.", 3],
        ["middle", "1e1", "middle", "middle must be a whole number from 0 to 3, and “1e1” is not; it is 3 here.", 3],
        ["middle", "9", "middle", "middle must lie in [first, last], from 0 to 3 here; 9 is outside, so it is 3.", 3],
        ["middle", "-1", "middle", "middle must lie in [first, last], from 0 to 3 here; -1 is outside, so it is 0.", 0],
        ["middle", "99999999999999999999", "middle", "middle must lie in [first, last], from 0 to 3 here; 99999999999999999999 is outside, so it is 3.", 3],
        ["container", "", "choice", "container is empty in the address; it must be vector, list or forward_list, so it is vector here.", "vector"],
        ["container", "deque", "choice", "container must be vector, list or forward_list, and “deque” is not; it is vector here.", "vector"],
        ["element", "", "choice", "element is empty in the address; it must be char or class, so it is char here.", "char"],
        ["element", "float", "choice", "element must be char or class, and “float” is not; it is char here.", "char"],
        ["library", "", "library", "library is empty in the address; it must be libc++ or libstdc++, so it is libc++ here.", "libc++"],
        ["library", "msvc", "library", "library must be libc++ or libstdc++, and “msvc” is not; it is libc++ here.", "libc++"],
        ["speed", "", "speed", "speed, in steps a second, is empty in the address; it must be 0.5, 1, 2, 5 or 10, so it is 1 here.", "1"],
        ["speed", "fast", "speed", "speed, in steps a second, must be 0.5, 1, 2, 5 or 10, and “fast” is not; it is 1 here.", "1"],
    ];
    test("each gets its message beside its field, and the page's default", () => {
        for (const [name, value, field, message, taken] of cases) {
            const shown = read({ text: "abc", [name]: value });
            assert.deepEqual(shown.messages, messagesWith(field, message), `${name}=${value}`);
            assert.equal(shown[name], taken, `${name}=${value}`);
        }
    });

    test("a whole number written any ordinary way is taken silently", () => {
        for (const [value, taken] of [["03", 3], ["+3", 3], ["3.0", 3], [" 3 ", 3], ["3.", 3], ["0", 0], [".0", 0], [".00", 0], ["-0", 0], ["7", 7]]) {
            const shown = read({ text: "abcdefg", middle: value });
            assert.deepEqual([shown.middle, shown.chosenMiddle, shown.messages], [taken, taken, noMessages()], value);
        }
    });

    test("what the address does not give is the page's default, with no message", () => {
        const shown = read({}, "helloworld");
        assert.deepEqual(shown, {
            characters: Array.from("helloworld"), middle: 5, chosenMiddle: 5, container: "vector", element: "char",
            library: "libc++", speed: "1", messages: noMessages(),
        });
        const short = read({ text: "abc" });
        assert.deepEqual([short.middle, short.chosenMiddle], [3, 5]);
    });

    test("an empty text is an empty range, which the page says", () => {
        const shown = read({ text: "", middle: "0" });
        assert.deepEqual([shown.characters, shown.middle, shown.messages], [[], 0, noMessages()]);
        assert.equal(rangeMessage(0), "The range is empty: first, middle and last are one position, and std::rotate does nothing.");
        assert.equal(rangeMessage(1), null);
    });
});

describe("the address of what is on screen", () => {
    test("reads back as it was written, whatever the text holds", () => {
        for (const text of ["helloworld", "", "a&b=c+d%20e#f?g", " two  spaces ", "😀🙃🎉🚀✨🌍", "שלום עולם", "e\u0301\u200d", letters(capacity)]) {
            for (const [container, element, library, speed] of [["vector", "char", "libc++", "1"], ["forward_list", "class", "libstdc++", "0.5"]]) {
                const inputs = { characters: Array.from(text), middle: Math.min(2, Array.from(text).length), container, element, library, speed };
                const query = queryOf(inputs);
                assert.deepEqual(Array.from(new URLSearchParams(query).keys()), ["text", "middle", "container", "element", "library", "speed"]);
                const { messages, chosenMiddle, ...back } = read(query, "not this");
                assert.deepEqual(back, inputs, query);
                assert.equal(chosenMiddle, inputs.middle);
                assert.deepEqual(messages, noMessages(), query);
            }
        }
    });
});
