// The library's own source of the method that ran, as it was quoted at
// build time from the very headers the module was compiled with, beside the
// player, with the current step's lines marked.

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

// box: an element that the pane owns. source: a library's quoted source
// (libraries.js's source), parsed.
// show(frames, whyNoLines): frames is a step's frames, outermost first, each
// "path:line" as data-source has them, or null before the first step;
// whyNoLines says why a run has none, and is null when it has them.
export function sourcePane(box, source) {
    const id = `source-${source.library.replace(/[^a-z]/gi, "")}`;
    const heading = element("h4", "source-heading");
    heading.id = `${id}-heading`;
    heading.append(`${source.library}'s own source, from Debian's `, element("code", "", source.package.name),
        ` ${source.package.version}`);
    // The licence stands with the lines, whatever they are.
    const terms = element("p", "source-terms");
    terms.append("Quoted from the headers the module was compiled with, under ",
        element("code", "", source.spdx), ": ");
    source.licences.forEach((licence, index) => {
        const link = element("a", "", licence.title);
        link.href = licence.file;
        terms.append(index === 0 ? "" : ", ", link);
    });
    terms.append(".");
    const why = element("p", "source-why");
    why.hidden = true;
    const notices = element("div", "source-notices");
    const functionsBox = element("div", "source-functions");
    box.replaceChildren(heading, terms, why, notices, functionsBox);
    box.classList.add("source-pane");

    // Each function's figure and each file's notice, made the first time
    // they are shown and kept: show() runs at every step of Play. A function
    // shows its head line and the lines around the step's marks, and its
    // toggle unfolds the whole of it, so that the marks stand near the player
    // and no quoted line is out of reach.
    const figures = new Map();
    function figureOf(path, quoted) {
        const key = `${path}:${quoted.first}`;
        if (!figures.has(key)) {
            const figure = element("figure", "source-function");
            figure.dataset.path = path;
            const code = element("code");
            const pre = element("pre", "source-code");
            pre.id = `${id}-${key.replace(/[^a-z0-9]/gi, "-")}`;
            const toggle = element("button", "source-toggle");
            toggle.type = "button";
            toggle.setAttribute("aria-expanded", "false");
            toggle.setAttribute("aria-controls", pre.id);
            const caption = element("figcaption");
            caption.append(element("code", "", path), `, lines ${quoted.first} to ${quoted.last}: `,
                element("code", "", quoted.name), " ", toggle);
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
                rows.set(number, { row, mark });
            });
            // The head: the line that names the function, as a learner finds it.
            const named = quoted.lines.findIndex((text) => text.includes(`${quoted.name.split("::").at(-1)}(`));
            const made = {
                figure, rows, path, code, toggle, head: quoted.first + Math.max(named, 0), open: false, around: [], laid: null,
                length: quoted.lines.length,
            };
            toggle.addEventListener("click", () => {
                made.open = !made.open;
                lay(made);
            });
            pre.append(code);
            figure.append(caption, pre);
            figures.set(key, made);
            lay(made);
        }
        return figures.get(key);
    }
    // How many lines on each side of a marked line stay unfolded.
    const context = 1;
    function lay(one) {
        const laid = one.open ? "open" : one.around.join(" ");
        if (laid === one.laid) {
            return;
        }
        one.laid = laid;
        // The button says what it will do, and aria-expanded what it did.
        one.toggle.textContent = one.open ? "Fold it to the marked lines" : `Show the whole function, ${one.length} lines`;
        one.toggle.setAttribute("aria-expanded", String(one.open));
        const kept = (number) => one.open || number === one.head ||
            one.around.some((line) => Math.abs(line - number) <= context);
        const children = [];
        let folded = 0;
        const fold = () => {
            if (folded > 0) {
                children.push(element("span", "source-fold", `\u2026 ${folded} ${folded === 1 ? "line" : "lines"} \u2026`));
            }
            folded = 0;
        };
        for (const [number, { row }] of one.rows) {
            row.hidden = !kept(number);
            if (row.hidden) {
                folded += 1;
            } else {
                fold();
            }
            children.push(row);
        }
        fold();
        one.code.replaceChildren(...children);
    }
    const noticeBoxes = new Map();
    function noticeOf(path) {
        if (!noticeBoxes.has(path)) {
            const details = element("details", "source-notice");
            const summary = element("summary");
            summary.append("The notice of ", element("code", "", path));
            details.append(summary, element("pre", "", source.files[path].notice.join("\n")));
            noticeBoxes.set(path, details);
        }
        return noticeBoxes.get(path);
    }

    // "path:line" -> the quoted function that holds it, or null.
    const places = new Map();
    function placeOf(frame) {
        if (!places.has(frame)) {
            const found = /^(.*):(\d+)$/.exec(frame);
            const path = found?.[1];
            const line = Number(found?.[2]);
            const quoted = source.files[path]?.functions.find((fn) => fn.first <= line && line <= fn.last);
            places.set(frame, quoted ? { figure: figureOf(path, quoted), line } : null);
        }
        return places.get(frame);
    }
    const method = (source.files[source.header]?.functions ?? []).map((quoted) => figureOf(source.header, quoted));

    let shown = [];
    let marked = [];
    function show(frames, whyNoLines) {
        why.hidden = !whyNoLines;
        why.textContent = whyNoLines ? `This step's lines are not available here: ${whyNoLines}. ` +
            `The pane shows the source of ${source.library}'s std::rotate, with no line marked.` : "";
        const found = (whyNoLines ? null : frames)?.map(placeOf).filter((place) => place) ?? [];
        const wanted = found.length > 0 ? [...new Set(found.map((place) => place.figure))] : method;
        if (wanted.length !== shown.length || wanted.some((figure, index) => figure !== shown[index])) {
            functionsBox.replaceChildren(...wanted.map(({ figure }) => figure));
            notices.replaceChildren(...[...new Set(wanted.map(({ path }) => path))].map(noticeOf));
            shown = wanted;
        }
        for (const { row, mark } of marked) {
            row.removeAttribute("aria-current");
            mark.hidden = true;
        }
        marked = found.map((place, index) => {
            const { row, mark } = place.figure.rows.get(place.line);
            row.setAttribute("aria-current", "step");
            mark.textContent = ` \u25c0 line ${place.line}: this step, frame ${index + 1} of ${found.length}`;
            mark.hidden = false;
            return { row, mark };
        });
        for (const shownFigure of shown) {
            shownFigure.around = found.filter((place) => place.figure === shownFigure).map((place) => place.line);
            lay(shownFigure);
        }
    }

    show(null, null);
    return { show };
}
