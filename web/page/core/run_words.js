// What the page says of one recorded run apart from the library's method:
// whether it can be trusted, the counts against [alg.rotate]'s bound, and
// the one sentence of the whole run. Words are parts: text, and a learner's
// text to be quoted ({ quoted }).
import { stepKind } from "./abi.js";
import { plural } from "./words.js";

const realContainer = { vector: "std::vector", list: "std::list", forward_list: "std::forward_list" };

// A recording that the real container contradicts, or steps that fit no
// method the library's sentences explain, are said, never hidden: the
// paragraphs that say so. library: { named, sentences }.
export function doubtsOf(run, library) {
    const { characters, element } = run;
    const doubts = [];
    if (run.agrees !== 1) {
        doubts.push([
            `The recording of ${library.named} does not agree with a real ${realContainer[run.container]} rotated by std::rotate: ` +
                `the recording returned index ${run.returned} and ended as `,
            { quoted: (run.steps.at(-1)?.state ?? characters).join("") },
            `; the real container returned index ${run.realReturned} and ended as `,
            { quoted: run.rotated.join("") },
            (element === "class" ? ", or their counts of copies, moves and swaps differ" : "") +
                ". The steps below are the recording's and cannot be trusted.",
        ]);
    }
    if (!(run.method in library.sentences.methodNames)) {
        doubts.push([
            `The recorded steps fit none of the methods of ${library.named} that this page explains (the explorer reports ${run.method}); ` +
                "what is said below of the method cannot be trusted.",
        ]);
    }
    return doubts;
}

// The steps of each kind that a run made.
export function kindCounts(steps) {
    const count = (kind) => steps.filter((step) => step.kind === kind).length;
    return {
        fromElements: count(stepKind.write),
        fromTemporary: count(stepKind.writeFromTemporary),
        intoTemporary: count(stepKind.loadTemporary),
    };
}

// The counts stand below both libraries' columns: they name the library
// whose run they count.
export function countSentence(run, library) {
    const named = library.named;
    const { fromElements, fromTemporary, intoTemporary } = kindCounts(run.steps);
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

// One sentence of the whole run: what it turned the text into, in how many
// steps, by which method.
export function summaryOf(run, library) {
    const { characters, rotated } = run;
    const returned = run.realReturned;
    const methodName = library.sentences.methodNames[run.method]?.(run) ?? `a method the page does not know (${run.method})`;
    const agreement = run.agrees === 1 ? "" : " The recording does not agree with the real container.";
    if (run.steps.length === 0) {
        return ["std::rotate left ", { quoted: characters.join("") }, ` as it was, taking no step, and returned index ${returned}.${agreement}`];
    }
    return [
        "std::rotate turned ",
        { quoted: characters.join("") },
        " into ",
        { quoted: rotated.join("") },
        ` in ${plural(run.steps.length, "step")}, by ${methodName}, and returned index ${returned}.${agreement}`,
    ];
}
