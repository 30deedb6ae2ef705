// The view's window on the screen: a black child window that shows the
// view's back buffer.  Its paint handler only copies the buffer; stale
// parts are painted by the view from a posted event, so a paint never
// waits for the drawing.  Size changes go to the view; mouse, wheel and
// key events go to the handlers the frame installs; the set-cursor event
// asks the view for the cursor of its state.
#pragma once

#include <wx/wx.h>

#include <functional>

#include "view/viewwindow.h"

namespace vorplex {

class COrvaneView;

class WxViewWindow : public wxWindow, public ViewWindow {
 public:
  explicit WxViewWindow(wxWindow* parent);
  // The view shown; set once after the view is made with this window.
  void SetView(COrvaneView* pView);

  // ViewWindow.
  CSize GetClientSize() const override;
  void RequestPaint() override;
  void Present(const CBitmap& backBuffer, const CRect& rc) override;
  CPoint GetCursorPos() const override;
  void SetCursorPos(CPoint screen) override;
  CPoint ClientToScreen(CPoint client) const override;
  void SetCursorShape(int nCursor) override;
  void SetCapture() override { CaptureMouse(); }
  void ReleaseCapture() override {
    if (HasCapture()) ReleaseMouse();
  }
  bool HasCapture() const override { return wxWindow::HasCapture(); }
  void SetFocus() override { wxWindow::SetFocus(); }
  bool HasFocus() const override { return wxWindow::HasFocus(); }
  void PostMouseMove(unsigned nFlags, CPoint client) override;
  int TrackPopupMenu(unsigned nMenu, CPoint screen) override;

  // What the frame does with the input (keys go through its command route).
  std::function<void(wxMouseEvent&)> onMouse;
  std::function<void(wxKeyEvent&)> onKey;
  std::function<void(wxKeyEvent&)> onChar;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  COrvaneView* m_pView = nullptr;
  bool m_bPaintPosted = false;
  bool m_bExposed = false;  // painted by the toolkit at least once
  int m_nCursorShape = -1;   // the id last set
};

}  // namespace vorplex
