// A chart of what each library's std::rotate costs at every middle of the
// learner's text, from the recordings, with a table for screen readers.

// box: an element that the chart owns; each call redraws it. length: the
// text's code points; middle: the current middle, which the chart marks.
// libraries: [{ library: "libc++", points }], with points[m], for m from 0
// to length, the run's record at middle m (its writes, temporaryMoves and
// swaps, as EXPLORER_ABI.md has them, and its stepCount).
export function drawCost(box, { length, middle, container, element, libraries }) {
    void box;
    void length;
    void middle;
    void container;
    void element;
    void libraries;
}
