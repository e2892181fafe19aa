// The language switch: the menu's choice, remembered for the next visit, and
// the page's own texts and labels in that language; the parts of the page
// that write their own words take the new ones from `changed`.
'use strict';
self.VantreelLanguage = (() => {
  // `changed(words)` is called with each language's words once the page's
  // texts are in it.
  function create(changed) {
    const menu = document.getElementById('language');
    let words = VantreelWords.english;

    function apply(loaded) {
      words = loaded;
      const text = (element) => loaded.text(element.dataset.text, element.dataset.n ? { n: Number(element.dataset.n) } : {});
      document.documentElement.lang = loaded.code;
      document.documentElement.dir = loaded.dir;
      document.title = loaded.title();
      document.getElementById('title').textContent = document.title;
      document.querySelector('meta[name="description"]').content = loaded.text('description');
      for (const element of document.querySelectorAll('[data-text]')) element.textContent = text(element);
      for (const element of document.querySelectorAll('[data-label]')) {
        element.setAttribute('aria-label', loaded.text(element.dataset.label));
      }
      for (const element of document.querySelectorAll('[data-title]')) element.title = loaded.text(element.dataset.title);
      menu.value = loaded.code;
      changed(loaded);
    }
    // Puts the page in language `code`, or leaves it as it is if its words
    // cannot be had.
    function use(code) {
      return VantreelWords.load(code).then(apply, (error) => {
        console.info(`Vantreel stays in ${words.code}: ${error.message}`);
        menu.value = words.code;
      });
    }
    menu.addEventListener('change', () => {
      VantreelWords.remember(menu.value);
      use(menu.value);
    });
    const preferred = VantreelWords.preferred();

    return {
      // Settles once the page is in the language it opens in.
      ready: preferred === 'en' ? Promise.resolve() : use(preferred),
      get words() { return words; },
      // Writes the page's texts again, as after a change of what they speak of.
      refresh: () => apply(words),
    };
  }

  return { create };
})();
