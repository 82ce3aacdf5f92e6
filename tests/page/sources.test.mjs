// Each library's quoted source in the site (web/tools/make_sources.mjs),
// against what it quotes: every quoted line, and each header's notice, the
// whole comment block at its head, must be the header's own bytes on disk;
// every frame of the module's line table from the algorithm's header in
// must lie inside a quoted function of its file; the package must own the
// header and be installed at the version named; the licence texts that it
// names must be in the site beside it.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync, realpathSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import description from "../../web/page/libraries.json" with { type: "json" };
import { cacheValue, libraries, libraryNames, moduleFiles, site } from "./recorded.mjs";

// The include directory that each library's module was compiled with: the
// cache variable that the description names for it.
const includeDirs = Object.fromEntries(description.libraries.map(({ name, headers }) =>
    [name, cacheValue(headers.include.variable)]));
const dpkgQuery = cacheValue("ROTATE_DEMO_DPKG_QUERY");

// A header's lines as bytes, each without its line feed.
function linesOf(bytes) {
    const lines = [];
    let start = 0;
    for (let at = bytes.indexOf(0x0a); at >= 0; at = bytes.indexOf(0x0a, start)) {
        lines.push(bytes.subarray(start, at));
        start = at + 1;
    }
    lines.push(bytes.subarray(start));
    return lines;
}

// The bytes of a header's notice: everything before its first code, the
// comments and the blank lines between them, to the end of the last line
// that holds a comment. Read byte by byte, apart from the way that
// make_sources.mjs reads it, line by line.
function noticeBytes(bytes) {
    const space = new Set([0x20, 0x09, 0x0a, 0x0d, 0x0b, 0x0c]);
    let at = 0;
    let lastComment = 0;
    while (at < bytes.length) {
        if (space.has(bytes[at])) {
            at += 1;
        } else if (bytes[at] === 0x2f && bytes[at + 1] === 0x2f) {
            const end = bytes.indexOf(0x0a, at);
            at = end < 0 ? bytes.length : end;
            lastComment = at;
        } else if (bytes[at] === 0x2f && bytes[at + 1] === 0x2a) {
            const end = bytes.indexOf("*/", at + 2);
            assert.ok(end >= 0, "a comment at the head of the header is never closed");
            at = end + 2;
            const lineEnd = bytes.indexOf(0x0a, at);
            lastComment = lineEnd < 0 ? bytes.length : lineEnd;
        } else {
            break;
        }
    }
    return bytes.subarray(0, lastComment);
}

const encoded = (text) => Buffer.from(text, "utf8");

for (const name of libraryNames) {
    const file = libraries[name].source;
    const source = JSON.parse(readFileSync(join(site, file), "utf8"));
    const includeDir = includeDirs[name];
    const headers = new Map();
    const header = (path) => {
        if (!headers.has(path)) {
            const bytes = readFileSync(join(includeDir, path));
            headers.set(path, { bytes, lines: linesOf(bytes) });
        }
        return headers.get(path);
    };

    describe(`${name}'s quoted source, ${file}`, () => {
        test("quotes at least the algorithm's header", () => {
            assert.ok(Object.hasOwn(source.files, source.header), `${file} quotes no ${source.header}`);
        });

        test("every quoted line is the header's bytes at its number", () => {
            for (const [path, quotedFile] of Object.entries(source.files)) {
                const { lines } = header(path);
                assert.ok(quotedFile.functions.length > 0, `${path}: no function quoted`);
                for (const quoted of quotedFile.functions) {
                    assert.equal(quoted.lines.length, quoted.last - quoted.first + 1,
                        `${path}: ${quoted.name} claims lines ${quoted.first} to ${quoted.last}`);
                    quoted.lines.forEach((text, index) => {
                        const number = quoted.first + index;
                        assert.ok(encoded(text).equals(lines[number - 1] ?? Buffer.alloc(0)) && number <= lines.length,
                            `${path}:${number} is quoted as ${JSON.stringify(text)}; the header has ${JSON.stringify(String(lines[number - 1]))}`);
                    });
                }
            }
        });

        test("each header's notice is its whole comment block, byte for byte", () => {
            for (const [path, quotedFile] of Object.entries(source.files)) {
                const { bytes } = header(path);
                const notice = noticeBytes(bytes);
                assert.ok(notice.length > 0, `${path} has no notice at its head`);
                const quoted = encoded(quotedFile.notice.join("\n"));
                assert.ok(quoted.equals(notice),
                    `${path}'s notice is quoted as ${quotedFile.notice.length} lines, ${quoted.length} bytes; ` +
                    `the header's comment block is ${linesOf(notice).length} lines, ${notice.length} bytes`);
            }
        });

        test("every frame from the algorithm's header in lies in a quoted function of its file", async () => {
            const { lines: table } = await moduleFiles(name);
            let frames = 0;
            for (const [offset, calls] of Object.entries(table.calls)) {
                const from = calls.findIndex((frame) => frame.startsWith(`${source.header}:`));
                for (const frame of from < 0 ? [] : calls.slice(from)) {
                    frames += 1;
                    const [, path, line] = /^(.*):(\d+)$/.exec(frame);
                    const inside = source.files[path]?.functions.some((quoted) => quoted.first <= Number(line) && Number(line) <= quoted.last);
                    assert.ok(inside, `the frame ${frame} of the call at 0x${offset} is in no function quoted from ${path}`);
                }
            }
            assert.ok(frames > 0, `the line table has no frame in ${source.header}`);
        });

        // A member is named with its class, which says which of a template's
        // specializations the lines are: libstdc++ 12's bits/stl_algobase.h
        // has five __copy_m, one in each specialization of __copy_move, of
        // which the shifts of a trivial type call the one for moves of
        // random-access iterators.
        const specializations = {
            "bits/stl_algobase.h": ["__copy_move<true, false, random_access_iterator_tag>", "__copy_m"],
        };
        test("a member quoted from a specialization is named with its class", () => {
            for (const [path, [owner, member]] of Object.entries(specializations)) {
                if (!source.files[path]) {
                    continue;
                }
                const lines = header(path).lines.map(String);
                const head = lines.findIndex((text) => text.trim() === `struct ${owner}`) + 1;
                assert.ok(head > 0, `${path}: no struct ${owner}`);
                const quoted = source.files[path].functions.find((candidate) => candidate.first > head &&
                    lines.slice(head, candidate.first - 1).every((text) => !/^\s*(struct|class)\b/.test(text)));
                assert.ok(quoted, `${path}: found no quoted member of struct ${owner}`);
                assert.equal(quoted.name, `${owner}::${member}`, `${path}:${quoted.first}, a member of ${owner}`);
            }
        });

        const dpkg = (args) => {
            const result = spawnSync(dpkgQuery, args, { encoding: "utf8" });
            return result.status === 0 ? result.stdout : null;
        };
        test("the package named owns the header and is installed at the version named", () => {
            const owners = dpkg(["-S", realpathSync(join(includeDir, source.header))]) ?? "";
            assert.ok(owners.split(/[,:]\s*|\n/).includes(source.package.name),
                `${source.package.name} does not own ${source.header}: dpkg-query -S says ${JSON.stringify(owners)}`);
            assert.equal(dpkg(["-W", "-f=${Version}", `${source.package.name}:${source.package.architecture}`]), source.package.version);
        });

        test("each licence text that it names is in the site beside it", () => {
            assert.ok(source.licences.length > 0);
            for (const licence of source.licences) {
                const size = (() => {
                    try {
                        return statSync(join(site, licence.file)).size;
                    } catch {
                        return 0;
                    }
                })();
                assert.ok(size > 0, `the site has no ${licence.file}, the text of ${licence.title}`);
            }
        });
    });
}
