// The page's module of libstdc++'s sentences, by the name the page loads it by
// (libraries.js) and names when it does not arrive; the words and the claims
// they make are the core's (core/sentences_libstdcxx.js).
export * from "./core/sentences_libstdcxx.js";
