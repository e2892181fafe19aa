// Vantreel's page in Debian's headless Chromium with its software WebGL,
// served from loopback: what it shows is read back from the screen and
// matched against the C++ renderer's frames.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { framesBetween, launchChromium, serveSite, waitForFrame } from './browser.mjs';

let site;
before(async () => { site = await serveSite(process.env.VANTREEL_SITE); });
after(() => site.stop());

// Opens the page in a new browser and returns it with what the browser
// reported. `initScript` runs in the page before the page's own scripts.
async function openPage(t, { extraArgs = [], initScript, viewport = { width: 800, height: 900 }, deviceScaleFactor = 1 } = {}) {
  const browser = await launchChromium(extraArgs);
  t.after(() => browser.close());
  const page = await browser.newPage({ viewport, deviceScaleFactor });
  if (initScript) await page.addInitScript(initScript);
  const seen = { errors: [], badResponses: [] };
  page.on('console', (m) => { if (m.type() === 'error') seen.errors.push(m.text()); });
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('requestfailed', (r) => seen.badResponses.push(`${r.url()} failed`));
  page.on('response', (r) => { if (r.status() >= 400) seen.badResponses.push(`${r.url()} ${r.status()}`); });
  await page.goto(site.origin + '/');
  return { page, seen };
}

describe('the page', () => {
  test('shows the sweep frame by frame, exactly as the C++ renderer draws it', async (t) => {
    const { page, seen } = await openPage(t);
    assert.equal(await page.title(), 'Vantreel');
    const first = await waitForFrame(page);
    assert.ok(first >= 0, 'the canvas never showed a frame of the sweep');
    assert.deepEqual(
      await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]),
      [721, 720, 721, 720]);

    await page.waitForTimeout(300);
    const later = await waitForFrame(page, first);
    assert.ok(later >= 0, 'the canvas stopped showing frames of the sweep');
    const advanced = framesBetween(first, later);
    assert.ok(advanced > 0 && advanced < 200, `frames ${first} then ${later}`);

    assert.ok(await page.locator('#message').isHidden());
    assert.match(await page.locator('p').innerText(), /logistic map.*r sweeps from 0 to 4/);
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.badResponses, []);
  });

  // The canvas keeps its shape; it is drawn sharp wherever it is blown up
  // onto more device pixels than it has, smoothed where it is shrunk below them.
  const layouts = [
    { name: 'a desktop', width: 1280, scale: 1, shown: [721, 720], sharp: true },
    { name: 'a high-density laptop', width: 1280, scale: 2, shown: [721, 720], sharp: true },
    { name: 'a phone', width: 360, scale: 3, shown: [360, 359.5], sharp: true },
    { name: 'a small low-density screen', width: 360, scale: 1, shown: [360, 359.5], sharp: false },
  ];
  for (const l of layouts) {
    test(`fits ${l.name}`, async (t) => {
      const { page } = await openPage(t, { viewport: { width: l.width, height: 800 }, deviceScaleFactor: l.scale });
      const box = await page.locator('#canvas').boundingBox();
      assert.ok(Math.abs(box.width - l.shown[0]) < 0.5 && Math.abs(box.height - l.shown[1]) < 0.5,
        `shown at ${box.width} × ${box.height}`);
      assert.equal(await page.$eval('#canvas', (c) => getComputedStyle(c).imageRendering),
        l.sharp ? 'pixelated' : 'auto');
    });
  }

  // A browser that cannot run the program gets one line in place of the canvas.
  const failures = [
    { name: 'without WebGL', extraArgs: ['--disable-webgl', '--disable-3d-apis'],
      message: /^Error in CSDL::CreateRenderer : \S.*$/ },
    { name: 'without WebAssembly', initScript: () => { delete globalThis.WebAssembly; },
      message: /^Vantreel needs a browser with WebAssembly\.$/ },
  ];
  for (const f of failures) {
    test(`says why it cannot run ${f.name}`, async (t) => {
      const { page } = await openPage(t, f);
      const message = page.locator('#message');
      await message.waitFor({ state: 'visible', timeout: 20000 });
      assert.match(await message.innerText(), f.message);
      assert.ok(await page.locator('#canvas').isHidden());
    });
  }
});
