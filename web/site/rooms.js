// The page's rooms: boxes that scroll what does not fit in them (the words,
// the controls' column beside a zoomed picture, the pop-ups). A room whose
// content goes on below its foot says so whatever the browser does with its
// scroll bar (an overlay bar stays unseen until it is moved): it has the
// class "more", which fades its foot over a mark, until it is scrolled to
// its end.
'use strict';
self.VantreelRooms = (() => ({
  // Follows `room` as it, anything in it or its scrolling changes; with
  // `focus`, a room that overflows can be scrolled from the keyboard (for
  // one that holds no controls of its own). Returns the check itself, for
  // content that changes without changing a size.
  watch(room, { focus = false } = {}) {
    const reach = () => {
      const over = room.scrollHeight > room.clientHeight + 1;
      if (focus) room.tabIndex = over ? 0 : -1;
      room.classList.toggle('more', over && room.scrollTop + room.clientHeight < room.scrollHeight - 1);
    };
    const sizes = new ResizeObserver(reach);
    for (const element of [room, ...room.querySelectorAll('*')]) sizes.observe(element);
    room.addEventListener('scroll', reach, { passive: true });
    return reach;
  },
}))();
