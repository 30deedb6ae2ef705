// The dialogs of the table-dialog library bound into the application's
// command targets: the layer dialogs and the Set Layers ON/OFF dialog the
// view asks for, the per-document layer and aperture file commands, the
// view's Drawing Modes, and the preference and aperture wizard commands of
// the main frame.  The wx frames and the command walk test use the same
// calls, so what the test walks is what the program binds.
#pragma once

#include <functional>

#include "shell/commandtarget.h"

namespace vorplex {

class COrvaneDoc;
class COrvaneView;

// Once at start-up, next to InstallTableDialogs().
void InstallViewDialogs();

// A document window's commands: Build Composite, Merge Layers and the
// aperture files on `documentTarget`, Scale Layers on `view`.
void RegisterDocumentDialogCommands(CommandTarget& documentTarget, COrvaneView& view, COrvaneDoc& doc);

// Draw > Drawing Modes... (32860), the print commands (57607, 57609,
// 33015) and Copy to Clipboard (57634) on the view.
void RegisterViewDialogCommands(COrvaneView& view);

// The preferences (33224, 33225, 33227, 33228) and the aperture list wizard
// (32809) on the main frame's target; `route` gives the route of the
// moment of the command (Printer Setup... goes along it).
void RegisterFrameDialogCommands(CommandTarget& frame, std::function<CommandRoute()> route);

}  // namespace vorplex
