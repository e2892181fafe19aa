// The page around the program, wired together: the program runs on the
// canvas (program.js) and draws every frame and the diagram (diagram.js); the
// page names the frame shown in the readout, the sentences (sentences.js) and
// the address, follows links, pauses and plays (controls.js), tells the
// program what to show (picture.js), plays it (sound.js), measures its
// doublings (doubling.js) and its periodic windows (windows.js), speaks the
// chosen language (language.js), takes a map typed by the students
// (own_map.js) and says why the program cannot run. What
// the page shows is one state (state.js), which only this file writes and
// every part reads.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const message = $('message');
  const hint = $('hint');

  const { mapNumber, twinShown } = VantreelState;
  const state = VantreelState.create({ paused: matchMedia('(prefers-reduced-motion: reduce)').matches });
  let shownLine = null; // the line shown in place of the canvas: [key, values, program's own line]
  const text = (key, values) => language.words.text(key, values);
  // The sweep's frames are the map's: the built-in sweep's, or a typed
  // map's over its own range of r.
  const mapShown = () => mapNumber(state.now);
  const rateOf = (frame) => program.module._VantreelFrameRate(frame, mapShown());
  const nearestFrame = (rate) => program.module._VantreelNearestFrame(rate, mapShown());
  // Whether `rate` is a sweep frame's own in single precision, told to three
  // decimals as r=3.570; any other rate is told, and linked, in the digits
  // that read back as it.
  const singleSweep = () => program.module._VantreelSingleSweep(mapShown()) === 1;
  const isFrameRate = (rate) => singleSweep() && program.module._VantreelIsFrameRate(rate, mapShown()) === 1;
  const rateText = (rate) => language.words.rate(rate, !isFrameRate(rate));
  // The readout, the field and the slider for the rate shown; the slider
  // and the field stay while a rate asked for is still to come.
  const showRate = () => {
    const rate = program.rate;
    controls.show(nearestFrame(rate), rateText(rate), program.wanted === null,
      VantreelPixels.text(program.module.HEAPU8, program.module._VantreelRateText(rate, mapShown())),
      !isFrameRate(rate));
  };

  // Shown in place of the canvas: a page that cannot go on is never left blank.
  function showLine(key, values = {}, programLine = '') {
    shownLine = [key, values, programLine];
    canvas.hidden = true;
    // A page that cannot run at all shows its heading and why, and no
    // controls that would do nothing; a lost context comes back.
    $('main').classList.toggle('stopped', key !== 'context-lost');
    message.textContent = text(key, values) + (programLine ? '\n' + programLine : '');
    message.hidden = false;
  }
  function hideLine() {
    shownLine = null;
    $('main').classList.remove('stopped');
    message.hidden = true;
    canvas.hidden = false;
  }

  // Blown up onto more device pixels than it has, the canvas is drawn sharp.
  function chooseScaling() {
    const devicePixels = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    canvas.classList.toggle('sharp', devicePixels >= canvas.width);
  }
  new ResizeObserver(chooseScaling).observe(canvas);
  window.addEventListener('resize', chooseScaling); // the pixel ratio may change alone (zoom, another screen)

  // The address is the state's (state.js): the paused rate as r=3.570 for a
  // sweep frame's, with more digits for any other (the rate asked for, once
  // asked), then what the picture shows when it is not the default
  // (f=sine&x0=0.300&twin=1&view=cobweb) and a zoomed diagram's view as
  // map=r1,r2,x1,x2, paused or playing. A link in the address that the page
  // has not taken yet is taken first, so that no frame, view or choice made
  // before it writes the state before it over it.
  const address = {
    taken: location.hash, // the fragment the page last took or wrote
    taking: false, // a link is being taken: nothing writes until it is whole
    early: null, // a link taken before its event came
  };
  function writeAddress() {
    VantreelAddress.replace(VantreelState.address(state.now, {
      rateText: (rate) => VantreelAddress.rate(rate, isFrameRate(rate)),
      diagramText: VantreelDiagram.addressOf,
    }));
    address.taken = location.hash; // (unchanged where the page may not change its address)
  }
  function showAddress() {
    if (program.frame < 0 || address.taking) return;
    if (location.hash === address.taken) {
      writeAddress();
    } else {
      address.early = location.hash;
      takeLink(location.hash);
    }
  }

  const sentences = VantreelSentences.create({
    state: () => state.now,
    module: () => program.module,
    frame: () => program.frame,
    rate: () => program.rate,
    rateText: () => rateText(program.rate),
    words: () => language.words,
  });

  // Sends the program to `rate`, which the state then holds.
  function goTo(rate) {
    state.set({ rate });
    program.goTo(rate);
  }
  function setPaused(paused) {
    state.set({ paused });
    controls.labelToggle();
    if (!paused) hint.hidden = true;
    showAddress();
    sentences.write();
    program.wake();
  }
  // A rate chosen by a slider, on the map or typed: paused there, and the
  // words follow once the choice rests.
  function choose(rate) {
    sentences.moved();
    if (!state.now.paused) setPaused(true);
    goTo(rate);
  }

  const program = VantreelProgram.create(canvas, {
    paused: () => state.now.paused,
    // A link to a frame starts paused there.
    started(module) {
      const { hash } = location;
      const link = VantreelState.read(hash);
      address.taken = hash;
      changePicture(link.choice);
      if (link.own) ownMap.take(link.own.formula, link.own.ranges);
      picture.apply(module);
      language.refresh(); // (now with the map's formula, from the program)
      diagram.setEdges(link.edges);
      diagram.attach(module, link.diagram ?? VantreelState.whole(state.now));
      doubling.attach(module);
      windows.attach(module);
      const linked = link.rate && pickRate(link.rate);
      if (linked !== null) {
        state.set({ rate: linked });
        setPaused(true);
        hint.hidden = true;
      }
      return linked;
    },
    // Everything that names the frame on the canvas: the readout, the
    // slider, the address and the words. SDL names the document after its
    // window, created before a run's first frame; the page's own title goes
    // back once.
    shown(first) {
      if (first) document.title = language.words.title();
      state.set({ rate: program.current() });
      showRate();
      picture.shown(program.module, program.rate);
      diagram.follow(program.rate);
      // (a run's first frame writes the address playing too: a link's values
      // that the page ignored leave it)
      if (state.now.paused || first) showAddress();
      if (state.now.paused) sentences.schedule();
    },
    fail: (...line) => language.ready.then(() => showLine(...line)),
    lost: () => showLine('context-lost'),
    restored: hideLine,
  });

  const diagram = VantreelDiagram.create({
    state: () => state.now,
    set: (changes) => state.set(changes),
    rate: () => (program.frame >= 0 ? state.now.rate : null),
    choose,
    held: () => ({ rate: state.now.rate, paused: state.now.paused }),
    restore({ rate, paused }) {
      goTo(rate);
      if (paused !== state.now.paused) setPaused(paused);
    },
    viewChanged: showAddress,
    filePrefix: () => VantreelState.filePrefix(state.now),
  });
  const doubling = VantreelDoubling.create({
    show: (view, rate, period) => diagram.showDoubling(view, rate, period),
    map: () => mapNumber(state.now),
    formula: () => state.now.formula,
  });
  const windows = VantreelWindows.create({
    show: (view, rate, period, word) => diagram.showDoubling(view, rate, period, word),
    map: () => mapNumber(state.now),
    whole: () => VantreelState.whole(state.now),
  });

  // A new map, view, start or twin (`changes` to the picture's choices):
  // drawn at once while paused, and the words follow once a moving start
  // slider rests, as for the rate's. The distance without the twin shows the
  // orbit. Another map keeps the rate, the start, the view and the
  // diagram's view, where they lie in its ranges; a map of other ranges
  // shows its whole diagram, and a rate outside its range of r its
  // nearest frame.
  function changePicture(changes, moving = false, { mapTyped = false, wholeBefore = null } = {}) {
    const before = wholeBefore ?? VantreelState.whole(state.now);
    const next = VantreelState.shownPicture({ ...state.now, ...changes });
    const changed = state.set(Object.fromEntries(VantreelState.pictureKeys.map((key) => [key, next[key]])));
    if (!changed.length && !mapTyped) return;
    picture.show();
    if (moving) sentences.moved();
    if (program.module?.started) {
      picture.apply(program.module);
      if (changed.includes('map') || mapTyped) {
        const [r1, r2] = VantreelState.whole(state.now);
        diagram.mapChanged(!VantreelState.isWhole(state.now, before));
        language.refresh(); // (every text that names the map, the doublings' tables too)
        const { rate } = state.now;
        if (rate !== null && !(rate >= r1 && rate <= r2)) goTo(rateOf(nearestFrame(rate)));
      }
      if (state.now.paused && program.frame >= 0) goTo(state.now.rate);
    }
    showAddress();
  }
  // What the program says of the map typed, `formula` with r from r1 to r2
  // and x from x1 to x2 (own_map.js reads its answer); null before it runs.
  function checkOwnMap(formula, [r1, r2, x1, x2]) {
    const { module } = program;
    if (!module?.started) return null;
    const text = (pointer) => VantreelPixels.text(module.HEAPU8, pointer);
    const pointer = VantreelPixels.withText(module, formula,
      (typed) => module._VantreelCheckOwnMap(typed, r1, r2, x1, x2));
    const [wrong, code, position, range] = new Float64Array(module.HEAPF64.buffer, pointer, 4);
    return {
      wrong, code, position, range, detail: text(module._VantreelCheckOwnMapDetail()),
      key: text(module._VantreelFormulaErrorKey(code)),
    };
  }
  // The one place where a typed map, checked, is switched on: the state
  // holds its formula and ranges, and where the program draws typed maps
  // (_VantreelOwnMap answers 1 once it has taken one) it is the map shown.
  // A program without it keeps the map in use, and nothing is wrong.
  // Another typed map over a typed one is drawn anew, as another map is.
  function applyOwnMap(formula, ranges) {
    const wholeBefore = VantreelState.whole(state.now);
    const wasOwn = state.now.map === VantreelState.ownMap;
    const typedAnew = state.set({ formula, ranges: Object.freeze([...ranges]) }).length > 0;
    const { module } = program;
    if (typeof module?._VantreelOwnMap !== 'function') return;
    const [r1, r2, x1, x2] = ranges;
    const taken = VantreelPixels.withText(module, formula, (typed) => module._VantreelOwnMap(typed, r1, r2, x1, x2));
    if (taken === 1) {
      changePicture({ map: VantreelState.ownMap }, false, { mapTyped: wasOwn && typedAnew, wholeBefore });
    }
    showAddress();
  }
  const ownMap = VantreelOwnMap.create({
    check: checkOwnMap,
    apply: applyOwnMap,
    closed: () => picture.show(),
  });
  const picture = VantreelPicture.create({ state: () => state.now, change: changePicture, own: ownMap });
  // What the saved files of the rate shown are called: vantreel-r3.570-x0.300-twin,
  // vantreel-sine-r3.570 for the sine map, vantreel-r3.8318740552 off the sweep.
  const fileName = (rate) => `vantreel${VantreelState.filePrefix(state.now)}`
    + `-r${VantreelAddress.rate(rate, isFrameRate(rate))}${VantreelState.fileSuffix(state.now)}`;
  changePicture(VantreelState.read(location.hash).choice);

  // The orbit's notes: while the program shows its frame, from the values
  // it computes at that frame's rate.
  const sound = VantreelSound.create({
    mayPlay: () => program.canRun() && !shownLine && program.frame >= 0,
    rate: () => (program.frame >= 0 ? program.rate : null),
    starts() {
      const { module } = program;
      const pointer = module._VantreelStarts(program.rate, mapNumber(state.now), state.now.start);
      const { start, twin } = VantreelRecords.read(module, 'StartsRecord', pointer);
      return [start, twinShown(state.now) ? twin : null];
    },
    step: (rate, x) => program.module._VantreelNextValue(rate, mapNumber(state.now), x),
  });

  const controls = VantreelControls.create({
    paused: () => state.now.paused,
    setPaused,
    // The slider's frame: the sweep frame nearest the rate asked for or shown.
    current: () => (program.module ? nearestFrame(state.now.rate ?? 0) : 0),
    jump(frame) {
      sentences.moved();
      goTo(rateOf(frame));
    },
    step(by) {
      if (!state.now.paused) setPaused(true);
      goTo(rateOf(program.module._VantreelStepFrame(state.now.rate ?? 0, by, mapShown())));
    },
    // A rate typed into the field: paused there.
    typed(typed) {
      const rate = program.frame >= 0 ? pickRate(typed) : null;
      if (rate === null) return false;
      choose(rate);
      return true;
    },
    // The picture shown, as a PNG of the program's own pixels, and its
    // orbit's numbers as the program writes them.
    save() {
      const { module, frame, rate } = program;
      if (!module || frame < 0) return;
      const image = VantreelPixels.image(module.HEAPU8, module._VantreelPixels(), canvas.width, canvas.height);
      VantreelPixels.save(image, `${fileName(rate)}.png`);
    },
    saveNumbers() {
      const { module, frame, rate } = program;
      if (!module || frame < 0) return;
      const { start, twin } = state.now;
      const pointer = module._VantreelOrbitCsv(rate, mapNumber(state.now), start, twin ? 1 : 0);
      VantreelPixels.saveCsv(VantreelPixels.text(module.HEAPU8, pointer), `${fileName(rate)}.csv`);
    },
    toggleView: () => picture.toggleView(),
    nextMap: () => picture.nextMap(),
    toggleSound: () => sound.toggle(),
  });

  // The page in another language keeps its frame and its paused state.
  const language = VantreelLanguage.create((loaded) => {
    controls.setWords(loaded);
    ownMap.setWords(loaded);
    diagram.setWords(loaded);
    picture.setWords(loaded);
    doubling.setWords(loaded);
    windows.setWords(loaded);
    if (shownLine) showLine(...shownLine);
    if (program.frame >= 0) {
      showRate();
      sentences.write();
    }
  });
  for (const part of [controls, diagram, picture, doubling, windows, ownMap]) part.setWords(language.words);

  // A rate read as { value, decimals }, typed or linked (r=V), as the rate
  // it names: with three decimals or fewer, from 0 to 3.999, the sweep frame
  // whose rate is nearest V (the lower one on a tie), as every link has; with
  // more digits, or above the last frame up to 4, that rate itself. A typed
  // map over another range of r takes any rate in it as it is. Anything
  // else is ignored (null).
  function pickRate({ value, decimals }) {
    const [r1, r2] = VantreelState.whole(state.now);
    if (!(value >= r1 && value <= r2)) return null;
    if (singleSweep() && decimals <= 3 && value <= 3.999) return rateOf(nearestFrame(value));
    return value;
  }
  // Takes the link `hash` whole, then writes the address once, as the page
  // now stands: the values it ignored leave it, and nothing taken on the way
  // writes the state before the link.
  function takeLink(hash) {
    address.taken = hash;
    address.taking = true;
    try {
      const link = VantreelState.read(hash);
      changePicture(link.choice);
      // (a link without a typed map closes the typed map's fields)
      if (link.own) ownMap.take(link.own.formula, link.own.ranges);
      else ownMap.close();
      diagram.setEdges(link.edges);
      // (the program says whether the diagram can show the view linked)
      if (!(link.diagram && diagram.setView(link.diagram))) diagram.whole();
      const rate = link.rate && pickRate(link.rate);
      // (a playing sweep may be drawing the next frame already: sent back)
      if (rate !== null && (!state.now.paused || rate !== state.now.rate)) {
        setPaused(true);
        goTo(rate);
      }
    } finally {
      address.taking = false;
    }
    writeAddress();
  }
  // A link in the address that the page has not taken is taken at its event
  // (or before, by the first frame, view or choice that would write the
  // address). Where something other than the page wrote over the link
  // before its event, the event's own address is the link; an event whose
  // link came before one taken already is passed over.
  window.addEventListener('hashchange', (event) => {
    if (program.frame < 0) return; // (a run's start takes the address as it is)
    const linked = new URL(event.newURL).hash;
    const early = address.early;
    if (linked === early) address.early = null;
    if (location.hash !== address.taken) takeLink(location.hash);
    else if (early === null) takeLink(linked);
  });

  VantreelPopups.create();
  // Beside a picture zoomed large, the controls' column scrolls, and shows it.
  VantreelRooms.watch(document.getElementById('controls'));
  setPaused(state.now.paused);
  hint.hidden = !state.now.paused;
  program.start();
})();
