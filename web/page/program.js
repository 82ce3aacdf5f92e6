// The program's run while the page is parsed, so that its output is in the
// page's first paint: make_program_script.mjs puts this, after wasi.js and
// with rotate_demo.wasm's bytes in it, in the page's head, as an inline
// script that the Content-Security-Policy allows by its hash. A module
// fetched on its own, or compiled while it arrives, answers only after the
// page's first rendering, and a script of its own costs a round trip more
// before the output on a slow network.
//
// It sets data-program on the page while the program is its part (style.css
// keeps the first layout to the page's top) and leaves the run in
// globalThis.rotateDemoRun for page.js, which takes the mark away. Where
// this script did not run (the browser has no WebAssembly, or a host has
// changed the page), page.js runs the program from rotate_demo.wasm itself.
(() => {
    if (typeof WebAssembly !== "object") {
        return;
    }
    document.documentElement.dataset.program = "running";
    // One character a byte, each below U+0200; the character for byte b
    // is order[b].
    const text = "@ROTATE_DEMO_WASM@";
    const order = "@ROTATE_DEMO_BYTES@";
    const byteOf = new Uint8Array(0x200);
    for (let byte = 0; byte < 256; byte++) {
        byteOf[order.charCodeAt(byte)] = byte;
    }
    const bytes = new Uint8Array(text.length);
    for (let index = 0; index < text.length; index++) {
        bytes[index] = byteOf[text.charCodeAt(index)];
    }
    let run;
    try {
        run = globalThis.rotateDemoWasi.runProgram(new WebAssembly.Module(bytes));
    } catch (error) {
        run = { error: new Error(`The page holds a rotate_demo.wasm that this browser cannot compile: the page is damaged (${error.message}).`) };
    }
    globalThis.rotateDemoRun = run;
    // The output box, its exit status and the alert are parsed after this
    // head: the run is shown once the line after the output has been parsed
    // (its own text with it), from a mutation observer's callback, which
    // comes before the page is next rendered.
    const parsed = () => document.getElementById("exit-line")?.nextSibling;
    const show = () => globalThis.rotateDemoWasi.showRun(run);
    const observer = new MutationObserver(() => {
        if (parsed()) {
            observer.disconnect();
            show();
        }
    });
    observer.observe(document, { childList: true, subtree: true });
})();
