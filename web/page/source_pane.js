// The library's own source of the method that ran, as it was quoted at
// build time from the very headers the module was compiled with, beside the
// player, with the current step's lines marked.
import { idFor } from "./dom.js";

// What in a parsed source file keeps the pane from showing it, in words,
// or null when it has every field the pane reads (make_sources.mjs writes
// them).
export function sourceFault(source) {
    const isText = (value) => typeof value === "string";
    const isTexts = (value) => Array.isArray(value) && value.every(isText);
    const isObject = (value) => typeof value === "object" && value !== null && !Array.isArray(value);
    if (!isObject(source)) {
        return "it holds no quoted source";
    }
    if (!isText(source.library)) {
        return "it does not name its library";
    }
    if (!isObject(source.package) || !isText(source.package.name) || !isText(source.package.version)) {
        return "it does not name the package and version of the headers it quotes";
    }
    if (!isText(source.spdx) || !Array.isArray(source.licences) ||
        !source.licences.every((licence) => isObject(licence) && isText(licence.title) && isText(licence.file))) {
        return "it does not give the licence of what it quotes";
    }
    if (!isText(source.header) || !isObject(source.files)) {
        return "it holds no quoted files";
    }
    const bad = Object.entries(source.files).find(([, quoted]) => !isObject(quoted) || !isTexts(quoted.notice) ||
        !Array.isArray(quoted.functions) || !quoted.functions.every((fn) => isObject(fn) && isText(fn.name) &&
            Number.isInteger(fn.first) && Number.isInteger(fn.last) && isTexts(fn.lines)));
    return bad ? `its quote of ${bad[0]} lacks the file's notice or its functions' lines` : null;
}

function element(name, className, text) {
    const made = document.createElement(name);
    if (className) {
        made.className = className;
    }
    if (text !== undefined) {
        made.textContent = text;
    }
    return made;
}

// The function's name as a frame of the call stack shows it.
const frameName = (place, frame) => place?.quoted.name ?? frame;

// box: an element that the pane owns. source: a library's quoted source
// (libraries.js's source), parsed.
// show(frames, whyNoLines): frames is a step's frames, outermost first, each
// "path:line" as data-source has them, or null before the first step;
// whyNoLines says why a run has none, and is null when it has them.
// inView(): the marked line shown, which a step keeps in view with its cells.
export function sourcePane(box, source) {
    const id = idFor("source", source.library);
    const heading = element("h4", "source-heading");
    heading.id = `${id}-heading`;
    heading.append(`${source.library}'s own source, from Debian's `, element("code", "", source.package.name),
        ` ${source.package.version}`);
    // The licence is one line beside the lines it covers; its notices and
    // texts are one activation away, and stay with the quoted lines on the
    // page, as the GPL asks.
    const licence = element("details", "source-licence");
    const licenceLine = element("summary");
    licenceLine.append("Quoted under ", element("code", "", source.spdx), ": its notices and licence texts");
    const terms = element("p", "source-terms");
    terms.append("The headers the module was compiled with, under ", element("code", "", source.spdx), ": ");
    source.licences.forEach((text, index) => {
        const link = element("a", "", text.title);
        link.href = text.file;
        terms.append(index === 0 ? "" : ", ", link);
    });
    terms.append(".");
    const notices = Object.entries(source.files).map(([path, quoted]) => {
        const notice = element("div", "source-notice");
        const named = element("p");
        named.append("The notice of ", element("code", "", path));
        notice.append(named, element("pre", "", quoted.notice.join("\n")));
        return notice;
    });
    licence.append(licenceLine, terms, ...notices);
    const why = element("p", "source-why");
    why.hidden = true;
    // The function of the frame chosen in the stack, its name above its
    // code, which scrolls itself to the frame's line: the page never scrolls
    // for it.
    const codeBox = element("div", "source-box");
    const stackHeading = element("p", "call-stack-heading", "Call stack, outermost first:");
    stackHeading.id = `${id}-stack`;
    const stack = element("ol", "call-stack");
    stack.setAttribute("aria-labelledby", stackHeading.id);
    box.replaceChildren(heading, licence, why, codeBox, stackHeading, stack);
    box.classList.add("source-pane");

    // Each function's figure, made the first time it is shown and kept:
    // show() runs at every step of Play.
    const figures = new Map();
    function figureOf(path, quoted) {
        const key = `${path}:${quoted.first}`;
        if (!figures.has(key)) {
            const figure = element("figure", "source-function");
            figure.dataset.path = path;
            const caption = element("figcaption");
            caption.append(element("code", "", quoted.name), ", ", element("code", "", path), ` ${quoted.first}\u2013${quoted.last}`);
            const code = element("code");
            const rows = new Map();
            quoted.lines.forEach((text, index) => {
                const number = quoted.first + index;
                const row = element("span", "source-line");
                row.dataset.line = String(number);
                const mark = element("span", "source-mark");
                mark.hidden = true;
                const line = element("span", "source-text", text);
                line.append(mark);
                row.append(element("span", "source-number", String(number)), line);
                code.append(row);
                rows.set(number, { row, mark });
            });
            const pre = element("pre", "source-code");
            pre.id = `${id}-${key.replace(/[^a-z0-9]/gi, "-")}`;
            pre.append(code);
            const toggle = element("button", "source-toggle");
            toggle.type = "button";
            toggle.setAttribute("aria-controls", pre.id);
            figure.append(caption, pre, toggle);
            const made = { figure, rows, path, pre, toggle, open: false };
            toggle.addEventListener("click", () => {
                made.open = !made.open;
                windowAround(made, current);
            });
            figures.set(key, made);
        }
        return figures.get(key);
    }

    // "path:line" -> the quoted function that holds it, or null.
    const places = new Map();
    function placeOf(frame) {
        if (!places.has(frame)) {
            const found = /^(.*):(\d+)$/.exec(frame);
            const path = found?.[1];
            const line = Number(found?.[2]);
            const quoted = source.files[path]?.functions.find((fn) => fn.first <= line && line <= fn.last);
            places.set(frame, quoted ? { figure: figureOf(path, quoted), quoted, line } : null);
        }
        return places.get(frame);
    }
    // Before the first step, and where a step has no quoted frame: the
    // first function of the algorithm's header, where std::rotate begins.
    const method = (source.files[source.header]?.functions ?? []).slice(0, 1).map((quoted) => figureOf(source.header, quoted));

    let frames = [];
    let marked = [];
    let current = null;
    // The frame at index chosen (the innermost unless the learner chose
    // another): its function in the box, each frame's line in it marked, and
    // the box scrolled so that the frame's line stands in its middle.
    function choose(chosen) {
        const found = frames.map((frame) => ({ frame, place: placeOf(frame) }));
        const at = found[chosen]?.place;
        const shownFigures = at ? [at.figure] : method;
        if (shownFigures.length !== codeBox.children.length || shownFigures.some(({ figure }, index) => codeBox.children[index] !== figure)) {
            codeBox.replaceChildren(...shownFigures.map(({ figure }) => figure));
        }
        for (const { row, mark } of marked) {
            row.removeAttribute("aria-current");
            delete row.dataset.frame;
            row.classList.remove("chosen-frame");
            mark.hidden = true;
        }
        marked = [];
        current = null;
        found.forEach(({ frame, place }, index) => {
            if (place?.figure !== at?.figure) {
                return;
            }
            const { row, mark } = place.figure.rows.get(place.line);
            row.setAttribute("aria-current", "step");
            row.dataset.frame = frame;
            mark.textContent = ` \u25c0 line ${place.line}: this step, frame ${index + 1} of ${found.length}`;
            mark.hidden = false;
            if (index === chosen) {
                row.classList.add("chosen-frame");
                current = row;
            }
            marked.push({ row, mark });
        });
        for (const [index, item] of [...stack.children].entries()) {
            const button = item.firstElementChild;
            button.setAttribute("aria-pressed", String(index === chosen));
        }
        for (const figure of shownFigures) {
            windowAround(figure, current);
        }
    }

    // The lines in view: as many as the box holds (style.css gives it a
    // height of whole lines), around the chosen frame's line, the rest left
    // out rather than scrolled out of sight, so that no line is ever cut
    // at the box's edges; the figure's toggle shows the whole function.
    function windowAround(figure, current) {
        const rows = [...figure.rows.values()].map(({ row }) => row);
        for (const row of rows) {
            row.hidden = false;
        }
        figure.toggle.textContent = figure.open ? "Show the lines around the step" : `Show all ${rows.length} lines`;
        figure.toggle.setAttribute("aria-expanded", String(figure.open));
        figure.pre.classList.toggle("whole", figure.open);
        if (figure.open) {
            return;
        }
        const room = parseFloat(getComputedStyle(figure.pre).minHeight) || 0;
        const heights = rows.map((row) => row.offsetHeight);
        let [first, last] = [Math.max(0, rows.indexOf(current)), Math.max(0, rows.indexOf(current))];
        let used = heights[first] ?? 0;
        for (let grew = true; grew; ) {
            grew = false;
            if (first > 0 && used + heights[first - 1] <= room) {
                first -= 1;
                used += heights[first];
                grew = true;
            }
            if (last < rows.length - 1 && used + heights[last + 1] <= room) {
                last += 1;
                used += heights[last];
                grew = true;
            }
        }
        rows.forEach((row, index) => {
            row.hidden = index < first || index > last;
        });
    }

    function show(stepFrames, whyNoLines) {
        why.hidden = !whyNoLines;
        why.textContent = whyNoLines ? `This step's lines are not available here: ${whyNoLines}. ` +
            `The pane shows the source of ${source.library}'s std::rotate, with no line marked.` : "";
        frames = whyNoLines ? [] : (stepFrames ?? []);
        const same = stack.children.length === frames.length && frames.every((frame, index) => stack.children[index].dataset.frame === frame);
        if (!same) {
            stack.replaceChildren(...frames.map((frame, index) => {
                const item = element("li");
                item.dataset.frame = frame;
                const button = element("button", "call-frame");
                button.type = "button";
                const place = placeOf(frame);
                button.append(element("code", "frame-name", frameName(place, frame)), " ",
                    element("span", "frame-place", place ? `${place.figure.path.split("/").at(-1)}:${place.line}` : ""));
                button.addEventListener("click", () => choose(index));
                item.append(button);
                return item;
            }));
        }
        choose(frames.length - 1);
    }

    show(null, null);
    return { show, inView: () => (current ? [current] : []) };
}
