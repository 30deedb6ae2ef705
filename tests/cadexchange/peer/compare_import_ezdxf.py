#!/usr/bin/python3
"""Compares what `camdrive import --dump` makes of the model-space LINEs
and ARCs of drawings (with those of DIMENSION blocks, and LEADERs of two
vertices) with ezdxf's reading of the same files: per layer the number of
lines and arcs, and their end points, arc bulges and centres within 1e-6
in; and that every TEXT has a text-group head with its characters at its
insertion or alignment point within 1e-6 in.  A DWG given with its DXF twin (DWG=DXF) is dumped too and
must dump like the twin (1e-9 relative).  Prints one line per difference;
exits 1 when there is any.

A DWG without a twin may be given with the property dump of its one LINE
or ARC made by the program that wrote it (TXT:DWG, six significant
digits): its start and end point must match.

usage: compare_import_ezdxf.py CAMDRIVE [--units N --scale S] FILE|DWG=DXF|TXT:DWG...
Units and scale are given to both camdrive and the comparison, so that
large drawings stay under 65 in (the import would otherwise offer to scale
them down).
"""
import math
import re
import os
import subprocess
import shutil
import sys
import tempfile

import ezdxf

# camdrive writes its read report into the current folder: a scratch one.
SCRATCH = tempfile.mkdtemp(prefix="compare_import_")
FACTORS = [1.0, 0.03937, 0.3937, 0.001, 0.00003937, 0.000001]
TOL = 1e-6


def run(camdrive, path, opts, dump):
    args = [camdrive, "import"] + opts + (["--dump"] if dump else []) + [os.path.abspath(path)]
    out = subprocess.run(args, capture_output=True, check=True, timeout=300, cwd=SCRATCH).stdout
    return out.decode("latin-1").splitlines()


def dumped(camdrive, path, opts):
    names = {}
    for line in run(camdrive, path, opts, False):
        if line.startswith("layer "):
            head, rest = line.split(": ", 1)
            names[int(head.split()[1])] = rest.split("  objects")[0]
    objs = []
    for line in run(camdrive, path, opts, True):
        if line.startswith("text "):  # the characters of the head above
            objs[-1] = objs[-1][:4] + (line[5:],)
            continue
        parts = line.split()
        layer, kind = int(parts[0]), parts[1]
        pts = [[float(v) for v in p.split(",")] for p in parts[8:]]
        objs.append((names.get(layer, str(layer)).upper(), kind, pts, int(parts[6]), None))
    return objs


def classify(objs):
    """Lines (2 vertices, no bulge) and arcs (start, end, bulge) by layer."""
    lines, arcs = {}, {}
    for layer, kind, pts, group, _ in objs:
        if kind not in ("track", "round") or group:  # text groups are compared apart
            continue
        if kind == "round":  # a line whose ends meet
            lines.setdefault(layer, []).append((pts[0][:2], pts[0][:2]))
            continue
        bulges = [p[2] for p in pts if len(p) > 2]
        if len(pts) == 2 and not bulges:
            lines.setdefault(layer, []).append((pts[0][:2], pts[1][:2]))
        elif bulges:
            # One arc, or two half arcs of a circle ending where it starts:
            # every interpolated vertex carries the bulge of its arc.
            sweep = 4 * math.atan(bulges[0])
            if len(pts) > 3 and math.dist(pts[0][:2], pts[-1][:2]) < 1e-9:
                sweep = math.copysign(2 * math.pi, sweep)
            arcs.setdefault(layer, []).append((pts[0][:2], pts[-1][:2], sweep))
    return lines, arcs


def centre_of(start, end, sweep):
    if abs(abs(sweep) - 2 * math.pi) < 1e-6:
        return None
    chord = math.dist(start, end)
    r = chord / (2 * math.sin(abs(sweep) / 2))
    mx, my = (start[0] + end[0]) / 2, (start[1] + end[1]) / 2
    d = math.sqrt(max(r * r - chord * chord / 4, 0.0))
    ux, uy = (end[0] - start[0]) / chord, (end[1] - start[1]) / chord
    sign = 1 if (sweep > 0) == (abs(sweep) < math.pi) else -1
    return (mx - uy * d * sign, my + ux * d * sign)


def model_entities(doc, blocks):
    """Model-space entities with the layer they import on: with `blocks`, the
    lines and arcs of a DIMENSION's block come in on the dimension's layer."""
    for e in doc.modelspace():
        t = e.dxftype()
        if t in ("LINE", "ARC", "LEADER"):
            yield e, e.dxf.layer
        elif blocks and t == "DIMENSION" and e.dxf.hasattr("geometry") and e.dxf.geometry in doc.blocks:
            for b in doc.blocks[e.dxf.geometry]:
                if b.dxftype() in ("LINE", "ARC"):
                    yield b, e.dxf.layer


def text_points(path, k):
    """Where each model-space TEXT puts its head (the alignment point when it
    is justified: centre, right, middle or top; else the insertion point) and
    the characters the head holds."""
    pts = {}
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() != "TEXT" or not e.dxf.text:
            continue
        h, v = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
        code = 3 * (1 if v == 2 else 2 if v == 3 else 0) + (h if h in (0, 1, 2) else 0)
        p = e.dxf.align_point if code and e.dxf.hasattr("align_point") else e.dxf.insert
        # The head holds the characters from the space on (controls dropped).
        chars = "".join(c for c in e.dxf.text if ord(c) >= 32)
        pts.setdefault(e.dxf.layer.upper(), []).append(((p.x * k, p.y * k), chars))
    return pts


def peer(path, k, imported=True):
    """imported: the import kept objects (an import the extent check
    declines keeps none, and its dimensions, leaders and texts are not
    expected)."""
    doc = ezdxf.readfile(path)
    lines, arcs = {}, {}
    for e, on in model_entities(doc, imported):
        t = e.dxftype()
        layer = on.upper()
        if t == "LEADER" and imported and len(e.vertices) == 2:  # an open path of two vertices
            lines.setdefault(layer, []).append(([e.vertices[0].x * k, e.vertices[0].y * k],
                                                [e.vertices[1].x * k, e.vertices[1].y * k]))
            continue
        if t not in ("LINE", "ARC"):
            continue
        if t == "LINE":
            lines.setdefault(layer, []).append(([e.dxf.start.x * k, e.dxf.start.y * k], [e.dxf.end.x * k, e.dxf.end.y * k]))
        elif t == "ARC":
            r = e.dxf.radius * k
            if r == 0:
                continue
            a0, a1 = math.radians(e.dxf.start_angle), math.radians(e.dxf.end_angle)
            sweep = (a1 - a0) % (2 * math.pi)
            if e.dxf.start_angle == e.dxf.end_angle:
                continue
            if sweep == 0:
                sweep = 2 * math.pi
            c = (e.dxf.center.x * k, e.dxf.center.y * k)
            arcs.setdefault(layer, []).append(((c[0] + r * math.cos(a0), c[1] + r * math.sin(a0)),
                                               (c[0] + r * math.cos(a1), c[1] + r * math.sin(a1)), sweep, c))
    return lines, arcs


def near(p, q, tol=TOL):
    return abs(p[0] - q[0]) <= tol and abs(p[1] - q[1]) <= tol


def compare(camdrive, path, opts, k, report):
    objs = dumped(camdrive, path, opts)
    ours_lines, ours_arcs = classify(objs)
    peer_lines, peer_arcs = peer(path, k, bool(objs))
    bad = 0
    heads = {}
    for layer, kind, pts, group, chars in objs:
        if group == 1:
            heads.setdefault(layer, []).append((pts[0][:2], chars))
    texts = text_points(path, k) if objs else {}
    for layer in sorted(texts):
        for p, chars in texts[layer]:
            if not any(near(p, q) and chars == c for q, c in heads.get(layer, [])):
                report(f"{path}: layer {layer}: no text head {chars!r} at {p}")
                bad += 1
    for layer in sorted(set(ours_lines) | set(peer_lines)):
        a, b = ours_lines.get(layer, []), peer_lines.get(layer, [])
        if len(a) != len(b):
            report(f"{path}: layer {layer}: {len(a)} lines, ezdxf {len(b)}")
            bad += 1
            continue
        for i, ((s, e), (ps, pe)) in enumerate(zip(a, b)):
            if not (near(s, ps) and near(e, pe)):
                report(f"{path}: layer {layer} line {i}: {s}-{e}, ezdxf {ps}-{pe}")
                bad += 1
    for layer in sorted(set(ours_arcs) | set(peer_arcs)):
        a, b = ours_arcs.get(layer, []), peer_arcs.get(layer, [])
        if len(a) != len(b):
            report(f"{path}: layer {layer}: {len(a)} arcs, ezdxf {len(b)}")
            bad += 1
            continue
        for i, ((s, e, sw), (ps, pe, psw, pc)) in enumerate(zip(a, b)):
            ok = near(s, ps) and near(e, pe) and abs(math.tan(sw / 4) - math.tan(psw / 4)) <= 1e-6
            c = centre_of(s, e, sw)
            if ok and c is not None and not near(c, pc, 1e-6 * max(1.0, math.dist(s, pc))):
                ok = False
            if not ok:
                report(f"{path}: layer {layer} arc {i}: {s}-{e} sweep {sw}, ezdxf {ps}-{pe} sweep {psw} centre {pc}")
                bad += 1
    n = sum(len(v) for v in peer_lines.values()), sum(len(v) for v in peer_arcs.values())
    print(f"{path}: {n[0]} lines, {n[1]} arcs, {sum(len(v) for v in texts.values())} text heads compared, "
          f"{bad} differences")
    return bad


def close_rel(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def twins(camdrive, dwg, dxf, opts, k, report):
    a, b = dumped(camdrive, dwg, opts), dumped(camdrive, dxf, opts)
    if len(a) != len(b):
        report(f"{dwg}: {len(a)} objects, twin {dxf} {len(b)}")
        return 1
    bad = 0
    for i, (x, y) in enumerate(zip(a, b)):
        # Text-group points are whole micro-inch after the text's own
        # transform: the DXF's rounded text values move them by one.  Other
        # values of the DWG may stand in the DXF rounded to six decimals.
        def same_value(u, v):
            if x[3]:
                return abs(u - v) <= 1.0000001e-6
            return close_rel(u, v) or abs(round(u / k, 6) * k - v) <= 1e-9 * max(1.0, abs(v))
        # example_r14.dxf keeps a trailing space in a text its DWG twin has not.
        chars = (x[4] or "").rstrip(" ") == (y[4] or "").rstrip(" ")
        same = x[0] == y[0] and x[1] == y[1] and chars and len(x[2]) == len(y[2]) and all(
            len(p) == len(q) and all(same_value(u, v) for u, v in zip(p, q)) for p, q in zip(x[2], y[2]))
        if not same:
            report(f"{dwg}: object {i} {x[:2]} differs from twin {y[:2]}")
            bad += 1
    print(f"{dwg}: {len(a)} objects dump like {dxf}, {bad} differences")
    return bad


def property_dump(camdrive, txt, dwg, opts, k, report):
    """Start and end point of the dump's entity against the first object."""
    text = open(txt, encoding="latin-1").read()
    pts = {}
    for name in ("StartPoint", "EndPoint"):
        m = re.search(name + r"(?: \(RO\))? = \(([-\d.eE+]+) ([-\d.eE+]+)", text)
        if m:
            pts[name] = (float(m.group(1)) * k, float(m.group(2)) * k)
    objs = dumped(camdrive, dwg, opts)
    if not objs or len(pts) != 2:
        report(f"{dwg}: {len(objs)} objects, {len(pts)} points in {txt}")
        return 1
    got = (objs[0][2][0][:2], objs[0][2][-1][:2])
    bad = 0
    for name, g in zip(("StartPoint", "EndPoint"), got):
        want = pts[name]
        if any(abs(a - b) > 1e-5 * max(1.0, abs(b)) for a, b in zip(g, want)):
            report(f"{dwg}: {name} {g}, {txt} {want}")
            bad += 1
    print(f"{dwg}: start and end against {txt}, {bad} differences")
    return bad


def main(argv):
    camdrive, rest = os.path.abspath(argv[1]), argv[2:]
    units, scale = 0, 1.0
    opts = []
    files = []
    i = 0
    while i < len(rest):
        if rest[i] == "--units":
            units = int(rest[i + 1])
            i += 2
        elif rest[i] == "--scale":
            scale = float(rest[i + 1])
            i += 2
        else:
            files.append(rest[i])
            i += 1
    opts = ["--dxf-units", str(units), "--dxf-scale", repr(scale)]
    k = scale * FACTORS[units]
    diffs = []
    bad = 0
    for f in files:
        if ":" in f and f.split(":", 1)[0].endswith(".txt"):
            txt, dwg = f.split(":", 1)
            bad += property_dump(camdrive, txt, dwg, opts, k, diffs.append)
        elif "=" in f:
            dwg, dxf = f.split("=", 1)
            bad += twins(camdrive, dwg, dxf, opts, k, diffs.append)
            bad += compare(camdrive, dxf, opts, k, diffs.append)
        else:
            bad += compare(camdrive, f, opts, k, diffs.append)
    for d in diffs[:200]:
        print(d)
    print("peer comparison " + ("ok" if bad == 0 else f"failed: {bad} differences"))
    return 1 if bad else 0


if __name__ == "__main__":
    try:
        code = main(sys.argv)
    finally:
        shutil.rmtree(SCRATCH, ignore_errors=True)
    sys.exit(code)
