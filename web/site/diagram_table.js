// "The diagram in words": the runs of the view shown, a row each, "r = A to
// B" and what the orbit does there: on the whole diagram the sweep's frames',
// on a zoomed one its own columns', under a caption that gives its rates.
// They are the program's longest account (the long run of every frame or
// column), so the table is first written as it first opens, not as the page
// starts; then again in each new language, for each other map, and for each
// view once it has rested while the table is open.
'use strict';
self.VantreelDiagramTable = (() => {
  // Each kind of run's words, by the kind's name (RunRow's kind).
  const kinds = {
    'dies-out': 'map-dies', settles: 'map-settles', cycle: 'map-cycle', chaos: 'map-chaos', 'long-cycle': 'map-cycle-long',
  };
  // A view moved while the table is open is written once it rests this long.
  const settleMs = 250;
  // The decimals of a rate: three, or enough to tell a zoomed view's columns
  // apart, up to the seven that a single-precision rate holds.
  const rateDigits = (view, whole) => (whole ? 3
    : Math.min(7, Math.max(3, Math.ceil(-Math.log10((view[1] - view[0]) / 1000) - 1e-9))));

  // `map` is what the table asks of the diagram: the view() shown,
  // isWhole(view) and the map() whose diagram it is, as its number in the
  // program.
  function create(map) {
    const box = document.getElementById('map-words');
    const table = document.getElementById('map-table');
    const caption = document.getElementById('map-table-caption');
    let program = null;
    let words = null;
    let written = null; // the words and the view the table is written in
    let timer = 0;

    function write() {
      clearTimeout(timer);
      const view = map.view();
      if (!program || !words || (written?.words === words && written.view === view)) return;
      written = { words, view };
      const whole = map.isWhole(view);
      const pointer = program._VantreelViewRuns(...view, map.map());
      if (!pointer) return;
      const digits = rateDigits(view, whole);
      const rate = new Intl.NumberFormat(words.table['@@locale'] ?? words.code,
        { minimumFractionDigits: digits, maximumFractionDigits: digits });
      caption.hidden = whole;
      caption.textContent = whole ? '' : words.text('map-words-view', { from: rate.format(view[0]), to: rate.format(view[1]) });
      const { runs } = VantreelRecords.table(program, pointer, 'RunsHeader', 'RunRow', 'runs');
      const rows = [];
      for (const { kind, period, fromRate: from, toRate: to, firstValue: first, lastValue: last } of runs) {
        const row = document.createElement('tr');
        for (const text of [
          words.text('map-range', { from: rate.format(from), to: rate.format(to) }),
          words.text(kinds[kind], { count: period, from: words.decimals.format(first), to: words.decimals.format(last) }),
        ]) {
          const cell = document.createElement('td');
          cell.textContent = text;
          row.append(cell);
        }
        rows.push(row);
      }
      table.tBodies[0].replaceChildren(...rows);
    }
    box.querySelector('summary').addEventListener('click', () => write(), true);
    box.addEventListener('toggle', () => { if (box.open) write(); });

    return {
      // The program of a new run.
      attach(running) {
        program = running;
        if (box.open) write();
      },
      setWords(loaded) {
        const before = written;
        words = loaded;
        if (before) write();
      },
      // Another map: its runs, written anew.
      mapChanged() {
        written = null;
        if (box.open) write();
      },
      // Another view: its runs, once it rests, if the table is open.
      viewChanged() {
        clearTimeout(timer);
        if (box.open) timer = setTimeout(write, settleMs);
      },
    };
  }

  return { create };
})();
