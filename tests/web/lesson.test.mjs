// A whole lesson in Chromium: three sweeps played, then the class steers it
// for a while: slider jumps and steps, pauses, lost graphics contexts and
// language switches. Afterwards the page holds no more memory, DOM nodes or
// listeners than after its first sweep (within 10 %), and still draws exact
// frames. The figures are printed as the test's diagnostics.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { serveSite, shownFrame } from './browser.mjs';
import { assertClean, assertReadoutNames, openPage, pausedFrame, until } from './page_session.mjs';

const slider = (page) => page.evaluate(() => Number(document.getElementById('slider').value));

// Plays until the sweep has wrapped from its last frame to its first `times`
// times: the page's clock is moved on a quarter of a second at a time, each
// frame of the sweep drawn as it comes due, rather than waited for.
async function sweeps(page, times) {
  let wraps = 0;
  let last = await slider(page);
  while (wraps < times) {
    await page.clock.runFor(250);
    const now = await slider(page);
    if (now < last) wraps += 1;
    last = now;
  }
}

// The JS heap, DOM nodes and event listeners after a full garbage collection.
async function counters(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const { nodes, jsEventListeners } = await cdp.send('Memory.getDOMCounters');
  return { heap: usedSize, nodes, listeners: jsEventListeners };
}

// What the class does, one action at a time; a tenth of a second of the
// page's clock passes after each, so that the frames it asks for are drawn.
const keys = ['PageUp', 'End', 'Home', 'ArrowRight', 'PageDown', 'ArrowLeft'];
const passes = (page) => page.clock.runFor(100);
async function move(page, n) {
  if (n % 2 === 0) {
    await page.focus('#slider');
    await page.keyboard.press(keys[(n / 2) % keys.length]);
  } else {
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press(n % 4 === 1 ? 'ArrowRight' : 'ArrowLeft');
  }
  await passes(page);
}
async function toggle(page) {
  await page.click('#toggle');
  await passes(page);
}
async function switchLanguage(page, code) {
  await page.selectOption('#language', code);
  await until(page, (c) => document.documentElement.lang === c, code);
  await passes(page);
}
// The frame shown, once there is one, or -1: the clock moves on meanwhile,
// for a start that waits on a timer.
async function frameShown(page) {
  let frame = -1;
  for (let tries = 0; tries < 100 && frame < 0; tries += 1) {
    await passes(page);
    frame = await shownFrame(page);
  }
  return frame;
}
// The context is given back only once the page has said it is lost, so
// that the message cannot come and go between two looks.
async function loseContext(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    globalThis.lessonContext = (canvas.getContext('webgl2') || canvas.getContext('webgl'))
      .getExtension('WEBGL_lose_context');
    globalThis.lessonContext.loseContext();
  });
  await until(page, () => !document.getElementById('message').hidden);
  await page.evaluate(() => globalThis.lessonContext.restoreContext());
  await until(page, () => document.getElementById('message').hidden);
  assert.ok(await frameShown(page) >= 0, 'no frame after a context came back');
}

test('a whole lesson leaves the page as lean as after its first sweep, still exact', { timeout: 900000 }, async (t) => {
  const site = await serveSite(process.env.VANTREEL_SITE);
  t.after(() => site.stop());
  // A screen where the orbit shows at its own size whatever the words' length,
  // so that its frames can be matched pixel for pixel in every language.
  const { context, page, seen } = await openPage(t, site.origin + '/',
    { viewport: { width: 1920, height: 1200 }, clock: true });
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  assert.ok(await frameShown(page) >= 0);

  // During the first sweep the class tries each action once, so that what
  // is measured after it already holds the code and the browser's caches
  // that a first use makes (compiled script, fonts of another script, the
  // words of each language it will speak, which the page keeps once
  // fetched); what the lesson adds beyond that is what it leaves behind.
  const languages = ['de', 'ar', 'ja', 'ru', 'hi', 'fr', 'zh-TW', 'fa', 'pl', 'en'];
  const started = Date.now();
  for (let n = 0; n < 4; n += 1) await move(page, n);
  await toggle(page);
  await toggle(page);
  await loseContext(page);
  for (const code of languages) await switchLanguage(page, code);
  await toggle(page);
  await sweeps(page, 1);
  const afterFirst = await counters(cdp);
  await sweeps(page, 2);
  const played = (Date.now() - started) / 1000;

  // The class steers: 200 jumps and steps, 50 pauses and plays, 5 lost
  // contexts and 10 language switches, interleaved.
  let toggles = 0;
  for (let n = 0; n < 200; n += 1) {
    await move(page, n);
    if (n % 4 === 3) {
      for (let i = 0; i < 2 && toggles < 50; i += 1, toggles += 1) await toggle(page);
    }
    if (n % 20 === 10) await switchLanguage(page, languages[(n - 10) / 20]);
    if (n % 40 === 20) await loseContext(page);
  }
  assert.equal(toggles, 50);
  const afterLesson = await counters(cdp);
  t.diagnostic(`played 3 sweeps in ${played.toFixed(0)} s`);
  t.diagnostic(`after the first sweep: ${JSON.stringify(afterFirst)}`);
  t.diagnostic(`after the lesson: ${JSON.stringify(afterLesson)}`);
  for (const what of ['heap', 'nodes', 'listeners']) {
    assert.ok(afterLesson[what] <= afterFirst[what] * 1.1,
      `${what}: ${afterFirst[what]} after the first sweep, ${afterLesson[what]} after the lesson`);
  }

  // The last frames are exact, paused and playing.
  if (await page.locator('#toggle').innerText() === 'Pause') await toggle(page);
  await assertReadoutNames(page, await pausedFrame(page));
  await toggle(page);
  const first = await frameShown(page);
  assert.ok(await shownFrame(page, first) >= first);
  await assertClean(page, seen);
});
