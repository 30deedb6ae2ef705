// The walk over every command id of the menus, the accelerator tables and
// the toolbars: each has a handler on the route, is tagged x (always
// disabled), or stands on the list below of commands whose owner has not
// landed yet.  The list only shrinks: a listed id that gains a handler
// fails here, so it must then be taken off.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/core/dialogwiring.h"
#include "app/core/documentcommands.h"
#include "app/core/framecommands.h"
#include "app/core/mainviewhost.h"
#include "app/core/workspace.h"
#include "app/core/orvaneapp.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/menus.h"
#include "resources/resource.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace vorplex {
namespace {

struct Pending {
  const char* owner;  // who answers it once built
  std::vector<int> ids;
};

// Commands whose answering object comes with later work.
const std::vector<Pending>& NotYetBuilt() {
  static const std::vector<Pending> list = {
      {"document: fabrication tools", {33070, 32930, 33242}},
      {"document: reports (measure, query and status)", {32932}},
      {"view: layer tools, composites, origin", {33054}},
      {"view: drills and rout paths", {33252}},
  };
  return list;
}

// The ids the walk covers, each with where it was found.
std::map<int, std::string> AllCommandIds() {
  std::map<int, std::string> ids;
  for (unsigned m : {res::IDR_MAINFRAME, res::IDR_CAMTYPE}) {
    for (const res::MenuItem* i : res::MenuCommands(*res::FindMenu(m))) ids.emplace(i->id, "menu " + std::to_string(m));
    for (const res::Accelerator& a : res::AcceleratorTable(m))
      ids.emplace(a.command, "accelerator " + res::AcceleratorText(a));
  }
  std::set<int> combos;
  for (const res::ComboButton& c : res::ComboButtons()) combos.insert(c.buttonId);
  for (const res::ToolbarDef& bar : res::Toolbars())
    for (int b : bar.buttons)
      if (b && !combos.count(b)) ids.emplace(b, "toolbar " + bar.title);
  return ids;
}

std::set<int> TaggedNobody() {
  std::set<int> x;
  for (const res::MenuItem* i : res::MenuCommands(*res::FindMenu(res::IDR_CAMTYPE)))
    if (i->owner == res::Owner::kNobody) x.insert(i->id);
  return x;
}

// The route of an active document window with its view (on a window
// without a screen), bound as the program binds it.
class CommandWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    InstallViewDialogs();
    view = std::make_unique<COrvaneView>(&doc, &viewWindow);
    RegisterViewDialogCommands(*view);
    RegisterDocumentDialogCommands(docCommands, *view, doc);
    RegisterFrameDialogCommands(frame, [this] { return route; });
    view->OnActivateView(true);
    route = MakeCommandRoute(&docCommands, &child, &frame, &app);
  }
  void TearDown() override {
    view.reset();
    SetActiveOrvaneDoc(nullptr);
    ui::SetHost(nullptr);
  }
  ui::HeadlessHost host;
  shelltest::ProfileFolder profile;
  COrvaneApp app;
  shelltest::FakeFrameWindows windows;
  MainFrameCommands frame{windows, "/nonexistent/"};
  ChildFrameCommands child{[] {}};
  COrvaneDoc doc;
  DocumentCommands docCommands{doc};
  HeadlessViewWindow viewWindow;
  std::unique_ptr<COrvaneView> view;
  CommandRoute route;
};

TEST_F(CommandWalk, EveryIdIsAnsweredTaggedOrListed) {
  std::map<int, std::string> pending;
  for (const Pending& p : NotYetBuilt())
    for (int id : p.ids) EXPECT_TRUE(pending.emplace(id, p.owner).second) << id << " listed twice";
  const std::set<int> nobody = TaggedNobody();

  for (const auto& [id, where] : AllCommandIds()) {
    const bool answered = route.FindHandler(id) != nullptr;
    if (nobody.count(id)) {
      EXPECT_FALSE(answered) << id << " is tagged x but has a handler";
      EXPECT_FALSE(route.Query(id).m_bEnabled) << id;
      continue;
    }
    auto it = pending.find(id);
    if (it != pending.end()) {
      EXPECT_FALSE(answered) << id << " (" << where << ") now has a handler: take it off the list (" << it->second
                             << ")";
      EXPECT_FALSE(route.Query(id).m_bEnabled) << id;
      continue;
    }
    EXPECT_TRUE(answered) << id << " (" << where << ") has no handler and is not listed";
  }
  // Every listed id is one of the walked ones.
  const auto all = AllCommandIds();
  for (const auto& [id, owner] : pending) EXPECT_TRUE(all.count(id)) << id << " is listed but in no table";
}

TEST_F(CommandWalk, LandedCommandsGoToTheirOwners) {  for (int id : {57603, 57604, 32786, 32843, 33192, 33264, 33265}) EXPECT_EQ(route.FindHandler(id), &docCommands) << id;
  for (int id : {57600, 57601, 57606, 57664, 32968, 57616, 57619}) EXPECT_EQ(route.FindHandler(id), &app) << id;
  for (int id : {32952, 33001, 33019, 57666, 57665, 59392, 59393, 57649, 57650, 57651})
    EXPECT_EQ(route.FindHandler(id), &frame) << id;
  for (int id : {57602, 57680, 57681}) EXPECT_EQ(route.FindHandler(id), &child) << id;
  // The dialogs' commands: layers and aperture files on the document,
  // Scale Layers and Drawing Modes on the view, the preferences and the
  // wizard on the main frame.
  for (int id : {32846, 32847, 32842, 32849, 32850, 32851}) EXPECT_EQ(route.FindHandler(id), &docCommands) << id;
  for (int id : {32960, 32860, 33004, 33005, 32779}) EXPECT_EQ(route.FindHandler(id), view.get()) << id;
  for (int id : {33224, 33225, 33227, 32809}) EXPECT_EQ(route.FindHandler(id), &frame) << id;
  // Documents are tabs; no split panes; no help file in that folder; no
  // tip file; no recent file yet.
  for (int id : {57649, 57650, 57651, 57680, 57681, 57666, 32968, 57616})
    EXPECT_FALSE(route.Query(id).m_bEnabled) << id;
  // Without a document window the document's commands find no handler.
  view->OnActivateView(false);
  CommandRoute bare = MakeCommandRoute(nullptr, nullptr, &frame, &app);
  EXPECT_EQ(bare.FindHandler(32779), nullptr);
  EXPECT_EQ(bare.FindHandler(57603), nullptr);
  EXPECT_FALSE(bare.Query(32786).m_bEnabled);
  EXPECT_TRUE(bare.Query(57600).m_bEnabled);
}

// A function command is offered exactly while its code is off the
// not-built list, and no listed code has work registered; x-tagged
// commands stay disabled.
TEST_F(CommandWalk, FunctionCommandsAreOfferedExactlyWhenBuilt) {
  const std::set<int> notBuilt(FunctionCodesNotBuilt().begin(), FunctionCodesNotBuilt().end());
  for (int code : notBuilt)
    EXPECT_EQ(GetFunctionRegistry().WorkOf(code), nullptr) << code << " has work: take it off the not-built list";
  const std::set<int> nobody = TaggedNobody();
  const std::set<int> never(FunctionCodesNeverOffered().begin(), FunctionCodesNeverOffered().end());
  int offered = 0;
  for (const StarterRow& row : StarterRows()) {
    if (!row.m_nCommand) continue;
    EXPECT_FALSE(nobody.count(row.m_nCommand)) << row.m_nCommand;
    if (never.count(row.m_nCode)) {
      EXPECT_FALSE(notBuilt.count(row.m_nCode)) << row.m_nCode;
      EXPECT_EQ(route.FindHandler(row.m_nCommand), nullptr) << row.m_nCommand;
      EXPECT_FALSE(route.Query(row.m_nCommand).m_bEnabled) << row.m_nCommand;
      continue;
    }
    EXPECT_EQ(route.FindHandler(row.m_nCommand), view.get()) << row.m_nCommand;
    const bool enabled = route.Query(row.m_nCommand).m_bEnabled;
    EXPECT_EQ(enabled, !notBuilt.count(row.m_nCode)) << row.m_nCommand;
    offered += enabled;
  }
  // Query Group, Erase, Modify/Change, Array, Export > Bitmap, the
  // construct edits and explodes (2, 3, 14, 50, 59, 61, 79, 81-83, 108-110,
  // 112, 116, 118, 128), the drill works (58, 122, 126, 140, 141), the
  // drill adds that place hits, circles, slots and drill text (119-121,
  // 123, 124, 127), the 15 drawing functions of the click steps, the
  // editing and layer functions (4-13, 15, 19, 51-53, 57, 132) and the
  // text tool and dimensions (25, 71, 102-105).
  EXPECT_EQ(offered, 68);
  EXPECT_TRUE(route.Query(33281).m_bEnabled);
  EXPECT_FALSE(route.Query(32981).m_bEnabled);  // the quote, code 54
  // Isolate Object Layer follows the function it runs.
  EXPECT_TRUE(route.Query(33195).m_bEnabled);
  for (int id : nobody) EXPECT_FALSE(route.Query(id).m_bEnabled) << id;
  // The engine's own commands are always there; Execute Function only
  // while a selection runs.
  for (int id : {32870, 32796, 32904, 32886, 32887, 33174, 33175, 33176, 33209, 33210, 33216, 33217})
    EXPECT_TRUE(route.Query(id).m_bEnabled) << id;
  EXPECT_FALSE(route.Query(32878).m_bEnabled);
}

// The view is first on the route: it follows the active view.
TEST_F(CommandWalk, TheActiveViewLeadsTheRoute) {
  HeadlessViewWindow otherWindow;
  COrvaneView other(&doc, &otherWindow);
  other.OnActivateView(true);
  EXPECT_EQ(MakeCommandRoute(&docCommands, &child, &frame, &app).FindHandler(32779), &other);
  view->OnActivateView(true);
  EXPECT_EQ(MakeCommandRoute(&docCommands, &child, &frame, &app).FindHandler(32779), view.get());
}

// Set Layers OFF... and ON... open the layer list dialog and switch the
// typed layers.
TEST_F(CommandWalk, SetLayersOffAndOnRunTheirDialog) {
  res::InstallResources();
  std::vector<std::string> captions;
  auto typeAndOk = [&captions](const std::string& text) {
    return ui::HeadlessHost::DialogScript{res::IDD_KILLLAYERS, [text, &captions](ui::HeadlessDialog& d) {
                                             captions.push_back(d.GetCaption());
                                             d.Type(res::IDC_KILL_LAYERS, text);
                                             d.Click(ui::IDOK);
                                           }};
  };
  struct Case {
    int command;
    const char* typed;
    const char* caption;
    std::vector<int> hiddenAfter;  // layers 1 to 4
  };
  const Case cases[] = {{33004, "2-3", "Set Layers OFF...", {0, 1, 1, 0}},
                        {33005, "3", "Set Layers ON...", {0, 1, 0, 0}}};
  for (const Case& c : cases) {
    captions.clear();
    host.dialogScripts.push_back(typeAndOk(c.typed));
    ASSERT_TRUE(route.Execute(c.command));
    ASSERT_EQ(captions.size(), 1u) << c.command;
    EXPECT_EQ(captions[0], c.caption);
    for (int l = 1; l <= 4; ++l) EXPECT_EQ(doc.m_anLayerHidden[static_cast<size_t>(l)], c.hiddenAfter[l - 1]) << l;
  }
  // Cancel changes nothing.
  ASSERT_TRUE(route.Execute(33004));
  EXPECT_EQ(doc.m_anLayerHidden[3], 0);
}

// The Main tree's 18 items: each is greyed exactly when the walk's route has
// no handler for its command (an item without a command stands for a report
// whose owner has not landed), and the host the program gives the tree
// agrees with the walk.
TEST_F(CommandWalk, MainTreeItemsAreGreyedUntilTheirCommandsLand) {
  class WalkHost : public MainViewHost {
   public:
    explicit WalkHost(const CommandRoute& r) : m_route(r) {}
    bool HasHandler(int id) const override { return m_route.FindHandler(id) != nullptr; }
    void RunCommand(int) override {}

   private:
    const CommandRoute& m_route;
  } walkHost(route);
  RouteMainViewHost programHost([this] { return MakeCommandRoute(nullptr, nullptr, &frame, &app); });
  std::set<int> pending;
  for (const Pending& p : NotYetBuilt()) pending.insert(p.ids.begin(), p.ids.end());
  MainView tree;
  tree.OnCreate(&walkHost);
  std::map<std::string, PaneTree::Item> items;
  std::function<void(PaneTree::Item)> collect = [&](PaneTree::Item parent) {
    for (PaneTree::Item i : tree.GetChildren(parent)) {
      items[tree.GetItemText(i)] = i;
      collect(i);
    }
  };
  collect(PaneTree::kRoot);
  int walked = 0;
  for (const MainView::Entry& e : MainView::Entries()) {
    if (e.owner == MainView::Owner::kFolder) continue;
    ++walked;
    ASSERT_TRUE(items.count(e.text)) << e.text;
    const bool answered = e.command != 0 && route.FindHandler(e.command) != nullptr;
    EXPECT_EQ(tree.IsItemGreyed(items[e.text]), !answered) << e.text;
    if (pending.count(e.command)) {
      EXPECT_FALSE(answered) << e.text;
    }
    if (e.command) {
      EXPECT_EQ(programHost.HasHandler(e.command), answered) << e.text;
    }
  }
  EXPECT_EQ(walked, 18);
}

}  // namespace
}  // namespace vorplex
