// The dialogs of the text tool and the dimensions: CText ("Draw Text..." /
// "Edit Text...", 228) collects a text's message, font and style and keeps
// them in the "Text" section, which the TrueType builder also reads;
// CDimension ("Dimension Settings...", 394) keeps the "Dimension" section
// that the dimension builder reads.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

// TextJustify: the combo items of CText, in index order; the builders take
// the same index.
inline constexpr const char* kTextJustifyNames[9] = {"Top-Left",    "Top-Center",    "Top-Right",
                                                     "Middle-Left", "Middle-Center", "Middle-Right",
                                                     "Bottom-Left", "Bottom-Center", "Bottom-Right"};

// The TrueType face the text tool falls back to.
inline constexpr const char* kDefaultTextFace = "Liberation Sans";

class CText : public ui::CDialog {
 public:
  explicit CText(ui::CWnd* pParent = nullptr);

  std::string m_strHeight = "0.0";  // in the document's units
  int m_bBold = 0;
  std::string m_strMessage;  // at most 30000 characters
  int m_bItalic = 0;
  int m_bMirror = 0;
  std::string m_strQuality;
  std::string m_strRotate;
  std::string m_strXScale;
  int m_nJustify = 0;   // TextJustify
  int m_bFill = 0;
  int m_nFontKind = -1;  // 0 standard (SHX), 1 TrueType
  std::string m_strFont;  // SHX file name with its extension, or a face name
  // Parsed by OK.
  double m_dHeight = 0.0, m_dQuality = 0.0, m_dRotate = 0.0, m_dXScale = 0.0;
  int m_nMode = 0;  // 0 draw, 1 edit; set before DoModal

  // A font name counts as a standard font when its first "." stands after
  // its first character.
  static bool IsStandardFontName(const std::string& strFont);
  // The message as the dialog shows a stored or imported text: a line
  // feed becomes a return and a line feed, a tab five blanks, characters
  // 32 to 127 stay; any other character is dropped (bBlankOthers false) or
  // becomes one blank (true).
  static std::string ShowableText(const std::string& strText, bool bBlankOthers);
  // The message as OK leaves it: trimmed, and every line trimmed and the
  // lines joined again by a return and a line feed, so that each line is
  // built as a line of its own.
  static std::string CleanMessage(const std::string& strMessage);

  void OnSelectFont();
  void OnImportText();
  void OnUseStandard();
  void OnUseTrueType();
  void UpdateFontKindControls();

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

// The ten "Text" values, read before an edit and written back after it so
// that an edit leaves the user's defaults as they were.  The dialog reads
// them with its own defaults of the style and the fill.
struct TextSettingsSnapshot {
  std::string strHeight, strStyle, strRotate, strXScale, strQuality;
  int nBold = 0, nFill = 1, nItalic = 0, nMirror = 0, nJustify = 0;
  static TextSettingsSnapshot Read(const char* pszStyle = kDefaultTextFace, int nFill = 1);
  void Write() const;
};

class CDimension : public ui::CDialog {
 public:
  explicit CDimension(ui::CWnd* pParent = nullptr);

  int m_nAccuracy = -1;  // decimals 0..6
  int m_bBold = 0;
  int m_bFill = 0;
  std::string m_strHeight;
  int m_bItalic = 0;
  int m_bMirror = 0;
  std::string m_strQuality;
  std::string m_strFont;
  int m_bUpside = 0;
  std::string m_strXScale;
  std::string m_strOffset;

  void OnSelectFont();

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

// The SHX font picker of both dialogs: an open dialog in the program
// folder's SHXFONT; the chosen file's name without its folder, or "" on
// Cancel.
std::string PickShxFontFile();
// The TrueType face picker over the glyph provider's faces, starting at
// strCurrent; the chosen face, or "" on Cancel.
std::string PickTrueTypeFace(const std::string& strCurrent);

}  // namespace vorplex
