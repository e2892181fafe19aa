// The page's layout as a class meets it, in Chromium: controls that stay
// where they were when the picture, the diagram, the twin or the edges are
// switched;
// a page zoomed to 125, 150 and 200 % that cuts nothing off and keeps two
// lines of words; the diagram's r labels at round values; and labels that
// never run into each other, in a long language and a right-to-left one.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { AxeBuilder } from './packages.mjs';
import { assertClean, assertShows, openerOf, sharedSiteAndBrowser, until } from './page_session.mjs';

const shared = sharedSiteAndBrowser();
const open = openerOf(shared);

// The page test's screens, and the six that 1280 × 800 and 1024 × 768 become
// at 125, 150 and 200 % zoom.
const screens = [
  [1366, 657], [1280, 720], [1920, 1080], [1280, 800], [844, 390], [390, 844], [360, 800], [360, 640], [480, 400],
  [1024, 768],
];
const zoomed = [[1024, 640], [853, 533], [640, 400], [819, 614], [683, 512], [512, 384]];

// Where each control stands that is seen now, by id (or the summary's
// details' id): its left and top edges.
const controlPlaces = (page) => page.evaluate(() => {
  const places = {};
  for (const element of document.querySelectorAll('#controls button, #controls input, #controls select, #controls summary')) {
    const b = element.getBoundingClientRect();
    if (!b.width) continue;
    const id = element.id || element.closest('[id]').id;
    places[id] = [b.left, b.top];
  }
  return places;
});

// The boxes of every label on the pictures that is seen, as [name, box].
const labelBoxes = (page) => page.evaluate(() => {
  const seen = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const labels = [...document.querySelectorAll('.axis:not(#map-ticks), #map-ticks span, .legend .key, #strip-name')]
    .filter(seen);
  return labels.map((e) => {
    // (a legend's key: its text and mark, not the room of its line)
    const range = document.createRange();
    range.selectNodeContents(e);
    const b = e.classList.contains('key') ? range.getBoundingClientRect() : e.getBoundingClientRect();
    return [`${e.id || e.parentElement.id}: ${e.textContent}`, { left: b.left, top: b.top, right: b.right, bottom: b.bottom }];
  });
});
const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
// No two of `labels` ([name, box] pairs) run into each other.
function assertApart(labels, what) {
  for (let i = 0; i < labels.length; i += 1) {
    for (let j = i + 1; j < labels.length; j += 1) {
      assert.ok(!overlap(labels[i][1], labels[j][1]), `${what}${labels[i][0]} runs into ${labels[j][0]}`);
    }
  }
}

describe('the page as a class uses it', () => {
  // Nothing moves under a finger: switching to the cobweb, the histogram,
  // the twin, its distance, the edges and the diagram (where it shows in
  // place of the orbit), each on and off again.
  for (const [width, height] of screens) {
    test(`keeps every control in place at ${width} × ${height}`, async (t) => {
      const { page, seen } = await open(t, '#r=3.990', { viewport: { width, height } });
      await assertShows(page, 1995, '', { exact: false });
      const before = await controlPlaces(page);
      // A click, or a view chosen from its menu.
      const switches = ['cobweb', 'histogram', 'orbit', '#twin', 'distance', 'orbit', '#twin'];
      if (await page.locator('#edges').isVisible()) switches.push('#edges', '#edges');
      if (await page.locator('#map-show').isVisible()) switches.push('#map-show', '#map-show');
      for (const selector of switches) {
        if (selector.startsWith('#')) await page.locator(selector).click();
        else await page.locator('#view-kind').selectOption(selector);
        await page.waitForTimeout(100);
        const after = await controlPlaces(page);
        for (const [id, [left, top]] of Object.entries(before)) {
          assert.ok(id in after, `${id} gone after ${selector}`);
          const [x, y] = after[id];
          assert.ok(Math.abs(x - left) <= 1 && Math.abs(y - top) <= 1,
            `${id} moved from (${left}, ${top}) to (${x}, ${y}) after ${selector}`);
        }
      }
      await assertClean(page, seen);
    });
  }

  // The room for a teacher's zoom: the diagram shown, the twin's longest
  // words, and still no scrolling page, nothing outside the window or under
  // another label, and at least two lines for the words, which say so when
  // there is more.
  for (const [width, height] of zoomed) {
    test(`fits a page zoomed to ${width} × ${height}`, async (t) => {
      const { page, seen } = await open(t, '#r=3.990&twin=1', { viewport: { width, height } });
      await assertShows(page, 1995, '', { exact: false });
      if (await page.locator('#map-show').isVisible()) await page.locator('#map-show').click();
      await until(page, () => document.getElementById('words').textContent.includes('step'));
      const l = await page.evaluate(() => {
        const root = document.scrollingElement;
        const room = document.getElementById('sentences');
        const box = (e) => e.getBoundingClientRect().toJSON();
        return {
          scroll: [root.scrollWidth, root.scrollHeight],
          room: [room.clientHeight, parseFloat(getComputedStyle(room).lineHeight), room.scrollHeight],
          more: room.classList.contains('more'),
          controls: box(document.getElementById('controls')),
          boxes: ['map', 'strip', 'sentences', 'controls'].map((id) => [id, box(document.getElementById(id))]),
        };
      });
      assert.deepEqual(l.scroll, [width, height], 'the page scrolls');
      for (const [id, b] of l.boxes) {
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height, `${id} at ${JSON.stringify(b)}`);
      }
      const { sentences, controls } = Object.fromEntries(l.boxes);
      const apart = sentences.top >= controls.bottom || controls.top >= sentences.bottom
        || sentences.left >= controls.right || controls.left >= sentences.right;
      assert.ok(apart, `the controls ${JSON.stringify(controls)} run over the words ${JSON.stringify(sentences)}`);
      const [room, line, words] = l.room;
      assert.ok(room >= 2 * line - 1, `the words' room is ${room} px, lines of ${line} px`);
      assert.equal(l.more, words > room + 1, 'the words say that there is more');
      const labels = await labelBoxes(page);
      for (const [name, b] of labels) {
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height, `${name} at ${JSON.stringify(b)}`);
      }
      assertApart(labels, '');
      if (width === 853) {
        const { violations } = await new AxeBuilder({ page }).analyze();
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'zoomed, with the diagram');
      }
      // Every control can be reached: inside the window, or in the controls'
      // own scrolling column.
      for (const id of ['toggle', 'map-show', 'zoom-in', 'doubling']) {
        const locator = page.locator('#' + id);
        if (!await locator.isVisible()) continue;
        await locator.scrollIntoViewIfNeeded();
        const b = await locator.boundingBox();
        assert.ok(b.y >= 0 && b.y + b.height <= height, `${id} cannot be reached: ${JSON.stringify(b)}`);
      }
      await assertClean(page, seen);
    });
  }

  // No label runs into another, in English, German's long words and
  // Arabic, on a projector and a phone with the diagram shown, zoomed too.
  for (const code of ['en', 'de', 'ar']) {
    for (const [width, height] of [[1024, 768], [390, 844]]) {
      test(`keeps its labels apart in ${code} at ${width} × ${height}`, async (t) => {
        const { page, seen } = await open(t, '#r=3.500&twin=1', { viewport: { width, height }, locale: code });
        await until(page, (c) => document.documentElement.lang === c, code);
        if (await page.locator('#map-show').isVisible()) await page.locator('#map-show').click();
        for (const fragment of ['#r=3.500&twin=1', '#r=3.500&twin=1&map=3.82,3.87,0.25,0.75']) {
          await page.evaluate((f) => { location.hash = f; }, fragment);
          await until(page, (f) => location.hash === f, fragment);
          await page.waitForTimeout(100);
          const labels = await labelBoxes(page);
          assert.ok(labels.length >= 10, `${labels.length} labels`);
          assertApart(labels, `${fragment}: `);
        }
        await assertClean(page, seen);
      });
    }
  }

  // r along the diagram's bottom edge at round values, under their columns:
  // 0 to 4 on the whole diagram, steps of 1, 2 or 5 times a power of ten on
  // a zoomed one. The title and the map's formula stand above the pictures.
  test('labels r at round values along the diagram', async (t) => {
    const { page, seen } = await open(t, '#r=3.500', { viewport: { width: 1280, height: 800 } });
    await assertShows(page, 1750, '', { exact: false });
    const ticks = () => page.evaluate(() => {
      const map = document.getElementById('map').getBoundingClientRect();
      return [...document.querySelectorAll('#map-ticks span')].map((span) => {
        const b = span.getBoundingClientRect();
        const mark = b.left + parseFloat(getComputedStyle(span).getPropertyValue('--mark'));
        return [span.textContent, (mark - map.left) / map.width];
      });
    });
    for (const [fragment, values, r1, r2] of [
      ['#r=3.500', ['0', '1', '2', '3', '4'], 0, 4],
      ['#r=3.500&map=3.82,3.87,0.25,0.75', ['3.82', '3.83', '3.84', '3.85', '3.86', '3.87'], 3.82, 3.87],
      ['#r=3.500&map=3.5,3.6,0,1', ['3.50', '3.52', '3.54', '3.56', '3.58', '3.60'], 3.5, 3.6],
    ]) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await until(page, (v) => [...document.querySelectorAll('#map-ticks span')].map((s) => s.textContent).join() === v,
        values.join(), { what: `the labels ${values}` });
      for (const [text, at] of await ticks()) {
        assert.ok(Math.abs(at - (Number(text) - r1) / (r2 - r1)) < 0.003, `${fragment}: ${text} at ${at}`);
      }
    }
    assert.equal(await page.locator('#heading').innerText(), 'Vantreel: the logistic map x ← r·x·(1 − x)');
    assert.ok(await page.locator('#formula').isVisible());
    assert.equal(await page.locator('#strip-name').innerText(), 'Lyapunov exponent λ');
    await assertClean(page, seen);
  });
});
