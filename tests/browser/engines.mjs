// The browser tests' one way to drive either engine: launchBrowser() gives
// a browser with newPage({ viewport }), newContext({ javaScriptEnabled })
// and close(), whose pages have the part of Playwright's Page that the
// tests in this folder use. Chromium is Playwright's own (playwright-core over the
// DevTools protocol); Firefox is puppeteer-core over WebDriver BiDi, since
// Playwright drives only its own patched build of Firefox, and Debian's
// firefox-esr is not that.
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export const engines = ["chromium", "firefox"];

export async function launchBrowser(engine, modules, executablePath) {
    if (engine === "chromium") {
        const { chromium } = await import(pathToFileURL(join(modules, "playwright-core", "index.mjs")));
        return chromium.launch({
            executablePath,
            args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
        });
    }
    if (engine === "firefox") {
        const { default: puppeteer } = await import(pathToFileURL(join(modules, "puppeteer-core", "lib", "esm", "puppeteer", "puppeteer-core.js")));
        const firefox = new Firefox(puppeteer, executablePath);
        await firefox.refuseOlder();
        return firefox;
    }
    throw new Error(`no engine is called '${engine}': the browser test runs in ${engines.join(" or ")}`);
}

// launchBrowser() for a test or a benchmark: a browser too old to drive
// ends it with what to install, not with a stack.
export async function launchOrSay(engine, modules, executablePath) {
    try {
        return await launchBrowser(engine, modules, executablePath);
    } catch (error) {
        if (!(error instanceof BrowserTooOld)) {
            throw error;
        }
        console.error(`FAIL ${engine}: ${error.message}`);
        process.exit(1);
    }
}

// What launchBrowser() throws for a browser that it can start but not
// drive: its message says what to install instead.
export class BrowserTooOld extends Error {}

// Firefox's WebDriver BiDi can neither emulate prefers-reduced-motion nor
// switch scripts off for one page (Firefox 153 ESR answers "unknown command
// emulation.setScriptingEnabled"); both are preferences of the whole
// browser. So a page that asks for either is run in a Firefox of its own,
// launched with that preference the first time it is wanted.
const mainPreferences = { "ui.prefersReducedMotion": 0 };

class Firefox {
    #puppeteer;
    #executablePath;
    #browsers = new Map();

    constructor(puppeteer, executablePath) {
        this.#puppeteer = puppeteer;
        this.#executablePath = executablePath;
    }

    browserWith(preferences) {
        const key = JSON.stringify(preferences);
        if (!this.#browsers.has(key)) {
            this.#browsers.set(
                key,
                this.#puppeteer.launch({
                    browser: "firefox",
                    executablePath: this.#executablePath,
                    headless: true,
                    extraPrefsFirefox: preferences,
                })
            );
        }
        return this.#browsers.get(key);
    }

    // puppeteer-core, as package-lock.json pins it, sends WebDriver BiDi
    // commands that an older Firefox does not know: Firefox 140 ESR, which
    // Debian 12 has without its security suite, answers "unknown command
    // emulation.setScreenOrientationOverride" to a page's viewport, the first
    // thing that every page is given. Said once, before any check, in place
    // of each page's stack of protocol errors.
    async refuseOlder() {
        let page;
        try {
            page = await this.newPage();
        } catch (error) {
            if (!/unknown command/.test(error?.message)) {
                throw error;
            }
            const version = await (await this.browserWith(mainPreferences)).version();
            await this.close();
            throw new BrowserTooOld(
                `${version.replace("firefox/", "Firefox ")} is older than puppeteer-core, which drives it, can use: it answers ` +
                    `"${error.message.split(" RemoteError@")[0]}". Install the current Firefox ESR, which Debian 12's security suite ` +
                    `carries (as root):\n` +
                    `  echo 'deb http://deb.debian.org/debian-security bookworm-security main' >> /etc/apt/sources.list   (unless apt already uses it)\n` +
                    `  apt-get update && apt-get install --only-upgrade firefox-esr`,
                { cause: error }
            );
        }
        await page.close();
    }

    async newPage({ viewport = { width: 1280, height: 720 } } = {}) {
        const page = new FirefoxPage(this, mainPreferences, viewport);
        await page.attach();
        return page;
    }

    async newContext({ javaScriptEnabled = true } = {}) {
        const preferences = javaScriptEnabled ? mainPreferences : { ...mainPreferences, "javascript.enabled": false };
        const pages = [];
        return {
            newPage: async () => {
                const page = new FirefoxPage(this, preferences, { width: 1280, height: 720 });
                await page.attach();
                pages.push(page);
                return page;
            },
            close: () => Promise.all(pages.map((page) => page.close())),
        };
    }

    async close() {
        const launched = await Promise.allSettled(this.#browsers.values());
        await Promise.all(launched.filter((result) => result.status === "fulfilled").map((result) => result.value.close()));
    }
}

// Playwright's "**/name" patterns, as the test writes them.
const globPattern = (glob) =>
    new RegExp(`^${glob.replace(/[.+?^${}()|[\]\\]/g, "\\$&").replaceAll("**", "\u0000").replaceAll("*", "[^/]*").replaceAll("\u0000", ".*")}$`);

class FirefoxPage {
    #firefox;
    #preferences;
    #viewport;
    #page = null;
    #listeners = [];
    #initScripts = [];
    #routes = [];

    constructor(firefox, preferences, viewport) {
        this.#firefox = firefox;
        this.#preferences = preferences;
        this.#viewport = viewport;
    }

    // A new tab with what this page has been given so far: its viewport,
    // listeners, init scripts and routes.
    async attach() {
        const browser = await this.#firefox.browserWith(this.#preferences);
        const page = await browser.newPage();
        await page.setViewport(this.#viewport);
        // Chromium reports what the Content-Security-Policy refuses on its
        // console; Firefox's BiDi log does not, so the page's own event is
        // said there. Not where scripts are off: a preload script there
        // leaves every later call into the page waiting until Firefox
        // closes it.
        if (this.#preferences["javascript.enabled"] !== false) {
            await page.evaluateOnNewDocument(() =>
                document.addEventListener("securitypolicyviolation", (event) =>
                    console.error(`refused by the Content-Security-Policy's ${event.violatedDirective}: ${event.blockedURI}`)
                )
            );
        }
        for (const [event, handler] of this.#listeners) {
            page.on(event, handler);
        }
        for (const [script, arg] of this.#initScripts) {
            await page.evaluateOnNewDocument(script, arg);
        }
        if (this.#routes.length > 0) {
            await this.#intercept(page);
        }
        this.#page = page;
    }

    async #intercept(page) {
        await page.setRequestInterception(true);
        page.on("request", (request) => {
            if (request.isInterceptResolutionHandled()) {
                return;
            }
            // As in Playwright, the route added last is tried first.
            const route = this.#routes.findLast(([pattern]) => pattern.test(request.url()));
            if (!route) {
                request.continue();
                return;
            }
            route[1]({
                continue: () => request.continue(),
                fulfill: ({ status = 200, contentType, body = "" }) => request.respond({ status, contentType, body }),
            });
        });
    }

    on(event, handler) {
        this.#listeners.push([event, handler]);
        this.#page.on(event, handler);
    }

    async route(glob, handler) {
        const first = this.#routes.length === 0;
        this.#routes.push([globPattern(glob), handler]);
        if (first) {
            await this.#intercept(this.#page);
        }
    }

    async addInitScript(script, arg) {
        this.#initScripts.push([script, arg]);
        await this.#page.evaluateOnNewDocument(script, arg);
    }

    // prefers-reduced-motion is the browser's: the page moves to a Firefox
    // launched with it and loads its address there again.
    async emulateMedia({ reducedMotion }) {
        const preferences = { ...this.#preferences, "ui.prefersReducedMotion": reducedMotion === "reduce" ? 1 : 0 };
        if (JSON.stringify(preferences) === JSON.stringify(this.#preferences)) {
            return;
        }
        const address = this.#page.url();
        await this.#page.close();
        this.#preferences = preferences;
        await this.attach();
        if (address !== "about:blank") {
            await this.#page.goto(address);
        }
    }

    goto(url) {
        return this.#page.goto(url);
    }

    url() {
        return this.#page.url();
    }

    close() {
        return this.#page.isClosed() ? undefined : this.#page.close();
    }

    waitForSelector(selector, { timeout } = {}) {
        return this.#page.waitForSelector(selector, { visible: true, timeout });
    }

    waitForFunction(script, arg, { timeout } = {}) {
        return this.#page.waitForFunction(script, { timeout }, arg);
    }

    waitForTimeout(milliseconds) {
        return new Promise((resolve) => setTimeout(resolve, milliseconds));
    }

    evaluate(script, arg) {
        return this.#page.evaluate(script, arg);
    }

    $eval(selector, script, arg) {
        return this.#page.$eval(selector, script, arg);
    }

    $$eval(selector, script, arg) {
        return this.#page.$$eval(selector, script, arg);
    }

    // Playwright's textContent, getAttribute and inputValue wait for the
    // element to be there. Read with evaluate() alone: where scripts are
    // off, puppeteer's element handles and waitForSelector wait for ever
    // in Firefox, since its helper script cannot run there.
    async #read(selector, property, name) {
        const deadline = Date.now() + 30000;
        for (;;) {
            const found = await this.#page.evaluate(
                ([where, what, attribute]) => {
                    const element = document.querySelector(where);
                    return element ? { value: what === "attribute" ? element.getAttribute(attribute) : element[what] } : null;
                },
                [selector, property, name]
            );
            if (found) {
                return found.value;
            }
            if (Date.now() > deadline) {
                throw new Error(`no element ${selector} within 30 s`);
            }
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }

    textContent(selector) {
        return this.#read(selector, "textContent");
    }

    getAttribute(selector, name) {
        return this.#read(selector, "attribute", name);
    }

    inputValue(selector) {
        return this.#read(selector, "value");
    }

    // As Playwright's click does, this waits until the element is visible,
    // enabled and still, and scrolls it into view.
    click(selector) {
        return this.#page.locator(selector).click();
    }

    focus(selector) {
        return this.#page.focus(selector);
    }

    async selectOption(selector, value) {
        await this.#page.select(selector, value);
    }

    exposeFunction(name, handler) {
        return this.#page.exposeFunction(name, handler);
    }

    addScriptTag(options) {
        return this.#page.addScriptTag(options);
    }

    screenshot(options) {
        return this.#page.screenshot(options);
    }

    locator(selector) {
        return {
            screenshot: async (options) => (await this.#page.waitForSelector(selector)).screenshot(options),
        };
    }

    // Only the alert role, which no HTML element has without saying so:
    // the page's alerts carry role="alert", which these read with
    // evaluate() alone, as #read does.
    getByRole(role) {
        if (role !== "alert") {
            throw new Error(`getByRole('${role}') is not in the Firefox adapter: only 'alert' is`);
        }
        return {
            allTextContents: () =>
                this.#page.evaluate(() => Array.from(document.querySelectorAll("[role~=alert]"), (element) => element.textContent)),
        };
    }

    get keyboard() {
        const keyboard = this.#page.keyboard;
        return {
            // Playwright's "Control+A": the modifiers held while the last
            // key is pressed. Playwright also takes a key's code, such as
            // Space, where puppeteer's BiDi keyboard takes only its value.
            press: async (keys) => {
                const parts = keys.length > 1 ? keys.split("+") : [keys];
                const key = { Space: " " }[parts.at(-1)] ?? parts.at(-1);
                parts.pop();
                for (const modifier of parts) {
                    await keyboard.down(modifier);
                }
                await keyboard.press(key);
                for (const modifier of parts.reverse()) {
                    await keyboard.up(modifier);
                }
            },
            type: (text) => keyboard.type(text),
        };
    }
}
