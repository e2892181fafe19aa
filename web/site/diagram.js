// The bifurcation diagram (every r's long run) beside the orbit, with the
// strip of the Lyapunov exponent λ beneath it: the program computes both
// pictures and their numbers for the view shown, with its edges when asked
// for, and the page shows them,
// marks the column of the rate shown through both (and Rₙ of a doubling
// shown from its table, paused on Rₙ itself),
// goes to a column's rate on a click or a drag, zooms (its keys and buttons
// around the frame's r and the nearest branch of its long run, down to the
// deepest view; r alone too; or to a box drawn over it) and pans, saves them as one picture and as CSV, and writes
// the view out as a table of its runs (diagram_table.js). Its labels are
// diagram_labels.js's, its gestures diagram_gestures.js's.
// (The address's map=, the elements' ids and classes (#map, #map-box, …) and
// the words' keys keep their old name "map": shared links, the style sheet
// and the translators' files rely on them.)
'use strict';
self.VantreelDiagram = (() => {
  const $ = (id) => document.getElementById(id);
  const width = 1000;
  const height = 720; // the diagram's rows, then the strip's
  const stripHeight = 200;
  const { mapNumber } = VantreelState;
  // No view is narrower than this, in r or in x, as deep as double precision
  // goes (a view written out in decimals may come an ulp, a thousandth of
  // it, narrower).
  const narrowest = 1e-12;
  const leeway = 1 + 1e-3;
  // The view no zoom can narrow further: as deep as the diagram goes.
  const isNarrowestRate = ([r1, r2]) => r2 - r1 <= narrowest * leeway;
  const isDeepest = (v) => isNarrowestRate(v) && v[3] - v[2] <= narrowest * leeway;
  // The decimals of a view's ends in the address, and so of every view
  // shown: 12, or four past the first of a narrower span, a ten-thousandth of
  // it; at most 17 significant digits.
  const viewDecimals = (low, high) => {
    // (12 for an empty or turned span, which no view shows)
    const decimals = high > low ? Math.max(12, Math.ceil(-Math.log10(high - low)) + 4) : 12;
    return [low, high].map((end) => Math.min(decimals, 16 - Math.max(0, Math.floor(Math.log10(end)))));
  };
  // `value` to `digits` decimals, in as few as name the same double: 4 − 10⁻¹²
  // is 3.999999999999, not 3.9999999999989999.
  const shortest = (value, digits) => {
    const target = Number(value.toFixed(digits));
    let fewer = 0;
    while (fewer < digits && Number(value.toFixed(fewer)) !== target) fewer += 1;
    return VantreelAddress.decimal(value, fewer);
  };
  // A view's ends, r1, r2, x1 and x2, as the address writes them.
  const viewTexts = ([r1, r2, x1, x2]) => {
    const [d1, d2] = viewDecimals(r1, r2);
    const [d3, d4] = viewDecimals(x1, x2);
    return [shortest(r1, d1), shortest(r2, d2), shortest(x1, d3), shortest(x2, d4)];
  };
  // How long the touch hint for a zoomed diagram stands.
  const hintMs = 4000;

  // `page` is what the map asks of the page around it: the page's state(),
  // which holds the view shown, the edges and the map, and set(changes) to
  // change them; the current rate() (null before the first frame),
  // choose(rate) to go to a rate and pause, held() and restore(held) what
  // was shown before a touch, viewChanged() once the view is another, and
  // the filePrefix() of the saved files' names.
  function create(page) {
    const canvas = $('map');
    const box = $('map-box');
    const context = canvas.getContext('2d');
    const stripContext = $('strip').getContext('2d');
    const marker = $('marker');
    const doublingMarker = $('doubling-marker');
    const labels = VantreelDiagramLabels.create();
    const show = $('map-show');
    const zoomIn = $('zoom-in');
    const zoomInRate = $('zoom-in-r');
    const outside = $('map-outside');
    let program = null;
    let words = null;
    // The view shown and its edges are the page's state's (state.js), and
    // so is the whole diagram, the map's ranges.
    const shownView = () => page.state().diagram;
    const whole = () => VantreelState.whole(page.state());
    const isWhole = (view) => VantreelState.isWhole(page.state(), view);
    const map = () => mapNumber(page.state());
    let image = null; // the program's pixels of the view shown: the diagram and its strip
    let imageView = null; // the view they show, which a new view's replace once drawn
    let shown = null; // the rate marked
    let doubling = null; // the doubling shown from its table: { rate, period }
    const edgesBox = $('edges');

    // The labels of the view shown, and Rₙ of the doubling shown marked
    // through the diagram and its strip.
    function relabel(announce) {
      const view = shownView();
      if (words) labels.show(view, whole(), words, doubling, announce);
      doublingMarker.hidden = !doubling;
      $('key-doubling').hidden = !doubling || 'word' in doubling;
      $('key-window').hidden = !doubling || !('word' in doubling);
      if (doubling) doublingMarker.style.setProperty('--at', String((doubling.rate - view[0]) / (view[1] - view[0])));
    }

    // The program's picture of `next`, shown; false if it is not a view
    // the map can show. It is drawn beside the page (diagram_drawing.js), and
    // shown once drawn: a deep view coarse at once, then sharp.
    function showImage() {
      context.putImageData(image, 0, 0, 0, 0, width, height);
      stripContext.putImageData(image, 0, -height, 0, height, width, stripHeight);
    }
    const drawing = VantreelDiagramDrawing.create((drawn, drawnView) => {
      image = drawn;
      imageView = drawnView;
      showImage();
    });
    // (the worker's program is handed the typed map too)
    const typed = () => (page.state().map === VantreelState.ownMap
      ? { formula: page.state().formula, ranges: page.state().ranges } : null);
    const draw = (next) => drawing.draw(next, page.state().edges, map(), typed());

    // Views are kept as the address writes them, so that a link to one shows
    // exactly the same map.
    const written = (v) => viewTexts(v).map(Number);
    let pending = null; // a view asked for, drawn at the next animation frame
    // Any other view than a doubling's own leaves the doubling; a view that
    // the user chose is told to screen readers.
    function setView(wanted, { shows = null, announce = true } = {}) {
      pending = null;
      const next = written(wanted);
      if (image && next.every((value, i) => value === shownView()[i])) {
        if (shows) {
          doubling = shows;
          relabel(announce);
        }
        return true;
      }
      if (!program || !draw(next)) return false;
      page.set({ diagram: next });
      doubling = shows;
      relabel(announce);
      mark(shown);
      enableZoom();
      tellOutside();
      runs.viewChanged();
      page.viewChanged();
      hintTouch();
      return true;
    }

    // Zoom in, off with its reason at the deepest view; it keeps the focus,
    // and with it its description.
    function enableZoom() {
      const view = shownView();
      for (const [button, deepest] of [[zoomIn, isDeepest(view)], [zoomInRate, isNarrowestRate(view)]]) {
        button.setAttribute('aria-disabled', String(deepest));
        if (deepest) button.setAttribute('aria-describedby', 'zoom-deepest');
        else button.removeAttribute('aria-describedby');
        button.title = deepest && words ? words.text('map-deepest') : '';
      }
    }

    // The sweep frame inside `v`'s rates nearest `rate`, or -1 where the
    // view falls between two frames.
    const frameInside = (v, rate) => program._VantreelViewFrame(v[0], v[1], rate, map());
    // A zoomed view between two frames says that the frame shown lies
    // outside it, while the rate shown does.
    function tellOutside() {
      const view = shownView();
      const inside = shown !== null && shown >= view[0] && shown <= view[1];
      outside.hidden = !(program && !isWhole(view) && !inside && frameInside(view, (view[0] + view[1]) / 2) < 0);
    }

    // The marker over the column of rate `rate`: on the whole map, a sweep
    // frame's rate marks the column of frames 2c and 2c + 1; elsewhere the
    // marker stands where the rate lies.
    function mark(rate) {
      shown = rate;
      if (rate === null || !program) {
        marker.hidden = true;
        return;
      }
      const view = shownView();
      const [r1, r2] = view;
      const frame = program._VantreelNearestFrame(rate, map());
      const at = isWhole(view) && program._VantreelIsFrameRate(rate, map())
        ? (Math.floor(frame / 2) + 0.5) / width : (rate - r1) / (r2 - r1);
      marker.hidden = !(at >= 0 && at <= 1); // (r = 4 marks the last column's edge)
      marker.style.setProperty('--at', String(at));
      tellOutside();
    }

    // The span from `low` to `high` made `factor` times as wide around `at`,
    // within `min` to `max` and no narrower than its narrowest.
    const scaled = (low, high, factor, at, min, max) => {
      const size = Math.min(Math.max((high - low) * factor, narrowest), max - min);
      if (size === max - min) return [min, max];
      const start = Math.min(Math.max(at - ((at - low) * size) / (high - low), min), max - size);
      return [start, start + size];
    };
    // Zooms by `factor` (½ in, 2 out) around rate `r` and value `x` (r
    // alone if `x` is null), within the whole map and no narrower than its
    // narrowest; where zooming in can narrow nothing it does nothing, and
    // screen readers are told why.
    function zoom(factor, r, x) {
      const [rMin, rMax, xMin, xMax] = whole();
      if (factor < 1 && (x === null ? isNarrowestRate : isDeepest)(pending ?? shownView())) {
        if (words) labels.tell(words.text('map-deepest'));
        return;
      }
      const [r1, r2, x1, x2] = pending ?? shownView();
      setView([...scaled(r1, r2, factor, r, rMin, rMax),
        ...(x === null ? [x1, x2] : scaled(x1, x2, factor, x, xMin, xMax))]);
    }
    // Shows the rates `r1` to `r2` and the values `x1` to `x2` (a box drawn
    // over the diagram), within the whole map; a span narrower than the
    // narrowest widens to it around its middle.
    function frame(r1, r2, x1, x2) {
      const span = (low, high, min, max) => {
        const size = Math.min(Math.max(high - low, narrowest), max - min);
        const start = Math.min(Math.max((low + high) / 2 - size / 2, min), max - size);
        return [start, start + size];
      };
      const [rMin, rMax, xMin, xMax] = whole();
      setView([...span(r1, r2, rMin, rMax), ...span(x1, x2, xMin, xMax)]);
    }

    // Moves the view by `dr` in rate and `dx` in value, keeping its size and
    // stopping at the whole map's edges. Moves come faster than the map is
    // drawn: those of one animation frame make one drawing.
    function pan(dr, dx) {
      const shift = (low, high, by, min, max) => {
        const start = Math.min(Math.max(low + by, min), max - (high - low));
        return [start, Math.min(start + (high - low), max)];
      };
      const [r1, r2, x1, x2] = pending ?? shownView();
      if (!pending) {
        requestAnimationFrame(() => {
          if (pending) setView(pending);
        });
      }
      const [rMin, rMax, xMin, xMax] = whole();
      pending = [...shift(r1, r2, dr, rMin, rMax), ...shift(x1, x2, dx, xMin, xMax)];
    }
    // A pointer's move by `dx`, `dy` CSS pixels, as the view's move that keeps
    // the same point of the map under it.
    function drag(dx, dy) {
      const { width, height } = canvas.getBoundingClientRect();
      const [r1, r2, x1, x2] = pending ?? shownView();
      pan((-dx / width) * (r2 - r1), (dy / height) * (x2 - x1));
    }
    // The value of the long run at `rate` nearest `middle`, from the program's
    // account of its orbit: of a cycle's values (or a fixed point), the
    // nearest; in chaos, the middle of the values it visits.
    function branchOf(rate, middle) {
      const pointer = program._VantreelOrbitSummary(rate, map(), page.state().start);
      const { says, count, values: all } = VantreelRecords.read(program, 'OrbitRecord', pointer);
      const values = all.slice(0, count);
      if (!values.length) return middle;
      if (says === 'unsettled' || says === 'lingers') return (values[0] + values.at(-1)) / 2;
      return values.reduce((best, v) => (Math.abs(v - middle) < Math.abs(best - middle) ? v : best));
    }
    // Zooms around the frame's rate and the branch of its long run nearest
    // the middle of the values shown (x = ½ on the whole diagram), each where
    // it lies inside the view; else around the view's middle.
    // Where the view is too low for the account's single-precision values
    // to find the branch, the lit row nearest `x` in the column of rate `r`
    // as the picture shows it: within a row of the branch, so that each
    // zoom keeps it in sight down to the deepest view. (The picture may still
    // be the view's before, a zoom or two wider, while the new one is drawn.)
    const deepBranch = 1e-4;
    function litValueNear(r, x) {
      if (!image) return x;
      const [r1, r2, x1, x2] = imageView;
      if (x2 - x1 >= deepBranch || r < r1 || r > r2) return x;
      const column = Math.min(width - 1, Math.max(0, Math.floor(((r - r1) / (r2 - r1)) * width)));
      const row = Math.trunc(((x2 - x) / (x2 - x1)) * (height - 1));
      for (let distance = 0; distance < height; distance += 1) {
        for (const at of [row - distance, row + distance]) {
          if (at >= 0 && at < height && image.data[(at * width + column) * 4 + 1] > 0) {
            return x2 - ((at + 0.5) / (height - 1)) * (x2 - x1);
          }
        }
      }
      return x;
    }
    function zoomAtMarker(factor) {
      const [r1, r2, x1, x2] = pending ?? shownView();
      const rate = page.rate();
      const within = (value, low, high) => value >= low && value <= high;
      let [r, x] = [(r1 + r2) / 2, (x1 + x2) / 2];
      if (rate !== null) {
        if (within(rate, r1, r2)) r = rate;
        const branch = branchOf(rate, x);
        if (within(branch, x1, x2)) x = branch;
        if (within(rate, r1, r2) && !pending) x = litValueNear(rate, x);
      }
      zoom(factor, r, x);
    }
    // Zooms r alone around the frame's rate where it lies inside the view,
    // else around the view's middle; x stays.
    function zoomRate(factor) {
      const [r1, r2] = pending ?? shownView();
      const rate = page.rate();
      zoom(factor, rate !== null && rate >= r1 && rate <= r2 ? rate : (r1 + r2) / 2, null);
    }

    VantreelDiagramGestures.attach(canvas, box, $('map-zoom-box'), {
      running: () => program !== null,
      view: shownView,
      wanted: () => pending ?? shownView(),
      choose: (column) => page.choose(program._VantreelDiagramColumnRate(...shownView(), column)),
      zoom,
      drag,
      pan,
      zoomAtMarker,
      zoomRate,
      frame,
      whole: () => setView(whole()),
      isWhole,
      held: page.held,
      restore: page.restore,
    });
    zoomIn.addEventListener('click', () => zoomAtMarker(0.5));
    $('zoom-out').addEventListener('click', () => zoomAtMarker(2));
    zoomInRate.addEventListener('click', () => zoomRate(0.5));
    $('zoom-out-r').addEventListener('click', () => zoomRate(2));
    $('zoom-whole').addEventListener('click', () => setView(whole()));

    // The saved files of the view shown: vantreel-map, or vantreel-map-r3.820-3.870,
    // with a decimal past the first of a narrower span's;
    // vantreel-sine-map… for the sine map.
    const fileName = () => {
      const view = shownView();
      const digits = Math.max(3, Math.ceil(-Math.log10(view[1] - view[0])) + 1);
      return `vantreel${page.filePrefix()}-map`
        + (isWhole(view) ? '' : `-r${view[0].toFixed(digits)}-${view[1].toFixed(digits)}`)
        + (page.state().edges ? '-edges' : '');
    };
    $('map-save').addEventListener('click', () => {
      if (!image) return;
      const name = `${fileName()}.png`;
      drawing.finish().then(() => VantreelPixels.save(image, name));
    });
    $('map-save-numbers').addEventListener('click', () => {
      const pointer = image && program._VantreelDiagramCsv(...shownView(), map());
      if (pointer) VantreelPixels.saveCsv(VantreelPixels.text(program.HEAPU8, pointer), `${fileName()}.csv`);
    });

    // The edges on or off: the view drawn again with or without them.
    function setEdges(on) {
      if (on === page.state().edges) return;
      page.set({ edges: on });
      edgesBox.checked = on;
      $('key-edges').hidden = !on;
      $('key-merging').hidden = !on;
      if (program && image && draw(shownView())) mark(shown);
      page.viewChanged();
    }
    edgesBox.addEventListener('change', () => setEdges(edgesBox.checked));

    // On a screen too small for both pictures, the map shows in place of the orbit.
    show.addEventListener('click', () => {
      const pressed = show.getAttribute('aria-pressed') !== 'true';
      show.setAttribute('aria-pressed', String(pressed));
      document.getElementById('main').classList.toggle('map-shown', pressed);
    });

    // On a touch screen a zoomed diagram says, for a while, how to move it.
    const touchHint = $('map-touch-hint');
    let hintTimer = 0;
    function hintTouch() {
      const show = !isWhole(shownView()) && matchMedia('(pointer: coarse)').matches;
      touchHint.hidden = !show;
      clearTimeout(hintTimer);
      if (show) hintTimer = setTimeout(() => { touchHint.hidden = true; }, hintMs);
    }

    const runs = VantreelDiagramTable.create({ view: shownView, isWhole, map });

    return {
      // Starts on the program of a new run, on view `linked` when it can
      // show it, else on the view shown so far.
      attach(running, linked) {
        program = running;
        drawing.attach(running);
        // (a link's typed map may leave the view shown outside its ranges)
        if (!(linked && setView(linked, { announce: false })) && !setView(shownView(), { announce: false })) {
          setView(whole(), { announce: false });
        }
        runs.attach(running);
      },
      setWords(loaded) {
        words = loaded;
        relabel(false);
        enableZoom();
        runs.setWords(loaded);
      },
      follow(rate) {
        mark(rate);
        drawing.frameShown();
      },
      // Another map: the same view, drawn for it, without the doubling of
      // the map before; its table is written anew. A map of other ranges
      // shows its whole diagram.
      mapChanged(rangesChanged) {
        doubling = null;
        if (rangesChanged && program) {
          setView(whole(), { announce: false });
        } else if (program && draw(shownView())) {
          relabel(false);
          mark(shown);
        }
        runs.mapChanged();
      },
      setEdges,
      // A linked view, not told to screen readers.
      setView: (wanted) => setView(wanted, { announce: false }),
      // The view of a doubling from the table, with its Rₙ = `rate` marked
      // (or of the window of `word`, with its superstable rate), shown where
      // the map stands in place of the orbit, and focused; paused on that
      // rate itself.
      showDoubling(wanted, rate, period, word) {
        if (!setView(wanted, { shows: word === undefined ? { rate, period } : { rate, period, word } })) return;
        page.choose(rate);
        if (!box.getClientRects().length) show.click();
        canvas.focus();
      },
      whole: () => setView(whole()),
    };
  }

  // A view as the address names it: map=3.82,3.87,0,1.
  const addressOf = (view) => viewTexts(view).join(',');

  return { create, addressOf };
})();
