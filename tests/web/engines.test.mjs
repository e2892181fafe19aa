// The page's main cases, one body of them for every browser engine: the
// engine is VANTREEL_ENGINE (chromium, firefox or webkit). Each frame shown is
// read back from the screen and matched against the C++ renderer's frames.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  diagramPixels, frameIndex, frameNamed, framesAllowed, framesBetween, programDiagram, programFrame, programOrbitCsv,
  programRatePicture, programTyped, readoutDigits, readoutIn, serveSite, sweepRates, untilPicture,
} from './browser.mjs';
import { launchEngine } from './engines.mjs';
import { orbitSentence } from './orbit_words.mjs';
import { until as untilIn } from './page_session.mjs';

const engine = process.env.VANTREEL_ENGINE;
const siteDir = process.env.VANTREEL_SITE;
const words = (code) => JSON.parse(readFileSync(join(siteDir, 'words', `${code}.json`)));

let browser;
let site;
before(async () => {
  site = await serveSite(siteDir, { policyReports: true });
  browser = await launchEngine(engine);
});
after(async () => {
  await browser?.close();
  await site?.stop();
});

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const text = (tab, id) => tab.evaluate((i) => document.getElementById(i).textContent, id);

// Opens the page with `fragment`, closed again after test `t`.
async function open(t, fragment = '', size = {}, origin = site.origin) {
  const tab = await browser.open(`${origin}/${fragment}`, size);
  t.after(() => tab.close());
  return tab;
}

// When the last read-back of the canvas began and ended.
const capture = { start: 0, end: 0 };

// The sweep's index of the frame on the canvas, from index `first` on, else
// from the sweep's start; -1 if it is none. Frames next to each other at low
// rates can look the same, so a frame is matched from the one expected.
async function shown(tab, first = 0) {
  capture.start = Date.now();
  const rgba = await tab.canvas();
  capture.end = Date.now();
  const index = await frameIndex(rgba, first);
  return index < 0 && first > 0 ? frameIndex(rgba, 0) : index;
}

// The first frame shown that is not `other`, matched from `other` on.
async function nextFrame(tab, other = -1, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const index = await shown(tab, Math.max(other, 0));
    if (index >= 0 && index !== other) return index;
    await pause(50);
  }
  const size = await tab.evaluate(() => [innerWidth, innerHeight, document.getElementById('canvas').clientWidth]);
  assert.fail(`no frame of the sweep besides ${other} within ${timeoutMs} ms (viewport and canvas: ${size})`);
}

// Checks that the sweep plays on from frame `from`, shown at time `since` or
// later: the next frame read back is a later one, and no further on than the
// frame loop allows by the end of that read-back (matching a picture to its
// frame takes a while on a busy machine, and is not counted).
async function assertPlaysOn(tab, from, since, what) {
  const next = await nextFrame(tab, from);
  const most = framesAllowed(since, capture.end);
  assert.ok(framesBetween(from, next) <= most, `${what}: from frame ${from} to ${next}, more than ${most} frames on`);
  return next;
}

// Waits until `predicate(arg)` holds in the page, 10 s at most.
const until = (tab, predicate, arg, what, timeoutMs = 10000) => untilIn(tab, predicate, arg, { what, timeoutMs });

// The readout names frame `index` and the canvas shows exactly it, once the
// browser has put the frame on screen.
async function assertShows(tab, index, readout) {
  const expected = readout ?? `r = ${await readoutDigits(index)}`;
  await until(tab, (e) => document.getElementById('rate').textContent === e, expected, `readout ${expected}`)
    .catch(async () => assert.equal(await text(tab, 'rate'), expected));
  const deadline = Date.now() + 20000;
  while (await shown(tab, index) !== index) {
    assert.ok(Date.now() < deadline, `the canvas does not show frame ${index}`);
    await pause(100);
  }
}

// The frame that a paused page holds, named by its readout: frames next to
// each other at low rates can look the same, so the picture is matched from
// the named frame on.
async function pausedFrame(tab) {
  const readout = await text(tab, 'rate');
  const named = await frameNamed(readout);
  assert.ok(named >= 0, `readout ${readout}`);
  await pause(150);
  assert.equal(await shown(tab, named), named, `${readout} is not the frame shown`);
  await pause(150);
  assert.equal(await shown(tab, named), named, 'the paused frame changed');
  return named;
}

async function assertClean(tab) {
  assert.deepEqual(await tab.errors(), []);
  assert.deepEqual(site.reports, [], 'the content policy refused something');
}

describe(`the page in ${engine}`, () => {
  test('draws exact frames that advance', async (t) => {
    const tab = await open(t);
    assert.equal(await tab.evaluate(() => document.title), 'Vantreel: the logistic map');
    const first = await nextFrame(tab);
    const seen = capture.start;
    assert.deepEqual(await tab.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, c.clientWidth, c.clientHeight];
    }), [721, 720, 721, 720]);
    await pause(300);
    await assertPlaysOn(tab, first, seen, 'playing');
    assert.equal(await tab.evaluate(() => document.getElementById('message').hidden), true);
    await assertClean(tab);
  });

  // Each way pauses on a frame that the readout names, and plays on from it.
  const ways = [
    ['the button', (tab) => tab.click('#toggle')],
    ['Space', (tab) => tab.press('Space')],
    ['a click on the canvas', (tab) => tab.click('#canvas')],
  ];
  test(`pauses and plays by ${ways.map(([name]) => name).join(', ')}`, async (t) => {
    const tab = await open(t);
    await nextFrame(tab);
    for (const [name, press] of ways) {
      await press(tab);
      assert.equal(await text(tab, 'toggle'), 'Play', `paused by ${name}`);
      const paused = await pausedFrame(tab);
      const played = Date.now();
      await press(tab);
      assert.equal(await text(tab, 'toggle'), 'Pause', `played by ${name}`);
      await assertPlaysOn(tab, paused, played, `played by ${name}`);
    }
    await assertClean(tab);
  });

  test('goes to a link, then by the slider and a step, to exact frames, and says what the orbit does', async (t) => {
    const rates = await sweepRates();
    const tab = await open(t, '#r=3.830');
    const visits = [
      ['the link', 1915, async () => {}],
      ['PageDown on the slider', 1865, async () => {
        await tab.evaluate(() => document.getElementById('slider').focus());
        await tab.press('PageDown');
      }],
      ['End on the slider', 1999, () => tab.press('End')],
      ['a step on, wrapping', 0, async () => {
        await tab.evaluate(() => document.activeElement.blur());
        await tab.press('ArrowRight');
      }],
      ['a step back, wrapping', 1999, () => tab.press('ArrowLeft')],
    ];
    for (const [way, index, go] of visits) {
      await go();
      await assertShows(tab, index);
      assert.equal(await text(tab, 'toggle'), 'Play', way);
      assert.equal(await tab.evaluate(() => Number(document.getElementById('slider').value)), index, way);
      assert.equal(await tab.evaluate(() => location.hash), `#r=${rates[index].toFixed(3)}`, way);
      await until(tab, (s) => document.getElementById('words').textContent === s, orbitSentence(rates[index]),
        `the orbit's sentence after ${way}`);
    }
    await assertClean(tab);
  });

  test('shows the map of every r, and a click on its middle goes to the frame of a middle column', async (t) => {
    const tab = await open(t, '#r=3.570');
    await assertShows(tab, 1785);
    await tab.click('#map-show');
    await until(tab, () => getComputedStyle(document.getElementById('map')).display !== 'none', undefined,
      'the map shown');
    await untilPicture(() => diagramPixels(tab), await programDiagram(), 1000, 'the map');
    // The middle lies between columns 499 and 500, frames 998 and 1000.
    await tab.click('#map');
    await until(tab, () => ['998', '1000'].includes(document.getElementById('slider').value), undefined,
      'frame 998 or 1000');
    const chosen = await tab.evaluate(() => Number(document.getElementById('slider').value));
    await tab.click('#map-show');
    await assertShows(tab, chosen);
    await assertClean(tab);
  });

  test('draws the sine map\'s diagram from a link, deep views too, and the quartic map\'s orbit from the menu, exactly', async (t) => {
    const tab = await open(t, '#r=3.500&f=sine');
    await until(tab, () => document.getElementById('rate').textContent === 'r = 3.500', undefined, 'the link');
    await tab.click('#map-show');
    await until(tab, () => getComputedStyle(document.getElementById('map')).display !== 'none', undefined,
      'the map shown');
    await untilPicture(() => diagramPixels(tab), await programDiagram(undefined, 'sine'), 1000, 'the sine map\'s diagram');
    // Zoomed views in double precision, the sine's by its polynomial of
    // degree 21, 7e-8 and 1e-10 wide: the same bytes in every engine.
    for (const [map, view] of [['sine', [3.46231700208, 3.46231707192, 0.4999, 0.5001]],
      ['logistic', [3.56994567182094, 3.56994567192094, 0.49, 0.51]]]) {
      const fragment = `#r=3.500${map === 'sine' ? '&f=sine' : ''}&map=${view}`;
      await tab.evaluate((f) => { location.hash = f; }, fragment);
      await untilPicture(() => diagramPixels(tab), await programDiagram(view, map), 1000, `the ${map} map's diagram of ${view}`);
    }
    await tab.evaluate(() => { location.hash = '#r=3.500&f=sine'; });
    await tab.click('#map-show');
    await tab.evaluate(() => {
      const menu = document.getElementById('map-kind');
      menu.value = 'quartic';
      menu.dispatchEvent(new Event('change'));
    });
    await untilPicture(() => tab.canvas(), await programFrame(1750, { map: 'quartic' }), 721, 'the quartic map\'s orbit');
    assert.equal(await tab.evaluate(() => location.hash), '#r=3.500&f=quartic');
    await assertClean(tab);
  });

  // A typed map computes in the formula's own program, the same bits in
  // every engine: the cosine map's whole diagram and a zoomed view of it, and
  // its orbit at a rate of its own sweep.
  test('draws a typed map from a link, its diagram whole and zoomed and its orbit, exactly', async (t) => {
    const ranges = [0, 3, -3, 3];
    await programTyped('r*cos(x)', ranges);
    const tab = await open(t, '#r=2.5&f=r*cos(x)&range=0,3,-3,3');
    await until(tab, () => document.getElementById('rate').textContent === 'r = 2.5000', undefined, 'the link');
    await untilPicture(() => tab.canvas(), await programRatePicture(2.5, { map: 'own' }), 721, 'the cosine map\'s orbit');
    await tab.click('#map-show');
    await until(tab, () => getComputedStyle(document.getElementById('map')).display !== 'none', undefined,
      'the map shown');
    await untilPicture(() => diagramPixels(tab), await programDiagram(ranges, 'own'), 1000, 'the cosine map\'s diagram');
    const view = [2.41, 2.42, 0.6, 0.8];
    await tab.evaluate((f) => { location.hash = f; }, `#r=2.5&f=r*cos(x)&range=0,3,-3,3&map=${view}`);
    await untilPicture(() => diagramPixels(tab), await programDiagram(view, 'own'), 1000, `the cosine map's diagram of ${view}`);
    await assertClean(tab);
  });

  // The diagram's worker runs in this engine too: asked for a deep view of
  // the sine map, it sends the coarse picture at once and then the sharp one,
  // the program's own bytes.
  test('draws a deep view in the diagram\'s worker, coarse and then exactly', async (t) => {
    const tab = await open(t, '#r=3.500');
    await until(tab, () => document.getElementById('rate').textContent === 'r = 3.500', undefined, 'the link');
    const view = [3.46231700208, 3.46231707192, 0.4999, 0.5001];
    const sent = await tab.evaluate((v) => new Promise((resolve, reject) => {
      const worker = new Worker('diagram_worker.js');
      const pictures = [];
      worker.onerror = (e) => reject(new Error(`the worker: ${e.message}`));
      worker.onmessage = async ({ data }) => {
        if (data.ready) {
          worker.postMessage({ id: 1, view: v, edges: false, map: 1 });
          return;
        }
        pictures.push(data);
        if (!data.sharp) return;
        worker.terminate();
        const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
        const digests = [];
        for (const { pixels } of pictures) digests.push(hex(await crypto.subtle.digest('SHA-256', pixels)));
        resolve(pictures.map(({ id, sharp }, i) => ({ id, sharp, digest: digests[i] })));
      };
    }), view);
    const sharp = createHash('sha256').update(await programDiagram(view, 'sine')).digest('hex');
    assert.deepEqual(sent.map(({ id, sharp: s }) => [id, s]), [[1, false], [1, true]]);
    assert.notEqual(sent[0].digest, sharp, 'the coarse picture');
    assert.equal(sent[1].digest, sharp, 'the sharp picture');
    await assertClean(tab);
  });

  test('draws the histogram and the cobweb of f³ exactly, each from a link', async (t) => {
    const tab = await open(t, '#r=3.998&view=histogram');
    await until(tab, () => document.getElementById('rate').textContent === 'r = 3.998', undefined, 'the link');
    await untilPicture(() => tab.canvas(), await programFrame(1999, { view: 'histogram' }), 721, 'the histogram');
    await tab.evaluate(() => { location.hash = '#r=3.830&view=cobweb&n=3'; });
    await untilPicture(() => tab.canvas(), await programFrame(1915, { view: 'cobweb', iterate: 3 }), 721,
      'the cobweb of f³');
    await assertClean(tab);
  });

  // In double precision, with the same bits in every engine: a rate typed
  // into the field, and the histogram and cobweb at rates between the frames.
  test('goes to a rate typed into the field, and draws rates between the frames exactly', async (t) => {
    // (a screen with room beside the whole canvas for the field's ten decimals)
    const tab = await open(t, '#r=3.000', { width: 1920, height: 1200 });
    await until(tab, () => document.getElementById('rate').textContent === 'r = 3.000', undefined, 'the link');
    await tab.click('#rate-field');
    await tab.evaluate(() => document.getElementById('rate-field').select());
    for (const digit of '3.8318740552') await tab.press(digit);
    await tab.press('Enter');
    await until(tab, () => location.hash === '#r=3.8318740552', undefined, 'the typed rate');
    await untilPicture(() => tab.canvas(), await programRatePicture(3.8318740552), 721, 'the orbit at r = 3.8318740552');
    await tab.evaluate(() => { location.hash = '#r=4.0000&x0=0.300&view=histogram'; });
    await untilPicture(() => tab.canvas(), await programRatePicture(4, { view: 'histogram', start: 300 }), 721,
      'the histogram at r = 4');
    await tab.evaluate(() => { location.hash = '#r=3.5699456718&view=cobweb&n=4'; });
    await untilPicture(() => tab.canvas(), await programRatePicture(3.5699456718, { view: 'cobweb', iterate: 4 }), 721,
      'the cobweb of f⁴ at r = 3.5699456718');
    await assertClean(tab);
  });

  test('shows the cobweb and the twin from a chosen start, switched by a choice and by V', async (t) => {
    // Tall enough that the twin's sentences leave the canvas at its own size.
    const tab = await open(t, '#r=3.800&x0=0.300&twin=1&view=cobweb', { width: 800, height: 1100 });
    const chosen = { start: 300, twin: true };
    await until(tab, () => document.getElementById('rate').textContent === 'r = 3.800', undefined, 'the link');
    await untilPicture(() => tab.canvas(), await programFrame(1900, { ...chosen, view: 'cobweb' }), 721, 'the cobweb');
    await until(tab, () => / The orbit from 0\.301 moves more than 0\.1 away at step \d+\. λ predicts .* about 11 steps\.$/.test(
      document.getElementById('words').textContent), undefined, 'the twin\'s sentence');
    await tab.evaluate(() => {
      const menu = document.getElementById('view-kind');
      menu.value = 'orbit';
      menu.dispatchEvent(new Event('change'));
    });
    await untilPicture(() => tab.canvas(), await programFrame(1900, chosen), 721, 'the orbit and its twin');
    await tab.evaluate(() => document.activeElement.blur());
    await tab.press('v');
    await untilPicture(() => tab.canvas(), await programFrame(1900, { ...chosen, view: 'cobweb' }), 721,
      'the cobweb again, by V');
    assert.equal(await tab.evaluate(() => location.hash), '#r=3.800&x0=0.300&twin=1&view=cobweb');

    // Its numbers, as the page hands them to the browser's download: the
    // program's text, byte for byte.
    await tab.evaluate(() => {
      const objectUrl = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        globalThis.savedBlob = blob;
        return objectUrl.call(URL, blob);
      };
      HTMLAnchorElement.prototype.click = function keep() { globalThis.savedName = this.download; };
    });
    await tab.click('#save-numbers');
    await until(tab, () => globalThis.savedName !== undefined, undefined, 'the numbers saved');
    assert.equal(await tab.evaluate(() => globalThis.savedName), 'vantreel-r3.800-x0.300-twin-cobweb.csv');
    assert.equal(await tab.evaluate(() => globalThis.savedBlob.text()), await programOrbitCsv(1900, 300, true));
    await assertClean(tab);
  });

  test('switches language at once, keeping the paused frame, and keeps the choice', async (t) => {
    const tab = await open(t, '#r=3.570');
    await assertShows(tab, 1785);
    const choose = (code) => tab.evaluate((c) => {
      const menu = document.getElementById('language');
      menu.value = c;
      menu.dispatchEvent(new Event('change', { bubbles: true }));
    }, code);
    const expected = [['de', 'ltr', 'r = 3,570'], ['ar', 'rtl', null], ['ja', 'ltr', 'r = 3.570']];
    for (const [code, dir, readout] of expected) {
      await choose(code);
      const language = words(code);
      await until(tab, (p) => document.getElementById('toggle').textContent === p, language.play, `${code}'s Play`);
      assert.deepEqual(await tab.evaluate(() => [document.documentElement.lang, document.documentElement.dir]),
        [code, dir]);
      await assertShows(tab, 1785, readout ?? await readoutIn(language, 1785));
    }
    await tab.reload();
    await until(tab, () => document.documentElement.lang === 'ja', undefined, 'Japanese after a reload');
    await assertShows(tab, 1785, 'r = 3.570');
    await assertClean(tab);
  });

  test('says so while the graphics context is lost, and draws exact frames again once it is back', async (t) => {
    const tab = await open(t);
    await nextFrame(tab);
    await tab.evaluate(() => {
      const canvas = document.getElementById('canvas');
      globalThis.loseContext = (canvas.getContext('webgl2') || canvas.getContext('webgl'))
        .getExtension('WEBGL_lose_context');
      globalThis.loseContext.loseContext();
    });
    await until(tab, () => !document.getElementById('message').hidden, undefined, 'the message');
    assert.match(await text(tab, 'message'), /graphics context was lost/);
    const lostOn = await tab.evaluate(() => Number(document.getElementById('slider').value));
    const restored = Date.now();
    await tab.evaluate(() => globalThis.loseContext.restoreContext());
    await until(tab, () => document.getElementById('message').hidden, undefined, 'the message gone');
    const first = await assertPlaysOn(tab, lostOn - 1, restored, 'after the context came back');
    await assertPlaysOn(tab, first, capture.start, 'playing on');
    await assertClean(tab);
  });

  // The page's parts all lie within the viewport, and nothing scrolls.
  for (const [width, height] of [[1366, 657], [480, 400]]) {
    test(`fits ${width} × ${height} without scrolling`, async (t) => {
      const tab = await open(t, '#r=3.570', { width, height });
      await until(tab, () => document.getElementById('rate').textContent === 'r = 3.570', undefined, 'the readout');
      const fit = await tab.evaluate(() => {
        const root = document.scrollingElement;
        const outside = ['canvas', 'toggle', 'slider', 'rate', 'save', 'language', 'keys', 'sentences', 'caption']
          .filter((id) => {
            const b = document.getElementById(id).getBoundingClientRect();
            return b.left < 0 || b.top < 0 || b.right > innerWidth + 0.5 || b.bottom > innerHeight + 0.5;
          });
        return { viewport: [innerWidth, innerHeight], scroll: [root.scrollWidth, root.scrollHeight], outside };
      });
      assert.deepEqual(fit.viewport, [width, height]);
      assert.deepEqual(fit, { viewport: [width, height], scroll: [width, height], outside: [] });
      await assertClean(tab);
    });
  }

  test('reloads from its service worker once the server is gone', async (t) => {
    const ownSite = await serveSite(siteDir);
    t.after(() => ownSite.stop());
    const tab = await open(t, '', {}, ownSite.origin);
    await nextFrame(tab);
    await until(tab, () => navigator.serviceWorker.controller !== null, undefined, 'a controlling service worker',
      20000);
    await ownSite.stop();
    await tab.reload();
    const first = await nextFrame(tab);
    await assertPlaysOn(tab, first, capture.start, 'offline');
    assert.deepEqual(await tab.errors(), []);
  });
});
