// The range before and after std::rotate, with their ends marked and each
// cell's group, and what the page says of what std::rotate and its
// relatives returned: words as parts, text and a learner's text to be
// quoted ({ quoted }).
import { groupOf, marksFor } from "./marks.js";

// The cells of the range before and after, as cells.js's showCells takes
// them. After, each cell keeps the group its element came from by the
// recording's last step (by its index, when there was no step).
export function rangesOf(run) {
    const { characters, middle, rotated } = run;
    const last = characters.length;
    const finalOrigins = run.origins.at(-1)?.cells ?? characters.map((_, index) => index);
    return {
        before: {
            characters,
            marks: marksFor([[0, "first"], [middle, "middle"], [last, "last"]]),
            groups: characters.map((_, index) => groupOf(index, middle)),
        },
        after: {
            characters: rotated,
            marks: marksFor([[0, "first"], [run.realReturned, "result"], [last, "last"]]),
            groups: finalOrigins.map((origin) => groupOf(origin, middle)),
        },
    };
}

// What std::rotate returned, and what rotating back, std::rotate_copy and
// std::ranges::rotate gave.
export function resultWords(run) {
    const { characters, middle, rotated } = run;
    const last = characters.length;
    const returned = run.realReturned;
    return {
        returned:
            returned < last
                ? [`first + (last - middle) = first + ${returned}: index ${returned}, where `, { quoted: characters[0] }, ", the element that was first, now stands."]
                : [`first + (last - middle) = first + ${returned}, index ${returned}, which is last: `, last === 0 ? "the range is empty." : "middle is first, so nothing moved."],
        restored:
            run.restored === 1
                ? ["gives ", { quoted: characters.join("") }, " again: the result is the middle that undoes the rotation."]
                : ["did not give the text back."],
        copied: [{ quoted: run.copied.join("") }, ` into another range, ${run.copyUnchanged === 1 ? "and left its source as it was." : "and changed its source."}`],
        subrange:
            middle === 0
                ? [`[${run.rangesFirst}, ${run.rangesLast})`, ", that is [last, last): empty, since middle is first and nothing moved."]
                : [`[${run.rangesFirst}, ${run.rangesLast})`, ": from the new position of the element that was first to the end, ", { quoted: rotated.slice(run.rangesFirst).join("") }, "."],
    };
}
