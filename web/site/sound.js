// The orbit as sound: while Sound is on, eight notes a second, each the next
// value x of one orbit at the rate of the frame shown, as a pitch from A3
// (x = 0) to A5 (x = 1); with the twin, a quieter second voice plays the
// twin's orbit. The program computes every value; this file only plays them.
// No audio context exists before sound is first turned on, and a remembered
// "on" waits for the first click or key on the page, as browsers require.
'use strict';
self.VantreelSound = (() => {
  const storageKey = 'vantreel-sound';
  const noteSeconds = 1 / 8;
  const soundSeconds = noteSeconds * 0.8; // a short gap between notes
  const edgeSeconds = 0.005; // the attack and the release, so that no note clicks
  const peaks = [0.2, 0.1]; // the orbit's voice, the twin's quieter one
  const lookAheadSeconds = 0.1; // notes are scheduled this far ahead on the audio clock
  const tickMs = 25;

  // The pitch of orbit value `x`: 220 Hz × 2^(2·x).
  const pitch = (x) => 220 * 2 ** (2 * x);

  function stored() {
    try { return localStorage.getItem(storageKey) === 'on'; } catch { return false; }
  }
  function remember(on) {
    try { localStorage.setItem(storageKey, on ? 'on' : 'off'); } catch { /* kept for this visit */ }
  }

  // `page` is what the sound asks of the page: mayPlay(), false while the
  // program cannot show its frame (hidden, or a message in its place);
  // rate(), the rate of the frame shown, or null; starts(), the orbit's start
  // and the twin's (null without the twin); and step(rate, x), the next value.
  function create(page) {
    const button = document.getElementById('sound');
    let on = stored();
    let context = null;
    let timer = 0;
    let voices = []; // the values each voice last played
    let from = ''; // the starts that `voices` began from
    let nextAt = 0; // when the next note starts, on the audio clock

    function note(value, at, peak) {
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'triangle';
      oscillator.frequency.setValueAtTime(pitch(value), at);
      gain.gain.setValueAtTime(0, at);
      gain.gain.linearRampToValueAtTime(peak, at + edgeSeconds);
      gain.gain.setValueAtTime(peak, at + soundSeconds - edgeSeconds);
      gain.gain.linearRampToValueAtTime(0, at + soundSeconds);
      oscillator.connect(gain).connect(context.destination);
      oscillator.start(at);
      oscillator.stop(at + soundSeconds);
    }

    // Keeps the notes on their beat: a slot that has passed (a tick came
    // late, or the page could not play) is left out, not played late.
    function skipPast(time) {
      if (nextAt < time) nextAt += Math.ceil((time - nextAt) / noteSeconds) * noteSeconds;
    }

    // Schedules the notes that start within the look-ahead. A jump changes
    // the rate and keeps the values; another start or twin begins again.
    function tick() {
      const soon = context.currentTime + lookAheadSeconds;
      if (!page.mayPlay()) {
        skipPast(soon);
        return;
      }
      skipPast(context.currentTime);
      for (; nextAt < soon; nextAt += noteSeconds) {
        const rate = page.rate();
        if (rate === null) continue;
        const starts = page.starts();
        if (String(starts) !== from) {
          from = String(starts);
          voices = starts.filter((start) => start !== null);
        }
        voices = voices.map((x, voice) => {
          const next = page.step(rate, x);
          note(next, nextAt, peaks[voice]);
          return next;
        });
      }
    }

    // Plays while on and while the page is shown; else the context sleeps.
    function follow() {
      const playing = on && context !== null && document.visibilityState !== 'hidden';
      if (playing && !timer) {
        context.resume().catch(() => {});
        timer = setInterval(tick, tickMs);
        tick();
      } else if (!playing && timer) {
        clearInterval(timer);
        timer = 0;
        context.suspend().catch(() => {});
      }
    }

    // Only from a user's gesture: the context is made, or woken, there.
    function begin() {
      if (!context) {
        const Context = self.AudioContext ?? self.webkitAudioContext;
        if (!Context) return;
        context = new Context();
      }
      from = ''; // from the start again
      follow();
    }

    function set(next) {
      on = next;
      remember(on);
      button.setAttribute('aria-pressed', String(on));
      if (on) begin();
      else follow();
    }

    button.setAttribute('aria-pressed', String(on));
    button.addEventListener('click', () => set(!on));
    document.addEventListener('visibilitychange', follow);
    // A remembered "on" starts at the first gesture, unless that gesture is
    // the one that turns it off.
    if (on) {
      const first = (event) => {
        document.removeEventListener('pointerdown', first, true);
        document.removeEventListener('keydown', first, true);
        const toggles = event.target === button || (event.key ?? '').toLowerCase() === 'm';
        if (on && !toggles) begin();
      };
      document.addEventListener('pointerdown', first, true);
      document.addEventListener('keydown', first, true);
    }

    return {
      toggle: () => set(!on),
    };
  }

  return { create };
})();
