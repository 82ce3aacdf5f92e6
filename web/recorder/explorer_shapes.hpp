// Shapes of steps that more than one library's methods make, for the
// classifiers (explorer_libcxx.hpp, explorer_libstdcxx.hpp) to name methods by.
// Each reads the steps alone, with the traversal that the recorder saw.
#ifndef ROTATE_DEMO_WEB_EXPLORER_SHAPES_HPP
#define ROTATE_DEMO_WEB_EXPLORER_SHAPES_HPP

#include "explorer_recorder.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rotate_explorer::shapes {

[[nodiscard]] inline bool all_swaps(std::span<const step> steps)
{
    return std::ranges::all_of(steps,
                               [](const step& entry) { return has_kind(entry, step_kind::swap); });
}

// Equal groups: one[i] with one[half + i], in order, after measuring them.
[[nodiscard]] inline bool swapped_pairwise(std::span<const step> steps, const traversal& moved)
{
    const std::size_t half = steps.size();
    if (!moved.measured || 2 * half != moved.length) {
        return false;
    }
    for (std::size_t place = 0; place < half; ++place) {
        if (!has_kind(steps[place], step_kind::swap) || steps[place].target != place ||
            steps[place].source != half + place) {
            return false;
        }
    }
    return true;
}

// Swaps from the front: each into the next place, from a later one.
[[nodiscard]] inline bool swapped_from_front(std::span<const step> steps)
{
    for (std::size_t place = 0; place < steps.size(); ++place) {
        const step& entry = steps[place];
        if (!has_kind(entry, step_kind::swap) || entry.target != place || entry.source <= place) {
            return false;
        }
    }
    return true;
}

// Each chain: tmp = one[a]; one[a] = one[b]; one[b] = one[c]; ...; one[z] = tmp.
// Returns the number of chains, or 0 if the steps are not such chains.
[[nodiscard]] inline std::uint32_t count_chains(std::span<const step> steps)
{
    std::uint32_t chains = 0;
    auto next = steps.begin();
    while (next != steps.end()) {
        if (!has_kind(*next, step_kind::load_temporary)) {
            return 0;
        }
        std::uint32_t hole = next->source;
        ++next;
        for (; next != steps.end() && has_kind(*next, step_kind::write); ++next) {
            if (next->target != hole) {
                return 0;
            }
            hole = next->source;
        }
        if (next == steps.end() || !has_kind(*next, step_kind::write_from_temporary) ||
            next->target != hole) {
            return 0;
        }
        ++next;
        ++chains;
    }
    return chains;
}

// The cells [first, first + count), in which an element shifts.
struct cells {
    std::size_t first = 0;
    std::size_t count = 0;
};

// One chain through every one of the cells, one place at a time: tmp =
// one[first], one[first] = one[first + 1], ..., one[last - 1] = tmp towards
// first; the mirror image towards last.
[[nodiscard]] inline bool is_shift(std::span<const step> steps, cells within, bool towards_first)
{
    const std::size_t length = within.count;
    if (length < 2 || steps.size() != length + 1) {
        return false;
    }
    // The place of the cell that comes after `along` others on the chain.
    const auto place = [&](std::size_t along) {
        return within.first + (towards_first ? along : length - 1 - along);
    };
    if (!has_kind(steps.front(), step_kind::load_temporary) || steps.front().source != place(0)) {
        return false;
    }
    for (std::size_t along = 1; along < length; ++along) {
        const step& entry = steps[along];
        if (!has_kind(entry, step_kind::write) || entry.target != place(along - 1) ||
            entry.source != place(along)) {
            return false;
        }
    }
    return has_kind(steps.back(), step_kind::write_from_temporary) &&
           steps.back().target == place(length - 1);
}

} // namespace rotate_explorer::shapes

#endif // ROTATE_DEMO_WEB_EXPLORER_SHAPES_HPP
