// The Gerber export run: the options it takes from the export dialog, the
// file names it derives, and the overwrite question.
//
// COrvaneDoc::PrepareGerberExport fills the options the dialog starts
// from; the dialog edits them; COrvaneDoc::ExportGerber writes the files.
#pragma once

#include <array>
#include <string>

#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"

namespace vorplex {

struct GerberExportOptions {
  int m_nFormat = kGerberRs274x;  // GerberFormat
  NumberFormat m_format;
  std::string m_strApertureFile;  // the aperture list of an RS-274-D export
  std::string m_strDirectory;
  int m_bArcs = 0;                // write arcs as G75 blocks
  int m_bStepRepeat = 0;          // keep step-and-repeat blocks (RS-274-X, one file per layer)
  int m_bSeparate = 0;            // one file per polarity pass also in RS-274-X
  int m_bVectorFill = 0;          // polygons become strokes before writing
  int m_nFireRes = 0;             // Fire9000 resolution: 0 1/4, 1 1/8, 2 1/16 mil
  std::array<std::string, kLayerSlots> m_astrFiles;  // output file per layer 1..50
  std::array<int, kLayerSlots> m_abWrite{};          // write flag per layer
};

// What one export run did.
struct GerberExportResult {
  int m_nFiles = 0;        // Gerber files written
  int m_nFailed = 0;       // files that could not be written
  int m_nSkipped = 0;      // existing files kept after "No"
  bool m_bCancelled = false;
};

// The output name proposed for a layer name: kept when its file-name part
// has a '.' with at most three characters after the last one, else
// ".GBR" is appended; empty stays empty.
std::string GerberFileNameForLayer(const std::string& strLayerName);
// The name up to the last '.' of its file-name part (a '.' that starts the
// file name does not count).
std::string GerberFileBase(const std::string& strFile);
// The file of a later polarity pass: the base, ".C" and the number.
std::string GerberPassFileName(const std::string& strFile, int nNumber);
// The custom aperture library beside an aperture list: the base and ".LIB".
std::string GerberLibraryFileName(const std::string& strApertureFile);

// The question asked before an existing file is overwritten.
enum OverwriteAnswer : int { kOverwriteYes = 0, kOverwriteNo = 1, kOverwriteAll = 2 };

// Asks through two message boxes: "Overwrite?" (Yes or No), then, when
// more existing files follow, whether to overwrite them all without
// asking.  A box closed without an answer keeps the file.
class COverwrite {
 public:
  std::string m_strFile;
  std::string m_strMessage;
  int m_nAnswer = kOverwriteYes;
  bool m_bMoreFollow = false;  // another existing file follows this one
  int DoModal();
};

}  // namespace vorplex
