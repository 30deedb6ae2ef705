// The installed resources: dialog templates with their radio groups and
// default buttons, string-table lookups and dialog unit scaling.
#include "platform/ui/dlgtemplate.h"

namespace vorplex::ui {
namespace {

// Answers lookups of dialog templates and strings through one process-wide pair of function
// pointers, and searches a template for its controls, menu items, radio groups and default button.
// InstallResources overwrites the pair kept in this function's static. Until then both pointers
// are null, so template lookups return null and strings come back empty. The searches are linear
// and stop at the first match.
ResourceSource& Source() {
  static ResourceSource source;
  return source;
}

// MulDiv-style scaling with rounding half away from zero.
int Scale(int value, int numerator, int denominator) {
  long long product = static_cast<long long>(value) * numerator;
  // Half takes the sign of the product because integer division truncates toward zero: 1 * 6 / 4
  // gives (6 + 2) / 4 = 2, and -1 gives -2.
  long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

const DialogItem* DialogTemplate::Find(int id) const {
  if (id == -1) return nullptr;
  for (const DialogItem& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

const DialogMenuItem* DialogTemplate::FindMenuItem(int id) const {
  for (const DialogMenu& menu : menus) {
    for (const DialogMenuItem& item : menu.items) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

std::vector<int> DialogTemplate::RadioGroup(int firstId) const {
  std::vector<int> group;
  bool inside = false;
  for (const DialogItem& item : items) {
    if (!inside) {
      if (item.id == firstId && firstId != -1) {
        if (item.kind != ControlKind::kRadioButton) return group;
        inside = true;
        group.push_back(item.id);
      }
      continue;
    }
    // The first button's own kGroup was passed over above; here the flag, or a control of another
    // kind, ends the group.
    if (item.kind != ControlKind::kRadioButton || (item.style & kGroup)) break;
    group.push_back(item.id);
  }
  return group;
}

int DialogTemplate::DefaultButton() const {
  for (const DialogItem& item : items) {
    if (item.kind == ControlKind::kPushButton && (item.style & kDefault)) return item.id;
  }
  return 0;
}

void InstallResources(const ResourceSource& source) { Source() = source; }

const DialogTemplate* FindDialogTemplate(unsigned id) {
  const ResourceSource& source = Source();
  return source.findDialog ? source.findDialog(id) : nullptr;
}

std::string LoadResString(unsigned id) {
  std::string text;
  const ResourceSource& source = Source();
  if (source.findString && source.findString(id, text)) return text;
  return std::string();
}

CRect DialogUnitsToPixels(const CRect& r, int baseX, int baseY) {
  return CRect(Scale(r.left, baseX, 4), Scale(r.top, baseY, 8), Scale(r.right, baseX, 4), Scale(r.bottom, baseY, 8));
}

}  // namespace vorplex::ui
