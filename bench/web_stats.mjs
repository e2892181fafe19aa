// Measures the web page in headless Chromium with software WebGL, served
// from loopback: the site's size, the start-up (files loaded, runtime ready,
// WebGL context made, first frame drawn, all from navigation), and over five
// seconds the frames per second and the browser processes' CPU time per frame.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { captureCanvas, frameIndex, framesBetween, launchChromium, serveSite, waitForFrame } from '../tests/web/browser.mjs';

const siteDir = process.env.VANTREEL_SITE;
const runMs = 5000;

// Start-up marks, set in the page before its own scripts run.
function instrument() {
  const mark = (name) => { if (!performance.getEntriesByName(name).length) performance.mark(name); };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (context && /webgl/.test(args[0])) {
      mark('context made');
      for (const draw of ['drawArrays', 'drawElements']) {
        const original = context[draw];
        context[draw] = function (...a) { mark('first frame drawn'); return original.apply(this, a); };
      }
    }
    return context;
  };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => { m.onRuntimeInitialized = () => mark('runtime ready'); module = m; },
  });
}

// User plus system CPU seconds of all descendants of process `pid`: here,
// the browser's processes.
function descendantsCpuSeconds(pid) {
  const ticks = (p) => {
    const fields = readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]);
  };
  const children = (p) => {
    try {
      return readdirSync(`/proc/${p}/task`).flatMap((t) =>
        readFileSync(`/proc/${p}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean));
    } catch { return []; }
  };
  let total = 0;
  const pending = children(String(pid));
  while (pending.length) {
    const p = pending.pop();
    try { total += ticks(p); } catch { continue; }
    pending.push(...children(p));
  }
  return total / 100; // USER_HZ
}

const files = readdirSync(siteDir).map((name) => {
  const body = readFileSync(join(siteDir, name));
  return { name, bytes: body.length, gzipped: gzipSync(body, { level: 9 }).length };
});
console.log('site files (bytes, gzip -9):');
for (const f of files) console.log(`  ${f.name.padEnd(16)} ${String(f.bytes).padStart(8)} ${String(f.gzipped).padStart(8)}`);
console.log(`  ${'total'.padEnd(16)} ${String(files.reduce((s, f) => s + f.bytes, 0)).padStart(8)} ` +
  `${String(files.reduce((s, f) => s + f.gzipped, 0)).padStart(8)}`);

const site = await serveSite(siteDir);
const browser = await launchChromium();
const page = await browser.newPage({ viewport: { width: 800, height: 900 }, deviceScaleFactor: 1 });
await page.addInitScript(instrument);
await page.goto(site.origin + '/');
await page.waitForFunction(() => performance.getEntriesByName('first frame drawn').length > 0, null, { timeout: 30000 });
const start = await page.evaluate(() => {
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
  const loaded = performance.getEntriesByType('resource')
    .filter((r) => /vantreel\.(js|wasm)$/.test(r.name)).map((r) => r.responseEnd);
  return {
    'files loaded': Math.max(...loaded),
    'runtime ready': at('runtime ready'),
    'context made': at('context made'),
    'first frame drawn': at('first frame drawn'),
  };
});
console.log('\nstart-up, ms after navigation:');
for (const [name, ms] of Object.entries(start)) console.log(`  ${name.padEnd(18)} ${ms.toFixed(0).padStart(6)}`);

// Frames are counted between two read-backs five seconds apart, timed as
// each screenshot returns; the CPU time is taken over the same span.
await waitForFrame(page);
const before = await captureCanvas(page);
const t0 = performance.now();
const cpu0 = descendantsCpuSeconds(process.pid);
await page.waitForTimeout(runMs);
const afterwards = await captureCanvas(page);
const t1 = performance.now();
const cpu1 = descendantsCpuSeconds(process.pid);
const [first, last] = [await frameIndex(before), await frameIndex(afterwards)];
if (first < 0 || last < 0) throw new Error('the canvas did not show frames of the sweep');
const fps = framesBetween(first, last) / ((t1 - t0) / 1000);
console.log(`\nspeed over ${runMs / 1000} s: ${fps.toFixed(1)} frames per second, ` +
  `browser CPU ${(((cpu1 - cpu0) * 1000) / (fps * (t1 - t0) / 1000)).toFixed(2)} ms per frame`);

await browser.close();
await site.stop();
