// Checks a library's quoted source in the site (web/tools/make_sources.mjs) against
// what it quotes: every quoted line, and each header's notice, must be the
// header's own on disk at that number; every frame of the module's line table
// from the algorithm's header in must lie inside a quoted function of its
// file; the package must own the header and be installed at the version
// named; the licence texts that it names must be in the site beside it.
//
//   node check_sources.mjs <site>/<source-*.json> <module.lines.json> <include dir> <dpkg-query>
import { spawnSync } from "node:child_process";
import { readFile, realpath, stat } from "node:fs/promises";
import { dirname, join } from "node:path";

const [sourcePath, linesPath, includeDir, dpkgQuery] = process.argv.slice(2);
if (!dpkgQuery) {
    console.error("usage: node check_sources.mjs <source-*.json> <module.lines.json> <include dir> <dpkg-query>");
    process.exit(2);
}
const source = JSON.parse(await readFile(sourcePath, "utf8"));
const table = JSON.parse(await readFile(linesPath, "utf8"));
const faults = [];

const headers = new Map();
async function header(path) {
    if (!headers.has(path)) {
        headers.set(path, (await readFile(join(includeDir, path), "utf8")).split("\n"));
    }
    return headers.get(path);
}

for (const [path, file] of Object.entries(source.files)) {
    const lines = await header(path);
    file.notice.forEach((text, index) => {
        if (lines[index] !== text) {
            faults.push(`${path}'s notice, line ${index + 1}, is ${JSON.stringify(text)}; the header has ` +
                JSON.stringify(lines[index]));
        }
    });
    for (const quoted of file.functions) {
        if (quoted.lines.length !== quoted.last - quoted.first + 1) {
            faults.push(`${path}: ${quoted.name} claims lines ${quoted.first} to ${quoted.last} ` +
                `but quotes ${quoted.lines.length}`);
        }
        quoted.lines.forEach((text, index) => {
            const number = quoted.first + index;
            if (lines[number - 1] !== text) {
                faults.push(`${path}:${number} is quoted as ${JSON.stringify(text)}; the header has ` +
                    JSON.stringify(lines[number - 1]));
            }
        });
    }
}

// Every frame from the algorithm's header in, in a quoted function.
let frames = 0;
for (const [offset, calls] of Object.entries(table.calls)) {
    const from = calls.findIndex((frame) => frame.startsWith(`${source.header}:`));
    if (from < 0) {
        continue;
    }
    for (const frame of calls.slice(from)) {
        frames += 1;
        const [, path, line] = /^(.*):(\d+)$/.exec(frame);
        const inside = source.files[path]?.functions.some(
            (quoted) => quoted.first <= Number(line) && Number(line) <= quoted.last);
        if (!inside) {
            faults.push(`the frame ${frame} of the call at 0x${offset} is in no function quoted from ${path}`);
        }
    }
}
if (frames === 0) {
    faults.push(`${linesPath} has no frame in ${source.header}`);
}

// A member is named with its class, which says which of a template's
// specializations the lines are: libstdc++ 12's bits/stl_algobase.h has five
// __copy_m, one in each specialization of __copy_move, of which the shifts
// of a trivial type call the one for moves of random-access iterators.
const specializations = {
    "bits/stl_algobase.h": ["__copy_move<true, false, random_access_iterator_tag>", "__copy_m"],
};
for (const [path, [owner, member]] of Object.entries(specializations)) {
    if (!source.files[path]) {
        continue;
    }
    const lines = await header(path);
    const head = lines.findIndex((text) => text.trim() === `struct ${owner}`) + 1;
    const quoted = source.files[path].functions.find((candidate) => candidate.first > head &&
        lines.slice(head, candidate.first - 1).every((text) => !/^\s*(struct|class)\b/.test(text)));
    if (head === 0 || !quoted) {
        faults.push(`${path}: found no quoted member of struct ${owner}`);
    } else if (quoted.name !== `${owner}::${member}`) {
        faults.push(`${path}:${quoted.first}, a member of ${owner}, is named ${JSON.stringify(quoted.name)}`);
    }
}

// The package and its version, as dpkg has them.
function dpkg(args) {
    const result = spawnSync(dpkgQuery, args, { encoding: "utf8" });
    return result.status === 0 ? result.stdout : null;
}
const owners = dpkg(["-S", await realpath(join(includeDir, source.header))]) ?? "";
if (!owners.split(/[,:]\s*|\n/).includes(source.package.name)) {
    faults.push(`${source.package.name} does not own ${source.header}: dpkg-query -S says ${JSON.stringify(owners)}`);
}
const installed = dpkg(["-W", "-f=${Version}", `${source.package.name}:${source.package.architecture}`]);
if (installed !== source.package.version) {
    faults.push(`${sourcePath} names ${source.package.name} ${source.package.version}; dpkg has ${installed}`);
}

for (const licence of source.licences) {
    const size = await stat(join(dirname(sourcePath), licence.file)).then((found) => found.size, () => 0);
    if (size === 0) {
        faults.push(`the site has no ${licence.file}, the text of ${licence.title}`);
    }
}

if (faults.length > 0) {
    console.error(`${sourcePath}:\n  ${faults.join("\n  ")}`);
    process.exit(1);
}
console.log(`${sourcePath}: ${Object.keys(source.files).length} headers of ${source.package.name} ` +
    `${source.package.version}, every quoted line as on disk, ${frames} frames each in a quoted function`);
