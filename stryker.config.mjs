// Mutation testing of the page's core (web/page/core/), the plain functions
// that say what the page shows: Stryker changes their code one mutant at a
// time and runs the page's Node tests (tests/page/*.test.mjs) against each,
// through its tap runner, each test file only against the mutants of the
// code that it ran. A mutant that survives every test is a change of what
// the page says that no test notices; below a score of 85 the run fails.
//
// ROTATE_DEMO_BUILD names the build of the page whose modules the tests
// run, as for the tests themselves; CTest's test page_mutation sets it
// (cmake --workflow --preset mutation).
import { availableParallelism } from "node:os";
import { resolve } from "node:path";

const build = process.env.ROTATE_DEMO_BUILD;
if (!build) {
    throw new Error("ROTATE_DEMO_BUILD is not set: run cmake --workflow --preset mutation, " +
        "or set it to the build folder of the page (build/wasm32-wasi) as that preset's test does.");
}

// The tests' corpus runs take most of a test file's time, and a mutant runs
// each file that covers it: over a sample of the corpus (recorded.mjs says
// which), a run takes minutes, not a quarter of an hour. A mutant that the
// sample's tests kill, the whole corpus's would too.
process.env.ROTATE_DEMO_CORPUS ??= "sample";

export default {
    mutate: ["web/page/core/**/*.js"],
    testRunner: "tap",
    tap: {
        testFiles: ["tests/page/*.test.mjs"],
        nodeArgs: ["--no-warnings", "--require", "{{hookFile}}"],
        forceBail: true,
    },
    coverageAnalysis: "perTest",
    // The sandbox copies only what the tests read from the source; the
    // modules and the headers come from the build.
    ignorePatterns: ["/*", "!/web/", "!/tests/", "!/package.json"],
    tempDirName: resolve(build, "stryker-tmp"),
    cleanTempDir: "always",
    reporters: ["clear-text", "progress", "json"],
    jsonReporter: { fileName: "reports/mutation/mutation.json" },
    thresholds: { high: 95, low: 85, break: 85 },
    // A test process on each core but one, as Stryker's own default does
    // from five cores up; on fewer, all of them but one still.
    concurrency: Math.max(1, availableParallelism() - 1),
    timeoutMS: 20000,
};
