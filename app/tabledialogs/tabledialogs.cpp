// The table dialogs installed as the dialogs the table commands open.
#include "app/tabledialogs/tabledialogs.h"

#include "app/tabledialogs/apertures.h"
#include "app/tabledialogs/layercontrol.h"
#include "app/tabledialogs/layersort.h"
#include "app/tabledialogs/layertype.h"
#include "document/tablecommands.h"

namespace vorplex {

namespace {

// Two of the commands need the document and pass it on; the other two drop it.
class TableDialogs : public TableCommandDialogs {
 public:
  void ApertureTable(COrvaneDoc& doc) override { ApertureTableCommand(doc); }
  void LayerTable(COrvaneDoc&) override { LayerTableCommand(); }
  void LayerTypeDetection(COrvaneDoc& doc) override { LayerTypeDetectionCommand(doc); }
  void ViewLayerOrder(COrvaneDoc&) override { ViewLayerOrderCommand(); }
};

}  // namespace

void InstallTableDialogs() {
  // Static because its address is handed over and must stay valid after the return; a second call
  // installs the same object again.
  static TableDialogs dialogs;
  SetTableCommandDialogs(&dialogs);
}

}  // namespace vorplex
