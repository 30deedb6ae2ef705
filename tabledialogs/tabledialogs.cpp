// The table dialogs installed as the dialogs the table commands open.
#include "tabledialogs/tabledialogs.h"

#include "tabledialogs/apertures.h"
#include "tabledialogs/layercontrol.h"
#include "tabledialogs/layersort.h"
#include "tabledialogs/layertype.h"
#include "document/tablecommands.h"

namespace vorplex {

namespace {

// Joins the document's dialog interface to the command functions. The layer table and layer order
// commands take no document, so those two overrides drop theirs.
class TableDialogs : public TableCommandDialogs {
 public:
  void ApertureTable(COrvaneDoc& doc) override { ApertureTableCommand(doc); }
  void LayerTable(COrvaneDoc&) override { LayerTableCommand(); }
  void LayerTypeDetection(COrvaneDoc& doc) override { LayerTypeDetectionCommand(doc); }
  void ViewLayerOrder(COrvaneDoc&) override { ViewLayerOrderCommand(); }
};

}  // namespace

void InstallTableDialogs() {
  // Static because SetTableCommandDialogs receives only its address; a plain local would be gone
  // on return. A repeated call passes the same object.
  static TableDialogs dialogs;
  SetTableCommandDialogs(&dialogs);
}

}  // namespace vorplex
