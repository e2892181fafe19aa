// The diagram computed beside the page, so that the page's own thread keeps
// the orbit's frames while the diagram pans and zooms: an instance of the
// program's module of its own, its program not started, draws each view
// asked for (the same MapDrawing as the page's, so the same pixels) and
// sends its pixels back: a deep view coarse at once, then sharp. Only the
// last view asked for is drawn; one asked for while another sharpens stops
// it. Each message in is { id, view, edges, map, typed } to draw (with the
// page's typed map, { formula, ranges }, for map 4), or { finish: id }
// to sharpen that drawing at once; each out is { id, pixels, sharp }, or
// { ready: true } once the module runs.
'use strict';
importScripts('vantreel.js');

const width = 1000;
const bytes = width * (720 + 200) * 4; // the diagram's rows and the strip's, RGBA
// About this much work between two looks at the messages, in ms: a new view
// waits at most that long.
const sliceMs = 8;
// A deep view that would be sharp within this many ms more is sent sharp
// alone, without its coarse picture: one picture less for the page to show.
const soonMs = 16;
// Any other is sharpened once it has rested this many ms: while the view
// moves, only its coarse pictures are drawn, so that the worker leaves the
// processor to the orbit's frames (a deep view's sharpening takes a tenth of
// a second or more, longer than between two pans).
const restMs = 200;

let program = null;
let wanted = null; // the drawing asked for and not yet started
let drawing = null; // the drawing being sharpened: { id, pointer, rests }, resting until `rests`
let finishing = -1; // the id of a drawing to sharpen at once
let typedTaken = null; // the typed map the module holds, as the page named it

// Makes the module's typed map the page's, if it is another.
function takeTyped(typed) {
  const named = JSON.stringify(typed);
  if (!typed || named === typedTaken) return;
  const bytes = new TextEncoder().encode(`${typed.formula}\0`);
  const at = program._malloc(bytes.length);
  program.HEAPU8.set(bytes, at);
  if (program._VantreelOwnMap(at, ...typed.ranges) === 1) typedTaken = named;
  program._free(at);
}

// The pixels of the drawing at `pointer`, copied out of the module's memory
// and handed over to the page.
function send(id, pointer, sharp) {
  const pixels = program.HEAPU8.slice(pointer, pointer + bytes).buffer;
  postMessage({ id, pixels, sharp }, [pixels]);
}

// About `count` columns more of the drawing sharpened: the columns still
// coarse, and the ms that each column took.
let columns = 8; // a slice's, about sliceMs of work
function sharpen(count) {
  const before = program._VantreelDiagramContinue(0);
  const start = performance.now();
  const left = program._VantreelDiagramContinue(count);
  const perColumn = Math.max(performance.now() - start, 0.01) / Math.max(before - left, 1);
  if (count === columns) columns = Math.max(8, Math.min(width, Math.round(sliceMs / perColumn)));
  return { left, perColumn };
}

// One turn of work: the view last asked for started, or a slice more of
// the one sharpening. Each turn comes from a message the worker sends
// itself, so that the page's messages are read between two turns.
const turns = new MessageChannel();
let turnAsked = false;
function nextTurn() {
  if (turnAsked) return;
  turnAsked = true;
  turns.port2.postMessage(null);
}
turns.port1.onmessage = () => {
  turnAsked = false;
  if (wanted) {
    const { id, view, edges, map, typed } = wanted;
    wanted = null;
    takeTyped(typed);
    const pointer = program._VantreelDiagramStart(...view, map, edges ? 1 : 0);
    if (!pointer) return; // (the page asks only for views that the map shows)
    drawing = { id, pointer, rests: 0 };
    if (program._VantreelDiagramContinue(0) > 0) {
      const { left, perColumn } = sharpen(8); // (one block, to time it)
      if (left * perColumn > soonMs) {
        send(id, pointer, false);
        drawing.rests = performance.now() + restMs;
      } else {
        program._VantreelDiagramContinue(width);
      }
    }
  } else if (drawing) {
    const resting = drawing.rests - performance.now();
    if (resting > 0 && finishing !== drawing.id) {
      setTimeout(nextTurn, resting);
      return;
    }
    sharpen(finishing === drawing.id ? width : columns);
  }
  if (drawing && program._VantreelDiagramContinue(0) === 0) {
    send(drawing.id, drawing.pointer, true);
    drawing = null;
  }
  if (wanted || drawing) nextTurn();
};

onmessage = ({ data }) => {
  if ('finish' in data) finishing = data.finish;
  else wanted = data;
  if (program) nextTurn();
};

createVantreel({ noInitialRun: true, print() {}, printErr() {} }).then((started) => {
  program = started;
  postMessage({ ready: true });
  if (wanted) nextTurn();
});
