// The page as an instrument: the slider, the step keys, links to a frame,
// the saved picture, full screen, and the words that say what the orbit does.
// Frames are read back from the screen and matched against the C++
// renderer's; the words against the tests' own account of the orbit.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  captureCanvas, frameIndex, framesAllowed, framesBetween, programRateCsv, programRatePicture, readoutDigits, serveSite,
  shownFrame, sweepRates, untilPicture, waitForFrame,
} from './browser.mjs';
import { orbitSentence } from './orbit_words.mjs';
import { AxeBuilder, PNG } from './packages.mjs';
import {
  assertClean, assertReadoutNames, assertShows, desktop, openerOf, openPage, pausedFrame, savedFile, sharedSiteAndBrowser,
  until,
} from './page_session.mjs';

const last = 1999;
const shared = sharedSiteAndBrowser();

const open = openerOf(shared);
const text = (page, id) => page.locator('#' + id).innerText();
const sentenceFor = async (index) => orbitSentence((await sweepRates())[index]);

// Waits until the words say what the orbit does at frame `index`.
async function assertWords(page, index, what) {
  const expected = await sentenceFor(index);
  await page.waitForFunction((s) => document.getElementById('words').textContent === s, expected,
    { timeout: 10000 }).catch(() => {});
  assert.equal(await text(page, 'words'), expected, what);
}

describe('the slider', () => {
  test('moves by its keys to exactly the frames they name, paused', async (t) => {
    const { page, seen } = await open(t, '#r=3.570');
    await assertShows(page, 1785, 'the link');
    const slider = page.locator('#slider');
    await slider.focus();
    const keys = [
      ['Home', 0], ['ArrowRight', 1], ['ArrowUp', 2], ['PageUp', 52], ['ArrowDown', 51], ['ArrowLeft', 50],
      ['PageDown', 0], ['ArrowLeft', 0], ['End', last], ['ArrowUp', last], ['PageDown', last - 50],
    ];
    for (const [key, index] of keys) {
      await page.keyboard.press(key);
      await assertShows(page, index, `${key} to ${index}`);
      assert.equal(await slider.inputValue(), String(index), key);
      assert.equal(await slider.getAttribute('aria-valuetext'), `r = ${await readoutDigits(index)}`, key);
    }
    assert.equal(await page.locator('#toggle').innerText(), 'Play', "the slider's keys do not play");
    await assertClean(page, seen);
  });

  test('goes to the frame under a click at a quarter of its track', async (t) => {
    const { page } = await open(t, '#r=3.000');
    await assertShows(page, 1500);
    const box = await page.locator('#slider').boundingBox();
    // The thumb's centre runs from half a thumb (24 px) in from one end to the other.
    await page.mouse.click(box.x + 12 + (box.width - 24) / 4, box.y + box.height / 2);
    await page.waitForTimeout(300);
    const value = Number(await page.locator('#slider').inputValue());
    assert.ok(Math.abs(value - 500) <= 20, `clicked to ${value}`);
    await assertShows(page, value);
  });

  test('follows the sweep while it plays, and the sweep goes on from where it is set', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    const sliderAt = () => page.evaluate(() => Number(document.getElementById('slider').value));
    const since = Date.now();
    const a = await sliderAt();
    await page.waitForTimeout(500);
    const b = await sliderAt();
    const most = framesAllowed(since, Date.now());
    assert.ok(framesBetween(a, b) > 0 && framesBetween(a, b) <= most, `slider at ${a}, then ${b}`);

    // End while playing: the frames shown from then on are the last, then
    // the first ones, as the readout names each.
    await page.locator('#slider').focus();
    await page.evaluate(() => {
      const rate = document.getElementById('rate');
      globalThis.readouts = [];
      new MutationObserver(() => globalThis.readouts.push(rate.textContent))
        .observe(rate, { childList: true, characterData: true, subtree: true });
    });
    await page.keyboard.press('End');
    const expected = await Promise.all([last, 0, 1].map(async (i) => `r = ${await readoutDigits(i)}`));
    await until(page, (e) => globalThis.readouts.includes(e[0]) && globalThis.readouts.length
      >= globalThis.readouts.indexOf(e[0]) + e.length, expected, { what: `the readouts ${expected}` });
    const readouts = await page.evaluate(() => globalThis.readouts);
    const at = readouts.indexOf(expected[0]);
    assert.deepEqual(readouts.slice(at, at + expected.length), expected, `after End: ${readouts}`);
    assert.equal(await page.locator('#toggle').innerText(), 'Pause');
  });
});

describe('the step keys', () => {
  // From the page and from the focused Pause button, wrapping both ways; the
  // address names each frame without adding to the history.
  for (const focus of ['the page', 'the Pause button']) {
    test(`step back and on from ${focus}, wrapping at both ends`, async (t) => {
      const { page, seen } = await open(t);
      assert.ok(await waitForFrame(page) >= 0);
      if (focus === 'the Pause button') await page.locator('#toggle').focus();
      const history = await page.evaluate(() => history.length);
      await page.keyboard.press('ArrowRight');
      assert.equal(await page.locator('#toggle').innerText(), 'Play', 'a step pauses');
      // (Early in the sweep neighbouring frames look the same, so the readout
      // says which of them is shown.)
      await assertReadoutNames(page, await pausedFrame(page));
      // To the last frame by the slider, then over the ends.
      await page.locator('#slider').focus();
      await page.keyboard.press('End');
      if (focus === 'the Pause button') await page.locator('#toggle').focus();
      else await page.evaluate(() => document.activeElement.blur());
      for (const [key, index] of [['ArrowRight', 0], ['ArrowLeft', last], ['ArrowLeft', last - 1], ['ArrowRight', last]]) {
        await page.keyboard.press(key);
        await assertShows(page, index, `${key} to ${index}`);
        assert.equal(await page.evaluate(() => location.hash), `#r=${await readoutDigits(index)}`);
        await assertWords(page, index, `${key} to ${index}`);
      }
      assert.equal(await page.evaluate(() => history.length), history, 'steps added history entries');
      await page.locator('#toggle').click();
      await page.waitForFunction(() => location.hash === '');
      await assertClean(page, seen);
    });
  }
});

describe('links to a frame', () => {
  // Each fragment, good or bad, and the frame it opens paused (null: it is
  // ignored, and the sweep plays from the start as usual).
  const links = [
    ['#r=3.57', 1785], ['#r=3.570', 1785], ['#r=0', 0], ['#r=2', 1000],
    ['#r=3.83', 1915], ['#r=3.999', last], ['#r=0.001', 0],
    // Halfway between the readouts 3.570 and 3.572, and nearer frame 1785's rate (3.570055).
    ['#r=3.571', 1785], ['#r=3.57&map=bad', 1785], ['#zoom=2&r=3.57', 1785],
    ['#r=', null], ['#r=abc', null], ['#r=-1', null], ['#r=4.5', null], ['#r=1e400', null],
    ['#r=' + '3'.repeat(5000), null], ['#r=3.57x', null], ['#x=3.57', null],
  ];
  for (const [fragment, index] of links) {
    test(`${fragment.length > 20 ? fragment.slice(0, 12) + '…' : fragment} ${index === null ? 'is ignored' : `opens frame ${index}`}`, async (t) => {
      const opened = Date.now();
      const { page, seen } = await open(t, fragment);
      if (index === null) {
        const first = await waitForFrame(page);
        assert.ok(first >= 0 && first <= framesAllowed(opened, Date.now()), `started on frame ${first}`);
        assert.equal(await page.locator('#toggle').innerText(), 'Pause');
        assert.ok(await waitForFrame(page, first) >= 0, 'the sweep does not play');
      } else {
        await assertShows(page, index);
        assert.equal(await page.locator('#toggle').innerText(), 'Play');
        assert.equal(await page.evaluate(() => location.hash), `#r=${await readoutDigits(index)}`);
        await assertWords(page, index, fragment);
        await page.waitForTimeout(300);
        assert.equal(await shownFrame(page, index), index, 'the link did not stay paused');
      }
      await assertClean(page, seen);
    });
  }

  test('a fragment typed into the address goes there, and reduced motion starts on the link', async (t) => {
    const { page } = await open(t, '#r=2.500', { reducedMotion: 'reduce' });
    await assertShows(page, 1250);
    assert.ok(await page.locator('#hint').isHidden(), 'a link says nothing of reduced motion');
    await page.evaluate(() => { location.hash = '#r=3.2'; });
    await assertShows(page, 1600, 'hashchange');
    await assertWords(page, 1600, 'hashchange');
  });
});

// A rate with more than three decimals, typed or linked, is that rate itself,
// drawn in double precision: the program's own pixels and numbers at it.
// (On a screen with room for its digits beside the picture's whole canvas.)
describe('any rate', () => {
  const open = openerOf(shared, { viewport: desktop });
  const csvColumn = (csv, name) => {
    const [header, ...rows] = csv.trim().split('\r\n');
    const at = header.split(',').indexOf(name);
    return rows.map((row) => Number(row.split(',')[at]));
  };
  async function assertAtRate(page, rate, digits, what) {
    await until(page, (d) => document.getElementById('rate').textContent === `r = ${d}`, digits, { what });
    await untilPicture(() => captureCanvas(page), await programRatePicture(rate), 721, what);
    assert.equal(await page.evaluate(() => location.hash), `#r=${digits}`, what);
    assert.equal(await page.locator('#toggle').innerText(), 'Play', what);
  }

  for (const [fragment, rate, digits] of [
    ['#r=3.5699', 3.5699, '3.5699'], ['#r=3.0000', 3, '3.0000'], ['#r=4', 4, '4.0000'], ['#r=3.9995', 3.9995, '3.9995'],
  ]) {
    test(`${fragment} opens r = ${digits} itself`, async (t) => {
      const { page, seen } = await open(t, fragment);
      await assertAtRate(page, rate, digits, fragment);
      await assertClean(page, seen);
    });
  }

  test('typed into the field, goes there: the superstable 3-cycle comes back to ½, and a reload opens it again', async (t) => {
    const { page, seen } = await open(t, '#r=3.000');
    await assertShows(page, 1500);
    await page.fill('#rate-field', '3.8318740552');
    await page.press('#rate-field', 'Enter');
    await assertAtRate(page, 3.8318740552, '3.8318740552', 'typed');
    await until(page, () => /cycle of 3 values/.test(document.getElementById('words').textContent), null,
      { what: 'the words tell the 3-cycle' });
    const x = csvColumn(await programRateCsv(3.8318740552, 500, false), 'x');
    assert.ok(Math.abs(x[3] - 0.5) < 1e-9, `x3 = ${x[3]}`);
    const { name, bytes } = await savedFile(page, '#save-numbers');
    assert.equal(name, 'vantreel-r3.8318740552.csv');
    assert.equal(bytes.toString(), await programRateCsv(3.8318740552, 500, false));
    // ↑ moves the last digit typed; a rate that is none says so, and the rate stays.
    await page.press('#rate-field', 'ArrowUp');
    await assertAtRate(page, 3.8318740553, '3.8318740553', 'stepped up');
    await page.fill('#rate-field', '5');
    await page.press('#rate-field', 'Enter');
    await page.locator('#rate-field-error', { hasText: 'from 0 to 4' }).waitFor();
    assert.equal(await page.locator('#rate-field').getAttribute('aria-invalid'), 'true');
    assert.equal(await page.evaluate(() => location.hash), '#r=3.8318740553');
    await page.reload();
    await assertAtRate(page, 3.8318740553, '3.8318740553', 'reloaded');
    await assertClean(page, seen);
  });

  test('takes the language\'s decimal sign', async (t) => {
    const { page } = await open(t, '#r=3.000', { locale: 'de' });
    await page.locator('#rate', { hasText: 'r = 3,000' }).waitFor();
    await page.fill('#rate-field', '3,56994');
    await page.press('#rate-field', 'Enter');
    await until(page, () => location.hash === '#r=3.56994', null, { what: 'the address' });
    await untilPicture(() => captureCanvas(page), await programRatePicture(3.56994), 721, 'typed in German');
  });

  test('plays on from the frame above it, exactly', async (t) => {
    const { page } = await open(t, '#r=3.8318740552');
    await assertAtRate(page, 3.8318740552, '3.8318740552', 'linked');
    await page.locator('#toggle').click();
    const first = await waitForFrame(page);
    assert.ok(first >= 1916 || first < 100, `played on from frame ${first}`);
    assert.ok(await waitForFrame(page, first) >= 0, 'the sweep plays exact frames');
  });
});

describe('the saved picture', () => {
  async function saved(page) {
    const { name, bytes } = await savedFile(page, '#save');
    return { name, png: PNG.sync.read(bytes) };
  }

  test('is the frame shown, as a 721 × 720 PNG of opaque black and white, named for its rate', async (t) => {
    const { page, seen } = await open(t, '#r=3.830');
    await assertShows(page, 1915);
    const { name, png } = await saved(page);
    assert.equal(name, 'vantreel-r3.830.png');
    assert.deepEqual([png.width, png.height], [721, 720]);
    for (let i = 0; i < png.data.length; i += 4) {
      const [r, g, b, a] = png.data.subarray(i, i + 4);
      assert.ok(a === 255 && r === g && g === b && (r === 0 || r === 255), `pixel ${i / 4}: ${[r, g, b, a]}`);
    }
    assert.equal(await frameIndex(png.data, 1915), 1915);
    await assertClean(page, seen);
  });

  test('is the frame shown at the press while the sweep plays', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    const { name, png } = await saved(page);
    const digits = /^vantreel-r(\d\.\d{3})\.png$/.exec(name)?.[1];
    assert.ok(digits, name);
    const rates = await sweepRates();
    const named = rates.findIndex((r) => r.toFixed(3) === digits);
    assert.equal(await frameIndex(png.data, named), named, `${name} does not hold its frame`);
  });
});

describe('full screen', () => {
  test('shows the page full screen by the button and the F key, and leaves it', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    const button = page.locator('#fullscreen');
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement?.id === 'main');
    const label = (l) => page.waitForFunction((t) => document.getElementById('fullscreen').textContent === t, l,
      { timeout: 2000 });
    await label('Exit full screen');
    // The picture is as large as the screen allows beside its labels and
    // controls, and its shape is kept.
    const [width, height, screenWidth, screenHeight] = await page.evaluate(() => [
      document.getElementById('canvas').getBoundingClientRect().width,
      document.getElementById('canvas').getBoundingClientRect().height, innerWidth, innerHeight]);
    assert.ok(Math.max(width / screenWidth, height / screenHeight) > 0.85
      && Math.abs(width / height - 721 / 720) < 0.005, `${width} × ${height} on ${screenWidth} × ${screenHeight}`);
    await page.keyboard.press('f');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await label('Full screen');
    await page.keyboard.press('f');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement === null);
  });

  test('is offered in a frame that allows it, and only there', async (t) => {
    const course = mkdtempSync(join(tmpdir(), 'vantreel-course-'));
    t.after(() => rmSync(course, { recursive: true, force: true }));
    const frame = (allow) => `<iframe src="${shared.site.origin}/" title="Vantreel" width="640" height="480"${allow}></iframe>`;
    writeFileSync(join(course, 'index.html'), `<!doctype html><title>A course</title>
      ${frame(' allow="fullscreen"')}${frame('')}`);
    const coursePage = await serveSite(course);
    t.after(() => coursePage.stop());
    const { page } = await openPage(t, coursePage.origin + '/',
      { browser: shared.browser, viewport: { width: 1300, height: 600 } });
    const [allowed, refused] = [page.frameLocator('iframe >> nth=0'), page.frameLocator('iframe >> nth=1')];
    await allowed.locator('#toggle').waitFor();
    await refused.locator('#toggle').waitFor();
    assert.ok(await refused.locator('#fullscreen').isHidden());
    await allowed.locator('#fullscreen').click();
    const inner = page.frames().find((f) => f !== page.mainFrame() && f.name() === '' && f.url().startsWith(shared.site.origin));
    await inner.waitForFunction(() => document.fullscreenElement !== null);
  });
});

describe('the words', () => {
  // Frames reached by the slider, a step and a link each get their sentence.
  test('say what the orbit does at the frame reached by slider, step and link', async (t) => {
    const { page, seen } = await open(t, '#r=0');
    await assertWords(page, 0, 'frame 0');
    await page.locator('#slider').focus();
    for (const [key, index] of [['End', last], ['PageDown', last - 50], ['Home', 0]]) {
      await page.keyboard.press(key);
      await assertShows(page, index);
      await assertWords(page, index, key);
    }
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('ArrowLeft');
    await assertWords(page, last, 'a step');
    for (const [fragment, index] of [['#r=1', 500], ['#r=2.96', 1480], ['#r=3.2', 1600], ['#r=3.5', 1750],
      ['#r=3.55', 1775], ['#r=3.57', 1785], ['#r=3.7', 1850], ['#r=3.83', 1915], ['#r=3.998', last]]) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await assertShows(page, index, fragment);
      await assertWords(page, index, fragment);
    }
    await assertClean(page, seen);
  });

  // Judged by the page's own clock, so that a slow machine, which may leave
  // the slider at rest between two presses, is held to the same rule: the
  // words name a frame only once the slider has rested on it for 300 ms.
  test('follow a moving slider only once it rests', async (t) => {
    const { page } = await open(t, '#r=2.000');
    await assertWords(page, 1000, 'the link');
    await page.locator('#slider').focus();
    await page.evaluate(() => {
      globalThis.presses = [];
      globalThis.wordChanges = [];
      const words = document.getElementById('words');
      const content = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent');
      Object.defineProperty(words, 'textContent', {
        configurable: true,
        get() { return content.get.call(this); },
        set(value) {
          globalThis.wordChanges.push({ text: value, at: performance.now() });
          content.set.call(this, value);
        },
      });
      // When the page handles each key: before the slider's own listener,
      // in the capture phase. (Not the event's time stamp: a busy page
      // handles a key later than it was pressed, and can only judge the
      // rest by the keys it has handled.)
      window.addEventListener('keydown', () => globalThis.presses.push(performance.now()), { capture: true });
    });
    const frames = [];
    for (let i = 1; i <= 10; i += 1) {
      await page.keyboard.press('PageUp');
      frames.push(1000 + 50 * i);
      await page.waitForTimeout(60);
    }
    await assertWords(page, 1500, 'at rest');
    const { presses, wordChanges } = await page.evaluate(() => ({ presses, wordChanges }));
    assert.equal(presses.length, frames.length);
    const sentences = await Promise.all(frames.map(sentenceFor));
    // (Both clocks are coarsened to a tenth of a millisecond.)
    const rest = 300 - 0.2;
    for (const change of wordChanges) {
      const i = sentences.indexOf(change.text);
      assert.ok(i >= 0, `the words named a frame the slider did not rest on: ${change.text}`);
      const restedFor = (i + 1 < presses.length ? presses[i + 1] : Infinity) - presses[i];
      assert.ok(restedFor >= rest && change.at - presses[i] >= rest,
        `frame ${frames[i]}'s words came ${(change.at - presses[i]).toFixed(1)} ms after its press, ` +
        `and the slider rested on it ${restedFor.toFixed(1)} ms`);
    }
    assert.equal(wordChanges.at(-1)?.text, sentences.at(-1));
  });

  test('stay the same while the sweep plays, and are a polite live region', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    const playing = await text(page, 'words');
    assert.equal(playing, 'Pause to read what the orbit does.');
    for (let i = 0; i < 6; i += 1) {
      await page.waitForTimeout(500);
      assert.equal(await text(page, 'words'), playing);
    }
    await page.locator('#toggle').click();
    const paused = await pausedFrame(page);
    const readout = await text(page, 'rate');
    const named = (await sweepRates()).findIndex((r) => `r = ${r.toFixed(3)}` === readout);
    assert.equal(await shownFrame(page, named), named, `paused on ${paused}`);
    await assertWords(page, named, 'after a pause');

    // Chromium's accessibility tree: a polite live region whose text is the sentence.
    const sentence = await sentenceFor(named);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const region = nodes.find((n) => n.properties?.some((p) => p.name === 'live' && p.value.value === 'polite')
      && n.childIds?.some((id) => byId.get(id)?.name?.value === sentence));
    assert.ok(region, 'no polite live region holds the sentence');
    const { violations } = await new AxeBuilder({ page }).analyze();
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), []);
  });

  test('start on frame 0 under reduced motion', async (t) => {
    const { page } = await open(t, '', { reducedMotion: 'reduce' });
    await assertShows(page, 0);
    await assertWords(page, 0, 'reduced motion');
    assert.equal(await text(page, 'words'),
      'At r = 0.000 the population dies out: x falls to 0, and is 0.000 after 72 steps. λ = −∞: nearby starts meet at once.');
  });
});

test('has no accessibility violations with the slider focused, or with the keys shown', async (t) => {
  const { page } = await open(t);
  assert.ok(await waitForFrame(page) >= 0);
  await page.locator('#slider').focus();
  let { violations } = await new AxeBuilder({ page }).analyze();
  assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'slider focused');
  await page.locator('#keys summary').click();
  assert.match(await text(page, 'keys'), /Space or K[\s\S]*←[\s\S]*Page Up[\s\S]*F: full screen/);
  ({ violations } = await new AxeBuilder({ page }).analyze());
  assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], 'keys shown');
});
