// The library's own source of the method that ran, as it was quoted at
// build time from the very headers the module was compiled with, beside the
// player, with the current step's lines marked.

// The site's file of each library's quoted lines, with its notice.
export const sourceFiles = { "libc++": "source-libcxx.json", "libstdc++": "source-libstdcxx.json" };

// box: an element that the pane owns. source: one of sourceFiles, parsed.
// show(frames, whyNoLines): frames is a step's frames, outermost first, each
// "path:line" as data-source has them, or null before the first step;
// whyNoLines says why a run has none, and is null when it has them.
export function sourcePane(box, source) {
    void box;
    void source;
    return { show(frames, whyNoLines) { void frames; void whyNoLines; } };
}
