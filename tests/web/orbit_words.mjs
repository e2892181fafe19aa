// The tests' own account of what the orbit does at a rate, and how chaotic
// it is, in the page's English words: computed here in single precision
// (Math.fround), and the long run in double precision, apart from the
// program, so that the page's sentences are checked against it.
const rowHeight = 1 / 719;

// x0 = `start` (0.5 unless given), ..., x72 for single-precision rate `r`.
export function orbit(r, start = 0.5) {
  const x = [Math.fround(start)];
  for (let k = 1; k <= 72; k += 1) {
    const previous = x[k - 1];
    x.push(Math.fround(Math.fround(r * previous) * Math.fround(1 - previous)));
  }
  return x;
}

const three = (v) => v.toFixed(3);

function list(values) {
  const texts = values.map(three);
  return texts.length === 2 ? texts.join(' and ') : `${texts.slice(0, -1).join(', ')} and ${texts.at(-1)}`;
}

// The diagram's 1,000 plotted values at single-precision rate `r`: from 0.5,
// 1,000 steps left out.
function plotted(r) {
  let x = Math.fround(0.5);
  const step = () => { x = Math.fround(Math.fround(r * x) * Math.fround(1 - x)); };
  for (let k = 0; k < 1000; k += 1) step();
  return Array.from({ length: 1000 }, () => { step(); return x; });
}

// The Lyapunov exponent at rate `r`: the mean of ln |r · (1 − 2x)| over the
// plotted values.
export function lyapunov(r, values = plotted(r)) {
  return values.reduce((sum, x) => sum + Math.log(Math.abs(r * (1 - 2 * x))), 0) / 1000;
}

// The long run at rate `r` from `start`: where λ < 0, the orbit followed in
// double precision until its newest 64 values each lie within 1e-9 of the
// value p steps before, for the smallest p up to 64, at two looks 512 steps
// apart or more (the second after twice the steps of the first), at most
// 2^20 steps; its cycle's values ascending. Failing that, or where λ is not
// below 0, the plotted values to one row: the shortest p up to 64 with the
// last 256 each within a row of the value p before, counted only where
// λ < 0; else chaos (period 0), with the least and greatest of those values.
// `slow` where the cycle took more than 20,000 steps.
export function longRun(r, start = 0.5) {
  const values = plotted(r);
  const last = values.slice(744);
  const chaos = { period: 0, low: Math.min(...last), high: Math.max(...last), cycle: [] };
  if (!(lyapunov(r, values) < 0)) return chaos;
  const kept = new Float64Array(128);
  let x = Math.fround(start);
  let candidate = 0;
  let confirmAt = 0;
  const limit = 2 ** 20;
  const smallest = (n) => {
    for (let p = 1; p <= 64; p += 1) {
      let repeats = true;
      for (let i = n - 63; i <= n && repeats; i += 1) repeats = Math.abs(kept[i % 128] - kept[(i - p) % 128]) <= 1e-9;
      if (repeats) return p;
    }
    return 0;
  };
  for (let n = 1; n <= limit; n += 1) {
    x = r * x * (1 - x);
    kept[n % 128] = x;
    if (n < 1000 || n % 512 !== 0 || (candidate !== 0 && n < confirmAt && n < limit)) continue;
    const p = smallest(n);
    if (p === 0) continue;
    if (p !== candidate && n < limit) {
      [candidate, confirmAt] = [p, 2 * n];
      continue;
    }
    const cycle = Array.from({ length: p }, (_, i) => kept[(n - p + 1 + i) % 128]).sort((a, b) => a - b);
    return { period: p, low: Math.fround(cycle[0]), high: Math.fround(cycle.at(-1)), cycle, slow: n > 20000 };
  }
  for (let p = 1; p <= 64; p += 1) {
    if (last.every((v, i) => Math.abs(v - values[744 + i - p]) <= rowHeight)) {
      const cycle = values.slice(1000 - p).sort((a, b) => a - b);
      return { period: p, low: cycle[0], high: cycle.at(-1), cycle, slow: true };
    }
  }
  return chaos;
}

// Where λ comes near 0 for a reason: the border r = 1 where the population
// begins to survive, the logistic map's doubling points b₁ = 3, b₂ = 1 + √6,
// b₃ … and r∞, the published values (to the digits shown and beyond).
const doublings = [3, 1 + Math.sqrt(6), 3.5440903595519, 3.5644072660954, 3.5687594195403, 3.5696916098, 3.5698912594,
  3.5699340306, 3.5699431908, 3.5699451530, 3.5699455732, 3.5699456632];
const chaosEnds = 3.5699456718696;
function landmark(r) {
  let nearest = null;
  let distance = 0.01;
  const consider = (text, at) => {
    if (Math.abs(at - r) <= distance) [nearest, distance] = [text(at), Math.abs(at - r)];
  };
  consider(() => 'near r = 1.0000, the border where the population begins to survive,', 1);
  doublings.forEach((at, i) => consider((b) => {
    const n = 'b' + String(i + 1).replace(/\d/g, (d) => '₀₁₂₃₄₅₆₇₈₉'[d]);
    return i === 0 ? `near the doubling point ${n} = ${b.toFixed(4)}, where the fixed point gives way to a cycle of 2 values,`
      : `near the doubling point ${n} = ${b.toFixed(4)}, where the cycle of ${2 ** i} values gives way to one of ${2 ** (i + 1)},`;
  }, at));
  consider((b) => `near r∞ = ${b.toFixed(4)}, where the doublings end,`, chaosEnds);
  return nearest;
}

// Two decimals with a true minus sign.
const hundredths = (v) => v.toFixed(2).replace('-', '\u2212');

// The sentence on λ at rate `r`, as the page says it in English.
export function lyapunovSentence(r) {
  const lambda = lyapunov(r);
  if (lambda === -Infinity) return 'λ = −∞: nearby starts meet at once.';
  if (Math.abs(lambda) < 0.05) {
    const shown = hundredths(Math.abs(lambda) < 0.005 ? 0 : lambda);
    const near = landmark(r);
    if (!near) return `λ = ${shown}: nearby starts part or meet only slowly.`;
    return `λ = ${shown}: ${near} nearby starts part or meet only slowly${near.includes('r∞') ? ': the edge of chaos' : ''}.`;
  }
  if (lambda < 0) return `λ = ${hundredths(lambda)}: nearby starts draw together: order.`;
  return `λ = ${hundredths(lambda)}: nearby starts part, their distance growing about `
    + `${hundredths(Math.exp(lambda))} times a step: chaos.`;
}

// What the page says of the frame at rate `r` (a single-precision value)
// with the orbit from `start`, in English: what the orbit does, then λ.
export function orbitSentence(r, start = 0.5) {
  return `${orbitAlone(r, start)} ${lyapunovSentence(r)}`;
}

// What the 72 steps shown do, told against the long run: where the two
// differ, the long run.
function orbitAlone(r, start) {
  const x = orbit(r, start);
  const rate = three(r);
  let shown = 0;
  for (let p = 1; p <= 12 && !shown; p += 1) {
    let repeats = true;
    for (let i = 61; i <= 72; i += 1) repeats &&= Math.abs(x[i] - x[i - p]) <= rowHeight;
    if (repeats) shown = p;
  }
  const run = longRun(r, start);
  const later = 'in the long run, more slowly than the 72 steps shown reveal.';
  const onCycle = () => {
    const values = x.slice(73 - shown).sort((a, b) => a - b);
    return values.length === run.cycle.length && values.every((v, i) => Math.abs(v - run.cycle[i]) <= rowHeight);
  };
  if (run.period === 0 && shown > 0) {
    return shown === 1 ? `At r = ${rate} the orbit lingers near a fixed point in the 72 steps shown, `
      + 'but in the long run it never settles.'
      : `At r = ${rate} the orbit lingers near a cycle of ${shown} values in the 72 steps shown, `
      + 'but in the long run it never settles.';
  }
  if (run.period === 1 && run.cycle[0] < rowHeight) {
    return run.slow ? `At r = ${rate} the population dies out, but only slowly: near the border where it begins `
      + `to survive, x creeps towards 0, like 1/n, and is still ${three(x[72])} after 72 steps.`
      : `At r = ${rate} the population dies out: x falls to 0, and is ${three(x[72])} after 72 steps.`;
  }
  if (run.period === 1) {
    return shown === 1 && onCycle() ? `At r = ${rate} the orbit settles at ${three(run.cycle[0])}.`
      : `At r = ${rate} the orbit settles at ${three(run.cycle[0])} ${later}`;
  }
  if (run.period > 1 && (shown !== run.period || !onCycle())) {
    return `At r = ${rate} the orbit settles into a cycle of ${run.period} values between ${three(run.low)} and `
      + `${three(run.high)} ${later}`;
  }
  if (run.period > 1) {
    return `At r = ${rate} the orbit settles into a cycle of ${shown} values: ${list(run.cycle.map(Math.fround))}.`;
  }
  const last = x.slice(61);
  return `At r = ${rate} the orbit does not settle within the 72 steps shown: its last 12 values lie `
    + `between ${three(Math.min(...last))} and ${three(Math.max(...last))}.`;
}

// The sentence for the twin from `twinStart` beside the orbit from `start`:
// the first step at which they lie more than 0.1 apart, else how far apart
// they start and end if they end nearer, else how near they stay from step
// 0 on; then, where λ at `r` shows chaos, the steps in which it predicts
// they part.
export function twinSentence(r, start, twinStart) {
  const lambda = lyapunov(r);
  const prediction = lambda >= 0.05 ? predictionSentence(Math.round(Math.log(100) / lambda)) : '';
  return twinAlone(r, start, twinStart) + (prediction && ` ${prediction}`);
}

export const predictionSentence = (n) =>
  `λ predicts that a distance of 0.001 grows to 0.1 in about ${n} step${n === 1 ? '' : 's'}.`;

function twinAlone(r, start, twinStart) {
  const [x, y] = [orbit(r, start), orbit(r, twinStart)];
  const gaps = x.map((value, n) => Math.fround(Math.abs(value - y[n])));
  const parts = gaps.findIndex((gap) => gap > Math.fround(0.1));
  if (parts >= 0) {
    return lyapunov(r) <= -0.05 ? `The orbit from ${three(twinStart)} moves more than 0.1 away at step ${parts} while `
      + 'the orbit settles; once it has settled, the two draw together, as λ < 0 says.'
      : `The orbit from ${three(twinStart)} moves more than 0.1 away at step ${parts}.`;
  }
  const [first, last] = [gaps[0], gaps[72]];
  if (Math.round(last * 1000) < Math.round(first * 1000)) {
    return `The orbit from ${three(twinStart)} draws closer to it: ${three(first)} apart at the start, `
      + `${three(last)} after 72 steps.`;
  }
  return `The orbit from ${three(twinStart)} stays within ${three(Math.max(...gaps))} of it over the 72 steps.`;
}
