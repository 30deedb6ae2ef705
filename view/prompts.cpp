// The prompt of the message pane: what the next click will do, built from
// the view's steps and function code by five rules over the tables below.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/orvanedoc.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// Pane index that UpdatePrompt passes to SetStatusPane; BuildPrompt itself knows nothing of panes
// and only returns the text.
constexpr int kPromptPane = 1;

// Indexed by m_nZoomStep - 1, so step 1 is the first corner and step 7 the zoom level drag.
// BuildPrompt checks the range with a literal 7, so a new entry shows only once that bound is
// raised too; AllPromptTexts takes its size from the array.
const char* const kZoomPrompts[] = {
    "Zoom Window:  Select First Corner..",     "Zoom Window:  Select Opposite Corner..",
    "Pan:  Select New Center...",              "Dynamic Pan:  Select Drag Point...",
    "Dynamic Pan:  Drag to New Center...",     "Dynamic Zoom:  Select Zoom Point...",
    "Dynamic Zoom:  Drag to for Zoom Level...",
};

// Indexed by m_nInspectStep - 1, with the bound 6 written out in BuildPrompt. The order of the
// entries is therefore part of the contract with whoever sets the step: step 3 must stay the
// object query and step 6 the net query.
const char* const kInspectPrompts[] = {
    "Measure  Point to Point:   Select First Point..",     "Measure  Point to Point:   Select Other Point..",
    "Query:  Select Object for Query...",                  "Measure  Object to Object:   Select First Object..",
    "Measure  Object to Object:   Select Other Object..", "Net Query:  Select Object for Net Query...",
};

// The two corner texts carry no command name, because BuildPrompt and AllPromptTexts put one from
// SelectionNames in front of them.
const char* const kFirstCorner = "Select First Corner..";
const char* const kOppositeCorner = "Select Opposite Corner..";
// Starts with the dots that end the sentence, since it is joined straight onto a FilterText
// result, and those have no closing punctuation.
const char* const kPickTail = "... (Rt. Button when Done.  Use Toolbar for Window,Filter,etc.)";

// Maps a selection filter number to the wording for the pick step. Filters without a case of their
// own, such as 0, 8 or a negative number, fall to the general text, so the result is never null
// and can go directly into a std::string.
const char* FilterText(int nFilter) {
  switch (nFilter) {
    case 1: return "Select Flashes";
    case 2: return "Select Draws";
    case 3: return "Select Text";
    case 4: return "Select Composites";
    case 5: return "Select Step & Repeat";
    // Two filter numbers share one wording, so the filter cannot be told back from the text.
    case 6:
    case 13: return "Select Closed Boundaries";
    case 7: return "Mill/Rout Objects";
    default: return "Select Objects";
  }
}

// Prefix for the selection prompts, keyed by function code. Each name ends in blanks because the
// step text is appended with no separator. A code that is not listed is no error: its selection
// prompt simply appears without a prefix.
const std::unordered_map<int, const char*>& SelectionNames() {
  // Built once, on the first call, and then shared. Callers get a reference to the same map each
  // time, which is what lets BuildPrompt compare an iterator from one call with end() from
  // another. Keep the keys unique, as a map holds just one entry per code.
  static const std::unordered_map<int, const char*> names = {
      {1, "Erase:  "},
      {2, "Modify:  "},
      {3, "Array:  "},
      {4, "Move:  "},
      {5, "Copy:  "},
      {6, "Mirror:  "},
      {7, "Rotate:  "},
      {10, "Scale:  "},
      {11, "Copy to Layers:  "},
      {12, "Align Layers:  "},
      {13, "Draw to Custom Flash:  "},
      {14, "Explode:  "},
      {15, "Copy Multiple:  "},
      {16, "Pad Removal:  "},
      {17, "Design Rule Check(DRC):  "},
      {18, "Draw to Flash - Auto-Detect:  "},
      {19, "Tresk (Boundary Cleaner):  "},
      {50, "Explode Polylines:  "},
      {51, "Select New Isolated Objects:  "},
      {52, "Select Object Layers to Turn Off:  "},
      {53, "Align Layers Border:  "},
      {55, "Copper Area Calculation:  "},
      {57, "Join:  "},
      {59, "Export Bitmap:  "},
      {60, "Spread/Reduce:  "},
      {61, "Offset:  "},
      {62, "Add Tab:  "},
      {63, "Rout: Plunge,Retract:  "},
      {64, "Change Path Direction:  "},
      {65, "Panelize PCB:  "},
      {66, "Venting:  "},
      {67, "Modify Step & Repeat:  "},
      {68, "Explode Composite:  "},
      {69, "Modify Composite:  "},
      {70, "Open Composite:  "},
      {71, "Edit Text:  "},
      {72, "Process Query:  "},
      {73, "Fill Boundaries:  "},
      {74, "Generate Outlines:  "},
      {75, "Invalid Polygons:  "},
      {76, "Draw Rectangle:  "},
      {77, "Homebase:  "},
      {79, "Explode Text:  "},
      {80, "Circle 2 Pt:  "},
      {81, "Delete Vertex:  "},
      {82, "Add Vertex:  "},
      {83, "Move Vertex:  "},
      {84, "Polygon:  "},
      {85, "Polygon Void:  "},
      {86, "Trim Silkscreen:  "},
      {87, "Auto Rout PCB:  "},
      {88, "Inside Rout->Convert Flash:  "},
      {89, "Modify Compensation:  "},
      {91, "Rout->Convert Trace:  "},
      {92, "Step&Repeat:  "},
      {93, "Sort Order:  "},
      {94, "Mill:  "},
      {95, "Auto Create Composite:  "},
      {96, "Rout: Tangent P/R, Direction:  "},
      {97, "Rout: Circle, Direction:  "},
      {98, "Teardrop:  "},
      {100, "Remove from Step/Repeat:  "},
      {118, "Explode Custom Apertures:  "},
      {122, "Convert Flashes to Drill:  "},
      {126, "Convert Lines to Circle:   "},
      {134, "Create Tools Path(s):   "},
      {137, "Modify Tools Path(s):   "},
      {138, "Create Rout Path(s):   "},
      {139, "Modify Rout Path(s):   "},
      {142, "Query Group:   "},
      {143, "Build X/Y Report:   "},
  };
  return names;
}

// The point-step prompt of a code: one text per step from 0; with
// bLastRepeats the last text also stands for every higher step, otherwise
// higher steps have none.
struct PointPrompt {
  // Must hold at least one text when bLastRepeats is set, because PointStepPrompt then calls
  // back() for steps past the end. The pointers are not owned; they refer to string literals,
  // which live as long as the program.
  std::vector<const char*> steps;
  bool bLastRepeats = true;
};

// Point-step prompts for the codes whose text depends on nothing but the step. Codes that also
// need the polyline arc flag, the report state or the pattern are answered in PointStepPrompt
// before this table is searched.
const std::unordered_map<int, PointPrompt>& PointPrompts() {
  // One text for every step from 0 up: code 7 asks for the base point at step 0 and still does at
  // step 3.
  auto one = [](const char* a) { return PointPrompt{{a}, true}; };
  // First text at step 0, second at every later step. This suits commands that go on taking
  // points, such as code 21, where steps 1, 2 and 3 all ask for the second point of the line.
  auto orElse = [](const char* a, const char* b) { return PointPrompt{{a, b}, true}; };
  // No text beyond the listed steps: code 22 has three, so step 3 yields an empty prompt. Codes
  // 103 and 104 are spelled out without a helper because they need three texts with the last one
  // repeating, which none of the three lambdas gives.
  auto exact = [](std::vector<const char*> v) { return PointPrompt{std::move(v), false}; };
  static const std::unordered_map<int, PointPrompt> prompts = {
      {4, orElse("Move:  Select First point of displacement...", "Move:  Select Second point of displacement...")},
      {5, orElse("Copy:  Select First point of displacement...", "Copy:  Select Second point of displacement...")},
      {6, orElse("Mirror:  Select First point of Mirror Line...", "Mirror:  Select Second point of Mirror Line...")},
      {7, one("Rotate:  Select Base Point...")},
      {8, one("Select New Database Orgin...")},
      {9, one("Select New User Orgin...")},
      {10, one("Scale:  Select Base Point...")},
      {12, orElse("Align Layers:  Select Base Object...", "Align Layers:  Select Object to Align...")},
      {14, one("Explode Step & Repeat:  Select Step & Repeat to Explode...")},
      {15, exact({"Copy Multiple:  Select First point of displacement...",
                  "Copy Multiple:  Select Second point of displacement...",
                  "Copy Multiple:  Select Next point of displacement..."})},
      {20, one("Add:  Select Center Point...")},
      {21, orElse("Draw Line:  Select First Point of Line...", "Draw Line:  Select Second Point of Line...")},
      {22, exact({"Draw Arc:  Select Start Point of Arc...", "Draw Arc:  Select End Point of Arc...",
                  "Draw Arc:  Select Tangent Point of Arc..."})},
      {25, one("Draw Text:  Select Insert Point of Text...")},
      {31, exact({"Draw Circle:  Select First Point on Circle...", "Draw Circle:  Select Second Point on Circle...",
                  "Draw Circle:  Select Third Point on Circle..."})},
      {32, orElse("Draw Circle:  Select Center Point...", "Draw Circle:  Select Radius...")},
      {53, one("Align Layers:  Select a Closed Border...")},
      {57, one("Join:  Select a single Draw/Trace Object...")},
      {58, one("Drill->Fab Drawing: Select PCB Border (Press  Rt. Button or 'Enter' when Done.)")},
      {61, orElse("Offset:  Select a single Draw/Trace Object", "Offset:  Select Side to Offset...")},
      {62, one("Add Tab:  Select Location for Tab...")},
      {63, exact({"Rout: Plunge,Retract:  Select the Boundary...", "Rout: Plunge,Retract:  Select the Plunge Point...",
                  "Rout: Plunge,Retract:  Select the Retract Point..."})},
      {66, one("Venting:  Select Panel & PCB Borders...")},
      {67, one("Modify Step & Repeat:  Select Step & Repeat to Modify...")},
      {68, one("Explode Composite:  Select Composite to Explode...")},
      {69, one("Modify Composite:  Select Composite to Modify...")},
      {70, one("Open Composite:  Select Composite to Open...")},
      {71, one("Edit Text:  Select Text to Edit...")},
      {72, one("Process Query:  Select Object to Query...")},
      {76, orElse("Draw Rectangle:  Select First Corner...", "Draw Rectangle:  Select Opposite Corner...")},
      {80, exact({"Circle 2 Pt:  Select Center Point of Circle...", "Circle 2 Pt:  Select Tangent Point of Circle..."})},
      {81, one("Delete Vertex:  Select Vertex to Delete...")},
      {82, exact({"Add Vertex:  Select Trace...", "Add Vertex:  Select Location for New Vertex..."})},
      {83, exact({"Move Vertex:  Select Vertex to Move...", "Move Vertex:  Select New Vertex location..."})},
      {84, orElse("Draw Polygon:  Select Start Point of Polygon...",
                  "Draw Polygon:  Select Next Point of Polygon...   (Press  RIGHT Mouse Button when done)")},
      {85, orElse("Draw Polygon Void:  Select Start Point of Polygon...",
                  "Draw Polygon Void:  Select Next Point of Polygon...   (Press  RIGHT Mouse Button when done)")},
      {87, orElse("Auto Rout PCB:  Select Corner for Plunge/Retract...", "Auto Rout PCB:  Select Direction...")},
      {89, one("Modify Path:  Select a single Mill/Rout Path...")},
      {90, orElse("Animate Rout Path:  Select object...", "Animate Rout Path:  Click Left Mouse Button to Animate...")},
      {96, orElse("Route: Tangent P/R, Direction:  Select Tangent Point for Plunge/Retract...",
                  "Route: Tangent P/R, Direction:  Select Direction...")},
      {97, one("Rout Circle:  Select Circle...")},
      {99, orElse("Add to Step/Repeat:  Select Objects to Add to Step/Repeat...", "Add to Step/Repeat:  Select Step/Repeat...")},
      {101, one("Copper Pour:  Select A Closed Border...")},
      {102, orElse("Ordinate:  Specify feature location...", "Ordinate:  Specify dimension location...")},
      {103, PointPrompt{{"Horizontal Dim.:  Specify first extension line...",
                         "Horizontal Dim.:  Specify second extension line...",
                         "Horizontal Dim.:  Specify dimension location..."},
                        true}},
      {104, PointPrompt{{"Vertical Dim.:  Specify first extension line...",
                         "Vertical Dim.:  Specify second extension line...",
                         "Vertical Dim.:  Specify dimension location..."},
                        true}},
      {105, orElse("Radius Dim.:  Specify arc...", "Radius Dim.:  Specify leader line point(s)...  (Rt. Button when Done.)")},
      {106, orElse("Draw Ellipse:  Select First Corner...", "Draw Ellipse:  Select Opposite Corner...")},
      {107, one("Draw Simple Text:  Select Lower-Left Corner...")},
      {108, exact({"Chamfer:  Select First line...", "Chamfer:  Select Second line..."})},
      {109, exact({"Fillet:  Select First line...", "Fillet:  Select Second line..."})},
      {110, exact({"Extend:  Select boundary edge...", "Extend:  Select object to extend..."})},
      {111, exact({"Trim:  Select Cutting edge...", "Trim:  Select object to trim..."})},
      {112, exact({"Circle T,T,R:  Specify point on object for first tangent of circle.",
                   "Circle T,T,R:  Specify point on object for second tangent of circle."})},
      {113, exact({"Arc(Cen,St,End):  Select Center Point of Arc...", "Arc(Cen,St,End):  Select Start Point of Arc...",
                   "Arc(Cen,St,End):  Select End Point of Arc..."})},
      {114, exact({"Arc(Cen,St,Sweep):  Select Center Point of Arc...", "Arc(Cen,St,Sweep):  Select Start Point of Arc..."})},
      {115, orElse("Arc(2 Point):  Select Start Point of Arc...", "Arc(2 Point):  Select End Point of Arc...")},
      {116, exact({"Arc T,T,R:  Specify point on object for first tangent of arc.",
                   "Arc T,T,R:  Specify point on object for second tangent of arc."})},
      {117, one("Circle (Center,Radius):  Select center point of circle.")},
      {119, one("Add Drill Point:  Select Center of Drill Point...")},
      {120, orElse("Add Drill Circle (G84):  Select Center Point of Circle...",
                   "Add Drill Circle (G84):  Select Tangent Point of Circle...")},
      {121, orElse("Add Drill Slot (G85):  Select First Point of Slot...", "Add Drill Slot (G85):  Select End Point of Slot...")},
      {123, one("Add Circle (G32):  Select Center of Circle...")},
      {124, one("Add Circle (G33):  Select Center of Circle...")},
      {125, exact({"Convert Lines to Arc:  Select start point of arc...", "Convert Lines to Arc:  Select end point of arc...",
                   "Convert Lines to Arc:  Select a middle point on the arc..."})},
      {127, one("Add Drill Text:  Select Lower-Left Corner...")},
      {128, one("Break:  Select Location for Break...")},
      {129, one("Modify Step & Repeat:  Select Step & Repeat to Modify...")},
      {131, one("Build Part Centroid:  Select Part Footprint...  (Rt. Button when Done.)")},
      {132, one("Assign Part Ref. Designator:  Select Part...")},
      {133, one("Edit Text Merge:  Select Text Merge...")},
      {135, one("Tool Path: Select Lead In...")},
      {136, one("Tool Path: Select Lead Out...")},
  };
  // The lambdas above are used only while the static map is being filled; later calls just return
  // the reference.
  return prompts;
}

// PointStepPrompt shows this at step 0 whatever the arc flag says; the flag chooses between the
// next two texts from step 1 on.
const char* const kPolylineFirst = "Draw Polyline:  Select Start Point of Polyline...";
const char* const kPolylineLine = "Polyline:  Select Next Point...   (Press  Rt. Mouse Button when done)";
const char* const kPolylineArc = "Polyline:  Select End Point of Arc...   (Press  Rt. Mouse Button when done)";

// Turns the report pick state into a prompt. States 1 to 50 share one text that does not show the
// number, and the negative states are separate picks. Any other value, for example -3 or 51, gives
// the bare heading, so the pane is not left blank during this function.
const char* PcbReportPrompt(int nState) {
  if (nState == 0) return "Build PCB Report/Tendrix:  Select the PCB Border...";
  if (nState >= 1 && nState <= 50) return "Build PCB Report/Tendrix:  Select an object on the Layer...";
  if (nState == -1) return "Build PCB Report/Tendrix:  Select Objects for Min. Trace & Space Calculations...";
  if (nState == -2) return "Build PCB Report/Tendrix:  Select the Min. Trace...";
  if (nState == -4) return "Build PCB Report/Tendrix:  Select the Gold Fingers...";
  return "Build PCB Report/Tendrix:  ";
}

// 56, 77, 78: the first text while the reference pattern is empty.
const char* const kPairPrompts[3][2] = {
    {"Draw->Flash Selective: Select Initial Group to be Flashed  (Press  Rt. Button or 'Enter' when Done.)",
     "Draw->Flash Selective: Select Entire Area to be Flashed (Press  Rt. Button or 'Enter' when Done.)"},
    {"Homebase: Select Initial Pair (Press 'Enter' when done)",
     "Homebase: Select Entire Area to be Converted (Press 'Enter' when done)"},
    {"Add Epoxy: Select Initial Pair (Press 'Enter' when done)",
     "Add Epoxy: Select Entire Area to be Converted (Press 'Enter' when done)"},
};

// Codes that show their point-step prompt while their selection runs.
bool PromptsDuringSelection(int nCode) {
  // A true result makes BuildPrompt skip its corner and filter texts even though m_nSelectStep is
  // above 0. With code 99 at selection step 1 and m_nStep 0, the pane reads "Add to Step/Repeat:
  // Select Objects to Add to Step/Repeat..." and not "Select First Corner..".
  switch (nCode) {
    case 54: case 56: case 58: case 66: case 77: case 78: case 99: case 131: return true;
    default: return false;
  }
}

// Finds the prompt for a point step in two stages: codes whose text hangs on extra state are
// settled in the switch, the rest through PointPrompts. nReportState matters only to the report
// code, bPolylineArc only to the polyline and bPattern only to the three pair codes. An unknown
// code gives an empty string.
std::string PointStepPrompt(int nCode, int nStep, int bPolylineArc, int nReportState, bool bPattern) {
  switch (nCode) {
    case kFnPolyline:
      if (nStep == 0) return kPolylineFirst;
      // Only the value 1 selects the arc wording; any other value, including other nonzero ones,
      // gives the straight segment text.
      return bPolylineArc == 1 ? kPolylineArc : kPolylineLine;
    case kFnPcbReport:
      return PcbReportPrompt(nReportState);
    case kFnDrawToFlashSelective:
      // The row is fixed by the case and the column by the pattern: 0 asks for the initial group,
      // 1 for the entire area. nStep plays no part here, so the text changes as soon as the
      // pattern is filled, not when a step is counted.
      return kPairPrompts[0][bPattern ? 1 : 0];
    case kFnHomebase:
      return kPairPrompts[1][bPattern ? 1 : 0];
    case kFnEpoxy:
      return kPairPrompts[2][bPattern ? 1 : 0];
    default:
      break;
  }
  const auto& table = PointPrompts();
  auto it = table.find(nCode);
  // The negative test has to come before the cast below. Cast to size_t, -1 would become a huge
  // number, fail the size comparison and show the last text of a repeating entry.
  if (it == table.end() || nStep < 0) return std::string();
  const PointPrompt& p = it->second;
  // Worked for code 4, which has two texts: step 1 is below 2 and picks the second point text
  // directly, while step 2 is not and goes on to the repeat rule, which returns that same text.
  // Code 15 has three texts and no repeat, so its step 3 returns an empty string.
  if (static_cast<size_t>(nStep) < p.steps.size()) return p.steps[static_cast<size_t>(nStep)];
  return p.bLastRepeats ? p.steps.back() : std::string();
}

}  // namespace

// Works out the prompt afresh from the view's members and changes nothing. The order of the
// branches is the priority: zoom, then inspect, then selection, then the point step of the
// function. The first branch that applies decides alone, even when it yields no text.
std::string COrvaneView::BuildPrompt() const {
  std::string text;
  // Any nonzero zoom step claims the prompt, so a value outside 1 to 7 leaves it empty and does
  // not fall through to the function's own prompt. When the zoom ends and the step returns to 0,
  // the interrupted function's prompt comes back by itself.
  if (m_nZoomStep != 0) {
    if (m_nZoomStep >= 1 && m_nZoomStep <= 7) text = kZoomPrompts[m_nZoomStep - 1];
  } else if (m_nInspectStep != 0) {
    if (m_nInspectStep >= 1 && m_nInspectStep <= 6) text = kInspectPrompts[m_nInspectStep - 1];
  } else if (m_nSelectStep > 0 && !PromptsDuringSelection(m_nFunction)) {
    // Selection steps above 3 have no text and leave the prompt empty, since the point-step branch
    // below is not reached while this one applies.
    if (m_nSelectStep <= 3) {
      // For function 4 at selection step 3 with filter 1, the name "Move:  ", the filter text
      // "Select Flashes" and kPickTail join into "Move:  Select Flashes... (Rt. Button when Done.
      // Use Toolbar for Window,Filter,etc.)".
      auto it = SelectionNames().find(m_nFunction);
      if (it != SelectionNames().end()) text = it->second;
      // Appends rather than assigns, because text may already hold the command name.
      if (m_nSelectStep == 1) text += kFirstCorner;
      else if (m_nSelectStep == 2) text += kOppositeCorner;
      else text += std::string(FilterText(m_nSelectFilter)) + kPickTail;
    }
  } else if (m_nFunction > 0) {
    // Without a document the pattern counts as empty, so the pair codes ask for their initial
    // group. The pointer test must stay first, as it guards the member access after it.
    const bool pattern = m_pDocument && !m_pDocument->m_aPatternRects.empty();
    text = PointStepPrompt(m_nFunction, m_nStep, m_bPolylineArc, PcbReportPickState(), pattern);
  }
  // Cuts from the end, so an overlong prompt keeps its command name and loses its closing hint.
  // The size test is needed because resize on a shorter text would pad it with null characters up
  // to kPromptMax.
  if (text.size() > kPromptMax) text.resize(kPromptMax);
  return text;
}

// The point is ignored, since the prompt depends on state and not on the cursor position. An empty
// prompt is also sent to the pane, which replaces the text of a finished step.
void COrvaneView::UpdatePrompt(CPoint /*pt*/) { SetStatusPane(kPromptPane, BuildPrompt()); }

// Gathers the texts BuildPrompt draws on, before any cut to kPromptMax. The list contains repeats,
// and the order within the parts taken from the two maps is unspecified, so callers should not
// rely on positions or uniqueness.
std::vector<std::string> AllPromptTexts() {
  std::vector<std::string> out(std::begin(kZoomPrompts), std::end(kZoomPrompts));
  out.insert(out.end(), std::begin(kInspectPrompts), std::end(kInspectPrompts));
  // The texts of each code are added in step order, but the codes themselves come in hash order.
  for (const auto& [code, p] : PointPrompts()) out.insert(out.end(), p.steps.begin(), p.steps.end());
  for (const char* s : {kPolylineFirst, kPolylineLine, kPolylineArc}) out.emplace_back(s);
  // One value for each distinct result of PcbReportPrompt: 1 stands for the whole range 1 to 50,
  // and -3 reaches the bare heading. A new state with its own text has to be added here as well.
  for (int state : {0, 1, -1, -2, -4, -3}) out.emplace_back(PcbReportPrompt(state));
  for (const auto& pair : kPairPrompts) out.insert(out.end(), std::begin(pair), std::end(pair));
  // Every selection name with every step text and every filter.
  std::vector<std::string> names = {""};
  for (const auto& [code, name] : SelectionNames()) names.emplace_back(name);
  for (const std::string& name : names) {
    out.push_back(name + kFirstCorner);
    out.push_back(name + kOppositeCorner);
    // The range 0 to 18 covers every case label in FilterText as well as its default. Each name
    // thus adds 21 texts, two corners and 19 filters, among them repeats such as filters 6 and 13.
    // A filter above 18 with its own wording would need a higher bound.
    for (int f = 0; f <= 18; ++f) out.push_back(name + FilterText(f) + kPickTail);
  }
  return out;
}

}  // namespace vorplex
