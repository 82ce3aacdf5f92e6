include_guard(GLOBAL)
include(RequireProgram)

# The features that Clang 19's wasm32-wasi modules use, as their
# target_features section lists them. wasm-ld 19 keeps that section through
# --strip-all, and binaryen 108 then takes the features from it, over any on
# its command line; without the section it would read the module as MVP and
# refuse it (sign-ext's i32.extend8_s is in rotate_demo.wasm), so the four are
# named here as well, and no others (not --all-features).
# --strip-target-features leaves the section out of the optimised module
# (nothing reads it at run time); it comes before -Oz because wasm-opt runs
# its passes in the order given, and after them it leaves 515 bytes more in
# rotate_demo.wasm.
set(ROTATE_DEMO_WASM_FEATURES
    --enable-mutable-globals --enable-sign-ext --enable-reference-types --enable-multivalue)

# rotate_demo_optimise_wasm(<target>)
#
# Rewrites the target's module after every link with binaryen's wasm-opt -Oz,
# so that whatever uses the module (the tests, the page, the release) has the
# optimised one.
function(rotate_demo_optimise_wasm target)
    rotate_demo_require_wasm_opt()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${ROTATE_DEMO_WASM_OPT}" --strip-target-features -Oz ${ROTATE_DEMO_WASM_FEATURES}
            "$<TARGET_FILE:${target}>" -o "$<TARGET_FILE:${target}>"
        COMMENT "Optimising ${target} with wasm-opt -Oz"
        VERBATIM)
endfunction()
