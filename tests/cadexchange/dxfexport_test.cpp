// The DXF export: every aperture block in each mode, the entities of
// flashes, tracks with arcs, polygons and texts, the header and tables of
// inch and millimetre documents, the D-code filter, the Export DXF
// dialog and the command, step-and-repeat copies, a cancelled and a
// failed write.  The expected texts are written out from the file format
// the export promises; files are compared byte for byte with CR LF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadexchange/dxfexport.h"
#include "cadexchange/fontfaces.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "tests/cadexchange/dxfexport_fixture.h"

namespace vorplex {
namespace {

using dxfexporttest::Count;

// One aperture: shape, X and Y (ten-thousandths of an inch), custom
// definition; the block body in mode 0 and in the filled modes.
struct BlockCase {
  // Copied into the slot's shape text as it stands. The same name can occur in several rows with
  // other sizes, since the sizes decide what some shapes turn into: an Oblong of 500 by 500
  // becomes a plain circle.
  const char* shape;
  // With the factor 0.001 a size of 100 becomes 0.01 inch, so the Round row expects a radius of
  // 0.005. A Y of 0 is a case of its own: the Donut of 600 by 0 has no hole and gives the same
  // text as the one of 600 by 600.
  int x, y;
  const char* definition;
  // Expected for mode 0. Curves are given by bulges, the tangent of a quarter of the arc's angle:
  // 1.0 is a half circle, and 0.414200 a quarter circle at a RoundRect corner. The Octagon of 400
  // by 600 cuts its corners at 0.020 times 0.4142, which is 0.008284, and leaves 0.030 - 0.011716
  // = 0.018284 on the long side.
  const char* outline;
  // Expected for modes 1 and 2, where area comes from wide polylines. A Round of radius 0.005 is a
  // circle of radius 0.0025 drawn 0.005 wide, which covers everything from the centre to the edge.
  // The Donut of 600 by 300 runs from 0.015 to 0.030, so its line is 0.015 wide at the middle
  // radius 0.0225. Diamond, Octagon, RoundRect and Custom have the same text as their outline.
  const char* filled;
};

const BlockCase kBlocks[] = {
      {"Round", 100, 100, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.005000",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.005000\n 41\n0.005000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.002500\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.002500\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Undefined", 200, 0, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.010000",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.010000\n 41\n0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.005000\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.005000\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Square", 500, 500, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n-0.025000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n-0.025000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n0.025000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n0.025000"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.050000\n 41\n0.050000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n0.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Rect", 500, 200, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n-0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n-0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n0.010000"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.020000\n 41\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n0.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Donut", 600, 600, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.030000",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.030000\n 41\n0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.015000\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.015000\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Donut", 600, 0, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.030000",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.030000\n 41\n0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.015000\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.015000\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Donut", 600, 300, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.030000"
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.015000",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.015000\n 41\n0.015000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.022500\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.022500\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Oblong", 800, 400, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.020000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n-0.020000\n 42\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n-0.020000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.020000\n 42\n0.0"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.040000\n 41\n0.040000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.0"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.020000\n 41\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.000000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n0.000000\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.020000\n 41\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n0.000000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.000000\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Oblong", 400, 800, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n-0.020000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n-0.020000\n 42\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.020000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.020000\n 42\n0.0"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.040000\n 41\n0.040000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n0.020000"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.020000\n 41\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n-0.020000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n-0.020000\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.020000\n 41\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n0.020000\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n0.020000\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Oblong", 500, 500, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.025000",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.025000\n 41\n0.025000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.012500\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.012500\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Target", 1000, 1000, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.050000\n 20\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.050000\n 20\n0.0"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n-0.050000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n0.050000"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.007000\n 41\n0.007000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.050000\n 20\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.050000\n 20\n0.0"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.007000\n 41\n0.007000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n-0.050000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n0.050000"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.007000\n 41\n0.007000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.025000\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.025000\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Thermal", 800, 500, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.031654\n 20\n0.007369\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.007369\n 20\n0.031654\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.007369\n 20\n0.031654\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.031654\n 20\n0.007369\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.031654\n 20\n-0.007369\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.007369\n 20\n-0.031654\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.000000\n 41\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.007369\n 20\n-0.031654\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.031654\n 20\n-0.007369\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.015000\n 41\n0.015000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.031654\n 20\n0.007369\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.007369\n 20\n0.031654\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.015000\n 41\n0.015000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.007369\n 20\n0.031654\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.031654\n 20\n0.007369\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.015000\n 41\n0.015000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.031654\n 20\n-0.007369\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.007369\n 20\n-0.031654\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.015000\n 41\n0.015000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.007369\n 20\n-0.031654\n 42\n0.285753"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.031654\n 20\n-0.007369\n 42\n0.285753"
       "\n  0\nSEQEND\n  8\n0"},
      {"Diamond", 600, 400, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.000000"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.000000"
       "\n  0\nSEQEND\n  8\n0"},
      {"Octagon", 400, 600, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.008284\n 20\n0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.008284\n 20\n0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n-0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.008284\n 20\n-0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.008285\n 20\n-0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n-0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.018285"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.008284\n 20\n0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.008284\n 20\n0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n-0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.008284\n 20\n-0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.008285\n 20\n-0.030000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n-0.018284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.018285"
       "\n  0\nSEQEND\n  8\n0"},
      {"Octagon", 600, 400, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.018284\n 20\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.018284\n 20\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n-0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.018284\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.018285\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n-0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.008285"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.018284\n 20\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.018284\n 20\n0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n-0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.018284\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.018285\n 20\n-0.020000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n-0.008284"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.008285"
       "\n  0\nSEQEND\n  8\n0"},
      {"RoundRect", 600, 400, "",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.020000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.020000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.010000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n-0.010000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n-0.020000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n-0.020000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n-0.010000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.010000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.020000\n 42\n0.000000"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.0\n 41\n0.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.020000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n0.020000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n0.010000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.030000\n 20\n-0.010000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.020000\n 20\n-0.020000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n-0.020000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n-0.010000\n 42\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.030000\n 20\n0.010000\n 42\n0.414200"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.020000\n 20\n0.020000\n 42\n0.000000"
       "\n  0\nSEQEND\n  8\n0"},
      {"Round", 0, 0, "",
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.000050",
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 70\n1\n 40\n0.000050\n 41\n0.000050"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.000025\n 20\n0.0\n 42\n1.0"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000025\n 20\n0.0\n 42\n1.0"
       "\n  0\nSEQEND\n  8\n0"},
      {"Custom", 0, 0, "MYPAD*0,1,5,-0.01,-0.01,0.01,-0.01,0.01,0.01,-0.01,0.01,-0.01,-0.01*1,0,0.02,0.005,0*3,1,0.004,0,0,0.01,0.02*7,1,0.5,0.1*",
       "\n  0\nPOLYLINE\n  8\n0\n 70\n1\n 40\n0.0\n 41\n0.0\n 66\n  1"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n-0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n-0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n-0.010000"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.005000\n 20\n0.000000\n 40\n0.010000"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.004000\n 41\n0.004000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n0.020000"
       "\n  0\nSEQEND\n  8\n0",
       "\n  0\nPOLYLINE\n  8\n0\n 70\n1\n 40\n0.0\n 41\n0.0\n 66\n  1"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n-0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n-0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n0.010000"
       "\n  0\nVERTEX\n  8\n0\n 10\n-0.010000\n 20\n-0.010000"
       "\n  0\nSEQEND\n  8\n0"
       "\n  0\nCIRCLE\n  8\n0\n 10\n0.005000\n 20\n0.000000\n 40\n0.010000"
       "\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 40\n0.004000\n 41\n0.004000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n0.000000"
       "\n  0\nVERTEX\n  8\n0\n 10\n0.010000\n 20\n0.020000"
       "\n  0\nSEQEND\n  8\n0"},
};

// Text with CR LF line ends as "\n" (every LF must follow a CR).
std::string Lf(const std::string& raw) {
  std::string s;
  for (size_t i = 0; i < raw.size(); ++i) {
    // The test for i == 0 comes first, so that raw[i - 1] is not read before the start of the
    // text. The failure is recorded and the loop goes on, so one run reports each bare LF.
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) ADD_FAILURE() << "bare LF at " << i;
    // A CR is dropped just when an LF follows. A lone CR stays in the result, where it makes the
    // comparison with the expected text fail.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    s += raw[i];
  }
  return s;
}

// The part of a file from `from` up to (not including) `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  // A missing start gives a text that names it, so the failed comparison shows what was looked for
  // instead of an empty string.
  if (a == std::string::npos) return "<no " + from + ">";
  // The search for the end starts behind the whole of the start text, so the nearest end after it
  // is taken. That lets the header tests cut out one variable with the next group 9 as the end.
  const size_t b = text.find(to, a + from.size());
  // substr wants a length, not an end position, hence both subtractions. Without an end text the
  // result runs to the end of the file.
  return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

// The line break stands before each group and not after it, so entity texts can be joined directly
// to this. The block tests use it too, because WriteDxfBlocks closes its own section and then
// opens this one.
constexpr const char* kEntities = "\n  0\nSECTION\n  2\nENTITIES";
// Includes the final line break, so that a cut up to here leaves the last entity without one, just
// as the expected texts are written.
constexpr const char* kEnd = "\n  0\nENDSEC\n  0\nEOF\n";
// The groups after an insert's position: scale 1.0 on the three axes and no rotation. Since a
// vertex lacks them, adding this to a position finds an INSERT and not a VERTEX at the same point.
constexpr const char* kInsertTail = "\n 41\n1.0\n 42\n1.0\n 43\n1.0\n 50\n0.0";

// Adds the way from a choice to the text of the finished file. A test fills doc_ first, then calls
// Export, then takes the part it wants with Entities or Between.
class DxfExportTest : public dxfexporttest::DxfDocTest {
 protected:
  // Trace is the mode from 0 to 2 that decides how tracks and apertures are drawn. Explode decides
  // texts: 0 writes TEXT entities, 1 writes the glyph polylines. Layers that are not listed keep
  // the default of DxfExportChoice.
  DxfExportChoice Choice(int trace, int explode, std::vector<int> layers = {1}) {
    DxfExportChoice c;
    for (int n : layers) c.m_abLayers[static_cast<size_t>(n)] = 1;
    c.m_nTrace = trace;
    c.m_bExplode = explode;
    return c;
  }
  // Writes the file and returns it with "\n" line ends.
  std::string Export(const DxfExportChoice& c, const std::string& name = "out.dxf") {
    // Goes through a real file in the test's own folder. Tests that export several times reuse the
    // name, and their exact comparisons hold just because a later export replaces the earlier
    // contents.
    const DxfExportResult r = WriteDxfExportFile(*doc_, c, P(name));
    // An EXPECT rather than an ASSERT, since a fatal assertion cannot be used in a function that
    // returns a value. After a failed write the test goes on with whatever was read.
    EXPECT_TRUE(r.m_bWritten) << r.m_strError;
    std::string raw;
    EXPECT_TRUE(ReadFileBytes(P(name), raw));
    return Lf(raw);
  }
  // Holds the entities alone, so header, tables and blocks cannot disturb the counts. An INSERT
  // counted here is a flash, and a POLYLINE is not one from an aperture block.
  std::string Entities(const std::string& file) { return Between(file, kEntities, kEnd); }
};

// ---- Blocks ----

TEST_F(DxfExportTest, EveryApertureShapeWritesItsBlockInEachMode) {
  for (const BlockCase& c : kBlocks) {
    for (int mode = 0; mode <= 2; ++mode) {
      // The blocks are taken from this buffer and not from a file. It is emptied for each case and
      // mode, so that the comparison sees the text of one call.
      doc_->m_strGerberOut.clear();
      // Leaves D40 as the one aperture in use, since each other slot with a shape would add a
      // block of its own.
      for (size_t i = 0; i < doc_->m_astrApertureShape.size(); ++i) doc_->m_astrApertureShape[i].clear();
      // D40 is slot 30, yet the block has to carry the name D40, so the expected text also checks
      // that the 10 is added back.
      Slot(40, c.shape, c.x, c.y, c.definition);
      // The factor turns mils into inches: a stored size of 500 is 50 mils and comes out as
      // 0.050000.
      doc_->WriteDxfBlocks(0.001, mode);
      // The frame is the same for each shape, and only the body depends on the mode. The spacing
      // is part of the comparison: the group code before ENDBLK has one space, while the others
      // here that are 0 have two.
      const std::string expected = std::string("\n  0\nSECTION\n  2\nBLOCKS") +
                                   "\n  0\nBLOCK\n  8\n0\n  2\nD40\n 70\n64\n 10\n0.0\n 20\n0.0\n  3\nD40" +
                                   (mode == 0 ? c.outline : c.filled) + "\n 0\nENDBLK\n  8\n0" +
                                   "\n  0\nENDSEC" + kEntities;
      EXPECT_EQ(Lf(doc_->m_strGerberOut), expected) << c.shape << " " << c.x << "x" << c.y << " mode " << mode;
    }
  }
  doc_->m_strGerberOut.clear();
}

TEST_F(DxfExportTest, PolygonSlotsGetNoBlockAndEveryOtherSlotOneInOrder) {
  Slot(10, "Round", 100, 100);
  Slot(11, "Poex", 10, 10);
  Slot(12, "Poin", 10, 10);
  // D999 is slot 989, the highest D-code that the tests use. It shows that the walk over the slots
  // reaches that far.
  Slot(999, "Square", 100, 100);
  doc_->WriteDxfBlocks(0.001, 1);
  const std::string out = Lf(doc_->m_strGerberOut);
  doc_->m_strGerberOut.clear();
  // The line break behind BLOCK keeps the section name BLOCKS out of the count, and the group code
  // before it keeps out ENDBLK.
  EXPECT_EQ(Count(out, "\n  0\nBLOCK\n"), 2u);
  EXPECT_NE(out.find("\n  2\nD10\n"), std::string::npos);
  EXPECT_NE(out.find("\n  2\nD999\n"), std::string::npos);
  // Compares the first places of the two names, which puts the blocks in slot order.
  EXPECT_LT(out.find("D10"), out.find("D999"));
  // Looks for the bare name in the whole output, so the polygon apertures may not turn up in a
  // block header or in an insert either.
  EXPECT_EQ(out.find("D11"), std::string::npos);
  EXPECT_EQ(out.find("D12"), std::string::npos);
}

// A custom definition that ends early, holds fewer pairs than it counts,
// or is only a name writes what it holds and reads nothing beyond it.
TEST_F(DxfExportTest, CustomDefinitionsCutShortWriteOnlyWhatTheyHold) {
  struct Case {
    const char* def;
    // Counts for the whole text of one definition. A polyline can be expected without vertices,
    // when its head is written before the pairs turn out to be missing.
    size_t vertices, circles, polylines;
  };
  // The outline that promises 1,000,000 pairs holds one, so one vertex is written. A circle
  // without its Y value is still a circle, and the extra 45 after a complete one does not stop the
  // line that follows it. In the last row the name is empty and the list ends after a comma: a
  // polyline is begun, but no vertex follows. A bare 0 without a comma does not even begin one.
  const Case cases[] = {
      {"NAME", 0, 0, 0},
      {"NAME*", 0, 0, 0},
      {"NAME*0,1,1000000,0.01,0.02*", 1, 0, 1},
      {"NAME*1,1,0.02,0.005*", 0, 1, 0},
      {"NAME*1,1,0.02,0.005,0,45*3,1,0.1,0,0,1,1*", 2, 1, 1},
      {"NAME*9*9*9*0", 0, 0, 0},
      {"*0,1,", 0, 0, 1},
  };
  for (const Case& c : cases) {
    doc_->m_strGerberOut.clear();
    Slot(10, "Custom", 0, 0, c.def);
    // Takes the slot index, so 0 here means D10, which was filled by its D-code one line earlier.
    // Calling it directly leaves out the BLOCK frame and the other slots.
    doc_->WriteDxfCustomBlock(0, 0.001);
    const std::string out = Lf(doc_->m_strGerberOut);
    EXPECT_EQ(Count(out, "VERTEX"), c.vertices) << c.def;
    EXPECT_EQ(Count(out, "CIRCLE"), c.circles) << c.def;
    EXPECT_EQ(Count(out, "POLYLINE"), c.polylines) << c.def;
  }
  doc_->m_strGerberOut.clear();
}

// ---- Whole files ----

TEST_F(DxfExportTest, SmallInchBoardFileByteForByte) {
  // The layer name in the drawing is the file name without folder and extension, so this one is
  // expected as top.
  Layer(1, "/boards/top.gbr");
  Layer(2, "bottom.gbr");
  Slot(10, "Round", 100, 100);
  Flash(1, 1.0, 0.5, 10);
  // The last number of a vertex is the arc flag: 1 at the arc's start and inside it, 2 at its end.
  // The point at 0.15, -0.05 lies on the half circle from 0.1 to 0.2, so it has no vertex of its
  // own in the file; the bulge 1.0 at the start describes the curve.
  Path(1, {{0.0, 0.0, 0.0, 0}, {0.1, 0.0, 1.0, 1}, {0.15, -0.05, 1.0, 1}, {0.2, 0.0, 1.0, 2}}, 10, kBeamRoundPath, 10);
  // Lies on a layer that the choice leaves out. Neither the object nor the name bottom may appear,
  // though the aperture block is written for both layers.
  Flash(2, 0.3, 0.3, 10);
  // The header takes its numbers from this rectangle in mils and not from the objects: -100
  // becomes -0.100000 and 1200 becomes 1.200000. Extents and limits get the same values.
  doc_->m_rectExtents = CRect(-100, -50, 1200, 800);
  const DxfExportResult r = WriteDxfExportFile(*doc_, Choice(1, 1), P("board.dxf"));
  ASSERT_TRUE(r.m_bWritten);
  std::string raw;
  ASSERT_TRUE(ReadFileBytes(P("board.dxf"), raw));
  // The one comparison here that keeps the CR LF pairs, so Lf is not used. The layer row and the
  // track carry colour 3, green in DXF, which comes from the pure green that Layer sets.
  const std::string expected =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
      "  9\r\n$EXTMIN\r\n 10\r\n-0.100000\r\n 20\r\n-0.050000\r\n"
      "  9\r\n$EXTMAX\r\n 10\r\n1.200000\r\n 20\r\n0.800000\r\n"
      "  9\r\n$LIMMIN\r\n 10\r\n-0.100000\r\n 20\r\n-0.050000\r\n"
      "  9\r\n$LIMMAX\r\n 10\r\n1.200000\r\n 20\r\n0.800000\r\n"
      "  9\r\n$FILLMODE\r\n 70\r\n  1\r\n  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nTABLES\r\n"
      "  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n  1\r\n"
      "  0\r\nLTYPE\r\n  2\r\nCONTINUOUS\r\n 70\r\n 64\r\n  3\r\nSolid line\r\n 72\r\n 65\r\n 73\r\n  0\r\n 40\r\n0.0\r\n"
      "  0\r\nENDTAB\r\n"
      "  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n 1\r\n"
      "  0\r\nLAYER\r\n  2\r\n0\r\n 70\r\n  0\r\n 62\r\n7\r\n  6\r\nCONTINUOUS\r\n"
      "  0\r\nLAYER\r\n  2\r\ntop\r\n 70\r\n  0\r\n 62\r\n3\r\n  6\r\nCONTINUOUS\r\n"
      "  0\r\nENDTAB\r\n"
      "  0\r\nTABLE\r\n  2\r\nSTYLE\r\n 70\r\n  1\r\n"
      "  0\r\nSTYLE\r\n  2\r\nSTANDARD\r\n 70\r\n  0\r\n 40\r\n0.0\r\n 41\r\n1.0\r\n 50\r\n0.0\r\n 71\r\n  0\r\n"
      " 42\r\n0.2\r\n  3\r\ntxt\r\n  4\r\n\r\n"
      "  0\r\nENDTAB\r\n"
      "  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n"
      "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nD10\r\n 70\r\n64\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n  3\r\nD10\r\n"
      "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 70\r\n1\r\n 40\r\n0.005000\r\n"
      " 41\r\n0.005000\r\n"
      "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n-0.002500\r\n 20\r\n0.0\r\n 42\r\n1.0\r\n"
      "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n0.002500\r\n 20\r\n0.0\r\n 42\r\n1.0\r\n"
      "  0\r\nSEQEND\r\n  8\r\n0\r\n"
      " 0\r\nENDBLK\r\n  8\r\n0\r\n"
      "  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
      "  0\r\nINSERT\r\n  8\r\ntop\r\n  2\r\nD10\r\n 10\r\n1.000000\r\n 20\r\n0.500000\r\n"
      " 41\r\n1.0\r\n 42\r\n1.0\r\n 43\r\n1.0\r\n 50\r\n0.0\r\n"
      "  0\r\nPOLYLINE\r\n  8\r\ntop\r\n 62\r\n3\r\n 40\r\n0.010000\r\n 41\r\n0.010000\r\n 66\r\n  1\r\n"
      "  0\r\nVERTEX\r\n  8\r\ntop\r\n 10\r\n0.000000\r\n 20\r\n0.000000\r\n"
      "  0\r\nVERTEX\r\n  8\r\ntop\r\n 10\r\n0.100000\r\n 20\r\n0.000000\r\n 42\r\n1.000000\r\n"
      "  0\r\nVERTEX\r\n  8\r\ntop\r\n 10\r\n0.200000\r\n 20\r\n0.000000\r\n"
      "  0\r\nSEQEND\r\n  8\r\ntop\r\n"
      "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(raw, expected);
  // The flash and the track on top. The flash on the layer left out is not counted.
  EXPECT_EQ(r.m_nObjects, 2);
}

// Mode 2: a polyline per segment with the aperture flashed at each
// segment's start and at the last vertex; the arc is one segment whose
// inside points are not written; mode 0 writes zero widths.
TEST_F(DxfExportTest, TracksInEachModeWithArcsAndEndCaps) {
  Layer(1, "top");
  Slot(10, "Round", 100, 100);
  // Line, arc (one point inside it), line.
  Path(1, {{0.0, 0.0, 0.0, 0}, {0.1, 0.0, 1.0, 1}, {0.15, -0.05, 1.0, 1}, {0.2, 0.0, 1.0, 2}, {0.3, 0.0, 0.0, 0}}, 10,
       kBeamRoundPath, 10);
  // The bulge is left out altogether when there is none, instead of being written as 0. It belongs
  // to the vertex where the arc starts.
  auto vertex = [](const char* x, const char* y, const char* bulge = nullptr) {
    std::string s = std::string("\n  0\nVERTEX\n  8\ntop\n 10\n") + x + "\n 20\n" + y;
    if (bulge) s += std::string("\n 42\n") + bulge;
    return s;
  };
  // The same width goes into groups 40 and 41, the start and end width, so the track keeps one
  // width along its length.
  auto head = [](const char* w) {
    return std::string("\n  0\nPOLYLINE\n  8\ntop\n 62\n3\n 40\n") + w + "\n 41\n" + w + "\n 66\n  1";
  };
  const std::string seqend = "\n  0\nSEQEND\n  8\ntop";
  auto insert = [](const char* x, const char* y) {
    return std::string("\n  0\nINSERT\n  8\ntop\n  2\nD10\n 10\n") + x + "\n 20\n" + y + kInsertTail;
  };
  // Five vertices go in and four come out, because the point inside the arc is dropped. Modes 0
  // and 1 share this text and differ just in the head.
  const std::string one = vertex("0.000000", "0.000000") + vertex("0.100000", "0.000000", "1.000000") +
                          vertex("0.200000", "0.000000") + vertex("0.300000", "0.000000") + seqend;
  EXPECT_EQ(Entities(Export(Choice(0, 1))), head("0.000000") + one);
  EXPECT_EQ(Entities(Export(Choice(1, 1))), head("0.010000") + one);
  // Three segments give three polylines and four flashes. Inner vertices are written twice, as the
  // end of one segment and the start of the next, but flashed once. The last flash, at 0.3, comes
  // after the loop over the segment starts would have ended and closes the track.
  const std::string two =
      head("0.010000") + vertex("0.000000", "0.000000") + vertex("0.100000", "0.000000") + seqend +
      insert("0.000000", "0.000000") + head("0.010000") + vertex("0.100000", "0.000000", "1.000000") +
      vertex("0.200000", "0.000000") + seqend + insert("0.100000", "0.000000") + head("0.010000") +
      vertex("0.200000", "0.000000") + vertex("0.300000", "0.000000") + seqend + insert("0.200000", "0.000000") +
      insert("0.300000", "0.000000");
  EXPECT_EQ(Entities(Export(Choice(2, 1))), two);
}

// Three vertices, the arc from vertex 1 to the last one, no end flag.
TEST_F(DxfExportTest, AnArcWithoutItsEndFlagEndsAtTheLastVertex) {
  Layer(1, "top");
  Slot(10, "Round", 100, 100);
  // Both arc vertices have flag 1 and none has flag 2. The last vertex has to serve as the end, or
  // the arc would have no end point.
  Path(1, {{0.0, 0.0, 0.0, 0}, {0.1, 0.0, 0.5, 1}, {0.2, 0.1, 0.5, 1}}, 10, kBeamRoundPath, 10);
  const std::string e1 = Entities(Export(Choice(1, 1)));
  // None of the three is dropped: the last vertex is the arc's end here and not a point inside it.
  EXPECT_EQ(Count(e1, "VERTEX"), 3u);
  // The bulge is written at the arc's start alone, although the last vertex carries 0.5 as well.
  EXPECT_EQ(Count(e1, "\n 42\n0.500000"), 1u);
  const std::string e2 = Entities(Export(Choice(2, 1)));
  // One polyline for the line and one for the arc, with flashes at the two starts and at the final
  // point.
  EXPECT_EQ(Count(e2, "POLYLINE"), 2u);
  EXPECT_EQ(Count(e2, "INSERT"), 3u);
  // The flash at the last vertex has to be there even though the arc was not ended by a flag.
  EXPECT_NE(e2.find("\n 10\n0.200000\n 20\n0.100000" + std::string(kInsertTail)), std::string::npos);
}

TEST_F(DxfExportTest, PolygonsStayOneZeroWidthPolylineInEveryMode) {
  Layer(1, "top");
  Slot(10, "Poex", 10, 10);
  Slot(11, "Poin", 10, 10);
  // Closed by repeating the first corner, so it has five vertices.
  const std::vector<ImportVertex> square = {
      {0, 0, 0, 0}, {0.1, 0, 0, 0}, {0.1, 0.1, 0, 0}, {0, 0.1, 0, 0}, {0, 0, 0, 0}};
  Path(1, square, 10, kBeamPolygon, 1);
  // A void is written in the same way as a filled polygon, and the entity counts below include
  // both.
  Path(1, square, 11, kBeamVoid, 1);
  for (int mode = 0; mode <= 2; ++mode) {
    const std::string e = Entities(Export(Choice(mode, 1)));
    EXPECT_EQ(Count(e, "POLYLINE"), 2u) << mode;
    // Two polygons of five vertices each; the repeated corner is kept.
    EXPECT_EQ(Count(e, "VERTEX"), 10u) << mode;
    // Mode 2 puts flashes on tracks but not on polygons, whose apertures have no block that an
    // insert could refer to.
    EXPECT_EQ(Count(e, "INSERT"), 0u) << mode;
    // The stored width of 1 is ignored. With a line width the drawn area would grow beyond the
    // polygon's edge.
    EXPECT_EQ(Count(e, "\n 40\n0.000000\n 41\n0.000000"), 2u) << mode;
  }
}

// Millimetres: F = 0.0254 (the aperture's radius 0.127000), object
// coordinates divided by 39,370, the header extents and the origin in
// millimetres too.
TEST_F(DxfExportTest, MillimetreDocumentWritesMillimetresThroughout) {
  // Switches the output to millimetres. The sizes passed to the helpers stay in inches and
  // ten-thousandths, so the conversion is left to the export.
  doc_->m_nUnits = 1;
  doc_->m_dOriginX = 10.0;  // mils
  doc_->m_dOriginY = -20.0;
  Layer(1, "top");
  Slot(10, "Round", 100, 100);
  Flash(1, 1.0, 0.5, 10);
  doc_->m_rectExtents = CRect(0, -500, 1000, 500);
  const std::string file = Export(Choice(0, 1));
  // The origin is added before the conversion: 0 + 10 mils is 0.254 mm, and -500 - 20 mils is
  // -13.208 mm.
  EXPECT_EQ(Between(file, "$EXTMIN", "\n  9\n"), "\n 10\n0.254000\n 20\n-13.208000");
  // 1010 mils times 0.0254 is 25.654000. The flash at the same X comes out as 25.654051, because
  // object coordinates are divided by the rounded 39,370. The two differ in the fifth decimal, and
  // the texts expect just that.
  EXPECT_EQ(Between(file, "$EXTMAX", "\n  9\n"), "\n 10\n25.654000\n 20\n12.192000");
  EXPECT_NE(file.find("\n  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n0.127000"), std::string::npos);
  // 1,000,000 / 39,370 + 0.254 and 500,000 / 39,370 - 0.508.
  EXPECT_EQ(Entities(file), "\n  0\nINSERT\n  8\ntop\n  2\nD10\n 10\n25.654051\n 20\n12.192025" +
                                std::string(kInsertTail));
}

TEST_F(DxfExportTest, ZeroSizedApertureGetsATenthOfAMil) {
  Slot(10, "Round", 0, 0);
  // The factor is for inches, so a tenth of a mil is 0.0001 and half of it is the radius looked
  // for below. Without the minimum the circle would have radius 0.
  doc_->WriteDxfBlocks(0.001, 0);
  const std::string out = Lf(doc_->m_strGerberOut);
  doc_->m_strGerberOut.clear();
  EXPECT_NE(out.find("\n 40\n0.000050"), std::string::npos);  // radius of the 0.000100 block
}

// ---- Texts ----

TEST_F(DxfExportTest, TextsBecomeTextEntitiesWithStylesAndJustification) {
  Layer(1, "silk");
  Slot(10, "Round", 30, 30);
  // The head's first vertex is where the text stands: 1.0, 2.0 is found again in groups 10 and 20
  // of each TEXT.
  const std::vector<ImportVertex> anchor = {{1.0, 2.0, 0, 0}, {1.003, 2.0, 0, 0}};
  // As the expected text shows, the first field is the font, the sixth the height, the seventh the
  // rotation, the eighth the width factor and the last the text itself. The 4 in the tenth field
  // gives centred and middle justification, groups 72 and 73, and these need the second point in
  // groups 11 and 21.
  Path(1, anchor, 10, kBeamRoundPath, 3, kGroupHead, "Arial,0,0,0,0,0.1,30,1.5,0,4,0,HELLO");
  // A stroke of the glyphs. With texts kept as TEXT it must not be written as well, or the letters
  // would appear twice.
  Path(1, {{1.0, 2.0, 0, 0}, {1.05, 2.1, 0, 0}}, 10, kBeamRoundPath, 3, kGroupMember);
  // The font differs from the first one in case alone and shares Style1. The 1 in the second field
  // mirrors the text, which is written as group 71 with the value 2.
  Path(1, anchor, 10, kBeamRoundPath, 3, kGroupHead, "arial,1,0,0,0,0.05,0,1,0,0,0,Mirrored");
  Path(1, anchor, 10, kBeamRoundPath, 3, kGroupHead, "romans.shx,0,0,0,0,0.05,0,1,0,0,0,Shx");
  // Has no fields at all. It gives neither a TEXT nor a style, and its path is not drawn.
  Path(1, anchor, 10, kBeamRoundPath, 3, kGroupHead, "NOCOMMA");
  const std::string file = Export(Choice(0, 0));
  const std::string styles = Between(file, "\n  2\nSTYLE\n", "\n  0\nENDTAB");
  // STANDARD and one style for each different font: two for the three texts.
  EXPECT_EQ(Count(styles, "\n  0\nSTYLE"), 3u);
  // A face name gets the extension .ttf, while a font that already is an .shx file keeps its name.
  EXPECT_NE(styles.find("\n  0\nSTYLE\n  2\nStyle1\n 70\n  0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n0.2\n"
                        "  3\nArial.ttf\n  4\n"),
            std::string::npos);
  EXPECT_NE(styles.find("\n  2\nStyle2\n 70\n  0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n0.2\n"
                        "  3\nromans.shx\n  4\n"),
            std::string::npos);
  // The texts follow in the order in which they were made. Those with 0 in the tenth field have no
  // justification groups and no second point, and group 71 is written just for the mirrored one.
  EXPECT_EQ(Entities(file),
            "\n  0\nTEXT\n  8\nsilk\n 10\n1.000000\n 20\n2.000000\n 40\n0.100000\n 1\nHELLO\n 7\nStyle1"
            "\n 72\n1\n 11\n1.000000\n 21\n2.000000\n 73\n2\n 41\n1.500000\n 50\n30.000000"
            "\n  0\nTEXT\n  8\nsilk\n 10\n1.000000\n 20\n2.000000\n 40\n0.050000\n 1\nMirrored\n 7\nStyle1"
            "\n 41\n1.000000\n 50\n0.000000\n 71\n2"
            "\n  0\nTEXT\n  8\nsilk\n 10\n1.000000\n 20\n2.000000\n 40\n0.050000\n 1\nShx\n 7\nStyle2"
            "\n 41\n1.000000\n 50\n0.000000");
}

TEST_F(DxfExportTest, ExplodedTextsWriteTheirGlyphPolylinesOnly) {
  Layer(1, "silk");
  Slot(10, "Round", 30, 30);
  const std::vector<ImportVertex> anchor = {{1.0, 2.0, 0, 0}, {1.003, 2.0, 0, 0}};
  // The head carries the text and its anchor, the members carry the strokes. Here the strokes are
  // wanted, and the head's own short path is not.
  Path(1, anchor, 10, kBeamRoundPath, 3, kGroupHead, "Arial,0,0,0,0,0.1,0,1,0,4,0,HI");
  Path(1, {{1.0, 2.0, 0, 0}, {1.05, 2.1, 0, 0}}, 10, kBeamRoundPath, 3, kGroupMember);
  Path(1, {{1.1, 2.0, 0, 0}, {1.1, 2.1, 0, 0}}, 10, kBeamRoundPath, 3, kGroupMember);
  const std::string file = Export(Choice(1, 1));
  EXPECT_EQ(file.find("Style1"), std::string::npos);
  // STANDARD alone. A style for Arial would have no TEXT to use it.
  EXPECT_EQ(Count(Between(file, "\n  2\nSTYLE\n", "\n  0\nENDTAB"), "\n  0\nSTYLE"), 1u);
  const std::string e = Entities(file);
  EXPECT_EQ(e.find("TEXT"), std::string::npos);
  // One for each member. A third would be the anchor path of the head.
  EXPECT_EQ(Count(e, "POLYLINE"), 2u);
  EXPECT_EQ(Count(e, "VERTEX"), 4u);
  // The far end of the first stroke, which shows that the members' own coordinates are written and
  // not the anchor's.
  EXPECT_NE(e.find("\n 10\n1.050000\n 20\n2.100000"), std::string::npos);
}

TEST(DxfFontFileTest, FacesGiveTheirFileStemsOthersStay) {
  // The lookup ignores case, and the result has no extension; the style rows in the texts test
  // show .ttf added to it. A face that is not known comes back unchanged, so the style still names
  // something.
  EXPECT_EQ(DxfFontFile("Times New Roman"), "Times");
  EXPECT_EQ(DxfFontFile("times new roman"), "Times");
  EXPECT_EQ(DxfFontFile("romanc"), "romanc__");
  EXPECT_EQ(DxfFontFile("NoSuchFace"), "NoSuchFace");
}

// ---- The D-code filter ----

TEST(DcodeFilterTest, NumbersAndRangesLeaveDcodesOut) {
  struct Case {
    std::string text;
    // The D-codes that the filter leaves out, in rising order, because they are gathered by
    // walking the slots upwards.
    std::vector<int> dcodes;
  };
  // D-codes from 10 to 999 count, so 5 and 1200 are ignored and 990-1200 stops at 999. A range
  // without an end, with the end 0 or running backwards leaves nothing out, and its first number
  // does not count alone; numbers before it stay valid. With 5-20 just the 20 is left out. Letters
  // and semicolons part numbers like spaces do. A number too large for an int gives nothing, and
  // neither does a 10 that comes after a hundred spaces.
  const Case cases[] = {
      {"10,12-14 20", {10, 12, 13, 14, 20}},
      {"5", {}},
      {"1200", {}},
      {"12-", {}},
      {"12-0", {}},
      {"11 12-", {11}},
      {"14-12", {}},
      {"990-1200", {990, 991, 992, 993, 994, 995, 996, 997, 998, 999}},
      {"5-20", {20}},
      {"D10;D11", {10, 11}},
      {"", {}},
      {"99999999999999999999", {}},
      {std::string(100, ' ') + "10", {}},
  };
  for (const Case& c : cases) {
    // One flag per aperture slot, where nonzero means left out of the export.
    const DcodeFlags flags = ParseDcodeFilter(c.text);
    std::vector<int> got;
    // Slots count from 0, so 10 is added to get back to D-codes. The bound has to reach slot 989,
    // or the range up to 999 could not be seen in full.
    for (int s = 0; s < kUsedApertureSlots; ++s)
      if (flags[static_cast<size_t>(s)] != 0) got.push_back(s + 10);
    // Compares the whole list, so a D-code too many fails as well as a missing one. The quotes
    // around the text make empty and blank filters visible in the message.
    EXPECT_EQ(got, c.dcodes) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vorplex
