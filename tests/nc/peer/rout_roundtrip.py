#!/usr/bin/env python3
"""Round trip of the tracespace drill fixtures through the rout writer.

Each of tracespace/gerbers/drill/{hit,slot,linear-route,arc-route}.drl
(rout paths closed with M16 where a path ends, which the reader needs) is
read with `camdrive import --kind rout --nc-format 2.4`, saved, written
with `camdrive export-rout --layer 0 --nc-format 2.4` and read again.  Both
reads must give the same objects (NC code, vertices within two output
units, arc bulge signs), and what is read back must still match the
fixture's expected SVG: the rout paths lie on its path, the hit and the
slot have its circle's or rounded rectangle's place and size.
usage: rout_roundtrip.py CAMDRIVE CORPUS
"""
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_gerbv_drill import distance_to_segment, read_svg_paths  # noqa: E402

FIXTURES = ["hit", "slot", "linear-route", "arc-route"]
TOL = 0.000101  # one output unit of 2.4, and a hair


def patched(path, tmp):
    out, started = [], False
    for line in open(path).read().splitlines():
        if line.startswith("G00") or line == "M30":
            if started:
                out.append("M16")
            started = line.startswith("G00")
        out.append(line)
    name = os.path.join(tmp, "in-" + os.path.basename(path))
    open(name, "w").write("\n".join(out) + "\n")
    return name


def run(camdrive, args, tmp):
    r = subprocess.run([camdrive] + args, capture_output=True, text=True, timeout=120, cwd=tmp)
    if r.returncode != 0:
        raise RuntimeError("camdrive %s: %s%s" % (" ".join(args), r.stdout, r.stderr))
    return r.stdout


def objects(dump):
    """(NC code, vertices without repeats, bulge signs) per object."""
    out = []
    for line in dump.splitlines():
        f = line.split()
        if len(f) < 9 or not f[0].isdigit():
            continue
        pts, signs = [], []
        for p in f[8:]:
            c = [float(v) for v in p.split(",")]
            if pts and math.hypot(pts[-1][0] - c[0], pts[-1][1] - c[1]) < 1e-6:
                continue
            pts.append((c[0], c[1]))
            if len(c) > 2:
                signs.append(1 if c[2] > 0 else -1)
        out.append((int(f[7]), pts, sorted(set(signs)), float(f[4])))
    return out


def paired(a, b):
    """b in the order of a: the writer's automatic order may sort them."""
    rest, out = list(b), []
    for ca, pa, _, _ in a:
        best = min(rest, key=lambda o: (o[0] != ca, math.hypot(o[1][0][0] - pa[0][0], o[1][0][1] - pa[0][1])))
        rest.remove(best)
        out.append(best)
    return out


def same(a, b):
    if len(a) != len(b):
        return "%d objects, %d read back" % (len(a), len(b))
    for k, ((ca, pa, sa, _), (cb, pb, sb, _)) in enumerate(zip(a, paired(a, b))):
        if ca != cb:
            return "object %d: NC code %d, read back %d" % (k, ca, cb)
        if sa != sb:
            return "object %d: turn %s, read back %s" % (k, sa, sb)
        # The arcs are interpolated again from their centres: every vertex
        # read back lies near the path read first, and every end matches.
        for p, q in ((pa[0], pb[0]), (pa[-1], pb[-1])):
            if math.hypot(p[0] - q[0], p[1] - q[1]) > TOL:
                return "object %d: end %s, read back %s" % (k, p, q)
        if len(pa) > 1:
            for q in pb:
                if min(distance_to_segment(q, pa[i], pa[i + 1]) for i in range(len(pa) - 1)) > TOL:
                    return "object %d: vertex %s read back is off the path" % (k, q)
    return None


def on_svg(vertices, svg):
    ends, arcs, segments = read_svg_paths(svg)
    for e in ends:
        if min(math.hypot(e[0] - v[0], e[1] - v[1]) for v in vertices) > TOL:
            return "the SVG's point %s is not on a path read back" % (e,)
    for v in vertices:
        near = [distance_to_segment(v, a, b) for a, b in segments]
        near += [abs(math.hypot(v[0] - c[0], v[1] - c[1]) - r) for c, r in arcs]
        if min(near) > 0.0005:
            return "vertex %s read back is off the SVG's path" % (v,)
    return None


def on_shape_svg(back, svg):
    """A hit against the SVG's circle, a slot against its rounded rectangle
    (y down in the SVG): place and tool size."""
    text = open(svg).read()
    circle = re.search(r'<circle cx="(-?[\d.]+)" cy="(-?[\d.]+)" r="([\d.]+)"', text)
    rect = re.search(r'<rect x="(-?[\d.]+)" y="(-?[\d.]+)" rx="([\d.]+)" ry="[\d.]+" width="([\d.]+)"', text)
    if circle:
        cx, cy, r = (float(v) / 1000 for v in circle.groups())
        want = [(cx, -cy), (cx, -cy)]
    elif rect:
        x, y, r, w = (float(v) / 1000 for v in rect.groups())
        want = [(x + r, -(y + r)), (x + w - r, -(y + r))]
    else:
        return "no circle or rectangle in %s" % svg
    if len(back) != 1:
        return "%d objects read back, the SVG shows one" % len(back)
    _, pts, _, size = back[0]
    for p, q in ((pts[0], want[0]), (pts[-1], want[1])):
        if math.hypot(p[0] - q[0], p[1] - q[1]) > TOL:
            return "read back at %s, the SVG at %s" % (p, q)
    if abs(size / 2 - r) > TOL:
        return "tool radius %g read back, the SVG's %g" % (size / 2, r)
    return None


def main():
    camdrive, corpus = os.path.abspath(sys.argv[1]), sys.argv[2]
    status = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in FIXTURES:
            path = os.path.join(corpus, "tracespace/gerbers/drill", name + ".drl")
            if not os.path.exists(path):
                print("%s: missing" % name)
                status = 1
                continue
            src = patched(path, tmp)
            first = objects(run(camdrive, ["import", "--kind", "rout", "--nc-format", "2.4", "--dump", src], tmp))
            cam = os.path.join(tmp, name + ".cam")
            out = os.path.join(tmp, name + ".rte")
            run(camdrive, ["import", "--kind", "rout", "--nc-format", "2.4", src, "--save", cam], tmp)
            run(camdrive, ["export-rout", cam, "--layer", "0", "--nc-format", "2.4", "--out", out], tmp)
            back = objects(run(camdrive, ["import", "--kind", "rout", "--nc-format", "2.4", "--dump", out], tmp))
            diff = same(first, back)
            if diff is None and name.endswith("route"):
                diff = on_svg([p for _, pts, _, _ in back if len(pts) > 1 for p in pts], path[:-4] + ".svg")
            elif diff is None:
                diff = on_shape_svg(back, path[:-4] + ".svg")
            if diff is not None:
                print("%s: %s" % (name, diff))
                print(open(out).read())
                status = 1
            else:
                print("%s: %d objects come back" % (name, len(back)))
    if status == 0:
        print("rout round trip ok")
    return status


if __name__ == "__main__":
    sys.exit(main())
