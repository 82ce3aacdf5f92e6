// ESLint's own recommended rules, for the page's modules (in the browser),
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
    { files: ["web/**/*.js"], languageOptions: { sourceType: "module", globals: globals.browser } },
    { files: ["**/*.mjs"], languageOptions: { sourceType: "module", globals: globals.node } },
    {
        files: ["tests/browser/*.mjs", "bench/page-load.mjs"],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
];
