// Each library's figures for one run, with no DOM: the table that sets the
// libraries side by side against the one bound that [alg.rotate] sets, "At
// most last - first swaps." run_view.js draws it. A run is core/record.js's;
// the sentence of the chosen run's counts is run_words.js's.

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
