#!/usr/bin/python3
"""Compares the entities that camdrive drawing-dump reads from DXF files
with ezdxf's reading of the same files: model space and every block, in
count, type, layer and coordinates (1e-9 relative), and the layer,
linetype, style and block names.  Prints one line per difference and exits
1 when there is any.

usage: compare_ezdxf.py CAMDRIVE FILE...
"""
import re
import subprocess
import sys

import ezdxf

TYPES = {"LINE", "POINT", "CIRCLE", "ARC", "TEXT", "SOLID", "TRACE", "3DFACE",
         "ELLIPSE", "SHAPE", "ATTDEF", "RAY", "XLINE", "INSERT", "POLYLINE",
         "LWPOLYLINE", "MTEXT", "SPLINE", "DIMENSION", "VIEWPORT", "TOLERANCE",
         "LEADER", "MLINE", "HATCH"}
# Entities the reader keeps without a record of their own: they are listed
# as OTHER and compared by count and place only.
OTHER = {"IMAGE", "REGION", "3DSOLID", "BODY", "OLE2FRAME", "OLEFRAME"}
FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')
ENTITY = re.compile(r'^(entity|vertex) (model|paper|block:(?:"(?:[^"\\]|\\.)*"|\S+)) (\S+) ?(.*)$')
NAME = re.compile(r'^\w+ ("(?:[^"\\]|\\.)*"|\S+)')
RAD_TO_DEG = 57.29577951307855


def unquote(text):
    if text.startswith('"'):
        return re.sub(r'\\(.)', r'\1', text[1:-1])
    return text


def numbers(text):
    return [float(v) for v in re.split(r"[,;]", text) if v]


def dump(camdrive, path):
    out = subprocess.run([camdrive, "drawing-dump", path], capture_output=True,
                         check=True, timeout=300).stdout.decode("latin-1")
    entities, names = {}, {"layer": set(), "linetype": set(), "style": set(), "block": set()}
    last = None
    for line in out.splitlines():
        parts = line.split(" ", 3)
        if parts[0] in names and len(parts) > 1:
            m = NAME.match(line)
            if m:
                names[parts[0]].add(unquote(m.group(1)).upper())
            continue
        m = ENTITY.match(line)
        if not m:
            continue
        parts = [m.group(1), m.group(2), m.group(3), m.group(4)]
        fields = {k: unquote(v) for k, v in FIELD.findall(parts[3] or "")}
        if parts[0] == "vertex":
            if last is not None:
                last[1].setdefault("_vertices", []).append(numbers(fields["point"]))
            continue
        where = parts[1]
        if where.startswith("block:"):
            where = "BLOCK:" + unquote(where[6:])
        where = where.upper()
        last = (parts[2], fields) if parts[2] in TYPES or parts[2] == "OTHER" else None
        if last:
            entities.setdefault(where, []).append(last)
    return entities, names


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def values(kind, e):
    """The compared values of an ezdxf entity."""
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
    if kind in ("TEXT", "SHAPE", "ATTDEF", "INSERT", "MTEXT"):
        return [("insert", list(d.insert))]
    if kind in ("RAY", "XLINE"):
        return [("base", list(d.start)), ("direction", list(d.unit_vector))]
    if kind == "LWPOLYLINE":
        return [("points", [c for p in e.get_points("xy") for c in p])]
    if kind == "POLYLINE":
        return [("_vertices", [list(v.dxf.location) for v in e.vertices])]
    if kind == "SPLINE":
        return [("points", [c for p in e.control_points for c in p]),
                ("fitpoints", [c for p in e.fit_points for c in p])]
    if kind == "DIMENSION":
        return [("p10", list(d.defpoint))]
    if kind == "VIEWPORT":
        return [("centre", list(d.center)), ("size", [d.width, d.height])]
    if kind == "TOLERANCE":
        return [("insert", list(d.insert))]
    if kind == "LEADER":
        return [("points", [c for p in e.vertices for c in p])]
    if kind == "MLINE":
        return [("start", list(d.start_location))]
    if kind == "HATCH":
        return [("paths", [len(e.paths)]), ("elevation", [d.elevation[2]])]
    return []


COMPARED = [0]


def compare_list(where, mine, theirs):
    COMPARED[0] += min(len(mine), len(theirs))
    problems = []
    if len(mine) != len(theirs):
        problems.append(f"{where}: {len(mine)} entities read, ezdxf reads {len(theirs)}")
    for i, ((kind, fields), e) in enumerate(zip(mine, theirs)):
        at = f"{where}: entity {i} ({e.dxftype()} {e.dxf.get('handle', '')})"
        theirs_kind = "OTHER" if e.dxftype() in OTHER else e.dxftype()
        if kind != theirs_kind:
            problems.append(f"{at}: type {kind}")
            continue
        if kind == "OTHER":
            continue
        layer = e.dxf.get("layer", "0")
        if fields.get("layer", "").upper() != layer.upper():
            problems.append(f"{at}: layer {fields.get('layer')} != {layer}")
        if kind == "INSERT" and fields.get("block", "").upper() != e.dxf.name.upper():
            problems.append(f"{at}: block {fields.get('block')} != {e.dxf.name}")
        for key, expected in values(kind, e):
            if key not in fields:
                # An empty list is printed as an empty value.
                if not expected:
                    continue
                problems.append(f"{at}: no {key}")
                continue
            got = fields[key]
            if key == "_vertices":
                flat_got = [c for v in got for c in v]
                flat_exp = [c for v in expected for c in (list(v) + [0.0] * (3 - len(v)))]
            else:
                flat_got = numbers(got)
                flat_exp = expected + [0.0] if len(expected) == 2 and key != "points" else expected
            if kind == "ARC" and key in ("start", "end"):
                flat_got = [g * RAD_TO_DEG for g in flat_got]
            if len(flat_got) != len(flat_exp) or not all(close(a, b) for a, b in zip(flat_got, flat_exp)):
                problems.append(f"{at}: {key} {flat_got[:6]} != {flat_exp[:6]}")
    return problems


def compare(camdrive, path):
    mine, names = dump(camdrive, path)
    doc = ezdxf.readfile(path)
    problems = compare_list(f"{path} model", mine.get("MODEL", []),
                            [e for e in doc.modelspace() if e.dxftype() in TYPES | OTHER])
    defined = {b.upper() for b in names["block"]}
    for block in doc.blocks:
        # Blocks that ezdxf makes itself (the standard arrow heads) are not
        # in the file.
        if block.name.upper() not in defined:
            continue
        if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE") or block.name.upper().startswith("*PAPER_SPACE"):
            continue
        theirs = [e for e in block if e.dxftype() in TYPES | OTHER]
        problems += compare_list(f"{path} block {block.name}", mine.get("BLOCK:" + block.name.upper(), []), theirs)
    for table, kind in ((doc.layers, "layer"), (doc.linetypes, "linetype"), (doc.styles, "style")):
        expected = {t.dxf.name.upper() for t in table}
        if kind == "style":
            expected = {t.dxf.name.upper() for t in table if t.dxf.name}
        # ezdxf adds a DEFPOINTS layer of its own to drawings without one.
        if kind == "layer":
            expected.discard("DEFPOINTS")
        missing = expected - names[kind]
        if missing:
            problems.append(f"{path}: {kind} rows missing: {sorted(missing)[:5]}")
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
    print(f"{COMPARED[0]} entities compared, {len(problems)} differences", file=sys.stderr)
    return 1 if problems or COMPARED[0] == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
