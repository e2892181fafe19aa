// Vantreel's page in Debian's headless Chromium with its software WebGL,
// served from loopback: what it shows is read back from the screen and
// matched against the C++ renderer's frames.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { describe, test } from 'node:test';

import {
  launchChromiumProfile, serveSite, setVisibility, shownFrame, waitForFrame, waitForServiceWorker,
} from './browser.mjs';
import { AxeBuilder, PNG } from './packages.mjs';
import {
  assertClean, assertPlaysOn, assertReadoutNames, openPage, pausedFrame, sharedSiteAndBrowser, until,
} from './page_session.mjs';

const siteDir = process.env.VANTREEL_SITE;
const shared = sharedSiteAndBrowser();

// Opens the page (or `url`) in a fresh context of the file's browser, or in a
// new browser of its own when it needs other command-line switches.
const open = (t, options = {}) => openPage(t, options.url ?? shared.site.origin + '/',
  { ...options, browser: options.extraArgs ? undefined : shared.browser });

const toggle = (page) => page.locator('#toggle');

describe('the page', () => {
  test('shows the sweep frame by frame, exactly as the C++ renderer draws it', async (t) => {
    const { page, seen } = await open(t);
    assert.equal(await page.title(), 'Vantreel: the logistic map');
    const since = Date.now();
    const first = await waitForFrame(page);
    assert.ok(first >= 0, 'the canvas never showed a frame of the sweep');
    assert.deepEqual(
      await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]),
      [721, 720, 721, 720]);

    await page.waitForTimeout(300);
    await assertPlaysOn(page, first, since);

    assert.ok(await page.locator('#message').isHidden());
    assert.match(await page.locator('#caption').innerText(), /Logistic map.*r sweeps from 0 to 4/);
    await assertClean(page, seen);
  });

  // Every screen gets the canvas, the controls, the words and the caption
  // without scrolling; the canvas keeps its shape, is never blown up past one CSS
  // pixel per canvas pixel, and is drawn sharp wherever it lands on more
  // device pixels than it has, smoothed where it is shrunk below them. Wide
  // screens share their width with the map.
  const screens = [
    { name: 'a 1366 × 768 laptop', width: 1366, height: 657, scale: 1, atLeast: 390 },
    { name: 'a 1280 × 720 laptop', width: 1280, height: 720, scale: 1, atLeast: 360 },
    { name: 'a full-HD desktop', width: 1920, height: 1080, scale: 1, atLeast: 400 },
    { name: 'a high-density laptop', width: 1280, height: 800, scale: 2, atLeast: 400 },
    { name: 'a phone on its side', width: 844, height: 390, scale: 3, atLeast: 270 },
    { name: 'a phone upright', width: 390, height: 844, scale: 3, atLeast: 330 },
    { name: 'a narrow phone', width: 360, height: 800, scale: 3, atLeast: 300 },
    { name: 'a small low-density screen', width: 360, height: 640, scale: 1, atLeast: 260 },
    { name: 'a frame in a course page', width: 480, height: 400, scale: 1, atLeast: 180 },
    { name: 'a projector', width: 1024, height: 768, scale: 1, atLeast: 360 },
  ];
  const parts = ['canvas', 'axis-top', 'axis-bottom', 'axis-first', 'axis-last', 'toggle', 'slider', 'rate', 'save',
    'fullscreen', 'language', 'keys', 'map-show', 'map', 'strip', 'map-ticks', 'map-axis-name', 'map-top', 'map-bottom',
    'strip-top', 'strip-zero', 'strip-bottom', 'zoom-in',
    'zoom-out', 'zoom-whole', 'map-save', 'map-words', 'sentences', 'caption'];
  for (const s of screens) {
    test(`fits ${s.name} (${s.width} × ${s.height})`, async (t) => {
      const { page } = await open(t, {
        viewport: { width: s.width, height: s.height }, deviceScaleFactor: s.scale });
      await page.waitForFunction(() => document.getElementById('rate').textContent !== 'r = 0.000');
      const l = await page.evaluate((parts) => {
        const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        const root = document.scrollingElement;
        return {
          scroll: [root.scrollWidth, root.scrollHeight], view: [innerWidth, innerHeight],
          ...Object.fromEntries(parts.map((id) => [id, box(id)])),
          rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
        };
      }, parts);
      assert.ok(l.scroll[0] <= l.view[0] && l.scroll[1] <= l.view[1], `scrolls: ${l.scroll} in ${l.view}`);
      for (const part of parts) {
        const b = l[part];
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= s.width && b.bottom <= s.height,
          `${part} at ${JSON.stringify(b)} is not inside ${s.width} × ${s.height}`);
      }
      const { width, height } = l.canvas;
      assert.ok(Math.abs(width / height - 721 / 720) < 0.005, `canvas ${width} × ${height}`);
      assert.ok(width <= 721 && width >= s.atLeast, `canvas ${width} wide`);
      assert.equal(l.rendering, width * s.scale >= 721 ? 'pixelated' : 'auto');
    });
  }

  // A course page on another origin shows the page in a frame, with the
  // snippet the read-me gives.
  test('fits a 480 × 400 frame in a course page, with its controls', async (t) => {
    const course = mkdtempSync(join(tmpdir(), 'vantreel-course-'));
    t.after(() => rmSync(course, { recursive: true, force: true }));
    writeFileSync(join(course, 'index.html'), `<!doctype html><title>A course</title>
      <iframe src="${shared.site.origin}/" title="Vantreel: the logistic map, animated" width="480" height="400"
              style="border: 0"></iframe>`);
    const coursePage = await serveSite(course);
    t.after(() => coursePage.stop());
    const { page } = await open(t, { url: coursePage.origin + '/' });
    const frame = page.frameLocator('iframe');
    await frame.locator('#toggle').waitFor();
    const view = await page.locator('iframe').boundingBox();
    for (const part of ['#canvas', '#toggle', '#slider', '#rate', '#save', '#language', '#keys', '#sentences', '#caption']) {
      const b = await frame.locator(part).boundingBox();
      assert.ok(b.x >= view.x && b.y >= view.y && b.x + b.width <= view.x + 480 && b.y + b.height <= view.y + 400,
        `${part} at ${JSON.stringify(b)} is not inside the frame`);
    }
    assert.ok((await frame.locator('#canvas').boundingBox()).width >= 180);
    await frame.locator('#toggle').click();
    assert.equal(await frame.locator('#toggle').innerText(), 'Play');
  });

  // Each way of pausing holds the frame loop in its sleep: the canvas keeps
  // its frame, the readout names that frame's rate, and playing goes on
  // with the frames after it.
  const pauses = [
    { name: 'the button', press: (page) => toggle(page).click() },
    { name: 'Space', press: (page) => page.keyboard.press('Space') },
    { name: 'K', press: (page) => page.keyboard.press('k') },
    { name: 'Space on the focused button, once',
      press: async (page) => { await toggle(page).focus(); await page.keyboard.press('Space'); } },
    { name: 'a click on the canvas', press: (page) => page.locator('#canvas').click() },
  ];
  for (const p of pauses) {
    test(`pauses and plays with ${p.name}`, async (t) => {
      const { page, seen } = await open(t);
      assert.ok(await waitForFrame(page) >= 0);
      assert.equal(await toggle(page).innerText(), 'Pause');
      await p.press(page);
      assert.equal(await toggle(page).innerText(), 'Play');
      assert.equal(await toggle(page).getAttribute('aria-label'), null, 'the visible label is the name');
      const paused = await pausedFrame(page);
      assert.ok(paused >= 0);
      await assertReadoutNames(page, paused);

      const played = Date.now();
      await p.press(page);
      assert.equal(await toggle(page).innerText(), 'Pause');
      await assertPlaysOn(page, paused, played, `paused on ${paused}, then played`);
      await assertClean(page, seen);
    });
  }

  test('stays on one frame, with no timer running, for as long as it is paused', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    await toggle(page).click();
    const paused = await pausedFrame(page);
    const timers = await page.evaluate(() => new Promise((resolve) => {
      let started = 0;
      const original = window.setTimeout;
      window.setTimeout = (...args) => { started += 1; return original(...args); };
      original(() => { window.setTimeout = original; resolve(started); }, 2000);
    }));
    assert.equal(timers, 0, 'timers ran while paused');
    assert.equal(await shownFrame(page), paused);
    const played = Date.now();
    await toggle(page).click();
    await assertPlaysOn(page, paused, played);
  });

  test('starts paused on the first frame when reduced motion is asked for', async (t) => {
    const { page, seen } = await open(t, { reducedMotion: 'reduce' });
    await page.waitForFunction(() => document.getElementById('toggle').textContent === 'Play');
    assert.equal(await waitForFrame(page), 0);
    assert.match(await page.locator('#hint').innerText(), /reduced motion.*Play starts the sweep/);
    await page.waitForTimeout(1000);
    assert.equal(await shownFrame(page), 0);
    assert.equal(await page.locator('#rate').innerText(), 'r = 0.000');
    await toggle(page).click();
    assert.ok(await waitForFrame(page, 0) > 0);
    assert.ok(await page.locator('#hint').isHidden());
    await assertClean(page, seen);
  });

  test('lets Tab and the arrow keys through, and shows the focus', async (t) => {
    const { page } = await open(t, { viewport: { width: 1366, height: 657 } });
    await page.waitForFunction(() => document.getElementById('rate').textContent !== 'r = 0.000');
    await page.evaluate(() => {
      globalThis.cancelledKeys = [];
      window.addEventListener('keydown', (e) => { if (e.defaultPrevented) globalThis.cancelledKeys.push(e.key); });
    });
    // The map beside the picture comes first, then the controls.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'map');
    assert.equal(await page.locator('#map').evaluate((m) => getComputedStyle(m).outlineColor), 'rgb(255, 221, 0)',
      'the focused map shows its focus');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'toggle');
    assert.notEqual(await toggle(page).evaluate((b) => getComputedStyle(b).outlineStyle), 'none');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'toggle', 'Tab stays on the button');
    assert.deepEqual(await page.evaluate(() => globalThis.cancelledKeys), []);
  });

  // (Told so through setVisibility: Playwright's pages are always visible.)
  test('holds the sweep while it is hidden, and goes on from there when shown', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    await setVisibility(page, 'hidden');
    await page.waitForTimeout(100);
    const hiddenRate = await page.locator('#rate').innerText();
    const hiddenAt = await shownFrame(page);
    await page.waitForTimeout(1500);
    assert.equal(await page.locator('#rate').innerText(), hiddenRate, 'frames ran while hidden');
    assert.equal(await shownFrame(page), hiddenAt);

    const shownAt = Date.now();
    await setVisibility(page, 'visible');
    await assertPlaysOn(page, hiddenAt, shownAt, `hidden at ${hiddenAt} (${hiddenRate}), then shown`);
  });

  // axe-core on the running page, playing and paused.
  test('has no accessibility violations, playing or paused', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    for (const state of ['playing', 'paused']) {
      if (state === 'paused') await toggle(page).click();
      const { violations } = await new AxeBuilder({ page }).analyze();
      assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), [], state);
    }
  });

  test('says so while the graphics context is lost, and plays exact frames again once it is back', async (t) => {
    const { page, seen } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
      globalThis.loseContext = gl.getExtension('WEBGL_lose_context');
      globalThis.loseContext.loseContext();
    });
    const message = page.locator('#message');
    await message.waitFor({ state: 'visible' });
    assert.match(await message.innerText(), /graphics context was lost/);
    assert.ok(await page.locator('#canvas').isHidden());
    assert.ok(await page.locator('#toggle').isVisible(), 'the controls stay while the context comes back');

    const lostOn = Number(await page.locator('#slider').inputValue());
    const restored = Date.now();
    await page.evaluate(() => globalThis.loseContext.restoreContext());
    await message.waitFor({ state: 'hidden' });
    // The program starts again on the frame it showed, and plays on from there.
    const first = await assertPlaysOn(page, lostOn - 1, restored, 'after the context came back');
    await assertPlaysOn(page, first, restored, 'playing on');
    await assertClean(page, seen);
  });

  test('keeps the line up while the graphics context stays lost', async (t) => {
    const { page } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      (canvas.getContext('webgl2') || canvas.getContext('webgl')).getExtension('WEBGL_lose_context').loseContext();
    });
    await page.waitForTimeout(3000);
    assert.ok(await page.locator('#message').isVisible());
    assert.match(await page.locator('#message').innerText(), /waiting for it to come back/);
    assert.ok(await page.locator('#canvas').isHidden());
  });

  function fakeNoSimd() {
    const validate = WebAssembly.validate;
    WebAssembly.validate = (bytes) => {
      const view = ArrayBuffer.isView(bytes) ? new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength)
        : new Uint8Array(bytes);
      return !view.includes(0xfd) && validate(bytes);
    };
  }

  // A browser that cannot run the program gets one line in place of the canvas.
  const failures = [
    { name: 'without WebGL', extraArgs: ['--disable-webgl', '--disable-3d-apis'],
      message: /^Vantreel needs WebGL, which this browser does not offer\. The program said:\nError in CSDL::CreateRenderer : \S.*$/ },
    // Such a browser fetches neither the module nor its glue.
    { name: 'without WebAssembly', initScript: () => { delete globalThis.WebAssembly; }, fetchesModule: false,
      message: /^Vantreel needs a newer browser: Chrome or Edge 91, Firefox 89, Safari 16\.4, or later\.$/ },
    // An engine without SIMD refuses every module with a SIMD instruction
    // (prefix 0xfd), as the page's own check does.
    { name: 'without WebAssembly SIMD, in German', initScript: fakeNoSimd, locale: 'de-DE', fetchesModule: false,
      message: /^Vantreel braucht einen neueren Browser: Chrome oder Edge 91, Firefox 89, Safari 16\.4 oder neuer\.$/ },
  ];
  for (const f of failures) {
    test(`says why it cannot run ${f.name}`, async (t) => {
      const { page } = await open(t, f);
      const message = page.locator('#message');
      await message.waitFor({ state: 'visible', timeout: 20000 });
      assert.match(await message.innerText(), f.message);
      assert.ok(await page.locator('#canvas').isHidden());
      // Nothing that would do nothing: no controls, diagram or sentences.
      for (const id of ['controls', 'map-plot', 'sentences', 'caption']) {
        assert.ok(await page.locator('#' + id).isHidden(), `#${id} is shown`);
      }
      if (f.fetchesModule === false) {
        const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
        assert.ok(fetched.some((name) => name.endsWith('/page.js')), `the page's own scripts: ${fetched}`);
        assert.deepEqual(fetched.filter((name) => /vantreel(-wasm)?\.(js|wasm)$/.test(name)), []);
      }
    });
  }
});

describe('the site', () => {
  test('allows only its own files, with no inline script or style', () => {
    const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
    // (A data block of type application/json is not run: it holds the English words.)
    assert.doesNotMatch(html, /<script(?![^>]*\b(src=|type="application\/json"))[^>]*>/, 'an inline script');
    assert.doesNotMatch(html, /<style|\sstyle=|\son[a-z]+=/, 'an inline style or handler');
    const policy = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)?.[1];
    assert.ok(policy, 'no content security policy');
    const directives = Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v.join(' ')]));
    assert.deepEqual(directives, {
      'default-src': "'none'", 'script-src': "'self' 'wasm-unsafe-eval'", 'style-src': "'self'",
      'img-src': "'self'", 'connect-src': "'self'", 'worker-src': "'self'", 'manifest-src': "'self'",
      'object-src': "'none'", 'base-uri': "'none'", 'form-action': "'none'",
    });
    const glue = readFileSync(join(siteDir, 'vantreel.js'), 'utf8');
    assert.doesNotMatch(glue, /\beval\(|new Function\(/);
  });

  test('can be installed: no installability errors, and icons of the sizes it states', async (t) => {
    // An incognito window cannot install apps, so this browser has a profile.
    const profile = mkdtempSync(join(tmpdir(), 'vantreel-profile-'));
    const context = await launchChromiumProfile(profile, [], { viewport: { width: 800, height: 1024 } });
    t.after(async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); });
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(shared.site.origin + '/');
    assert.ok(await waitForFrame(page) >= 0);
    await waitForServiceWorker(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Vantreel');
    assert.equal(manifest.display, 'standalone');
    assert.deepEqual([manifest.start_url, manifest.scope], ['./', './']);
    assert.deepEqual([manifest.background_color, manifest.theme_color], ['#000000', '#000000']);
    const sizes = manifest.icons.map((icon) => {
      const png = PNG.sync.read(readFileSync(join(siteDir, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      return icon.sizes;
    });
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'));
    assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'));
  });

  // In the language it was last shown in: the worker keeps a language's
  // words once the page has fetched them.
  test('starts from its cache with the network gone, in the language chosen', async (t) => {
    const { context, page, seen } = await open(t);
    assert.ok(await waitForFrame(page) >= 0);
    await waitForServiceWorker(page);
    await page.selectOption('#language', 'de');
    await until(page, () => document.documentElement.lang === 'de');
    await context.setOffline(true);
    await page.reload();
    const since = Date.now();
    const first = await waitForFrame(page);
    assert.ok(first >= 0, 'no frame after reloading offline');
    await assertPlaysOn(page, first, since, 'offline');
    await until(page, () => document.documentElement.lang === 'de', undefined, { what: 'German offline' });
    assert.equal(await page.title(), JSON.parse(readFileSync(join(siteDir, 'words', 'de.json'))).title);
    assert.deepEqual(seen.errors, []);
  });

  // A new build's files replace the old ones whole: pages of the old build
  // keep the old files until none is open, and then the next page gets only
  // new ones, and the old cache is gone.
  test('takes a new build whole, once no page of the old one is open', async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'vantreel-update-'));
    t.after(() => rmSync(folder, { recursive: true, force: true }));
    cpSync(siteDir, folder, { recursive: true });
    const served = await serveSite(folder);
    t.after(() => served.stop());
    const { context, page } = await open(t, { url: served.origin + '/' });
    await waitForServiceWorker(page);
    const [oldCache] = await page.evaluate(() => caches.keys());

    // The next build, copied over the old folder: another style sheet, and so
    // a service worker that names another cache.
    appendFileSync(join(folder, 'page.css'), '/* the next build */\n');
    const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
    writeFileSync(join(folder, 'sw.js'), worker.replace(oldCache, `${oldCache}-next`));
    const style = (p) => p.evaluate(() => fetch('page.css').then((r) => r.text()));

    // The browser looks for a new service worker after navigations; the test
    // asks at once rather than wait for it.
    await page.reload();
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, () => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null));
    assert.doesNotMatch(await style(page), /the next build/, 'an open page of the old build got a new file');
    assert.ok(await waitForFrame(page) >= 0);

    await page.close();
    const next = await context.newPage();
    await next.goto(served.origin + '/');
    await until(next, (name) => caches.keys().then((keys) => keys.join() === name), `${oldCache}-next`);
    assert.match(await style(next), /the next build/);
    assert.ok(await waitForFrame(next) >= 0);
  });

  // The download holds the site in one folder beside the licence and the
  // read-me; unpacked, it serves the same page, and opens from the disk too.
  test('packs the site into a zip to host', async (t) => {
    const zip = process.env.VANTREEL_WEB_ZIP;
    assert.ok(existsSync(zip), `no web zip at ${zip}`);
    const unpacked = mkdtempSync(join(tmpdir(), 'vantreel-zip-'));
    t.after(() => rmSync(unpacked, { recursive: true, force: true }));
    execFileSync('python3', ['-m', 'zipfile', '-e', zip, unpacked]);
    const [folder, ...others] = readdirSync(unpacked);
    assert.deepEqual([folder, others], [basename(zip, '.zip'), []]);
    const root = join(unpacked, folder);
    // Each text file and the module also come compressed beside themselves, by gzip and by brotli, with the
    // same bytes inside.
    const compressed = readdirSync(siteDir).filter((f) => /\.(html|css|js|json|wasm|webmanifest)$/.test(f));
    assert.ok(compressed.includes('vantreel.wasm') && compressed.includes('vantreel.js'));
    assert.deepEqual(readdirSync(root).sort(),
      [...readdirSync(siteDir), ...compressed.flatMap((f) => [f + '.gz', f + '.br']), 'LICENSE.txt', 'README.txt'].sort());
    for (const f of [...compressed, ...readdirSync(join(siteDir, 'words')).map((f) => join('words', f))]) {
      assert.ok(gunzipSync(readFileSync(join(root, f + '.gz'))).equals(readFileSync(join(siteDir, f))), f);
      assert.ok(brotliDecompressSync(readFileSync(join(root, f + '.br'))).equals(readFileSync(join(siteDir, f))), f);
    }
    assert.match(readFileSync(join(root, 'README.txt'), 'utf8'), /application\/wasm[\s\S]*<iframe/);

    const served = await serveSite(root);
    t.after(() => served.stop());
    for (const url of [served.origin + '/', pathToFileURL(join(root, 'index.html')).href]) {
      const { page } = await open(t, { url });
      const first = await waitForFrame(page);
      assert.ok(first >= 0, `no frame at ${url}`);
      assert.ok(await waitForFrame(page, first) >= 0, `no later frame at ${url}`);
      assert.deepEqual(await page.evaluate(() => globalThis.vantreelViolations), [], url);
    }
  });
});
