// The web zip as a school hosts it: unpacked under a sub-path of Debian's
// nginx, configured by the example in the zip's read-me, and opened in
// Chromium with a profile of its own, as a user's browser is.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromiumProfile, waitForFrame, waitForServiceWorker } from './browser.mjs';
import { serveZipWithNginx, subPath } from './nginx.mjs';
import { assertPlaysOn } from './page_session.mjs';

let server;
before(async () => { server = await serveZipWithNginx(process.env.VANTREEL_WEB_ZIP); });
after(async () => {
  await server.stop();
  server.remove();
});

describe('the page on nginx under a sub-path', () => {
  // What the server sends for each file, asked as a browser asks.
  const files = [
    { path: '', file: 'index.html', type: 'text/html', cache: 'no-cache', compressed: true },
    { path: 'index.html', type: 'text/html', cache: 'no-cache', compressed: true },
    { path: 'sw.js', type: 'text/javascript', cache: 'no-cache', compressed: true },
    { path: 'vantreel.wasm', type: 'application/wasm', compressed: true },
    { path: 'vantreel.js', type: 'text/javascript', compressed: true },
    { path: 'manifest.webmanifest', type: 'application/manifest+json', compressed: true },
    { path: 'words/de.json', type: 'application/json', compressed: true },
    { path: 'icon-192.png', type: 'image/png', compressed: false },
  ];
  // What a browser accepts, and what the server should send then: brotli
  // where the browser takes it, gzip where it takes only gzip.
  const accepts = [
    { accept: 'gzip', encoding: 'gzip' },
    { accept: 'gzip, deflate, br', encoding: 'br' },
    { accept: 'identity', encoding: null },
  ];
  test('sends each file with its type, its caching and, where it has one, its compressed copy', async () => {
    for (const f of files) {
      for (const { accept, encoding } of accepts) {
        const what = `${f.path} (${accept})`;
        const response = await fetch(server.origin + subPath + f.path, { headers: { 'Accept-Encoding': accept } });
        assert.equal(response.status, 200, what);
        assert.equal(response.headers.get('content-type').split(';')[0], f.type, what);
        assert.equal(response.headers.get('content-encoding'), f.compressed ? encoding : null, what);
        assert.equal(response.headers.get('cache-control'), f.cache ?? null, what);
        // (fetch decodes either encoding)
        const body = Buffer.from(await response.arrayBuffer());
        assert.ok(body.equals(readFileSync(join(server.site, f.file ?? f.path))), `${what}: not the file's bytes`);
      }
    }
  });

  test('plays exact frames from there, keeps to its folder, installs, and reloads with the server gone', async (t) => {
    const profile = mkdtempSync(join(tmpdir(), 'vantreel-profile-'));
    const context = await launchChromiumProfile(profile, [], { viewport: { width: 800, height: 1024 } });
    t.after(async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); });
    const page = context.pages()[0] ?? await context.newPage();
    const requests = [];
    const errors = [];
    const encodings = {};
    context.on('request', (r) => requests.push(r.url()));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    // (each file's first response, the page's own: the diagram's worker asks
    // for the module again, and the browser's cache answers it)
    page.on('response', async (r) => {
      const path = new URL(r.url()).pathname;
      if (path in encodings) return;
      encodings[path] = null;
      encodings[path] = (await r.allHeaders())['content-encoding'];
    });
    await page.goto(server.origin + subPath);

    const since = Date.now();
    const first = await waitForFrame(page);
    assert.ok(first >= 0, 'no frame of the sweep');
    await assertPlaysOn(page, first, since);
    await waitForServiceWorker(page);
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope),
      server.origin + subPath);
    assert.equal(encodings[subPath + 'vantreel.wasm'], 'br', 'the module');
    assert.equal(encodings[subPath + 'vantreel.js'], 'br', 'its glue');
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    await server.stop();
    await page.reload();
    const offline = await waitForFrame(page);
    assert.ok(offline >= 0, 'no frame after a reload with the server gone');
    assert.ok(await waitForFrame(page, offline) >= 0, 'no later frame with the server gone');
    assert.deepEqual(requests.filter((url) => !url.startsWith(server.origin + subPath)), []);
    assert.deepEqual(errors, []);
  });
});
