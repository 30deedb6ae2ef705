// The writers of the DXF export: the HEADER and TABLES sections, one block
// per defined aperture drawing its shape, the entities (an INSERT of the
// aperture's block per flash, a POLYLINE per path, a TEXT per text line
// or the polylines of its glyphs) and the end of the file.
//
// Every chunk is a fixed format: the first has no leading line break,
// every later one starts with one.  The text goes to m_strGerberOut
// through WriteGerberText, which writes each "\n" as CR LF and hands the
// text on to the open file in pieces.
//
// Coordinates: an object coordinate c (micro-inch) is written as
// c / U + F * origin (mils); block geometry is in output units about the
// block's base point.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <string>

#include "cadexchange/dxfexport.h"
#include "cadexchange/dxfimport.h"
#include "cadexchange/fontfaces.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// The DXF layer names of the export being written, set by its header: the
// entities name their layers the same way.  Entities written without a
// header take their document's names then.
DxfLayerNameTable g_astrDxfLayerNames;
// The document whose names the table holds, compared by address. Null forces the next lookup to
// read the names again.
const COrvaneDoc* g_pDxfNamesDoc = nullptr;

// The result refers into the shared table, so a lookup for another document replaces what it
// points to. The layer number is used as an index without a check.
const std::string& DxfLayerNameOf(const COrvaneDoc& doc, int layer) {
  if (g_pDxfNamesDoc != &doc) {
    g_astrDxfLayerNames = DxfLayerNames(doc);
    g_pDxfNamesDoc = &doc;
  }
  return g_astrDxfLayerNames[static_cast<size_t>(layer)];
}

void Emit(COrvaneDoc& doc, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Emit(COrvaneDoc& doc, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The text is formatted in full before it is handed on. Names and fonts must come in as %s
  // arguments, never as part of fmt, since a '%' in them would be read as a conversion.
  const std::string text = StrFormatV(fmt, args);
  va_end(args);
  doc.WriteGerberText(text);
}

// A text head's attribute string splits into fields only when its first
// comma is not its first character.
bool HasTextFields(const std::string& attr) {
  const size_t comma = attr.find(',');
  return comma != std::string::npos && comma > 0;
}

// ---- Chunks of the block entities (layer "0") ----

void BlockCircle(COrvaneDoc& doc, double r) {
  doc.WriteGerberText("\n  0\nCIRCLE\n  8\n0");
  Emit(doc, "\n 10\n0.0\n 20\n0.0\n 40\n%.6f", r);
}

// Group 66 announces that vertices follow, so each head needs its VERTEX records and then a
// SeqEnd. The widths or the closed flag come directly after the head, before the first vertex.
void PolylineHead(COrvaneDoc& doc) { doc.WriteGerberText("\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0"); }
void ClosedWide(COrvaneDoc& doc, double w) { Emit(doc, "\n 70\n1\n 40\n%f\n 41\n%f", w, w); }
void ClosedThin(COrvaneDoc& doc) { doc.WriteGerberText("\n 70\n1\n 40\n0.0\n 41\n0.0"); }
void OpenWide(COrvaneDoc& doc, double w) { Emit(doc, "\n 40\n%f\n 41\n%f", w, w); }
void SeqEnd(COrvaneDoc& doc) { doc.WriteGerberText("\n  0\nSEQEND\n  8\n0"); }

// The filled disc of diameter d about p: a closed polyline of width d/2
// on the circle of diameter d/2, two half-circle bulges.
void FilledDiscAt(COrvaneDoc& doc, double d, double px, double py) {
  PolylineHead(doc);
  // For d = 8 the centre line has radius 2 and the width is 4, so the stroke covers radius 0 to 4,
  // the whole disc.
  ClosedWide(doc, d / 2.0);
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. Two of them
  // in a closed polyline make the full circle.
  Emit(doc, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n1.0", px - d / 4.0, py);
  Emit(doc, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n1.0", px + d / 4.0, py);
  SeqEnd(doc);
}

}  // namespace

// ---- HEADER and TABLES ----

void COrvaneDoc::WriteDxfHeader(const int* pbLayers, int nLayerCountBase, double F, int bExplode) {
  g_pDxfNamesDoc = nullptr;  // this export's names, read afresh
  WriteGerberText("  0\nSECTION\n  2\nHEADER");
  const CRect& r = m_rectExtents;
  // Extents and origin are added before the scaling by F, so both are in the same unit, unlike
  // object coordinates, which are divided by U first. The minimum takes top and the maximum
  // bottom, so top has to be the smaller y.
  const double minX = F * (r.left + m_dOriginX), minY = F * (r.top + m_dOriginY);
  const double maxX = F * (r.right + m_dOriginX), maxY = F * (r.bottom + m_dOriginY);
  Emit(*this, "\n  9\n$EXTMIN\n 10\n%.6f\n 20\n%.6f", minX, minY);
  Emit(*this, "\n  9\n$EXTMAX\n 10\n%.6f\n 20\n%.6f", maxX, maxY);
  Emit(*this, "\n  9\n$LIMMIN\n 10\n%.6f\n 20\n%.6f", minX, minY);
  Emit(*this, "\n  9\n$LIMMAX\n 10\n%.6f\n 20\n%.6f", maxX, maxY);
  // Fill mode 1 makes wide polylines show solid, which the filled block shapes below depend on.
  WriteGerberText("\n  9\n$FILLMODE\n 70\n  1\n  0\nENDSEC");
  WriteGerberText("\n  0\nSECTION\n  2\nTABLES");

  WriteGerberText("\n  0\nTABLE\n  2\nLTYPE\n 70\n  1");
  WriteGerberText("\n  0\nLTYPE\n  2\nCONTINUOUS\n 70\n 64\n  3\nSolid line");
  WriteGerberText("\n 72\n 65\n 73\n  0\n 40\n0.0\n  0\nENDTAB");

  // The extra one counts layer "0", written next, on which all block geometry lies.
  Emit(*this, "\n  0\nTABLE\n  2\nLAYER\n 70\n %d", nLayerCountBase + 1);
  WriteGerberText("\n  0\nLAYER\n  2\n0");
  WriteGerberText("\n 70\n  0\n 62\n7\n  6\nCONTINUOUS");
  // Layers are numbered from 1 and pbLayers is indexed by that number, so it needs kMaxLayer + 1
  // entries.
  for (int n = 1; n <= kMaxLayer; ++n) {
    if (pbLayers[n] == 0) continue;
    // A layer without a name exports nothing: no table row names it.
    const std::string& name = DxfLayerNameOf(*this, n);
    if (name.empty()) continue;
    Emit(*this, "\n  0\nLAYER\n  2\n%s", name.c_str());
    Emit(*this, "\n 70\n  0\n 62\n%d\n  6\nCONTINUOUS", RgbToDxfColor(*this, m_aclrLayerDraw[static_cast<size_t>(n)]));
  }
  WriteGerberText("\n  0\nENDTAB");

  WriteGerberText("\n  0\nTABLE\n  2\nSTYLE\n 70\n  1");
  WriteGerberText("\n  0\nSTYLE\n  2\nSTANDARD\n 70\n  0");
  WriteGerberText("\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n0.2\n  3\ntxt\n  4\n");
  // Fonts matter just for text kept as TEXT entities; exploded text is drawn as polylines and
  // needs no style.
  if (bExplode == 0) {
    for (const COrvaneBeam* b : m_listBeams) {
      if (b->m_nGroup != kGroupHead || b->m_nLayer < 1 || b->m_nLayer > kMaxLayer || pbLayers[b->m_nLayer] == 0)
        continue;
      const std::string attr = b->m_strAttr.str();
      if (!HasTextFields(attr)) continue;
      std::string font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside, text;
      SplitTextAttributes(attr, font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside,
                          text);
      // One STYLE is written per distinct font. Its number is the font's position in the list plus
      // one: the first font becomes Style1. WriteDxfText finds the same number by looking the font
      // up again, so the list must keep its order until the entities are written, and a font
      // already listed gets no record here.
      if (FindNameIndexOrNone(&m_aDxfExportStyles, font) >= 0) continue;
      m_aDxfExportStyles.push_back(font);
      Emit(*this, "\n  0\nSTYLE\n  2\nStyle%d\n 70\n  0", static_cast<int>(m_aDxfExportStyles.size()));
      // A name with a dot after its first character counts as a file name and is written as it
      // stands, such as "romans.shx". Another name, such as "Arial", goes through DxfFontFile and
      // gets ".ttf".
      if (font.find('.', 1) == std::string::npos) {
        Emit(*this, "\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n0.2\n  3\n%s.ttf\n  4\n", DxfFontFile(font).c_str());
      } else {
        Emit(*this, "\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n0.2\n  3\n%s\n  4\n", font.c_str());
      }
    }
  }
  WriteGerberText("\n  0\nENDTAB");
  WriteGerberText("\n  0\nENDSEC");
}

// ---- BLOCKS ----

void COrvaneDoc::WriteDxfBlocks(double F, int nTraceMode) {
  WriteGerberText("\n  0\nSECTION\n  2\nBLOCKS");
  // Trace mode 0 draws shapes as thin outlines; the other modes fill those shapes that have a
  // filled form.
  const bool outline = nTraceMode == 0;
  for (int slot = 0; slot < kUsedApertureSlots; ++slot) {
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    if (shape.empty() || shape == "Poex" || shape == "Poin") continue;
    // Sizes are stored in tenths of a mil: with F = 1 a stored 500 becomes 50.0.
    double X = F * 0.1 * m_pApertureSize[slot].x;
    double Y = F * 0.1 * m_pApertureSize[slot].y;
    // An aperture without a width still gets a visible dot of 0.1 mil, whatever its Y is. A
    // missing Y alone means equal sides. After this both sizes are nonzero, which the shape
    // writers can rely on.
    if (X == 0.0) {
      X = Y = 0.1 * F;
    } else if (Y == 0.0) {
      Y = X;
    }
    // Slot 0 is D10. The INSERT entities name their block by the object's D code, so both
    // numberings have to agree.
    const std::string name = StrFormat("D%d", slot + 10);
    Emit(*this, "\n  0\nBLOCK\n  8\n0\n  2\n%s\n 70\n64", name.c_str());
    Emit(*this, "\n 10\n0.0\n 20\n0.0\n  3\n%s", name.c_str());
    if (shape == "Square" || shape == "Rect") {
      WriteDxfRectBlock(X, Y, outline);
    } else if (shape == "Donut") {
      WriteDxfDonutBlock(X, Y, outline);
    } else if (shape == "Oblong") {
      WriteDxfOblongBlock(X, Y, outline);
    } else if (shape == "Target") {
      WriteDxfTargetBlock(X, outline, F);
    } else if (shape == "Thermal") {
      WriteDxfThermalBlock(X, Y, outline);
    } else if (shape == "Diamond") {
      WriteDxfDiamondBlock(X, Y);
    } else if (shape == "Octagon") {
      WriteDxfOctagonBlock(X, Y);
    } else if (shape == "RoundRect") {
      WriteDxfRoundRectBlock(X, Y);
    } else if (shape == "Custom") {
      WriteDxfCustomBlock(slot, F);
    } else {
      // "Round", "Undefined", and any other name the drawing shows round.
      WriteDxfRoundBlock(X, outline);
    }
    WriteGerberText("\n 0\nENDBLK\n  8\n0");
  }
  WriteGerberText("\n  0\nENDSEC");
  // The ENTITIES section is opened here, so the entities must be written after this method and
  // WriteDxfEnd has to close the section.
  WriteGerberText("\n  0\nSECTION\n  2\nENTITIES");
}

void COrvaneDoc::WriteDxfRoundBlock(double D, bool bOutline) {
  if (bOutline) {
    BlockCircle(*this, D / 2.0);
    return;
  }
  PolylineHead(*this);
  ClosedWide(*this, D / 2.0);
  // The minus sign is part of the format, here and in the other block writers, so the size must
  // not be negative: it would print two signs.
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.0\n 42\n1.0", D / 4.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.0\n 42\n1.0", D / 4.0);
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfRectBlock(double X, double Y, bool bOutline) {
  const double hx = X / 2.0, hy = Y / 2.0;
  PolylineHead(*this);
  if (bOutline) {
    ClosedThin(*this);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n-%.6f", hx, hy);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n-%.6f", hx, hy);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f", hx, hy);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n%.6f", hx, hy);
  } else {
    // The filled form is a single line as wide as the rectangle is high. For X = 4 and Y = 2 it
    // runs from (-2, 0) to (2, 0) with width 2 and covers the full area.
    OpenWide(*this, Y);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.0", hx);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.0", hx);
  }
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfDonutBlock(double X, double Y, bool bOutline) {
  // Equal diameters would leave a ring of no width, and a zero Y means no hole, so both are drawn
  // as a round shape.
  if (X == Y || Y == 0.0) {
    WriteDxfRoundBlock(X, bOutline);
    return;
  }
  if (bOutline) {
    BlockCircle(*this, X / 2.0);
    BlockCircle(*this, Y / 2.0);
    return;
  }
  const double w = std::fabs(X - Y) / 2.0;
  PolylineHead(*this);
  ClosedWide(*this, w);
  // X is the outer and Y the inner diameter. For X = 10 and Y = 6 the ring is w = 2 wide and its
  // centre line has radius (2 + 6) / 2 = 4, so the stroke covers radius 3 to 5.
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.0\n 42\n1.0", (w + Y) / 2.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.0\n 42\n1.0", (w + Y) / 2.0);
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfOblongBlock(double X, double Y, bool bOutline) {
  if (X == Y) {
    WriteDxfRoundBlock(X, bOutline);
    return;
  }
  const bool wide = X > Y;
  // W is the shorter side, which is also the diameter of the round ends. X = 10 and Y = 4 give W =
  // 4, t = 2 and a = 3.
  const double W = wide ? Y : X, t = W / 2.0;
  const double a = std::fabs(X - Y) / 2.0;  // half the straight part
  if (bOutline) {
    PolylineHead(*this);
    ClosedThin(*this);
    if (wide) {
      // A bulge applies to the segment that starts at its vertex, and a positive one turns
      // counterclockwise. The corners therefore run counterclockwise, with 1.0 on the vertices
      // that start a round end and 0.0 on those that start a straight side. Reversing the order
      // would bend the ends inward.
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n%.6f\n 42\n1.0", a, t);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n-%.6f\n 42\n0.0", a, t);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n-%.6f\n 42\n1.0", a, t);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n0.0", a, t);
    } else {
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n-%.6f\n 42\n1.0", t, a);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n-%.6f\n 42\n0.0", t, a);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n1.0", t, a);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n%.6f\n 42\n0.0", t, a);
    }
    SeqEnd(*this);
    return;
  }
  // The straight part as a wide line, and a filled disc at each end.
  PolylineHead(*this);
  OpenWide(*this, W);
  if (wide) {
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.0", a);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.0", a);
  } else {
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n-%.6f", a);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n%.6f", a);
  }
  SeqEnd(*this);
  if (wide) {
    // With X = 10 and Y = 4 the line spans -3 to 3, and discs of diameter 4 centred on its ends
    // extend the shape to -5 and 5.
    FilledDiscAt(*this, W, -a, 0.0);
    FilledDiscAt(*this, W, a, 0.0);
  } else {
    FilledDiscAt(*this, W, 0.0, -a);
    FilledDiscAt(*this, W, 0.0, a);
  }
}

void COrvaneDoc::WriteDxfTargetBlock(double D, bool bOutline, double F) {
  // The strokes are 7 mils wide when filled and have no width as an outline. The shape is two
  // crossing lines of length D and a circle of diameter D / 2.
  const double c = bOutline ? 0.0 : 7.0 * F;
  PolylineHead(*this);
  ClosedWide(*this, c);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.0", D / 2.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.0", D / 2.0);
  SeqEnd(*this);
  PolylineHead(*this);
  ClosedWide(*this, c);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n-%.6f", D / 2.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n%.6f", D / 2.0);
  SeqEnd(*this);
  PolylineHead(*this);
  ClosedWide(*this, c);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.0\n 42\n1.0", D / 4.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.0\n 42\n1.0", D / 4.0);
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfThermalBlock(double X, double Y, bool bOutline) {
  // Four quarter arcs on the centre line of the ring, the gaps on the axes.
  const double w = std::fabs(X - Y) / 2.0;
  // R is the mean radius of the ring. X = 10 and Y = 6 give w = 2 and R = 4.
  const double R = (X + Y) / 4.0;
  const double theta = SinOfQuotient(w * 0.5, R);
  PolarPoint(0.0, 0.0, theta, R);
  // PolarPoint leaves its result in the globals g_dResultX and g_dResultY, so the point is copied
  // before the next call overwrites it.
  const DPoint p1{g_dResultX, g_dResultY};
  // Swapping the coordinates mirrors p1 in the 45 degree line, which makes the arc symmetric
  // within its quadrant.
  const DPoint p2{p1.y, p1.x};
  const double b = PointDistance(p1, p2);
  PolarPoint(p1.x, p1.y, DirectionAngle(p1, p2), b / 2.0);
  const DPoint m{g_dResultX, g_dResultY};
  const double c = PointDistance(DPoint{0.0, 0.0}, m);
  // Ends that meet (the gap closes) make no arc: bulge 0 rather than a
  // division by zero.
  const double bulge = b > 0.0 ? std::fabs((R - c) / (b / 2.0)) : 0.0;
  const double width = bOutline ? 0.0 : w;
  // The other three arcs are p1 and p2 with signs changed. Each pair is ordered counterclockwise,
  // because the shared bulge is positive and would curve a reversed pair towards the centre.
  const DPoint ends[4][2] = {{{p1.x, p1.y}, {p2.x, p2.y}},
                             {{-p2.x, p2.y}, {-p1.x, p1.y}},
                             {{-p1.x, -p1.y}, {-p2.x, -p2.y}},
                             {{p2.x, -p2.y}, {p1.x, -p1.y}}};
  for (const auto& arc : ends) {
    PolylineHead(*this);
    OpenWide(*this, width);
    for (const DPoint& p : arc)
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n%.6f", p.x, p.y, bulge);
    SeqEnd(*this);
  }
}

// There is no outline flag: a diamond is a thin closed outline in every trace mode, as are the
// octagon and the rounded rectangle.
void COrvaneDoc::WriteDxfDiamondBlock(double X, double Y) {
  PolylineHead(*this);
  ClosedThin(*this);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n%.6f", Y / 2.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n0.000000", X / 2.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n0.000000\n 20\n-%.6f", Y / 2.0);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n0.000000", X / 2.0);
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfOctagonBlock(double X, double Y) {
  const double hx = X / 2.0, hy = Y / 2.0;
  double t = 0.0, dx = 0.0, dy = 0.0;
  if (hx < hy) {
    // 1.0824 is 1 / cos(22.5 degrees), which turns the distance from centre to side into the
    // distance from centre to corner. The octagon is regular on the shorter side; the surplus of
    // the longer side goes into dx or dy and pulls the two halves apart.
    t = hx * 1.0824;
    dy = hy - hx;
  } else {
    t = hy * 1.0824;
    dx = hx - hy;
  }
  // The signs move each corner outward in its own quadrant, two corners per quadrant. The ninth
  // entry repeats the first corner.
  static constexpr int kSignX[9] = {1, 1, -1, -1, -1, -1, 1, 1, 1};
  static constexpr int kSignY[9] = {1, 1, 1, 1, -1, -1, -1, -1, 1};
  PolylineHead(*this);
  ClosedThin(*this);
  // Angles are in radians: the first corner is at 22.5 degrees and the step is 45. For X = 6 and Y
  // = 2, t is 1.0824 and dx is 2, so the first corner is about (3.0, 0.414).
  double angle = 0.3927;
  for (int i = 0; i < 9; ++i) {
    PolarPoint(0.0, 0.0, angle, t);
    Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f", g_dResultX + kSignX[i] * dx,
         g_dResultY + kSignY[i] * dy);
    angle += 0.7854;
  }
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfRoundRectBlock(double X, double Y) {
  const double c = X / 2.0, d = Y / 2.0;
  // The corner radius is a quarter of the shorter side: X = 8 and Y = 4 give c = 4, d = 2 and r =
  // 1.
  const double r = c >= d ? d / 2.0 : c / 2.0;
  PolylineHead(*this);
  ClosedThin(*this);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n0.000000", c - r, d);
  // 0.4142 is the bulge of a quarter circle. It stands on the vertex that starts a corner, here
  // from (-3, 2) to (-4, 1) in the example above, while the straight sides start with 0. The last
  // vertex repeats the first.
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n%.6f\n 42\n0.414200", c - r, d);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n%.6f\n 42\n0.000000", c, d - r);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n-%.6f\n 42\n0.414200", c, d - r);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n-%.6f\n 20\n-%.6f\n 42\n0.000000", c - r, d);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n-%.6f\n 42\n0.414200", c - r, d);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n-%.6f\n 42\n0.000000", c, d - r);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n0.414200", c, d - r);
  Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 42\n0.000000", c - r, d);
  SeqEnd(*this);
}

void COrvaneDoc::WriteDxfCustomBlock(int nSlot, double F) {
  // The definition: its name, '*', then records "code,exposure,values*"
  // in inches.  Clear records are drawn like dark ones.
  const std::string& s = m_astrApertureDefinition[static_cast<size_t>(nSlot)];
  const size_t len = s.size();
  // Inches to output units: 1000 mils per inch, times F. The record "1,1,0.05,0,0*" with F = 1
  // gives a circle of radius 25.
  const double q = F * 1000.0;
  m_nDxfCursor = s.find('*');
  if (m_nDxfCursor == std::string::npos) return;
  // The number at the cursor, which ends at ',', '*' or the end; the cursor
  // moves past a ',' but stays on a '*'.
  auto number = [&]() {
    const size_t start = m_nDxfCursor;
    while (m_nDxfCursor < len && s[m_nDxfCursor] != ',' && s[m_nDxfCursor] != '*') ++m_nDxfCursor;
    const double v = AsciiToDouble(s.substr(start, m_nDxfCursor - start).c_str());
    if (m_nDxfCursor < len && s[m_nDxfCursor] == ',') ++m_nDxfCursor;
    return v;
  };
  auto inRecord = [&] { return m_nDxfCursor < len && s[m_nDxfCursor] != '*'; };
  // Stopping two characters before the end keeps the closing '*' from being taken as the start of
  // another record. The length test comes first because len - 2 is unsigned and would wrap for
  // shorter strings.
  while (len >= 2 && m_nDxfCursor < len - 2) {
    ++m_nDxfCursor;  // the '*' before the record
    const char code = s[m_nDxfCursor];
    // The fixed step of 4 holds for a one-character code and a one-character exposure. The min
    // keeps the cursor within the string when a record is cut short.
    m_nDxfCursor = std::min(len, m_nDxfCursor + 4);  // the code, ',', the exposure, ','
    if (code == '0') {
      const int n = SaturatingInt(number());
      WriteGerberText("\n  0\nPOLYLINE");
      WriteGerberText("\n  8\n0");
      WriteGerberText("\n 70\n1\n 40\n0.0\n 41\n0.0");
      WriteGerberText("\n 66\n  1");
      // Only the pairs the record holds: a count larger than that writes
      // no invented points.
      for (int i = 0; i < n && inRecord(); ++i) {
        // Each call of number() moves the cursor, so the order matters. Declarators are evaluated
        // left to right; as arguments of one call the order would be unspecified.
        const double x = number(), y = number();
        WriteGerberText("\n  0\nVERTEX");
        WriteGerberText("\n  8\n0");
        Emit(*this, "\n 10\n%.6f", x * q);
        Emit(*this, "\n 20\n%.6f", y * q);
      }
      WriteGerberText("\n  0\nSEQEND\n  8\n0");
    } else if (code == '1') {
      const double d = number(), x = number(), y = number();
      WriteGerberText("\n  0\nCIRCLE\n  8\n0");
      Emit(*this, "\n 10\n%f\n 20\n%f\n 40\n%.6f", x * q, y * q, d / 2.0 * q);
    } else if (code == '3') {
      const double w = number(), x1 = number(), y1 = number(), x2 = number(), y2 = number();
      PolylineHead(*this);
      OpenWide(*this, w * q);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f", x1 * q, y1 * q);
      Emit(*this, "\n  0\nVERTEX\n  8\n0\n 10\n%.6f\n 20\n%.6f", x2 * q, y2 * q);
      SeqEnd(*this);
    } else {
      // A record with another code draws nothing. The skip stops at '*', a blank or a control
      // character, and the increment at the top of the loop still guarantees progress. The cast
      // keeps bytes above 127 from comparing as negative.
      while (m_nDxfCursor < len && s[m_nDxfCursor] != '*' && static_cast<unsigned char>(s[m_nDxfCursor]) > ' ')
        ++m_nDxfCursor;
      continue;
    }
    // Fields beyond those read belong to this record still.
    while (inRecord()) ++m_nDxfCursor;
  }
}

// ---- ENTITIES ----

void COrvaneDoc::WriteDxfEntities(const COrvaneBeam* pBeam, double U, double F, int nTraceMode, int bExplode) {
  // The order of the tests decides the form. Objects with vertices become polylines if ungrouped
  // or if text is exploded; a text head sent there is turned away by WriteDxfPolyline, so its
  // members alone draw the text. Without exploding, the head becomes a TEXT and its members are
  // passed over. What remains is a flash.
  if (pBeam->m_nVertices >= 1 && (bExplode != 0 || pBeam->m_nGroup == kGroupNone)) {
    WriteDxfPolyline(pBeam, U, F, nTraceMode);
  } else if (pBeam->m_nGroup == kGroupHead) {
    WriteDxfText(pBeam, U, F);
  } else if (pBeam->m_nGroup == kGroupMember) {
    // Drawn by its head's TEXT.
  } else {
    const std::string& layer = DxfLayerNameOf(*this, pBeam->m_nLayer);
    Emit(*this, "\n  0\nINSERT\n  8\n%s\n  2\nD%d\n 10\n%.6lf\n 20\n%.6lf\n 41\n1.0\n 42\n1.0\n 43\n1.0\n 50\n0.0",
         layer.c_str(), pBeam->m_nDcode, pBeam->m_dX / U + F * m_dOriginX, pBeam->m_dY / U + F * m_dOriginY);
  }
}

void COrvaneDoc::WriteDxfPolyline(const COrvaneBeam* pBeam, double U, double F, int nTraceMode) {
  const int n = pBeam->m_nVertices;
  if (n < 2 || pBeam->m_pVertices == nullptr || pBeam->m_nGroup == kGroupHead) return;
  const ImportVertex* v = pBeam->m_pVertices;
  double w = pBeam->m_nWidth * F;
  // Polygons and voids are written as one outline without width. Forcing mode 1 keeps mode 2 from
  // splitting them into segments and flashing an aperture at their corners.
  if (pBeam->m_nKind == kBeamPolygon || pBeam->m_nKind == kBeamVoid) {
    w = 0.0;
    nTraceMode = 1;
  }
  if (nTraceMode == 0) w = 0.0;
  const std::string& layer = DxfLayerNameOf(*this, pBeam->m_nLayer);
  const int colour = RgbToDxfColor(*this, m_aclrLayerDraw[static_cast<size_t>(pBeam->m_nLayer)]);
  const char* L = layer.c_str();

  // One format per chunk group keeps the formatting calls few: a layer
  // holds millions of vertices.
  auto header = [&] {
    Emit(*this, "\n  0\nPOLYLINE\n  8\n%s\n 62\n%d\n 40\n%.6f\n 41\n%.6f\n 66\n  1", L, colour, w, w);
  };
  auto vertex = [&](int k, bool bBulge) {
    const double x = v[k].m_dX / U + F * m_dOriginX, y = v[k].m_dY / U + F * m_dOriginY;
    if (bBulge) {
      Emit(*this, "\n  0\nVERTEX\n  8\n%s\n 10\n%.6f\n 20\n%.6f\n 42\n%.6lf", L, x, y, v[k].m_dBulge);
    } else {
      Emit(*this, "\n  0\nVERTEX\n  8\n%s\n 10\n%.6f\n 20\n%.6f", L, x, y);
    }
  };
  auto seqend = [&] { Emit(*this, "\n  0\nSEQEND\n  8\n%s", L); };
  auto insert = [&](int k) {
    Emit(*this, "\n  0\nINSERT\n  8\n%s\n  2\nD%d\n 10\n%.6f\n 20\n%.6f\n 41\n1.0\n 42\n1.0\n 43\n1.0\n 50\n0.0", L,
         pBeam->m_nDcode, v[k].m_dX / U + F * m_dOriginX, v[k].m_dY / U + F * m_dOriginY);
  };
  // The end of the arc that starts at k: the next vertex with flag 2, or
  // the last vertex.
  auto arcEnd = [&](int k) {
    // With arc flags 1, 0, 0, 2 the arc from vertex 0 ends at vertex 3. Callers make sure that k
    // is not the last vertex, so the result is a valid index.
    int e = k + 1;
    while (e < n - 1 && v[e].m_nArcFlag != 2) ++e;
    return e;
  };

  if (nTraceMode != 2) {
    header();
    for (int k = 0; k < n;) {
      // An arc is written as its two ends, with the bulge on the first; the points between are
      // dropped. Flags 0, 1, 0, 2, 0 write vertices 0, 1, 3 and 4. A start flag on the last vertex
      // has no end to reach, so that vertex is written plain.
      if (v[k].m_nArcFlag == 1 && k + 1 < n) {
        const int e = arcEnd(k);
        vertex(k, true);
        vertex(e, false);
        k = e + 1;
      } else {
        vertex(k, false);
        ++k;
      }
    }
    seqend();
    return;
  }
  // One polyline per segment, the aperture flashed at every vertex.
  for (int k = 0; k < n - 1;) {
    const bool arc = v[k].m_nArcFlag == 1;
    const int e = arc ? arcEnd(k) : k + 1;
    header();
    vertex(k, arc);
    vertex(e, false);
    seqend();
    insert(k);
    // The end of one segment starts the next, so k moves to e and not past it as in the single
    // polyline. Each start is flashed in the loop and the last vertex after it: three vertices
    // without arcs give two polylines and three inserts. Points inside an arc get no flash.
    k = e;
  }
  insert(n - 1);
}

void COrvaneDoc::WriteDxfText(const COrvaneBeam* pBeam, double U, double F) {
  const std::string attr = pBeam->m_strAttr.str();
  if (!HasTextFields(attr) || pBeam->m_nVertices < 1 || pBeam->m_pVertices == nullptr) return;
  const double x = GetVertexField(pBeam, 0, 0) / U + F * m_dOriginX;
  const double y = GetVertexField(pBeam, 0, 1) / U + F * m_dOriginY;
  std::string font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside, text;
  SplitTextAttributes(attr, font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside,
                      text);
  const std::string& layer = DxfLayerNameOf(*this, pBeam->m_nLayer);
  Emit(*this, "\n  0\nTEXT\n  8\n%s", layer.c_str());
  Emit(*this, "\n 10\n%.6lf", x);
  Emit(*this, "\n 20\n%.6lf", y);
  // The height is in inches: "0.1" with F = 1 is written as 100.
  Emit(*this, "\n 40\n%.6lf\n 1\n%s", AsciiToDouble(height.c_str()) * 1000.0 * F, text.c_str());
  // The lookup repeats the one in WriteDxfHeader, so index 0 is Style1. A font that was not
  // registered there falls back to STANDARD, which the header defines.
  const int style = FindNameIndexOrNone(&m_aDxfExportStyles, font);
  if (style < 0) {
    WriteGerberText("\n 7\nSTANDARD");
  } else {
    Emit(*this, "\n 7\nStyle%d", style + 1);
  }
  const int j = AsciiToInt(justify.c_str());
  // Group 72 is the horizontal alignment (0 left, 1 centre, 2 right) and 73 the vertical one (0
  // baseline, 2 middle, 3 top). Justification 1 is centre on the baseline, 3 left and middle, 8
  // right and top. Aligned text is placed by the second point, 11 and 21, so the position is
  // repeated there. Other values keep the DXF default, left on the baseline.
  if (j >= 1 && j <= 8) {
    const int horizontal = (j == 3 || j == 6) ? 0 : (j == 1 || j == 4 || j == 7) ? 1 : 2;
    const int vertical = j <= 2 ? 0 : j <= 5 ? 2 : 3;
    Emit(*this, "\n 72\n%d", horizontal);
    Emit(*this, "\n 11\n%.6lf", x);
    Emit(*this, "\n 21\n%.6lf", y);
    Emit(*this, "\n 73\n%d", vertical);
  }
  Emit(*this, "\n 41\n%.6lf\n 50\n%.6lf", AsciiToDouble(xscale.c_str()), AsciiToDouble(rotation.c_str()));
  // Group 71 with value 2 draws the text backward, mirrored in X.
  if (AsciiToInt(mirror.c_str()) == 1) WriteGerberText("\n 71\n2");
}

void COrvaneDoc::WriteDxfEnd() {
  // The first ENDSEC closes the ENTITIES section that WriteDxfBlocks opened. The final line break
  // is needed because chunks begin with a break and none follows to end the EOF line.
  WriteGerberText("\n  0\nENDSEC\n  0\nEOF\n");
  // Dropping the pointer makes a later lookup read the names again, even for a document that has
  // the same address.
  g_pDxfNamesDoc = nullptr;
}

}  // namespace vorplex
