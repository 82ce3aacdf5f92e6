// libstdc++ 12's methods, named from the recorded steps: what the fuzz target
// checks against libstdc++ 12's dispatch in bits/stl_algo.h (the three
// overloads of std::_V2::__rotate). Another version may choose otherwise.
#ifndef ROTATE_DEMO_WEB_EXPLORER_LIBSTDCXX_HPP
#define ROTATE_DEMO_WEB_EXPLORER_LIBSTDCXX_HPP

#include "explorer_shapes.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#if !defined(__GLIBCXX__) || !defined(_GLIBCXX_RELEASE) || _GLIBCXX_RELEASE != 12
#error "This classifier names libstdc++ 12's methods: build it against libstdc++ 12's headers."
#endif

namespace rotate_explorer {

namespace libstdcxx_shapes {

// The swaps that reverse [first, last): the outermost pair first, inwards.
inline void append_reversal(std::span<step> into, std::size_t& size, std::size_t first,
                            std::size_t last)
{
    while (last - first >= 2 && size < into.size()) {
        --last;
        into[size++] = step{.kind = static_cast<std::uint32_t>(step_kind::swap),
                            .target = static_cast<std::uint32_t>(first),
                            .source = static_cast<std::uint32_t>(last),
                            .value = 0};
        ++first;
    }
}

[[nodiscard]] inline bool same_swap(const step& left, const step& right) noexcept
{
    return left.kind == right.kind && left.target == right.target && left.source == right.source;
}

// The first group reversed, then the second, then the whole range, for
// some boundary between the groups: the reversal of the whole range is the
// loop of iter_swap(first, --last) and the __reverse of what it leaves.
[[nodiscard]] inline bool three_reversals(std::span<const step> steps, std::size_t length)
{
    std::array<step, step_capacity> expected{};
    for (std::size_t middle = 1; middle < length; ++middle) {
        std::size_t size = 0;
        append_reversal(expected, size, 0, middle);
        append_reversal(expected, size, middle, length);
        append_reversal(expected, size, 0, length);
        if (size == steps.size() &&
            std::equal(steps.begin(), steps.end(), expected.begin(), same_swap)) {
            return true;
        }
    }
    return false;
}

// A swap of one[target] with a later one[target + distance].
[[nodiscard]] inline bool swap_at(const step& entry, std::uint32_t distance) noexcept
{
    return has_kind(entry, step_kind::swap) && entry.source > entry.target &&
           entry.source - entry.target == distance;
}

// +1 or -1 where the next swap's target is the next or the previous cell, else 0.
[[nodiscard]] inline int direction_of(const step& previous, const step& next) noexcept
{
    if (next.target == previous.target + 1) {
        return 1;
    }
    return next.target + 1 == previous.target ? -1 : 0;
}

// How many swaps from the front make one round of block swaps at the
// distance of the first: one[p + i] with one[p + d + i], upwards, or
// downwards from the end.
[[nodiscard]] inline std::size_t round_length(std::span<const step> steps, std::uint32_t distance)
{
    std::size_t count = 1;
    int direction = 0; // a round of one swap has none
    for (; count < steps.size() && swap_at(steps[count], distance); ++count) {
        const int along = direction_of(steps[count - 1], steps[count]);
        if (along == 0 || (direction != 0 && along != direction)) {
            break;
        }
        direction = along;
    }
    return count;
}

// How many steps from the front are rounds of block swaps: each round swaps
// a block with the one beside it, at a distance d of the shorter group's
// length, as many swaps as the longer group's, so at least d; each round's
// distance is shorter than the last's, as in Euclid's algorithm.
[[nodiscard]] inline std::size_t block_rounds(std::span<const step> steps)
{
    std::size_t done = 0;
    std::uint32_t last_distance = 0;
    while (done < steps.size() && has_kind(steps[done], step_kind::swap)) {
        const step& start = steps[done];
        const std::uint32_t distance =
            start.source > start.target ? start.source - start.target : 0;
        if (distance == 0 || (last_distance != 0 && distance >= last_distance)) {
            return done;
        }
        const std::size_t count = round_length(steps.subspan(done), distance);
        if (count < distance) {
            return done;
        }
        done += count;
        last_distance = distance;
    }
    return done;
}

// One element through a temporary while the cells after it (or before it)
// shift one place, within some run of neighbouring cells.
[[nodiscard]] inline bool shift_of_neighbours(std::span<const step> steps)
{
    if (steps.size() < 3 || !has_kind(steps.front(), step_kind::load_temporary)) {
        return false;
    }
    const std::size_t count = steps.size() - 1;
    const std::size_t loaded = steps.front().source;
    if (shapes::is_shift(steps, {.first = loaded, .count = count}, true)) {
        return true;
    }
    return loaded + 1 >= count &&
           shapes::is_shift(steps, {.first = loaded + 1 - count, .count = count}, false);
}

} // namespace libstdcxx_shapes

struct libstdcxx {
    // The random-access __rotate swaps equal groups with std::swap_ranges, or
    // swaps blocks of the shorter group's length until the groups come out
    // even; for a trivial type (__is_pod) a group of one element left goes
    // through a temporary while the rest shift. It measures the groups. The
    // bidirectional __rotate makes three reversals (std::__reverse), stepping
    // back, and never measures; the forward one swaps from the front.
    [[nodiscard]] static shape classify(std::span<const step> steps, const traversal& moved)
    {
        using namespace libstdcxx_shapes;
        if (steps.empty()) {
            return {.kind = method::none};
        }
        if (moved.measured) {
            if (shapes::swapped_pairwise(steps, moved)) {
                return {.kind = method::swap_ranges};
            }
            const std::size_t rounds = block_rounds(steps);
            if (rounds == steps.size()) {
                return {.kind = method::blocks};
            }
            if (shift_of_neighbours(steps.subspan(rounds))) {
                return {.kind = method::blocks_then_shift};
            }
            return {.kind = method::unrecognised};
        }
        if (!shapes::all_swaps(steps)) {
            return {.kind = method::unrecognised};
        }
        if (moved.stepped_back) {
            return {.kind = three_reversals(steps, moved.length) ? method::reversals
                                                                 : method::unrecognised};
        }
        return {.kind = shapes::swapped_from_front(steps) ? method::forward : method::unrecognised};
    }
};

} // namespace rotate_explorer

#endif // ROTATE_DEMO_WEB_EXPLORER_LIBSTDCXX_HPP
