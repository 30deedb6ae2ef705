// The Gerber export dialog ("Export Gerber Data...": dialect, number
// format, aperture list, options and an output file with a write flag per
// layer, five layers at a time), the advanced export options and the
// Import/Export preferences, with the commands that run them.
#pragma once

#include <array>
#include <string>

#include "app/core/gerberdialogs.h"
#include "shell/commandtarget.h"
#include "document/orvanedoc.h"
#include "gerber/gerbexport.h"
#include "gerber/reader/numformat.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CExportGerb : public ui::CDialog {
 public:
  static constexpr int kRows = 5;
  static constexpr int kLastTop = 45;  // the rows show layers m_nTop + 1 to m_nTop + 5

  explicit CExportGerb(ui::CWnd* pParent = nullptr);

  int m_nFormat = 0;
  int m_nLead = 3;
  int m_nTrail = 4;
  int m_nUnits = 0;
  int m_nType = 0;
  int m_nZero = 0;
  std::string m_strApertureFile;
  std::string m_strDirectory;
  std::array<std::string, 51> m_astrFiles;
  std::array<int, 51> m_abWrite{};
  int m_bArcs = 0;
  int m_bStepRepeat = 0;
  int m_bSeparate = 0;
  int m_bVectorFill = 0;
  int m_nFireRes = 0;
  std::string m_strExtension;
  std::string m_strFormatLabel;
  std::array<std::string, kRows> m_astrRow;
  int m_nTop = 0;
  int m_bWriteNone = 0;

  NumberFormat Format() const { return FormatMembers(*this); }
  void SetFormat(const NumberFormat& f) { SetFormatMembers(*this, f); }
  // The run's options into the dialog and, after OK, back.
  void SetOptions(const GerberExportOptions& o);
  void GetOptions(GerberExportOptions& o) const;

  // "Apply Gerber File Extension" on one name: the part after the last '.'
  // of the file name (not a '.' that starts it) becomes `ext`, or '.' and
  // `ext` are appended.
  static std::string ApplyExtension(const std::string& file, const std::string& ext);

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowApertureControls();
  void LoadRows();
  void SaveRows();
  void RefreshRows();
  void OnFormat();
  void OnSettings();
  void OnRowCheck(int k);
  void OnRowButton(int k);
  void OnRowEdit(int k);
  void OnVScroll();
  void OnWriteAll();
  void OnApplyDirectory();
  void OnBrowse();
  void OnApplyExtension();
  void OnApertureFile();
};

class CGerbAdv : public ui::CDialog {
 public:
  explicit CGerbAdv(ui::CWnd* pParent = nullptr);

  int m_bArcs = 0;
  int m_bStepRepeat = 0;
  int m_bSeparate = 0;
  int m_bVectorFill = 0;
  int m_nFireRes = 0;
  int m_nFormat = 0;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
};

class CImportExport : public ui::CDialog {
 public:
  explicit CImportExport(ui::CWnd* pParent = nullptr);

  std::string m_strAptExtension;
  std::string m_strGerberExtension;
  std::string m_strImportFormat;
  std::string m_strQuickSize;
  std::string m_strExportFormat;
  int m_bNewline = 1;
  std::string m_strEndString = "*";
  int m_bOptimize = 0;
  int m_nImportType = 0;
  int m_b360Arc = 0;
  NumberFormat m_ImportFormat;
  int m_nExportType = 0;
  NumberFormat m_ExportFormat;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void BuildLabels();
  void OnImportType();
  void OnExportType();
  void OnImportSettings();
  void OnExportSettings();
  void OnImportOptions();
  void OnExportOptions();
};

inline constexpr int kExportGerberCommand = 32811;       // File > Export > Gerber...
inline constexpr int kImportExportPrefsCommand = 33228;  // File > Preferences > Import/Export

// File > Export > Gerber...: the undefined-aperture check, the export
// dialog, the files.  False when nothing was written (check, Cancel).
bool OnExportGerber(COrvaneDoc& doc);

// File > Preferences > Import/Export: the dialog; after OK the active
// document reloads its preferences and the active view its drawing
// settings.  False after Cancel.
bool RunImportExportPreferences();
// The command on the main frame's target.
void RegisterImportExportCommand(CommandTarget& frame);

}  // namespace vorplex
