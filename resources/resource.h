// Resource numbers: dialog templates, their controls, bitmaps and
// string-table entries.  Every program that links the resources library
// installs the descriptions for the dialog layer before main.
#pragma once

#include "platform/ui/dlgtemplate.h"

namespace vorplex::res {

// Bitmaps.
inline constexpr int IDB_CANCEL = 302;    // on every Cancel button
inline constexpr int IDB_OK = 303;        // on every OK button
inline constexpr int IDB_PROGRESS = 482;  // the picture of the progress window

// Strings.
inline constexpr unsigned IDS_WORKING = 103;  // "Working, Please Wait..."

// The progress window.
inline constexpr unsigned IDD_PROGRESS = 102;
inline constexpr int IDC_PROGRESS_BAR = 1003;
inline constexpr int IDC_PROGRESS_PERCENT = 1004;
inline constexpr int IDC_PROGRESS_MESSAGE = 1354;
inline constexpr int IDC_PROGRESS_CANCEL = 1670;
inline constexpr int IDC_PROGRESS_PICTURE = 2130;

// The one-value prompt.
inline constexpr unsigned IDD_EDITBOXASK = 227;
inline constexpr int IDC_EDITBOX_PROMPT = 1464;
inline constexpr int IDC_EDITBOX_VALUE = 1465;

// The colour swatches: controls 1602 to 1615 are swatches 1 to 14.
inline constexpr unsigned IDD_COLORSELECT = 428;
inline constexpr int IDC_COLOR_FIRST = 1602;
inline constexpr int IDC_COLOR_LAST = 1615;

// Every dialog template and string the program has.
const ui::DialogTemplate* FindDialog(unsigned id);
bool FindString(unsigned id, std::string& text);
const std::vector<const ui::DialogTemplate*>& AllDialogs();

// Hands the descriptions to the dialog layer (done by itself at start-up;
// calling it again does no harm).
bool InstallResources();

}  // namespace vorplex::res
