// What the picture shows besides the rate: which map, the orbit or its
// cobweb, from which start x₀, and whether a twin orbit from the next start
// goes beside it. The controls, the V and N keys, the address's f, x0, twin
// and view, the saved files' names and the labels that depend on the map and
// the view; the program draws whatever is chosen.
'use strict';
self.VantreelPicture = (() => {
  const $ = (id) => document.getElementById(id);
  const defaults = { map: 'logistic', view: 'orbit', start: 500, twin: false };
  const maps = ['logistic', 'sine', 'quartic', 'tent'];
  const views = ['orbit', 'cobweb'];
  const firstStart = 1;
  const lastStart = 999;

  // f=sine, f=quartic or f=tent (the logistic map is the default); x0=V: a
  // plain decimal to the nearest thousandth, 0.001 to 0.999; twin=1;
  // view=orbit or view=cobweb. Anything else leaves the default.
  function fromAddress(params) {
    // toPrecision first, so that 0.3005 is 300.5 thousandths and not 300.49999…
    const start = Math.round(Number((VantreelAddress.number(params.get('x0')) * 1000).toPrecision(12)));
    return {
      map: maps.includes(params.get('f')) ? params.get('f') : defaults.map,
      view: views.includes(params.get('view')) ? params.get('view') : defaults.view,
      start: start >= firstStart && start <= lastStart ? start : defaults.start,
      twin: params.get('twin') === '1',
    };
  }
  const thousandths = (start) => (start / 1000).toFixed(3);

  // `page` is what the picture asks of the page around it: changed(moving,
  // mapChanged), once the choice is another (`moving` while the start slider
  // moves, `mapChanged` for another map).
  function create(page) {
    const radios = Array.from(document.querySelectorAll('input[name="view"]'));
    const menu = $('map-kind');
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

    // Labels that depend on the map and the view: the heading's formula, the
    // canvas's name, the caption and the picture's lower axis (the steps
    // under the orbit, x under the cobweb).
    function label() {
      if (!words) return;
      if (formulas) $('formula').textContent = `x ← ${formulas[chosen.map]}`;
      const cobweb = chosen.view === 'cobweb';
      $('canvas').setAttribute('aria-label', words.text(cobweb ? 'cobweb-label' : 'canvas-label'));
      // The other view's caption, unseen, keeps its room, so that nothing
      // moves on a switch.
      const [shown, other] = $('caption').children;
      shown.textContent = words.text(cobweb ? 'caption-cobweb' : 'caption');
      other.textContent = words.text(cobweb ? 'caption' : 'caption-cobweb');
      $('axis-first').textContent = cobweb ? 'x = 0' : words.text('axis-step', { n: 0 });
      $('axis-last').textContent = cobweb ? 'x = 1' : words.text('axis-step', { n: 72 });
      $('key-twin').hidden = !chosen.twin;
      const text = words.text('start-value', { x: words.decimal(chosen.start / 1000) });
      value.textContent = text;
      slider.setAttribute('aria-valuetext', text);
    }

    // Shows choice `next` in the controls and the labels.
    function show(next) {
      chosen = next;
      if (formulas) VantreelWords.speakOf(next.map, formulas[next.map]);
      menu.value = next.map;
      for (const radio of radios) radio.checked = radio.value === next.view;
      slider.value = String(next.start);
      twin.checked = next.twin;
      label();
    }
    function change(next, moving = false) {
      if (Object.keys(defaults).every((key) => next[key] === chosen[key])) return;
      const mapChanged = next.map !== chosen.map;
      show(next);
      page.changed(moving, mapChanged);
    }
    const nextMap = () => maps[(maps.indexOf(chosen.map) + 1) % maps.length];

    for (const radio of radios) {
      radio.addEventListener('change', () => { if (radio.checked) change({ ...chosen, view: radio.value }); });
    }
    twin.addEventListener('change', () => change({ ...chosen, twin: twin.checked }));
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
          maps.indexOf(chosen.map));
      },
      // Takes the choice that address parameters `params` name.
      follow(params) {
        change(fromAddress(params));
      },
      // The V key: the other view.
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
        label();
      },
      get twin() { return chosen.twin; },
      // The map chosen, as its number in the program (0 the logistic map).
      get map() { return maps.indexOf(chosen.map); },
      // The address's parameters, each only when it is not the default.
      address() {
        return [
          ['f', chosen.map === defaults.map ? null : chosen.map],
          ['x0', chosen.start === defaults.start ? null : thousandths(chosen.start)],
          ['twin', chosen.twin ? '1' : null],
          ['view', chosen.view === defaults.view ? null : chosen.view],
        ];
      },
      // What a saved file's name adds after "vantreel": "-sine" for any map
      // but the logistic map.
      filePrefix() {
        return chosen.map === defaults.map ? '' : `-${chosen.map}`;
      },
      // What a saved picture's name adds after its rate: "-x0.300-twin-cobweb".
      fileSuffix() {
        return (chosen.start === defaults.start ? '' : `-x${thousandths(chosen.start)}`)
          + (chosen.twin ? '-twin' : '') + (chosen.view === defaults.view ? '' : `-${chosen.view}`);
      },
    };
  }

  return { create };
})();
