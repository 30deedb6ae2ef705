#!/usr/bin/env python3
"""The fab drawing of a real board, checked against the board's own files and gerbv.

The outline Gerber is read with `camdrive import --save`, the Excellon
file added with `camdrive import --kind drill --into`, and
`camdrive fab-drawing` builds the drawing around the outline's layer.
Each chart row's QTY must equal the number of the tool's hits that lie
inside the outline, counted here from the two files themselves.  FabLayer
is exported with `camdrive export-gerber` and rendered by `gerbv -x png`
black on white: there must be ink at every counted hole and at the
chart's rows and symbols.
usage: fab_drawing_board.py CAMDRIVE BOARD-FOLDER NAME DRILL-FORMAT
"""
import os
import re
import subprocess
import sys
import tempfile

DPI = 200


def run(cmd, cwd):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=300, cwd=cwd)
    if r.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(cmd), r.stdout, r.stderr))
    # The fonts and the symbol library are found: nothing to complain about.
    if "message:" in r.stderr:
        sys.exit("FAIL: %s said:\n%s" % (" ".join(cmd), r.stderr))
    return r.stdout


def outline_box(path):
    """The bounding box (inches) of the outline's coordinates (FSLAX24Y24, modal X and Y)."""
    text = open(path).read()
    fs = re.search(r"%FSLAX(\d)(\d)Y\d\d\*%", text)
    scale = 10.0 ** int(fs.group(2))
    xs, ys = [], []
    x = y = 0.0
    for m in re.finditer(r"(?:X(-?\d+))?(?:Y(-?\d+))?D0[12]\*", text):
        if m.group(1):
            x = int(m.group(1)) / scale
        if m.group(2):
            y = int(m.group(2)) / scale
        xs.append(x)
        ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def drill_hits(path, decimals):
    """{tool number: (diameter, [(x, y), ...])} of an inch Excellon file with leading zeros suppressed."""
    tools, hits, current = {}, {}, None
    for line in open(path):
        line = line.strip()
        m = re.match(r"T(\d+)C([\d.]+)$", line)
        if m:
            tools[int(m.group(1))] = float(m.group(2))
            continue
        m = re.match(r"T(\d+)$", line)
        if m:
            current = int(m.group(1))
            continue
        m = re.match(r"X(-?\d+)Y(-?\d+)$", line)
        if m and current is not None:
            hits.setdefault(current, []).append((int(m.group(1)) / 10.0 ** decimals,
                                                 int(m.group(2)) / 10.0 ** decimals))
    return {t: (tools[t], hits.get(t, [])) for t in sorted(tools)}


def gray_picture(path, cwd):
    """(width, height, bytes) of the picture as 8-bit gray."""
    data = subprocess.run(["convert", path, "-alpha", "remove", "-colorspace", "Gray", "-depth", "8", "pgm:-"],
                          capture_output=True, timeout=120, cwd=cwd).stdout
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, data[m.end():]


def main():
    camdrive, folder, name, fmt = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4]
    outline = os.path.join(folder, name + ".gko")
    drill = os.path.join(folder, name + ".drd")
    decimals = int(fmt.split(".")[1])
    status = 0
    with tempfile.TemporaryDirectory() as tmp:
        # A fresh profile: its program folder becomes camdrive's own, beside txt.shx and fabsym.lib.
        os.environ["XDG_CONFIG_HOME"] = os.path.join(tmp, "config")
        os.mkdir(os.environ["XDG_CONFIG_HOME"])
        run([camdrive, "import", outline, "--save", "outline.cam"], tmp)
        run([camdrive, "import", "--kind", "drill", "--nc-format", fmt, "--into", "outline.cam", drill,
             "--save", "board.cam"], tmp)
        out = run([camdrive, "fab-drawing", "board.cam", "--border-layer", "1", "--size", "B", "--company",
                   "Vorplex", "--contact", "QA", "--pn", name, "--out", "fab.cam"], tmp)
        fab = int(re.search(r"fab layer (\d+)", out).group(1))
        rows = [[c.strip() for c in line[len("chart: "):].split("|")] for line in out.splitlines()
                if line.startswith("chart: ")]
        if not rows or rows[0][:2] != ["HOLE SIZE", "QTY"]:
            sys.exit("no chart header in:\n" + out)
        rows = rows[1:]

        # The counts from the files: hits inside the outline's box.
        left, bottom, right, top = outline_box(outline)
        counted = []
        for tool, (size, pts) in drill_hits(drill, decimals).items():
            inside = [(x, y) for x, y in pts if left < x < right and bottom < y < top]
            if inside:
                counted.append((tool, size, inside))
        print("outline %.4f,%.4f .. %.4f,%.4f; %d tools with holes inside" % (left, bottom, right, top, len(counted)))
        if len(rows) != len(counted):
            print("FAIL: %d chart rows, %d tools with holes inside" % (len(rows), len(counted)))
            status = 1
        for row, (tool, size, inside) in zip(rows, counted):
            ok = abs(float(row[0]) - size) < 0.0006 and int(row[1]) == len(inside)
            print("%s T%02d %.4f: chart %s x %s, counted %d" % ("ok  " if ok else "FAIL", tool, size, row[0], row[1],
                                                                  len(inside)))
            status |= 0 if ok else 1

        # FabLayer as Gerber, rendered by gerbv over the board and the chart.
        os.mkdir(os.path.join(tmp, "gerber"))
        listed = run([camdrive, "export-gerber", "fab.cam", "--format", "274x", "--out", "gerber"], tmp)
        m = re.search(r"^layer %d: (.+)$" % fab, listed, re.M)
        if not m:
            sys.exit("FabLayer was not exported:\n" + listed)
        # R is the outline's box; the chart starts 1 in right of it, 1 in above its centre.
        x0, y0 = right + 1.0, (bottom + top) / 2 + 1.0
        ox, oy = left - 1.0, min(bottom, y0 - 0.2 * (len(rows) + 1)) - 0.5
        ww, wh = x0 + 4.5 - ox, max(top, y0) + 1.0 - oy
        picture = os.path.join(tmp, "fab.png")
        subprocess.run(["gerbv", "-x", "png", "-D", str(DPI), "-B", "0", "-b", "#FFFFFF", "-f", "#000000FF",
                        "-O", "%.4fx%.4f" % (ox, oy), "-W", "%.4fx%.4f" % (ww, wh), "-o", picture, m.group(1)],
                       capture_output=True, timeout=300, cwd=tmp)
        w, h, pix = gray_picture(picture, tmp)

        # A symbol is some 0.06 in across and may be an outline: ink within 0.035 in of its centre.
        def ink(x, y, reach=7):
            px, py = int(round((x - ox) * DPI)), int(round((oy + wh - y) * DPI))
            for dy in range(-reach, reach + 1):
                for dx in range(-reach, reach + 1):
                    u, v = px + dx, py + dy
                    if 0 <= u < w and 0 <= v < h and pix[v * w + u] < 128:
                        return True
            return False

        missing = [(t, x, y) for t, _, inside in counted for x, y in inside if not ink(x, y)]
        holes = sum(len(inside) for _, _, inside in counted)
        print("%s ink at %d of %d counted holes" % ("ok  " if not missing else "FAIL", holes - len(missing), holes))
        for t, x, y in missing[:10]:
            print("  no ink at T%02d %.4f,%.4f" % (t, x, y))
        status |= 1 if missing else 0
        # The chart: its corners, its separators and each row's symbol.
        chart = [(x0, y0), (x0 + 4.0, y0), (x0 + 4.0, y0 - 0.2 * (len(rows) + 1)), (x0, y0 - 0.2 * (len(rows) + 1))]
        chart += [(x0 + c, y0 - 0.1) for c in (1.0, 1.5, 2.0, 2.5)]
        chart += [(x0 + 1.75, y0 - 0.2 * (k + 1) - 0.1) for k in range(len(rows))]
        blank = [p for p in chart if not ink(*p)]
        print("%s ink at %d of %d chart points" % ("ok  " if not blank else "FAIL", len(chart) - len(blank), len(chart)))
        status |= 1 if blank else 0
    if status == 0:
        print("fab drawing ok")
    return status


if __name__ == "__main__":
    sys.exit(main())
