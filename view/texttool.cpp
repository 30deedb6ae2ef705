// The text tool (Draw > Text, Edit > Text), the dimensions built of paths
// and an SHX text, and the preview of the points in the edit buffer.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "cadexchange/shxtext.h"
#include "cadexchange/texttool.h"
#include "document/beamdraw_support.h"
#include "document/orvanedoc.h"
#include "nc/drilladds.h"
#include "nc/ncobjects.h"
#include "platform/draw/cairodc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/toolhost.h"

namespace vorplex {

namespace {

using beamdraw::PenScope;
using beamdraw::RopScope;

// Vertices and edit points are in millionths of an inch, while the text builders take inches.
constexpr double kMicro = 1000000.0;
constexpr double kMm = 25.4;

// The previous undo step is given up: the added list emptied, the retired
// objects freed.
void GiveUpUndoStep(COrvaneDoc& doc) {
  ui::WaitCursor wait;
  // This list is only emptied, whereas the objects of the retired list are freed. The earlier step
  // can't be undone afterwards, so callers come here only once their own checks have passed.
  doc.m_listAdded.RemoveAll();
  doc.DeleteBeamList(doc.m_listDeleted);
}

// The text of a dialog that passed its checks, at (x, y) inches.
void BuildDialogText(COrvaneDoc& doc, const CText& dlg, double x, double y, double dHeight) {
  // Font kind 0 is built as SHX text with rotation, scale, mirroring, slant and justification.
  // Other kinds pass only the message, font, position and height.
  if (dlg.m_nFontKind == 0) {
    ShxTextParams p;
    p.text = dlg.m_strMessage;
    p.font = dlg.m_strFont;
    p.x = x;
    p.y = y;
    p.height = dHeight;
    p.rotation = AsciiToDouble(dlg.m_strRotate.c_str());
    p.xscale = AsciiToDouble(dlg.m_strXScale.c_str());
    p.mirror = dlg.m_bMirror;
    p.italic = dlg.m_bItalic;
    p.justify = dlg.m_nJustify;
    p.mode = 0;
    doc.ShxTextToOutlines(p);
  } else {
    doc.TextToOutlines(dlg.m_strMessage, dlg.m_strFont, x, y, dHeight, 0);
  }
}

std::string FormatValue(double v, int nAccuracy, bool bRadius) {
  // An accuracy outside 0 to 6 gives an empty text, which the dimension code takes as a dimension
  // without a figure. With accuracy 3, a radius of 1.25 reads 1.250R.
  if (nAccuracy < 0 || nAccuracy > 6) return std::string();
  return StrFormat("%.*lf", nAccuracy, v) + (bRadius ? "R" : "");
}

DPoint EditPoint(const COrvaneDoc& doc, int i) { return DPoint(doc.GetEditVertexX(i), doc.GetEditVertexY(i)); }

// The point `d` from `from` towards `to`.
DPoint Toward(const DPoint& from, const DPoint& to, double d) {
  // Coinciding points have no direction, so the start is returned rather than dividing by 0. The
  // distance is not limited to the length; callers compare it first. From (0, 0) towards (300000,
  // 400000), a distance of 100000 gives (60000, 80000).
  const double len = std::hypot(to.x - from.x, to.y - from.y);
  if (len <= 0.0) return from;
  return DPoint(from.x + (to.x - from.x) * d / len, from.y + (to.y - from.y) * d / len);
}

}  // namespace

// ---- Draw > Text ----

void COrvaneView::CreateText() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  CText dlg;
  dlg.m_nMode = 0;
  if (dlg.DoModal() != ui::IDOK) return;
  // A message of blanks builds nothing: the previous step stays.
  if (dlg.m_strMessage.empty()) return;
  GiveUpUndoStep(doc);
  double height = dlg.m_dHeight;
  // The dialog's height is in the document's unit and the builder wants inches: 5.08 mm become
  // 0.2.
  if (doc.m_nUnits == 1) height /= kMm;
  NamedCurrentDcode();
  {
    ui::WaitCursor wait;
    // The text goes to the cursor, whose thousandths of an inch are brought to inches here.
    BuildDialogText(doc, dlg, m_dCursorX / 1000.0, m_dCursorY / 1000.0, height);
  }
  RedrawObjectList(doc.m_listAdded, kRedrawNormal);
  doc.m_nUndoState = 1;
}

// ---- Edit > Text ----

void COrvaneView::EditText(BeamList& group) {
  if (!m_pDocument || group.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  COrvaneBeam* head = group.GetHead();
  if (head->m_nVertices < 1 || !head->m_pVertices) return;
  // The first vertex of the group's first object anchors the new text. Position, step repeat and
  // pass are copied now because the group is retired before they are used.
  const double x = head->m_pVertices[0].m_dX / kMicro, y = head->m_pVertices[0].m_dY / kMicro;
  const int stepRepeat = head->m_nStepRepeat, pass = head->m_nPass;
  // The new outlines are built with the current aperture and layer, so these first take over the
  // values of the old text.
  doc.m_nCurrentAperture = head->m_nDcode - 10;
  doc.m_nCurrentLayer = head->m_nLayer;

  CText dlg;
  dlg.m_nMode = 1;
  std::string font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside, text;
  const std::string attr = doc.GetAttributeString(head);
  // The search starts at the second character, so a leading comma alone does not count as fields.
  // Without fields the font stays empty, which also rules out the drill text branch below.
  const bool hasFields = attr.find(',', 1) != std::string::npos;
  if (hasFields) {
    doc.SplitTextAttributes(attr, font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify,
                            upside, text);
    // A stored font name is only ever a file name or a face.
    if (CText::IsStandardFontName(font)) font = PathFileName(font);
    // The stored height is in inches; a metric document shows millimetres.
    if (doc.m_nUnits == 1) height = StrFormat("%.4lf", AsciiToDouble(height.c_str()) * kMm);
    dlg.m_strFont = font;
    dlg.m_bMirror = AsciiToInt(mirror.c_str());
    dlg.m_bBold = AsciiToInt(bold.c_str());
    dlg.m_bItalic = AsciiToInt(italic.c_str());
    dlg.m_bFill = AsciiToInt(fill.c_str());
    dlg.m_strHeight = height;
    dlg.m_strRotate = rotation;
    dlg.m_strXScale = xscale;
    dlg.m_strQuality = quality;
    dlg.m_nJustify = AsciiToInt(justify.c_str());
    dlg.m_strMessage = CText::ShowableText(text, false);
  }
  // Taken before either dialog opens and written back at the end on every path from here, so that
  // editing an old text does not change the settings for the next new one.
  const TextSettingsSnapshot snapshot = TextSettingsSnapshot::Read();

  // The old group gives way to the new one in one undo step.
  std::optional<ViewUndoStep> step;
  // The undo step is created only when a dialog has been accepted, so a cancelled edit leaves the
  // previous step in place. It lives until the method returns, past the building of the new text.
  // The wait cursor begun here is ended in finish, so the two must be called as a pair.
  auto replaceGroup = [&] {
    step.emplace(*this);
    ui::Host().BeginWaitCursor();
    (*step)->Retire(group);
    RedrawObjectList(group, kRedrawErase);
  };
  auto finish = [&](int nNcCode) {
    // The new objects inherit the repeat and pass of the old group. An NC code of 0 means ordinary
    // text and leaves the objects' own code alone.
    for (COrvaneBeam* b : doc.m_listAdded) {
      b->m_nStepRepeat = stepRepeat;
      b->m_nPass = pass;
      if (nNcCode) b->m_nNcCode = nNcCode;
    }
    ui::Host().EndWaitCursor();
    RedrawObjectList(doc.m_listAdded, kRedrawNormal);
    doc.m_nUndoState = 1;
  };

  // A dot marks the font as a file name such as txt.shx. Together with an NC code on the first
  // object this selects the drill text dialog; all other text takes the general one.
  if (font.find('.') != std::string::npos && head->m_nNcCode != 0) {
    CDrillText drill;
    drill.m_strHeight = height;
    drill.m_strMessage = dlg.m_strMessage;
    if (drill.DoModal() == ui::IDOK) {
      replaceGroup();
      ShxTextParams p;
      p.text = drill.m_strMessage;
      p.font = font;
      p.x = x;
      p.y = y;
      // The height was offered in the document's unit, so a metric one goes back to inches here.
      p.height = doc.m_nUnits == 1 ? drill.m_dHeight / kMm : drill.m_dHeight;
      p.rotation = 0.0;
      p.xscale = 0.0;
      p.mode = 1;
      doc.ShxTextToOutlines(p);
      // The orientation is kept in the NC code: 0 gives M97, any other value M98.
      finish(drill.m_nOrientation == 0 ? NcDrillTextM97 : NcDrillTextM98);
    } else {
      RedrawObjectList(group, kRedrawNormal);
    }
  } else if (dlg.DoModal() == ui::IDOK && !dlg.m_strMessage.empty()) {
    // Reached only with a message that is not empty. An accepted blank one falls to the last
    // branch, so the old text is not removed without a replacement.
    replaceGroup();
    BuildDialogText(doc, dlg, x, y, doc.m_nUnits == 1 ? dlg.m_dHeight / kMm : dlg.m_dHeight);
    finish(0);
  } else {
    RedrawObjectList(group, kRedrawNormal);
  }
  snapshot.Write();
}

// ---- Dimensions ----

void COrvaneView::CreateDimension(int nKind) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  const int count = doc.GetEditVertexCount();
  // An ordinate needs the feature and the leader's end; a horizontal or vertical dimension needs
  // the two measured points and the place of the text. The radius has its own count check below.
  const bool points = nKind == 0 ? count == 2 : (nKind == 1 || nKind == 2) ? count == 3 : true;
  // A radius needs the picked arc and a leader of two points at least.
  const COrvaneBeam* arc = m_pPickObject;
  const int pickVertex = m_nPickVertex[0];
  const bool arcFound = nKind != 3 || (arc && arc->m_pVertices && pickVertex >= 0 && pickVertex < arc->m_nVertices &&
                                       count >= 2 && doc.m_listBeams.Contains(const_cast<COrvaneBeam*>(arc)));
  if (!points || !arcFound) {
    ui::AfxMessageBox("All Required Points for Dimension have not been Assigned!\n\nPlease Try Again.");
    OnCancelFunction();
    return;
  }
  if (nKind == 1 || nKind == 2) {
    const DPoint P1 = EditPoint(doc, 0), P2 = EditPoint(doc, 1);
    const double along = nKind == 1 ? std::fabs(P1.x - P2.x) : std::fabs(P1.y - P2.y);
    // Anything under 1000 millionths, 0.001 inch along the measured axis, counts as no distance.
    // This is tested before the undo step is given up, so a refusal costs nothing.
    if (along < 1000.0) {
      ui::AfxMessageBox(nKind == 1 ? "There is No Horizontal Distance to Measure!"
                                   : "There is No Vertical Distance to Measure!");
      OnCancelFunction();
      return;
    }
  }
  GiveUpUndoStep(doc);
  const int dcode = NamedCurrentDcode(), layer = doc.m_nCurrentLayer;
  // The height is used as inches in metric documents too; only the printed figure is multiplied by
  // the unit factor.
  const double textHeight = AsciiToDouble(GetProfileString("Dimension", "Height", "0.200").c_str());
  const std::string style = GetProfileString("Dimension", "Style", "txt.shx");
  const int accuracy = GetProfileInt("Dimension", "Accuracy", 3);
  const double unit = doc.m_nUnits != 0 ? kMm : 1.0;

  auto text = [&](const std::string& value, double x, double y, double rotation, int justify) {
    // An empty figure builds nothing, and the lines are still drawn without it.
    if (value.empty()) return;
    ShxTextParams p;
    p.text = value;
    p.font = style;
    p.x = x;
    p.y = y;
    p.height = textHeight;
    p.rotation = rotation;
    p.xscale = 1.0;
    p.justify = justify;
    p.mode = 0;
    doc.ShxTextToOutlines(p);
  };
  auto segment = [&](const DPoint& a, const DPoint& b) {
    // Each line also joins the added list, which the final redraw walks. The result can be null,
    // so a caller that reads the leader's vertices has to test it.
    COrvaneBeam* s = doc.AddSegmentObject(a, b, dcode, layer);
    if (s) doc.m_listAdded.AddTail(s);
    return s;
  };

  switch (nKind) {
    case 0: {  // ordinate
      const DPoint F = EditPoint(doc, 0), D = EditPoint(doc, 1);
      // The leader starts 100000 units, 0.1 inch, away from the feature to leave a visible gap.
      // When the end point is no farther than that, it starts on the feature itself.
      const DPoint S = std::hypot(D.x - F.x, D.y - F.y) > 100000.0 ? Toward(F, D, 100000.0) : F;
      // F, D and S are copies, so the buffer can be released before the leader is built.
      doc.FreeEditBuffer();
      COrvaneBeam* leader = segment(S, D);
      if (!leader) break;
      doc.m_nUndoState = 1;
      // The point is in millionths and the origin in thousandths, so the point is scaled before
      // the two are added: 1500000 with origin 500 gives (1500 + 500) / 1000 = 2.000 inch, or
      // 50.800 mm.
      const double X = (F.x / 1000.0 + doc.m_dOriginX) / 1000.0 * unit;
      const double Y = (F.y / 1000.0 + doc.m_dOriginY) / 1000.0 * unit;
      const DPoint L0(leader->m_pVertices[0].m_dX, leader->m_pVertices[0].m_dY);
      const DPoint L1(leader->m_pVertices[1].m_dX, leader->m_pVertices[1].m_dY);
      double a = std::atan2(L1.y - L0.y, L1.x - L0.x) * 180.0 / kPi;
      // atan2 gives -180 to 180; the shift makes a leader pointing straight down 270 instead of
      // -90, as the comparison below expects.
      if (a < 0.0) a += 360.0;
      const double ex = L1.x / kMicro, ey = L1.y / kMicro;
      auto near = [a](double d) { return std::fabs(a - d) <= 0.1; };
      // A vertical leader carries the X value and a horizontal one the Y value, set 0.1 inch
      // beyond its end. The angle may be off by 0.1 degree; a slanted leader falls to the last
      // case and shows Y.
      if (near(90.0)) text(FormatValue(X, accuracy, false), ex, ey + 0.1, 90.0, 3);
      else if (near(180.0)) text(FormatValue(Y, accuracy, false), ex - 0.1, ey, 0.0, 5);
      else if (near(270.0)) text(FormatValue(X, accuracy, false), ex, ey - 0.1, 90.0, 5);
      else text(FormatValue(Y, accuracy, false), ex + 0.1, ey, 0.0, 3);
      break;
    }
    case 1:    // horizontal
    case 2: {  // vertical
      const bool horizontal = nKind == 1;
      const DPoint P1 = EditPoint(doc, 0), P2 = EditPoint(doc, 1), D = EditPoint(doc, 2);
      // Along: the measured axis; across: the axis of the extension lines.
      auto along = [horizontal](const DPoint& p) { return horizontal ? p.x : p.y; };
      auto across = [horizontal](const DPoint& p) { return horizontal ? p.y : p.x; };
      // Turns an along and across pair back into a point, so that the rest serves both directions:
      // at(5, 7) is (5, 7) for horizontal and (7, 5) for vertical.
      auto at = [horizontal](double a, double c) { return horizontal ? DPoint(a, c) : DPoint(c, a); };
      // The direction in which the extension lines run past the dimension line: up or right when
      // P1 lies below or left of it, or level with it.
      const double side = across(P1) <= across(D) ? 1.0 : -1.0;
      const double distance = std::fabs(along(P1) - along(P2));
      // The figure is built before the lines because its extents decide how the dimension line is
      // broken.
      text(FormatValue(distance / kMicro * unit, accuracy, false), D.x / kMicro, D.y / kMicro,
           horizontal ? 0.0 : 90.0, 4);
      // The list was emptied at the start, so whatever it holds now is the figure. This must be
      // read before the first segment is added.
      const bool hasText = !doc.m_listAdded.IsEmpty();
      CRect R = doc.BeamListExtents(doc.m_listAdded);
      R.NormalizeRect();
      for (const DPoint& P : {P1, P2}) {
        const double from = across(P), to = across(D);
        // The extension line keeps 0.1 inch clear of the measured point, unless the dimension line
        // is nearer than that.
        const double start = std::fabs(to - from) > 100000.0 ? from + (to > from ? 100000.0 : -100000.0) : from;
        // The overshoot is half the text height: 0.2 inch times 500000 gives 100000 units, or 0.1
        // inch.
        const double end = to + side * textHeight * 500000.0;
        segment(at(along(P), start), at(along(P), end));
      }
      const double c = across(D);
      const double textSpan = horizontal ? R.Width() * 1000.0 : textHeight * kMicro;
      // The line is broken around the figure only when the distance exceeds the figure's span. A
      // horizontal figure 600 thousandths wide needs more than 600000 units between the points.
      if (hasText && distance > textSpan) {
        if (horizontal) {
          // Extents are in thousandths, hence the factor 1000, and 50000 units leave 0.05 inch
          // beside the figure: a left edge at 1200 ends the line at 1150000.
          segment(at(along(P1), c), at(R.left * 1000.0 - 50000.0, c));
          segment(at(R.right * 1000.0 + 50000.0, c), at(along(P2), c));
        } else {
          // P1 above: down to the text's upper edge, then on from its lower edge.
          segment(at(along(P1), c), at(R.bottom * 1000.0 + 50000.0, c));
          segment(at(R.top * 1000.0 - 50000.0, c), at(along(P2), c));
        }
      } else {
        segment(at(along(P1), c), at(along(P2), c));
      }
      doc.m_nUndoState = 1;
      break;
    }
    case 3: {  // radius
      // All points of the edit buffer become the leader, so it may have bends.
      COrvaneBeam* leader = doc.CommitEditBuffer(dcode, layer);
      if (!leader) break;
      doc.m_listAdded.AddTail(leader);
      // Set before the arc is examined: if its ends are not found the leader still stays in the
      // drawing, without a figure.
      doc.m_nUndoState = 1;
      const int ia = doc.FindArcStart(arc, pickVertex), ib = doc.FindArcEnd(arc, pickVertex);
      if (ia < 0 || ib < 0 || ia >= arc->m_nVertices || ib >= arc->m_nVertices) break;
      const DPoint A(arc->m_pVertices[ia].m_dX, arc->m_pVertices[ia].m_dY);
      const DPoint B(arc->m_pVertices[ib].m_dX, arc->m_pVertices[ib].m_dY);
      // The centre follows from the arc's two ends and the bulge stored in field 2 of the picked
      // vertex. It is handed back through the document's result fields, so read them before
      // another call can overwrite them.
      doc.ArcCenterFromBulge(A, B, doc.GetVertexField(arc, pickVertex, 2));
      const DPoint C(doc.GetResultX(), doc.GetResultY());
      // Either arc end gives the radius, being equally far from the centre. 500000 units give
      // 0.500R in inches and 12.700R in millimetres.
      const double radius = std::hypot(A.x - C.x, A.y - C.y) / kMicro * unit;
      const ImportVertex& last = leader->m_pVertices[leader->m_nVertices - 1];
      text(FormatValue(radius, accuracy, true), last.m_dX / kMicro, last.m_dY / kMicro, 0.0, 4);
      break;
    }
    default:
      break;
  }
  // The cases that break off early also come here, so whatever was added is drawn and the function
  // is ended in either case.
  RedrawObjectList(doc.m_listAdded, kRedrawNormal);
  OnCancelFunction();
  AutoRepeat();
}

void RegisterTextWorkers(FunctionRegistry& registry) {
  RegisterFunctionRows(registry, {{71, &COrvaneView::EditText, nullptr}});
}

// ---- The edit buffer's preview ----

int COrvaneView::EditBufferPreviewWidth() const {
  const COrvaneDoc& doc = *m_pDocument;
  // Polygons are previewed as a thin outline, whatever the current aperture.
  if (m_nFunction == kFnPolygon || m_nFunction == kFnPolygonVoid) return 1;
  const int slot = doc.m_nCurrentAperture;
  // The preview takes the aperture's X size for the line width. Dividing by 10 turns
  // ten-thousandths of an inch into thousandths, which the view's scale then turns into pixels:
  // size 250 at scale 5 to 2 gives 25 * 2 / 5 = 10, and fine mode makes that 100.
  const int size = slot >= 0 && slot < kApertureSlots ? static_cast<int>(doc.m_pApertureSize[slot].x) : 0;
  int width = size / 10;
  width *= m_nScaleDen;
  // Multiplying before this division keeps more of the integer precision, and a scale of 0 skips
  // it.
  width = m_nScaleNum != 0 ? width / m_nScaleNum : width;
  if (m_bFineMode) width *= 10;
  // Tiny or unknown apertures still get a line of one pixel.
  return std::max(width, 1);
}

// Returns the device rectangle covered by the drawing, so that the caller can present just that
// part. The document must be there, as it is not checked here.
CRect COrvaneView::DrawEditBufferPreviewTo(CDC* pDC) {
  const COrvaneDoc& doc = *m_pDocument;
  const int n = doc.GetEditVertexCount();
  if (n < 2) return CRect();
  std::vector<CPoint> pts;
  pts.reserve(static_cast<size_t>(n));
  // The box starts inside out, so the first point replaces all four edges.
  CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (int i = 0; i < n; ++i) {
    const CPoint p = WorldToDevice(doc.GetEditVertexX(i) * 0.001, doc.GetEditVertexY(i) * 0.001);
    pts.push_back(p);
    box = CRect(std::min<int>(box.left, p.x), std::min<int>(box.top, p.y), std::max<int>(box.right, p.x),
                std::max<int>(box.bottom, p.y));
  }
  const int layer = doc.m_nCurrentLayer;
  const COLORREF colour =
      layer >= 0 && layer < static_cast<int>(doc.m_aclrLayerDraw.size()) ? doc.m_aclrLayerDraw[layer] : RGB(255, 255, 255);
  const int width = EditBufferPreviewWidth();
  // Device points: the mapping is set aside for the polyline.
  pDC->SetMapMode(MM_TEXT);
  // The points are already in device pixels, so both origins go to zero; otherwise they would be
  // shifted a second time. ApplyScreenMapping puts the view's mapping back for later drawing on
  // the same context.
  pDC->SetWindowOrg(CPoint(0, 0));
  pDC->SetViewportOrg(CPoint(0, 0));
  {
    RopScope rop(pDC, R2_COPYPEN);
    PenScope pen(pDC, PS_SOLID, width, colour);
    pDC->Polyline(pts.data(), n);
  }
  ApplyScreenMapping(pDC);
  // The box so far encloses the points only; the margin takes in the thickness of the line.
  box.InflateRect(width + 2, width + 2);
  // The member gathers the area of successive previews, while the return value covers just this
  // one.
  m_rcEditPreview = m_rcEditPreview.IsRectEmpty() ? box : UnionRect(m_rcEditPreview, box);
  return box;
}

void COrvaneView::DrawEditBufferPreview() {
  if (!m_pDocument || m_pDocument->GetEditVertexCount() < 2) return;
  EnsureBackBuffer();
  // Creating the back buffer can fail, in which case there is nothing to draw on.
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  // The preview is drawn in the back buffer first, and only the rectangle it covers is then
  // brought to the screen.
  PresentRect(DrawEditBufferPreviewTo(&dc));
}

}  // namespace vorplex
