// The Main tree: shortcuts to the tables, reports, preferences and help.
#include "app/core/workspace.h"

#include <cstring>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "shell/viewservices.h"

namespace vorplex {

// Builds the Main tree's fixed items and carries out the one that is selected. The item's label is
// the only link between the two halves: BuildItems finds an entry by text to decide on greying,
// and DispatchMainViewItem finds it by text again to decide what to run. IsEntryBuilt serves both,
// so a greyed item and one that does nothing follow the same rule. OnCreate has to store the host
// before the items are built, since that rule asks the host about command ids.
const std::vector<MainView::Entry>& MainView::Entries() {
  // The document reports of the Reports folder come with the fabrication
  // reports; until then their items are greyed.
  static const std::vector<Entry> entries = {
      {"Aperture Table", 32786, Owner::kRoute},
      {"Layer Table", 32843, Owner::kRoute},
      {"Layer Detection", 33264, Owner::kRoute},
      {"Tool Table", 33014, Owner::kRoute},
      {"Reports", 0, Owner::kFolder},
      {"Apertures", 0, Owner::kDocumentReport},
      {"Custom Aperture Library", 0, Owner::kDocumentReport},
      {"Dcode/Layer", 32932, Owner::kRoute},
      {"Drill", 0, Owner::kDocumentReport},
      {"Rout/Mill", 0, Owner::kDocumentReport},
      {"PCB Sales Quote", 32980, Owner::kViewQuote},
      {"Status", 32910, Owner::kViewStatus},
      {"X/Y Coordinate List", 0, Owner::kViewXY},
      {"Preferences", 0, Owner::kFolder},
      {"General", 33224, Owner::kRoute},
      {"Printer", 33225, Owner::kRoute},
      {"Film Box", 33226, Owner::kRoute},
      {"Import/Export", 33228, Owner::kRoute},
      {"Drawing Modes", 33227, Owner::kRoute},
      {"Help", 57666, Owner::kRoute},
  };
  return entries;
}

// The order counts: BuildItems passes positions in this list as image numbers, so 10 for the sales
// quote means 467, and a folder's 1 and 0 mean 420 and 421.
const std::vector<int>& MainView::PaneIcons() {
  static const std::vector<int> icons = {421, 420, 461, 459, 462, 463, 464, 465, 466, 458, 467, 472, 481};
  return icons;
}

int MainView::OnCreate(MainViewHost* host) {
  // Set before BuildItems, as a null host would grey every item except the folders.
  m_pHost = host;
  BuildItems();
  SetCaption("Main (Dbl-Click Items)...");
  return 0;
}

// A folder always counts as built, and a command of 0 never does. Entries the view runs itself,
// such as Status with 32910, carry their id just for this test; the dispatch never sends it.
bool MainView::IsEntryBuilt(const Entry& e) const {
  if (e.owner == Owner::kFolder) return true;
  return e.command != 0 && m_pHost && m_pHost->HasHandler(e.command);
}

void MainView::BuildItems() {
  DeleteAllItems();
  // The label must equal an entry's text exactly. One with no match is still inserted, but its
  // greying is never set and selecting it runs nothing.
  auto add = [this](Item parent, const char* text, PaneItemKind kind, int image, int selected) {
    Item item = InsertPaneItem(parent, text, kind, image, selected);
    for (const Entry& e : Entries())
      if (std::strcmp(e.text, text) == 0) SetItemGreyed(item, !IsEntryBuilt(e));
    return item;
  };
  add(kRoot, "Aperture Table", kPaneAppendedWithImages, 2, 2);
  add(kRoot, "Layer Table", kPaneAppendedWithImages, 3, 3);
  add(kRoot, "Layer Detection", kPaneAppendedWithImages, 5, 5);
  add(kRoot, "Tool Table", kPaneAppendedWithImages, 6, 6);
  if (Item reports = add(kRoot, "Reports", kPaneAppendedWithImages, 1, 0)) {
    add(reports, "Apertures", kPaneSorted, -1, -1);
    add(reports, "PCB Sales Quote", kPaneSortedWithImages, 10, 10);
    add(reports, "X/Y Coordinate List", kPaneSorted, -1, -1);
    add(reports, "Drill", kPaneSorted, -1, -1);
    add(reports, "Rout/Mill", kPaneSorted, -1, -1);
    add(reports, "Custom Aperture Library", kPaneSorted, -1, -1);
    add(reports, "Dcode/Layer", kPaneSorted, -1, -1);
    add(reports, "Status", kPaneSorted, -1, -1);
  }
  if (Item prefs = add(kRoot, "Preferences", kPaneAppendedWithImages, 1, 0)) {
    add(prefs, "General", kPaneSorted, -1, -1);
    add(prefs, "Printer", kPaneSorted, -1, -1);
    add(prefs, "Film Box", kPaneSorted, -1, -1);
    add(prefs, "Import/Export", kPaneSorted, -1, -1);
    add(prefs, "Drawing Modes", kPaneSorted, -1, -1);
  }
  add(kRoot, "Help", kPaneAppendedWithImages, 8, 8);
}

void MainView::DispatchMainViewItem() {
  const Item item = GetSelectedItem();
  if (!item) return;
  const std::string& text = GetItemText(item);
  const Entry* entry = nullptr;
  for (const Entry& e : Entries())
    if (text == e.text) entry = &e;
  // A folder, or an item whose owner has not landed, runs nothing.
  if (!entry || entry->owner == Owner::kFolder || !IsEntryBuilt(*entry)) return;
  // Tested after IsEntryBuilt, so a greyed item stays silent while a built one brings up the
  // message. This holds for Help and the preferences too: they also need a view and a document.
  OrvaneViewServices* view = GetActiveOrvaneView();
  if (!view || !GetActiveOrvaneDoc()) {
    ui::AfxMessageBox(kNoSessionMessage, ui::MB_ICONINFORMATION);
    return;
  }
  switch (entry->owner) {
    // The host can't be null here, because IsEntryBuilt has already refused every non-folder entry
    // without one.
    case Owner::kRoute: m_pHost->RunCommand(entry->command); break;
    case Owner::kViewQuote: view->RunPcbSalesQuote(); break;
    case Owner::kViewStatus: view->RunStatusReport(); break;
    case Owner::kViewXY: view->RunXYReport(); break;
    case Owner::kDocumentReport:
    case Owner::kFolder: break;
  }
}

}  // namespace vorplex
