#!/usr/bin/python3
"""Writes an R2000 drawing with one or more entities of every kind the
reader keeps (hatch paths of every edge kind, multilines, leaders,
tolerances, viewports, images, splines, dimensions, polylines, blocks with
attributes), as ASCII DXF and as binary DXF.

usage: write_all_kinds.py ASCII_PATH BINARY_PATH
"""
import sys

import ezdxf


def build():
    doc = ezdxf.new("R2000")
    doc.layers.add("PARTS", color=3)
    msp = doc.modelspace()
    blk = doc.blocks.new("TAG")
    blk.add_line((0, 0), (1, 0))
    blk.add_attdef("NAME", (0, 0.5), dxfattribs={"height": 0.2})
    ins = msp.add_blockref("TAG", (5, 5), dxfattribs={"layer": "PARTS"})
    ins.add_attrib("NAME", "U1", (5, 5.5))
    msp.add_line((0, 0, 0), (3, 4, 0))
    msp.add_arc((1, 1), 2, 0, 90)
    msp.add_circle((2, 2), 1.5)
    msp.add_lwpolyline([(0, 0, 0.5, 0.5, 0.25), (4, 0), (4, 3, 0, 0, -1)], format="xyseb", close=True)
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_spline(fit_points=[(0, 0), (1, 2), (3, 1), (4, 4)])
    msp.add_spline_control_frame(fit_points=[(0, 0), (2, 1), (4, 0), (6, 2)])
    msp.add_mtext("two\\Plines", dxfattribs={"insert": (1, 9), "char_height": 0.3})
    msp.add_text("label", dxfattribs={"insert": (0, 8)})
    msp.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5)
    msp.add_linear_dim(base=(0, 2), p1=(0, 0), p2=(3, 0)).render()
    msp.add_leader([(0, 0), (2, 2), (4, 2)])
    msp.new_entity("TOLERANCE", dxfattribs={"insert": (6, 6), "content": "{\\Fgdt;j}%%v0.1"})
    msp.add_mline([(0, 0), (5, 0), (5, 5)], dxfattribs={"scale_factor": 2.0})
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0, 0.5), (4, 0, 0), (4, 4, 0), (0, 4, 0)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((10, 0), (14, 0))
    edges.add_arc((14, 2), 2, -90, 90)
    edges.add_ellipse((12, 4), (2, 0), 0.5, 0, 180)
    edges.add_spline(control_points=[(10, 4), (9, 3), (9, 1), (10, 0)], degree=3,
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
    hatch.set_pattern_fill("ANSI31", scale=2.0)
    hatch.set_seed_points([(1, 1), (11, 1)])
    image_def = doc.add_image_def("picture.png", size_in_pixel=(640, 480))
    msp.add_image(image_def, insert=(20, 0), size_in_units=(6.4, 4.8))
    doc.layout("Layout1").add_viewport(center=(5, 5), size=(8, 6), view_center_point=(2, 2), view_height=10)
    return doc


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    doc = build()
    doc.saveas(sys.argv[1])
    doc.saveas(sys.argv[2], fmt="bin")
    return 0


if __name__ == "__main__":
    sys.exit(main())
