// A recorded run as the page shows it, read from an explorer module
// (explorer_module.js's run): the steps and states as text, the method by
// name, each step's frames, and the inputs and origins the player needs.
import { containers, elements, methods, status } from "./abi.js";
import { originsOf } from "./marks.js";

const text = (points) => points.map((point) => String.fromCodePoint(point));

// Runs the recorded std::rotate and its relatives on these code points and
// reads back everything the page shows. The length is checked before
// anything is written: the input buffer holds capacity code points, and
// more would overwrite what lies after it, such as the record.
export function record(explorer, codePoints, middle, container, element, options) {
    if (codePoints.length > explorer.capacity) {
        throw new Error(`the explorer takes up to ${explorer.capacity} code points, and was given ${codePoints.length}`);
    }
    const ran = explorer.run(codePoints, middle, containers.indexOf(container), elements.indexOf(element), options);
    if (ran.status !== status.ran) {
        throw new Error(`explorer_run refused its arguments (status ${ran.status})`);
    }
    const run = { ...ran.record };
    if (run.stepCount > explorer.stepCapacity) {
        throw new Error(`the explorer recorded ${run.stepCount} steps, more than its ${explorer.stepCapacity}`);
    }
    run.steps = ran.steps.map((step) => ({
        kind: step.kind,
        target: step.target,
        source: step.source,
        value: String.fromCodePoint(step.value),
        state: text(step.state),
        frames: step.frames ?? null,
    }));
    run.method = methods[run.method] ?? `unknown (${run.method})`;
    run.rotated = text(ran.rotated);
    run.copied = text(ran.copied);
    run.linesUnavailable = explorer.whyNoTable ?? ran.linesUnavailable;
    return run;
}

// A text's characters as the code points that a module's run takes.
export const codePointsOf = (characters) => characters.map((character) => character.codePointAt(0));

// A run of one library for the inputs, with what the player needs: the
// inputs themselves and where each cell's element came from after each step.
export function recordRun(explorer, { characters, middle, container, element }, options) {
    const run = record(explorer, codePointsOf(characters), middle, container, element, options);
    Object.assign(run, { characters, middle, container, element });
    run.origins = originsOf(run.steps, characters.length);
    return run;
}
