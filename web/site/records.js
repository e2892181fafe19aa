// The records that the program's answers are made of, read by their fields'
// names: the program says which fields each record has, in order, and which
// cases a field's values name (web/records.h), so that nothing here or in
// the scripts that read them depends on a value's position.
'use strict';
self.VantreelRecords = (() => {
  // Each module's layouts: record name → [field name, values] in order; and
  // "Record.field" → the names of its cases.
  const layouts = new WeakMap();
  function layoutOf(module) {
    if (!layouts.has(module)) {
      const records = new Map();
      const choices = new Map();
      const text = VantreelPixels.text(module.HEAPU8, module._VantreelRecordLayouts());
      for (const line of text.split('\n').filter(Boolean)) {
        const at = line.indexOf('=');
        if (at > 0) {
          choices.set(line.slice(0, at), line.slice(at + 1).split(' '));
          continue;
        }
        const [name, list] = line.split(':');
        records.set(name, list.split(',').map((field) => {
          const [, fieldName, count] = /^\s*(\w+)(?:\[(\d+)\])?\s*$/.exec(field);
          return [fieldName, count === undefined ? 1 : Number(count)];
        }));
      }
      layouts.set(module, { records, choices });
    }
    return layouts.get(module);
  }
  const sizeOf = (fields) => fields.reduce((sum, [, count]) => sum + count, 0);

  // Record `name` at `pointer` in the module's memory, as an object of its
  // fields: a number, an array for a field of several values, a case's
  // name for a field with cases.
  function read(module, name, pointer) {
    const { records, choices } = layoutOf(module);
    const fields = records.get(name);
    const values = new Float64Array(module.HEAPF64.buffer, pointer, sizeOf(fields));
    const record = {};
    let at = 0;
    for (const [field, count] of fields) {
      const cases = choices.get(`${name}.${field}`);
      record[field] = count === 1 ? (cases ? cases[values[at]] : values[at]) : Array.from(values.subarray(at, at + count));
      at += count;
    }
    return record;
  }

  // A table at `pointer`: its header record `header`, whose field `rows`
  // counts the row records `row` that follow it, then as many plain values
  // as its field `rest` counts, if it has one. The header's fields, `rows`
  // and `rest` now the rows and the values.
  function table(module, pointer, header, row, rows, rest = null) {
    const { records } = layoutOf(module);
    const head = read(module, header, pointer);
    const [headSize, rowSize] = [sizeOf(records.get(header)), sizeOf(records.get(row))];
    const list = Array.from({ length: head[rows] }, (_, i) => read(module, row, pointer + 8 * (headSize + rowSize * i)));
    const after = rest === null ? []
      : Array.from(new Float64Array(module.HEAPF64.buffer, pointer + 8 * (headSize + rowSize * head[rows]), head[rest]));
    return { ...head, [rows]: list, ...(rest === null ? {} : { [rest]: after }) };
  }

  return { read, table };
})();
