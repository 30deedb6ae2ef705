#!/usr/bin/env python3
"""Compares camdrive's picture of the corpus drill files with gerbv's.

For every file of the drill comparison's number-format table:
`camdrive render --kind drill --mono --dpi 300` with the file's number
format, and `gerbv -x png -D 300 -B 0` black on white over the window camdrive
printed (-O its lower-left corner, -W its size).  gerbv reads the number
format from the file as the drill comparison runs it.  Both pictures are
thresholded, their difference eroded by a 3 x 3 square (a pixel of edge
is no difference), and at most 0.1 % of the pixels may stay.  A file of
KNOWN (a difference with its cause) must still differ; one that starts to
match fails the run, so the list only shrinks.
usage: render_gerbv_drill.py CAMDRIVE CORPUS
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_gerbv_drill import FILES, KNOWN as HOLE_DIFFERENCES  # noqa: E402

DPI = 300

# Files whose pictures differ, with the cause: those whose holes differ
# from gerbv's, and the rout fixtures, whose paths the drill import does
# not keep (nothing to draw) and gerbv skips.
KNOWN = dict(HOLE_DIFFERENCES)
KNOWN.update({
    "tracespace/gerbers/drill/linear-route.drl": "rout paths only (G00 .. G01 without M15/M16): no hit to draw",
    "tracespace/gerbers/drill/arc-route.drl": "rout paths only (G00 .. G02/G03 without M15/M16): no hit to draw",
})


def run(cmd, tmp, timeout=300):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, cwd=tmp)


def size(path, tmp):
    r = run(["identify", "-format", "%w %h", path], tmp)
    try:
        w, h = (int(v) for v in r.stdout.split())
    except ValueError:
        return None
    return w, h


def compare_one(camdrive, corpus, name, options, tmp):
    """(differing pixels, pixels, note); differing is -1 when no comparison was made."""
    path = os.path.join(corpus, name)
    work = os.path.join(tmp, str(abs(hash(name))))
    os.makedirs(work, exist_ok=True)
    ours, theirs = os.path.join(work, "ours.bmp"), os.path.join(work, "gerbv.png")
    r = run([camdrive, "render", "--kind", "drill"] + options +
            ["--mono", "--dpi", str(DPI), "--out", ours, path], work)
    window = None
    for line in r.stdout.splitlines():
        f = line.split()
        if f[:1] == ["window"] and len(f) == 5:
            window = [float(v) for v in f[1:]]
    if r.returncode != 0 or window is None or not os.path.exists(ours):
        return -1, 0, "camdrive render failed: " + (r.stderr.strip().splitlines() or ["?"])[-1]
    left, bottom, w, h = window
    # No border; gerbv cuts the window's pixel size down to whole pixels,
    # a tenth of a pixel more keeps ours.
    run(["gerbv", "-x", "png", "-D", str(DPI), "-B", "0", "-b", "#FFFFFF", "-f", "#000000FF",
         "-O", "%.6fx%.6f" % (left, bottom), "-W", "%.6fx%.6f" % (w + 0.1 / DPI, h + 0.1 / DPI), "-o", theirs, path],
        work)
    if not os.path.exists(theirs):
        return -1, 0, "gerbv wrote no picture"
    a, b = size(ours, work), size(theirs, work)
    if a is None or b is None:
        return -1, 0, "unreadable picture"
    if abs(a[0] - b[0]) > 1 or abs(a[1] - b[1]) > 1:
        return -1, 0, "sizes differ: ours %dx%d, gerbv %dx%d" % (a + b)
    cw, ch = min(a[0], b[0]), min(a[1], b[1])
    # Both pictures start at the window's top-left corner.
    crop = "%dx%d+0+0" % (cw, ch)
    # Two blank pictures would match without showing anything.
    black = []
    for picture in (ours, theirs):
        r = run(["convert", picture, "-alpha", "remove", "-colorspace", "Gray", "-threshold", "50%",
                 "-format", "%[fx:round((1-mean)*w*h)]", "info:"], work)
        black.append(r.stdout.strip() or "0")
    if black == ["0", "0"]:
        return -1, 0, "no hole in either picture"
    r = run(["convert",
             "(", ours, "-crop", crop, "+repage", "-colorspace", "Gray", "-threshold", "50%", ")",
             "(", theirs, "-alpha", "remove", "-crop", crop, "+repage", "-colorspace", "Gray", "-threshold", "50%",
             ")",
             "-compose", "difference", "-composite", "-morphology", "Erode", "Square:1",
             "-format", "%[fx:round(mean*w*h)]", "info:"], work)
    try:
        differ = int(float(r.stdout.strip()))
    except ValueError:
        return -1, 0, "convert: " + r.stderr.strip()
    return differ, cw * ch, "black: ours %s, gerbv %s" % tuple(black)


def compare_corpus(compare_one, known, ok_line):
    """Runs compare_one(camdrive, corpus, name, options, tmp) over the table's files present in the
    corpus (three at a time) and reports each: at most 0.1 % of the pixels may differ, a file of
    `known` must still differ.  The exit status."""
    camdrive, corpus = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    names = [n for n in FILES if os.path.exists(os.path.join(corpus, n))]
    status = 0
    compared = matched = 0
    with tempfile.TemporaryDirectory() as tmp:
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            futures = {n: pool.submit(compare_one, camdrive, corpus, n, FILES[n], tmp) for n in names}
            results = {n: f.result() for n, f in futures.items()}
    for name in names:
        differ, pixels, note = results[name]
        same = differ >= 0 and differ * 1000 <= pixels
        compared += differ >= 0
        matched += same
        figures = "%d of %d pixels differ%s" % (differ, pixels, " (" + note + ")" if note else "")
        if name in known:
            if same:
                print("%s: now matches (%s); take it off the known list" % (name, figures))
                status = 1
            else:
                print("known difference %s: %s; %s" % (name, figures, known[name]))
        elif not same:
            print("%s: %s" % (name, figures))
            status = 1
        else:
            print("%s: %s" % (name, figures))
    print("%d files, %d compared, %d within 0.1 %%, %d known differences" % (len(names), compared, matched,
                                                                           len(known)))
    if not names:
        print("corpus not present")
        status = 1
    if status == 0:
        print(ok_line)
    return status


def main():
    return compare_corpus(compare_one, KNOWN, "drill render peer ok")


if __name__ == "__main__":
    sys.exit(main())
