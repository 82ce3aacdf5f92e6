// The cells that show a range, one per code point, with its index, the
// group its element came from and a mark of what a step did to it.
import { visibleName } from "./shown_text.js";


// Texts at least this long get smaller cells, without the words under
// them, so that 64 of them and the player's controls fit a phone's screen
// together; the outlines and the step line still say what a step did.
export const compactFrom = 17;

const groupWords = { "group-a": "from [first, middle)", "group-b": "from [middle, last)" };

// One cell per code point, made once for each run and changed in place as
// the player moves, so that a step changes only what it changes and its
// transition can run. Each cell shows the group its element came from by
// colour and by shape, and says it in words to a screen reader.
function makeCell() {
    const cell = document.createElement("li");
    cell.className = "cell";
    for (const name of ["character", "index", "mark"]) {
        const part = document.createElement("span");
        part.className = name;
        part.setAttribute("aria-hidden", "true");
        cell.append(part);
    }
    const spoken = document.createElement("span");
    spoken.className = "visually-hidden";
    cell.append(spoken);
    return cell;
}

export function cellsFor(box, count) {
    while (box.children.length > count) {
        box.lastElementChild.remove();
    }
    while (box.children.length < count) {
        box.append(makeCell());
    }
    return box.children;
}

function setText(element, text) {
    if (element.textContent !== text) {
        element.textContent = text;
    }
}

// A mark is "written", "swapped" or "from here" on the player's cells, and
// first, middle, last or result before and after; index is "" for the
// temporary, whose label stands outside its cell.
export function setCell(cell, { character, index, mark = "", group = "", pastEnd = false }) {
    const [characterBox, indexBox, markBox, spoken] = cell.children;
    const name = character === "" ? null : visibleName(character);
    setText(characterBox, name === null ? character : name === "space" ? "" : name.replace(/^U\+/, ""));
    characterBox.classList.toggle("named", name !== null && name !== "space");
    characterBox.classList.toggle("space", name === "space");
    setText(indexBox, index);
    if (index !== "" && cell.dataset.index !== index) {
        cell.dataset.index = index;
    }
    setText(markBox, mark);
    const kind = mark === "from here" ? "source" : mark === "written" || mark === "swapped" ? "target" : "";
    const className = ["cell", group, kind, pastEnd ? "past-end" : ""].filter(Boolean).join(" ");
    if (cell.className !== className) {
        cell.className = className;
    }
    const what = pastEnd ? "one past the end" : character === "" ? "empty" : (name ?? character);
    setText(
        spoken,
        `${index === "" ? "" : `index ${index}: `}${what}${group ? `, ${groupWords[group]}` : ""}${mark ? `, ${mark}` : ""}`
    );
}

export function showCells(box, characters, marks, groups) {
    const cells = cellsFor(box, characters.length + 1);
    characters.forEach((character, index) =>
        setCell(cells[index], { character, index: String(index), mark: marks.get(index) ?? "", group: groups[index] })
    );
    setCell(cells[characters.length], {
        character: "",
        index: String(characters.length),
        mark: marks.get(characters.length) ?? "",
        pastEnd: true,
    });
    box.classList.toggle("compact", characters.length >= compactFrom);
}

export function marksFor(pairs) {
    const marks = new Map();
    for (const [index, name] of pairs) {
        marks.set(index, marks.has(index) ? `${marks.get(index)}, ${name}` : name);
    }
    return marks;
}

export const groupOf = (origin, middle) => (origin === null ? "" : origin < middle ? "group-a" : "group-b");

// Where each cell's element came from after each step, so that the cells
// keep their group's colour as they move: { cells, temporary } per step.
export function originsOf(steps, length) {
    let origins = Array.from({ length }, (_, index) => index);
    let temporary = null;
    return steps.map((step) => {
        origins = origins.slice();
        if (step.kind === 0) {
            origins[step.target] = origins[step.source];
        } else if (step.kind === 1) {
            origins[step.target] = temporary;
        } else if (step.kind === 2) {
            temporary = origins[step.source];
        } else if (step.kind === 3) {
            [origins[step.target], origins[step.source]] = [origins[step.source], origins[step.target]];
        }
        return { cells: origins, temporary };
    });
}
