// The workspace bar and its panes without windows: the pane item rules,
// the tabs, the Main tree's dispatch, the Layers tree's events and
// context menu, the Info lines and the Nets list.
#include <gtest/gtest.h>

#include <set>

#include "app/core/framecommands.h"
#include "app/core/workspace.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/menus.h"
#include "resources/resource.h"
#include "tests/app/core/fakes.h"

namespace vorplex {
namespace {

// Reads one level only, in the order the tree shows it. A folder's contents need a second call
// with the folder as parent, which is how the Main tree and summary tests look inside Reports,
// Preferences and the Object folders.
std::vector<std::string> Texts(const PaneTree& tree, PaneTree::Item parent = PaneTree::kRoot) {
  std::vector<std::string> out;
  for (PaneTree::Item i : tree.GetChildren(parent)) out.push_back(tree.GetItemText(i));
  return out;
}

// ---- Item insertion -------------------------------------------------------

TEST(PaneTree, SortedItemsIgnoreCaseAndGoAfterEqualOnes) {
  // Each case starts with an empty tree, inserts its texts in the given order as sorted items and
  // compares the whole order shown. The last case shows that digits compare as characters: "a10"
  // comes before "a2" because '1' is less than '2'.
  struct Case {
    std::vector<std::string> inserted;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {{"b", "a", "c"}, {"a", "b", "c"}},
      {{"top.gbr", "BOT.GBR", "Drill.drl"}, {"BOT.GBR", "Drill.drl", "top.gbr"}},
      // Equal texts ignoring case keep the order in which they came.
      {{"TOP", "top", "Top"}, {"TOP", "top", "Top"}},
      {{"a10", "A1", "a2"}, {"A1", "a10", "a2"}},
  };
  for (const Case& c : cases) {
    PaneTree tree;
    for (const std::string& t : c.inserted) tree.InsertPaneItem(PaneTree::kRoot, t, kPaneSorted);
    EXPECT_EQ(Texts(tree), c.shown);
  }
  // Appended kinds keep the order of insertion; sorted among appended
  // siblings goes after the last one not greater than it.
  PaneTree tree;
  tree.InsertPaneItem(PaneTree::kRoot, "z", kPaneAppended);
  tree.InsertPaneItem(PaneTree::kRoot, "a", kPaneAppendedWithImages, 1, 0);
  // The search must not stop at the first greater sibling. "z" is greater than "m", yet "a" behind
  // it is not, so "m" lands after "a" at the end rather than in front of "z".
  tree.InsertPaneItem(PaneTree::kRoot, "m", kPaneSorted);
  EXPECT_EQ(Texts(tree), (std::vector<std::string>{"z", "a", "m"}));
}

TEST(PaneTree, KindsGiveImagesAndTextsAreCutAt64) {
  PaneTree tree;
  struct Case {
    PaneItemKind kind;
    int image;
  };
  // Every insertion passes 10 for both images, so an expected -1 shows that the kind alone decides
  // whether the images are used.
  for (Case c : {Case{kPaneSorted, -1}, Case{kPaneAppendedWithImages, 10}, Case{kPaneAppended, -1},
                 Case{kPaneSortedWithImages, 10}}) {
    PaneTree::Item i = tree.InsertPaneItem(PaneTree::kRoot, "x", c.kind, 10, 10);
    EXPECT_EQ(tree.GetItemImage(i), c.image) << c.kind;
    EXPECT_EQ(tree.GetItemSelectedImage(i), c.image) << c.kind;
  }
  // The text has 84 characters, 80 letters and the extension. The first 64 stay, so the extension
  // is lost and no mark of the cut is added.
  PaneTree::Item longItem = tree.InsertPaneItem(PaneTree::kRoot, std::string(80, 'q') + ".gbr", kPaneSorted);
  EXPECT_EQ(tree.GetItemText(longItem), std::string(64, 'q'));
}

// ---- The bar and the panes over a document ---------------------------------

class FakeMainHost : public MainViewHost {
 public:
  // The ids HasHandler says yes to. A test fills this set to choose which items of the Main tree
  // can run and which are greyed.
  std::set<int> handled;
  // The ids passed to RunCommand, in order. Tests compare the whole list, so an extra or repeated
  // command fails as well as a missing one.
  std::vector<int> run;
  bool HasHandler(int id) const override { return handled.count(id) != 0; }
  void RunCommand(int id) override { run.push_back(id); }
};

// Records what the pane's window was asked, and answers the context menu.
class FakePaneWindow : public PaneTreeWindow {
 public:
  int changes = 0;
  // What TrackPopupMenu returns as the chosen command. It stays 0, no choice, until a test sets
  // it, and it must be set before the right click because the pane asks during that call.
  int answer = 0;
  std::vector<std::vector<PaneMenuItem>> menus;
  void PaneChanged() override { ++changes; }
  int TrackPopupMenu(const std::vector<PaneMenuItem>& menu) override {
    menus.push_back(menu);
    return answer;
  }
};

// A workspace bar over one active document, with recording fakes in place of the frame's route and
// the Layers pane's window. No view is active at the start, so a test that needs a full session
// makes a FakeView and activates it itself.
class Workspace : public ::testing::Test {
 protected:
  // The order matters: the dialog host, the resources and the frame services are in place before
  // the document is reset and the bar is created. The bar is handed to the forwarders last, since
  // calls made through GetMainFrameServices reach the panes by way of it.
  void SetUp() override {
    ui::SetHost(&host);
    res::InstallResources();
    SetMainFrameServices(&forwarders);
    doc.OnNewDocument();
    // A document of its own origin 0 and no start-up message.
    doc.m_dOriginX = doc.m_dOriginY = 0;
    // Tests count messages from zero. CloseIsRefusedWithItsMessage, for example, expects exactly
    // one, so whatever OnNewDocument showed must be gone by now.
    host.shown.clear();
    SetActiveOrvaneDoc(&doc);
    // These ids are the whole route of the fixture. Tool Table, Import/Export and Drill have no
    // command among them, which is why the dispatch test finds them doing nothing.
    for (int id : {32786, 32843, 33264, 33224, 33225, 33226, 33227, 57666}) mainHost.handled.insert(id);
    bar.OnCreate(&mainHost);
    forwarders.SetWorkspaceBar(&bar);
    bar.m_wndLayers.SetWindow(&layerWindow);
  }
  // The active view, the active document, the services and the host are process-wide pointers to
  // objects that end with the test. Each goes back to null here so that the next test starts
  // without a session.
  void TearDown() override {
    SetActiveOrvaneView(nullptr);
    SetActiveOrvaneDoc(nullptr);
    SetMainFrameServices(nullptr);
    ui::SetHost(nullptr);
  }
  // A layer needs a name that is not empty to get an item in the Layers tree. Colours are COLORREF
  // values with red in the low byte, so the default 0x0000FF is red, not blue.
  void NameLayer(int layer, const std::string& name, COLORREF color = 0x0000FF) {
    doc.m_astrLayerName[static_cast<size_t>(layer)] = name;
    doc.m_astrLayerFile[static_cast<size_t>(layer)] = name;
    doc.m_aclrLayerDraw[static_cast<size_t>(layer)] = color;
  }
  // Adds a pad to the document's own beam list. Positions are in millionths of an inch, so 1500000
  // is listed as 1.50000, whereas aperture sizes count ten-thousandths and the document's origin
  // counts mils.
  COrvaneBeam* Flash(int layer, int dcode, double x, double y) {
    COrvaneBeam* b = doc.NewBeam();
    b->m_nLayer = layer;
    b->m_nDcode = dcode;
    b->m_nKind = kBeamRoundFlash;
    b->m_dX = x;
    b->m_dY = y;
    return b;
  }
  // Adds a track or arc to the document's beam list. Each vertex starts with x and y in millionths
  // of an inch, followed by the bulge, which is 0 for a straight segment and whose sign gives the
  // direction of an arc.
  COrvaneBeam* Path(int layer, int dcode, const std::vector<ImportVertex>& v) {
    COrvaneBeam* b = doc.NewBeam();
    b->m_nLayer = layer;
    b->m_nDcode = dcode;
    b->m_nKind = kBeamRoundPath;
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    return b;
  }
  // Looks at the top level only, matches case exactly and returns the first hit, or 0 for no item.
  // A refill that changes the tree makes new items, so the tests call this again instead of
  // keeping an old result.
  PaneTree::Item ItemOf(const PaneTree& tree, const std::string& text) {
    for (PaneTree::Item i : tree.GetChildren(PaneTree::kRoot))
      if (tree.GetItemText(i) == text) return i;
    return 0;
  }

  // Members are destroyed in reverse order, so the bar goes before the document, the pane window
  // and the hosts it was given. The frame windows must also stay above the forwarders, which are
  // constructed from them.
  ui::HeadlessHost host;
  shelltest::ProfileFolder profile;
  shelltest::FakeFrameWindows windows;
  FrameForwarders forwarders{windows};
  FakeMainHost mainHost;
  FakePaneWindow layerWindow;
  COrvaneDoc doc;
  ProjectWorkspaceWnd bar;
};

// The three fixed tabs carry icons and have empty labels, so only the tabs added on demand show up
// here as text.
std::vector<std::string> TabLabels(const ProjectWorkspaceWnd& bar) {
  std::vector<std::string> out;
  for (const WorkspaceTab& t : bar.Tabs()) out.push_back(t.label);
  return out;
}

// The DRC and Nets panes have no tab yet, but the Nets pane already has its caption: the panes
// exist with the bar and only their tabs are added later.
TEST_F(Workspace, CreationGivesThreeIconTabsWithLayersActive) {
  ASSERT_EQ(bar.Tabs().size(), 3u);
  EXPECT_EQ(bar.Tabs()[0].paneId, kMainPaneId);
  EXPECT_EQ(bar.Tabs()[1].paneId, kLayersPaneId);
  EXPECT_EQ(bar.Tabs()[2].paneId, kInfoPaneId);
  EXPECT_EQ(bar.Tabs()[0].icon, 458);
  EXPECT_EQ(bar.Tabs()[1].icon, 459);
  EXPECT_EQ(bar.Tabs()[2].icon, 460);
  EXPECT_EQ(TabLabels(bar), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(bar.ActiveTab(), 1);
  EXPECT_EQ(bar.m_wndMain.GetCaption(), "Main (Dbl-Click Items)...");
  EXPECT_EQ(bar.m_wndInfo.GetCaption(), "Info...");
  EXPECT_EQ(bar.m_wndNets.GetCaption(), "Nets...");
}

// A request adds its tab at the end the first time and only activates it afterwards. With n, d, n
// the Nets tab takes index 3 and Drc index 4, and the third request returns to 3 without adding a
// tab.
TEST_F(Workspace, DrcAndNetsTabsComeInRequestOrderOnce) {
  struct Case {
    std::vector<char> requests;  // 'n' netlist, 'd' DRC list
    std::vector<std::string> labels;
    int active;
  };
  const std::vector<Case> cases = {
      {{'n', 'd'}, {"", "", "", "Nets", "Drc"}, 4},
      {{'n', 'd', 'n', 'd'}, {"", "", "", "Nets", "Drc"}, 4},
      {{'n', 'd', 'n'}, {"", "", "", "Nets", "Drc"}, 3},
      {{'d', 'd'}, {"", "", "", "Drc"}, 3},
      {{'d', 'n', 'd'}, {"", "", "", "Drc", "Nets"}, 3},
  };
  for (const Case& c : cases) {
    ProjectWorkspaceWnd b;
    b.OnCreate(&mainHost);
    int drcRepaints = 0;
    for (char r : c.requests) {
      const int before = b.m_wndDrc.RepaintCount();
      if (r == 'n') b.ShowNetlist();
      else b.ShowDrcErrorList();
      // A request counts once however many repaints it causes, so the sum can be compared with the
      // number of 'd' requests. A second request that only switched tabs without refilling would
      // leave it short.
      if (r == 'd') drcRepaints += b.m_wndDrc.RepaintCount() > before;
    }
    EXPECT_EQ(TabLabels(b), c.labels);
    EXPECT_EQ(b.ActiveTab(), c.active);
    // Every DRC request refills the DRC tree.
    EXPECT_EQ(drcRepaints, std::count(c.requests.begin(), c.requests.end(), 'd'));
  }
  EXPECT_EQ(bar.m_wndDrc.GetCaption(), "DRC/DFM Error List...");
}

TEST_F(Workspace, ResetKeepsTheOnDemandTabsWithCaptionsOnly) {
  // One beam on a net gives the Nets pane one item before the reset. Without it the later count of
  // 0 would prove nothing.
  COrvaneBeam* b = Path(1, 10, {{0, 0, 0, 0}, {1000000, 0, 0, 0}});
  b->m_nNet = 2;
  NameLayer(1, "top.gbr");
  bar.ShowNetlist();
  bar.ShowDrcErrorList();
  ASSERT_EQ(bar.m_wndNets.GetCount(), 1);
  // Document closed, another opened: the frame resets the bar.
  COrvaneDoc other;
  other.OnNewDocument();
  SetActiveOrvaneDoc(&other);
  // The new document is made active before the reset, so the panes are emptied and filled again
  // from it. The active tab returns from Drc at index 4 to Layers at index 1, while the added tabs
  // stay where they are.
  GetMainFrameServices()->ResetWorkspace();
  EXPECT_EQ(TabLabels(bar), (std::vector<std::string>{"", "", "", "Nets", "Drc"}));
  EXPECT_EQ(bar.m_wndNets.GetCount(), 0);
  EXPECT_EQ(bar.m_wndNets.GetCaption(), "Nets...");
  EXPECT_EQ(bar.m_wndDrc.GetCount(), 0);
  EXPECT_EQ(bar.m_wndDrc.GetCaption(), "DRC/DFM Error List...");
  EXPECT_EQ(bar.ActiveTab(), 1);
}

TEST_F(Workspace, InfoListingsBringTabTwoButClearingDoesNot) {
  const double p[2] = {0, 0}, q[2] = {1000, 0};
  struct Case {
    const char* what;
    std::function<void()> call;
    int active;
  };
  const std::vector<Case> cases = {
      {"object info", [&] { GetMainFrameServices()->ShowObjectInfo(0); }, 2},
      {"caption", [&] { GetMainFrameServices()->SetInfoCaption("Query Object..."); }, 2},
      {"net", [&] { GetMainFrameServices()->ShowNetInfo(1.0); }, 2},
      {"point distance", [&] { GetMainFrameServices()->ShowPointDistance(p, q); }, 2},
      {"object distance", [&] { GetMainFrameServices()->ShowObjectDistance(p, q); }, 2},
      {"summary", [&] { GetMainFrameServices()->ShowSelectionInfo(); }, 2},
      {"clear", [&] { GetMainFrameServices()->ClearInfoPane(); }, 0},
  };
  for (const Case& c : cases) {
    // Each case starts on the Main tab, so index 2 can only come from the call itself, and index 0
    // after the clear shows that clearing leaves the user's tab alone.
    bar.ActivateTab(0);
    c.call();
    EXPECT_EQ(bar.ActiveTab(), c.active) << c.what;
  }
  // An earlier case set the caption to "Query Object...", so this also checks that the clear,
  // which runs last, puts the plain caption back.
  EXPECT_EQ(bar.m_wndInfo.GetCaption(), "Info...");
}

TEST_F(Workspace, CloseIsRefusedWithItsMessage) {
  EXPECT_FALSE(bar.OnCloseRequest());
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0], kWorkspaceCloseMessage);
  EXPECT_NE(host.shown.back().type & ui::MB_ICONINFORMATION, 0u);
}

// ---- Main tree --------------------------------------------------------------

TEST_F(Workspace, MainTreeFoldersListTheirChildrenAlphabetically) {
  const MainView& m = bar.m_wndMain;
  // The top level keeps a fixed order, with Layer Table before Layer Detection. Only the children
  // of the two folders are sorted.
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"Aperture Table", "Layer Table", "Layer Detection", "Tool Table",
                                                "Reports", "Preferences", "Help"}));
  EXPECT_EQ(Texts(m, ItemOf(m, "Reports")),
            (std::vector<std::string>{"Apertures", "Custom Aperture Library", "Dcode/Layer", "Drill",
                                      "PCB Sales Quote", "Rout/Mill", "Status", "X/Y Coordinate List"}));
  EXPECT_EQ(Texts(m, ItemOf(m, "Preferences")),
            (std::vector<std::string>{"Drawing Modes", "Film Box", "General", "Import/Export", "Printer"}));
  EXPECT_EQ(m.GetItemImage(ItemOf(m, "Reports")), 1);
  EXPECT_EQ(m.GetItemSelectedImage(ItemOf(m, "Reports")), 0);
  EXPECT_EQ(m.GetItemImage(ItemOf(m, "Help")), 8);
  EXPECT_FALSE(m.IsExpanded(ItemOf(m, "Reports")));
}

TEST_F(Workspace, MainTreeDispatchNeedsASessionAndRunsTheRoute) {
  shelltest::FakeView view;
  view.doc = &doc;
  MainView& m = bar.m_wndMain;
  // The double click takes no item: it acts on the selection noted just before. A text that is not
  // found leaves the previous selection in place, so the texts must match the tree exactly.
  auto dblClick = [&](const std::string& text, PaneTree::Item parent) {
    for (PaneTree::Item i : m.GetChildren(parent))
      if (m.GetItemText(i) == text) m.NoteSelection(i);
    m.OnLButtonDblClk();
  };
  const PaneTree::Item prefs = ItemOf(m, "Preferences");
  // No view and no document: the message, whatever the item.
  SetActiveOrvaneDoc(nullptr);
  dblClick("Help", PaneTree::kRoot);
  dblClick("General", prefs);
  EXPECT_EQ(host.Messages(), (std::vector<std::string>{kNoSessionMessage, kNoSessionMessage}));
  EXPECT_TRUE(mainHost.run.empty());
  // A document without a view is no session either.
  SetActiveOrvaneDoc(&doc);
  dblClick("Aperture Table", PaneTree::kRoot);
  EXPECT_EQ(host.Messages().size(), 3u);

  SetActiveOrvaneView(&view);
  // Reports is a folder and runs nothing, so these four double clicks give only three commands.
  dblClick("Reports", PaneTree::kRoot);
  dblClick("Aperture Table", PaneTree::kRoot);
  dblClick("General", prefs);
  dblClick("Help", PaneTree::kRoot);
  EXPECT_EQ(mainHost.run, (std::vector<int>{32786, 33224, 57666}));
  // Items whose owner has not landed are greyed and run nothing.
  mainHost.run.clear();
  // The count is kept to show that a greyed item is silent too. The no-session message belongs to
  // the missing view or document, not to a command without a handler.
  const size_t messages = host.Messages().size();
  dblClick("Tool Table", PaneTree::kRoot);
  dblClick("Import/Export", prefs);
  dblClick("Drill", ItemOf(m, "Reports"));
  EXPECT_TRUE(mainHost.run.empty());
  EXPECT_EQ(host.Messages().size(), messages);
  EXPECT_TRUE(m.IsItemGreyed(ItemOf(m, "Tool Table")));
  EXPECT_FALSE(m.IsItemGreyed(ItemOf(m, "Aperture Table")));
  // The tree runs its commands through the host alone and never calls the view directly.
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(Workspace, DocumentsNeverChangeTheMainTree) {
  // Collects the top level and then the children of each item there. Two levels cover the whole
  // tree, as the final count confirms: 7 items at the top, 8 under Reports and 5 under Preferences
  // make 20.
  auto snapshot = [this] {
    std::vector<std::string> all = Texts(bar.m_wndMain);
    for (PaneTree::Item i : bar.m_wndMain.GetChildren(PaneTree::kRoot))
      for (const std::string& t : Texts(bar.m_wndMain, i)) all.push_back(t);
    return all;
  };
  const std::vector<std::string> before = snapshot();
  NameLayer(2, "top.gbr");
  bar.ResetWorkspace();
  SetActiveOrvaneDoc(nullptr);
  bar.ResetWorkspace();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(bar.m_wndMain.GetCount(), 20);
}

// ---- Layers tree ------------------------------------------------------------

TEST_F(Workspace, LayerItemsAreSortedWithSwatchesAndCheckBoxes) {
  NameLayer(1, "top.gbr", 0x00FF00);
  NameLayer(2, "bottom.gbr", 0xFFFFFF);  // white: the red swatch
  NameLayer(4, "Drill.drl", 0x800080);
  // A layer with an empty name must give no item, which is why only three texts are expected
  // although four layers are set.
  NameLayer(5, "");
  doc.m_anLayerHidden[4] = 1;
  doc.m_nCurrentLayer = 1;
  bar.RefreshLayerTree();
  const LayerView& l = bar.m_wndLayers;
  EXPECT_EQ(Texts(l), (std::vector<std::string>{"bottom.gbr", "Drill.drl", "top.gbr"}));
  EXPECT_EQ(l.GetCaption(), "Layers...");
  EXPECT_EQ(l.GetItemImage(ItemOf(l, "bottom.gbr")), 6);
  EXPECT_EQ(l.GetItemImage(ItemOf(l, "Drill.drl")), 32);
  EXPECT_EQ(l.GetItemImage(ItemOf(l, "top.gbr")), 9);  // green, crossed: the current layer
  EXPECT_EQ(l.GetItemState(ItemOf(l, "Drill.drl")), kLayerStateEmpty);
  EXPECT_EQ(l.GetItemState(ItemOf(l, "top.gbr")), kLayerStateTicked);
  EXPECT_EQ(l.GetSelectedItem(), ItemOf(l, "top.gbr"));
  EXPECT_GT(layerWindow.changes, 0);
  // A refill that would give the same items keeps them (the view refills
  // at every paint); a change gives new ones.
  const int generation = l.Generation();
  // The selection is moved away on purpose. A refill that keeps the items must still bring the
  // selection back to the current layer.
  bar.m_wndLayers.NoteSelection(ItemOf(l, "bottom.gbr"));
  bar.RefreshLayerTree();
  EXPECT_EQ(l.Generation(), generation);
  EXPECT_EQ(l.GetSelectedItem(), ItemOf(l, "top.gbr"));
  // Hiding a layer changes the state of its check box, which is enough to make the content differ
  // and the items new. The item of "top.gbr" is therefore looked up again below.
  doc.m_anLayerHidden[1] = 1;
  bar.RefreshLayerTree();
  EXPECT_NE(l.Generation(), generation);
  EXPECT_EQ(l.GetItemState(ItemOf(l, "top.gbr")), kLayerStateEmpty);
  struct Swatch {
    COLORREF colour;
    int index;
  };
  // With red in the low byte, 0x00FFFF is yellow and 0x808000 is teal. A colour without a swatch
  // of its own, such as 0x123456, falls back to 6, the red one, just as white does.
  for (Swatch s : {Swatch{0x0000FF, 6}, Swatch{0x00FFFF, 10}, Swatch{0x808080, 22}, Swatch{0x808000, 30},
                   Swatch{0x123456, 6}})
    EXPECT_EQ(LayerView::ColorImageIndex(s.colour), s.index);
}

TEST_F(Workspace, TheCheckBoxHidesAndShowsTheLayer) {
  shelltest::FakeView view;
  view.doc = &doc;
  NameLayer(3, "top.gbr");
  bar.RefreshLayerTree();
  LayerView& l = bar.m_wndLayers;
  const PaneTree::Item item = ItemOf(l, "top.gbr");
  // Without a view the pane sets the flag itself.
  l.OnLButtonDown(item, PaneHit::kStateIcon);
  EXPECT_EQ(l.GetItemState(item), kLayerStateEmpty);
  EXPECT_EQ(doc.m_anLayerHidden[3], 1);
  l.OnLButtonDown(item, PaneHit::kStateIcon);
  EXPECT_EQ(l.GetItemState(item), kLayerStateTicked);
  EXPECT_EQ(doc.m_anLayerHidden[3], 0);
  // With one, through the frame to the view.
  SetActiveOrvaneView(&view);
  // Two clicks in a row check the toggle as well as the path: the second can only send On if the
  // first left the layer switched off.
  l.OnLButtonDown(item, PaneHit::kStateIcon);
  l.OnLButtonDown(item, PaneHit::kStateIcon);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Off 3", "On 3"}));
  EXPECT_EQ(l.m_nMenuLayer, 3);
}

// Sorting ignores case, so the two names count as equal and stay in layer order. An item must
// therefore remember its layer number: finding the layer by its text could pick layer 3 for the
// item of layer 7.
TEST_F(Workspace, EqualFileNamesInDifferentFoldersKeepTheirLayers) {
  NameLayer(3, "top.gbr");
  NameLayer(7, "TOP.GBR");
  Flash(3, 10, 0, 0);
  Flash(7, 10, 0, 0);
  Flash(7, 10, 1000, 0);
  bar.RefreshLayerTree();
  LayerView& l = bar.m_wndLayers;
  ASSERT_EQ(Texts(l), (std::vector<std::string>{"top.gbr", "TOP.GBR"}));
  const PaneTree::Item seventh = l.GetChildren(PaneTree::kRoot)[1];
  EXPECT_EQ(l.LayerFromItem(seventh), 7);
  l.OnLButtonDown(seventh, PaneHit::kLabel);
  EXPECT_EQ(l.m_nMenuLayer, 7);
  // Delete on the item of layer 7 clears layer 7, not layer 3.
  l.NoteSelection(seventh);
  // Delete works on the noted selection, not on the layer last clicked. Two of the three pads lie
  // on layer 7, so exactly one beam is left, and the tree has been refilled without its item.
  EXPECT_TRUE(l.OnKeyDown(kVkDelete));
  EXPECT_EQ(Texts(l), (std::vector<std::string>{"top.gbr"}));
  EXPECT_EQ(doc.m_astrLayerName[3], "top.gbr");
  EXPECT_TRUE(doc.m_astrLayerName[7].empty());
  EXPECT_EQ(doc.m_listBeams.GetCount(), 1);
}

TEST_F(Workspace, ArrowKeysShowOneLayerAtATime) {
  shelltest::FakeView view;
  view.doc = &doc;
  NameLayer(1, "c.gbr");
  NameLayer(2, "a.gbr");
  NameLayer(3, "b.gbr");
  // Sorted by name the layers read 2, 3, 1, and the arrows follow that order, not the layer
  // numbers. Down from layer 2 therefore goes to 3 and then to 1.
  doc.m_nCurrentLayer = 2;
  bar.RefreshLayerTree();
  LayerView& l = bar.m_wndLayers;
  EXPECT_TRUE(l.OnKeyDown(kVkDown));  // a -> b
  EXPECT_EQ(doc.m_nCurrentLayer, 3);
  EXPECT_EQ(doc.m_anLayerHidden[1], 1);
  EXPECT_EQ(doc.m_anLayerHidden[2], 1);
  EXPECT_EQ(doc.m_anLayerHidden[3], 0);
  SetActiveOrvaneView(&view);
  l.OnKeyDown(kVkDown);  // b -> c
  EXPECT_EQ(doc.m_nCurrentLayer, 1);
  // At the end of the list the key must not wrap round or repeat the request. The list of calls
  // below would show a second "Only 1" if it did.
  l.OnKeyDown(kVkDown);  // the last item: nothing changes
  EXPECT_EQ(doc.m_nCurrentLayer, 1);
  l.OnKeyDown(kVkUp);
  EXPECT_EQ(doc.m_nCurrentLayer, 3);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Only 1", "Only 3"}));
  // The double click makes the selected layer current and switches it on.
  doc.m_anLayerHidden[3] = 1;
  // Layer 2 was hidden by the first Down key, so its flag of 0 afterwards comes from the double
  // click.
  l.NoteSelection(ItemOf(l, "a.gbr"));
  l.OnLButtonDblClk();
  EXPECT_EQ(doc.m_nCurrentLayer, 2);
  EXPECT_EQ(doc.m_anLayerHidden[2], 0);
}

TEST_F(Workspace, TheSwatchPicksTheLayersColour) {
  NameLayer(2, "top.gbr");
  bar.RefreshLayerTree();
  LayerView& l = bar.m_wndLayers;
  // A script runs when the dialog opens inside the click, so it must be queued first. Pressing a
  // colour field picks it and ends the dialog at once, with no OK needed.
  host.dialogScripts.push_back({res::IDD_COLORSELECT, [](ui::HeadlessDialog& d) {
                                  d.MouseDown(d.GetControlRect(res::IDC_COLOR_FIRST + 3).CenterPoint());
                                }});
  l.OnLButtonDown(ItemOf(l, "top.gbr"), PaneHit::kIcon);
  EXPECT_EQ(doc.m_aclrLayerDraw[2], 0xFF0000u);
  // The swatch stands for the whole layer, so lines and flashes take the colour together. 0xFF0000
  // is blue in a COLORREF, and its swatch is image 14.
  EXPECT_EQ(doc.m_aclrLayerFlash[2], 0xFF0000u);
  // Cancelled: nothing changes.
  host.dialogScripts.push_back({res::IDD_COLORSELECT, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  l.OnLButtonDown(ItemOf(l, "top.gbr"), PaneHit::kIcon);
  EXPECT_EQ(doc.m_aclrLayerDraw[2], 0xFF0000u);
  l.FillLayerTree();
  EXPECT_EQ(l.GetItemImage(ItemOf(l, "top.gbr")), 14);
}

TEST_F(Workspace, ContextMenuShowsTheTypeLineAndChecks) {
  NameLayer(4, "top.gbr");
  NameLayer(5, "drill.drl");
  doc.m_astrLayerType[5] = "Drill Top";
  doc.m_anLayerLocked[5] = 1;
  doc.m_nCurrentLayer = 4;
  bar.RefreshLayerTree();
  LayerView& l = bar.m_wndLayers;
  // The pane window still answers 0 here, so both menus are recorded without a command changing
  // what the second one shows.
  l.OnRButtonUp(ItemOf(l, "top.gbr"));
  l.OnRButtonUp(ItemOf(l, "drill.drl"));
  l.OnRButtonUp(0);  // no item: no menu
  ASSERT_EQ(layerWindow.menus.size(), 2u);
  const std::vector<PaneMenuItem>& first = layerWindow.menus[0];
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[0].text, "Type: Undefined");
  EXPECT_FALSE(first[0].enabled);
  EXPECT_TRUE(first[0].bold);
  EXPECT_EQ(first[1].id, 0);
  EXPECT_TRUE(first[1].text.empty());
  // Searches the top level of the menu only and gives a default item when the id is not there. The
  // commands inside the reload pop-up are checked separately below.
  auto item = [](const std::vector<PaneMenuItem>& m, int id) {
    for (const PaneMenuItem& i : m)
      if (i.id == id) return i;
    return PaneMenuItem{};
  };
  EXPECT_TRUE(item(first, ID_LAYER_CURRENT).checked);
  EXPECT_TRUE(item(first, ID_LAYER_ON).checked);
  EXPECT_FALSE(item(first, ID_LAYER_LOCK).checked);
  const std::vector<PaneMenuItem>& second = layerWindow.menus[1];
  EXPECT_EQ(second[0].text, "Type: Drill Top");
  EXPECT_FALSE(item(second, ID_LAYER_CURRENT).checked);
  EXPECT_TRUE(item(second, ID_LAYER_LOCK).checked);
  // The reload pop-up holds both reloads.
  bool reloads = false;
  for (const PaneMenuItem& i : second)
    if (i.text == "&Reload File")
      reloads = i.items.size() == 2 && i.items[0].id == ID_LAYER_RELOAD_DRILL && i.items[1].id == ID_LAYER_RELOAD_GERBER;
  EXPECT_TRUE(reloads);

  // The chosen command acts on the layer right-clicked.
  struct Case {
    int command;
    std::function<bool()> done;
  };
  // The order of the cases matters because each works on what the last one left. Layer 5 starts
  // shown and locked, so On hides it and Lock unlocks it. Delete comes last, since it takes away
  // the item the others click.
  const std::vector<Case> cases = {
      {ID_LAYER_ON, [&] { return doc.m_anLayerHidden[5] == 1; }},
      {ID_LAYER_LOCK, [&] { return doc.m_anLayerLocked[5] == 0; }},
      {ID_LAYER_CURRENT, [&] { return doc.m_nCurrentLayer == 5; }},
      {ID_LAYER_DELETE, [&] { return doc.m_astrLayerName[5].empty() && !doc.m_astrLayerName[4].empty(); }},
  };
  for (const Case& c : cases) {
    layerWindow.answer = c.command;
    // The item is looked up for each command, as the one before may have refilled the tree. The
    // test on the name keeps the right click from being sent to an item that no longer exists.
    if (!doc.m_astrLayerName[5].empty()) l.OnRButtonUp(ItemOf(l, "drill.drl"));
    EXPECT_TRUE(c.done()) << c.command;
  }
  // Rename asks for the name and refills the tree.
  host.dialogScripts.push_back({0, [](ui::HeadlessDialog& d) {
                                  d.Type(1465, "inner.gbr");
                                  d.Click(ui::IDOK);
                                }});
  layerWindow.answer = ID_LAYER_RENAME;
  l.OnRButtonUp(ItemOf(l, "top.gbr"));
  EXPECT_EQ(Texts(l), (std::vector<std::string>{"inner.gbr"}));
}

// The tree still holds the item from the earlier fill, so each event reaches a real item and must
// stop at the missing document. Delete returns false there, meaning the key was not used.
TEST_F(Workspace, NoDocumentMeansNoEffect) {
  NameLayer(1, "top.gbr");
  bar.RefreshLayerTree();
  LayerView& l = bar.m_wndLayers;
  const PaneTree::Item item = ItemOf(l, "top.gbr");
  SetActiveOrvaneDoc(nullptr);
  l.OnLButtonDown(item, PaneHit::kStateIcon);
  l.NoteSelection(item);
  EXPECT_FALSE(l.OnKeyDown(kVkDelete));
  l.OnRButtonUp(item);
  EXPECT_EQ(l.GetItemState(item), kLayerStateTicked);
  EXPECT_EQ(doc.m_astrLayerName[1], "top.gbr");
  EXPECT_TRUE(layerWindow.menus.empty());
  bar.m_wndInfo.ShowObjectInfo(0);
  bar.m_wndNets.FillNets();
  EXPECT_EQ(bar.m_wndInfo.GetCount(), 0);
  EXPECT_EQ(bar.m_wndNets.GetCount(), 0);
}

// ---- Info pane ----------------------------------------------------------------

class InfoLines : public Workspace {
 protected:
  // The aperture tables start at D10, so index 0 is D10 and index 1 is D11. Sizes are in
  // ten-thousandths of an inch: 100 is listed as 0.0100 and 320 as 0.0320.
  void SetUp() override {
    Workspace::SetUp();
    NameLayer(2, "top.gbr");
    doc.m_astrLayerType[2] = "Top";
    doc.m_astrApertureShape[0] = "Round";  // D10
    doc.m_pApertureSize[0] = {100, 100};
    doc.m_astrApertureShape[1] = "Round";  // D11
    doc.m_pApertureSize[1] = {320, 320};
  }
  // The pane describes what is highlighted, so the beam is made the only entry of that list first.
  // Clearing the pane makes the result the lines of this call alone. The vertex counts from 0,
  // while the pane shows it counted from 1.
  std::vector<std::string> Shown(const COrvaneBeam* b, int vertex) {
    doc.m_listHighlight.RemoveAll();
    doc.m_listHighlight.AddTail(const_cast<COrvaneBeam*>(b));
    bar.ClearInfoPane();
    bar.ShowObjectInfo(vertex);
    return Texts(bar.m_wndInfo);
  }
  // The index in the table is the tool number shown, and a beam finds its tool by an equal D-code.
  // Size, compensation and depth are in ten-thousandths of an inch, so a depth of 50 is listed as
  // 0.0050.
  void Tool(int number, int dcode, double size, int plated, double comp = 0, double depth = 0) {
    DrillTool& t = doc.m_pDrillTools[static_cast<size_t>(number)];
    t.m_nDcode = dcode;
    t.m_dSize = size;
    t.m_bPlated = plated;
    t.m_dComp = comp;
    t.m_dDepth = depth;
  }
};

TEST_F(InfoLines, FlashesShowTheirLinesSortedInInchAndMm) {
  COrvaneBeam* f = Flash(2, 10, 1500000, 250000);
  EXPECT_EQ(Shown(f, 0), (std::vector<std::string>{"Cen Pt:\t1.50000 : 0.25000", "Dcode:\t10", "L.Type:\tTop",
                                                    "Layer:\t2: top.gbr", "Shape:\tRound",
                                                    "Size:\t0.0100 : 0.0100", "Type:\tFlash"}));
  doc.m_nUnits = 1;
  // The origin is added before the conversion: 1.5 inches plus 100 mils is 1.6 inches, or 40.640
  // mm. The y origin stays 0, so 0.25 inch becomes 6.350 mm.
  doc.m_dOriginX = 100;  // mils
  EXPECT_EQ(Shown(f, 0), (std::vector<std::string>{"Cen Pt:\t40.640 : 6.350", "Dcode:\t10", "L.Type:\tTop",
                                                    "Layer:\t2: top.gbr", "Shape:\tRound",
                                                    "Size:\t0.2540 : 0.2540", "Type:\tFlash"}));
  doc.m_nUnits = 0;
  doc.m_dOriginX = 0;
  // A drill hit with a plated tool, one with an unplated tool.
  COrvaneBeam* hit = Flash(2, 11, 0, 0);
  hit->m_nNcCode = 1;
  hit->m_nNet = 4;
  // The note is cut to 56 characters. With its heading the line has 63, so this cut comes before
  // the pane's own limit of 64 could apply.
  hit->m_strDrc = std::string(80, 'n');
  Tool(3, 11, 320, 1);
  EXPECT_EQ(Shown(hit, 0),
            (std::vector<std::string>{"Cen Pt:\t0.00000 : 0.00000", "Dcode:\t11", "L.Type:\tTop",
                                      "Layer:\t2: top.gbr", "Net:\t$Net4", "Notes:\t" + std::string(56, 'n'),
                                      "Plated Thru Hole", "Shape:\tRound", "Size:\t0.0320", "Size:\t0.0320 : 0.0320",
                                      "Tool#:\t3  (Dcode#: 11)", "Type:\tDrill Point"}));
  Tool(3, 11, 320, 0);
  std::vector<std::string> lines = Shown(hit, 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Not Plated"), lines.end());
  // A D-code outside D10..D999 has no shape, name or size lines.
  COrvaneBeam* odd = Flash(2, 5, 0, 0);
  EXPECT_EQ(Shown(odd, 0), (std::vector<std::string>{"Cen Pt:\t0.00000 : 0.00000", "Dcode:\t5", "L.Type:\tTop",
                                                      "Layer:\t2: top.gbr", "Type:\tFlash"}));
}

// The whole listing is compared, so a line too many fails as well. The drill codes 84, 85, 97 and
// 98 add a second Type line and show no compensation, while code 0 shows compensation and no
// second Type line.
TEST_F(InfoLines, RoutPathsShowCompensationAndDrillCodes) {
  Tool(1, 10, 930, 1, 465, 50);
  struct Case {
    double side;
    int nc;
    std::vector<std::string> extra;  // lines besides the common ones
  };
  const std::vector<Case> cases = {
      {1, 0, {"Compensation:\t0.0465 Left"}},
      {0, 0, {"Compensation:\t0.0000"}},
      {-1, 0, {"Compensation:\t0.0465 Right"}},
      {0, 84, {"Type:\tDrill-Circle (G84)"}},
      {0, 85, {"Type:\tDrill-Slot (G85)"}},
      {0, 97, {"Type:\tDrill-Text (M97)"}},
      {0, 98, {"Type:\tDrill-Text (M98)"}},
  };
  for (const Case& c : cases) {
    COrvaneBeam* p = Path(2, 10, {{0, 0, 0, 0}, {2000000, 0, 0, 0}});
    // A path has its positions in its vertices, so m_dX is free to carry the side of the
    // compensation: above 0 is left, below 0 is right, and 0 shows no amount whatever the tool
    // holds.
    p->m_dX = c.side;
    p->m_nNcCode = c.nc;
    // The two Size lines have different sources. The single 0.0930 is the tool's 930, and the pair
    // 0.0100 : 0.0100 is the aperture D10.
    std::vector<std::string> want = {"Dcode:\t10", "Depth Offset:\t0.0050", "L.Type:\tTop", "Layer:\t2: top.gbr",
                                     "Length:\t2.0000", "Shape:\tRound", "Size:\t0.0930", "Size:\t0.0100 : 0.0100",
                                     "Tool#:\t1  (Dcode#: 10)", "Type:\tLine", "Vertex (#): 2 of 2",
                                     "Vertex:\t2.00000 : 0.00000"};
    for (const std::string& e : c.extra) want.push_back(e);
    // The extra lines are put in place by the pane's own rule, sorting without regard to case, so
    // the expected lists need not be written out in shown order.
    std::sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
      return CompareNoCase(a, b) < 0;
    });
    EXPECT_EQ(Shown(p, 1), want) << c.side << " " << c.nc;
  }
}

TEST_F(InfoLines, ArcsAndCirclesShowCentreRadiusAndDirection) {
  // A half circle of radius 1 inch about (1, 0), counter-clockwise.
  COrvaneBeam* arc = Path(2, 10, {{0, 0, 0, 0}, {1000000, 1000000, 1, 1}, {2000000, 0, 1, 2}});
  std::vector<std::string> lines = Shown(arc, 1);
  // Holds the lines by reference, so after each new listing the same check looks at the latest
  // one.
  auto has = [&lines](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
  EXPECT_TRUE(has("Type:\tArc (C-Clockwise)"));
  // The centre is computed from the ends and the bulge. The ends lie 2 inches apart and a bulge of
  // 1 is a half circle, so the centre is the middle of the chord and the radius is 1. Rounding can
  // leave a tiny negative y, which prints as -0.00000.
  EXPECT_TRUE(has("Cen:\t1.00000 : 0.00000") || has("Cen:\t1.00000 : -0.00000")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has("Rad:\t1.00000"));
  EXPECT_FALSE(has("Vertex (#): 2 of 3"));
  // Both vertices of the arc carry the bulge, so both signs are turned to make it clockwise.
  arc->m_pVertices[1].m_dBulge = -1;
  arc->m_pVertices[2].m_dBulge = -1;
  lines = Shown(arc, 1);
  EXPECT_TRUE(has("Type:\tArc (Clockwise)"));
  // A full circle of two half arcs routed with G32: no direction.
  COrvaneBeam* circle =
      Path(2, 10, {{0, 0, 0, 0}, {2000000, 0, 1, 1}, {2000000, 0, 1, 2}, {0, 0, 1, 1}, {0, 0, 1, 2}});
  circle->m_nNcCode = 32;
  lines = Shown(circle, 1);
  EXPECT_TRUE(has("Type:\tCircle (G32)"));
  circle->m_nNcCode = 0;
  lines = Shown(circle, 1);
  EXPECT_TRUE(has("Type:\tCircle (C-Clockwise)"));
}

TEST_F(InfoLines, SummaryFoldersAndTextAndStepRepeatLines) {
  Tool(2, 11, 320, 1);
  COrvaneBeam* pad = Flash(2, 11, 0, 0);
  // Three vertices that do not return to the start make an open polyline. It uses D10, for which
  // no tool is set, so its folder must have no plating line, unlike that of the pad.
  COrvaneBeam* track = Path(2, 10, {{0, 0, 0, 0}, {1000000, 0, 0, 0}, {1000000, 1000000, 0, 0}});
  COrvaneBeam* text = Flash(2, 10, 0, 0);
  text->m_nGroup = 1;
  // The text settings are one comma-separated string: the font comes first and the height of
  // 0.1000 inch sixth. Both appear in the Font line.
  text->m_strAttr = "ROMANS,0,0,0,0,0.1000,0,1,1,0,0,~MERGE";
  text->m_nStepRepeat = 1;
  // The beam names its definition by index, and 0 means no step and repeat, so entry 0 is left
  // empty. In entry 1 the second and third values are the counts 3 and 2, and the last two are the
  // distances.
  doc.m_astrStepRepeat = {"", "1,3,2,0.5,0.25"};
  doc.m_listHighlight.RemoveAll();
  for (COrvaneBeam* b : {pad, track, text}) doc.m_listHighlight.AddTail(b);
  bar.ShowSelectionInfo();
  const InfoView& info = bar.m_wndInfo;
  ASSERT_EQ(Texts(info), (std::vector<std::string>{"Object: 1", "Object: 2", "Object: 3"}));
  // The reference points into the tree as it is now. It is good only until the pane is cleared, so
  // nothing below the first call of Shown may use it.
  const std::vector<PaneTree::Item>& folders = info.GetChildren(PaneTree::kRoot);
  for (PaneTree::Item f : folders) {
    EXPECT_TRUE(info.IsExpanded(f));
    EXPECT_EQ(info.GetItemImage(f), 1);
  }
  EXPECT_EQ(info.GetFirstVisible(), folders[0]);
  auto under = [&](int n, const std::string& s) {
    std::vector<std::string> t = Texts(info, folders[static_cast<size_t>(n)]);
    return std::find(t.begin(), t.end(), s) != t.end();
  };
  EXPECT_TRUE(under(0, "Plated Thru Hole"));
  EXPECT_FALSE(under(1, "Plated Thru Hole"));
  EXPECT_TRUE(under(1, "Vertices: 3"));
  EXPECT_TRUE(under(1, "Type:\tOpen Polyline"));
  EXPECT_TRUE(under(2, "Type:\tStep/Repeat"));
  EXPECT_TRUE(under(2, "Step:\t3 : 2"));
  EXPECT_TRUE(under(2, "Dist:\t0.5000 : 0.2500"));
  EXPECT_TRUE(under(2, "Type:\tText Merge"));
  EXPECT_TRUE(under(2, "Font:\tROMANS  (0.1000 in.)"));
  // The object listing leaves the text lines out of a step-and-repeat
  // object; a damaged definition shows the Step/Repeat line alone.
  doc.m_astrStepRepeat[1] = "1,3";
  std::vector<std::string> lines = Shown(text, 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Type:\tStep/Repeat"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Step:\t3 : 2"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Type:\tText Merge"), lines.end());
  doc.m_nUnits = 1;
  // With the link to the definition gone the object listing shows the text lines again, here with
  // the height in millimetres: 0.1 inch is 2.540.
  text->m_nStepRepeat = 0;
  lines = Shown(text, 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Font:\tROMANS  (2.540 mm.)"), lines.end());
}

TEST_F(InfoLines, MeasurementsAndNets) {
  // Measured points are in mils, unlike beam positions. The differences of 3000 and 4000 give a
  // distance of 5000 mils, shown as 5.000000 inches, at an angle of 53.130 degrees.
  const double p1[2] = {1000, 2000}, p2[2] = {4000, 6000};
  bar.ClearInfoPane();
  bar.ShowPointDistance(p1, p2);
  EXPECT_EQ(Texts(bar.m_wndInfo),
            (std::vector<std::string>{"Dist:\t5.000000", "Angle:\t53.130", "Pt1:\t1.00000 : 2.00000",
                                      "Pt2:\t4.00000 : 6.00000", "Dx:\t3.00000", "Dy:\t4.00000"}));
  // A second point without clearing rewrites the six lines.
  const double p3[2] = {1000, 3000};
  bar.ShowPointDistance(p1, p3);
  EXPECT_EQ(bar.m_wndInfo.GetCount(), 6);
  EXPECT_EQ(Texts(bar.m_wndInfo)[0], "Dist:\t1.000000");
  EXPECT_EQ(Texts(bar.m_wndInfo)[1], "Angle:\t90.000");
  bar.ClearInfoPane();
  doc.m_nUnits = 1;
  // The distance between objects lists the points first and is not sorted. In millimetres the 5
  // inches become 127.000000, while the angle stays the same.
  bar.ShowObjectDistance(p1, p2);
  EXPECT_EQ(Texts(bar.m_wndInfo),
            (std::vector<std::string>{"Pt1:\t25.40000 : 50.80000", "Pt2:\t101.60000 : 152.40000", "Dist:\t127.000000",
                                      "Angle:\t53.130", "Dx:\t76.20000", "Dy:\t101.60000"}));
  // Two equal points mean a gap of zero, and one line then replaces all six.
  const double zero[2] = {0, 0};
  bar.ClearInfoPane();
  bar.ShowObjectDistance(zero, zero);
  EXPECT_EQ(Texts(bar.m_wndInfo), (std::vector<std::string>{"Objects Touch!"}));

  COrvaneBeam* t = Path(2, 10, {{0, 0, 0, 0}, {1000000, 0, 0, 0}});
  t->m_nNet = 7;
  doc.m_listHighlight.RemoveAll();
  doc.m_listHighlight.AddTail(t);
  bar.ClearInfoPane();
  // The length is printed as the caller gives it. The track is 1 inch long and the document is set
  // to millimetres here, yet the line reads 1.250, so the caller must pass a value already in the
  // display unit.
  bar.ShowNetInfo(1.25);
  EXPECT_EQ(Texts(bar.m_wndInfo), (std::vector<std::string>{"$Net7", "Layer:\t2: top.gbr", "Length:\t1.250",
                                                             "LType:\tTop"}));
}

// ---- Nets pane ----------------------------------------------------------------

TEST_F(Workspace, NetsListOneItemPerNetInUse) {
  bar.ShowNetlist();
  EXPECT_EQ(bar.m_wndNets.GetCount(), 0);
  EXPECT_EQ(bar.m_wndNets.GetCaption(), "Nets...");

  // Net 0 is a real net and gets an item, while -1 means no net and gets none. Lengths add up per
  // net: the two tracks of net 5 are 2.5 and 0.5 inches, listed as 3.000 and later as 76.200 mm.
  Path(1, 10, {{0, 0, 0, 0}, {1000000, 0, 0, 0}})->m_nNet = 0;
  Path(1, 10, {{0, 0, 0, 0}, {0, 2500000, 0, 0}})->m_nNet = 5;
  Path(1, 10, {{0, 0, 0, 0}, {0, 500000, 0, 0}})->m_nNet = 5;
  Flash(1, 10, 0, 0)->m_nNet = 1;  // flashes only: 0.000
  Flash(1, 10, 0, 0)->m_nNet = -1;
  bar.ShowNetlist();
  const NetlistView& nets = bar.m_wndNets;
  EXPECT_EQ(Texts(nets), (std::vector<std::string>{"$Net0", "$Net1", "$Net5"}));
  std::vector<std::string> lengths;
  for (PaneTree::Item i : nets.GetChildren(PaneTree::kRoot)) lengths.push_back(nets.GetItemColumnText(i));
  EXPECT_EQ(lengths, (std::vector<std::string>{"1.000", "0.000", "3.000"}));
  EXPECT_EQ(nets.GetItemImage(nets.GetChildren(PaneTree::kRoot)[0]), 1);
  // Twice: the list does not double.
  bar.ShowNetlist();
  EXPECT_EQ(nets.GetCount(), 3);
  doc.m_nUnits = 1;
  bar.ShowNetlist();
  lengths.clear();
  for (PaneTree::Item i : nets.GetChildren(PaneTree::kRoot)) lengths.push_back(nets.GetItemColumnText(i));
  EXPECT_EQ(lengths, (std::vector<std::string>{"25.400", "0.000", "76.200"}));
}

TEST_F(Workspace, NetsClickAndArrowsHighlightThroughTheFrame) {
  shelltest::FakeView view;
  view.doc = &doc;
  SetActiveOrvaneView(&view);
  Flash(1, 10, 0, 0)->m_nNet = 2;
  Flash(1, 10, 0, 0)->m_nNet = 9;
  bar.ShowNetlist();
  NetlistView& nets = bar.m_wndNets;
  nets.OnLButtonDown(nets.GetChildren(PaneTree::kRoot)[0], PaneHit::kLabel);
  // The arrows start from the item the click selected and report each new net to the view. The
  // second Down has nowhere to go and must report nothing, so four actions give three calls.
  EXPECT_TRUE(nets.OnKeyDown(kVkDown));
  nets.OnKeyDown(kVkDown);  // no next item: nothing
  nets.OnKeyDown(kVkUp);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Net 2", "Net 9", "Net 2"}));
  EXPECT_EQ(nets.GetSelectedItem(), nets.GetChildren(PaneTree::kRoot)[0]);
}

}  // namespace
}  // namespace vorplex
