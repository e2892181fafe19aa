// The diagram's gestures and keys: a press on the diagram or its strip goes
// to its column's frame and a drag scrubs; two fingers pan and pinch; Shift
// or the middle button drags the view; Ctrl (⌘) or the right button draws a
// box to zoom to; the wheel zooms around the pointer; with the diagram
// focused, + − Z 0 and the arrows zoom and move it.
'use strict';
self.VantreelDiagramGestures = (() => {
  // Listens on the diagram `canvas` and the box of both pictures, `box`.
  // `map` is what the gestures ask of the diagram: running(), the view()
  // shown and the view wanted() (one still to be drawn, else the view
  // shown), choose(column), zoom(factor, r, x), drag(dx, dy) in CSS pixels,
  // pan(dr, dx), zoomAtMarker(factor), zoomRate(factor) (r alone),
  // frame(r1, r2, x1, x2) to show that window, whole(), isWhole(view), and
  // held() and restore(held) what was shown before a touch. `outline` is the
  // rectangle of a box being drawn over the diagram.
  function attach(canvas, box, outline, map) {
    // Where on the map an event is: its column (one per pixel of the
    // diagram's canvas), and its rate and value (on the strip, the diagram's
    // lowest).
    function under(event) {
      const rect = canvas.getBoundingClientRect();
      const across = Math.min(Math.max((event.clientX - rect.left) / rect.width, 0), 1);
      const down = Math.min(Math.max((event.clientY - rect.top) / rect.height, 0), 1);
      const [r1, r2, x1, x2] = map.view();
      const columns = canvas.width;
      return {
        column: Math.min(Math.floor(across * columns), columns - 1),
        r: r1 + (r2 - r1) * across,
        x: x2 - (x2 - x1) * down,
      };
    }
    const choose = (event) => map.choose(under(event).column);

    // A mouse's drag with Ctrl (⌘) held or with the right button draws a box
    // over the diagram, and its release shows the box's rates and values.
    // Escape drops it; a box under `least` CSS pixels each way is a click
    // (with the right button, the browser's menu, as elsewhere). The menu
    // stays off for a box drawn; where the browser opens it as the button
    // goes down, the menu has the press, and Ctrl (⌘) draws the box.
    const least = 5;
    let boxing = null; // the box being drawn: { id, button, from, to }
    let boxed = false; // a box was drawn with the press just released
    const isBox = (event) => event.pointerType === 'mouse'
      && (event.button === 2 || (event.button === 0 && (event.ctrlKey || event.metaKey)));
    const drawn = () => Math.max(Math.abs(boxing.to.clientX - boxing.from.clientX),
      Math.abs(boxing.to.clientY - boxing.from.clientY)) >= least;
    // The rectangle between the press and the pointer, inside the diagram.
    function drawOutline() {
      const rect = canvas.getBoundingClientRect();
      const room = box.getBoundingClientRect();
      const across = [boxing.from.clientX, boxing.to.clientX].map((x) => Math.min(Math.max(x, rect.left), rect.right));
      const down = [boxing.from.clientY, boxing.to.clientY].map((y) => Math.min(Math.max(y, rect.top), rect.bottom));
      Object.assign(outline.style, {
        left: `${Math.min(...across) - room.left}px`, top: `${Math.min(...down) - room.top}px`,
        width: `${Math.abs(across[1] - across[0])}px`, height: `${Math.abs(down[1] - down[0])}px`,
      });
      outline.hidden = !drawn();
    }
    function escape(event) {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      endBox(false);
    }
    function startBox(event) {
      boxing = { id: event.pointerId, button: event.button, from: event, to: event };
      boxed = false;
      box.setPointerCapture?.(event.pointerId);
      window.addEventListener('keydown', escape, true);
    }
    // The box's end: with `zooms`, its window shown, or a click's frame.
    function endBox(zooms) {
      if (!boxing) return;
      const { button, from, to } = boxing;
      boxed = drawn();
      outline.hidden = true;
      window.removeEventListener('keydown', escape, true);
      boxing = null;
      if (!zooms) return;
      const [a, b] = [under(from), under(to)];
      if (boxed) map.frame(Math.min(a.r, b.r), Math.max(a.r, b.r), Math.min(a.x, b.x), Math.max(a.x, b.x));
      else if (button === 0) map.choose(a.column);
    }
    box.addEventListener('contextmenu', (event) => {
      if ((boxing && drawn()) || boxed) event.preventDefault();
      boxed = false;
    });

    // A press goes to its column's frame, and a drag scrubs; two fingers
    // pinch to zoom, by 2× each time they come twice as near or as far apart.
    // The strip answers as the diagram above it does.
    // A drag with Shift held or with the middle button moves the view with
    // the pointer, as two fingers do while they pinch.
    const pointers = new Map();
    let before = null; // what was shown before the first finger of a touch landed
    let dragging = null;
    let panning = null; // the pointer that moves the view
    let pinch = 0; // the fingers' distance at the last zoom
    const apart = () => {
      const [a, b] = [...pointers.values()];
      return Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
    };
    const middleOf = () => {
      const [a, b] = [...pointers.values()];
      return { clientX: (a.clientX + b.clientX) / 2, clientY: (a.clientY + b.clientY) / 2 };
    };
    box.addEventListener('pointerdown', (event) => {
      const mouse = event.pointerType === 'mouse';
      if (mouse) endBox(false);
      boxed = false;
      if (map.running() && !pointers.size && isBox(event)) {
        startBox(event);
        return;
      }
      if (!map.running() || (mouse && event.button !== 0 && event.button !== 1)) return;
      pointers.set(event.pointerId, event);
      if (pointers.size === 2) {
        // Two fingers pan and pinch: what the first one chose is undone.
        if (before) map.restore(before);
        before = null;
        dragging = null;
        panning = null;
        pinch = apart();
      } else if (pointers.size === 1) {
        before = mouse ? null : map.held();
        box.setPointerCapture?.(event.pointerId);
        if (event.button === 1 || (mouse && event.shiftKey)) {
          event.preventDefault();
          panning = event.pointerId;
        } else {
          dragging = event.pointerId;
          choose(event);
        }
      }
    });
    box.addEventListener('pointermove', (event) => {
      if (boxing?.id === event.pointerId) {
        // (the button lost to a menu that took the press)
        if (!(event.buttons & (boxing.button === 2 ? 2 : 1))) endBox(false);
        else {
          boxing.to = event;
          drawOutline();
        }
        return;
      }
      const last = pointers.get(event.pointerId);
      if (!last) return;
      if (pointers.size === 2) {
        const before = middleOf();
        pointers.set(event.pointerId, event);
        const after = middleOf();
        map.drag(after.clientX - before.clientX, after.clientY - before.clientY);
        const now = apart();
        if (pinch > 0 && (now >= pinch * 2 || now <= pinch / 2)) {
          const middle = under(after);
          map.zoom(now > pinch ? 0.5 : 2, middle.r, middle.x);
          pinch = now;
        }
        return;
      }
      pointers.set(event.pointerId, event);
      if (event.pointerId === panning) map.drag(event.clientX - last.clientX, event.clientY - last.clientY);
      else if (event.pointerId === dragging) choose(event);
    });
    // The middle button's press would start the browser's own scrolling,
    // and a box drawn would select the labels it passes.
    box.addEventListener('mousedown', (event) => { if (event.button === 1) event.preventDefault(); });
    box.addEventListener('selectstart', (event) => { if (boxing) event.preventDefault(); });
    const release = (event) => {
      if (boxing?.id === event.pointerId) {
        boxing.to = event;
        endBox(event.type === 'pointerup');
        return;
      }
      pointers.delete(event.pointerId);
      if (!pointers.size) before = null;
      if (event.pointerId === dragging) dragging = null;
      if (event.pointerId === panning) panning = null;
    };
    box.addEventListener('pointerup', release);
    box.addEventListener('pointercancel', release);

    box.addEventListener('wheel', (event) => {
      if (!map.running() || event.deltaY === 0) return;
      event.preventDefault();
      const point = under(event);
      map.zoom(event.deltaY < 0 ? 0.5 : 2, point.r, point.x);
    }, { passive: false });

    // The diagram's keys: + and − zoom, Z and Shift+Z zoom r alone, 0 shows
    // the whole, the arrows move a zoomed view by a quarter of its width or
    // height. The whole diagram has nowhere to move: there ← and → choose r,
    // as they do elsewhere.
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    canvas.addEventListener('keydown', (event) => {
      if (!map.running() || event.altKey || event.ctrlKey || event.metaKey) return;
      const factor = { '+': 0.5, '=': 0.5, '-': 2, '−': 2 }[event.key];
      if (factor) map.zoomAtMarker(factor);
      else if (event.key === 'z' || event.key === 'Z') map.zoomRate(event.shiftKey ? 2 : 0.5);
      else if (event.key === '0') map.whole();
      else if (event.key in arrows) {
        if (map.isWhole(map.wanted())) return;
        const [r1, r2, x1, x2] = map.wanted();
        const [across, up] = arrows[event.key];
        map.pan((across * (r2 - r1)) / 4, (up * (x2 - x1)) / 4);
      } else return;
      event.preventDefault();
    });
  }

  return { attach };
})();
