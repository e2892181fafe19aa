// What the picture shows besides the rate: the orbit or its cobweb, from
// which start x₀, and whether a twin orbit from the next start goes beside
// it. The controls, the V key, the address's x0, twin and view, the saved
// picture's name and the labels that depend on the view; the program draws
// whatever is chosen.
'use strict';
self.VantreelPicture = (() => {
  const $ = (id) => document.getElementById(id);
  const defaults = { view: 'orbit', start: 500, twin: false };
  const views = ['orbit', 'cobweb'];
  const firstStart = 1;
  const lastStart = 999;

  // x0=V: a plain decimal to the nearest thousandth, 0.001 to 0.999; twin=1;
  // view=orbit or view=cobweb. Anything else leaves the default.
  function fromAddress(params) {
    // toPrecision first, so that 0.3005 is 300.5 thousandths and not 300.49999…
    const start = Math.round(Number((VantreelAddress.number(params.get('x0')) * 1000).toPrecision(12)));
    return {
      view: views.includes(params.get('view')) ? params.get('view') : defaults.view,
      start: start >= firstStart && start <= lastStart ? start : defaults.start,
      twin: params.get('twin') === '1',
    };
  }
  const thousandths = (start) => (start / 1000).toFixed(3);

  // `page` is what the picture asks of the page around it: changed(moving),
  // once the choice is another (`moving` while the start slider moves).
  function create(page) {
    const radios = Array.from(document.querySelectorAll('input[name="view"]'));
    const slider = $('start');
    const value = $('start-value');
    const twin = $('twin');
    let chosen = { ...defaults };
    let words = null;

    // Labels that depend on the view: the canvas's name, the caption and the
    // picture's lower axis (the steps under the orbit, x under the cobweb).
    function label() {
      if (!words) return;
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
      for (const radio of radios) radio.checked = radio.value === next.view;
      slider.value = String(next.start);
      twin.checked = next.twin;
      label();
    }
    function change(next, moving = false) {
      if (next.view === chosen.view && next.start === chosen.start && next.twin === chosen.twin) return;
      show(next);
      page.changed(moving);
    }

    for (const radio of radios) {
      radio.addEventListener('change', () => { if (radio.checked) change({ ...chosen, view: radio.value }); });
    }
    twin.addEventListener('change', () => change({ ...chosen, twin: twin.checked }));
    slider.addEventListener('input', () => change({ ...chosen, start: Number(slider.value) }, true));
    // The slider's keys are the page's own, as the rate slider's are.
    slider.addEventListener('keydown', (event) => {
      const start = VantreelControls.sliderKey(event, chosen.start, firstStart, lastStart);
      if (start === null) return;
      event.preventDefault();
      change({ ...chosen, start }, true);
    });

    return {
      // Tells `program` what to draw.
      apply(program) {
        program._VantreelSetPicture(views.indexOf(chosen.view), chosen.start, chosen.twin ? 1 : 0);
      },
      // Takes the choice that address parameters `params` name.
      follow(params) {
        change(fromAddress(params));
      },
      // The V key: the other view.
      toggleView() {
        change({ ...chosen, view: chosen.view === 'orbit' ? 'cobweb' : 'orbit' });
      },
      setWords(loaded) {
        words = loaded;
        label();
      },
      get twin() { return chosen.twin; },
      // The address's parameters, each only when it is not the default.
      address() {
        return [
          ['x0', chosen.start === defaults.start ? null : thousandths(chosen.start)],
          ['twin', chosen.twin ? '1' : null],
          ['view', chosen.view === defaults.view ? null : chosen.view],
        ];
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
