// The libraries whose std::rotate the page records, in the order the page
// lists them, from libraries.json, the description that CMake builds each
// one's module from and the tests read: each one's module, its line table,
// its quoted source, the words that name it, and its sentences (the module
// that libraries.json names, with the same contract for each:
// methodSentences and methodNames).
import description from "./libraries.json" with { type: "json" };

const sentences = await Promise.all(description.libraries.map((library) => import(`./${library.sentences}`)));

export const libraries = Object.fromEntries(
    description.libraries.map((library, index) => [
        library.name,
        {
            wasm: `${library.target}.wasm`,
            lines: `${library.target}.lines.json`,
            source: library.source,
            named: `${library.name} ${library.version}`,
            sentences: sentences[index],
        },
    ])
);
