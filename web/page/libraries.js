// The libraries whose std::rotate the page records, in the order the page
// lists them, from libraries.json, the description that CMake builds each
// one's module from and the tests read: each one's module, its line table,
// its quoted source, the words that name it, and its sentences (the same
// contract for each: methodSentences and methodNames).
import description from "./libraries.json" with { type: "json" };
import * as libcxx from "./sentences_libcxx.js";
import * as libstdcxx from "./sentences_libstdcxx.js";

// Each library's sentences, by the file that libraries.json names: a module
// is imported by name, and the description cannot import it itself.
const sentenceModules = { "sentences_libcxx.js": libcxx, "sentences_libstdcxx.js": libstdcxx };

export const libraries = Object.fromEntries(
    description.libraries.map((library) => {
        const sentences = sentenceModules[library.sentences];
        if (!sentences) {
            throw new Error(`libraries.json gives ${library.name} the sentences of ${library.sentences}, which libraries.js does not import`);
        }
        return [
            library.name,
            {
                wasm: `${library.target}.wasm`,
                lines: `${library.target}.lines.json`,
                source: library.source,
                named: `${library.name} ${library.version}`,
                sentences,
            },
        ];
    })
);
