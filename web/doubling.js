// The period doublings as the program measures them: a row for each n with
// the period 2ⁿ, the doubling point bₙ where that cycle is born, the rate Rₙ
// where the orbit of 0.5 comes back to it after 2ⁿ steps, the gap to the
// rate before and the ratio of the gaps, with a button that shows the
// doubling on the diagram; then what the numbers say.
'use strict';
self.VantreelDoubling = (() => {
  const $ = (id) => document.getElementById(id);
  // Feigenbaum's constant, which the measured ratios tend to.
  const feigenbaum = 4.6692;

  // `show([r1, r2, x1, x2], rate, period)` shows the view of the doubling to
  // `period` on the diagram, with Rₙ = `rate` marked.
  function create(show) {
    const details = $('doubling');
    const table = $('doubling-table').tBodies[0];
    const sentence = $('doubling-sentence');
    let cascade = null;
    let words = null;

    // The program's account: N rows, R_0 … R_(N−1), δ_1 … δ_(N−2), r∞, then
    // each row's view r1, r2, x1, x2 (0s for none), then b_0 … b_(N−1).
    function read(program) {
      const pointer = program._VantreelPeriodDoubling(0);
      const count = program.HEAPF64[pointer / 8];
      const numbers = Array.from(new Float64Array(program.HEAPF64.buffer, pointer, 7 * count));
      const rates = numbers.slice(1, 1 + count);
      const ratios = [null, ...numbers.slice(1 + count, 2 * count - 1), null];
      const views = rates.map((_, n) => numbers.slice(2 * count + 4 * n, 2 * count + 4 * n + 4));
      const births = numbers.slice(6 * count, 7 * count);
      return { rates, ratios, end: numbers[2 * count - 1], views, births };
    }

    function write() {
      if (!cascade || !words) return;
      const format = (digits) => new Intl.NumberFormat(words.table['@@locale'] ?? words.code,
        { minimumFractionDigits: digits, maximumFractionDigits: digits });
      const [ten, four, three, seven] = [10, 4, 3, 7].map(format);
      const signed = (text) => text.replace('-', '\u2212');
      const { rates, ratios, end, views, births } = cascade;
      const rows = rates.map((rate, n) => {
        const row = document.createElement('tr');
        const period = 2 ** n;
        const cells = [words.whole.format(period), n > 0 && Number.isFinite(births[n]) ? ten.format(births[n]) : '',
          ten.format(rate), n > 0 ? signed(ten.format(rate - rates[n - 1])) : '',
          ratios[n] === null ? '' : four.format(ratios[n])];
        for (const text of cells) {
          const cell = document.createElement('td');
          cell.textContent = text;
          row.append(cell);
        }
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
            show(view, rate, period);
          });
          cell.append(button);
        }
        row.append(cell);
        return row;
      });
      table.replaceChildren(...rows);
      sentence.textContent = words.text('doubling-sentence', {
        ratio: three.format(ratios[ratios.length - 2]), end: seven.format(end), delta: four.format(feigenbaum),
      });
    }

    return {
      attach(program) {
        cascade ??= read(program);
        write();
      },
      setWords(loaded) {
        words = loaded;
        write();
      },
    };
  }

  return { create };
})();
