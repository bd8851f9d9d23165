// Frame times of the web build in headless Chromium (software WebGL), one page per size, at a
// pixel ratio of 1 so the canvas has exactly that many pixels: the bot plays level 2 and the
// game's own --frame-stats line is read from the console. Prints one JSON line:
// {"360x640": {"frames": N, "median": ms, "p90": ms}, ...}. Used by scripts/web-figures.
//
// usage: node tests/web/frame_times.mjs BUILD_WEB_DIR SECONDS WxH...
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [dirArg, secondsArg, ...sizes] = process.argv.slice(2);
const dir = path.resolve(dirArg);
const seconds = Number(secondsArg);
const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  const file = path.join(dir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(dir + path.sep)) return res.writeHead(403).end();
  fs.readFile(file, (err, data) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' }).end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const out = {};
try {
  for (const size of sizes) {
    const [width, height] = size.split('x').map(Number);
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true });
    const page = await context.newPage();
    const stats = new Promise((resolve) => page.on('console', (m) => {
      const got = /frame stats: (\d+) frames, median ([\d.]+) ms, 90th percentile ([\d.]+) ms/.exec(m.text());
      if (got) resolve({ frames: Number(got[1]), median: Number(got[2]), p90: Number(got[3]) });
    }));
    await page.goto(`${base}?level=2&seed=7&autoplay=1&frame-stats=1&seconds=${seconds}`);
    out[size] = await Promise.race([stats, new Promise((_, reject) =>
      setTimeout(() => reject(new Error(`no frame stats at ${size}`)), (seconds * 10 + 120) * 1000))]);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(JSON.stringify(out));
