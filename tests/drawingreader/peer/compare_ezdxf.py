#!/usr/bin/python3
"""Compares the model-space entities that camdrive drawing-dump reads from a
DXF file with ezdxf's reading of the same file: count, type, layer and
coordinates (1e-9 relative).  Prints one line per difference and exits 1
when there is any.

usage: compare_ezdxf.py CAMDRIVE FILE...
"""
import math
import re
import subprocess
import sys

import ezdxf

TYPES = {"LINE", "POINT", "CIRCLE", "ARC", "TEXT", "SOLID", "TRACE", "3DFACE",
         "ELLIPSE", "SHAPE", "ATTDEF", "RAY", "XLINE"}
FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')
RAD_TO_DEG = 57.29577951307855


def unquote(text):
    if text.startswith('"'):
        return re.sub(r'\\(.)', r'\1', text[1:-1])
    return text


def point(text):
    return [float(v) for v in text.split(",")]


def ours(camdrive, path):
    out = subprocess.run([camdrive, "drawing-dump", path], capture_output=True,
                         check=True, timeout=120).stdout.decode("latin-1")
    result = []
    for line in out.splitlines():
        parts = line.split(" ", 3)
        if len(parts) < 3 or parts[0] != "entity" or parts[1] != "model":
            continue
        if parts[2] not in TYPES:
            continue
        fields = {k: unquote(v) for k, v in FIELD.findall(parts[3] if len(parts) > 3 else "")}
        result.append((parts[2], fields))
    return result


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def values(kind, e):
    """The compared values of an ezdxf entity, in the order of ours()."""
    d = e.dxf
    if kind == "LINE":
        return [("start", list(d.start)), ("end", list(d.end))]
    if kind == "POINT":
        return [("point", list(d.location))]
    if kind == "CIRCLE":
        return [("centre", list(d.center)), ("radius", [d.radius])]
    if kind == "ARC":
        return [("centre", list(d.center)), ("radius", [d.radius]),
                ("start", [d.start_angle]), ("end", [d.end_angle])]
    if kind in ("SOLID", "TRACE", "3DFACE"):
        out = []
        for i, name in enumerate(("vtx0", "vtx1", "vtx2", "vtx3")):
            v = d.get(name)
            if v is None:
                v = d.get("vtx2") if i == 3 else (0, 0, 0)
            out.append((str(i + 1), list(v)))
        return out
    if kind == "ELLIPSE":
        return [("centre", list(d.center)), ("major", list(d.major_axis)), ("ratio", [d.ratio])]
    if kind in ("TEXT", "SHAPE", "ATTDEF"):
        return [("insert", list(d.insert))]
    if kind in ("RAY", "XLINE"):
        return [("base", list(d.start)), ("direction", list(d.unit_vector))]
    return []


def compare(camdrive, path):
    problems = []
    mine = ours(camdrive, path)
    doc = ezdxf.readfile(path)
    theirs = [e for e in doc.modelspace() if e.dxftype() in TYPES]
    if len(mine) != len(theirs):
        problems.append(f"{path}: {len(mine)} entities read, ezdxf reads {len(theirs)}")
    for i, ((kind, fields), e) in enumerate(zip(mine, theirs)):
        where = f"{path}: entity {i} ({e.dxftype()} {e.dxf.get('handle', '')})"
        if kind != e.dxftype():
            problems.append(f"{where}: type {kind}")
            continue
        layer = e.dxf.get("layer", "0")
        if fields.get("layer", "").upper() != layer.upper():
            problems.append(f"{where}: layer {fields.get('layer')} != {layer}")
        for key, expected in values(kind, e):
            if key not in fields:
                problems.append(f"{where}: no {key}")
                continue
            got = point(fields[key])
            if kind == "ARC" and key in ("start", "end"):
                got = [g * RAD_TO_DEG for g in got]
            if len(expected) == 2:
                expected = expected + [0.0]
            if len(got) != len(expected) or not all(close(a, b) for a, b in zip(got, expected)):
                problems.append(f"{where}: {key} {got} != {expected}")
    return problems


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    problems = []
    for path in sys.argv[2:]:
        problems += compare(sys.argv[1], path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
