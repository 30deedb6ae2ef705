// The starter rows of the function codes 1 to 143, the codes whose work is
// still to come, and the selection filters the begins apply.
#include "view/functiontable.h"

#include <unordered_map>

#include "document/orvanedoc.h"
#include "nc/ncobjects.h"

namespace vorplex {

namespace {

// Holds one starter row per function code and answers lookups by code or by menu command.
// BuildRows expands a list with gaps into a full vector at index code minus one; FindStarterRow
// indexes that vector, and FunctionOfCommand inverts it into a map on first use. A row says how
// its function starts, what is checked or asked first and what kind of work follows. Its filter
// number is a case of PassesSelectFilter, so the two must be changed together.
#define VX_APERTURES(what) "All Apertures must be defined,\nBefore " what " can be Performed."
// Both macros join adjacent string literals, so the argument must itself be a literal, not a
// variable.
#define VX_NO_TOOLS(what) what ": No Tools have been defined!\n\nPlease Assign Tool(s) before proceeding."

// Rows keep the address of these questions, not a copy, so they live at namespace scope for the
// whole run.
const ValueQuestion kChamfer = {"Enter Chamfer Distance in inches ( Dist#1:Dist#2 ):",
                                "Enter Chamfer Distance in millimeters ( Dist#1:Dist#2 ).", "Chamfer", "Dist",
                                "0.5000:0.5000"};
const ValueQuestion kFillet = {"Enter Fillet Radius in inches:", "Enter Fillet Radius in millimeters:", "Fillet",
                               "Rad", "0.5000"};
const ValueQuestion kCircleG32 = {"Enter Circle(G32) Outside Diameter in inches:",
                                  "Enter Circle(G32) Outside Diameter in millimeters:", "Circle", "G32", "0.5000"};
const ValueQuestion kCircleG33 = {"Enter Circle(G33) Outside Diameter in inches:",
                                  "Enter Circle(G33) Outside Diameter in millimeters:", "Circle", "G33", "0.5000"};

// Builds one row: R(code, command, start, filter, work) and the setters.
struct R {
  StarterRow row;
  // Sets just the five values each row must give; the other fields keep StarterRow's defaults
  // until a setter changes them.
  R(int code, int command, StartKind start, int filter, WorkKind work) {
    row.m_nCode = code;
    row.m_nCommand = command;
    row.m_start = start;
    row.m_nFilter = filter;
    row.m_work = work;
  }
  // The comma operator assigns first and then yields *this, which lets the setters be chained in
  // one expression.
  R& Apertures(const char* text) { return row.m_pszApertures = text, *this; }
  R& NoTools(const char* text) { return row.m_pszNoTools = text, *this; }
  // Also sets the repeat rule, as Ask does, so an OnRepeat meant to override it must come later in
  // the chain.
  R& ToolChoice() { return row.m_bToolChoice = true, row.m_repeat = RepeatRule::kAfterDialogs, *this; }
  R& LayerTypes() { return row.m_bLayerTypes = true, *this; }
  // The question must outlive the rows because its address is stored; never pass a temporary.
  R& Ask(const ValueQuestion& q) { return row.m_pQuestion = &q, row.m_repeat = RepeatRule::kAfterDialogs, *this; }
  R& ClearPattern() { return row.m_bClearPattern = true, *this; }
  R& Snap(int mode, int ortho) { return row.m_nSnapMode = mode, row.m_nOrtho = ortho, *this; }
  // Writes the same snap mode field as Snap, so the last of the two in a chain wins, but leaves
  // the ortho setting untouched.
  R& SnapAfterPrompt(int mode) { return row.m_nSnapMode = mode, row.m_bSnapAfterPrompt = true, *this; }
  R& Follow(FollowUp f) { return row.m_followUp = f, *this; }
  // Independent of OnRepeat: this sets m_bRepeat, the other m_repeat. Code 111 uses both, ending
  // with m_bRepeat true and the rule kNothing.
  R& Repeats() { return row.m_bRepeat = true, *this; }
  R& OnRepeat(RepeatRule r) { return row.m_repeat = r, *this; }
};

constexpr StartKind kDraw = StartKind::kDraw, kSelect = StartKind::kSelect, kPick = StartKind::kPick;
constexpr WorkKind kWorker = WorkKind::kWorker, kSteps = WorkKind::kClickSteps;

std::vector<StarterRow> BuildRows() {
  // The first two numbers are the function code and its menu command, the fourth is the filter.
  // Code 14, for instance, has command 32934 and filter 5, which accepts objects whose
  // m_nStepRepeat is not 0. A command of 0, as for 135, 136 and 143, means that no menu command
  // leads to the code. The codes need not be contiguous, but each must lie in 1 to
  // kFunctionCodeMax, because it becomes a vector index below.
  const R rows[] = {
      R(1, 32823, kSelect, 0, kWorker).Repeats(),
      R(2, 32879, kSelect, 0, kWorker).Repeats(),
      R(3, 32880, kSelect, 0, kWorker).Repeats(),
      R(4, 32825, kSelect, 0, WorkKind::kMoveBox),
      R(5, 32822, kSelect, 0, WorkKind::kMoveBox),
      R(6, 32824, kSelect, 0, kSteps).Apertures(VX_APERTURES("Mirror")),
      R(7, 32826, kSelect, 0, kSteps).Apertures(VX_APERTURES("Rotate")),
      R(8, 32862, StartKind::kPickSelect, 0, kSteps),
      R(9, 32905, StartKind::kPickSelect, 0, kSteps),
      R(10, 32923, kSelect, 0, kSteps).Apertures(VX_APERTURES("Scale")),
      R(11, 32925, kSelect, 0, kWorker).Repeats(),
      R(12, 32926, kPick, 0, kSteps),
      R(13, 32933, kSelect, 0, kWorker).Apertures(VX_APERTURES("Draw->Custom Flash")).Repeats(),
      R(14, 32934, kPick, 5, kSteps),
      R(15, 32959, kSelect, 0, WorkKind::kMoveBox),
      R(16, 32964, StartKind::kDirect, 0, kWorker).Apertures(VX_APERTURES("Pad Removal")),
      R(17, 32827, kSelect, 0, WorkKind::kDrc).Apertures(VX_APERTURES("DRC")).LayerTypes(),
      R(18, 32965, kSelect, 0, kWorker).Apertures(VX_APERTURES("Draw->Flash")).Repeats(),
      R(19, 32969, kSelect, 14, kWorker),
      R(20, 32814, kDraw, 0, kSteps),
      R(21, 32815, kDraw, 0, kSteps),
      R(22, 32813, kDraw, 0, kSteps),
      R(25, 32817, kDraw, 0, kSteps),
      R(30, 32885, kDraw, 0, kSteps),
      R(31, 32927, kDraw, 0, kSteps),
      R(32, 32928, kDraw, 0, kSteps),
      R(50, 32970, kSelect, 2, kWorker).Repeats(),
      R(51, 32972, kSelect, 0, kWorker).Repeats(),
      R(52, 32973, kSelect, 0, kWorker).Repeats(),
      R(53, 32978, kPick, 0, kSteps),
      R(54, ID_PCB_REPORT, kSelect, 0, WorkKind::kPcbReport).Follow(FollowUp::kPcbReport),
      R(55, 32989, kSelect, 0, kWorker).Repeats(),
      R(56, 33003, kSelect, 0, WorkKind::kPairPhases).Apertures(VX_APERTURES("Draw->Flash")).ClearPattern().Repeats(),
      R(57, 33006, kPick, 14, kSteps),
      R(58, 32991, kSelect, 0, WorkKind::kFabDrawing),
      R(59, 33011, kSelect, 0, kWorker),
      R(60, 32909, kSelect, 0, kWorker).Apertures(VX_APERTURES("Spread/Reduce")).Repeats(),
      R(61, 33017, kPick, 2, kSteps).Follow(FollowUp::kOffsetSettings).OnRepeat(RepeatRule::kFilterZero),
      R(62, 33036, kPick, 7, kSteps),
      R(65, 33045, kSelect, 0, kWorker),
      R(66, 33047, kSelect, 13, kWorker).Follow(FollowUp::kVenting),
      R(67, 33048, kPick, 5, kSteps),
      R(68, 33051, kPick, 4, kSteps),
      R(69, 33052, kPick, 4, kSteps),
      R(70, 33053, kPick, 4, kSteps),
      R(71, 33055, kPick, 3, kSteps),
      R(73, 33068, kSelect, 6, kWorker),
      R(74, 33069, kSelect, 10, kWorker),
      R(75, 32854, kSelect, 2, kWorker),
      R(76, 33072, kDraw, 0, kSteps),
      R(77, 33074, kSelect, 1, WorkKind::kPairPhases)
          .Apertures(VX_APERTURES("Homebase Conversion"))
          .ClearPattern()
          .Repeats(),
      R(78, 33075, kSelect, 1, WorkKind::kPairPhases)
          .Apertures(VX_APERTURES("Homebase Conversion"))
          .ClearPattern()
          .Repeats(),
      R(79, 33077, kSelect, 3, kWorker),
      R(80, 33094, kDraw, 0, kSteps),
      R(81, 33093, StartKind::kPickSelect, 2, kSteps),
      R(82, 33091, kPick, 2, kSteps),
      R(83, 33092, kPick, 2, kSteps),
      R(84, 32816, kDraw, 0, kSteps),
      R(85, 32818, kDraw, 0, kSteps),
      R(86, 32976, StartKind::kDirect, 0, kWorker).Apertures(VX_APERTURES("Trim Silkscreen")),
      R(87, 33101, kPick, 6, kSteps).NoTools(VX_NO_TOOLS("Auto Rout PCB Path")),
      R(90, 33109, kPick, 7, kSteps),
      R(92, 33119, kSelect, 0, kWorker),
      R(93, ID_SORT_USER_SELECT, kSelect, 9, kWorker),
      R(94, 33127, kSelect, 6, kWorker).NoTools(VX_NO_TOOLS("Mill")),
      R(95, 33128, kSelect, 0, kWorker),
      R(98, 32977, kSelect, 1, kWorker).Repeats(),
      R(99, 33133, kSelect, 0, WorkKind::kStepRepeatAdd),
      R(100, 33134, kSelect, 5, kWorker).Repeats(),
      R(101, 33071, kPick, 6, kSteps),
      R(102, 33138, kDraw, 0, kSteps).Snap(2, 1),
      R(103, 33136, kDraw, 0, kSteps).Snap(2, 0),
      R(104, 33137, kDraw, 0, kSteps).Snap(2, 0),
      R(105, 33151, kDraw, 0, kSteps).Snap(0, 0),
      R(106, 33144, kDraw, 0, kSteps),
      R(107, 33143, kDraw, 0, kSteps),
      R(108, 33158, kPick, 2, kSteps).Ask(kChamfer),
      R(109, 33159, kPick, 2, kSteps).Ask(kFillet),
      R(110, 33161, kPick, 2, kSteps).OnRepeat(RepeatRule::kExtend),
      R(111, 33160, kSelect, 2, kWorker).Repeats().OnRepeat(RepeatRule::kNothing),
      R(112, 33166, kPick, 2, kSteps),
      R(113, 33168, kDraw, 0, kSteps),
      R(114, 33169, kDraw, 0, kSteps),
      R(115, 33167, kDraw, 0, kSteps),
      R(116, 33170, kPick, 2, kSteps),
      R(117, 33197, kDraw, 0, kSteps),
      R(118, 33198, kSelect, 8, kWorker).Repeats(),
      R(119, 33199, kDraw, 0, kSteps).NoTools(VX_NO_TOOLS("Add Drill Point")).ToolChoice(),
      R(120, 33202, kDraw, 0, kSteps).NoTools(VX_NO_TOOLS("Add Drill Circle")).ToolChoice(),
      R(121, 33201, kDraw, 0, kSteps).NoTools(VX_NO_TOOLS("Add Drill Slot")).ToolChoice(),
      R(122, 33200, kSelect, 1, kWorker).Repeats(),
      R(123, 33204, kDraw, 0, kSteps).NoTools(VX_NO_TOOLS("Add Circle (G32)")).ToolChoice().Ask(kCircleG32),
      R(124, 33205, kDraw, 0, kSteps).NoTools(VX_NO_TOOLS("Add Circle (G33)")).ToolChoice().Ask(kCircleG33),
      R(125, 33211, kDraw, 0, kSteps).SnapAfterPrompt(6),
      R(126, 33214, kSelect, 6, kWorker).Repeats(),
      R(127, 33206, kDraw, 0, kSteps).NoTools(VX_NO_TOOLS("Add Drill Text (M97,M98)")).ToolChoice(),
      R(128, 33034, kPick, 2, kSteps),
      R(129, 33229, kPick, 5, kSteps),
      R(131, 33241, kSelect, 0, kWorker).Apertures(VX_APERTURES("Build Part Centroid")).ClearPattern().Repeats(),
      R(132, 33243, kPick, 1, kSteps),
      R(134, 33247, kSelect, 17, kWorker).Repeats(),
      R(135, 0, StartKind::kDirectBegin, 0, kSteps),
      R(136, 0, StartKind::kDirectBegin, 0, kSteps),
      R(137, 33248, kSelect, 7, kWorker).Repeats(),
      R(138, 33250, kSelect, 18, kWorker).NoTools(VX_NO_TOOLS("Create Rout Path(s)")).Repeats(),
      R(139, 33251, kSelect, 7, kWorker).Repeats(),
      R(140, 33249, kSelect, 16, kWorker).Repeats(),
      R(141, 33255, kSelect, 7, kWorker).Repeats(),
      R(142, 33281, kSelect, 0, WorkKind::kQueryGroup),
      R(143, 0, kSelect, 0, kWorker).Repeats(),
  };
  std::vector<StarterRow> out(kFunctionCodeMax);
  // Gives the codes missing from the list, such as 23 and 24, a row too, so that row code always
  // equals index plus one.
  for (int code = 1; code <= kFunctionCodeMax; ++code) out[static_cast<size_t>(code - 1)].m_nCode = code;
  // Code 1 goes to index 0 and code 143 to index 142. If a code were listed twice, the later row
  // would replace the earlier one.
  for (const R& r : rows) out[static_cast<size_t>(r.row.m_nCode - 1)] = r.row;
  return out;
}

#undef VX_APERTURES
#undef VX_NO_TOOLS

}  // namespace

// Built on the first call and constant afterwards, so references and pointers to its rows stay
// valid.
const std::vector<StarterRow>& StarterRows() {
  static const std::vector<StarterRow> rows = BuildRows();
  return rows;
}

// Code 0, which FunctionOfCommand returns for an unknown command, gives null here. A code in a gap
// of the list gives a non-null row holding only its code and the defaults, so a non-null result
// does not prove that the function has a starter.
const StarterRow* FindStarterRow(int nCode) {
  if (nCode < 1 || nCode > kFunctionCodeMax) return nullptr;
  return &StarterRows()[static_cast<size_t>(nCode - 1)];
}

int FunctionOfCommand(int nCommand) {
  static const std::unordered_map<int, int> byCommand = [] {
    std::unordered_map<int, int> m;
    // Rows without a command are skipped, which keeps 0 out of the map. The rows come in code
    // order and emplace keeps an existing entry, so if two codes shared a command the lower code
    // would win.
    for (const StarterRow& r : StarterRows())
      if (r.m_nCommand) m.emplace(r.m_nCommand, r.m_nCode);
    // A row has room for one command, so the second command that leads to the report is added by
    // hand. Looking up either ID_PCB_REPORT or ID_PCB_QUOTE gives the same function.
    m.emplace(ID_PCB_QUOTE, kFnPcbReport);
    return m;
  }();
  auto it = byCommand.find(nCommand);
  return it == byCommand.end() ? 0 : it->second;
}

// Returns a reference to one static vector, so begin and end taken from separate calls belong to
// the same container, as the registry's constructor needs.
const std::vector<int>& FunctionCodesNotBuilt() {
  // The codes with a starter whose work is still to come.
  static const std::vector<int> codes = {
      16,  17,  18,  54,  55,  56,  60,  62,  65,  66,  67,  68,  69,  70,  73,  74,  75,
      77,  78,  86,  87,  90,  92,  93,  94,  95,  98,  99,  100, 101, 111, 125, 129, 131,
      134, 135, 136, 137, 138, 139, 143,
  };
  return codes;
}

const std::vector<int>& FunctionCodesNeverOffered() {
  // 107 (Draw Simple Text) has a starter and a prompt but no click.
  static const std::vector<int> codes = {107};
  return codes;
}

// Tells whether an object may be selected for a function with the given filter. Filter 0 and
// numbers without a case reach the default and accept everything, so a mistyped filter number
// widens the selection instead of emptying it.
bool PassesSelectFilter(const COrvaneDoc& doc, const COrvaneBeam& b, int nFilter) {
  // Having vertices is what separates a path from the other objects here; the NC code, the custom
  // kind and the rout mark are each tested on one side of this split only.
  const bool path = b.m_nVertices > 0;
  const bool plain = b.m_nGroup == 0;
  // For a path, m_dY can hold a mark, compared exactly. The vertex test must stay, because an
  // object without vertices could hold the same value there.
  const bool rout = path && b.m_dY == kRoutMark;
  switch (nFilter) {
    case 1: return !path;
    case 2: return path && plain;
    case 3: return !plain;
    case 4: return b.m_nPass != 0;
    case 5: return b.m_nStepRepeat != 0;
    // Unlike case 13, this refuses grouped objects but accepts ones with a nonzero m_nStepRepeat.
    case 6: return plain && doc.IsPolylineClosed(&b);
    case 7: return rout;
    case 8: return !path && b.m_nKind == kBeamCustom;
    // Takes rout paths plus vertexless objects carrying an NC code. A path with a nonzero
    // m_nNcCode but no rout mark is refused.
    case 9: return rout || (!path && b.m_nNcCode != 0);
    case 10: return plain;
    case 11: return path;
    case 12: return path && b.m_dY == 0.0;
    case 13: return b.m_nStepRepeat == 0 && doc.IsPolylineClosed(&b);
    case 14: return path && plain && !doc.IsPolylineClosed(&b);
    case 15: return path && !plain;
    // The complement of case 6 among ungrouped paths: a closed one passes there, an open one here.
    case 16: return !path && b.m_nNcCode == NcDrillHit;
    case 17: return path && plain && !rout && !doc.IsZeroLengthPath(&b);
    // Wider than case 17, since ungrouped objects without vertices can pass as well; both refuse
    // rout paths and zero-length ones.
    case 18: return plain && (!path || !rout) && !doc.IsZeroLengthPath(&b);
    default: return true;
  }
}

}  // namespace vorplex
