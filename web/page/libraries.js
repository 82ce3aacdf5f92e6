// The libraries whose std::rotate the page records, in the order the page
// lists them: each one's module, its line table, the words that name it,
// and its sentences (the same contract for each: methodSentences and
// methodNames). Adding a library is one more entry here, its module and
// its sentences.
import * as libcxx from "./sentences_libcxx.js";
import * as libstdcxx from "./sentences_libstdcxx.js";

export const libraries = {
    "libc++": { wasm: "explorer.wasm", lines: "explorer.lines.json", named: "libc++ 19", sentences: libcxx },
    "libstdc++": {
        wasm: "explorer_libstdcxx.wasm",
        lines: "explorer_libstdcxx.lines.json",
        named: "libstdc++ 12",
        sentences: libstdcxx,
    },
};
