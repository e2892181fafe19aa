#!/usr/bin/env python3
"""Usage: make_page.py TEMPLATE WORDS_DIR MAPS PAGE OTHERS_DIR

Writes PAGE from TEMPLATE with the English words filled in: {{key}} becomes
the text of `key` in WORDS_DIR/en.json, {{key:N}} the same with {n} as N,
{{formula}} the logistic map's f(x), {{maps}} the map menu's options (the
built-in maps of MAPS, the program's list as JSON, in its order),
{{iterates}} the cobweb's iterates f, f², ... f⁸,
{{languages}} the language menu's options (each language named in itself,
sorted by code) and {{words}} the English words themselves, for the page's
script. So the page shows English before its script runs, from the one file
of English words.

Writes OTHERS_DIR/<code>.json with the words of each other language, for
the page to fetch when that language is chosen, and the service worker to
keep once fetched: a first visit loads only the words of its language."""
import html
import json
import pathlib
import re
import sys

template, words_dir, maps_file, page, others_dir = sys.argv[1:]
words_dir = pathlib.Path(words_dir)
tables = {path.stem: json.loads(path.read_text(encoding="utf-8")) for path in sorted(words_dir.glob("*.json"))}
english = tables["en"]
names = {code: table["language-name"] for code, table in tables.items()}


def read(table):
    """Only what the page reads: the notes for translators stay out."""
    return {k: v for k, v in table.items() if not k.startswith("@") or k == "@@locale"}


options = "".join(
    f'<option value="{code}" lang="{code}"{" selected" if code == "en" else ""}>{html.escape(name)}</option>'
    for code, name in sorted(names.items()))
words = json.dumps(read(english), ensure_ascii=False, separators=(",", ":"), sort_keys=True)
# Nothing in the data block may close it.
words = words.replace("</", "<\\/")


# Each map's f(x) as the program writes it, from the program's own list, for
# the page to show before the program runs. The page opens on the logistic
# map: its name and f(x) fill the texts that name the map.
formulas = {entry["id"]: entry["formula"] for entry in json.loads(pathlib.Path(maps_file).read_text(encoding="utf-8"))}
superscripts = "⁰¹²³⁴⁵⁶⁷⁸⁹"


def iterate(n):
    """fⁿ as the page writes it: f, f², ... f⁸."""
    return "f" if n == 1 else "f" + superscripts[n]


opening = {"{map}": english["map-logistic"], "{formula}": formulas["logistic"], "{iterate}": iterate(2),
           "{offset}": "0.001"}
iterates = "".join(f'<option value="{n}">{iterate(n)}</option>' for n in range(1, 9))
maps = "".join(f'<option value="{name}">{html.escape(english["map-entry-" + name])}: \u2066{html.escape(formula)}\u2069'
               '</option>' for name, formula in formulas.items())
# (and last, the map typed on the page)
maps += f'<option value="own">{html.escape(english["map-entry-own"])}</option>'


def fill(match):
    key, _, n = match.group(1).partition(":")
    if key == "languages":
        return options
    if key == "words":
        return words
    if key == "maps":
        return maps
    if key == "iterates":
        return iterates
    if key == "formula":
        return html.escape(opening["{formula}"])
    text = english[key]
    for name, value in opening.items():
        text = text.replace(name, value)
    return html.escape(text.replace("{n}", n) if n else text)


text = re.sub(r"\{\{([a-z-]+(?::[0-9]+)?)\}\}", fill, pathlib.Path(template).read_text(encoding="utf-8"))
pathlib.Path(page).write_text(text, encoding="utf-8", newline="\n")
# (each language's own name is in the page's menu already)
others_dir = pathlib.Path(others_dir)
others_dir.mkdir(parents=True, exist_ok=True)
for code, table in tables.items():
    if code != "en":
        other = {k: v for k, v in read(table).items() if k != "language-name"}
        (others_dir / f"{code}.json").write_text(json.dumps(other, ensure_ascii=False, separators=(",", ":")) + "\n",
                                                 encoding="utf-8", newline="\n")
