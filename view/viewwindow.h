// The window a view paints into, as the view sees it: its client size, the
// requests to repaint and to show changed parts of the back buffer, the
// mouse cursor, capture and focus, and a mouse move posted to itself.  The
// application's child window implements it over the toolkit; tests use the
// recording HeadlessViewWindow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace vorplex {

class CBitmap;

class ViewWindow {
 public:
  virtual ~ViewWindow() = default;
  // Client area in pixels.
  virtual CSize GetClientSize() const = 0;
  // Asks for the view's PaintStale to run soon (a posted event): part of
  // the back buffer is stale.
  virtual void RequestPaint() = 0;
  // The rectangle of the back buffer (client pixels) changed: show it.
  virtual void Present(const CBitmap& backBuffer, const CRect& rc) = 0;
  // Mouse cursor position in screen coordinates, and the client origin on
  // the screen.
  virtual CPoint GetCursorPos() const = 0;
  virtual void SetCursorPos(CPoint screen) = 0;
  virtual CPoint ClientToScreen(CPoint client) const = 0;
  // Cursor image by resource id (0 the arrow).
  virtual void SetCursorShape(int nCursor) = 0;
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual bool HasCapture() const = 0;
  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  // Queues a mouse move to the view (the toolkit delivers it later).
  virtual void PostMouseMove(unsigned nFlags, CPoint client) = 0;
  // Shows the first pop-up of a context menu (resources/menus.h) at a
  // screen point until the user chooses: the command chosen, 0 none.
  virtual int TrackPopupMenu(unsigned nMenu, CPoint screen) = 0;
};

// A window without a screen: keeps the state the view sets and records
// every request in order.
class HeadlessViewWindow : public ViewWindow {
 public:
  explicit HeadlessViewWindow(CSize size = CSize(1000, 700)) : m_size(size) {}

  CSize GetClientSize() const override { return m_size; }
  void RequestPaint() override { ++m_nPaintRequests; }
  void Present(const CBitmap& backBuffer, const CRect& rc) override;
  CPoint GetCursorPos() const override { return m_ptCursor; }
  void SetCursorPos(CPoint screen) override;
  CPoint ClientToScreen(CPoint client) const override {
    return CPoint(client.x + m_ptClientOrigin.x, client.y + m_ptClientOrigin.y);
  }
  void SetCursorShape(int nCursor) override { m_nCursorShape = nCursor; }
  void SetCapture() override { m_bCapture = true; }
  void ReleaseCapture() override { m_bCapture = false; }
  bool HasCapture() const override { return m_bCapture; }
  void SetFocus() override { m_bFocus = true; }
  bool HasFocus() const override { return m_bFocus; }
  void PostMouseMove(unsigned nFlags, CPoint client) override;
  // Records the menu and answers the next scripted choice (0 when none).
  int TrackPopupMenu(unsigned nMenu, CPoint screen) override;

  struct PostedMove {
    unsigned flags;
    CPoint point;
  };

  CSize m_size;
  CPoint m_ptClientOrigin{100, 50};
  CPoint m_ptCursor;
  int m_nCursorShape = 0;
  bool m_bCapture = false;
  bool m_bFocus = false;
  int m_nPaintRequests = 0;
  std::vector<CRect> m_presented;       // rectangles shown, in order
  std::vector<CPoint> m_cursorMoves;    // SetCursorPos calls (screen)
  std::vector<PostedMove> m_postedMoves;
  struct ShownMenu {
    unsigned menu;
    CPoint screen;
  };
  std::vector<ShownMenu> m_menusShown;
  std::vector<int> m_menuChoices;  // answered in order
  // What a screen would show: the back buffer's rectangles copied as
  // presented (same size as the client area once something was shown).
  std::vector<uint32_t> m_screen;
  int m_nScreenWidth = 0, m_nScreenHeight = 0;
};

}  // namespace vorplex
