// The layer dialogs as the document's LayerCommandDialogs
// (document/layercommands.h): Scale Layer X,Y, Select Layers to Merge and
// Composite Merge, and the commands that open them.  Every program that
// offers the layer commands installs them once at start.
#pragma once

namespace vorplex {

class COrvaneDoc;
class CommandTarget;

void InstallLayerDialogs();

// Binds Build Composite... (32846) and Merge Layers... (32847) on the
// document's target and Scale Layers (X/Y)... (32960) on `scaleTarget`
// (the view's target; the child frame's while there is no view), all on
// `doc`, which must outlive the targets' use of them.
void RegisterLayerCommands(CommandTarget& documentTarget, CommandTarget& scaleTarget, COrvaneDoc& doc);

}  // namespace vorplex
