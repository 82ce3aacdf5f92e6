// What the cells show at each place of the player: each cell's element, the
// mark of what the step did to it, and the group its element came from; and
// the same of the temporary.
import { stepKind } from "./abi.js";
import { visibleName } from "./named_text.js";

// The marks of a step: the cells it wrote and read, and the temporary's
// part in it ("written" or "from here"; "" when the step leaves it alone).
export function stepMarks(step) {
    const marks = new Map();
    let temporary = "";
    if (step?.kind === stepKind.write) {
        marks.set(step.target, "written");
        marks.set(step.source, "from here");
    } else if (step?.kind === stepKind.writeFromTemporary) {
        marks.set(step.target, "written");
        temporary = "from here";
    } else if (step?.kind === stepKind.loadTemporary) {
        marks.set(step.source, "from here");
        temporary = "written";
    } else if (step?.kind === stepKind.swap) {
        marks.set(step.target, "swapped");
        marks.set(step.source, "swapped");
    }
    return { marks, temporary };
}

// Marks by index, two on one index joined: the ends of a range before and
// after, as [index, name] pairs.
export function marksFor(pairs) {
    const marks = new Map();
    for (const [index, name] of pairs) {
        marks.set(index, marks.has(index) ? `${marks.get(index)}, ${name}` : name);
    }
    return marks;
}

// The group of an element by the index it started at; "" for none.
export const groupOf = (origin, middle) => (origin === null ? "" : origin < middle ? "group-a" : "group-b");

const startOrigins = (length) => ({ cells: Array.from({ length }, (_, index) => index), temporary: null });

// Where each cell's element came from after each step, so that the cells
// keep their group's colour as they move: { cells, temporary } per step.
export function originsOf(steps, length) {
    let { cells: origins, temporary } = startOrigins(length);
    return steps.map((step) => {
        origins = origins.slice();
        switch (step.kind) {
            case stepKind.write:
                origins[step.target] = origins[step.source];
                break;
            case stepKind.writeFromTemporary:
                origins[step.target] = temporary;
                break;
            case stepKind.loadTemporary:
                temporary = origins[step.source];
                break;
            case stepKind.swap:
                [origins[step.target], origins[step.source]] = [origins[step.source], origins[step.target]];
                break;
        }
        return { cells: origins, temporary };
    });
}

// Whether a run's steps use the temporary at all: the page shows it only then.
export const usesTemporary = (steps) => steps.some((step) => step.kind === stepKind.loadTemporary);

// What the temporary holds after the first `position` steps: the last
// element moved into it, which a move out of it leaves there as it was;
// "" before the first move into it.
export function temporaryHolds(steps, position) {
    return steps.slice(0, position).findLast((step) => step.kind === stepKind.loadTemporary)?.value ?? "";
}

// The cells at a place of the player (0 before the first step, k right
// after step k), as cells.js's setCell takes them: run as the page records
// it, with its characters, middle and origins (originsOf). A run of fewer
// steps than the place (another library's, beside the chosen one) stands
// at its last state and marks nothing: its last step is not this one.
export function frameAt(run, position) {
    const at = Math.min(position, run.steps.length);
    const step = at === position ? run.steps[at - 1] : undefined;
    const state = at > 0 ? run.steps[at - 1].state : run.characters;
    const origins = at > 0 ? run.origins[at - 1] : startOrigins(state.length);
    const { marks, temporary } = stepMarks(step);
    return {
        cells: state.map((character, index) => ({
            character,
            index: String(index),
            mark: marks.get(index) ?? "",
            group: groupOf(origins.cells[index], run.middle),
        })),
        temporary: {
            character: temporaryHolds(run.steps, at),
            index: "",
            mark: temporary,
            group: groupOf(origins.temporary, run.middle),
        },
    };
}

const groupWords = { "group-a": "from [first, middle)", "group-b": "from [middle, last)" };

// What one cell shows and says, from what setCell is given: the character,
// or its visible name without the U+ (a space is drawn by the style sheet;
// the empty temporary has no character, and so no name);
// the cell's classes, the mark's part as the step's target or source; and
// its index, element, group and mark in words, for a screen reader. A mark
// is "written", "swapped" or "from here" on the player's cells, and first,
// middle, last or result before and after; index is "" for the temporary,
// whose label stands outside its cell.
export function cellShown({ character, index, mark = "", group = "", pastEnd = false }) {
    const name = visibleName(character);
    const part = mark === "from here" ? "source" : mark === "written" || mark === "swapped" ? "target" : "";
    const what = pastEnd ? "one past the end" : character === "" ? "empty" : (name ?? character);
    return {
        character: name === null ? character : name === "space" ? "" : name.slice("U+".length),
        named: name !== null && name !== "space",
        space: name === "space",
        index,
        mark,
        className: ["cell", group, part, pastEnd ? "past-end" : ""].filter(Boolean).join(" "),
        spoken: `${index === "" ? "" : `index ${index}: `}${what}${group ? `, ${groupWords[group]}` : ""}${mark ? `, ${mark}` : ""}`,
    };
}
