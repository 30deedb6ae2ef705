#!/usr/bin/python3
"""Compares what `camdrive import --dump` makes of the model-space
entities of drawings with ezdxf's reading of the same files, per layer:
the objects each converter makes (LINE, ARC, CIRCLE, POINT, SOLID, TRACE,
3DFACE, ELLIPSE, LWPOLYLINE, 2D and 3D POLYLINE, the line and arc paths of
HATCH, LEADER as an open path of its vertices, the entities of a
DIMENSION's block on the dimension's layer) and the copies of INSERTs
(ezdxf's multi_insert() and recursive virtual_entities(), six levels deep,
layer-0 entities on the layer of the INSERT above).  Flashes by position, shape and size (the size as the
aperture table keeps it, in whole 0.0001 in); paths by their vertices
(polyline vertices and arc ends, not the interpolated points) and bulges,
within 1e-6 in.  Every TEXT must have a text-group head with its
characters at its insertion or alignment point within 1e-6 in; the other
objects of text groups are not compared.  Entities of a kind the
comparison does not model count as differences.  A DWG given with its DXF
twin (DWG=DXF) is dumped too and must dump like the twin (1e-9 relative,
or the DXF's value rounded to six decimals; text-group points within one
micro-inch).  Prints one line per difference;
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
from ezdxf.math import Vec3

# camdrive writes its read report into the current folder: a scratch one.
SCRATCH = tempfile.mkdtemp(prefix="compare_import_")
FACTORS = [1.0, 0.03937, 0.3937, 0.001, 0.00003937, 0.000001]
TOL = 1e-6


def run(camdrive, path, opts, dump):
    args = [camdrive, "import"] + opts + (["--dump"] if dump else []) + [os.path.abspath(path)]
    out = subprocess.run(args, capture_output=True, check=True, timeout=300, cwd=SCRATCH).stdout
    return out.decode("latin-1").splitlines()


def dumped(camdrive, path, opts):
    """(layer, kind, points, text group, head characters) of every dumped object."""
    return [(layer, kind, pts, group, chars)
            for layer, kind, shape, sx, pts, group, chars in dumped_objects(camdrive, path, opts)]


ARC_STEP = 4 * 0.01745          # PrefGeneral/Arc 4 degrees, in radians
DEF_LINE = 0.005                # DXFIn/DefLine
BULGE_QUARTER, BULGE_HALF = 1.570795, 3.14159   # the polyline reader's constants
MAX_LEVEL = 6                   # nesting levels a block INSERT is expanded to


def aperture_size(d):
    """An aperture size as the table keeps it: whole 0.0001 in."""
    return int(d * 10000 + 0.1) / 10000.0


def extract(pts):
    """The vertices of a dumped path: plain points kept, each run of
    interpolated arc points reduced to the bulge on the point that starts
    it; points repeating the one before dropped."""
    out = []
    in_arc = False
    for p in pts:
        x, y = p[0], p[1]
        b = p[2] if len(p) > 2 else 0.0
        if b != 0.0:
            if not in_arc and out:
                out[-1][2] = b
            in_arc = True
            last_arc = [x, y, 0.0]
            continue
        if in_arc:
            in_arc = False
            if not out or math.dist(out[-1][:2], last_arc[:2]) > 1e-12:
                out.append(last_arc)
        if not out or math.dist(out[-1][:2], (x, y)) > 1e-12:
            out.append([x, y, 0.0])
    if in_arc and (not out or math.dist(out[-1][:2], last_arc[:2]) > 1e-12):
        out.append(last_arc)
    return out


def ours(objs):
    """Flashes (position, shape, size) and paths (vertices) by layer."""
    by_layer = {}
    for layer, kind, shape, sx, pts, group, _ in objs:
        if group:  # text groups are compared apart
            continue
        if len(pts) == 1:
            obj = ("F", shape, sx, [[pts[0][0], pts[0][1], 0.0]])
        else:
            obj = ("P", "", 0.0, extract(pts))
        by_layer.setdefault(layer, []).append(obj)
    return by_layer


def dumped_objects(camdrive, path, opts):
    names = {}
    for line in run(camdrive, path, opts, False):
        if line.startswith("layer "):
            head, rest = line.split(": ", 1)
            names[int(head.split()[1])] = rest.split("  objects")[0]
    objs = []
    for line in run(camdrive, path, opts, True):
        if line.startswith("text "):  # the characters of the head above
            objs[-1] = objs[-1][:6] + (line[5:],)
            continue
        parts = line.split()
        layer, kind, shape, sx = int(parts[0]), parts[1], parts[3], float(parts[4])
        pts = [[float(v) for v in p.split(",")] for p in parts[8:]]
        objs.append((names.get(layer, str(layer)).upper(), kind, shape, sx, pts, int(parts[6]), None))
    return objs


class Peer:
    """What the import makes of each entity, from ezdxf's reading, with the
    import's default conversions (FlashRound on, FillClosed, OutPoly and
    Frs off) and the drawing scale k (inches per drawing unit).  imported:
    the import kept objects (an import the extent check declines keeps
    none, and its dimensions and leaders are not expected)."""

    def __init__(self, k, imported=True):
        self.k = k
        self.imported = imported
        self.objs = {}
        self.unmodelled = {}

    def add(self, layer, obj):
        self.objs.setdefault(layer, []).append(obj)

    def flash(self, layer, x, y, shape, size):
        self.add(layer, ("F", shape, aperture_size(size), [[x * self.k, y * self.k, 0.0]]))

    def path(self, layer, pts, size=DEF_LINE):
        """pts: (x, y, bulge) in drawing units; repeated points dropped.  Two
        equal points are a flash of the path's aperture (Round of size)."""
        if len(pts) == 2 and math.dist(pts[0][:2], pts[1][:2]) * self.k * 1e6 <= 0.0002:
            self.flash(layer, pts[0][0], pts[0][1], "Round", size)
            return
        out = []
        for x, y, b in pts:
            if out and math.dist(out[-1][:2], (x * self.k, y * self.k)) <= 1e-12:
                out[-1][2] = b if b else out[-1][2]
                continue
            out.append([x * self.k, y * self.k, b])
        if out:
            out[-1][2] = 0.0
        self.add(layer, ("P", "", 0.0, out))

    def ring(self, layer, cx, cy, r):
        self.path(layer, [(cx + r, cy, 1.0), (cx - r, cy, 1.0), (cx + r, cy, 0.0)])

    def entity(self, e, layer, scale=1.0):
        """scale: the INSERTs' X scale above the entity, which the import
        applies to the apertures of the flashes it copies."""
        t = e.dxftype()
        sign = 1.0
        if t == "LINE":
            s, f = e.dxf.start, e.dxf.end
            if s.x == f.x and s.y == f.y:
                self.flash(layer, s.x, s.y, "Round", aperture_size(DEF_LINE) * scale)
            else:
                self.path(layer, [(s.x, s.y, 0.0), (f.x, f.y, 0.0)])
        elif t == "ARC":
            r = e.dxf.radius
            if r == 0 or e.dxf.start_angle == e.dxf.end_angle:
                return
            sweep = (math.radians(e.dxf.end_angle) - math.radians(e.dxf.start_angle)) % (2 * math.pi)
            s, f = e.start_point, e.end_point
            if e.dxf.extrusion.z < 0:
                sign = -sign
            if sweep == 0:
                c = Vec3(e.ocs().to_wcs(e.dxf.center))
                self.path(layer, [(s.x, s.y, sign), (2 * c.x - s.x, 2 * c.y - s.y, sign), (s.x, s.y, 0.0)])
                return
            if s.x == f.x and s.y == f.y:
                return
            b = math.tan(sweep / 4) * sign if sweep > ARC_STEP else 0.0
            self.path(layer, [(s.x, s.y, b), (f.x, f.y, 0.0)])
        elif t == "CIRCLE":
            c = Vec3(e.ocs().to_wcs(e.dxf.center))
            d = 2 * e.dxf.radius * self.k
            if d == 0:
                return
            if d >= 1.0:
                self.ring(layer, c.x, c.y, e.dxf.radius)
            else:
                self.flash(layer, c.x, c.y, "Round", d)
        elif t == "POINT":
            p = e.dxf.location
            self.flash(layer, p.x, p.y, "Round", aperture_size(DEF_LINE) * scale)
        elif t in ("SOLID", "TRACE", "3DFACE"):
            v = [e.dxf.get(n, e.dxf.vtx2) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
            if t != "3DFACE":
                v = [Vec3(e.ocs().to_wcs(p)) for p in v]
            pts = [v[0]] + [v[i] for i in (1, 2, 3) if (v[i].x, v[i].y) != (v[i - 1].x, v[i - 1].y)] + [v[0]]
            if len(pts) > 3:
                self.path(layer, [(p.x, p.y, 0.0) for p in pts])
        elif t == "ELLIPSE":
            self.ellipse(e, layer)
        elif t == "LWPOLYLINE":
            ocs = e.ocs()
            flip_here = e.dxf.extrusion.z < 0
            vs = []
            for x, y, sw, ew, b in e.get_points("xyseb"):
                p = Vec3(ocs.to_wcs(Vec3(x, y, e.dxf.elevation)))
                vs.append((p.x, p.y, -b if flip_here else b))
            widths = list(e.get_points("se"))
            w0 = e.dxf.const_width if all(s == 0 and w == 0 for s, w in widths) else widths[0][0]
            self.polyline(layer, vs, e.closed, w0)
        elif t == "POLYLINE":
            # Meshes are read like polylines: their vertices in order (the
            # face records of a polyface mesh carry no point).
            ocs = e.ocs() if e.is_2d_polyline else None
            vs = []
            for v in e.vertices:
                if v.dxf.flags & 16 or (v.dxf.flags & 128 and not v.dxf.flags & 64):
                    continue
                p = Vec3(ocs.to_wcs(v.dxf.location)) if ocs else Vec3(v.dxf.location)
                b = v.dxf.bulge if e.is_2d_polyline else 0.0
                vs.append((p.x, p.y, -b if (ocs and e.dxf.extrusion.z < 0) else b))
            self.polyline(layer, vs, e.is_closed, e.dxf.default_start_width)
        elif t == "HATCH":
            self.hatch(e, layer)
        elif t == "LEADER":
            if self.imported and len(e.vertices) >= 2:
                self.path(layer, [(Vec3(v).x, Vec3(v).y, 0.0) for v in e.vertices])
        elif t == "DIMENSION":
            if self.imported:
                self.dimension(e, layer, scale)
        elif t in ("TEXT", "MTEXT", "ATTDEF", "ATTRIB", "VIEWPORT", "SPLINE", "REGION",
                   "3DSOLID", "BODY", "RAY", "XLINE", "MLINE", "IMAGE", "TOLERANCE", "SHAPE", "INSERT", "SEQEND",
                   "VERTEX", "WIPEOUT", "OLE2FRAME", "MESH", "LIGHT", "MULTILEADER", "ARC_DIMENSION",
                   "ACAD_PROXY_ENTITY", "ACAD_TABLE"):
            pass
        else:
            self.unmodelled[(layer, t)] = self.unmodelled.get((layer, t), 0) + 1

    def dimension(self, e, layer, scale):
        """The entities of a DIMENSION's block, on the dimension's layer."""
        doc = e.doc
        if not e.dxf.hasattr("geometry") or doc is None or e.dxf.geometry not in doc.blocks:
            return
        for b in doc.blocks[e.dxf.geometry]:
            self.entity(b, layer, scale)

    def polyline(self, layer, vs, closed, w0):
        """The reader of the import: repeated points replace the vertex
        before, small bulges are straight, an open last bulge is ignored."""
        if not vs:
            return
        if closed and len(vs) == 2 and abs(vs[0][2]) == 1.0 and vs[1][2] == vs[0][2]:
            (x1, y1, _), (x2, y2, _) = vs
            r = math.hypot(x1 - x2, y1 - y2) / 2
            cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
            w = w0 * self.k
            do, di = 2 * r * self.k + w, 2 * r * self.k - w
            if di == do:
                di = 0.0
            if do > 1.0:
                self.ring(layer, cx, cy, r)
            elif di <= 0.001:
                self.flash(layer, cx, cy, "Round", do)
            else:
                self.flash(layer, cx, cy, "Donut", do)
            return
        kept = []
        for x, y, b in vs:
            if kept and kept[-1][0] == x and kept[-1][1] == y:
                kept.pop()
            kept.append([x, y, b])
        last_input = len(kept) - 1
        entries = len(kept) + (1 if closed else 0)  # the buffer entries the reader fills
        for i, v in enumerate(kept):
            x, y, b = v
            if abs(b) <= 0.00001 or (i == last_input and not closed):
                v[2] = 0.0
                continue
            q = kept[i + 1] if i + 1 < len(kept) else kept[0]
            h = math.hypot(q[0] - x, q[1] - y) * 0.5
            if h == 0:
                v[2] = 0.0
                continue
            s = b * h
            kk = (h / b - s) / 2
            alpha = math.atan2(abs(kk), h)
            if abs(b) > 1:
                alpha = BULGE_QUARTER - alpha
            big = BULGE_HALF if abs(b) > 1 else BULGE_QUARTER
            n = int(abs(2 * (big - alpha) / ARC_STEP))
            if n == 0:
                v[2] = 0.0
            else:
                entries += min(n, max(0, 15990 - entries)) + 1
        pts = [tuple(v) for v in kept]
        if closed and (pts[-1][0], pts[-1][1]) != (pts[0][0], pts[0][1]) or closed and pts[-1][2] != 0.0:
            pts.append((pts[0][0], pts[0][1], 0.0))
        if entries > 15998:
            return  # refused: "A Boundary Exceeds 16,000 Sides - Skipped"
        self.path(layer, pts, w0 * self.k if w0 > 0 else DEF_LINE)

    def ellipse(self, e, layer):
        t0, t1 = e.dxf.start_param, e.dxf.end_param
        sweep = (t1 - t0) % (2 * math.pi)
        if sweep <= 1e-12 and t1 != t0:
            sweep = 2 * math.pi
        if sweep <= 0:
            return
        n = int(math.floor(sweep / 0.05))
        c, a, q = e.dxf.center, e.dxf.major_axis, e.dxf.ratio
        rr, phi = math.hypot(a.x, a.y), math.atan2(a.y, a.x)
        pts = []
        for t in [t0 + 0.05 * i for i in range(n)] + [t0 + sweep]:
            x, y = rr * math.cos(t), rr * math.sin(t) * q
            pts.append((c.x + x * math.cos(phi) - y * math.sin(phi), c.y + x * math.sin(phi) + y * math.cos(phi), 0.0))
        self.path(layer, pts)

    def hatch(self, e, layer):
        for path in e.paths:
            if not hasattr(path, "edges"):
                continue  # a polyline path makes nothing
            pts = []
            for i, edge in enumerate(path.edges):
                if edge.EDGE_TYPE == "LineEdge":
                    if i == 0:
                        pts.append([edge.start[0], edge.start[1], 0.0])
                    pts.append([edge.end[0], edge.end[1], 0.0])
                elif edge.EDGE_TYPE == "ArcEdge" and pts:
                    a0, a1 = math.radians(edge.start_angle), math.radians(edge.end_angle)
                    w = ((a1 - a0) if edge.ccw else (a0 - a1)) % (2 * math.pi)
                    if w == 0 and a1 != a0:
                        w = 2 * math.pi
                    cx, cy = edge.center[0], edge.center[1]
                    sx, sy = pts[-1][0], pts[-1][1]
                    a = math.atan2(sy - cy, sx - cx)
                    a = a + w if edge.ccw else a - w
                    pts[-1][2] = math.tan(w / 4) * (1 if edge.ccw else -1) if w > ARC_STEP else 0.0
                    pts.append([cx + edge.radius * math.cos(a), cy + edge.radius * math.sin(a), 0.0])
            if not pts:
                continue
            if (pts[-1][0], pts[-1][1]) != (pts[0][0], pts[0][1]):
                pts.append([pts[0][0], pts[0][1], 0.0])
            self.path(layer, [tuple(p) for p in pts])

    def insert(self, e, layer, level, known, scale=1.0):
        """The copies of an INSERT: every cell of its array, nested blocks
        to six levels, entities of layer "0" on the layer of the INSERT
        that places them."""
        cells = list(e.multi_insert()) if e.mcount > 1 else [e]
        scale *= abs(e.dxf.xscale)
        for cell in cells:
            for v in cell.virtual_entities():
                lay = v.dxf.layer.upper()
                here = layer if lay == "0" else lay
                if here not in known:
                    continue
                if v.dxftype() == "INSERT":
                    if level < MAX_LEVEL:
                        self.insert(v, here, level + 1, known, scale)
                    continue
                self.entity(v, here, scale)


def text_points(doc, k):
    """Where each model-space TEXT puts its head (the alignment point when it
    is justified: centre, right, middle or top; else the insertion point) and
    the characters the head holds."""
    pts = {}
    for e in doc.modelspace():
        if e.dxftype() != "TEXT" or not e.dxf.text:
            continue
        h, v = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
        code = 3 * (1 if v == 2 else 2 if v == 3 else 0) + (h if h in (0, 1, 2) else 0)
        p = e.dxf.align_point if code and e.dxf.hasattr("align_point") else e.dxf.insert
        # The head holds the characters from the space on (controls dropped).
        chars = "".join(c for c in e.dxf.text if ord(c) >= 32)
        pts.setdefault(e.dxf.layer.upper(), []).append(((p.x * k, p.y * k), chars))
    return pts


def peer_objects(doc, k, imported):
    peer = Peer(k, imported)
    known = {layer.dxf.name.upper() for layer in doc.layers}
    for e in doc.modelspace():
        if not e.dxf.is_supported("layer"):
            continue  # no graphic entity the import reads (ACAD_TABLE)
        layer = e.dxf.layer.upper()
        if layer not in known:
            continue  # the import takes only the layers of the layer table
        if e.dxftype() == "INSERT":
            peer.insert(e, layer, 1, known)
        else:
            peer.entity(e, layer)
    return peer


def match(mine, theirs):
    """Pairs each peer object with an equal one of ours (kind, vertex
    count, first point within the tolerance); the unpaired of both sides."""
    import bisect
    buckets = {}
    for o in mine:
        buckets.setdefault((o[0], len(o[3])), []).append(o)
    for v in buckets.values():
        v.sort(key=lambda o: o[3][0][0])
    used = {k: [False] * len(v) for k, v in buckets.items()}
    keys = {k: [o[3][0][0] for o in v] for k, v in buckets.items()}
    missing = []
    for o in theirs:
        k = (o[0], len(o[3]))
        v = buckets.get(k, [])
        i = bisect.bisect_left(keys.get(k, []), o[3][0][0] - 2 * TOL)
        found = False
        while i < len(v) and v[i][3][0][0] <= o[3][0][0] + 2 * TOL:
            if not used[k][i] and same(v[i], o):
                used[k][i] = found = True
                break
            i += 1
        if not found:
            missing.append(o)
    extra = [o for k, v in buckets.items() for i, o in enumerate(v) if not used[k][i]]
    return extra, missing


def same(a, b):
    if a[0] != b[0] or len(a[3]) != len(b[3]):
        return False
    if a[0] == "F" and (a[1] != b[1] or abs(a[2] - b[2]) > 1e-6):
        return False
    return all(near(p, q) and abs(p[2] - q[2]) <= 1e-6 for p, q in zip(a[3], b[3]))


def near(p, q, tol=TOL):
    return abs(p[0] - q[0]) <= tol and abs(p[1] - q[1]) <= tol


def compare(camdrive, path, opts, k, report):
    objs = dumped_objects(camdrive, path, opts)
    mine = ours(objs)
    doc = ezdxf.readfile(path)
    peer = peer_objects(doc, k, bool(objs))
    bad = 0
    heads = {}
    for layer, kind, shape, sx, pts, group, chars in objs:
        if group == 1:
            heads.setdefault(layer, []).append((pts[0][:2], chars))
    texts = text_points(doc, k) if objs else {}
    for layer in sorted(texts):
        for p, chars in texts[layer]:
            if not any(near(p, q) and chars == c for q, c in heads.get(layer, [])):
                report(f"{path}: layer {layer}: no text head {chars!r} at {p}")
                bad += 1
    for layer in sorted(set(mine) | set(peer.objs)):
        a, b = mine.get(layer, []), peer.objs.get(layer, [])
        counts = lambda objs: {kind: sum(1 for o in objs if o[0] == kind) for kind in ("F", "P")}
        if len(a) != len(b):
            report(f"{path}: layer {layer}: {counts(a)} objects, ezdxf {counts(b)}")
            bad += 1
            continue
        extra, missing = match(a, b)
        for x in extra:
            report(f"{path}: layer {layer}: ours {x[0]} {x[1]} {x[2]} {x[3][:4]} not in ezdxf's reading")
            bad += 1
        for y in missing:
            report(f"{path}: layer {layer}: ezdxf {y[0]} {y[1]} {y[2]} {y[3][:4]} not in ours")
            bad += 1
    for (layer, t), n in sorted(peer.unmodelled.items()):
        report(f"{path}: layer {layer}: {n} {t} the comparison does not model")
        bad += 1
    total = sum(len(v) for v in peer.objs.values())
    print(f"{path}: {total} objects, {sum(len(v) for v in texts.values())} text heads compared, {bad} differences")
    return bad


def close_rel(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


# DWGs that do not dump like their DXF twin, with the cause; the list only
# shrinks: an entry whose twins come to dump alike fails.
KNOWN_TWIN_DIFFERENCES = {
    # The DWG reader hands two model-space INSERTs of the block
    # CIRKLO_PUNKTOJ (and some MTEXT) on as entities of no known type, so
    # their copies (lines, arcs and text-group objects, 89 in all) are missing.
    "example_r13.dwg": "1735 objects, twin 1824",
    "example_r14.dwg": "426 objects, twin 515",
}


def twins(camdrive, dwg, dxf, opts, k, report):
    a, b = dumped(camdrive, dwg, opts), dumped(camdrive, dxf, opts)
    found = []
    if len(a) != len(b):
        found.append(f"{len(a)} objects, twin {len(b)}")
    else:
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
                found.append(f"object {i}")
    known = next((v for k, v in KNOWN_TWIN_DIFFERENCES.items() if dwg.endswith("/" + k)), None)
    bad = 0
    for f in found:
        if f == known:
            print(f"{dwg}: known difference from twin {dxf}: {f}")
        else:
            report(f"{dwg}: {f} differs from twin {dxf}")
            bad += 1
    if known is not None and known not in found:
        report(f"{dwg}: the known difference '{known}' no longer occurs: take it off the list")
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
