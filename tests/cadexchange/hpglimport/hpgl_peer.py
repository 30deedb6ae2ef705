#!/usr/bin/python3
"""The corpus plots imported by camdrive and rendered against hp2xx.

usage: hpgl_peer.py CAMDRIVE LUNSPLOT.so CORPUS_HPGL [KNOWN=cause ...]

Every *.hp, *.hpg and *.plt of the corpus folder (gzipped ones unpacked in
a scratch folder) is imported with `camdrive import --kind hpgl` (pen
width 0.004 in) and rendered with `camdrive render --mono --dpi 300` (a
window above 25 million pixels at a lower resolution, for both); hp2xx
renders the same window (its plotter-unit range and size in millimetres
taken from the window camdrive prints) with 0.1 mm black pens.  A plot of
known size first fixes the offset between the two pictures.  The label
boxes (from the library's kind-3 entities, one character height around)
are masked in both; after thresholding and a 3x3 erosion of the
difference at most 0.5 % of the window's pixels may differ.  KNOWN names
plots expected over the limit with their cause; any other plot over it,
any import that crashes or hangs, fails the run.
"""
import ctypes
import glob
import gzip
import math
import os
import re
import subprocess
import sys
import tempfile

DPI = 300
LIMIT = 0.005
# Pictures above this many pixels are compared at a lower resolution (the
# same for both), so that the image tools stay in memory.
MAX_PIXELS = 25e6
UNITS_PER_INCH = 1016.0


def run(cmd, timeout=600, **kw):
    return subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout, **kw)


def bbox(image):
    """The box of the dark pixels: x, y, w, h."""
    out = run(["convert", image, "-colorspace", "gray", "-threshold", "50%", "-negate", "-format", "%@", "info:"]).stdout
    m = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", out)
    w, h, x, y = map(int, m.groups())
    return x, y, w, h


def size(image):
    out = run(["convert", image, "-format", "%w %h", "info:"]).stdout.split()
    return int(out[0]), int(out[1])


class Library:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        d = ctypes.POINTER(ctypes.c_double)
        i = ctypes.POINTER(ctypes.c_int)
        self.lib.ImportCADFile.argtypes = [ctypes.c_char_p]
        self.lib.GetCADEntity.argtypes = [i, d, d, d, d, d, d, d, i, i, i]

    def labels(self, path):
        """(x, y, length, height, degrees) of each label."""
        if self.lib.ImportCADFile(path.encode()) != 1:
            return []
        kind, pen, n, ln = (ctypes.c_int() for _ in range(4))
        v = [ctypes.c_double() for _ in range(7)]
        out = []
        while self.lib.GetCADEntity(ctypes.byref(kind), *(ctypes.byref(x) for x in v), ctypes.byref(pen),
                                    ctypes.byref(n), ctypes.byref(ln)):
            if kind.value == 3:
                out.append((v[0].value, v[1].value, v[2].value, v[3].value, v[5].value))
        self.lib.DumpMemory()
        return out


def mask_polygons(labels, window, height_px, dpi):
    x0, y0 = window[0], window[1]
    polys = []
    for (x, y, length, h, deg) in labels:
        a = math.radians(deg)
        ax, ay = math.cos(a), math.sin(a)
        ux, uy = -ay, ax
        pts = []
        for s, t in ((-h, -h), (length + h, -h), (length + h, 2 * h), (-h, 2 * h)):
            px = x + ax * s + ux * t
            py = y + ay * s + uy * t
            pts.append(((px / UNITS_PER_INCH - x0) * dpi, height_px - (py / UNITS_PER_INCH - y0) * dpi))
        polys.append("polygon " + " ".join("%.1f,%.1f" % p for p in pts))
    return polys


def bilevel(src, dst, crop=None, polys=(), width=None, height=None):
    cmd = ["convert", src, "-colorspace", "gray"]
    if crop:
        cmd += ["-crop", "%dx%d+%d+%d" % crop, "+repage", "-background", "white", "-extent", "%dx%d" % crop[:2]]
    cmd += ["-threshold", "50%"]
    if polys:
        cmd += ["-fill", "white", "-stroke", "white"]
        for p in polys:
            cmd += ["-draw", p]
    cmd += ["-type", "bilevel", dst]
    r = run(cmd)
    if r.returncode != 0:
        raise RuntimeError(r.stderr)


def differing(a, b):
    out = run(["convert", a, b, "-compose", "difference", "-composite", "-threshold", "50%",
               "-morphology", "Erode", "Square:1", "-format", "%[fx:mean]", "info:"]).stdout
    return float(out)


class Peer:
    def __init__(self, camdrive, lib, scratch):
        self.camdrive = camdrive
        self.lib = lib
        self.scratch = scratch
        self.offset = (0, 0)

    def ours(self, plot, stem):
        """Our picture at DPI, or lower when it would be too large."""
        picture, why = self.ours_at(plot, stem, DPI)
        if picture:
            w, h = picture[1][2], picture[1][3]
            if w * h * DPI * DPI > MAX_PIXELS:
                dpi = int(DPI * math.sqrt(MAX_PIXELS / (w * h * DPI * DPI)))
                picture, why = self.ours_at(plot, stem, dpi)
        return picture, why

    def ours_at(self, plot, stem, dpi):
        cam, bmp = stem + ".cam", stem + ".bmp"
        r = run([self.camdrive, "import", "--kind", "hpgl", "--pen-width", "0.004", plot, "--save", cam], timeout=300)
        if r.returncode < 0 or "ERROR: AddressSanitizer" in r.stderr or "runtime error" in r.stderr:
            raise RuntimeError("import crashed (%d): %s" % (r.returncode, r.stderr[-2000:]))
        if r.returncode != 0:
            return None, "import refused: " + r.stderr.strip()
        r = run([self.camdrive, "render", cam, "--mono", "--dpi", str(dpi), "--out", bmp], timeout=300)
        if r.returncode != 0:
            return None, "render: " + r.stderr.strip()
        m = re.search(r"^window (\S+) (\S+) (\S+) (\S+)", r.stdout, re.M)
        return (bmp, tuple(float(x) for x in m.groups()), dpi), ""

    def peer(self, plot, stem, window, dpi):
        png = stem + ".hp2xx.png"
        x0, y0, w, h = window
        r = run(["hp2xx", "-q", "-m", "png", "-n", "-d", str(dpi), "-p", "11111111", "-c", "11111111",
                 "-x", "%.4f" % (x0 * UNITS_PER_INCH), "-X", "%.4f" % ((x0 + w) * UNITS_PER_INCH),
                 "-y", "%.4f" % (y0 * UNITS_PER_INCH), "-Y", "%.4f" % ((y0 + h) * UNITS_PER_INCH),
                 "-w", "%.4f" % (w * 25.4), "-h", "%.4f" % (h * 25.4), "-f", png, plot], timeout=300)
        if r.returncode != 0 or not os.path.exists(png):
            return None
        return png

    def calibrate(self):
        """A 4 x 2 inch box: both pictures must show it at the same scale;
        the offset of hp2xx's picture is taken from it."""
        plot = os.path.join(self.scratch, "box.hp")
        with open(plot, "w") as f:
            f.write("IN;SP1;PU0,0;PD4064,0,4064,2032,0,2032,0,0;PU;")
        (bmp, window, dpi), why = self.ours(plot, os.path.join(self.scratch, "box"))
        assert bmp, why
        png = self.peer(plot, os.path.join(self.scratch, "box"), window, dpi)
        assert png, "hp2xx failed on the box"
        ox, oy, ow, oh = bbox(bmp)
        px, py, pw, ph = bbox(png)
        # Line centres: ours 1 px wide, hp2xx's pen about 3 px.
        if abs((ow - 1) - 4 * DPI) > 2 or abs((oh - 1) - 2 * DPI) > 2:
            raise RuntimeError("our box is %dx%d px, not 4x2 in at %d dpi" % (ow, oh, DPI))
        if abs((pw - ow) - (ph - oh)) > 1 or abs(pw - ow) > 4:
            raise RuntimeError("hp2xx's box is %dx%d px against our %dx%d" % (pw, ph, ow, oh))
        self.offset = (int(math.floor(px + pw / 2.0 - (ox + ow / 2.0))), int(math.floor(py + ph / 2.0 - (oy + oh / 2.0))))
        print("calibration: window %s, ours %dx%d+%d+%d, hp2xx %dx%d+%d+%d, offset %+d%+d"
              % (window, ow, oh, ox, oy, pw, ph, px, py, self.offset[0], self.offset[1]))

    def compare(self, plot, stem):
        ours, why = self.ours(plot, stem)
        if not ours:
            return None, why
        bmp, window, dpi = ours
        png = self.peer(plot, stem, window, dpi)
        if not png:
            return None, "hp2xx gave no picture"
        w, h = size(bmp)
        polys = mask_polygons(self.lib.labels(plot), window, h, dpi)
        a, b = stem + ".a.png", stem + ".b.png"
        bilevel(bmp, a, polys=polys)
        bilevel(png, b, crop=(w, h, max(0, self.offset[0]), max(0, self.offset[1])), polys=polys)
        return differing(a, b), "%d labels masked, %dx%d px at %d dpi" % (len(polys), w, h, dpi)


def main():
    camdrive, lunsplot, corpus = sys.argv[1:4]
    known = dict(a.split("=", 1) for a in sys.argv[4:])
    scratch = tempfile.mkdtemp(prefix="hpgl_peer_")
    os.environ["XDG_CONFIG_HOME"] = os.path.join(scratch, "config")
    os.makedirs(os.environ["XDG_CONFIG_HOME"])
    plots = []
    for pattern in ("*.hp", "*.hpg", "*.plt", "*.hp.gz", "*.hpg.gz", "*.plt.gz"):
        for f in sorted(glob.glob(os.path.join(corpus, pattern))):
            if f.endswith(".gz"):
                out = os.path.join(scratch, os.path.basename(f)[:-3])
                with gzip.open(f, "rb") as src, open(out, "wb") as dst:
                    dst.write(src.read())
                plots.append((os.path.basename(f), out))
            else:
                plots.append((os.path.basename(f), f))
    peer = Peer(os.path.realpath(camdrive), Library(os.path.realpath(lunsplot)), scratch)
    peer.calibrate()
    failed = []
    over = []
    for name, path in plots:
        stem = os.path.join(scratch, re.sub(r"[^A-Za-z0-9_.-]", "_", name))
        try:
            ratio, note = peer.compare(path, stem)
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            failed.append(name)
            print("%-22s FAILED %s" % (name, e))
            continue
        if ratio is None:
            print("%-22s        %s" % (name, note))
            if name not in known:
                failed.append(name)
            continue
        status = "ok" if ratio <= LIMIT else "over"
        print("%-22s %6.3f%% %-4s %s%s" % (name, ratio * 100, status, note,
                                             ("  (" + known[name] + ")") if name in known else ""))
        if ratio > LIMIT:
            over.append(name)
            if name not in known:
                failed.append(name)
    print("%d plots, %d over the limit, %d unexpected" % (len(plots), len(over), len(failed)))
    subprocess.run(["rm", "-rf", scratch])
    if failed:
        print("unexpected: " + " ".join(failed))
        return 1
    print("hpgl peer ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
