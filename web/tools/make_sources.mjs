// Writes the site's file of one library's quoted source (source_pane.js
// shows it beside the player): for every call of an explorer module's line
// table that passes through the algorithm's own header, the whole function
// that holds each of its frames from there in, with its line numbers, read
// from the header that the module's own DWARF names, so from the very file
// that its compile read; with the Debian package that owns the headers and
// its exact version, the library's SPDX licence and each header's notice as
// the header states it. It also copies into the site the licence texts that
// the notices refer to.
//
// It runs after the link, before the debug sections are stripped, beside
// make_lines.mjs, and fails when the DWARF's frames are not the table's,
// when a header the compile read lies outside the include directory that
// the table's paths are relative to, or when a header changed after the
// module was linked.
//
//   node make_sources.mjs <module.wasm with DWARF> <lines.json> <output dir> <output name>
//       <library> <the algorithm's header> <SPDX expression> <llvm-symbolizer> <dpkg-query>
//       <include dir> <licence>...
// Each licence is "title|file|name in the site", where file is a path or
// "copyright", the owning package's Debian copyright file, and may end in
// "#first line#last line" to take only that part of it.
import { spawnSync } from "node:child_process";
import { mkdir, readFile, realpath, stat, writeFile } from "node:fs/promises";
import { codeSection } from "../page/explorer_module.js";

const [modulePath, linesPath, outputDir, outputName, library, algorithmHeader, spdx, symbolizer,
    dpkgQuery, includeDir, ...licenceArgs] = process.argv.slice(2);
if (licenceArgs.length === 0) {
    console.error("usage: node make_sources.mjs <module.wasm> <lines.json> <output dir> <output name> " +
        "<library> <algorithm header> <SPDX> <llvm-symbolizer> <dpkg-query> <include dir> <licence>...");
    process.exit(2);
}

function fail(message) {
    console.error(`make_sources.mjs (${library}): ${message}`);
    process.exit(1);
}

function run(program, args, input) {
    const result = spawnSync(program, args, { encoding: "utf8", input, maxBuffer: 1 << 30 });
    if (result.error || result.status !== 0) {
        fail(`${program} ${args.join(" ")} failed: ` +
            `${result.error?.message ?? `exit status ${result.status}`}\n${result.stderr}`);
    }
    return result.stdout;
}

const bytes = new Uint8Array(await readFile(modulePath));
const code = codeSection(bytes);
if (!code) {
    fail(`${modulePath} has no code section`);
}
const table = JSON.parse(await readFile(linesPath, "utf8"));
const root = `${await realpath(includeDir)}/`;
const project = `${await realpath(new URL("../..", import.meta.url).pathname)}/`;
const isAlgorithm = (frame) => frame.startsWith(`${algorithmHeader}:`);

// The calls that pass through the algorithm's header; of each, the frames
// from the first one there in.
const offsets = Object.keys(table.calls).filter((offset) => table.calls[offset].some(isAlgorithm));
if (offsets.length === 0) {
    fail(`no call of ${linesPath} has a frame in ${algorithmHeader}`);
}

// The DWARF's own account of each of those calls, every frame with the
// file that the compile read and the line where its function starts.
const answer = run(symbolizer, ["--inlining", "--verbose", "--functions=linkage", `--obj=${modulePath}`],
    `${offsets.map((offset) => `0x${(Number.parseInt(offset, 16) - code.start).toString(16)}`).join("\n")}\n`);
const blocks = answer.split(/\n\n(?=\S)/);
if (blocks.at(-1).trim() === "") {
    blocks.pop();
}
if (blocks.length !== offsets.length) {
    fail(`${symbolizer} answered for ${blocks.length} of ${offsets.length} calls`);
}

const realCache = new Map();
async function real(file) {
    if (!realCache.has(file)) {
        realCache.set(file, await realpath(file).catch(() => null));
    }
    return realCache.get(file);
}

// file (relative to the include directory) -> Map(first line -> function)
const quoted = new Map();
const strangers = new Set();
for (const [index, block] of blocks.entries()) {
    // Innermost first, as the symbolizer gives them; outside marks a frame
    // in neither the include directory nor the project.
    const frames = [];
    for (const frameText of block.split(/\n(?=\S)/)) {
        const field = (name) => new RegExp(`^\\s+${name}: (.*)$`, "m").exec(frameText)?.[1];
        const file = field("Filename");
        const line = Number(field("Line"));
        if (!file || !(line > 0)) {
            continue;
        }
        const path = await real(file);
        const start = Number(field("Function start line"));
        if (path?.startsWith(root)) {
            frames.unshift({ file, real: path, path: path.slice(root.length), line, start });
        } else if (!path?.startsWith(project)) {
            frames.unshift({ file, outside: true });
        }
    }
    // A library's helper below the algorithm that the compile read from
    // elsewhere: make_lines.mjs leaves such frames out, and the quoted
    // lines would miss them.
    const first = frames.findIndex((frame) => !frame.outside && isAlgorithm(`${frame.path}:${frame.line}`));
    for (const frame of frames.slice(first)) {
        if (frame.outside) {
            strangers.add(frame.file);
        }
    }
    frames.splice(0, frames.length, ...frames.filter((frame) => !frame.outside));
    const offset = offsets[index];
    const expected = table.calls[offset];
    const got = frames.map((frame) => `${frame.path}:${frame.line}`);
    if (got.join(" ") !== expected.join(" ")) {
        fail(`the DWARF of ${modulePath} gives the call at 0x${offset} the frames\n  ${got.join(" ")}\n` +
            `where ${linesPath} has\n  ${expected.join(" ")}\nThe table is not this module's: build again.`);
    }
    const from = frames.findIndex((frame) => isAlgorithm(`${frame.path}:${frame.line}`));
    for (const frame of frames.slice(from)) {
        if (!(frame.start > 0) || frame.start > frame.line) {
            fail(`the DWARF of ${modulePath} names no start of the function around ${frame.path}:${frame.line}`);
        }
        if (!quoted.has(frame.path)) {
            quoted.set(frame.path, { real: frame.real, functions: new Map(), lines: [] });
        }
        const entry = quoted.get(frame.path);
        entry.lines.push(frame.line);
        if (!entry.functions.has(frame.start)) {
            entry.functions.set(frame.start, null);
        }
    }
}
if (strangers.size > 0) {
    fail(`the compile of ${modulePath} read headers of the algorithm's helpers from outside ${includeDir}, ` +
        `which the line table's paths are relative to:\n  ${[...strangers].join("\n  ")}\n` +
        "Set the include directory's cache variable to the folder that the compile uses.");
}

// The header's own text, comments and literals blanked out (each character
// kept in its place), so that braces and parentheses can be counted.
function codeOnly(text) {
    let out = "";
    for (let i = 0; i < text.length;) {
        const two = text.slice(i, i + 2);
        if (two === "//") {
            const end = text.indexOf("\n", i);
            const stop = end < 0 ? text.length : end;
            out += " ".repeat(stop - i);
            i = stop;
        } else if (two === "/*") {
            const end = text.indexOf("*/", i + 2);
            const stop = end < 0 ? text.length : end + 2;
            out += text.slice(i, stop).replace(/[^\n]/g, " ");
            i = stop;
        } else if (text[i] === "\"" || (text[i] === "'" && !/[0-9A-Fa-f]/.test(text[i - 1] ?? ""))) {
            const quote = text[i];
            let j = i + 1;
            while (j < text.length && text[j] !== quote && text[j] !== "\n") {
                j += text[j] === "\\" ? 2 : 1;
            }
            out += " ".repeat(j + 1 - i);
            i = j + 1;
        } else {
            out += text[i];
            i += 1;
        }
    }
    return out;
}

// The class whose body holds the code at offset, as its head names it
// ("__copy_move<true, false, random_access_iterator_tag>"), or null in a
// namespace: a member's name alone would not say which of a template's
// specializations the quoted lines are.
function classAround(code, offset) {
    let depth = 0;
    for (let i = offset - 1; i >= 0; i--) {
        if (code[i] === "}") {
            depth += 1;
        } else if (code[i] === "{" && depth > 0) {
            depth -= 1;
        } else if (code[i] === "{") {
            const head = code.slice(0, i).split(/[;{}]/).at(-1).replace(/\s+/g, " ").trim();
            return /\b(?:struct|class|union) ([A-Za-z_]\w*(?: ?<.*>)?)(?: final)?(?: ?:.*)?$/.exec(head)?.[1] ?? null;
        }
    }
    return null;
}

// The lines of the function whose name the DWARF puts at line `start`
// (1-based): from the first line of its declaration (its template head and
// attributes, up to the comment, blank line or statement before it) to the
// brace that closes its body.
function functionAt(lines, code, start, path) {
    let first = start;
    for (;;) {
        const above = lines[first - 2]?.trim();
        if (above === undefined || above === "" || /[;{}]$/.test(above) || /^(\/\/|\/\*|\*|#)/.test(above) ||
            above.endsWith("*/")) {
            break;
        }
        first -= 1;
    }
    const offsetOf = (line) => lines.slice(0, line - 1).reduce((sum, text) => sum + text.length + 1, 0);
    let depth = 0;
    let parens = 0;
    let opened = false;
    for (let i = offsetOf(start); i < code.length; i++) {
        const c = code[i];
        if (c === "(") {
            parens += 1;
        } else if (c === ")") {
            parens -= 1;
        } else if (c === "{" && (opened || parens === 0)) {
            opened = true;
            depth += 1;
        } else if (c === "}" && opened) {
            depth -= 1;
            if (depth === 0) {
                const last = code.slice(0, i).split("\n").length;
                const name = /(operator\s*(?:\(\)|[^\s(]+)|[A-Za-z_~]\w*)\s*\(/.exec(lines[start - 1])?.[1] ?? "";
                const owner = classAround(code, offsetOf(first));
                return { name: owner ? `${owner}::${name}` : name, first, last, lines: lines.slice(first - 1, last) };
            }
        } else if (c === ";" && !opened && parens === 0) {
            break;
        }
    }
    fail(`found no body of the function that starts at ${path}:${start}`);
}

// The notice at the head of a header: its leading comments, as it states them.
function noticeOf(lines) {
    const notice = [];
    let inBlock = false;
    for (const line of lines) {
        const text = line.trim();
        if (inBlock) {
            notice.push(line);
            inBlock = !text.includes("*/");
        } else if (text.startsWith("/*")) {
            notice.push(line);
            inBlock = !text.includes("*/", 2);
        } else if (text === "" || text.startsWith("//")) {
            notice.push(line);
        } else {
            break;
        }
    }
    while (notice.length > 0 && notice.at(-1).trim() === "") {
        notice.pop();
    }
    return notice;
}

const moduleTime = (await stat(modulePath)).mtimeMs;
const files = {};
for (const path of [...quoted.keys()].sort()) {
    const entry = quoted.get(path);
    if ((await stat(entry.real)).mtimeMs > moduleTime) {
        fail(`${entry.real} changed after ${modulePath} was linked: build again, so that the quoted ` +
            "lines are those the module was compiled from.");
    }
    const text = await readFile(entry.real, "utf8");
    const lines = text.split("\n");
    const code = codeOnly(text);
    const functions = [...entry.functions.keys()].sort((a, b) => a - b)
        .map((start) => functionAt(lines, code, start, path));
    for (const line of entry.lines) {
        if (!functions.some((found) => found.first <= line && line <= found.last)) {
            fail(`the frame ${path}:${line} is in none of the functions quoted from ${path}`);
        }
    }
    files[path] = { notice: noticeOf(lines), functions };
}

// The Debian package that owns the headers, and its exact version.
async function ownerOf(file) {
    const candidates = [file, await real(file)];
    for (const candidate of candidates) {
        const result = spawnSync(dpkgQuery, ["-S", candidate], { encoding: "utf8" });
        if (result.status === 0) {
            return /^([^:,\s]+)/.exec(result.stdout)[1];
        }
    }
    return null;
}
const owner = await ownerOf(`${includeDir}/${algorithmHeader}`);
if (!owner) {
    fail(`no Debian package owns ${includeDir}/${algorithmHeader} (${dpkgQuery} -S): the quoted lines name ` +
        "the package and version that they come from, and only Debian's packages say it.");
}
for (const path of Object.keys(files)) {
    const other = await ownerOf(quoted.get(path).real);
    if (other !== owner) {
        fail(`${path} belongs to ${other ?? "no package"}, not to ${owner} as ${algorithmHeader} does`);
    }
}
const [name, architecture, version] = run(dpkgQuery, ["-W", "-f=${Package}\\t${Architecture}\\t${Version}", owner])
    .split("\t");

// The licence texts, into the site beside the quoted lines.
await mkdir(outputDir, { recursive: true });
const licences = [];
for (const argument of licenceArgs) {
    const [title, source, siteName] = argument.split("|");
    const [file, firstLine, lastLine] = source.split("#");
    const path = file === "copyright" ? `/usr/share/doc/${name}/copyright` : file;
    let text = await readFile(path, "utf8").catch(() => null);
    if (text === null) {
        fail(`${path}, the text of ${title}, is not there (Debian: it comes with ${file === "copyright" ? name : "base-files"})`);
    }
    if (firstLine) {
        const begin = text.indexOf(firstLine);
        const end = text.indexOf(lastLine, begin);
        if (begin < 0 || end < 0) {
            fail(`${path} has no text of ${title} from "${firstLine}" to "${lastLine}"`);
        }
        text = `${text.slice(begin, end + lastLine.length)}\n`;
    }
    await writeFile(`${outputDir}/${siteName}`, text);
    licences.push({ title, file: siteName, from: path });
}

await writeFile(`${outputDir}/${outputName}`, `${JSON.stringify({
    library,
    package: { name, architecture, version },
    spdx,
    licences,
    header: algorithmHeader,
    files,
})}\n`);
