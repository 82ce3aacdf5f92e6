// The explorer, wired together: the inputs from the address and the form,
// a run of each library's own std::rotate recorded in its module for them,
// what the page says of each, and the player, which plays the chosen
// library's run. page.js loads this once the
// program has run. Text from the query string or the inputs is only ever
// set as textContent.
import { costKeeper } from "./core/chart.js";
import { codePointsOf } from "./core/record.js";
import { drawCost } from "./cost_chart.js";
import { byId, idFor } from "./dom.js";
import { explorerInert } from "./explorer_inert.js";
import { libraries } from "./libraries.js";
import { announce, createPlayer, drawRun, idle, rowParts, rowStepLine } from "./player.js";
import { addressOf, limitText, messageBoxes, noMessages, rangeMessage, readQuery } from "./query.js";
import { fetchJson, loadLibrary, record, recordRun } from "./recording.js";
import { countSentence, doubtsOf, showFigures, showMethod, showResults, showSources, showSteps, showSummary } from "./run_view.js";
import { quoted, rightToLeft, sentence } from "./shown_text.js";
import { sourceFault, sourcePane } from "./source_pane.js";
import { plural } from "./core/words.js";
import { alertUser } from "./wasi_functions.js";

// Each message beside its field; what is new of them is said in the live
// region as well. The speed's box keeps what it says until the speed changes.
function showMessages(messages) {
    const said = [];
    for (const [field, id] of Object.entries(messageBoxes)) {
        if (field === "speed" && messages.speed.length === 0) {
            continue;
        }
        const text = messages[field].join(" ");
        const box = byId(id);
        if (text && text !== box.textContent) {
            said.push(text);
        }
        box.textContent = text;
    }
    return said;
}

function setMiddleField(middle, last) {
    const range = byId("middle");
    range.max = String(last);
    range.value = String(middle);
    range.setAttribute("aria-valuetext", `index ${middle}`);
    byId("middle-value").textContent = String(middle);
}


// The same run again, with the stack of each step taken, gives each of its
// steps the library's frames that made it, on the run that the player holds
// and on the list that shows it.
function addLines(run, explorer) {
    const lined = record(explorer, codePointsOf(run.characters), run.middle, run.container, run.element);
    if (lined.steps.length !== run.steps.length) {
        throw new Error(`the same run took ${lined.steps.length} steps with their lines and ${run.steps.length} without`);
    }
    run.steps.forEach((step, index) => {
        step.frames = lined.steps[index].frames;
    });
    run.linesUnavailable = lined.linesUnavailable;
    showSources(byId("steps"), run);
}

// Where a library's steps come without their lines, the page says why
// beside the player; they play all the same.
function linesNote(entries) {
    const missing = entries.filter(({ run }) => run.linesUnavailable);
    byId("lines-note").hidden = missing.length === 0;
    byId("lines-note").textContent = missing
        .map(
            ({ library, run }) =>
                `The lines of ${library.named}'s own source that made each of its steps are not available here: ${run.linesUnavailable}. Its steps play all the same.`
        )
        .join(" ");
}

// A row of the stepping view names its library and the method it took.
const runLabel = ({ library, run }) =>
    `${library.named}, by ${library.sentences.methodNames[run.method]?.(run) ?? `a method the page does not know (${run.method})`}`;

// The other libraries' rows, beside the chosen one's, stepped by the same
// controls: one per library that runs here, made once.
function otherRows(names) {
    const rows = new Map();
    for (const name of names) {
        const box = document.createElement("div");
        box.className = "run-row";
        box.dataset.library = name;
        const label = document.createElement("p");
        label.className = "run-label";
        const stage = document.createElement("div");
        stage.className = "stage";
        const cells = document.createElement("ol");
        cells.className = "cells";
        cells.setAttribute("aria-label", `${libraries[name].named}'s range, index by index`);
        const temporaryBox = document.createElement("div");
        temporaryBox.className = "temporary-box";
        const temporaryLabel = document.createElement("p");
        temporaryLabel.className = "temporary-label";
        temporaryLabel.id = idFor("temporary-label", name);
        const tmp = document.createElement("code");
        tmp.textContent = "tmp";
        temporaryLabel.append(tmp, ", the temporary");
        const temporary = document.createElement("ol");
        temporary.className = "cells temporary";
        temporary.setAttribute("aria-labelledby", temporaryLabel.id);
        temporaryBox.append(temporaryLabel, temporary);
        stage.append(cells, temporaryBox);
        const line = document.createElement("p");
        line.className = "run-step";
        box.append(label, stage, line);
        box.hidden = true;
        byId("other-rows").append(box);
        rows.set(name, { parts: rowParts(box), label, line, entry: null });
    }
    // entries: the other libraries' runs of the text in the player, once
    // recorded; until then (null) the rows keep the last and say they are
    // updating.
    return {
        load(chosenName, entries) {
            byId("other-rows").setAttribute("aria-busy", String(entries === null));
            for (const [name, row] of rows) {
                if (entries !== null) {
                    row.entry = entries.find((entry) => entry.name === name) ?? null;
                    if (row.entry) {
                        row.label.textContent = runLabel(row.entry);
                    }
                }
                row.parts.box.hidden = name === chosenName || row.entry === null;
            }
        },
        draw(position) {
            for (const row of rows.values()) {
                if (row.entry && !row.parts.box.hidden) {
                    drawRun(row.parts, row.entry.run, position);
                    rowStepLine(row.line, row.entry.run, position);
                }
            }
        },
    };
}

// Below the stepping view a switch between the libraries stands in for
// their rows side by side: it puts another library in the player at the
// same step.
function librarySwitch(names, choose) {
    const box = byId("library-switch");
    const buttons = names.map((name) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = libraries[name].named;
        button.dataset.library = name;
        button.addEventListener("click", () => choose(name));
        return button;
    });
    box.replaceChildren(...buttons);
    box.hidden = names.length < 2;
    return (chosenName) => {
        for (const button of buttons) {
            button.setAttribute("aria-pressed", String(button.dataset.library === chosenName));
        }
    };
}

// The chosen library's run, in the player's part of the page: what the
// first view shows of it.
function showChosen(chosen) {
    const { run } = chosen;
    byId("chosen-name").textContent = chosen.library.named;
    byId("chosen-row").dataset.library = chosen.name;
    byId("chosen-label").textContent = runLabel(chosen);
    sentence(byId("group-a"), quoted(run.characters.slice(0, run.middle).join("")));
    sentence(byId("group-b"), quoted(run.characters.slice(run.middle).join("")));
    byId("explorer-results").hidden = false;
    byId("rtl-note").hidden = !rightToLeft.test(run.characters.join(""));
}

// What stands below the player of the chosen library's run: its summary,
// method, every step, the counts and the results. A keystroke's frame leaves
// them for the frame after it, as it does the other libraries': 80 steps'
// items and the results' 130 cells were most of its style and layout.
function showChosenBelow(chosen) {
    const { run } = chosen;
    byId("explorer-error").replaceChildren(...doubtsOf(run, chosen.library));
    byId("method-name").textContent = chosen.library.named;
    showMethod(byId("method"), run, chosen.library);
    showSteps(byId("steps"), run, chosen.name);
    byId("steps").hidden = run.steps.length === 0;
    byId("steps-heading").hidden = run.steps.length === 0;
    showResults(run);
    byId("counts").textContent = countSentence(run, chosen.library);
    showSummary(byId("summary"), run, chosen.library);
}

// Below the chosen library's run, each other library's run of the same
// text in a section of its own, made once from the page's template, one per
// library that runs here; the section of the library in the player is
// hidden. boxes: the parts that a run fills, each busy until it is drawn.
function otherSections(names) {
    const template = byId("other-library").content.firstElementChild;
    const sections = new Map();
    for (const name of names) {
        const section = template.cloneNode(true);
        section.dataset.library = name;
        const part = (role) => section.querySelector(`.other-${role}`);
        const heading = part("heading");
        heading.id = idFor("other-heading", name);
        section.setAttribute("aria-labelledby", heading.id);
        part("name").textContent = libraries[name].named;
        const stepsHeading = part("steps-heading");
        stepsHeading.id = idFor("other-steps-heading", name);
        const steps = part("steps");
        steps.setAttribute("aria-labelledby", stepsHeading.id);
        section.hidden = true;
        byId("other-libraries").append(section);
        sections.set(name, { section, summary: part("summary"), method: part("method"), steps, stepsHeading });
    }
    return {
        boxes: [...sections.values()].flatMap(({ summary, method, steps }) => [summary, method, steps]),
        show(others) {
            for (const [name, parts] of sections) {
                const other = others.find((entry) => entry.name === name);
                parts.section.hidden = !other;
                if (other) {
                    showSummary(parts.summary, other.run, other.library);
                    showMethod(parts.method, other.run, other.library);
                    showSteps(parts.steps, other.run, other.name);
                    parts.steps.hidden = other.run.steps.length === 0;
                    parts.stepsHeading.hidden = other.run.steps.length === 0;
                }
            }
        },
    };
}

// The other libraries' runs beside the chosen one's, and what compares
// them all; with one library alone (the others' modules did not load), its
// own figures.
function showOthers([chosen, ...others], rows, sections) {
    const entries = [chosen, ...others];
    rows.load(chosen.name, others);
    byId("explorer-error").replaceChildren(...entries.flatMap((entry) => doubtsOf(entry.run, entry.library)));
    sections.show(others);
    const inOrder = Object.keys(libraries).flatMap((name) => entries.filter((entry) => entry.name === name));
    showFigures(byId("figures"), inOrder, chosen.run.characters.length);
    linesNote(entries);
}

// The lines of the chosen library's steps, the other libraries' runs and
// what stands below the first view (its steps, the figures of all, the
// cost chart and its table) are recorded and drawn after the frame that
// shows the player, so that a keystroke costs one frame; keystrokes that
// come faster than frames draw only the last text's. Until then, each box
// they fill says it is updating (aria-busy), so that none shows an earlier
// text's figures as the current ones; once drawn, or once drawing failed,
// none does. others: the other libraries' boxes, beside these. next: a
// list of parts, each drawn whether or not one before it failed; onError is
// told of each that did.
const belowBoxes = [
    "summary",
    "method",
    "steps",
    "source-panes",
    "explorer-error",
    "counts",
    "figures",
    "cost",
    "before",
    "after",
    "returned",
    "restored",
    "copied",
    "subrange",
];
function drawnLater(others, onError) {
    const boxes = [...belowBoxes.map(byId), ...others];
    let work = null;
    return (next) => {
        for (const box of boxes) {
            box.setAttribute("aria-busy", "true");
        }
        const waiting = work !== null;
        work = next;
        if (waiting) {
            return;
        }
        const drawNow = () => {
            const parts = work;
            if (parts === null) {
                return;
            }
            work = null;
            for (const [what, draw] of parts) {
                try {
                    draw();
                } catch (error) {
                    onError(what, error);
                }
            }
            for (const box of boxes) {
                box.setAttribute("aria-busy", "false");
            }
        };
        // A tab out of sight has no frames: there a timer draws it.
        requestAnimationFrame(() => setTimeout(drawNow, 0));
        setTimeout(drawNow, 100);
    };
}

// Each library's quoted source beside the player, in a box of its own that
// is shown while the library is in the player; the source files come once,
// and each names its library's Debian package and version, which the page
// says beside the figures.
function sourcePanes(names) {
    const panes = new Map();
    const versions = new Map();
    function sayVersions() {
        const named = Object.entries(libraries)
            .filter(([name]) => versions.has(name))
            .map(([name, library]) => `${library.named} is Debian's ${versions.get(name).name} ${versions.get(name).version}`);
        byId("versions").hidden = named.length === 0;
        byId("versions").textContent = named.length === 0 ? "" : `The libraries recorded here: ${named.join("; ")}.`;
    }
    for (const name of names) {
        const box = document.createElement("div");
        box.dataset.library = name;
        box.hidden = true;
        byId("source-panes").append(box);
        const entry = { box, pane: null, wanted: [null, null] };
        panes.set(name, entry);
        // The pane is this library's alone: a file that does not come, or
        // cannot be used, costs only the pane, which says so.
        const cannotShow = (error) => {
            entry.pane = null;
            const line = document.createElement("p");
            line.className = "note";
            line.textContent = `The source of ${libraries[name].named}'s std::rotate cannot be shown here: ${error.message}. Its steps play all the same.`;
            box.replaceChildren(line);
        };
        entry.cannotShow = cannotShow;
        fetchJson(libraries[name].source, "a quoted source", sourceFault)
            .then((source) => {
                entry.pane = sourcePane(box, source);
                entry.pane.show(...entry.wanted);
                versions.set(name, source.package);
                sayVersions();
            })
            .catch(cannotShow);
    }
    // The chosen library's pane, at the player's place, and what of it a
    // step shows with its cells: the box that holds the marked line.
    return {
        show(name, frames, whyNoLines) {
            for (const [other, { box }] of panes) {
                box.hidden = other !== name;
            }
            const entry = panes.get(name);
            entry.wanted = [frames, whyNoLines];
            try {
                entry.pane?.show(frames, whyNoLines);
            } catch (error) {
                entry.cannotShow(error);
            }
        },
        inView(name) {
            return panes.get(name)?.pane?.inView() ?? [];
        },
    };
}

// Each library's module is loaded on its own: one that does not load costs
// only that library, which the note beside the library field names, with
// why; the other runs alone. Only with none of them does the explorer stop.
async function loadLibraries() {
    const names = Object.keys(libraries);
    const loaded = await Promise.allSettled(names.map((name) => loadLibrary(name)));
    const explorers = {};
    const missing = [];
    loaded.forEach((result, index) => {
        if (result.status === "fulfilled") {
            explorers[names[index]] = result.value;
        } else {
            missing.push({ name: names[index], why: result.reason?.message ?? String(result.reason) });
        }
    });
    const running = Object.keys(explorers);
    if (running.length > 0 && missing.length > 0) {
        for (const option of byId("library").options) {
            option.disabled = !running.includes(option.value);
        }
        const note = byId("library-note");
        note.textContent = missing
            .map(({ name, why }) => `${libraries[name].named}'s part of the explorer cannot run here: ${why}.`)
            .concat(`The explorer shows ${running.map((name) => libraries[name].named).join(" and ")} alone.`)
            .join(" ");
        note.hidden = false;
    }
    return { explorers, running, missing };
}

export async function startExplorer() {
    const { explorers, running, missing } = await loadLibraries();
    if (running.length === 0) {
        explorerInert(new Error(missing.map(({ why }) => why).join("; ")));
        return;
    }
    const capacity = Math.min(...Object.values(explorers).map((explorer) => explorer.capacity));
    const showSource = sourcePanes(running);
    const rows = otherRows(running);
    const sections = otherSections(running);
    const player = createPlayer({
        onStep: (step, run, position) => {
            showSource.show(inputs.library, step?.frames ?? null, run.linesUnavailable);
            rows.draw(position);
        },
        alsoInView: () => showSource.inView(inputs.library),
    });
    const switched = librarySwitch(running, (name) => {
        byId("library").value = name;
        fromFields(noMessages(), "step");
    });
    let inputs = null;
    const costOf = costKeeper(explorers);
    const later = drawnLater(sections.boxes, (what, error) => alertUser(`The explorer could not draw ${what}: ${error.message}`));
    byId("text-note").textContent = `Up to ${capacity} code points, one element each.`;

    // then: what to do once the rest is drawn, as well. keystroke: the
    // chosen library's run below the player is drawn a frame later too
    // (on the page's first run, with no frame to keep, it is drawn at once).
    function show(next, messages, then = () => {}, keystroke = false) {
        player.pause();
        inputs = next;
        const last = inputs.characters.length;
        setMiddleField(inputs.middle, last);
        const empty = rangeMessage(last);
        if (empty) {
            messages.text.push(empty);
        }
        const said = showMessages(messages);
        const shown = inputs;
        const entry = (name, options) => ({ name, library: libraries[name], run: recordRun(explorers[name], shown, options) });
        // A stack taken at every step is most of a recording's time, so the
        // keystroke's run takes none: its steps' lines follow a frame later,
        // and until then the source pane marks no line.
        const chosen = entry(shown.library, { lines: false });
        chosen.run.linesUnavailable = null;
        showChosen(chosen);
        switched(shown.library);
        rows.load(shown.library, null);
        if (!keystroke) {
            showChosenBelow(chosen);
        }
        player.load(chosen.run);
        later([
            ...(keystroke ? [["its steps", () => showChosenBelow(chosen)]] : []),
            [
                "the lines of its steps",
                () => {
                    try {
                        addLines(chosen.run, explorers[shown.library]);
                    } catch (error) {
                        chosen.run.linesUnavailable = `they could not be recorded (${error.message})`;
                        throw error;
                    } finally {
                        player.linesCame();
                    }
                },
            ],
            [
                "the other libraries' runs and the figures",
                () => {
                    showOthers([chosen, ...running.filter((name) => name !== shown.library).map((name) => entry(name))], rows, sections);
                    rows.draw(player.position);
                },
            ],
            [
                "the cost chart",
                () => {
                    // The chart's runs are made again only for another text, container or element.
                    drawCost(byId("cost"), { length: last, middle: shown.middle, container: shown.container, element: shown.element, libraries: costOf(running, shown) });
                },
            ],
            ["the address", then],
        ]);
        // The last run's step, if the region still holds it, is gone.
        announce(said.join(" "));
    }

    // The address follows the inputs, so that a link shows what is on screen.
    const remember = () => history.replaceState(null, "", addressOf({ ...inputs, speed: player.speed }));

    function start(query) {
        const { messages, chosenMiddle, speed, ...read } = readQuery(query, byId("text").value, capacity);
        // A library that cannot run here: the note beside the field says why.
        if (!running.includes(read.library)) {
            read.library = running[0];
        }
        player.setSpeed(speed);
        byId("text").value = read.characters.join("");
        byId("middle").dataset.chosen = String(chosenMiddle);
        byId("container").value = read.container;
        byId("element").value = read.element;
        byId("library").value = read.library;
        byId("speed").value = speed;
        // An address that named inputs names them as the page shows them,
        // corrected where it had to be; a bare address stays bare.
        show(read, messages, query.size === 0 ? undefined : () => remember());
    }

    // After the learner changes a field: the slider keeps its place where it
    // can and follows the text's end where it cannot, silently, since the
    // learner chose no number beyond it. Another container or element keeps
    // the player as far through the new steps as it was through the old,
    // playing on if it played; the library switch keeps the very step,
    // as far as the new run goes (keepPlace "step").
    function fromFields(messages = noMessages(), keepPlace = false) {
        const characters = Array.from(byId("text").value).slice(0, capacity);
        const wanted = Number(byId("middle").dataset.chosen ?? byId("middle").value);
        const was = { position: player.position, total: player.total, playing: player.playing };
        show(
            {
                characters,
                middle: Math.min(wanted, characters.length),
                container: byId("container").value,
                element: byId("element").value,
                library: byId("library").value,
            },
            messages,
            // The address, a frame later with the rest: history.replaceState
            // takes some milliseconds of a keystroke's frame.
            () => remember(),
            true
        );
        if (keepPlace && was.position > 0) {
            const total = player.total;
            if (keepPlace === "step") {
                player.go(was.position, false);
                announce(player.where());
                if (was.playing && player.position < total) {
                    player.play();
                }
                return;
            }
            player.go(was.total === 0 ? 0 : Math.round((was.position / was.total) * total), false);
            announce(
                total === 0 ? "This run takes no step." : `The player kept its place, as far through the ${plural(total, "step")} as before. ${player.where()}`
            );
            if (was.playing && player.position < total) {
                player.play();
            }
        }
    }

    const guarded = (action) => (event) => {
        try {
            action(event);
        } catch (error) {
            alertUser(`The explorer failed: ${error.message}`);
        }
    };
    guarded(() => start(new URLSearchParams(window.location.search)))();
    // While an input method composes a character, the field is left alone;
    // the limit applies once the character is made.
    byId("text").addEventListener(
        "input",
        guarded((event) => fromFields(event.isComposing ? noMessages() : limitText(byId("text"), capacity)))
    );
    byId("text").addEventListener("compositionend", guarded(() => fromFields(limitText(byId("text"), capacity))));
    byId("middle").addEventListener(
        "input",
        guarded(() => {
            byId("middle").dataset.chosen = byId("middle").value;
            fromFields();
        })
    );
    for (const id of ["library", "container", "element"]) {
        byId(id).addEventListener("change", guarded(() => fromFields(noMessages(), true)));
    }
    byId("speed").addEventListener(
        "change",
        guarded(() => {
            player.setSpeed(byId("speed").value);
            byId("speed-message").textContent = "";
            remember();
        })
    );
    byId("explorer").addEventListener("submit", (event) => event.preventDefault());
    // A control that can do nothing where the player stands does nothing.
    const control = (id, action) =>
        byId(id).addEventListener(
            "click",
            guarded(() => {
                if (!idle(byId(id))) {
                    action();
                }
            })
        );
    control("first-step", () => (player.pause(), player.go(0)));
    control("previous-step", () => (player.pause(), player.go(player.position - 1)));
    control("next-step", () => (player.pause(), player.go(player.position + 1)));
    control("last-step", () => (player.pause(), player.go(Infinity)));
    control("play", () => player.toggle());
    // The slider's own value text says where it stands.
    byId("step").addEventListener("input", guarded(() => (player.pause(), player.go(Number(byId("step").value), false))));
}
