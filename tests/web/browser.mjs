// What the page's tests and its measurements share: the site served from
// loopback, Debian's Chromium with software WebGL, and the frame the canvas
// shows, matched against the C++ renderer's frames.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createServer as createNetServer } from 'node:net';
import { dirname, extname, join, resolve } from 'node:path';

import { chromium, packageRequire, PNG } from './packages.mjs';

export const sweepLength = 2000;

const types = {
  '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves the files of folder `site` on a free loopback port, as a plain
// static server does: with validators, so that a browser asking again for a
// file it holds gets "304 Not Modified". Resolves to the origin, the paths
// requested so far, the content policy's reports and a function that stops
// the server. With `policyReports`, the page's own content policy is sent
// again as a header that asks the browser to report what it refuses, so that
// refusals are seen in every engine, from the page's first byte.
export async function serveSite(site, { policyReports = false } = {}) {
  const requested = [];
  const reports = [];
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://loopback').pathname;
    if (request.method === 'POST' && path === '/policy-report') {
      let body = '';
      for await (const chunk of request) body += chunk;
      reports.push(body);
      response.writeHead(204);
      response.end();
      return;
    }
    requested.push(path);
    const name = path === '/' ? 'index.html' : path.slice(1);
    try {
      if (name.split('/').some((part) => !part || part.startsWith('.'))) throw new Error('not a file of the site');
      const body = await readFile(join(site, name));
      const etag = '"' + createHash('sha256').update(body).digest('hex').slice(0, 16) + '"';
      const headers = { 'Cache-Control': 'no-cache', ETag: etag };
      if (request.headers['if-none-match'] === etag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      if (policyReports && name === 'index.html') {
        const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(body.toString())[1];
        headers['Content-Security-Policy'] = `${policy}; report-uri /policy-report`;
      }
      response.writeHead(200, { ...headers, 'Content-Type': types[extname(name)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requested,
    reports,
    stop: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// A free TCP port on loopback, for a server or a driver to listen on.
export function freePort() {
  return new Promise((resolvePort) => {
    const probe = createNetServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolvePort(port));
    });
  });
}

// Playwright's own list of features that it turns off. Chromium reads only
// the last --disable-features switch, so a list of ours must hold these too.
// The list is not part of Playwright's public interface: it is read from the
// version pinned in package-lock.json, and a missing one fails here.
const playwrightDisabled = (() => {
  const root = dirname(packageRequire.resolve('playwright-core/package.json'));
  const switches = packageRequire(join(root, 'lib/server/chromium/chromiumSwitches.js')).chromiumSwitches();
  const found = switches.find((s) => s.startsWith('--disable-features='));
  if (!found) throw new Error('Playwright no longer turns features off by --disable-features');
  return found;
})();

// Headless Chromium as root, with no network but loopback, drawing WebGL in
// software (SwiftShader). This machine has no GPU, so the page is composited
// by Chromium's software compositor rather than by a second pass through
// SwiftShader, which costs several times more CPU for each frame played.
// Each window would also load the address bar's pop-ups, two pages of
// Chromium's own UI that a headless window never shows, at over a second of
// CPU each: they are turned off.
const chromiumOptions = (extraArgs) => ({
  executablePath: '/usr/bin/chromium',
  ignoreDefaultArgs: [playwrightDisabled],
  args: [
    '--no-sandbox',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--no-first-run',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-gpu-compositing',
    `${playwrightDisabled},WebUIOmniboxPopup,WebUIOmniboxAimPopup`,
    ...extraArgs,
  ],
});

export function launchChromium(extraArgs = []) {
  return chromium.launch(chromiumOptions(extraArgs));
}

// The same Chromium with a profile of its own in folder `profile`, as a
// user's browser has, rather than an incognito one; resolves to its context.
export function launchChromiumProfile(profile, extraArgs = [], contextOptions = {}) {
  return chromium.launchPersistentContext(profile, { ...chromiumOptions(extraArgs), ...contextOptions });
}

// The canvas of `page` as it shows on screen (a screenshot clipped to it, at
// the page's scale), as RGBA bytes.
export async function captureCanvas(page) {
  const box = await page.locator('#canvas').boundingBox();
  return PNG.sync.read(await page.screenshot({ clip: { x: box.x, y: box.y, width: 721, height: 720 } })).data;
}

// The C++ renderer's frames and numbers (frame_index.cpp), loaded once.
const program = await packageRequire(resolve(process.env.VANTREEL_FRAME_INDEX))();
const programText = (ptr) => program.UTF8ToString(ptr);
const programLines = (ptr) => programText(ptr).trim().split('\n');
// `size` bytes of the module's answer at `ptr`, copied out of its memory.
function programBytes(ptr, size, what) {
  if (!ptr) throw new Error(`the program has no ${what}`);
  return Buffer.from(program.HEAPU8.subarray(ptr, ptr + size));
}

// The sweep index of the first frame from index `first` on whose picture
// `rgba` is, or -1 if it is none.
export async function frameIndex(rgba, first = 0) {
  const at = program._malloc(rgba.length);
  try {
    program.HEAPU8.set(rgba, at);
    return program._MatchFrame(at, rgba.length, first);
  } finally {
    program._free(at);
  }
}

// The rates of every frame of the sweep, as the C++ code steps them.
let rates;
export async function sweepRates() {
  rates ??= programLines(program._Rates()).map((line) => Math.fround(Number(line)));
  return rates;
}

// The readout's digits for frame `index`: "3.570".
export async function readoutDigits(index) {
  return (await sweepRates())[index].toFixed(3);
}

// The readout of frame `index` in the language of file of words `words`,
// its number written with that language's decimal sign and digits.
export async function readoutIn(words, index) {
  const number = new Intl.NumberFormat(words['@@locale'], { minimumFractionDigits: 3, maximumFractionDigits: 3 })
    .format(Number(await readoutDigits(index)));
  return words.readout.replace('{r}', number);
}

// The frame whose English readout is `readout` ("r = 3.570"), or -1.
export async function frameNamed(readout) {
  return (await sweepRates()).findIndex((r) => `r = ${r.toFixed(3)}` === readout);
}

// The map's pixels as the page holds them, with the strip of λ beneath,
// 1000 × 920 RGBA bytes; `page` is any driver's page with evaluate(fn).
export async function diagramPixels(page) {
  const base64 = await page.evaluate(() => {
    const rows = (id, height) => document.getElementById(id).getContext('2d').getImageData(0, 0, 1000, height).data;
    let text = '';
    for (const data of [rows('map', 720), rows('strip', 200)]) {
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// The built-in maps' ids, each at its number in the program: the program's
// own list, as the build writes it (maps.json).
export const maps = JSON.parse(readFileSync(process.env.VANTREEL_MAPS, 'utf8')).map((map) => map.id);
// A map's number in the program: a built-in one's place, the typed one ('own') after them.
const mapNumber = (map) => (map === 'own' ? maps.length : maps.indexOf(map));
// Makes the program's map 'own' the formula `formula` over `ranges` [r1, r2,
// x1, x2], as the page's typed map is; fails for one that does not parse.
export async function programTyped(formula, ranges) {
  const bytes = new TextEncoder().encode(`${formula}\0`);
  const at = program._malloc(bytes.length);
  try {
    program.HEAPU8.set(bytes, at);
    if (program._Typed(at, ...ranges) !== 1) throw new Error(`the program cannot take ${formula}`);
  } finally {
    program._free(at);
  }
}

// Map `map`'s f(x), as the program writes it.
export const programFormula = async (map) => programText(program._Formula(mapNumber(map)));

// The C++ map of view [r1, r2, x1, x2] (the whole map by default) with its
// strip of λ, as 1000 × 920 RGBA bytes; of the logistic map unless `map`
// names another.
export async function programDiagram(view = [0, 4, 0, 1], map = 'logistic', { edges = false } = {}) {
  return programBytes(program._DiagramPicture(...view, mapNumber(map), edges ? 1 : 0), 1000 * 920 * 4,
    `${map} map of ${view}${edges ? ' with its edges' : ''}`);
}

const views = ['orbit', 'cobweb', 'histogram', 'distance', 'renormalisation'];
// Sweep frame `frame` as the C++ code draws it for map `map` in view `view`
// ('orbit', 'cobweb' of f^`iterate`, 'histogram', 'distance' or
// 'renormalisation') from start
// `start` (thousandths), with the twin or without, as 721 × 720 RGBA bytes.
export async function programFrame(frame, { view = 'orbit', start = 500, twin = false, map = 'logistic', iterate = 1 } = {}) {
  return programBytes(program._FramePicture(frame, views.indexOf(view), start, twin ? 1 : 0, mapNumber(map), iterate),
    721 * 720 * 4, `frame ${frame} of the ${map} map from ${start} (${view}${iterate > 1 ? ` of f${iterate}` : ''})`);
}

// Any rate as the C++ code draws it, with the same options: a sweep frame's
// own rate is that frame, any other is drawn in double precision.
export async function programRatePicture(rate, { view = 'orbit', start = 500, twin = false, map = 'logistic', iterate = 1 } = {}) {
  return programBytes(program._RatePicture(rate, views.indexOf(view), start, twin ? 1 : 0, mapNumber(map), iterate),
    721 * 720 * 4, `r = ${rate} of the ${map} map from ${start} (${view}${iterate > 1 ? ` of f${iterate}` : ''})`);
}

// What map `map`'s renormalisation picture shows, as the C++ code measures
// it: whether it has one, the α its levels are rescaled by, and the largest
// distances between levels 0 and 1, … 4 and 5.
export async function programRenormalisation(map) {
  const [shown, alpha, ...apart] = programLines(program._Renormalisation(mapNumber(map))).map(Number);
  return { shown: shown === 1, alpha, apart };
}

// Where two pictures of `width` pixels a row first differ, as "(x, y)", or null.
export function firstDifference(a, b, width = 1000) {
  if (a.length !== b.length) return `sizes ${a.length} and ${b.length}`;
  if (Buffer.compare(a, b) === 0) return null;
  const at = a.findIndex((byte, i) => byte !== b[i]);
  return at < 0 ? null : `(${(at / 4) % width}, ${Math.floor(at / 4 / width)})`;
}

// Waits until `read()` resolves to exactly `expected`, RGBA bytes of a
// picture `width` pixels wide, and fails with where they last differed.
export async function untilPicture(read, expected, width, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const difference = firstDifference(await read(), expected, width);
    if (difference === null) return;
    if (Date.now() > deadline) throw new Error(`${what}: differs from the program's at ${difference}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The whole map's runs as the C++ code finds them; for `view`, that view's.
export async function programRuns(map = 'logistic', view = null) {
  const lines = programLines(view ? program._ViewRuns(...view, mapNumber(map)) : program._Runs(mapNumber(map)));
  return lines.map((line) => {
    const [kind, period, from, to, first, last] = line.split(' ').map(Number);
    return { kind, period, from, to, first, last };
  });
}

// The CSV text that the program writes for sweep frame `frame` from start
// `start` (thousandths), with the twin or not; for any rate `rate`
// (programRateCsv); and for map view `view`; of the logistic map unless `map`
// names another.
export const programRateCsv = async (rate, start, twin, map = 'logistic') =>
  programText(program._OrbitCsvText(rate, start, twin ? 1 : 0, mapNumber(map)));
export const programOrbitCsv = async (frame, start, twin, map = 'logistic') =>
  programRateCsv((await sweepRates())[frame], start, twin, map);
export const programDiagramCsv = async (view, map = 'logistic') =>
  programText(program._DiagramCsvText(...view, mapNumber(map)));

// The program's period doublings: R_0 … R_12, δ_1 … δ_11, r∞, b_1 … b_12,
// d_1 … d_12 and α_1 … α_12; of the logistic map unless `map` names another
// that doubles.
export async function programDoubling(map = 'logistic') {
  const numbers = programLines(program._Doubling(mapNumber(map))).map(Number);
  return { rates: numbers.slice(0, 13), ratios: numbers.slice(13, 24), end: numbers[24], births: numbers.slice(25, 37),
    distances: numbers.slice(37, 49), scalings: numbers.slice(49, 61) };
}

// The program's periodic windows, each { word, period, born (by doubling),
// onset, superstable, doubling }, and its band mergings; of the logistic map
// unless `map` names another.
export async function programWindows(map = 'logistic') {
  const lines = programText(program._Windows(mapNumber(map))).split('\n').filter((line) => line);
  const fields = lines.map((line) => line.split(' '));
  return {
    windows: fields.filter(([word]) => word !== 'merging').map(([word, period, born, onset, superstable, doubling]) =>
      ({ word, period: Number(period), born: born === '1', onset: Number(onset), superstable: Number(superstable),
        doubling: Number(doubling) })),
    mergings: fields.filter(([word]) => word === 'merging').map(([, value]) => Number(value)),
  };
}
export const programWindowsCsv = async () => programText(program._WindowsCsvText());

export async function shownFrame(page, first = 0) {
  return frameIndex(await captureCanvas(page), first);
}

// The first frame shown that is not frame `other`, or -1 after `timeoutMs`.
export async function waitForFrame(page, other = -1, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const index = await shownFrame(page);
    if (index >= 0 && index !== other) return index;
    await page.waitForTimeout(50);
  }
  return -1;
}

// Waits until a service worker controls `page`.
export function waitForServiceWorker(page, timeoutMs = 20000) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: timeoutMs });
}

// Tells `page` that it is hidden or visible again, as a browser tells a
// background tab: headless Chromium under Playwright keeps every page
// visible, whatever is brought to the front or minimised.
export function setVisibility(page, state) {
  return page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

// How many frames the sweep advanced from index `from` to index `to`.
export function framesBetween(from, to) {
  return (to - from + sweepLength) % sweepLength;
}

// The most frames the sweep can advance between two moments (ms): the frame
// loop sleeps 16 ms after each frame it shows. A busy machine only draws
// fewer, so a bound from this never fails for want of speed.
export function framesAllowed(since, until) {
  return Math.ceil((until - since) / 16) + 2;
}
