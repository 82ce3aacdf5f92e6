// libc++ 19's methods, named from the recorded steps: what the page explains,
// and what the fuzz target checks against libc++ 19's dispatch in
// __algorithm/rotate.h. Another version of libc++ may choose otherwise.
#ifndef ROTATE_DEMO_WEB_EXPLORER_LIBCXX_HPP
#define ROTATE_DEMO_WEB_EXPLORER_LIBCXX_HPP

#include "explorer_shapes.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION / 10000 != 19
#error "This classifier names libc++ 19's methods: build it with Clang 19 and libc++ 19."
#endif

namespace rotate_explorer {

struct libcxx {
    // __rotate_left and __rotate_right shift the whole range through one
    // temporary; __rotate_gcd makes cycles through one temporary each;
    // __swap_ranges swaps equal groups after measuring them; __rotate_forward
    // swaps from the front, and never measures the groups.
    [[nodiscard]] static shape classify(std::span<const step> steps, const traversal& moved)
    {
        if (steps.empty()) {
            return {.kind = method::none};
        }
        if (shapes::all_swaps(steps)) {
            if (shapes::swapped_pairwise(steps, moved)) {
                return {.kind = method::swap_ranges};
            }
            return {.kind =
                        shapes::swapped_from_front(steps) ? method::forward : method::unrecognised};
        }
        const shapes::cells whole{.first = 0, .count = moved.length};
        if (shapes::is_shift(steps, whole, true)) {
            return {.kind = method::left};
        }
        if (shapes::is_shift(steps, whole, false)) {
            return {.kind = method::right};
        }
        const std::uint32_t chains = shapes::count_chains(steps);
        if (chains == 0) {
            return {.kind = method::unrecognised};
        }
        return {.kind = method::cycles, .cycles = chains};
    }
};

} // namespace rotate_explorer

#endif // ROTATE_DEMO_WEB_EXPLORER_LIBCXX_HPP
