// The wx window of a document view.
#include "app/viewwindow_wx.h"

#include <algorithm>
#include <map>

#include <wx/menu.h>

#include "platform/draw/bitmap.h"
#include "app/wx/wxhost.h"
#include "resources/cursors.h"
#include "resources/menus.h"
#include "view/orvaneview.h"

namespace vorplex {

// A size change redraws the whole window, and wxWANTS_CHARS lets keys such as Tab and Enter arrive
// here instead of being used for dialog navigation.
WxViewWindow::WxViewWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
  SetBackgroundColour(*wxBLACK);
  // The toolkit then leaves the background alone before a paint event, so no black flashes up
  // before OnPaint copies the buffer.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &WxViewWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &WxViewWindow::OnSize, this);
  // The handler is looked up at each event, so the frame may install or change it after
  // construction; with none set the event goes on to the toolkit's own handling.
  auto mouse = [this](wxMouseEvent& e) {
    if (onMouse) onMouse(e);
    else e.Skip();
  };
  const wxEventTypeTag<wxMouseEvent> kinds[] = {wxEVT_MOTION,      wxEVT_LEFT_DOWN, wxEVT_LEFT_UP,
                                               wxEVT_RIGHT_DOWN,  wxEVT_RIGHT_UP,  wxEVT_MIDDLE_DOWN,
                                               wxEVT_MIDDLE_UP,   wxEVT_LEFT_DCLICK, wxEVT_MOUSEWHEEL};
  for (const auto& t : kinds) Bind(t, mouse);
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    if (onKey) onKey(e);
    else e.Skip();
  });
  Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
    if (onChar) onChar(e);
    else e.Skip();
  });
  Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) {
    if (m_pView) m_pView->OnSetCursor();
    e.Skip();
  });
}

// Size events that came before the view was set had no receiver, so the current size is passed on
// here. Null detaches the view.
void WxViewWindow::SetView(COrvaneView* pView) {
  m_pView = pView;
  if (m_pView) {
    const wxSize s = wxWindow::GetClientSize();
    m_pView->OnSize(s.x, s.y);
    m_pView->Invalidate();
  }
}

CSize WxViewWindow::GetClientSize() const {
  const wxSize s = wxWindow::GetClientSize();
  return CSize(s.x, s.y);
}

// Requests made while one is waiting are merged into it. Before the first expose the posted call
// leaves m_bPaintPosted set, so later requests return at once until OnPaint clears the flag and
// posts again.
void WxViewWindow::RequestPaint() {
  if (m_bPaintPosted) return;
  m_bPaintPosted = true;
  CallAfter([this] {
    // Until the window is on the screen its size is not the one it will
    // show (a maximised frame gets its size from the window manager): the
    // first expose paints instead, so that a pending Zoom All fits the
    // window as it is shown.
    if (!m_bExposed) return;
    // Cleared before the drawing, so that a request made during PaintStale posts a further pass
    // instead of being dropped.
    m_bPaintPosted = false;
    if (m_pView) m_pView->PaintStale();
  });
}

// Marks the rectangle for repainting only; OnPaint later takes the pixels from the view's back
// buffer, which is why the buffer passed here is not used.
void WxViewWindow::Present(const CBitmap& /*backBuffer*/, const CRect& rc) {
  RefreshRect(wxRect(rc.left, rc.top, rc.Width(), rc.Height()), false);
}

void WxViewWindow::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);
  // The first expose releases a request that was held back. The flag must be cleared first, as
  // RequestPaint returns at once while it is set.
  if (!m_bExposed) {
    m_bExposed = true;
    if (m_bPaintPosted) {
      m_bPaintPosted = false;
      RequestPaint();
    }
  }
  const CBitmap* back = m_pView ? &m_pView->GetBackBuffer() : nullptr;
  wxRegionIterator it(GetUpdateRegion());
  for (; it; ++it) {
    const wxRect r = it.GetRect();
    if (!back || !back->IsCreated()) {
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(r);
      continue;
    }
    // Copy the region of the buffer; outside it the window is black.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // GetRight and GetBottom are inclusive, so one is added to get exclusive ends. With r.x 790,
    // width 20 and a buffer 800 wide, GetRight is 809 and x1 becomes 800, so ten columns are
    // copied.
    const int x1 = std::min(r.GetRight() + 1, back->Width()), y1 = std::min(r.GetBottom() + 1, back->Height());
    if (x1 <= x0 || y1 <= y0) {
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(r);
      continue;
    }
    // The image is left uninitialised, since the loops below write each of its pixels.
    wxImage img(x1 - x0, y1 - y0, false);
    unsigned char* px = img.GetData();
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = back->Row(y);
      for (int x = x0; x < x1; ++x) {
        // The buffer holds 0x00RRGGBB while wxImage wants the bytes red, green, blue: 0x00FF8000
        // becomes 255, 128, 0.
        const uint32_t p = row[x];
        *px++ = static_cast<unsigned char>((p >> 16) & 0xFF);
        *px++ = static_cast<unsigned char>((p >> 8) & 0xFF);
        *px++ = static_cast<unsigned char>(p & 0xFF);
      }
    }
    dc.DrawBitmap(wxBitmap(img), x0, y0, false);
  }
}

void WxViewWindow::OnSize(wxSizeEvent& event) {
  if (m_pView) {
    const wxSize s = wxWindow::GetClientSize();
    m_pView->OnSize(s.x, s.y);
  }
  event.Skip();
}

CPoint WxViewWindow::GetCursorPos() const {
  const wxPoint p = wxGetMousePosition();
  return CPoint(p.x, p.y);
}

// WarpPointer takes client coordinates, hence the conversion.
void WxViewWindow::SetCursorPos(CPoint screen) {
  const wxPoint c = ScreenToClient(wxPoint(screen.x, screen.y));
  WarpPointer(c.x, c.y);
}

CPoint WxViewWindow::ClientToScreen(CPoint client) const {
  const wxPoint p = wxWindow::ClientToScreen(wxPoint(client.x, client.y));
  return CPoint(p.x, p.y);
}

namespace {

// The cursor of a picture of the resources, made once.
const wxCursor& CursorOf(int nCursor) {
  // References into a std::map survive later insertions, so the returned reference stays valid. An
  // unknown id is stored too, as an arrow, and is not looked up again.
  static std::map<int, wxCursor> made;
  auto it = made.find(nCursor);
  if (it != made.end()) return it->second;
  const res::CursorImage* c = res::FindCursor(nCursor);
  if (!c) return made.emplace(nCursor, wxCursor(wxCURSOR_ARROW)).first->second;
  // The picture is taken as square, its side being the number of rows; a shorter row is filled up
  // with transparent pixels and a longer one is cut.
  const int n = static_cast<int>(c->rows.size());
  wxImage img(n, n);
  // Magenta marks the transparent pixels.
  img.SetMaskColour(255, 0, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const char k = x < static_cast<int>(c->rows[static_cast<size_t>(y)].size()) ? c->rows[static_cast<size_t>(y)][static_cast<size_t>(x)] : ' ';
      if (k == 'X') img.SetRGB(x, y, 0, 0, 0);
      else if (k == '.') img.SetRGB(x, y, 255, 255, 255);
      else img.SetRGB(x, y, 255, 0, 255);
    }
  }
  // The hot spot travels as image options and has to be set before the cursor is made from the
  // image.
  img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, c->hotX);
  img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, c->hotY);
  return made.emplace(nCursor, wxCursor(img)).first->second;
}

}  // namespace

void WxViewWindow::SetCursorShape(int nCursor) {
  // The member starts at -1, so a first call with 0 still sets the arrow.
  if (nCursor == m_nCursorShape) return;
  m_nCursorShape = nCursor;
  SetCursor(nCursor == 0 ? wxCursor(wxCURSOR_ARROW) : CursorOf(nCursor));
}

// Returns the chosen command id, or 0 when the menu is unknown or empty or the user dismisses it.
// Only the first popup of the resource is shown, and items that are neither separators nor have a
// positive id are left out.
int WxViewWindow::TrackPopupMenu(unsigned nMenu, CPoint screen) {
  const res::Menu* menu = res::FindMenu(nMenu);
  if (!menu || menu->popups.empty()) return 0;
  wxMenu popup;
  for (const res::MenuItem& item : menu->popups.front().items) {
    if (item.IsSeparator()) popup.AppendSeparator();
    else if (item.id > 0) popup.Append(WxIdOfCommand(item.id), wx::ToWx(item.text));
  }
  const wxPoint at = ScreenToClient(wxPoint(screen.x, screen.y));
  const int chosen = GetPopupMenuSelectionFromUser(popup, at);
  return chosen == wxID_NONE ? 0 : CommandOfWxId(chosen);
}

// The queued event reaches onMouse through the same binding as a real move, but carries no button
// or key state. The queue takes ownership of it.
void WxViewWindow::PostMouseMove(unsigned /*nFlags*/, CPoint client) {
  auto* e = new wxMouseEvent(wxEVT_MOTION);
  e->SetPosition(wxPoint(client.x, client.y));
  e->SetEventObject(this);
  wxQueueEvent(this, e);
}

}  // namespace vorplex
