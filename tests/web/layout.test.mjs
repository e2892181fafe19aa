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

// What keeps a control from being reached, in the page: each control seen in
// `within` (a selector) that is not whole in the window must stand in a room
// (a box that scrolls) that says it holds more at its foot, by its class
// "more" (headless Chromium, like a phone, draws no scroll bar until one
// moves); scrolled into view as focus scrolls it, it is then whole in the
// window and in its room, above the room's fade, and nothing covers its
// middle. A room says "more" exactly while it is not scrolled to its end.
// Resolves to what is wrong, and to the number of controls seen.
const reachFaults = (page, within) => page.evaluate(async (within) => {
  const settled = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const seen = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const name = (e) => e.id || `${e.tagName.toLowerCase()} in ${e.closest('[id]').id}`;
  // The room a control scrolls in: the nearest box around it whose content
  // overflows it (beyond a box fixed to the window, only the window).
  const roomOf = (e) => {
    for (let box = e.parentElement; box; box = box.parentElement) {
      if (getComputedStyle(box).overflowY !== 'visible' && box.scrollHeight > box.clientHeight + 1) return box;
      if (getComputedStyle(box).position === 'fixed') return null;
    }
    return null;
  };
  const inside = (b, area) => b.left >= area.left - 0.5 && b.top >= area.top - 0.5 && b.right <= area.right + 0.5
    && b.bottom <= area.bottom + 0.5;
  const windowArea = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const areaOf = (room) => {
    const b = room.getBoundingClientRect();
    const [left, top] = [b.left + room.clientLeft, b.top + room.clientTop];
    return { left, top, right: left + room.clientWidth, bottom: top + room.clientHeight };
  };
  const faults = [];
  const rooms = new Set();
  // Every room seen says "more" while, and only while, it holds more below.
  const checkCues = (when) => {
    for (const room of rooms) {
      const below = room.scrollTop + room.clientHeight < room.scrollHeight - 1;
      if (room.classList.contains('more') !== below) {
        faults.push(`${name(room)} ${below ? 'holds more but does not say so' : 'says "more" at its end'} ${when}`);
      }
    }
  };
  const area = document.querySelector(within);
  const controls = [...area.querySelectorAll('button, select, input, summary')].filter(seen);
  for (const control of controls) {
    const room = roomOf(control);
    if (room) rooms.add(room);
  }
  // (and the rooms of words alone, such as the sentences or the keys)
  for (const box of [area, ...area.querySelectorAll('*')]) {
    if (seen(box) && /auto|scroll/.test(getComputedStyle(box).overflowY) && box.scrollHeight > box.clientHeight + 1) {
      rooms.add(box);
    }
  }
  for (const room of rooms) room.scrollTop = 0;
  await settled();
  checkCues('at its top');
  for (const control of controls) {
    const room = roomOf(control);
    for (const box of rooms) box.scrollTop = 0;
    await settled();
    const b = control.getBoundingClientRect();
    if (inside(b, windowArea) && (!room || inside(b, areaOf(room)))) continue;
    if (!room) {
      faults.push(`${name(control)} is cut off by the window, in no room that scrolls: ${JSON.stringify(b)}`);
      continue;
    }
    if (b.bottom > areaOf(room).bottom + 0.5 && !room.classList.contains('more')) {
      faults.push(`${name(control)} is below the foot of ${name(room)}, which does not say that it holds more`);
    }
    control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    await settled();
    checkCues(`once ${name(control)} is scrolled into view`);
    const a = control.getBoundingClientRect();
    const clear = areaOf(room);
    if (room.classList.contains('more')) clear.bottom -= parseFloat(getComputedStyle(room, '::after').height);
    const [x, y] = [(a.left + a.right) / 2, (a.top + a.bottom) / 2];
    const hit = document.elementFromPoint(x, y);
    if (!inside(a, windowArea) || !inside(a, clear)) {
      faults.push(`${name(control)} scrolled into view is not whole in the window and above the fade of ${name(room)}: `
        + `${JSON.stringify(a)} in ${JSON.stringify(clear)}`);
    } else if (!seen(control) || !(hit === control || control.contains(hit))) {
      faults.push(`${name(control)} scrolled into view is covered by ${hit && name(hit)}`);
    }
  }
  for (const room of rooms) room.scrollTop = room.scrollHeight;
  await settled();
  checkCues('at its end');
  for (const room of rooms) room.scrollTop = 0;
  await settled();
  return { faults, count: controls.length };
}, within);

// Every control of the page can be reached, and every control in each of
// its pop-ups, opened in turn from its summary scrolled into view.
async function assertReachable(page, what) {
  const { faults, count } = await reachFaults(page, '#main');
  assert.ok(count >= 15, `${what}: ${count} controls seen`);
  assert.deepEqual(faults, [], what);
  for (const id of await page.evaluate(() => [...document.querySelectorAll('details.popup')]
    .filter((d) => d.getClientRects().length).map((d) => d.id))) {
    const summary = page.locator(`#${id} summary`);
    await summary.scrollIntoViewIfNeeded();
    await summary.click();
    await until(page, (i) => document.querySelector(`#${i} .panel`).classList.contains('placed'), id);
    const panel = await reachFaults(page, `#${id} .panel`);
    assert.deepEqual(panel.faults, [], `${what}, ${id} open`);
    await page.keyboard.press('Escape');
    await until(page, (i) => !document.getElementById(i).open, id);
  }
}

// The words of each table heading seen in the pop-up `id` that a line
// break cuts in two (each word's pieces on more than one line), as
// "heading: word"; and how many headings were seen.
const brokenHeadings = (page, id) => page.evaluate((id) => {
  const words = new Intl.Segmenter(document.documentElement.lang, { granularity: 'word' });
  const broken = [];
  let count = 0;
  for (const cell of document.querySelectorAll(`#${id} th`)) {
    if (!cell.getClientRects().length) continue;
    count += 1;
    const texts = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    for (let text = texts.nextNode(); text; text = texts.nextNode()) {
      for (const { segment, index, isWordLike } of words.segment(text.data)) {
        if (!isWordLike) continue;
        const range = document.createRange();
        range.setStart(text, index);
        range.setEnd(text, index + segment.length);
        const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
        if (lines.size > 1) broken.push(`${cell.textContent}: ${segment}`);
      }
    }
  }
  return { broken, count };
}, id);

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
      // The cue follows the words once they are laid out: wait for it to agree.
      await until(page, () => {
        const room = document.getElementById('sentences');
        return room.classList.contains('more') === room.scrollHeight > room.clientHeight + 1;
      }, undefined, { what: 'the words say whether there is more' });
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
      // Every control can be reached: inside the window, or in a room that
      // shows that it scrolls (the controls' own column, a pop-up).
      await assertReachable(page, `${width} × ${height}`);
      await assertClean(page, seen);
    });
  }

  // No label runs into another, in English, German's long words and
  // Arabic, on a projector and a phone with the diagram shown, zoomed too:
  // as a box may frame it, tall and thin (the narrowest r, all of x), wide
  // and flat (all of r, the narrowest x), the narrowest at a corner, and 1e-10
  // wide around r∞, whose labels take 11 decimals.
  const framings = ['3.82,3.87,0.25,0.75', '3.83,3.830000000001,0,1', '0,4,0.4,0.400000000001',
    '3.999999999999,4,0.999999999999,1', '3.56994567182094,3.56994567192094,0.49,0.51'];
  for (const code of ['en', 'de', 'ar']) {
    for (const [width, height] of [[1024, 768], [390, 844]]) {
      test(`keeps its labels apart in ${code} at ${width} × ${height}`, async (t) => {
        const { page, seen } = await open(t, '#r=3.500&twin=1', { viewport: { width, height }, locale: code });
        await until(page, (c) => document.documentElement.lang === c, code);
        if (await page.locator('#map-show').isVisible()) await page.locator('#map-show').click();
        for (const fragment of ['#r=3.500&twin=1', ...framings.map((view) => `#r=3.500&twin=1&map=${view}`)]) {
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

  // On a phone held upright, the tables' headings (the diagram in words,
  // the doublings, the maps side by side, the windows) break only between words, in
  // English and in German's long words, and the tables keep to their panels.
  for (const code of ['en', 'de']) {
    test(`breaks no table heading inside a word in ${code} at 390 × 844`, async (t) => {
      const { page, seen } = await open(t, '#r=3.500', { viewport: { width: 390, height: 844 }, locale: code });
      await until(page, (c) => document.documentElement.lang === c && document.querySelector('#doubling-table tbody tr'), code);
      await page.locator('#map-show').click();
      for (const [id, headings] of [['map-words', 2], ['doubling', 6 + 5 + 4], ['windows', 5 + 4 + 2 * 22]]) {
        await page.locator(`#${id} summary`).click();
        await until(page, (i) => document.querySelector(`#${i} .panel`).classList.contains('placed')
          && [...document.querySelectorAll(`#${i} tbody`)].every((body) => body.rows.length), id);
        const { broken, count } = await brokenHeadings(page, id);
        assert.equal(count, headings, `${id}: the headings seen`);
        assert.deepEqual(broken, [], `${id}: headings broken inside a word`);
        const [inner, whole] = await page.evaluate((i) => {
          const panel = document.querySelector(`#${i} .panel`);
          return [panel.clientWidth, panel.scrollWidth];
        }, id);
        assert.ok(whole <= inner, `${id}: the tables take ${whole} px of a panel ${inner} px wide`);
        await page.keyboard.press('Escape');
      }
      await assertClean(page, seen);
    });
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
      // The common part written once, in the first label.
      ['#r=3.500&map=3.56994567182094,3.56994567192094,0.49,0.51', ['3.56994567184', '…86', '…88', '…90', '…92'],
        3.56994567182094, 3.56994567192094],
    ]) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await until(page, (v) => [...document.querySelectorAll('#map-ticks span')].map((s) => s.textContent).join() === v,
        values.join(), { what: `the labels ${values}` });
      const shown = await ticks();
      const common = shown[0][0].slice(0, shown[0][0].length - (shown.at(-1)[0].length - 1));
      for (const [text, at] of shown) {
        const value = Number(text.startsWith('…') ? common + text.slice(1) : text);
        assert.ok(Math.abs(at - (value - r1) / (r2 - r1)) < 0.003, `${fragment}: ${text} at ${at}`);
      }
    }
    assert.equal(await page.locator('#heading').innerText(), 'Vantreel: the logistic map x ← r·x·(1 − x)');
    assert.ok(await page.locator('#formula').isVisible());
    assert.equal(await page.locator('#strip-name').innerText(), 'Lyapunov exponent λ');
    await assertClean(page, seen);
  });
});
