// The NC import commands of the File menu: Import > Drill... (32808) and
// Import > Mill/Rout... (33012), with their dialogs CDrill ("Import Drill
// Data...", 156) and CMillImport ("Import Mill/Route Data...", 324, profile
// section "Mill"), and the reports DRLREAD.ERR and MILLREAD.ERR written in
// the current folder when the import log holds a complaint.
//
// The shell registers the commands on the document's command target:
//   RegisterNcImportCommands(target, doc);
#pragma once

#include <string>
#include <vector>

#include "gerber/reader/numformat.h"
#include "nc/excellon.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;
class CommandTarget;

constexpr int ID_FILE_IMPORT_DRILL = 32808;
constexpr int ID_FILE_IMPORT_MILLROUT = 33012;
// Files one import reads at most; further ones are dropped.
constexpr size_t kMaxNcImportFiles = 50;

// The document's number format as one value, and set from one (the
// decimal digits through SetNumberFormat, so the import scale follows).
NumberFormat DocumentNumberFormat(const COrvaneDoc& doc);
void SetDocumentNumberFormat(COrvaneDoc& doc, const NumberFormat& format);

// "2.3 Trailing Abs Inch": the summary of both import dialogs.
std::string NcFormatSummary(int lead, int trail, int zero, int type, int units);

// The text the drill dialog's size field shows after it is left: "X:Y"
// with four decimals (millimetres in whole steps of 0.00254), Y := X when
// only X was typed, "" when either is not above 0; an empty text stays.
std::string NormalizeDrillSizeText(const std::string& text, int units);
// The default hole size on OK: the first of two numbers "X:Y", else 0.8128
// (millimetres) or 0.032 (inches).
double DrillDefaultSize(const std::string& text, int units);
// The default tool size of the rout dialog on OK: the text read as a
// number, else 2.3622 (millimetres) or 0.093 (inches).
double MillDefaultSize(const std::string& text, int units);

// What both import dialogs hold: the number format of the files, its
// summary, the size text and the default size it gives; "&Units..." edits
// the format in the settings dialog and rebuilds the summary.
class NcImportDialog : public ui::CDialog {
 public:
  int m_nLead = 2;
  int m_nTrail = 3;
  int m_nUnits = 0;
  int m_nType = 0;
  int m_nZero = 1;
  std::string m_strFormat;
  std::string m_strSize;
  double m_dDefaultSize = 0;
  // What the files to read state of their number format: laid over the
  // dialog's own proposal when it opens.
  StatedNcFormat m_stated;
  // The five format members as one format.
  NumberFormat Format() const;

 protected:
  NcImportDialog(unsigned nIDTemplate, ui::CWnd* pParent, int unitsId, int formatId, int sizeId, int tableId);
  void DoDataExchange(ui::CDataExchange* pDX) override;
  // Centres the dialog, builds the summary and attaches the bitmap buttons.
  void InitImportDialog();

 private:
  void OnUnits();
  int m_nFormatId, m_nSizeId;
};

class CDrill : public NcImportDialog {
 public:
  static constexpr unsigned IDD = 156;
  explicit CDrill(ui::CWnd* pParent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnSizeLeft();
};

class CMillImport : public NcImportDialog {
 public:
  static constexpr unsigned IDD = 324;
  explicit CMillImport(ui::CWnd* pParent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// The report text of one import (LF line ends; written with CR LF): the
// heading line, its rule of "=" and the log.
std::string NcReadReportText(bool rout, const std::string& log);
// Writes the report when the log holds "@@" after its first character
// (cutting the log to 5,000 characters first) and shows it; a report that
// cannot be written is reported with its path and reason.  True when a
// report was written.
bool WriteNcReadReport(COrvaneDoc& doc, bool rout, const std::string& path);

// The read of both import commands after their dialogs: the document's
// number format replaced by `format` for the read (a new layer per file,
// typed "Drill Top", or "Rout/Mill" with `rout`), the zoom to the extents
// requested when a file was read, the report written (DRLREAD.ERR or
// MILLREAD.ERR), the format restored, the document marked modified.  The
// files read.
int ReadNcFiles(COrvaneDoc& doc, const std::vector<std::string>& paths, const NumberFormat& format,
                double defaultSize, bool rout);

// The two commands on a target (the document's, in the shell's route).
void RegisterNcImportCommands(CommandTarget& target, COrvaneDoc& doc);

}  // namespace vorplex
