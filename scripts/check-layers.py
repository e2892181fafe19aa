#!/usr/bin/env python3
"""Usage: check-layers.py ROOT LAYER...

Each LAYER is a comma-separated list of folders under ROOT, from the lowest
layer to the highest. A file may include the headers of its own layer and of
the layers below it, never of a layer above; and no files may include each
other's headers in a circle (a header and its own .cpp count as one file).
Fails naming each include that climbs, as file:line, and the first circle;
fails too on a folder that is missing or holds no .h or .cpp file, so that a
renamed folder cannot leave the check looking at nothing.
So the code's layers run one way: the numbers (the maps, the formulas, the
diagram's values), then the pictures, then the program and what stands on
it."""
import pathlib
import re
import sys

if len(sys.argv) < 3:
    sys.exit(__doc__)
root = pathlib.Path(sys.argv[1])
layers = [layer.split(",") for layer in sys.argv[2:]]
level = {folder: i for i, layer in enumerate(layers) for folder in layer}
include = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]+)\.h"')

problems = []
edges = {}
for folder in level:
    paths = sorted(path for path in (root / folder).rglob("*") if path.suffix in (".h", ".cpp"))
    if not paths:
        problems.append(f"{folder}/: no such folder, or no .h or .cpp file in it")
    for path in paths:
        unit = path.relative_to(root).with_suffix("").as_posix()
        wanted = edges.setdefault(unit, set())
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
            found = include.match(line)
            if not found or found.group(2) not in level:
                continue
            name, other = found.group(1), found.group(2)
            if level[other] > level[folder]:
                problems.append(f"{path.relative_to(root).as_posix()}:{number}: includes {name}.h, "
                                f"from a higher layer ({', '.join(layers[level[other]])}) than its own "
                                f"({', '.join(layers[level[folder]])})")
            if name != unit:
                wanted.add(name)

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


circle = next((found for found in (visit(unit, []) for unit in sorted(edges)) if found), None)
if circle:
    problems.append("includes run in a circle: " + " -> ".join(circle))
for problem in problems:
    print(problem, file=sys.stderr)
if problems:
    sys.exit(1)
print(f"{len(edges)} files in {len(layers)} layers: every include runs down, none in a circle")
