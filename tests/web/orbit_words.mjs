// The tests' own account of what the orbit does at a rate, and how chaotic
// it is, in the page's English words: computed here in single precision
// (Math.fround), apart from the program, so that the page's sentences are
// checked against it.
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

// The long run at rate `r`: the shortest p up to 64 with the last 256 values
// each within a row of the value p before, counted only where λ < 0; else
// chaos (period 0). With the least and greatest of those values.
export function longRun(r) {
  const values = plotted(r);
  const last = values.slice(744);
  const [low, high] = [Math.min(...last), Math.max(...last)];
  if (!(lyapunov(r, values) < 0)) return { period: 0, low, high };
  for (let p = 1; p <= 64; p += 1) {
    if (last.every((v, i) => Math.abs(v - values[744 + i - p]) <= rowHeight)) return { period: p, low, high };
  }
  return { period: 0, low, high };
}

// Two decimals with a true minus sign.
const hundredths = (v) => v.toFixed(2).replace('-', '\u2212');

// The sentence on λ at rate `r`, as the page says it in English.
export function lyapunovSentence(r) {
  const lambda = lyapunov(r);
  if (lambda === -Infinity) return 'λ = −∞: nearby starts meet at once.';
  if (Math.abs(lambda) < 0.05) {
    return `λ = ${hundredths(Math.abs(lambda) < 0.005 ? 0 : lambda)}: nearby starts part or meet only slowly, `
      + 'at the edge between order and chaos.';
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
  const run = longRun(r);
  const later = 'in the long run, more slowly than the 72 steps shown reveal.';
  if (run.period === 0 && shown > 0) {
    return `At r = ${rate} the orbit lingers near a cycle of ${shown} values in the 72 steps shown, `
      + 'but in the long run it never settles.';
  }
  if (run.period === 1) {
    return shown === 1 && Math.abs(x[72] - run.high) <= rowHeight ? `At r = ${rate} the orbit settles at ${three(x[72])}.`
      : `At r = ${rate} the orbit settles at ${three(run.high)} ${later}`;
  }
  if (run.period > 1 && shown !== run.period) {
    return `At r = ${rate} the orbit settles into a cycle of ${run.period} values between ${three(run.low)} and `
      + `${three(run.high)} ${later}`;
  }
  if (run.period > 1) {
    const cycle = x.slice(73 - shown).sort((a, b) => a - b);
    return `At r = ${rate} the orbit settles into a cycle of ${shown} values: ${list(cycle)}.`;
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
  if (parts >= 0) return `The orbit from ${three(twinStart)} moves more than 0.1 away at step ${parts}.`;
  const [first, last] = [gaps[0], gaps[72]];
  if (Math.round(last * 1000) < Math.round(first * 1000)) {
    return `The orbit from ${three(twinStart)} draws closer to it: ${three(first)} apart at the start, `
      + `${three(last)} after 72 steps.`;
  }
  return `The orbit from ${three(twinStart)} stays within ${three(Math.max(...gaps))} of it over the 72 steps.`;
}
