#!/usr/bin/python3
"""Writes a drawing of what the block and polyline converters must follow:
MINSERT arrays (turned and plain), blocks nested seven deep, scaled and
mirrored INSERTs, blocks with base points, layer-0 entities inherited by
the INSERT's layer, wide and bulged LWPOLYLINEs and POLYLINEs, circles,
points, solids, ellipses and a solid hatch with an island.

usage: write_block_drawing.py OUT.dxf
"""
import math
import sys

import ezdxf


def main(out):
    doc = ezdxf.new("R2000")
    for name in ("PADS", "TRACKS", "NEST", "SHAPES"):
        doc.layers.add(name)
    msp = doc.modelspace()

    cell = doc.blocks.new("CELL", base_point=(0.5, 0.25))
    cell.add_line((0, 0), (0.4, 0))
    cell.add_circle((0.2, 0.1), 0.02)
    cell.add_arc((0.2, 0.2), 0.05, 0, 120)
    cell.add_lwpolyline([(0, 0.3, 0, 0, 0.5), (0.3, 0.3, 0, 0, 0), (0.3, 0.4)], format="xyseb")
    cell.add_point((0.1, 0.1), dxfattribs={"layer": "PADS"})

    for level in range(1, 8):
        blk = doc.blocks.new(f"LEVEL{level}", base_point=(0.01 * level, 0))
        blk.add_line((0, 0.1 * level), (0.5, 0.1 * level))
        blk.add_arc((0.6, 0.1 * level), 0.03, 90, 270)
        if level < 7:
            blk.add_blockref(f"LEVEL{level + 1}", (0.02, 0.0), dxfattribs={"layer": "0" if level % 2 else "NEST"})

    # Arrays: plain, turned a quarter and at 45 degrees (not turned).
    msp.add_blockref("CELL", (1, 1), dxfattribs={"layer": "PADS", "column_count": 4, "row_count": 3,
                                                 "column_spacing": 0.6, "row_spacing": 0.5})
    msp.add_blockref("CELL", (6, 1), dxfattribs={"layer": "PADS", "column_count": 3, "row_count": 2,
                                                 "column_spacing": 0.6, "row_spacing": 0.5, "rotation": 90})
    msp.add_blockref("CELL", (10, 1), dxfattribs={"layer": "PADS", "rotation": 45})
    msp.add_blockref("CELL", (12, 1), dxfattribs={"layer": "PADS", "xscale": 2, "yscale": 2})
    msp.add_blockref("CELL", (15, 1), dxfattribs={"layer": "PADS", "xscale": -1, "yscale": 1})
    msp.add_blockref("CELL", (17, 1), dxfattribs={"layer": "PADS", "rotation": 30, "xscale": 1.5, "yscale": 1.5})
    msp.add_blockref("LEVEL1", (1, 5), dxfattribs={"layer": "NEST"})
    msp.add_blockref("LEVEL1", (4, 5), dxfattribs={"layer": "TRACKS", "rotation": 180})

    # Wide and bulged polylines.
    msp.add_lwpolyline([(1, 8, 0.02, 0.02, 0), (2, 8, 0.02, 0.02, 0.4), (2.5, 8.6, 0.02, 0.02, 0), (3, 9)],
                       format="xyseb", dxfattribs={"layer": "TRACKS"})
    msp.add_lwpolyline([(4, 8, 0, 0, -0.7), (5, 8, 0, 0, 0), (5, 9, 0, 0, 2.0), (4, 9)], format="xyseb",
                       close=True, dxfattribs={"layer": "TRACKS", "const_width": 0.01})
    msp.add_lwpolyline([(6, 8, 0, 0, 1), (6.2, 8, 0, 0, 1)], format="xyseb", close=True,
                       dxfattribs={"layer": "PADS"})
    msp.add_lwpolyline([(7, 8, 0, 0, 1), (7.3, 8, 0, 0, 1)], format="xyseb", close=True,
                       dxfattribs={"layer": "PADS", "const_width": 0.05})
    p = msp.add_polyline2d([(8, 8), (9, 8), (9, 9)], dxfattribs={"layer": "TRACKS"})
    p.vertices[1].dxf.bulge = 0.3
    msp.add_polyline2d([(10, 8), (10, 8), (11, 8.5)], dxfattribs={"layer": "TRACKS"})

    # Circles, points, solids, ellipses.
    msp.add_circle((1, 11), 0.2, dxfattribs={"layer": "SHAPES"})
    msp.add_circle((3, 11), 0.6, dxfattribs={"layer": "SHAPES"})
    msp.add_point((5, 11), dxfattribs={"layer": "SHAPES"})
    msp.add_solid([(6, 11), (6.8, 11), (6, 11.4), (6.8, 11.4)], dxfattribs={"layer": "SHAPES"})
    msp.add_trace([(7, 11), (7.5, 11), (7, 11.5), (7, 11.5)], dxfattribs={"layer": "SHAPES"})
    msp.add_3dface([(8, 11), (8.8, 11), (8.8, 11.4), (8, 11.4)], dxfattribs={"layer": "SHAPES"})
    msp.add_ellipse((10, 11), (0.5, 0.2), 0.4, 0, 2 * math.pi, dxfattribs={"layer": "SHAPES"})
    msp.add_ellipse((12, 11), (0.5, 0), 0.5, 0, math.pi, dxfattribs={"layer": "SHAPES"})

    # A solid hatch with an island (compared as boundaries).
    h = msp.add_hatch(color=1, dxfattribs={"layer": "SHAPES"})
    h.paths.add_edge_path().add_line((14, 10), (16, 10))
    edges = h.paths.paths[0]
    edges.add_line((16, 10), (16, 12))
    edges.add_line((16, 12), (14, 12))
    edges.add_line((14, 12), (14, 10))
    island = h.paths.add_edge_path()
    island.add_line((14.5, 10.5), (15.5, 10.5))
    island.add_arc((15.5, 11), 0.5, -90, 90, ccw=True)
    island.add_line((15.5, 11.5), (14.5, 11.5))
    island.add_line((14.5, 11.5), (14.5, 10.5))
    doc.saveas(out)


if __name__ == "__main__":
    main(sys.argv[1])
