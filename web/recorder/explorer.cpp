// The page's explorer, compiled to WebAssembly: the functions that the page
// calls, over the recorder (explorer_recorder.hpp) and the classifier of the
// standard library it is compiled with (explorer_library.hpp); explorer.wasm
// is built with libc++, explorer_libstdcxx.wasm with libstdc++, from this one
// file, and both have the same exports. The page writes the text
// into the buffer that explorer_input() points to, one code point per element,
// calls explorer_run(length, middle, container, element), and reads the
// results from the buffers that the other functions point to (EXPLORER_ABI.md
// describes them). Nothing here reimplements the algorithms: each call is the
// standard library's.
#include "explorer_abi.hpp"
#include "explorer_library.hpp"
#include "explorer_recorder.hpp"

#include <cstdint>
#include <span>

namespace {

// The buffers live as long as the module, for the page to read between calls.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
rotate_explorer::text_row input{};
rotate_explorer::results results{};
// Volatile, so that it stays in the data section, read at run time, rather
// than folded into the code.
volatile std::uint32_t data_mark = rotate_explorer::data_mark;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

extern "C" {

__attribute__((export_name("explorer_capacity"))) std::uint32_t explorer_capacity()
{
    return rotate_explorer::capacity;
}
__attribute__((export_name("explorer_step_capacity"))) std::uint32_t explorer_step_capacity()
{
    return rotate_explorer::step_capacity;
}
__attribute__((export_name("explorer_data_mark"))) std::uint32_t explorer_data_mark()
{
    return data_mark;
}
__attribute__((export_name("explorer_input"))) char32_t* explorer_input()
{
    return input.data();
}
__attribute__((export_name("explorer_record"))) const rotate_explorer::run_record* explorer_record()
{
    return &results.record;
}
__attribute__((export_name("explorer_steps"))) const rotate_explorer::step* explorer_steps()
{
    return results.steps.data();
}
__attribute__((export_name("explorer_states"))) const char32_t* explorer_states()
{
    return results.states.front().data();
}
__attribute__((export_name("explorer_rotated"))) const char32_t* explorer_rotated()
{
    return results.rotated.data();
}
__attribute__((export_name("explorer_copied"))) const char32_t* explorer_copied()
{
    return results.copied.data();
}

// 0 when it ran; 1 when length is over the capacity; 2 when middle is past
// the end; 3 for an unknown container or element. Four numbers, because a
// WebAssembly function takes no struct: EXPLORER_ABI.md names them in order.
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
__attribute__((export_name("explorer_run"))) std::uint32_t explorer_run(std::uint32_t length,
                                                                        std::uint32_t middle,
                                                                        std::uint32_t container,
                                                                        std::uint32_t element)
{
    if (length > rotate_explorer::capacity) {
        return static_cast<std::uint32_t>(rotate_explorer::status::too_long);
    }
    const std::span<const char32_t> text = std::span(input).first(length);
    const rotate_explorer::request asked{
        .text = text, .middle = middle, .container = container, .element = element};
    return static_cast<std::uint32_t>(
        rotate_explorer::run<rotate_explorer::recorded_library>(asked, results));
}
// NOLINTEND(bugprone-easily-swappable-parameters)

} // extern "C"
