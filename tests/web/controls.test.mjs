// The controls as a newcomer meets them, in Chromium: pop-ups that open
// inside the window and close on Esc or a press outside, controls that stay
// put when the page pauses or plays, the page's keys from the sliders and the
// choices, Sound's pressed state on screen, a key of the colours, and the
// diagram's labels inside the window and large enough to read.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { AxeBuilder } from './packages.mjs';
import { assertClean, english, fill, openerOf, sharedSiteAndBrowser, until } from './page_session.mjs';

const shared = sharedSiteAndBrowser();
const open = openerOf(shared);
const rect = (page, selector) => page.locator(selector).evaluate((e) => e.getBoundingClientRect().toJSON());
const scrolls = (page) => page.evaluate(() => {
  const root = document.scrollingElement;
  return root.scrollWidth > innerWidth || root.scrollHeight > innerHeight;
});

// Opens pop-up `id`, showing the diagram first where it stands in place of
// the orbit, and returns its box once placed.
async function openPopup(page, id) {
  if (await page.locator(`#${id}`).isHidden()) await page.locator('#map-show').click();
  await page.locator(`#${id} summary`).click();
  await until(page, (i) => document.querySelector(`#${i} .panel`).classList.contains('placed'), id);
  return rect(page, `#${id} .panel`);
}
const isOpen = (page, id) => page.locator(`#${id}`).evaluate((details) => details.open);

describe('the pop-ups', () => {
  const sizes = [[390, 844], [820, 1180], [1180, 820], [1280, 800], [1024, 768], [1366, 768]];
  for (const [width, height] of sizes) {
    test(`open inside ${width} × ${height}, in English and Arabic, and close on Esc or a press outside`, async (t) => {
      for (const locale of ['en', 'ar']) {
        const { page, seen } = await open(t, '#r=3.570&twin=1', { viewport: { width, height }, locale });
        await until(page, (code) => document.documentElement.lang === code, locale);
        for (const id of ['keys', 'map-words', 'doubling', 'windows']) {
          const box = await openPopup(page, id);
          const what = `${id} in ${locale} at ${JSON.stringify(box)}`;
          assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height, what);
          assert.ok(box.width > 100 && box.height > 40, what);
          assert.equal(await scrolls(page), false, `${what}: the page scrolls`);

          await page.keyboard.press('Escape');
          assert.equal(await isOpen(page, id), false, `${what}: Esc`);
          assert.equal(await page.evaluate(() => document.activeElement.parentElement.id), id, `${what}: focus`);

          await openPopup(page, id);
          const words = await rect(page, '#words');
          await page.mouse.click(words.left + 4, words.top + 4);
          assert.equal(await isOpen(page, id), false, `${what}: a press outside`);
        }
        await assertClean(page, seen);
      }
    });
  }

  test('are one at a time, and have no accessibility violations open', async (t) => {
    const { page, seen } = await open(t, '#r=3.570', { viewport: { width: 1920, height: 1200 } });
    await until(page, () => document.querySelector('#doubling-table tbody tr') !== null);
    for (const id of ['keys', 'map-words', 'doubling', 'windows']) {
      await openPopup(page, id);
      const others = await page.locator('details.popup[open]').evaluateAll((all) => all.map((d) => d.id));
      assert.deepEqual(others, [id]);
      const { violations } = await new AxeBuilder({ page }).analyze();
      assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], `${id} open`);
    }
    await assertClean(page, seen);
  });
});

// Every control's box, by id or by its name for those without one.
const controlBoxes = (page) => page.evaluate(() => Object.fromEntries(
  Array.from(document.querySelectorAll('button, input, select, summary, #map, #strip'))
    .filter((e) => e.getClientRects().length > 0)
    .map((e, i) => [e.id || `${e.tagName}${i}`, e.getBoundingClientRect().toJSON()])));

describe('the controls', () => {
  // The ten sizes the page fits without scrolling.
  const sizes = [[1366, 657], [1280, 720], [1920, 1080], [1280, 800], [844, 390], [390, 844], [360, 800], [360, 640],
    [480, 400], [1024, 768]];
  for (const [width, height] of sizes) {
    test(`stay put at ${width} × ${height} when the page plays and pauses again`, async (t) => {
      // Paused with the twin, the words are at their longest.
      const { page, seen } = await open(t, '#r=3.870&twin=1', { viewport: { width, height } });
      await until(page, () => document.getElementById('words').textContent.includes('0.1'));
      const paused = await controlBoxes(page);
      await page.locator('#toggle').click();
      await until(page, (text) => document.getElementById('words').textContent === text, english['orbit-playing']);
      const playing = await controlBoxes(page);
      await page.locator('#toggle').click();
      await until(page, (text) => document.getElementById('words').textContent !== text, english['orbit-playing']);
      const again = await controlBoxes(page);
      for (const [name, boxes] of [['playing', playing], ['paused again', again]]) {
        assert.deepEqual(Object.keys(boxes), Object.keys(paused), name);
        for (const [id, box] of Object.entries(boxes)) {
          const was = paused[id];
          const moved = Math.max(...['x', 'y', 'width', 'height'].map((k) => Math.abs(box[k] - was[k])));
          assert.ok(moved <= 1, `${id} ${name}: ${JSON.stringify(was)} became ${JSON.stringify(box)}`);
        }
      }
      await assertClean(page, seen);
    });
  }

  test('take the page\'s keys from the sliders and the choice of picture, each keeping its own', async (t) => {
    const { page, seen } = await open(t, '#r=2.000', { viewport: { width: 1920, height: 1200 } });
    const label = () => page.locator('#toggle').innerText();
    const view = () => page.locator('#view-kind').inputValue();
    const frame = () => page.locator('#slider').inputValue();
    await until(page, () => document.getElementById('rate').textContent === 'r = 2.000');

    await page.locator('#slider').focus();
    await page.keyboard.press(' ');
    assert.equal(await label(), 'Pause', 'Space on the rate slider plays');
    await page.keyboard.press(' ');
    assert.equal(await label(), 'Play', 'Space on the rate slider pauses');
    // Its own keys still move it: Home to the first r, then the next.
    await page.keyboard.press('Home');
    await until(page, () => document.getElementById('rate').textContent === 'r = 0.000');
    await page.keyboard.press('ArrowRight');
    await until(page, () => document.getElementById('rate').textContent === 'r = 0.002');
    await page.keyboard.press('v');
    assert.equal(await view(), 'cobweb', 'V on the rate slider');
    await page.keyboard.press('m');
    assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true', 'M on the rate slider');
    await page.keyboard.press('m');

    // The frame shown once a pause has settled on it.
    const settled = async () => {
      let shown;
      await until(page, () => document.getElementById('toggle').textContent === 'Play');
      do {
        shown = await frame();
        await page.waitForTimeout(100);
      } while (shown !== await frame());
      return shown;
    };

    await page.locator('#start').focus();
    await page.keyboard.press('k');
    assert.equal(await label(), 'Pause', 'K on the start slider');
    await page.keyboard.press('k');
    await page.keyboard.press('v');
    assert.equal(await view(), 'orbit', 'V on the start slider');
    let paused = await settled();
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.locator('#start').inputValue(), '501', 'the start slider keeps its arrows');
    assert.equal(await frame(), paused);

    // The menu of pictures keeps its arrows, as every menu does.
    await page.locator('#view-kind').focus();
    await page.keyboard.press('ArrowDown');
    assert.equal(await view(), 'cobweb', 'the menu of pictures keeps its arrows');
    assert.equal(await frame(), paused);

    // Where the control has no use for them, the arrows go to the previous or next r.
    await page.locator('#save').focus();
    await page.keyboard.press('ArrowRight');
    await until(page, (f) => document.getElementById('slider').value === f, String((Number(paused) + 1) % 2000));
    await assertClean(page, seen);
  });

  // The button's own pixels, with focus elsewhere.
  const looks = async (page) => (await page.locator('#sound').screenshot()).toString('base64');
  for (const forcedColors of ['none', 'active']) {
    test(`show Sound on and off differently with focus elsewhere, forced colours ${forcedColors}`, async (t) => {
      const { page, seen } = await open(t, '#r=3.570', { viewport: { width: 1920, height: 1200 } });
      await page.emulateMedia({ forcedColors });
      await until(page, () => document.getElementById('rate').textContent === 'r = 3.570');
      const off = await looks(page);
      await page.locator('#sound').click();
      assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true');
      await page.locator('#save').focus();
      const on = await looks(page);
      assert.notEqual(on, off, 'Sound on looks like Sound off');
      if (forcedColors === 'active') {
        // Not by colour alone: the label is underlined while it is on.
        const underline = () => page.locator('#sound').evaluate((e) => getComputedStyle(e).textDecorationLine);
        assert.equal(await underline(), 'underline');
        await page.locator('#sound').click();
        assert.equal(await underline(), 'none');
      }
      await assertClean(page, seen);
    });
  }
});

describe('the key of colours and the diagram\'s labels', () => {
  test('name the twin only while it is shown, and leave screen readers to the pictures\' names', async (t) => {
    const { page, seen } = await open(t, '#r=3.570', { viewport: { width: 1920, height: 1200 } });
    await until(page, () => document.getElementById('rate').textContent === 'r = 3.570');
    assert.equal(await page.locator('#key-twin').isHidden(), true);
    assert.deepEqual(await page.locator('.legend').evaluateAll((all) => all.map((e) => e.getAttribute('aria-hidden'))),
      ['true', 'true']);
    await page.locator('#twin').check();
    assert.equal(await page.locator('#key-twin').isVisible(), true);
    assert.equal(await page.locator('#key-twin').innerText(), fill(english['legend-twin'], { offset: '0.001' }));
    for (const [id, key] of [['canvas', 'canvas-label'], ['map', 'map-label'], ['strip', 'strip-label']]) {
      assert.equal(await page.locator(`#${id}`).getAttribute('aria-label'), english[key].replace('{map}', english['map-logistic']));
    }
    await assertClean(page, seen);
  });

  // Zoomed views whose labels are long, the last as long as a view can make them.
  const views = ['3.5,3.6,0.3,0.9', '3.5,3.6,0.45,0.9', '3.5,3.50007,0.123456,0.123472'];
  for (const [width, height] of [[1366, 768], [1280, 800], [1024, 768]]) {
    test(`keep the zoomed diagram's labels inside ${width} × ${height}, at 14 px or more`, async (t) => {
      const { page, seen } = await open(t, '#r=3.570', { viewport: { width, height } });
      await until(page, () => document.getElementById('rate').textContent === 'r = 3.570');
      for (const view of views) {
        await page.evaluate((v) => { location.hash = `#r=3.570&map=${v}`; }, view);
        await until(page, (v) => location.hash.endsWith(v), view);
        const labels = await page.locator('#map-plot .axis').evaluateAll((all) => all.map((e) => ({
          id: e.id, text: e.textContent, box: e.getBoundingClientRect().toJSON(), size: parseFloat(getComputedStyle(e).fontSize),
        })));
        for (const { text, box, size } of labels) {
          assert.ok(box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= height,
            `${view}: "${text}" at ${JSON.stringify(box)}`);
          assert.ok(size >= 14, `${view}: "${text}" is ${size} px`);
        }
        const bottom = labels.find((l) => l.id === 'map-bottom');
        const stripTop = labels.find((l) => l.id === 'strip-top');
        assert.ok(bottom.box.bottom <= stripTop.box.top, `${view}: "${bottom.text}" touches "λ = 1"`);
        assert.equal(await scrolls(page), false, `${view}: the page scrolls`);
      }
      await assertClean(page, seen);
    });
  }
});
