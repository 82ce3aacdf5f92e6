// The libraries whose std::rotate the page records: each one's module, its
// line table, the words that name it, and its sentences (the same contract
// for each: methodSentences and methodNames). Adding a library is one more
// line here, its module and its sentences.
import * as libcxx from "./sentences_libcxx.js";

export const libraries = {
    "libc++": { wasm: "explorer.wasm", lines: "explorer.lines.json", named: "libc++ 19", sentences: libcxx },
};
