// The few WASI functions that the program and the explorer's modules run
// with, and the page's alert: program.js brings them with it, in the page's
// inline script; where it did not run, wasi.js is loaded for them.
if (!globalThis.rotateDemoWasi) {
    await import("./wasi.js");
}
export const { wasiWithStreams, alertUser, runProgram, showRun } = globalThis.rotateDemoWasi;
