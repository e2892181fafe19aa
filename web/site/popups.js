// The page's pop-ups (the keys, the diagram in words, the period doublings,
// the periodic windows): each opens inside the window, under or over its
// summary wherever there is more room, scrolling inside its own box where it
// does not fit; one at a time; closed by Esc or a press outside it, focus
// going back to its summary. Another panel (the typed map's fields) is
// placed beside its opener in the same way.
'use strict';
self.VantreelPopups = (() => {
  const margin = 8; // kept free at the window's edges
  const gap = 6; // between a summary and its pop-up

  function create() {
    const popups = Array.from(document.querySelectorAll('details.popup'));
    const panelOf = (details) => details.querySelector('.panel');
    // A panel cut short by the window shows that it scrolls.
    for (const details of popups) VantreelRooms.watch(panelOf(details));

    const place = (details) => placeBeside(details.querySelector('summary'), panelOf(details));
    const open = () => popups.find((details) => details.open);
    function close(details, refocus) {
      details.open = false;
      if (refocus) details.querySelector('summary').focus();
    }

    function show(details) {
      for (const other of popups) if (other !== details && other.open) close(other, false);
      details.open = true;
      place(details);
    }
    for (const details of popups) {
      // Opened by its summary (a click, Enter or Space), it is placed before
      // it is first drawn; opened any other way, as soon as it opens.
      details.querySelector('summary').addEventListener('click', (event) => {
        event.preventDefault();
        if (details.open) close(details, false);
        else show(details);
      });
      details.addEventListener('toggle', () => {
        if (!details.open) panelOf(details).classList.remove('placed');
        else if (!panelOf(details).classList.contains('placed')) show(details);
      });
    }
    const replace = () => {
      const details = open();
      if (details) place(details);
    };
    window.addEventListener('resize', replace);
    // Another language may make it wider or taller.
    new MutationObserver(replace).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });

    document.addEventListener('keydown', (event) => {
      const details = open();
      if (event.key !== 'Escape' || !details) return;
      event.preventDefault();
      close(details, true);
    });
    // A press anywhere else closes it, and is used up: it reaches nothing
    // beneath, neither as a press nor as the click that follows it (but
    // another pop-up's summary). Focus that was in the pop-up goes back to
    // its summary.
    let swallow = false;
    document.addEventListener('pointerdown', (event) => {
      swallow = false;
      const details = open();
      if (!details || details.contains(event.target)) return;
      // Another pop-up's summary opens that one in its place.
      if (event.target instanceof Element && event.target.closest('details.popup > summary')) return;
      event.preventDefault();
      event.stopPropagation();
      swallow = true;
      close(details, details.contains(document.activeElement));
    }, true);
    document.addEventListener('click', (event) => {
      if (!swallow) return;
      swallow = false;
      event.preventDefault();
      event.stopPropagation();
    }, true);
  }

  // Places `panel` beside the start edge of `opener` (a pop-up's summary)
  // as far as the window allows, under it if it fits there or has the more
  // room, else over it.
  function placeBeside(opener, panel) {
    panel.style.maxHeight = '';
    const anchor = opener.getBoundingClientRect();
    const { width, height } = panel.getBoundingClientRect();
    const below = innerHeight - anchor.bottom - gap - margin;
    const above = anchor.top - gap - margin;
    const down = height <= below || below >= above;
    const room = Math.max(down ? below : above, 0);
    const top = down ? anchor.bottom + gap : anchor.top - gap - Math.min(height, room);
    const start = getComputedStyle(opener).direction === 'rtl' ? anchor.right - width : anchor.left;
    const left = Math.max(Math.min(start, innerWidth - margin - width), margin);
    panel.style.maxHeight = `${room}px`;
    panel.style.left = `${left}px`;
    panel.style.top = `${top}px`;
    panel.classList.add('placed');
  }

  // Calls `write` before pop-up `details` is placed, as its summary is
  // pressed, so that it is placed at its size, and as it opens some other way.
  function beforeOpening(details, write) {
    details.querySelector('summary').addEventListener('click', write, true);
    details.addEventListener('toggle', () => { if (details.open) write(); });
  }

  return { create, beforeOpening, placeBeside };
})();
