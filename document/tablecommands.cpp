// The table commands of the document, run by the installed table dialogs.
#include "document/tablecommands.h"

#include "document/orvanedoc.h"

namespace vorplex {

namespace {
// Passes each table command, with the document itself, to the one installed dialogs object, or
// drops it when the pointer is null. The object is not owned here, so whoever installs it must
// keep it alive until another one or null replaces it.
TableCommandDialogs* g_pTableDialogs = nullptr;
}  // namespace

TableCommandDialogs* GetTableCommandDialogs() { return g_pTableDialogs; }
void SetTableCommandDialogs(TableCommandDialogs* dialogs) { g_pTableDialogs = dialogs; }

void COrvaneDoc::OnApertureTable() {
  if (TableCommandDialogs* d = GetTableCommandDialogs()) d->ApertureTable(*this);
}

void COrvaneDoc::OnLayerTable() {
  if (TableCommandDialogs* d = GetTableCommandDialogs()) d->LayerTable(*this);
}

void COrvaneDoc::OnLayerTypeDetection() {
  if (TableCommandDialogs* d = GetTableCommandDialogs()) d->LayerTypeDetection(*this);
}

void COrvaneDoc::OnViewLayerOrder() {
  if (TableCommandDialogs* d = GetTableCommandDialogs()) d->ViewLayerOrder(*this);
}

}  // namespace vorplex
