// The page inside a course page, as a learning platform shows it: the
// read-me's iframe snippet on a page of another origin than the site's, which
// nginx serves on 127.0.0.1, in Chromium. The course page is on another site
// too (localhost), where the frame's storage is partitioned and this
// Chromium refuses it a service worker, or on another port of the same host,
// where the frame has one.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, serveSite } from './browser.mjs';
import { serveZipWithNginx, subPath } from './nginx.mjs';

let server;
let course;
let browser;
const coursePages = mkdtempSync(join(tmpdir(), 'vantreel-course-'));
before(async () => {
  server = await serveZipWithNginx(process.env.VANTREEL_WEB_ZIP);
  course = await serveSite(coursePages);
  browser = await launchChromium();
});
after(async () => {
  await browser.close();
  await course.stop();
  await server.stop();
  server.remove();
  rmSync(coursePages, { recursive: true, force: true });
});

// A course page named `name` with the read-me's snippet, its size and source
// set, between a link before it and a button after it; resolves to its
// address on another site than the page's, or only on another origin
// (`sameSite`).
function coursePage(name, { width, height, fragment = '', allow = true, sameSite = false }) {
  const readme = readFileSync(join(server.site, 'README.txt'), 'utf8');
  let snippet = /<iframe[\s\S]*?<\/iframe>/.exec(readme)[0]
    .replace(/src="[^"]*"/, `src="${server.origin}${subPath}${fragment}"`)
    .replace(/width="\d+"/, `width="${width}"`).replace(/height="\d+"/, `height="${height}"`);
  if (!allow) snippet = snippet.replace(/ allow="fullscreen"/, '');
  writeFileSync(join(coursePages, name), `<!doctype html><html lang="en"><title>Chaos, lesson 3</title>
<link rel="icon" href="data:,">
<p><a href="#notes" id="before">Notes</a></p>
${snippet}
<p><button id="after">Next lesson</button></p>`);
  return `${sameSite ? course.origin : course.origin.replace('127.0.0.1', 'localhost')}/${name}`;
}

async function openCourse(t, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 900 }, ...contextOptions });
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  const frame = page.frameLocator('iframe');
  await frame.locator('#toggle').waitFor();
  const inner = page.frames().find((f) => f.url().startsWith(server.origin));
  await inner.waitForFunction(() => /^r = \d\.\d{3}$/.test(document.getElementById('rate').textContent));
  return { page, frame, inner, errors };
}

const label = (frame) => frame.locator('#toggle').innerText();

// Presses Tab and resolves to where focus lands: the course page's focused
// element, and the frame's when that is the frame. The frame is on another
// site, so Chromium hands focus to it in another process, and for a moment
// neither document holds it; this waits until one does.
async function tab(page, inner) {
  await page.keyboard.press('Tab');
  const deadline = Date.now() + 5000;
  for (;;) {
    const outer = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const within = outer === 'IFRAME'
      ? await inner.evaluate(() => document.activeElement.id || document.activeElement.tagName) : null;
    if ((outer !== 'BODY' && within !== 'BODY') || Date.now() > deadline) return { outer, within };
    await page.waitForTimeout(20);
  }
}

describe('the page in a course page on another site', () => {
  for (const [width, height] of [[640, 480], [360, 640]]) {
    test(`fits a ${width} × ${height} frame, and Tab goes in and out, Space pausing only inside`, async (t) => {
      const { page, frame, inner, errors } = await openCourse(t, coursePage(`fit-${width}.html`, { width, height }));
      assert.deepEqual(await inner.evaluate(() => {
        const root = document.scrollingElement;
        return [root.scrollWidth <= innerWidth, root.scrollHeight <= innerHeight, innerWidth, innerHeight];
      }), [true, true, width, height]);

      await page.focus('#before');
      await page.keyboard.press('Space');
      await page.waitForTimeout(200);
      assert.equal(await label(frame), 'Pause', 'Space on the course page paused the sweep');

      assert.deepEqual(await tab(page, inner), { outer: 'IFRAME', within: 'toggle' });
      await page.keyboard.press('Space');
      await frame.locator('#toggle', { hasText: 'Play' }).waitFor({ timeout: 20000 });

      const inside = [];
      let focus;
      for (let presses = 0; presses < 20; presses += 1) {
        focus = await tab(page, inner);
        if (focus.outer !== 'IFRAME') break;
        inside.push(focus.within);
      }
      assert.equal(focus.outer, 'after', `Tab stayed in ${inside}`);
      assert.ok(inside.includes('slider') && inside.includes('language'), `Tab went through ${inside}`);
      await page.keyboard.press('Space');
      await page.waitForTimeout(200);
      assert.equal(await label(frame), 'Play', 'Space outside the frame played');
      assert.deepEqual(errors, []);
    });
  }

  test('opens a frame link paused on its rate', async (t) => {
    const { frame } = await openCourse(t, coursePage('link.html', { width: 640, height: 480, fragment: '#r=3.830' }));
    await frame.locator('#rate', { hasText: 'r = 3.830' }).waitFor();
    assert.equal(await label(frame), 'Play');
    assert.equal(await frame.locator('#slider').inputValue(), '1915');
  });

  test('goes full screen where the frame allows it, and offers no button where it does not', async (t) => {
    const allowed = await openCourse(t, coursePage('allowed.html', { width: 640, height: 480 }));
    await allowed.frame.locator('#fullscreen').click();
    await allowed.inner.waitForFunction(() => document.fullscreenElement?.id === 'main');
    assert.equal(await allowed.page.evaluate(() => document.fullscreenElement?.tagName), 'IFRAME');
    await allowed.frame.locator('#fullscreen').click();
    await allowed.inner.waitForFunction(() => document.fullscreenElement === null);

    const denied = await openCourse(t, coursePage('denied.html', { width: 640, height: 480, allow: false }));
    assert.ok(await denied.frame.locator('#fullscreen').isHidden());
  });

  // On another site the frame's storage is partitioned, and this Chromium
  // refuses it a service worker: it plays without, and says so only as
  // information. On the same site it gets one.
  for (const sameSite of [false, true]) {
    test(`plays in the frame ${sameSite ? 'with a service worker on the same site' : 'without one on another site'}`,
      async (t) => {
        const { inner, errors } = await openCourse(t, coursePage(`workers-${sameSite}.html`,
          { width: 640, height: 480, sameSite }));
        const first = await inner.evaluate(() => document.getElementById('rate').textContent);
        await inner.waitForFunction((r) => document.getElementById('rate').textContent !== r, first);
        if (sameSite) {
          await inner.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
          assert.equal(await inner.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope),
            server.origin + subPath);
        } else {
          await inner.waitForTimeout(1000);
          assert.equal(await inner.evaluate(() => navigator.serviceWorker.controller), null);
        }
        assert.deepEqual(errors, []);
      });
  }
});
