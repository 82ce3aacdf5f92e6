# The standard libraries whose std::rotate the page's explorer runs, each
# as its name, the include folder of its headers and its algorithm's header
# there: web/CMakeLists.txt builds a module against each (these are its
# cache variables' defaults), and the release's BUILDINFO names the Debian
# package, with its version, that owns each header (release/buildinfo.cmake).
set(ROTATE_DEMO_EXPLORER_LIBRARIES
    "libc++|/usr/include/wasm32-wasi/c++/v1|__algorithm/rotate.h"
    "libstdc++|/usr/include/c++/12|bits/stl_algo.h")
