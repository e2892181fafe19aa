// The program's pictures and numbers as the page shows and saves them: its
// ARGB8888 words turned into an image, its text read from its memory (and
// the page's written into it), and either downloaded as a file.
'use strict';
self.VantreelPixels = (() => {
  // Downloads `blob` as file `name`.
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  return {
    // Calls `use` with the address of `text` in the memory of `module`, as
    // UTF-8 ending in a zero, and frees it after; answers what `use` does.
    withText(module, text, use) {
      const bytes = new TextEncoder().encode(text);
      const pointer = module._malloc(bytes.length + 1);
      try {
        module.HEAPU8.set(bytes, pointer);
        module.HEAPU8[pointer + bytes.length] = 0;
        return use(pointer);
      } finally {
        module._free(pointer);
      }
    },
    // The `width` × `height` words at byte `pointer` of `heap` (little-endian:
    // blue, green, red, alpha) as an ImageData of red, green, blue, alpha.
    image(heap, pointer, width, height) {
      const argb = new Uint8Array(heap.buffer, pointer, width * height * 4);
      const image = new ImageData(width, height);
      const rgba = image.data;
      for (let i = 0; i < argb.length; i += 4) {
        rgba[i] = argb[i + 2];
        rgba[i + 1] = argb[i + 1];
        rgba[i + 2] = argb[i];
        rgba[i + 3] = argb[i + 3];
      }
      return image;
    },

    // The `width` × `height` pixels of red, green, blue and alpha bytes at
    // byte `pointer` of `heap`, as an ImageData over the same memory: no
    // copy, valid until the program writes there again.
    imageOf(heap, pointer, width, height) {
      return new ImageData(new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
    },

    // Downloads `image` as PNG file `name`, its pixels exactly.
    save(image, name) {
      const copy = document.createElement('canvas');
      copy.width = image.width;
      copy.height = image.height;
      copy.getContext('2d').putImageData(image, 0, 0);
      copy.toBlob((blob) => download(blob, name), 'image/png');
    },

    // The text that ends at the first zero byte from byte `pointer` of `heap`.
    text(heap, pointer) {
      const end = heap.indexOf(0, pointer);
      return new TextDecoder().decode(heap.subarray(pointer, end));
    },

    // Downloads CSV text `text` as file `name`.
    saveCsv(text, name) {
      download(new Blob([text], { type: 'text/csv' }), name);
    },

    // A press on button `id` saves the CSV text that `csv(program)` points
    // to in the running program's memory, as file `name`.
    saveCsvOn(id, program, csv, name) {
      document.getElementById(id).addEventListener('click', () => {
        const running = program();
        if (running) this.saveCsv(this.text(running.HEAPU8, csv(running)), name);
      });
    },
  };
})();
