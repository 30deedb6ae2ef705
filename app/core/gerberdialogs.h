// The dialogs of the Gerber import commands: "Import Gerber files..."
// (the dialect, number format, read options and aperture list of the
// files just picked) and "Gerber Quick Load..." (a folder whose every file
// is imported with automatic format detection).  Callers fill the public
// members, run them modally and read the members after OK.
#pragma once

#include <string>
#include <vector>

#include "gerber/gerbsetting.h"
#include "gerber/reader/numformat.h"
#include "platform/ui/dialog.h"

namespace vorplex {

inline constexpr const char* kAutoDetectApertures = "Auto-Detect Apertures";

class CImportGerb : public ui::CDialog {
 public:
  explicit CImportGerb(ui::CWnd* pParent = nullptr);

  std::string m_strAptFile;
  std::string m_strFormatLabel;
  int m_bAutoDetect = 1;
  std::string m_strWizardRule = kAutoDetectApertures;
  int m_nGerberType = 0;
  int m_nLead = 3;
  int m_nTrail = 4;
  int m_nUnits = 0;
  int m_nType = 0;
  int m_nZero = 0;
  int m_bNewline = 0;
  int m_chEndOfBlock = 0;
  int m_b360Arc = 0;
  std::string m_strAptFilter = "*.LST";

  NumberFormat Format() const { return FormatMembers(*this); }
  void SetFormat(const NumberFormat& f) { SetFormatMembers(*this, f); }

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void BuildLabel();
  void OnFormat();
  void OnSettings();
  void OnOptions();
  void OnApertureFile();
};

class CQuickLoad : public ui::CDialog {
 public:
  explicit CQuickLoad(ui::CWnd* pParent = nullptr);

  int m_bNewline = 0;
  int m_chEndOfBlock = 0;
  int m_b360Arc = 0;
  int m_nLead = 2;
  int m_nTrail = 3;
  int m_nUnits = 0;
  int m_nType = 0;
  int m_nZero = 0;
  std::string m_strWizardRule;
  // The folder shown when the dialog opens; after OK the folder chosen
  // (without a '/' at its end, "/" for the root).
  std::string m_strFolder;
  // After OK: the names of the files listed in the chosen folder.
  std::vector<std::string> m_astrFiles;

  NumberFormat Format() const { return FormatMembers(*this); }
  void SetFormat(const NumberFormat& f) { SetFormatMembers(*this, f); }

  // The folder a double click on `entry` of the folder list enters: ".."
  // goes up one level (the root stays the root).
  static std::string EnterFolder(const std::string& folder, const std::string& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowFolder();
  void BuildLabel();
  void OnFolderDoubleClicked();
  void OnDrive();
  void OnOptions();
  void OnUnits();
};

// The sub-folders a Quick Load lists: ".." first (not for the root), then
// the folders of `folder` without the dot folders, sorted without regard
// to case.
std::vector<std::string> QuickLoadFolderList(const std::string& folder);

// The two dialogs as the Gerber import commands run them: the choice
// into the dialog, and back after OK.  False after Cancel.
struct ImportGerberChoice;
struct QuickLoadChoice;
class COrvaneDoc;
bool RunImportGerbDialog(COrvaneDoc& doc, ImportGerberChoice& choice);
bool RunQuickLoadDialog(COrvaneDoc& doc, QuickLoadChoice& choice);

}  // namespace vorplex
