// Writes an explorer module's line table: for every call instruction of the
// module whose place in the source lies, at any depth of inlining, in the
// standard library's headers, the library's frames there, outermost first, as
// path:line relative to the library's include directory. A JavaScript
// engine's stack names each WebAssembly frame by the module offset of the
// call it is in (wasm-function[N]:0xOFFSET); explorer_module.js looks each
// up here. Read from the module's DWARF, as the linker wrote it; the debug
// sections, which come after the code, are stripped after it, which leaves
// every code offset where it is (the table holds the code section's size
// and hash, and the loader checks them against the module it runs).
//
//   node make_lines.mjs <module.wasm with DWARF> <output.json> <llvm-objdump> <llvm-symbolizer> <include dir>...
import { spawnSync } from "node:child_process";
import { readFile, realpath, writeFile } from "node:fs/promises";
import { codeSection, fnv1a } from "../page/explorer_module.js";

const [modulePath, outputPath, objdump, symbolizer, ...includeDirs] = process.argv.slice(2);
if (includeDirs.length === 0) {
    console.error(
        "usage: node make_lines.mjs <module.wasm> <output.json> <llvm-objdump> <llvm-symbolizer> <include dir>...",
    );
    process.exit(2);
}

function run(program, args, input) {
    const result = spawnSync(program, args, { encoding: "utf8", input, maxBuffer: 1 << 30 });
    if (result.error || result.status !== 0) {
        console.error(`make_lines.mjs: ${program} ${args.join(" ")} failed: ` +
            `${result.error?.message ?? `exit status ${result.status}`}\n${result.stderr}`);
        process.exit(1);
    }
    return result.stdout;
}

const bytes = new Uint8Array(await readFile(modulePath));
const code = codeSection(bytes);
if (!code) {
    console.error(`make_lines.mjs: ${modulePath} has no code section`);
    process.exit(1);
}

// llvm-objdump numbers the instructions by their offset in the module, as
// the engine's stack does.
const calls = [];
for (const line of run(objdump, ["-d", modulePath]).split("\n")) {
    const found = /^\s*([0-9a-f]+):[0-9a-f ]*\t(call|call_indirect)\b/.exec(line);
    if (found) {
        calls.push(Number.parseInt(found[1], 16));
    }
}
if (calls.length === 0) {
    console.error(`make_lines.mjs: ${objdump} -d ${modulePath} showed no call instruction`);
    process.exit(1);
}

// The DWARF of a module counts addresses from the start of its code section.
const roots = await Promise.all(includeDirs.map(async (dir) => `${await realpath(dir)}/`));
const frameCache = new Map();
async function libraryPath(file) {
    if (!frameCache.has(file)) {
        let real = null;
        try {
            real = await realpath(file);
        } catch {
            real = null;
        }
        const root = real && roots.find((prefix) => real.startsWith(prefix));
        frameCache.set(file, root ? real.slice(root.length) : null);
    }
    return frameCache.get(file);
}

const answer = run(symbolizer, ["--inlining", "--no-demangle", "--functions=none", `--obj=${modulePath}`],
    `${calls.map((offset) => `0x${(offset - code.start).toString(16)}`).join("\n")}\n`);
// One block a call, a line a frame, innermost first, blocks apart by an empty line.
const blocks = answer.split("\n\n");
if (blocks.at(-1).trim() === "") {
    blocks.pop();
}
if (blocks.length !== calls.length) {
    console.error(`make_lines.mjs: ${symbolizer} answered for ${blocks.length} of ${calls.length} calls`);
    process.exit(1);
}
const table = {};
for (const [index, block] of blocks.entries()) {
    const frames = [];
    for (const place of block.split("\n").filter((line) => line !== "")) {
        const found = /^(.*):(\d+):\d+$/.exec(place);
        const path = found && Number(found[2]) > 0 ? await libraryPath(found[1]) : null;
        if (path) {
            frames.unshift(`${path}:${found[2]}`);
        }
    }
    if (frames.length > 0) {
        table[calls[index].toString(16)] = frames;
    }
}
if (Object.keys(table).length === 0) {
    console.error(`make_lines.mjs: no call of ${modulePath} is in ${includeDirs.join(" or ")}: ` +
        "was it compiled with -g, and linked without --strip-all?");
    process.exit(1);
}

await writeFile(outputPath, `${JSON.stringify({
    code: { size: code.size, fnv1a: fnv1a(bytes.subarray(code.start, code.start + code.size)) },
    calls: table,
})}\n`);
