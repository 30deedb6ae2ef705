// The wxWidgets host (message boxes, file and folder dialogs, the wait
// cursor and the input queue) and the dialog window it builds from a
// template.
#include "app/wx/wxhost.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/combo.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "platform/strings.h"
#include "platform/textviewer.h"
#include "platform/ui/filefilter.h"

namespace vorplex::wx {

using ui::ControlKind;

wxString ToWx(const std::string& bytes) { return wxString::FromUTF8(Cp1252ToUtf8(bytes)); }

std::string FromWx(const wxString& text) {
  wxScopedCharBuffer utf8 = text.utf8_str();
  return Utf8ToCp1252(std::string(utf8.data(), utf8.length()));
}

namespace {

wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The progress picture: a strip of circuit board.
wxBitmap DrawBoardPicture(const wxSize& size) {
  wxBitmap bitmap(std::max(size.x, 8), std::max(size.y, 8));
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(wxColour(20, 90, 45)));
  dc.Clear();
  int w = bitmap.GetWidth();
  int h = bitmap.GetHeight();
  dc.SetPen(wxPen(wxColour(200, 160, 60), std::max(2, h / 16)));
  for (int i = 1; i <= 3; ++i) {
    int y = h * i / 4;
    dc.DrawLine(w / 10, y, w / 2, y);
    dc.DrawLine(w / 2, y, w / 2 + h / 4, y - h / 8);
    dc.DrawLine(w / 2 + h / 4, y - h / 8, w * 9 / 10, y - h / 8);
  }
  dc.SetBrush(wxBrush(wxColour(220, 180, 80)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int i = 1; i <= 3; ++i) {
    dc.DrawCircle(w / 10, h * i / 4, std::max(3, h / 10));
    dc.DrawRectangle(w * 9 / 10 - h / 10, h * i / 4 - h / 8 - h / 10, h / 5, h / 5);
  }
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// The outline modes of wide polylines: a bent wide polyline (grey) and
// the outline the mode draws around it (copper): mitred corners, round
// corners and ends, or one outline per segment.
// A horizontal dimension over a board edge: two extension lines, the
// dimension line broken by its value.
wxBitmap DrawDimensionPicture(const wxSize& size) {
  wxBitmap bitmap(std::max(size.x, 48), std::max(size.y, 16));
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
  const int left = w / 6, right = w * 5 / 6, line = h * 2 / 5, base = h * 5 / 6;
  dc.SetPen(wxPen(wxColour(0, 160, 255), 2));
  dc.DrawLine(left, base, right, base);
  dc.SetPen(wxPen(wxColour(255, 255, 0), 1));
  dc.DrawLine(left, base - 3, left, line - 4);
  dc.DrawLine(right, base - 3, right, line - 4);
  dc.SetFont(wxFontInfo(std::max(6, h / 4)));
  dc.SetTextForeground(wxColour(255, 255, 0));
  const wxString value = "1.250";
  const wxSize text = dc.GetTextExtent(value);
  const int tx = (w - text.x) / 2;
  dc.DrawLine(left, line, tx - 4, line);
  dc.DrawLine(tx + text.x + 4, line, right, line);
  dc.DrawText(value, tx, line - text.y / 2);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxBitmap DrawOutlineModePicture(const wxSize& size, int mode) {
  wxBitmap bitmap(std::max(size.x, 16), std::max(size.y, 12));
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
  const int t = std::max(4, h / 3);
  const wxPoint a(w / 8, h * 3 / 4), b(w / 2, h / 3), c(w * 7 / 8, h * 3 / 4);
  dc.SetPen(wxPen(wxColour(190, 190, 190), t, wxPENSTYLE_SOLID));
  dc.DrawLine(a, b);
  dc.DrawLine(b, c);
  wxPen outline(wxColour(200, 120, 30), 2);
  if (mode == 0) {
    outline.SetJoin(wxJOIN_MITER);
    outline.SetCap(wxCAP_BUTT);
  } else if (mode == 1) {
    outline.SetJoin(wxJOIN_ROUND);
    outline.SetCap(wxCAP_ROUND);
  }
  dc.SetPen(outline);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  const int d = t / 2;
  if (mode == 2) {
    const wxPoint first[4] = {{a.x, a.y - d}, {b.x, b.y - d}, {b.x, b.y + d}, {a.x, a.y + d}};
    const wxPoint second[4] = {{b.x, b.y - d}, {c.x, c.y - d}, {c.x, c.y + d}, {b.x, b.y + d}};
    dc.DrawPolygon(4, first);
    dc.DrawPolygon(4, second);
  } else {
    const wxPoint ring[6] = {{a.x, a.y - d}, {b.x, b.y - d}, {c.x, c.y - d},
                             {c.x, c.y + d}, {b.x, b.y + d}, {a.x, a.y + d}};
    dc.DrawPolygon(6, ring);
  }
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// The layers-per-page pictures of the print setup: a white page holding
// `panes` layer images (1, 2 side by side, or 4 in quadrants).
wxBitmap DrawPagePicture(const wxSize& size, int panes) {
  wxBitmap bitmap(std::max(size.x, 8), std::max(size.y, 8));
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
  const wxRect page(w / 6, 1, w * 2 / 3, h - 2);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(page);
  const int cols = panes == 1 ? 1 : 2, rows = panes == 4 ? 2 : 1;
  dc.SetBrush(wxBrush(wxColour(20, 90, 45)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int cw = (page.width - 2) / cols, ch = (page.height - 2) / rows;
      dc.DrawRectangle(page.x + 2 + c * cw, page.y + 2 + r * ch, std::max(1, cw - 3), std::max(1, ch - 3));
    }
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

long MessageStyle(unsigned type) {
  long style = 0;
  switch (type & ui::MB_TYPEMASK) {
    case ui::MB_OKCANCEL:
    case ui::MB_RETRYCANCEL:
      style |= wxOK | wxCANCEL;
      if (type & ui::MB_DEFBUTTON2) style |= wxCANCEL_DEFAULT;
      break;
    case ui::MB_YESNO:
      style |= wxYES_NO;
      if (type & ui::MB_DEFBUTTON2) style |= wxNO_DEFAULT;
      break;
    case ui::MB_YESNOCANCEL:
    case ui::MB_ABORTRETRYIGNORE:
      style |= wxYES_NO | wxCANCEL;
      if (type & ui::MB_DEFBUTTON2) style |= wxNO_DEFAULT;
      break;
    default:
      style |= wxOK;
  }
  switch (type & ui::MB_ICONMASK) {
    case ui::MB_ICONSTOP:
      style |= wxICON_ERROR;
      break;
    case ui::MB_ICONQUESTION:
      style |= wxICON_QUESTION;
      break;
    case ui::MB_ICONEXCLAMATION:
      style |= wxICON_WARNING;
      break;
    case ui::MB_ICONINFORMATION:
      style |= wxICON_INFORMATION;
      break;
    default:
      break;
  }
  return style;
}

int MessageAnswer(unsigned type, int answer) {
  unsigned buttons = type & ui::MB_TYPEMASK;
  switch (answer) {
    case wxID_OK:
      return buttons == ui::MB_RETRYCANCEL ? ui::IDRETRY : ui::IDOK;
    case wxID_YES:
      return buttons == ui::MB_ABORTRETRYIGNORE ? ui::IDABORT : ui::IDYES;
    case wxID_NO:
      return buttons == ui::MB_ABORTRETRYIGNORE ? ui::IDRETRY : ui::IDNO;
    case wxID_CANCEL:
      if (buttons == ui::MB_ABORTRETRYIGNORE) return ui::IDIGNORE;
      return buttons == ui::MB_OK ? ui::IDOK : ui::IDCANCEL;
    default:
      return ui::IDCANCEL;
  }
}

// Open dialogs match names regardless of case; save dialogs keep the
// patterns as given, because the toolkit appends the chosen pattern's
// extension to a name typed without one.
wxString WxWildcard(const std::string& filter, bool open) {
  wxString out;
  for (const ui::FileFilterEntry& entry : ui::ParseFileFilter(filter)) {
    std::string patterns;
    for (const std::string& p : entry.patterns) {
      if (!patterns.empty()) patterns += ';';
      patterns += open ? ui::CaseFreePattern(p) : p;
    }
    if (!out.empty()) out += "|";
    out += ToWx(entry.description) + "|" + ToWx(patterns);
  }
  return out;
}

// The read-only check box of the file dialogs that ask for one.
class ReadOnlyHook : public wxFileDialogCustomizeHook {
 public:
  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    box_ = customizer.AddCheckBox("Open as &read-only");
  }
  void TransferDataFromCustomControls() override { checked = box_ && box_->GetValue(); }
  bool checked = false;

 private:
  wxFileDialogCheckBox* box_ = nullptr;
};

}  // namespace

wxBitmap ResourceBitmap(int id, const wxSize& size) {
  switch (id) {
    case 302:
      return wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_BUTTON, size);
    case 303:
      return wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_BUTTON, size);
    case 482:
    case 472:  // beside the kinds of drawing of the import wizard
      return DrawBoardPicture(size);
    case 357:  // the outline modes of wide polylines
    case 358:
    case 359:
      return DrawOutlineModePicture(size, id - 357);
    case 393:  // at the top of the Dimension Settings
      return DrawDimensionPicture(size);
    case 194:  // the Array dialog's panel preview
      return wxArtProvider::GetBitmap(wxART_FIND, wxART_BUTTON, size);
    case 304:  // Printer Setup...
      return wxArtProvider::GetBitmap(wxART_PRINT, wxART_BUTTON, size);
    case 330:  // one, two or four layers per printed page
    case 331:
    case 332:
      return DrawPagePicture(size, id == 330 ? 1 : id == 331 ? 2 : 4);
    case 181:  // the three signs across the undefined-aperture notice
    case 182:
    case 183:
      return wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX, size);
    default:
      return wxBitmap();
  }
}

// ---- the host ---------------------------------------------------------------

WxHost::WxHost() { wxEvtHandler::AddFilter(this); }

WxHost::~WxHost() {
  wxEvtHandler::RemoveFilter(this);
  while (busy_ > 0) EndWaitCursor();
}

int WxHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  wxMessageDialog box(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ToWx(text), ToWx(caption), MessageStyle(type));
  switch (type & ui::MB_TYPEMASK) {
    case ui::MB_RETRYCANCEL:
      box.SetOKCancelLabels("&Retry", "Cancel");
      break;
    case ui::MB_ABORTRETRYIGNORE:
      box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
      break;
    default:
      break;
  }
  return MessageAnswer(type, box.ShowModal());
}

ui::FileDialogResult WxHost::FileDialog(const ui::FileDialogRequest& request) {
  long style = request.open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE;
  if (request.open && request.multiSelect) style |= wxFD_MULTIPLE;
  if (!request.open && request.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
  std::string folder = request.initialFolder;
  std::string name = request.fileName;
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) {
    if (folder.empty()) folder = name.substr(0, slash);
    name = name.substr(slash + 1);
  }
  wxString title = request.title.empty() ? wxString(request.open ? "Open" : "Save As") : ToWx(request.title);
  ReadOnlyHook readOnly;  // outlives the dialog that refers to it
  wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, title, ToWx(folder), ToWx(name),
                      WxWildcard(request.filter, request.open), style);
  if (request.showReadOnly) dialog.SetCustomizeHook(readOnly);
  ui::FileDialogResult result;
  if (dialog.ShowModal() != wxID_OK) return result;
  result.ok = true;
  result.readOnlyChecked = request.showReadOnly && readOnly.checked;
  result.filterIndex = dialog.GetFilterIndex() + 1;
  if (style & wxFD_MULTIPLE) {
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& p : paths) result.paths.push_back(FromWx(p));
  } else {
    std::string path = FromWx(dialog.GetPath());
    if (!request.open) path = ui::ApplyDefaultExtension(path, request.defaultExt);
    result.paths.push_back(path);
  }
  return result;
}

bool WxHost::PickFolder(const std::string& title, std::string& folder) {
  wxDirDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ToWx(title), ToWx(folder));
  if (dialog.ShowModal() != wxID_OK) return false;
  folder = FromWx(dialog.GetPath());
  return true;
}

namespace {

// The modal dialog that asks, so that a picker over it comes back on top;
// the main window when none is open.
wxWindow* AskingWindow() {
  wxWindow* parent = nullptr;
  for (wxWindow* w : wxTopLevelWindows) {
    auto* d = dynamic_cast<wxDialog*>(w);
    if (d && d->IsModal() && d->IsShown()) parent = d;
  }
  if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
  return parent;
}

}  // namespace

bool WxHost::PickFont(const ui::FontPickRequest& request, std::string& face) {
  wxArrayString choices;
  int selection = 0;
  for (size_t i = 0; i < request.faces.size(); ++i) {
    choices.Add(ToWx(request.faces[i]));
    if (EqualsNoCase(request.faces[i], request.face)) selection = static_cast<int>(i);
  }
  wxSingleChoiceDialog dialog(AskingWindow(), ToWx("Font:"), ToWx(request.title), choices);
  if (!choices.IsEmpty()) dialog.SetSelection(selection);
  if (dialog.ShowModal() != wxID_OK) return false;
  const int chosen = dialog.GetSelection();
  if (chosen < 0 || static_cast<size_t>(chosen) >= request.faces.size()) return false;
  face = request.faces[static_cast<size_t>(chosen)];
  return true;
}

bool WxHost::PickColor(const ui::ColorPickRequest& request, unsigned& color) {
  wxColourData data;
  data.SetChooseFull(request.full);
  data.SetColour(ToColour(request.color));
  wxColourDialog dialog(AskingWindow(), &data);
  if (!request.title.empty()) dialog.SetTitle(ToWx(request.title));
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxColour chosen = dialog.GetColourData().GetColour();
  color = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
  return true;
}

bool WxHost::ShowTextFile(const std::string& path) { return vorplex::ShowTextFile(path); }

wxImage ToWxImage(const CBitmap& bitmap) {
  wxImage img(std::max(bitmap.Width(), 1), std::max(bitmap.Height(), 1), true);
  unsigned char* px = img.GetData();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      *px++ = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
      *px++ = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
      *px++ = static_cast<unsigned char>(row[x] & 0xFF);
    }
  }
  return img;
}

bool WxHost::SetClipboardImage(const CBitmap& image) {
  if (image.Width() < 1 || image.Height() < 1) return false;
  // Other programs ask for the picture as PNG.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxClipboardLocker locker;
  if (!locker) return false;
  return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(ToWxImage(image))));
}

void WxHost::BeginWaitCursor() {
  ++busy_;
  wxBeginBusyCursor();
}

void WxHost::EndWaitCursor() {
  if (busy_ <= 0) return;
  --busy_;
  wxEndBusyCursor();
}

void WxHost::RestoreWaitCursor() {
  if (busy_ > 0) wxSetCursor(*wxHOURGLASS_CURSOR);
}

int WxHost::FilterEvent(wxEvent& event) {
  if (!polling_) return Event_Skip;
  wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN) {
    ui::InputEvent taken;
    taken.kind = ui::InputEvent::kKeyDown;
    taken.key = static_cast<wxKeyEvent&>(event).GetKeyCode();
    input_.push_back(taken);
    return Event_Processed;  // the key is taken out of the queue
  }
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
    ui::InputEvent seen;
    seen.kind = ui::InputEvent::kMouse;
    input_.push_back(seen);
  }
  return Event_Skip;
}

bool WxHost::TakeInputEvent(ui::InputEvent& event) {
  if (input_.empty() && wxTheApp) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding()) {
      polling_ = true;
      loop->YieldFor(wxEVT_CATEGORY_USER_INPUT);
      polling_ = false;
    }
  }
  if (input_.empty()) return false;
  event = input_.front();
  input_.pop_front();
  return true;
}

bool WxHost::TakeKeyPress(int* key) {
  ui::InputEvent event;
  // Clicks seen while polling were dispatched as usual; only keys are held.
  while (TakeInputEvent(event)) {
    if (event.kind == ui::InputEvent::kKeyDown) {
      if (key) *key = event.key;
      return true;
    }
  }
  return false;
}

void WxHost::PumpEvents() {
  if (wxTheApp) wxTheApp->Yield(true);
}

std::unique_ptr<ui::DialogWindow> WxHost::CreateDialogWindow(ui::CDialog& dialog, const ui::DialogTemplate& tmpl,
                                                             bool modal) {
  if (!wxTheApp) return nullptr;
  wxWindow* parent = NativeWindow(dialog.GetParent());
  return std::make_unique<WxDialogWindow>(dialog, tmpl, modal, parent);
}

wxWindow* WxHost::NativeWindow(ui::CWnd* window) {
  if (!window) return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  auto* dialog = dynamic_cast<ui::CDialog*>(window);
  auto* wxWindowOfDialog = dialog ? dynamic_cast<WxDialogWindow*>(dialog->Window()) : nullptr;
  return wxWindowOfDialog ? wxWindowOfDialog->Native() : nullptr;
}

bool WxHost::IsWindowEnabled(ui::CWnd* window) {
  wxWindow* native = NativeWindow(window);
  return native && native->IsEnabled();
}

void WxHost::EnableWindow(ui::CWnd* window, bool enable) {
  if (wxWindow* native = NativeWindow(window)) native->Enable(enable);
}

// ---- the dialog window ------------------------------------------------------

class WxDialog : public wxDialog {
 public:
  WxDialog(WxDialogWindow* owner, wxWindow* parent, const wxString& title, long style)
      : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style), owner_(owner) {
    Bind(wxEVT_PAINT, &WxDialog::OnPaintEvent, this);
    Bind(wxEVT_LEFT_DOWN, &WxDialog::OnLeftDown, this);
    Bind(wxEVT_CHAR_HOOK, &WxDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &WxDialog::OnCloseEvent, this);
  }
  // The program's dialog is gone: events from now on are dropped.
  void Detach() { owner_ = nullptr; }
  WxDialogWindow* Owner() const { return owner_; }

  // The control id of an event's window.
  int EventId(const wxCommandEvent& e) const {
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    const int id = owner_ && w ? owner_->IdOf(w) : 0;
    return id != 0 ? id : e.GetId();
  }
  void Command(int id, ui::ControlEvent event) {
    if (owner_ && owner_->updating_ == 0) owner_->dialog_.HandleControlEvent(id, event);
  }
  void Scroll(int id, ui::ScrollCode code) {
    if (owner_ && owner_->updating_ == 0) owner_->dialog_.HandleScroll(id, code);
  }
  void GridCommand(int id, ui::ControlEvent event, int row, int col, int dropRow) {
    if (!owner_ || owner_->updating_ != 0) return;
    ui::CDialog::GridEventInfo info;
    info.row = row;
    info.col = col;
    info.dropRow = dropRow;
    owner_->dialog_.HandleGridEvent(id, event, info);
  }

 private:
  class Painter : public ui::DialogPainter {
   public:
    explicit Painter(wxDC& dc) : dc_(dc) {}
    void FillRect(const CRect& r, COLORREF color) override {
      dc_.SetBrush(wxBrush(ToColour(color)));
      dc_.SetPen(*wxTRANSPARENT_PEN);
      dc_.DrawRectangle(r.left, r.top, r.Width(), r.Height());
    }

   private:
    wxDC& dc_;
  };

  void OnPaintEvent(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!owner_) return;
    Painter painter(dc);
    owner_->dialog_.HandlePaint(painter);
  }
  void OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (!owner_) return;
    unsigned flags = 1;
    if (event.ShiftDown()) flags |= 4;
    if (event.ControlDown()) flags |= 8;
    owner_->dialog_.HandleLButtonDown(flags, CPoint(event.GetX(), event.GetY()));
  }
  void OnCharHook(wxKeyEvent& event) {
    if (!owner_) {
      event.Skip();
      return;
    }
    int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
      owner_->dialog_.HandleCommand(ui::IDCANCEL);
      return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      wxWindow* focus = wxWindow::FindFocus();
      auto* text = dynamic_cast<wxTextCtrl*>(focus);
      bool multiline = text && text->IsMultiLine();
      // Enter in a grid cell being edited ends the edit there.
      bool cellEdit = false;
      for (wxWindow* w = focus; w && w != this && !cellEdit; w = w->GetParent()) {
        auto* grid = dynamic_cast<wxGrid*>(w);
        cellEdit = grid && grid->IsCellEditControlEnabled();
      }
      if (!multiline && !cellEdit && !dynamic_cast<wxButton*>(focus)) {
        owner_->dialog_.HandleEnter();
        return;
      }
    }
    event.Skip();
  }
  void OnCloseEvent(wxCloseEvent& event) {
    if (owner_ && event.CanVeto()) {
      // The dialog decides: its Cancel ends it (or, for some, does nothing).
      owner_->dialog_.HandleCommand(ui::IDCANCEL);
      event.Veto();
      return;
    }
    event.Skip();
  }

  WxDialogWindow* owner_;
};

WxDialogWindow::WxDialogWindow(ui::CDialog& dialog, const ui::DialogTemplate& tmpl, bool modal, wxWindow* parent)
    : dialog_(dialog), tmpl_(tmpl), modal_(modal) {
  long style = 0;
  if (tmpl.style & ui::kCaption) style |= wxCAPTION;
  if (tmpl.style & ui::kSysMenu) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  if (!(tmpl.style & ui::kCaption)) style |= wxBORDER_RAISED;
  native_ = new WxDialog(this, parent, ToWx(tmpl.caption), style);
  Build();
}

WxDialogWindow::~WxDialogWindow() {
  if (!native_) return;
  native_->Detach();
  native_->Hide();
  native_->Destroy();
  native_ = nullptr;
}

wxDialog* WxDialogWindow::Native() const { return native_; }

void WxDialogWindow::Build() {
  wxFont font(wxFontInfo(tmpl_.pointSize > 0 ? tmpl_.pointSize : 8).Family(wxFONTFAMILY_SWISS));
  native_->SetFont(font);
  // Base units of the dialog font: the average width of the letters and
  // the character height.
  wxSize extent = native_->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX_ = std::max(1, (extent.x / 26 + 1) / 2);
  baseY_ = std::max(1, native_->GetCharHeight());
  CRect client = MapDialogRect(CRect(0, 0, tmpl_.cx, tmpl_.cy));
  const int menuHeight = BuildMenuButtons();
  // With the menu's buttons as the only children the dialog would stretch
  // the first one over its client area: the size is set after the controls.
  if (menuHeight == 0) native_->SetClientSize(client.Width(), client.Height());

  const ui::DialogItem* previous = nullptr;
  for (const ui::DialogItem& item : tmpl_.items) {
    CRect r = MapDialogRect(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
    r.OffsetRect(0, menuHeight);
    wxPoint pos(r.left, r.top);
    wxSize size(r.Width(), r.Height());
    // The toolkit takes ids below 32767 only; a control beyond (a
    // framework command such as 57606 on a button) gets a free id and is
    // known by its window.
    wxWindowID wid = item.id == -1 || item.id >= 32767 ? wxID_ANY : item.id;
    wxWindow* w = nullptr;
    wxString text = ToWx(item.text);
    switch (item.kind) {
      case ControlKind::kStatic: {
        long s = wxST_NO_AUTORESIZE;
        if (item.style & ui::kAlignCenter) s |= wxALIGN_CENTRE_HORIZONTAL;
        else if (item.style & ui::kAlignRight) s |= wxALIGN_RIGHT;
        else s |= wxALIGN_LEFT;
        w = new wxStaticText(native_, wid, text, pos, size, s);
        break;
      }
      case ControlKind::kFrame:
        break;  // a rectangle the dialog paints itself
      case ControlKind::kPicture:
        w = new wxStaticBitmap(native_, wid, ResourceBitmap(item.bitmap, size), pos, size);
        break;
      case ControlKind::kEdit: {
        long s = 0;
        if (item.style & ui::kMultiline) s |= wxTE_MULTILINE;
        if (item.style & ui::kReadOnly) s |= wxTE_READONLY;
        if (item.style & ui::kPassword) s |= wxTE_PASSWORD;
        if (!(item.style & ui::kBorder)) s |= wxBORDER_NONE;
        auto* edit = new wxTextCtrl(native_, wid, text, pos, size, s);
        if (item.style & ui::kNumber) edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        if (item.id != -1) {
          int id = item.id;
          edit->Bind(wxEVT_TEXT, [dlg = native_, id](wxCommandEvent&) { dlg->Command(id, ui::ControlEvent::kEditChange); });
          BindFocusEvents(edit, id);
        }
        w = edit;
        break;
      }
      case ControlKind::kPushButton: {
        auto* button = new wxButton(native_, wid, text, pos, size);
        if (item.style & ui::kDefault) button->SetDefault();
        if (item.bitmap) button->SetBitmap(ResourceBitmap(item.bitmap, wxSize(16, 16)));
        w = button;
        break;
      }
      case ControlKind::kCheckBox:
        // Check boxes and radio buttons take the toolkit's height: it will
        // not draw them smaller.
        w = new wxCheckBox(native_, wid, text, pos, wxSize(size.x, -1),
                           (item.style & ui::kTriState) ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : 0);
        break;
      case ControlKind::kRadioButton: {
        bool starts = (item.style & ui::kGroup) || !previous || previous->kind != ControlKind::kRadioButton;
        w = new wxRadioButton(native_, wid, text, pos, wxSize(size.x, -1), starts ? wxRB_GROUP : 0);
        break;
      }
      case ControlKind::kGroupBox:
        w = new wxStaticBox(native_, wid, text, pos, size);
        break;
      case ControlKind::kListBox:
        w = new wxListBox(native_, wid, pos, size, 0, nullptr,
                          ((item.style & ui::kMultiSel) ? wxLB_EXTENDED : wxLB_SINGLE) |
                              ((item.style & ui::kSort) ? wxLB_SORT : 0) |
                              ((item.style & ui::kVScroll) ? wxLB_ALWAYS_SB : 0));
        break;
      case ControlKind::kComboBox: {
        long s = (item.style & ui::kDropDownList) ? wxCB_READONLY : wxCB_DROPDOWN;
        if (item.style & ui::kSort) s |= wxCB_SORT;
        // The template's height includes the dropped list.
        auto* combo = new wxComboBox(native_, wid, wxEmptyString, pos, wxSize(size.x, -1), 0, nullptr, s);
        if (item.id != -1 && !(item.style & ui::kDropDownList)) {
          int id = item.id;
          combo->Bind(wxEVT_TEXT, [dlg = native_, id](wxCommandEvent&) { dlg->Command(id, ui::ControlEvent::kEditChange); });
        }
        if (item.id != -1) {
          int id = item.id;
          combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [dlg = native_, id](wxCommandEvent& e) {
            e.Skip();
            dlg->Command(id, ui::ControlEvent::kDropDown);
          });
          BindFocusEvents(combo, item.id);
        }
        w = combo;
        break;
      }
      case ControlKind::kProgress:
        w = new wxGauge(native_, wid, 100, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
        break;
      case ControlKind::kScrollBar: {
        auto* bar = new wxScrollBar(native_, wid, pos, size, (item.style & ui::kVertical) ? wxSB_VERTICAL : wxSB_HORIZONTAL);
        if (item.id != -1) {
          int id = item.id;
          const std::pair<wxEventTypeTag<wxScrollEvent>, ui::ScrollCode> requests[] = {
              {wxEVT_SCROLL_TOP, ui::ScrollCode::kThumb},          {wxEVT_SCROLL_BOTTOM, ui::ScrollCode::kThumb},
              {wxEVT_SCROLL_LINEUP, ui::ScrollCode::kLineUp},      {wxEVT_SCROLL_LINEDOWN, ui::ScrollCode::kLineDown},
              {wxEVT_SCROLL_PAGEUP, ui::ScrollCode::kPageUp},      {wxEVT_SCROLL_PAGEDOWN, ui::ScrollCode::kPageDown},
              {wxEVT_SCROLL_THUMBTRACK, ui::ScrollCode::kThumb},   {wxEVT_SCROLL_THUMBRELEASE, ui::ScrollCode::kThumb}};
          for (const auto& [type, code] : requests)
            bar->Bind(type, [dlg = native_, id, code = code](wxScrollEvent&) { dlg->Scroll(id, code); });
        }
        w = bar;
        break;
      }
      case ControlKind::kGrid:
        w = BuildGrid(item, pos, size);
        break;
    }
    if (w && (item.style & ui::kDisabled)) w->Disable();
    if (w && (item.style & ui::kHidden)) w->Hide();
    if (item.id != -1) {
      Entry entry{item.kind, item.style, w, r, true, true, 0, 100, 0, {}, 0, 0, {}};
      entry.enabled = !(item.style & ui::kDisabled);
      entry.visible = !(item.style & ui::kHidden);
      if (w) r = CRect(w->GetPosition().x, w->GetPosition().y, w->GetPosition().x + w->GetSize().x,
                       w->GetPosition().y + w->GetSize().y);
      entry.rect = r;
      controls_[item.id] = entry;
    }
    previous = &item;
  }

  if (menuHeight != 0) native_->SetClientSize(client.Width(), client.Height() + menuHeight);

  // The handlers hold the toolkit dialog, which outlives this window until
  // the toolkit deletes it and drops every event once detached.
  native_->Bind(wxEVT_BUTTON, [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kClicked); });
  native_->Bind(wxEVT_CHECKBOX,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kClicked); });
  native_->Bind(wxEVT_RADIOBUTTON,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kClicked); });
  native_->Bind(wxEVT_LISTBOX,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kSelChange); });
  native_->Bind(wxEVT_LISTBOX_DCLICK,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kDoubleClicked); });
  native_->Bind(wxEVT_COMBOBOX,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kSelChange); });
}

// The control that had the focus reports kKillFocus, the one that gets it
// kSetFocus; the toolkit's own handling goes on.
void WxDialogWindow::BindFocusEvents(wxWindow* window, int id) {
  window->Bind(wxEVT_KILL_FOCUS, [this, dlg = native_, id](wxFocusEvent& e) {
    e.Skip();
    // The selection the edit had is kept for the dialog to read later.
    if (dlg->Owner() == this) {
      Entry* entry = Find(id);
      if (auto* edit = entry ? dynamic_cast<wxTextCtrl*>(entry->window) : nullptr)
        edit->GetSelection(&entry->selStart, &entry->selEnd);
    }
    dlg->Command(id, ui::ControlEvent::kKillFocus);
  });
  window->Bind(wxEVT_SET_FOCUS, [dlg = native_, id](wxFocusEvent& e) {
    e.Skip();
    dlg->Command(id, ui::ControlEvent::kSetFocus);
  });
}

// A grid: no row labels; the columns come from SetGridColumns.  Left clicks
// on cells are reported before the grid handles them; right clicks on a
// column header are reported instead of the grid's own handling.  With
// kRowDrag whole rows are selected, and a row dragged onto another place
// of the grid is reported when the button is let go there.
wxWindow* WxDialogWindow::BuildGrid(const ui::DialogItem& item, const wxPoint& pos, const wxSize& size) {
  auto* grid = new wxGrid(native_, item.id == -1 ? wxID_ANY : item.id, pos, size, wxWANTS_CHARS | wxBORDER_SUNKEN);
  bool rows = (item.style & ui::kRowDrag) != 0;
  grid->CreateGrid(0, 0, rows ? wxGrid::wxGridSelectRows : wxGrid::wxGridSelectCells);
  grid->SetRowLabelSize(0);
  grid->DisableDragRowSize();
  if (rows) {
    grid->EnableEditing(false);
    grid->SetCellHighlightPenWidth(0);
  }
  if (item.id == -1) return grid;
  const int id = item.id;
  // Leaving an edited cell: the dialog may refuse the value or rewrite it.
  grid->Bind(wxEVT_GRID_CELL_CHANGING, [dlg = native_, id](wxGridEvent& e) {
    if (WxDialogWindow* owner = dlg->Owner()) owner->ValidateGridEdit(id, e);
  });
  grid->Bind(wxEVT_GRID_CELL_CHANGED, [dlg = native_, id, grid](wxGridEvent& e) {
    e.Skip();
    WxDialogWindow* owner = dlg->Owner();
    if (!owner || owner->rewrite_.id != id || owner->rewrite_.row != e.GetRow() || owner->rewrite_.col != e.GetCol())
      return;
    std::string text = owner->rewrite_.text;
    owner->rewrite_ = Rewrite{};
    ++owner->updating_;
    grid->SetCellValue(e.GetRow(), e.GetCol(), ToWx(text));
    --owner->updating_;
  });
  // The tooltips of the column under the pointer, over the cells and over
  // the header.
  auto tipOf = [dlg = native_, id](int col, bool header) {
    WxDialogWindow* owner = dlg->Owner();
    const Entry* e = owner ? owner->Find(id) : nullptr;
    if (!e || col < 0 || col >= static_cast<int>(e->tips.size())) return wxString();
    return ToWx(header ? e->tips[static_cast<size_t>(col)].first : e->tips[static_cast<size_t>(col)].second);
  };
  auto showTip = [](wxWindow* w, const wxString& tip) {
    if (w->GetToolTipText() == tip) return;
    if (tip.empty()) w->UnsetToolTip();
    else w->SetToolTip(tip);
  };
  grid->GetGridWindow()->Bind(wxEVT_MOTION, [grid, tipOf, showTip](wxMouseEvent& e) {
    e.Skip();
    wxPoint u = grid->CalcUnscrolledPosition(e.GetPosition());
    int row = grid->YToRow(u.y);
    int col = grid->XToCol(u.x);
    showTip(grid->GetGridWindow(), row < 0 ? wxString() : tipOf(col, false));
  });
  grid->GetGridColLabelWindow()->Bind(wxEVT_MOTION, [grid, tipOf, showTip](wxMouseEvent& e) {
    e.Skip();
    int col = grid->XToCol(grid->CalcUnscrolledPosition(wxPoint(e.GetX(), 0)).x);
    showTip(grid->GetGridColLabelWindow(), tipOf(col, true));
  });
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [dlg = native_, id](wxGridEvent& e) {
    e.Skip();
    dlg->GridCommand(id, ui::ControlEvent::kCellClicked, e.GetRow(), e.GetCol(), -1);
  });
  grid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, [dlg = native_, id](wxGridEvent& e) {
    if (e.GetRow() != -1 || e.GetCol() < 0) {
      e.Skip();
      return;
    }
    dlg->GridCommand(id, ui::ControlEvent::kHeaderRightClicked, -1, e.GetCol(), -1);
  });
  // Delete on a row's header cell (column 0) clears it: reported, the
  // dialog decides what becomes of the row.
  grid->Bind(wxEVT_KEY_DOWN, [dlg = native_, id, grid](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if ((key != WXK_DELETE && key != WXK_BACK) || grid->GetGridCursorCol() != 0 || grid->GetGridCursorRow() < 0 ||
        grid->IsCellEditControlEnabled()) {
      e.Skip();
      return;
    }
    const int row = grid->GetGridCursorRow();
    dlg->CallAfter([dlg, id, row] { dlg->GridCommand(id, ui::ControlEvent::kRowHeaderCleared, row, 0, -1); });
  });
  if (!rows) return grid;
  struct DragState {
    int row = -1;
    bool moved = false;
    wxPoint start;
  };
  auto drag = std::make_shared<DragState>();
  wxWindow* cells = grid->GetGridWindow();
  auto rowAt = [grid](const wxPoint& p) {
    wxPoint u = grid->CalcUnscrolledPosition(p);
    return grid->YToRow(u.y);
  };
  cells->Bind(wxEVT_LEFT_DOWN, [drag, rowAt](wxMouseEvent& e) {
    e.Skip();
    drag->row = rowAt(e.GetPosition());
    drag->moved = false;
    drag->start = e.GetPosition();
  });
  cells->Bind(wxEVT_MOTION, [drag, cells](wxMouseEvent& e) {
    e.Skip();
    if (drag->row < 0 || !e.LeftIsDown()) return;
    wxPoint d = e.GetPosition() - drag->start;
    if (!drag->moved && std::abs(d.x) + std::abs(d.y) > 4) {
      drag->moved = true;
      cells->SetCursor(wxCursor(wxCURSOR_HAND));
    }
  });
  cells->Bind(wxEVT_LEFT_UP, [dlg = native_, id, drag, rowAt, cells](wxMouseEvent& e) {
    e.Skip();
    int from = drag->row;
    bool moved = drag->moved;
    drag->row = -1;
    drag->moved = false;
    cells->SetCursor(wxNullCursor);
    if (from < 0 || !moved) return;
    wxSize client = cells->GetClientSize();
    wxPoint p = e.GetPosition();
    if (p.x < 0 || p.y < 0 || p.x >= client.x || p.y >= client.y) return;  // let go outside the grid
    int to = rowAt(p);
    if (to == from) return;
    // Reported after the grid has finished with the button.
    dlg->CallAfter([dlg, id, from, to] { dlg->GridCommand(id, ui::ControlEvent::kRowDropped, from, to, to); });
  });
  return grid;
}

WxDialogWindow::Entry* WxDialogWindow::Find(int id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

const WxDialogWindow::Entry* WxDialogWindow::Find(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

wxWindow* WxDialogWindow::Control(int id) const {
  const Entry* e = Find(id);
  return e ? e->window : nullptr;
}

int WxDialogWindow::IdOf(wxWindow* window) const {
  for (wxWindow* w = window; w && w != native_; w = w->GetParent()) {
    for (const auto& [id, entry] : controls_) {
      if (entry.window == w) return id;
    }
  }
  return 0;
}

bool WxDialogWindow::HasControl(int id) const { return Find(id) != nullptr; }

std::string WxDialogWindow::GetText(int id) const {
  const Entry* e = Find(id);
  if (!e || !e->window) return std::string();
  if (auto* text = dynamic_cast<wxTextCtrl*>(e->window)) return FromWx(text->GetValue());
  if (auto* combo = dynamic_cast<wxComboBox*>(e->window)) return FromWx(combo->GetValue());
  if (auto* list = dynamic_cast<wxListBox*>(e->window)) {
    int sel = list->GetSelection();
    return sel == wxNOT_FOUND ? std::string() : FromWx(list->GetString(sel));
  }
  return FromWx(e->window->GetLabel());
}

void WxDialogWindow::SetText(int id, const std::string& text) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  ++updating_;
  wxString value = ToWx(text);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(e->window)) {
    edit->ChangeValue(value);
  } else if (auto* combo = dynamic_cast<wxComboBox*>(e->window)) {
    if (e->style & ui::kDropDownList) {
      int found = wxNOT_FOUND;
      for (unsigned i = 0; i < combo->GetCount(); ++i) {
        if (EqualsNoCase(FromWx(combo->GetString(i)), text)) {
          found = static_cast<int>(i);
          break;
        }
      }
      combo->SetSelection(found);
    } else {
      combo->ChangeValue(value);
    }
  } else if (auto* label = dynamic_cast<wxStaticText*>(e->window)) {
    if (label->GetLabel() != value) label->SetLabel(value);
  } else {
    e->window->SetLabel(value);
  }
  --updating_;
}

int WxDialogWindow::GetCheck(int id) const {
  const Entry* e = Find(id);
  if (!e || !e->window) return 0;
  if (auto* check = dynamic_cast<wxCheckBox*>(e->window)) {
    switch (check->Get3StateValue()) {
      case wxCHK_CHECKED:
        return 1;
      case wxCHK_UNDETERMINED:
        return 2;
      default:
        return 0;
    }
  }
  if (auto* radio = dynamic_cast<wxRadioButton*>(e->window)) return radio->GetValue() ? 1 : 0;
  return 0;
}

void WxDialogWindow::SetCheck(int id, int state) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  ++updating_;
  if (auto* check = dynamic_cast<wxCheckBox*>(e->window)) {
    if (state == 2 && check->Is3State()) check->Set3StateValue(wxCHK_UNDETERMINED);
    else check->SetValue(state != 0);
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(e->window)) {
    if (state) radio->SetValue(true);  // a group always keeps one button on
  }
  --updating_;
}

void WxDialogWindow::ResetContent(int id) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  ++updating_;
  if (auto* items = dynamic_cast<wxItemContainer*>(e->window)) items->Clear();
  --updating_;
}

int WxDialogWindow::AddString(int id, const std::string& text) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return -1;
  ++updating_;
  int at = items->Append(ToWx(text));
  --updating_;
  return at;
}

int WxDialogWindow::InsertString(int id, int index, const std::string& text) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return -1;
  int count = static_cast<int>(items->GetCount());
  if (index < 0) index = count;
  if (index > count) return -1;
  ++updating_;
  int at = items->Insert(ToWx(text), static_cast<unsigned>(index));
  --updating_;
  return at;
}

int WxDialogWindow::DeleteString(int id, int index) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items || index < 0 || index >= static_cast<int>(items->GetCount())) return -1;
  ++updating_;
  items->Delete(static_cast<unsigned>(index));
  --updating_;
  return static_cast<int>(items->GetCount());
}

int WxDialogWindow::GetCount(int id) const {
  const Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  return items ? static_cast<int>(items->GetCount()) : 0;
}

std::string WxDialogWindow::GetItemText(int id, int index) const {
  const Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items || index < 0 || index >= static_cast<int>(items->GetCount())) return std::string();
  return FromWx(items->GetString(static_cast<unsigned>(index)));
}

int WxDialogWindow::GetCurSel(int id) const {
  const Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return -1;
  int sel = items->GetSelection();
  return sel == wxNOT_FOUND ? -1 : sel;
}

void WxDialogWindow::SetCurSel(int id, int index) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return;
  if (index < -1 || index >= static_cast<int>(items->GetCount())) index = -1;
  ++updating_;
  items->SetSelection(index < 0 ? wxNOT_FOUND : index);
  --updating_;
}

std::vector<int> WxDialogWindow::GetSelItems(int id) const {
  const Entry* e = Find(id);
  auto* list = e && e->window ? dynamic_cast<wxListBox*>(e->window) : nullptr;
  std::vector<int> out;
  if (!list || !(e->style & ui::kMultiSel)) return out;
  wxArrayInt selected;
  list->GetSelections(selected);
  for (int i : selected) out.push_back(i);
  std::sort(out.begin(), out.end());
  return out;
}

void WxDialogWindow::SetItemSelected(int id, int index, bool selected) {
  Entry* e = Find(id);
  auto* list = e && e->window ? dynamic_cast<wxListBox*>(e->window) : nullptr;
  if (!list || !(e->style & ui::kMultiSel)) return;
  ++updating_;
  const int count = static_cast<int>(list->GetCount());
  for (int i = 0; i < count; ++i)
    if (index == -1 || i == index) list->SetSelection(i, selected);
  --updating_;
}

void WxDialogWindow::SetRange(int id, int low, int high) {
  Entry* e = Find(id);
  if (!e) return;
  e->low = std::min(low, high);
  e->high = std::max(low, high);
  e->pos = std::clamp(e->pos, e->low, e->high);
  int span = std::max(1, e->high - e->low);
  if (auto* gauge = dynamic_cast<wxGauge*>(e->window)) {
    gauge->SetRange(span);
    gauge->SetValue(e->pos - e->low);
  } else if (auto* bar = dynamic_cast<wxScrollBar*>(e->window)) {
    bar->SetScrollbar(e->pos - e->low, 1, span + 1, 1);
  }
}

void WxDialogWindow::SetPos(int id, int pos) {
  Entry* e = Find(id);
  if (!e) return;
  e->pos = std::clamp(pos, e->low, e->high);
  if (auto* gauge = dynamic_cast<wxGauge*>(e->window)) gauge->SetValue(e->pos - e->low);
  else if (auto* bar = dynamic_cast<wxScrollBar*>(e->window)) bar->SetThumbPosition(e->pos - e->low);
}

int WxDialogWindow::GetPos(int id) const {
  const Entry* e = Find(id);
  if (!e) return 0;
  if (auto* gauge = dynamic_cast<wxGauge*>(e->window)) return gauge->GetValue() + e->low;
  if (auto* bar = dynamic_cast<wxScrollBar*>(e->window)) return bar->GetThumbPosition() + e->low;
  return e->pos;
}

void WxDialogWindow::SetBitmap(int id, int bitmap) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  if (auto* button = dynamic_cast<wxButton*>(e->window)) button->SetBitmap(ResourceBitmap(bitmap, wxSize(16, 16)));
  else if (auto* picture = dynamic_cast<wxStaticBitmap*>(e->window))
    picture->SetBitmap(ResourceBitmap(bitmap, picture->GetSize()));
}

// ---- grids ------------------------------------------------------------------

namespace {

wxGrid* GridOf(wxWindow* window) { return dynamic_cast<wxGrid*>(window); }

bool CellInside(const wxGrid* grid, int row, int col) {
  return grid && row >= 0 && col >= 0 && row < grid->GetNumberRows() && col < grid->GetNumberCols();
}

// A header text too wide for its column, broken into lines at its blanks.
wxString WrapHeader(wxGrid* grid, const wxString& text, int width) {
  wxFont font = grid->GetLabelFont();
  auto fits = [&](const wxString& line) {
    int w = 0, h = 0;
    grid->GetTextExtent(line, &w, &h, nullptr, nullptr, &font);
    return w + 4 <= width;
  };
  if (fits(text) || text.Find(' ') == wxNOT_FOUND) return text;
  wxString out, line;
  for (const wxString& word : wxSplit(text, ' ', '\0')) {
    wxString longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && !fits(longer)) {
      out += line + "\n";
      line = word;
    } else {
      line = longer;
    }
  }
  return out + line;
}

}  // namespace

void WxDialogWindow::SetGridColumns(int id, const std::vector<ui::GridColumn>& columns, int headerHeight) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid) return;
  ++updating_;
  e->columns = columns;
  if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
  grid->AppendCols(static_cast<int>(columns.size()));
  if (headerHeight > 0) grid->SetColLabelSize(headerHeight);
  for (size_t i = 0; i < columns.size(); ++i) {
    const ui::GridColumn& c = columns[i];
    int col = static_cast<int>(i);
    grid->SetColLabelValue(col, WrapHeader(grid, ToWx(c.header), c.width));
    grid->SetColSize(col, c.width);
    auto* attr = new wxGridCellAttr;
    if (c.centered) attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    switch (c.kind) {
      case ui::GridCellKind::kText:
        break;
      case ui::GridCellKind::kReadOnly:
        attr->SetReadOnly();
        break;
      case ui::GridCellKind::kChoice: {
        wxArrayString choices;
        for (const std::string& choice : c.choices) choices.Add(ToWx(choice));
        attr->SetEditor(new wxGridCellChoiceEditor(choices));
        break;
      }
      case ui::GridCellKind::kCheck:
        attr->SetEditor(new wxGridCellBoolEditor);
        attr->SetRenderer(new wxGridCellBoolRenderer);
        break;
    }
    grid->SetColAttr(col, attr);
  }
  wxGridCellBoolEditor::UseStringValues("1", "0");
  --updating_;
}

int WxDialogWindow::GetGridRowCount(int id) const {
  const Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  return grid ? grid->GetNumberRows() : 0;
}

void WxDialogWindow::SetGridRowCount(int id, int rows) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid || rows < 0) return;
  ++updating_;
  if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
  int old = grid->GetNumberRows();
  if (rows < old) grid->DeleteRows(rows, old - rows);
  if (rows > old) {
    grid->AppendRows(rows - old);
    for (int r = old; r < rows; ++r) {
      for (size_t c = 0; c < e->columns.size() && static_cast<int>(c) < grid->GetNumberCols(); ++c)
        grid->SetCellValue(r, static_cast<int>(c), ToWx(e->columns[c].defaultValue));
    }
  }
  --updating_;
}

std::string WxDialogWindow::GetCellText(int id, int row, int col) const {
  const Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return std::string();
  // A cell being edited holds its typed value in the editor (not while
  // that value is being validated: the dialog reads the stored cells).
  if (validating_ == 0 && grid->IsCellEditControlEnabled()) grid->SaveEditControlValue();
  return FromWx(grid->GetCellValue(row, col));
}

void WxDialogWindow::SetCellText(int id, int row, int col, const std::string& text) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return;
  ++updating_;
  grid->SetCellValue(row, col, ToWx(text));
  --updating_;
}

void WxDialogWindow::SetCellColors(int id, int row, int col, COLORREF back, COLORREF text) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return;
  grid->SetCellBackgroundColour(row, col, ToColour(back));
  grid->SetCellTextColour(row, col, ToColour(text));
  grid->RefreshBlock(row, col, row, col);
}

namespace {

// A check cell with a caption: the box at the left, the caption beside it.
class CaptionCheckRenderer : public wxGridCellRenderer {
 public:
  explicit CaptionCheckRenderer(const wxString& caption) : caption_(caption) {}
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(&grid);
    const wxRect boxRect(rect.x + 2, rect.y + (rect.height - box.y) / 2, box.x, box.y);
    const bool on = grid.GetCellValue(row, col) == "1";
    wxRendererNative::Get().DrawCheckBox(&grid, dc, boxRect, on ? static_cast<int>(wxCONTROL_CHECKED) : 0);
    wxRect text = rect;
    text.x += box.x + 6;
    text.width = std::max(0, text.width - box.x - 6);
    dc.SetFont(attr.GetFont());
    dc.SetTextForeground(isSelected ? grid.GetSelectionForeground() : attr.GetTextColour());
    grid.DrawTextRectangle(dc, caption_, text, wxALIGN_LEFT, wxALIGN_CENTRE);
  }
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int, int) override {
    dc.SetFont(attr.GetFont());
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(&grid);
    const wxSize text = dc.GetTextExtent(caption_);
    return wxSize(box.x + 8 + text.x, std::max(box.y, text.y) + 2);
  }
  wxGridCellRenderer* Clone() const override { return new CaptionCheckRenderer(caption_); }

 private:
  wxString caption_;
};

}  // namespace

void WxDialogWindow::SetCellCaption(int id, int row, int col, const std::string& caption) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return;
  grid->SetCellRenderer(row, col, new CaptionCheckRenderer(ToWx(caption)));
  grid->RefreshBlock(row, col, row, col);
}

int WxDialogWindow::GetGridSelection(int id) const {
  const Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid) return -1;
  wxArrayInt rows = grid->GetSelectedRows();
  return rows.empty() ? -1 : rows[0];
}

void WxDialogWindow::SetGridSelection(int id, int row) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid) return;
  ++updating_;
  grid->ClearSelection();
  if (row >= 0 && row < grid->GetNumberRows()) {
    grid->SelectRow(row);
    grid->MakeCellVisible(row, 0);
  }
  --updating_;
}

void WxDialogWindow::SetGridColumnTips(int id, int col, const std::string& headerTip, const std::string& cellTip) {
  Entry* e = Find(id);
  if (!e || !GridOf(e->window) || col < 0 || col >= static_cast<int>(e->columns.size())) return;
  e->tips.resize(e->columns.size());
  e->tips[static_cast<size_t>(col)] = {headerTip, cellTip};
}

namespace {

std::vector<wxString> SplitTabs(const std::string& text) {
  std::vector<wxString> out;
  size_t start = 0;
  while (true) {
    size_t tab = text.find('\t', start);
    out.push_back(ToWx(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The dropped list of a keyed choice cell: one row per entry, its
// tab-separated columns under the title's.
class KeyedChoicePopup : public wxListView, public wxComboPopup {
 public:
  KeyedChoicePopup(std::string title, std::vector<std::string> entries)
      : title_(std::move(title)), entries_(std::move(entries)) {}

  bool Create(wxWindow* parent) override {
    long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE;
    if (title_.empty()) style |= wxLC_NO_HEADER;
    if (!wxListView::Create(parent, wxID_ANY, wxPoint(0, 0), wxDefaultSize, style)) return false;
    std::vector<wxString> titles = SplitTabs(title_);
    size_t columns = titles.size();
    for (const std::string& entry : entries_) columns = std::max(columns, SplitTabs(entry).size());
    for (size_t c = 0; c < columns; ++c)
      InsertColumn(static_cast<long>(c), c < titles.size() ? titles[c] : wxString());
    for (size_t r = 0; r < entries_.size(); ++r) {
      std::vector<wxString> fields = SplitTabs(entries_[r]);
      long row = InsertItem(static_cast<long>(r), fields[0]);
      for (size_t c = 1; c < fields.size(); ++c) SetItem(row, static_cast<long>(c), fields[c]);
    }
    for (size_t c = 0; c < columns; ++c) SetColumnWidth(static_cast<int>(c), wxLIST_AUTOSIZE_USEHEADER);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
      int flags = 0;
      long item = HitTest(e.GetPosition(), flags);
      if (item >= 0 && item < static_cast<long>(entries_.size())) {
        value_ = ToWx(ui::GridChoiceKey(entries_[static_cast<size_t>(item)]));
        Dismiss();
      }
    });
    return true;
  }
  wxWindow* GetControl() override { return this; }
  void SetStringValue(const wxString& s) override {
    value_ = s;
    for (size_t r = 0; r < entries_.size(); ++r) {
      if (ToWx(ui::GridChoiceKey(entries_[r])) == s) {
        Select(static_cast<long>(r));
        EnsureVisible(static_cast<long>(r));
        return;
      }
    }
  }
  wxString GetStringValue() const override { return value_; }
  wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override {
    int width = 0;
    for (int c = 0; c < GetColumnCount(); ++c) width += GetColumnWidth(c);
    // Room for every entry and the title line, up to what the screen allows.
    wxRect row;
    int rowHeight = GetItemCount() > 0 && GetItemRect(0, row) ? row.height : GetCharHeight() + 4;
    int height = rowHeight * (GetItemCount() + (title_.empty() ? 0 : 1)) + 8;
    if (prefHeight > 0) height = std::min(height, std::max(prefHeight, rowHeight * 3));
    return wxSize(std::max(minWidth, width + 24), std::min(maxHeight, height));
  }

 private:
  std::string title_;
  std::vector<std::string> entries_;
  wxString value_;
};

// A choice cell whose list shows the entries' columns and whose cell keeps
// the key of the entry chosen.
class KeyedChoiceEditor : public wxGridCellEditor {
 public:
  KeyedChoiceEditor(std::string title, std::vector<std::string> entries)
      : title_(std::move(title)), entries_(std::move(entries)) {}

  void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override {
    auto* combo = new wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
    combo->SetPopupControl(new KeyedChoicePopup(title_, entries_));
    m_control = combo;
    wxGridCellEditor::Create(parent, id, evtHandler);
  }
  void BeginEdit(int row, int col, wxGrid* grid) override {
    value_ = grid->GetTable()->GetValue(row, col);
    Combo()->SetValue(value_);
    Combo()->SetFocus();
  }
  bool EndEdit(int, int, const wxGrid*, const wxString& oldval, wxString* newval) override {
    wxString value = Combo()->GetValue();
    if (value == oldval) return false;
    value_ = value;
    if (newval) *newval = value;
    return true;
  }
  void ApplyEdit(int row, int col, wxGrid* grid) override { grid->GetTable()->SetValue(row, col, value_); }
  void Reset() override { Combo()->SetValue(value_); }
  wxGridCellEditor* Clone() const override { return new KeyedChoiceEditor(title_, entries_); }
  wxString GetValue() const override { return Combo()->GetValue(); }

 private:
  wxComboCtrl* Combo() const { return static_cast<wxComboCtrl*>(m_control); }
  std::string title_;
  std::vector<std::string> entries_;
  wxString value_;
};

}  // namespace

void WxDialogWindow::SetGridChoices(int id, int col, const std::string& title, const std::vector<std::string>& entries) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid || col < 0 || col >= static_cast<int>(e->columns.size()) || col >= grid->GetNumberCols()) return;
  ++updating_;
  if (grid->IsCellEditControlEnabled() && grid->GetGridCursorCol() == col) grid->HideCellEditControl();
  e->columns[static_cast<size_t>(col)].choices = entries;
  auto* columnAttr = new wxGridCellAttr;
  if (e->columns[static_cast<size_t>(col)].centered) columnAttr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  columnAttr->SetEditor(new KeyedChoiceEditor(title, entries));
  grid->SetColAttr(col, columnAttr);
  --updating_;
}

bool WxDialogWindow::CommitGridEdit(int id) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid || !grid->IsCellEditControlEnabled()) return true;
  editRefused_ = false;
  grid->DisableCellEditControl();
  return !editRefused_;
}

void WxDialogWindow::ValidateGridEdit(int id, wxGridEvent& event) {
  if (updating_ != 0) return;
  const int row = event.GetRow(), col = event.GetCol();
  std::string typed = FromWx(event.GetString());
  std::string text = typed;
  ++validating_;
  bool accepted = dialog_.ValidateGridCell(id, row, col, text);
  --validating_;
  if (!accepted) {
    editRefused_ = true;
    event.Veto();
    ReopenGridEdit(id, row, col, typed);
    return;
  }
  editRefused_ = false;
  if (text != typed) rewrite_ = Rewrite{id, row, col, text};
}

// A refused value: the cell goes back into edit with the text typed, once
// the grid has finished closing the editor.
void WxDialogWindow::ReopenGridEdit(int id, int row, int col, const std::string& text) {
  native_->CallAfter([dlg = native_, id, row, col, text] {
    WxDialogWindow* owner = dlg->Owner();
    Entry* e = owner ? owner->Find(id) : nullptr;
    wxGrid* grid = e ? GridOf(e->window) : nullptr;
    if (!CellInside(grid, row, col) || grid->IsCellEditControlEnabled()) return;
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    if (!editor) return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl())) edit->SetValue(ToWx(text));
    else if (auto* combo = dynamic_cast<wxComboCtrl*>(editor->GetControl())) combo->SetValue(ToWx(text));
    editor->DecRef();
  });
}

void WxDialogWindow::Enable(int id, bool enable) {
  Entry* e = Find(id);
  if (!e) return;
  e->enabled = enable;
  if (e->window) e->window->Enable(enable);
}

bool WxDialogWindow::IsEnabled(int id) const {
  const Entry* e = Find(id);
  if (!e) return false;
  return e->window ? e->window->IsEnabled() : e->enabled;
}

void WxDialogWindow::Show(int id, bool show) {
  Entry* e = Find(id);
  if (!e) return;
  e->visible = show;
  if (e->window) e->window->Show(show);
  else native_->Refresh();
}

bool WxDialogWindow::IsVisible(int id) const {
  const Entry* e = Find(id);
  if (!e) return false;
  return e->window ? e->window->IsShown() : e->visible;
}

void WxDialogWindow::SetFocus(int id) {
  Entry* e = Find(id);
  if (e && e->window && e->window->IsEnabled() && e->window->IsShown()) e->window->SetFocus();
}

int WxDialogWindow::GetFocus() const { return IdOf(wxWindow::FindFocus()); }

void WxDialogWindow::SetSel(int id, int start, int end) {
  Entry* e = Find(id);
  auto* edit = e ? dynamic_cast<wxTextCtrl*>(e->window) : nullptr;
  if (!edit) return;
  if (start == 0 && end < 0) edit->SelectAll();
  else edit->SetSelection(start, end < 0 ? edit->GetLastPosition() : end);
}

void WxDialogWindow::GetSel(int id, int& start, int& end) const {
  start = end = 0;
  const Entry* e = Find(id);
  auto* edit = e ? dynamic_cast<wxTextCtrl*>(e->window) : nullptr;
  if (!edit) return;
  long from = e->selStart, to = e->selEnd;
  if (wxWindow::FindFocus() == edit) edit->GetSelection(&from, &to);
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}

namespace {
// Dialog menu items keep ids below the toolkit's limit: command ids
// (32767 and up) are shifted as the frame's menus shift them.
int DialogMenuWxId(int id) { return id >= 0x7fff ? WxIdOfCommand(id) : id; }
}  // namespace

int WxDialogWindow::BuildMenuButtons() {
  if (tmpl_.menus.empty()) return 0;
  int x = 0, height = 0;
  for (const ui::DialogMenu& menu : tmpl_.menus) {
    auto* button = new wxButton(native_, wxID_ANY, ToWx(menu.title), wxPoint(x, 0), wxDefaultSize, wxBU_EXACTFIT);
    // Room for the text and the button's frame.
    wxSize best = button->GetBestSize();
    best.x = std::max(best.x, native_->GetTextExtent(ToWx(menu.title)).x + 2 * baseX_ + 8);
    button->SetSize(best);
    button->Bind(wxEVT_BUTTON, [dlg = native_, button, &menu](wxCommandEvent&) {
      wxMenu popup;
      for (const ui::DialogMenuItem& item : menu.items) {
        popup.Append(DialogMenuWxId(item.id), ToWx(item.text));
        if (item.disabled) popup.Enable(DialogMenuWxId(item.id), false);
      }
      dlg->PopupMenu(&popup, button->GetPosition() + wxPoint(0, button->GetSize().y));
    });
    x += button->GetSize().x;
    height = std::max(height, button->GetSize().y);
  }
  // Menu items come back as commands of their ids.
  native_->Bind(wxEVT_MENU, [dlg = native_, this](wxCommandEvent& e) {
    int id = e.GetId();
    for (const ui::DialogMenu& m : tmpl_.menus)
      for (const ui::DialogMenuItem& item : m.items)
        if (DialogMenuWxId(item.id) == id) id = item.id;
    dlg->Command(id, ui::ControlEvent::kClicked);
  });
  return height + 2;
}

CRect WxDialogWindow::GetControlRect(int id) const {
  const Entry* e = Find(id);
  if (!e) return CRect();
  if (!e->window) return e->rect;
  wxRect r = e->window->GetRect();
  return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect WxDialogWindow::MapDialogRect(const CRect& dialogUnits) const {
  return ui::DialogUnitsToPixels(dialogUnits, baseX_, baseY_);
}

void WxDialogWindow::SetCaption(const std::string& text) { native_->SetTitle(ToWx(text)); }

std::string WxDialogWindow::GetCaption() const { return FromWx(native_->GetTitle()); }

void WxDialogWindow::CenterOnOwner() { native_->CentreOnParent(); }

void WxDialogWindow::Invalidate() { native_->Refresh(); }

int WxDialogWindow::RunModal() {
  int result = native_->ShowModal();
  return result;
}

void WxDialogWindow::EndModal(int result) {
  if (native_ && native_->IsModal()) native_->EndModal(result);
}

void WxDialogWindow::ShowModeless() {
  if (native_->GetParent()) native_->CentreOnParent();
  native_->Show();
  native_->Update();
}

void WxDialogWindow::ShowModelessInactive() {
  if (native_->IsShown()) return;
  if (native_->GetParent()) native_->CentreOnParent();
  native_->ShowWithoutActivating();
  native_->Update();
}

void WxDialogWindow::HideModeless() { native_->Hide(); }

}  // namespace vorplex::wx
