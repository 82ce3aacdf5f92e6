// Fails unless check_workflows.mjs fails on each fault below, planted in a
// workflow of its own, with the message that names it, and passes on the
// same workflows without a fault: a checker that misses one, or that fails
// on everything, fails here.
//
//   node workflow_faults.mjs <node_modules> <check_workflows.mjs> <dependabot.yml> <scratch folder>
import { execFile } from "node:child_process";
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [modules, checker, dependabot, work] = process.argv.slice(2);
if (!work) {
    console.error("usage: node workflow_faults.mjs <node_modules> <check_workflows.mjs> <dependabot.yml> <scratch folder>");
    process.exit(2);
}

const checkout = `      - uses: actions/checkout@3d3c42e5aac5ba805825da76410c181273ba90b1 # v7.0.1
        with:
          persist-credentials: false`;
const workflow = ({ on = "  push:\n    branches: [main]\n  pull_request:", steps = "", jobs = "" }) => `name: Planted
on:
${on}
permissions:
  contents: read
jobs:
  build:
    runs-on: ubuntu-latest
    timeout-minutes: 5
    steps:
${checkout}
      - run: bash .ci/install base
${steps}${jobs}`;
const publish = ({ gate = true, ci = true } = {}) => `${ci ? `
  ci:
    runs-on: ubuntu-latest
    timeout-minutes: 90
    steps:
${checkout}
      - run: bash .ci/run` : ""}
  gate:
    runs-on: ubuntu-latest
    timeout-minutes: 5
    steps:
${checkout}
          fetch-depth: 0
      - run: ${gate ? 'git merge-base --is-ancestor "$GITHUB_SHA" origin/main' : "git log -1"}
  publish:
    needs: [gate${ci ? ", ci" : ""}]
    runs-on: ubuntu-latest
    timeout-minutes: 5
    permissions:
      contents: write
    steps:
      - run: gh release create "$GITHUB_REF_NAME"
`;
const script = (text) => `      - uses: actions/github-script@f28e40c7f34bde8b3046d885e986cb6290c5673b # v7.1.0
        with:
          script: ${text}
`;
const prTarget = "  pull_request_target:";
const pages = (install, test = "cmake --workflow --preset wasm32-wasi-browser") => `      - run: ${install}
      - run: ${test}
      - uses: actions/upload-pages-artifact@fc324d3547104276b827a68afc52ff2a11cc49c9 # v5.0.0
        with:
          path: build/wasm32-wasi/site
`;

// Workflows that keep every rule: the checker must pass them.
const clean = [
    ["the base workflow", workflow({})],
    ["a release gated on the default branch and on the CI", workflow({ on: '  push:\n    tags: ["v*"]', jobs: publish() })],
    ["a page tested in the browsers before it is uploaded", workflow({ steps: pages("bash .ci/install page browser") })],
    ["github-script reading an event's text through env:", workflow({ steps: `      - uses: actions/github-script@f28e40c7f34bde8b3046d885e986cb6290c5673b # v7.1.0
        env:
          MESSAGE: \${{ github.event.head_commit.message }}
        with:
          script: console.log(process.env.MESSAGE)
` })],
    ["pull_request_target that checks out the base", workflow({ on: prTarget, steps: `${checkout}\n          ref: \${{ github.event.pull_request.base.sha }}\n` })],
];

// [what is planted, the workflow, what the checker must say]
const faults = [
    ["pull_request_target checking out head.sha", workflow({ on: prTarget, steps: `${checkout}\n          ref: \${{ github.event.pull_request.head.sha }}\n      - run: make\n` }), /pull_request_target workflow checks out code that a pull request brings/],
    ["pull_request_target checking out head.ref", workflow({ on: prTarget, steps: `${checkout}\n          ref: \${{ github.event.pull_request.head.ref }}\n      - run: make\n` }), /pull_request_target workflow checks out code that a pull request brings/],
    ["pull_request_target checking out refs/pull/", workflow({ on: prTarget, steps: `${checkout}\n          ref: refs/pull/\${{ github.event.number }}/merge\n      - run: make\n` }), /pull_request_target workflow checks out code that a pull request brings/],
    ["pull_request_target fetching refs/pull/ in run:", workflow({ on: prTarget, steps: `      - env:\n          NUMBER: \${{ github.event.number }}\n        run: git fetch origin "refs/pull/$NUMBER/head" && git checkout FETCH_HEAD && make\n` }), /pull_request_target workflow fetches or checks out code that a pull request brings/],
    ["workflow_run checking out its run's head", workflow({ on: "  workflow_run:\n    workflows: [CI]\n    types: [completed]", steps: `${checkout}\n          ref: \${{ github.event.workflow_run.head_sha }}\n      - run: make\n` }), /workflow_run workflow checks out code that a pull request brings/],
    ["github-script expanding the head commit's message", workflow({ steps: script('console.log("${{ github.event.head_commit.message }}")') }), /github-script's script: expands \$\{\{ github\.event\.head_commit\.message \}\}/],
    ["github-script expanding a pull request's title", workflow({ steps: script("|\n            const title = `${{ github.event.pull_request.title }}`") }), /github-script's script: expands \$\{\{ github\.event\.pull_request\.title \}\}/],
    ["run: expanding an issue's title", workflow({ steps: '      - run: echo "${{ github.event.issue.title }}"\n' }), /run: expands \$\{\{ github\.event\.issue\.title \}\}/],
    ["push on every branch and pull_request", workflow({ on: '  push:\n    branches: ["**"]\n  pull_request:' }), /a same-repository pull request runs it twice/],
    ["push with no branches and pull_request", workflow({ on: "  push:\n  pull_request:" }), /a same-repository pull request runs it twice/],
    ["a release with no default-branch gate", workflow({ on: '  push:\n    tags: ["v*"]', jobs: publish({ gate: false }) }), /job publish publishes a release without a check/],
    ["a release that does not need the CI", workflow({ on: '  push:\n    tags: ["v*"]', jobs: publish({ ci: false }) }), /job publish publishes a release without needing a job that runs the whole CI/],
    ["a page uploaded with no browsers installed", workflow({ steps: pages("bash .ci/install page") }), /job build uploads the page without installing the browsers/],
    ["a page uploaded without its browser test", workflow({ steps: pages("bash .ci/install page browser", "cmake --workflow --preset wasm32-wasi") }), /job build uploads the page without running its browser test/],
    ["apt-get install of a package of the workflow's own", workflow({ steps: "      - run: apt-get install -y --no-install-recommends git binaryen\n" }), /apt-get install binaryen: a workflow installs Debian packages with bash \.ci\/install/],
    ["an action pinned to a tag", workflow({ steps: "      - uses: actions/setup-node@v4\n" }), /not pinned to a commit SHA/],
];

// Each workflow in a root of its own, all checked at once.
let count = 0;
const run = (text) => {
    const root = join(work, String(count++));
    rmSync(root, { recursive: true, force: true });
    mkdirSync(join(root, ".github", "workflows"), { recursive: true });
    writeFileSync(join(root, ".github", "workflows", "planted.yml"), text);
    copyFileSync(dependabot, join(root, ".github", "dependabot.yml"));
    return new Promise((resolve) =>
        execFile(process.execPath, [checker, modules, root], (error, stdout, stderr) =>
            resolve({ status: error ? error.code : 0, output: `${stderr}${stdout}`, root })
        )
    );
};
const cleanResults = await Promise.all(clean.map(([, text]) => run(text)));
const faultResults = await Promise.all(faults.map(([, text]) => run(text)));

let failed = 0;
for (const [index, [label]] of clean.entries()) {
    const { status, output, root } = cleanResults[index];
    if (status !== 0) {
        failed++;
        console.error(`FAIL: the checker fails on ${label} (${root}), which keeps every rule:\n${output}`);
    } else {
        console.log(`passes: ${label}`);
    }
}
for (const [index, [label, , expected]] of faults.entries()) {
    const { status, output, root } = faultResults[index];
    if (status !== 1 || !expected.test(output)) {
        failed++;
        console.error(`FAIL: the checker does not fail on ${label} (${root}) with ${expected} (status ${status}):\n${output}`);
    } else {
        console.log(`caught: ${label}: ${output.split("\n").find((line) => expected.test(line))}`);
    }
}
process.exit(failed === 0 ? 0 : 1);
