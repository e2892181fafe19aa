#!/usr/bin/env python3
"""Usage: wasm_script.py MODULE SCRIPT

Writes SCRIPT, which sets self.vantreelWasm to MODULE's bytes in base64: how
a page opened from the disk, which may not fetch files, gets its module."""
import base64
import sys

module, script = sys.argv[1:]
with open(module, "rb") as f:
    encoded = base64.b64encode(f.read()).decode("ascii")
with open(script, "w", encoding="ascii", newline="\n") as f:
    f.write(f"self.vantreelWasm = '{encoded}';\n")
