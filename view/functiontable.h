// The function codes of the drawing view and their starters, as data.
//
// Every interactive tool has a FunctionCode.  Its command does not do the
// work: the one starter (view/starters.cpp) reads the tool's row below,
// checks the preconditions in order, begins a draw or a selection
// function, stores the code, sets the extras, shows the prompt and runs
// the follow-up.  The rows hold everything that differs between tools;
// the few tools that differ in ways a row cannot say are handled by name
// in the starter.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

class COrvaneBeam;
class COrvaneDoc;

constexpr int kFunctionNone = 0;
constexpr int kFunctionCodeMax = 143;

// Codes the starters handle by name.
enum FunctionCode : int {
  kFnErase = 1,
  kFnMove = 4,
  kFnCopy = 5,
  kFnCopyMultiple = 15,
  kFnPadRemoval = 16,
  kFnDrc = 17,
  kFnTresk = 19,
  kFnPolyline = 30,
  kFnObjectLayerOff = 52,
  kFnPcbReport = 54,
  kFnDrawToFlashSelective = 56,
  kFnFabDrawing = 58,
  kFnOffset = 61,
  kFnVenting = 66,
  kFnHomebase = 77,
  kFnEpoxy = 78,
  kFnPolygon = 84,
  kFnPolygonVoid = 85,
  kFnTrimSilkscreen = 86,
  kFnSortUserSelect = 93,
  kFnAddToStepRepeat = 99,
  kFnChamfer = 108,
  kFnExtend = 110,
  kFnTrim = 111,
  kFnConvertLinesToArc = 125,
  kFnPlungePoint = 135,
  kFnRetractPoint = 136,
  kFnCreateRoutPaths = 138,
  kFnQueryGroup = 142,
};

// How a starter begins its function.
enum class StartKind : unsigned char {
  kNone,        // no command stores the code
  kDraw,        // BeginDrawFunction: points from step 0
  kSelect,      // BeginSelectFunction(filter): objects are picked, then Execute
  kPick,        // as kSelect, then selection step and point step 0
  kPickSelect,  // as kSelect, then only the selection step 0 (8, 9, 81)
  kDirect,      // the starter runs the worker itself and stores no code
  kDirectBegin, // an entry of the rout-path dialog (135, 136)
};

// What Execute Function does with the selection.
enum class WorkKind : unsigned char {
  kNone,
  kWorker,       // the registered worker runs on the selection
  kClickSteps,   // the function goes on with its click steps
  kMoveBox,      // 4, 5, 15: the selection's box, then the displacement points
  kPairPhases,   // 56, 77, 78: pattern pair, settings, then the worker
  kDrc,          // 17: the worker, then the error view
  kPcbReport,    // 54: the picked objects go back to the report
  kFabDrawing,   // 58: the worker on a selected border
  kStepRepeatAdd,// 99: on to the point step that picks the block
  kQueryGroup,   // 142: the selection becomes the highlight list
};

// What Repeat Function runs for the code.
enum class RepeatRule : unsigned char {
  kStarter,       // the starter again
  kAfterDialogs,  // the starter from its begin on, with the settings left by the dialogs
  kFilterZero,    // 61: a filter-0 selection, no settings dialog
  kExtend,        // 110: back to the remembered boundary edge
  kNothing,       // 111
};

// What a starter runs after the prompt.
enum class FollowUp : unsigned char {
  kNone,
  kOffsetSettings,  // 61
  kVenting,         // 66
  kPcbReport,       // 54
};

// A one-value question asked before the begin (CEditBoxAsk).
struct ValueQuestion {
  const char* pszInch;
  const char* pszMillimetre;
  const char* pszSection;
  const char* pszKey;
  const char* pszDefault;
};

struct StarterRow {
  int m_nCode = 0;
  int m_nCommand = 0;  // 0: reached only through an entry of another part
  StartKind m_start = StartKind::kNone;
  int m_nFilter = 0;
  // Preconditions, in this order.
  const char* m_pszApertures = nullptr;  // CheckUndefinedApertures' message
  const char* m_pszNoTools = nullptr;    // the message when no NC tool is defined
  bool m_bToolChoice = false;            // the drill adds' tool choice
  bool m_bLayerTypes = false;            // CheckLayerTypesDefined
  const ValueQuestion* m_pQuestion = nullptr;
  // Set-up.
  bool m_bClearPattern = false;  // the document's reference pattern emptied
  int m_nSnapMode = -1;          // object snap set by the starter (-1: unchanged)
  int m_nOrtho = -1;             // ortho set by the starter (-1: unchanged)
  bool m_bSnapAfterPrompt = false;
  FollowUp m_followUp = FollowUp::kNone;
  // Work.
  WorkKind m_work = WorkKind::kNone;
  bool m_bRepeat = false;  // the work ends in the automatic repeat
  RepeatRule m_repeat = RepeatRule::kStarter;
};

// The row of a code 1..143 (a row of kind kNone for the codes no command
// stores), or null outside that range.
const StarterRow* FindStarterRow(int nCode);
// Every row, code order.
const std::vector<StarterRow>& StarterRows();
// The code a command starts, or 0.
int FunctionOfCommand(int nCommand);

// The codes whose work has not been built yet: their commands are
// disabled, Repeat and the forwarding entries do not start them.  Each
// part that builds a code's work takes it off this list.
const std::vector<int>& FunctionCodesNotBuilt();
// The codes whose commands no part answers: always disabled, never started.
const std::vector<int>& FunctionCodesNeverOffered();

// Whether an object becomes a candidate of a selection with filter code
// nFilter (0..18; any other code lets every object through).
bool PassesSelectFilter(const COrvaneDoc& doc, const COrvaneBeam& beam, int nFilter);

// Every text the prompt can show: the zoom, inspect and point-step
// entries and every selection name with every step and filter text.
std::vector<std::string> AllPromptTexts();

// The commands of the function engine.
enum FunctionCommandId : int {
  ID_FUNC_CANCEL = 32870,
  ID_FUNC_CANCEL_KEY = 32796,  // Esc
  ID_FUNC_EXECUTE = 32878,
  ID_FUNC_REPEAT = 32904,
  ID_POLY_END = 32886,
  ID_POLY_CLOSE = 32887,
  ID_POLY_LINE = 33174,
  ID_POLY_ARC = 33175,
  ID_POLY_UNDO = 33176,
  ID_POLY_CLOCKWISE = 33209,
  ID_POLY_COUNTER_CLOCKWISE = 33210,
  ID_SORT_AUTOMATIC = 33216,
  ID_SORT_NONE = 33217,
  ID_SORT_USER_SELECT = 33218,
  ID_PCB_REPORT = 32980,
  ID_PCB_QUOTE = 32981,
};

}  // namespace vorplex
