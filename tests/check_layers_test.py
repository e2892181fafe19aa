#!/usr/bin/env python3
"""Usage: check_layers_test.py SCRIPT FIXTURES

Runs scripts/check-layers.py over the small trees in FIXTURES and checks
what it says of each: an include that climbs a layer fails, named as
file:line; the same include read the other way up passes; a circle within
one layer fails, named; a folder that is not there fails."""
import pathlib
import subprocess
import sys

script, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])

# (tree, layers lowest first, exit status, text its output must hold)
cases = [
    ("climb", ["maps", "app"], 1, "maps/a.h:4: includes app/b.h, from a higher layer (app)"),
    ("climb", ["app", "maps"], 0, "2 files in 2 layers: every include runs down"),
    ("circle", ["maps"], 1, "includes run in a circle: maps/x -> maps/y -> maps/x"),
    ("climb", ["maps", "app", "diagram"], 1, "diagram/: no such folder"),
]

failed = 0
for tree, layers, status, expected in cases:
    run = subprocess.run([sys.executable, script, str(fixtures / tree), *layers], capture_output=True, text=True,
                         check=False)
    said = run.stdout + run.stderr
    if run.returncode != status or expected not in said:
        failed += 1
        print(f"{tree} with layers {' '.join(layers)}: exit {run.returncode}, wanted {status} and "
              f"{expected!r}; it said:\n{said}")
if failed:
    sys.exit(1)
print(f"{len(cases)} cases as expected")
