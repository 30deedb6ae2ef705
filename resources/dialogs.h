// The dialog templates, one function per group of dialogs.  A new group is
// a file dialogs_<group>.cpp defining its function, declared here and
// added to the list in resources.cpp; its control ids go to resource.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dlgtemplate.h"

namespace vorplex::res {

// The progress window, the one-value prompt and the colour swatches.
std::vector<ui::DialogTemplate> SharedDialogs();

// The Gerber number format settings and the undefined-aperture notice.
std::vector<ui::DialogTemplate> GerberDialogs();

// The aperture table and the layer table, drawing order and type templates.
std::vector<ui::DialogTemplate> LayerDialogs();

// The text options of the drawing import.
std::vector<ui::DialogTemplate> TextDialogs();
// The special aperture definition, the aperture list import and the
// aperture wizard.
std::vector<ui::DialogTemplate> ApertureDialogs();
// The NC tool table.
std::vector<ui::DialogTemplate> NcDialogs();

// The composite merge, the layer choices, the layer scale factors, the
// layer switch list and the colour, general, drawing-mode and print
// preferences.
std::vector<ui::DialogTemplate> LayerPreferenceDialogs();
// The Gerber import and export dialogs of the document's commands.
std::vector<ui::DialogTemplate> GerberIoDialogs();
// The strings of the application shell: document string 129, tool tips,
// the prompts of commands reached only by keys, the status bar's "None".
std::vector<std::pair<unsigned, std::string>> ShellStrings();
// The view's Film Box dialog.
std::vector<ui::DialogTemplate> ViewDialogs();
// The Export DXF dialog.
std::vector<ui::DialogTemplate> DxfOutDialogs();
// The DXF/DWG import dialog, its advanced options, the layer merge and
// the import wizard.
std::vector<ui::DialogTemplate> DxfImportDialogs();

// Status, the settings of the fill, outline, spread and epoxy tools, and
// the options of Join & Fix Polylines.
std::vector<ui::DialogTemplate> InspectDialogs();
// The rout-path dialog, the rout options, the auto-rout and the mill
// dialogs.
std::vector<ui::DialogTemplate> RoutDialogs();
// The drill tools: Create Fab Drawing, Select Tool, Drill Text and the NC
// sort method.
std::vector<ui::DialogTemplate> DrillToolDialogs();
// Modify/Change and Array of the Edit menu.
std::vector<ui::DialogTemplate> EditDialogs();

}  // namespace vorplex::res
