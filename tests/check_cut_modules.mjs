// Each explorer module cut short, as a download that stopped early leaves
// it: the page's loader (web/page/explorer_module.js, with the module's own line
// table) must give an error within a second, at every section boundary, just
// after each section's id, inside each section's size and at random points.
// A cut that leaves whole sections alone, dropping only custom sections at
// the end, is a module that still loads and runs.
//
//   node check_cut_modules.mjs <module.wasm> <its lines.json> [<module.wasm> <its lines.json>]...
//
// The random points come from a seeded generator, so that a failure comes
// back the same; ROTATE_DEMO_CUT_SEED picks another seed. The loader runs in
// a worker, so that a loader that never returns fails its cut and the test
// goes on.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { basename } from "node:path";
import test from "node:test";
import { Worker } from "node:worker_threads";

const pairs = process.argv.slice(2);
if (pairs.length === 0 || pairs.length % 2 !== 0) {
    console.error("usage: node check_cut_modules.mjs <module.wasm> <its lines.json> [<module.wasm> <its lines.json>]...");
    process.exit(2);
}
const seed = Number(process.env.ROTATE_DEMO_CUT_SEED ?? 20270102);
const randomCuts = 40;
const limitMs = 1000;

// mulberry32: a small generator whose numbers depend on the seed alone.
function generator(state) {
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// The sections of a whole module, read here on their own: [start, id, end].
function sections(bytes) {
    const found = [];
    for (let at = 8; at < bytes.length;) {
        let size = 0;
        let next = at + 1;
        for (let shift = 0; ; shift += 7) {
            const byte = bytes[next++];
            size += (byte & 0x7f) * 2 ** shift;
            if (byte < 0x80) {
                break;
            }
        }
        found.push([at, bytes[at], next + size]);
        at = next + size;
    }
    return found;
}

// The worker: loads each cut it is sent and answers with what came of it.
const workerSource = `
    import { parentPort, workerData } from "node:worker_threads";
    import { WASI } from "node:wasi";
    const { loadExplorer } = await import(workerData.loader);
    parentPort.on("message", async ({ bytes, lines }) => {
        try {
            const explorer = await loadExplorer(bytes, new WASI({ version: "preview1", args: [], env: {} }), lines);
            const ran = explorer.run([104, 101, 108, 108, 111], 2, 0, 0);
            parentPort.postMessage({ loaded: true, status: ran.status, steps: ran.steps?.length ?? 0 });
        } catch (error) {
            parentPort.postMessage({ loaded: false, error: String(error?.message ?? error), plain: error instanceof Error });
        }
    });
    parentPort.postMessage("ready");
`;
const loader = new URL("../web/page/explorer_module.js", import.meta.url).href;

function startWorker() {
    const worker = new Worker(new URL(`data:text/javascript,${encodeURIComponent(workerSource)}`), { workerData: { loader } });
    const ready = new Promise((resolve, reject) => {
        worker.once("message", resolve);
        worker.once("error", reject);
    });
    return { worker, ready };
}

// What each cut gave, or "no answer" where the loader had not answered in time.
async function tryCuts(bytes, lines, cuts) {
    const results = [];
    let current = startWorker();
    await current.ready;
    for (const cut of cuts) {
        const answer = await new Promise((resolve) => {
            const timer = setTimeout(() => resolve(null), limitMs);
            current.worker.once("message", (message) => {
                clearTimeout(timer);
                resolve(message);
            });
            current.worker.postMessage({ bytes: bytes.slice(0, cut), lines });
        });
        results.push({ cut, answer });
        if (answer === null) {
            // Still busy with the cut: a new worker takes the next.
            await current.worker.terminate();
            current = startWorker();
            await current.ready;
        }
    }
    await current.worker.terminate();
    return results;
}

for (let index = 0; index < pairs.length; index += 2) {
    const [modulePath, linesPath] = [pairs[index], pairs[index + 1]];
    const name = basename(modulePath);
    test(`${name}, cut short, gives an error within ${limitMs} ms (seed ${seed})`, async () => {
        const bytes = new Uint8Array(await readFile(modulePath));
        const lines = JSON.parse(await readFile(linesPath, "utf8"));
        const found = sections(bytes);
        // Past this, only custom sections follow: a cut at a boundary there
        // leaves a whole module.
        const lastNeeded = Math.max(...found.filter(([, id]) => id !== 0).map(([, , end]) => end));
        const boundaries = new Set([8, ...found.map(([, , end]) => end)]);
        const random = generator(seed);
        const cuts = [
            ...new Set([
                0, 4, ...boundaries, ...found.flatMap(([start]) => [start + 1, start + 2]),
                ...Array.from({ length: randomCuts }, () => Math.floor(random() * bytes.length)),
            ]),
        ].filter((cut) => cut < bytes.length).sort((a, b) => a - b);
        assert.ok(found.length > 1 && cuts.length > randomCuts, `${name} has ${found.length} sections`);

        const results = await tryCuts(bytes, lines, cuts);
        const faults = results.flatMap(({ cut, answer }) => {
            const whole = boundaries.has(cut) && cut >= lastNeeded;
            if (answer === null) {
                return [`at ${cut} bytes the loader gave no answer within ${limitMs} ms`];
            }
            if (whole) {
                return answer.loaded && answer.status === 0 && answer.steps > 0 ? [] : [`at ${cut} bytes, which leaves every section but custom ones, it did not load and run: ${JSON.stringify(answer)}`];
            }
            if (answer.loaded) {
                return [`at ${cut} bytes the module loaded as if whole`];
            }
            return answer.plain ? [] : [`at ${cut} bytes it threw ${JSON.stringify(answer)}, not an Error`];
        });
        assert.deepEqual(faults, [], `${faults.length} of ${cuts.length} cuts of ${name} (${bytes.length} bytes; sections ${JSON.stringify(found)})`);
    });
}
