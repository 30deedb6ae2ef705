// The HPGL import: File > Import > HPGL/HPGL2... (command 32855) reads up
// to 50 HPGL or HP-GL/2 plot files into the document.  The plot language
// is read by the outside library Lunsplot ("Lunsplot.dll", our Lunsplot.so
// beside the program), loaded for each file and asked for the file's
// lines, arcs, circles and labels one by one in plotter units (1/1016
// inch).  Lines, arcs and circles become tracks of Round apertures, labels
// SHX text in romans.shx; the pens are separated by layer, by aperture or
// not at all (profile section HPGLLOAD, keys PEN and SIZE).
//
// The shell routes the command to the document:
//   target.OnCommand(ID_FILE_IMPORT_HPGL, [&doc] { OnImportHpgl(doc); });
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

constexpr int ID_FILE_IMPORT_HPGL = 32855;
// Files one import reads at most; further ones are dropped.
constexpr size_t kMaxHpglImportFiles = 50;

enum HpglPenMode : int {
  kHpglPenLayers = 0,     // one layer per pen
  kHpglPenApertures = 1,  // one aperture per pen
  kHpglPenNone = 2,       // no separation
};

// Pen numbers the pen table holds; any other pen shares the one entry
// after them.
constexpr int kHpglPens = 1000;

// Import HPGL/HPGL2... (dialog 329): the pen separation and the pen
// width in inches, from and to HPGLLOAD/PEN and HPGLLOAD/SIZE.  OK takes
// a width above 0.001 only.
class CHpglImport : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 329;
  explicit CHpglImport(ui::CWnd* pParent = nullptr);

  int m_nPen = kHpglPenNone;
  std::string m_strSize = "0.010";
  double m_dSize = 0.0;  // m_strSize as a number, set on OK

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

// The library the import loads: "Lunsplot.dll" unless a test has named
// another file ("" restores it).  The messages always name
// "Lunsplot.dll".
void SetHpglLibraryName(const std::string& name);
const std::string& HpglLibraryName();

// Imports one plot with the HPGLLOAD settings of the profile: 1 when the
// file was read to its end (its objects are in the document), else 0.
// The document's number format is kept and restored, and the library
// freed, whatever the outcome; objects made before a failure stay.
int ImportHpglThroughDriver(COrvaneDoc& doc, const std::string& strPath);

// File > Import > HPGL/HPGL2...: the files, the dialog, the import of
// each file under a progress window, then the extents check and the
// undefined-aperture check.
void OnImportHpgl(COrvaneDoc& doc);

}  // namespace vorplex
