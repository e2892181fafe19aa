// The diagram's gestures and keys: a press on the diagram or its strip goes
// to its column's frame and a drag scrubs; two fingers pan and pinch; Shift
// or the middle button drags the view; the wheel zooms around the pointer;
// with the diagram focused, + − 0 and the arrows zoom and move it.
'use strict';
self.VantreelMapGestures = (() => {
  // Listens on the diagram `canvas` and the box of both pictures, `box`.
  // `map` is what the gestures ask of the diagram: running(), the view()
  // shown and the view wanted() (one still to be drawn, else the view
  // shown), choose(column), zoom(factor, r, x), drag(dx, dy) in CSS pixels,
  // pan(dr, dx), zoomAtMarker(factor), whole(), isWhole(view), and held()
  // and restore(held) what was shown before a touch.
  function attach(canvas, box, map) {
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
    // The middle button's press would start the browser's own scrolling.
    box.addEventListener('mousedown', (event) => { if (event.button === 1) event.preventDefault(); });
    const release = (event) => {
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

    // The diagram's keys: + and − zoom, 0 shows the whole, the arrows move
    // a zoomed view by a quarter of its width or height. The whole diagram
    // has nowhere to move: there ← and → choose r, as they do elsewhere.
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    canvas.addEventListener('keydown', (event) => {
      if (!map.running() || event.altKey || event.ctrlKey || event.metaKey) return;
      const factor = { '+': 0.5, '=': 0.5, '-': 2, '−': 2 }[event.key];
      if (factor) map.zoomAtMarker(factor);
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
