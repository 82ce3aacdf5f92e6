// Fails unless every workflow file named on the command line parses as a
// GitHub Actions workflow, with GitHub's own parser and schema.
//
//   node check_workflow_schema.mjs <node_modules> <workflow.yml>...
import { readFileSync } from "node:fs";
import { register } from "node:module";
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

const [modules, ...workflows] = process.argv.slice(2);
if (!modules || workflows.length === 0) {
    console.error("usage: node check_workflow_schema.mjs <node_modules> <workflow.yml>...");
    process.exit(2);
}
const parser = pathToFileURL(`${modules}/@actions/workflow-parser/dist/index.js`);
const { parseWorkflow, convertWorkflowTemplate, NoOperationTraceWriter } = await import(parser);

let failed = false;
for (const file of workflows) {
    const parsed = parseWorkflow({ name: file, content: readFileSync(file, "utf8") }, new NoOperationTraceWriter());
    if (parsed.value) {
        await convertWorkflowTemplate(parsed.context, parsed.value);
    }
    const errors = parsed.context.errors.getErrors();
    for (const error of errors) {
        console.error(error.message);
    }
    failed ||= errors.length > 0 || !parsed.value;
    console.log(`${file}: ${errors.length === 0 ? "valid" : `${errors.length} errors`}`);
}
process.exit(failed ? 1 : 0);
