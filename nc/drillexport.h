// The drill export commands of the File menu: Export > Drill Data >
// Advanced... (32810) with its dialog CDrillExport ("Export Drill Data...",
// 1543, the header preview and the Header File menu) and Basic... (33215)
// with CDrillEasy ("Export Drill Data - Basic...", 406); both keep their
// settings in the profile section "DrillExport".
//
// The shell registers the commands on the document's command target:
//   RegisterDrillExportCommands(target, doc);
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;
class CommandTarget;

constexpr int ID_FILE_EXPORT_DRILL_ADVANCED = 32810;
constexpr int ID_FILE_EXPORT_DRILL_BASIC = 33215;

// What both dialogs hold: the chosen layer and the number format with its
// summary; "&Units..." edits the format in the settings dialog.
class DrillExportDialog : public ui::CDialog {
 public:
  int m_nLayer = 0;
  int m_nLead = 2;
  int m_nTrail = 3;
  int m_nUnits = 0;
  int m_nType = 0;
  int m_nZero = 1;
  std::string m_strFormat;
  std::string m_strLayer;

 protected:
  DrillExportDialog(unsigned nIDTemplate, ui::CWnd* pParent, int layerId, int formatId, int unitsId);
  void DoDataExchange(ui::CDataExchange* pDX) override;
  // Centres the dialog, reads the five format keys (then FormatChanged),
  // fills the layer list (an empty entry, then "L%d: %s" per named layer)
  // with the empty entry chosen, builds the summary and attaches the
  // bitmap buttons.
  void InitExportDialog();
  // The checks of OK: a layer chosen and readable; the five format keys
  // written.  False (after the message) when the dialog stays open.
  bool TakeLayer();
  // After the format was read or changed in the settings dialog, or the
  // tool table changed.
  virtual void FormatChanged() {}
  // "Tool &Table...": the tool table dialog; after OK, FormatChanged.
  void OnToolTable();
  // "&Header File" > "&Open...": a header file read into header (codes
  // from 128 a space when bHighToSpace).
  void OpenHeaderFile(std::string& header, bool bHighToSpace);
  // What differs between the drill and the rout dialogs: the profile
  // section, the first entry of the layer list ("" for none; choosing it
  // gives layer 0) and the word of the layer messages.
  const char* m_pszSection = "DrillExport";
  std::string m_strAllLayers;
  const char* m_pszWhat = "Drill";

 private:
  void OnUnits();
  int m_nLayerId, m_nFormatId;
};

class CDrillExport : public DrillExportDialog {
 public:
  static constexpr unsigned IDD = 1543;
  explicit CDrillExport(ui::CWnd* pParent = nullptr);
  std::string m_strHeader;  // lines ending in CR LF
  bool m_bStepRepeat = false;
  bool m_bReport = true;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void FormatChanged() override;

 private:
  // The header of the dialog's format over the document's tool table.
  void BuildHeaderPreview();
};

class CDrillEasy : public DrillExportDialog {
 public:
  static constexpr unsigned IDD = 406;
  explicit CDrillEasy(ui::CWnd* pParent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// The number format of a drill write: the dialog's digits, units and
// zeros, always absolute, with the export scale prepared.
void SetDrillExportFormat(COrvaneDoc& doc, int lead, int trail, int units, int zero);

// Basic export's tool binding: every D-code of the layer's flashes (in
// object order) without a tool gets the first free tool, sized as its
// aperture; a D-code with no free tool stays unbound.
void BindLayerFlashTools(COrvaneDoc& doc, int nLayer);

// The save dialog of an NC export: the file name proposed is the layer's
// name, or the document's, without folder and extension; the chosen path,
// empty when the user cancels.
std::string AskNcOutputFile(const COrvaneDoc& doc, int layer, const char* filter, const char* ext);

// The two commands on a target (the document's, in the shell's route).
void RegisterDrillExportCommands(CommandTarget& target, COrvaneDoc& doc);

}  // namespace vorplex
