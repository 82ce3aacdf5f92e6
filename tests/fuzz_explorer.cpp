// libFuzzer's target for the explorer's core (web/recorder/explorer_recorder.hpp), built
// natively with Clang 19 once against libc++ 19 and once against libstdc++ 12,
// the libraries that the explorer's modules are built with. Each input is one
// request; every recording is checked against what the explorer claims of it,
// against the library's own real containers and against that library's choice
// of method.
//
// The bytes: container (0-2, 3 is refused), element (0-1, 2 is refused),
// length (0 to capacity + 1), middle (0 to length + 1), then one code point per
// byte; code points past the end of the input are all different.
#include "explorer_abi.hpp"
#include "explorer_library.hpp"
#include "explorer_recorder.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <span>
#include <type_traits>
#include <vector>

namespace {

using rotate_explorer::method;
using rotate_explorer::step_kind;

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_explorer: %s\n", what);
        std::abort();
    }
}

struct request_bytes {
    std::uint32_t container = 0;
    std::uint32_t element = 0;
    std::size_t middle = 0;
    std::vector<char32_t> text;
};

request_bytes decode(std::span<const std::uint8_t> bytes)
{
    const auto take = [&bytes]() -> std::uint32_t {
        if (bytes.empty()) {
            return 0;
        }
        const std::uint8_t value = bytes.front();
        bytes = bytes.subspan(1);
        return value;
    };
    request_bytes decoded;
    decoded.container = take() % 4;
    decoded.element = take() % 3;
    const std::size_t length = take() % (rotate_explorer::capacity + 2);
    decoded.middle = take() % (length + 2);
    for (std::size_t i = 0; i < length; ++i) {
        decoded.text.push_back(bytes.empty() ? static_cast<char32_t>(0x10000 + i)
                                             : static_cast<char32_t>(take()));
    }
    return decoded;
}

#if defined(_LIBCPP_VERSION)
// libc++ 19's choice, from __algorithm/rotate.h: the iterator category, whether
// the value type is trivially move-assignable, and the two groups' lengths.
rotate_explorer::shape predicted(std::uint32_t container, bool trivial, std::size_t length,
                                 std::size_t middle)
{
    const bool bidirectional = container != 2;
    const bool random_access = container == 0;
    if (middle == 0 || middle == length) {
        return {.kind = method::none};
    }
    if (trivial && middle == 1) {
        return {.kind = method::left};
    }
    if (trivial && bidirectional && middle == length - 1) {
        return {.kind = method::right};
    }
    if (trivial && random_access) {
        if (2 * middle == length) {
            return {.kind = method::swap_ranges};
        }
        return {.kind = method::cycles,
                .cycles = static_cast<std::uint32_t>(std::gcd(middle, length - middle))};
    }
    return {.kind = method::forward};
}
#elif defined(__GLIBCXX__)
// libstdc++ 12's choice, from bits/stl_algo.h: the overload of __rotate for the
// iterator category, and for random access whether the groups are equal and
// whether the value type is __is_pod. Its block swaps run Euclid's algorithm
// on the two groups' lengths, and end on a group of gcd(m, n) elements; for a
// trivial type a group of one goes through a temporary instead, so the shift
// comes exactly when gcd(m, n) is 1.
rotate_explorer::shape predicted(std::uint32_t container, bool trivial, std::size_t length,
                                 std::size_t middle)
{
    if (middle == 0 || middle == length) {
        return {.kind = method::none};
    }
    if (container == 2) {
        return {.kind = method::forward};
    }
    if (container == 1) {
        return {.kind = method::reversals};
    }
    if (2 * middle == length) {
        return {.kind = method::swap_ranges};
    }
    if (trivial && std::gcd(middle, length) == 1) {
        return {.kind = method::blocks_then_shift};
    }
    return {.kind = method::blocks};
}
#else
#error "No prediction of this library's dispatch: write one beside libc++'s and libstdc++'s."
#endif

bool starts_with(std::span<const char32_t> row, const std::vector<char32_t>& text)
{
    return std::equal(text.begin(), text.end(), row.begin());
}

// Replays the steps on a copy of the text: each must leave exactly the state
// recorded after it, and the last the rotation.
void check_replay(const rotate_explorer::results& out, const std::vector<char32_t>& text,
                  const std::vector<char32_t>& expected)
{
    const rotate_explorer::run_record& record = out.record;
    check(record.step_count <= rotate_explorer::step_capacity, "more steps than the buffers hold");
    std::vector<char32_t> state = text;
    char32_t temporary = 0;
    bool loaded = false;
    std::uint32_t writes = 0;
    std::uint32_t temporary_moves = 0;
    std::uint32_t swaps = 0;
    for (std::size_t k = 0; k < record.step_count; ++k) {
        const rotate_explorer::step& entry = out.steps.at(k);
        check(entry.target < state.size() && entry.source < state.size(),
              "a step names a cell outside the range");
        switch (static_cast<step_kind>(entry.kind)) {
        case step_kind::write:
            state[entry.target] = state[entry.source];
            check(entry.value == state[entry.target], "a write's value is not what it wrote");
            ++writes;
            break;
        case step_kind::write_from_temporary:
            check(loaded, "the temporary is written before anything was moved into it");
            check(entry.source == 0, "a write from the temporary names a source");
            state[entry.target] = temporary;
            check(entry.value == temporary, "a write from the temporary has another value");
            ++writes;
            ++temporary_moves;
            break;
        case step_kind::load_temporary:
            check(entry.target == 0, "a move into the temporary names a target");
            temporary = state[entry.source];
            loaded = true;
            check(entry.value == temporary, "a move into the temporary has another value");
            ++temporary_moves;
            break;
        case step_kind::swap:
            std::swap(state[entry.target], state[entry.source]);
            check(entry.value == state[entry.target], "a swap's value is not the new one");
            ++swaps;
            break;
        default:
            check(false, "a step of no known kind");
        }
        check(starts_with(out.states.at(k), state),
              "replaying the steps does not pass through the recorded state");
    }
    check(state == expected, "replaying the steps does not end at the rotation");
    check(record.writes == writes && record.temporary_moves == temporary_moves &&
              record.swaps == swaps,
          "the counts are not those of the steps");
}

// std::ranges::rotate through the same recording iterators: it takes the
// proxy (the iterators model std::permutable), and it gives the rotation and
// the subrange [first + (last - middle), last).
template <class Category, class Value>
void check_ranges_rotate(const request_bytes& asked, const std::vector<char32_t>& expected)
{
    using iterator = rotate_explorer::recording_iterator<Category, Value>;
    static rotate_explorer::results scratch;
    rotate_explorer::operation_counts tally;
    rotate_explorer::recorded_range<Value> range(asked.text, scratch, tally);
    const auto middle = static_cast<std::ptrdiff_t>(asked.middle);
    const auto length = static_cast<std::ptrdiff_t>(range.size());
    const auto tail =
        std::ranges::rotate(iterator(range, 0), iterator(range, middle), iterator(range, length));
#if defined(__GLIBCXX__)
    // libstdc++ 12's std::ranges::rotate keeps its one-element temporary as
    // `auto __t = std::move(*__p)`, which through a proxy reference is a copy
    // of the proxy, not of the value: where its shift comes (random access,
    // __is_pod, a group of one), it writes back the cell's new value, and the
    // range is not the rotation. Everywhere else it must be.
    const bool proxy_shift = std::is_same_v<Category, std::random_access_iterator_tag> &&
                             std::is_trivial_v<Value> && asked.middle != 0 &&
                             asked.middle != range.size() && 2 * asked.middle != range.size() &&
                             std::gcd(asked.middle, range.size()) == 1;
#else
    const bool proxy_shift = false;
#endif
    check(proxy_shift || rotate_explorer::holds(range.cells(), expected),
          "std::ranges::rotate through the proxy did not give the rotation");
    check(tail.begin().position() == length - middle && tail.end().position() == length,
          "std::ranges::rotate through the proxy returned another subrange");
}

template <class Category>
void check_ranges_rotate_of(const request_bytes& asked, const std::vector<char32_t>& expected)
{
    if (asked.element == 0) {
        check_ranges_rotate<Category, char32_t>(asked, expected);
    } else {
        check_ranges_rotate<Category, rotate_explorer::counted>(asked, expected);
    }
}

void check_run(const request_bytes& asked, const rotate_explorer::results& out)
{
    const rotate_explorer::run_record& record = out.record;
    const std::vector<char32_t>& text = asked.text;
    const std::size_t length = text.size();
    const auto middle = static_cast<std::ptrdiff_t>(asked.middle);

    // The rotation built another way: the second group, then the first.
    std::vector<char32_t> expected(text.begin() + middle, text.end());
    expected.insert(expected.end(), text.begin(), text.begin() + middle);

    check(record.agrees == 1, "the real container does not agree with the recording");
    check(starts_with(out.rotated, expected),
          "the real container's std::rotate is not the rotation");
    check(starts_with(out.copied, expected), "std::rotate_copy did not write the rotation");
    const auto moved_to = static_cast<std::uint32_t>(length - asked.middle);
    check(record.returned == moved_to, "std::rotate did not return first + (last - middle)");
    check(record.real_returned == moved_to,
          "the real std::rotate's result is not where first went");
    check(record.ranges_first == moved_to && record.ranges_last == length,
          "std::ranges::rotate's subrange is not [first + (last - middle), last)");
    check(record.restored == 1, "rotating back did not restore the text");
    check(record.copy_unchanged == 1, "std::rotate_copy changed its source");

    check_replay(out, text, expected);
    // [alg.rotate]: at most last - first swaps.
    check(record.swaps <= length, "more swaps than last - first");

    const bool trivial = asked.element == 0;
    if (trivial) {
        check(record.copies == 0 && record.moves == 0, "a char run counted copies or moves");
    } else {
        // One move for each write and each move into the temporary; no copy.
        std::uint32_t loads = 0;
        for (const rotate_explorer::step& entry : std::span(out.steps).first(record.step_count)) {
            loads += entry.kind == static_cast<std::uint32_t>(step_kind::load_temporary) ? 1 : 0;
        }
        check(record.copies == 0, "std::rotate copied an element");
        check(record.moves == record.writes + loads, "the class's moves are not the steps'");
    }

    if (asked.container == 0) {
        check_ranges_rotate_of<std::random_access_iterator_tag>(asked, expected);
    } else if (asked.container == 1) {
        check_ranges_rotate_of<std::bidirectional_iterator_tag>(asked, expected);
    } else {
        check_ranges_rotate_of<std::forward_iterator_tag>(asked, expected);
    }

    const rotate_explorer::shape expected_method =
        predicted(asked.container, trivial, length, asked.middle);
    check(record.method == static_cast<std::uint32_t>(expected_method.kind),
          "the recorded method is not the one the library chooses here");
    check(record.cycles == expected_method.cycles, "the number of cycles is not gcd(m, n - m)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const request_bytes asked = decode(std::span(data, size));
    // Static: too large for the stack of each run, and a refusal must leave it as it was.
    static rotate_explorer::results out;
    static rotate_explorer::results before;
    before = out;

    const rotate_explorer::status status =
        rotate_explorer::run<rotate_explorer::recorded_library>({.text = asked.text,
                                                                 .middle = asked.middle,
                                                                 .container = asked.container,
                                                                 .element = asked.element},
                                                                out);

    rotate_explorer::status refusal = rotate_explorer::status::ran;
    if (asked.text.size() > rotate_explorer::capacity) {
        refusal = rotate_explorer::status::too_long;
    } else if (asked.middle > asked.text.size()) {
        refusal = rotate_explorer::status::middle_past_end;
    } else if (asked.container > 2 || asked.element > 1) {
        refusal = rotate_explorer::status::unknown_choice;
    }
    check(status == refusal, "the status is not the refusal that the request calls for");
    if (status != rotate_explorer::status::ran) {
        check(std::memcmp(&before, &out, sizeof out) == 0, "a refused run changed the results");
        return 0;
    }
    check_run(asked, out);
    return 0;
}
