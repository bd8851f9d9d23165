// The web build on an emulated phone (touch, pixel ratio 2, 360 x 640) in Debian's Chromium:
// the page loads without a page error, state lines reach the console, a touch drag on a hand
// makes it the active hand and it grabs a higher hold, a second tab saves nothing over the
// first, a reload keeps the level, and a tab closed right after a level win keeps the next level.
//
// usage: node tests/web/phone_test.mjs BUILD_WEB_DIR [--screenshot FILE]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const dir = path.resolve(process.argv[2] || 'build/web');
const shotAt = process.argv.indexOf('--screenshot');
const screenshot = shotAt > 0 ? process.argv[shotAt + 1] : null;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// The build's own files, on the loopback address only.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  const file = path.join(dir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(dir + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' }).end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}

const browser = await chromium.launch({
  executablePath: findChromium(),
  // Software WebGL (no GPU here); no connections to outside hosts.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const context = await browser.newContext({
  viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});

// One visit: its state lines, events and page errors, as they arrive.
async function visit(query, page = null) {
  page = page || await context.newPage();
  const v = { page, states: [], events: [], errors: [], logs: [] };
  page.on('pageerror', (e) => v.errors.push(e.message));
  page.on('console', (m) => {
    const text = m.text();
    if (!text.startsWith('{')) {
      v.logs.push(text);
      return;
    }
    try {
      const line = JSON.parse(text);
      (line.event ? v.events : v.states).push(line);
    } catch {
      v.logs.push(text);
    }
  });
  await page.goto(base + query);
  return v;
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const got = await test();
    if (got) return got;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}`);
}

const last = (v) => v.states[v.states.length - 1];
// A state line's screen pixels (origin bottom-left, device pixels) as the page's CSS pixels.
async function toCss(page, px) {
  const { w, h, ratio } = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, ratio: c.width / c.getBoundingClientRect().width };
  });
  return { x: px[0] / ratio, y: (h - px[1]) / ratio, w, h };
}

async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

try {
  // 1. Loads, draws at the phone's pixel size, and reports its state.
  const a = await visit('?level=4&seed=7&state-every=1');
  await until('the first state line', () => last(a), 60);
  const canvas = await a.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(canvas[0] === 720 && canvas[1] === 1280, 'the canvas has the phone\'s pixels (360 x 640 at ratio 2)', canvas.join(' x '));
  check(last(a).level === 4, 'the URL\'s level is played', `level ${last(a).level}`);

  // 2. The figure has jumped and holds on with both hands; a tap closes the start popup.
  await until('both hands holding after the start jump', () => a.events.some((e) => e.event === 'onJumped') &&
    last(a).player && last(a).player.hands.every((h) => h.holds) && last(a).frame > a.events.find((e) => e.event === 'onJumped').frame + 90, 60);
  const audioState = () => a.page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext.state);
  check(await audioState() === 'suspended', 'no sound before the first touch', await audioState());
  const cdp = await context.newCDPSession(a.page);
  await touch(cdp, 'touchStart', 180, 120);
  await touch(cdp, 'touchEnd');
  const started = await until('the sound to start', async () => (await audioState()) === 'running', 10).catch(() => false);
  check(started, 'the first touch starts the sound', await audioState());
  await until('the level to start', () => a.events.some((e) => e.event === 'onLevelStarted'), 20);
  await until('the start popup to close', () => last(a).popups.length === 0, 20);
  await a.page.waitForTimeout(500);

  // 3. A finger on the left hand, dragged up, makes it the active hand; released, it grabs higher.
  // The finger moves by the game's frames, not the clock, so a slow machine sees the same drag;
  // a hand released where no hold is hangs free, and is dragged again (up to three tries).
  const waitFrames = (n) => {
    const from = last(a).frame;
    return until(`${n} frames`, () => last(a).frame >= from + n, 30);
  };
  const before = last(a).player.hands[0];
  const firstState = a.states.length;
  let grabbed = null;
  let tries = 0;
  let active = false;
  let letGo = false;
  while (!grabbed && tries < 3) {
    tries++;
    const from = last(a).player.hands[0];
    const at = await toCss(a.page, from.px);
    const dragStart = a.states.length;
    await touch(cdp, 'touchStart', at.x, at.y);
    for (let i = 1; i <= 20; i++) {
      await touch(cdp, 'touchMove', at.x, at.y - i * 5);
      await waitFrames(2);
    }
    await waitFrames(30);
    const during = a.states.slice(dragStart);
    active = active || during.some((s) => s.player.active === 0);
    letGo = letGo || during.some((s) => !s.player.hands[0].holds);
    const released = last(a).frame;
    await touch(cdp, 'touchEnd');
    grabbed = await until('the hand to grab again', () => {
      const s = a.states.slice(dragStart).find((s) => s.frame > released && s.player.hands[0].holds);
      return s && s.player.hands[0];
    }, 10).catch(() => null);
    if (grabbed && !(grabbed.pos[1] > before.pos[1] + 0.5)) grabbed = null;
    if (!grabbed) {
      const s = last(a);
      console.log(`try ${tries}: from y ${from.pos[1]} (px ${from.px}), released at frame ${released}; now frame ${s.frame}, ` +
                  `hand ${JSON.stringify(s.player.hands[0])}, popups ${s.popups}`);
    }
  }
  check(active, 'a touch on the left hand makes it the active hand');
  check(letGo, 'the dragged hand lets go of its hold');
  check(grabbed !== null, 'released, the hand grabs a higher hold',
        grabbed ? `y ${before.pos[1]} -> ${grabbed.pos[1]}, ${tries} ${tries === 1 ? 'try' : 'tries'}` : `${tries} tries`);
  check(!a.states.slice(firstState).some((s) => s.popups.length > 0), 'the touches opened no popup');
  if (screenshot) await a.page.screenshot({ path: screenshot });
  check(a.errors.length === 0, 'no page error', a.errors.join('; '));
  const badLogs = a.logs.filter((l) => /\[(error|warning)\]/.test(l));
  check(badLogs.length === 0, 'no error or warning in the game\'s log', badLogs.slice(0, 3).join('; '));

  // 4. A notch: the page's safe-area insets (24 CSS pixels at the top here) become the game's safe area.
  await a.page.evaluate(() => { window.Module.gripdunkSafeAreaInset = (side) => (side === 1 ? 24 : 0); });
  const notched = await until('the safe area to follow the page', () => a.states.find((s) => s.ui && s.ui.safe[3] < 0.99), 10)
    .catch(() => null);
  check(notched && Math.abs(notched.ui.safe[3] - (1280 - 48) / 1280) < 0.002 && notched.ui.safe[1] === 0,
        'the page\'s safe-area insets become the game\'s safe area', notched ? JSON.stringify(notched.ui.safe) : 'unchanged');

  // A hidden tab (headless Chromium never hides one, so the page is told so): no frames, no
  // sound; shown again, both come back.
  const setHidden = (hidden) => a.page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await a.page.waitForTimeout(300);
  const hiddenFrom = last(a).frame;
  await a.page.waitForTimeout(1000);
  check(last(a).frame === hiddenFrom, 'a hidden tab runs no frames', `frame ${hiddenFrom} -> ${last(a).frame}`);
  check(await audioState() === 'suspended', 'a hidden tab is silent', await audioState());
  await setHidden(false);
  const resumed = await until('frames after the tab shows again', () => last(a).frame > hiddenFrom, 15).catch(() => false);
  check(resumed, 'shown again, the frames run', `frame ${hiddenFrom} -> ${last(a).frame}`);
  check(await audioState() === 'running', 'shown again, the sound plays', await audioState());

  // 5. A second tab while the first plays: it says so and saves nothing (its ?level stays its own).
  const second = await visit('?level=5&state-every=5');
  const secondFirst = await until('the second tab\'s first state line', () => last(second), 60);
  check(second.logs.some((l) => l.includes('Another copy of the game is using the data directory')),
        'a second tab is told another copy holds the saves');
  check(secondFirst.level === 5, 'the second tab plays its own level', `level ${secondFirst.level}`);
  await second.page.close();

  // 6. A reload without a level plays the level stored in IndexedDB, not the second tab's.
  const b = await visit('?state-every=5', a.page);
  const first = await until('a state line after the reload', () => last(b), 60);
  check(first.level === 4 && first.saved === 4, 'a reload keeps the level', `level ${first.level}, saved ${first.saved}`);

  // 7. The bot wins level 1; the tab is closed the moment the win is saved; the next visit plays level 2.
  const c = await visit('?level=1&seed=7&state-every=30&autoplay=1', b.page);
  await until('level 1 stored', () => last(c) && last(c).saved === 1, 60);
  const won = await until('the bot to win level 1', () => c.states.concat(c.events).find((s) => s.saved === 2 ||
    s.event === 'onLevelCompleted'), 180);
  await c.page.close();
  const d = await visit('?state-every=5');
  const next = await until('a state line after the win', () => last(d), 60);
  check(next.saved === 2 && next.level === 2, 'a tab closed right after a win keeps the next level',
        `after frame ${won.frame}: level ${next.level}, saved ${next.saved}`);
  check(c.errors.length === 0 && d.errors.length === 0, 'no page error while playing on', c.errors.concat(d.errors).join('; '));
} catch (e) {
  check(false, 'the phone test ran to its end', e.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
