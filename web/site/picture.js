// What the picture shows besides the rate: which map; the orbit, the cobweb
// of fⁿ, the histogram, the twin's distance or the map's renormalisation
// picture (the same at every rate); from which start x₀; and
// whether a twin orbit from the next start goes beside it. The controls, the
// V and N keys and the labels that depend on the map and the view show
// them, from the page's state (state.js); the program draws whatever is
// chosen. The map menu's last entry, "Your own…", opens the fields of a
// typed map (own_map.js), and shows while they are open.
'use strict';
self.VantreelPicture = (() => {
  const $ = (id) => document.getElementById(id);
  const { maps, pictures, firstStart, lastStart, twinApplies, mapNumber, whole } = VantreelState;
  const { iterateOf, axisValue } = VantreelWords;

  // `page` is what the picture asks of the page around it: the state() it
  // shows, change(changes, moving) to choose another picture (`moving`
  // while the start slider moves), and the typed map's fields, `own`.
  function create(page) {
    const viewMenu = $('view-kind');
    const menu = $('map-kind');
    const iterate = $('iterate');
    const slider = $('start');
    const value = $('start-value');
    const twin = $('twin');
    let words = null;
    let formulas = null; // each map's f(x), as the program writes it
    // The f(x) of the map `chosen` shows: a typed one's as typed.
    const formulaOf = (chosen) => (chosen.map === VantreelState.ownMap ? chosen.formula : formulas[chosen.map]);

    // The menu's entries, each map's name and formula: written again only
    // for another language, or once the program has given its formulas.
    function labelMenu() {
      if (!words || !formulas) return;
      for (const option of menu.options) {
        option.textContent = option.value === VantreelState.ownMap ? words.text('map-entry-own')
          : `${words.text(`map-entry-${option.value}`)}: \u2066${formulas[option.value]}\u2069`;
      }
    }

    // Each view's name for screen readers, caption and axes: the top and
    // bottom rows, the first and last columns, the map's x range where they
    // show x.
    function viewTexts(view) {
      const n = page.state().iterate;
      const [, , x1, x2] = whole(page.state()).map((end) => axisValue(end));
      const iterated = { iterate: iterateOf(n), n };
      const steps = [words.text('axis-step', { n: 0 }), words.text('axis-step', { n: 72 })];
      return {
        orbit: { label: ['canvas-label'], caption: ['caption'], axes: [x2, x1, ...steps] },
        cobweb: {
          label: n === 1 ? ['cobweb-label'] : ['cobweb-iterate-label', iterated],
          caption: n === 1 ? ['caption-cobweb'] : ['caption-cobweb-iterate', iterated],
          axes: [x2, x1, x1, x2],
        },
        histogram: {
          label: ['histogram-label'],
          caption: ['caption-histogram'],
          axes: ['5', '0', x1, x2],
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
      const chosen = page.state();
      if (formulas) $('formula').textContent = `x ← ${formulaOf(chosen)}`;
      const texts = viewTexts(chosen.picture);
      $('canvas').setAttribute('aria-label', words.text(...texts.label));
      // Every caption, unseen, keeps its room, so that nothing moves on a switch.
      const [shown, ...others] = $('caption').children;
      shown.textContent = words.text(...texts.caption);
      const all = ['caption', 'caption-cobweb', 'caption-cobweb-iterate', 'caption-histogram', 'caption-distance',
        'caption-renormalisation'];
      all.forEach((key, i) => { others[i].textContent = words.text(key, { iterate: iterateOf(8), n: 8 }); });
      ['axis-top', 'axis-bottom', 'axis-first', 'axis-last'].forEach((id, i) => { $(id).textContent = texts.axes[i]; });
      $('stage').style.setProperty('--left-chars', String(Math.max(texts.axes[0].length, texts.axes[1].length)));
      const lines = chosen.picture === 'orbit' || chosen.picture === 'cobweb';
      $('key-orbit').hidden = !lines;
      $('key-twin').hidden = !(lines && chosen.twin);
      $('key-histogram').hidden = chosen.picture !== 'histogram';
      $('key-cut').hidden = chosen.picture !== 'histogram';
      $('key-distance').hidden = chosen.picture !== 'distance';
      $('key-prediction').hidden = chosen.picture !== 'distance';
      const ranges = whole(chosen);
      const decimals = VantreelState.startDecimals(ranges);
      const text = words.text('start-value',
        { x: VantreelWords.signed(words.exactDecimal(VantreelState.startValue(ranges, chosen.start), decimals)) });
      value.textContent = text;
      const offset = { offset: words.exactDecimal(VantreelState.startStep(ranges), decimals) };
      $('twin-text').textContent = words.text('twin', offset);
      $('key-twin').textContent = words.text('legend-twin', offset);
      slider.setAttribute('aria-valuetext', text);
    }

    // The twin's checkbox, off with its reason where the twin does not
    // apply; the distance only with the twin; the iterate only for the cobweb.
    function enable() {
      const chosen = page.state();
      const applies = twinApplies(chosen);
      twin.disabled = !applies;
      if (applies) twin.removeAttribute('aria-describedby');
      else twin.setAttribute('aria-describedby', 'twin-reason');
      const reason = chosen.picture === 'renormalisation' ? 'twin-reason-renormalisation' : 'twin-reason';
      $('twin-reason').dataset.text = reason;
      if (words) $('twin-reason').textContent = words.text(reason);
      $('twin-control').title = applies ? '' : words?.text(reason) ?? '';
      viewMenu.querySelector('option[value="distance"]').disabled = !chosen.twin;
      iterate.disabled = chosen.picture !== 'cobweb';
    }

    // Shows the state's choice in the controls and the labels.
    function show() {
      const chosen = page.state();
      if (formulas) VantreelWords.speakOf(chosen.map, formulaOf(chosen));
      menu.value = page.own.isOpen ? VantreelState.ownMap : chosen.map;
      viewMenu.value = chosen.picture;
      iterate.value = String(chosen.iterate);
      slider.value = String(chosen.start);
      twin.checked = chosen.twin;
      enable();
      label();
    }
    const change = (changes, moving = false) => page.change(changes, moving);
    const nextMap = () => maps[(maps.indexOf(page.state().map) + 1) % maps.length];

    viewMenu.addEventListener('change', () => change({ picture: viewMenu.value }));
    twin.addEventListener('change', () => change({ twin: twin.checked }));
    iterate.addEventListener('change', () => change({ iterate: Number(iterate.value) }));
    menu.addEventListener('change', () => {
      const map = menu.value;
      if (map === VantreelState.ownMap) {
        page.own.open();
        return;
      }
      page.own.close(); // (which shows the map in use in the menu again)
      change({ map });
    });
    slider.addEventListener('input', () => change({ start: Number(slider.value) }, true));
    // The slider's keys are the page's own, as the rate slider's are.
    slider.addEventListener('keydown', (event) => {
      const start = VantreelControls.sliderKey(event, page.state().start, firstStart, lastStart);
      if (start === null) return;
      event.preventDefault();
      change({ start }, true);
    });

    return {
      show,
      // Tells `program` what its frames draw; on the first call, takes its formulas.
      apply(program) {
        if (!formulas) {
          formulas = Object.fromEntries(maps.map((map, i) => [map,
            VantreelPixels.text(program.HEAPU8, program._VantreelMapFormula(i))]));
          labelMenu();
          show();
        }
        const chosen = page.state();
        program._VantreelSetPicture(pictures.indexOf(chosen.picture), chosen.start, chosen.twin ? 1 : 0,
          mapNumber(chosen), chosen.iterate);
      },
      // The histogram's legend names the arcsine density where the rate
      // `rate` shown draws it.
      shown(program, rate) {
        const chosen = page.state();
        $('key-arcsine').hidden = !(chosen.picture === 'histogram'
          && program._VantreelShowsArcsine(rate, mapNumber(chosen)));
      },
      // The V key: the orbit or the cobweb; from another view, the orbit.
      toggleView() {
        change({ picture: page.state().picture === 'orbit' ? 'cobweb' : 'orbit' });
      },
      // The N key: the next map, after the last the first.
      nextMap() {
        change({ map: nextMap() });
      },
      setWords(loaded) {
        words = loaded;
        labelMenu();
        enable();
        label();
      },
    };
  }

  return { create };
})();
