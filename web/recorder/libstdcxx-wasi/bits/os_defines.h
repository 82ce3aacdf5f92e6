// In front of x86-64's bits/os_defines.h for the libstdc++ explorer module
// (web/CMakeLists.txt): Debian has no libstdc++ for WASI, so the module is
// compiled against x86-64's configuration of libstdc++ 12, whose os_defines.h
// asks glibc's <features.h> for __GLIBC_PREREQ. wasi-libc is not glibc, and
// what that file decides from glibc's version (gets, thread ids, weak
// symbols for threads) is nothing that std::rotate or the three containers use.
#ifndef _GLIBCXX_OS_DEFINES
#define _GLIBCXX_OS_DEFINES 1
#endif
