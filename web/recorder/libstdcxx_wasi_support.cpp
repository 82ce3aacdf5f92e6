// What the libstdc++ explorer module (explorer_libstdcxx.wasm) links that
// libstdc++ 12's headers leave to the compiled library, libstdc++.so, of which
// Debian has no WASI build: each is written here as the least the module
// needs, so that no source of libstdc++'s is copied into the project. The
// module is built without exceptions (-fno-exceptions), so what libstdc++
// would throw ends the module instead, as a failed check does.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
// What declares std::__detail::_List_node_base, which <list> includes.
#include <list> // NOLINT(misc-include-cleaner)
#include <new>

// The language's allocation functions, which libc++abi gives the libc++
// module and the module here does without: std::allocator allocates through
// them.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
void* operator new(std::size_t size)
{
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    (void)std::fputs("explorer: out of memory\n", stderr);
    std::abort();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

// Declared by libstdc++'s own headers (bits/functexcept.h, bits/stl_list.h)
// and defined in libstdc++.so: the names are the library's, so they are
// reserved and in std.
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
namespace std {

// std::vector's reserve() and growth call it for a size past max_size(),
// which a text of at most 64 code points never reaches.
void __throw_length_error(const char* what)
{
    (void)std::fputs(what, stderr);
    (void)std::fputs("\n", stderr);
    std::abort();
}

// std::array::at() calls it for an index past the end, which the recorder's
// checked steps and states never are; the message is left unformatted.
// NOLINTNEXTLINE(cert-dcl50-cpp)
void __throw_out_of_range_fmt(const char* format, ...)
{
    (void)std::fputs(format, stderr);
    (void)std::fputs("\n", stderr);
    std::abort();
}

namespace __detail {

// std::list links each new node in before position: what emplace, insert and
// push_back do, and the list is built by its iterator-pair constructor.
// NOLINTNEXTLINE(misc-include-cleaner)
void _List_node_base::_M_hook(_List_node_base* const position) noexcept
{
    _M_next = position;
    _M_prev = position->_M_prev;
    position->_M_prev->_M_next = this;
    position->_M_prev = this;
}

} // namespace __detail
} // namespace std
// NOLINTEND(cert-dcl58-cpp,bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
