// The page's module script, run once the page is parsed, as a module is:
// it loads page.js and hands it the program, and says so plainly where
// page.js cannot be loaded. program.js has run the program by now, while
// the page was parsed; where it did not run, this starts compiling
// rotate_demo.wasm and marks the page as running the program (data-program,
// which keeps the layouts before the program has run to the page's top:
// style.css), and page.js runs the program once the module is compiled.

import { compileWasm } from "./download.js";

// The program's compiled module where program.js has not run it, or null
// in a browser without WebAssembly.
const ran = globalThis.rotateDemoRun !== undefined;
const program = typeof WebAssembly !== "object" ? null : ran ? undefined : compileWasm("rotate_demo.wasm");
program?.catch(() => {}); // page.js reports it

if (!ran && program) {
    document.documentElement.dataset.program = "running";
}
import("./page.js").then(({ showProgram }) => showProgram(program)).catch((error) => {
    delete document.documentElement.dataset.program;
    const line = document.createElement("p");
    line.textContent = `The page's script page.js could not be loaded, so neither the program nor the explorer can run: ${error.message}`;
    document.getElementById("alert").append(line);
});
