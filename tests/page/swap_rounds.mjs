// What the tests hold the sentences' rounds to, read by code of their own:
// the rounds of libstdc++'s block swaps, from the recorded swaps. A round
// swaps pairs a constant distance apart, stepping forwards (from the front:
// the distance is the first group's length, the count of swaps the
// second's) or backwards (from the back: the distance is the second group's,
// the count the first's).
import { stepKind } from "../../web/page/core/abi.js";

export function roundsOf(steps) {
    const rounds = [];
    for (const step of steps.filter((each) => each.kind === stepKind.swap)) {
        const distance = Math.abs(step.source - step.target);
        const low = Math.min(step.source, step.target);
        const round = rounds.at(-1);
        const direction = round && round.count === 1 ? Math.sign(low - round.last) : round?.direction;
        if (round && distance === round.distance && Math.abs(low - round.last) === 1 && (round.count === 1 || direction === round.direction)) {
            round.direction = direction;
            round.last = low;
            round.count++;
        } else {
            rounds.push({ distance, last: low, count: 1, direction: 0 });
        }
    }
    return rounds.map(({ distance, count, direction }) =>
        direction > 0 ? { from: "front", first: distance, second: count } : { from: "back", first: count, second: distance });
}
