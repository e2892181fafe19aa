// The page's words in the students' language: which language to use, its
// words, and the texts with their numbers written as that language writes
// them. English comes inside the page; each other language is fetched from
// its own file, words/<code>.json, when it is first chosen.
'use strict';
self.VantreelWords = (() => {
  const menu = document.getElementById('language');
  const available = Array.from(menu.options, (option) => option.value);
  const english = JSON.parse(document.getElementById('words-en').textContent);
  const rightToLeft = new Set(['ar', 'fa']);
  const storageKey = 'vantreel-language';
  // Where a browser language's region decides between two of the page's
  // languages, or its script does.
  const byRegion = {
    'zh-hk': 'zh-TW', 'zh-mo': 'zh-TW', 'zh-tw': 'zh-TW', 'zh-hant': 'zh-TW',
    'zh-cn': 'zh-CN', 'zh-sg': 'zh-CN', 'zh-hans': 'zh-CN', zh: 'zh-CN',
  };

  // The page's language for browser language `tag` (as navigator.languages
  // gives it), or null: the same language and region, else by region or
  // script, else the same language under another region (pt-PT gives pt-BR).
  function match(tag) {
    const lower = String(tag).toLowerCase();
    const exact = available.find((code) => code.toLowerCase() === lower);
    if (exact) return exact;
    const parts = lower.split('-');
    for (let n = parts.length; n > 0; n -= 1) {
      const mapped = byRegion[parts.slice(0, n).join('-')];
      if (mapped) return mapped;
    }
    return available.find((code) => code.toLowerCase().split('-')[0] === parts[0]) ?? null;
  }

  // Storage may be missing or refused (a private window, a frame in another
  // site's page): the choice then lasts for this visit only.
  function stored() {
    try { return localStorage.getItem(storageKey); } catch { return null; }
  }
  function remember(code) {
    try { localStorage.setItem(storageKey, code); } catch { /* kept for this visit */ }
  }

  // The menu's choice, else the first of the browser's languages that the
  // page has, else English.
  function preferred() {
    const choice = stored();
    if (available.includes(choice)) return choice;
    for (const tag of navigator.languages ?? [navigator.language]) {
      const code = tag && match(tag);
      if (code) return code;
    }
    return 'en';
  }

  // fⁿ as the texts write it: f, f², ... f⁸.
  const iterateOf = (n) => (n === 1 ? 'f' : 'f' + '⁰¹²³⁴⁵⁶⁷⁸⁹'[n]);
  // The sentence in place of a table that a map without one smooth hump
  // cannot have: the built-in tent's own (`tentKey`), or why a typed map has
  // none (the table's `hump`: none, several or corner), or that none was
  // found in its range (`notFoundKey`).
  const noTableKey = (own, hump, tentKey, notFoundKey) => (!own ? tentKey
    : { none: 'one-hump-none', several: 'one-hump-several', corner: 'one-hump-corner' }[hump] ?? notFoundKey);
  // A number's text with a true minus sign (−), not the hyphen that
  // toFixed and some locales' rules give.
  const signed = (text) => text.replace('-', '\u2212');
  // The fewest decimals, up to six, that write each of `values` exactly.
  function fewestDecimals(...values) {
    let decimals = 0;
    while (decimals < 6 && values.some((value) => Number(value.toFixed(decimals)) !== value)) decimals += 1;
    return decimals;
  }
  // An end of a picture's axis, "x = −3", to `decimals` decimals: by
  // default the fewest that write it, as the pictures' own labels are.
  const axisValue = (value, decimals = fewestDecimals(value)) => `x = ${signed(value.toFixed(decimals))}`;
  // bₙ as the texts write it: b₁, b₂, ... b₁₂.
  const doublingOf = (n) => 'b' + String(n).replace(/\d/g, (d) => '₀₁₂₃₄₅₆₇₈₉'[d]);

  // The map that every text speaks of, where it names the map ({map}, in
  // each language's words) or writes its formula ({formula}, as the program
  // writes it).
  const about = { map: 'logistic', formula: 'r·x·(1 − x)' };

  // The words of language `code`: its texts, with English for any it lacks.
  class Words {
    constructor(code, table) {
      this.code = code;
      this.dir = rightToLeft.has(code) ? 'rtl' : 'ltr';
      this.table = table;
      const locale = table['@@locale'] ?? code;
      this.locale = locale;
      this.decimals = new Intl.NumberFormat(locale, { minimumFractionDigits: 3, maximumFractionDigits: 3 });
      this.hundredths = new Intl.NumberFormat(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
      this.fourths = new Intl.NumberFormat(locale, { minimumFractionDigits: 4, maximumFractionDigits: 4 });
      this.whole = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 });
      this.twoDigits = new Intl.NumberFormat(locale, { minimumSignificantDigits: 2, maximumSignificantDigits: 2 });
      this.plural = new Intl.PluralRules(locale);
      this.list = new Intl.ListFormat(locale, { type: 'conjunction' });
    }

    // Text `key` with its {placeholders} filled from `values`: numbers there
    // are whole and written as the language writes them, strings stand as
    // they are. A text that depends on a count takes the form for `values.count`.
    text(key, values = {}) {
      let text = this.table[key] ?? english[key];
      if (typeof text === 'object') text = text[this.plural.select(values.count)] ?? text.other;
      return text.replace(/\{([a-z]+)\}/g, (whole, name) => {
        if (!(name in values)) {
          if (name === 'map') return this.text(`map-${about.map}`);
          return name === 'formula' ? about.formula : whole;
        }
        const value = values[name];
        return typeof value === 'number' ? this.whole.format(value) : value;
      });
    }

    // A rate or an orbit value with three decimals, in the language's digits
    // and decimal sign, a negative one (a typed map's) with a true minus sign.
    decimal(value) {
      return signed(this.decimals.format(value));
    }

    // A rate as the page tells it, in the language's digits and decimal
    // sign: a sweep frame's to three decimals; with `exact`, any other in the
    // fewest digits that read back as it, and at least four, as the address
    // writes it (3.8318740552, 4.0000).
    rate(value, exact) {
      if (!exact) return this.decimal(value);
      const digits = VantreelAddress.rate(value, false);
      return this.exactDecimal(value, Math.min(digits.split('.')[1].length, 20));
    }

    // `value` with `decimals` decimals, in the language's digits and decimal
    // sign: what the r field shows after ↑ or ↓.
    exactDecimal(value, decimals) {
      return new Intl.NumberFormat(this.locale, {
        minimumFractionDigits: decimals, maximumFractionDigits: decimals, useGrouping: false,
      }).format(value);
    }

    // A number with two decimals, its minus sign a true minus (−), not the
    // hyphen that some locales' rules give.
    hundredth(value) {
      return this.hundredths.formatToParts(value)
        .map((part) => (part.type === 'minusSign' ? signed(part.value) : part.value)).join('');
    }

    // The page's title: Vantreel and the map it shows.
    title() {
      return this.text(about.map === 'logistic' ? 'title' : 'title-map');
    }

    // The readout of the rate `r`, as rate() writes it.
    readout(r) {
      return this.text('readout', { r });
    }

    // What the orbit does at `rate`, from the program's account (its
    // OrbitRecord, web/records.h): it `says` that the orbit settles, cycles,
    // does not settle (unsettled), settles or cycles later than the steps
    // shown, lingers near a cycle, dies out, dies out only slowly (creeps
    // out), lands exactly on a repelling fixed point (at step `period`) or
    // cycles through more than 64 values; with `period` and its first
    // `count` values.
    orbit(r, { says, period, count, values: all }) {
      const steps = 72;
      const values = all.slice(0, count);
      // (one value where it settles; the least and the greatest otherwise)
      const [low, high] = [values[0], values.at(-1)].map((v) => this.decimal(v));
      switch (says) {
        case 'settles': return this.text('orbit-settles', { r, value: low });
        case 'cycle': return this.text('orbit-cycle', { r, count: period, values: this.list.format(values.map((v) => this.decimal(v))) });
        case 'settles-later': return this.text('orbit-settles-later', { r, value: low, steps });
        case 'cycle-later': return this.text('orbit-cycle-later', { r, count: period, low, high, steps });
        case 'lingers': return period === 1 ? this.text('orbit-lingers-fixed', { r, steps })
          : this.text('orbit-lingers', { r, count: period, steps });
        case 'dies-out': return this.text('orbit-dies-out', { r, value: low, steps });
        case 'creeps-out': return this.text('orbit-creeps-out', { r, value: low, steps });
        case 'lands': return this.text(about.map === 'tent' ? 'orbit-lands-binary' : 'orbit-lands', { r, value: low, step: period });
        case 'long-cycle': return this.text('orbit-cycle-long', { r, low, high });
        default: return this.text('orbit-unsettled', { r, steps, last: 12, low, high });
      }
    }

    // How the twin from `start` goes beside the orbit, from the program's
    // summary (its TwinRecord): the step at which it moves away (while the
    // orbit settles, where λ's account, as lyapunov() takes it, says that
    // nearby starts meet or keep order); or, if they end nearer than they
    // start, how far apart they start and end; or else how near it stays.
    // Then, where λ predicts it, in about how many steps it should part.
    twin({ start, partsAt, largest, closer, first, last }, { kind, twinSteps: predicted }) {
      const from = this.decimal(start);
      const settling = kind === 'meets' || kind === 'order';
      let text;
      if (partsAt > 0) text = this.text(settling ? 'twin-parts-settling' : 'twin-parts', { start: from, step: partsAt });
      else if (closer) {
        text = this.text('twin-closer', { start: from, first: this.decimal(first), last: this.decimal(last), steps: 72 });
      } else text = this.text('twin-within', { start: from, largest: this.decimal(largest), steps: 72 });
      return predicted > 0 ? `${text} ${this.text('twin-predicts', { count: predicted })}` : text;
    }

    // What the histogram shows, from the program's summary: every value on
    // the long run's cycle (or on 0, where the population dies out), the
    // orbit still closing in on it, or the values' range and most visited
    // places.
    histogram({ cycles, points, value, lowest: low, highest: high, peaks, places: [first, second], creeps, columns, diesOut }) {
      const range = { low: this.decimal(low), high: this.decimal(high) };
      if (cycles && points === 0) return this.text('histogram-cycle-long', { ...range, columns });
      if (cycles) {
        if (creeps) {
          if (diesOut) return this.text('histogram-creeps-out', range);
          return points === 1 ? this.text('histogram-creeps-fixed', range)
            : this.text('histogram-creeps', { ...range, count: points });
        }
        if (diesOut) return this.text('histogram-dies-out', { value: this.decimal(value) });
        if (points === 1) return this.text('histogram-settled', { value: this.decimal(value) });
        if (columns === 1) return this.text('histogram-cycle-one-column', { count: points });
        return columns < points ? this.text('histogram-cycle-columns', { count: points, columns })
          : this.text('histogram-cycle', { count: points });
      }
      const places = { ...range, first: this.hundredth(first) };
      return peaks > 1 ? this.text('histogram-spread', { ...places, second: this.hundredth(second) })
        : this.text('histogram-spread-one', places);
    }

    // Where fⁿ (n = `n`) meets the diagonal at `rate`: `points` points, and
    // for each of `periods` its period and its number of cycles, from the
    // program.
    diagonal(r, n, points, periods) {
      const parts = periods.map(({ period, cycles: count }) => (period === 1 ? this.text('diagonal-fixed', { count })
        : this.text('diagonal-cycles', { count, period })));
      return this.text('diagonal', {
        r, iterate: iterateOf(n), count: points, parts: this.list.format(parts),
      });
    }

    // How the twin's distance changes, from the program's summary (its
    // DistanceRecord): it `says` that there is nothing to measure (none),
    // that it grows, shrinks once the orbit has settled, falls below 10⁻⁸ at
    // once, grows while the orbit settles, or neither (slow: λ near 0); the
    // steps measured, the step at which it falls below 10⁻⁸ and the factor a
    // step; against λ and e^λ.
    distance({ says, first, last, below, factor }, lambda, growth) {
      const values = { first, last, factor: this.hundredth(factor), lambda: this.exponent(lambda), growth: this.hundredth(growth) };
      switch (says) {
        case 'grows': return this.text('distance-grows', values);
        case 'shrinks': {
          const text = this.text('distance-shrinks-settled', values);
          return below > 0 ? `${text} ${this.text('distance-below', { step: below })}` : text;
        }
        case 'falls': return this.text('distance-falls', { ...values, step: below });
        case 'parts-while-settling': return this.text('distance-settling', values);
        case 'slow': return this.text('distance-slow', values);
        default: return this.text('distance-none');
      }
    }

    // What the renormalisation picture shows, from the program's numbers:
    // whether the map has one, the α measured, the order of its top (4 the
    // quartic's flat one) and the largest distances between levels 0 and 1,
    // … 4 and 5.
    renormalisation({ shown, alpha, top, apart }) {
      if (!shown) return this.text('renormalisation-tent');
      const minus = (text) => (alpha < 0 ? '\u2212' : '') + text;
      return this.text(top === 4 ? 'renormalisation-flat' : 'renormalisation', {
        alpha: minus(this.fourths.format(Math.abs(alpha))),
        first: this.twoDigits.format(apart[0]),
        last: this.twoDigits.format(apart.at(-1)),
      });
    }

    // λ with two decimals as the sentences write it: 0.00 for a tiny value
    // of either sign, −∞ where nearby starts meet at once.
    exponent(lambda) {
      if (lambda === -Infinity) return '\u2212\u221e';
      return this.hundredth(Math.abs(lambda) < 0.005 ? 0 : lambda);
    }

    // How chaotic the orbit is, from the program's account of λ (its
    // LyapunovRecord): of `kind` meets (nearby starts meet at once, λ = −∞),
    // order, edge (λ within 0.05 of 0), chaos, or repels (the orbit sits
    // exactly on a fixed point that repels); `growth` is e^λ. At the edge the
    // account names the `landmark` that r is near (the border where the
    // population begins to survive, the doubling point bₙ, or the end of
    // the cascade r∞), with its n and rate.
    lyapunov({ kind, lambda, growth, landmark, landmarkN: n, landmarkRate: at }) {
      const values = { lambda: this.exponent(lambda), growth: this.hundredth(growth), b: this.fourths.format(at) };
      if (kind === 'edge') {
        switch (landmark) {
          case 'border': return this.text(about.map === 'tent' ? 'lyapunov-border-tent' : 'lyapunov-border', values);
          case 'doubling': return n === 1 ? this.text('lyapunov-doubling-fixed', { ...values, n: doublingOf(n) })
            : this.text('lyapunov-doubling', { ...values, n: doublingOf(n), count: 2 ** (n - 1), twice: 2 ** n });
          case 'end': return this.text('lyapunov-end', values);
          default: return this.text('lyapunov-slow', values);
        }
      }
      return this.text(kind === 'chaos' || kind === 'meets' || kind === 'repels' ? `lyapunov-${kind}` : 'lyapunov-order', values);
    }
  }

  // Resolves to the words of language `code`; English needs no fetch. Each
  // other language is fetched once; a failed fetch is tried again at the
  // next choice.
  const fetched = new Map();
  async function load(code) {
    if (code === 'en') return new Words('en', english);
    if (!available.includes(code)) throw new Error(`no words for ${code}`);
    if (!fetched.has(code)) {
      fetched.set(code, fetch(`words/${code}.json`).then((response) => {
        if (!response.ok) throw new Error(`words/${code}.json: ${response.status}`);
        return response.json();
      }));
    }
    const table = await fetched.get(code).catch((error) => {
      fetched.delete(code);
      throw error;
    });
    return new Words(code, table);
  }

  // Makes map `map` ('logistic', 'sine', 'quartic' or 'tent'), whose f(x) is
  // `formula`, the one that texts speak of.
  function speakOf(map, formula) {
    about.map = map;
    about.formula = formula;
  }

  return {
    available, english: new Words('en', english), match, preferred, remember, load, speakOf, iterateOf, axisValue,
    fewestDecimals, signed, noTableKey,
  };
})();
