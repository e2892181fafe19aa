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

  // `page` is what the sentences ask of the page: its state() (state.js),
  // the program's module(), the frame() and rate() shown and the rate's
  // rateText(), and words() of the language.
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
    function figureOf(module, rate, r, lambda, growth, loaded) {
      const state = page.state();
      const [map, start, view] = [VantreelState.mapNumber(state), state.start, state.picture];
      const heap = module.HEAPF64.buffer;
      if (view === 'histogram') {
        return loaded.histogram(Array.from(new Float64Array(heap, module._VantreelHistogramSummary(rate, map, start), 11)));
      }
      if (view === 'renormalisation') {
        return loaded.renormalisation(Array.from(new Float64Array(heap, module._VantreelRenormalisation(map), 8)));
      }
      if (view === 'distance') {
        const summary = Array.from(new Float64Array(heap, module._VantreelDistanceSummary(rate, map, start), 5));
        return loaded.distance(summary, lambda, growth);
      }
      if (view === 'cobweb' && state.iterate > 1) {
        const ints = module.HEAP32.buffer;
        const pointer = module._VantreelDiagonal(rate, map, state.iterate);
        const [points, periods] = new Int32Array(ints, pointer, 2);
        const cycles = Array.from(new Int32Array(ints, pointer + 8, 2 * periods));
        return loaded.diagonal(r, state.iterate, points, cycles);
      }
      return null;
    }

    function write() {
      clearTimeout(timer);
      timer = 0;
      const [module, frame, loaded] = [page.module(), page.frame(), page.words()];
      let sentence = loaded.text('orbit-playing');
      const state = page.state();
      if (state.paused && frame >= 0) {
        const heap = module.HEAPF64.buffer;
        const [map, start] = [VantreelState.mapNumber(state), state.start];
        const rate = page.rate();
        const r = page.rateText();
        const numbers = new Float64Array(heap, module._VantreelOrbitSummary(rate, map, start), 3 + 64);
        sentence = loaded.orbit(r, numbers[0], numbers[1], Array.from(numbers.subarray(3, 3 + numbers[2])));
        const [kind, lambda, growth, predicted, landmark, n, at] = new Float64Array(heap,
          module._VantreelLyapunov(rate, map, start), 7);
        sentence += ' ' + loaded.lyapunov(kind, lambda, growth, landmark, n, at);
        if (VantreelState.twinShown(state)) {
          const twin = new Float64Array(heap, module._VantreelTwinSummary(rate, map, start), 6);
          sentence += ' ' + loaded.twin(twin, predicted, kind);
        }
        const figure = figureOf(module, rate, r, lambda, growth, loaded);
        if (figure) sentence = `${figure} ${sentence}`;
      }
      if (words.textContent !== sentence) words.textContent = sentence;
      reach();
    }
    // The timer looks again when it fires: the slider may have moved on
    // before its frame was drawn.
    function schedule() {
      const wait = movedAt + restMs - performance.now();
      if (!page.state().paused || wait <= 0) {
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
