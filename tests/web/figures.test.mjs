// The course's figures beside the orbit, in Chromium: the histogram of a long
// orbit, the cobweb of fⁿ, the twin's distance on a log scale and the
// diagram's edges, each exactly the program's pixels, chosen by its control
// and by the address, in English and in Arabic, told in words, with the twin
// off where it does not apply, accessible, and without scrolling.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  captureCanvas, diagramPixels, firstDifference, maps, programDiagram, programFrame, programRenormalisation,
  programWindows, sweepRates, untilPicture,
} from './browser.mjs';
import { AxeBuilder, PNG } from './packages.mjs';
import {
  assertClean, assertShows, desktop, english, fill, openerOf, openPage, savedFile, sharedSiteAndBrowser, until,
} from './page_session.mjs';

const shared = sharedSiteAndBrowser();
const open = openerOf(shared, { viewport: desktop });
const words = (page) => page.locator('#words').textContent();
const hash = (page) => page.evaluate(() => location.hash);

// Each figure: its rate and frame, how the address and the controls choose
// it, and the program's options for its frame.
const figures = [
  {
    name: 'the histogram', r: '3.998', frame: 1999, fragment: '#r=3.998&view=histogram',
    choice: { view: 'histogram' }, label: /^Logistic map: histogram of the orbit from x₀/,
    choose: async (page) => page.locator('#view-kind').selectOption('histogram'),
  },
  {
    name: 'the cobweb of f³', r: '3.830', frame: 1915, fragment: '#r=3.830&view=cobweb&n=3',
    choice: { view: 'cobweb', iterate: 3 }, label: /^Logistic map: cobweb plot of the iterate f³/,
    choose: async (page) => {
      await page.locator('#view-kind').selectOption('cobweb');
      await page.locator('#iterate').selectOption('3');
    },
  },
  {
    name: 'the distance', r: '3.800', frame: 1900, fragment: '#r=3.800&twin=1&view=distance',
    choice: { view: 'distance', twin: true }, label: /^Logistic map: the distance between the orbit and the twin orbit/,
    choose: async (page) => {
      await page.locator('#twin').check();
      await page.locator('#view-kind').selectOption('distance');
    },
  },
  {
    name: 'the renormalisation picture', r: '3.800', frame: 1900, fragment: '#r=3.800&view=renormalisation',
    choice: { view: 'renormalisation' }, label: /^Logistic map: the graphs of f, f², f⁴, f⁸, f¹⁶ and f³² near x = ½/,
    choose: async (page) => page.locator('#view-kind').selectOption('renormalisation'),
  },
];

describe('the course\'s figures', () => {
  for (const locale of ['en-US', 'ar']) {
    test(`draws each figure exactly from its control and from the address, in ${locale}`, async (t) => {
      const { page, seen } = await open(t, '#r=1.000', { locale });
      await assertShows(page, 500, '', { exact: false });
      if (locale === 'ar') await until(page, () => document.documentElement.dir === 'rtl', undefined, { what: 'Arabic' });
      for (const figure of figures) {
        const expected = await programFrame(figure.frame, figure.choice);
        // By the address.
        await page.evaluate((f) => { location.hash = f; }, figure.fragment);
        await untilPicture(() => captureCanvas(page), expected, 721, `${figure.name} by the address`);
        assert.equal(await hash(page), figure.fragment);
        if (locale === 'en-US') assert.match(await page.locator('#canvas').getAttribute('aria-label'), figure.label);
        // By its controls, from the orbit.
        await page.evaluate((r) => { location.hash = `#r=${r}`; }, figure.r);
        await untilPicture(() => captureCanvas(page), await programFrame(figure.frame), 721, `the orbit at ${figure.r}`);
        await figure.choose(page);
        await untilPicture(() => captureCanvas(page), expected, 721, `${figure.name} by its controls`);
        assert.equal(await hash(page), figure.fragment);
        await page.locator('#view-kind').selectOption('orbit');
        if (figure.choice.twin) await page.locator('#twin').uncheck();
      }
      await assertClean(page, seen);
    });
  }

  // The sentences come first, before the orbit's: what each figure shows,
  // from the program's own counting.
  const told = [
    ['#r=3.200&view=histogram', /^All 100,000 values fall on 2 points: the cycle of 2 values\. At r = 3\.200/],
    ['#r=2.800&view=histogram', /^All 100,000 values fall on one point, x = 0\.643: the orbit has settled\. /],
    ['#r=3.998&view=histogram', /^Over 100,000 steps the orbit visits x from 0\.00\d to 1\.000, most often near 0\.00 and 1\.00\. /],
    ['#r=3.830&view=cobweb&n=3',
      /^At r = 3\.830, f³ meets the diagonal at 8 points: the 2 fixed points of f and 2 cycles of 3 values\. At r = 3\.830 /],
    ['#r=3.820&view=cobweb&n=3', /^At r = 3\.820, f³ meets the diagonal at 2 points: the 2 fixed points of f\. /],
    ['#r=3.200&view=cobweb&n=2',
      /^At r = 3\.200, f² meets the diagonal at 4 points: the 2 fixed points of f and one cycle of 2 values\. /],
    ['#r=3.800&twin=1&view=distance',
      /^From step 1 to step \d\d the distance grows about 1\.\d\d times a step, as λ = 0\.44 predicts \(1\.55\)\. At r = 3\.800 /],
    ['#r=2.800&x0=0.300&twin=1&view=distance',
      /^Once the orbit has settled, from step \d\d? to step \d\d, the distance shrinks about 0\.\d\d times a step, as λ = −0\.22 predicts \(0\.80\)\. /],
    // Where λ < 0 the distance never grows as λ predicts: at 3.200 the twin
    // meets the orbit; at 3.794 it parts while the orbit settles.
    ['#r=3.200&twin=1&view=distance', /^The distance shrinks, as λ = −0\.92 says, and falls below 10⁻⁸, off the scale, at step \d\d?\. /],
    ['#r=3.794&twin=1&view=distance', /moves more than 0\.1 away at step \d\d while the orbit settles; once it has settled, the two draw together/],
    // The histogram counts the long run the orbit's sentence tells: at
    // 3.000 the 2-cycle of 0.665 and 0.668, at 3.912 a cycle of 32 values
    // whose points pair up within a column.
    ['#r=3.000&view=histogram', /^All 100,000 values fall on 2 points: the cycle of 2 values\. At r = 3\.000 the orbit settles into a cycle of 2 values between 0\.665 and 0\.668 in the long run/],
    ['#r=3.912&view=histogram', /^All 100,000 values fall on the 32 points of the cycle, which fill \d\d? columns: points closer than a column share one\. At r = 3\.912 the orbit settles into a cycle of 32 values/],
    ['#r=0.952&view=histogram', /^All 100,000 values fall on x = 0\.000: the population has died out\. At r = 0\.952 the population dies out: x falls to 0/],
    // The cobweb of f itself says nothing more than the orbit does.
    ['#r=3.830&view=cobweb', /^At r = 3\.830 the orbit settles/],
  ];
  test('tells what each figure shows, before the orbit\'s sentence', async (t) => {
    const { page, seen } = await open(t, '#r=1.000');
    await assertShows(page, 500, '', { exact: false });
    for (const [fragment, sentence] of told) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await until(page, (s) => new RegExp(s).test(document.getElementById('words').textContent), sentence.source,
        { what: `${fragment}: ${sentence}` });
    }
    await assertClean(page, seen);
  });

  // Each map's renormalisation picture, the same at every rate, and its
  // sentence from the program's numbers: the α the levels are rescaled by and
  // how far the first two and the last two curves lie apart; the quartic's
  // another g, the tent's none. The twin does not apply.
  test('draws each map\'s renormalisation picture exactly and tells its α and how near the last curves lie', async (t) => {
    const { page, seen } = await open(t, '#r=3.800&twin=1');
    await assertShows(page, 1900, '', { exact: false });
    await page.locator('#view-kind').selectOption('renormalisation');
    await until(page, () => location.hash === '#r=3.800&twin=1&view=renormalisation', undefined,
      { what: 'the renormalisation picture' });
    assert.equal(await page.locator('#twin').isDisabled(), true);
    assert.equal(await page.locator(`#${await page.locator('#twin').getAttribute('aria-describedby')}`).textContent(),
      'The twin orbit does not apply to the renormalisation picture.');
    assert.equal(await page.locator('#caption > span').first().textContent(),
      'f^(2ⁿ) at its superstable rate Rₙ, rescaled by αⁿ about x = ½: n = 0 faint, n = 5 white.');
    const minus = (value) => value.toFixed(4).replace('-', '\u2212');
    const rounded = [
      ['logistic', 'the universal function g.'], ['sine', 'the universal function g.'],
      ['quartic', 'the universal function g of a flat top, another g with its own α.'],
    ];
    for (const [map, g] of rounded) {
      const fragment = `#r=3.800${map === 'logistic' ? '' : `&f=${map}`}&view=renormalisation`;
      await page.evaluate((f) => { location.hash = f; }, fragment);
      const expected = await programFrame(1900, { view: 'renormalisation', map });
      await untilPicture(() => captureCanvas(page), expected, 721, `${map}'s renormalisation picture`);
      // The same picture at another rate.
      assert.deepEqual(expected, await programFrame(1500, { view: 'renormalisation', map }));
      const { shown, alpha, apart } = await programRenormalisation(map);
      assert.ok(shown, map);
      const sentence = `Each curve is f^(2ⁿ) at Rₙ, n = 0 to 5, rescaled by αⁿ about x = ½ with the measured α = ${minus(alpha)}, `
        + `so that the odd ones are turned over: they draw together into one curve, ${g} `
        + `The first two lie up to ${apart[0].toPrecision(2)} apart, the last two only ${apart[4].toPrecision(2)}. At r = 3.800 `;
      await until(page, (s) => document.getElementById('words').textContent.startsWith(s), sentence, { what: sentence });
    }
    assert.equal(minus((await programRenormalisation('logistic')).alpha), '\u22122.5029');
    assert.equal(minus((await programRenormalisation('quartic')).alpha), '\u22121.6903');
    await page.evaluate(() => { location.hash = '#r=3.800&f=tent&view=renormalisation'; });
    assert.equal((await programRenormalisation('tent')).shown, false);
    await untilPicture(() => captureCanvas(page), await programFrame(1900, { view: 'renormalisation', map: 'tent' }), 721,
      'the tent\'s empty picture');
    await until(page, () => document.getElementById('words').textContent.startsWith(
      'The tent map does not double its period: it has no superstable rates Rₙ, and so no renormalisation picture. At r = 3.800 '),
    undefined, { what: 'the tent\'s sentence' });
    const saved = await savedFile(page, '#save');
    assert.equal(saved.name, 'vantreel-tent-r3.800-renormalisation.png');
    assert.equal(firstDifference(PNG.sync.read(saved.bytes).data,
      await programFrame(1900, { view: 'renormalisation', map: 'tent' }), 721), null);
    // Back on the orbit, the twin may be chosen again.
    await page.locator('#view-kind').selectOption('orbit');
    assert.equal(await page.locator('#twin').isEnabled(), true);
    assert.equal(await hash(page), '#r=3.800&f=tent');
    await assertClean(page, seen);
  });

  // In German, the same numbers in German digits.
  test('tells the renormalisation picture\'s numbers in German', async (t) => {
    const { page, seen } = await open(t, '#r=3.800&f=sine&view=renormalisation', { locale: 'de-DE' });
    await until(page, () => document.documentElement.lang === 'de', undefined, { what: 'German' });
    const { alpha, apart } = await programRenormalisation('sine');
    const german = (value) => value.toPrecision(2).replace('.', ',');
    const sentence = `Jede Kurve ist f^(2ⁿ) bei Rₙ, n = 0 bis 5, mit αⁿ um x = ½ umskaliert, mit dem gemessenen α = `
      + `${alpha.toFixed(4).replace('-', '\u2212').replace('.', ',')}, sodass die ungeraden umgeklappt sind: Sie laufen `
      + 'zu einer Kurve zusammen, der universellen Funktion g. Die ersten beiden liegen bis zu '
      + `${german(apart[0])} auseinander, die letzten beiden nur noch ${german(apart[4])}. Bei r = 3,800 `;
    await until(page, (s) => document.getElementById('words').textContent.startsWith(s), sentence, { what: sentence });
    assert.equal(await page.locator('#view-kind option[value="renormalisation"]').textContent(), 'Renormierung');
    await untilPicture(() => captureCanvas(page), await programFrame(1900, { view: 'renormalisation', map: 'sine' }), 721,
      'the sine map\'s renormalisation picture in German');
    await assertClean(page, seen);
  });

  test('turns the twin off with its reason on the histogram, and shows the distance only with the twin', async (t) => {
    const { page, seen } = await open(t, '#r=3.800&twin=1');
    await assertShows(page, 1900, '', { exact: false });
    const twin = page.locator('#twin');
    const distance = page.locator('#view-kind option[value="distance"]');
    assert.equal(await distance.evaluate((o) => o.disabled), false);
    await page.locator('#view-kind').selectOption('histogram');
    await untilPicture(() => captureCanvas(page), await programFrame(1900, { view: 'histogram', twin: true }), 721,
      'the histogram');
    assert.equal(await twin.isDisabled(), true);
    assert.equal(await twin.isChecked(), true, 'the choice is kept');
    const reason = await page.locator(`#${await twin.getAttribute('aria-describedby')}`).textContent();
    assert.equal(reason, 'The twin orbit does not apply to the histogram.');
    assert.equal(await page.locator('#twin-control').getAttribute('title'), reason);
    assert.doesNotMatch(await words(page), /The orbit from 0\.501/, 'no twin sentence');
    assert.equal(await page.locator('#key-twin').isHidden(), true);
    const saved = await savedFile(page, '#save');
    assert.equal(saved.name, 'vantreel-r3.800-histogram.png');
    assert.equal(firstDifference(PNG.sync.read(saved.bytes).data, await programFrame(1900, { view: 'histogram' }), 721),
      null);
    // Back on the orbit the twin is there again, and without it no distance.
    await page.locator('#view-kind').selectOption('orbit');
    assert.equal(await twin.isEnabled(), true);
    assert.equal(await twin.getAttribute('aria-describedby'), null);
    await page.locator('#view-kind').selectOption('distance');
    await until(page, () => location.hash === '#r=3.800&twin=1&view=distance', undefined, { what: 'the distance' });
    await twin.uncheck();
    await untilPicture(() => captureCanvas(page), await programFrame(1900), 721, 'the orbit without the twin');
    assert.equal(await hash(page), '#r=3.800');
    assert.equal(await distance.evaluate((o) => o.disabled), true);
    // An address that asks for the distance without the twin, or for a bad
    // iterate, is read as far as it makes sense.
    await page.evaluate(() => { location.hash = '#r=3.830&view=distance'; });
    await until(page, () => location.hash === '#r=3.830', undefined, { what: 'no distance without the twin' });
    await page.evaluate(() => { location.hash = '#r=3.830&view=cobweb&n=9'; });
    await untilPicture(() => captureCanvas(page), await programFrame(1915, { view: 'cobweb' }), 721, 'n=9 ignored');
    assert.equal(await hash(page), '#r=3.830&view=cobweb');
    assert.equal(await page.locator('#iterate').isEnabled(), true);
    await assertClean(page, seen);
  });

  test('draws the diagram\'s edges from their toggle and the address, saves and tells them', async (t) => {
    const { page, seen } = await open(t, '#r=3.600&edges=1');
    await assertShows(page, 1800);
    await untilPicture(() => diagramPixels(page), await programDiagram(undefined, 'logistic', { edges: true }), 1000,
      'the edges by the address');
    assert.equal(await page.locator('#edges').isChecked(), true);
    assert.equal(await page.locator('#key-edges').isVisible(), true);
    const saved = await savedFile(page, '#map-save');
    assert.equal(saved.name, 'vantreel-map-edges.png');
    assert.equal(firstDifference(PNG.sync.read(saved.bytes).data, await programDiagram(undefined, 'logistic', { edges: true })),
      null);
    await page.locator('#edges').uncheck();
    await untilPicture(() => diagramPixels(page), await programDiagram(), 1000, 'the diagram without them');
    assert.equal(await hash(page), '#r=3.600');
    // Zoomed, and for another map, the program draws them again.
    await page.evaluate(() => { location.hash = '#r=3.600&f=sine&map=3.4,3.9,0.2,1&edges=1'; });
    await untilPicture(() => diagramPixels(page), await programDiagram([3.4, 3.9, 0.2, 1], 'sine', { edges: true }), 1000,
      'the sine map\'s edges, zoomed');
    assert.equal(await page.locator('#key-merging').isVisible(), true);
    await page.locator('#map-words summary').click();
    assert.match(await page.locator('#map-table tfoot').textContent(),
      /^The edges, in green, are the orbit of the hump's top, f\(½\), f²\(½\), …, drawn as curves of r: the chaotic bands end at them/);
    // The sine map's band mergings, as the program finds them.
    const six = new Intl.NumberFormat('en-GB', { minimumFractionDigits: 6, maximumFractionDigits: 6 });
    const [first, second, third, fourth] = (await programWindows('sine')).mergings.map((m) => six.format(m));
    assert.equal(await page.locator('#merging-words').textContent(),
      fill(english['merging-words'], { first, second, third, fourth }));
    // The logistic map's, as the mathematics has them.
    const { mergings } = await programWindows();
    [3.678573510428, 3.592572184107, 3.574804939, 3.570985940342].forEach((m, k) =>
      assert.ok(Math.abs(mergings[k] - m) < (k === 2 ? 1e-8 : 1e-9), `M_${k + 1}: ${mergings[k]}`));
    await assertClean(page, seen);
  });

  test('every figure has no accessibility violations', async (t) => {
    const { page, seen } = await open(t, '#r=1.000');
    await assertShows(page, 500, '', { exact: false });
    for (const fragment of ['#r=3.998&view=histogram', '#r=3.830&view=cobweb&n=3', '#r=3.800&twin=1&view=distance&edges=1',
      '#r=3.800&view=renormalisation']) {
      await page.evaluate((f) => { location.hash = f; }, fragment);
      await until(page, (f) => location.hash === f, fragment, { what: fragment });
      const { violations } = await new AxeBuilder({ page }).analyze();
      assert.deepEqual(violations.map((v) => `${fragment} ${v.id}: ${v.help}`), []);
    }
    await assertClean(page, seen);
  });

  // The page test's screens, each figure shown without a scroll bar.
  const screens = [[1366, 657], [1280, 720], [1920, 1080], [1280, 800], [844, 390], [390, 844], [360, 640], [1024, 768]];
  test('fits each figure on the page test\'s screens without scrolling', async (t) => {
    for (const [width, height] of screens) {
      const { page, seen, context } = await openPage(t, `${shared.site.origin}/#r=3.998&view=histogram`,
        { browser: shared.browser, viewport: { width, height } });
      await assertShows(page, 1999, '', { exact: false });
      for (const fragment of ['#r=3.998&view=histogram', '#r=3.830&view=cobweb&n=3', '#r=3.800&twin=1&view=distance&edges=1',
        '#r=3.800&view=renormalisation']) {
        await page.evaluate((f) => { location.hash = f; }, fragment);
        await until(page, (f) => location.hash === f, fragment, { what: fragment });
        const [scrollWidth, scrollHeight] = await page.evaluate(() =>
          [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
        assert.ok(scrollWidth <= width && scrollHeight <= height,
          `${fragment} at ${width} × ${height}: ${scrollWidth} × ${scrollHeight}`);
      }
      await assertClean(page, seen);
      await context.close();
    }
  });
  // The page's twin of the program's walk of every frame: as the page words
  // them, the orbit's, the histogram's and the distance's sentences of one
  // frame tell one account of it, for every map. Every 25th frame and the
  // ones that once said two things.
  test('tells one account of each frame in the orbit\'s, the histogram\'s and the distance\'s words', async (t) => {
    const { page, seen } = await open(t, '#r=1.000');
    await assertShows(page, 500, '', { exact: false });
    const rates = await sweepRates();
    const frames = [...Array.from({ length: 80 }, (_, i) => 25 * i + 12), 476, 500, 910, 1001, 1500, 1600, 1724, 1897, 1956];
    // What the orbit's sentence says of the long run: 'chaos', 'dies', a
    // period (1 for a fixed point).
    const orbitSays = (text) => {
      if (/the population dies out/.test(text)) return 'dies';
      if (/does not settle|lingers near/.test(text)) return 'chaos';
      const cycle = /settles into a cycle of (\d+) values/.exec(text);
      if (cycle) return Number(cycle[1]);
      assert.match(text, /the orbit settles at/);
      return 1;
    };
    const histogramSays = (text) => {
      if (/died out|creeping towards 0/.test(text)) return 'dies';
      if (/visits x from/.test(text) && !/closing in/.test(text)) return 'chaos';
      if (/one point|its fixed point/.test(text)) return 1;
      const points = /fall on (?:the )?(\d+) points|closing in on its cycle of (\d+) values/.exec(text);
      assert.ok(points, text);
      return Number(points[1] ?? points[2]);
    };
    for (const map of maps) {
      for (const frame of frames) {
        const r = rates[frame].toFixed(3);
        const told = {};
        for (const view of ['histogram', 'distance']) {
          const fragment = `#r=${r}${map === 'logistic' ? '' : `&f=${map}`}${view === 'distance' ? '&twin=1' : ''}&view=${view}`;
          await page.evaluate((f) => { location.hash = f; }, fragment);
          await until(page, ([v, at]) => {
            const text = document.getElementById('words').textContent;
            return text.includes(`At r = ${at} `) && (v === 'distance') === text.includes('The orbit from');
          }, [view, r], { what: fragment });
          told[view] = await words(page);
        }
        const what = `${map} at r = ${r}: ${told.histogram}`;
        const [histogram, orbit] = [told.histogram.split(' At r = ')[0], told.histogram.slice(told.histogram.indexOf('At r = '))];
        assert.equal(histogramSays(histogram), orbitSays(orbit), what);
        const lambda = Number(/λ = (−?[\d.]+|−∞)/.exec(orbit)[1].replace('−∞', '-Infinity').replace('−', '-'));
        const distance = told.distance.split(' At r = ')[0];
        if (/the distance grows about/.test(distance)) assert.ok(lambda >= 0.05, `${map} at ${r}: ${told.distance}`);
        if (/shrinks about|, and falls below|While the orbit settles/.test(distance)) {
          assert.ok(lambda <= -0.05, `${map} at ${r}: ${told.distance}`);
        }
        assert.doesNotMatch(told.distance, /grows about 0\.|shrinks about 1\./, `${map} at ${r}: ${told.distance}`);
        // One value is a fixed point, never "a cycle of 1 values"; no "2th step".
        for (const text of Object.values(told)) assert.doesNotMatch(text, /\b1 values|\b\d+th step|edge between order and chaos/, text);
      }
    }
    await assertClean(page, seen);
  });
});
