// File > Import > DXF/DWG...: the file dialog, opening (with the repair
// of an incomplete ASCII DXF file), the wizard or the import dialog, and
// the import.
#pragma once

#include <string>

#include "shell/commandtarget.h"
#include "cadexchange/dxfimport.h"

namespace vorplex {

class COrvaneDoc;

// The whole command on `importer`'s document: 1 when imported, 0 when
// cancelled or stopped.  `pUsed`, when given, receives the selection the
// import ran with.
int OnImportDxfDwg(DxfImporter& importer, DxfImportSelection* pUsed = nullptr);
// The same with an importer of its own.
void OnImportDxfDwg(COrvaneDoc& doc);

// The wizard road after the drawing is open: 4 when the user chose Skip
// Wizard, 1 when imported, 0 when cancelled or stopped.
int ImportDxfWithWizard(DxfImporter& importer, const std::string& path, DxfImportSelection* pUsed = nullptr);

// File > Import > DXF/DWG... (32788) on a document window's target.
void RegisterDxfImportCommands(CommandTarget& target, COrvaneDoc& doc);

}  // namespace vorplex
