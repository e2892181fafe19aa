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

  // Digits of the scripts the page's languages write numbers in, as ASCII.
  const digitBlocks = [0x0660, 0x06f0, 0x0966, 0x09e6];
  function asciiDigits(text) {
    return text.replace(/[\u0660-\u0669\u06f0-\u06f9\u0966-\u096f\u09e6-\u09ef]/g, (digit) => {
      const code = digit.charCodeAt(0);
      return String(code - digitBlocks.find((first) => code >= first && code <= first + 9));
    });
  }
  // The rate typed in `text`, in the language's digits and decimal sign (or
  // a dot): { value, decimals }, or null for anything but a plain decimal.
  function readTyped(text, decimalSign) {
    const plain = asciiDigits(text.trim()).replace(decimalSign, '.').replace('\u066b', '.').replace(',', '.');
    return VantreelAddress.readRate(plain);
  }
  // The typed rate `text` with its last digit moved by `by`: 3.83 ↑ 3.84,
  // 3.8318 ↓ 3.8317; null for text that is not a rate.
  function stepTyped(text, decimalSign, by) {
    const typed = readTyped(text, decimalSign);
    if (!typed) return null;
    const { decimals } = typed;
    const moved = Math.round(typed.value * 10 ** decimals + by) / 10 ** decimals;
    return { value: Math.min(Math.max(moved, 0), 4), decimals };
  }

  // `page` is what the controls ask of the page around it: paused(),
  // setPaused(paused), current() frame, jump(frame) from the slider, playing
  // or paused as it was, step(by) frames and pause, typed(rate) when a rate
  // is typed (false where it names none), save() and saveNumbers() of the
  // frame shown, toggleView(), nextMap() and toggleSound().
  function create(page) {
    const toggle = $('toggle');
    const slider = $('slider');
    const rate = $('rate');
    const field = $('rate-field');
    const fieldError = $('rate-field-error');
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

    // The r field: Enter goes to the rate typed; ↑ and ↓ move its last typed
    // digit and go there, as a spin button does. A rate that is none says so
    // at the field, and the rate shown stays.
    const decimalSign = () => words.decimal(0.5).replace(/[^\p{P}]/gu, '') || '.';
    let editing = false; // the field holds what is typed, not the rate shown
    function goToTyped(typed) {
      const fine = typed !== null && page.typed(typed);
      fieldError.hidden = fine;
      if (fine) fieldError.textContent = '';
      else fieldError.textContent = words.text('rate-field-error');
      field.setAttribute('aria-invalid', String(!fine));
      return fine;
    }
    field.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.key === 'Enter') {
        event.preventDefault();
        if (goToTyped(readTyped(field.value, decimalSign()))) editing = false;
      } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        const moved = stepTyped(field.value, decimalSign(), event.key === 'ArrowUp' ? 1 : -1);
        if (moved && goToTyped(moved)) {
          field.value = words.exactDecimal(moved.value, moved.decimals);
          fitField();
          editing = true;
        }
      } else if (event.key === 'Escape') {
        editing = false;
        fieldError.hidden = true;
        field.removeAttribute('aria-invalid');
      }
    });
    // The field is as wide as the digits it holds.
    const fitField = () => field.style.setProperty('--digits', String(Math.max(5, field.value.length)));
    field.addEventListener('input', () => {
      editing = true;
      fitField();
    });
    field.addEventListener('blur', () => { editing = false; });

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
      // The readout and the slider's spoken value for the rate shown, `r`
      // as the page writes it, and the rate it is stepped with, `exact`
      // (`double` where it lies between the sweep's frames), as its title and
      // the slider's description; the slider follows the rates, at the
      // nearest frame `frame`, and the field shows the rate, unless either
      // is in use or a rate asked for is still to come.
      show(frame, r, settled, exact, double) {
        const readout = words.readout(r);
        rate.textContent = readout;
        slider.setAttribute('aria-valuetext', readout);
        const about = words.text(double ? 'readout-exact-double' : 'readout-exact', { exact });
        if (rate.title !== about) rate.title = $('rate-exact').textContent = about;
        if (!held && settled) slider.value = String(frame);
        if (!editing && settled && document.activeElement !== field) {
          field.value = r;
          fitField();
        }
      },
      setWords(loaded) {
        words = loaded;
        reserveToggle();
        labelFullscreen();
      },
    };
  }

  return { sliderKey, asciiDigits, readTyped, stepTyped, create };
})();
