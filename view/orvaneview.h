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
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/draw/bitmap.h"
#include "platform/types.h"
#include "view/viewservices.h"
#include "view/viewwindow.h"

namespace vorplex {

class CDC;

// Last argument of RedrawObjectList.
enum RedrawMode : int {
  kRedrawNormal = 0,     // layer colours, then the overlays
  kRedrawHighlight = 1,  // every colour that is not black drawn white
  kRedrawErase = 2,      // everything black
  kRedrawRepaint = 3,    // clip box filled first; a waiting mouse move stops it
};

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
};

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

// Reads a list such as "1,3,5-12" or "!10,!30-65" into table[0..nSize-1]:
// blank text allows everything; a list of exclusions only starts from all
// allowed, any other list from none allowed; ranges may be given either
// way round; numbers outside the table are ignored.  0 when a number is 0
// (the table is then only partly filled), else 1.
int ParseSelectFilter(const std::string& strText, int* pTable, int nSize);

// The clock the paint's input poll is throttled by (microseconds).
using PollClock = std::function<long long()>;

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
  void BeginPlungePointPick() override {}
  void BeginRetractPointPick() override {}
  void LoadDrawSettings() override;
  void TurnLayerOff(int nLayer) override;
  void TurnLayerOn(int nLayer) override;
  void ShowOnlyLayer(int nLayer) override;
  void HighlightNet(int nNet) override;
  void ShowDrcErrorAt(const double* pPoint) override;
  void RunPcbSalesQuote() override {}
  void RunStatusReport() override {}
  void RunXYReport() override {}
  void UpdateStatusBar() override {}
  // The rout-path workers come with the rout tools; until then the
  // modeless rout-path dialog's buttons change nothing.
  void ApplyRoutPathSettings() override {}
  void ToggleRoutDirection() override {}
  void CancelRoutPathEdit() override {}

  // The window becomes active (the view of the active child frame) or not.
  void OnActivateView(bool bActivate);

  // ---- Mapping ----
  CPoint WorldToDevice(double x, double y) const;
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

  // ---- Printing ----
  CPoint m_ptPrintWindowOrg;
  int m_nPrintWindowExt = 1500;
  CPoint m_ptPrintViewportOrg;
  int m_nPrintViewportExt = 1;
  int m_nPrintFlags = 0;

  // ---- Function, selection and inspection state ----
  int m_nFunction = 0;
  int m_nLastFunction = 0;
  int m_nStep = 0;
  int m_nSelectStep = 0;
  int m_nSelectFilter = 0;
  int m_nSelectMode = 0;
  int m_nInspectStep = 0;
  BeamList m_SelectList, m_CandidateList, m_CreatedList, m_ExcludedList, m_PathList;
  std::array<int, 1003> m_aDcodeFilter{};
  std::array<int, kMaxLayer + 1> m_aLayerFilter{};
  // Selection of objects by kind and filter texts over m_CandidateList;
  // mode 3 is the whole drawing square.  The count selected.
  int SelectInWindow(int nMode, const std::string& strDcodeFilter, const std::string& strLayerFilter);

 private:
  // Draws a list in a redraw mode into pDC (screen mapping); the device
  // rectangle changed.
  CRect DrawListToDC(CDC* pDC, const BeamList& list, int nMode);
  void RegisterCommands();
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
};

// The active view as a COrvaneView, or null (no view, or one of another
// class).
COrvaneView* GetActiveCOrvaneView();

}  // namespace vorplex
