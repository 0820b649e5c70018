#!/usr/bin/env python3
"""Regenerates the .body files from the .nqc programs with NQC (run once by hand; the tests
read the committed .body files and do not need NQC).

Each .nqc starts with "// target: RCX" or "// target: CM"; flow programs add "// sets: ...",
the variables the program leaves behind. A .body file holds, per task and subroutine, a line
"task N name size" or "sub N name size" followed by the bytes NQC compiled, in hex."""
import pathlib
import re
import subprocess
import sys

HEADER = re.compile(r"^\*\*\* (Task|Sub) (\d+) = (\w+), size: (\d+) bytes")
INSTRUCTION = re.compile(r"^\d{3,} ")


def compile_listing(path):
    text = path.read_text()
    target = re.search(r"^// target: (RCX|CM)$", text, re.M).group(1)
    sets = re.search(r"^// sets: (.*)$", text, re.M)
    listing = subprocess.run(["nqc", "-T" + target, "-L", str(path)], check=True,
                             capture_output=True, text=True).stdout
    out = [f"# {path.name} compiled by nqc -T{target} -L", f"target {target}"]
    if sets:
        out.append(f"# sets: {sets.group(1)}")
    body = None
    for line in listing.splitlines():
        header = HEADER.match(line)
        if header:
            kind, number, name, size = header.groups()
            out.append(f"{kind.lower()} {number} {name} {size}")
            body = []
            continue
        if body is not None and INSTRUCTION.match(line):
            out.append(re.split(r"\s{2,}", line.strip())[-1])
    return "\n".join(out) + "\n"


def main():
    root = pathlib.Path(__file__).parent
    for path in sorted(list(root.glob("straight/*.nqc")) + list(root.glob("flow/*.nqc"))):
        path.with_suffix(".body").write_text(compile_listing(path))
        print(path.relative_to(root), file=sys.stderr)


main()
