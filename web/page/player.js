// The player: a run's steps one at a time on the cells, with First,
// Previous, Play, Next and Last, a slider, a speed, and the one live region
// that says what a step did and the state it left.
import { cellsFor, compactFrom, setCell } from "./cells.js";
import { frameAt, usesTemporary } from "./core/marks.js";
import { placeLine, placeWords } from "./core/step_line.js";
import { byId } from "./dom.js";
import { defaultSpeed } from "./query.js";
import { nodesOf } from "./shown_text.js";

// The one live region: what a step did and the state it left, a
// correction, or where the player stopped; never a tick of Play.
export function announce(text) {
    byId("announcer").textContent = text;
}

// The controls that would do nothing at a place: where focus goes when the
// control that has it is switched off.
const stepButtons = [
    ["first-step", (at) => at === 0, "last-step"],
    ["previous-step", (at) => at === 0, "next-step"],
    ["next-step", (at, total) => at === total, "previous-step"],
    ["last-step", (at, total) => at === total, "first-step"],
];

// run: as recording.js's record() gives it, with its characters, middle
// and origins (cells.js's originsOf). onStep(step, run) is called at each
// place the player shows, with null before the first step.
export function createPlayer({ onStep = () => {} } = {}) {
    let run = null;
    // Position 0 is before the first step, position k right after step k.
    let position = 0;
    let timer = null;
    let speed = defaultSpeed;

    // Where the player stands, in words: the step, its values, and the
    // state it left.
    const where = () => placeWords(run, position);

    function drawCells() {
        const frame = frameAt(run, position);
        const cells = cellsFor(byId("stage"), frame.cells.length);
        frame.cells.forEach((shown, index) => setCell(cells[index], shown));
        // The temporary, a cell of its own apart from the range.
        if (!byId("temporary-box").hidden) {
            setCell(cellsFor(byId("temporary"), 1)[0], frame.temporary);
        }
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
        const focused = document.activeElement;
        for (const [id, idle] of stepButtons) {
            byId(id).disabled = idle(position, total);
        }
        byId("play").disabled = total === 0;
        if (focused?.disabled) {
            const instead = stepButtons.find(([id]) => id === focused.id)?.[2];
            (instead && !byId(instead).disabled ? byId(instead) : slider).focus();
        }
    }

    function stepHere() {
        return position > 0 ? run.steps[position - 1] : null;
    }

    function draw() {
        drawCells();
        drawControls();
        onStep(stepHere(), run);
    }

    function go(to, say = true) {
        position = Math.max(0, Math.min(to, run.steps.length));
        draw();
        // The cells a step wrote or read, on screen: on a phone the range of
        // a long text is taller than the screen, and the temporary, below
        // it, is all that a move into the temporary changes.
        const marked = byId("player").querySelectorAll("#stage .target, #stage .source, #temporary .target, #temporary .source");
        // From the first use of the player on, a long text's controls stay
        // on screen.
        byId("player").classList.add("stepping");
        if (marked.length > 0) {
            const bar = document.querySelector("#player.compact .player-bar");
            byId("player").style.setProperty("--covered", bar ? `${bar.offsetHeight}px` : "0px");
            marked[marked.length - 1].scrollIntoView({ block: "nearest" });
            marked[0].scrollIntoView({ block: "nearest" });
        }
        if (say) {
            announce(where());
        }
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
            onStep(stepHere(), run);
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
            byId("stage").classList.toggle("compact", compact);
            byId("temporary").classList.toggle("compact", compact);
            byId("temporary-box").hidden = !usesTemporary(run.steps);
            draw();
        },
        toggle() {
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
