// What the page's test files share: a page opened in a new browser with what
// the browser reports, and checks on it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { after, before } from 'node:test';

import {
  captureCanvas, frameIndex, frameNamed, framesAllowed, framesBetween, launchChromium, readoutDigits, serveSite,
  shownFrame,
} from './browser.mjs';

// For a test file whose tests share one served site and one browser: the
// object that holds both, `site` and `browser`, once the file's tests start.
export function sharedSiteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await serveSite(process.env.VANTREEL_SITE);
    shared.browser = await launchChromium();
  });
  after(async () => {
    await shared.browser.close();
    await shared.site.stop();
  });
  return shared;
}

// The page's English words, as written in its source (the page carries
// them inside itself, so the built site has no file of them).
export const english = JSON.parse(readFileSync(new URL('../../web/site/words/en.json', import.meta.url)));

// A text of the words with its placeholders ({map}) filled from `values`;
// one not among them stays as it is.
export const fill = (text, values) => text.replace(/\{([a-z]+)\}/g, (whole, name) => values[name] ?? whole);

// Where the canvas and the diagram show at their own sizes, so that the frames
// shown can be matched exactly.
export const desktop = { width: 1920, height: 1200 };

// A file's way to open the page at `fragment` ("#r=3.570") in its shared
// browser, with the file's own `defaults` beneath each call's options.
export const openerOf = (shared, defaults = {}) => (t, fragment = '', options = {}) =>
  openPage(t, shared.site.origin + '/' + fragment, { browser: shared.browser, ...defaults, ...options });

// Records what the page's content policy refused, before the page's own
// scripts run.
function watchPolicy() {
  globalThis.vantreelViolations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    globalThis.vantreelViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
  });
}

// Opens `url` in a new browser (or in `browser`, when given) and returns the
// page with what the browser reported. `initScript` runs in the page before
// the page's own scripts.
export async function openPage(t, url, {
  browser: shared, extraArgs = [], initScript, viewport = { width: 800, height: 1024 }, deviceScaleFactor = 1,
  reducedMotion = 'no-preference', locale = 'en-US', hasTouch = false, clock = false,
} = {}) {
  const browser = shared ?? await launchChromium(extraArgs);
  if (!shared) t.after(() => browser.close());
  const context = await browser.newContext({ viewport, deviceScaleFactor, reducedMotion, locale, hasTouch });
  if (shared) t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(watchPolicy);
  if (initScript) await page.addInitScript(initScript);
  // A clock that moves only as the test advances it, for cases that would
  // otherwise wait for the sweep to play in real time.
  if (clock) await page.clock.install();
  const seen = { errors: [], badResponses: [] };
  page.on('console', (m) => { if (m.type() === 'error') seen.errors.push(m.text()); });
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('requestfailed', (r) => seen.badResponses.push(`${r.url()} failed`));
  page.on('response', (r) => { if (r.status() >= 400) seen.badResponses.push(`${r.url()} ${r.status()}`); });
  await page.goto(url);
  return { browser, context, page, seen };
}

// Clicks the control `selector` and resolves to the file that the page saves:
// its name and its bytes.
export async function savedFile(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator(selector).click()]);
  return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
}

// No errors, no failed requests and nothing refused by the content policy.
export async function assertClean(page, seen) {
  assert.deepEqual(await page.evaluate(() => globalThis.vantreelViolations), []);
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.badResponses, []);
}

// How long a wait may last before it counts as a hang: far beyond what any
// step takes, on a quiet machine or on one as busy as CI's.
const hangMs = 20000;

// Waits until `predicate(arg)`, run in the page, resolves to true; `what`
// names it in a failure. `page` is any driver's page with evaluate(fn, arg).
export async function until(page, predicate, arg, { what = String(predicate), timeoutMs = hangMs } = {}) {
  const deadline = Date.now() + timeoutMs;
  while (!(await page.evaluate(predicate, arg))) {
    assert.ok(Date.now() < deadline, `still not so after ${timeoutMs} ms: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Checks that the sweep plays on from frame `from`, which was shown at time
// `since` (Date.now()) or later: the next frame read back is a later one, and
// no further on than the frame loop could have gone by the time it was read.
// Frames next to each other at low rates can look the same, so the picture
// is matched from `from` on, and from the sweep's start once it has wrapped.
export async function assertPlaysOn(page, from, since, what = 'playing') {
  const deadline = Date.now() + hangMs;
  let next;
  for (;;) {
    const rgba = await captureCanvas(page);
    next = await frameIndex(rgba, Math.max(from, 0));
    if (next < 0 && from > 0) next = await frameIndex(rgba, 0);
    if (next >= 0 && next !== from) break;
    assert.ok(Date.now() < deadline, `${what}: no frame of the sweep besides ${from} within 20 s (last ${next})`);
    await page.waitForTimeout(50);
  }
  const most = framesAllowed(since, Date.now());
  assert.ok(framesBetween(from, next) <= most, `${what}: from frame ${from} to ${next}, more than ${most} frames on`);
  return next;
}

// The frame shown once the page has settled on it, read back twice to be sure
// it has stopped.
export async function pausedFrame(page) {
  await page.waitForTimeout(100);
  const frame = await shownFrame(page);
  assert.equal(await shownFrame(page), frame);
  return frame;
}

// The readout names the rate of the frame on the canvas: the frame whose
// rate it names is the one shown (frames next to each other at low rates can
// look the same, so the picture is matched from that frame on).
export async function assertReadoutNames(page, firstMatch) {
  const readout = await page.locator('#rate').innerText();
  const named = await frameNamed(readout);
  assert.ok(named >= firstMatch, `${readout} names frame ${named}, but frame ${firstMatch} is shown`);
  assert.equal(await shownFrame(page, named), named, `${readout} is not the frame shown`);
}

// Waits until the page names frame `index` and checks that the canvas shows
// exactly that frame. `readout` is the readout expected in the page's
// language (English's by default); `exact: false` leaves out the frame's
// read-back, for a canvas not shown at its own size.
export async function assertShows(page, index, what = '', { readout, exact = true } = {}) {
  const expected = readout ?? `r = ${await readoutDigits(index)}`;
  await page.waitForFunction((text) => document.getElementById('rate').textContent === text, expected,
    { timeout: hangMs }).catch(() => {});
  assert.equal(await page.locator('#rate').innerText(), expected, what);
  if (exact) assert.equal(await shownFrame(page, index), index, `${what}: the canvas does not show frame ${index}`);
}
