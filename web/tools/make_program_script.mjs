// Writes the script that the page holds inline to run the program while it
// is parsed: wasi.js, then program.js with the program's module in it, and
// beside it the Content-Security-Policy source that allows it, its hash.
//
//   node make_program_script.mjs <wasi.js> <program.js> <rotate_demo.wasm> <script out> <policy source out>
//
// The module goes in a string, one character a byte. Which character stands
// for which byte is chosen here by how often the byte comes in the module:
// the most frequent ones get the characters that UTF-8 writes in one byte,
// leaving out those that a string, or a script inside HTML, cannot hold as
// they are (NUL, which the HTML parser turns into U+FFFD, the line ends,
// the quote, the backslash and "<", which could start "</script"), so that
// the string needs no escape at all and keeps the module's repeats for
// gzip. The rest get two-byte characters. The script carries the 256
// characters in the order of the bytes, to turn the string back.
// Comment lines and indentation are left out of the script: they are
// bytes ahead of the program's output on a slow network.
import { createHash } from "node:crypto";
import { readFile, writeFile } from "node:fs/promises";

const [wasiPath, programPath, wasmPath, scriptPath, policyPath] = process.argv.slice(2);
if (!policyPath) {
    console.error("usage: node make_program_script.mjs <wasi.js> <program.js> <rotate_demo.wasm> <script out> <policy source out>");
    process.exit(2);
}
const fail = (message) => {
    console.error(`make_program_script.mjs: ${message}`);
    process.exit(1);
};
const [wasi, program, wasm] = await Promise.all([readFile(wasiPath, "utf8"), readFile(programPath, "utf8"), readFile(wasmPath)]);
const placeholders = ['"@ROTATE_DEMO_WASM@"', '"@ROTATE_DEMO_BYTES@"'];
for (const placeholder of placeholders) {
    if (program.split(placeholder).length !== 2) {
        fail(`${programPath} must hold ${placeholder} once`);
    }
}
if (wasm.subarray(0, 4).toString("latin1") !== "\0asm") {
    fail(`${wasmPath} is not a WebAssembly module`);
}

const counts = new Array(256).fill(0);
for (const byte of wasm) {
    counts[byte]++;
}
const byFrequency = [...counts.keys()].sort((a, b) => counts[b] - counts[a] || a - b);
const unsafe = new Set([0x00, 0x0a, 0x0d, 0x22, 0x3c, 0x5c]);
const characters = [];
for (let code = 0; characters.length < 256; code++) {
    if (!unsafe.has(code)) {
        characters.push(String.fromCharCode(code));
    }
}
// The page's script turns them back through a table of 0x200 entries.
if (characters.at(-1).charCodeAt(0) >= 0x200) {
    fail("the characters for the bytes must stay below U+0200");
}
const characterOf = new Array(256);
byFrequency.forEach((byte, rank) => {
    characterOf[byte] = characters[rank];
});
const text = Array.from(wasm, (byte) => characterOf[byte]).join("");
const order = characterOf.join("");

const stripped = (source) =>
    source
        .split("\n")
        .map((line) => line.trim())
        .filter((line) => line !== "" && !line.startsWith("//"))
        .join("\n");
// Functions as the replacements, so that no "$" in the text is read as a pattern.
const runner = stripped(program)
    .replace(placeholders[0], () => `"${text}"`)
    .replace(placeholders[1], () => `"${order}"`);
const script = `\n${stripped(wasi)}\n${runner}\n`;
if (/<\/script|<!--/i.test(script)) {
    fail("the script would hold </script or <!--, which would end it inside the page");
}
await writeFile(scriptPath, script, "utf8");
await writeFile(policyPath, `'sha256-${createHash("sha256").update(script, "utf8").digest("base64")}'`, "utf8");
