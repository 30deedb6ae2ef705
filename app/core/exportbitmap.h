// The view's pictures outside the window: the bitmap export of a list of
// objects ("Export Bitmap...": dots per inch and colour scheme, then the
// file) and the copy of the window's image to the clipboard.
#pragma once

#include <string>

#include "document/beamlist.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneView;

class CExportBitmap : public ui::CDialog {
 public:
  explicit CExportBitmap(ui::CWnd* pParent = nullptr);

  // Set by the caller: the exported region in mils.
  int m_nWidth = 0;
  int m_nHeight = 0;
  // After OK: the dots per inch and the colour scheme (0 monochrome, 1 colour).
  int m_nDpi = 100;
  int m_nColor = 1;
  std::string m_strDpi = "100";

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowSize();
};

// The worker of File > Export > Bitmap: the union of the objects'
// rectangles drawn on white at the chosen dots per inch into a 24-bit BMP
// file; the objects are redrawn in their layer colours at the end.  False
// when nothing was written (Cancel, a refused size, a failed write, each
// with its message where there is one).
bool ExportViewBitmap(COrvaneView& view, const BeamList& list);
// Makes ExportViewBitmap the worker of File > Export > Bitmap (code 59),
// run by Execute Function on the selection.
class FunctionRegistry;
void RegisterExportBitmapWork(FunctionRegistry& registry);

inline constexpr int kCopyToClipboardCommand = 57634;  // File > Copy to Clipboard (Ctrl+C)
// The window's image on white, as the back buffer holds it, onto the
// clipboard.  False when there is no clipboard or no window.
bool CopyViewToClipboard(COrvaneView& view);

}  // namespace vorplex
