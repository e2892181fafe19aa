// The page in every language it has: complete files of words, the browser's
// language chosen or the menu's, numbers written as the language writes
// them, right-to-left layout with the picture left to right, and every
// control whole on a laptop and in a course page's frame.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { readoutIn, shownFrame, waitForFrame } from './browser.mjs';
import { AxeBuilder } from './packages.mjs';
import { assertClean, assertPlaysOn, assertShows, openPage, sharedSiteAndBrowser } from './page_session.mjs';

const wordsDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', 'web', 'site', 'words');
const read = (code) => JSON.parse(readFileSync(join(wordsDir, `${code}.json`), 'utf8'));
const codes = readdirSync(wordsDir).map((f) => f.replace(/\.json$/, '')).sort();
const english = read('en');
const keys = Object.keys(english).filter((k) => !k.startsWith('@'));
const rightToLeft = ['ar', 'fa'];

const shared = sharedSiteAndBrowser();

const open = (t, code, fragment = '#r=3.570', options = {}) =>
  openPage(t, shared.site.origin + '/' + fragment, { browser: shared.browser, locale: code, ...options });

// The texts of one entry: a plain text, or one per plural category.
const forms = (entry) => (typeof entry === 'string' ? [entry] : Object.values(entry));
const placeholders = (text) => [...text.matchAll(/\{([a-z]+)\}/g)].map((m) => m[1]).sort();

describe('the files of words', () => {
  test('hold at least the 21 languages, each named in itself', () => {
    const wanted = ['ar', 'bn', 'de', 'en', 'es', 'fa', 'fr', 'hi', 'id', 'it', 'ja', 'ko', 'nl', 'pl', 'pt-BR', 'ru',
      'tr', 'uk', 'vi', 'zh-CN', 'zh-TW'];
    assert.deepEqual(wanted.filter((code) => !codes.includes(code)), []);
    const names = codes.map((code) => read(code)['language-name']);
    assert.equal(new Set(names).size, codes.length, 'two languages share a name');
  });

  for (const code of codes) {
    test(`${code} has every key, with the placeholders of English`, () => {
      const words = read(code);
      assert.deepEqual(Object.keys(words).filter((k) => !k.startsWith('@')).sort(), [...keys].sort());
      new Intl.NumberFormat(words['@@locale']); // a locale that Intl knows
      for (const key of keys) {
        const expected = placeholders(forms(english[key])[0]);
        if (typeof english[key] === 'object') {
          assert.ok(typeof words[key] === 'object' && 'other' in words[key], `${key} has no 'other' form`);
          const categories = new Intl.PluralRules(words['@@locale']).resolvedOptions().pluralCategories;
          for (const category of Object.keys(words[key])) {
            assert.ok(categories.includes(category), `${key}: ${code} has no plural category ${category}`);
          }
        }
        for (const text of forms(words[key])) {
          assert.ok(text.trim().length > 0, `${key} is empty`);
          // A plural form may name its count in words rather than by {count}.
          const wanted = text.includes('{count}') ? expected : expected.filter((p) => p !== 'count');
          assert.deepEqual(placeholders(text), wanted, `${code} ${key}: ${text}`);
        }
      }
    });
  }
});

describe('the language', () => {
  // Browser languages and what the page takes for them.
  const matches = [
    ['de-AT', 'de'], ['pt-PT', 'pt-BR'], ['pt', 'pt-BR'], ['zh-HK', 'zh-TW'], ['zh-MO', 'zh-TW'],
    ['zh-Hant', 'zh-TW'], ['zh-SG', 'zh-CN'], ['zh', 'zh-CN'], ['es-MX', 'es'], ['fr-CA', 'fr'], ['en-IN', 'en'],
    ['ar-EG', 'ar'], ['sw', null], ['x-unknown', null],
  ];
  test('matches browser languages by region and script, then by language', async (t) => {
    const { page } = await open(t, 'en-US', '');
    for (const [tag, code] of matches) {
      assert.equal(await page.evaluate((x) => VantreelWords.match(x), tag), code, tag);
    }
  });

  for (const code of codes) {
    test(`in ${code}: language, direction, names, numbers, and every control whole`, async (t) => {
      const words = read(code);
      for (const viewport of [{ width: 1366, height: 657 }, { width: 480, height: 400 }]) {
        const { page, seen } = await open(t, code, '#r=3.570', { viewport });
        await assertShowsIn(page, words, 1785, false);
        const html = await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]);
        assert.deepEqual(html, [code, rightToLeft.includes(code) ? 'rtl' : 'ltr']);
        assert.equal(await page.title(), words.title);
        assert.equal(await page.locator('#language').inputValue(), code);
        for (const [selector, key] of [['#toggle', 'play'], ['#save', 'save'], ['#fullscreen', 'fullscreen'],
          ['#slider', 'rate-label'], ['#language', 'language'], ['#canvas', 'canvas-label'],
          ['#start', 'start-label'], ['#twin', 'twin'], ['#view-kind', 'view-label'],
          ['#view-kind option[value="cobweb"]', 'view-cobweb'], ['#sound', 'sound']]) {
          const name = await page.locator(selector).evaluate((e) => e.ariaLabel
            ?? e.labels?.[0]?.querySelector('span').textContent ?? e.textContent);
          // (the twin's offset, a thousandth of the x range, in the language's digits)
          const offset = new Intl.NumberFormat(words['@@locale'] ?? code,
            { minimumFractionDigits: 3, maximumFractionDigits: 3, useGrouping: false }).format(0.001);
          assert.equal(name.trim(), words[key].replace('{map}', words['map-logistic']).replace('{offset}', offset),
            `${code}: ${selector}`);
        }
        const layout = await page.evaluate(() => {
          const root = document.scrollingElement;
          // (text clipped to nothing on purpose is left to screen readers, not cut)
          const cut = [...document.querySelectorAll('button, summary, label > span, #rate, #start-value, #words, #caption')]
            .filter((e) => getComputedStyle(e).clip !== 'rect(0px, 0px, 0px, 0px)')
            .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
            .map((e) => e.id || e.textContent);
          const outside = [...document.querySelectorAll('button:not([hidden]), select, input, summary, #sentences')]
            .map((e) => [e.id || e.textContent, e.getBoundingClientRect()])
            .filter(([, b]) => b.left < 0 || b.top < 0 || b.right > innerWidth || b.bottom > innerHeight)
            .map(([n]) => n);
          return { scroll: [root.scrollWidth, root.scrollHeight], view: [innerWidth, innerHeight], cut, outside };
        });
        assert.ok(layout.scroll[0] <= layout.view[0] && layout.scroll[1] <= layout.view[1],
          `${code} scrolls at ${layout.view}: ${layout.scroll}`);
        assert.deepEqual(layout.cut, [], `${code} at ${layout.view}: text cut`);
        assert.deepEqual(layout.outside, [], `${code} at ${layout.view}: outside the page`);
        await assertClean(page, seen);
        await page.context().close();
      }
    });
  }

  test('switches from the menu at once, keeping the frame and the pause, and keeps the choice', async (t) => {
    const { page, seen } = await open(t, 'en-US', '');
    const since = Date.now();
    const first = await waitForFrame(page);
    await page.locator('#language').selectOption('de');
    await page.waitForFunction(() => document.documentElement.lang === 'de');
    assert.equal(await page.locator('#toggle').innerText(), 'Anhalten');
    // (The sweep going on from where it was, not started again.)
    await assertPlaysOn(page, first, since, 'after switching to German');

    await page.locator('#toggle').click();
    await page.waitForTimeout(200);
    const paused = Number(await page.locator('#slider').inputValue());
    await assertShowsIn(page, read('de'), paused);
    await page.locator('#language').selectOption('ja');
    await page.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.equal(await page.locator('#toggle').innerText(), read('ja').play);
    await assertShowsIn(page, read('ja'), paused);
    assert.match(await page.locator('#words').innerText(), /^r = \d\.\d{3} /);

    await page.reload();
    await page.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.equal(await page.locator('#language').inputValue(), 'ja');
    await assertClean(page, seen);
  });

  test('lays Arabic out right to left, with the picture left to right and exact', async (t) => {
    const { page } = await open(t, 'ar', '#r=3.830', { viewport: { width: 800, height: 1024 } });
    await assertShowsIn(page, read('ar'), 1915);
    const x = async (id) => (await page.locator(id.includes('=') ? id : '#' + id).boundingBox()).x;
    assert.ok(await x('toggle') > await x('slider'), 'the Play button is not on the right of the slider');
    assert.ok(await x('view-kind') > await x('iterate'), 'the menu of pictures is not on the right of the iterate\'s');
    assert.ok(await x('axis-first') < await x('axis-last'), 'the steps do not run left to right');
    assert.equal(await page.locator('#canvas').evaluate((c) => getComputedStyle(c).direction), 'ltr');
    assert.equal(await shownFrame(page, 1915), 1915);
  });

  for (const code of ['ar', 'ja', 'de']) {
    test(`has no accessibility violations in ${code}`, async (t) => {
      const { page } = await open(t, code);
      await assertShowsIn(page, read(code), 1785);
      const { violations } = await new AxeBuilder({ page }).analyze();
      assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), []);
    });
  }
});

// Waits until the page names frame `index` in the language of `words`, with
// its decimal sign and digits, and checks that the canvas shows exactly that
// frame (where it is shown at its own size: `exact`).
async function assertShowsIn(page, words, index, exact = true) {
  const readout = await readoutIn(words, index);
  if (words['@@locale'] === 'de') assert.match(readout, /^r = \d,\d{3}$/);
  await assertShows(page, index, words['@@locale'], { readout, exact });
}

