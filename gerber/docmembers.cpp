// The Gerber-reading members of COrvaneDoc.
#include <vector>

#include "document/orvanedoc.h"
#include "gerber/reader/macro.h"
#include "gerber/undefined.h"

namespace vorplex {

// Finds out whether any beam still uses an aperture whose shape is "Undefined": a scan marks the
// used slots, and the message dialog opens only when it finds one.
bool CUndefApt::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return true;
}

int FindUsedUndefinedSlot(const COrvaneDoc& doc) {
  std::vector<char> used(1000, 0);
  for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
    const COrvaneBeam* beam = doc.GetNextBeam(pos);
    // D-codes count from 10, so D10 is slot 0 and D100 slot 90; codes outside the table are passed
    // over before they can index it.
    int slot = beam->m_nDcode - 10;
    if (slot >= 0 && slot < kUsedApertureSlots) used[slot] = 1;
  }
  for (int slot = 0; slot < kUsedApertureSlots; ++slot)
    if (used[slot] && doc.m_astrApertureShape[slot] == "Undefined") return slot;
  return -1;
}

int COrvaneDoc::CheckUndefinedApertures(const std::string& strMessage) {
  if (FindUsedUndefinedSlot(*this) < 0) return 0;
  CUndefApt dlg;
  dlg.m_strMessage = strMessage;
  dlg.DoModal();
  return 1;
}

void COrvaneDoc::MacroToPrimitives(const std::string& strRecord) {
  vorplex::MacroToPrimitives(m_strMacroText, m_strImportErrorLog, m_nUnits == 1, strRecord);
}

}  // namespace vorplex
