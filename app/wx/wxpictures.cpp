#include "app/wx/wxpictures.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/settings.h>

namespace vorplex::wx {

namespace {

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

// The outline modes of wide polylines: a bent wide polyline (grey) and
// the outline the mode draws around it (copper): mitred corners, round
// corners and ends, or one outline per segment.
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

}  // namespace vorplex::wx
