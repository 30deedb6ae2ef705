// The rout/mill export and the tool table commands of the document:
// File > Export > Mill/Rout... (33013) with its dialog CMillExport
// ("Export Mill/Route Data...", 327, the header box and the Header File
// menu; profile section "MillExport"), Tables > NC Tools... (33014) and the
// drill table (32869), both the Tool Table dialog.
//
// The shell registers the commands on the document's command target:
//   RegisterMillExportCommands(target, doc);
#pragma once

#include <string>

#include "nc/drillexport.h"

namespace vorplex {

class COrvaneDoc;
class CommandTarget;

constexpr int ID_FILE_EXPORT_MILL_ROUT = 33013;
constexpr int ID_TABLES_NC_TOOLS = 33014;
constexpr int ID_DRILL_TABLE = 32869;

class CMillExport : public DrillExportDialog {
 public:
  static constexpr unsigned IDD = 327;
  explicit CMillExport(ui::CWnd* pParent = nullptr);
  std::string m_strHeader;  // lines ending in CR LF
  bool m_bStepRepeat = false;

  // The format summary of the dialog's fields ("2.3 Trailing Abs Inch").
  std::string BuildFormatText() const;
  // The header of the dialog's format over the document's tool table.
  void BuildRoutHeaderText();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void FormatChanged() override { BuildRoutHeaderText(); }
};

// The commands; each ends without a change after a message or Cancel.
void OnExportMillRout(COrvaneDoc& doc);
// The Tool Table dialog; after OK the document is modified and its views
// updated.
void OnNcTools(COrvaneDoc& doc);
void OnDrillTable(COrvaneDoc& doc);

void RegisterMillExportCommands(CommandTarget& target, COrvaneDoc& doc);

}  // namespace vorplex
