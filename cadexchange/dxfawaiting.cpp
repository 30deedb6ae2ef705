// Converters that are still to come.  Each one counts the entity it is
// given (m_anAwaiting) and makes nothing, so that an import runs through
// every entity kind and reports what waited; each is replaced by its own
// converter in a file of its own.
#include "cadexchange/dxfimport.h"

namespace vorplex {

bool DxfImporter::RepairDxfFile(const std::string&, std::string* pRepaired) {
  if (pRepaired) pRepaired->clear();
  return false;
}
void DxfImporter::MergeDxfLayers(const std::vector<std::string>&) {}

}  // namespace vorplex
