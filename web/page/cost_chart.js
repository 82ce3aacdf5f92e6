// A chart of what each library's std::rotate costs at every middle of the
// learner's text, from the recordings, with a table for screen readers: it
// draws what core/chart.js's chartOf says, figures and words alike.
// Each library's line differs from the others' by its dash and its marker's
// shape as well as by its colour, and the legend says which is which in words.

import { libraries as knownLibraries } from "./libraries.js";
import { chartOf } from "./core/chart.js";
import { setText } from "./dom.js";

const svgNamespace = "http://www.w3.org/2000/svg";

// The plot's size in the SVG's own units; CSS scales it to the box's width.
// Its labels are HTML beside it, not SVG text, so that they keep the page's
// size at any width and axe-core can check their contrast, which it cannot
// on text inside an SVG.
const width = 300;
const height = 160;
const pad = 6;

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

// A marker's outline centred on (x, y): a disc, a square or a triangle, as
// the chart names each library's.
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
function figuresTable(box, table) {
    const names = JSON.stringify(table.libraries.map(({ library }) => library));
    let kept = tables.get(box);
    if (kept?.names !== names) {
        kept = { names, table: newTable(table), current: null };
        tables.set(box, kept);
    }
    const rows = kept.table.querySelector("tbody").rows;
    if (kept.current !== null && kept.current < rows.length) {
        rows[kept.current].removeAttribute("aria-current");
        rows[kept.current].cells[0].textContent = String(kept.current);
    }
    fillTable(kept.table, table);
    const current = table.rows.find((row) => row.current).middle;
    rows[current].setAttribute("aria-current", "true");
    rows[current].cells[0].append(html("span", { class: "visually-hidden" }, " (the current middle)"));
    kept.current = current;
    return kept.table;
}


function fillTable(holder, { caption, libraries, columns, rows }) {
    const table = holder.querySelector("table");
    setText(table.caption, caption);
    const body = table.tBodies[0];
    while (body.rows.length > rows.length) {
        body.lastElementChild.remove();
    }
    for (let m = body.rows.length; m < rows.length; m++) {
        const row = html("tr", { "data-middle": m });
        row.append(html("th", { scope: "row" }, String(m)));
        for (const { library } of libraries) {
            for (const name of columns) {
                row.append(html("td", { "data-library": library, "data-figure": name }));
            }
        }
        body.append(row);
    }
    rows.forEach(({ figures }, m) => {
        const cells = body.rows[m].cells;
        figures.forEach((values, index) => {
            values.forEach((value, at) => setText(cells[1 + index * columns.length + at], String(value)));
        });
    });
}

function newTable({ libraries, columns }) {
    const table = html("table", { class: "cost-figures" });
    table.append(html("caption"), html("colgroup", { span: 1 }), ...libraries.map(() => html("colgroup", { span: columns.length })));
    const head = html("thead");
    const names = html("tr");
    names.append(html("th", { scope: "col", rowspan: 2 }, "middle"));
    for (const { named } of libraries) {
        names.append(html("th", { scope: "colgroup", colspan: columns.length }, named));
    }
    const kinds = html("tr");
    for (let index = 0; index < libraries.length; index++) {
        kinds.append(...columns.map((name) => html("th", { scope: "col" }, name)));
    }
    head.append(names, kinds);
    table.append(head, html("tbody"));
    const holder = html("div", { class: "visually-hidden" });
    holder.append(table);
    return holder;
}

// One panel of the chart: each library's figure at every middle, the
// current middle, and the bound where one is given.
function panel(box, { figure, bound, name, label, series: libraries }, { length, middle }) {
    const most = Math.max(bound ?? 0, ...libraries.flatMap(({ values }) => values));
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
    libraries.forEach(({ library, shape, values, current: value }, index) => {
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
            points: values.map((count, m) => `${round(x(m))},${round(y(count))}`).join(" "),
        });
        for (const end of ["marker-start", "marker-mid", "marker-end"]) {
            line.setAttribute(end, `url(#${markerId})`);
        }
        const here = marker(shape, round(x(middle)), round(y(value)), 9);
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
// libraries: [{ library, points }], library a name of libraries.js's, with
// points[m], for m from 0 to length, the run's record at middle m
// (core/chart.js's costPoints).
export function drawCost(box, { length, middle, container, element, libraries }) {
    const named = (library) => knownLibraries[library]?.named ?? library;
    const chart = chartOf({
        length, middle, container, element,
        libraries: libraries.map(({ library, points }) => ({ library, named: named(library), points })),
    });
    const [swapsPanel, stepsPanel] = chart.panels.map((shown) => panel(box, shown, { length, middle }));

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
    chart.legend.libraries.forEach((words, index) => {
        const item = html("li");
        item.append(sample(`cost-series cost-series-${index}`, chart.panels[0].series[index].shape), ` ${words}`);
        legend.append(item);
    });
    const boundItem = html("li");
    boundItem.append(sample("cost-bound", null), ` ${chart.legend.bound}`);
    const middleItem = html("li");
    middleItem.append(sample("cost-middle cost-middle-sample", null), ` ${chart.legend.middle}`);
    legend.append(boundItem, middleItem);

    const note = html("p", { class: "cost-note" }, chart.note);

    const table = figuresTable(box, chart.table);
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
