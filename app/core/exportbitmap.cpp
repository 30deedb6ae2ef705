/*
 * Produces pictures of the view outside its window. The export joins the rectangles of the listed
 * objects, asks for resolution and colours and then for a file, draws the objects into a bitmap in
 * memory and writes it. The dialog shows the resulting pixel size as the resolution changes and
 * lets only a valid one through. The clipboard copy needs no dialog and takes its pixels from the
 * view's back buffer.
 */
#include "app/core/exportbitmap.h"

#include <algorithm>
#include <cstdlib>

#include "document/beam.h"
#include "document/orvanedoc.h"
#include "platform/draw/cairodc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "resources/gerberio.h"
#include "resources/resource.h"
#include "view/bitmapfile.h"
#include "view/functionregistry.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

constexpr const char* kSection = "ExportBitmap";
const char* const kDpiChoices[] = {"25", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};

}  // namespace

CExportBitmap::CExportBitmap(ui::CWnd* pParent) : CDialog(res::IDD_EXPORTBITMAP, pParent) {
  OnControl(res::IDC_EXPBMP_DPI, ui::ControlEvent::kKillFocus, [this] { ShowSize(); });
}

void CExportBitmap::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_EXPBMP_DPI, m_strDpi);
  ui::DDX_CBIndex(pDX, res::IDC_EXPBMP_COLOR, m_nColor);
}

void CExportBitmap::ShowSize() {
  // Sizes are in mils, a thousandth of an inch, so 2500 mils at 300 dpi shows 750. The wide type
  // keeps the product from overflowing an int before the division. Text that is not a number
  // counts as 0.
  const long long dpi = std::atoi(GetDlgItemText(res::IDC_EXPBMP_DPI).c_str());
  SetDlgItemText(res::IDC_EXPBMP_SIZEX, StrFormat("X: %d", static_cast<int>(m_nWidth * dpi / 1000)));
  SetDlgItemText(res::IDC_EXPBMP_SIZEY, StrFormat("Y: %d", static_cast<int>(m_nHeight * dpi / 1000)));
}

bool CExportBitmap::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_EXPBMP_DPI);
    for (const char* dpi : kDpiChoices) w->AddString(res::IDC_EXPBMP_DPI, dpi);
    w->ResetContent(res::IDC_EXPBMP_COLOR);
    w->AddString(res::IDC_EXPBMP_COLOR, "Monochrome");
    w->AddString(res::IDC_EXPBMP_COLOR, "Color");
  }
  // The lists and members are filled before the base class call. ShowSize comes after it, because
  // it reads the resolution from the control and not from m_strDpi.
  m_nColor = GetProfileInt(kSection, "Color", 1);
  m_strDpi = GetProfileString(kSection, "DPI", "100");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  CDialog::OnInitDialog();
  ShowSize();
  return true;
}

void CExportBitmap::OnOK() {
  if (!UpdateData(true)) return;
  const int dpi = std::atoi(m_strDpi.c_str());
  // A refused value leaves the dialog open, with m_nDpi and the stored preferences unchanged. Both
  // limits, 10 and 1000, are accepted.
  if (dpi < 10 || dpi > 1000) {
    ui::AfxMessageBox(
        "Invalid DPI (Dots per Inch)\n\nDPI (Dots per Inch) must be between the range of 10 - 1000.", ui::MB_OK);
    return;
  }
  m_nDpi = dpi;
  WriteProfileInt(kSection, "Color", m_nColor);
  WriteProfileString(kSection, "DPI", m_strDpi);
  EndDialog(ui::IDOK);
}

void RegisterExportBitmapWork(FunctionRegistry& registry) {
  constexpr int kExportBitmapCode = 59;
  FunctionWork work;
  work.worker = [](COrvaneView& view, BeamList& list) { ExportViewBitmap(view, list); };
  registry.Register(kExportBitmapCode, std::move(work));
}

bool ExportViewBitmap(COrvaneView& view, const BeamList& list) {
  COrvaneDoc* doc = view.GetDocument();
  if (!doc || list.IsEmpty()) return false;
  bool written = false;
  {
    // This block ends the wait cursor before the final redraw of the objects.
    ui::WaitCursor wait;
    CRect u;
    bool first = true;
    for (const COrvaneBeam* p : list) {
      // Works on a copy, so the object keeps its own rectangle. It is normalised because a
      // rectangle with swapped edges would spoil the union.
      CRect r = p->m_rect;
      r.NormalizeRect();
      // The first rectangle is taken as it is; joining it with the initial empty one is avoided.
      u = first ? r : UnionRect(u, r);
      first = false;
    }
    CExportBitmap dlg;
    dlg.m_nWidth = u.Width();
    dlg.m_nHeight = u.Height();
    ui::FileDialogResult picked;
    // Cancel here leaves picked not ok, so nothing is written but the redraw at the end still
    // happens.
    if (dlg.DoModal() == ui::IDOK) {
      ui::FileDialogRequest req;
      req.open = false;
      req.defaultExt = "bmp";
      req.fileName = doc->SplitFileName(doc->GetTitle(), 0);
      req.filter = "Bitmap File(*.bmp)|*.bmp||";
      req.overwritePrompt = true;
      picked = ui::Host().FileDialog(req);
    }
    if (picked.ok && !picked.paths.empty()) {
      // The dialogs may have changed the cursor, and the slow part starts here.
      ui::Host().RestoreWaitCursor();
      const std::string& path = picked.paths[0];
      const CRect r = ExportBitmapRect(u, dlg.m_nDpi);
      std::string error;
      CBitmap bmp;
      // The size is checked before the memory for it is requested.
      if (!CheckExportBitmapSize(r.Width(), r.Height(), &error)) {
        ui::AfxMessageBox("Cannot export the bitmap: " + error + ".", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      } else if (!bmp.Create(r.Width(), r.Height(), RGB(255, 255, 255))) {
        ui::AfxMessageBox(StrFormat("Not enough memory for a bitmap of %d x %d pixels.", r.Width(), r.Height()),
                          ui::MB_OK | ui::MB_ICONEXCLAMATION);
      } else {
        {
          // The context lives in its own block, so drawing is over before the bitmap's pixels are
          // read for the file.
          CCairoDC dc(&bmp);
          ApplyExportMapping(&dc, u, dlg.m_nDpi);
          view.DrawObjectsToDC(&dc, list, dlg.m_nColor);
        }
        written = WriteExportBitmap(path, bmp, &error);
        if (!written) ui::AfxMessageBox("Cannot write " + path + "\n\n" + error, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      }
    }
  }
  // Runs after success, Cancel and failure alike; only the early return for an empty list or a
  // missing document passes it by.
  view.RedrawObjectList(list, kRedrawNormal);
  return written;
}

bool CopyViewToClipboard(COrvaneView& view) {
  ui::WaitCursor wait;
  const CBitmap& back = view.GetBackBuffer();
  const CRect client = view.GetClientRect();
  CBitmap image;
  // Also stops when the window has no area, as there is nothing to copy.
  if (client.IsRectEmpty() || !image.Create(client.Width(), client.Height(), RGB(255, 255, 255))) return false;
  // The back buffer and the window can differ in size. Only the shared part is copied, and the
  // rest of the image stays white.
  const int w = std::min(client.Width(), back.Width()), h = std::min(client.Height(), back.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Row(y)[x] = back.Row(y)[x];
  return ui::Host().SetClipboardImage(image);
}

}  // namespace vorplex
