// Holds a library's sentences on the page to the module they explain: for
// every text of the corpus, container, element and middle, the method that
// the module reports must have sentences of its own (not the page's words
// for a method it does not know) and a name for the summary; and every name
// that the sentences set as code, between backticks, must be declared in the
// headers that <algorithm> reaches in the library's include directory, the
// one the module was compiled with, or be one of the compiler's built-ins
// that those headers call.
//
//   node check_sentences.mjs <module.wasm> <sentences.js> <corpus.txt> <include dir>
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { WASI } from "node:wasi";
import { status } from "../web/page/core/abi.js";
import { containers, elements, loadExplorer, methods } from "../web/page/explorer_module.js";
import { roundsOf } from "./page/swap_rounds.mjs";

const [modulePath, sentencesPath, corpusPath, includeDir] = process.argv.slice(2);
if (!includeDir) {
    console.error("usage: node check_sentences.mjs <module.wasm> <sentences.js> <corpus.txt> <include dir>");
    process.exit(2);
}
const { methodSentences, methodNames, splitCode } = await import(pathToFileURL(path.resolve(sentencesPath)).href);
const explorer = await loadExplorer(await readFile(modulePath), new WASI({ version: "preview1", args: [], env: {} }));

// What the sentences say of a method they do not know, whatever its words.
const stranger = "no-such-method";
const unknownWords = methodSentences({ method: stranger, steps: [] }, "vector", "char", 2, 1).join(" ");
const unknown = (method) => unknownWords.replaceAll(stranger, method);

const problems = [];
const complain = (text) => {
    if (problems.length < 10) {
        problems.push(text);
    }
};
// Each name set as code, with the first run that set it.
const named = new Map();
let runs = 0;
const methodsSeen = new Set();

// The rounds of libstdc++'s random-access block swaps, from the recorded
// swaps (swap_rounds.mjs): each round's direction must be the one that the
// sentences give for its groups, in the words that say so.
const roundWords = {
    front: "from the front when the first group is the shorter",
    back: "from the back otherwise, when the second group is the shorter or when the two are equally long",
};
function roundFaults(run, words) {
    if (run.method !== "blocks" && run.method !== "blocks_then_shift") {
        return [];
    }
    const faults = [];
    for (const [index, { from, first, second }] of roundsOf(run.steps).entries()) {
        const said = first < second ? "front" : "back";
        if (from !== said) {
            faults.push(`round ${index + 1}, groups ${first} and ${second}, swapped from the ${from}, where the sentences say from the ${said}`);
        }
        if (!words.includes(roundWords[said])) {
            faults.push(`round ${index + 1}, groups ${first} and ${second}, swapped from the ${from}, and the sentences do not say “${roundWords[said]}”`);
        }
    }
    return faults;
}

const corpus = (await readFile(corpusPath, "utf8")).split("\n");
if (corpus.at(-1) === "") {
    corpus.pop();
}
for (const line of corpus) {
    const text = Array.from(line, (character) => character.codePointAt(0));
    for (const [containerIndex, container] of containers.entries()) {
        for (const [elementIndex, element] of elements.entries()) {
            for (let middle = 0; middle <= text.length; middle++) {
                const where = `“${line}” at ${middle}, ${container}, ${element}`;
                const result = explorer.run(text, middle, containerIndex, elementIndex);
                if (result.status !== status.ran) {
                    complain(`${where}: the module refused the run (status ${result.status})`);
                    continue;
                }
                runs++;
                const method = methods[result.record.method] ?? `number ${result.record.method}`;
                methodsSeen.add(method);
                const run = { ...result.record, method, steps: result.steps };
                const sentences = methodSentences(run, container, element, text.length, middle);
                if (!Array.isArray(sentences) || sentences.length === 0 ||
                    sentences.some((sentence) => typeof sentence !== "string" || sentence.trim() === "")) {
                    complain(`${where}: the sentences for ${method} are not a list of words: ${JSON.stringify(sentences)}`);
                    continue;
                }
                if (sentences.join(" ") === unknown(method)) {
                    complain(`${where}: the module reports ${method}, and the sentences do not know it`);
                }
                for (const fault of roundFaults(run, sentences.join(" "))) {
                    complain(`${where}: ${fault}`);
                }
                const name = methodNames[method]?.(run);
                if (typeof name !== "string" || name === "") {
                    complain(`${where}: the module reports ${method}, and the summary has no name for it`);
                }
                for (const sentence of sentences) {
                    const parts = splitCode(sentence);
                    if (parts.some((part, index) => index % 2 === 0 && part.includes("`"))) {
                        complain(`${where}: a backtick without its pair in “${sentence}”`);
                    }
                    for (let index = 1; index < parts.length; index += 2) {
                        if (!named.has(parts[index])) {
                            named.set(parts[index], where);
                        }
                    }
                }
            }
        }
    }
}

// The headers that <algorithm> reaches in the include directory, following
// every #include whatever the conditions around it; a header that is not
// there (the target's configuration, in a folder of its own) is left out.
async function reachedHeaders(first) {
    const texts = new Map();
    const waiting = [first];
    while (waiting.length > 0) {
        const name = waiting.pop();
        const file = path.join(includeDir, name);
        if (texts.has(name) || !existsSync(file)) {
            continue;
        }
        const text = await readFile(file, "utf8");
        texts.set(name, text);
        for (const found of text.matchAll(/^\s*#\s*include\s*<([^>]+)>/gm)) {
            waiting.push(found[1]);
        }
    }
    return texts;
}
const headers = await reachedHeaders("algorithm");
if (!headers.has("bits/stl_algo.h")) {
    console.error(`${includeDir} has no algorithm that reaches bits/stl_algo.h: is it libstdc++'s include directory?`);
    process.exit(1);
}

// A function is declared where its name begins a line, in libstdc++'s way
// of writing the return type on the line before; a call that begins a line
// follows a line that ended a statement, a block or an argument. The
// compiler's built-ins (__is_pod, __builtin_memmove) are declared nowhere:
// those must at least be called in the headers.
const escape = (name) => name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
function declaredIn(text, name) {
    const lines = text.split("\n");
    const begins = new RegExp(`^\\s*${escape(name)}\\s*\\(`);
    return lines.some((line, index) => {
        if (!begins.test(line)) {
            return false;
        }
        const before = lines.slice(0, index).reverse().find((earlier) => earlier.trim() !== "") ?? "";
        return !/[;{},(]\s*$/.test(before);
    });
}
const builtin = /^__(builtin|is|has)_\w+$/;
for (const [code, where] of named) {
    const found = /^(?:std::)?([A-Za-z_]\w*)$/.exec(code);
    if (!found) {
        complain(`${where}: “${code}” is set as code, and only a name of the library's may be`);
        continue;
    }
    const name = found[1];
    const texts = [...headers.values()];
    const known = builtin.test(name)
        ? texts.some((text) => new RegExp(`\\b${escape(name)}\\s*\\(`).test(text))
        : texts.some((text) => declaredIn(text, name));
    if (!known) {
        complain(`${where}: the sentences name ${code}, which no header that <algorithm> reaches in ${includeDir} ` +
            (builtin.test(name) ? "calls" : "declares"));
    }
}

if (problems.length > 0) {
    console.error(`${sentencesPath}, against ${modulePath}:\n  ${problems.join("\n  ")}`);
    process.exit(1);
}
console.log(`${runs} runs of ${corpus.length} texts, methods ${[...methodsSeen].join(", ")}: each has sentences and a name; ` +
    `${named.size} names set as code, each declared in ${headers.size} headers of ${includeDir}: ${[...named.keys()].join(" ")}`);
