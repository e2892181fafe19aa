#!/usr/bin/env python3
"""Usage: check-include-cycles.py ROOT FOLDER...

Fails, naming the circle, where the files of the FOLDERs under ROOT include
each other's headers in a circle: a.cpp or a.h including b.h while b.cpp or
b.h includes a.h, or a longer round of the same. A header and its own .cpp
count as one file. So the code's layers run one way: the maps, the orbit and
the diagram's values, λ and the long run, then the pictures."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
folders = sys.argv[2:]
include = re.compile(r'^#include "([^"]+)\.h"', re.MULTILINE)

edges = {}
for folder in folders:
    for path in sorted((root / folder).glob("*.[ch]*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = f"{folder}/{path.stem}"
        wanted = {name for name in include.findall(path.read_text(encoding="utf-8"))
                  if name.split("/")[0] in folders and name != unit}
        edges.setdefault(unit, set()).update(wanted)

# Depth-first, with the path from the root of each search: a unit met again
# on its own path closes a circle.
done = set()


def visit(unit, path):
    if unit in path:
        return path[path.index(unit):] + [unit]
    if unit in done:
        return None
    for other in sorted(edges.get(unit, ())):
        circle = visit(other, path + [unit])
        if circle:
            return circle
    done.add(unit)
    return None


for unit in sorted(edges):
    circle = visit(unit, [])
    if circle:
        print("includes run in a circle: " + " -> ".join(circle), file=sys.stderr)
        sys.exit(1)
print(f"no circle among {len(edges)} files of {', '.join(folders)}")
