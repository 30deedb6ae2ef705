#!/usr/bin/env python3
"""Renders our drill export of the corpus drill files beside the originals.

For every file of the drill comparison's number-format table: `camdrive
import --kind drill` with the file's number format into a database, then
`camdrive export-drill` of its layer 1 in the default format (2.3, trailing
zeros kept, ",LZ", inch).  gerbv renders the original and our export at
300 dpi over the same window (the original's extents with a margin), black
on white, and `compare -metric AE` counts the differing pixels: at most
0.1 % may differ.  A file of KNOWN (a difference with its cause) must still
differ; one that starts to match fails the run, so the list only shrinks.
usage: export_gerbv_drill.py CAMDRIVE CORPUS
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_gerbv_drill import KNOWN as HOLE_DIFFERENCES  # noqa: E402
from render_gerbv_drill import compare_corpus  # noqa: E402

DPI = 300

# Files whose export renders differently, with the cause: those the import
# reads otherwise than gerbv, the rout fixtures, and finer files whose holes
# move by up to one unit of the 2.3 format (0.001 in, 0.3 pixel at 300 dpi),
# so that their edge pixels differ.
PRECISION = "2.4 positions written at 2.3: up to 0.001 in (0.3 px) off, edge pixels differ"
KNOWN = dict(HOLE_DIFFERENCES)
KNOWN.update({
    "tracespace/gerbers/drill/linear-route.drl": "rout paths only: the drill export writes no rout path",
    "tracespace/gerbers/drill/arc-route.drl": "rout paths only: the drill export writes no rout path",
    "gerbv/example/ekf2/drill0.exc": PRECISION,
    "tracespace/boards/freeduino/freeduino.drd": PRECISION,
    "tracespace/boards/bus-pirate/BusPirate-v3.6a-SSOP.drd": PRECISION,
    "tracespace/boards/core/core.TXT": PRECISION,
    "tracespace/boards/8bit-mixtape/mixtape.txt": PRECISION,
})


def run(cmd, cwd, timeout=300):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, cwd=cwd)


def window_of(camdrive, path, options, work):
    """The original's picture window (left, bottom, width, height) in inches, as camdrive renders it."""
    r = run([camdrive, "render", "--kind", "drill"] + options + ["--mono", "--dpi", "50", "--out",
                                                                 os.path.join(work, "w.bmp"), path], work)
    for line in r.stdout.splitlines():
        f = line.split()
        if f[:1] == ["window"] and len(f) == 5:
            return [float(v) for v in f[1:]]
    return None


def gerbv_png(path, window, out, work):
    left, bottom, w, h = window
    run(["gerbv", "-x", "png", "-D", str(DPI), "-B", "0", "-b", "#FFFFFF", "-f", "#000000FF",
         "-O", "%.6fx%.6f" % (left, bottom), "-W", "%.6fx%.6f" % (w, h), "-o", out, path], work)
    return os.path.exists(out)


def compare_one(camdrive, corpus, name, options, tmp):
    """(differing pixels, pixels, note); differing is -1 when no comparison was made."""
    path = os.path.join(corpus, name)
    work = os.path.join(tmp, str(abs(hash(name))))
    os.makedirs(work, exist_ok=True)
    cam, ours = os.path.join(work, "in.cam"), os.path.join(work, "ours.drl")
    r = run([camdrive, "import", "--kind", "drill"] + options + [path, "--save", cam], work)
    if r.returncode != 0:
        return -1, 0, "import failed: " + r.stderr.strip()
    r = run([camdrive, "export-drill", cam, "--layer", "1", "--out", ours], work)
    if r.returncode != 0 or not os.path.exists(ours):
        return -1, 0, "export failed: " + (r.stderr.strip().splitlines() or ["?"])[-1]
    window = window_of(camdrive, path, options, work)
    if window is None:
        return -1, 0, "no window"
    a, b = os.path.join(work, "original.png"), os.path.join(work, "export.png")
    if not gerbv_png(path, window, a, work) or not gerbv_png(ours, window, b, work):
        return -1, 0, "gerbv wrote no picture"
    black = []
    for picture in (a, b):
        r = run(["convert", picture, "-alpha", "remove", "-colorspace", "Gray", "-threshold", "50%",
                 "-format", "%[fx:round((1-mean)*w*h)]", "info:"], work)
        black.append(r.stdout.strip() or "0")
    if black[0] == "0":
        return -1, 0, "no hole in the original's picture"
    r = run(["compare", "-metric", "AE", "-fuzz", "50%", a, b, "null:"], work)
    try:
        differ = int(float(r.stderr.strip().split()[0]))
    except (ValueError, IndexError):
        return -1, 0, "compare: " + r.stderr.strip()
    r = run(["identify", "-format", "%w %h", a], work)
    w, h = (int(v) for v in r.stdout.split())
    return differ, w * h, "black: original %s, export %s" % tuple(black)


def main():
    return compare_corpus(compare_one, KNOWN, "drill export peer ok")


if __name__ == "__main__":
    sys.exit(main())
