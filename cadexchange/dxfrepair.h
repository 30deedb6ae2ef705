// The repair of incomplete ASCII DXF files: a file without $ACADVER, or
// without one of the STYLE, LAYER, DIMSTYLE and LTYPE tables the drawing
// reader expects, is read through a completed copy.  Sections are found by
// their group codes (trimmed numbers, either line end), not by place.
#pragma once

#include <string>

namespace vorplex {

// What a DXF text lacks.
struct DxfRepairNeeds {
  bool m_bSections = false;  // the text holds at least one SECTION
  bool m_bHeader = false;
  bool m_bVersion = false;   // $ACADVER in the header
  bool m_bTables = false;    // a TABLES section
  bool m_bStyle = false, m_bLayer = false, m_bDimStyle = false, m_bLineType = false;
  bool Complete() const { return m_bHeader && m_bVersion && m_bStyle && m_bLayer && m_bDimStyle && m_bLineType; }
};

DxfRepairNeeds ExamineDxfText(const std::string& text);

// The completed text: a header holding $ACADVER AC1009 when the file has
// none (the file's own variables are kept, $ACADVER added when missing);
// the missing tables (STYLE also when only DIMSTYLE is missing) at the
// end of the file's TABLES section, or in a new one before BLOCKS or
// ENTITIES; everything else copied unchanged.  False when nothing is
// missing, the text is a binary DXF, or it holds no section at all.
bool RepairDxfText(const std::string& text, std::string* pOut);

// The tables appended for what is missing, in their fixed form.
std::string DxfRepairTables(const DxfRepairNeeds& needs);

}  // namespace vorplex
