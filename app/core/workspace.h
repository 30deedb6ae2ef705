// The workspace bar without its windows: the tree panes (Main, Layers,
// Info, DRC, Nets) as models on PaneTree, and ProjectWorkspaceWnd, which
// holds them, keeps the tab list and answers the frame's forwarders.  The
// wx bar (app/workspacebar_wx.h) shows the tabs and the trees and hands
// the user's clicks and keys to the panes.
//
// Image numbers are indices into each pane's image list; PaneIcons() of a
// pane lists the icon resources of its list in order.
#pragma once

#include <string>
#include <vector>

#include "app/core/panetree.h"
#include "shell/commandtarget.h"
#include "shell/frameservices.h"
#include "platform/types.h"

namespace vorplex {

class COrvaneDoc;
class COrvaneBeam;

// Pane control ids.
inline constexpr int kLayersPaneId = 139;
inline constexpr int kInfoPaneId = 140;
inline constexpr int kMainPaneId = 141;
inline constexpr int kDrcPaneId = 142;
inline constexpr int kNetsPaneId = 143;
inline constexpr int kWorkspaceTabWindowId = 59648;

// Icon resources of the tabs.
inline constexpr int kIconMainTab = 458;
inline constexpr int kIconLayersTab = 459;
inline constexpr int kIconInfoTab = 460;
inline constexpr int kIconDrcTab = 470;
inline constexpr int kIconNetsTab = 471;
inline constexpr int kIconOpenFolder = 421;
inline constexpr int kIconClosedFolder = 420;

inline constexpr const char* kNoSessionMessage =
    "Current CAM session not available.\n\nThis feature requires a current CAM session to be present.\nPlease "
    "Open or start a New CAM session.";
inline constexpr const char* kWorkspaceCloseMessage =
    "Workspace Bar should not be removed!\n\nHowever it may be resized or redocked to any position.";
inline constexpr const char* kMissingSourceMessage =
    "The File Does Not Exist.\n\nPlease save the data to your computer first.";

// ---- Main tree ----------------------------------------------------------

// What the Main tree asks of the program: whether a command has a handler
// (an item without one is greyed), and running one through the route of
// the moment, as its menu item does.
class MainViewHost {
 public:
  virtual ~MainViewHost() = default;
  virtual bool HasHandler(int id) const = 0;
  virtual void RunCommand(int id) = 0;
};

class MainView : public PaneTree {
 public:
  // Who answers an item.
  enum class Owner { kFolder, kRoute, kViewQuote, kViewStatus, kViewXY, kDocumentReport };
  struct Entry {
    const char* text;
    int command;  // the menu command it runs or stands for, 0 none
    Owner owner;
  };
  // The 18 items that run something, and the two folders.
  static const std::vector<Entry>& Entries();
  static const std::vector<int>& PaneIcons();

  // The items and the caption; `host` may be null (every item greyed).
  int OnCreate(MainViewHost* host);
  void BuildItems();
  // The selected item's command (a double click).
  void DispatchMainViewItem();
  void OnLButtonDblClk() override { DispatchMainViewItem(); }
  // True when the item's owner has landed.
  bool IsEntryBuilt(const Entry& e) const;

 private:
  MainViewHost* m_pHost = nullptr;
};

// ---- Layer tree ---------------------------------------------------------

// Context menu 344 (its "&Layer" pop-up) and its commands.
inline constexpr int ID_LAYER_ON = 33021;
inline constexpr int ID_LAYER_CURRENT = 33266;
inline constexpr int ID_LAYER_LOCK = 33026;
inline constexpr int ID_LAYER_DELETE = 33022;
inline constexpr int ID_LAYER_RENAME = 33023;
inline constexpr int ID_LAYER_NOTEPAD = 33219;
inline constexpr int ID_LAYER_RELOAD_DRILL = 33221;
inline constexpr int ID_LAYER_RELOAD_GERBER = 33222;
// State images.
inline constexpr int kLayerStateEmpty = 1;
inline constexpr int kLayerStateTicked = 2;

class LayerView : public PaneTree, public CommandTarget {
 public:
  LayerView();
  static const std::vector<int>& PaneIcons();
  // The plain swatch of a draw colour (the crossed one is the next index).
  static int ColorImageIndex(COLORREF color);
  // The colour of swatch image `index` (6 to 33), and whether it is the
  // crossed one; false for an image that is no swatch.
  static bool SwatchOfImage(int index, COLORREF& color, bool& crossed);

  int OnCreate();
  void FillLayerTree();
  Item AddLayerItem(int nLayer);
  // The layer the item stands for (kept with the item), 0 none.
  int LayerFromItem(Item item) const;
  // Up (false) or Down (true): the neighbour of the selected item becomes
  // the current layer, shown alone, and the selection.
  void StepLayer(bool bNext);
  // Menu 344 for a layer: the "Type: %s" line, a separator, the items
  // with their check marks.
  std::vector<PaneMenuItem> ContextMenu(int nLayer) const;

  void OnLButtonDown(Item item, PaneHit hit) override;
  void OnLButtonDblClk() override;
  bool OnKeyDown(int vk) override;
  void OnRButtonUp(Item item) override;

  int m_nMenuLayer = 0;

 private:
  void OnLayerOn();
  void OnLayerCurrent();
  void OnLayerLock();
  void OnLayerDelete();
  void OnLayerRename();
  void OnOpenWithNotepad();
  void OnReloadDrill();
  void OnReloadGerber();
};

// The file a layer was read from: the full path the import kept, else
// the layer's name; "" when no such file exists.
std::string LayerSourceFile(const COrvaneDoc& doc, int nLayer);

// ---- Info pane ----------------------------------------------------------

class InfoView : public PaneTree {
 public:
  static const std::vector<int>& PaneIcons();
  int OnCreate();
  void ClearInfo();
  void SetInfoCaption(const std::string& text);
  void ShowObjectInfo(int nVertex);
  void ShowObjectSummary();
  void ShowNetInfo(double dLength);
  void ShowDistanceInfo(const double* p1, const double* p2);
  void ShowObjectDistanceInfo(const double* p1, const double* p2);

  // The property lines of one object in the order the rules give them
  // (the pane shows them sorted); `summary` for the selection summary.
  static std::vector<std::string> ObjectLines(const COrvaneDoc& doc, const COrvaneBeam& obj, int nVertex,
                                              bool summary);
};

// ---- Nets pane ----------------------------------------------------------

class NetlistView : public PaneTree {
 public:
  static const std::vector<int>& PaneIcons();
  int OnCreate();
  void ClearNets();
  void FillNets();
  void OnClick();
  void StepNet(bool bNext);
  void OnLButtonDown(Item item, PaneHit hit) override;
  bool OnKeyDown(int vk) override;

 private:
  void HighlightItem(Item item) const;
};

// ---- DRC pane (the error list comes with the design-rule check) ---------

class DrcView : public PaneTree {
 public:
  static const std::vector<int>& PaneIcons();
  int OnCreate();
  void ResetErrorList();
  // Groups the document's DRC markers; until the design-rule check lands
  // there are none to list.
  void FillErrorList() {}
};

// ---- The bar ------------------------------------------------------------

struct WorkspaceTab {
  int paneId = 0;
  std::string label;
  int icon = 0;
};

// What the bar's model tells its window.
class WorkspaceTabWindow {
 public:
  virtual ~WorkspaceTabWindow() = default;
  // A tab was added or another one became the current page.
  virtual void TabsChanged() = 0;
};

class ProjectWorkspaceWnd : public WorkspaceBarServices {
 public:
  // The panes' order of creation; they live with the bar.
  LayerView m_wndLayers;
  InfoView m_wndInfo;
  MainView m_wndMain;
  DrcView m_wndDrc;
  NetlistView m_wndNets;

  // Builds the panes (Main, Layers, Info, DRC, Nets), adds tabs 0 to 2
  // and activates tab 1.
  int OnCreate(MainViewHost* host);
  void SetTabWindow(WorkspaceTabWindow* window) { m_pTabWindow = window; }

  PaneTree* Pane(int paneId);
  const std::vector<WorkspaceTab>& Tabs() const { return m_aTabs; }
  int ActiveTab() const { return m_nActiveTab; }
  void ActivateTab(int n);
  // The user chose a tab.
  void NoteActiveTab(int n);
  // The label of tab n; false when there is no such tab.
  bool GetTabLabel(int n, std::string& label) const;
  // The close button: the refusal message; false (the bar stays).
  bool OnCloseRequest();

  // WorkspaceBarServices.
  void RefreshLayerTree() override;
  void ResetWorkspace() override;
  void ShowLayersTab() override;
  void ShowObjectInfo(int nVertex) override;
  void SetInfoCaption(const std::string& caption) override;
  void ClearInfoPane() override;
  void ShowNetInfo(double dLength) override;
  void ShowPointDistance(const double* p1, const double* p2) override;
  void ShowObjectDistance(const double* p1, const double* p2) override;
  void ShowDrcErrorList() override;
  void ShowNetlist() override;
  void ShowSelectionInfo() override;

 private:
  // Shows the DRC or Nets tab (added at index 3 or 4 when first asked
  // for); false when tab 3's label cannot be read.
  bool ShowOnDemandTab(int paneId, const char* label, int icon);
  std::vector<WorkspaceTab> m_aTabs;
  int m_nActiveTab = -1;
  WorkspaceTabWindow* m_pTabWindow = nullptr;
};

}  // namespace vorplex
