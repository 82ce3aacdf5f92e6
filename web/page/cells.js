// The cells that show a range, one per code point, with its index, the
// group its element came from and a mark of what a step did to it.
import { cellShown } from "./core/marks.js";
import { setText } from "./dom.js";

// Where the cells' marks and groups come from, for the page's other views.
export { groupOf, marksFor, originsOf } from "./core/marks.js";

// Texts at least this long get smaller cells, without the words under
// them, so that 64 of them and the player's controls fit a phone's screen
// together; the outlines and the step line still say what a step did.
export const compactFrom = 17;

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


// A cell as core/marks.js's cellShown() gives it.
export function setCell(cell, given) {
    const [characterBox, indexBox, markBox, spoken] = cell.children;
    const shown = cellShown(given);
    setText(characterBox, shown.character);
    characterBox.classList.toggle("named", shown.named);
    characterBox.classList.toggle("space", shown.space);
    setText(indexBox, shown.index);
    if (shown.index !== "" && cell.dataset.index !== shown.index) {
        cell.dataset.index = shown.index;
    }
    setText(markBox, shown.mark);
    if (cell.className !== shown.className) {
        cell.className = shown.className;
    }
    setText(spoken, shown.spoken);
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
