// The document of the view window programs: one Gerber file read onto
// layer 1 with the quick load.
#pragma once

#include <string>

#include "document/orvanedoc.h"

namespace viewwindow {

inline void LoadBoard(vorplex::COrvaneDoc& doc, const std::string& file) {
  doc.OnNewDocument();
  doc.m_astrLayerName[1] = file;
  doc.m_anLayerHidden[1] = 0;
  doc.m_nCurrentLayer = 1;
  doc.m_bQuickLoad = 1;
  doc.SetNumberFormat(3);
  doc.RunGerberImport();
  doc.m_bQuickLoad = 0;
}

}  // namespace viewwindow
