// The explorer, wired together: the inputs from the address and the form,
// a run of the library's own std::rotate recorded in its module for them,
// what the page says of it, and the player. page.js loads this once the
// program has run. Text from the query string or the inputs is only ever
// set as textContent.
import { originsOf } from "./cells.js";
import { libraries } from "./libraries.js";
import { alertUser, explorerInert, fetchWasm } from "./page.js";
import { announce, createPlayer } from "./player.js";
import { addressOf, limitText, messageBoxes, noMessages, readQuery } from "./query.js";
import { loadLibrary, record } from "./recording.js";
import { countSentence, showDoubts, showMethod, showResults, showSteps, showSummary } from "./run_view.js";
import { quoted, rightToLeft, sentence } from "./shown_text.js";
import { sourceFiles, sourcePane } from "./source_pane.js";
import { plural } from "./words.js";

const byId = (id) => document.getElementById(id);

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

// A run of one library for the inputs, with what the player needs.
function recordRun(explorer, { characters, middle, container, element }) {
    const codePoints = characters.map((character) => character.codePointAt(0));
    const run = record(explorer, codePoints, middle, container, element);
    Object.assign(run, { characters, middle, container, element });
    run.origins = originsOf(run.steps, characters.length);
    return run;
}

function showRun(run, library) {
    showDoubts(byId("explorer-error"), run, library);
    showMethod(byId("method"), run, library);
    sentence(byId("group-a"), quoted(run.characters.slice(0, run.middle).join("")));
    sentence(byId("group-b"), quoted(run.characters.slice(run.middle).join("")));
    showSteps(byId("steps"), run);
    byId("steps").hidden = run.steps.length === 0;
    byId("steps-heading").hidden = run.steps.length === 0;
    showResults(run);
    byId("counts").textContent = countSentence(run);
    showSummary(byId("summary"), run, library);
    byId("explorer-results").hidden = false;
    byId("rtl-note").hidden = !rightToLeft.test(run.characters.join(""));
}

export async function startExplorer() {
    let explorer;
    try {
        explorer = await loadLibrary("libc++");
    } catch (error) {
        explorerInert(error);
        return;
    }
    const library = libraries["libc++"];
    const capacity = explorer.capacity;
    // The library's own source arrives after the first run, which does not
    // wait for it; the pane then shows where the player stands.
    let pane = null;
    let shown = { step: null, run: null };
    const showSource = (step, run) => {
        shown = { step, run };
        pane?.show(step?.frames ?? null, run.linesUnavailable ?? null);
    };
    fetchWasm(sourceFiles["libc++"])
        .then((body) => {
            pane = sourcePane(byId("source-pane"), JSON.parse(new TextDecoder().decode(body)));
            if (shown.run) {
                showSource(shown.step, shown.run);
            }
        })
        .catch((error) => {
            byId("source-pane").textContent = `libc++'s source is not shown: ${error.message}.`;
        });
    const player = createPlayer({ onStep: showSource });
    let inputs = null;
    byId("text-note").textContent = `Up to ${capacity} code points, one element each.`;

    function show(next, messages) {
        player.pause();
        inputs = next;
        const last = inputs.characters.length;
        setMiddleField(inputs.middle, last);
        if (last === 0) {
            messages.text.push("The range is empty: first, middle and last are one position, and std::rotate does nothing.");
        }
        const said = showMessages(messages);
        const run = recordRun(explorer, inputs);
        showRun(run, library);
        player.load(run);
        if (said.length > 0) {
            announce(said.join(" "));
        }
    }

    // The address follows the inputs, so that a link shows what is on screen.
    const remember = () => history.replaceState(null, "", addressOf({ ...inputs, speed: player.speed }));

    function start(query) {
        const { messages, chosenMiddle, speed, ...read } = readQuery(query, byId("text").value, capacity);
        player.setSpeed(speed);
        byId("text").value = read.characters.join("");
        byId("middle").dataset.chosen = String(chosenMiddle);
        byId("container").value = read.container;
        byId("element").value = read.element;
        byId("speed").value = speed;
        show(read, messages);
    }

    // After the learner changes a field: the slider keeps its place where it
    // can and follows the text's end where it cannot, silently, since the
    // learner chose no number beyond it. Another container or element keeps
    // the player as far through the new steps as it was through the old,
    // playing on if it played.
    function fromFields(messages = noMessages(), keepPlace = false) {
        const characters = Array.from(byId("text").value).slice(0, capacity);
        const wanted = Number(byId("middle").dataset.chosen ?? byId("middle").value);
        const was = { position: player.position, total: player.total, playing: player.playing };
        show(
            { characters, middle: Math.min(wanted, characters.length), container: byId("container").value, element: byId("element").value },
            messages
        );
        if (keepPlace && was.position > 0) {
            const total = player.total;
            player.go(was.total === 0 ? 0 : Math.round((was.position / was.total) * total), false);
            announce(
                total === 0 ? "This run takes no step." : `The player kept its place, as far through the ${plural(total, "step")} as before. ${player.where()}`
            );
            if (was.playing && player.position < total) {
                player.play();
            }
        }
        remember();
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
    for (const id of ["container", "element"]) {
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
    byId("first-step").addEventListener("click", guarded(() => (player.pause(), player.go(0))));
    byId("previous-step").addEventListener("click", guarded(() => (player.pause(), player.go(player.position - 1))));
    byId("next-step").addEventListener("click", guarded(() => (player.pause(), player.go(player.position + 1))));
    byId("last-step").addEventListener("click", guarded(() => (player.pause(), player.go(Infinity))));
    byId("play").addEventListener("click", guarded(() => player.toggle()));
    // The slider's own value text says where it stands.
    byId("step").addEventListener("input", guarded(() => (player.pause(), player.go(Number(byId("step").value), false))));
}
