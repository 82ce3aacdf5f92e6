// The classifier of the standard library that this is compiled with: the
// explorer's module, its fuzz target and its native dump each record the one
// library they are built against, through the same recorder.
#ifndef ROTATE_DEMO_WEB_EXPLORER_LIBRARY_HPP
#define ROTATE_DEMO_WEB_EXPLORER_LIBRARY_HPP

#include <version>

#if defined(_LIBCPP_VERSION)
#include "explorer_libcxx.hpp"
namespace rotate_explorer {
using recorded_library = libcxx;
}
#elif defined(__GLIBCXX__)
#include "explorer_libstdcxx.hpp"
namespace rotate_explorer {
using recorded_library = libstdcxx;
}
#else
#error "The explorer records libc++ 19 or libstdc++ 12: build it against one of them."
#endif

#endif // ROTATE_DEMO_WEB_EXPLORER_LIBRARY_HPP
