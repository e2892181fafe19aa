// What the picture shows besides the rate: which map; the orbit, the cobweb
// of fⁿ, the histogram, the twin's distance or the map's renormalisation
// picture (the same at every rate); from which start x₀; and
// whether a twin orbit from the next start goes beside it. The controls, the
// V and N keys, the address's f, x0, twin, view and n, the saved files' names
// and the labels that depend on the map and the view; the program draws
// whatever is chosen.
'use strict';
self.VantreelPicture = (() => {
  const $ = (id) => document.getElementById(id);
  const defaults = { map: 'logistic', view: 'orbit', start: 500, twin: false, iterate: 1 };
  const maps = ['logistic', 'sine', 'quartic', 'tent'];
  const views = ['orbit', 'cobweb', 'histogram', 'distance', 'renormalisation'];
  const firstStart = 1;
  const lastStart = 999;
  const { iterateOf } = VantreelWords;

  // The twin does not apply to the histogram nor to the renormalisation
  // picture, and the distance is the twin's.
  const twinApplies = (choice) => choice.view !== 'histogram' && choice.view !== 'renormalisation';
  const valid = (choice) => choice.view !== 'distance' || choice.twin;

  // f=sine, f=quartic or f=tent (the logistic map is the default); x0=V: a
  // plain decimal to the nearest thousandth, 0.001 to 0.999; twin=1;
  // view=orbit, cobweb, histogram, distance (with twin=1 only) or
  // renormalisation; n=2 to 8,
  // the cobweb's iterate. Anything else leaves the default.
  function fromAddress(params) {
    // toPrecision first, so that 0.3005 is 300.5 thousandths and not 300.49999…
    const start = Math.round(Number((VantreelAddress.number(params.get('x0')) * 1000).toPrecision(12)));
    const choice = {
      map: maps.includes(params.get('f')) ? params.get('f') : defaults.map,
      view: views.includes(params.get('view')) ? params.get('view') : defaults.view,
      start: start >= firstStart && start <= lastStart ? start : defaults.start,
      twin: params.get('twin') === '1',
      iterate: /^[1-8]$/.test(params.get('n') ?? '') ? Number(params.get('n')) : defaults.iterate,
    };
    return valid(choice) ? choice : { ...choice, view: defaults.view };
  }
  const thousandths = (start) => (start / 1000).toFixed(3);

  // `page` is what the picture asks of the page around it: changed(moving,
  // mapChanged), once the choice is another (`moving` while the start slider
  // moves, `mapChanged` for another map).
  function create(page) {
    const viewMenu = $('view-kind');
    const menu = $('map-kind');
    const iterate = $('iterate');
    const slider = $('start');
    const value = $('start-value');
    const twin = $('twin');
    let chosen = { ...defaults };
    let words = null;
    let formulas = null; // each map's f(x), as the program writes it

    // The menu's entries, each map's name and formula: written again only
    // for another language, or once the program has given its formulas.
    function labelMenu() {
      if (!words || !formulas) return;
      for (const option of menu.options) {
        option.textContent = `${words.text(`map-entry-${option.value}`)}: \u2066${formulas[option.value]}\u2069`;
      }
    }

    // Each view's name for screen readers, caption and axes: the top and
    // bottom rows, the first and last columns.
    function viewTexts(view) {
      const n = chosen.iterate;
      const iterated = { iterate: iterateOf(n), n };
      const steps = [words.text('axis-step', { n: 0 }), words.text('axis-step', { n: 72 })];
      return {
        orbit: { label: ['canvas-label'], caption: ['caption'], axes: ['x = 1', 'x = 0', ...steps] },
        cobweb: {
          label: n === 1 ? ['cobweb-label'] : ['cobweb-iterate-label', iterated],
          caption: n === 1 ? ['caption-cobweb'] : ['caption-cobweb-iterate', iterated],
          axes: ['x = 1', 'x = 0', 'x = 0', 'x = 1'],
        },
        histogram: {
          label: ['histogram-label'],
          caption: ['caption-histogram'],
          axes: ['5', '0', 'x = 0', 'x = 1'],
        },
        distance: { label: ['distance-label'], caption: ['caption-distance'], axes: ['10⁰', '10⁻⁸', ...steps] },
        // (αⁿ·(f^(2ⁿ)(x) − ½) from ¼ down to −¾; αⁿ·(x − ½) from −½ to ½)
        renormalisation: {
          label: ['renormalisation-label'],
          caption: ['caption-renormalisation'],
          axes: ['¼', '\u2212¾', '\u2212½', '½'],
        },
      }[view];
    }

    // Labels that depend on the map and the view: the heading's formula, the
    // canvas's name, the caption, the picture's axes and its legend.
    function label() {
      if (!words) return;
      if (formulas) $('formula').textContent = `x ← ${formulas[chosen.map]}`;
      const texts = viewTexts(chosen.view);
      $('canvas').setAttribute('aria-label', words.text(...texts.label));
      // Every caption, unseen, keeps its room, so that nothing moves on a switch.
      const [shown, ...others] = $('caption').children;
      shown.textContent = words.text(...texts.caption);
      const all = ['caption', 'caption-cobweb', 'caption-cobweb-iterate', 'caption-histogram', 'caption-distance',
        'caption-renormalisation'];
      all.forEach((key, i) => { others[i].textContent = words.text(key, { iterate: iterateOf(8), n: 8 }); });
      ['axis-top', 'axis-bottom', 'axis-first', 'axis-last'].forEach((id, i) => { $(id).textContent = texts.axes[i]; });
      const lines = chosen.view === 'orbit' || chosen.view === 'cobweb';
      $('key-orbit').hidden = !lines;
      $('key-twin').hidden = !(lines && chosen.twin);
      $('key-histogram').hidden = chosen.view !== 'histogram';
      $('key-cut').hidden = chosen.view !== 'histogram';
      $('key-distance').hidden = chosen.view !== 'distance';
      $('key-prediction').hidden = chosen.view !== 'distance';
      const text = words.text('start-value', { x: words.decimal(chosen.start / 1000) });
      value.textContent = text;
      slider.setAttribute('aria-valuetext', text);
    }

    // The twin's checkbox, off with its reason where the twin does not
    // apply; the distance only with the twin; the iterate only for the cobweb.
    function enable() {
      const applies = twinApplies(chosen);
      twin.disabled = !applies;
      if (applies) twin.removeAttribute('aria-describedby');
      else twin.setAttribute('aria-describedby', 'twin-reason');
      const reason = chosen.view === 'renormalisation' ? 'twin-reason-renormalisation' : 'twin-reason';
      $('twin-reason').dataset.text = reason;
      if (words) $('twin-reason').textContent = words.text(reason);
      $('twin-control').title = applies ? '' : words?.text(reason) ?? '';
      viewMenu.querySelector('option[value="distance"]').disabled = !chosen.twin;
      iterate.disabled = chosen.view !== 'cobweb';
    }

    // Shows choice `next` in the controls and the labels.
    function show(next) {
      chosen = next;
      if (formulas) VantreelWords.speakOf(next.map, formulas[next.map]);
      menu.value = next.map;
      viewMenu.value = next.view;
      iterate.value = String(next.iterate);
      slider.value = String(next.start);
      twin.checked = next.twin;
      enable();
      label();
    }
    // Turning the twin off leaves its distance for the orbit.
    function change(wanted, moving = false) {
      const next = valid(wanted) ? wanted : { ...wanted, view: defaults.view };
      if (Object.keys(defaults).every((key) => next[key] === chosen[key])) return;
      const mapChanged = next.map !== chosen.map;
      show(next);
      page.changed(moving, mapChanged);
    }
    const nextMap = () => maps[(maps.indexOf(chosen.map) + 1) % maps.length];

    viewMenu.addEventListener('change', () => change({ ...chosen, view: viewMenu.value }));
    twin.addEventListener('change', () => change({ ...chosen, twin: twin.checked }));
    iterate.addEventListener('change', () => change({ ...chosen, iterate: Number(iterate.value) }));
    menu.addEventListener('change', () => change({ ...chosen, map: menu.value }));
    slider.addEventListener('input', () => change({ ...chosen, start: Number(slider.value) }, true));
    // The slider's keys are the page's own, as the rate slider's are.
    slider.addEventListener('keydown', (event) => {
      const start = VantreelControls.sliderKey(event, chosen.start, firstStart, lastStart);
      if (start === null) return;
      event.preventDefault();
      change({ ...chosen, start }, true);
    });

    return {
      // Tells `program` what to draw; on the first call, takes its formulas.
      apply(program) {
        if (!formulas) {
          formulas = Object.fromEntries(maps.map((map, i) => [map,
            VantreelPixels.text(program.HEAPU8, program._VantreelMapFormula(i))]));
          labelMenu();
          show(chosen);
        }
        program._VantreelSetPicture(views.indexOf(chosen.view), chosen.start, chosen.twin ? 1 : 0,
          maps.indexOf(chosen.map), chosen.iterate);
      },
      // The histogram's legend names the arcsine density where the rate
      // `rate` shown draws it.
      shown(program, rate) {
        $('key-arcsine').hidden = !(chosen.view === 'histogram' && program._VantreelShowsArcsine(rate));
      },
      // Takes the choice that address parameters `params` name.
      follow(params) {
        change(fromAddress(params));
      },
      // The V key: the orbit or the cobweb; from another view, the orbit.
      toggleView() {
        change({ ...chosen, view: chosen.view === 'orbit' ? 'cobweb' : 'orbit' });
      },
      // The N key: the next map, after the last the first.
      nextMap() {
        change({ ...chosen, map: nextMap() });
      },
      setWords(loaded) {
        words = loaded;
        labelMenu();
        enable();
        label();
      },
      // The twin where it is shown: not on the histogram.
      get twin() { return chosen.twin && twinApplies(chosen); },
      get view() { return chosen.view; },
      get iterate() { return chosen.iterate; },
      // The map chosen, as its number in the program (0 the logistic map).
      get map() { return maps.indexOf(chosen.map); },
      // The address's parameters, each only when it is not the default.
      address() {
        return [
          ['f', chosen.map === defaults.map ? null : chosen.map],
          ['x0', chosen.start === defaults.start ? null : thousandths(chosen.start)],
          ['twin', chosen.twin ? '1' : null],
          ['view', chosen.view === defaults.view ? null : chosen.view],
          ['n', chosen.iterate === defaults.iterate ? null : String(chosen.iterate)],
        ];
      },
      // What a saved file's name adds after "vantreel": "-sine" for any map
      // but the logistic map.
      filePrefix() {
        return chosen.map === defaults.map ? '' : `-${chosen.map}`;
      },
      // What a saved picture's name adds after its rate: "-x0.300-twin-cobweb",
      // "-cobweb-n3" for the cobweb of f³, "-histogram".
      fileSuffix() {
        return (chosen.start === defaults.start ? '' : `-x${thousandths(chosen.start)}`)
          + (this.twin ? '-twin' : '') + (chosen.view === defaults.view ? '' : `-${chosen.view}`)
          + (chosen.view === 'cobweb' && chosen.iterate !== 1 ? `-n${chosen.iterate}` : '');
      },
    };
  }

  return { create };
})();
