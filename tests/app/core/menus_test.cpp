// The command tables as data: menus 128 and 129, accelerator tables 128
// and 129, the toolbars, the combo-box map and the shell's strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "resources/menus.h"
#include "resources/resource.h"

namespace vorplex::res {
namespace {

// Counts at every depth: a popup adds one for itself plus the count of its own items, so a popup
// that holds one nested popup gives 2. Entries without the popup flag add nothing, and an empty
// list gives 0.
int CountPopups(const std::vector<MenuItem>& items) {
  int n = 0;
  for (const MenuItem& i : items)
    if (i.popup) n += 1 + CountPopups(i.items);
  return n;
}

// Searches the top level only and compares the whole title, ampersand included, so "&Tools"
// matches where "Tools" would not. The result points into the menu passed in and is null when no
// title matches.
const MenuItem* FindPopup(const Menu& menu, const std::string& title) {
  for (const MenuItem& p : menu.popups)
    if (p.text == title) return &p;
  return nullptr;
}

// Searches depth first through nested popups. The id of the popup passed in is not compared, only
// the ids below it.
bool Contains(const MenuItem& popup, int id) {
  for (const MenuItem& i : popup.items)
    if (i.id == id || (i.popup && Contains(i, id))) return true;
  return false;
}

// The modifiers must match exactly, so a key bound with Ctrl is not found when asked for with 0.
// The result 0 stands for an unbound key, which the main table's test relies on for Ctrl+Z.
int CommandOf(const std::vector<Accelerator>& table, int key, unsigned mods) {
  for (const Accelerator& a : table)
    if (a.key == key && a.modifiers == mods) return a.command;
  return 0;
}

TEST(Menus, DocumentMenuHasTwelvePopupsAnd215ItemsFor204Commands) {
  const Menu* menu = FindMenu(IDR_CAMTYPE);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->popups.size(), 12u);
  std::vector<std::string> titles;
  for (const MenuItem& p : menu->popups) titles.push_back(p.text);
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Draw", "F&ab", "&Tools", "Drill/&Rout",
                                              "&Inspect", "T&ables", "&Window", "&Help", "&Bonus"}));
  std::vector<const MenuItem*> items = MenuCommands(*menu);
  EXPECT_EQ(items.size(), 215u);
  // The set drops repeated ids: 215 entries over 204 ids leave 11 entries that repeat an id listed
  // elsewhere.
  std::set<int> ids;
  for (const MenuItem* i : items) ids.insert(i->id);
  EXPECT_EQ(ids.size(), 204u);
  // Fill Boundaries stands in Tools and in Bonus with one command.
  EXPECT_TRUE(Contains(*FindPopup(*menu, "&Tools"), 33068));
  EXPECT_TRUE(Contains(*FindPopup(*menu, "&Bonus"), 33068));
  // Contains shows at least one entry in each of the two popups; the count of 2 adds that neither
  // holds it twice and that no other popup has it.
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const MenuItem* i) { return i->id == 33068; }), 2);
}

TEST(Menus, ItemsCarryTheirOwnerAndText) {
  const Menu* menu = FindMenu(IDR_CAMTYPE);
  std::set<int> nobody;
  for (const MenuItem* i : MenuCommands(*menu)) {
    // The owner's value is itself a character, so looking it up in this string rejects an item
    // whose owner is none of the six letters.
    EXPECT_NE(std::string("VDFAWx").find(static_cast<char>(i->owner)), std::string::npos) << i->id;
    if (i->owner == Owner::kNobody) nobody.insert(i->id);
  }
  // Both sides are sets, so the order in which the ids are written or met in the menu does not
  // matter; one id more or less fails.
  EXPECT_EQ(nobody, (std::set<int>{33062, 33237, 33238, 33254, 33244, 33245}));
  struct Case {
    int id;
    Owner owner;
    const char* text;
  };
  // The texts are compared raw: a single & marks the mnemonic, && stands for a literal ampersand,
  // and the key name follows a tab.
  for (const Case& c : {Case{57601, Owner::kApp, "&Open..."}, Case{57603, Owner::kDocument, "&Save"},
                        Case{32952, Owner::kFrame, "&Toolbars..."}, Case{57602, Owner::kFramework, "&Close"},
                        Case{32923, Owner::kView, "&Scale\tCtrl+S"}, Case{33241, Owner::kView, "Create && &Group Parts"},
                        Case{33015, Owner::kView, "&Print Screen\tPrt Sc"}}) {
    // Without this flag an id absent from the menu would pass, since the inner loop would then
    // compare nothing. The loop does not stop at the first hit, so each repeat of the id must have
    // the same owner and text.
    bool found = false;
    for (const MenuItem* i : MenuCommands(*menu)) {
      if (i->id != c.id) continue;
      found = true;
      EXPECT_EQ(i->owner, c.owner) << c.id;
      EXPECT_EQ(i->text, c.text) << c.id;
    }
    EXPECT_TRUE(found) << c.id;
  }
  // The count includes the 12 top-level popups, which leaves 21 nested ones.
  EXPECT_EQ(CountPopups(menu->popups), 33);
}

TEST(Menus, MainMenuWithoutDocument) {
  const Menu* menu = FindMenu(IDR_MAINFRAME);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->popups.size(), 3u);
  std::vector<int> ids;
  for (const MenuItem* i : MenuCommands(*menu)) ids.push_back(i->id);
  // A vector keeps menu order, so unlike the set comparisons above this one also fails when two
  // commands change places.
  EXPECT_EQ(ids, (std::vector<int>{57600, 57601, 57616, 57665, 59392, 59393, 57666, 33001}));
  EXPECT_EQ(FindMenu(130), nullptr);
}

TEST(Accelerators, TableOfTheDocumentMenu) {
  const std::vector<Accelerator>& t = AcceleratorTable(IDR_CAMTYPE);
  EXPECT_EQ(t.size(), 57u);
  EXPECT_EQ(CommandOf(t, 'O', kModCtrl), 32905);  // Set Origin, not Open
  EXPECT_EQ(CommandOf(t, 'S', kModCtrl), 32923);  // Scale, not Save
  EXPECT_EQ(CommandOf(t, 'A', 0), 32786);
  EXPECT_EQ(CommandOf(t, VK_PRINT, 0), 33015);
  EXPECT_EQ(CommandOf(t, VK_F6, kModShift), 57681);
  EXPECT_EQ(CommandOf(t, VK_HOME, kModAlt), 32966);
  EXPECT_EQ(CommandOf(t, VK_RETURN, 0), 32868);
  EXPECT_EQ(CommandOf(t, VK_ESCAPE, 0), 32796);
  // 57601 is the menu's "&Open..." command. Ctrl+O belongs to another command here, and no other
  // key may lead to Open either.
  EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const Accelerator& a) { return a.command == 57601; }));
  // No key is bound twice.
  std::set<std::pair<int, unsigned>> keys;
  // The insert reports false when the pair is already present. Key and modifiers count together,
  // so plain A and Ctrl+A are two different bindings.
  for (const Accelerator& a : t) EXPECT_TRUE(keys.insert({a.key, a.modifiers}).second) << AcceleratorText(a);
}

TEST(Accelerators, MainTableIsTheDocumentTableWithoutFifteenKeys) {
  const std::vector<Accelerator>& t129 = AcceleratorTable(IDR_CAMTYPE);
  const std::vector<Accelerator>& t128 = AcceleratorTable(IDR_MAINFRAME);
  // Each pair has to occur in the document table for the sizes to agree: 57 entries less these 15
  // leave the 42 checked below.
  const std::vector<std::pair<int, unsigned>> dropped = {
      {'A', kModCtrl}, {'C', kModCtrl}, {'C', kModAlt}, {'D', kModCtrl}, {'E', kModCtrl},
      {'J', kModCtrl}, {'M', kModCtrl}, {'P', kModAlt}, {'R', kModCtrl}, {'S', kModCtrl},
      {'T', kModCtrl}, {'V', kModCtrl}, {'X', kModCtrl}, {'Y', kModCtrl}, {'Z', kModCtrl}};
  EXPECT_EQ(t128.size(), 42u);
  std::vector<Accelerator> expected;
  // Filtering keeps the document table's order, so the comparison below also requires the main
  // table to list its entries in that same order.
  for (const Accelerator& a : t129)
    if (std::find(dropped.begin(), dropped.end(), std::make_pair(a.key, a.modifiers)) == dropped.end())
      expected.push_back(a);
  EXPECT_EQ(t128, expected);
  EXPECT_EQ(CommandOf(t128, 'N', kModCtrl), 57600);
  EXPECT_EQ(CommandOf(t128, 'Z', kModCtrl), 0);
}

TEST(Accelerators, KeyTexts) {
  // The command is left at 0 because the text is expected to come from the key and modifiers
  // alone.
  EXPECT_EQ(AcceleratorText({'O', kModCtrl, 0}), "Ctrl+O");
  EXPECT_EQ(AcceleratorText({VK_F6, kModShift, 0}), "Shift+F6");
  EXPECT_EQ(AcceleratorText({VK_NEXT, 0, 0}), "Page Down");
  EXPECT_EQ(AcceleratorText({VK_HOME, kModAlt, 0}), "Alt+Home");
  EXPECT_EQ(PlainMenuText("Save &As..."), "Save As...");
  // The tab and the key name after it go, and so does the blank before the tab: the result is
  // "Fill", not "Fill ".
  EXPECT_EQ(PlainMenuText("&Fill \tF"), "Fill");
  // A doubled ampersand has to be taken as one unit that yields a single &; dropping every & would
  // lose it from the text.
  EXPECT_EQ(PlainMenuText("Create && &Group Parts"), "Create & Group Parts");
}

TEST(Toolbars, FiveBarsWithTheirButtonsAndCombos) {
  const auto& bars = Toolbars();
  ASSERT_EQ(bars.size(), 5u);
  std::vector<std::pair<int, std::string>> heads;
  for (const ToolbarDef& b : bars) heads.emplace_back(b.id, b.title);
  EXPECT_EQ(heads, (std::vector<std::pair<int, std::string>>{
                       {59392, "File"}, {59397, "View"}, {59400, "Layers"}, {59401, "Coordinate"}, {59402, "Aperture"}}));
  EXPECT_EQ(bars[0].buttons, (std::vector<int>{57600, 57601, 57603, 0, 32788, 32774, 32855, 32808, 33012, 0, 32924, 0,
                                               57607, 57609, 0, 32798, 32797, 32980}));
  EXPECT_EQ(bars[3].buttons, (std::vector<int>{32950, 0, 32951, 0, 32962, 32860}));
  // nextTo holds the id of another bar: 59392 is File and 59401 is Coordinate. The Layers bar
  // names no neighbour and has 0.
  EXPECT_EQ(bars[1].nextTo, 59392);
  EXPECT_EQ(bars[2].nextTo, 0);
  EXPECT_EQ(bars[4].nextTo, 59401);
  const auto& combos = ComboButtons();
  ASSERT_EQ(combos.size(), 4u);
  EXPECT_EQ(combos[0].buttonId, 32949);
  EXPECT_EQ(combos[0].controlId, 123);
  EXPECT_EQ(combos[0].width, 225);
  EXPECT_EQ(combos[0].height, 170);
  EXPECT_EQ(combos[3].controlId, 126);
  EXPECT_EQ(combos[3].height, 225);
  std::vector<int> panes;
  for (const StatusPane& p : StatusPanes()) panes.push_back(p.id);
  EXPECT_EQ(panes, (std::vector<int>{132, 0, 128, 129, 130}));
}

TEST(ShellStrings, TheStringTableTexts) {
  struct Case {
    unsigned id;
    const char* text;
  };
  // Newlines split these strings into fields. Entry 129 has seven, the first one empty, so losing
  // its leading newline would shift all the later ones. In the command strings the longer prompt
  // comes before the newline and the short tip after it.
  for (const Case& c : {Case{130, "None"},
                        Case{129, "\nCAM\nCAM\nVorplex 2000 (*.cam)\n.CAM\nViewer.Document\nView Document"},
                        Case{32949, "Current DCode\nCurrent DCode"}, Case{32962, "Control Cursor Snap\nSnap"},
                        Case{32963, "Toggle snap on/off.\nSnap Toggle"},
                        Case{57681, "Switch back to the previous window pane\nPrevious Pane"},
                        Case{20538, "Customize"}, Case{103, "Working, Please Wait..."}}) {
    std::string text;
    // A missing id ends the whole test here, while a wrong text below lets the remaining cases
    // run.
    ASSERT_TRUE(FindString(c.id, text)) << c.id;
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace vorplex::res
