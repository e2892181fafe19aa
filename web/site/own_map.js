// The map typed on the page, "Your own…" in the map menu: the formula f(x),
// the ranges of r and of x it is drawn over, examples that fill them, and
// Apply (or Enter in a field). The program checks what is typed (nothing
// typed is ever evaluated here); what is wrong is said at its field, in the
// page's language, and the map in use stays. The fields stand in a panel
// placed beside the menu, over the page, so that nothing else moves.
'use strict';
self.VantreelOwnMap = (() => {
  const $ = (id) => document.getElementById(id);
  // The examples: a name, its formula and its ranges [r1, r2, x1, x2]; the
  // maxima of order z (2, 4, 6) are one name with the order.
  const maximum = (z) => [`maximum-${z}`, `r/4*(1-abs(2*x-1)^${z})`, [0, 4, 0, 1], z];
  const presets = [
    ['cubic', 'r*x - x^3', [0, 3, -2, 2]],
    ['cosine', 'r*cos(x)', [0, 3, -3, 3]],
    ['exponential', 'x*exp(r*(1-x))', [0, 4, 0, 6]],
    ['quadratic', 'r - x^2', [0, 2, -2, 2]],
    maximum(2), maximum(4), maximum(6),
  ];
  const fields = ['own-r1', 'own-r2', 'own-x1', 'own-x2'];
  // The words of a range's problem, as the program numbers it (1 an end that
  // is no number, 2 empty or reversed, 3 wider than 10⁶).
  const rangeKeys = [null, 'own-range-number', 'own-range-order', 'own-range-wide'];
  // Text set apart as left to right inside a right-to-left sentence.
  const isolate = (text) => `\u2066${text}\u2069`;

  // A number typed in `text`, in the language's digits and decimal sign (or
  // a dot), with a sign and an exponent where wanted (−2, 2e-3); NaN for
  // anything else.
  function readNumber(text, decimalSign) {
    const plain = VantreelControls.asciiDigits(text.replace(/[\s\u061c\u200e\u200f\u2066-\u2069]/g, ''))
      .replace(/\u2212/g, '-').replace(decimalSign, '.').replace('\u066b', '.').replace(',', '.');
    return VantreelAddress.number(plain);
  }

  // `page` is what the fields ask of the page around them: check(formula,
  // ranges), the program's answer { wrong, code, position, range, detail,
  // key } (wrong: 0 where all is well, 1 the formula, 2 the range of r, 3
  // that of x; null before the program runs), apply(formula, ranges) once
  // nothing is wrong, and closed() when the fields close.
  function create(page) {
    const panel = $('own-map');
    const menu = $('map-kind');
    const formula = $('own-formula');
    const presetMenu = $('own-presets');
    const error = $('own-error');
    const inputs = fields.map($);
    let words = null;
    let told = null; // the program's answer said at the fields, said again in another language

    const decimalSign = () => words.decimal(0.5).replace(/[^\p{P}]/gu, '') || '.';
    // A range's end as the field shows it: in the language's digits and
    // decimal sign, every digit it has, no grouping; empty for no number.
    const written = (value) => (Number.isFinite(value) ? new Intl.NumberFormat(words.locale, {
      maximumFractionDigits: 20, useGrouping: false,
    }).format(value) : '');

    function labelPresets() {
      if (!words) return;
      const chosen = presetMenu.value;
      presetMenu.replaceChildren(new Option(words.text('own-preset-none'), ''), ...presets.map(
        ([name, text, , order]) => new Option(`${words.text(order ? 'own-preset-maximum' : `own-preset-${name}`,
          { order })}: ${isolate(text)}`, name),
      ));
      presetMenu.value = chosen;
    }

    // Says nothing is wrong, or what is: `message` at the fields `wrong`.
    function mark(wrong = [], message = '') {
      for (const input of [formula, ...inputs]) {
        const bad = wrong.includes(input);
        if (bad) input.setAttribute('aria-invalid', 'true');
        else input.removeAttribute('aria-invalid');
        const about = input === formula ? ['own-formula-about'] : [];
        if (bad) about.push('own-error');
        if (about.length) input.setAttribute('aria-describedby', about.join(' '));
        else input.removeAttribute('aria-describedby');
      }
      error.textContent = message;
      error.hidden = !message;
    }
    // The program's answer in words at its fields.
    function tell(answer) {
      told = answer;
      if (answer.wrong === 1) {
        const end = answer.key === 'missing_operand' && !answer.detail ? '-end' : '';
        mark([formula], words.text(`formula-error-${answer.key.replace(/_/g, '-')}${end}`,
          { detail: isolate(answer.detail), position: answer.position }));
      } else {
        const name = answer.wrong === 2 ? 'r' : 'x';
        mark(answer.wrong === 2 ? inputs.slice(0, 2) : inputs.slice(2), words.text(rangeKeys[answer.range], { name }));
      }
    }
    const ranges = () => inputs.map((input) => readNumber(input.value, decimalSign()));
    // Checks what is typed and, if nothing is wrong, applies it; answers
    // whether it did.
    function apply() {
      const typed = formula.value;
      const answer = page.check(typed, ranges());
      if (!answer) return false;
      if (answer.wrong !== 0) {
        tell(answer);
        return false;
      }
      told = null;
      mark();
      page.apply(typed, ranges());
      return true;
    }

    // Placed beside the menu, as a pop-up is beside its summary.
    const place = () => { if (!panel.hidden) VantreelPopups.placeBeside(menu, panel); };
    function open() {
      panel.hidden = false;
      menu.value = VantreelState.ownMap;
      place();
    }
    function close(refocus) {
      if (panel.hidden) return;
      panel.hidden = true;
      panel.classList.remove('placed');
      if (refocus) menu.focus();
      page.closed();
    }
    window.addEventListener('resize', place);
    new MutationObserver(place).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });

    function fill(text, values) {
      formula.value = text;
      inputs.forEach((input, i) => { input.value = written(values[i]); });
    }
    presetMenu.addEventListener('change', () => {
      const preset = presets.find(([name]) => name === presetMenu.value);
      if (preset) fill(preset[1], preset[2]);
    });
    for (const input of [formula, ...inputs]) {
      input.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.altKey || event.ctrlKey || event.metaKey) return;
        event.preventDefault();
        apply();
      });
    }
    $('own-apply').addEventListener('click', apply);
    $('own-close').addEventListener('click', () => close(true));
    panel.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      close(true);
    });

    return {
      get isOpen() { return !panel.hidden; },
      // Opens the fields, as they were last left, the formula's focused.
      open() {
        open();
        formula.focus();
      },
      close: () => close(false),
      // A link's map: its formula and ranges in the fields, applied where
      // nothing is wrong, else open with what is wrong.
      take(text, values) {
        fill(text, values);
        presetMenu.value = '';
        if (apply()) return true;
        open();
        return false;
      },
      setWords(loaded) {
        // (the ends again in the new language's digits and decimal sign; at
        // first, r from 0 to 4 and x from 0 to 1)
        const typed = words ? ranges() : VantreelState.defaults.ranges;
        words = loaded;
        labelPresets();
        inputs.forEach((input, i) => { if (Number.isFinite(typed[i])) input.value = written(typed[i]); });
        if (told) tell(told);
      },
    };
  }

  return { create };
})();
