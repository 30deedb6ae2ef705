#!/usr/bin/env python3
"""Compares camdrive's drill import with gerbv's on the corpus drill files.

For every file of FILES: `camdrive import --kind drill --dump` with the
file's number format from the table, and `gerbv -x drill` (which writes
INCH,TZ 2.4 with its tools renumbered from T10 and 3-decimal diameters).
Per diameter both must give the same hits and G85 slots: positions within
0.0002 in, diameters within 0.0006 in.  A file of KNOWN (a difference with
its cause) must still differ; one that starts to match fails the run, so
the list only shrinks.  gerbv skips rout paths; those of the tracespace
rout fixtures are checked against their expected SVG instead (with M16
added where a path ends, which this reader needs to keep a path).
usage: compare_gerbv_drill.py CAMDRIVE CORPUS
"""
import math
import os
import re
import subprocess
import sys
import tempfile

POS_TOL = 0.0002
DIA_TOL = 0.0006

# file (under the corpus) -> camdrive options giving the file's number format
FILES = {
    "gerbv/test/inputs/test-drill-leading-zero-1.exc": ["--nc-format", "2.4"],
    "gerbv/test/inputs/test-drill-trailing-zero-1.exc": ["--nc-format", "2.4"],
    "gerbv/test/inputs/test-drill-trailing-zero-suppression.exc": ["--nc-format", "3.3", "--nc-units", "mm",
                                                                  "--nc-zero", "lead"],
    "gerbv/test/inputs/test-drill-spaces.exc": ["--nc-format", "2.4"],
    "gerbv/test/inputs/test-drill-slot-drilled-g85.exc": ["--nc-format", "2.4"],
    "gerbv/test/inputs/test-drill-repeat-1.exc": ["--nc-format", "2.4"],
    "gerbv/test/inputs/LimeSDR-QPCIe_1v2-RoundHoles.drl": ["--nc-format", "4.4"],
    "gerbv/test/inputs/Altium_file_format_inch.drl": ["--nc-format", "2.3"],
    "gerbv/test/inputs/Altium_inch_file_format.drl": ["--nc-format", "2.3"],
    "gerbv/example/ekf2/drill0.exc": ["--nc-format", "2.4", "--nc-zero", "lead"],
    "gerbv/example/ekf2/drill1.exc": ["--nc-format", "2.4", "--nc-zero", "lead"],
    "gerbv/example/ekf2/drill20.exc": ["--nc-format", "2.4", "--nc-zero", "lead"],
    "gerbv/example/ekf2/drill30.exc": ["--nc-format", "2.4", "--nc-zero", "lead"],
    "gerbv/example/hellboard/hellboard.plated-drill.cnc": ["--nc-format", "2.4"],
    "gerbv/example/orcad/thruhole.tap": ["--nc-format", "2.4"],
    "gerbv/example/amacro-ref/jj1.drl": ["--nc-format", "3.3", "--nc-units", "mm"],
    "gerbv/example/nollezappare/ThruHolePlated.ncd": ["--nc-format", "3.3", "--nc-units", "mm", "--nc-zero", "lead"],
    "tracespace/gerbers/drill/hit.drl": ["--nc-format", "2.4"],
    "tracespace/gerbers/drill/linear-route.drl": ["--nc-format", "2.4"],
    "tracespace/gerbers/drill/arc-route.drl": ["--nc-format", "2.4"],
    "tracespace/gerbers/drill/slot.drl": ["--nc-format", "2.4"],
    "tracespace/boards/mchck/mchck.drl": ["--nc-format", "3.3", "--nc-units", "mm"],
    "tracespace/boards/clockblock/clockblock.drl": ["--nc-format", "2.4"],
    "tracespace/boards/clockblock/clockblock-NPTH.drl": ["--nc-format", "2.4"],
    "tracespace/boards/arduino-uno/arduino-uno.drd": ["--nc-format", "2.4"],
    "tracespace/boards/freeduino/freeduino.drd": ["--nc-format", "2.4"],
    "tracespace/boards/bus-pirate/BusPirate-v3.6a-SSOP.drd": ["--nc-format", "2.4"],
    "tracespace/boards/core/core.TXT": ["--nc-format", "2.4"],
    "tracespace/boards/8bit-mixtape/mixtape.txt": ["--nc-format", "2.4", "--nc-zero", "lead"],
}

# Files whose difference is understood, with its cause.
KNOWN = {
    "gerbv/test/inputs/test-drill-slot-drilled-g85.exc": "decimal-point coordinates: the block reader reads digits only",
    "tracespace/boards/mchck/mchck.drl": "decimal-point coordinates: the block reader reads digits only",
    "gerbv/test/inputs/test-drill-repeat-1.exc": "R lines without M (repeat the last hit) are logged, not repeated",
    "gerbv/example/amacro-ref/jj1.drl": "rout paths: G00 .. M16 are paths here, gerbv takes their starts as hits",
    "gerbv/test/inputs/LimeSDR-QPCIe_1v2-RoundHoles.drl":
        "gerbv completes short METRIC,LZ numbers on the left (X002365 as 0.2365 mm), the zero rule on the right",
}


def read_gerbv(path, tmp):
    out = os.path.join(tmp, "gerbv.drl")
    if os.path.exists(out):
        os.remove(out)
    subprocess.run(["gerbv", "-x", "drill", "-o", out, path], capture_output=True, timeout=120)
    if not os.path.exists(out):
        return None
    tools, hits, slots = {}, [], []
    tool, x, y = None, 0.0, 0.0
    word = re.compile(r"([XY])(-?\d+)")
    for line in open(out, encoding="latin-1"):
        line = line.strip()
        m = re.match(r"T(\d+)C([\d.]+)$", line)
        if m:
            tools[m.group(1)] = float(m.group(2))
            continue
        m = re.match(r"T(\d+)$", line)
        if m:
            tool = tools.get(m.group(1))
            continue
        if line[:1] in ("X", "Y") and tool is not None:
            parts = line.split("G85")
            for k, v in word.findall(parts[0]):
                if k == "X":
                    x = int(v) / 1e4
                else:
                    y = int(v) / 1e4
            if len(parts) > 1:
                sx, sy = x, y
                for k, v in word.findall(parts[1]):
                    if k == "X":
                        x = int(v) / 1e4
                    else:
                        y = int(v) / 1e4
                slots.append((tool, sx, sy, x, y))
            else:
                hits.append((tool, x, y))
    return hits, slots


def read_ours(camdrive, path, options, tmp):
    r = subprocess.run([camdrive, "import", "--kind", "drill", "--dump"] + options + [path], capture_output=True,
                       text=True, timeout=300, cwd=tmp)
    if r.returncode != 0:
        return None
    hits, slots = [], []
    for line in r.stdout.splitlines():
        f = line.split()
        if len(f) < 9:
            continue
        dia, nc = float(f[4]), int(f[7])
        pts = [tuple(float(c) for c in p.split(",")[:2]) for p in f[8:]]
        if nc == 1:
            hits.append((dia, pts[0][0], pts[0][1]))
        elif nc == 85:
            if len(pts) == 1:
                slots.append((dia, pts[0][0], pts[0][1], pts[0][0], pts[0][1]))
            else:
                slots.append((dia, pts[0][0], pts[0][1], pts[-1][0], pts[-1][1]))
    return hits, slots


def compare(theirs, ours):
    """The first difference, or None."""
    for kind, a, b in (("hits", theirs[0], ours[0]), ("slots", theirs[1], ours[1])):
        if len(a) != len(b):
            return "%s: gerbv %d, ours %d" % (kind, len(a), len(b))
        pending = sorted(b)
        for item in sorted(a):
            found = None
            for i, other in enumerate(pending):
                if abs(other[0] - item[0]) <= DIA_TOL and all(
                        abs(p - q) <= POS_TOL for p, q in zip(other[1:], item[1:])):
                    found = i
                    break
            if found is None:
                return "%s: gerbv has %s, not found in ours" % (kind, item)
            pending.pop(found)
    return None


ROUT_FILES = ["tracespace/gerbers/drill/linear-route.drl", "tracespace/gerbers/drill/arc-route.drl"]


def svg_arc_centre(x1, y1, x2, y2, r, large, sweep):
    """The centre of an SVG arc (y down) and its radius."""
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    dx, dy = (x2 - x1) / 2, (y2 - y1) / 2
    d2 = dx * dx + dy * dy
    h = math.sqrt(max(r * r - d2, 0.0))
    n = math.sqrt(d2) or 1.0
    ux, uy = -dy / n, dx / n
    sign = 1 if large != sweep else -1
    return mx + sign * h * ux, my + sign * h * uy, r


def read_svg_paths(path):
    """Points and arcs of the SVG's path, in inches with y up."""
    text = open(path).read()
    box = re.search(r'viewBox="0 0 (\d+) (\d+)"', text)
    height = float(box.group(2))
    width = float(re.search(r'<g [^>]*stroke-width="(\d+)"', text).group(1))
    d = re.search(r'\sd="([^"]+)"', text).group(1)
    tokens = re.findall(r"[MA]|-?\d+(?:\.\d+)?", d)
    half = width / 2
    to_board = lambda x, y: ((x - half) / 1000.0, (height - y - half) / 1000.0)
    ends, arcs, segments = [], [], []
    i, cmd, last = 0, "M", None
    while i < len(tokens):
        if tokens[i] in ("M", "A"):
            cmd = tokens[i]
            i += 1
            continue
        if cmd == "A":
            r, _, _, large, sweep, x, y = (float(t) for t in tokens[i:i + 7])
            i += 7
            cx, cy, rr = svg_arc_centre(last[0], last[1], x, y, r, int(large), int(sweep))
            arcs.append((to_board(cx, cy), rr / 1000.0))
        else:
            x, y = float(tokens[i]), float(tokens[i + 1])
            i += 2
            if cmd != "M" and last is not None:
                segments.append((to_board(*last), to_board(x, y)))
            cmd = "L" if cmd == "M" else cmd
        last = (x, y)
        ends.append(to_board(x, y))
    return ends, arcs, segments


def distance_to_segment(p, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    t = 0.0 if vx == vy == 0 else max(0.0, min(1.0, ((p[0] - ax) * vx + (p[1] - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(p[0] - ax - t * vx, p[1] - ay - t * vy)


def check_rout(camdrive, corpus, tmp):
    """The first difference of the rout fixtures, or None."""
    for name in ROUT_FILES:
        path = os.path.join(corpus, name)
        if not os.path.exists(path):
            continue
        lines, out, started = open(path).read().splitlines(), [], False
        for line in lines:
            if line.startswith("G00") or line == "M30":
                if started:
                    out.append("M16")
                started = line.startswith("G00")
            out.append(line)
        patched = os.path.join(tmp, os.path.basename(name))
        open(patched, "w").write("\n".join(out) + "\n")
        r = subprocess.run([camdrive, "import", "--kind", "rout", "--nc-format", "2.4", "--dump", patched],
                           capture_output=True, text=True, timeout=60, cwd=tmp)
        vertices = []
        for line in r.stdout.splitlines():
            f = line.split()
            if len(f) > 9:
                vertices.extend(tuple(float(c) for c in p.split(",")[:2]) for p in f[8:])
        ends, arcs, segments = read_svg_paths(path[:-4] + ".svg")
        if not vertices:
            return "%s: no rout path read" % name
        for e in ends:
            if min(math.hypot(e[0] - v[0], e[1] - v[1]) for v in vertices) > POS_TOL:
                return "%s: the SVG's point %s is not on a path" % (name, e)
        for v in vertices:
            near = [distance_to_segment(v, a, b) for a, b in segments]
            near += [abs(math.hypot(v[0] - c[0], v[1] - c[1]) - r) for c, r in arcs]
            if min(near) > 0.0005:
                return "%s: vertex %s is off the SVG's path" % (name, v)
        print("%s: %d vertices on the SVG's rout path" % (name, len(vertices)))
    return None


def main():
    camdrive, corpus = sys.argv[1], sys.argv[2]
    status = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, options in FILES.items():
            path = os.path.join(corpus, name)
            if not os.path.exists(path):
                continue
            theirs = read_gerbv(path, tmp)
            ours = read_ours(camdrive, path, options, tmp)
            if theirs is None or ours is None:
                print("%s: %s failed" % (name, "gerbv" if theirs is None else "camdrive"))
                status = 1
                continue
            diff = compare(theirs, ours)
            if name in KNOWN:
                if diff is None:
                    print("%s: matches now; remove it from the known differences" % name)
                    status = 1
                else:
                    print("%s: known difference (%s): %s" % (name, KNOWN[name], diff))
            elif diff is not None:
                print("%s: %s" % (name, diff))
                status = 1
            else:
                print("%s: %d hits, %d slots match" % (name, len(ours[0]), len(ours[1])))
        diff = check_rout(camdrive, corpus, tmp)
        if diff is not None:
            print(diff)
            status = 1
    if status == 0:
        print("drill peer ok")
    return status


if __name__ == "__main__":
    sys.exit(main())
