// The recording window of headless views.
#include "view/viewwindow.h"

#include <algorithm>

#include "platform/draw/bitmap.h"

namespace vorplex {

// Keeps a record of what a view asks of its window, plus a pixel copy of what was shown. A
// presented rectangle is logged as given, then clipped to the window and the back buffer before
// its pixels go into m_screen. That copy is reallocated when m_size has changed, keeping the
// overlapping part.
void HeadlessViewWindow::Present(const CBitmap& backBuffer, const CRect& rc) {
  m_presented.push_back(rc);
  if (m_nScreenWidth != m_size.cx || m_nScreenHeight != m_size.cy) {
    std::vector<uint32_t> screen(static_cast<size_t>(std::max(m_size.cx, 0)) * std::max(m_size.cy, 0), 0);
    for (int y = 0; y < std::min(m_nScreenHeight, m_size.cy); ++y)
      for (int x = 0; x < std::min(m_nScreenWidth, m_size.cx); ++x)
        screen[static_cast<size_t>(y) * m_size.cx + x] = m_screen[static_cast<size_t>(y) * m_nScreenWidth + x];
    // The old width must stay in place until here, because the copy above indexes the old pixels
    // with it.
    m_screen.swap(screen);
    m_nScreenWidth = m_size.cx;
    m_nScreenHeight = m_size.cy;
  }
  const int x0 = std::max(rc.left, 0), y0 = std::max(rc.top, 0);
  const int x1 = std::min({rc.right, m_nScreenWidth, backBuffer.Width()});
  const int y1 = std::min({rc.bottom, m_nScreenHeight, backBuffer.Height()});
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = backBuffer.Row(y);
    for (int x = x0; x < x1; ++x) m_screen[static_cast<size_t>(y) * m_nScreenWidth + x] = row[x] & 0xFFFFFFu;
  }
}

void HeadlessViewWindow::SetCursorPos(CPoint screen) {
  m_ptCursor = screen;
  m_cursorMoves.push_back(screen);
}

void HeadlessViewWindow::PostMouseMove(unsigned nFlags, CPoint client) { m_postedMoves.push_back({nFlags, client}); }

int HeadlessViewWindow::TrackPopupMenu(unsigned nMenu, CPoint screen) {
  m_menusShown.push_back({nMenu, screen});
  // The menu is already logged, so a call with no scripted choice left still shows up.
  if (m_menuChoices.empty()) return 0;
  const int choice = m_menuChoices.front();
  m_menuChoices.erase(m_menuChoices.begin());
  return choice;
}

}  // namespace vorplex
