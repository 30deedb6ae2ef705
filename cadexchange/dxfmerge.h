// Composite layers of the drawing import: the DxfMergeDefinition text the
// Merge DXF Layers dialog makes ("name,negative" then "layer,clear,spread"
// per member, joined by commas), and the polarity pass of each member.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

struct DxfMergeMember {
  std::string m_strLayer;
  char m_cClear = '0';     // '1': added as a clear pass
  std::string m_strSpread;  // inches per side, as typed
};

struct DxfMergeDefinition {
  std::string m_strName;
  char m_cNegative = '0';  // '1': the composite is a negative image
  std::vector<DxfMergeMember> m_aMembers;

  // Fields split at the commas; a member cut short keeps what it has (an
  // empty spread reads as 0).  Blanks and a line end after the last
  // spread are dropped.
  static DxfMergeDefinition Parse(const std::string& text);
  // "%s,%d" of name and negative flag, then ",%s,%d,%s" of every member
  // with a layer name.
  std::string Format() const;
  // The text before the first comma: the composite's name.
  static std::string NameOf(const std::string& text);
  // The definition with its first field replaced by `name`.
  static std::string Renamed(const std::string& text, const std::string& name);
};

// The pass of member `nCounter` (members counted from 0, not-found ones
// left out): dark members before the first clear one share pass 0; from
// the first clear member on, a clear member takes 2c + 1 and a dark one
// 2c.  `pLeadingDark` starts true and is cleared by the first clear one.
int DxfMergePass(bool bClear, int nCounter, bool* pLeadingDark);

// The spread text in inches as the aperture growth of RemapBeamDcode:
// (int)(spread * 20000), held within what an int keeps.
int DxfMergeSpreadAmount(const std::string& strSpread);

}  // namespace vorplex
