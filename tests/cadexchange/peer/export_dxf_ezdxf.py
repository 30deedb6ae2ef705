#!/usr/bin/python3
"""Every RS-274-X file of the corpus (gerbv test/inputs and example/,
tracespace gerbers/) through `camdrive export-dxf` in modes 0, 1 and 2.
Each DXF file must read through our own drawing reader (`camdrive
drawing-dump`) and through ezdxf.readfile with an audit that finds no
error; the fixes ezdxf's audit makes are listed.  Per layer the INSERT,
POLYLINE and VERTEX counts must match the objects of the document as
`camdrive arc-flags` lists them:

  - a flash is one INSERT;
  - a filled or clear polygon is one polyline in every mode;
  - a path is one polyline in modes 0 and 1, its vertices less those
    inside arcs (an arc is the run of vertices that carry its bulge: its
    first and last are written);
  - in mode 2 a path is one two-vertex polyline per segment, an INSERT at
    each segment's start and one at its last vertex;
  - an object of a step-and-repeat block counts once per cell of the block.

Files with apertures the document does not define are refused by the
export and listed.  Prints one line per difference; exits 1 when there is
any.

usage: export_dxf_ezdxf.py CAMDRIVE CORPUS_ROOT
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict

import ezdxf

FOLDERS = ["gerbv/test/inputs", "gerbv/example", "tracespace/gerbers"]
SCRATCH = tempfile.mkdtemp(prefix="export_dxf_")
WORKERS = 4


def is_rs274x(path):
    with open(path, "rb") as f:
        for i, line in enumerate(f):
            if i >= 100:
                return False
            if line[:127].startswith(b"%FS"):
                return True
    return False


def samples(root):
    out = []
    for sub in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, sub)):
            for name in files:
                path = os.path.join(dirpath, name)
                if is_rs274x(path):
                    out.append(path)
    return sorted(out)


def layer_name(path):
    """The layer name the export writes: the file name without its
    extension (a leading dot does not start one)."""
    name = os.path.basename(path)
    dot = name.rfind(".")
    return name[:dot] if dot > 0 else name


def document(camdrive, path, scratch):
    """(kind, group role, arc flags, copies) of every object, from
    `camdrive arc-flags`: flags is "-" for a flash, else one digit per
    vertex; an object of a step-and-repeat block is written once per cell
    of its definition ("index,columns,rows,dx,dy"; none when it does not
    read)."""
    out = subprocess.run([camdrive, "arc-flags", path], capture_output=True, timeout=600,
                         cwd=scratch).stdout.decode("latin-1")
    cells = {}
    objs = []
    for line in out.splitlines():
        f = line.split()
        if len(f) >= 2 and f[0] == "step-repeat":
            v = (f[2] if len(f) > 2 else "").split(",")
            try:
                int(v[0]), float(v[3]), float(v[4])
                cells[int(f[1])] = max(0, int(v[1])) * max(0, int(v[2]))
            except (IndexError, ValueError):
                cells[int(f[1])] = 0
        elif len(f) == 5:
            sr = int(f[3])
            objs.append((int(f[1]), int(f[2]), f[4], 1 if sr == 0 else cells.get(sr, 0)))
    return objs


def written_vertices(flags):
    """Vertices a path is written with: a vertex with arc flag 1 starts an
    arc that ends at the next vertex with flag 2 (or the last vertex); of
    the arc only its start and its end are written."""
    n = len(flags)
    count = 0
    k = 0
    while k < n:
        if flags[k] == "1" and k + 1 < n:
            e = k + 1
            while e < n - 1 and flags[e] != "2":
                e += 1
            count += 2
            k = e + 1
        else:
            count += 1
            k += 1
    return count


POLYGON, VOID = 0, 11


def expected(objs, mode):
    c = Counter()
    for kind, group, flags, copies in objs:
        if flags == "-":
            c["INSERT"] += copies
            continue
        if group == 1:  # a text head: its glyphs are the objects that follow
            continue
        w = written_vertices(flags)
        if kind in (POLYGON, VOID) or mode != 2:
            c["POLYLINE"] += copies
            c["VERTEX"] += w * copies
        else:
            c["POLYLINE"] += (w - 1) * copies
            c["VERTEX"] += 2 * (w - 1) * copies
            c["INSERT"] += w * copies
    return c


def check(camdrive, root, path):
    """The three exports of one file: (difference lines, refused, fixes)."""
    rel = os.path.relpath(path, root)
    scratch = tempfile.mkdtemp(prefix="export_dxf_", dir=SCRATCH)
    out = os.path.join(scratch, "out.dxf")
    lines, fixes = [], []
    objs = document(camdrive, path, scratch)
    for mode in (0, 1, 2):
        if os.path.exists(out):
            os.remove(out)
        r = subprocess.run([camdrive, "export-dxf", path, "--out", out, "--trace", str(mode)],
                           capture_output=True, timeout=600, cwd=scratch)
        if r.returncode != 0:
            if b"undefined apertures" in r.stderr:
                if os.path.exists(out):
                    lines.append("%s: refused, yet a file was written" % rel)
                shutil.rmtree(scratch, ignore_errors=True)
                return lines, True, fixes
            lines.append("%s mode %d: export failed: %s" % (rel, mode, r.stderr.decode("latin-1").strip()))
            continue
        d = subprocess.run([camdrive, "drawing-dump", out], capture_output=True, timeout=600, cwd=scratch)
        if d.returncode != 0:
            lines.append("%s mode %d: our reader refuses it: %s" % (rel, mode, d.stderr.decode("latin-1").strip()))
        try:
            dxf = ezdxf.readfile(out)
        except Exception as e:  # noqa: BLE001 - any refusal is a difference
            lines.append("%s mode %d: ezdxf cannot read it: %s" % (rel, mode, e))
            continue
        auditor = dxf.audit()
        for e in auditor.errors:
            lines.append("%s mode %d: audit error %s" % (rel, mode, e.message))
        for fx in auditor.fixes:
            fixes.append((re.sub(r"#[0-9A-F]+", "#", fx.message), "%s mode %d" % (rel, mode)))
        got = defaultdict(Counter)
        for e in dxf.modelspace():
            t = e.dxftype()
            if t == "POLYLINE":
                got[e.dxf.layer]["POLYLINE"] += 1
                got[e.dxf.layer]["VERTEX"] += len(e.vertices)
            else:
                got[e.dxf.layer][t] += 1
        want = expected(objs, mode)
        name = layer_name(path)
        layers = {k for k, v in got.items() if sum(v.values())}
        if want and layers != {name}:
            lines.append("%s mode %d: entities on layers %s, not %s" % (rel, mode, sorted(layers), name))
        if +got[name] != +want:
            lines.append("%s mode %d: %s in the file, %s in the document" % (rel, mode, dict(got[name]), dict(want)))
    shutil.rmtree(scratch, ignore_errors=True)
    return lines, False, fixes


def main():
    camdrive, root = sys.argv[1], sys.argv[2]
    files = samples(root)
    if not files:
        print("no corpus Gerber files under", root)
        return 1
    differences = 0
    refused = []
    fixes = defaultdict(list)
    with concurrent.futures.ProcessPoolExecutor(max_workers=WORKERS) as pool:
        jobs = [pool.submit(check, camdrive, root, path) for path in files]
        for path, job in zip(files, jobs):
            lines, was_refused, file_fixes = job.result()
            for line in lines:
                print(line, flush=True)
            differences += len(lines)
            if was_refused:
                refused.append(os.path.relpath(path, root))
            for message, where in file_fixes:
                fixes[message].append(where)
    shutil.rmtree(SCRATCH, ignore_errors=True)
    print("files %d, refused %d" % (len(files), len(refused)))
    for rel in refused:
        print("refused (undefined apertures): %s" % rel)
    for message, where in sorted(fixes.items()):
        print("audit fix, %d times: %s (e.g. %s)" % (len(where), message, where[0]))
    if differences:
        print("%d differences" % differences)
        return 1
    print("dxf export peer ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
