// Serves a built site folder, and nothing outside it, from 127.0.0.1 on a
// free port, as a static host would serve the page: for the browser test and
// the page-load benchmark. answer(path) may serve a path itself, as
// { type, body }, before the folder is looked at. With { gzip: true }, every
// answer to a request that accepts gzip is compressed, as most hosts do.
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

export const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".svg": "image/svg+xml",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
};

export async function serveSite(site, answer = async () => undefined, { gzip = false } = {}) {
    const send = (request, response, type, body) => {
        if (gzip && /\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
            response.writeHead(200, { "Content-Type": type, "Content-Encoding": "gzip", Vary: "Accept-Encoding" });
            response.end(gzipSync(body));
        } else {
            response.writeHead(200, { "Content-Type": type }).end(body);
        }
    };
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const own = await answer(path);
        if (own) {
            send(request, response, own.type, own.body);
            return;
        }
        const file = normalize(join(site, path.endsWith("/") ? `${path}index.html` : path));
        if (!file.startsWith(normalize(site) + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            send(request, response, types[extname(file)] ?? "application/octet-stream", body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return { server, origin: `http://127.0.0.1:${server.address().port}` };
}
