// The page around the program: it starts the program on the canvas, holds its
// frame loop while the page is paused, hidden or without its graphics context,
// names the rate of the frame shown, and says why the program cannot run.
'use strict';
(() => {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const toggle = document.getElementById('toggle');
  const rate = document.getElementById('rate');
  const hint = document.getElementById('hint');

  const state = {
    paused: matchMedia('(prefers-reduced-motion: reduce)').matches,
    contextLost: false,
    program: null, // the running program's module, while it runs
    framesShown: 0,
    resume: null, // ends the program's current sleep
  };

  // Shown in place of the canvas: a page that cannot go on is never left blank.
  function showLine(text) {
    canvas.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }
  function hideLine() {
    message.hidden = true;
    canvas.hidden = false;
  }

  function chooseScaling() {
    const devicePixels = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    canvas.classList.toggle('sharp', devicePixels >= canvas.width);
  }
  new ResizeObserver(chooseScaling).observe(canvas);
  window.addEventListener('resize', chooseScaling); // the pixel ratio may change alone (zoom, another screen)

  function playing() {
    return !state.paused && !state.contextLost && document.visibilityState !== 'hidden';
  }
  function wake() {
    if (state.resume && playing()) {
      const resume = state.resume;
      state.resume = null;
      resume();
    }
  }

  function showRate() {
    const program = state.program;
    if (program && state.framesShown > 0) {
      rate.textContent = 'r = ' + program._VantreelFrameRate(state.framesShown - 1).toFixed(3);
    }
  }

  function setPaused(paused) {
    state.paused = paused;
    toggle.textContent = paused ? 'Play' : 'Pause';
    if (!paused) hint.hidden = true;
    wake();
  }
  toggle.addEventListener('click', () => setPaused(!state.paused));
  setPaused(state.paused);
  hint.hidden = !state.paused;

  // Space and K toggle from anywhere, except where the key means something
  // else: typing, or Space on a control that it activates (the button's own
  // click then toggles once).
  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented || event.repeat || event.altKey || event.ctrlKey || event.metaKey) return;
    const space = event.key === ' ';
    if (!space && event.key !== 'k' && event.key !== 'K') return;
    const target = event.target instanceof Element ? event.target : document.body;
    if (target.closest('input, textarea, select, [contenteditable]')) return;
    if (space && target.closest('button, a, summary')) return;
    event.preventDefault();
    setPaused(!state.paused);
  });

  // A click or a tap on the canvas toggles. Pointer events, because the
  // program takes the canvas's touches, and with them the clicks that a tap
  // would make.
  let pressed = null;
  canvas.addEventListener('pointerdown', (event) => { if (event.isPrimary && event.button === 0) pressed = event.pointerId; });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerId === pressed) setPaused(!state.paused);
    pressed = null;
  });
  canvas.addEventListener('pointercancel', () => { pressed = null; });

  document.addEventListener('visibilitychange', wake);

  if (typeof WebAssembly !== 'object') {
    showLine('Vantreel needs a browser with WebAssembly.');
    return;
  }

  // One run of the program on the canvas. A run that the page has given up
  // (after a lost context) is never woken again and cannot touch the page.
  function run() {
    const program = {
      canvas,
      wasmBinary,
      // The frame loop's sleep, entered once after each frame is shown: it
      // ends after `ms`, and only while the page plays, so a paused or hidden
      // page runs no frame and no timer.
      vantreelSleep(ms) {
        state.framesShown += 1;
        showRate();
        return new Promise((resolve) => {
          setTimeout(() => {
            if (state.program !== program) return;
            state.resume = resolve;
            wake();
          }, ms);
        });
      },
      lastLine: '',
      // The program prints one line, and only when it fails.
      print(line) { program.lastLine = line; console.log(line); },
      printErr(line) { console.warn(line); },
      onExit(status) {
        if (state.program === program && status !== 0) {
          showLine(program.lastLine || 'Vantreel stopped with status ' + status + '.');
        }
      },
      onAbort(what) {
        if (state.program === program) showLine('Vantreel stopped: ' + what);
      },
    };
    state.program = program;
    state.framesShown = 0;
    state.resume = null;
    return createVantreel(program);
  }

  // When the graphics context is lost, the program is held in its sleep; when
  // it comes back, the program starts again on it, from the sweep's start.
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault(); // asks the browser to restore it
    state.contextLost = true;
    showLine('The graphics context was lost; waiting for it to come back.');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    state.contextLost = false;
    const lost = state.program;
    state.program = null;
    if (lost) lost._VantreelStopListening();
    hideLine();
    run().catch(() => {}); // a failed start has shown its line already
  });

  // Offline use and installing need a service worker, which only a page
  // served over HTTP(S) may have; without one the page works as before.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.info('Vantreel will not work offline here: ' + error.message);
    });
  }

  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src + ' is missing'));
      document.head.appendChild(script);
    });
  }

  // A page opened from the disk may not fetch its module, but may run
  // scripts beside it: there the module comes inside one.
  let wasmBinary;
  const fromDisk = location.protocol === 'file:';
  (fromDisk ? load('vantreel-wasm.js').then(() => {
    wasmBinary = Uint8Array.from(atob(self.vantreelWasm), (c) => c.charCodeAt(0));
  }) : Promise.resolve())
    .then(() => load('vantreel.js'))
    // Registered once the program is in, so that caching the site for
    // offline use does not compete with its first start.
    .then(() => run().then(keepForOffline, () => {}),
      (error) => showLine('Vantreel could not be loaded (' + error.message + ').'));
})();
