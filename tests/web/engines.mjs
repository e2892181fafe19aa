// The three browser engines behind one small interface, so that one body of
// cases drives each of them: Debian's Chromium through Playwright, Firefox ESR
// over WebDriver BiDi (Puppeteer) and WebKitGTK's MiniBrowser through
// WebKitWebDriver. Firefox and MiniBrowser draw into an X server of their own
// (Xvfb), where Mesa gives them WebGL; headless Firefox has none here.
//
// A browser's `open(url, { width, height })` resolves to a tab:
//   goto(url), reload()        navigate, and wait for the page's load
//   evaluate(fn, arg)          run `fn(arg)` in the page; its result, awaited
//   press(key)                 a key press to the focused element: 'Space',
//                              'k', 'ArrowLeft', 'PageDown', 'End', 'Tab',
//                              'Enter', a digit…
//   click(selector)            a real pointer click on the element's centre
//   canvas()                   the canvas as shown on screen, 721 × 720 RGBA
//   resize(width, height)      the viewport's size in CSS pixels
//   errors()                   console errors, uncaught errors and content
//                              policy refusals seen so far
//   close()
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { freePort, launchChromium } from './browser.mjs';
import { packageRequire, PNG } from './packages.mjs';

// Installed in the page, before its scripts where the driver allows it
// (Chromium, Firefox) and at once after its load where it does not
// (WebKitWebDriver): what goes wrong in the page, as text.
function watchPage() {
  if (globalThis.vantreelSeen) return;
  const seen = [];
  globalThis.vantreelSeen = seen;
  addEventListener('error', (e) => seen.push(`uncaught: ${e.message}`));
  addEventListener('unhandledrejection', (e) => seen.push(`unhandled rejection: ${e.reason}`));
  document.addEventListener('securitypolicyviolation', (e) => seen.push(`refused: ${e.violatedDirective} ${e.blockedURI}`));
  const error = console.error;
  console.error = (...args) => { seen.push(`console: ${args.join(' ')}`); error.apply(console, args); };
}
const seenInPage = () => globalThis.vantreelSeen ?? [];

function decodeCanvas(png) {
  const image = PNG.sync.read(png);
  if (image.width !== 721 || image.height !== 720) {
    throw new Error(`the canvas shows as ${image.width} × ${image.height} device pixels, not 721 × 720`);
  }
  return image.data;
}

// An X server of its own on a free display; resolves to its name (":99").
function startXvfb() {
  return new Promise((resolveDisplay, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolveDisplay({ display: `:${text.trim()}`, stop: () => server.kill() });
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb exited with status ${code}`)));
  });
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A tab of Playwright's or Puppeteer's `page`, whose calls are alike; the
// rest as `own` gives it. Both report the console's errors and uncaught
// errors as events.
async function pageTab(page, url, own) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`uncaught: ${e}`));
  await page.goto(url);
  return {
    goto: (to) => page.goto(to),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    press: (key) => page.keyboard.press(key),
    click: (selector) => page.click(selector),
    errors: async () => [...errors, ...await page.evaluate(seenInPage)],
    ...own,
  };
}

async function chromiumBrowser() {
  const browser = await launchChromium();
  return {
    async open(url, { width = 800, height = 1024 } = {}) {
      const context = await browser.newContext({ viewport: { width, height }, locale: 'en-US' });
      const page = await context.newPage();
      await page.addInitScript(watchPage);
      return pageTab(page, url, {
        canvas: async () => {
          const box = await page.locator('#canvas').boundingBox();
          return decodeCanvas(await page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: box.height } }));
        },
        resize: (w, h) => page.setViewportSize({ width: w, height: h }),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

async function firefoxBrowser() {
  const { default: puppeteer } = await import(packageRequire.resolve('puppeteer-core'));
  const x = await startXvfb();
  const profile = mkdtempSync(join(tmpdir(), 'vantreel-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: false,
    userDataDir: profile,
    env: { ...process.env, DISPLAY: x.display, MOZ_CRASHREPORTER_DISABLE: '1' },
    extraPrefsFirefox: { 'intl.accept_languages': 'en-US' },
    defaultViewport: null,
  });
  return {
    async open(url, { width = 800, height = 1024 } = {}) {
      // A context of its own, so that no storage or service worker is shared between tabs.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height });
      await page.evaluateOnNewDocument(watchPage);
      return pageTab(page, url, {
        // Puppeteer's BiDi keyboard knows the space bar by its character.
        press: (key) => page.keyboard.press(key === 'Space' ? ' ' : key),
        canvas: async () => decodeCanvas(await (await page.$('#canvas')).screenshot()),
        resize: (w, h) => page.setViewport({ width: w, height: h }),
        close: () => context.close(),
      });
    },
    async close() {
      await browser.close();
      x.stop();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// WebDriver's codes for the keys that the cases press.
const webDriverKeys = {
  Space: ' ', Tab: '\uE004', Enter: '\uE007', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// One WebKitWebDriver on a free port, drawing on X display `display`, in a
// process group of its own with the browser it starts. Resolves to `call`,
// which sends it a command and resolves to the answer's value, and `stop`,
// which ends the group and resolves once the driver has exited.
async function startWebKitDriver(display) {
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`],
    { stdio: 'ignore', detached: true, env: { ...process.env, DISPLAY: display } });
  const exited = new Promise((r) => driver.on('exit', r));
  const base = `http://127.0.0.1:${port}`;
  // No command takes a minute; one that does has hung, and says which.
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
      signal: AbortSignal.timeout(60000),
    }).catch((error) => { throw new Error(`WebDriver ${method} ${path}: ${error.message}`); });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  const stop = async () => {
    try {
      process.kill(-driver.pid, 'SIGKILL');
    } catch {
      // already gone
    }
    await exited;
  };
  for (let tries = 0; ; tries += 1) {
    try {
      await call('GET', '/status');
      return { call, stop };
    } catch (error) {
      if (tries > 50) {
        await stop();
        throw error;
      }
      await pause(100);
    }
  }
}

async function webkitBrowser() {
  const x = await startXvfb();
  let driver = await startWebKitDriver(x.display);
  return {
    async open(url, { width = 800, height = 1024 } = {}) {
      // A tab is one MiniBrowser, with storage of its own. On a busy machine
      // the driver has at times never answered for a new browser after its
      // last one closed; such a start is tried once more, with a new driver.
      const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation'],
      } } };
      let sessionId;
      try {
        ({ sessionId } = await driver.call('POST', '/session', { capabilities }));
      } catch {
        await driver.stop();
        driver = await startWebKitDriver(x.display);
        ({ sessionId } = await driver.call('POST', '/session', { capabilities }));
      }
      const { call } = driver;
      const session = (path) => `/session/${sessionId}${path}`;
      const evaluate = (fn, arg) => call('POST', session('/execute/sync'),
        { script: `return (${fn}).apply(null, arguments)`, args: arg === undefined ? [] : [arg] });
      const element = async (selector) => (await call('POST', session('/element'),
        { using: 'css selector', value: selector }))[elementKey];
      // The window's rectangle is set, so its frame and toolbar are added to
      // the viewport asked for; set again until the viewport is that size, as
      // a window not yet shown whole reports another frame.
      const resize = async (w, h) => {
        for (let tries = 0; tries < 50; tries += 1) {
          const [innerW, innerH, outerW, outerH] = await evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
          if (innerW === w && innerH === h) return;
          await call('POST', session('/window/rect'), { width: w + outerW - innerW, height: h + outerH - innerH });
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        throw new Error(`the window's viewport never became ${w} × ${h}`);
      };
      const goto = async (to) => {
        await call('POST', session('/url'), { url: to });
        await evaluate(watchPage);
      };
      await goto(url);
      await resize(width, height);
      return {
        goto,
        async reload() {
          await call('POST', session('/refresh'), {});
          await evaluate(watchPage);
        },
        evaluate,
        press: (key) => {
          const value = webDriverKeys[key] ?? key;
          return call('POST', session('/actions'), { actions: [{
            type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }],
          }] });
        },
        click: async (selector) => call('POST', session(`/element/${await element(selector)}/click`), {}),
        // WebKitGTK's element screenshot of a canvas that is not redrawing
        // misses rows of it, so the viewport is taken whole and cut.
        canvas: async () => {
          const [x, y] = await evaluate(() => {
            const box = document.getElementById('canvas').getBoundingClientRect();
            return [Math.round(box.x), Math.round(box.y)];
          });
          const view = PNG.sync.read(Buffer.from(await call('GET', session('/screenshot')), 'base64'));
          const canvas = new PNG({ width: 721, height: 720 });
          PNG.bitblt(view, canvas, x, y, 721, 720, 0, 0);
          return canvas.data;
        },
        resize,
        errors: () => evaluate(seenInPage),
        close: () => call('DELETE', session('')),
      };
    },
    async close() {
      await driver.stop();
      x.stop();
    },
  };
}

const launchers = { chromium: chromiumBrowser, firefox: firefoxBrowser, webkit: webkitBrowser };

// A browser of engine `name`: chromium, firefox or webkit.
export function launchEngine(name) {
  if (!launchers[name]) throw new Error(`no engine '${name}': ${Object.keys(launchers).join(', ')}`);
  return launchers[name]();
}
