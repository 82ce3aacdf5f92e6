// The page's names of the ABI (web/page/core/abi.js) against the header
// that the recorder is built with (web/recorder/explorer_abi.hpp): every
// enumerator's number, the step's and the record's fields in their order,
// and the data mark. A number changed on either side alone fails here.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { test } from "node:test";
import * as abi from "../../web/page/core/abi.js";

const header = await readFile(new URL("../../web/recorder/explorer_abi.hpp", import.meta.url), "utf8");
const code = header.replace(/\/\/.*$/gm, "");

// A name as the header spells it and as the page does: step_count, stepCount.
const camel = (name) => name.replace(/_(\w)/g, (_, letter) => letter.toUpperCase());

// An enum class's enumerators, in the header's order, with their numbers.
function enumerators(name) {
    const body = new RegExp(`enum class ${name}\\s*:[^{]*\\{([^}]*)\\}`).exec(code)?.[1];
    assert.ok(body, `explorer_abi.hpp declares no enum class ${name}`);
    return body.split(",").map((entry) => entry.trim()).filter(Boolean).map((entry) => {
        const [, enumerator, number] = /^(\w+)\s*=\s*(\d+)$/.exec(entry) ?? assert.fail(`${name}'s “${entry}” has no number of its own`);
        return [enumerator, Number(number)];
    });
}

// A struct's fields, in the header's order.
function fields(name) {
    const body = new RegExp(`struct ${name}\\s*\\{([^}]*)\\}`).exec(code)?.[1];
    assert.ok(body, `explorer_abi.hpp declares no struct ${name}`);
    return Array.from(body.matchAll(/std::uint32_t\s+(\w+)\s*=/g), (found) => found[1]);
}

// A list of the page's, each name at its number.
const numbered = (names) => names.map((name, index) => [name, index]);

test("each step kind has the header's number", () => {
    assert.deepEqual(Object.entries(abi.stepKind), enumerators("step_kind").map(([name, number]) => [camel(name), number]));
});

test("each status has the header's number", () => {
    assert.deepEqual(Object.entries(abi.status), enumerators("status").map(([name, number]) => [camel(name), number]));
});

test("the containers, elements and methods are at the header's numbers", () => {
    // The header's character and counted_class are the page's char and class.
    const elementNames = { character: "char", counted_class: "class" };
    assert.deepEqual(numbered(abi.containers), enumerators("container_kind"));
    assert.deepEqual(numbered(abi.elements), enumerators("element_kind").map(([name, number]) => [elementNames[name], number]));
    assert.deepEqual(numbered(abi.methods), enumerators("method"));
});

test("a step's fields are the header's, in its order", () => {
    assert.deepEqual(abi.stepFields, fields("step"));
    assert.equal(abi.stepWords * 4, Number(/sizeof\(step\) == (\d+) \* word/.exec(code)?.[1]) * 4);
});

test("the record's fields are the header's, in its order, as many as record_fields says", () => {
    assert.deepEqual(abi.recordFields, fields("run_record").map(camel));
    assert.equal(abi.recordFields.length, Number(/record_fields = (\d+);/.exec(code)?.[1]));
});

test("the data mark is the header's", () => {
    assert.equal(abi.dataMark, Number(/data_mark = (0x[0-9a-f]+);/.exec(code)?.[1]));
});
