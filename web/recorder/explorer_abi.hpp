// What the page and an explorer module share: the sizes, the numbers of the
// choices, the run record and the step, laid out as the page reads them from
// the module's memory (EXPLORER_ABI.md). Every module, whichever standard
// library it records, has this layout; the static_asserts below hold it to
// what the page reads, so that a change here that the page would misread
// fails the build.
#ifndef ROTATE_DEMO_WEB_EXPLORER_ABI_HPP
#define ROTATE_DEMO_WEB_EXPLORER_ABI_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rotate_explorer {

inline constexpr std::size_t capacity = 64;
// The longest recording of either library: libc++ 19's cycles (__rotate_gcd)
// take n + gcd(k, n) steps, which for n <= 64 is longest at n = 63 and
// k = 21 or 42 (63 + 21); its left and right shifts take n + 1 (65), libstdc++
// 12's block swaps with their shift at most n + 1, its three reversals at most
// n, and the swaps of either at most n - 1.
inline constexpr std::size_t step_capacity = 84;

// explorer_data_mark() reads this word from the module's initialised data,
// "rota" in ASCII: a module cut short before its data section still
// validates and runs, on memory that reads 0 there, and this is how the page
// finds that it is not whole.
inline constexpr std::uint32_t data_mark = 0x726f7461;

enum class status : std::uint8_t {
    ran = 0,
    too_long = 1,
    middle_past_end = 2,
    unknown_choice = 3,
};

enum class container_kind : std::uint8_t { vector = 0, list = 1, forward_list = 2 };
enum class element_kind : std::uint8_t { character = 0, counted_class = 1 };

enum class step_kind : std::uint8_t {
    write = 0,                // one[target] = std::move(one[source])
    write_from_temporary = 1, // one[target] = std::move(tmp)
    load_temporary = 2,       // tmp = std::move(one[source])
    swap = 3,                 // swap(one[target], one[source])
};

// Four u32 in the order the page reads them.
struct step {
    std::uint32_t kind = 0;
    std::uint32_t target = 0;
    std::uint32_t source = 0;
    std::uint32_t value = 0;
};

// The method that a recording's steps show. A shape that two libraries both
// make has one number; each library's classifier says which it makes. New
// methods take new numbers after the last, so that a number, once the page
// knows it, keeps its meaning.
enum class method : std::uint8_t {
    none = 0,
    left = 1,         // libc++: one element through a temporary, the rest one place towards first
    right = 2,        // libc++: the mirror image, towards last
    swap_ranges = 3,  // both: equal groups swapped pairwise
    cycles = 4,       // libc++: each cycle of the permutation through a temporary
    forward = 5,      // both: swaps from the front, as the forward iterator allows
    unrecognised = 6, // the steps fit none of the library's methods
    blocks = 7,       // libstdc++: swaps of blocks of equal length, the shorter group's
    blocks_then_shift = 8, // libstdc++: as blocks, until one element is left to go through
                           // a temporary while the others shift one place
    reversals = 9,         // libstdc++: each group reversed, then the whole range
};

// What a run found, in the order that the page reads it.
struct run_record {
    std::uint32_t agrees = 0;
    std::uint32_t returned = 0;
    std::uint32_t real_returned = 0;
    std::uint32_t method = 0;
    std::uint32_t cycles = 0;
    std::uint32_t step_count = 0;
    std::uint32_t writes = 0;
    std::uint32_t temporary_moves = 0;
    std::uint32_t swaps = 0;
    std::uint32_t copies = 0;
    std::uint32_t moves = 0;
    std::uint32_t restored = 0;
    std::uint32_t ranges_first = 0;
    std::uint32_t ranges_last = 0;
    std::uint32_t copy_unchanged = 0;
};

using text_row = std::array<char32_t, capacity>;

// Everything one run leaves for the page to read.
struct results {
    run_record record;
    std::array<step, step_capacity> steps{};
    std::array<text_row, step_capacity> states{};
    text_row rotated{};
    text_row copied{};
};

// The page reads the record as recordFields, u32 after u32 from the address
// that explorer_record() returns; each step as four u32 from explorer_steps()
// on; each state as a row of capacity code points from explorer_states() on;
// the input, the rotation and the copy as code points, one u32 each.
inline constexpr std::size_t word = 4;
static_assert(sizeof(char32_t) == word && sizeof(std::uint32_t) == word);
static_assert(std::is_standard_layout_v<step> && std::is_standard_layout_v<run_record> &&
              std::is_standard_layout_v<results>);

static_assert(sizeof(step) == 4 * word);
static_assert(offsetof(step, kind) == 0 * word && offsetof(step, target) == 1 * word &&
              offsetof(step, source) == 2 * word && offsetof(step, value) == 3 * word);
static_assert(sizeof(std::array<step, step_capacity>) == step_capacity * sizeof(step));

inline constexpr std::size_t record_fields = 15;
static_assert(sizeof(run_record) == record_fields * word);
static_assert(
    offsetof(run_record, agrees) == 0 * word && offsetof(run_record, returned) == 1 * word &&
    offsetof(run_record, real_returned) == 2 * word && offsetof(run_record, method) == 3 * word &&
    offsetof(run_record, cycles) == 4 * word && offsetof(run_record, step_count) == 5 * word &&
    offsetof(run_record, writes) == 6 * word && offsetof(run_record, temporary_moves) == 7 * word &&
    offsetof(run_record, swaps) == 8 * word && offsetof(run_record, copies) == 9 * word &&
    offsetof(run_record, moves) == 10 * word && offsetof(run_record, restored) == 11 * word &&
    offsetof(run_record, ranges_first) == 12 * word &&
    offsetof(run_record, ranges_last) == 13 * word &&
    offsetof(run_record, copy_unchanged) == 14 * word);

static_assert(sizeof(text_row) == capacity * word);
static_assert(sizeof(std::array<text_row, step_capacity>) == step_capacity * capacity * word);
// The rows follow one another with nothing between, as the page reads them.
static_assert(offsetof(results, states) % word == 0 && offsetof(results, steps) % word == 0 &&
              offsetof(results, rotated) % word == 0 && offsetof(results, copied) % word == 0);

} // namespace rotate_explorer

#endif // ROTATE_DEMO_WEB_EXPLORER_ABI_HPP
