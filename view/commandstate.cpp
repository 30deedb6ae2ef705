// What the menus and toolbars show of the view's commands (enabled or
// grey, ticked or not), and the forwarding entries through which the
// workspace's Main tree runs view commands.
#include "document/orvanedoc.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

enum StateCommandId : int {
  ID_ORTHO_TOGGLE = 32906,
  ID_COMPOSITE_OPEN = 33053,
  ID_PROCESS_PREVIEW = 33246,
  ID_STATUS = 32910,
  ID_XY_REPORT = 33293,
  // The selection toolbar.
  ID_SELECT_ADD = 32875,
  ID_SELECT_ADD_TOOL = 33090,
  ID_SELECT_REMOVE = 32876,
  ID_SELECT_FLASH = 33089,
  ID_SELECT_DRAWS = 33087,
  ID_SELECT_PREVIOUS = 32958,
  ID_SELECT_WINDOW = 32871,
  ID_SELECT_CROSSING = 32872,
  ID_SELECT_DISPLAY = 32874,
  ID_SELECT_ALL = 32873,
  ID_SELECT_FILTER = 32877,
  // The entries' commands.
  ID_CREATE_DRILLS = 33200,
  ID_MODIFY_DRILLS = 33249,
  ID_ADD_DRILL_POINT = 33199,
  ID_ADD_DRILL_CIRCLE = 33202,
  ID_ADD_DRILL_SLOT = 33201,
  ID_ADD_DRILL_TEXT = 33206,
  ID_ADD_DRILL_TO_PLUNGE = 33255,
  ID_CREATE_FAB_DRAWING = 32991,
  ID_CREATE_ROUT_PATHS = 33250,
  ID_MODIFY_ROUT_PATHS = 33251,
  ID_ROUT_OPTIONS = 33252,
  ID_AUTO_ROUT_BORDER = 33101,
  ID_ADD_TABS = 33036,
  ID_ADD_CIRCLE_CW = 33204,
  ID_ADD_CIRCLE_CCW = 33205,
  ID_LINES_TO_ARC = 33211,
  ID_LINES_TO_CIRCLE = 33214,
  ID_MILL_BOUNDARY = 33127,
};

// The same code serves the enabling rule and the start of the report, so the menu entry cannot be
// offered for one function and run another.
constexpr int kXyReportCode = 143;
constexpr int kCompositeOpenCode = 70;

}  // namespace

// The rules are stored as closures and read the view's fields whenever a state is asked for, so a
// changed field needs no further call here. They hold the view's own pointer and must not be used
// after the view is gone.
void COrvaneView::RegisterCommandStates() {
  auto enableWhile = [this](int id, std::function<bool()> rule) {
    OnUpdate(id, [rule = std::move(rule)](CommandState& s) { s.Enable(rule()); });
  };
  // Sets the tick alone; a command registered this way gets no enabling rule from it.
  auto tickWhile = [this](int id, std::function<bool()> rule) {
    OnUpdate(id, [rule = std::move(rule)](CommandState& s) { s.SetCheck(rule()); });
  };
  // Zoom: the scale denominator doubles on each zoom in.
  enableWhile(ID_VIEW_ZOOM_IN, [this] { return m_nScaleDen < 16350; });
  // The limits differ on purpose of use: at a denominator of 20000 the single zoom in is grey
  // while a zoom window is still offered, and at 10 zooming out stops.
  enableWhile(ID_VIEW_ZOOM_OUT, [this] { return m_nScaleDen > 10; });
  enableWhile(ID_VIEW_ZOOM_WINDOW, [this] { return m_nScaleDen < 28000; });
  // The display switches.
  tickWhile(ID_VIEW_ORIGIN_CROSS, [this] { return m_bOriginCross != 0; });
  tickWhile(ID_VIEW_EXTENTS_BOX, [this] { return m_bExtentsBox != 0; });
  tickWhile(ID_VIEW_HIGHLIGHT_DCODE, [this] { return m_nHighlightDcode != 0; });
  tickWhile(ID_VIEW_DIFFERENCE, [this] { return m_bDifference != 0; });
  tickWhile(ID_ORTHO_TOGGLE, [this] { return m_nOrtho != 0; });
  // The document pointer is copied into the closures. Without a document these commands get no
  // rule at all, and a document attached later would not be seen, so it must be in place before
  // this runs.
  if (COrvaneDoc* doc = m_pDocument) {
    enableWhile(ID_VIEW_ZOOM_FILMBOX, [doc] { return doc->m_bFilmBox != 0; });
    tickWhile(ID_VIEW_FILL, [doc] { return doc->m_bFill != 0; });
    tickWhile(ID_VIEW_NEGATIVE, [doc] { return doc->m_bNegativeView != 0; });
    tickWhile(ID_VIEW_TRANSLUCENT, [doc] { return doc->m_bTranslucent != 0; });
    tickWhile(ID_VIEW_FILM_BOX_SHOW, [doc] { return doc->m_bFilmBox != 0; });
    // The mill and drill switches are ticked at exactly 1, where the display switches above accept
    // a value other than 0.
    tickWhile(ID_DRILL_VIEW_CENTERLINE, [doc] { return doc->m_bMillCenter == 1; });
    tickWhile(ID_DRILL_VIEW_PLUNGE, [doc] { return doc->m_bMillPlunge == 1; });
    tickWhile(ID_DRILL_VIEW_RETRACT, [doc] { return doc->m_bMillRetract == 1; });
    tickWhile(ID_DRILL_VIEW_ARROWS, [doc] { return doc->m_bMillArrow == 1; });
    tickWhile(ID_DRILL_VIEW_SYMBOL, [doc] { return doc->m_bDrillSymbol == 1; });
    // The three sort commands test one field against 0, 1 and 2, so at most one of them is ticked.
    tickWhile(ID_SORT_AUTOMATIC, [doc] { return doc->m_nNcOrderMode == 0; });
    tickWhile(ID_SORT_NONE, [doc] { return doc->m_nNcOrderMode == 1; });
    // User Select starts a function: offered as its code is, ticked by the mode.
    OnUpdate(ID_SORT_USER_SELECT, [this, doc](CommandState& s) {
      s.Enable(Functions().IsBuilt(kFnSortUserSelect));
      s.SetCheck(doc->m_nNcOrderMode == 2);
    });
    // The table pointer is tested before its first row is read. The preview stays grey until that
    // row's first text is filled.
    enableWhile(ID_PROCESS_PREVIEW,
                [doc] { return doc->m_pProcessTable && !doc->m_pProcessTable[0].m_aszText[0].empty(); });
  }
  // Open Composite stays grey until its function is built, whatever the rule.
  enableWhile(ID_COMPOSITE_OPEN,
              [this] { return Functions().IsBuilt(kCompositeOpenCode) && m_strOpenComposite.empty(); });
  // The selection toolbar: only while a selection step runs.
  auto selecting = [this] { return m_nSelectStep != 0; };
  // The tick rule may be empty. It is tested before the call because calling an empty
  // std::function throws; such buttons get the enabling rule and no tick.
  auto selectButton = [this, selecting](int id, std::function<bool()> ticked) {
    OnUpdate(id, [selecting, ticked = std::move(ticked)](CommandState& s) {
      s.Enable(selecting());
      if (ticked) s.SetCheck(ticked());
    });
  };
  // The menu entry and its second button share one rule, so both show add mode together.
  selectButton(ID_SELECT_ADD, [this] { return m_nSelectMode == 0; });
  selectButton(ID_SELECT_ADD_TOOL, [this] { return m_nSelectMode == 0; });
  selectButton(ID_SELECT_REMOVE, [this] { return m_nSelectMode == 1; });
  // Kind 0 ticks both buttons, kind 1 the flashes alone and kind 2 the draws alone.
  selectButton(ID_SELECT_FLASH, [this] { return m_nSelectKind == 0 || m_nSelectKind == 1; });
  selectButton(ID_SELECT_DRAWS, [this] { return m_nSelectKind == 0 || m_nSelectKind == 2; });
  // The unary plus turns the enumerators into int. They come from more than one enumeration, and
  // the braced list needs a single element type.
  for (int id : {+ID_SELECT_PREVIOUS, +ID_SELECT_WINDOW, +ID_SELECT_CROSSING, +ID_SELECT_DISPLAY, +ID_SELECT_ALL,
                 +ID_SELECT_FILTER, +ID_FUNC_EXECUTE})
    selectButton(id, nullptr);
  // Generate X/Y Coordinate List follows the report's code.
  OnCommand(ID_XY_REPORT, [this] { RunXYReport(); });
  enableWhile(ID_XY_REPORT, [this] { return Functions().IsBuilt(kXyReportCode); });
}

// ---- Forwarding entries ----

void COrvaneView::RunCommandEntry(int nCommand) {
  // The target runs the handler only while the command's state allows it.
  ExecuteCommand(nCommand);
}

// Starts the function by its code instead of forwarding ID_XY_REPORT: the handler of that command
// calls this method, so forwarding would come back here without end.
void COrvaneView::RunXYReport() { StartFunction(kXyReportCode); }
// This and the entries below go through the command, so the Main tree and the menus share one
// handler and one enabling rule. A new entry needs its id in the enumeration above.
void COrvaneView::RunCreateDrills() { RunCommandEntry(ID_CREATE_DRILLS); }
void COrvaneView::RunModifyDrills() { RunCommandEntry(ID_MODIFY_DRILLS); }
void COrvaneView::RunAddDrillPoint() { RunCommandEntry(ID_ADD_DRILL_POINT); }
void COrvaneView::RunAddDrillCircle() { RunCommandEntry(ID_ADD_DRILL_CIRCLE); }
void COrvaneView::RunAddDrillSlot() { RunCommandEntry(ID_ADD_DRILL_SLOT); }
void COrvaneView::RunAddDrillText() { RunCommandEntry(ID_ADD_DRILL_TEXT); }
void COrvaneView::RunAddDrillToPlunge() { RunCommandEntry(ID_ADD_DRILL_TO_PLUNGE); }
void COrvaneView::RunCreateFabDrawing() { RunCommandEntry(ID_CREATE_FAB_DRAWING); }
void COrvaneView::RunCreateRoutPaths() { RunCommandEntry(ID_CREATE_ROUT_PATHS); }
void COrvaneView::RunModifyRoutPaths() { RunCommandEntry(ID_MODIFY_ROUT_PATHS); }
void COrvaneView::RunRoutOptions() { RunCommandEntry(ID_ROUT_OPTIONS); }
void COrvaneView::RunAutoRoutBorder() { RunCommandEntry(ID_AUTO_ROUT_BORDER); }
void COrvaneView::RunAddTabs() { RunCommandEntry(ID_ADD_TABS); }
void COrvaneView::RunAddCircleCW() { RunCommandEntry(ID_ADD_CIRCLE_CW); }
void COrvaneView::RunAddCircleCCW() { RunCommandEntry(ID_ADD_CIRCLE_CCW); }
void COrvaneView::RunConvertLinesToArc() { RunCommandEntry(ID_LINES_TO_ARC); }
void COrvaneView::RunConvertLinesToCircle() { RunCommandEntry(ID_LINES_TO_CIRCLE); }
void COrvaneView::RunMillBoundary() { RunCommandEntry(ID_MILL_BOUNDARY); }

}  // namespace vorplex
