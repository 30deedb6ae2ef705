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

// The Gerber number format settings.
inline constexpr unsigned IDD_GERBSETTING = 144;
inline constexpr int IDC_GERB_LEAD = 1042;
inline constexpr int IDC_GERB_TRAIL = 1043;
inline constexpr int IDC_GERB_ABSOLUTE = 1082;
inline constexpr int IDC_GERB_INCREMENTAL = 1083;
inline constexpr int IDC_GERB_ENGLISH = 1076;
inline constexpr int IDC_GERB_METRIC = 1077;
inline constexpr int IDC_GERB_LEADING = 1084;
inline constexpr int IDC_GERB_TRAILING = 1085;
inline constexpr int IDC_GERB_NONE = 1086;

// The undefined-aperture notice.
inline constexpr unsigned IDD_UNDEFAPT = 179;
inline constexpr int IDC_UNDEFAPT_MESSAGE = 1244;
inline constexpr int IDC_UNDEFAPT_SHAPE = 2165;
inline constexpr int IDC_UNDEFAPT_SIZE = 2166;

}  // namespace vorplex::res
