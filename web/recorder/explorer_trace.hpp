// The moment of each recorded step, for whoever wants its call stack: the
// library's own frames that made the step are on the stack then, and a
// debugger's view of them names the lines of the library's source.
//
// In a module, the recorder calls WASI's sched_yield() after each step. Every
// WASI host has it and does nothing in it, so a module that is loaded with
// WASI's imports alone (as the page and the tests load it) runs as before;
// a loader that wants the lines (explorer_module.js) wraps that import and
// takes the JavaScript engine's stack there, which names each WebAssembly
// frame by its code offset (EXPLORER_ABI.md). A new import of the project's
// own would have made every loader that does not know it fail to link.
//
// A native build has no import to wrap: a program that wants the stacks sets
// native_step_trace, which the recorder calls with the step's index.
#ifndef ROTATE_DEMO_WEB_EXPLORER_TRACE_HPP
#define ROTATE_DEMO_WEB_EXPLORER_TRACE_HPP

#include <cstddef>

#if defined(__wasi__)
#include <sched.h>
#endif

namespace rotate_explorer {

#if !defined(__wasi__)
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
inline void (*native_step_trace)(std::size_t step) = nullptr;
#endif

// Called once for each step that the recorder keeps, right after it.
// noinline, so that in every build the step's stack passes through one
// function of the recorder's own with a line of its own.
[[gnu::noinline]] inline void trace_step([[maybe_unused]] std::size_t step)
{
#if defined(__wasi__)
    sched_yield();
#else
    if (native_step_trace != nullptr) {
        native_step_trace(step);
    }
#endif
}

} // namespace rotate_explorer

#endif // ROTATE_DEMO_WEB_EXPLORER_TRACE_HPP
