// Fails unless every hosted workflow in <root>/.github/workflows parses with
// GitHub's own parser and schema, and its parse tree keeps these rules:
// - each action is pinned to a full commit SHA with its release in a comment
//   (`@<sha> # v1.2.3`); a local reusable workflow (./.github/workflows/x.yml)
//   needs no pin;
// - each actions/checkout has `persist-credentials: false`;
// - the top-level permissions are `contents: read` alone, nothing anywhere
//   asks for write-all or read-all, each job asks for exactly the write
//   scopes that its steps need (the table below), and a job that calls a
//   reusable workflow grants what the called jobs ask for;
// - no `run:`, and no actions/github-script `script:`, expands github.event.*,
//   github.head_ref or inputs.*, which an author outside the project can
//   choose: they reach the shell or the script through env:;
// - a pull_request_target or workflow_run workflow, which runs with the
//   repository's token and secrets, never checks out the pull request's head
//   (github.event.pull_request.head.*, github.head_ref, refs/pull/...,
//   github.event.workflow_run.head_*), since it would then run that code;
// - a workflow that runs on push and on pull_request limits push to named
//   branches, or a same-repository pull request runs it twice;
// - a job that publishes a release (gh release create) runs, or needs a job
//   that runs, `git merge-base --is-ancestor`, so that only a tag on the
//   default branch is published, and needs a job that runs the whole CI
//   (calls ci.yml, or runs bash .ci/run), so that only a tested commit is;
// - a job that uploads the page (actions/upload-pages-artifact) installs the
//   browsers (bash .ci/install with its browser part) and runs the browser
//   test (the wasm32-wasi-browser workflow): without the browsers that test
//   lists its cases as not run, and passes;
// - `apt-get install` names only git and ca-certificates, which
//   actions/checkout needs before the checkout: every other Debian package
//   comes from .ci/install, the one list;
// - no fixed "Visual Studio NN NNNN", which a hosted runner may no longer have.
// It also requires .github/dependabot.yml to keep the actions and npm's
// package-lock.json current, weekly and grouped.
//
//   node check_workflows.mjs <node_modules> <root>
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { register } from "node:module";
import { join, relative } from "node:path";
import { pathToFileURL } from "node:url";

// The parser imports its schema as plain JSON, which Node.js 20 loads only
// when the import says that it is JSON.
register(
    "data:text/javascript," +
        encodeURIComponent(`export async function load(url, context, nextLoad) {
            const json = url.endsWith(".json") ? { importAttributes: { type: "json" } } : {};
            return nextLoad(url, { ...context, ...json });
        }`)
);

const [modules, root] = process.argv.slice(2);
if (!modules || !root || !existsSync(join(root, ".github", "workflows"))) {
    console.error("usage: node check_workflows.mjs <node_modules> <root>, where <root>/.github/workflows holds the workflows");
    process.exit(2);
}
const load = (path) => import(pathToFileURL(join(modules, path)));
const { parseWorkflow, convertWorkflowTemplate, NoOperationTraceWriter, isMapping, isSequence, isString, isBoolean, isBasicExpression } =
    await load("@actions/workflow-parser/dist/index.js");
const { Lexer, Parser } = await load("@actions/expressions/dist/index.js");
const YAML = await load("yaml/dist/index.js");

// Which write scopes each kind of step needs: a job asks for these and no others.
const writeScopes = [
    { step: "actions/attest-build-provenance", uses: "actions/attest-build-provenance", scopes: ["id-token", "attestations"] },
    { step: "actions/deploy-pages", uses: "actions/deploy-pages", scopes: ["pages", "id-token"] },
    { step: "gh release create", run: /\bgh\s+release\s+(create|upload|edit|delete)\b/, scopes: ["contents"] },
];
const levels = { none: 0, read: 1, write: 2 };

const workflowsDir = join(root, ".github", "workflows");
const files = readdirSync(workflowsDir)
    .filter((name) => /\.ya?ml$/.test(name))
    .sort()
    .map((name) => join(workflowsDir, name));
const faults = [];
const parsed = new Map();

for (const file of files) {
    const content = readFileSync(file, "utf8");
    const result = parseWorkflow({ name: file, content }, new NoOperationTraceWriter());
    if (result.value) {
        await convertWorkflowTemplate(result.context, result.value);
    }
    const errors = result.context.errors.getErrors();
    for (const error of errors) {
        faults.push(error.message);
    }
    if (result.value && isMapping(result.value)) {
        parsed.set(file, { root: result.value, lines: content.split("\n") });
    } else if (errors.length === 0) {
        faults.push(`${file}: not a workflow`);
    }
}

const name = (file) => relative(root, file);
const at = (file, token) => `${name(file)}:${token?.range?.start.line ?? "?"}`;
const pairs = (token) => (token && isMapping(token) ? [...token].map(({ key, value }) => [String(key), value]) : []);
const find = (token, key) => (token && isMapping(token) ? token.find(key) : undefined);
const items = (token) => (token && isSequence(token) ? [...Array(token.count).keys()].map((i) => token.get(i)) : []);

// A permissions value as a map from scope to level; write-all and read-all
// give every scope ("*") that level, and are reported where they stand.
function permissions(file, token, report = true) {
    if (token === undefined) {
        return undefined;
    }
    const granted = new Map();
    if (isString(token)) {
        if (token.value === "write-all" || token.value === "read-all") {
            granted.set("*", token.value.replace("-all", ""));
            if (report) {
                faults.push(`${at(file, token)}: permissions: ${token.value}; name each scope that the job's steps need`);
            }
        }
        return granted;
    }
    for (const [scope, level] of pairs(token)) {
        granted.set(scope, String(level));
    }
    return granted;
}
const level = (granted, scope) => levels[granted?.get(scope) ?? granted?.get("*") ?? "none"] ?? 0;
const writes = (granted) => [...(granted ?? new Map())].filter(([, value]) => value === "write").map(([scope]) => scope);

// The context paths that an expression reads, such as github.event.issue.title.
function paths(expression) {
    const found = [];
    const lexed = new Lexer(expression).lex();
    const contexts = ["github", "inputs", "matrix", "env", "steps", "needs", "runner", "secrets", "strategy", "job", "jobs", "vars"];
    const walk = (node) => {
        if (!node || typeof node !== "object") {
            return;
        }
        const chain = [];
        let at = node;
        while (at.constructor.name === "IndexAccess") {
            const index = at.index;
            chain.unshift(index.constructor.name === "Literal" ? String(index.literal.coerceString()) : "*");
            walk(index);
            at = at.expr;
        }
        if (at.constructor.name === "ContextAccess") {
            found.push([at.name.lexeme, ...chain]);
            return;
        }
        for (const child of [at.expr, at.left, at.right, at.group, ...(at.args ?? [])]) {
            walk(child);
        }
    };
    walk(new Parser(lexed.tokens, contexts, []).parse());
    return found;
}
// github.event.* and github.head_ref come from whoever opened the pull
// request or wrote the commit, inputs.* from whoever started the run; all
// of github is as bad, and so is an index that cannot be read here.
function untrusted([context, first]) {
    if (context === "inputs") {
        return true;
    }
    return context === "github" && [undefined, "*", "event", "head_ref"].includes(first);
}

function checkUses(file, lines, token) {
    const value = String(token);
    if (value.startsWith("./")) {
        return;
    }
    const line = lines[token.range.start.line - 1];
    if (!/^[\w.-]+\/[\w.-]+(\/[^@\s]+)?@[0-9a-f]{40}$/.test(value) || !/@[0-9a-f]{40}["']?\s+#\s*v\d/.test(line)) {
        faults.push(`${at(file, token)}: not pinned to a commit SHA with its release in a comment ("@<sha> # v1.2.3"): ${value}`);
    }
}

// run: or github-script's script:, where an expanded value becomes code.
function checkExpanded(file, token, where) {
    if (!isBasicExpression(token)) {
        return;
    }
    for (const expression of token.originalExpressions ?? [token]) {
        for (const path of paths(expression.expression).filter(untrusted)) {
            faults.push(`${at(file, expression)}: ${where} expands \${{ ${path.join(".")} }}, which its author chooses; pass it through env:`);
        }
    }
}

// The text of a value, with its expressions as they are written.
const text = (token) => (token === undefined ? "" : isBasicExpression(token) ? (token.source ?? token.expression) : String(token));

// The events that start a workflow, by name.
function triggers(workflow) {
    const on = find(workflow, "on");
    if (on && isString(on)) {
        return new Map([[on.value, undefined]]);
    }
    if (on && isSequence(on)) {
        return new Map(items(on).map((event) => [String(event), undefined]));
    }
    return new Map(pairs(on));
}

// What names the pull request's or the triggering run's head, in a ref: or
// in a command.
const headRef = /github\.event\.pull_request\.head\.|github\.head_ref|github\.event\.workflow_run\.head_|refs\/pull\/|\bpull\/[^\s]*\/(head|merge)\b|gh\s+pr\s+checkout/;

// What a job's steps need; each step is checked on the way.
function stepNeeds(file, lines, job, privileged) {
    const needed = new Map();
    for (const step of items(find(job, "steps"))) {
        const uses = find(step, "uses");
        const run = find(step, "run");
        if (uses) {
            checkUses(file, lines, uses);
            if (String(uses).startsWith("actions/checkout@")) {
                const kept = find(find(step, "with"), "persist-credentials");
                const off = kept && ((isBoolean(kept) && kept.value === false) || String(kept) === "false");
                if (!off) {
                    faults.push(`${at(file, uses)}: actions/checkout without persist-credentials: false writes the job's token into .git/config`);
                }
                const ref = find(find(step, "with"), "ref");
                if (privileged && ref && headRef.test(text(ref))) {
                    faults.push(`${at(file, ref)}: a ${privileged} workflow checks out code that a pull request brings (${text(ref)}) and runs it with the repository's token and secrets`);
                }
            }
            if (String(uses).startsWith("actions/github-script@")) {
                const script = find(find(step, "with"), "script");
                if (script) {
                    checkExpanded(file, script, "github-script's script:");
                }
            }
        }
        if (run) {
            checkExpanded(file, run, "run:");
            if (privileged && headRef.test(text(run))) {
                faults.push(`${at(file, run)}: a ${privileged} workflow fetches or checks out code that a pull request brings and runs it with the repository's token and secrets`);
            }
            for (const install of text(run).matchAll(/\bapt(?:-get)?\s+install\b([^\n;&|]*)/g)) {
                const named = install[1].split(/\s+/).filter((word) => word && !word.startsWith("-"));
                const own = named.filter((name) => !["git", "ca-certificates"].includes(name));
                if (own.length > 0) {
                    faults.push(`${at(file, run)}: apt-get install ${own.join(" ")}: a workflow installs Debian packages with bash .ci/install <part>, the one list, and itself only git and ca-certificates, which the checkout needs`);
                }
            }
        }
        for (const { step: what, uses: action, run: command, scopes } of writeScopes) {
            const matches = action ? uses && String(uses).startsWith(`${action}@`) : run && command.test(String(run.source ?? run));
            for (const scope of matches ? scopes : []) {
                needed.set(scope, needed.get(scope) ?? `${what} (line ${(uses ?? run).range.start.line})`);
            }
        }
    }
    return needed;
}

// The permissions that each job of a workflow asks for, as a reusable
// workflow's caller must grant them.
function jobPermissions(file) {
    const { root: workflow } = parsed.get(file);
    const top = permissions(file, find(workflow, "permissions"), false);
    return pairs(find(workflow, "jobs")).map(([id, job]) => [id, permissions(file, find(job, "permissions"), false) ?? top]);
}

for (const [file, { root: workflow, lines }] of parsed) {
    const top = find(workflow, "permissions");
    const topLevel = pairs(top);
    if (!(topLevel.length === 1 && topLevel[0][0] === "contents" && String(topLevel[0][1]) === "read")) {
        faults.push(`${at(file, top ?? workflow)}: the top-level permissions are not 'contents: read' alone; a job that needs more asks for it`);
    }
    const defaults = permissions(file, top);
    const events = triggers(workflow);
    const privileged = ["pull_request_target", "workflow_run"].find((event) => events.has(event));
    if (events.has("push") && events.has("pull_request")) {
        const branches = find(events.get("push"), "branches");
        const names = items(branches).map(String);
        if (!branches || names.length === 0 || names.some((name) => /^\*+$/.test(name))) {
            faults.push(`${at(file, events.get("push") ?? find(workflow, "on"))}: runs on every push and on pull_request, so a same-repository pull request runs it twice; limit push to named branches`);
        }
    }
    // A job's own run: text, what it and its steps use, and the jobs that it
    // needs, for what must come before a release or the page is published.
    const jobs = pairs(find(workflow, "jobs"));
    const jobRuns = new Map(jobs.map(([id, job]) => [id, items(find(job, "steps")).map((step) => text(find(step, "run"))).join("\n")]));
    const jobUses = new Map(jobs.map(([id, job]) => [id, [find(job, "uses"), ...items(find(job, "steps")).map((step) => find(step, "uses"))].filter(Boolean).map(String)]));
    const jobNeeds = new Map(jobs.map(([id, job]) => {
        const needs = find(job, "needs");
        return [id, needs === undefined ? [] : isSequence(needs) ? items(needs).map(String) : [String(needs)]];
    }));
    // Whether the job, or a job that it needs however indirectly, passes the test.
    const reaches = (id, test, seen = new Set()) =>
        !seen.has(id) && (seen.add(id), test(id) || (jobNeeds.get(id) ?? []).some((need) => reaches(need, test, seen)));
    const gate = (id) => /\bgit\s+merge-base\s+--is-ancestor\b/.test(jobRuns.get(id) ?? "");
    const wholeCi = (id) => /\bbash\s+\.ci\/run\b/.test(jobRuns.get(id) ?? "") || (jobUses.get(id) ?? []).some((used) => /^\.\/\.github\/workflows\/ci\.ya?ml$/.test(used));

    for (const [id, job] of jobs) {
        if (/\bgh\s+release\s+create\b/.test(jobRuns.get(id))) {
            if (!reaches(id, gate)) {
                faults.push(`${at(file, job)}: job ${id} publishes a release without a check, in it or in a job that it needs, that the tag's commit is on the default branch (git merge-base --is-ancestor)`);
            }
            if (!reaches(id, wholeCi)) {
                faults.push(`${at(file, job)}: job ${id} publishes a release without needing a job that runs the whole CI (uses: ./.github/workflows/ci.yml, or bash .ci/run), so an untested commit could be released`);
            }
        }
        if (jobUses.get(id).some((used) => used.startsWith("actions/upload-pages-artifact@"))) {
            const runs = jobRuns.get(id);
            const installsBrowsers = [...runs.matchAll(/\bbash\s+\.ci\/install\b([^\n;&|]*)/g)].some((install) => install[1].split(/\s+/).includes("browser"));
            if (!installsBrowsers || !/\bcmake\s+--workflow\s+--preset[\s=]+wasm32-wasi-browser\b/.test(runs)) {
                faults.push(`${at(file, job)}: job ${id} uploads the page without ${installsBrowsers ? "running" : "installing the browsers for"} its browser test (bash .ci/install page browser, then cmake --workflow --preset wasm32-wasi-browser): the test would list its cases as not run and pass`);
            }
        }
        const own = permissions(file, find(job, "permissions"));
        const granted = own ?? defaults;
        let needed = new Map();
        const uses = find(job, "uses");
        if (uses) {
            checkUses(file, lines, uses);
            const called = join(root, String(uses));
            if (!parsed.has(called)) {
                faults.push(`${at(file, uses)}: job ${id} calls ${uses}, which is not a workflow here`);
                continue;
            }
            for (const [calledId, asked] of jobPermissions(called)) {
                for (const [scope, value] of asked ?? []) {
                    if (levels[value] > level(granted, scope)) {
                        const asks = scope === "*" ? `${value}-all` : `${scope}: ${value}`;
                        faults.push(
                            `${at(file, uses)}: job ${id} calls ${name(called)}, whose job ${calledId} asks for ${asks}, ` +
                                `more than job ${id} grants, and GitHub refuses to start the run`
                        );
                    }
                    if (value === "write") {
                        needed.set(scope, `${name(called)}'s job ${calledId}`);
                    }
                }
            }
        } else {
            needed = stepNeeds(file, lines, job, privileged);
        }
        for (const scope of writes(granted)) {
            if (scope !== "*" && !needed.has(scope)) {
                faults.push(`${at(file, find(job, "permissions") ?? top)}: job ${id} asks for ${scope}: write, which none of its steps needs`);
            }
        }
        for (const [scope, step] of needed) {
            if (level(granted, scope) < levels.write && !uses) {
                faults.push(`${at(file, job)}: job ${id} runs ${step}, which needs ${scope}: write, and the job does not grant it`);
            }
        }
    }
}

// Strings anywhere in a workflow, comments aside.
for (const [file, { root: workflow }] of parsed) {
    const stack = [workflow];
    while (stack.length > 0) {
        const token = stack.pop();
        if (isMapping(token)) {
            for (const { key, value } of token) {
                stack.push(key, value);
            }
        } else if (isSequence(token)) {
            stack.push(...items(token));
        } else {
            const text = isBasicExpression(token) ? (token.source ?? token.expression) : String(token);
            const fixed = /Visual Studio \d+ \d{4}/.exec(text);
            if (fixed) {
                faults.push(`${at(file, token)}: names ${fixed[0]}; let CMake pick the Visual Studio that the runner has`);
            }
        }
    }
}

const dependabotFile = join(root, ".github", "dependabot.yml");
if (!existsSync(dependabotFile)) {
    faults.push(`${name(dependabotFile)}: missing; it keeps the actions' pins and package-lock.json current`);
} else {
    const dependabot = YAML.parse(readFileSync(dependabotFile, "utf8")) ?? {};
    for (const ecosystem of ["github-actions", "npm"]) {
        const update = (dependabot.updates ?? []).find((u) => u["package-ecosystem"] === ecosystem && u.directory === "/");
        if (dependabot.version !== 2 || !update) {
            faults.push(`${name(dependabotFile)}: no version 2 update for ${ecosystem} in /`);
        } else if (update.schedule?.interval !== "weekly" || Object.keys(update.groups ?? {}).length === 0) {
            faults.push(`${name(dependabotFile)}: the ${ecosystem} updates are not weekly and grouped`);
        }
    }
}

for (const fault of faults) {
    console.error(fault);
}
for (const file of files) {
    console.log(`${name(file)}: ${parsed.has(file) ? "parsed" : "does not parse"}`);
}
console.log(faults.length === 0 ? `${files.length} workflows are valid, pinned and least-privileged` : `${faults.length} faults`);
process.exit(faults.length === 0 ? 0 : 1);
