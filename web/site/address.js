// The page's address: its fragment holds parameters joined by '&', such as
// #r=3.834&map=3.82,3.87,0,1. Numbers in it are decimals, with a sign and
// an exponent where wanted (-2, 2e-3), in the same digits in every
// language; a parameter the page does not know, or a value it cannot read,
// is ignored.
'use strict';
self.VantreelAddress = (() => {
  // (every plain decimal that links have always held reads as it always has)
  const decimalNumber = /^[-+]?\d{1,17}(?:\.\d{1,17})?(?:[eE][-+]?\d{1,3})?$/;

  // The fragment's parameters by name; of a name given twice, the first.
  function read(hash) {
    const params = new Map();
    for (const part of hash.replace(/^#/, '').split('&')) {
      const at = part.indexOf('=');
      if (at > 0 && !params.has(part.slice(0, at))) params.set(part.slice(0, at), part.slice(at + 1));
    }
    return params;
  }

  // Text `text` as a number if it is a decimal (a sign and an exponent
  // allowed), else NaN.
  function number(text) {
    return typeof text === 'string' && decimalNumber.test(text) ? Number(text) : NaN;
  }

  // `count` decimals separated by commas, else null.
  function numbers(text, count) {
    const values = typeof text === 'string' ? text.split(',').map(number) : [];
    return values.length === count && values.every(Number.isFinite) ? values : null;
  }

  // `value` as the shortest plain decimal of at most `digits` decimals.
  function decimal(value, digits) {
    return value.toFixed(digits).replace(/(\.\d*?)0+$/, '$1').replace(/\.$/, '');
  }

  // `value` (at least 0) in the fewest digits that read back as it, as a
  // plain decimal: 3.8318740552, 0.0000001 for 1e-7.
  function shortest(value) {
    const text = String(value);
    const [mantissa, power] = text.split('e');
    if (power === undefined) return text;
    const [whole, fraction = ''] = mantissa.split('.');
    const exponent = Number(power);
    if (exponent >= 0) return (whole + fraction.padEnd(exponent, '0')).replace(/^0+(?=\d)/, '');
    return '0.' + '0'.repeat(-exponent - 1) + whole + fraction;
  }

  // A rate as the address writes it: a sweep frame's to three decimals, as
  // every link always has (r=3.570); any other in the fewest digits that read
  // back as it, and at least four decimals, so that it names itself and not
  // the frame nearest it.
  function rate(value, frame) {
    if (frame) return value.toFixed(3);
    const digits = shortest(value);
    const decimals = digits.includes('.') ? digits.split('.')[1].length : 0;
    return decimals >= 4 ? digits : value.toFixed(4);
  }
  // A rate written as a plain decimal of up to 20 decimals, with how many
  // decimals it has; else null.
  const plainRate = /^\d{1,4}(?:\.(\d{1,20}))?$/;
  function readRate(text) {
    const found = typeof text === 'string' ? plainRate.exec(text) : null;
    return found ? { value: Number(text), decimals: found[1]?.length ?? 0 } : null;
  }

  // The fragment for `params` ([name, value] pairs, a null value left out),
  // or '' for none.
  function write(params) {
    const parts = params.filter(([, value]) => value !== null).map(([name, value]) => `${name}=${value}`);
    return parts.length ? '#' + parts.join('&') : '';
  }

  // Puts `hash` in the address, replacing the entry rather than adding one,
  // so that stepping leaves no trail of history entries.
  function replace(hash) {
    if (location.hash === hash) return;
    try {
      history.replaceState(history.state, '', location.pathname + location.search + hash);
    } catch {
      // (a page that may not change its address still shows its frame)
    }
  }

  return { read, number, numbers, decimal, shortest, rate, readRate, write, replace };
})();
