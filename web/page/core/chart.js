// The cost chart's figures and words, from the recorded runs, with no DOM:
// each library's record at every middle of the learner's text, for the
// container and element on screen, and what the chart, its legend, its note
// and its table say of them. cost_chart.js draws what chartOf returns.
//
// A step is one recorded step of EXPLORER_ABI.md's four kinds, each counted
// once: a swap, a write from another element, a move into the temporary or
// a write from it. The record's writes and temporary moves both count the
// last kind, so the chart has a panel of the steps (stepCount) of its own,
// below a panel of the swaps that alone are compared with [alg.rotate]'s
// bound, and the table gives the record's swaps, writes and temporary moves
// beside the steps as they are.
import { containers, elements, status } from "./abi.js";
import { codePointsOf } from "./record.js";
import { plural } from "./words.js";

// What the recording runs on: the container's kind of iterator over the
// element type, as explorer_recorder.hpp instantiates them. The element
// "char" is a char32_t holding one code point, as the page's choices say.
const iteratorWords = {
    vector: "random-access iterators, as std::vector's are",
    list: "bidirectional iterators, as std::list's are",
    forward_list: "forward iterators, as std::forward_list's are",
};
const elementWords = {
    char: ["char32_t element", "char32_t elements"],
    class: ["element of the counted class", "elements of the counted class"],
};
export function rangeWords(container, element, length) {
    const [one, many] = elementWords[element];
    return `${plural(length, one, many)} through ${iteratorWords[container]}`;
}

// The table's figures of one library at one middle, in its column order:
// each a field of the record.
export const chartFigures = [
    ["steps", "stepCount"],
    ["swaps", "swaps"],
    ["writes", "writes"],
    ["moves through the temporary", "temporaryMoves"],
];

// A marker's shape for each library, in the order the chart is given them.
export const shapes = ["circle", "square", "triangle"];

// Each library's record at every middle of the text, for the container and
// element; the runs take no stacks and read no steps. explorers: each
// library's loaded module (explorer_module.js), by name.
export function costPoints(explorers, names, { characters, container, element }) {
    const codePoints = codePointsOf(characters);
    const [containerNumber, elementNumber] = [containers.indexOf(container), elements.indexOf(element)];
    return names.map((name) => ({
        library: name,
        points: Array.from({ length: characters.length + 1 }, (_, middle) => {
            // Stryker disable next-line ObjectLiteral,BooleanLiteral: { steps: false } spares the module reading every step and state, and taking a stack for each; the record it returns is the same either way.
            const ran = explorers[name].run(codePoints, middle, containerNumber, elementNumber, { steps: false });
            if (ran.status !== status.ran) {
                throw new Error(`explorer_run refused its arguments (status ${ran.status})`);
            }
            return ran.record;
        }),
    }));
}

// costPoints, made again only for other libraries, another text, another
// container or another element: a change of the middle alone keeps them.
export function costKeeper(explorers) {
    let kept = null;
    return (names, inputs) => {
        const key = JSON.stringify([names, inputs.characters, inputs.container, inputs.element]);
        if (kept?.key !== key) {
            kept = { key, points: costPoints(explorers, names, inputs) };
        }
        return kept.points;
    };
}

// Everything the chart shows at one middle. length: the text's code points;
// libraries: [{ library, named, points }], with points[m], for m from 0 to
// length, the run's record at middle m (costPoints). Each panel's series
// hold each library's figure at every middle, and its value at the current
// one; the table's rows hold, for each middle, each library's figures in
// chartFigures' order.
export function chartOf({ length, middle, container, element, libraries }) {
    const what = rangeWords(container, element, length);
    const at = (field, noun) => libraries.map(({ named, points }) => `${named}, ${plural(points[middle][field], noun)}`).join("; ");
    const series = (field) => libraries.map(({ library, points }, index) => ({
        library,
        shape: shapes[index % shapes.length],
        values: points.map((point) => point[field]),
        current: points[middle][field],
    }));
    return {
        what,
        // Two panels, one above the other: [alg.rotate]'s bound counts swaps,
        // so it is drawn across the swaps alone, never across the steps, which
        // a method that moves elements makes more of than the bound allows swaps.
        panels: [
            {
                figure: "swaps",
                bound: length,
                name: "swaps, against the bound of [alg.rotate]",
                label: `Swaps of std::rotate at every middle from 0 to ${length}, for ${what}, against the bound of [alg.rotate], ${plural(length, "swap")}. ` +
                    `At middle ${middle}: ${at("swaps", "swap")}.`,
                series: series("swaps"),
            },
            {
                figure: "steps",
                bound: null,
                name: "steps of every kind (no bound: the bound counts swaps alone)",
                label: `Steps of std::rotate at every middle from 0 to ${length}, for ${what}; [alg.rotate] bounds swaps alone, so no bound is drawn here. ` +
                    `At middle ${middle}: ${at("stepCount", "step")}.`,
                series: series("stepCount"),
            },
        ],
        legend: {
            libraries: libraries.map(({ named }, index) => `${named} (${shapes[index % shapes.length]} markers)`),
            bound: `the bound of [alg.rotate], “At most last - first swaps”: ${plural(length, "swap")}, drawn across the swaps alone`,
            middle: `the current middle, ${middle}`,
        },
        note:
            "A step is one swap, one write from another element, one move into the temporary or one write from it, each counted once: " +
            "the record counts a write from the temporary both as a write and as a move through the temporary. " +
            "The bound counts swaps alone, so the first panel holds the swaps against it, and the second the steps of every kind, with no bound. " +
            `At middle ${middle}: ${libraries.map(({ named, points }) =>
                `${named}, ${plural(points[middle].swaps, "swap")} and ${plural(points[middle].stepCount, "step")}`).join("; ")}.`,
        table: {
            caption: `Each library's figures at every middle, for ${what}; the bound of [alg.rotate] is ${plural(length, "swap")}, and counts swaps alone`,
            libraries: libraries.map(({ library, named }) => ({ library, named })),
            columns: chartFigures.map(([name]) => name),
            rows: Array.from({ length: length + 1 }, (_, m) => ({
                middle: m,
                current: m === middle,
                figures: libraries.map(({ points }) => chartFigures.map(([, field]) => points[m][field])),
            })),
        },
    };
}
