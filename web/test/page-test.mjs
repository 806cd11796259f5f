// Plays the browser edition in headless Chromium and checks it against the desktop build.
// node page-test.mjs --site DIR --scenarios DIR --script NAME --args "..." --native-log FILE
//                    --native-save FILE --shot FILE --shot-seconds S --out DIR
// Serves DIR on a local port (and the scenarios under /scenarios/), then:
//  1. plays the input script in the page, headless as the desktop run was, and compares the
//     page's event log (what only a window or the page logs taken out) and its save with the
//     desktop's;
//  2. reloads the page: the save must come back from the browser's storage, byte for byte;
//  3. draws the same script in the page's canvas up to --shot-seconds and takes a screenshot;
//  4. checks the bad cases: no WebGL 2, storage denied, storage full, a tab hidden mid-save.
// Prints one line per check and "N passed, N failed"; exits 1 on any failure.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

// The driver is installed outside the repository (scripts/test-web.sh puts it in the cache).
const require = createRequire(path.join(process.env.PAWZOLLA_NODE_MODULES || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

const opts = {};
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
fs.mkdirSync(opts.out, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png', '.data': 'application/octet-stream',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json' };
const served = { encodings: new Set() };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let file = decodeURIComponent(url.pathname);
  const base = file.startsWith('/scenarios/') ? opts.scenarios : opts.site;
  if (file.startsWith('/scenarios/')) file = file.slice('/scenarios'.length);
  const full = path.join(base, path.normalize(file).replace(/^(\.\.[/\\])+/, ''));
  // The server rule of the README: NAME.br (or NAME.gz) in place of NAME where the browser takes
  // it, with the original's type.
  const accepts = String(req.headers['accept-encoding'] || '');
  const variants = [['br', '.br'], ['gzip', '.gz']].filter(([e, ext]) => new RegExp(`\\b${e}\\b`).test(accepts) &&
                                                               fs.existsSync(full + ext));
  const [encoding, ext] = variants[0] || [null, ''];
  let modified = null;
  try { modified = fs.statSync(full + ext).mtime; } catch (e) { /* answered below */ }
  if (modified && req.headers['if-modified-since'] &&
      Math.floor(modified.getTime() / 1000) <= Date.parse(req.headers['if-modified-since']) / 1000) {
    res.writeHead(304, { 'Vary': 'Accept-Encoding' }); res.end(); return;
  }
  fs.readFile(full + ext, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    const headers = { 'Content-Type': types[path.extname(full)] || 'application/octet-stream',
                      'Content-Length': data.length, 'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding',
                      'Last-Modified': modified.toUTCString() };
    if (encoding) headers['Content-Encoding'] = encoding;
    served.encodings.add(encoding || 'identity');
    res.writeHead(200, headers);
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const site = `http://127.0.0.1:${server.address().port}/index.html`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: 'new',
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required'],
});

let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
}

const consoleLog = fs.createWriteStream(path.join(opts.out, 'console.log'));
// A page in a browser context of its own (its own storage) unless `context` is given.
async function open(query, { context, before, timeout = 600000, wait = 'ended' } = {}) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  const lines = [], typed = [];
  page.on('console', (m) => {
    lines.push(m.text()); typed.push({ type: m.type(), text: m.text() });
    consoleLog.write(`[${query}] ${m.text()}\n`);
  });
  page.on('pageerror', (e) => { lines.push('pageerror: ' + e.message); consoleLog.write(`[${query}] pageerror ${e.message}\n`); });
  if (before) await page.evaluateOnNewDocument(before);
  const start = Date.now();
  await page.goto(`${site}?${query}`);
  if (wait)
    await page.waitForFunction((w) => window.pawzolla && (pawzolla.state === w || pawzolla.state === 'failed'),
                               { timeout, polling: 200 }, wait);
  return { page, context, lines, typed, seconds: (Date.now() - start) / 1000 };
}
const state = (page) => page.evaluate(() => ({ state: pawzolla.state, code: pawzolla.exitCode,
                                              storage: pawzolla.storage(), messages: pawzolla.messages }));
async function storageSettled(page) {
  await page.waitForFunction(() => { const s = pawzolla.storage(); return s && !s.busy; }, { timeout: 60000, polling: 100 });
}

// The event log with what only a window or a page has taken out; as the desktop's window replay
// test compares its window run with a headless one.
function comparable(text) {
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line)).filter((j) => {
    if (j.type !== 'log') return true;
    const m = j.message || '';
    return !(m.startsWith('Window: ') || m.startsWith('Audio: ') || m.startsWith('Render: '));
  }).map((j) => { if (j.type === 'run') delete j.headless; return JSON.stringify(j); });
}

const script = `scenarios/${opts.script}`;
const args = encodeURIComponent(opts.args);
const nativeSave = fs.readFileSync(opts['native-save']);

// 1. The scenario, headless, in the page.
const play = await open(`input=${script}&events&args=--headless%20${args}`);
let s = await state(play.page);
check(s.state === 'ended' && s.code === 0, 'the page plays the scenario to its end', JSON.stringify(s));
const events = await play.page.evaluate(() => pawzolla.events());
fs.writeFileSync(path.join(opts.out, 'page-events.jsonl'), events || '');
const mine = comparable(events || ''), theirs = comparable(fs.readFileSync(opts['native-log'], 'utf8'));
let differs = -1;
for (let i = 0; i < Math.max(mine.length, theirs.length); i++) if (mine[i] !== theirs[i]) { differs = i; break; }
check(differs < 0 && mine.length > 0, `the page's event log equals the desktop's (${theirs.length} lines)`,
      differs >= 0 ? `line ${differs + 1}: page ${mine[differs]} / desktop ${theirs[differs]}` : 'empty');
check(mine.some((l) => l.includes('"event":"OnActionPhaseSuccess"')), 'the level is won in the page');
await storageSettled(play.page);
s = await state(play.page);
check(s.storage.state === 'ready' && s.storage.saved > 0 && !s.storage.lastError, 'the save is kept in the browser',
      JSON.stringify(s.storage));
const savedInPage = await play.page.evaluate(() => Array.from(Module.FS.readFile('/data/player.dat')));
check(Buffer.from(savedInPage).equals(nativeSave), "the page's player.dat is byte-identical to the desktop's");

// 2. A reload reads the save back from the browser's storage.
// --verbose: the save's information lines are on the console only when asked for.
const again = await open('args=--headless%20--verbose%20--frames%2030', { context: play.context });
const loaded = await again.page.evaluate(() => pawzolla.loadedFile('player.dat'));
check(loaded && Buffer.from(loaded).equals(nativeSave), 'after a reload the stored save comes back whole',
      loaded ? `${loaded.length} bytes` : 'no player.dat in the browser storage');
check(!again.lines.some((l) => l.includes('Created new save file')), 'and the game boots on it, not on a fresh record');
await play.context.close();

// 3. The same script drawn in the canvas up to a moment of the level: the game's own frame of
// that moment (--screenshot, as a desktop window run takes it) and a screenshot of the page
// while it plays.
const frames = Math.round(Number(opts['shot-seconds']) * 60);
const shot = await open(`input=${script}&events&args=${args}%20--frames%20${frames}%20--screenshot%20/run/frame.png`,
                        { wait: 'running' });
const t0 = Date.now();
// The page is captured once the game has logged an event of the level's play (the log is
// written as it goes): the first prop knocked off.
await shot.page.waitForFunction(() => /"type":"score"|"action":"leave"|"pattern":"Success"/.test(pawzolla.events() || '') ||
                                      pawzolla.state !== 'running', { timeout: 900000, polling: 100 });
await shot.page.screenshot({ path: opts['page-shot'] });
await shot.page.waitForFunction(() => pawzolla.state === 'ended' || pawzolla.state === 'failed',
                                { timeout: 900000, polling: 250 });
const drawSeconds = (Date.now() - t0) / 1000;
const frame = await shot.page.evaluate(() => { try { return Array.from(Module.FS.readFile('/run/frame.png')); } catch (e) { return null; } });
if (frame) fs.writeFileSync(opts.shot, Buffer.from(frame));
s = await state(shot.page);
check(s.code === 0 && frame && frame.length > 1000, `the page draws the level; its frame at ${opts['shot-seconds']} s: ${opts.shot}`,
      JSON.stringify(s));
check(fs.existsSync(opts['page-shot']), `a screenshot of the page while it plays: ${opts['page-shot']}`);
console.log(`info: frames drawn per second in the page under swiftshader: ${(frames / drawSeconds).toFixed(1)}`);
await shot.context.close();

// A phone: a touch screen, narrow and upright at three device pixels to the CSS pixel. The canvas
// fills the screen and draws at two device pixels to the CSS pixel unless the address lifts the
// cap (dpr=3). Frames are counted over 10 s once the level has played for a while (the automatic
// quality settles in its first seconds): today's drawing (the full ratio, --quality high) against
// the default, at 1x and 3x.
async function phone(scale, query, measure) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: scale, isMobile: true, hasTouch: true },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.goto(`${site}?${query}`);
  await page.waitForFunction(() => window.pawzolla && pawzolla.state !== 'loading' && pawzolla.frames > 5,
                             { timeout: 120000, polling: 200 });
  let fps = null;
  if (measure) {
    await new Promise((r) => setTimeout(r, 8000));
    const f0 = await page.evaluate(() => pawzolla.frames), t0 = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    fps = (await page.evaluate(() => pawzolla.frames) - f0) / ((Date.now() - t0) / 1000);
  }
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: pawzolla.deviceRatio };
  });
  await context.close();
  return { size, fps };
}
{
  const capped = await phone(3, 'args=--frames%20600', false);
  const s = capped.size;
  check(s.cssW === 390 && s.cssH === 844 && s.w === s.cssW * 2 && s.h === s.cssH * 2,
        'on a 3x phone the canvas fills the upright screen at 2 device pixels to the CSS pixel', JSON.stringify(s));
  const full = await phone(3, 'dpr=3&args=--frames%20600', false);
  check(full.size.w === 390 * 3 && full.size.h === 844 * 3, 'dpr=3 in the address draws at the full 3x',
        JSON.stringify(full.size));
  const play = 'args=--level%201%20--seconds%20100000';
  const runs = [['1x today', 1, `${play}%20--quality%20high`], ['1x default', 1, play],
                ['3x today', 3, `dpr=3&${play}%20--quality%20high`], ['3x default', 3, play]];
  const figures = {};
  for (const [name, scale, query] of runs) {
    const r = await phone(scale, query, true);
    figures[name] = r.fps;
    console.log(`info: ${name}: ${r.fps.toFixed(1)} frames a second over 10 s, drawing buffer ${r.size.w}x${r.size.h}`);
  }
  console.log(`info: 3x default against 3x today: ${(figures['3x default'] / figures['3x today']).toFixed(2)} times the frames; ` +
              `1x default against 1x today: ${(figures['1x default'] / figures['1x today']).toFixed(2)}`);
  check(figures['3x default'] > figures['3x today'], 'a 3x phone draws more frames by default than at its full ratio and quality',
        JSON.stringify(figures));
}

// The phone held sideways: the game stays upright in the middle and a hint asks to turn the
// phone; a notch's insets reach the game. A wide desktop window shows no hint.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                   isLandscape: true },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  const cdp = await page.createCDPSession();
  let insetsEmulated = true;
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 47, right: 47, top: 0, bottom: 21 } })
    .catch(() => { insetsEmulated = false; });
  await page.goto(`${site}?args=--frames%20100000`);
  await page.waitForFunction(() => window.pawzolla && pawzolla.state !== 'loading' && pawzolla.frames > 30,
                             { timeout: 120000, polling: 200 });
  const look = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const t = document.getElementById('turn');
    return { left: c.left, right: innerWidth - c.right, w: c.width, h: c.height, hint: getComputedStyle(t).display,
             hintText: t.textContent, insets: Module.pzSafeInsets };
  });
  await page.screenshot({ path: path.join(opts.out, 'page-landscape.png') });
  check(look.hint === 'flex' && /Turn your phone/.test(look.hintText) && Math.abs(look.left - look.right) < 2 &&
        look.h === 390 && look.w < look.h, `sideways, the game stays upright in the middle with a hint to turn the phone: ${path.join(opts.out, 'page-landscape.png')}`,
        JSON.stringify(look));
  if (insetsEmulated)
    check(look.insets && look.insets[2] === 21, "the notch's insets over the canvas reach the game", JSON.stringify(look.insets));
  await context.close();
  const desk = await browser.createBrowserContext();
  const wide = await desk.newPage();
  await wide.setViewport({ width: 1280, height: 720 });
  await wide.goto(`${site}?args=--frames%20100000`);
  await wide.waitForFunction(() => window.pawzolla && pawzolla.state !== 'loading', { timeout: 120000, polling: 200 });
  const hint = await wide.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check(hint === 'none', 'a wide desktop window keeps the centred portrait with no hint', hint);
  await desk.close();
}

// A first visit on a phone's link (10 Mbit/s, 40 ms, emulated through the DevTools protocol):
// what it downloads and how long until the game's first frame; then a second visit with no
// network at all starts from the service worker's copy.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844 });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
    downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
  let bytes = 0, firstFrameBytes = -1;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(`${site}?args=--frames%20100000`);
  await page.waitForFunction(() => window.pawzolla && (pawzolla.firstFrameMs > 0 || pawzolla.state === 'failed'),
                             { timeout: 120000, polling: 50 });
  const firstFrame = await page.evaluate(() => pawzolla.firstFrameMs);
  firstFrameBytes = bytes;
  console.log(`info: first visit on 10 Mbit/s, 40 ms: ${(firstFrameBytes / 1e6).toFixed(2)} MB downloaded, ` +
              `first frame at ${(firstFrame / 1000).toFixed(2)} s (goals: 1.5 MB, 2.5 s); served as ${[...served.encodings].join(', ')}`);
  check(firstFrame > 0 && firstFrameBytes > 0 && firstFrameBytes <= 1.5e6,
        'the first visit downloads at most 1.5 MB before the first frame', `${firstFrameBytes} bytes`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('pawzolla-')) &&
                                         (await (await caches.open((await caches.keys())[0])).keys()).length >= 10,
                             { timeout: 120000, polling: 200 });
  await page.close();
  const offline = await context.newPage();
  await offline.setViewport({ width: 390, height: 844 });
  await offline.setOfflineMode(true);
  await offline.goto(`${site}?args=--frames%20600`);
  let ok = true;
  try {
    await offline.waitForFunction(() => window.pawzolla && pawzolla.frames > 5, { timeout: 120000, polling: 200 });
  } catch (e) { ok = false; }
  check(ok, 'a second visit with no network starts the game from the offline copy');
  await context.close();
}

// 4. Bad cases.
// A refused start says why on the page, in the program's own line; the console has each line at
// its level.
{
  const bad = await open('args=--headless%20--frames%20abc');
  const text = await bad.page.evaluate(() => document.getElementById('notice').textContent);
  check(/code 2\): --frames wants a whole number of frames/.test(text), 'a refused start shows its reason on the page', text);
  check(bad.typed.some((l) => l.type === 'error' && /--frames wants/.test(l.text)), 'and in the console as an error',
        JSON.stringify(bad.typed));
  await bad.context.close();
  const levels = {};
  for (const l of again.typed) { const m = /^\[(\w+)\] /.exec(l.text); if (m) levels[m[1]] = l.type; }
  check(levels.info === 'info' && (!levels.warning || levels.warning === 'warning') &&
        (!levels.error || levels.error === 'error'), 'log lines reach the console at their own level', JSON.stringify(levels));
}
// The favicon and the manifest's icons are there, as PNG.
{
  const icons = await (await fetch(site.replace('index.html', 'manifest.webmanifest'))).json();
  const wanted = ['favicon-32.png', 'apple-touch-icon.png', ...(icons.icons || []).map((i) => i.src)];
  const pngs = await Promise.all(wanted.map(async (name) => {
    const r = await fetch(site.replace('index.html', name));
    const b = Buffer.from(await r.arrayBuffer());
    return r.ok && b.subarray(1, 4).toString() === 'PNG';
  }));
  check(icons.icons && icons.icons.some((i) => i.sizes === '512x512') && icons.icons.some((i) => i.sizes === '192x192') &&
        pngs.every(Boolean), 'the favicon and the manifest icons (192 and 512) are served', JSON.stringify(wanted));
}
const noGl = await open('args=--frames%2010', {
  before: () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  },
  wait: 'failed', timeout: 30000 });
const noGlText = await noGl.page.evaluate(() => document.getElementById('status').textContent);
check(/no WebGL 2/.test(noGlText), 'without WebGL 2 the page says so', noGlText);
await noGl.context.close();

const denied = await open('args=--headless%20--frames%2030', {
  before: () => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
  } });
s = await state(denied.page);
check(s.state === 'ended' && s.code === 0 && s.storage.state === 'unavailable' &&
      s.messages.some((m) => /will not be kept/.test(m.text)),
      'with storage denied the game still runs and the page says progress is not kept', JSON.stringify(s));
await denied.context.close();

// Storage full: a good save first, then a copy the browser refuses; the stored save stays whole.
const full = await open('args=--headless%20--frames%2030');
await storageSettled(full.page);
const before = await full.page.evaluate(() => Array.from(Module.FS.readFile('/data/player.dat')));
await full.page.evaluate(() => {
  IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  Module.FS.writeFile('/data/player.dat', new Uint8Array(5000).fill(7));
  Module.pzStorage.flush();
});
await storageSettled(full.page);
s = await state(full.page);
check(/full/.test(s.storage.lastError || '') && s.messages.some((m) => m.kind === 'error' && /full/.test(m.text)) &&
      full.lines.some((l) => /could not be kept/.test(l)),
      'with storage full the page and its console say the progress was not kept', JSON.stringify(s));
const afterFull = await open('args=--headless%20--frames%2010', { context: full.context });
const kept = await afterFull.page.evaluate(() => pawzolla.loadedFile('player.dat'));
check(kept && Buffer.from(kept).equals(Buffer.from(before)), 'and the stored save is the last whole one');

// A tab hidden while a copy runs: the console says so, and the copy completes whole.
await afterFull.page.evaluate(() => {
  Module.FS.writeFile('/data/player.dat', new Uint8Array(3000).fill(9));
  Module.pzStorage.flush();
  Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
});
await storageSettled(afterFull.page);
check(afterFull.lines.some((l) => /background while keeping the save/.test(l)), 'a tab hidden mid-save is told in the console');
const afterHidden = await open('args=--headless%20--frames%2010', { context: full.context });
const whole = await afterHidden.page.evaluate(() => pawzolla.loadedFile('player.dat'));
check(whole && whole.length === 3000 && whole.every((b) => b === 9), 'and the save it was keeping is stored whole');
await full.context.close();

await browser.close();
server.close();
consoleLog.end();
console.log(`info: scenario run in the page: ${play.seconds.toFixed(1)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
