include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/NodePackages.cmake)

# The features that Clang 19's wasm32-wasi modules use, as their
# target_features section lists them. wasm-ld 19 keeps that section through
# --strip-all. wasm-opt is told the same four, and no others (not
# --all-features), so that its passes use no feature that the module did not
# use already.
# --strip-target-features leaves the section out of the optimised module
# (nothing reads it at run time); it comes before -Oz because wasm-opt runs
# its passes in the order given.
set(ROTATE_DEMO_WASM_FEATURES
    --enable-mutable-globals --enable-sign-ext --enable-reference-types --enable-multivalue)

# rotate_demo_optimise_wasm(<target>)
#
# Rewrites the target's module after every link with binaryen's wasm-opt -Oz,
# so that whatever uses the module (the tests, the page, the release) has the
# optimised one. The wasm-opt is npm's binaryen, which package-lock.json pins
# with its integrity: one version wherever it is built, and a build of
# binaryen for Node.js, so that it needs nothing but the node that runs the
# tests. Debian 12's binaryen 108 leaves rotate_demo.wasm 18% larger. npm
# installs it as the build's first step, so the command names its file in
# node_modules, which does not exist yet at configure time, and the target
# waits for node_packages. ROTATE_DEMO_WASM_OPT tells the release where it is.
function(rotate_demo_optimise_wasm target)
    rotate_demo_node_packages("The WebAssembly build, to optimise its modules with npm's binaryen,")
    set(wasm_opt "${ROTATE_DEMO_NODE_MODULES}/binaryen/bin/wasm-opt")
    set(ROTATE_DEMO_WASM_OPT "${wasm_opt}" CACHE INTERNAL
        "The wasm-opt that optimises the WebAssembly modules, from npm's binaryen")
    add_dependencies(${target} node_packages)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${ROTATE_DEMO_NODE}" "${wasm_opt}" --strip-target-features -Oz ${ROTATE_DEMO_WASM_FEATURES}
            "$<TARGET_FILE:${target}>" -o "$<TARGET_FILE:${target}>"
        COMMENT "Optimising ${target} with wasm-opt -Oz"
        VERBATIM)
endfunction()
