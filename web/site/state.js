// The page's state, in one object: which map f (a built-in one, or 'own',
// the map typed on the page, with its formula and its ranges [r1, r2, x1,
// x2] of r and of x), the rate r shown or asked
// for (a number, null before the program's first frame), the start x₀ in
// thousandths, the twin, what the picture shows, the cobweb's iterate n, the
// diagram's view [r1, r2, x1, x2] with its edges, and whether the sweep is
// paused. Every part of the page reads it; page.js alone writes it, and
// tells the parts what changed. The address is written from it and read
// into it.
'use strict';
self.VantreelState = (() => {
  // The built-in maps' ids in the program's order (maps.js, which the build
  // writes from the program's own list): a map's place is its number.
  const maps = VantreelMaps.map((map) => map.id);
  const ownMap = 'own';
  const pictures = ['orbit', 'cobweb', 'histogram', 'distance', 'renormalisation'];
  const wholeDiagram = Object.freeze([0, 4, 0, 1]);
  const firstStart = 1;
  const lastStart = 999;
  const defaults = Object.freeze({
    map: 'logistic',
    formula: null,
    ranges: Object.freeze([0, 4, 0, 1]),
    rate: null,
    start: 500,
    twin: false,
    picture: 'orbit',
    iterate: 1,
    diagram: wholeDiagram,
    edges: false,
    paused: false,
  });
  // The choices of what the picture shows, which a link names and which the
  // controls change together.
  const pictureKeys = ['map', 'start', 'twin', 'picture', 'iterate'];

  // The twin does not go beside the histogram nor the renormalisation
  // picture; the distance is the twin's own.
  const twinApplies = (state) => state.picture !== 'histogram' && state.picture !== 'renormalisation';
  const twinShown = (state) => state.twin && twinApplies(state);
  // A choice whose picture cannot be shown (the distance without the twin)
  // shows the orbit.
  const shownPicture = (choice) => (choice.picture !== 'distance' || choice.twin
    ? choice : { ...choice, picture: defaults.picture });
  // The map as its number in the program (0 the logistic map).
  // (the typed map comes after the built-in ones)
  const mapNumber = (state) => (state.map === ownMap ? maps.length : maps.indexOf(state.map));
  const own = (state) => state.map === ownMap;
  // The whole diagram of the state's map: its r range × its x range.
  const whole = (state) => (own(state) ? state.ranges : wholeDiagram);
  const isWhole = (state, view) => view.every((value, i) => value === whole(state)[i]);
  // Starts are thousandths of the map's x range: start `start`'s x₀ (as the
  // program computes it), the twin's offset, a thousandth of the range, and
  // the decimals that tell two starts apart (three on [0, 1]).
  const startValue = ([, , x1, x2], start) => x1 + (x2 - x1) * (start / 1000);
  const startStep = ([, , x1, x2]) => (x2 - x1) / 1000;
  const startDecimals = ([, , x1, x2]) => Math.max(3, 3 - Math.floor(Math.log10(x2 - x1)));
  // The start whose x₀ is nearest `value` (toPrecision first, so that 0.3005
  // is 300.5 thousandths and not 300.49999…).
  const startOf = ([, , x1, x2], value) => Math.round(Number((((value - x1) / (x2 - x1)) * 1000).toPrecision(12)));

  function create(initial = {}) {
    let now = Object.freeze({ ...defaults, ...initial });
    return {
      get now() { return now; },
      // Takes `changes` over the state; answers the names of what changed.
      set(changes) {
        const changed = Object.keys(changes).filter((key) => {
          const [before, after] = [now[key], changes[key]];
          return Array.isArray(after) ? !(Array.isArray(before) && after.every((v, i) => v === before[i]))
            : after !== before;
        });
        if (changed.length) now = Object.freeze({ ...now, ...changes });
        return changed;
      },
    };
  }

  // What a link's parameters name, each read alone (a value the page
  // cannot read leaves the default): the picture's choices f=sine (the
  // logistic map is the default), x0=V (a decimal to the nearest
  // thousandth, 0.001 to 0.999), twin=1, view=orbit, cobweb, histogram,
  // distance (with twin=1 only) or renormalisation, n=2 to 8; the rate r=V
  // as { value, decimals }, or null; the diagram's view map=r1,r2,x1,x2 as
  // four numbers, or null; its edges, edges=1. An f that names no built-in
  // map is a typed one's formula, percent-encoded, with its ranges
  // range=r1,r2,x1,x2 (r from 0 to 4 and x from 0 to 1 without it): `own`
  // holds them as typed, for the program to check, and the choice keeps the
  // default map; else `own` is null.
  function read(hash) {
    const params = VantreelAddress.read(hash);
    const own = ownOf(params);
    const start = startOf(own && own.ranges.every(Number.isFinite) ? own.ranges : defaults.ranges,
      VantreelAddress.number(params.get('x0')));
    const choice = shownPicture({
      map: maps.includes(params.get('f')) ? params.get('f') : defaults.map,
      start: start >= firstStart && start <= lastStart ? start : defaults.start,
      twin: params.get('twin') === '1',
      picture: pictures.includes(params.get('view')) ? params.get('view') : defaults.picture,
      iterate: /^[1-8]$/.test(params.get('n') ?? '') ? Number(params.get('n')) : defaults.iterate,
    });
    return {
      choice,
      own,
      rate: VantreelAddress.readRate(params.get('r')),
      diagram: VantreelAddress.numbers(params.get('map'), 4),
      edges: params.get('edges') === '1',
    };
  }

  // A link's typed map: its formula, decoded (as written where it cannot
  // be), and its ranges, NaN for an end that is no number.
  function ownOf(params) {
    const text = params.get('f');
    if (text === undefined || maps.includes(text)) return null;
    let formula = text;
    try {
      formula = decodeURIComponent(text);
    } catch {
      // (an unfinished %-escape: the program says what is wrong with the text)
    }
    const range = params.get('range');
    const ends = range === undefined ? defaults.ranges : range.split(',').map(VantreelAddress.number);
    return { formula, ranges: ends.length === 4 ? [...ends] : [NaN, NaN, NaN, NaN] };
  }

  const thousandths = (start) => (start / 1000).toFixed(3);
  // A start as the address writes it: on the built-in ranges to three
  // decimals (x0=0.300), on a typed map's in the fewest that read back as it.
  function startText(state) {
    if (!own(state) || isDefaultRanges(state.ranges)) return thousandths(state.start);
    const value = startValue(state.ranges, state.start);
    let decimals = 0;
    while (decimals < 17 && startOf(state.ranges, Number(value.toFixed(decimals))) !== state.start) decimals += 1;
    return value.toFixed(decimals);
  }
  const isDefaultRanges = (ranges) => ranges.every((value, i) => value === defaults.ranges[i]);
  // The address of `state`: r while paused (`rateText` writes it), then
  // each choice that is not the default (a typed map's formula
  // percent-encoded, and its ranges in the digits that read back as them
  // unless they are the defaults), then a zoomed diagram's view
  // (`diagramText` writes it) and the edges.
  function address(state, { rateText, diagramText }) {
    const unless = (key, value) => (state[key] === defaults[key] ? null : value);
    return VantreelAddress.write([
      ['r', state.paused && state.rate !== null ? rateText(state.rate) : null],
      ['f', own(state) ? encodeURIComponent(state.formula) : unless('map', state.map)],
      ['range', own(state) && !isDefaultRanges(state.ranges) ? state.ranges.map(String).join(',') : null],
      ['x0', unless('start', startText(state))],
      ['twin', state.twin ? '1' : null],
      ['view', unless('picture', state.picture)],
      ['n', unless('iterate', String(state.iterate))],
      ['map', isWhole(state, state.diagram) ? null : diagramText(state.diagram)],
      ['edges', state.edges ? '1' : null],
    ]);
  }

  // What a saved file's name adds after "vantreel": "-sine" for any map but
  // the logistic map, "-own" for a typed one.
  const filePrefix = (state) => (state.map === defaults.map ? '' : `-${state.map}`);
  // What a saved picture's name adds after its rate: "-x0.300-twin-cobweb",
  // "-cobweb-n3" for the cobweb of f³, "-histogram".
  const fileSuffix = (state) => (state.start === defaults.start ? '' : `-x${startText(state)}`)
    + (twinShown(state) ? '-twin' : '') + (state.picture === defaults.picture ? '' : `-${state.picture}`)
    + (state.picture === 'cobweb' && state.iterate !== 1 ? `-n${state.iterate}` : '');

  return {
    create, read, address, maps, ownMap, pictures, pictureKeys, defaults, wholeDiagram, firstStart, lastStart,
    twinApplies, twinShown, shownPicture, mapNumber, whole, isWhole, startValue, startStep, startDecimals,
    filePrefix, fileSuffix,
  };
})();
