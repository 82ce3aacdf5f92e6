// In front of x86-64's bits/gthr-default.h for the libstdc++ explorer module
// (web/CMakeLists.txt): x86-64's is the POSIX threads model and includes the
// host's <pthread.h>. A WASI preview 1 module has one thread, which is what
// libstdc++'s own single-threaded model, among its headers, is for.
#include <bits/gthr-single.h>
