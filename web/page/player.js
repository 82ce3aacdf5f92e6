// The player: a run's steps one at a time on the cells, with First,
// Previous, Play, Next and Last, a slider, a speed, and the one live region
// that says what a step did and the state it left.
import { cellsFor, compactFrom, setCell } from "./cells.js";
import { frameAt, usesTemporary } from "./core/marks.js";
import { placeLine, placeWords, rowLine } from "./core/step_line.js";
import { byId } from "./dom.js";
import { defaultSpeed } from "./query.js";
import { nodesOf } from "./shown_text.js";

// The one live region: what a step did and the state it left, a
// correction, or where the player stopped; never a tick of Play.
export function announce(text) {
    byId("announcer").textContent = text;
}

// The controls that would do nothing at a place, switched off. One that
// has the focus keeps it: it says it can do nothing (aria-disabled) and is
// switched off once the focus leaves it, so that a press of Enter more on
// Next at the end does nothing, where focus moved to Previous before and
// the next press stepped back.
const stepButtons = [
    ["first-step", (at) => at === 0],
    ["previous-step", (at) => at === 0],
    ["next-step", (at, total) => at === total],
    ["last-step", (at, total) => at === total],
    ["play", (at, total) => total === 0],
];

// Whether a control of the player can do nothing where it stands.
export const idle = (control) => control.getAttribute("aria-disabled") === "true";

// The parts of a library's row in the stepping view: its range and its
// temporary, each cell of them with data-index.
export function rowParts(box) {
    return {
        box,
        stage: box.querySelector(".stage > .cells"),
        temporaryBox: box.querySelector(".temporary-box"),
        temporary: box.querySelector(".temporary"),
    };
}

// One library's run where the player stands (core/marks.js's frameAt): the
// cells, what the step marks on them, and the temporary.
export function drawRun(row, run, position) {
    const frame = frameAt(run, position);
    const compact = run.characters.length >= compactFrom;
    row.stage.classList.toggle("compact", compact);
    row.temporary.classList.toggle("compact", compact);
    row.temporaryBox.hidden = !usesTemporary(run.steps);
    const cells = cellsFor(row.stage, frame.cells.length);
    frame.cells.forEach((shown, index) => setCell(cells[index], shown));
    if (!row.temporaryBox.hidden) {
        setCell(cellsFor(row.temporary, 1)[0], frame.temporary);
    }
}

// What an other library's row says of its run at the player's place.
export function rowStepLine(line, run, position) {
    line.replaceChildren(...nodesOf(rowLine(run, position)));
}

// The player's controls stay on screen on a phone (style.css): what a step
// brings into view has to stand above them, where they are stuck to the
// bottom of the screen or stand in their own place, below what they move.
// Null where they do not stay on screen.
function controlsTop() {
    const bar = byId("player").querySelector(".player-bar");
    return getComputedStyle(bar).position === "sticky" ? bar.getBoundingClientRect().top : null;
}

// Brings into view what a step must show together, with one scroll: the
// first of the lists of elements whole, then each later one as well where
// it still fits. Nothing moves when all of them are in view already, so
// that Next stays under the pointer that pressed it.
function keepInView(lists) {
    // A part of a pixel out is rounding, not out of view; what has to move
    // moves with some room to spare.
    const [slack, margin] = [1, 8];
    const limit = controlsTop() ?? innerHeight;
    let span = null;
    for (const elements of lists) {
        const rects = elements.map((element) => element.getBoundingClientRect()).filter((rect) => rect.height > 0);
        if (rects.length === 0) {
            continue;
        }
        const next = {
            top: Math.min(...rects.map((rect) => rect.top), span?.top ?? Infinity),
            bottom: Math.max(...rects.map((rect) => rect.bottom), span?.bottom ?? -Infinity),
        };
        if (span !== null && next.bottom - next.top > limit) {
            break;
        }
        span = next;
    }
    if (span === null) {
        return;
    }
    let by = 0;
    if (span.top < -slack) {
        by = span.top - margin;
    } else if (span.bottom > limit + slack) {
        by = Math.min(span.bottom - limit + margin, span.top);
    }
    if (by !== 0) {
        scrollBy({ top: by, behavior: "instant" });
    }
}

// run: as recording.js's record() gives it, with its characters, middle
// and origins (cells.js's originsOf). onStep(step, run, position) is called
// at each place the player shows, with null before the first step.
// alsoInView() names what is to be seen with a step's cells.
export function createPlayer({ onStep = () => {}, alsoInView = () => [] } = {}) {
    const chosenRow = rowParts(byId("chosen-row"));
    for (const [id] of stepButtons) {
        byId(id).addEventListener("blur", (event) => {
            event.target.disabled = idle(event.target);
        });
    }
    let run = null;
    // Position 0 is before the first step, position k right after step k.
    let position = 0;
    let timer = null;
    let speed = defaultSpeed;

    // Where the player stands, in words: the step, its values, and the
    // state it left.
    const where = () => placeWords(run, position);

    function drawCells() {
        drawRun(chosenRow, run, position);
    }

    // What a step shows together: the cells it changed and the temporary,
    // then what alsoInView names (the source's marked line), and where the
    // controls do not stay on screen by themselves, the whole view.
    function wanted() {
        const changed = [...chosenRow.stage.querySelectorAll(".target, .source")];
        const temporary = chosenRow.temporaryBox.hidden ? [] : [...chosenRow.temporary.children];
        if (controlsTop() !== null) {
            // On a phone a long text's cells take the screen: the marked
            // line, below them, is left to the learner to scroll to.
            return run.characters.length >= compactFrom ? [[...changed, ...temporary]] : [[...changed, ...temporary], alsoInView()];
        }
        return [[...changed, ...temporary], alsoInView(), [byId("player")]];
    }

    // The list of steps may be an earlier run's for a frame after a
    // keystroke: it is marked again once it is this run's (linesCame).
    function markListed() {
        const list = byId("steps");
        list.querySelector("[aria-current]")?.removeAttribute("aria-current");
        if (position > 0 && list.children.length === run.steps.length) {
            list.children[position - 1].setAttribute("aria-current", "step");
        }
    }

    function drawControls() {
        const total = run.steps.length;
        byId("step-line").replaceChildren(...nodesOf(placeLine(run, position)));
        const slider = byId("step");
        slider.value = String(position);
        slider.setAttribute("aria-valuetext", where());
        markListed();
        for (const [id, isIdle] of stepButtons) {
            const button = byId(id);
            const off = isIdle(position, total);
            button.setAttribute("aria-disabled", String(off));
            button.disabled = off && button !== document.activeElement;
        }
        // With no step the slider and the speed have nothing to move through.
        slider.disabled = total === 0;
        byId("speed").disabled = total === 0;
    }

    function stepHere() {
        return position > 0 ? run.steps[position - 1] : null;
    }

    function draw() {
        const step = stepHere();
        drawCells();
        drawControls(step);
        onStep(step, run, position);
    }

    // say: whether the live region says where the player now stands; a
    // move it does not say (the slider's, which says it in its value text,
    // or a tick of Play) leaves it empty, not holding an earlier step.
    function go(to, say = true) {
        position = Math.max(0, Math.min(to, run.steps.length));
        // From the first use of the player on, its controls stay on screen
        // on a phone.
        byId("player").classList.add("stepping");
        draw();
        keepInView(wanted());
        announce(say ? where() : "");
    }

    function pause() {
        if (timer !== null) {
            clearInterval(timer);
            timer = null;
        }
        byId("play").textContent = "Play";
    }

    function tick() {
        go(position + 1, false);
        if (position >= run.steps.length) {
            pause();
            announce(`Played to the end. ${where()}`);
        }
    }

    function play() {
        if (position >= run.steps.length) {
            go(0, false);
        }
        byId("play").textContent = "Pause";
        timer = setInterval(tick, 1000 / Number(speed));
    }

    return {
        get position() {
            return position;
        },
        get total() {
            return run?.steps.length ?? 0;
        },
        get playing() {
            return timer !== null;
        },
        get speed() {
            return speed;
        },
        where,
        go,
        play,
        // The run's steps are listed, with their lines, after it was
        // loaded: the list's item and onStep again for the place the player
        // stands.
        linesCame() {
            markListed();
            onStep(stepHere(), run, position);
        },
        pause,
        // A new run, from before its first step.
        load(next) {
            pause();
            run = next;
            position = 0;
            const compact = run.characters.length >= compactFrom;
            byId("step").max = String(run.steps.length);
            byId("step").value = "0";
            byId("player").classList.toggle("compact", compact);
            byId("player").classList.remove("stepping");
            draw();
        },
        toggle() {
            if (run.steps.length === 0) {
                return;
            }
            if (timer === null) {
                play();
            } else {
                pause();
                announce(`Paused. ${where()}`);
            }
        },
        setSpeed(chosen) {
            speed = chosen;
            if (timer !== null) {
                clearInterval(timer);
                timer = setInterval(tick, 1000 / Number(speed));
            }
        },
    };
}
