// Converters that are still to come.  Each one counts the entity it is
// given (m_anAwaiting) and makes nothing, so that an import runs through
// every entity kind and reports what waited; each is replaced by its own
// converter in a file of its own.
#include "cadexchange/dxfimport.h"

namespace vorplex {

void DxfImporter::ImportDxfSolid(const DxfEntityRecord& rec, int) { CountAwaiting(rec); }
void DxfImporter::ImportDxfPoint(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfCircle(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfClosedPolyline(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfOpenPolyline(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfClosedLwPolyline(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfOpenLwPolyline(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfEllipse(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ImportDxfHatch(const DxfEntityRecord& rec) { CountAwaiting(rec); }
void DxfImporter::ExplodeDxfInsert(const DxfEntityRecord& rec, int, int) { CountAwaiting(rec); }
void DxfImporter::ScanDxfBlocks(const DwgHandle*, int) {}
void DxfImporter::CorrectNegativeExtrusion(COrvaneBeam*) { ++m_nNegativeExtrusionCalls; }
bool DxfImporter::RepairDxfFile(const std::string&, std::string* pRepaired) {
  if (pRepaired) pRepaired->clear();
  return false;
}
void DxfImporter::MergeDxfLayers(const std::vector<std::string>&) {}

}  // namespace vorplex
