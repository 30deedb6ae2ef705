// The units of NC tool lengths and the tool choice texts of the NC dialogs
// and the status bar.
//
// Tool lengths (size, compensation, depth, tab) are stored in
// ten-thousandths of an inch: an inch value times 10,000, a millimetre
// value times 393.7.  They are shown in the document's unit (m_nUnits 0
// inch, 1 millimetre) with four decimals.  Feed and speed are numbers as
// entered, never converted.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

class COrvaneDoc;

// 10,000 for inches (nUnits 0), 393.7 for millimetres (nUnits 1).
double ToolLengthFactor(int nUnits);
// A stored length in the unit: times 0.0001 for inches, / 393.7 for mm.
double ToolLengthToUnits(double dStored, int nUnits);
// A length typed in the unit, stored.
double ToolLengthFromUnits(double dValue, int nUnits);
// "%.4lf" of the stored length in the unit.
std::string FormatToolLength(double dStored, int nUnits);

// "Tool# %d: %.4lf  C:%.4lf  Z:%.4lf": slot, size, compensation and depth
// in the document's unit (the auto-rout, mill and drill-add dialogs and the
// status bar).
std::string ToolChoiceText(const COrvaneDoc& doc, int nTool);
// "Tool# %d: %.4lf C: %.4lf": slot, size and compensation (the rout path
// dialog).
std::string RoutToolChoiceText(const COrvaneDoc& doc, int nTool);
// One entry per slot 1..99 bound to a D-code, in slot order: the texts of
// ToolChoiceText, or of RoutToolChoiceText with bRout.
std::vector<std::string> ToolChoiceList(const COrvaneDoc& doc, bool bRout);

// "Invalid Tool Selected!\n\nPlease Try Again."
extern const char* const kInvalidToolMessage;
// Reads a choice back with "Tool# %d: %lf": true with the slot and the size
// (in the unit shown) when both read and the size is above 0.
bool ParseToolChoice(const std::string& strChoice, int* pTool, double* pSize);
// The same; a refused choice shows kInvalidToolMessage (information icon).
bool ReadToolChoice(const std::string& strChoice, int* pTool);

}  // namespace vorplex
