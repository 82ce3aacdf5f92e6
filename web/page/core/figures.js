// Each library's figures for one run, with no DOM: the table that sets the
// libraries side by side against the one bound that [alg.rotate] sets, "At
// most last - first swaps.", and the sentence of the chosen run's counts.
// run_view.js draws them. A run is core/record.js's.
import { plural } from "../words.js";

// The table's rows: each figure of the range, from the run's record, and
// what [alg.rotate] bounds it by.
const figureRows = [
    ["Steps", (run) => run.stepCount, () => "no bound"],
    ["Writes into the range", (run) => run.writes, () => "no bound"],
    ["Moves through the temporary", (run) => run.temporaryMoves, () => "no bound"],
    ["Swaps", (run) => run.swaps, (length) => `at most ${length}, last - first`],
];

// entries: [{ library, run }], library with its name in words (named), in
// the order the table lists them; length: the text's code points. Every
// cell is text.
export function figuresTable(entries, length) {
    return {
        head: ["Of the range", ...entries.map(({ library }) => library.named), "[alg.rotate]"],
        rows: figureRows.map(([name, figure, bound]) => [name, ...entries.map(({ run }) => String(figure(run))), bound(length)]),
    };
}

// The counts stand below both libraries' columns: they name the library
// whose run they count. The writes and the moves through the temporary are
// split by the steps' kinds (EXPLORER_ABI.md): 0 a write from another
// element, 1 a write from the temporary, 2 a move into it.
export function countSentence(run, library) {
    const named = library.named;
    const ofKind = (kind) => run.steps.filter((step) => step.kind === kind).length;
    const [fromElements, fromTemporary, intoTemporary] = [ofKind(0), ofKind(1), ofKind(2)];
    const parts = [
        `${named} made ${plural(run.writes, "write")} into the range (${fromElements} from another element, ${fromTemporary} from the temporary), ` +
            `${plural(run.temporaryMoves, "move")} through the temporary (${intoTemporary} into it, ${fromTemporary} out of it) ` +
            `and ${plural(run.swaps, "swap")}.`,
    ];
    if (run.swaps > 0) {
        parts.push(
            `[alg.rotate]: “At most last - first swaps.” Here last - first is ${run.characters.length}, and ${named} made ${plural(run.swaps, "swap")}.`
        );
    } else if (run.method !== "none") {
        parts.push(`The bound in [alg.rotate], “At most last - first swaps”, counts swaps; ${named}'s method makes none here and moves elements instead.`);
    }
    if (run.element === "class") {
        parts.push(
            `The class itself counted ${plural(run.copies, "copy", "copies")} and ${plural(run.moves, "move")} of elements during ${named}'s std::rotate.`
        );
    }
    return parts.join(" ");
}

// What the page says of the run's results: the index that std::rotate
// returned, and what rotating back, std::rotate_copy and
// std::ranges::rotate gave. Each sentence is a list of parts: text, and
// { quoted } for the learner's text, which the page sets in quotes.
export function resultSentences(run) {
    const { characters, middle, rotated } = run;
    const last = characters.length;
    const returned = run.realReturned;
    const quoted = (text) => ({ quoted: text });
    return {
        returned: returned < last
            ? [`first + (last - middle) = first + ${returned}: index ${returned}, where `, quoted(characters[0]), ", the element that was first, now stands."]
            : [`first + (last - middle) = first + ${returned}, index ${returned}, which is last: `, last === 0 ? "the range is empty." : "middle is first, so nothing moved."],
        restored: run.restored === 1
            ? ["gives ", quoted(characters.join("")), " again: the result is the middle that undoes the rotation."]
            : ["did not give the text back."],
        copied: [quoted(run.copied.join("")), ` into another range, ${run.copyUnchanged === 1 ? "and left its source as it was." : "and changed its source."}`],
        subrange: [
            `[${run.rangesFirst}, ${run.rangesLast})`,
            ...(middle === 0
                ? [", that is [last, last): empty, since middle is first and nothing moved."]
                : [": from the new position of the element that was first to the end, ", quoted(rotated.slice(run.rangesFirst).join("")), "."]),
        ],
    };
}
