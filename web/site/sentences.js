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
      const { read, table } = VantreelRecords;
      if (view === 'histogram') {
        return loaded.histogram(read(module, 'HistogramRecord', module._VantreelHistogramSummary(rate, map, start)));
      }
      if (view === 'renormalisation') {
        return loaded.renormalisation(read(module, 'RenormalisationRecord', module._VantreelRenormalisation(map)));
      }
      if (view === 'distance') {
        const summary = read(module, 'DistanceRecord', module._VantreelDistanceSummary(rate, map, start));
        return loaded.distance(summary, lambda, growth);
      }
      if (view === 'cobweb' && state.iterate > 1) {
        const pointer = module._VantreelDiagonal(rate, map, state.iterate);
        const { points, periods } = table(module, pointer, 'DiagonalHeader', 'DiagonalRow', 'periods');
        return loaded.diagonal(r, state.iterate, points, periods);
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
        const { read } = VantreelRecords;
        const [map, start] = [VantreelState.mapNumber(state), state.start];
        const rate = page.rate();
        const r = page.rateText();
        sentence = loaded.orbit(r, read(module, 'OrbitRecord', module._VantreelOrbitSummary(rate, map, start)));
        const lyapunov = read(module, 'LyapunovRecord', module._VantreelLyapunov(rate, map, start));
        sentence += ' ' + loaded.lyapunov(lyapunov);
        if (VantreelState.twinShown(state)) {
          const twin = read(module, 'TwinRecord', module._VantreelTwinSummary(rate, map, start));
          sentence += ' ' + loaded.twin(twin, lyapunov);
        }
        const figure = figureOf(module, rate, r, lyapunov.lambda, lyapunov.growth, loaded);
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
