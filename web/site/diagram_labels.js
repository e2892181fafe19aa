// The diagram's labels for the view shown: r along its bottom edge at round
// values (0, 1, 2, 3, 4 on the whole diagram; steps of 1, 2 or 5 times a
// power of ten when zoomed, with as many decimals as the step, a common part
// written once), as many as fit without touching; x beside its
// top and bottom rows; and its accessible name, which says the view and the
// doubling shown, told once to screen readers when the view settles, and the
// strip's, which says the view's rates.
'use strict';
self.VantreelDiagramLabels = (() => {
  const $ = (id) => document.getElementById(id);
  const builtIn = [0, 4, 0, 1];
  // The most r labels tried, and the room kept free between two of them.
  const mostTicks = 10;
  const gap = 8;
  // Screen readers hear a new view once it has rested this long.
  const settleMs = 600;

  // Decimals enough to tell a view's two ends apart, `more` past its span's
  // first: at least 3; on the whole diagram, the fewest that write its ends.
  const digitsFor = (view, whole, span, more = 1) => (view.every((value, i) => value === whole[i])
    ? VantreelWords.fewestDecimals(...view) : Math.max(3, Math.ceil(-Math.log10(span)) + more));

  // The round steps for a span of `span`, finest first: the finest gives at
  // most mostTicks labels.
  function roundSteps(span) {
    const steps = [];
    let power = 10 ** Math.floor(Math.log10(span / mostTicks));
    while (steps.length < 8) {
      for (const unit of [1, 2, 5]) if (span / (unit * power) <= mostTicks) steps.push(unit * power);
      power *= 10;
    }
    return steps;
  }

  // The multiples of `step` from r1 to r2, each with the decimals the step
  // has. Labels longer than `longest` characters that begin alike (a view
  // far zoomed in: 3.56994567187, 3.56994567188, …) write that common part
  // once, in the first, and only the digits after it in the others: …88.
  const longest = 8;
  function ticks(r1, r2, step) {
    const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    const values = [];
    for (let k = Math.ceil(r1 / step - 1e-9); k * step <= r2 + step * 1e-9; k += 1) {
      values.push({ at: (k * step - r1) / (r2 - r1), text: (k * step).toFixed(decimals) });
    }
    if (values.length < 2 || values[0].text.length <= longest) return values;
    let common = 0;
    while (common < values[0].text.length && values.every(({ text }) => text[common] === values[0].text[common])) {
      common += 1;
    }
    if (common < longest - 2) return values;
    return values.map((value, i) => (i === 0 ? value : { ...value, text: `…${value.text.slice(common)}` }));
  }

  function create() {
    const axis = $('map-ticks');
    const canvas = $('map');
    const strip = $('strip');
    const status = $('map-status');
    let shown = { view: builtIn, whole: builtIn, words: null, doubling: null };
    const isWhole = (view) => view.every((value, i) => value === shown.whole[i]);
    let timer = 0;

    // The labels of the finest round step whose labels all fit side by side
    // inside the diagram's width.
    function placeTicks() {
      const [r1, r2] = shown.view;
      const width = axis.getBoundingClientRect().width;
      if (!width) return;
      const builtInWhole = isWhole(shown.view) && shown.whole.every((value, i) => value === builtIn[i]);
      for (const step of builtInWhole ? [1, 2, 4] : roundSteps(r2 - r1)) {
        const values = ticks(r1, r2, step);
        const spans = values.map(({ text }) => {
          const span = document.createElement('span');
          span.textContent = text;
          return span;
        });
        axis.replaceChildren(...spans);
        // Every width read before any label moves: one layout, not one a label.
        const sizes = spans.map((span) => span.getBoundingClientRect().width);
        let end = -Infinity;
        let fits = true;
        values.forEach(({ at }, i) => {
          const size = sizes[i];
          const left = Math.min(Math.max(at * width - size / 2, 0), width - size);
          spans[i].style.left = `${left}px`;
          spans[i].style.setProperty('--mark', `${at * width - left}px`);
          fits &&= left >= end + gap;
          end = left + size;
        });
        if (fits || values.length <= 2) return;
      }
    }
    new ResizeObserver(placeTicks).observe(axis);

    // The diagram's and the strip's names for the view shown: the plain
    // ones on the whole diagram, else its rates (and the diagram's values),
    // and the doubling it shows.
    function names() {
      const { view, whole, words, doubling } = shown;
      if (isWhole(view) && !doubling) return [words.text('map-label'), words.text('strip-label')];
      const [r1, r2, x1, x2] = view;
      // One decimal more than the labels: the name tells the ends apart.
      const [rd, xd] = [digitsFor(view, whole, r2 - r1, 2), digitsFor(view, whole, x2 - x1, 2)];
      const format = (value, digits) => new Intl.NumberFormat(words.table['@@locale'] ?? words.code,
        { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(value);
      const values = { from: format(r1, rd), to: format(r2, rd), low: format(x1, xd), high: format(x2, xd) };
      const map = doubling?.word ? words.text('map-label-window', { ...values, period: doubling.period, word: doubling.word })
        : doubling ? words.text('map-label-doubling', { ...values, period: doubling.period })
          : words.text('map-label-zoomed', values);
      return [map, isWhole(view) ? words.text('strip-label') : words.text('strip-label-zoomed', values)];
    }

    // Shows the labels of `view`, of the map whose whole diagram is `whole`, in language `words`, with the doubling
    // `doubling` ({ rate, period }), the window ({ rate, period, word }) or
    // none; with `announce`, screen readers
    // are told the new name once it has rested.
    function show(view, whole, words, doubling, announce) {
      shown = { view, whole, words, doubling };
      const [, , x1, x2] = view;
      const xd = digitsFor(view, whole, x2 - x1);
      $('map-top').textContent = VantreelWords.axisValue(x2, xd);
      $('map-bottom').textContent = VantreelWords.axisValue(x1, xd);
      const longest = Math.max(...['map-top', 'map-bottom', 'strip-bottom'].map((id) => $(id).textContent.length));
      $('stage').style.setProperty('--chars', String(longest));
      placeTicks();
      const [label, stripLabel] = names();
      canvas.setAttribute('aria-label', label);
      strip.setAttribute('aria-label', stripLabel);
      clearTimeout(timer);
      if (announce) {
        timer = setTimeout(() => {
          if (status.textContent !== label) status.textContent = label;
        }, settleMs);
      }
    }

    // Tells screen readers `text` at once, in place of a name still to come.
    function tell(text) {
      clearTimeout(timer);
      status.textContent = text;
    }

    return { show, tell };
  }

  return { create };
})();
