// The pairs that a run of swaps from the front takes first: first with
// middle, then the element after each, as long as both groups last. Each
// library's sentences name a run's first swaps by them.
export const frontPairs = (m, n) => Array.from({ length: Math.min(m, n - m) }, (_, index) => [index, m + index]);
