// The controls around the picture and the page's keys: Pause, the rate
// slider and its readout, Save picture, Full screen, a tap on the canvas, and
// the one answer for what a slider's key asks for.
'use strict';
self.VantreelControls = (() => {
  const $ = (id) => document.getElementById(id);
  // A slider's keys, as steps to move by; Home and End are its ends.
  const steps = { ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1, PageDown: -50, PageUp: 50 };

  // The value that key `event` asks of a slider at `value`, from `min` to
  // `max`; null for a key that is not the slider's. The sliders' keys are the
  // page's own, so that they move alike in every browser and direction.
  function sliderKey(event, value, min, max) {
    if (event.altKey || event.ctrlKey || event.metaKey) return null;
    let next;
    if (event.key in steps) next = value + steps[event.key];
    else if (event.key === 'Home') next = min;
    else if (event.key === 'End') next = max;
    else return null;
    return Math.min(Math.max(next, min), max);
  }

  // Where a key is the focused control's own: typing, or a menu (whose
  // letters and arrows choose).
  const typing = (target) => target.closest('textarea, select, [contenteditable]')
    || (target instanceof HTMLInputElement && !/^(range|checkbox|button)$/.test(target.type));
  // Space activates these, and their own click then does what they say.
  const ownSpace = (target) => target.closest('button, a, summary, input[type="checkbox"]');

  // `page` is what the controls ask of the page around it: paused(),
  // setPaused(paused), current() frame, jump(frame) from the slider, playing
  // or paused as it was, step(by) frames and pause, save() and saveNumbers()
  // of the frame shown, toggleView(), nextMap() and toggleSound().
  function create(page) {
    const toggle = $('toggle');
    const slider = $('slider');
    const rate = $('rate');
    const fullscreen = $('fullscreen');
    const last = Number(slider.max);
    let words = null;
    let held = false; // the slider's thumb is held

    function labelToggle() {
      if (words) toggle.textContent = words.text(page.paused() ? 'play' : 'pause');
    }
    // The button keeps the width of its longer label, so that nothing beside
    // it moves when it changes; measured for each language, and again when
    // the type's size changes (the page's type is smaller on a screen at
    // most 480 px high).
    function reserveToggle() {
      if (!words) return;
      toggle.style.minWidth = '';
      const widths = ['pause', 'play'].map((key) => {
        toggle.textContent = words.text(key);
        return toggle.getBoundingClientRect().width;
      });
      toggle.style.minWidth = `${Math.max(...widths)}px`;
      labelToggle();
    }
    matchMedia('(max-height: 480px)').addEventListener('change', reserveToggle);
    toggle.addEventListener('click', () => page.setPaused(!page.paused()));

    slider.addEventListener('input', () => page.jump(Number(slider.value)));
    slider.addEventListener('keydown', (event) => {
      const frame = sliderKey(event, page.current(), 0, last);
      if (frame === null) return;
      event.preventDefault();
      slider.value = String(frame);
      page.jump(frame);
    });
    slider.addEventListener('pointerdown', () => { held = true; });
    window.addEventListener('pointerup', () => { held = false; });
    window.addEventListener('pointercancel', () => { held = false; });

    // On a touch screen, where the slider cannot choose a single r, buttons
    // go to the previous or next one.
    $('step-back').addEventListener('click', () => page.step(-1));
    $('step-on').addEventListener('click', () => page.step(1));

    $('save').addEventListener('click', () => page.save());
    $('save-numbers').addEventListener('click', () => page.saveNumbers());

    // Full screen shows the picture with its controls; where the page may not
    // (a frame without permission), the button is not offered. It stands in
    // the page from the start, where full screen is nearly always allowed, so
    // that the controls do not grow a line under the pictures once this runs.
    function toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else $('main').requestFullscreen().catch(() => {});
    }
    function labelFullscreen() {
      if (words) fullscreen.textContent = words.text(document.fullscreenElement ? 'fullscreen-exit' : 'fullscreen');
    }
    fullscreen.hidden = !document.fullscreenEnabled;
    fullscreen.addEventListener('click', toggleFullscreen);
    document.addEventListener('fullscreenchange', labelFullscreen);

    // The page's keys, from any control but where the key is the control's
    // own. Space or K pauses and plays, ← and → step back or on and pause,
    // F is full screen, V switches between the orbit and the cobweb, N goes
    // to the next map, M turns the sound on or off.
    document.addEventListener('keydown', (event) => {
      if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
      const target = event.target instanceof Element ? event.target : document.body;
      if (typing(target)) return;
      const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
      if (key === 'ArrowLeft' || key === 'ArrowRight') {
        event.preventDefault();
        page.step(key === 'ArrowLeft' ? -1 : 1);
        return;
      }
      if (event.repeat) return;
      if (key === ' ' || key === 'k') {
        if (key === ' ' && ownSpace(target)) return;
        event.preventDefault();
        page.setPaused(!page.paused());
      } else if (key === 'f' && !fullscreen.hidden) {
        event.preventDefault();
        toggleFullscreen();
      } else if (key === 'v') {
        event.preventDefault();
        page.toggleView();
      } else if (key === 'n') {
        event.preventDefault();
        page.nextMap();
      } else if (key === 'm') {
        event.preventDefault();
        page.toggleSound();
      }
    });

    // A click or a tap on the canvas toggles. Pointer events, because the
    // program takes the canvas's touches, and with them the clicks that a tap
    // would make.
    const canvas = $('canvas');
    let pressed = null;
    canvas.addEventListener('pointerdown', (event) => { if (event.isPrimary && event.button === 0) pressed = event.pointerId; });
    canvas.addEventListener('pointerup', (event) => {
      if (event.pointerId === pressed) page.setPaused(!page.paused());
      pressed = null;
    });
    canvas.addEventListener('pointercancel', () => { pressed = null; });

    return {
      labelToggle,
      // The readout and the slider's spoken value for the frame shown at
      // `rate`, and the rate it is stepped with, `exact`, as its title and
      // the slider's description; the slider follows the frames unless it
      // is held or a frame asked for is still to come.
      show(frame, rateShown, settled, exact) {
        const readout = words.readout(rateShown);
        rate.textContent = readout;
        slider.setAttribute('aria-valuetext', readout);
        const about = words.text('readout-exact', { exact });
        if (rate.title !== about) rate.title = $('rate-exact').textContent = about;
        if (!held && settled) slider.value = String(frame);
      },
      setWords(loaded) {
        words = loaded;
        reserveToggle();
        labelFullscreen();
      },
    };
  }

  return { sliderKey, create };
})();
