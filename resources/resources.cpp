// The resource tables: every dialog template by number and in order, the
// string table, and their installation for the dialog layer.
#include <map>

#include "resources/dialogs.h"
#include "resources/hpglres.h"
#include "resources/routres.h"
#include "resources/resource.h"

namespace vorplex::res {
namespace {

// The pointers in byOrder and byId refer to elements of dialogs, so that vector must not grow or
// be copied once they are taken.
struct Table {
  std::vector<ui::DialogTemplate> dialogs;
  std::vector<const ui::DialogTemplate*> byOrder;
  std::map<unsigned, const ui::DialogTemplate*> byId;
};

const Table& Dialogs() {
  static const Table table = [] {
    Table t;
    for (auto group : {SharedDialogs, GerberDialogs, LayerDialogs, TextDialogs, ApertureDialogs, NcDialogs,
                       LayerPreferenceDialogs, ViewDialogs, GerberIoDialogs, HpglDialogs,
                       DxfOutDialogs, DxfImportDialogs, RoutDialogs, RoutOutputDialogs,
                       InspectDialogs, DrillToolDialogs,
                       EditDialogs}) {
      // Moves each template out of the vector its group returned; the order of the groups and of
      // templates within them becomes the order of AllDialogs.
      for (ui::DialogTemplate& d : group()) t.dialogs.push_back(std::move(d));
    }
    // A separate pass, because push_back above may reallocate and would leave earlier element
    // addresses dangling.
    for (const ui::DialogTemplate& d : t.dialogs) {
      t.byOrder.push_back(&d);
      // emplace keeps the first template of a repeated id, while byOrder still lists both.
      t.byId.emplace(d.id, &d);
    }
    return t;
  }();
  return table;
}

const std::map<unsigned, std::string>& Strings() {
  static const std::map<unsigned, std::string> strings = [] {
    std::map<unsigned, std::string> t = {
        {IDS_WORKING, "Working, Please Wait..."},
    };
    // An id already present keeps its text, so a shell entry numbered 103 would not replace
    // IDS_WORKING.
    for (auto& [id, text] : ShellStrings()) t.emplace(id, text);
    return t;
  }();
  return strings;
}

}  // namespace

const ui::DialogTemplate* FindDialog(unsigned id) {
  const auto& byId = Dialogs().byId;
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

bool FindString(unsigned id, std::string& text) {
  const auto& strings = Strings();
  auto it = strings.find(id);
  if (it == strings.end()) return false;
  text = it->second;
  return true;
}

const std::vector<const ui::DialogTemplate*>& AllDialogs() { return Dialogs().byOrder; }

bool InstallResources() {
  // Hands over the lookup functions, not the tables; each table is built on its first lookup.
  ui::InstallResources(ui::ResourceSource{&FindDialog, &FindString});
  return true;
}

}  // namespace vorplex::res
