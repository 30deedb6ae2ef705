// COrvaneView: the view of one open document.
//
// It keeps the coordinate state of the window (scale, origin, the fine
// times-ten mode), converts between client pixels and world mils, paints
// the layers into a back buffer that lives as long as the window, redraws
// lists of objects in place, and carries the display toggles and layer
// visibility commands.  It paints through a ViewWindow (the toolkit's child
// window, or a headless one in tests) and never includes a toolkit header.
//
// World coordinates are mils (ints in object rectangles, doubles for
// points), y up, within +-32,500; device coordinates are client pixels, y
// down.  In fine mode logical coordinates count tenths of a mil from
// m_ptFineOffset.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "document/toolhost.h"
#include "platform/draw/bitmap.h"
#include "platform/types.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "shell/viewservices.h"
#include "view/viewwindow.h"

namespace vorplex {

class CDC;
// The modeless rout-path dialog the view holds (nc/routdialogs.h).
class CToolPathCam;

// The last argument of RedrawObjectList is a RedrawMode (document/toolhost.h).

// Command ids of the view's painting commands.
enum ViewCommandId : int {
  ID_VIEW_REDRAW = 32780,
  ID_VIEW_ZOOM_ALL = 32779,
  ID_VIEW_NEGATIVE = 32793,
  ID_VIEW_FILL = 32795,
  ID_VIEW_HIGHLIGHT_DCODE = 32805,
  ID_VIEW_TRANSLUCENT = 32907,
  ID_VIEW_LAYERS_SELECT_OFF = 33004,
  ID_VIEW_LAYERS_SELECT_ON = 33005,
  ID_VIEW_DIFFERENCE = 33067,
  ID_VIEW_LAYERS_ALL_ON = 33193,
  ID_VIEW_LAYERS_ALL_OFF = 33194,
  ID_VIEW_LAYERS_ISOLATE_OBJECT = 33195,
  ID_VIEW_LAYERS_OBJECT_OFF = 33196,
  ID_DRILL_VIEW_RETRACT = 33105,
  ID_DRILL_VIEW_PLUNGE = 33106,
  ID_DRILL_VIEW_CENTERLINE = 33108,
  ID_DRILL_VIEW_ARROWS = 33110,
  ID_DRILL_VIEW_SYMBOL = 33203,
  // What Isolate Object Layer and Select Object Layer OFF run.
  ID_FUNC_ISOLATE_LAYER = 32972,
  ID_FUNC_OBJECT_LAYER_OFF = 32973,
  // Zoom and pan.
  ID_VIEW_ZOOM_IN = 32781,
  ID_VIEW_ZOOM_OUT = 32782,
  ID_POPUP_ZOOM_IN = 32777,
  ID_POPUP_ZOOM_OUT = 32778,
  ID_VIEW_ZOOM_FILMBOX = 32931,
  ID_VIEW_ZOOM_DCODE = 32966,
  ID_VIEW_ZOOM_PREVIOUS = 32902,
  ID_VIEW_ZOOM_WINDOW = 32783,
  ID_VIEW_ZOOM_DYNAMIC = 32998,
  ID_VIEW_PAN_CENTER = 32784,
  ID_VIEW_PAN_DYNAMIC = 32961,
  ID_VIEW_PAN_UP = 32953,
  ID_VIEW_PAN_DOWN = 32954,
  ID_VIEW_PAN_LEFT = 32955,
  ID_VIEW_PAN_RIGHT = 32956,
  ID_CURSOR_NUDGE_UP = 33096,
  ID_CURSOR_NUDGE_DOWN = 33097,
  ID_CURSOR_NUDGE_LEFT = 33098,
  ID_CURSOR_NUDGE_RIGHT = 33099,
  // Overlays and the drawing modes.
  ID_DRAW_DRAWING_MODES = 32860,
  ID_VIEW_ORIGIN_CROSS = 32861,
  ID_VIEW_FILM_BOX_SET = 32866,
  ID_VIEW_FILM_BOX_SHOW = 32865,
  ID_VIEW_EXTENTS_BOX = 32867,
  // File > Preferences > Cutting Box (the main frame's; it runs
  // RunCuttingBoxPreferences).
  ID_PREF_CUTTING_BOX = 33226,
  // Enter (accelerator table 129; the coordinate box hands its Enter on).
  ID_VIEW_ENTER_KEY = 32868,
};

// Directions of the half-screen pans and the cursor nudges.
enum PanDirection : int { kPanUp = 0, kPanDown = 1, kPanLeft = 2, kPanRight = 3 };

// The keys of the view's commands (accelerator table 129), for the frame's
// accelerators: a key code (the toolkit-free codes of platform/ui) and the
// modifiers.
struct ViewCommandKey {
  int id;
  int key;        // 'V', 'W', or one of the kKey* codes below
  bool ctrl;
  bool alt;
};
constexpr int kKeyHome = 0x24, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;
extern const ViewCommandKey kViewCommandKeys[];
extern const int kViewCommandKeyCount;

// The Drawing Modes dialog as the view asks for it: the caller fills the
// members, Run shows it, and after true (OK) the caller reads them.  The
// preference dialogs' library installs it; with none installed the command
// ends as if cancelled.
class GridSnapDialog {
 public:
  virtual ~GridSnapDialog() = default;
  int m_bGridOn = 1;
  double m_dGridX = 100.0, m_dGridY = 100.0;  // mils
  int m_bOrtho = 0;
  int m_bBlip = 1;
  int m_nArcDirection = kArcCounterClockwise;
  int m_nUnits = 0;
  int m_nSnapMode = 0;
  virtual bool Run() = 0;
};
GridSnapDialog* GetGridSnapDialog();
void SetGridSnapDialog(GridSnapDialog* pDialog);

// File > Preferences > Cutting Box: the film box dialog; after OK the
// active document reloads its settings, the active view its drawing
// settings and takes the box.  False when cancelled.
bool RunCuttingBoxPreferences();

// The Set Layers ON/OFF dialog (mode 0 OFF, 1 ON) as the view asks for it:
// true after OK with the typed layer list in *pText.  The dialogs' library
// installs it; with none installed the commands end as if cancelled.
class KillLayersDialog {
 public:
  virtual ~KillLayersDialog() = default;
  virtual bool Run(int nMode, std::string* pText) = 0;
};
KillLayersDialog* GetKillLayersDialog();
void SetKillLayersDialog(KillLayersDialog* pDialog);

// The Selection Filter dialog as the view runs it: the texts and the
// flash/trace switch start as given and take the dialog's values on OK;
// the lists offer the histories.  False on Cancel.
class SelectFilterDialog {
 public:
  virtual ~SelectFilterDialog() = default;
  virtual bool Run(std::string* pDcode, std::string* pLayer, int* pKind, const std::vector<std::string>& dcodeHistory,
                   const std::vector<std::string>& layerHistory) = 0;
};
SelectFilterDialog* GetSelectFilterDialog();
void SetSelectFilterDialog(SelectFilterDialog* pDialog);

// Reads a list such as "1,3,5-12" or "!10,!30-65" into table[0..nSize-1]:
// blank text allows everything; a list of exclusions only starts from all
// allowed, any other list from none allowed; ranges may be given either
// way round; numbers outside the table are ignored.  0 when a number is 0
// (the table is then only partly filled), else 1.
int ParseSelectFilter(const std::string& strText, int* pTable, int nSize);

// The clock the paint's input poll is throttled by (microseconds).
using PollClock = std::function<long long()>;

// The Array dialog as the view asks for it (the dialogs' library installs
// it): true after OK with the results in s.  With none installed Array
// ends as if cancelled.
struct ArraySettings;
class EditArrayDialog {
 public:
  virtual ~EditArrayDialog() = default;
  virtual bool Run(ArraySettings& s) = 0;
};
EditArrayDialog* GetEditArrayDialog();
void SetEditArrayDialog(EditArrayDialog* pDialog);

// What the Modify/Change dialog's controls hold at OK, and its results.
struct ModifyChoice {
  int m_bUseDcode = 1;
  std::string m_strAperture;  // an aperture line "D%d ..."
  std::string m_strShape, m_strSize, m_strLayer;
  int m_nNewDcode = 0;  // 0 keep
  int m_nNewLayer = 0;  // 0 keep
};
// OK's rule: the message that keeps the dialog open, or empty with the
// results set (the aperture found or added and "New Layer" made current).
std::string ApplyModifyChoice(COrvaneDoc& doc, ModifyChoice& c);
// The Modify/Change dialog as the view asks for it: true after OK.  With
// none installed Modify ends as if cancelled.
class ModifyDialog {
 public:
  virtual ~ModifyDialog() = default;
  virtual bool Run(COrvaneDoc& doc, ModifyChoice& c) = 0;
};
ModifyDialog* GetModifyDialog();
void SetModifyDialog(ModifyDialog* pDialog);

class COrvaneView : public OrvaneViewServices {
 public:
  // The view of pDoc shown in pWindow (null: no window; painting then goes
  // only to the device contexts given).
  COrvaneView(COrvaneDoc* pDoc, ViewWindow* pWindow);
  ~COrvaneView() override;
  COrvaneView(const COrvaneView&) = delete;
  COrvaneView& operator=(const COrvaneView&) = delete;

  // ---- OrvaneViewServices ----
  COrvaneDoc* GetDocument() const override { return m_pDocument; }
  void ZoomAll() override;
  void ZoomFilmBox() override;
  void ToggleDcodeHighlight() override;
  void BeginPlungePointPick() override { BeginLeadPointPick(kFnPlungePoint); }
  void BeginRetractPointPick() override { BeginLeadPointPick(kFnRetractPoint); }
  void LoadDrawSettings() override;
  void TurnLayerOff(int nLayer) override;
  void TurnLayerOn(int nLayer) override;
  void ShowOnlyLayer(int nLayer) override;
  void HighlightNet(int nNet) override;
  void ShowDrcErrorAt(const double* pPoint) override;
  void RunPcbSalesQuote() override { RunCommandEntry(ID_PCB_QUOTE); }
  void RunStatusReport() override;
  void RunXYReport() override;
  void UpdateStatusBar() override { UpdateStatusBar(0); }
  // The rout-path dialog's buttons (view/routworkers.cpp).
  void ApplyRoutPathSettings() override;
  void ToggleRoutDirection() override;
  void CancelRoutPathEdit() override;

  // The window becomes active (the view of the active child frame) or not.
  void OnActivateView(bool bActivate);

  // ---- Mapping ----
  CPoint WorldToDevice(double x, double y) const;
  // The same without the clamp to the drawing square.
  CPoint WorldToDeviceUnclamped(double x, double y) const;
  // Stores the world point in m_dWorldX, m_dWorldY.
  void DeviceToWorld(int x, int y);
  void ApplyScreenMapping(CDC* pDC) const;
  // 1 on, 2 off; other values do nothing.
  void SetFineMode(int nMode);

  // ---- Zoom ----
  // Zoom All's fit of a world rectangle (mils) into the client area, centred
  // when asked; false when it has no width or height, or when the scale
  // comes out 0 (the state is then as far as it got).
  bool FitWorldRect(const CRect& rc, bool bCentre);
  // Fills the window with a world rectangle; repaints and pushes the state.
  bool ZoomToRect(CRect rc);
  void PushViewState();
  void ResetViewAndZoomAll();
  void CentreCursor();
  const std::vector<std::string>& GetViewStack() const { return m_astrViewStack; }

  // ---- Zoom and pan ----
  // At the window centre, or with bAtCursor at the cursor point.
  void ZoomIn(bool bAtCursor);
  void ZoomOut(bool bAtCursor);
  void ZoomToDcode();
  void ZoomPrevious();
  void PanHalfScreen(int nDirection);
  void NudgeCursor(int nDirection);
  void PanToCursor();
  // The prompt of the current zoom, inspect, selection or point step into
  // the status bar's message pane; the point does not change the text.
  void UpdatePrompt(CPoint pt);
  // The text UpdatePrompt shows (at most kPromptMax characters).
  std::string BuildPrompt() const;
  static constexpr size_t kPromptMax = 151;

  // ---- Status bar ----
  // 0: the layer tree, the combo boxes and the extents panes; 1: the
  // cursor position in the coordinate box.
  void UpdateStatusBar(int nMode);
  void SetStatusPane(int nPane, const std::string& text);
  void ShowSelectionCount();
  // The texts the status bar shows (also what tests compare).
  std::string ApertureComboText() const;
  std::string LayerComboText() const;
  std::string CursorText() const;

  // ---- Overlays and cursor feedback ----
  // The world clip rectangle: left, top, right, bottom (mils).
  void DrawGrid(CDC* pDC, int l, int t, int r, int b);
  void DrawCrosshair(int x, int y);
  void DrawSnapMarker(int nMode, int x, int y);
  void DrawBlip(int x, int y);
  void DrawFlashCursor(double x, double y, int nSlot, int nLayer, int nMode);
  void DrawOriginCross();
  void DrawFilmBox();
  void DrawExtentsBox(CDC* pDC);
  void DrawStepRepeatPreview(const std::vector<int>& flags);
  void XorRect(const CRect& rc, int nStyle);
  void XorWorldRect(int x1, int y1, int x2, int y2, int nStyle);
  void XorCircle(int x1, int y1, int x2, int y2);
  void XorArc(int x1, int y1, int x2, int y2, CPoint ptStart, CPoint ptEnd);
  void XorSegment(int x1, int y1, int x2, int y2);
  void XorLine(const CRect& rc);
  void DrawMeasureLine(const CRect& rc, int bXor);
  const COrvaneBeam* GetFlashCursor() const { return m_pFlashCursor; }
  // The film box in mils: corner x, corner y, width, height.
  void SetFilmBox(int x, int y, int cx, int cy);

  // ---- Overlay commands ----
  void OnDrawingModes();
  void OnViewOriginCross();
  void OnViewFilmBoxSet();
  void OnViewFilmBoxShow();
  void OnViewExtentsBox();

  // ---- Painting ----
  // Paints the view into pDC (the screen back buffer or a printer page).
  void OnDraw(CDC* pDC);
  void RedrawObjectList(const BeamList& list, int nMode);
  void DrawObjectsToDC(CDC* pDC, const BeamList& list, int bColour);
  void FillClipBox(CDC* pDC, COLORREF color) const;

  // ---- The window ----
  // The window's client area changed size: the back buffer follows,
  // keeping its pixels; the uncovered parts become stale.
  void OnSize(int cx, int cy);
  // Marks a client rectangle (null: all) stale and asks for a paint.
  void Invalidate(const CRect* pRect = nullptr);
  // Paints the stale part of the back buffer and presents it; what the
  // window's posted paint event runs.
  void PaintStale();
  bool HasStaleArea() const { return !m_aStale.empty(); }
  const CBitmap& GetBackBuffer() const { return m_backBuffer; }
  CRect GetClientRect() const;

  // ---- Commands (also on the command table) ----
  void OnViewRedraw() { Invalidate(); }
  void OnViewNegative();
  void OnViewFill();
  void OnViewTranslucent();
  void OnViewDifference();
  void OnViewHighlightDcode();
  void OnLayersSelectOff() { RunKillLayers(0); }
  void OnLayersSelectOn() { RunKillLayers(1); }
  void OnLayersAllOff();
  void OnLayersAllOn();

  // The poll of the paint runs at most once per interval of the clock
  // (0: after every object).
  void SetPollClock(PollClock clock, long long nIntervalUs);
  // Objects examined by the last OnDraw's sort (culling figure).
  long long GetLastExamined() const { return m_nLastExamined; }
  long long GetLastDrawn() const { return m_nLastDrawn; }
  bool WasLastPaintStopped() const { return m_bPaintStopped; }
  // Per step-and-repeat definition (index 0: none), 1 when the last paint
  // met one of its objects: what the step-and-repeat preview draws.
  const std::vector<int>& GetStepRepeatShown() const { return m_anStepRepeatShown; }

  // ---- Coordinate state ----
  int m_nScaleNum = 1500;
  int m_nScaleDen = 100;
  CPoint m_ptOrigin;
  CPoint m_ptViewportOrg;
  CPoint m_ptFineOffset;
  int m_bFineMode = 0;
  double m_dWorldX = 0.0, m_dWorldY = 0.0;

  // ---- Display toggles, zoom and cursor ----
  int m_bDifference = 0;
  int m_nZoomStep = 0;
  CPoint m_ptCursor;
  double m_dCursorX = 0.0, m_dCursorY = 0.0;
  CRect m_rcZoomBand;  // window-zoom feedback

  // ---- Overlays (drawn by the overlay code; flags only here) ----
  int m_nFilmX = 0, m_nFilmY = 0, m_nFilmCX = 0, m_nFilmCY = 0;
  int m_bOriginCross = 0;
  int m_bExtentsBox = 0;
  CPoint m_ptGridRef;
  CRect m_rcMarker;
  // The selection box's drag direction marker and its anchor x (pointer
  // input): XorRect's other styles draw a focus rectangle when the marker
  // equals the anchor's integer part.
  int m_nDragMarker = 0;
  double m_dDragAnchorX = 0.0;

  // ---- Printing ----
  CPoint m_ptPrintWindowOrg;
  int m_nPrintWindowExt = 1500;
  CPoint m_ptPrintViewportOrg;
  int m_nPrintViewportExt = 1;
  int m_nPrintFlags = 0;

  // ---- Function engine (view/functionengine.cpp, view/starters.cpp) ----
  // A draw function collects points from step 0: 1, or 0 (after the
  // message) when the current layer is locked.
  int BeginDrawFunction();
  // A selection function: the candidates of filter nFilter; always 1.
  int BeginSelectFunction(int nFilter);
  // Execute Function (32878; also the right button and Enter while objects
  // are selected).
  void OnExecuteFunction();
  // Cancel (32870, Esc 32796): ends whatever is in progress.
  void OnCancelFunction();
  // Repeat (32904): the starter of the last function again.
  void OnRepeatFunction();
  // The polyline popup: End, Close, Line, Arc, arc direction (2 clockwise,
  // 3 counter-clockwise) and Undo.
  void OnPolylineEnd();
  void OnPolylineClose();
  void OnPolylineLine();
  void OnPolylineArc();
  void OnPolylineDirection(int nDirection);
  void OnPolylineUndo();
  // The right button of Polygon (bFilled 1) and Polygon Void (0).
  void FinishPolygon(int bFilled);
  // The starter of a function code (commands, forwarding entries, Repeat);
  // bRepeat runs the code's Repeat variant.  Codes whose work is not built
  // start nothing.
  void StartFunction(int nCode, bool bRepeat = false);
  // The starter of a command of the table.
  void StartCommand(int nCommand);
  // Drill/Rout > Sort/Optimize Options > Automatic... and None.
  void OnSortAutomatic();
  void OnSortNone();
  // The automatic NC order into the document's user order list.
  void BuildZigzagDrillOrder();
  // The rout-path dialog's plunge (135) and retract (136) point picks.
  void BeginLeadPointPick(int nCode);
  // ---- Drill/rout preview (view/drillpreview.cpp) ----
  // Drill/Rout > Preview Drill/Rout... (33063): the speed asked, then the
  // preview.
  void OnPreviewDrillRout();
  // Draws the NC objects one by one in output order into pDC (null: the
  // back buffer, shown after each object) with a pause of nDelay x 20 us
  // after each; a waiting key press stops it.
  void PreviewDrillRout(int nDelay, CDC* pDC = nullptr);
  // Function 90: the first path of the selection drawn up to its next step.
  void AnimateRoutPath();
  // The preview command with the NC order None for the call.
  void RunDrillRoutPreview();
  // The preview's pause of so many microseconds (tests give one that only
  // counts); null: the real sleep, in slices.
  void SetPreviewSleep(std::function<void(long long)> sleep) { m_previewSleep = std::move(sleep); }
  // The objects the last preview drew, in order.
  const std::vector<const COrvaneBeam*>& GetLastPreviewed() const { return m_lastPreviewed; }
  // A worker that opened the rout-path edit says so: the automatic repeat
  // that follows it keeps the edit open.
  void NoteRoutPathEditOpened() { m_bRoutEditOpened = true; }
  // Where the function work and the later dialogs are found (the
  // program's registry unless a test gives its own).
  void SetFunctionRegistry(FunctionRegistry* pRegistry) { m_pFunctions = pRegistry; }
  FunctionRegistry& Functions() const { return m_pFunctions ? *m_pFunctions : GetFunctionRegistry(); }
  // The PCB report's pick state as the prompt shows it.
  int PcbReportPickState() const { return Functions().Services().PcbReportPickState(); }

  // ---- Function, selection and inspection state ----
  int m_nFunction = 0;
  int m_nLastFunction = 0;
  int m_nStep = 0;
  int m_nSelectStep = 0;    // 0 none, 1 first window corner, 2 opposite corner, 3 picking objects
  int m_nSelectFilter = 0;
  int m_nSelectMode = 0;    // 0 add, 1 remove
  int m_nWindowMode = 0;    // 0 none, 1 window, 2 crossing window
  int m_nSelectKind = 0;    // 0 flashes and traces, 1 flashes only, 2 traces only
  std::string m_strDcodeFilter, m_strLayerFilter;
  int m_nInspectStep = 0;
  BeamList m_SelectList, m_CandidateList, m_CreatedList, m_ExcludedList, m_PathList;
  // Pick state of the selection and the click steps.
  POSITION m_posPickCycle = nullptr;
  int m_bPickFound = 0;
  COrvaneBeam* m_pPickObject = nullptr;  // also Extend's remembered boundary edge
  int m_nPickStepRepeat = 0;
  double m_dAnchorX = 0.0, m_dAnchorY = 0.0;  // the previous click (mils)
  // The polyline's next segment: 0 a line, 1 an arc.
  int m_bPolylineArc = 0;
  // Print Screen, and for the pair tools: the next pair skips the settings.
  int m_bPrintScreen = 0;
  // The document origin at the last begin (Undo puts it back).
  double m_dUndoOriginX = 0.0, m_dUndoOriginY = 0.0;
  // XOR feedback still on the screen (empty: none).  Device units for the
  // line band and the point-to-point measure line, mils for the others.
  CRect m_rcShapeBand, m_rcSelectBand, m_rcSelectionBox, m_rcLineBand, m_rcMeasureLine;
  double m_dArcStartX = 0.0, m_dArcStartY = 0.0, m_dArcEndX = 0.0, m_dArcEndY = 0.0;
  std::array<int, 1003> m_aDcodeFilter{};
  std::array<int, kMaxLayer + 1> m_aLayerFilter{};
  // Selection of objects by kind and filter texts over m_CandidateList;
  // mode 3 is the whole drawing square.  The count selected.
  int SelectInWindow(int nMode, const std::string& strDcodeFilter, const std::string& strLayerFilter);


  // ---- Undo, redo and the edit workers (view/undo.cpp, view/transformworkers.cpp) ----
  // Moves a live object to the document's undo list: the document, or null
  // (nothing changes) when the object is not live.
  COrvaneDoc* RetireObject(COrvaneBeam* pBeam);
  // Retires the live objects of list and orders the object list as the
  // selection left it: unselected candidates, excluded objects, then any
  // live object in neither list (made while the selection was open).
  void RetireObjectList(const BeamList& list);
  // Edit > Undo (57643, Ctrl+Z) and Edit > Redo (57644, Ctrl+Y).
  void OnEditUndo();
  void OnEditRedo();
  void RefreshStepRepeatPreviews();
  void AutoFlashObjects(BeamList& list);

  // ---- Rout paths, auto-rout, tabs and mill (view/routworkers.cpp over
  // nc/routpaths.h and nc/autorout.h) ----
  void CreateRoutPaths(BeamList& selection);
  void ModifyRoutPaths(BeamList& selection);
  void CreateToolPaths(BeamList& selection);
  void ModifyToolPaths(BeamList& selection);
  void AddRoutLeadIn();
  void AddRoutLeadOut();
  void RemoveRoutPathAttributes();
  void ApplyRoutPathCompensationText();
  // The path edit ends (another function begins): its paths stay.
  void EndRoutPathEdit();
  void AutoRoutBorder(BeamList& list);
  void AddRoutTabs(BeamList& list);
  void MillBoundary(BeamList& selection);
  void OnRoutOptions();
  // The modeless rout-path dialog (made with its first use).
  CToolPathCam& ToolPathDialog();
  // The auto-rout clicks: the picked border vertex and the direction point
  // (micro-inch).
  double m_ptAutoRoutStart[2] = {0.0, 0.0};
  double m_ptAutoRoutStartCopy[2] = {0.0, 0.0};
  double m_ptAutoRoutDirection[2] = {0.0, 0.0};
  // Steps 1-5 of every edit: the added and created lists emptied, the
  // selection erased (bErase), the previous step freed, list retired.
  void BeginEdit(const BeamList& list, bool bErase);
  // The first half of BeginEdit: the added and created lists emptied and
  // what the last step removed freed (out of the view's lists too).
  void OpenUndoStep();
  // Objects leaving the document for good: out of the view's candidate,
  // excluded and path lists (ForgetObjects), then freed (DiscardObjects).
  void ForgetObjects(const BeamList& list);
  void DiscardObjects(BeamList& list);
  // A new object: a copy of pSrc moved by (dx, dy) micro-inches, in the
  // added list, out (when given) and, with bCreated, m_CreatedList.
  COrvaneBeam* AddCopy(const COrvaneBeam* pSrc, double dx, double dy, BeamList* pOut, bool bCreated);
  // The workers; offsets in micro-inches, points in mils.
  void EraseObjects(BeamList& list);
  void MoveObjects(BeamList& list, int dx, int dy);
  void CopyObjects(BeamList& list, int dx, int dy);
  // nStep 1 opens the edit and copies list in place; every step adds a
  // copy of each object of list at the offset.
  void CopyObjectsMultiple(BeamList& list, int nStep, int dx, int dy);
  void MirrorObjects(BeamList& list, double dBaseX, double dBaseY, double dEndX, double dEndY);
  void RotateObjects(BeamList& list, double dCentreX, double dCentreY);
  void ScaleObjects(BeamList& list, double dCentreX, double dCentreY);
  // The transforms without their questions (an angle in degrees, a factor).
  void RotateObjectsBy(BeamList& list, double dCentreX, double dCentreY, double dAngle);
  void ScaleObjectsBy(BeamList& list, double dCentreX, double dCentreY, double dFactor, bool bApertures);
  // Edit > Modify/Change: the dialog, then copies with the new D-code
  // and layer.
  void ModifyObjects(BeamList& list);
  void ModifyObjectsWith(BeamList& list, const ModifyChoice& c);
  // Edit > Array: the extents into the Array dialog, then the copies.
  void ArrayObjects(BeamList& list);
  // The copies of the dialog's values; false (nothing changed) when more
  // than kMaxArrayObjects objects would be made.
  bool ArrayObjectsWith(BeamList& list, const ArraySettings& s);
  static constexpr long long kMaxArrayObjects = 10000000;

  // ---- Construct edits (view/constructworkers.cpp) ----
  // The picks come from the click steps: the last click (m_dAnchorX,
  // m_dAnchorY), the picked segment (m_nPickVertex) and, for the two-pick
  // edits, the edit buffer's vertices 0 and 1 (bulge: the segment's first
  // index, arc flag: its second).  nSide +1 left, -1 right.
  void OffsetObjects(BeamList& list, int nSide);
  // Offset Settings (33018); true when a distance was stored.
  bool OnOffsetSettings();
  void BreakObjects(BeamList& list);
  // nMode 1 delete, 2 add, 3 move.
  void EditVertex(BeamList& list, int nMode);
  void ChamferObjects(BeamList& list);
  void FilletObjects(BeamList& list);
  // The first selected object is the boundary, the last the path.
  void ExtendObject(BeamList& list);
  void TrimObjects(BeamList& list);
  // bFullCircle 1: the circle (112), 0: the arc (116).
  void TangentTangentRadius(BeamList& list, int bFullCircle);
  void RegisterConstructCommands();

  // ---- Layer edit workers (view/layerworkers.cpp) ----
  // Edit > Copy to Layers: the selection remade in place and copied onto
  // the layers chosen in Select Layers..., one step of undo.
  void CopyToLayers(BeamList& list);
  // Every object of the layer remade moved by (dx, dy) micro-inches, its
  // own step of undo; nothing is redrawn.
  void MoveLayer(int nLayer, int dx, int dy);
  // Align Layers > Border: the layers whose border matches the picked one
  // (joined first when open) moved so that the lower-left corners meet.
  void AlignLayersByBorder(COrvaneBeam* pBorder);
  // The open border joined on its layer and on every other shown layer
  // that holds a piece of the same size and D-code; the joined object of
  // its own layer, or null.
  COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder);
  // Tools > Scale Layers (X/Y)... (32960).
  void OnToolsScaleLayers();
  // Tools > Draw to Custom Aperture: the selection becomes a custom
  // aperture named by the user and the current aperture.
  void DrawToCustomAperture(BeamList& list);
  // Only the layers of the selection shown; the first selected object's
  // layer hidden.  Neither is undoable.
  void IsolateObjectLayer(BeamList& list);
  void TurnObjectLayerOff(BeamList& list);
  void RegisterLayerEditCommands();
  // Edit > Join > Group (view/joinworkers.cpp): the options asked in
  // CTresk, the selected paths chained per layer, the report shown.
  void JoinAndFixBoundaries(BeamList& list);

  // ---- Explode workers (view/explodeworkers.cpp) ----
  void ExplodeStepRepeat(BeamList& list);
  void ExplodePolylines(BeamList& list);
  void ExplodeText(BeamList& list);
  void ExplodeCustomApertures(BeamList& list);
  // Inside another worker's step: the paths of list become two-point
  // tracks in the added list; nothing is redrawn.
  void ExplodeToLineSegments(const BeamList& list);
  // ---- Drill adds and conversions (view/drilladdviews.cpp; the workers in nc/drilladds.h) ----
  // Function 127 at the clicked point, 122, 140, 141, 126 and 58 on a
  // selection, 125 after its third click (m_pPickObject and the picks).
  void AddDrillText();
  void ConvertFlashesToDrills(BeamList& list);
  void ModifyDrills(BeamList& list);
  void AddDrillToPlungePoint(BeamList& list);
  void ConvertLinesToArc();
  void ConvertLinesToCircle(BeamList& list);
  void DrillToFabDrawing(BeamList& list);
  // ---- Text tool and dimensions (view/texttool.cpp) ----
  // Draw > Text (25) at the cursor point; Edit > Text (71) on the picked
  // text group, head first (drill text through the drill-text dialog).
  void CreateText();
  void EditText(BeamList& group);
  // The dimension (0 ordinate, 1 horizontal, 2 vertical, 3 radius) of the
  // points in the edit buffer; a radius measures m_pPickObject's arc at
  // m_nPickVertex[0].
  void CreateDimension(int nKind);
  // The points of the edit buffer as an open polyline in the current
  // layer's colour; nothing for fewer than two.  The To form draws into a
  // mapped screen context and answers the device box it drew.
  void DrawEditBufferPreview();
  CRect DrawEditBufferPreviewTo(CDC* pDC);
  int EditBufferPreviewWidth() const;
  // Where the preview was drawn since the function began (device units).
  CRect m_rcEditPreview;

  // ---- Selection (view/selection.cpp) ----
  // The object under m_dCursorX, m_dCursorY: pick type 0, 1 (the selection
  // lists decide), 3 (vertices only), 4 (segments only) or 5 (the flash /
  // trace switch but not the lists); kind 0 flashes and paths, 1 paths
  // only, 2 flashes only, 3 step-and-repeat objects only.  Null when none.
  COrvaneBeam* FindObjectAt(int nType, int nKind);
  // Moves the objects of a step-and-repeat index, a layer or a pass (each
  // only when not 0) between the candidates and the selection by the mode;
  // the selection count.
  int SelectByKey(int nStepRepeat, int nLayer, int nPass);
  // The same for the group of pObject (its head and the members after it).
  int SelectGroupOf(COrvaneBeam* pObject);
  // Previous Selection (32958): the objects of the last worker.
  void OnPreviousSelection();
  // Dcode, Layer Filter (32877).
  void OnSelectFilter();
  // The pick box's half size (mils).
  int PickTolerance() const;
  void RegisterSelectionCommands();
  CPoint m_ptLastPick{-1, -1};
  int m_nPickVertex[2] = {0, 0};
  std::vector<std::string> m_astrDcodeHistory, m_astrLayerHistory;

  // ---- Object snap (view/snap.cpp) ----
  // Each finder picks an object under the cursor point and asks the
  // document for its point.  bPreview: only the snap marker moves there;
  // else the blip, the cursor point and the status bar follow (the blip at
  // the unsnapped point when nothing is found).  1 when a point was found.
  int SnapAutoCenterEnd(int bPreview);
  int SnapCenter(int bPreview);
  int SnapEnd(int bPreview);
  int SnapMid(int bPreview);
  int SnapObjectCenter(int bPreview);
  int SnapQuadrant(int bPreview);
  int SnapIntersection(int bPreview);
  int SnapEdge(int bPreview);
  int SnapCenterLine(int bPreview);
  int SnapTextInsert(int bPreview);
  // The finder of the document's snap mode (0 for Off, Grid and unknown modes).
  int SnapByMode(int bPreview);
  // Snap Toggle (32963).
  void OnSnapToggle();
  void RegisterSnapCommands();
  // The finders' end: the result point (micro-inch) when found.
  int FinishSnap(int bPreview, bool bFound);
  // The pick type of Auto, Center and End: by vertex when fuzzy (m_nSnap).
  int FuzzyPickType() const { return m_nSnap ? 3 : 4; }

  // ---- Measure, query and status (view/measure.cpp) ----
  // Inspect > Measure: Point to Point (32797, M), Measure: Object to Object
  // (32967), Query (32798, Q), Query Net (33257): the inspection modes.
  void OnMeasurePointToPoint();
  void OnMeasureObjectToObject();
  void OnQuery();
  void OnQueryNet();
  // Inspect > Status... (32910): the Status dialog over the document.
  void OnStatus();
  // One click of the inspection step at a device point and its world point
  // (mils); the point becomes the cursor point.  What the click handler
  // hands over while m_nInspectStep is not 0 and no zoom step runs.
  void DoMeasureQuery(CPoint ptDevice, double dX, double dY);
  // The point-to-point rubber line to the cursor (device point and world
  // point, mils) with the figures listed; in step 4 the object-to-object
  // line drawn again.  What pointer tracking hands over in steps 2 and 4.
  void TrackMeasureLine(int nDeviceX, int nDeviceY, double dX, double dY);
  // The first point of a point-to-point measurement, or the first closest
  // point of an object-to-object one (mils).
  double m_dMeasureX1 = 0.0, m_dMeasureY1 = 0.0;

  // ---- Forwarding entries (view/commandstate.cpp) ----
  // Each sends its command through this view's own command target: the
  // same handler and the same enable rule as the menu (a disabled command
  // does nothing).
  void RunCreateDrills();
  void RunModifyDrills();
  void RunAddDrillPoint();
  void RunAddDrillCircle();
  void RunAddDrillSlot();
  void RunAddDrillText();
  void RunAddDrillToPlunge();
  void RunCreateFabDrawing();
  void RunCreateRoutPaths();
  void RunModifyRoutPaths();
  void RunRoutOptions();
  void RunAutoRoutBorder();
  void RunAddTabs();
  void RunAddCircleCW();
  void RunAddCircleCCW();
  void RunConvertLinesToArc();
  void RunConvertLinesToCircle();
  void RunMillBoundary();
  // The name of the composite layer open for editing (empty: none).
  std::string m_strOpenComposite;
  // ---- Clicks, pointer tracking, buttons and keys (view/clicksteps.cpp,
  // view/tracking.cpp, view/buttons.cpp) ----
  // The left button: extent check, snap, zoom, measure, selection and
  // point steps, in that order.  All geometry comes from the cursor point.
  void OnLButtonDown(unsigned nFlags, CPoint point);
  void OnLButtonUp(unsigned nFlags, CPoint point);
  void OnMouseMove(unsigned nFlags, CPoint point);
  // The XOR feedback of the state for the new cursor point (device and
  // world); the cursor members still hold the previous point.
  void TrackRubberBand(int x, int y, double wx, double wy);
  // One zoom step of 1.15 about the client centre (drag zoom, wheel).
  void ZoomStepAboutCentre(bool bIn);
  void OnRButtonDown(unsigned nFlags, CPoint point);
  void OnMButtonDown(unsigned nFlags, CPoint point);
  void OnMButtonUp(unsigned nFlags, CPoint point);
  void OnMouseWheel(unsigned nFlags, int zDelta, CPoint point);
  void OnChar(unsigned nChar);
  // Enter (32868): Execute, Repeat, or the coordinate box as a click.
  void OnEnterKey();
  void ParseTypedPoint();
  // Sets the cursor of the state; false when the crosshair rule leaves
  // the rest to the default processing.
  bool OnSetCursor();
  // The cursor OnSetCursor sets (a kCursor* id of resources/cursors.h, 0
  // the arrow).
  int CursorOfState() const;
  // The grid snap of a world point (mils) with the document's pitch and
  // the grid reference; x, y the device point recomputed from it.
  void SnapToGrid(double& wx, double& wy, int& x, int& y) const;
  // The terms of the point steps, shared with the editing click steps.
  // Take: a candidate becomes selected (drawn highlighted with bRedraw).
  bool TakeObject(COrvaneBeam* pObject, bool bRedraw);
  // The edit buffer from a world point (mils): mode 0 a new buffer, 1 append.
  void PushCursorPoint(double x, double y, int nMode);
  // An object a builder returned: drawn, in the added list, undo state 1;
  // with bOpenStep the previous undo step is closed first.  Null does
  // nothing, so a refused or failed build keeps the previous step.
  COrvaneBeam* RecordNewObject(COrvaneBeam* pMade, bool bOpenStep);
  // The current aperture's D-code, its shape named "Undefined" when empty.
  int NamedCurrentDcode();
  // The end of a point step: nRule 0 none, 1 auto, 2 always.
  void FinishPointStep(int nRule, bool bRanWorker);
  // The cursor point moved to a world point (mils), the device point with it.
  void MoveCursorTo(double x, double y);
  // The ortho rule of pointer tracking: true when the move from the
  // anchor to p is constrained to the vertical (45 up to 135 and 225 up
  // to 315 degrees), false for the horizontal.
  static bool OrthoIsVertical(const DPoint& anchor, const DPoint& p);
  CPoint m_ptLastClick;
  double m_dBaseX = 0.0, m_dBaseY = 0.0;
  CRect m_rcSelectionOffset;
  // A Line or Drill Slot run has opened its undo step.
  bool m_bRunUndoOpen = false;

 private:
  // Draws a list in a redraw mode into pDC (screen mapping); the device
  // rectangle changed.
  CRect DrawListToDC(CDC* pDC, const BeamList& list, int nMode);
  void RegisterCommands();
  void RegisterZoomCommands();
  void RegisterOverlayCommands();
  // A device context on the back buffer for the XOR feedback, and the
  // presentation of the device rectangle it changed.
  void PresentRect(CRect rc);
  // The pen of the XOR circle, arc and segment.
  int XorPenWidth() const;
  // Fold: in fine mode the origin moves into the fine offset.
  void FoldOrigin();
  void FinishZoomStep(bool bAtCursor);
  // The overlays into a device context (OnDraw's, or one on the back buffer).
  void DrawOriginCrossTo(CDC* pDC);
  void DrawMeasureLineTo(CDC* pDC, const CRect& rc, int bXor);
  void DrawFilmBoxTo(CDC* pDC);
  void DrawStepRepeatPreviewTo(CDC* pDC, const std::vector<int>& flags);
  // The world step of the pans: trunc(f * pixels) with f in single precision.
  int PanStep(int nPixels) const;
  // The window centre, integer halves.
  CPoint ClientCentre() const;
  void RunKillLayers(int nMode);
  void ToggleProfileFlag(int* pFlag, const char* pszSection, const char* pszKey);
  int MinimumSize() const { return m_nScaleDen > 0 ? m_nScaleNum * 7 / (m_nScaleDen * 4) : 0; }
  CRect WorldClipBox(CDC* pDC) const;
  // Layer order: the layers drawn at positions 1 to 51 (0 for none).
  std::vector<int> LayerOrder(bool bCurrentLast) const;
  // Polls the input: true when painting must stop.
  bool PollKeyStop();
  bool MouseMoveWaits();
  void DrawOverlays(CDC* pDC, bool bFromOnDraw);
  CRect DeviceRectOf(const CRect& rcWorld) const;
  void EnsureBackBuffer();

  COrvaneDoc* m_pDocument = nullptr;
  ViewWindow* m_pWindow = nullptr;
  std::vector<std::string> m_astrViewStack;
  CBitmap m_backBuffer;
  std::vector<CRect> m_aStale;  // stale client rectangles
  PollClock m_clock;
  long long m_nPollIntervalUs = 5000;
  long long m_nLastPoll = 0;
  long long m_nLastExamined = 0;
  long long m_nLastDrawn = 0;
  bool m_bPaintStopped = false;
  std::vector<COrvaneBeam*> m_hits;  // per-paint work list
  std::vector<int> m_anStepRepeatShown;
  COrvaneBeam* m_pFlashCursor = nullptr;  // owned
  FunctionRegistry* m_pFunctions = nullptr;
  bool m_bRoutEditOpened = false;
  std::function<void(long long)> m_previewSleep;
  std::vector<const COrvaneBeam*> m_lastPreviewed;
  void RegisterPreviewCommands();
  std::unique_ptr<CToolPathCam> m_pToolPathDlg;

  // ---- Function engine internals ----
  void RegisterFunctionCommands();
  void RegisterUndoCommands();
  void RegisterInspectCommands();
  // The enable and check rules of the menus and toolbars; registered last,
  // over the handlers of every other part.
  void RegisterCommandStates();
  void RunCommandEntry(int nCommand);
  // The inspection steps of DoMeasureQuery.
  void StartInspection(int nStep, const char* pszTitle);
  void RemoveHighlight();
  // The old highlight drawn normally, the object under the cursor point
  // made the highlight alone; null (the list kept) when there is none.
  COrvaneBeam* HighlightPicked();
  void MeasureSecondObject(COrvaneBeam* pSecond);
  void QueryNetAt(COrvaneBeam* pPicked);
  // Steps 1-7 of the starter over the code's row; bRepeat skips the
  // dialogs and questions of the kAfterDialogs codes.
  void RunStarter(const StarterRow& row, int nCommand, bool bRepeat);
  bool CheckPreconditions(const StarterRow& row, bool bRepeat);
  // The begin of a row's start kind, the code stored, the pick steps.
  bool BeginOfRow(const StarterRow& row, int nFilter);
  void RunDirect(const StarterRow& row);
  void RunPcbReportDialog();
  void RestartPcbReport();
  void RunVenting();
  void ExecutePairPhase(int nCode);
  void ExecutePcbReport();
  // Execute's worker call: false when no worker is registered.
  bool RunWorker(int nCode, BeamList& list);
  // Repeat when the auto-repeat preference is on.
  void AutoRepeat();
  void EndRoutPathEditAtBegin();
  void EraseFeedback(int nFunction);
  // End and Close of a polyline, and the polygons: commit the edit
  // buffer, then open the undo step with the new object.
  void CommitEditPath(int nDcode);
  // End (the rubber segment erased first) and Close of a polyline.
  void FinishPolyline(bool bClose);
  void EraseRubberSegment();
  int m_nQuoteMode = 0;

  // ---- Click and tracking internals ----
  // The point step of a drawing code: false when the click ends at once;
  // *pHandled false for codes without a drawing step.
  bool RunDrawPointStep(int nCode, bool* pHandled);
  // The point step of an editing code (view/editsteps.cpp): false for
  // codes without one.
  bool RunEditPointStep(int nCode);
  void SelectionClick();
  // The XOR style of the selection band: 1 solid (window), 2 dotted (crossing).
  int SelectBandStyle() const;
  void DragPanTo(int x, int y);
  // The snap marker or grid cross at the cursor drawn again (XOR: on or off).
  void ToggleCursorMark();
  void ShowContextMenu(unsigned nMenu, CPoint point);
  // The arc of a two-point figure: the centre from start toward end.
  void QuarterArcCentre(double sx, double sy, double ex, double ey, double* pcx, double* pcy) const;
};

// The active view as a COrvaneView, or null (no view, or one of another
// class).
COrvaneView* GetActiveCOrvaneView();

}  // namespace vorplex
