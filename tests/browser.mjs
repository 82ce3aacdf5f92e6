// Loads the page in headless Chromium from an HTTP server on 127.0.0.1 that
// it starts itself on a free port, and checks what a reader sees: the
// program's output and exit status, its source, the explorer for several
// query strings, and the alert when a .wasm file is missing. It keeps
// screenshots at a desktop's and a phone's width.
//
//   node browser.mjs <node_modules> <site> <chromium> <main.cpp> <screenshot folder>
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import { pathToFileURL } from "node:url";

const [modules, site, chromiumPath, mainCpp, screenshots] = process.argv.slice(2);
if (!screenshots) {
    console.error("usage: node browser.mjs <node_modules> <site> <chromium> <main.cpp> <screenshot folder>");
    process.exit(2);
}
const { chromium } = await import(pathToFileURL(join(modules, "playwright-core", "index.mjs")));

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".svg": "image/svg+xml",
    ".wasm": "application/wasm",
};

// Serves the site folder and nothing outside it.
const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(site, path.endsWith("/") ? `${path}index.html` : path));
    if (!file.startsWith(normalize(site) + sep)) {
        response.writeHead(403).end();
        return;
    }
    try {
        const body = await readFile(file);
        response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" }).end(body);
    } catch {
        response.writeHead(404).end();
    }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const failures = [];
function check(condition, what) {
    console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
    if (!condition) {
        failures.push(what);
    }
}

const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
});
try {
    // Every page is watched for script errors and refused resources, such as
    // what the Content-Security-Policy blocks.
    async function open(query = "", viewport = { width: 1280, height: 900 }, setUp = async () => {}) {
        const page = await browser.newPage({ viewport });
        const problems = [];
        page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
        page.on("console", (message) => {
            if (message.type() === "error") {
                problems.push(`console: ${message.text()}`);
            }
        });
        await setUp(page);
        await page.goto(`${origin}/${query}`);
        return { page, problems };
    }
    const afterText = (page) =>
        page.$$eval("#after .cell:not(.past-end) .character", (cells) => cells.map((cell) => cell.textContent).join(""));

    // The program itself.
    {
        const { page, problems } = await open();
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        const output = await page.textContent("#output");
        check(output === "helloworld\nrotate\nworldhello", `the program wrote ${JSON.stringify(output)}`);
        check((await page.getAttribute("#output", "data-exit-status")) === "0", "its exit status is 0");
        const source = (await readFile(mainCpp, "utf8")).replace(/\n$/, "");
        check((await page.textContent("#source")) === source, "src/main.cpp is shown as it is");
        await page.waitForSelector("#explorer-results:not([hidden])");
        check((await afterText(page)) === "worldhello", "the explorer starts at helloworld, middle 5");
        check((await page.textContent("#alert")) === "", "no alert");
        check(problems.length === 0, `no script error or refused resource${problems.length ? `: ${problems.join("; ")}` : ""}`);
        await page.screenshot({ path: join(screenshots, "page-desktop.png"), fullPage: true });
        await page.close();
    }
    {
        const { page } = await open("", { width: 390, height: 844 });
        await page.waitForSelector("#output[data-exit-status]", { timeout: 20000 });
        await page.waitForSelector("#explorer-results:not([hidden])");
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        check(width <= 390, `nothing is wider than a phone's screen (${width} px)`);
        await page.screenshot({ path: join(screenshots, "page-phone.png"), fullPage: true });
        await page
            .locator("section[aria-labelledby=explorer-heading]")
            .screenshot({ path: join(screenshots, "page-phone-explorer.png") });
        await page.close();
    }

    // The explorer: the result of libc++'s std::rotate against what a
    // rotation must give, and what the page says of it.
    const rotations = [
        { text: "abcdefg", middle: "3", after: "defgabc", returned: 4 },
        { text: "helloworld", middle: "3", after: "loworldhel", returned: 7 },
        { text: "helloworld", middle: "0", after: "helloworld", returned: 10 },
        { text: "helloworld", middle: "10", after: "helloworld", returned: 0 },
        { text: "héllo wörld 🙂", middle: "6", after: "wörld 🙂héllo ", returned: 7 },
    ];
    for (const { text, middle, after, returned } of rotations) {
        const query = `?${new URLSearchParams({ text, middle })}`;
        const { page, problems } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        check((await afterText(page)) === after, `${query}: std::rotate gives ${after}`);
        check(
            new RegExp(`index ${returned}[,:]`).test(await page.textContent("#returned")),
            `${query}: it returned index ${returned}`
        );
        check((await page.textContent("#restored")).includes(`“${text}” again`), `${query}: rotating back restores the text`);
        check((await page.textContent("#copied")).startsWith(`“${after}”`), `${query}: std::rotate_copy gives ${after}`);
        check((await page.textContent("#subrange")).startsWith(`[${returned}, ${Array.from(text).length})`), `${query}: std::ranges::rotate's subrange`);
        const [swaps] = (await page.textContent("#counts")).match(/^\d+/) ?? ["none"];
        check(Number(swaps) <= Array.from(text).length, `${query}: ${swaps} swaps, within last - first`);
        check(problems.length === 0, `${query}: no script error`);
        await page.close();
    }

    // Input that is out of range, empty or too long gets a message, never a broken page.
    const refusals = [
        { query: "?text=abc&middle=9", message: "outside, so it is 3", after: "abc" },
        { query: "?text=abc&middle=-1", message: "outside, so it is 0", after: "abc" },
        { query: "?text=abc&middle=two", message: "whole number", after: "abc" },
        { query: "?text=&middle=0", message: "empty", after: "" },
        { query: `?text=${"x".repeat(70)}y&middle=1`, message: "first 64", after: "x".repeat(64) },
    ];
    for (const { query, message, after } of refusals) {
        const { page, problems } = await open(query);
        await page.waitForSelector("#explorer-results:not([hidden])");
        check((await page.textContent("#explorer-message")).includes(message), `${query}: says "${message}"`);
        check((await afterText(page)) === after, `${query}: shows ${JSON.stringify(after)}`);
        check(problems.length === 0, `${query}: no script error`);
        await page.close();
    }

    // A .wasm file that does not load is said plainly, and nothing waits for ever.
    for (const missing of ["rotate_demo.wasm", "explorer.wasm"]) {
        const { page } = await open("", undefined, (newPage) =>
            newPage.route(`**/${missing}`, (route) => route.fulfill({ status: 404, body: "" }))
        );
        await page.waitForFunction(() => document.getElementById("alert").textContent !== "", null, { timeout: 20000 });
        const alert = await page.textContent("#alert");
        check(alert.includes(`${missing} could not be loaded`), `without ${missing} the alert says ${JSON.stringify(alert)}`);
        if (missing === "rotate_demo.wasm") {
            check((await page.textContent("#output")) !== "running…", "the output does not stay at running");
        }
        await page.close();
    }

    // Without JavaScript the page says so, in an alert, above the source
    // and the expected output, which are there all the same.
    {
        const context = await browser.newContext({ javaScriptEnabled: false });
        const page = await context.newPage();
        await page.goto(`${origin}/`);
        const alerts = await page.getByRole("alert").allTextContents();
        check(alerts.some((text) => text.includes("JavaScript")), "without JavaScript an alert says so");
        check((await page.textContent("#source")).includes("std::rotate"), "without JavaScript the source is shown");
        await context.close();
    }

    // A browser without WebAssembly, as the page's script finds it: the
    // global is gone before the page's own scripts run.
    {
        const { page } = await open("", undefined, (newPage) =>
            newPage.addInitScript(() => {
                delete globalThis.WebAssembly;
            })
        );
        await page.waitForFunction(() => document.getElementById("alert").textContent !== "", null, { timeout: 20000 });
        const alert = await page.textContent("#alert");
        check(alert.includes("does not run WebAssembly"), `without WebAssembly the alert says ${JSON.stringify(alert)}`);
        await page.close();
    }
} finally {
    await browser.close();
    server.close();
}

console.log(failures.length === 0 ? "The page passed every check." : `${failures.length} checks failed.`);
process.exit(failures.length === 0 ? 0 : 1);
