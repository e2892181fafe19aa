// The diagram's pictures for diagram.js, drawn off the page's own thread where
// the browser lets the page start a worker (diagram_worker.js, with an instance
// of the module of its own), so that the orbit keeps its frames while the
// diagram pans and zooms; in the page itself until the worker runs, and
// always where it cannot (a page opened from the disk). Both draw with the
// program's MapDrawing, so that the pixels are the same. A deep view shows
// coarse at once and sharp once whole; another view drawn stops it.
'use strict';
self.VantreelDiagramDrawing = (() => {
  const width = 1000;
  const rows = 720 + 200; // the diagram's, then the strip's

  // `show(image, view)` puts each picture drawn, an ImageData of the
  // diagram of `view` over its strip, on the page.
  function create(show) {
    let program = null; // the page's program, which draws until the worker runs
    let worker = null;
    let ready = false;
    let latest = 0; // the id of the last drawing asked for
    let sharp = true; // whether its picture shown is the sharp one
    let finished = null; // resolves once it is: { promise, resolve }
    let asked = null; // what it was asked to draw: [view, edges]
    let here = null; // the pixels of the last drawing, if the page drew it

    function shown(image, isSharp) {
      sharp = isSharp;
      show(image, asked[0]);
      if (isSharp && finished) {
        finished.resolve();
        finished = null;
      }
    }

    // In the page: a deep view is computed sharp a few columns an
    // animation frame, about sliceMs of work in each, and shown sharp once
    // whole (each canvas shown costs the frame more than the slice).
    const sliceMs = 3;
    let sharpening = 0;
    function drawHere(view, edges, map) {
      cancelAnimationFrame(sharpening);
      const pointer = program._VantreelDiagramStart(...view, map, edges ? 1 : 0);
      if (!pointer) return false;
      here = pointer;
      const image = () => VantreelPixels.imageOf(program.HEAPU8, pointer, width, rows);
      const left = program._VantreelDiagramContinue(0);
      shown(image(), left === 0);
      let columns = 8;
      const sharpen = () => {
        const start = performance.now();
        const remaining = program._VantreelDiagramContinue(columns);
        const spent = performance.now() - start;
        if (remaining === 0) {
          shown(image(), true);
          return;
        }
        columns = Math.max(8, Math.min(width, Math.round((columns * sliceMs) / Math.max(spent, 0.5))));
        sharpening = requestAnimationFrame(sharpen);
      };
      if (left > 0) sharpening = requestAnimationFrame(sharpen);
      return true;
    }
    function finishHere() {
      cancelAnimationFrame(sharpening);
      while (program._VantreelDiagramContinue(width) > 0) {
        // (each call draws more columns)
      }
      shown(VantreelPixels.imageOf(program.HEAPU8, here, width, rows), true);
    }

    // The worker's pictures: only the last drawing's are shown, each just
    // after the orbit's next frame, when the page's thread has the most time
    // before the one after; where no frame comes soon (paused), at the next
    // animation frame.
    let arrived = null; // the last picture not yet shown: [image, sharp]
    let lastFrame = -Infinity; // when the orbit's last frame was shown
    const frameWithin = 50; // the orbit plays if its last frame came within this many ms
    let fallback = 0;
    function showArrived() {
      cancelAnimationFrame(fallback);
      if (!arrived) return;
      const [image, isSharp] = arrived;
      arrived = null;
      shown(image, isSharp);
    }
    function received({ data }) {
      if (data.ready) {
        ready = true;
        return;
      }
      if (data.id !== latest) return;
      arrived = [new ImageData(new Uint8ClampedArray(data.pixels), width, rows), data.sharp];
      cancelAnimationFrame(fallback);
      const playing = performance.now() - lastFrame < frameWithin;
      fallback = requestAnimationFrame(playing ? () => { fallback = requestAnimationFrame(showArrived); } : showArrived);
    }
    // A worker that fails leaves the drawing to the page, which draws again
    // what the worker had not finished.
    function failed(event) {
      event.preventDefault();
      console.info(`Vantreel draws its diagram in the page: ${event.message || 'its worker did not start'}`);
      worker.terminate();
      worker = null;
      const wasReady = ready;
      ready = false;
      if (wasReady && here === null && !sharp && asked) drawHere(...asked);
    }
    function startWorker() {
      if (worker || typeof Worker !== 'function' || !/^https?:$/.test(location.protocol)) return;
      try {
        worker = new Worker('diagram_worker.js');
      } catch {
        worker = null;
        return;
      }
      worker.addEventListener('message', received);
      worker.addEventListener('error', failed);
    }

    return {
      // Draws with the page's program `running` until the worker runs.
      attach(running) {
        program = running;
        startWorker();
      },
      // Draws `view` of map number `map` (with its edges, or without): false,
      // and nothing drawn, for a view the map cannot show. The page's typed
      // map, `typed` ({ formula, ranges }), goes to the worker with it.
      draw(view, edges, map, typed = null) {
        // (the page's own program says at once whether the map can show it)
        if (program._VantreelIsValidView(...view, map) !== 1) return false;
        latest += 1;
        asked = [view, edges, map];
        arrived = null; // (another view's)
        if (ready) {
          cancelAnimationFrame(sharpening);
          sharp = false;
          here = null;
          worker.postMessage({ id: latest, view, edges, map, typed });
          return true;
        }
        return drawHere(view, edges, map);
      },
      // The orbit's frame was shown: a picture that has come is shown once
      // the frame's own work is done.
      frameShown() {
        lastFrame = performance.now();
        if (arrived) queueMicrotask(showArrived);
      },
      // The last drawing, shown sharp at once if it is not yet: resolves once
      // it is (before it is saved).
      finish() {
        if (sharp) return Promise.resolve();
        if (!finished) {
          let resolve;
          const promise = new Promise((r) => { resolve = r; });
          finished = { promise, resolve };
        }
        const { promise } = finished;
        if (here === null) worker.postMessage({ finish: latest });
        else finishHere();
        return promise;
      },
    };
  }

  return { create };
})();
