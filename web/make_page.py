#!/usr/bin/env python3
"""Usage: make_page.py TEMPLATE WORDS_DIR PAGE

Writes PAGE from TEMPLATE with the English words filled in: {{key}} becomes
the text of `key` in WORDS_DIR/en.json, {{key:N}} the same with {n} as N,
{{languages}} the language menu's options (each language named in itself,
sorted by code) and {{words}} the English words themselves, for the page's
script. So the page shows English before its script runs, from the one file
of English words."""
import html
import json
import pathlib
import re
import sys

template, words_dir, page = sys.argv[1:]
words_dir = pathlib.Path(words_dir)
english = json.loads((words_dir / "en.json").read_text(encoding="utf-8"))
names = {}
for path in sorted(words_dir.glob("*.json")):
    names[path.stem] = json.loads(path.read_text(encoding="utf-8"))["language-name"]

options = "".join(
    f'<option value="{code}" lang="{code}"{" selected" if code == "en" else ""}>{html.escape(name)}</option>'
    for code, name in sorted(names.items()))
# Only what the page reads: the notes for translators stay out.
words = json.dumps({k: v for k, v in english.items() if not k.startswith("@") or k == "@@locale"}, ensure_ascii=False,
                   separators=(",", ":"), sort_keys=True)
# Nothing in the data block may close it.
words = words.replace("</", "<\\/")


def fill(match):
    key, _, n = match.group(1).partition(":")
    if key == "languages":
        return options
    if key == "words":
        return words
    text = english[key]
    return html.escape(text.replace("{n}", n) if n else text)


text = re.sub(r"\{\{([a-z-]+(?::[0-9]+)?)\}\}", fill, pathlib.Path(template).read_text(encoding="utf-8"))
pathlib.Path(page).write_text(text, encoding="utf-8", newline="\n")
