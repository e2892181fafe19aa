#!/usr/bin/env python3
"""Usage: minify_css.py SOURCE OUTPUT

Writes the style sheet SOURCE to OUTPUT without its comments and with its
white space collapsed: the same rules, in fewer bytes for the first visit.
The page's style sheet holds no strings or urls with comment marks in them."""
import pathlib
import re
import sys

source, output = sys.argv[1:]
css = pathlib.Path(source).read_text(encoding="utf-8")
css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
css = re.sub(r"\s+", " ", css)
css = re.sub(r"\s*([{};])\s*", r"\1", css).strip()
pathlib.Path(output).write_text(css + "\n", encoding="utf-8", newline="\n")
