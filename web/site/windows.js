// The periodic windows as the program finds them, for the map chosen: a row
// for each superstable cycle of period 3 to 7 (and the cascade's of period
// 2, 4 and 8) in the order the rates reach them, with its word of L and R,
// its period, where its window opens and how, its superstable rate and its
// first doubling, and a button that shows the window on the diagram. Under
// it, every map's windows side by side, word by word, and whether they come
// in the same order; all of them saved as one CSV. And the band mergings of
// the map chosen, in a line of "The diagram in words".
'use strict';
self.VantreelWindows = (() => {
  const $ = (id) => document.getElementById(id);
  const { maps } = VantreelState;
  const tent = maps.indexOf('tent');
  const own = maps.length; // the typed map's number
  // A window's view reaches this share of its width below its onset and past
  // its doubling, and is never narrower than the diagram's narrowest (4 / 2¹⁶).
  const margin = 0.15;
  const narrowest = 4 / 65536 * (1 + 1e-9);

  // The program's account of map number `map`: its windows, each { word,
  // period, born (true by doubling), onset, superstable, doubling }, its
  // band mergings M_1, M_2, …, and its hump (one, none, several, corner).
  function read(program, map) {
    const { windows: rows, mergings, hump } = VantreelRecords.table(program, program._VantreelWindows(map), 'WindowsHeader',
      'WindowRow', 'windows', 'mergings');
    const windows = rows.map(({ period, letters, bornByDoubling, onset, superstable, doubling }) => ({
      word: Array.from({ length: period - 1 }, (_, k) => ((letters >> (period - 2 - k)) & 1 ? 'R' : 'L')).join(''),
      period, born: bornByDoubling === 1, onset, superstable, doubling,
    }));
    return { windows, mergings, hump };
  }

  // The diagram's view of `window`: from a little below its onset to a little
  // past its doubling, x whole; widened about its middle to the narrowest
  // view, inside the map's rates (`whole`, its whole diagram: 0 to 4 and 0
  // to 1 for the built-in maps).
  function viewOf(window, [r1, r2, x1, x2] = VantreelState.wholeDiagram) {
    const width = window.doubling - window.onset;
    let from = window.onset - margin * width;
    let to = window.doubling + margin * width;
    if (to - from < narrowest) {
      const middle = 0.5 * (window.onset + window.doubling);
      from = middle - narrowest / 2;
      to = middle + narrowest / 2;
    }
    if (to > r2) [from, to] = [r2 - (to - from), r2];
    if (from < r1) [from, to] = [r1, r1 + (to - from)];
    return [from, to, x1, x2];
  }

  // `page` is what the tables ask of the page: show([r1, r2, x1, x2], rate,
  // period, word), the view of a window on the diagram with its superstable
  // rate marked; the number of the map() chosen and its whole() diagram.
  function create(page) {
    const details = $('windows');
    const table = $('windows-table');
    const order = $('order-table');
    const mergingLine = $('merging-words');
    let program = null;
    let words = null;
    const accounts = new Map(); // each built-in map's, read once

    // (the typed map's is read each time: the program keeps it while it is the one typed)
    const accountOf = (number) => {
      if (number === own) return read(program, number);
      if (!accounts.has(number)) accounts.set(number, read(program, number));
      return accounts.get(number);
    };
    const format = (digits) => new Intl.NumberFormat(words.table['@@locale'] ?? words.code,
      { minimumFractionDigits: digits, maximumFractionDigits: digits });
    const rate = (format, value) => (Number.isFinite(value) ? format.format(value) : '');
    function cells(row, texts) {
      for (const text of texts) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
    }

    // The chosen map's windows, or the tent's one sentence in their place.
    function writeMap() {
      const map = page.map();
      const { windows, hump } = accountOf(map);
      table.hidden = !windows.length;
      $('windows-sentence').textContent = words.text(windows.length ? 'windows-sentence'
        : VantreelWords.noTableKey(map === own, hump, 'windows-tent', 'windows-typed'));
      const ten = format(10);
      const rows = windows.map((window) => {
        const row = document.createElement('tr');
        const heading = document.createElement('th');
        heading.scope = 'row';
        heading.textContent = window.word;
        row.append(heading);
        cells(row, [words.whole.format(window.period), rate(ten, window.onset),
          words.text(window.born ? 'windows-born-doubling' : 'windows-born-tangent'),
          ten.format(window.superstable), rate(ten, window.doubling)]);
        const cell = document.createElement('td');
        if (Number.isFinite(window.onset) && Number.isFinite(window.doubling)) {
          const button = document.createElement('button');
          button.type = 'button';
          button.textContent = words.text('doubling-show');
          button.setAttribute('aria-label', words.text('windows-show-label', { word: window.word }));
          // The table gives way to the diagram it shows.
          button.addEventListener('click', () => {
            details.open = false;
            page.show(viewOf(window, page.whole()), window.superstable, window.period, window.word);
          });
          cell.append(button);
        }
        row.append(cell);
        return row;
      });
      table.tBodies[0].replaceChildren(...rows);
    }

    // Every map's superstable rates, a row for each word of the first map's
    // windows (a map whose window there has another word gives it with its
    // rate); the tent's column says it has none. Then whether every map with
    // windows has the same words in the same order.
    function writeOrder() {
      const six = format(6);
      const all = maps.map((_, number) => accountOf(number).windows);
      const withWindows = all.filter((windows) => windows.length);
      const first = withWindows[0] ?? [];
      const same = withWindows.every((windows) => windows.length === first.length
        && windows.every((window, i) => window.word === first[i].word));
      const rows = first.map((window, i) => {
        const row = document.createElement('tr');
        const heading = document.createElement('th');
        heading.scope = 'row';
        heading.textContent = window.word;
        row.append(heading);
        all.forEach((windows) => {
          if (!windows.length) {
            if (i > 0) return;
            const cell = document.createElement('td');
            cell.rowSpan = first.length;
            cell.textContent = words.text('order-none');
            row.append(cell);
            return;
          }
          const own = windows[i];
          cells(row, [own === undefined ? '' : own.word === window.word ? six.format(own.superstable)
            : `${own.word}: ${six.format(own.superstable)}`]);
        });
        return row;
      });
      order.tBodies[0].replaceChildren(...rows);
      // (the sentence names the three humps as having windows and the tent as having none)
      const told = same && all.every((windows, number) => (number === tent) === !windows.length);
      $('order-sentence').textContent = words.text(told ? 'order-same' : 'order-differs', { count: first.length });
    }

    // The band mergings of the chosen map under "The diagram in words"; none
    // for a map without them. Written as that table first opens, since they
    // measure the map's windows too.
    function writeMergings() {
      const { mergings } = accountOf(page.map());
      mergingLine.parentElement.hidden = mergings.length < 4;
      if (mergings.length < 4) return;
      const [first, second, third, fourth] = mergings.map((m) => format(6).format(m));
      mergingLine.textContent = words.text('merging-words', { first, second, third, fourth });
    }

    const wordsBox = $('map-words');
    function write() {
      if (!program || !words) return;
      if (mergingLine.textContent || wordsBox.open) writeMergings();
      if (order.tBodies[0].rows.length || details.open) {
        writeMap();
        writeOrder();
      }
    }
    // The first opening measures every map.
    VantreelPopups.beforeOpening(details, () => {
      if (program && words && !order.tBodies[0].rows.length) {
        writeMap();
        writeOrder();
      }
    });
    // The band mergings' line, as "The diagram in words" first opens.
    VantreelPopups.beforeOpening(wordsBox, () => { if (program && words && !mergingLine.textContent) writeMergings(); });
    VantreelPixels.saveCsvOn('save-windows-numbers', () => program, (running) => running._VantreelWindowsCsv(),
      'vantreel-windows.csv');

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

  return { create, viewOf };
})();
