// The menus as text: one line an entry.  "{ Title" opens a pop-up and "}"
// closes it, "-" is a separator, and "<id> <owner> <text>" is a command
// item whose text may hold "\t" before its accelerator text.
#include "resources/menus.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>

namespace vorplex::res {
namespace {

// Serves menus, shortcut keys, toolbars and status panes from tables built into the code. Menu
// text goes through ParseMenu into a tree of MenuItem the first time FindMenu gets to it, and
// MenuCommands flattens such a tree into a list of pointers. The other tables are vectors built
// once and then shared by reference. Nothing here runs a command: menu items, keys and buttons are
// tied together by number alone, so an id changed in one table must be changed in the others.
constexpr const char* kMenu128 = R"(
{ &File
57600 A &New\tCtrl+N
57601 A &Open\tCtrl+O
-
57616 W Recent File
-
57665 W E&xit
}
{ &View
59392 W &Toolbar
59393 W &Status Bar
}
{ &Help
57666 F &Help...
-
33001 F &Keyboard Map...
}
)";

// The Layers pane's context menu: its first pop-up acts on the layer
// clicked.
constexpr const char* kMenu344 = R"(
{ &Layer
33021 P &ON
33266 P &Current
33026 P &Lock
-
33022 P &Delete
33023 P &Rename
-
33219 P &Open with Notepad
{ &Reload File
33221 P &Drill/Rout/Mill
33222 P &Gerber
}
}
)";

// The view's context menus: 221 while no function runs, 224 during Draw >
// Polyline.
constexpr const char* kMenu221 = R"(
{ Standard
32870 V &Cancel\tEsc
32904 V &Repeat
-
32780 V &Redraw\tR
32902 V &Previous View\tV
-
32961 V &Dynamic Pan
32998 V Dynamic &Zoom
32777 V &In\t+
32778 V &Out\t-
32779 V &All\tHome
32783 V &Window\tW
-
32963 V &Snap Toggle\tS
}
)";

// Ids 32963 and 32870 also stand in menu 221 with other wording, so an item's text has to come
// from the menu being shown, not from its id.
constexpr const char* kMenu224 = R"(
{ Polyline
32886 V &End
32887 V &Close
-
33174 V &Line
-
33175 V &Arc
-
33209 V &Clockwise
33210 V C-Clockwise
-
33176 V &Undo
-
32963 V &Snap
32870 V &Cancel
}
)";

// An id may come back under another title and text: 32934 is "Step and Repeat" under Explode and
// "Explode S/R" under Bonus. Code that updates a command's state by id must therefore reach each
// of its items. A literal ampersand is written "&&", as in item 33241.
constexpr const char* kMenu129 = R"(
{ &File
57600 A &New\tCtrl+N
57601 A &Open...
57602 W &Close
57603 D &Save
57604 D Save &As...
-
{ &Import
32924 D Gerber &Quick Load...
-
32808 D &Drill...
32788 D D&XF/DWG...
32774 D &Gerber...
32855 D &HPGL/HPGL2...
33012 D &Mill/Rout...
-
32842 D &Aperture File (using Wizard formats)...
32849 D Custom Aperture &Library File (*.LIB)
-
33062 x Open Old &CAM database...
}
-
{ &Export
{ &Drill Data
33215 D &Basic...
-
32810 D &Advanced...
}
32799 D D&XF...
32811 D &Gerber...
33013 D &Mill/Rout...
-
32850 D &Aperture List  (*.LST)
32851 D Custom Aperture &Library File (*.LIB)
-
33011 V &Bitmap (*.BMP)...
}
-
57609 V Print Pre&view
57607 V &Print...\tCtrl+P
-
{ &Preferences
33224 F &General
33225 F &Printer
33226 F &Cutting Box
33228 F &Import/Export
33227 F &Drawing Modes
}
-
57634 V &Copy to Clipboard\tCtrl+C
33015 V &Print Screen\tPrt Sc
-
57616 W Recent File
-
57665 W E&xit
}
{ &Edit
57643 V &Undo\tCtrl+Z
57644 V &Redo\tCtrl+Y
-
32880 V &Array\tCtrl+A
33034 V &Break\tCtrl+B
33158 V C&hamfer
{ &Copy
32822 V &Single
32959 V &Multiple\tCtrl+T
}
32925 V Copy to Layers
32823 V &Erase\tCtrl+E
{ E&xplode
32970 V &Polylines
32934 V &Step and Repeat\tCtrl+X
33077 V &Text
33198 V &Custom Apertures
}
33161 V Exten&d
33159 V &Fillet
{ &Join
33006 V &Single\tCtrl+J
32969 V &Group
}
32824 V &Mirror\tCtrl+M
32879 V Mo&dify/Change\tCtrl+D
32825 V Mo&ve\tCtrl+V
33017 V &Offset
32826 V &Rotate\tCtrl+R
32923 V &Scale\tCtrl+S
33055 V &Text
{ &Vertex
33091 V &Add
33093 V &Delete
33092 V &Move
}
}
{ &View
59393 W &Status Bar
32952 F &Toolbars...
-
{ &Pan
32784 V &Center\tP
-
32961 V &Dynamic
-
32954 V &Down\tDown Arrow
32955 V &Left\tLeft Arrow
32956 V &Right\tRight Arrow
32953 V &Up\tUp Arrow
}
{ &Zoom
32779 V &All\tHome
32902 V Pre&vious\tV
-
32783 V &Window\tW
32781 V &In\t+
32782 V &Out\t-
-
32998 V &Dynamic
-
32931 V &Film Box\tCtrl+Home
32966 V &Dcode\tAlt+Home
}
-
32866 V &Film Box...
32865 V View &Film Box\tB
-
{ &Layers
33193 V All O&N
33194 V All O&FF
-
33005 V Select O&N...\tAlt+K
33004 V Select O&FF...\tK
-
33195 V &Isolate Object Layer
33196 V Select &Object Layer OFF
}
33237 x Scroll &Up\tPage Up
33238 x Scroll &Down\tPage Down
-
33067 V &Difference
32867 V &Extents Box\tE
32795 V &Fill \tF
32805 V &Highlight Dcode\tH
32793 V &Negative\tN
32861 V &Origin  (Cross Hairs)
32780 V &Redraw\tR
32907 V &Translucent\tT
}
{ &Draw
32814 V &Flash
-
32815 V &Line
32885 V &Polyline
33072 V &Rectangle
-
{ &Arc
33169 V Center, Start, Sweep &Angle
33168 V Center, Start, &End
-
33167 V &2-Points
32813 V &3-Points ( Start, End, Tangent )
33170 V &Tangent, Tangent, Radius
}
{ &Circle
32928 V &Center,Tangent Point
33197 V Center, &Radius
33166 V &Tangent,Tangent,Radius
33094 V &2-Points
32927 V &3-Points
}
33144 V &Ellipse
-
32816 V &Polygon
32818 V Polygon &Void
-
32817 V &Text
-
{ &Dimension
33138 V &Ordinate
-
33136 V &Horizontal
33137 V &Vertical
-
33151 V &Radius
-
33150 D &Settings...
}
-
33192 D &Add Layer...
32860 V &Drawing Modes...
}
{ F&ab
33045 V &Panelize PCB
33254 x &Re-Panelize PCB
33133 V &Add Objects
33134 V &Remove Objects
-
33244 x Create Panel &Label...
33245 x &Edit Panel Label...
-
33071 V &Copper Pour
32964 V &Pad Removal ( Isolated/Stacked )
33070 D &Netlist Extraction...
32977 V Tear&drops
32976 V &Trim Silkscreen
33047 V &Venting
-
32991 V Create Fa&b Drawing
-
{ &Assembly Utilities
33241 V Create && &Group Parts
33243 V Assign &Ref Designators
}
{ &SMT Utilities
33074 V &Homebase Pad Conversion
33075 V Add &Epoxy Bars
}
}
{ &Tools
32809 F &Aperture List Wizard...
32930 D &Film Wizard...
-
33068 V &Fill Boundaries
33069 V Generate &Outlines
-
{ &Align Layers
32926 V &Selective\tCtrl+L
32978 V &Border (Auto-Detect)
}
{ Draw to &Flash
32965 V &Automatic
33003 V &Selective
}
32933 V Draw to &Custom Aperture
32847 D &Merge Layers...
32905 V &Set Origin\tCtrl+O
32909 V &Spread/Reduce
32960 V &Scale Layers (X/Y)...
-
{ &Composite Layer(s)
33128 V &Auto Create Composite
32846 D &Build Composite...
33051 V &Explode Composite
33052 V &Modify Composite
33053 V &Open Composite for editing
33054 V &Close Composite
}
}
{ Drill/&Rout
33200 V &Create Drill(s)
33249 V &Modify Drill(s)
-
33250 V &Create Rout Path(s)
33251 V &Modify Rout Path(s)
33252 V &Options...
-
33101 V &Auto-Rout PCB Border
33255 V Add Drill to &Plunge Point
33036 V Add &Tabs
-
33199 V Add Drill &Point
33202 V Add Drill &Circle (G84)
33201 V Add Drill &Slot (G85)
33206 V Add Drill &Text (M97,M98)
33204 V Add Circle Clockwise (G3&2)
33205 V Add Circle C-Clockwise (G3&3)
-
33211 V Convert Lines to &Arc
33214 V Convert Lines to &Circle
-
33127 V &Mill Boundary
-
33063 V &Preview Drill/Rout...
33109 V &Redraw a Rout Path
{ &Sort/Optimize Options
33216 V &Automatic...
33218 V &User Select
-
33217 V &None
}
-
{ &View
33110 V &Direction Arrows
33108 V &Centerline Path
33106 V &Plunge
33105 V &Retract
33203 V Drill &Symbol
}
}
{ &Inspect
32797 V Measure: &Point to Point\tM
32967 V Measure: &Object to Object
-
32798 V &Query\tQ
33257 V &Query Net
-
32989 V Copper &Area Calculation
32980 V &Build PCB Report
-
32827 V &Design Rule Check (DRC)
32854 V &Invalid Polygon Check (IPC)
-
32932 D &Report...
32910 V &Status...
}
{ T&ables
32786 D &Apertures...
32843 D &Layers...
33014 D NC &Tools...
-
33242 D Assembly &Parts...
}
{ &Window
57650 W &Cascade
57651 W &Tile
57649 W &Arrange Icons
}
{ &Help
57666 F &Help...
-
32968 A &Tip of the Day...
33001 F &Shortcut Keys...
-
57664 A &About Vorplex...
}
{ &Bonus
33068 V &Fill Boundaries
33069 V Generate &Outlines
-
33128 V &Auto Create Composite
32846 D &Build Composite...
33051 V &Explode Composite
33052 V &Modify Composite
33053 V &Open Composite for editing
33054 V &Close Composite
-
33048 V &Modify S/R
32934 V &Explode S/R\tCtrl+X
33133 V &Add Objects to S/R
33134 V &Remove Objects from S/R
}
)";

// Reads the menu text; a malformed line is a fault of this file, so it
// stops the program at once rather than giving a half menu.
Menu ParseMenu(unsigned id, std::string_view text) {
  Menu menu;
  menu.id = id;
  // The pop-ups still open, innermost last. The pointers stay valid because new entries go only
  // into the innermost pop-up's own list: the vector that holds an open pop-up can't grow, and so
  // can't move it, until that pop-up is closed.
  std::vector<MenuItem*> stack;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline ends at the end of the text; pos then becomes size + 1 and the
    // loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // The raw strings begin with a newline, so the first line is empty. The skip also keeps
    // line[0] below from reading an empty view.
    if (line.empty()) continue;
    // In a raw string "\t" is two characters, a backslash and a t; this joins them into one real
    // tab, which PlainMenuText later looks for. A backslash before anything else is copied as it
    // is.
    auto unescape = [](std::string_view s) {
      std::string out;
      for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 't') {
          out += '\t';
          ++i;
        } else {
          out += s[i];
        }
      }
      return out;
    };
    // Chosen afresh for each line, since the line before may have opened or closed a pop-up. With
    // none open, entries land in the menu's top level.
    std::vector<MenuItem>& into = stack.empty() ? menu.popups : stack.back()->items;
    if (line[0] == '{') {
      MenuItem popup;
      popup.popup = true;
      // Skips the brace and the blank after it. A line holding just "{" makes substr throw
      // std::out_of_range, which is a logic_error too, so it stops the parse like the other
      // malformed lines.
      popup.text = unescape(line.substr(2));
      into.push_back(std::move(popup));
      // The address is taken after the push, because the local popup has been moved from and only
      // the stored copy will receive the items.
      stack.push_back(&into.back());
    } else if (line[0] == '}') {
      if (stack.empty()) throw std::logic_error("menu: unbalanced }");
      stack.pop_back();
    } else if (line == "-") {
      // A default MenuItem has id 0 and popup false, which is exactly what IsSeparator tests.
      into.push_back(MenuItem{});
    } else {
      MenuItem item;
      // The columns are fixed: id in 0 to 4, owner letter in 6, text from 8, so an id must have
      // five digits. The copy into a string gives atoi the terminating null that a view lacks.
      item.id = std::atoi(std::string(line.substr(0, 5)).c_str());
      // atoi gives 0 for text that is no number, so the first test catches a bad id. The length
      // test must come before line[6] and substr(8) are used, and it asks for at least one
      // character of text.
      if (item.id <= 0 || line.size() < 9) throw std::logic_error("menu: bad line");
      // The letter is the enumerator's own value, so the cast is the whole lookup. A new letter in
      // the menu text needs a matching enumerator in Owner.
      item.owner = static_cast<Owner>(line[6]);
      item.text = unescape(line.substr(8));
      into.push_back(std::move(item));
    }
  }
  if (!stack.empty()) throw std::logic_error("menu: unclosed pop-up");
  return menu;
}

void Collect(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& out) {
  // The loop must bind by reference: the addresses pushed below point into the menu itself, and a
  // copy would be gone after its turn.
  for (const MenuItem& item : items) {
    // Pop-ups also have id 0, so they are told apart by the flag first. Only their contents are
    // listed; the titles and the separators are left out.
    if (item.popup)
      Collect(item.items, out);
    else if (item.id != 0)
      out.push_back(&item);
  }
}

// Modifier bits, not keys: in the table {'C', C, ...} is Ctrl+C and {'C', A, ...} is Alt+C.
constexpr unsigned S = kModShift, C = kModCtrl, A = kModAlt;

// Table 129 in resource order.
const std::vector<Accelerator> kTable129 = {
    {'A', 0, 32786},       {'A', C, 32880},       {'B', 0, 32865},       {'C', C, 57634},
    {'C', A, 32872},       {'D', 0, 32961},       {'D', C, 32879},       {'E', 0, 32867},
    {'E', C, 32823},       {'F', 0, 32795},       {'G', 0, 32860},       {'H', 0, 32805},
    {'J', C, 33006},       {'K', 0, 33004},       {'K', A, 33005},       {'L', 0, 32843},
    {'L', C, 32926},       {'M', 0, 32797},       {'M', C, 32824},       {'N', 0, 32793},
    {'N', C, 57600},       {'O', 0, 32906},       {'O', C, 32905},       {'P', 0, 32784},
    {'P', C, 57607},       {'P', A, 32958},       {'Q', 0, 32798},       {'R', 0, 32780},
    {'R', C, 32826},       {'S', 0, 32963},       {'S', C, 32923},       {'T', 0, 32907},
    {'T', C, 32959},       {'V', 0, 32902},       {'V', C, 32825},       {VK_DOWN, 0, 32954},
    {VK_DOWN, C, 33097},   {VK_ESCAPE, 0, 32796}, {VK_F6, 0, 57680},     {VK_F6, S, 57681},
    {VK_HOME, 0, 32779},   {VK_HOME, C, 32931},   {VK_HOME, A, 32966},   {VK_LEFT, 0, 32955},
    {VK_LEFT, C, 33098},   {VK_NEXT, 0, 33238},   {VK_PRINT, 0, 33015},  {VK_PRIOR, 0, 33237},
    {VK_RETURN, 0, 32868}, {VK_RIGHT, 0, 32956},  {VK_RIGHT, C, 33099},  {VK_UP, 0, 32953},
    {VK_UP, C, 33096},     {'W', 0, 32783},       {'X', C, 32934},       {'Y', C, 57644},
    {'Z', C, 57643},
};

// Table 128: table 129 less the entries that only make sense in a
// document window.
std::vector<Accelerator> MakeTable128() {
  // An entry is dropped only if key, modifiers and command all match, so a command renumbered in
  // kTable129 must be renumbered here too, or its key stays active without a document. At present
  // 15 of the 57 entries go and 42 remain.
  const std::vector<Accelerator> without = {
      {'A', C, 32880}, {'C', C, 57634}, {'C', A, 32872}, {'D', C, 32879}, {'E', C, 32823},
      {'J', C, 33006}, {'M', C, 32824}, {'P', A, 32958}, {'R', C, 32826}, {'S', C, 32923},
      {'T', C, 32959}, {'V', C, 32825}, {'X', C, 32934}, {'Y', C, 57644}, {'Z', C, 57643},
  };
  std::vector<Accelerator> out;
  // Copies in table order, so both tables list their common keys in the same sequence.
  for (const Accelerator& a : kTable129) {
    bool drop = false;
    for (const Accelerator& w : without) drop = drop || (a == w);
    if (!drop) out.push_back(a);
  }
  return out;
}

}  // namespace

// The first call parses both 128 and 129, whichever id is asked for, so a malformed line in either
// shows up at once. Each menu is parsed once and lives until the program ends, so callers may keep
// the pointer and compare it.
const Menu* FindMenu(unsigned id) {
  static const Menu menu128 = ParseMenu(IDR_MAINFRAME, kMenu128);
  static const Menu menu129 = ParseMenu(IDR_CAMTYPE, kMenu129);
  if (id == IDR_MAINFRAME) return &menu128;
  if (id == IDR_CAMTYPE) return &menu129;
  // The context menus are parsed only when a call gets this far. A request for 221 builds 344 on
  // its way, and an unknown id builds all three before it gets null.
  static const Menu menu344 = ParseMenu(IDR_LAYER_MENU, kMenu344);
  if (id == IDR_LAYER_MENU) return &menu344;
  static const Menu menu221 = ParseMenu(IDR_VIEW_MENU, kMenu221);
  if (id == IDR_VIEW_MENU) return &menu221;
  static const Menu menu224 = ParseMenu(IDR_POLYLINE_MENU, kMenu224);
  if (id == IDR_POLYLINE_MENU) return &menu224;
  return nullptr;
}

// The pointers refer to items inside the given menu, so they are good only while it exists and is
// unchanged. Those from FindMenu meet this for the whole run; a temporary Menu would not.
std::vector<const MenuItem*> MenuCommands(const Menu& menu) {
  std::vector<const MenuItem*> out;
  Collect(menu.popups, out);
  return out;
}

const std::vector<Accelerator>& AcceleratorTable(unsigned id) {
  // Filtered from kTable129 on the first call. That table is itself filled during start-up, so the
  // first call has to come after this file's globals are constructed.
  static const std::vector<Accelerator> table128 = MakeTable128();
  // Gives unknown ids something lasting to refer to, as the function returns a reference.
  static const std::vector<Accelerator> none;
  if (id == IDR_CAMTYPE) return kTable129;
  if (id == IDR_MAINFRAME) return table128;
  return none;
}

// The prefixes come out in the order Ctrl, Alt, Shift, whatever the bit values. F6 with kModShift
// gives "Shift+F6".
std::string AcceleratorText(const Accelerator& accel) {
  static const std::map<int, std::string> names = {
      {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},  {VK_PRIOR, "Page Up"}, {VK_NEXT, "Page Down"},
      {VK_HOME, "Home"},    {VK_LEFT, "Left"},   {VK_UP, "Up"},         {VK_RIGHT, "Right"},
      {VK_DOWN, "Down"},    {VK_PRINT, "Print"}, {VK_F6, "F6"},
  };
  std::string text;
  if (accel.modifiers & kModCtrl) text += "Ctrl+";
  if (accel.modifiers & kModAlt) text += "Alt+";
  if (accel.modifiers & kModShift) text += "Shift+";
  // Named keys win, then capital letters, then codes 112 to 123 as F1 to F12 (112 - 111 = 1).
  // Anything else is shown by number, so 48 gives "#48". Letters must be capitals: a lower-case
  // 'p' is 112 and would read as "F1".
  auto it = names.find(accel.key);
  if (it != names.end())
    text += it->second;
  else if (accel.key >= 'A' && accel.key <= 'Z')
    text += static_cast<char>(accel.key);
  else if (accel.key >= 112 && accel.key <= 123)
    text += "F" + std::to_string(accel.key - 111);
  else
    text += "#" + std::to_string(accel.key);
  return text;
}

const std::vector<ToolbarDef>& Toolbars() {
  // The last number names a toolbar defined earlier in the list, so a loop in this order finds the
  // neighbour already there. The links give two rows: File and View, then Layers, Coordinate and
  // Aperture.
  static const std::vector<ToolbarDef> bars = {
      {59392, "File", {57600, 57601, 57603, 0, 32788, 32774, 32855, 32808, 33012, 0, 32924, 0, 57607, 57609, 0,
                       32798, 32797, 32980}, 0},
      {59397, "View", {32781, 32782, 32779, 32783, 32961, 32998, 0, 32793, 32795, 32907, 32805, 32861}, 59392},
      {59400, "Layers", {32843, 33192, 33193, 33194, 32780}, 0},
      {59401, "Coordinate", {32950, 0, 32951, 0, 32962, 32860}, 59400},
      {59402, "Aperture", {32786, 32949}, 59401},
  };
  return bars;
}

const std::vector<ComboButton>& ComboButtons() {
  // Each button id here also stands in the button list of the toolbar named in the third field,
  // for example 32949 in 59402. Moving such a button to another toolbar means changing both
  // tables.
  static const std::vector<ComboButton> combos = {
      {32949, IDC_COMBO_APERTURE, 59402, 225, 170},
      {32950, IDC_COMBO_LAYER, 59401, 150, 150},
      {32951, IDC_COMBO_UNITS, 59401, 60, 95},
      {32962, IDC_COMBO_SNAP, 59401, 90, 225},
  };
  return combos;
}

const std::vector<StatusPane>& StatusPanes() {
  // The order is the panes' position on the bar, counted from 0. The second takes the width left
  // over by the fixed ones, which need 100 + 65 + 65 + 40 = 270.
  static const std::vector<StatusPane> panes = {
      {IDC_COORDS, 100}, {0, -1}, {128, 65}, {129, 65}, {130, 40},
  };
  return panes;
}

// "Create && &Group Parts" becomes "Create & Group Parts", and "&Fill \tF" becomes "Fill", since
// the blank before the tab is trimmed at the end.
std::string PlainMenuText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') break;
    if (c == '&') {
      // The second mark of a pair is stepped over, or it would be taken for a mnemonic of its own.
      // A single mark, even as the last character, adds nothing.
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace vorplex::res
