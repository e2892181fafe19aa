#!/usr/bin/env python3
"""Usage: make-zip.py --mtime EPOCH [--gzip SUFFIXES] [--brotli SUFFIXES] ZIP FOLDER INPUT...

Writes ZIP with every file under one top-level FOLDER, the same bytes
wherever and whenever it is made: members sorted by name, each stamped with
EPOCH (seconds, UTC) and given mode 0644 (0755 for folders), whatever the
files' own times, modes and owners. An INPUT is a folder, whose files keep
their paths below it, or a file, kept under its own name or under NAME when
given as NAME=PATH. With --gzip (".wasm,.js"), each file whose name ends in
one of SUFFIXES also gets a copy compressed by gzip -9 beside it, NAME.gz,
with no name or time stamp in it, for servers that send precompressed files.
With --brotli, each such file also gets NAME.br, compressed by brotli at its
highest quality (scripts/brotli.mjs, with Node.js's zlib).
"""
import argparse
import gzip
import os
import subprocess
import sys
import time
import zipfile


def members(inputs):
    found = {}
    for given in inputs:
        name, sep, path = given.partition("=")
        if not sep:
            name, path = "", given
        if os.path.isdir(path):
            for root, _, files in os.walk(path):
                for f in files:
                    full = os.path.join(root, f)
                    found[os.path.relpath(full, path).replace(os.sep, "/")] = full
        elif os.path.isfile(path):
            found[name or os.path.basename(path)] = path
        else:
            sys.exit(f"make-zip: {path} is neither a file nor a folder")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mtime", type=int, required=True)
    parser.add_argument("--gzip", default="")
    parser.add_argument("--brotli", default="")
    parser.add_argument("zip")
    parser.add_argument("folder")
    parser.add_argument("inputs", nargs="+")
    args = parser.parse_args()

    # A zip's times are local calendar times with no zone, from 1980 on:
    # the epoch's UTC calendar time says the same everywhere.
    stamp = max(time.gmtime(args.mtime)[:6], (1980, 1, 1, 0, 0, 0))

    def info(name, mode):
        entry = zipfile.ZipInfo(f"{args.folder}/{name}", stamp)
        entry.create_system = 3  # Unix, so that the mode below is read
        entry.external_attr = mode << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        return entry

    partial = args.zip + ".partial"
    with zipfile.ZipFile(partial, "w") as out:
        folder = info("", 0o40755)
        folder.external_attr |= 0x10  # the MS-DOS folder flag
        folder.compress_type = zipfile.ZIP_STORED
        out.writestr(folder, b"")
        suffixes = tuple(s for s in args.gzip.split(",") if s)
        brotli_suffixes = tuple(s for s in args.brotli.split(",") if s)
        brotli = os.path.join(os.path.dirname(os.path.abspath(__file__)), "brotli.mjs")
        files = {}
        for name, path in members(args.inputs).items():
            with open(path, "rb") as f:
                files[name] = f.read()
            if suffixes and name.endswith(suffixes):
                files[name + ".gz"] = gzip.compress(files[name], compresslevel=9, mtime=0)
            if brotli_suffixes and name.endswith(brotli_suffixes):
                files[name + ".br"] = subprocess.run(["node", brotli], input=files[name], stdout=subprocess.PIPE,
                                                     check=True).stdout
        for name, data in sorted(files.items()):
            out.writestr(info(name, 0o100644), data, compresslevel=9)
    os.replace(partial, args.zip)


if __name__ == "__main__":
    main()
