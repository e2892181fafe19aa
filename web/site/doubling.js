// The period doublings as the program measures them, for the map chosen: a
// row for each n with the period 2ⁿ, the doubling point bₙ where that cycle
// is born, the rate Rₙ where the orbit of 0.5 comes back to it after 2ⁿ
// steps, the gap to the rate before and the ratio of the gaps, the distance
// dₙ from ½ to the cycle's nearest other point and the ratio αₙ of those,
// with a button that shows the doubling on the diagram; then what the
// numbers say. Under it, every map side by side: whether each doubles at the
// same δ and shrinks by the same α, and all their numbers saved as one CSV.
'use strict';
self.VantreelDoubling = (() => {
  const $ = (id) => document.getElementById(id);
  // Feigenbaum's constant, which the measured ratios of a rounded hump tend to.
  const feigenbaum = 4.6692;
  // The program's maps, by number: the logistic map, whose caption is its
  // own, and the one with a flat top; the typed map comes after them.
  const { maps } = VantreelState;
  const logistic = maps.indexOf('logistic');
  const flat = maps.indexOf('quartic');
  const own = maps.length;
  const { signed } = VantreelWords;

  // The program's account of map number `map`, by row n: Rₙ, δₙ (null
  // for the first and last rows), the view that shows the doubling ([0, 0,
  // 0, 0] for none), bₙ, dₙ and αₙ (null for n = 0); r∞ and |α| as a hint;
  // for a map that does not double, only its hump (none, several, corner, or
  // one where none was found).
  function read(program, map) {
    const { rows, end, alphaHint, hump } = VantreelRecords.table(program, program._VantreelPeriodDoubling(map),
      'DoublingHeader', 'DoublingRow', 'rows');
    if (!rows.length) return { hump };
    const orNull = (value) => (Number.isNaN(value) ? null : value);
    return {
      rates: rows.map((row) => row.rate),
      ratios: rows.map((row) => orNull(row.delta)),
      end,
      views: rows.map(({ r1, r2, x1, x2 }) => [r1, r2, x1, x2]),
      births: rows.map((row) => row.birth),
      alpha: alphaHint,
      distances: rows.map((row) => orNull(row.distance)),
      scalings: rows.map((row) => orNull(row.alpha)),
    };
  }

  // `page` is what the tables ask of the page: show([r1, r2, x1, x2], rate,
  // period), the view of the doubling to `period` on the diagram with Rₙ =
  // `rate` marked; the number of the map() chosen, and the typed map's
  // formula().
  function create(page) {
    const details = $('doubling');
    const table = $('doubling-table');
    const sentence = $('doubling-sentence');
    const same = $('same-table');
    let program = null;
    const cascades = new Map(); // each built-in map's account, read once
    let words = null;

    // (the typed map's is read each time: the program keeps it while it is the one typed)
    const cascadeOf = (number) => {
      if (number === own) return read(program, number);
      if (!cascades.has(number)) cascades.set(number, read(program, number));
      return cascades.get(number);
    };
    const format = (digits) => new Intl.NumberFormat(words.table['@@locale'] ?? words.code,
      { minimumFractionDigits: digits, maximumFractionDigits: digits });
    function cells(row, texts) {
      for (const text of texts) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
    }

    // The chosen map's table, or one sentence in its place: the tent's, or
    // why a typed map has none.
    function writeMap() {
      const map = page.map();
      const cascade = cascadeOf(map);
      const doubles = 'rates' in cascade;
      table.hidden = !doubles;
      $('doubling-scaling').hidden = !doubles;
      if (!doubles) {
        table.tBodies[0].replaceChildren();
        sentence.textContent = words.text(VantreelWords.noTableKey(map === own, cascade.hump, 'doubling-tent',
          'doubling-not-found'));
        return;
      }
      const [ten, four, three, seven, six] = [10, 4, 3, 7, 6].map(format);
      const { rates, ratios, end, views, births, alpha, distances, scalings } = cascade;
      $('doubling-caption').textContent = map === logistic ? words.text('doubling-caption')
        : words.text('doubling-caption-map', { alpha: four.format(alpha) });
      const rows = rates.map((rate, n) => {
        const row = document.createElement('tr');
        const period = 2 ** n;
        cells(row, [words.whole.format(period), n > 0 && Number.isFinite(births[n]) ? ten.format(births[n]) : '',
          ten.format(rate), n > 0 ? signed(ten.format(rate - rates[n - 1])) : '',
          ratios[n] === null ? '' : four.format(ratios[n]),
          n > 0 ? signed(six.format(distances[n])) : '', n > 0 ? signed(four.format(scalings[n])) : '']);
        const cell = document.createElement('td');
        const view = views[n];
        if (view[1] > view[0]) {
          const button = document.createElement('button');
          button.type = 'button';
          button.textContent = words.text('doubling-show');
          button.setAttribute('aria-label', words.text('doubling-show-label', { period }));
          // The table gives way to the diagram it shows.
          button.addEventListener('click', () => {
            details.open = false;
            page.show(view, rate, period);
          });
          cell.append(button);
        }
        row.append(cell);
        return row;
      });
      table.tBodies[0].replaceChildren(...rows);
      sentence.textContent = words.text(map === flat ? 'doubling-sentence-flat' : 'doubling-sentence', {
        ratio: three.format(ratios[ratios.length - 2]), end: seven.format(end), delta: four.format(feigenbaum),
      });
    }

    // Every map in a row: R₁, r∞, its last δₙ and its last αₙ, or that it
    // does not double, and the typed map's last, named by its formula, while
    // it is the one shown; then what they say. Written once the panel is
    // open: it measures every map.
    function writeSame() {
      const [ten, four, three] = [10, 4, 3].map(format);
      const last = (cascade) => cascade.ratios[cascade.ratios.length - 2];
      const shown = [...maps.map((name, number) => [words.text(`map-${name}`), number]),
        ...(page.map() === own ? [[`\u2066${page.formula()}\u2069`, own]] : [])];
      const rows = shown.map(([name, number]) => {
        const cascade = cascadeOf(number);
        const row = document.createElement('tr');
        const heading = document.createElement('th');
        heading.scope = 'row';
        heading.textContent = name;
        row.append(heading);
        if ('rates' in cascade) {
          cells(row, [ten.format(cascade.rates[1]), ten.format(cascade.end), four.format(last(cascade)),
            signed(four.format(cascade.scalings[cascade.scalings.length - 1]))]);
        } else {
          cells(row, [words.text('same-none')]);
          row.lastChild.colSpan = 4;
        }
        return row;
      });
      same.tBodies[0].replaceChildren(...rows);
      $('same-sentence').textContent = words.text('same-sentence', {
        rounded: three.format(last(cascadeOf(0))), flat: three.format(last(cascadeOf(flat))),
      });
    }

    function write() {
      if (!program || !words) return;
      writeMap();
      if (same.tBodies[0].rows.length) writeSame();
    }
    VantreelPopups.beforeOpening(details, () => { if (program && words && !same.tBodies[0].rows.length) writeSame(); });
    VantreelPixels.saveCsvOn('save-doubling-numbers', () => program, (running) => running._VantreelDoublingCsv(),
      'vantreel-doubling.csv');

    return {
      attach(running) {
        program = running;
        write();
      },
      // In new words, or of another map.
      setWords(loaded) {
        words = loaded;
        write();
      },
    };
  }

  return { create };
})();
