#!/usr/bin/env python3
"""Checks that the drill hits of a `camdrive import --dump` listing land on
the copper of the board: each hit within 1 mil of a flash centre or a track
vertex of the copper layers' listings, for at least MIN_SHARE of the hits
(the rest may sit in poured areas), and every hit inside the extent of the
board outline's listing.
  holes_on_pads.py DRILL-DUMP OUTLINE-DUMP COPPER-DUMP... """
import sys

MIN_SHARE = 0.95
TOLERANCE = 0.001  # inch


def points(path):
    out = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) < 9 or not fields[0].isdigit():
                continue
            for p in fields[8:]:
                xy = p.split(',')
                out.append((float(xy[0]), float(xy[1])))
    return out


def main():
    holes = points(sys.argv[1])
    outline = points(sys.argv[2])
    copper = [p for f in sys.argv[3:] for p in points(f)]
    if not holes or not outline or not copper:
        print("an empty listing")
        return 1
    x0 = min(p[0] for p in outline)
    x1 = max(p[0] for p in outline)
    y0 = min(p[1] for p in outline)
    y1 = max(p[1] for p in outline)
    outside = [h for h in holes if not (x0 <= h[0] <= x1 and y0 <= h[1] <= y1)]
    on = [h for h in holes
          if any(abs(h[0] - p[0]) <= TOLERANCE and abs(h[1] - p[1]) <= TOLERANCE for p in copper)]
    print(f"{len(holes)} holes, {len(on)} on copper, {len(outside)} outside the board")
    if outside:
        print("outside:", outside[:5])
        return 1
    if len(on) < MIN_SHARE * len(holes):
        return 1
    print("holes on pads")
    return 0


if __name__ == "__main__":
    sys.exit(main())
