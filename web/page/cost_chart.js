// A chart of what each library's std::rotate costs at every middle of the
// learner's text, from the recordings, with a table for screen readers.
//
// A step is one recorded step of EXPLORER_ABI.md's four kinds, each counted
// once: a swap, a write from another element, a move into the temporary or
// a write from it. The record's writes and temporary moves both count the
// last kind, so the chart draws steps (stepCount) in a panel of their own,
// below a panel of the swaps that alone are compared with [alg.rotate]'s
// bound, and the table gives the record's swaps, writes and temporary moves
// beside the steps as they are.
// Each library's line differs from the others' by its dash and its marker's
// shape as well as by its colour, and the legend says which is which in words.

import { libraries as knownLibraries } from "./libraries.js";
import { plural } from "./core/words.js";

const svgNamespace = "http://www.w3.org/2000/svg";

// The plot's size in the SVG's own units; CSS scales it to the box's width.
// Its labels are HTML beside it, not SVG text, so that they keep the page's
// size at any width and axe-core can check their contrast, which it cannot
// on text inside an SVG.
const width = 300;
const height = 160;
const pad = 6;

const realContainer = { vector: "std::vector", list: "std::list", forward_list: "std::forward_list" };
const elementWords = { char: "char", class: "the counted class" };

// The table's figures of one library at one middle, in its column order.
const figures = [
    ["steps", (point) => point.stepCount],
    ["swaps", (point) => point.swaps],
    ["writes", (point) => point.writes],
    ["moves through the temporary", (point) => point.temporaryMoves],
];

function svg(name, attributes = {}) {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    return element;
}

function html(name, attributes = {}, text = null) {
    const element = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    if (text !== null) {
        element.textContent = text;
    }
    return element;
}

// A marker's outline centred on (x, y): a disc, a square or a triangle, one
// shape to each library in the order the chart is given them.
const shapes = ["circle", "square", "triangle"];
function marker(shape, x, y, size) {
    if (shape === "circle") {
        return svg("circle", { cx: x, cy: y, r: size / 2 });
    }
    if (shape === "square") {
        return svg("rect", { x: x - size / 2, y: y - size / 2, width: size, height: size });
    }
    const h = size * 0.9;
    return svg("path", { d: `M${x} ${y - h / 1.5}L${x + size / 1.8} ${y + h / 3}L${x - size / 1.8} ${y + h / 3}Z` });
}

// Ticks at a multiple of 1, 2 or 5 times a power of ten, at most five
// intervals from 0 to the first tick at or above top.
const tickSteps = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000];
function ticks(top) {
    const step = tickSteps.find((candidate) => Math.ceil(top / candidate) <= 5) ?? Math.ceil(top / 5);
    return Array.from({ length: Math.ceil(top / step) + 1 }, (_, index) => index * step);
}

// The same figures as a table, for screen readers: a row for each middle,
// and for each library its steps, swaps, writes and moves through the
// temporary. Out of sight, since the chart shows them (in a box of its own
// that scrolled, axe-core could not see each cell's background). Its 520
// cells for 64 code points took most of a redraw's time when they were
// made anew: the table of the last call is kept for the same libraries, its
// rows added or taken away at the end and each cell's text set only where it
// changed, and a change of the middle alone moves only its current row.
const tables = new WeakMap();
function figuresTable(box, { length, middle, what, libraries }) {
    const names = JSON.stringify(libraries.map(({ library }) => library));
    let kept = tables.get(box);
    if (kept?.names !== names) {
        kept = { names, table: newTable(libraries), current: null };
        tables.set(box, kept);
    }
    const rows = kept.table.querySelector("tbody").rows;
    if (kept.current !== null && kept.current < rows.length) {
        rows[kept.current].removeAttribute("aria-current");
        rows[kept.current].cells[0].textContent = String(kept.current);
    }
    fillTable(kept.table, length, what, libraries);
    rows[middle].setAttribute("aria-current", "true");
    rows[middle].cells[0].append(html("span", { class: "visually-hidden" }, " (the current middle)"));
    kept.current = middle;
    return kept.table;
}

const setText = (node, text) => {
    if (node.textContent !== text) {
        node.textContent = text;
    }
};

function fillTable(holder, length, what, libraries) {
    const table = holder.querySelector("table");
    setText(table.caption, `Each library's figures at every middle, for a ${what} of ${plural(length, "element")}; the bound of [alg.rotate] is ${plural(length, "swap")}, and counts swaps alone`);
    const body = table.tBodies[0];
    while (body.rows.length > length + 1) {
        body.lastElementChild.remove();
    }
    for (let m = body.rows.length; m <= length; m++) {
        const row = html("tr", { "data-middle": m });
        row.append(html("th", { scope: "row" }, String(m)));
        for (const { library } of libraries) {
            for (const [name] of figures) {
                row.append(html("td", { "data-library": library, "data-figure": name }));
            }
        }
        body.append(row);
    }
    for (let m = 0; m <= length; m++) {
        const cells = body.rows[m].cells;
        libraries.forEach(({ points }, index) => {
            figures.forEach(([, value], at) => setText(cells[1 + index * figures.length + at], String(value(points[m]))));
        });
    }
}

function newTable(libraries) {
    const table = html("table", { class: "cost-figures" });
    table.append(html("caption"), html("colgroup", { span: 1 }), ...libraries.map(() => html("colgroup", { span: figures.length })));
    const head = html("thead");
    const names = html("tr");
    names.append(html("th", { scope: "col", rowspan: 2 }, "middle"));
    for (const { library } of libraries) {
        names.append(html("th", { scope: "colgroup", colspan: figures.length }, knownLibraries[library]?.named ?? library));
    }
    const kinds = html("tr");
    for (let index = 0; index < libraries.length; index++) {
        kinds.append(...figures.map(([name]) => html("th", { scope: "col" }, name)));
    }
    head.append(names, kinds);
    table.append(head, html("tbody"));
    const holder = html("div", { class: "visually-hidden" });
    holder.append(table);
    return holder;
}

// One panel of the chart: each library's figure at every middle, the
// current middle, and the bound where one is given.
function panel(box, { figure, field, bound, length, middle, libraries, name, label }) {
    const most = Math.max(bound ?? 0, ...libraries.flatMap(({ points }) => points.map((point) => point[field])));
    const xTop = Math.max(1, length);
    const yTicks = ticks(Math.max(1, most));
    const yTop = yTicks.at(-1);
    const x = (m) => pad + (m / xTop) * (width - 2 * pad);
    const y = (count) => height - pad - (count / yTop) * (height - 2 * pad);
    const round = (value) => Math.round(value * 10) / 10;
    const percent = (value, whole) => `${round((value / whole) * 100)}%`;

    // The picture as a whole is one image to a screen reader, named by what
    // it shows at the current middle; the table below has every figure.
    const chart = html("div", { class: "cost-chart", role: "img", "data-figure": figure, "aria-label": label });
    const plot = svg("svg", { class: "cost-plot", viewBox: `0 0 ${width} ${height}`, "aria-hidden": "true", focusable: "false" });

    // The axes, a grid line at each of the ticks, and the ticks' labels.
    const axes = svg("g", { class: "cost-axes" });
    const yLabels = html("div", { class: "cost-y" });
    for (const value of yTicks) {
        axes.append(svg("line", { class: "cost-grid", x1: pad, y1: round(y(value)), x2: width - pad, y2: round(y(value)) }));
        const label = html("span", {}, String(value));
        label.style.top = percent(y(value), height);
        yLabels.append(label);
    }
    axes.append(
        svg("line", { x1: pad, y1: y(0), x2: width - pad, y2: y(0) }),
        svg("line", { x1: pad, y1: y(0), x2: pad, y2: y(yTop) })
    );
    const xLabels = html("div", { class: "cost-x" });
    for (const value of ticks(xTop).filter((value) => value <= length)) {
        const label = html("span", {}, String(value));
        label.style.left = percent(x(value), width);
        xLabels.append(label);
    }
    plot.append(axes);

    // The bound, a line of its own across the plot at last - first swaps.
    if (bound !== null) {
        const line = svg("g", { class: "cost-bound", "data-bound": bound });
        line.append(svg("line", { x1: pad, y1: round(y(bound)), x2: width - pad, y2: round(y(bound)) }));
        plot.append(line);
    }

    // The current middle: a line from the axis to the top, and its name
    // under the middles' labels.
    const current = svg("g", { class: "cost-middle", "data-middle": middle });
    current.append(svg("line", { x1: round(x(middle)), y1: y(0), x2: round(x(middle)), y2: 0 }));
    plot.append(current);
    const currentLabel = html("div", { class: "cost-x cost-x-current" });
    const currentName = html("span", {}, `↑ middle ${middle}`);
    currentName.style.left = percent(x(middle), width);
    currentName.className = middle < length / 4 ? "from-start" : middle > (3 * length) / 4 ? "from-end" : "";
    currentLabel.append(currentName);

    // Each library's figure: a line with its marker at every middle (an SVG
    // marker of the line's own, one element however long the text), and a
    // larger one at the current middle. The marker stands inside the
    // series' group, so that the series' colours reach it.
    libraries.forEach(({ library, points }, index) => {
        const shape = shapes[index % shapes.length];
        const series = svg("g", { class: `cost-series cost-series-${index}`, "data-library": library });
        const markerId = `${box.id || "cost"}-${figure}-marker-${index}`;
        const vertex = svg("marker", {
            id: markerId,
            viewBox: "-4 -4 8 8",
            markerWidth: 8,
            markerHeight: 8,
            markerUnits: "userSpaceOnUse",
            overflow: "visible",
        });
        const dot = marker(shape, 0, 0, 4.5);
        dot.setAttribute("class", "cost-marker");
        vertex.append(dot);
        const line = svg("polyline", {
            points: points.map((point, m) => `${round(x(m))},${round(y(point[field]))}`).join(" "),
        });
        for (const end of ["marker-start", "marker-mid", "marker-end"]) {
            line.setAttribute(end, `url(#${markerId})`);
        }
        const here = marker(shape, round(x(middle)), round(y(points[middle][field])), 9);
        here.setAttribute("class", "cost-marker cost-current");
        series.append(vertex, line, here);
        plot.append(series);
    });
    chart.append(html("span", { class: "cost-y-name" }, name), yLabels, plot, xLabels, currentLabel,
        html("span", { class: "cost-x-name" }, "middle"));
    return chart;
}

// box: an element that the chart owns; each call redraws it. length: the
// text's code points; middle: the current middle, which the chart marks.
// libraries: [{ library, points }], library a name of libraries.js's, with points[m], for m from 0
// to length, the run's record at middle m (its writes, temporaryMoves and
// swaps, as EXPLORER_ABI.md has them, and its stepCount).
export function drawCost(box, { length, middle, container, element, libraries }) {
    const what = `${realContainer[container]} of ${elementWords[element]}`;
    const named = (library) => knownLibraries[library]?.named ?? library;
    const at = (field, noun) => libraries
        .map(({ library, points }) => `${named(library)}, ${plural(points[middle][field], noun)}`)
        .join("; ");

    // Two panels, one above the other: [alg.rotate]'s bound counts swaps, so
    // it is drawn across the swaps alone, never across the steps, which a
    // method that moves elements makes more of than the bound allows swaps.
    const swapsPanel = panel(box, {
        figure: "swaps", field: "swaps", bound: length, length, middle, libraries,
        name: "swaps, against the bound of [alg.rotate]",
        label: `Swaps of std::rotate at every middle from 0 to ${length}, for a ${what}, against the bound of [alg.rotate], ${plural(length, "swap")}. ` +
            `At middle ${middle}: ${at("swaps", "swap")}.`,
    });
    const stepsPanel = panel(box, {
        figure: "steps", field: "stepCount", bound: null, length, middle, libraries,
        name: "steps of every kind (no bound: the bound counts swaps alone)",
        label: `Steps of std::rotate at every middle from 0 to ${length}, for a ${what}; [alg.rotate] bounds swaps alone, so no bound is drawn here. ` +
            `At middle ${middle}: ${at("stepCount", "step")}.`,
    });

    // The legend, in words, each beside a sample of its line and marker.
    const legend = html("ul", { class: "cost-legend" });
    const sample = (className, shape) => {
        const picture = svg("svg", { class: "cost-sample", viewBox: "0 0 28 12", "aria-hidden": "true", focusable: "false" });
        const group = svg("g", { class: className });
        group.append(svg("line", { x1: 1, y1: 6, x2: 27, y2: 6 }));
        if (shape) {
            const mark = marker(shape, 14, 6, 6);
            mark.setAttribute("class", "cost-marker");
            group.append(mark);
        }
        picture.append(group);
        return picture;
    };
    libraries.forEach(({ library }, index) => {
        const item = html("li");
        item.append(sample(`cost-series cost-series-${index}`, shapes[index % shapes.length]), ` ${named(library)} (${shapes[index % shapes.length]} markers)`);
        legend.append(item);
    });
    const boundItem = html("li");
    boundItem.append(sample("cost-bound", null), ` the bound of [alg.rotate], “At most last - first swaps”: ${plural(length, "swap")}, drawn across the swaps alone`);
    const middleItem = html("li");
    middleItem.append(sample("cost-middle cost-middle-sample", null), ` the current middle, ${middle}`);
    legend.append(boundItem, middleItem);

    const note = html(
        "p",
        { class: "cost-note" },
        "A step is one swap, one write from another element, one move into the temporary or one write from it, each counted once: " +
            "the record counts a write from the temporary both as a write and as a move through the temporary. " +
            `The bound counts swaps alone, so the first panel holds the swaps against it, and the second the steps of every kind, with no bound. ` +
            `At middle ${middle}: ${libraries.map(({ library, points }) =>
                `${named(library)}, ${plural(points[middle].swaps, "swap")} and ${plural(points[middle].stepCount, "step")}`).join("; ")}.`
    );

    const table = figuresTable(box, { length, middle, what, libraries });
    // A kept table stays where it is: taken out and put back, it would be
    // laid out again.
    if (table.parentNode === box) {
        for (const child of Array.from(box.children).filter((child) => child !== table)) {
            child.remove();
        }
        table.before(note, swapsPanel, stepsPanel, legend);
    } else {
        box.replaceChildren(note, swapsPanel, stepsPanel, legend, table);
    }
}
