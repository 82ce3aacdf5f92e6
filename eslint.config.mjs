// ESLint's own recommended rules, for the page's modules (in the browser; its
// core, web/page/core/, with no globals of the browser's or Node.js's),
// and for the tests, benchmarks and build scripts (in Node.js). The browser
// tests and the page benchmark also hand functions to the page, which run
// there, so they see both sets of globals.
//
// The packages come from the build's npm folder when the lint check names
// it (ROTATE_DEMO_NODE_MODULES), else from a node_modules beside this file,
// as an editor that runs ESLint here finds them after npm ci.
import { createRequire } from "node:module";
import { join } from "node:path";

const modules = process.env.ROTATE_DEMO_NODE_MODULES;
const require = createRequire(modules ? join(modules, "..", "/") : import.meta.url);
const js = require("@eslint/js");
const globals = require("globals");

export default [
    js.configs.recommended,
    {
        rules: {
            // const { [field]: _, ...rest } = value leaves field out on purpose.
            "no-unused-vars": ["error", { ignoreRestSiblings: true }],
        },
    },
    { files: ["web/**/*.js"], ignores: ["web/page/core/**"], languageOptions: { sourceType: "module", globals: globals.browser } },
    // The page's core is plain functions of the recorded run: only the
    // language's own globals there, and URLSearchParams, which browsers and
    // Node.js alike give, so that a use of the DOM in it fails here.
    { files: ["web/page/core/**/*.js"], languageOptions: { sourceType: "module", globals: { URLSearchParams: "readonly" } } },
    { files: ["**/*.mjs"], languageOptions: { sourceType: "module", globals: globals.node } },
    {
        files: ["tests/browser/*.mjs", "bench/page-load.mjs"],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
];
