// What both page benchmarks share: the quantiles that they report of their
// samples, and the files of the site whose sizes they count.
import { readdir } from "node:fs/promises";
import { join } from "node:path";

// The q-quantile of values, interpolated between the two nearest samples.
export function quantile(values, q) {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (sorted.length - 1) * q;
    const low = Math.floor(at);
    return sorted[low] + (sorted[Math.ceil(at)] - sorted[low]) * (at - low);
}

export const median = (values) => quantile(values, 0.5);

// Every file of a folder, by its path inside it.
export async function filesOf(folder, prefix = "") {
    const files = [];
    for (const entry of await readdir(folder, { withFileTypes: true })) {
        const path = join(folder, entry.name);
        files.push(...(entry.isDirectory() ? await filesOf(path, `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]));
    }
    return files;
}
