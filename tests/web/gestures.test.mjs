// Presses, fingers and keys that do only what they say, in Chromium: two
// fingers that land one by one pan or pinch the diagram and never choose r;
// a press that closes a pop-up reaches nothing beneath it; the arrows on the
// whole diagram choose r; the buttons for the previous and next r on a touch
// screen; and the diagram's name, which follows its view and is told once.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  assertClean, assertShows, desktop, english, fill, openerOf, sharedSiteAndBrowser, until,
} from './page_session.mjs';

const shared = sharedSiteAndBrowser();
const open = openerOf(shared, { viewport: desktop });

// Touches sent through CDP, as a touch screen sends them: `fingers` lists the
// fingers down, each { x, y } in shares of the diagram's box.
async function touchScreen(page, context) {
  const cdp = await context.newCDPSession(page);
  const b = await page.locator('#map').boundingBox();
  const points = (fingers) => fingers.map(({ x, y }, id) => ({ x: b.x + x * b.width, y: b.y + y * b.height, id }));
  return (type, fingers) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points(fingers) });
}

describe('gestures and keys', () => {
  // The first finger alone would choose the r under it; once the second
  // lands, the gesture is a pan or a pinch and r is what it was before.
  // (the pan: a fifth of the width to the right, a tenth of r lower; the
  // pinch: twice as far apart, half the view around its middle)
  for (const [name, apart, view] of [
    ['pans', (i) => [0.3 + i * 0.005, 0.6 + i * 0.005], [1.9, 2.4, 0.25, 0.5]],
    ['pinches', (i) => [0.4 - i * 0.005, 0.6 + i * 0.005], [2.125, 2.375, 0.3125, 0.4375]],
  ]) {
    test(`${name} with two fingers that land one by one, leaving r as it was`, async (t) => {
      const { page, context, seen } = await open(t, '#r=2.464&map=2,2.5,0.25,0.5',
        { hasTouch: true, viewport: { width: 1024, height: 768 } });
      await assertShows(page, 1232, '', { exact: false });
      const touch = await touchScreen(page, context);
      const at = (i) => apart(i).map((x) => ({ x, y: 0.5 }));
      await touch('touchStart', at(0).slice(0, 1));
      await page.waitForTimeout(150);
      await touch('touchStart', at(0));
      for (let i = 1; i <= 40; i += 1) await touch('touchMove', at(i));
      await touch('touchEnd', []);
      await until(page, (v) => !location.hash.endsWith('map=2,2.5,0.25,0.5'), undefined, { what: 'the view moved' });
      const hash = await page.evaluate(() => location.hash);
      assert.match(hash, /^#r=2\.464&map=/);
      const shown = hash.split('map=')[1].split(',').map(Number);
      assert.ok(shown.every((v, i) => Math.abs(v - view[i]) < 1e-6), `the view ${shown}, not ${view}`);
      await assertShows(page, 1232, 'r as before the fingers', { exact: false });
      assert.equal(await page.locator('#toggle').innerText(), 'Play', 'still paused');
      await assertClean(page, seen);
    });
  }

  // A zoomed diagram on a touch screen says how to move it.
  test('hints at the two-finger pan on a zoomed diagram on a touch screen', async (t) => {
    const { page, seen } = await open(t, '#r=3.500', { hasTouch: true, viewport: { width: 1024, height: 768 } });
    await assertShows(page, 1750, '', { exact: false });
    assert.ok(await page.locator('#map-touch-hint').isHidden());
    await page.locator('#zoom-in').click();
    assert.ok(await page.locator('#map-touch-hint').isVisible());
    assert.equal(await page.locator('#map-touch-hint').innerText(), english['map-touch-hint']);
    await assertClean(page, seen);
  });

  // Keys open; a press on the diagram, on Play or on the slider closes them
  // and does nothing else.
  test('closes a pop-up with a press that reaches nothing beneath it', async (t) => {
    const { page, seen } = await open(t, '#r=3.500');
    await assertShows(page, 1750);
    for (const [target, across, down] of [['#map', 0.1, 0.1], ['#toggle', 0.5, 0.5], ['#zoom-in', 0.5, 0.5]]) {
      await page.locator('#keys summary').click();
      assert.ok(await page.locator('#keys').evaluate((d) => d.open));
      const b = await page.locator(target).boundingBox();
      await page.mouse.click(b.x + across * b.width, b.y + down * b.height);
      await until(page, () => !document.getElementById('keys').open, undefined, { what: `closed by ${target}` });
      await page.waitForTimeout(200);
      assert.equal(await page.evaluate(() => location.hash), '#r=3.500', `after a press on ${target}`);
      assert.equal(await page.locator('#toggle').innerText(), 'Play', `after a press on ${target}`);
    }
    await assertShows(page, 1750, 'r as before the presses');
    await assertClean(page, seen);
  });

  // The whole diagram has nowhere to move: its arrows choose r.
  test('chooses the previous or next r by the arrows on the whole diagram', async (t) => {
    const { page, seen } = await open(t, '#r=3.500');
    await assertShows(page, 1750);
    await page.locator('#map').focus();
    await page.keyboard.press('ArrowRight');
    await assertShows(page, 1751, 'ArrowRight');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await assertShows(page, 1749, 'ArrowLeft twice');
    assert.equal(await page.evaluate(() => location.hash), '#r=3.498');
    await assertClean(page, seen);
  });

  // A phone's slider moves 0.024 a pixel: buttons choose each r.
  test('offers the previous and next r as buttons on a touch screen only', async (t) => {
    const { page, seen } = await open(t, '#r=3.500', { hasTouch: true, viewport: { width: 390, height: 844 } });
    await assertShows(page, 1750, '', { exact: false });
    assert.equal(await page.locator('#step-on').getAttribute('aria-label'), english['step-on']);
    await page.locator('#step-on').tap();
    await assertShows(page, 1751, 'next r', { exact: false });
    await page.locator('#step-back').tap();
    await page.locator('#step-back').tap();
    await assertShows(page, 1749, 'previous r twice', { exact: false });
    await assertClean(page, seen);

    // In a right-to-left language too the previous r is on the left, like
    // the slider's lower rates.
    const arabic = await open(t, '#r=3.500', { hasTouch: true, viewport: { width: 390, height: 844 }, locale: 'ar' });
    await until(arabic.page, () => document.documentElement.dir === 'rtl', undefined, { what: 'Arabic' });
    const left = (id) => arabic.page.locator('#' + id).boundingBox().then((box) => box.x);
    assert.ok(await left('step-back') < await left('step-on'), 'the previous r left of the next');
    await arabic.page.locator('#step-back').tap();
    await assertShows(arabic.page, 1749, 'previous r in Arabic', { exact: false });
    await assertClean(arabic.page, arabic.seen);

    const desktop = await open(t, '#r=3.500');
    assert.ok(await desktop.page.locator('#step-on').isHidden(), 'no buttons for a mouse');
  });

  // Zoomed from the keys: the name gives the view's rates and values, and
  // screen readers hear it once; the whole diagram has its own name again.
  test('names the view shown, and tells it once when it changes', async (t) => {
    const { page, seen } = await open(t, '#r=3.500');
    await assertShows(page, 1750);
    const whole = fill(english['map-label'], { map: english['map-logistic'] });
    assert.equal(await page.locator('#map').getAttribute('aria-label'), whole);
    await page.locator('#map').focus();
    await page.keyboard.press('+');
    // Half as wide around r = 3.5, which stays where it was on the diagram.
    const zoomed = fill(english['map-label-zoomed'], { from: '1.750', to: '3.750', low: '0.250', high: '0.750',
      map: english['map-logistic'] });
    await until(page, (name) => document.getElementById('map').getAttribute('aria-label') === name, zoomed);
    await until(page, (name) => document.getElementById('map-status').textContent === name, zoomed,
      { what: 'told once the view rests' });
    assert.equal(await page.locator('#map-status').getAttribute('aria-live'), 'polite');
    await page.keyboard.press('0');
    await until(page, (name) => document.getElementById('map-status').textContent === name, whole);
    assert.equal(await page.locator('#map').getAttribute('aria-label'), whole);
    await assertClean(page, seen);
  });
});
