// A line table gives a module's steps their lines only when it was made for
// that very module: its code section's size and hash both (explorer_module.js's
// tableMismatch). A table that is not the module's would put each step on
// another line of the library's source, with nothing on the page to show it.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { codeSection, fnv1a, loadExplorer, tableMismatch } from "../../web/page/explorer_module.js";
import { libraryNames, moduleFiles, newWasi, recordFor } from "./recorded.mjs";

const files = Object.fromEntries(await Promise.all(libraryNames.map(async (name) => [name, await moduleFiles(name)])));
const withCode = (lines, code) => ({ ...lines, code: { ...lines.code, ...code } });
// Another hash of the same length, so that only its value differs.
const otherHash = (hash) => (Number.parseInt(hash, 16) ^ 1).toString(16).padStart(8, "0");

describe("a module's line table", () => {
    for (const name of libraryNames) {
        const { bytes, lines } = files[name];
        const code = codeSection(bytes);

        test(`${name}'s own table is taken, made for its code section's size and hash`, () => {
            assert.deepEqual(lines.code, { ...lines.code, size: code.size, fnv1a: fnv1a(bytes.subarray(code.start, code.start + code.size)) });
            assert.equal(tableMismatch(bytes, lines), null);
        });

        test(`${name}: a table whose hash differs is refused though its size matches`, () => {
            const hash = otherHash(lines.code.fnv1a);
            assert.equal(tableMismatch(bytes, withCode(lines, { fnv1a: hash })),
                `the line table was made for another module (code ${code.size} bytes, ${hash}; this one ${code.size} bytes, ${lines.code.fnv1a})`);
        });

        test(`${name}: a module whose code differs in one byte is refused its old table, the size the same`, () => {
            const changed = bytes.slice();
            changed[code.start + Math.floor(code.size / 2)] ^= 0x01;
            const hash = fnv1a(changed.subarray(code.start, code.start + code.size));
            assert.notEqual(hash, lines.code.fnv1a);
            assert.equal(tableMismatch(changed, lines),
                `the line table was made for another module (code ${code.size} bytes, ${lines.code.fnv1a}; this one ${code.size} bytes, ${hash})`);
        });

        test(`${name}: a table whose size differs is refused though its hash matches`, () => {
            assert.match(tableMismatch(bytes, withCode(lines, { size: code.size + 1 })), /^the line table was made for another module \(code \d+ bytes/);
        });

        test(`${name}: a run with a table whose hash differs gives no lines, and says why`, async () => {
            const explorer = await loadExplorer(bytes, newWasi(), withCode(lines, { fnv1a: otherHash(lines.code.fnv1a) }));
            const run = recordFor(explorer, Array.from("helloworld"), 3, "vector", "char", {});
            assert.ok(run.steps.length > 0);
            assert.ok(run.steps.every((step) => step.frames === null), "no step has frames");
            assert.match(run.linesUnavailable, /^the line table was made for another module/);
            const own = recordFor(await loadExplorer(bytes, newWasi(), lines), Array.from("helloworld"), 3, "vector", "char", {});
            assert.equal(own.linesUnavailable, null);
            assert.ok(own.steps.every((step) => Array.isArray(step.frames) && step.frames.length > 0), "with its own table, every step has frames");
        });
    }

    test("each library's table is refused for the other's module", () => {
        const [one, other] = libraryNames;
        assert.match(tableMismatch(files[one].bytes, files[other].lines), /^the line table was made for another module/);
        assert.match(tableMismatch(files[other].bytes, files[one].lines), /^the line table was made for another module/);
    });
});
