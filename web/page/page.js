// Shows the program's run, which program.js made while the page was parsed,
// or, where program.js did not run, runs rotate_demo.wasm itself, which
// start.js has then started compiling; then loads explorer_page.js, which
// drives the explorer. The explorer's code is asked for only once the
// program has run: on a slow network it would share the bandwidth with the
// program's bytes. Text from the query string or the inputs is only ever
// set as textContent.
import { byId } from "./dom.js";
import { fetchWasm } from "./download.js";
import { explorerInert } from "./explorer_inert.js";
import { alertUser, runProgram, showRun } from "./wasi_functions.js";

// Which script of the explorer's kept it from loading: the browser names only
// the one it was asked for, whichever of the scripts it imports was missing.
// Each is fetched again, from explorer_page.js along its imports, and the
// first that does not come is named. A JSON file among them is followed to
// the modules it names: libraries.json's sentences, which libraries.js
// imports by those names.
async function missingScript(first, error) {
    const seen = new Set([first]);
    const queue = [[first, null]];
    while (queue.length > 0) {
        const [name, importer] = queue.shift();
        let text;
        try {
            text = new TextDecoder().decode(await fetchWasm(name));
        } catch (failed) {
            return importer ? `${failed.message}; ${importer} ${importer.endsWith(".json") ? "names" : "imports"} it` : failed.message;
        }
        const imports = name.endsWith(".json") ? /"([^"/]+\.js)"/g : /\bfrom\s*"\.\/([^"/]+\.js(?:on)?)"/g;
        for (const [, imported] of text.matchAll(imports)) {
            if (!seen.has(imported)) {
                seen.add(imported);
                queue.push([imported, name]);
            }
        }
    }
    return `${first}, or a script it imports, could not be run: ${error.message}`;
}

function importExplorerPage() {
    import("./explorer_page.js").then(
        ({ startExplorer }) => startExplorer(),
        async (error) => explorerInert(new Error(await missingScript("explorer_page.js", error)))
    );
}

// program: start.js's compile of rotate_demo.wasm where program.js did not
// run it, undefined where it did, null in a browser without WebAssembly.
export async function showProgram(program) {
    if (globalThis.rotateDemoRun) {
        // program.js has run the program and shown what it wrote. This runs
        // once the page is parsed, which may be before its first rendering: the
        // mark stays until a frame has been drawn (or, in a tab out of sight,
        // which draws none, a while), so that the first frame lays out the
        // page's top alone, and the rest comes in the next.
        await new Promise((drawn) => {
            requestAnimationFrame(() => setTimeout(drawn, 0));
            setTimeout(drawn, 100);
        });
        delete document.documentElement.dataset.program;
        importExplorerPage();
    } else if (!program) {
        delete document.documentElement.dataset.program;
        alertUser("This browser does not run WebAssembly, so neither the program nor the explorer can run here.");
        byId("output").textContent = "(the program did not run)";
    } else {
        // The program runs first, and the explorer's script and explorer.wasm
        // are asked for only then, so that on a slow network they do not share
        // the bandwidth with the program.
        byId("output").textContent = "Downloading rotate_demo.wasm…";
        try {
            showRun(runProgram(await program));
        } catch (error) {
            showRun({ error });
        } finally {
            delete document.documentElement.dataset.program;
        }
        importExplorerPage();
    }
}
