// Measures the web page in headless Chromium with software WebGL, served
// from loopback: what a first visit loads (gzip -9 and brotli), the start-up (files
// loaded, runtime ready, WebGL context made, first frame drawn, all from
// navigation) on a first visit and on a reload from the service worker's
// cache, over five seconds each the frames per second and the browser
// processes' CPU time playing, paused and hidden (on a 1920 × 1200 screen, with
// the diagram beside the orbit), the diagram's compute time in the page and from a
// second instance of the module beside a plain JavaScript loop, how soon it
// plays again after a lost graphics context, how soon a slider key's frame
// is drawn while paused, and Lighthouse's desktop performance score and
// metrics. With VANTREEL_STATS=pans, only what a first visit loads and the
// diagram's pans; with VANTREEL_STATS=diagram, only what a first visit loads
// and the diagram's compute times, the typed maps' too.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { brotli } from '../scripts/brotli.mjs';

import {
  captureCanvas, frameIndex, framesBetween, launchChromiumProfile, serveSite, setVisibility, waitForFrame,
  waitForServiceWorker,
} from '../tests/web/browser.mjs';
import { audit } from '../tests/web/lighthouse.mjs';

const siteDir = process.env.VANTREEL_SITE;
const pansOnly = process.env.VANTREEL_STATS === 'pans';
const diagramOnly = process.env.VANTREEL_STATS === 'diagram';
const median = (values) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];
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
  let factory;
  Object.defineProperty(window, 'createVantreel', {
    configurable: true,
    get: () => factory,
    set: (f) => {
      factory = (program) => {
        const initialized = program.onRuntimeInitialized;
        program.onRuntimeInitialized = () => {
          mark('runtime ready');
          globalThis.vantreelProgram = program;
          initialized.call(program);
        };
        return f(program);
      };
    },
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

const site = await serveSite(siteDir);
const profile = mkdtempSync(join(tmpdir(), 'vantreel-profile-'));
// A 1920 × 1200 screen, where the diagram stands beside the orbit and the orbit
// shows at its own size, so that its frames can be read back.
const context = await launchChromiumProfile(profile, [], { viewport: { width: 1920, height: 1200 }, deviceScaleFactor: 1 });
const page = context.pages()[0] ?? await context.newPage();
await page.addInitScript(instrument);

async function startUp() {
  await page.waitForFunction(() => performance.getEntriesByName('first frame drawn').length > 0, null, { timeout: 30000 });
  return page.evaluate(() => {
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
}

// The first visit: what the page and its service worker fetch, and when the
// first frame shows.
await page.goto(site.origin + '/');
const firstVisit = await startUp();
await waitForServiceWorker(page, 30000);
const fetched = [...new Set(site.requested.map((path) => (path === '/' ? 'index.html' : path.slice(1))))].sort();
// Each file as it is, by gzip -9, and by brotli as the web zip's .br copy
// that a server with brotli_static sends (the same function, so the same
// bytes); the icon, already compressed, is sent as it is.
const sizes = (body, name) => {
  const precompressed = /\.(html|css|js|json|wasm|webmanifest)$/.test(name);
  return [body.length, gzipSync(body, { level: 9 }).length, precompressed ? brotli(body).length : body.length];
};
const row = (name, values) => console.log(`  ${name.padEnd(22)} ${values.map((v) => String(v).padStart(8)).join(' ')}`);
console.log('loaded on a first visit (bytes: as they are, gzip -9, brotli):');
const total = [0, 0];
for (const name of fetched) {
  const file = sizes(readFileSync(join(siteDir, name)), name);
  total[0] += file[1];
  total[1] += file[2];
  row(name, file);
}
row('total', ['', ...total]);
// A first visit in another language also fetches that language's words,
// which the worker then keeps: the heaviest of them.
const heaviest = readdirSync(join(siteDir, 'words')).map((name) => ({
  name, sizes: sizes(readFileSync(join(siteDir, 'words', name)), name),
})).sort((a, b) => b.sizes[1] - a.sizes[1])[0];
row(`with words/${heaviest.name}`, ['', total[0] + heaviest.sizes[1], total[1] + heaviest.sizes[2]]);
const notLoaded = readdirSync(siteDir).filter((name) => !fetched.includes(name));
console.log(`  not loaded: ${notLoaded.join(', ') || 'nothing'}`);

if (diagramOnly) {
  await diagramFigures();
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  await site.stop();
  process.exit(0);
}
if (!pansOnly) await everyOtherFigure();
async function everyOtherFigure() {
  // A reload, served by the service worker from its cache.
  site.requested.length = 0;
  await page.reload();
  const fromCache = await startUp();
  console.log(`  requests to the server on the reload: ${site.requested.length}`);
  console.log('\nstart-up, ms after navigation:    first visit   reload from cache');
  for (const name of Object.keys(firstVisit)) {
    console.log(`  ${name.padEnd(18)} ${firstVisit[name].toFixed(0).padStart(16)} ${fromCache[name].toFixed(0).padStart(19)}`);
  }

  // Frames are counted between two read-backs five seconds apart, timed as
  // each screenshot returns; the CPU time is taken over the same span.
  async function span() {
    const before = await captureCanvas(page);
    const t0 = performance.now();
    const cpu0 = descendantsCpuSeconds(process.pid);
    await page.waitForTimeout(runMs);
    const afterwards = await captureCanvas(page);
    const t1 = performance.now();
    const cpu1 = descendantsCpuSeconds(process.pid);
    const [first, last] = [await frameIndex(before), await frameIndex(afterwards)];
    if (first < 0 || last < 0) throw new Error('the canvas did not show frames of the sweep');
    return { frames: framesBetween(first, last), seconds: (t1 - t0) / 1000, cpu: cpu1 - cpu0 };
  }

  await waitForFrame(page);
  const playing = await span();
  const fps = playing.frames / playing.seconds;
  console.log(`\nspeed over ${runMs / 1000} s: ${fps.toFixed(1)} frames per second, ` +
    `browser CPU ${((playing.cpu * 1000) / playing.frames).toFixed(2)} ms per frame`);
  await page.locator('#toggle').click();
  const paused = await span();
  await page.locator('#toggle').click();
  await setVisibility(page, 'hidden');
  const hidden = await span();
  await setVisibility(page, 'visible');
  console.log(`browser CPU over ${runMs / 1000} s: playing ${playing.cpu.toFixed(2)} s, ` +
    `paused ${paused.cpu.toFixed(2)} s (${(100 * paused.cpu / playing.cpu).toFixed(1)} % of playing, ${paused.frames} frames), ` +
    `hidden ${hidden.cpu.toFixed(2)} s (${(100 * hidden.cpu / playing.cpu).toFixed(1)} %, ${hidden.frames} frames)`);

  // Playing again after a lost graphics context: from the context given back
  // to the second frame the new run shows, five times.
  const restarts = [];
  for (let i = 0; i < 5; i += 1) {
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      globalThis.lost = (canvas.getContext('webgl2') || canvas.getContext('webgl')).getExtension('WEBGL_lose_context');
      globalThis.lost.loseContext();
    });
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    restarts.push(await page.evaluate(() => new Promise((resolve) => {
      const rate = document.getElementById('rate');
      let frames = 0;
      const start = performance.now();
      const watch = new MutationObserver(() => {
        frames += 1;
        if (frames === 2) { watch.disconnect(); resolve(performance.now() - start); }
      });
      watch.observe(rate, { childList: true, characterData: true, subtree: true });
      globalThis.lost.restoreContext();
    })));
  }

  // Paused, from a slider key to the readout of the frame it asks for: the
  // frame is drawn before its readout is set. Twenty keys, five of each.
  await page.locator('#toggle').click();
  await page.locator('#slider').focus();
  const keyTimes = [];
  for (let i = 0; i < 20; i += 1) {
    const key = ['End', 'Home', 'PageUp', 'ArrowRight'][i % 4];
    await page.evaluate(() => {
      const rate = document.getElementById('rate');
      const before = rate.textContent;
      globalThis.drawn = new Promise((resolve) => {
        const watch = new MutationObserver(() => {
          if (rate.textContent !== before) { watch.disconnect(); resolve(performance.now()); }
        });
        watch.observe(rate, { childList: true, characterData: true, subtree: true });
      });
      document.getElementById('slider').addEventListener('keydown', (e) => { globalThis.pressed = e.timeStamp; },
        { once: true });
    });
    await page.keyboard.press(key);
    keyTimes.push(await page.evaluate(async () => (await globalThis.drawn) - globalThis.pressed));
  }

  // The diagram: the program's time to compute the whole diagram and a zoomed
  // view, and the page's to turn the pixels into an image and put it on the
  // diagram's canvas; ten of each.
  const onPage = await page.evaluate(() => {
    const program = globalThis.vantreelProgram;
    const context = document.getElementById('map').getContext('2d');
    const times = { whole: [], zoomed: [], shown: [] };
    for (let i = 0; i < 10; i += 1) {
      for (const [name, view] of [['zoomed', [3.82, 3.87, 0, 1]], ['whole', [0, 4, 0, 1]]]) {
        const t0 = performance.now();
        const pixels = program._VantreelDiagramPixels(...view, 0, 0);
        const t1 = performance.now();
        times[name].push(t1 - t0);
        if (name === 'whole') {
          context.putImageData(VantreelPixels.imageOf(program.HEAPU8, pixels, 1000, 720), 0, 0); // the diagram's rows
          times.shown.push(performance.now() - t1);
        }
      }
    }
    return times;
  });
  await diagramFigures();

  console.log(`\nplaying again after a lost context, ms to the second frame: median ${median(restarts).toFixed(0)}, ` +
    `most ${Math.max(...restarts).toFixed(0)} (${restarts.map((v) => v.toFixed(0)).join(', ')})`);
  console.log(`the diagram, ms: whole ${median(onPage.whole).toFixed(1)} (most ${Math.max(...onPage.whole).toFixed(1)}), `
    + `zoomed ${median(onPage.zoomed).toFixed(1)}, shown on its canvas ${median(onPage.shown).toFixed(1)} (medians of 10)`);
  console.log(`paused, ms from a slider key to its frame: median ${median(keyTimes).toFixed(1)}, ` +
    `most ${Math.max(...keyTimes).toFixed(1)} over ${keyTimes.length} keys`);

}

async function diagramFigures() {
  // The diagram with its strip as the program alone computes it: a second
  // instance of the page's module, its program not started, asked for each
  // view: the first call (before the engine's optimising tier), then 3 calls
  // to warm up and the median of 9. Beside it, as the same-run reference, a
  // plain JavaScript loop of the same 1,000 × 2,000 single-precision steps,
  // one column after another.
  // "deep" is a view 1e-10 wide around r∞ with x from 0.49 to 0.51, computed
  // in double precision with its deeper warm-up and more plotted values: the
  // time until it shows sharp, as a ratio to the whole diagram's.
  const diagramViews = {
    whole: [0, 4, 0, 1], zoomed: [3.82, 3.87, 0, 1], panned: [3.5, 3.6, 0.3, 0.9],
    deep: [3.56994567182094, 3.56994567192094, 0.49, 0.51],
  };
  // The logistic map typed as r*x*(1-x), its whole map and the zoomed view
  // (each / the built-in's), and the cosine preset r*cos(x) over its own
  // ranges, r 0 to 3 and x −3 to 3 (/ the built-in's whole map).
  const typedViews = [
    ['whole', 'r*x*(1-x)', [0, 4, 0, 1], [0, 4, 0, 1], 'whole'],
    ['zoomed', 'r*x*(1-x)', [0, 4, 0, 1], [3.82, 3.87, 0, 1], 'zoomed'],
    ['cosine', 'r*cos(x)', [0, 3, -3, 3], [0, 3, -3, 3], 'whole'],
  ];
  const diagram = await page.evaluate(async ([views, typedViews]) => {
    const program = await createVantreel({ noInitialRun: true, print() {}, printErr() {} });
    const median = (values) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];
    const once = (run) => {
      const t0 = performance.now();
      run();
      return performance.now() - t0;
    };
    const time = (run) => {
      const first = once(run);
      for (let i = 0; i < 3; i += 1) run();
      return { first, median: median(Array.from({ length: 9 }, () => once(run))) };
    };
    let sink = 0;
    const plain = () => {
      for (let column = 0; column < 1000; column += 1) {
        const r = Math.fround(0.004 * column);
        let x = Math.fround(0.5);
        for (let k = 0; k < 2000; k += 1) x = Math.fround(Math.fround(r * x) * Math.fround(1 - x));
        sink += x;
      }
    };
    const times = Object.fromEntries(Object.entries(views).map(([name, view]) =>
      [name, time(() => program._VantreelDiagramPixels(...view, 0, 0))]));
    // Each other built-in map's whole diagram (the page's list, the program's order).
    const maps = {};
    VantreelState.maps.forEach((name, number) => {
      if (number > 0) maps[name] = time(() => program._VantreelDiagramPixels(...views.whole, number, 0));
    });
    // Typed maps, as the page takes them: the formula handed to the program
    // as its map 4, then its diagram drawn as a built-in's.
    const typed = {};
    for (const [name, text, ranges, view] of typedViews) {
      const bytes = new TextEncoder().encode(`${text}\0`);
      const at = program._malloc(bytes.length);
      program.HEAPU8.set(bytes, at);
      program._VantreelOwnMap(at, ...ranges);
      program._free(at);
      typed[name] = time(() => program._VantreelDiagramPixels(...view, VantreelState.maps.length, 0));
    }
    return { ...times, maps, typed, plain: time(plain), sink };
  }, [diagramViews, typedViews]);
  console.log('\nthe diagram with its strip, ms (second instance; first call, then the median of 9 after 3):');
  for (const name of Object.keys(diagramViews)) {
    console.log(`  diagram ${name} ${diagram[name].median.toFixed(2)} ms, first call ${diagram[name].first.toFixed(1)}, `
      + `/ plain ${(diagram[name].median / diagram.plain.median).toFixed(3)}`);
  }
  console.log(`  the deep view 1e-10 wide around r∞, sharp, / the whole diagram ${(diagram.deep.median / diagram.whole.median).toFixed(1)}`);
  console.log(`  the same steps in plain JavaScript ${diagram.plain.median.toFixed(2)} ms`);
  for (const [name, times] of Object.entries(diagram.maps)) {
    console.log(`  the ${name} map's whole diagram ${times.median.toFixed(2)} ms, `
      + `/ the logistic map's ${(times.median / diagram.whole.median).toFixed(2)}`);
  }
  for (const [name, text, , , builtIn] of typedViews) {
    const times = diagram.typed[name];
    const kind = name === 'zoomed' ? 'zoomed' : 'whole';
    console.log(`  the typed map's ${kind} diagram ${text} ${times.median.toFixed(2)} ms, first call ${times.first.toFixed(1)}, `
      + `/ the logistic map's ${(times.median / diagram[builtIn].median).toFixed(2)}`);
  }

}

// Pans within a display frame: at 1280 × 800, playing, with the diagram
// zoomed to 3.5–3.6 × 0.3–0.9, from each of 20 arrow keys on the focused
// diagram to its new pixels on the diagram's canvas. In the same page: the
// display's frame interval (requestAnimationFrame's, median of 120), and the
// orbit's frames per second (its readout's changes) over the pans and over as
// long without them.
function watchDraws() {
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = putImageData.apply(this, args);
    if (this.canvas.id === 'map') globalThis.diagramDrawn?.(performance.now());
    if (this.canvas.id === 'strip') globalThis.stripDrawn?.(performance.now(), args[0]);
    return result;
  };
  addEventListener('keydown', (event) => { globalThis.pressed = event.timeStamp; }, true);
  globalThis.orbitFrames = 0;
  addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => { globalThis.orbitFrames += 1; })
      .observe(document.getElementById('rate'), { childList: true, characterData: true, subtree: true });
  });
}
// The same for a view 1e-10 wide around r∞ (x 0.49 to 0.51), which is
// shown coarse first: there each pan's time is to its coarse picture. For
// both, the time to sharp is from the link to the strip's pixels drawn
// with the sharp picture, the program's own (median of 5).
async function measurePans(view) {
  const panPage = await context.newPage();
  await panPage.setViewportSize({ width: 1280, height: 800 });
  await panPage.addInitScript(watchDraws);
  await panPage.goto(site.origin + `/#map=${view}`);
  await panPage.waitForFunction(() => globalThis.orbitFrames > 30, null, { timeout: 30000 });
  const frameInterval = await panPage.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (times.length <= 120) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((v, i) => v - times[i]).sort((x, y) => x - y)[60]);
    };
    requestAnimationFrame(tick);
  }));
  const orbitRate = () => panPage.evaluate(() => ({ frames: globalThis.orbitFrames, at: performance.now() }));
  await panPage.locator('#map').focus();
  // The same keys and calls, once with keys that move nothing (Shift) and then
  // with the arrows, so that the two spans differ by the pans alone.
  async function presses(keys, draws) {
    const times = [];
    const from = await orbitRate();
    for (let i = 0; i < 20; i += 1) {
      await panPage.evaluate(() => {
        globalThis.drawn = new Promise((resolve) => {
          globalThis.diagramDrawn = (at) => { globalThis.diagramDrawn = null; resolve(at - globalThis.pressed); };
        });
      });
      await panPage.keyboard.press(keys[i % keys.length]);
      if (draws) times.push(await panPage.evaluate(() => globalThis.drawn));
      await panPage.waitForTimeout(100);
    }
    return { from, to: await orbitRate(), times };
  }
  const still = await presses(['Shift'], false);
  const pans = await presses(['ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowDown'], true);
  // The sharp picture, from an instance of the module of its own.
  await panPage.evaluate(async (v) => {
    const program = await createVantreel({ noInitialRun: true, print() {}, printErr() {} });
    const pointer = program._VantreelDiagramPixels(...v.split(',').map(Number), 0, 0);
    globalThis.sharpPicture = program.HEAPU8.slice(pointer, pointer + 1000 * 920 * 4);
  }, view);
  const sharp = [];
  for (let i = 0; i < 5; i += 1) {
    await panPage.evaluate(() => { location.hash = '#map=3.82,3.87,0,1'; });
    await panPage.waitForTimeout(300);
    sharp.push(await panPage.evaluate((v) => new Promise((resolve) => {
      const start = performance.now();
      const isSharp = ({ data }) => {
        const [a, b] = [new Uint32Array(data.buffer, data.byteOffset, data.length / 4), new Uint32Array(sharpPicture.buffer)];
        if (a.length !== b.length) return false;
        for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
        return true;
      };
      globalThis.stripDrawn = (at, image) => {
        if (!isSharp(image)) return;
        globalThis.stripDrawn = null;
        resolve(at - start);
      };
      location.hash = `#map=${v}`;
    }), view));
  }
  await panPage.close();
  const fpsOf = (a, b) => ((b.frames - a.frames) * 1000) / (b.at - a.at);
  return { frameInterval, panTimes: pans.times, quietFps: fpsOf(still.from, still.to), panFps: fpsOf(pans.from, pans.to),
    sharp: median(sharp) };
}
for (const [name, view] of [['3.5–3.6 × 0.3–0.9', '3.5,3.6,0.3,0.9'],
  ['1e-10 around r∞', '3.56994567182094,3.56994567192094,0.49,0.51']]) {
  const { frameInterval, panTimes, quietFps, panFps, sharp } = await measurePans(view);
  console.log(`\npans of ${name} at 1280 × 800, playing, ms from an arrow key to the diagram's new pixels: median ` +
    `${median(panTimes).toFixed(1)}, most ${Math.max(...panTimes).toFixed(1)}; display frame ${frameInterval.toFixed(1)} ms; ` +
    `median / frame ${(median(panTimes) / frameInterval).toFixed(2)}`);
  console.log(`  the orbit's frames per second: ${panFps.toFixed(1)} over the pans, ${quietFps.toFixed(1)} over as many Shift keys ` +
    `(${(panFps / quietFps).toFixed(3)})`);
  console.log(`  from the link to the sharp view, playing: ${sharp.toFixed(0)} ms (median of 5)`);
}

await context.close();
rmSync(profile, { recursive: true, force: true });

if (pansOnly) {
  await site.stop();
  process.exit(0);
}
const { scores, metrics } = await audit(site.origin + '/');
console.log(`\nLighthouse (desktop): ${Object.entries(scores).map(([k, v]) => `${k} ${v}`).join(', ')}`);
console.log(`  ${Object.entries(metrics).map(([k, v]) => `${k} ${v}`).join(', ')}`);
await site.stop();
