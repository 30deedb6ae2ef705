// Menus, accelerator tables, toolbars and the toolbar combo-box map, as
// data.  Menu 128 is the main window's menu while no document is open,
// menu 129 the menu of every document window; accelerator tables 128 and
// 129 go with them.  Command ids are shared by menu items, accelerators and
// toolbar buttons.
#pragma once

#include <string>
#include <vector>

namespace vorplex::res {

inline constexpr unsigned IDR_MAINFRAME = 128;  // menu and accelerators without a document
inline constexpr unsigned IDR_CAMTYPE = 129;    // menu, accelerators, icon and document string
inline constexpr unsigned IDR_TOOLBAR_IMAGES = 254;
inline constexpr unsigned IDR_LAYER_MENU = 344;  // the Layers pane's context menu
inline constexpr unsigned IDR_VIEW_MENU = 221;      // the view's context menu, no function running
inline constexpr unsigned IDR_POLYLINE_MENU = 224;  // the view's context menu during Draw > Polyline
inline constexpr int IDB_SPLASH = 485;
inline constexpr int IDB_ABOUT = 202;
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_NONE = 130;        // "None", status pane 4
inline constexpr unsigned IDS_CUSTOMIZE = 20538;  // caption of the toolbar sheet

// Who answers a menu command: V the active view, D the document, F the main
// frame, A the application, W the framework, x nobody (always disabled).
enum class Owner : char {
  kView = 'V',
  kDocument = 'D',
  kFrame = 'F',
  kApp = 'A',
  kFramework = 'W',
  kNobody = 'x',
  kPane = 'P',  // the workspace pane that opened the menu
};

// One entry of a menu: a command (id > 0), a separator (id 0, no items)
// or a pop-up (id 0, with items).
struct MenuItem {
  int id = 0;
  std::string text;  // "&New\tCtrl+N": the accelerator text after the tab
  Owner owner = Owner::kNobody;
  bool popup = false;
  std::vector<MenuItem> items;
  bool IsSeparator() const { return id == 0 && !popup; }
};

struct Menu {
  unsigned id = 0;
  std::vector<MenuItem> popups;  // the menu bar's titles
};

// Menus 128, 129, 221, 224 and 344; null for any other id.
const Menu* FindMenu(unsigned id);

// Every command item of a menu, depth first in resource order (several
// items may carry the same id).
std::vector<const MenuItem*> MenuCommands(const Menu& menu);

// Virtual key codes of the accelerator tables (letters are their capitals).
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_PRIOR = 33;  // Page Up
inline constexpr int VK_NEXT = 34;   // Page Down
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_PRINT = 42;
inline constexpr int VK_F6 = 117;

inline constexpr unsigned kModShift = 1;
inline constexpr unsigned kModCtrl = 2;
inline constexpr unsigned kModAlt = 4;

struct Accelerator {
  int key = 0;             // virtual key code
  unsigned modifiers = 0;  // kModShift | kModCtrl | kModAlt
  int command = 0;
  bool operator==(const Accelerator&) const = default;
};

// Accelerator tables 128 and 129; empty for any other id.
const std::vector<Accelerator>& AcceleratorTable(unsigned id);

// "Ctrl+O", "Down", "Shift+F6", "Print": the key as menus show it.
std::string AcceleratorText(const Accelerator& accel);

// The toolbars of the main frame, in the order they are defined.  A button
// id 0 is a separator.  `nextTo` is the toolbar this one is placed beside,
// 0 for one that starts a row of its own.
struct ToolbarDef {
  int id = 0;
  std::string title;
  std::vector<int> buttons;
  int nextTo = 0;
};
const std::vector<ToolbarDef>& Toolbars();

// The combo boxes that stand in place of toolbar buttons (pixels; the
// height includes the open list).
struct ComboButton {
  int buttonId = 0;
  int controlId = 0;
  int toolbarId = 0;
  int width = 0;
  int height = 0;
};
const std::vector<ComboButton>& ComboButtons();

inline constexpr int IDC_COMBO_APERTURE = 123;
inline constexpr int IDC_COMBO_LAYER = 122;
inline constexpr int IDC_COMBO_UNITS = 125;
inline constexpr int IDC_COMBO_SNAP = 126;
inline constexpr int IDC_COORDS = 132;
inline constexpr int ID_WORKSPACE_BAR = 138;

// The status bar's panes: ids and widths (-1 stretches).
struct StatusPane {
  int id = 0;
  int width = 0;
};
const std::vector<StatusPane>& StatusPanes();

// The text of a menu item without its mnemonic marks and accelerator:
// "Save &As..." -> "Save As...", "&Print...\tCtrl+P" -> "Print...".
std::string PlainMenuText(const std::string& text);

}  // namespace vorplex::res
