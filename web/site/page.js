// The page around the program, wired together: the program runs on the
// canvas (program.js) and draws every frame and the diagram (map.js); the
// page names the frame shown in the readout, the sentences (sentences.js) and
// the address, follows links, pauses and plays (controls.js), tells the
// program what to show (picture.js), plays it (sound.js), measures its
// doublings (doubling.js) and its periodic windows (windows.js), speaks the
// chosen language (language.js) and says why the program cannot run.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const message = $('message');
  const hint = $('hint');

  const state = {
    paused: matchMedia('(prefers-reduced-motion: reduce)').matches,
    line: null, // the line shown in place of the canvas: [key, values, program's own line]
  };
  const text = (key, values) => language.words.text(key, values);
  const rateOf = (frame) => program.module._VantreelFrameRate(frame);
  // Whether `rate` is a sweep frame's own, told to three decimals as r=3.570;
  // any other rate is told, and linked, in the digits that read back as it.
  const isFrameRate = (rate) => program.module._VantreelIsFrameRate(rate) === 1;
  const rateText = (rate) => language.words.rate(rate, !isFrameRate(rate));
  // The readout, the field and the slider for the rate shown; the slider
  // and the field stay while a rate asked for is still to come.
  const showRate = () => {
    const rate = program.rate;
    controls.show(program.module._VantreelNearestFrame(rate), rateText(rate), program.wanted === null,
      VantreelPixels.text(program.module.HEAPU8, program.module._VantreelRateText(rate)), !isFrameRate(rate));
  };

  // Shown in place of the canvas: a page that cannot go on is never left blank.
  function showLine(key, values = {}, programLine = '') {
    state.line = [key, values, programLine];
    canvas.hidden = true;
    // A page that cannot run at all shows its heading and why, and no
    // controls that would do nothing; a lost context comes back.
    $('main').classList.toggle('stopped', key !== 'context-lost');
    message.textContent = text(key, values) + (programLine ? '\n' + programLine : '');
    message.hidden = false;
  }
  function hideLine() {
    state.line = null;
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

  // The address names the paused rate as r=3.570 for a sweep frame's, with
  // more digits for any other (the rate asked for, once asked), then what the picture shows when it is not the default
  // (f=sine&x0=0.300&twin=1&view=cobweb) and a zoomed map's view as
  // map=r1,r2,x1,x2, paused or playing. A link in the address that the page
  // has not taken yet is taken first, so that no frame, view or choice made
  // before it writes the state before it over it.
  const address = {
    taken: location.hash, // the fragment the page last took or wrote
    taking: false, // a link is being taken: nothing writes until it is whole
    early: null, // a link taken before its event came
  };
  function writeAddress() {
    VantreelAddress.replace(VantreelAddress.write([
      ['r', state.paused ? VantreelAddress.rate(program.current(), isFrameRate(program.current())) : null],
      ...picture.address(),
      ['map', map.address()],
      ['edges', map.edgesAddress()],
    ]));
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
    paused: () => state.paused,
    module: () => program.module,
    frame: () => program.frame,
    rate: () => program.rate,
    rateText: () => rateText(program.rate),
    twin: () => picture.twin,
    view: () => picture.view,
    iterate: () => picture.iterate,
    words: () => language.words,
  });

  function setPaused(paused) {
    state.paused = paused;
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
    if (!state.paused) setPaused(true);
    program.goTo(rate);
  }

  const program = VantreelProgram.create(canvas, {
    paused: () => state.paused,
    // A link to a frame starts paused there.
    started(module) {
      const { hash } = location;
      address.taken = hash;
      picture.follow(VantreelAddress.read(hash));
      picture.apply(module);
      language.refresh(); // (now with the map's formula, from the program)
      map.setEdges(linkedEdges(hash));
      map.attach(module, linkedView(hash));
      doubling.attach(module);
      windows.attach(module);
      const linked = linkedRate(hash);
      if (linked !== null) {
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
      showRate();
      picture.shown(program.module, program.rate);
      map.follow(program.rate);
      // (a run's first frame writes the address playing too: a link's values
      // that the page ignored leave it)
      if (state.paused || first) showAddress();
      if (state.paused) sentences.schedule();
    },
    fail: (...line) => language.ready.then(() => showLine(...line)),
    lost: () => showLine('context-lost'),
    restored: hideLine,
  });

  const map = VantreelMap.create({
    rate: () => (program.frame >= 0 ? program.current() : null),
    choose,
    held: () => ({ rate: program.current(), paused: state.paused }),
    restore({ rate, paused }) {
      program.goTo(rate);
      if (paused !== state.paused) setPaused(paused);
    },
    viewChanged: showAddress,
    filePrefix: () => picture.filePrefix(),
    map: () => picture.map,
  });
  const doubling = VantreelDoubling.create({
    show: (view, rate, period) => map.showDoubling(view, rate, period),
    map: () => picture.map,
  });
  const windows = VantreelWindows.create({
    show: (view, rate, period, word) => map.showDoubling(view, rate, period, word),
    map: () => picture.map,
  });

  // A new map, view, start or twin: drawn at once while paused, and the
  // words follow once a moving start slider rests, as for the rate's.
  // Another map keeps the rate, the start, the view and the diagram's view.
  function pictureChanged(moving, mapChanged) {
    if (moving) sentences.moved();
    if (program.module?.started) {
      picture.apply(program.module);
      if (mapChanged) {
        map.mapChanged();
        language.refresh(); // (every text that names the map, the doublings' tables too)
      }
      if (state.paused && program.frame >= 0) program.goTo(program.current());
    }
    showAddress();
  }
  const picture = VantreelPicture.create({ changed: pictureChanged });
  // What the saved files of the rate shown are called: vantreel-r3.570-x0.300-twin,
  // vantreel-sine-r3.570 for the sine map, vantreel-r3.8318740552 off the sweep.
  const fileName = (rate) => `vantreel${picture.filePrefix()}-r${VantreelAddress.rate(rate, isFrameRate(rate))}${picture.fileSuffix()}`;
  picture.follow(VantreelAddress.read(location.hash));

  // The orbit's notes: while the program shows its frame, from the values
  // it computes at that frame's rate.
  const sound = VantreelSound.create({
    mayPlay: () => program.canRun() && !state.line && program.frame >= 0,
    rate: () => (program.frame >= 0 ? program.rate : null),
    starts() {
      const { module } = program;
      const [start, twin] = new Float64Array(module.HEAPF64.buffer, module._VantreelStarts(program.rate), 2);
      return [start, picture.twin ? twin : null];
    },
    step: (rate, x) => program.module._VantreelNextValue(rate, x),
  });

  const controls = VantreelControls.create({
    paused: () => state.paused,
    setPaused,
    // The slider's frame: the sweep frame nearest the rate asked for or shown.
    current: () => program.module?._VantreelNearestFrame(program.current()) ?? 0,
    jump(frame) {
      sentences.moved();
      program.goTo(rateOf(frame));
    },
    step(by) {
      if (!state.paused) setPaused(true);
      program.goTo(rateOf(program.module._VantreelStepFrame(program.current(), by)));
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
      VantreelPixels.saveCsv(VantreelPixels.text(module.HEAPU8, module._VantreelOrbitCsv(rate)), `${fileName(rate)}.csv`);
    },
    toggleView: () => picture.toggleView(),
    nextMap: () => picture.nextMap(),
    toggleSound: () => sound.toggle(),
  });

  // The page in another language keeps its frame and its paused state.
  const language = VantreelLanguage.create((loaded) => {
    controls.setWords(loaded);
    map.setWords(loaded);
    picture.setWords(loaded);
    doubling.setWords(loaded);
    windows.setWords(loaded);
    if (state.line) showLine(...state.line);
    if (program.frame >= 0) {
      showRate();
      sentences.write();
    }
  });
  for (const part of [controls, map, picture, doubling, windows]) part.setWords(language.words);

  // r=V opens the rate V: with three decimals or fewer, from 0 to 3.999,
  // the sweep frame whose rate is nearest V (the lower one on a tie), as every
  // link has; with more digits, or above the last frame up to 4, that rate
  // itself. Anything else is ignored.
  function linkedRate(hash) {
    const linked = VantreelAddress.readRate(VantreelAddress.read(hash).get('r'));
    return linked === null ? null : pickRate(linked);
  }
  // A rate read as { value, decimals }, typed or linked, as the rate it names.
  function pickRate({ value, decimals }) {
    if (!(value >= 0 && value <= 4)) return null;
    if (decimals <= 3 && value <= 3.999) return rateOf(program.module._VantreelNearestFrame(value));
    return value;
  }
  // map=r1,r2,x1,x2, four plain decimals; the program says whether the map
  // can show them.
  const linkedView = (hash) => VantreelAddress.numbers(VantreelAddress.read(hash).get('map'), 4);
  // edges=1 draws the diagram's edges.
  const linkedEdges = (hash) => VantreelAddress.read(hash).get('edges') === '1';
  // Takes the link `hash` whole, then writes the address once, as the page
  // now stands: the values it ignored leave it, and nothing taken on the way
  // writes the state before the link.
  function takeLink(hash) {
    address.taken = hash;
    address.taking = true;
    try {
      picture.follow(VantreelAddress.read(hash));
      map.setEdges(linkedEdges(hash));
      const view = linkedView(hash);
      if (!(view && map.setView(view))) map.whole();
      const rate = linkedRate(hash);
      // (a playing sweep may be drawing the next frame already: sent back)
      if (rate !== null && (!state.paused || rate !== program.current())) {
        setPaused(true);
        program.goTo(rate);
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
  setPaused(state.paused);
  hint.hidden = !state.paused;
  program.start();
})();
