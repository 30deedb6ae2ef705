// The print commands on the toolkit: a printout whose pages the view's
// print job draws, the toolkit's print dialog and its print preview.
#pragma once

class wxWindow;

namespace vorplex {

// Installs the toolkit's print support for the view's print commands;
// `parent` owns the dialogs and the preview window (null: the program's
// top window at the time).
void InstallWxPrintFramework(wxWindow* parent);

}  // namespace vorplex
