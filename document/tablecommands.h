// What the table commands of the document open: Tables > Apertures...,
// Tables > Layers..., View > Layers > Layer Type Detection and View >
// Layers > View Layer Order.  The dialogs sit above the document
// (tabledialogs/); the programs install them (InstallTableDialogs in
// tabledialogs/tabledialogs.h), tests may install their own.  With
// none installed every command does nothing.
#pragma once

namespace vorplex {

class COrvaneDoc;

class TableCommandDialogs {
 public:
  virtual ~TableCommandDialogs() = default;
  virtual void ApertureTable(COrvaneDoc& doc) = 0;
  virtual void LayerTable(COrvaneDoc& doc) = 0;
  virtual void LayerTypeDetection(COrvaneDoc& doc) = 0;
  virtual void ViewLayerOrder(COrvaneDoc& doc) = 0;
};
TableCommandDialogs* GetTableCommandDialogs();
void SetTableCommandDialogs(TableCommandDialogs* dialogs);

}  // namespace vorplex
