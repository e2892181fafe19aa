// The program on the canvas: loading its module, starting a run on a frame,
// holding the frame loop in its sleep while the page is paused, hidden or
// without its graphics context, a new run when a lost context comes back, and
// the site kept for offline use once the program runs.
'use strict';
self.VantreelProgram = (() => {
  // The program is sent to a rate: a sweep frame's own rate is that frame,
  // any other is drawn once in double precision as the frame `held`, after
  // which the sweep plays on from the first frame above it.
  const held = 2000;

  // `page` is what a run asks of the page around it: paused(); started(program)
  // before its first frame, which answers the rate that the address links
  // to or null; shown(first) after each frame, `first` for a run's first;
  // fail(key, values, line) when it cannot go on; lost() and restored() for
  // the graphics context.
  function create(canvas, page) {
    const state = {
      program: null, // the running program's module
      frame: -1, // the sweep frame on the canvas, or `held`
      rate: null, // the rate on the canvas
      wanted: null, // the rate asked for and not yet shown
      stepping: false, // a paused program may draw one frame
      resume: null, // ends the program's current sleep
      drawing: false, // woken, and its frame not yet shown
      contextLost: false,
    };

    const canRun = () => !state.contextLost && document.visibilityState !== 'hidden';
    // Ends the program's sleep if it may draw: while playing, or once after a
    // jump while paused.
    function wake() {
      if (state.resume && canRun() && (!page.paused() || state.stepping)) {
        const resume = state.resume;
        state.resume = null;
        state.stepping = false;
        state.drawing = true;
        resume();
      }
    }
    document.addEventListener('visibilitychange', wake);

    // Sends the program to `rate`: the next frame it draws, drawn at once
    // while paused. Before the program's first frame, it starts there. A
    // program already woken draws it anyway: a second step would pass it.
    function goTo(rate) {
      state.wanted = rate;
      if (state.frame < 0) return;
      state.program._VantreelHold(rate);
      if (page.paused() && !state.drawing) {
        state.stepping = true;
        wake();
      }
    }

    // One run of the program on the canvas, starting on frame `first`. A run
    // that the page has given up (after a lost context) is never woken again
    // and cannot touch the page.
    let wasmBinary;
    function run(first) {
      const program = {
        canvas,
        wasmBinary,
        // Before the program's first frame: where it starts.
        onRuntimeInitialized() {
          if (state.program !== program) return;
          program.started = true;
          const start = page.started(program) ?? first ?? state.wanted;
          if (start !== null) {
            state.wanted = start;
            program._VantreelHold(start);
          }
        },
        // The frame loop's sleep, entered once after each frame is shown: it
        // ends after `ms`, and only while the page may run it (see wake).
        vantreelSleep(ms) {
          if (state.program !== program) return new Promise(() => {});
          state.drawing = false;
          const first = state.frame < 0;
          state.frame = program._VantreelFrame();
          state.rate = program._VantreelShownRate();
          if (state.wanted === state.rate) state.wanted = null;
          page.shown(first);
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
          if (state.program !== program || status === 0) return;
          const webgl = /CreateRenderer/.test(program.lastLine);
          page.fail(webgl ? 'no-webgl' : 'stopped', { reason: `status ${status}` }, program.lastLine);
        },
        onAbort(what) {
          if (state.program === program) page.fail('stopped', { reason: String(what) });
        },
      };
      Object.assign(state, { program, frame: -1, resume: null, stepping: false, drawing: false });
      return createVantreel(program);
    }

    // When the graphics context is lost, the program is held in its sleep; when
    // it comes back, a new run starts on it, on the frame the last one showed.
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault(); // asks the browser to restore it
      state.contextLost = true;
      page.lost();
    });
    canvas.addEventListener('webglcontextrestored', () => {
      state.contextLost = false;
      const lost = state.program;
      const shown = state.frame >= 0 ? state.rate : null;
      if (lost) lost._VantreelStopListening();
      // The program's GL library wraps the canvas's getContext once (a fix for
      // Safari), in a function that holds the whole run that wrapped it. Put
      // back, the given-up run can be freed; the next run wraps it afresh.
      if (canvas.getContextSafariWebGL2Fixed) {
        canvas.getContext = canvas.getContextSafariWebGL2Fixed;
        delete canvas.getContextSafariWebGL2Fixed;
      }
      page.restored();
      run(shown).catch(() => {}); // a failed start has shown its line already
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

    // The module needs WebAssembly SIMD and saturating conversions (Chrome
    // and Edge 91, Firefox 89, Safari 16.4). This function uses both:
    // i32.trunc_sat_f32_s of 0, then i8x16.popcnt of a splat of 0.
    const probe = new Uint8Array([
      0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // the header
      0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // its type: () -> v128
      0x03, 0x02, 0x01, 0x00, // one function of that type
      0x0a, 0x12, 0x01, 0x10, 0x00, // its body, 16 bytes, no locals:
      0x43, 0x00, 0x00, 0x00, 0x00, 0xfc, 0x00, 0x1a, // f32.const 0, i32.trunc_sat_f32_s, drop
      0x41, 0x00, 0xfd, 0x0f, 0xfd, 0x62, 0x0b, // i32.const 0, i8x16.splat, i8x16.popcnt, end
    ]);

    // Loads the module and starts the first run; in a browser without what
    // the module needs, shows why and fetches nothing more. A page opened
    // from the disk may not fetch its module, but may run scripts beside it:
    // there the module comes inside one.
    function start() {
      if (typeof WebAssembly !== 'object' || !WebAssembly.validate(probe)) {
        page.fail('old-browser');
        return;
      }
      const fromDisk = location.protocol === 'file:';
      (fromDisk ? load('vantreel-wasm.js').then(() => {
        wasmBinary = Uint8Array.from(atob(self.vantreelWasm), (c) => c.charCodeAt(0));
      }) : Promise.resolve())
        .then(() => load('vantreel.js'))
        // Registered once the program is in, so that caching the site for
        // offline use does not compete with its first start.
        .then(() => run(null).then(keepForOffline, () => {}),
          (error) => page.fail('not-loaded', { reason: error.message }));
    }

    return {
      start,
      goTo,
      wake,
      canRun,
      get module() { return state.program; },
      // The sweep frame shown, -1 before the first, `held` for another rate.
      get frame() { return state.frame; },
      // The rate shown, null before the first frame.
      get rate() { return state.rate; },
      get wanted() { return state.wanted; },
      // Whether the frame shown is a held rate's, between the sweep's frames.
      get held() { return state.frame === held; },
      // The rate asked for, else the rate shown (0 before the first).
      current: () => state.wanted ?? state.rate ?? 0,
    };
  }

  return { create };
})();
