// The Info pane: the lines of a queried object, the summary of the
// highlighted objects, a net, and the two measurements.
#include "app/core/workspace.h"

#include <algorithm>
#include <cstring>

#include "document/orvanedoc.h"
#include "document/steprepeat.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// The unit table: what a stored value is multiplied by, and the decimals
// of coordinates.
struct Units {
  bool mm;
  double size;    // ten-thousandths of an inch
  double coord;   // mils (after the origin is added)
  double micro;   // micro-inch radii and lengths
  double mil;     // measured points and distances
};

// Any unit setting other than 0 means millimetres. Each metric factor is the inch factor times
// 25.4, so a stored size of 100 shows as 0.0100 inch or 0.2540 mm.
Units UnitsOf(const COrvaneDoc& doc) {
  const bool mm = doc.m_nUnits != 0;
  return Units{mm, mm ? 0.00254 : 0.0001, mm ? 0.0254 : 0.001, mm ? 0.0000254 : 0.000001, mm ? 0.0254 : 0.001};
}

std::string CoordLine(const char* label, const Units& u, double x, double y, const COrvaneDoc& doc) {
  // Object coordinates are micro-inches and the origin is in mils, so the coordinate is brought to
  // mils before the two are added. With x = 1500000 and an origin of 500 the sum is 2000 mils,
  // shown as 2.00000 inch or 50.800 mm.
  const double cx = (x * 0.001 + doc.m_dOriginX) * u.coord;
  const double cy = (y * 0.001 + doc.m_dOriginY) * u.coord;
  return StrFormat(u.mm ? "%s\t%.3lf : %.3lf" : "%s\t%.5lf : %.5lf", label, cx, cy);
}

std::string LayerLine(const COrvaneDoc& doc, int layer) {
  // A layer number outside the table still gets its line, with an empty name, instead of an access
  // past the array.
  const std::string name = layer >= 0 && layer < kLayerSlots ? doc.m_astrLayerName[static_cast<size_t>(layer)] : "";
  return StrFormat("Layer:\t%d: %s", layer, doc.SplitFileName(name, 1).c_str());
}

std::string LayerType(const COrvaneDoc& doc, int layer) {
  return layer >= 0 && layer < kLayerSlots ? doc.m_astrLayerType[static_cast<size_t>(layer)] : "";
}

// Field n (1 = the first) of a comma-separated text.
std::string Field(const std::string& text, int n) {
  // Field 1 needs no comma, and field n starts after comma n - 1: field 2 of "a,b,c" is "b". A
  // text with too few commas gives "", the same as an empty field.
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    start = text.find(',', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  size_t end = text.find(',', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The text behind comma n with all later commas kept: for "a,b,c" and 1 it is "b,c". This suits a
// last field that may hold commas of its own.
std::string AfterComma(const std::string& text, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = text.find(',', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  return text.substr(at);
}

}  // namespace

// Builds the lines of one object for two uses: a query of one vertex, or a summary of the whole
// object. It only reads the object and the document, but the arc calculations overwrite the shared
// g_dResultX and g_dResultY.
std::vector<std::string> InfoView::ObjectLines(const COrvaneDoc& doc, const COrvaneBeam& obj, int nVertex,
                                               bool summary) {
  std::vector<std::string> lines;
  const Units u = UnitsOf(doc);
  // An object without vertices is a flash or a drill point. The tests below ask for path first, so
  // a vertex is not read from such an object.
  const bool path = obj.m_nVertices >= 1 && obj.m_pVertices;
  const int n = path ? obj.m_nVertices : 0;
  // A vertex number out of range is moved to the nearest end, so a query over several objects can
  // pass one number for all of them.
  const int v = std::clamp(nVertex, 0, n > 0 ? n - 1 : 0);
  const bool closedCircle = path && doc.IsPolylineClosed(&obj) && doc.IsCircleOfTwoArcs(&obj);
  const bool arcVertex = path && !summary && obj.m_pVertices[v].m_nArcFlag != 0;

  lines.push_back(LayerLine(doc, obj.m_nLayer));
  if (!LayerType(doc, obj.m_nLayer).empty()) lines.push_back("L.Type:\t" + LayerType(doc, obj.m_nLayer));
  lines.push_back(StrFormat("Dcode:\t%d", obj.m_nDcode));
  // A D-code outside D10..D999 has no aperture of the table to describe.
  const int slot = ApertureSlotOfDcode(obj.m_nDcode);
  if (slot >= 0) {
    const size_t s = static_cast<size_t>(slot);
    lines.push_back("Shape:\t" + doc.m_astrApertureShape[s]);
    if (obj.m_nKind == kBeamCustom) lines.push_back("Name:\t" + doc.GetCustomApertureName(slot));
    lines.push_back(StrFormat("Size:\t%.4lf : %.4lf", doc.m_pApertureSize[s].x * u.size,
                              doc.m_pApertureSize[s].y * u.size));
  }

  // Type line.
  std::string type;
  // The order of the tests decides the text. An arc at the queried vertex wins over polygon and
  // void, so a polygon asked at a curved vertex is called an arc. The closed test comes before the
  // count, so a closed path of two vertices is not called a line.
  if (!path) {
    type = obj.m_nNcCode == 1 ? "Type:\tDrill Point"
                              : (obj.m_nKind == kBeamCustom ? "Type:\tCustom Flash" : "Type:\tFlash");
  } else if (arcVertex || (summary && closedCircle)) {
    type = closedCircle ? "Type:\tCircle" : "Type:\tArc";
    if (!summary) type += obj.m_pVertices[v].m_dBulge >= 0 ? " (C-Clockwise)" : " (Clockwise)";
    // Codes 32 and 33 replace the whole text, including the direction just added.
    if (obj.m_nNcCode == 32) type = "Type:\tCircle (G32)";
    if (obj.m_nNcCode == 33) type = "Type:\tCircle (G33)";
  } else if (obj.m_nKind == kBeamPolygon) {
    type = "Type:\tPolygon";
  } else if (obj.m_nKind == kBeamVoid) {
    type = "Type:\tPolygon Void";
  } else if (doc.IsPolylineClosed(&obj)) {
    type = "Type:\tClosed Polyline";
  } else if (n < 3) {
    type = "Type:\tLine";
  } else {
    type = "Type:\tOpen Polyline";
  }
  lines.push_back(type);

  if (!path) {
    lines.push_back(CoordLine("Cen Pt:", u, obj.m_dX, obj.m_dY, doc));
    if (!obj.m_strPartDetail.empty()) {
      const std::string part = obj.m_strPartDetail.str();
      // Without a '|' find gives npos and the whole detail text is shown.
      lines.push_back("Part:\t" + part.substr(0, part.find('|')));
      lines.push_back("RefDes:\t" + obj.m_strRefDes.str());
    }
  } else if (arcVertex) {
    // Each of these calls leaves its point in g_dResultX and g_dResultY. The point must be copied
    // before the next call, which overwrites it; the centre needs both end points first.
    doc.FindArcStart(&obj, v);
    const DPoint start{g_dResultX, g_dResultY};
    doc.FindArcEnd(&obj, v);
    const DPoint end{g_dResultX, g_dResultY};
    doc.ArcCenterFromBulge(start, end, obj.m_pVertices[v].m_dBulge);
    const DPoint centre{g_dResultX, g_dResultY};
    lines.push_back(CoordLine("Cen:", u, centre.x, centre.y, doc));
    // The radius is the distance from centre to start in micro-inches: 500000 shows as 0.50000
    // inch or 12.700 mm.
    lines.push_back(StrFormat(u.mm ? "Rad:\t%.3lf" : "Rad:\t%.5lf", PointDistance(centre, start) * u.micro));
  } else if (!summary) {
    lines.push_back(CoordLine("Vertex:", u, obj.m_pVertices[v].m_dX, obj.m_pVertices[v].m_dY, doc));
    lines.push_back(StrFormat("Vertex (#): %d of %d", v + 1, n));
  } else if (!closedCircle) {
    lines.push_back(StrFormat("Vertices: %d", n));
  }

  if (path) {
    // These codes add a second type line below the general one, for paths only.
    switch (obj.m_nNcCode) {
      case 84: lines.push_back("Type:\tDrill-Circle (G84)"); break;
      case 85: lines.push_back("Type:\tDrill-Slot (G85)"); break;
      case 97: lines.push_back("Type:\tDrill-Text (M97)"); break;
      case 98: lines.push_back("Type:\tDrill-Text (M98)"); break;
      default: break;
    }
  }

  if (obj.m_nStepRepeat != 0) {
    lines.push_back("Type:\tStep/Repeat");
    // A negative number is not looked up. Without a definition the object keeps just the
    // Step/Repeat line.
    const std::optional<StepRepeatDef> d =
        obj.m_nStepRepeat > 0 ? StepRepeatAt(doc.m_astrStepRepeat, obj.m_nStepRepeat) : std::nullopt;
    if (d) {
      // The stored distances are already inches, unlike the sizes above, so only the metric
      // display needs a factor.
      const double f = u.mm ? 25.4 : 1.0;
      lines.push_back(StrFormat("Step:\t%d : %d", d->nx, d->ny));
      lines.push_back(StrFormat("Dist:\t%.4lf : %.4lf", d->dx * f, d->dy * f));
    }
  }

  // In a query, a step/repeat object gets no text lines even when it belongs to a group; the
  // summary shows both.
  if (obj.m_nGroup != 0 && (summary || obj.m_nStepRepeat == 0)) {
    const std::string attr = doc.GetAttributeString(&obj);
    const size_t comma = attr.find(',');
    if (comma != std::string::npos && comma >= 1) {
      // The text itself begins behind the eleventh comma and is taken to the end, so commas in it
      // survive. A leading '~' marks a text merge.
      const std::string text = AfterComma(attr, 11);
      lines.push_back(!text.empty() && text[0] == '~' ? "Type:\tText Merge" : "Type:\tText");
      const std::string font = Field(attr, 1);
      const std::string height = Field(attr, 6);
      // The height is stored as text in inches. It is shown unchanged for inches and converted for
      // millimetres: "0.125" becomes 3.175.
      if (u.mm)
        lines.push_back(StrFormat("Font:\t%s  (%.3lf mm.)", font.c_str(), StrToDouble(height.c_str()) * 25.4));
      else
        lines.push_back(StrFormat("Font:\t%s  (%s in.)", font.c_str(), height.c_str()));
    }
  }

  // A D-code of 0 is no tool's reference.
  const int tool = obj.m_nDcode > 0 ? doc.FindToolForDcode(obj.m_nDcode) : 0;
  // Tool 0 means none found, and the upper bound is checked before the table is indexed. A null
  // pointer leaves out the tool lines below.
  const DrillTool* t = tool > 0 && tool < kDrillToolCount ? &doc.m_pDrillTools[static_cast<size_t>(tool)] : nullptr;
  if (t) {
    lines.push_back(StrFormat("Tool#:\t%d  (Dcode#: %d)", tool, obj.m_nDcode));
    lines.push_back(StrFormat("Size:\t%.4lf", t->m_dSize * u.size));
    if (path)
      lines.push_back(StrFormat("Depth Offset:\t%.4lf", t->m_dDepth * u.size));
    else
      lines.push_back(t->m_bPlated == 1 ? "Plated Thru Hole" : "Not Plated");
  }
  // A single vertex has no length to show.
  if (path && n > 1)
    lines.push_back(StrFormat(u.mm ? "Length:\t%.3lf" : "Length:\t%.4lf", doc.PolylineLength(&obj) * u.micro));
  if (t && path && obj.m_nNcCode == 0) {
    // For a path the sign of m_dX carries the compensation side, positive for left and negative
    // for right, while for a flash the same member is the coordinate shown above.
    if (obj.m_dX > 0)
      lines.push_back(StrFormat("Compensation:\t%.4lf Left", t->m_dComp * u.size));
    else if (obj.m_dX < 0)
      lines.push_back(StrFormat("Compensation:\t%.4lf Right", t->m_dComp * u.size));
    else
      lines.push_back("Compensation:\t0.0000");
  }
  // -1 is the mark for no net, so net 0 is still shown.
  if (obj.m_nNet != -1) lines.push_back(StrFormat("Net:\t$Net%ld", static_cast<long>(obj.m_nNet)));
  // The limit counts the whole line: the label and its tab take 7 characters, which leaves 56 for
  // the note.
  if (!obj.m_strDrc.empty()) lines.push_back(("Notes:\t" + obj.m_strDrc.str()).substr(0, 63));
  return lines;
}

const std::vector<int>& InfoView::PaneIcons() {
  // ShowObjectSummary passes positions 1 and 0 of this list to its folder items, so the order must
  // stay.
  static const std::vector<int> icons = {kIconOpenFolder, kIconClosedFolder};
  return icons;
}

int InfoView::OnCreate() {
  SetCaption("Info...");
  return 0;
}

void InfoView::ClearInfo() {
  DeleteAllItems();
  SetCaption("Info...");
  Repaint();
}

void InfoView::SetInfoCaption(const std::string& text) {
  SetCaption(text);
  Repaint();
}

// Adds the lines of every highlighted object below what the pane already holds; emptying it is
// left to ClearInfo.
void InfoView::ShowObjectInfo(int nVertex) {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc) return;
  for (const COrvaneBeam* obj : doc->m_listHighlight)
    for (const std::string& line : ObjectLines(*doc, *obj, nVertex, false)) InsertPaneItem(kRoot, line, kPaneSorted);
  Repaint();
}

void InfoView::ShowObjectSummary() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc) return;
  ui::Host().BeginWaitCursor();
  int number = 0;
  Item first = 0;
  for (const COrvaneBeam* obj : doc->m_listHighlight) {
    Item folder = InsertPaneItem(kRoot, StrFormat("Object: %d", ++number), kPaneAppendedWithImages, 1, 0);
    if (!first) first = folder;
    for (const std::string& line : ObjectLines(*doc, *obj, 0, true)) InsertPaneItem(folder, line, kPaneSorted);
    Expand(folder);
  }
  // Expanding the folders can move the view, so the first object is brought back into sight at the
  // end. 0 means nothing was highlighted.
  if (first) EnsureVisible(first);
  Repaint();
  ui::Host().EndWaitCursor();
}

void InfoView::ShowNetInfo(double dLength) {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  // The list must hold an object before GetHead is called. Net and layer are read from that first
  // object alone.
  if (!doc || doc->m_listHighlight.IsEmpty()) return;
  const COrvaneBeam* obj = doc->m_listHighlight.GetHead();
  InsertPaneItem(kRoot, StrFormat("$Net%ld", static_cast<long>(obj->m_nNet)), kPaneSorted);
  InsertPaneItem(kRoot, StrFormat("Length:\t%.3lf", dLength), kPaneSorted);
  InsertPaneItem(kRoot, LayerLine(*doc, obj->m_nLayer), kPaneSorted);
  InsertPaneItem(kRoot, "LType:\t" + LayerType(*doc, obj->m_nLayer), kPaneSorted);
  Repaint();
}

namespace {

// The six measurement lines, in the point-to-point order.
std::vector<std::string> MeasureLines(const COrvaneDoc& doc, const double* p1, const double* p2) {
  // The points are in mils. The origin is added to the two points but not to Dx and Dy, where it
  // would cancel out. The angle is turned from radians to degrees by 180 / pi.
  const Units u = UnitsOf(doc);
  const DPoint a{p1[0], p1[1]}, b{p2[0], p2[1]};
  return {StrFormat("Dist:\t%.6f", doc.CalcDistance(a, b) * u.mil),
          StrFormat("Angle:\t%.3f", doc.CalcAngle(a, b) * 57.2957795),
          StrFormat("Pt1:\t%.5f : %.5f", (a.x + doc.m_dOriginX) * u.mil, (a.y + doc.m_dOriginY) * u.mil),
          StrFormat("Pt2:\t%.5f : %.5f", (b.x + doc.m_dOriginX) * u.mil, (b.y + doc.m_dOriginY) * u.mil),
          StrFormat("Dx:\t%.5f", (b.x - a.x) * u.mil),
          StrFormat("Dy:\t%.5f", (b.y - a.y) * u.mil)};
}

}  // namespace

void InfoView::ShowDistanceInfo(const double* p1, const double* p2) {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc || !p1 || !p2) return;
  const std::vector<std::string> lines = MeasureLines(*doc, p1, p2);
  const std::vector<Item> top = GetChildren(kRoot);
  // Lines already at the top level are taken for an earlier measurement and matched by position
  // alone. The pane must therefore be emptied before a new kind of content, and the order of
  // MeasureLines must match the order appended here.
  if (top.empty()) {
    for (const std::string& line : lines) InsertPaneItem(kRoot, line, kPaneAppended);
  } else {
    // A measurement in progress: the lines shown are rewritten in place.
    for (size_t i = 0; i < top.size() && i < lines.size(); ++i) SetItemText(top[i], lines[i]);
  }
  Repaint();
}

void InfoView::ShowObjectDistanceInfo(const double* p1, const double* p2) {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc || !p1 || !p2) return;
  // Four zeros are the signal that the objects touch, so no distance is worked out.
  if (p1[0] == 0 && p1[1] == 0 && p2[0] == 0 && p2[1] == 0) {
    InsertPaneItem(kRoot, "Objects Touch!", kPaneAppended);
  } else {
    const std::vector<std::string> m = MeasureLines(*doc, p1, p2);
    // The points come first here, then distance, angle, Dx and Dy. The indexes refer to the order
    // of MeasureLines and must change with it.
    for (size_t i : {2, 3, 0, 1, 4, 5}) InsertPaneItem(kRoot, m[i], kPaneAppended);
  }
  Repaint();
}

}  // namespace vorplex
