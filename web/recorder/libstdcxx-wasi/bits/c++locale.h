// In front of x86-64's bits/c++locale.h for the libstdc++ explorer module
// (web/CMakeLists.txt): x86-64's is the GNU locale model, which names glibc's
// __locale_t; wasi-libc has no such type. The module makes no locale: what
// the headers it includes need is the type of a C locale handle and the
// number of categories beyond C++'s six, of which this model has none.
#ifndef _GLIBCXX_CXX_LOCALE_H
#define _GLIBCXX_CXX_LOCALE_H 1

#include <clocale>

#define _GLIBCXX_NUM_CATEGORIES 0

namespace std {
using __c_locale = int*;
} // namespace std

#endif
