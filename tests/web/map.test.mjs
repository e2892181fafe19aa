// The map of every r beside the orbit, in Chromium: its pixels against the
// C++ map's, the marker over the frame shown, clicks, drags and zooms that go
// to exact frames and views, the view in the address (which keeps the newest
// link typed in), the saved map, and the map's runs in words.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  captureCanvas, diagramPixels, firstDifference, maps, programDiagram, programDiagramCsv, programDoubling,
  programRateCsv, programRatePicture, programRuns, programWindows, programWindowsCsv, readoutDigits, sweepRates,
  untilPicture, waitForFrame,
} from './browser.mjs';
import { lyapunov } from './orbit_words.mjs';
import { AxeBuilder, PNG } from './packages.mjs';
import {
  assertClean, assertShows, desktop, english, fill, openerOf, savedFile, sharedSiteAndBrowser, until,
} from './page_session.mjs';

const shared = sharedSiteAndBrowser();
// A language's words: English from the source, any other from the site.
const words = (code) => (code === 'en' ? english
  : JSON.parse(readFileSync(join(process.env.VANTREEL_SITE, 'words', `${code}.json`), 'utf8')));

const open = openerOf(shared, { viewport: desktop });
const box = (page, id) => page.locator('#' + id).boundingBox();
// The view the address names, or null for the whole map.
// A rate between the sweep's frames as the address writes it: in the fewest
// digits that read back as it, and at least four decimals.
const rateAddress = (rate) => {
  const digits = String(rate);
  return (digits.split('.')[1]?.length ?? 0) >= 4 ? digits : rate.toFixed(4);
};
// Waits until the page shows rate `rate` itself, paused: its picture, drawn
// in double precision, and the address.
async function assertAtRate(page, rate, what) {
  await until(page, (r) => location.hash.startsWith(`#r=${r}&`) || location.hash === `#r=${r}`, rateAddress(rate), { what });
  await untilPicture(() => captureCanvas(page), await programRatePicture(rate), 721, what);
  assert.equal(await page.locator('#toggle').innerText(), 'Play', `${what}: paused`);
}
const addressedView = (page) => page.evaluate(() => {
  const found = /(?:^#|&)map=([^&]*)/.exec(location.hash);
  return found ? found[1].split(',').map(Number) : null;
});

// Waits until the map shows exactly the C++ map of `view`.
async function assertMap(page, view, what) {
  await untilPicture(() => diagramPixels(page), await programDiagram(view ?? undefined), 1000, `${what}: the map`);
}

// The page point of column `column` (and of the middle row, or of `down`, a
// share of the height from the top).
async function columnPoint(page, column, down = 0.5) {
  const b = await box(page, 'map');
  return [b.x + ((column + 0.5) / 1000) * b.width, b.y + down * b.height];
}

// The sweep frame whose rate is nearest `rate`, the lower on a tie.
async function nearestFrame(rate) {
  const rates = await sweepRates();
  let best = 0;
  rates.forEach((r, k) => { if (Math.abs(r - rate) < Math.abs(rates[best] - rate)) best = k; });
  return best;
}

// A zoomed view's warm-up and plotted values, as docs/page.md gives them:
// 32·(4 / (r2 − r1))^0.4498 and 1,000·(1 / (x2 − x1))^0.7555, each at least
// 1,000, at most 2¹⁸ and 2¹⁶, the plotted in whole eights.
function viewCounts([r1, r2, x1, x2]) {
  const warmUp = Math.min(Math.max(Math.ceil(32 * (4 / (r2 - r1)) ** 0.4498), 1000), 2 ** 18);
  const plotted = Math.max(1000, Math.ceil(Math.min(1000 * (1 / (x2 - x1)) ** 0.7555, 2 ** 16) / 8) * 8);
  return [warmUp, plotted];
}

// The diagram as plainly as it can be said, in JavaScript's own arithmetic:
// each column's orbit from 0.5, on the whole map in single precision, its
// 1,000 values after 1,000 counted on their rows; on a zoomed view in double
// precision (JavaScript's own), as many as viewCounts says; each count shaded.
async function plainDiagram([r1, r2, x1, x2]) {
  const rates = await sweepRates();
  const whole = r1 === 0 && r2 === 4 && x1 === 0 && x2 === 1;
  const [warmUp, plotted] = whole ? [1000, 1000] : viewCounts([r1, r2, x1, x2]);
  const round = whole ? Math.fround : (v) => v;
  const rgba = new Uint8Array(1000 * 720 * 4);
  for (let c = 0; c < 1000; c += 1) {
    const r = whole ? rates[2 * c] : r1 + ((r2 - r1) * c) / 1000;
    const hits = new Uint32Array(720);
    let x = 0.5;
    for (let k = 0; k < warmUp + plotted; k += 1) {
      x = round(round(r * x) * round(1 - x));
      if (k >= warmUp && x >= x1 && x <= x2) hits[Math.trunc(((x2 - x) / (x2 - x1)) * 719)] += 1;
    }
    hits.forEach((h, row) => {
      const grey = h === 0 ? 0 : Math.trunc(Math.min(255, 64 + 32 * Math.log2(h)));
      rgba.set([grey, grey, grey, 255], (row * 1000 + c) * 4);
    });
  }
  return rgba;
}

// The long run's values at `rate` in single precision from ½, as the
// diagram draws them: of a cycle, the value nearest `middle`.
// With `round` (v) => v, in double precision, long settled: as the long run
// follows it, to within its 1e-9.
function branchOf(rate, middle, round = Math.fround) {
  let x = round(0.5);
  const step = () => { x = round(round(rate * x) * round(1 - x)); return x; };
  for (let k = 0; k < (round === Math.fround ? 2000 : 100000); k += 1) step();
  const values = Array.from({ length: 64 }, step);
  return values.reduce((best, v) => (Math.abs(v - middle) < Math.abs(best - middle) ? v : best));
}

// FNV-1a, 64 bits, over RGBA bytes, as the desktop build's tests hash its pictures.
function pictureHash(rgba) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of rgba) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001b3n);
  return hash.toString(16);
}

describe('the program\'s diagram', () => {
  test('is every map\'s, the same bytes as the desktop build draws', async () => {
    const recorded = readFileSync(new URL('../data/diagram_hashes.txt', import.meta.url), 'utf8').split('\n')
      .filter((line) => line && !line.startsWith('#')).map((line) => line.split(' '));
    assert.ok(recorded.length >= 4);
    for (const [map, ...fields] of recorded) {
      const view = fields.slice(0, 4).map(Number);
      assert.equal(pictureHash(await programDiagram(view, map)), fields[4], `the ${map} map's diagram of ${view}`);
    }
  });

  test('draws a rate between the sweep\'s frames in double precision, the same bytes as the desktop build', async () => {
    const recorded = readFileSync(new URL('../data/rate_hashes.txt', import.meta.url), 'utf8').split('\n')
      .filter((line) => line && !line.startsWith('#')).map((line) => line.split(' '));
    assert.ok(recorded.length >= 4);
    for (const [map, rate, view, start, twin, iterate, hash] of recorded) {
      const picture = await programRatePicture(Number(rate),
        { map, view, start: Number(start), twin: twin === '1', iterate: Number(iterate) });
      assert.equal(pictureHash(picture), hash, `the ${map} map at r = ${rate} (${view})`);
    }
  });

  test('is, pixel for pixel, a plain account of its columns', async () => {
    for (const view of [[0, 4, 0, 1], [3.5, 3.6, 0.3, 0.9]]) {
      const diagram = (await programDiagram(view)).subarray(0, 1000 * 720 * 4);
      const where = firstDifference(diagram, await plainDiagram(view));
      assert.equal(where, null, `the diagram of ${view} first differs at ${where}`);
    }
  });
});

describe('the map beside the orbit', () => {
  // Wherever both fit with the orbit at least 360 px wide, on classroom
  // projectors and laptops of every shape: the strip of λ exactly beneath the
  // map, at its width. (1366 × 768 gives a line to the title and formula,
  // 1366 × 657 a column of 290 px to the controls beside the pictures.)
  const sides = [
    [1920, 1200, 721], [1920, 1080, 400], [1440, 900, 400], [1366, 768, 390], [1366, 657, 390], [1280, 800, 400],
    [1024, 768, 360],
  ];
  for (const [width, height, atLeast] of sides) {
    test(`shows both pictures on ${width} × ${height} without scrolling, their rows aligned`, async (t) => {
      const size = { width, height };
      const exact = atLeast === 721;
      const { page, seen } = await open(t, '#r=3.570', { viewport: size });
      await assertShows(page, 1785, '', { exact });
      const [orbit, map, strip] = [await box(page, 'canvas'), await box(page, 'map'), await box(page, 'strip')];
      assert.ok(Math.abs(orbit.y - map.y) < 0.5 && Math.abs(orbit.height - map.height) < 0.5,
        `orbit at ${JSON.stringify(orbit)}, map at ${JSON.stringify(map)}`);
      assert.ok(orbit.width >= atLeast, `the orbit is ${orbit.width} wide`);
      assert.ok(Math.abs(orbit.width / orbit.height - 721 / 720) < 0.005, 'the orbit keeps its shape');
      assert.ok(Math.abs(map.width / map.height - 1000 / 720) < 0.005, 'the map keeps its shape');
      assert.ok(map.x >= orbit.x + orbit.width && map.x + map.width <= size.width, 'the map stands to the right');
      assert.ok(Math.abs(strip.x - map.x) < 0.5 && Math.abs(strip.width - map.width) < 0.5
        && Math.abs(strip.y - (map.y + map.height)) < 0.5 && strip.y + strip.height <= size.height,
      `strip at ${JSON.stringify(strip)}, map at ${JSON.stringify(map)}`);
      assert.deepEqual(await page.evaluate(() => [document.scrollingElement.scrollWidth,
        document.scrollingElement.scrollHeight]), [size.width, size.height]);
      if (exact) await assertMap(page, null, 'the whole map');
      await assertClean(page, seen);
    });
  }

  test('marks the column of the frame shown, paused and playing', async (t) => {
    const { page } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    const markerAt = () => page.evaluate(() => {
      const marker = document.getElementById('marker').getBoundingClientRect();
      const map = document.getElementById('map').getBoundingClientRect();
      return {
        column: Math.floor(((marker.left + marker.width / 2 - map.left) / map.width) * 1000),
        width: marker.width,
        colour: getComputedStyle(document.getElementById('marker')).backgroundColor,
        frame: Number(document.getElementById('slider').value),
      };
    });
    const paused = await markerAt();
    assert.equal(paused.column, 892, 'frame 1785 is in column 892');
    assert.ok(paused.width >= 1);
    const [r, g, b] = paused.colour.match(/\d+/g).map(Number);
    assert.ok(!(r === g && g === b), `the marker is grey: ${paused.colour}`);
    await page.locator('#toggle').click();
    const seen = new Set();
    for (let i = 0; i < 8; i += 1) {
      const playing = await markerAt();
      assert.equal(playing.column, Math.floor(playing.frame / 2), `frame ${playing.frame}`);
      seen.add(playing.frame);
      await page.waitForTimeout(150);
    }
    assert.ok(seen.size > 1, 'the marker did not follow the sweep');
  });

  test('runs the marker through the strip of λ, where a click goes to its column\'s frame', async (t) => {
    const { page, seen } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    const [map, strip, marker] = [await box(page, 'map'), await box(page, 'strip'), await box(page, 'marker')];
    assert.ok(marker.y <= map.y + 0.5 && marker.y + marker.height >= strip.y + strip.height - 0.5,
      `marker at ${JSON.stringify(marker)}, map at ${JSON.stringify(map)}, strip at ${JSON.stringify(strip)}`);
    assert.equal(await page.locator('#strip').getAttribute('aria-label'),
      'Logistic map, Lyapunov exponent λ for every r: orange above the zero line, where nearby starts part');
    await page.mouse.click(strip.x + (600.5 / 1000) * strip.width, strip.y + strip.height / 2);
    await assertShows(page, 1200, 'a click on the strip\'s column 600');
    await assertClean(page, seen);
  });

  test('goes to the frame of a clicked column, paused, and scrubs as it is dragged', async (t) => {
    const { page, seen } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    await page.mouse.click(...await columnPoint(page, 600));
    await assertShows(page, 1200, 'a click on column 600');
    assert.equal(await page.locator('#toggle').innerText(), 'Play');
    assert.equal(await page.evaluate(() => location.hash), `#r=${await readoutDigits(1200)}`);
    assert.equal(await page.locator('#slider').inputValue(), '1200');

    await page.mouse.move(...await columnPoint(page, 700));
    await page.mouse.down();
    for (const column of [710, 730, 750]) await page.mouse.move(...await columnPoint(page, column, 0.3));
    await assertShows(page, 1500, 'dragged to column 750');
    await page.mouse.up();
    assert.equal(await page.locator('#slider').inputValue(), '1500');
    await assertClean(page, seen);
  });

  test('zooms by the wheel, the buttons and the keys, and keeps the view in the address', async (t) => {
    const { page, seen } = await open(t, '#r=3.830');
    await assertShows(page, 1915);
    // The wheel over column 750 (r = 3), a quarter down (x = 0.75): half as
    // wide and high around that point.
    await page.mouse.move(...await columnPoint(page, 750, 0.25));
    await page.mouse.wheel(0, -100);
    await until(page, () => location.hash.includes('map='));
    const wheeled = await addressedView(page);
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 2e-3);
    assert.ok(near(wheeled, [1.5, 3.5, 0.375, 0.875]), `wheel: ${wheeled}`);
    await assertMap(page, wheeled, 'after the wheel');
    await page.mouse.wheel(0, 100);
    await until(page, () => !location.hash.includes('map='));
    await assertMap(page, null, 'zoomed out again');

    // Zoom in around the marker's r (3.830) and the branch of its cycle of 3
    // nearest the middle of the values shown.
    const branch = branchOf((await sweepRates())[1915], 0.5);
    await page.locator('#zoom-in').click();
    await page.locator('#zoom-in').click();
    const buttons = await addressedView(page);
    assert.ok(near(buttons, [3.830 - 3.830 / 4, 3.830 + 0.170 / 4, branch - branch / 4, branch + (1 - branch) / 4]),
      `buttons: ${buttons}`);
    assert.equal(await page.evaluate(() => location.hash.split('&')[0]), '#r=3.830');
    await assertMap(page, buttons, 'after two zooms in');

    await page.locator('#map').focus();
    await page.keyboard.press('-');
    const out = await addressedView(page);
    assert.ok(near(out, [3.830 - 3.830 / 2, 3.830 + 0.170 / 2, branch - branch / 2, branch + (1 - branch) / 2]), `-: ${out}`);
    await page.keyboard.press('=');
    await page.keyboard.press('+');
    assert.ok((await addressedView(page))[1] - (await addressedView(page))[0] < 1);
    await page.keyboard.press('0');
    assert.equal(await addressedView(page), null);
    await page.locator('#zoom-in').click();
    await page.locator('#zoom-whole').click();
    assert.equal(await addressedView(page), null);
    await assertMap(page, null, 'the whole map again');

    // No narrower than 1e-12 in r and in x, however often zoomed in.
    await page.locator('#map').focus();
    for (let i = 0; i < 44; i += 1) await page.keyboard.press('+');
    const narrowest = await addressedView(page);
    assert.ok(Math.abs((narrowest[1] - narrowest[0]) / 1e-12 - 1) < 2e-3, `r: ${narrowest}`);
    assert.ok(Math.abs((narrowest[3] - narrowest[2]) / 1e-12 - 1) < 2e-3, `x: ${narrowest}`);
    await assertMap(page, narrowest, 'the narrowest view');
    assert.equal(await page.locator('#toggle').innerText(), 'Play', 'zooming does not play');
    await assertClean(page, seen);
  });

  test('opens a view from the address, and a click there goes to its column\'s own rate', async (t) => {
    const { page, seen } = await open(t, '#r=3.834&map=3.82,3.87,0,1');
    await assertShows(page, 1917);
    await assertMap(page, [3.82, 3.87, 0, 1], 'the linked view');
    assert.equal(await page.evaluate(() => location.hash), '#r=3.834&map=3.82,3.87,0,1');
    assert.equal(await page.locator('#map-ticks span').first().innerText(), '3.82');

    const columnRate = 3.82 + ((3.87 - 3.82) * 500) / 1000;
    await page.mouse.click(...await columnPoint(page, 500));
    await assertAtRate(page, columnRate, `column 500 at r = ${columnRate}`);

    // Playing, the address keeps the view alone.
    await page.locator('#toggle').click();
    await until(page, () => location.hash === '#map=3.82,3.87,0,1');
    await assertClean(page, seen);
  });

  // Each is ignored: the whole map shows, and r still counts.
  const badViews = [
    'map=3.82,3.87,0', 'map=3.87,3.82,0,1', 'map=3,3.5,0.6,0.4', 'map=3,3.5,0.5,0.5', 'map=-1,3,0,1',
    'map=3,4.5,0,1', 'map=3,3.5,0,1.5', 'map=3,3.0000000000001,0,1', 'map=1,2,0.5,0.5000000000001', 'map=a,b,c,d',
    'map=3.8e0,3.9,0,1.5e0', 'map=3.82,3.87,0,1,2', 'map=', 'map=' + '3'.repeat(3000),
  ];
  test('ignores a view it cannot show, keeping the r beside it', async (t) => {
    const { page, seen } = await open(t, '#r=2.000');
    await assertShows(page, 1000);
    for (const bad of badViews) {
      await page.evaluate((f) => { location.hash = f; }, `#r=3.200&${bad}`);
      await assertShows(page, 1600, bad);
      assert.equal(await addressedView(page), null, bad);
      assert.equal(await page.locator('#map-ticks span').last().innerText(), '4', bad);
      await page.evaluate(() => { location.hash = '#r=2.000'; });
      await assertShows(page, 1000, bad);
    }
    await assertMap(page, null, 'after the bad views');
    // (a view's numbers may have a sign and an exponent, and are written back plain)
    await page.evaluate(() => { location.hash = '#r=3.200&map=3.8e0,39E-1,+0,1'; });
    await until(page, () => location.hash === '#r=3.200&map=3.8,3.9,0,1', undefined, { what: 'the view written back' });
    await assertMap(page, [3.8, 3.9, 0, 1], 'a view with exponents');
    await assertClean(page, seen);
  });

  test('opens the whole map for a bad view in a link', async (t) => {
    const { page, seen } = await open(t, '#map=3,3.5,0.6,0.4&r=3.570&x=1');
    await assertShows(page, 1785);
    assert.equal(await page.evaluate(() => location.hash), '#r=3.570');
    await assertMap(page, null, 'a bad view');
    await assertClean(page, seen);
  });

  // The diagram is drawn beside the page, by a worker with a module of its
  // own; in the page itself where the browser has no workers or the worker
  // fails. Either way the same pixels: a deep view's sharp picture, and the
  // whole map of another map after it.
  const workers = [
    ['by its worker', () => {}, true],
    ['without workers', () => { delete globalThis.Worker; }, false],
    // (a script that cannot run in a worker: the page's own)
    ['when its worker fails', () => {
      const Original = globalThis.Worker;
      globalThis.Worker = class extends Original { constructor() { super('page.js'); } };
    }, false],
  ];
  for (const [way, initScript, inWorker] of workers) {
    test(`draws the diagram ${way}`, async (t) => {
      const { page, seen } = await open(t, '#r=3.570', {
        initScript: [initScript, () => {
          // Counts the pictures that come from a worker, and sees it ready.
          const Original = globalThis.Worker;
          if (!Original) return;
          globalThis.workerPictures = 0;
          globalThis.Worker = class extends Original {
            constructor(...args) {
              super(...args);
              this.addEventListener('message', ({ data }) => {
                if (data.ready) globalThis.workerReady = true;
                if (data.pixels) globalThis.workerPictures += 1;
              });
            }
          };
        }].map(String).map((f) => `(${f})();`).join('\n'),
      });
      await assertShows(page, 1785);
      await assertMap(page, null, way);
      if (inWorker) await until(page, () => globalThis.workerReady === true);
      const deep = [3.56994567182094, 3.56994567192094, 0.49, 0.51];
      await page.evaluate((v) => { location.hash = `#r=3.570&map=${v}`; }, deep);
      await assertMap(page, deep, `${way}: a deep view`);
      const view = [3.4, 3.9, 0.2, 1];
      await page.evaluate((v) => { location.hash = `#r=3.570&f=sine&map=${v}`; }, view);
      await untilPicture(() => diagramPixels(page), await programDiagram(view, 'sine'), 1000, `${way}: the sine map`);
      assert.equal(await page.evaluate(() => (globalThis.workerPictures ?? 0) > 0), inWorker, `${way}: pictures from a worker`);
      await assertClean(page, seen);
    });
  }

  test('saves the map as shown, without the marker, as the program\'s pixels', async (t) => {
    const { page, seen } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    const save = async () => {
      const { name, bytes } = await savedFile(page, '#map-save');
      return { name, png: PNG.sync.read(bytes) };
    };
    // A deep view is saved as soon as it is asked for, while it is still
    // sharpening: the saved picture is the sharp one all the same.
    const deep = [3.56994567182094, 3.56994567192094, 0.49, 0.51];
    for (const [fragment, view, name] of [
      ['#r=3.570', null, 'vantreel-map.png'],
      ['#r=3.570&map=3.82,3.87,0.25,0.75', [3.82, 3.87, 0.25, 0.75], 'vantreel-map-r3.820-3.870.png'],
      [`#r=3.570&map=${deep}`, deep, 'vantreel-map-r3.56994567182-3.56994567192.png'],
    ]) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      if (view === deep) await until(page, (f) => location.hash === f, fragment);
      else await assertMap(page, view, fragment);
      const saved = await save();
      assert.equal(saved.name, name);
      assert.deepEqual([saved.png.width, saved.png.height], [1000, 920]);
      assert.equal(firstDifference(saved.png.data, await programDiagram(view ?? undefined)), null, name);
    }
    await assertClean(page, seen);
  });
});

describe('the address kept', () => {
  // Each link typed in over the page's state: the state it opens from, the
  // link, which the page writes back as it stands, and a control pressed
  // before the link's event, whose own writing of the address must not
  // name the state before the link.
  const typed = [
    ['#r=3.000', '#r=3.500&map=3.4,3.6,0.3,0.9'],
    ['#r=3.000', '#r=3.500&map=3.4,3.6,0.3,0.9', '#zoom-in'],
    ['#r=3.000&map=3.82,3.87,0,1', '#r=3.500'],
    ['#r=3.000&x0=0.300&view=cobweb', '#r=3.500&view=histogram'],
    ['', '#r=3.500&map=3.4,3.6,0.3,0.9'],
  ];
  const viewOf = (fragment) => /(?:^#|&)map=([^&]*)/.exec(fragment)?.[1].split(',').map(Number) ?? null;
  // Waits until the page shows frame `frame` (any, for null) in the picture
  // that `fragment` names: the orbit's frame exactly, another picture by its
  // readout and menu.
  async function assertAt(page, fragment, frame, what) {
    const view = /(?:^#|&)view=([^&]*)/.exec(fragment)?.[1];
    const exact = !/(?:^#|&)(?:f|x0|twin|view|n)=/.test(fragment);
    if (frame !== null) await assertShows(page, frame, what, { exact });
    assert.equal(await page.locator('#view-kind').inputValue(), view ?? 'orbit', what);
  }

  // Every fragment the address holds once `link` is typed in (and control
  // `pressed` clicked at once, when given): read at once, after each of the
  // page's writes, at the link's event, and at each task and animation frame
  // until the readout says `readout`, and twenty frames on.
  function heldAfter(page, link, pressed, readout) {
    return page.evaluate(async ({ link, pressed, readout }) => {
      const held = [];
      const look = () => held.push(location.hash);
      const { replaceState } = history;
      history.replaceState = function (...args) {
        replaceState.apply(this, args);
        look();
      };
      addEventListener('hashchange', look);
      location.hash = link;
      look();
      if (pressed) document.querySelector(pressed).click();
      look();
      const task = () => new Promise((resolve) => { setTimeout(resolve); });
      const frame = () => new Promise((resolve) => { requestAnimationFrame(resolve); });
      const deadline = performance.now() + 20000;
      while (document.getElementById('rate').textContent !== readout && performance.now() < deadline) {
        await task();
        look();
      }
      for (let i = 0; i < 20; i += 1) {
        await frame();
        look();
        await task();
        look();
      }
      history.replaceState = replaceState;
      return held;
    }, { link, pressed, readout });
  }

  for (const [from, link, pressed] of typed) {
    const over = (from || 'the playing sweep') + (pressed ? `, ${pressed} pressed before its event` : '');
    test(`holds ${link} from the moment it is typed over ${over}`, async (t) => {
      const { page, seen } = await open(t, from);
      if (from) await assertAt(page, from, await nearestFrame(3), from);
      else await waitForFrame(page);
      const frame = await nearestFrame(3.5);
      const held = await heldAfter(page, link, pressed, `r = ${await readoutDigits(frame)}`);
      assert.deepEqual([...new Set(held)], [link], 'the address held another fragment than the link');
      await assertAt(page, link, frame, link);
      await assertMap(page, viewOf(link), link);
      await assertClean(page, seen);
    });

    // Reloaded as soon as the page has heard of the link, and 50 ms on.
    const reloads = {
      'at its event': (page) => Promise.all([page.waitForEvent('load'), page.evaluate((f) => {
        addEventListener('hashchange', () => location.reload(), { once: true });
        location.hash = f;
      }, link)]),
      '50 ms later': async (page) => {
        await page.evaluate((f) => { location.hash = f; }, link);
        await page.waitForTimeout(50);
        await page.reload();
      },
    };
    for (const [when, reload] of pressed ? [] : Object.entries(reloads)) {
      test(`opens ${link}, typed over ${from || 'the playing sweep'}, on a reload ${when}`, async (t) => {
        const { page, seen } = await open(t, from);
        if (from) await assertAt(page, from, await nearestFrame(3), from);
        else await waitForFrame(page);
        await reload(page);
        await assertAt(page, link, await nearestFrame(3.5), `${link} reloaded`);
        assert.equal(await page.evaluate(() => location.hash), link);
        assert.equal(await page.locator('#toggle').innerText(), 'Play');
        await assertMap(page, viewOf(link), `${link} reloaded`);
        // (a reload cuts short what the browser was fetching, such as the
        // icon it asks for again on a new fragment: those are left out)
        await assertClean(page, { ...seen, badResponses: seen.badResponses.filter((r) => !r.endsWith(' failed')) });
      });
    }
  }

  // Each link with a value the page ignores, and the address that names what
  // the page then shows: the frame it was on (paused at r = 2 or playing),
  // and of the link only what it can take.
  const ignored = [
    ['#r=2.000', '#r=-1', '#r=2.000'],
    ['#r=2.000', '#r=abc', '#r=2.000'],
    ['#r=2.000', '#r=2.0', '#r=2.000'],
    ['#r=2.000', '#map=9,1,0,1', '#r=2.000'],
    ['#r=2.000', '#r=2.000&map=3.82,3.87,0', '#r=2.000'],
    ['#r=2.000', '#r=-1&map=3.82,3.87,0,1', '#r=2.000&map=3.82,3.87,0,1'],
    ['#r=2.000', '#r=2.000&x0=abc&view=Cobweb&twin=2&n=9&f=cubic&edges=2', '#r=2.000'],
    ['#r=2.000', '#zoom=2&x0=0.3', '#r=2.000&x0=0.300'],
    ['', '#r=abc', ''],
    ['', '#map=9,1,0,1&view=cobweb', '#view=cobweb'],
  ];
  for (const from of ['#r=2.000', '']) {
    test(`rewrites a link's ignored values to what the page shows, ${from ? 'paused' : 'playing'}`, async (t) => {
      const { page, seen } = await open(t, from);
      if (from) await assertShows(page, 1000);
      else await waitForFrame(page);
      for (const [, link, written] of ignored.filter(([start]) => start === from)) {
        await page.evaluate((f) => { location.hash = f; }, link);
        await until(page, (w) => location.hash === w, written, { what: `${link} written as ${written}` });
        await assertAt(page, written, from ? 1000 : null, link);
        assert.equal(await page.locator('#toggle').innerText(), from ? 'Play' : 'Pause', link);
        await assertMap(page, viewOf(written), link);
      }
      await assertClean(page, seen);
    });
  }
});

describe('the map in words', () => {
  // The table's rows, against the C++ runs put into the language's own words.
  for (const code of ['en', 'ar']) {
    test(`lists the whole map's runs in ${code}`, async (t) => {
      const language = words(code);
      const { page, seen } = await open(t, '#r=3.570', { locale: code });
      await until(page, (c) => document.documentElement.lang === c, code);
      await page.locator('#map-words summary').click();
      const rows = () => page.locator('#map-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent)));
      const three = new Intl.NumberFormat(language['@@locale'], { minimumFractionDigits: 3, maximumFractionDigits: 3 });
      const plural = new Intl.PluralRules(language['@@locale']);
      const cycle = (count) => language['map-cycle'][plural.select(count)] ?? language['map-cycle'].other;
      const expected = (await programRuns()).map((run) => [
        fill(language['map-range'], { from: three.format(run.from), to: three.format(run.to) }),
        [() => language['map-dies'],
          () => fill(language['map-settles'], { from: three.format(run.first), to: three.format(run.last) }),
          () => fill(cycle(run.period), { count: new Intl.NumberFormat(language['@@locale']).format(run.period) }),
          () => language['map-chaos']][run.kind](),
      ]);
      assert.ok(expected.length >= 15, `${expected.length} runs`);
      await until(page, (e) => JSON.stringify(Array.from(document.querySelectorAll('#map-table tbody tr'),
        (tr) => Array.from(tr.cells, (cell) => cell.textContent))) === e, JSON.stringify(expected),
      { what: 'the table' }).catch(() => {});
      assert.deepEqual(await rows(), expected);
      assert.equal(await page.locator('#map').getAttribute('aria-label'),
        language['map-label'].replace('{map}', language['map-logistic']));
      const { violations } = await new AxeBuilder({ page }).analyze();
      assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'words open');
      await assertClean(page, seen);
    });
  }

  // λ after the orbit's sentence, and with the twin its prediction, against
  // the tests' own account of λ, in the language's digits and true minus:
  // nearby starts meeting (r = 0), order, λ near 0 at a doubling point, and
  // chaos.
  for (const code of ['en', 'ar']) {
    test(`says how chaotic the orbit is, and what λ predicts for the twin, in ${code}`, async (t) => {
      const language = words(code);
      const locale = language['@@locale'];
      const two = (v) => new Intl.NumberFormat(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 })
        .format(v).replace('-', '\u2212');
      const rates = await sweepRates();
      const { page, seen } = await open(t, '#r=0.000&twin=1', { locale: code });
      await until(page, (c) => document.documentElement.lang === c, code);
      const kinds = new Set();
      for (const frame of [0, 1500, 1600, 1900]) {
        const lambda = lyapunov(rates[frame]);
        let expected;
        if (lambda === -Infinity) expected = language['lyapunov-meets'];
        else if (Math.abs(lambda) < 0.05) {
          // r = 3.000, by the first doubling point, b₁ = 3, where λ is 0.
          assert.equal(frame, 1500);
          const four = new Intl.NumberFormat(locale, { minimumFractionDigits: 4, maximumFractionDigits: 4 });
          expected = fill(language['lyapunov-doubling-fixed'],
            { lambda: two(Math.abs(lambda) < 0.005 ? 0 : lambda), n: 'b₁', b: four.format(3) });
        }
        else if (lambda < 0) expected = fill(language['lyapunov-order'], { lambda: two(lambda) });
        else {
          const steps = Math.round(Math.log(100) / lambda);
          const predicts = language['twin-predicts'];
          const form = predicts[new Intl.PluralRules(locale).select(steps)] ?? predicts.other;
          expected = fill(language['lyapunov-chaos'], { lambda: two(lambda), growth: two(Math.exp(lambda)) });
          expected = [expected, fill(form, { count: new Intl.NumberFormat(locale).format(steps) })];
        }
        kinds.add(lambda === -Infinity ? 'meets' : Math.abs(lambda) < 0.05 ? 'edge' : Math.sign(lambda));
        await page.evaluate((f) => { location.hash = f; }, `#r=${rates[frame].toFixed(3)}&twin=1`);
        await assertShows(page, frame, `frame ${frame}`, { exact: false, readout: `${language.readout
          .replace('{r}', new Intl.NumberFormat(locale, { minimumFractionDigits: 3, maximumFractionDigits: 3 })
            .format(rates[frame]))}` });
        for (const part of [expected].flat()) {
          await until(page, (p) => document.getElementById('words').textContent.includes(p), part, { what: part });
        }
        if (code === 'en' && lambda >= 0.05) {
          assert.ok((await page.locator('#words').textContent()).endsWith(expected[1]), 'the prediction comes last');
        }
      }
      assert.equal(kinds.size, 4, 'meeting, the edge, order and chaos');
      await assertClean(page, seen);
    });
  }

  test('has no accessibility violations with the map focused', async (t) => {
    const { page } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    await page.locator('#map').focus();
    const { violations } = await new AxeBuilder({ page }).analyze();
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), []);
  });
});

describe('the diagram moved and measured', () => {
  // Written as the address writes a view.
  const twelve = (v) => Number(v.toFixed(12));

  // Each key moves the view by a quarter of its width or height, and stops it
  // at an edge with its size kept; the frame stays.
  test('pans a zoomed view by its arrow keys, stopping at the edges', async (t) => {
    const { page, seen } = await open(t, '#r=3.830&map=3.5,3.75,0.5,0.75');
    await assertShows(page, 1915);
    await page.locator('#map').focus();
    const steps = [
      ['ArrowRight', [3.5625, 3.8125, 0.5, 0.75]], ['ArrowUp', [3.5625, 3.8125, 0.5625, 0.8125]],
      ['ArrowLeft', [3.5, 3.75, 0.5625, 0.8125]], ['ArrowDown', [3.5, 3.75, 0.5, 0.75]],
      ...Array(4).fill(['ArrowRight', null]), ['ArrowRight', [3.75, 4, 0.5, 0.75]],
      ...Array(4).fill(['ArrowUp', null]), ['ArrowUp', [3.75, 4, 0.75, 1]],
    ];
    for (const [key, view] of steps) {
      await page.keyboard.press(key);
      if (!view) continue;
      await until(page, (v) => location.hash === `#r=3.830&map=${v}`, view.join(','), { what: `${key}: ${view}` });
    }
    await assertMap(page, [3.75, 4, 0.75, 1], 'at the top right corner');
    await assertShows(page, 1915, 'the frame stays');
    await assertClean(page, seen);
  });

  // A Shift-drag and a middle-button drag move the map with the pointer:
  // half the map's width to the right shows rates half a view lower.
  test('pans a zoomed view by a Shift-drag and a middle-button drag, stopping at the edges', async (t) => {
    const { page, seen } = await open(t, '#r=2.000&map=0.5,1,0.25,0.5');
    await assertShows(page, 1000);
    const drag = async (dx, dy, button = 'left') => {
      const b = await box(page, 'map');
      const [x, y] = [b.x + b.width / 2, b.y + b.height / 2];
      await page.mouse.move(x, y);
      await page.mouse.down({ button });
      for (let i = 1; i <= 4; i += 1) await page.mouse.move(x + (dx * b.width * i) / 4, y + (dy * b.height * i) / 4);
      await page.mouse.up({ button });
    };
    await page.keyboard.down('Shift');
    await drag(0.5, 0);
    await until(page, () => location.hash === '#r=2.000&map=0.25,0.75,0.25,0.5');
    await drag(0.75, 0);
    await until(page, () => location.hash === '#r=2.000&map=0,0.5,0.25,0.5');
    await page.keyboard.up('Shift');
    await drag(0, -0.5, 'middle');
    await until(page, () => location.hash === '#r=2.000&map=0,0.5,0.125,0.375');
    await drag(0, -0.75, 'middle');
    await until(page, () => location.hash === '#r=2.000&map=0,0.5,0,0.25');
    await assertMap(page, [0, 0.5, 0, 0.25], 'at the bottom left corner');
    assert.equal(await page.locator('#slider').inputValue(), '1000', 'panning chooses no frame');
    await assertClean(page, seen);
  });

  // Two fingers that drag without pinching move the view with them; touch
  // through CDP, as a touch screen sends it.
  test('pans a zoomed view by a two-finger drag, stopping at an edge', async (t) => {
    const { page, context, seen } = await open(t, '#r=2.000&map=2,2.5,0.25,0.5', { hasTouch: true });
    await assertShows(page, 1000);
    const cdp = await context.newCDPSession(page);
    const b = await box(page, 'map');
    const fingers = (dx) => [0.4, 0.6].map((across, id) => ({ x: b.x + across * b.width + dx * b.width,
      y: b.y + b.height / 2, id }));
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    // In moves of a few pixels, as fingers make them: the two fingers' moves
    // come one after the other, and between them must not look like a pinch.
    const swipe = async (dx) => {
      await touch('touchStart', fingers(0));
      for (let i = 1; i <= 40; i += 1) await touch('touchMove', fingers((dx * i) / 40));
      await touch('touchEnd', []);
    };
    await swipe(-0.5);
    await until(page, () => /&map=2\.25,2\.75,0\.25,0\.5$/.test(location.hash), undefined, { what: 'half a view on' });
    for (let i = 0; i < 5; i += 1) await swipe(-0.5);
    await until(page, () => /&map=3\.5,4,0\.25,0\.5$/.test(location.hash), undefined, { what: 'at the right edge' });
    await swipe(-0.5);
    await page.waitForTimeout(200);
    assert.match(await page.evaluate(() => location.hash), /&map=3\.5,4,0\.25,0\.5$/);
    await assertMap(page, [3.5, 4, 0.25, 0.5], 'at the right edge');
    await assertClean(page, seen);
  });

  // The table of doublings against the program's own b_n, R_n, d_n and α_n,
  // in the language's digits, the signed ones with a true minus sign; each row's button closes it and shows R_(n−1) to
  // R_(n+1) around x = ½, |α| times narrower a row, with R_n marked, paused
  // on the frame nearest R_n.
  for (const code of ['en', 'de']) {
    test(`measures the period doublings in a table, in ${code}`, async (t) => {
      const language = words(code);
      const locale = language['@@locale'];
      const digits = (n) => new Intl.NumberFormat(locale, { minimumFractionDigits: n, maximumFractionDigits: n });
      const { rates, ratios, end, births, distances, scalings } = await programDoubling();
      const signed = (text) => text.replace('-', '\u2212');
      const { page, seen } = await open(t, '#r=3.570', { locale: code });
      await until(page, (c) => document.documentElement.lang === c, code);
      await page.locator('#doubling summary').click();
      const expected = rates.map((rate, n) => [new Intl.NumberFormat(locale, { maximumFractionDigits: 0 }).format(2 ** n),
        n > 0 ? digits(10).format(births[n - 1]) : '',
        digits(10).format(rate), n > 0 ? digits(10).format(rate - rates[n - 1]) : '',
        n >= 1 && n <= 11 ? digits(4).format(ratios[n - 1]) : '',
        n > 0 ? signed(digits(6).format(distances[n - 1])) : '', n > 0 ? signed(digits(4).format(scalings[n - 1])) : '']);
      const rows = () => page.locator('#doubling-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent).slice(0, 7)));
      await until(page, () => document.querySelectorAll('#doubling-table tbody tr').length === 13);
      assert.deepEqual(await rows(), expected);
      assert.equal(await page.locator('#doubling-sentence').textContent(), fill(language['doubling-sentence'],
        { ratio: digits(3).format(ratios[10]), end: digits(7).format(end), delta: digits(4).format(4.6692) }));
      assert.ok(Math.abs(end - 3.5699457) < 1e-7 && Math.abs(ratios[10] - 4.6692) < 1e-4);
      // d_1 = f(½) − ½ = R_1 / 4 − ½ above ½, then on alternate sides, shrinking by α ≈ −2.5029.
      assert.ok(Math.abs(distances[0] - (Math.sqrt(5) - 1) / 4) < 1e-15, `d_1: ${distances[0]}`);
      assert.equal(expected[2][5][0], '\u2212', 'd_2 with a minus sign');
      assert.ok(scalings.every((a) => a < 0) && Math.abs(scalings[9] + 2.5029) < 1e-3, `α: ${scalings}`);
      // The doubling points as the mathematics has them (b_1 = 3, b_2 = 1 + √6).
      const known = [3, 1 + Math.sqrt(6), 3.544090359552, 3.564407266095, 3.568759419544, 3.569691609801,
        3.569891259378, 3.569934018374];
      known.forEach((b, i) => assert.ok(Math.abs(births[i] - b) < 1e-9, `b_${i + 1}: ${births[i]}`));
      assert.equal(await page.locator('#doubling-table caption').textContent(), language['doubling-caption']);
      assert.equal(await page.locator('#doubling-scaling').textContent(), language['doubling-scaling-sentence']);

      // Rows 1 to 12 have a button, to the table's last.
      const buttons = await page.locator('#doubling-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => tr.querySelector('button')?.getAttribute('aria-label') ?? null));
      assert.deepEqual(buttons, rates.map((_, n) => (n >= 1 && n <= 12
        ? fill(language['doubling-show-label'], { period: new Intl.NumberFormat(locale).format(2 ** n) }) : null)));
      if (code === 'en') {
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'the table open');
      }
      const half = 0.5 / 2.502907875 ** 2;
      const view = [twelve(rates[2]), twelve(rates[4]), twelve(0.5 - half), twelve(0.5 + half)];
      await page.locator('#doubling-table tbody tr').nth(3).locator('button').click();
      await until(page, (v) => location.hash === v, `#r=${rateAddress(rates[3])}&map=${view.join(',')}`,
        { what: `the view ${view}` });
      await assertMap(page, view, 'the doubling to period 8');
      assert.equal(await page.locator('#doubling').evaluate((d) => d.open), false, 'the table closed');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'map');
      const name = await page.locator('#map').getAttribute('aria-label');
      assert.ok(name.includes(new Intl.NumberFormat(locale).format(8)), `the diagram's name: ${name}`);
      const r3 = await page.evaluate(() => {
        const [map, marker] = ['map', 'doubling-marker'].map((id) => document.getElementById(id).getBoundingClientRect());
        return (marker.left - map.left) / map.width;
      });
      assert.ok(Math.abs(r3 - (rates[3] - rates[2]) / (rates[4] - rates[2])) < 0.002, `R_3 marked at ${r3}`);
      assert.ok(await page.locator('#key-doubling').isVisible(), 'the key names the line');
      // Another view leaves the doubling.
      await page.keyboard.press('-');
      await until(page, () => document.getElementById('doubling-marker').hidden);
      if (code === 'en') {
        assert.equal(name, fill(language['map-label-doubling'],
          { from: digits(4).format(rates[2]), to: digits(4).format(rates[4]), low: '0.420', high: '0.580', period: '8',
            map: language['map-logistic'] }));
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'the table open');
      }
      await assertClean(page, seen);
    });
  }

  // Each map's table, and every map side by side, against the program's
  // numbers; the tent's one sentence in place of a table; all of them saved.
  for (const code of ['en', 'de']) {
    test(`compares every map's doublings in the table of universality, in ${code}`, async (t) => {
      const language = words(code);
      const locale = language['@@locale'];
      const digits = (n) => new Intl.NumberFormat(locale, { minimumFractionDigits: n, maximumFractionDigits: n });
      const cascades = {};
      for (const map of ['logistic', 'sine', 'quartic']) cascades[map] = await programDoubling(map);
      const { page, seen } = await open(t, '#r=3.500&f=quartic', { locale: code });
      await until(page, (c) => document.documentElement.lang === c, code);
      await page.locator('#doubling summary').click();
      await until(page, () => document.querySelectorAll('#same-table tbody tr').length === 4);

      // The quartic's own table, caption and sentence: its flat top doubles at about 7.285.
      const quartic = cascades.quartic;
      const signed = (text) => text.replace('-', '\u2212');
      const rates = () => page.locator('#doubling-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => [2, 4, 5, 6].map((i) => tr.cells[i].textContent)));
      await until(page, (r) => document.querySelector('#doubling-table tbody tr:nth-child(2) td:nth-child(3)')
        ?.textContent === r, digits(10).format(quartic.rates[1]), { what: 'the quartic\'s table' });
      assert.deepEqual(await rates(), quartic.rates.map((rate, n) => [digits(10).format(rate),
        n >= 1 && n <= 11 ? digits(4).format(quartic.ratios[n - 1]) : '',
        n > 0 ? signed(digits(6).format(quartic.distances[n - 1])) : '',
        n > 0 ? signed(digits(4).format(quartic.scalings[n - 1])) : '']));
      assert.equal(await page.locator('#doubling-table caption').textContent(),
        fill(language['doubling-caption-map'], { alpha: digits(4).format(1.6903) }));
      assert.equal(await page.locator('#doubling-sentence').textContent(), fill(language['doubling-sentence-flat'],
        { ratio: digits(3).format(quartic.ratios[10]), end: digits(7).format(quartic.end), delta: digits(4).format(4.6692) }));

      // Every map in a row, and what the rows say.
      const same = await page.locator('#same-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent)));
      assert.deepEqual(same, [...['logistic', 'sine', 'quartic'].map((map) => [language[`map-${map}`],
        digits(10).format(cascades[map].rates[1]), digits(10).format(cascades[map].end),
        digits(4).format(cascades[map].ratios[10]), signed(digits(4).format(cascades[map].scalings[11]))]),
      [language['map-tent'], language['same-none']]]);
      assert.equal(await page.locator('#same-sentence').textContent(), fill(language['same-sentence'],
        { rounded: digits(3).format(cascades.logistic.ratios[10]), flat: digits(3).format(quartic.ratios[10]) }));
      // The sine's δ and α are the logistic's, the quartic's its own (7.2847 and −1.6903).
      assert.ok(Math.abs(cascades.sine.ratios[10] - 4.6692) < 1e-4 && Math.abs(quartic.ratios[10] - 7.2847) < 1e-4);
      assert.ok(Math.abs(cascades.sine.scalings[9] + 2.5029) < 1e-3 && Math.abs(quartic.scalings[9] + 1.6903) < 1e-3);
      if (code === 'en') {
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'both tables open');
      }

      // Every map's R_n, δ_n, d_n, α_n and r∞, read back as the program's doubles.
      const saved = await savedFile(page, '#save-doubling-numbers');
      assert.equal(saved.name, 'vantreel-doubling.csv');
      const lines = saved.bytes.toString('utf8').split('\r\n');
      assert.equal(lines.pop(), '', 'the last row ends in CRLF');
      assert.equal(lines.shift(), 'map,n,rate,delta,d,alpha');
      const rows = lines.map((line) => line.split(','));
      assert.deepEqual(rows.map((row) => row.slice(0, 4).join(',')), ['logistic', 'sine', 'quartic'].flatMap((map) => [
        ...cascades[map].rates.map((rate, n) => [map, n, rate, n >= 1 && n <= 11 ? cascades[map].ratios[n - 1] : '']),
        [map, 'inf', cascades[map].end, '']]).map((row) => row.join(',')), 'the shortest digits of each double');
      // (d_n below 10⁻⁴ is written with an exponent, which JavaScript writes only below 10⁻⁶: read back)
      assert.deepEqual(rows.map((row) => row.slice(4).map((field) => (field === '' ? '' : Number(field)))),
        ['logistic', 'sine', 'quartic'].flatMap((map) => [...cascades[map].rates.map((_, n) =>
          (n > 0 ? [cascades[map].distances[n - 1], cascades[map].scalings[n - 1]] : ['', ''])), ['', '']]), 'd and α');

      // The tent: one sentence in place of the table.
      await page.locator('#map-kind').selectOption('tent');
      await until(page, (s) => document.getElementById('doubling-sentence').textContent === s, language['doubling-tent']);
      assert.equal(await page.locator('#doubling-table').isHidden(), true);
      assert.equal(await page.locator('#doubling-scaling').isHidden(), true);
      await assertClean(page, seen);
    });
  }

  // The windows' table and every map's side by side against the program's
  // numbers, in the language's digits; the logistic map's superstable rates
  // as a reference gives them; RL's Show framing its window from onset to
  // doubling, x whole; all of it saved; the tent's one sentence.
  for (const code of ['en', 'de']) {
    test(`lists the periodic windows in their universal order, in ${code}`, async (t) => {
      const language = words(code);
      const locale = language['@@locale'];
      const digits = (n) => new Intl.NumberFormat(locale, { minimumFractionDigits: n, maximumFractionDigits: n });
      const accounts = {};
      for (const map of maps) accounts[map] = await programWindows(map);
      const { windows } = accounts.logistic;
      const reference = { RLRRR: 3.627557529516, RLRR: 3.738914912971, RL: 3.831874055283, RLLRL: 3.844568792194,
        RLLR: 3.905706469831, RLLRR: 3.937536444755, RLL: 3.960270127221, RLLLR: 3.977766422265,
        RLLL: 3.990267046974, RLLLL: 3.997583118255 };
      for (const [word, rate] of Object.entries(reference)) {
        const window = windows.find((w) => w.word === word);
        assert.ok(Math.abs(window.superstable - rate) < 1e-10, `${word}: ${window.superstable}`);
      }
      const three = windows.find((w) => w.word === 'RL');
      assert.ok(Math.abs(three.onset - (1 + Math.sqrt(8))) < 1e-10 && !three.born, `RL opens at ${three.onset}`);

      const { page, seen } = await open(t, '#r=3.570', { locale: code });
      await until(page, (c) => document.documentElement.lang === c, code);
      await page.locator('#windows summary').click();
      await until(page, (n) => document.querySelectorAll('#windows-table tbody tr').length === n, windows.length);
      const ten = digits(10);
      const whole = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 });
      const table = await page.locator('#windows-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent).slice(0, 6)));
      assert.deepEqual(table, windows.map((w) => [w.word, whole.format(w.period), ten.format(w.onset),
        language[w.born ? 'windows-born-doubling' : 'windows-born-tangent'], ten.format(w.superstable),
        ten.format(w.doubling)]));
      assert.deepEqual(table.map((row) => row[0]).slice(0, 8),
        ['R', 'RLR', 'RLRRRLR', 'RLRRR', 'RLRRRR', 'RLRR', 'RLRRLR', 'RL'], 'the universal order');
      assert.equal(await page.locator('#windows-sentence').textContent(), language['windows-sentence']);

      // Every map's windows, word by word, and what the rows say.
      const order = await page.locator('#order-table tbody tr').evaluateAll((trs) =>
        trs.map((tr) => Array.from(tr.cells, (cell) => cell.textContent)));
      const six = digits(6);
      assert.deepEqual(order, windows.map((w, i) => [w.word,
        ...['logistic', 'sine', 'quartic'].map((map) => six.format(accounts[map].windows[i].superstable)),
        ...(i === 0 ? [language['order-none']] : [])]));
      for (const map of ['sine', 'quartic']) {
        assert.deepEqual(accounts[map].windows.map((w) => w.word), windows.map((w) => w.word), map);
      }
      assert.deepEqual(accounts.tent.windows, []);
      const counted = language['order-same'];
      assert.equal(await page.locator('#order-sentence').textContent(),
        fill(counted[new Intl.PluralRules(locale).select(windows.length)] ?? counted.other,
          { count: whole.format(windows.length) }));
      if (code === 'en') {
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'both tables open');
      }

      // Every map's windows, byte for byte the program's, read back.
      const saved = await savedFile(page, '#save-windows-numbers');
      assert.equal(saved.name, 'vantreel-windows.csv');
      const csv = saved.bytes.toString('utf8');
      assert.equal(csv, await programWindowsCsv());
      const lines = csv.split('\r\n');
      assert.equal(lines.pop(), '', 'the last row ends in CRLF');
      assert.equal(lines.shift(), 'map,word,period,onset,superstable,doubling');
      assert.deepEqual(lines.map((line) => line.split(',')).map(([map, word, period, ...rates]) =>
        [map, word, Number(period), ...rates.map(Number)]), ['logistic', 'sine', 'quartic'].flatMap((map) =>
        accounts[map].windows.map((w) => [map, w.word, w.period, w.onset, w.superstable, w.doubling])));

      // RL's window from a little below its onset to a little past its
      // doubling, x whole, at its superstable rate itself: the 3-cycle
      // through ½.
      const width = three.doubling - three.onset;
      const view = [twelve(three.onset - 0.15 * width), twelve(three.doubling + 0.15 * width), 0, 1];
      const row = windows.indexOf(three);
      const button = page.locator('#windows-table tbody tr').nth(row).locator('button');
      assert.equal(await button.getAttribute('aria-label'), fill(language['windows-show-label'], { word: 'RL' }));
      await button.click();
      await until(page, (v) => location.hash === v, `#r=${rateAddress(three.superstable)}&map=${view.join(',')}`,
        { what: `the view ${view}` });
      await assertMap(page, view, 'the window RL');
      await untilPicture(() => captureCanvas(page), await programRatePicture(three.superstable), 721, 'at RL');
      const x = (await programRateCsv(three.superstable, 500, false)).trim().split('\r\n').slice(1)
        .map((row) => Number(row.split(',')[1]));
      assert.ok(Math.abs(x[3] - 0.5) < 1e-9 && Math.abs(x[72] - 0.5) < 1e-9, `x3 = ${x[3]}, x72 = ${x[72]}`);
      assert.equal(await page.locator('#windows').evaluate((d) => d.open), false, 'the table closed');
      assert.equal(await page.locator('#map').getAttribute('aria-label'), fill(language['map-label-window'], {
        map: language['map-logistic'], from: digits(4).format(view[0]), to: digits(4).format(view[1]), low: digits(3).format(0),
        high: digits(3).format(1), word: 'RL', period: whole.format(3) }));
      assert.ok(await page.locator('#key-window').isVisible() && await page.locator('#key-doubling').isHidden(),
        'the key names the line');

      // The tent: one sentence in place of the table.
      await page.locator('#map-kind').selectOption('tent');
      await page.locator('#windows summary').click();
      await until(page, (s) => document.getElementById('windows-sentence').textContent === s, language['windows-tent']);
      assert.equal(await page.locator('#windows-table').isHidden(), true);
      await assertClean(page, seen);
    });
  }

  // The numbers of the view shown, byte for byte the program's, and read
  // back: each rate the column's own (the sweep's floats on the whole map, a
  // zoomed view's doubles, 1,000 of them 1e-10 wide by r∞), the period empty
  // only for chaos.
  test('saves the numbers of the view shown as the program writes them', async (t) => {
    const { page, seen } = await open(t, '#r=3.570');
    await assertShows(page, 1785);
    const rates = await sweepRates();
    const deep = [3.56994567182094, 3.56994567192094, 0.49, 0.51];
    const doubleOf = ([r1, r2]) => (c) => r1 + ((r2 - r1) * c) / 1000;
    for (const [fragment, view, name, rateOf, read] of [
      ['#r=3.570', [0, 4, 0, 1], 'vantreel-map.csv', (c) => rates[2 * c], Math.fround],
      ['#r=3.570&map=3.82,3.87,0.25,0.75', [3.82, 3.87, 0.25, 0.75], 'vantreel-map-r3.820-3.870.csv',
        doubleOf([3.82, 3.87]), Number],
      [`#r=3.570&map=${deep}`, deep, 'vantreel-map-r3.56994567182-3.56994567192.csv', doubleOf(deep), Number],
    ]) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await until(page, (f) => location.hash === f, fragment);
      const saved = await savedFile(page, '#map-save-numbers');
      assert.equal(saved.name, name);
      const text = saved.bytes.toString('utf8');
      assert.equal(text, await programDiagramCsv(view), name);
      const lines = text.split('\r\n');
      assert.equal(lines.pop(), '', 'the last row ends in CRLF');
      assert.equal(lines.shift(), 'column,rate,lyapunov,period,lowest,highest');
      assert.equal(lines.length, 1000);
      lines.forEach((line, c) => {
        const [column, rate, lambda, period, lowest, highest] = line.split(',');
        assert.equal(Number(column), c);
        assert.equal(read(Number(rate)), rateOf(c), `${name} column ${c}`);
        assert.ok(lambda === '-inf' || Number.isFinite(Number(lambda)), `${name} column ${c}: ${lambda}`);
        assert.ok(period === '' || (Number(period) >= 1 && Number(period) <= 64), `${name} column ${c}: ${period}`);
        assert.ok(Math.fround(Number(lowest)) <= Math.fround(Number(highest)), `${name} column ${c}`);
      });
      assert.equal(new Set(lines.map((line) => line.split(',')[1])).size, 1000, `${name}: the columns' rates`);
    }
    await assertClean(page, seen);
  });
});

describe('the map on a small screen', () => {
  test('shows in place of the orbit when asked, and a tap goes to its frame', async (t) => {
    const { page, seen } = await open(t, '#r=3.570', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    await assertShows(page, 1785, '', { exact: false });
    assert.ok(await page.locator('#map').isHidden());
    await page.locator('#map-show').click();
    assert.equal(await page.locator('#map-show').getAttribute('aria-pressed'), 'true');
    assert.ok(await page.locator('#canvas').isHidden());
    const map = await box(page, 'map');
    assert.ok(map.x >= 0 && map.x + map.width <= 390 && map.width >= 300, `map at ${JSON.stringify(map)}`);
    assert.deepEqual(await page.evaluate(() => [document.scrollingElement.scrollWidth,
      document.scrollingElement.scrollHeight]), [390, 844]);
    await page.mouse.click(...await columnPoint(page, 400));
    await assertShows(page, 800, 'a tap on column 400', { exact: false });
    await page.locator('#map-show').click();
    assert.ok(await page.locator('#map').isHidden());
    await assertShows(page, 800, 'the orbit again', { exact: false });
    await assertClean(page, seen);
  });
});

describe('the diagram follows its view', () => {
  const deepest = english['map-deepest'];
  // 1e-12 in r and in x, to within the ulps of the view's ends near r = 4.
  const narrowest = (v) => Math.abs((v[1] - v[0]) / 1e-12 - 1) < 2e-3 && Math.abs((v[3] - v[2]) / 1e-12 - 1) < 2e-3;
  // Zoom in's state: off or not, and its description.
  const zoomIn = (page) => page.locator('#zoom-in').evaluate((button) => ({
    off: button.getAttribute('aria-disabled') === 'true',
    description: document.getElementById(button.getAttribute('aria-describedby'))?.textContent ?? '',
  }));
  // The page point of rate `r` and value `x` on the whole diagram.
  const pointOf = async (page, r, x) => {
    const b = await box(page, 'map');
    return [b.x + (r / 4) * b.width, b.y + (1 - x) * b.height];
  };

  // However the deepest view is reached, Zoom in is off there and says why;
  // one more zoom in changes nothing and is told; Zoom out turns it on again.
  const ways = [
    ['the wheel at (3.5699, ½)', '#r=3.570', async (page) => {
      await page.mouse.move(...await pointOf(page, 3.5699, 0.5));
      return () => page.mouse.wheel(0, -100);
    }],
    ['+', '#r=3.832', async (page) => {
      await page.locator('#map').focus();
      return () => page.keyboard.press('+');
    }],
    // (forced: once off, the button is pressed as a user may press it still)
    ['Zoom in', '#r=3.200', async (page) => () => page.locator('#zoom-in').click({ force: true })],
  ];
  for (const [way, fragment, start] of ways) {
    test(`stops at the deepest view by ${way}, and says why`, async (t) => {
      const { page, seen } = await open(t, fragment);
      await assertShows(page, await nearestFrame(Number(fragment.slice(3))));
      const zoom = await start(page);
      assert.deepEqual(await zoomIn(page), { off: false, description: '' });
      for (let i = 0; i < 44; i += 1) await zoom();
      await until(page, () => /map=/.test(location.hash));
      const view = await addressedView(page);
      assert.ok(narrowest(view), `${way}: ${view}`);
      assert.deepEqual(await zoomIn(page), { off: true, description: deepest }, way);
      assert.equal(await page.locator('#zoom-in').getAttribute('title'), deepest);
      const hash = await page.evaluate(() => location.hash);
      await zoom();
      await until(page, (text) => document.getElementById('map-status').textContent === text, deepest,
        { what: 'told why' });
      assert.equal(await page.evaluate(() => location.hash), hash, `${way} once more`);
      await assertMap(page, view, `${way}: the deepest view`);
      await page.locator('#zoom-out').click();
      await until(page, (h) => location.hash !== h, hash);
      assert.deepEqual(await zoomIn(page), { off: false, description: '' }, 'zoomed out');
      await assertClean(page, seen);
    });
  }

  // + and Zoom in keep the branch of the frame's cycle nearest the middle of
  // the values shown in the view, down to the deepest one, which still shows it.
  for (const [fragment, period] of [['#r=3.832', 3], ['#r=3.200', 2], ['#r=3.500', 4]]) {
    test(`zooms in around r and the nearest branch of its cycle of ${period} at ${fragment}`, async (t) => {
      const { page, seen } = await open(t, fragment);
      const rate = (await sweepRates())[await nearestFrame(Number(fragment.slice(3)))];
      await assertShows(page, await nearestFrame(rate));
      const branch = branchOf(rate, 0.5, (v) => v);
      await page.locator('#map').focus();
      for (let i = 0; i < 21; i += 1) await page.keyboard.press('+');
      for (let i = 0; i < 21; i += 1) await page.locator('#zoom-in').click();
      await until(page, () => /map=/.test(location.hash));
      const view = await addressedView(page);
      assert.ok(narrowest(view), `${view}`);
      assert.ok(rate >= view[0] && rate <= view[1], `r = ${rate} in ${view}`);
      assert.ok(branch >= view[2] - 1e-9 && branch <= view[3] + 1e-9, `x = ${branch} by ${view}`);
      await assertMap(page, view, 'the deepest view');
      const lit = (await programDiagram(view)).subarray(0, 1000 * 720 * 4).some((byte, i) => i % 4 === 0 && byte > 0);
      assert.ok(lit, `the diagram of ${view} shows its branch`);
      await assertClean(page, seen);
    });
  }

  // Show on each row, to the table's last, pauses on Rₙ itself, marked
  // inside the row's view: R_(n−1) to R_(n+1), around ½, |α| times narrower
  // in x each row, showing the program's diagram of it.
  test('shows each doubling at Rₙ itself, marked inside its view', async (t) => {
    const { rates } = await programDoubling();
    const { page, seen } = await open(t, '#r=2.000');
    await assertShows(page, 1000);
    let height = 2;
    for (let n = 1; n <= 12; n += 1) {
      await page.locator('#doubling summary').click();
      await until(page, () => document.querySelectorAll('#doubling-table tbody button').length === 12);
      await page.locator('#doubling-table tbody tr').nth(n).locator('button').click();
      await until(page, (count) => /map=/.test(location.hash)
        && location.hash.split('map=')[1].split(',').length === count, 4);
      const view = await addressedView(page);
      const what = `row ${n}, view ${view}`;
      // (each end written with 12 decimals)
      assert.ok(Math.abs(view[0] - rates[n - 1]) < 1e-12, `${what}: from R_${n - 1}`);
      if (n < 12) assert.ok(Math.abs(view[1] - rates[n + 1]) < 1e-12, `${what}: to R_${n + 1}`);
      assert.ok(Math.abs(view[2] + view[3] - 1) < 1e-12, `${what}: around ½`);
      assert.ok(Math.abs(height / (view[3] - view[2]) - 2.502907875) < 1e-6 || n === 1, `${what}: |α| narrower`);
      height = view[3] - view[2];
      if (n >= 11) await assertMap(page, view, what);
      assert.ok(rates[n] > view[0] && rates[n] < view[1], what);
      await assertAtRate(page, rates[n], what);
      assert.ok(await page.locator('#marker').isVisible(), `${what}: the marker`);
      assert.ok(await page.locator('#map-outside').isHidden(), `${what}: no line outside`);
    }
    await assertClean(page, seen);
  });

  // The table of runs says what the view shows, at its own columns, with
  // the decimals of a column's width (3 to 7), under its rates; the whole
  // diagram's again once it shows; the strip's name gives the view's rates,
  // as the diagram's does.
  test('writes the runs of the view shown in words, and names the strip for it', async (t) => {
    const { page, seen } = await open(t, '#r=3.834&map=3.82,3.87,0,1');
    await assertShows(page, 1917);
    const digits = (n) => new Intl.NumberFormat('en-GB', { minimumFractionDigits: n, maximumFractionDigits: n });
    const columnDigits = ([r1, r2]) => Math.min(7, Math.max(3, Math.ceil(-Math.log10((r2 - r1) / 1000) - 1e-9)));
    const nameDigits = ([r1, r2]) => Math.max(3, Math.ceil(-Math.log10(r2 - r1)) + 2);
    const three = digits(3);
    const expected = (runs, rate) => runs.map((run) => [
      fill(english['map-range'], { from: rate.format(run.from), to: rate.format(run.to) }),
      [english['map-dies'], fill(english['map-settles'], { from: three.format(run.first), to: three.format(run.last) }),
        fill(english['map-cycle'].other, { count: String(run.period) }), english['map-chaos']][run.kind],
    ]);
    // The table's rows as the page shows them, in the page's own script.
    const rows = () => JSON.stringify(Array.from(document.querySelectorAll('#map-table tbody tr'),
      (tr) => Array.from(tr.cells, (cell) => cell.textContent)));
    const cases = [
      ['the linked view', null],
      ['one zoom out', async () => {
        await page.locator('#map').focus();
        await page.keyboard.press('-');
      }],
      ['the doubling to period 4', async () => {
        await page.locator('#doubling summary').click();
        await page.locator('#doubling-table tbody tr').nth(2).locator('button').click();
      }],
      // (by its key: a press outside the open table closes it and does nothing else)
      ['the whole diagram', async () => {
        await page.locator('#map').focus();
        await page.keyboard.press('0');
      }],
    ];
    for (const [what, act] of cases) {
      const before = await page.evaluate(() => location.hash);
      if (act) {
        await act();
        await until(page, (h) => location.hash !== h, before, { what });
      }
      if (!await page.locator('#map-words').evaluate((d) => d.open)) await page.locator('#map-words summary').click();
      const view = (await addressedView(page)) ?? [0, 4, 0, 1];
      const whole = view.join(',') === '0,4,0,1';
      const rate = digits(whole ? 3 : columnDigits(view));
      const wanted = expected(whole ? await programRuns() : await programRuns('logistic', view), rate);
      assert.ok(wanted.length >= 2, `${what}: ${wanted.length} runs`);
      // (written once the view rests: a failure says how the rows differ)
      await until(page, (w) => JSON.stringify(Array.from(document.querySelectorAll('#map-table tbody tr'),
        (tr) => Array.from(tr.cells, (cell) => cell.textContent))) === w, JSON.stringify(wanted), { what }).catch(() => {});
      assert.deepEqual(JSON.parse(await page.evaluate(rows)), wanted, what);
      const caption = page.locator('#map-table-caption');
      if (whole) assert.ok(await caption.isHidden(), what);
      else {
        assert.equal(await caption.innerText(), fill(english['map-words-view'],
          { from: rate.format(view[0]), to: rate.format(view[1]) }), what);
      }
      const map = english['map-logistic'];
      const name = digits(nameDigits(view));
      assert.equal(await page.locator('#strip').getAttribute('aria-label'), whole ? fill(english['strip-label'], { map })
        : fill(english['strip-label-zoomed'], { map, from: name.format(view[0]), to: name.format(view[1]) }), what);
    }
    await assertClean(page, seen);
  });
});

describe('the diagram zoomed to any window', () => {
  const deepest = english['map-deepest'];
  // The page point at share `across` of the diagram's width and `down` of
  // its height, and the diagram's box.
  const pointAt = async (page, across, down) => {
    const b = await box(page, 'map');
    return [b.x + across * b.width, b.y + down * b.height];
  };
  // The window that a drag from page point `from` to `to` frames on view
  // `v` of the diagram whose box is `b`.
  const framed = (b, [r1, r2, x1, x2], from, to) => {
    const rates = [from[0], to[0]].map((px) => r1 + ((r2 - r1) * (px - b.x)) / b.width);
    const values = [from[1], to[1]].map((py) => x2 - ((x2 - x1) * (py - b.y)) / b.height);
    return [Math.min(...rates), Math.max(...rates), Math.min(...values), Math.max(...values)];
  };
  // Each end of `got` within a column (r) or a row (x) of view `v` of `wanted`.
  const nearView = (got, wanted, [r1, r2, x1, x2]) => got.length === 4
    && got.every((value, i) => Math.abs(value - wanted[i]) <= (i < 2 ? (r2 - r1) / 1000 : (x2 - x1) / 720));
  // A drag with `button` from `from` to `to` in eight moves; `during` runs
  // before the release. (Headless, the menu that a right press asks for
  // opens nowhere, so the drag goes on as where the menu comes on release.)
  async function drag(page, from, to, { button = 'left', during } = {}) {
    await page.mouse.move(...from);
    await page.mouse.down({ button });
    for (let i = 1; i <= 8; i += 1) {
      await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / 8, from[1] + ((to[1] - from[1]) * i) / 8);
    }
    if (during) await during();
    await page.mouse.up({ button });
  }
  // The box drawn over the diagram, as the page shows it; null when none shows.
  const outline = (page) => page.locator('#map-zoom-box')
    .evaluate((e) => (e.hidden ? null : e.getBoundingClientRect().toJSON()));

  // The box follows the drag over the diagram, chooses no frame while it is
  // drawn, and its release shows its rates and values: the period-3 window
  // with all but the edges of x from the whole diagram; a box drawn up and
  // to the left on a zoomed one.
  const boxes = [
    ['a Ctrl-drag', 'Control', 'left', '#r=3.830', [3.82 / 4, 0.02], [3.86 / 4, 0.98]],
    ['a ⌘-drag', 'Meta', 'left', '#r=3.830&map=3.5,4,0.25,0.75', [0.7, 0.8], [0.2, 0.1]],
    ['a right-button drag', null, 'right', '#r=3.830', [0.9, 0.6], [0.6, 0.3]],
  ];
  for (const [way, key, button, fragment, from, to] of boxes) {
    test(`zooms to the box of ${way}, r and x apart, exact to the program's pixels`, async (t) => {
      const { page, seen } = await open(t, fragment);
      await assertShows(page, 1915);
      const view = (await addressedView(page)) ?? [0, 4, 0, 1];
      const [a, b] = [await pointAt(page, ...from), await pointAt(page, ...to)];
      const wanted = framed(await box(page, 'map'), view, a, b);
      if (key) await page.keyboard.down(key);
      await drag(page, a, b, { button, during: async () => {
        const drawn = await outline(page);
        assert.ok(drawn, `${way}: the box is drawn`);
        for (const [got, end] of [[drawn.left, Math.min(a[0], b[0])], [drawn.right, Math.max(a[0], b[0])],
          [drawn.top, Math.min(a[1], b[1])], [drawn.bottom, Math.max(a[1], b[1])]]) {
          assert.ok(Math.abs(got - end) <= 1, `${way}: the box ${JSON.stringify(drawn)} from ${a} to ${b}`);
        }
        assert.equal(await page.evaluate(() => location.hash), fragment, `${way}: no zoom before the release`);
      } });
      if (key) await page.keyboard.up(key);
      await until(page, (f) => location.hash !== f, fragment, { what: `${way}: zoomed` });
      const got = await addressedView(page);
      assert.ok(nearView(got, wanted, view), `${way}: ${got}, not ${wanted}`);
      assert.equal(await outline(page), null, `${way}: the box is gone`);
      await assertMap(page, got, `${way}: the box's view`);
      await assertShows(page, 1915, `${way}: the frame stays`);
      await assertClean(page, seen);
    });
  }

  // Escape drops a box being drawn; a box of a few pixels is a click with
  // Ctrl (the frame of its column) and nothing with the right button, whose
  // menu stays the browser's.
  test('drops a box on Escape, and takes one of a few pixels for a click', async (t) => {
    const { page, seen } = await open(t, '#r=3.830');
    await assertShows(page, 1915);
    await page.evaluate(() => {
      globalThis.menus = [];
      addEventListener('contextmenu', (event) => globalThis.menus.push(event.defaultPrevented));
    });
    await page.keyboard.down('Control');
    await drag(page, await pointAt(page, 0.2, 0.2), await pointAt(page, 0.6, 0.7), { during: async () => {
      assert.ok(await outline(page), 'the box is drawn');
      await page.keyboard.press('Escape');
      assert.equal(await outline(page), null, 'Escape drops the box');
    } });
    await page.keyboard.up('Control');
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => location.hash), '#r=3.830', 'no zoom after Escape');
    assert.equal(await page.locator('#slider').inputValue(), '1915', 'no frame chosen after Escape');

    const [x, y] = await columnPoint(page, 600);
    await page.keyboard.down('Control');
    await drag(page, [x, y], [x + 3, y + 3], { during: async () => assert.equal(await outline(page), null) });
    await page.keyboard.up('Control');
    await assertShows(page, 1200, 'a Ctrl-click on column 600');
    assert.equal(await page.evaluate(() => location.hash), `#r=${await readoutDigits(1200)}`);

    await drag(page, [x + 100, y], [x + 103, y - 3], { button: 'right' });
    await until(page, () => globalThis.menus.length > 0, undefined, { what: 'the menu asked for' });
    assert.deepEqual(await page.evaluate(() => globalThis.menus), [false], 'the browser\'s menu stays');
    await page.waitForTimeout(200);
    const clicked = `#r=${await readoutDigits(1200)}`;
    assert.equal(await page.evaluate(() => location.hash), clicked, 'a right click zooms nothing');
    assert.equal(await page.locator('#slider').inputValue(), '1200', 'a right click chooses nothing');
    await assertClean(page, seen);
  });

  // Zoom in r, Z, Shift+Z and Zoom out r halve or double r around the
  // frame's rate, within 0 to 4, and keep x exactly, from a zoomed view and
  // from the whole diagram (shown again at the end, with no view in the address).
  for (const [fragment, x] of [['#r=3.830&map=3.5,4,0.25,0.75', [0.25, 0.75]], ['#r=3.830', [0, 1]]]) {
    test(`zooms r alone by its buttons and keys, keeping x, from ${fragment}`, async (t) => {
      const { page, seen } = await open(t, fragment);
      await assertShows(page, 1915);
      const rate = (await sweepRates())[1915];
      let [r1, r2] = (await addressedView(page)) ?? [0, 4];
      const steps = [
        ['Zoom in r', () => page.locator('#zoom-in-r').click(), 0.5],
        ['Z', () => page.keyboard.press('z'), 0.5],
        ['Z', () => page.keyboard.press('z'), 0.5],
        ['Shift+Z', () => page.keyboard.press('Shift+Z'), 2],
        ['Zoom out r', () => page.locator('#zoom-out-r').click(), 2],
        ['Zoom out r', () => page.locator('#zoom-out-r').click(), 2],
      ];
      for (const [what, act, factor] of steps) {
        const size = Math.min((r2 - r1) * factor, 4);
        r1 = Math.min(Math.max(rate - ((rate - r1) * size) / (r2 - r1), 0), 4 - size);
        r2 = r1 + size;
        const before = await page.evaluate(() => location.hash);
        await page.locator('#map').focus();
        await act();
        await until(page, (h) => location.hash !== h, before, { what });
        const got = (await addressedView(page)) ?? [0, 4, 0, 1];
        assert.deepEqual(got.slice(2), x, `${what}: x kept`);
        assert.ok(Math.abs(got[0] - r1) < 1e-9 && Math.abs(got[1] - r2) < 1e-9, `${what}: ${got}, not ${[r1, r2]}`);
      }
      await assertMap(page, (await addressedView(page)) ?? [0, 4, 0, 1], 'r zoomed');
      await assertShows(page, 1915, 'the frame stays');
      await assertClean(page, seen);
    });
  }

  // Z down to the narrowest r, x whole: Zoom in r is off there and says
  // why, one more Z changes nothing and is told, Zoom in still narrows x,
  // and Shift+Z turns Zoom in r on again; the page has no accessibility
  // violations with its buttons, either way.
  test('stops r at its narrowest and says why, accessibly', async (t) => {
    const { page, seen } = await open(t, '#r=3.830');
    await assertShows(page, 1915);
    const state = (id) => page.locator(`#${id}`).evaluate((button) => ({
      off: button.getAttribute('aria-disabled') === 'true',
      description: document.getElementById(button.getAttribute('aria-describedby'))?.textContent ?? '',
      title: button.title,
    }));
    const on = { off: false, description: '', title: '' };
    const axe = async (what) => {
      for (const id of ['zoom-in-r', 'zoom-out-r']) assert.ok(await page.locator(`#${id}`).isVisible(), `${what}: ${id}`);
      const { violations } = await new AxeBuilder({ page }).analyze();
      assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], what);
    };
    assert.deepEqual(await state('zoom-in-r'), on);
    await axe('the whole diagram');
    await page.locator('#map').focus();
    for (let i = 0; i < 44; i += 1) await page.keyboard.press('z');
    await until(page, () => /,0,1$/.test(location.hash) && /map=/.test(location.hash));
    const view = await addressedView(page);
    assert.ok(Math.abs((view[1] - view[0]) / 1e-12 - 1) < 2e-3 && view[2] === 0 && view[3] === 1, `${view}`);
    assert.deepEqual(await state('zoom-in-r'), { off: true, description: deepest, title: deepest });
    assert.deepEqual(await state('zoom-in'), on, 'Zoom in still narrows x');
    await axe('at the narrowest r');
    const hash = await page.evaluate(() => location.hash);
    await page.keyboard.press('z');
    await until(page, (text) => document.getElementById('map-status').textContent === text, deepest, { what: 'told why' });
    await page.locator('#zoom-in-r').click({ force: true });
    assert.equal(await page.evaluate(() => location.hash), hash, 'no narrower');
    await assertMap(page, view, 'the narrowest r');
    await page.locator('#map').focus();
    await page.keyboard.press('Shift+Z');
    await until(page, (h) => location.hash !== h, hash);
    assert.deepEqual(await state('zoom-in-r'), on, 'zoomed out');
    await assertClean(page, seen);
  });
});
