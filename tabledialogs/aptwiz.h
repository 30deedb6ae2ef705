// The Aperture Wizard: makes and edits aperture wizard templates.  The
// settings of a template, and up to 25 shape rules shown five at a time,
// each a shape and a line format, usually a sample line of the foreign
// list whose parts are marked with the Shape and tag buttons.  Saving
// compiles the rules and writes the template file; a whole template can
// also be taken from a wizard template file (*.AWT) through the File menu.
#pragma once

#include <array>
#include <string>

#include "gerber/aptwizard.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CommandTarget;

// Tools > Aperture List Wizard... of the main frame.
constexpr int kCmdApertureListWizard = 32809;

// The folder the templates are under: the active document's program
// folder, else the profile's PrefGeneral/Path.
std::string WizardProgramFolder();

class CAptWiz : public ui::CDialog {
 public:
  explicit CAptWiz(ui::CWnd* pParent = nullptr);

  static constexpr int kRows = 5;
  static constexpr int kLastFirstRule = kWizardShapeRules - kRows;  // 20

  std::string m_strWizardName;
  std::string m_strExtension;
  std::string m_strMoveTo;
  std::string m_strStopAt;
  int m_nMoveToAdditional = 0;
  int m_nMultiple = 0;
  int m_nUnits = 0;  // 0 inch, 1 mils, 2 millimetres
  std::string m_strScale = "1.0";
  int m_nLineFormat = 0;
  std::array<int, kWizardShapeRules> m_anShape{};
  std::array<std::string, kWizardShapeRules> m_astrLineFormat;
  int m_nFirstRule = 0;
  // The row whose line format last lost the focus (1..5, 0 none) and the
  // selection it had then.
  int m_nRememberedRow = 0;
  int m_nSelStart = 0;
  int m_nSelEnd = 0;

  // Writes the template; 1 on success, 0 (after its message) on failure.
  int SaveTemplate();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void FillTemplateList();
  void OnNameChosen();
  void OnRowKillFocus(int row);
  void OnVScroll();
  // Shape button (tag empty) or a tag button: the remembered selection is
  // quoted or replaced by the tag.
  void OnMark(const std::string& tag);
  void OnClear();
  void OnOpenTemplateFile();
  void ClearRules();
  // Runs a handler unless one is running (a message shown by a handler
  // moves the focus, which reports again).
  template <typename F>
  void Guarded(F&& f);
  bool m_bBusy = false;
};

// Runs the wizard modally, with the active document's views kept from
// painting meanwhile.
void ApertureWizardCommand();
// Binds 32809 on the main frame's target to ApertureWizardCommand.
void RegisterApertureWizardCommand(CommandTarget& frame);

}  // namespace vorplex
