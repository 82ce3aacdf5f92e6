// A recorded step as the program would write it, and where the player
// stands, in words: parts that the page sets as text, as code ({ code })
// and as a character literal ({ character }), which lineText() gives as the
// plain text that a screen reader is told.
import { stepKind } from "./abi.js";
import { namedText } from "./named_text.js";
import { plural } from "./words.js";

const moved = (code, step) => [{ code }, " (", { character: step.value }, ")"];

// A move as the move it is, e.g. one[2] = std::move(tmp) ('d'); a swap
// names the two values it exchanged, read from the state it left.
export function stepLine(step) {
    switch (step.kind) {
        case stepKind.write:
            return moved(`one[${step.target}] = std::move(one[${step.source}])`, step);
        case stepKind.writeFromTemporary:
            return moved(`one[${step.target}] = std::move(tmp)`, step);
        case stepKind.loadTemporary:
            return moved(`tmp = std::move(one[${step.source}])`, step);
        case stepKind.swap:
            return [
                { code: `swap(one[${step.target}], one[${step.source}])` },
                " (",
                { character: step.state[step.source] },
                ", ",
                { character: step.state[step.target] },
                ")",
            ];
        default:
            return [`an unknown step (kind ${step.kind})`];
    }
}

// A line's parts as the text that the page's nodes for them hold.
export function lineText(parts) {
    return parts
        .map((part) => (typeof part === "string" ? part : "code" in part ? part.code : `'${namedText([part.character])}'`))
        .join("");
}

const noStep = "No step: std::rotate returned at once.";

// The player's line under the cells at a position: 0 is before the first
// step, k right after step k.
export function placeLine(run, position) {
    const total = run.steps.length;
    if (total === 0) {
        return [noStep];
    }
    if (position === 0) {
        return [`Before the first of ${plural(total, "step")}.`];
    }
    return [`Step ${position} of ${total}: `, ...stepLine(run.steps[position - 1])];
}

// Where the player stands, for the live region and the slider: the step,
// its values, and the state it left.
export function placeWords(run, position) {
    const total = run.steps.length;
    if (total === 0) {
        return noStep;
    }
    if (position === 0) {
        return `Before the first of ${plural(total, "step")}: “${namedText(run.characters)}”.`;
    }
    const step = run.steps[position - 1];
    return `Step ${position} of ${total}: ${lineText(stepLine(step))}. The range is now “${namedText(step.state)}”.`;
}

// Another library's line beside the chosen one's, at the player's place: a
// run of fewer steps than that place has finished, and says so.
export function rowLine(run, position) {
    const total = run.steps.length;
    if (total > 0 && position > total) {
        return [`Done in ${plural(total, "step")}.`];
    }
    return placeLine(run, position);
}
