// The aperture file commands of the document: a foreign aperture list read
// through a wizard template (with the Import Aperture File dialog), the
// custom aperture library read and written, and the program's own aperture
// list written.  RegisterApertureFileCommands binds them on the document's
// command target.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;
class CommandTarget;

// Command ids of the File menu.
constexpr int kCmdImportApertureFile = 32842;
constexpr int kCmdImportCustomApertureLibrary = 32849;
constexpr int kCmdExportApertureList = 32850;
constexpr int kCmdExportCustomApertureLibrary = 32851;

// The report of lines an aperture list import could not read.
constexpr const char* kApertureImportReportFile = "APTWIZ.ERR";

// "Import Aperture File...": the wizard template and the aperture list to
// read with it.
class COpenApt : public ui::CDialog {
 public:
  explicit COpenApt(ui::CWnd* pParent = nullptr);

  std::string m_strTemplate;
  std::string m_strFile;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void OnBrowse();
};

// Binds 32842, 32849, 32850 and 32851 on `target` to the document's
// handlers.  The document must outlive the target's use of them.
void RegisterApertureFileCommands(CommandTarget& target, COrvaneDoc& doc);

}  // namespace vorplex
