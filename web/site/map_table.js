// "The diagram in words": the sweep's runs, a row each, "r = A to B" and
// what the orbit does there. They are the program's longest account (the
// long run of every frame), so the table is first written as it first
// opens, not as the page starts; then again in each new language and for
// each other map.
'use strict';
self.VantreelMapTable = (() => {
  const kinds = ['map-dies', 'map-settles', 'map-cycle', 'map-chaos'];

  function create() {
    const box = document.getElementById('map-words');
    const table = document.getElementById('map-table').tBodies[0];
    let program = null;
    let words = null;
    let written = null; // the words the table is written in

    function write() {
      if (!program || !words || written === words) return;
      written = words;
      const runs = new Float32Array(program.HEAPF32.buffer, program._VantreelMapRuns());
      const rows = [];
      for (let i = 0; i < runs[0]; i += 1) {
        const [kind, period, from, to, first, last] = runs.subarray(1 + 6 * i, 7 + 6 * i);
        const row = document.createElement('tr');
        for (const text of [
          words.text('map-range', { from: words.decimals.format(from), to: words.decimals.format(to) }),
          words.text(kinds[kind], { count: period, from: words.decimals.format(first), to: words.decimals.format(last) }),
        ]) {
          const cell = document.createElement('td');
          cell.textContent = text;
          row.append(cell);
        }
        rows.push(row);
      }
      table.replaceChildren(...rows);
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
    };
  }

  return { create };
})();
