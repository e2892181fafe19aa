// The sentences under the controls: what the picture's figure tells (the
// histogram, where fⁿ meets the diagonal, the twin's distance, the
// renormalisation picture), what the
// orbit of the frame shown does, how chaotic it is, and how the twin goes
// beside it, from the program's own account, while paused; one fixed line while the sweep plays, so that
// screen readers are not told of every frame. A moving slider's frame is
// told once it rests. A sentence too long for its room scrolls in it.
'use strict';
self.VantreelSentences = (() => {
  // Once a slider has rested this long, the words follow it.
  const restMs = 300;

  // `page` is what the sentences ask of the page: paused(), the program's
  // module() and frame() shown, twin() shown, the view() and the cobweb's
  // iterate() chosen, and words() of the language.
  function create(page) {
    const words = document.getElementById('words');
    const room = document.getElementById('sentences');
    let movedAt = 0;
    let timer = 0;

    // Words that overflow their room can be scrolled from the keyboard too,
    // and fade out at its foot until they are read to their end.
    const reach = VantreelRooms.watch(room, { focus: true });

    // The sentence of the view's own figure, or null for the orbit and the
    // cobweb of f itself.
    function figureOf(module, frame, rate, lambda, growth, loaded) {
      const view = page.view();
      if (view === 'histogram') {
        return loaded.histogram(Array.from(new Float32Array(module.HEAPF32.buffer, module._VantreelHistogramSummary(frame), 11)));
      }
      if (view === 'renormalisation') {
        return loaded.renormalisation(Array.from(new Float64Array(module.HEAPF64.buffer, module._VantreelRenormalisation(), 8)));
      }
      if (view === 'distance') {
        const summary = Array.from(new Float64Array(module.HEAPF64.buffer, module._VantreelDistanceSummary(frame), 5));
        return loaded.distance(summary, lambda, growth);
      }
      if (view === 'cobweb' && page.iterate() > 1) {
        const heap = module.HEAP32.buffer;
        const pointer = module._VantreelDiagonal(frame);
        const [points, periods] = new Int32Array(heap, pointer, 2);
        const cycles = Array.from(new Int32Array(heap, pointer + 8, 2 * periods));
        return loaded.diagonal(rate, page.iterate(), points, cycles);
      }
      return null;
    }

    function write() {
      clearTimeout(timer);
      timer = 0;
      const [module, frame, loaded] = [page.module(), page.frame(), page.words()];
      let sentence = loaded.text('orbit-playing');
      if (page.paused() && frame >= 0) {
        const heap32 = module.HEAPF32.buffer;
        const numbers = new Float32Array(heap32, module._VantreelOrbitSummary(frame), 3 + 64);
        const rate = module._VantreelFrameRate(frame);
        sentence = loaded.orbit(rate, numbers[0], numbers[1], Array.from(numbers.subarray(3, 3 + numbers[2])));
        const [kind, lambda, growth, predicted, landmark, n, at] = new Float64Array(module.HEAPF64.buffer,
          module._VantreelLyapunov(frame), 7);
        sentence += ' ' + loaded.lyapunov(kind, lambda, growth, landmark, n, at);
        if (page.twin()) {
          sentence += ' ' + loaded.twin(new Float32Array(heap32, module._VantreelTwinSummary(frame), 6), predicted, kind);
        }
        const figure = figureOf(module, frame, rate, lambda, growth, loaded);
        if (figure) sentence = `${figure} ${sentence}`;
      }
      if (words.textContent !== sentence) words.textContent = sentence;
      reach();
    }
    // The timer looks again when it fires: the slider may have moved on
    // before its frame was drawn.
    function schedule() {
      const wait = movedAt + restMs - performance.now();
      if (!page.paused() || wait <= 0) {
        write();
      } else {
        clearTimeout(timer);
        timer = setTimeout(schedule, wait);
      }
    }

    return {
      write,
      schedule,
      // A slider or the map moves: the words wait until it rests.
      moved() { movedAt = performance.now(); },
    };
  }

  return { create };
})();
