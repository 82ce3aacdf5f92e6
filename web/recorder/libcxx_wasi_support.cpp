// What the libc++ explorer module (explorer.wasm) defines in place of
// libc++abi's operator new and libc++'s std::__libcpp_verbose_abort. Both
// write the message of a failure that ends the module through vfprintf, and
// that brought in the C library's whole printf, some 14 KB of a 49 KB
// module, for messages that a run of at most 64 code points never writes.
// Here each failure writes its message as it stands, as the libstdc++
// module's do (libstdcxx_wasi_support.cpp), and ends the module. Neither is
// on the path of std::rotate or of its steps.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

// The language's allocation function, which std::allocator allocates
// through; libc++abi's operator delete frees what it returns with free().
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
void* operator new(std::size_t size)
{
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    (void)std::fputs("explorer: out of memory\n", stderr);
    std::abort();
}
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

// libc++ calls it, in a build without exceptions, for what it would throw:
// std::vector's growth past max_size(), std::array::at() past the end. The
// name is libc++'s own, declared in <__verbose_abort> for a program to
// define, in whichever inline namespace the library's ABI puts it: the
// qualified name finds it. The message is left unformatted.
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl50-cpp)
void std::__libcpp_verbose_abort(const char* format, ...)
{
    (void)std::fputs(format, stderr);
    (void)std::fputs("\n", stderr);
    std::abort();
}
// NOLINTEND(cert-dcl58-cpp,bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl50-cpp)
