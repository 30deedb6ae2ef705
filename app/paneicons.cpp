#include "app/paneicons.h"

#include <wx/dcmemory.h>

#include "app/core/workspace.h"

namespace vorplex::app {
namespace {

// No picture uses this colour; near white, so that the smoothed edges of
// the drawing blend into the tree's background.
const wxColour kMaskColour(255, 255, 254);

wxColour Rgb(unsigned rgb) { return wxColour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }
wxColour FromColorRef(COLORREF c) { return wxColour(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

void Folder(wxDC& dc, bool open) {
  dc.SetPen(wxPen(Rgb(0x9a7a1e)));
  dc.SetBrush(wxBrush(Rgb(0xe8c25a)));
  dc.DrawRectangle(1, 3, 6, 3);
  dc.DrawRectangle(1, 5, 14, 9);
  if (open) {
    dc.SetBrush(wxBrush(Rgb(0xf7dc8a)));
    wxPoint flap[] = {{3, 8}, {15, 8}, {13, 14}, {1, 14}};
    dc.DrawPolygon(4, flap);
  }
}

void Lock(wxDC& dc, bool open) {
  dc.SetPen(wxPen(Rgb(0x555555), 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawArc(open ? 12 : 11, 7, open ? 6 : 5, 7, open ? 9 : 8, 7);
  dc.SetPen(wxPen(Rgb(0x7a5a10)));
  dc.SetBrush(wxBrush(Rgb(0xd9a520)));
  dc.DrawRectangle(3, 7, 10, 8);
}

void Circle(wxDC& dc, unsigned rgb) {
  dc.SetPen(wxPen(Rgb(0x404040)));
  dc.SetBrush(wxBrush(Rgb(rgb)));
  dc.DrawCircle(8, 8, 6);
}

void Stack(wxDC& dc, bool arrow) {
  const unsigned colours[] = {0x2f6fb5, 0x3b8f3b, 0xc0392b};
  for (int i = 0; i < 3; ++i) {
    dc.SetPen(wxPen(Rgb(colours[i]).ChangeLightness(60)));
    dc.SetBrush(wxBrush(Rgb(colours[i])));
    wxPoint sheet[] = {{1, 10 - 3 * i}, {9, 7 - 3 * i}, {15, 10 - 3 * i}, {7, 13 - 3 * i}};
    dc.DrawPolygon(4, sheet);
  }
  if (arrow) {
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.DrawLine(11, 14, 15, 14);
    dc.DrawLine(15, 14, 15, 10);
  }
}

void Target(wxDC& dc) {
  dc.SetPen(wxPen(Rgb(0xc0392b), 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(8, 8, 6);
  dc.DrawCircle(8, 8, 3);
  dc.DrawLine(8, 0, 8, 16);
  dc.DrawLine(0, 8, 16, 8);
}

void Question(wxDC& dc) {
  dc.SetPen(wxPen(Rgb(0x8a6d00)));
  dc.SetBrush(wxBrush(Rgb(0xf4d03f)));
  dc.DrawCircle(8, 8, 7);
  dc.SetFont(wxFont(wxFontInfo(8).Bold()));
  dc.SetTextForeground(*wxBLACK);
  wxSize ext = dc.GetTextExtent("?");
  dc.DrawText("?", (16 - ext.x) / 2, (16 - ext.y) / 2);
}

void Board(wxDC& dc) {
  dc.SetPen(wxPen(Rgb(0x145a20)));
  dc.SetBrush(wxBrush(Rgb(0x1e7a32)));
  dc.DrawRectangle(1, 2, 14, 12);
  dc.SetPen(wxPen(Rgb(0xe0a040)));
  dc.DrawLine(3, 5, 12, 5);
  dc.DrawLine(3, 8, 9, 8);
  dc.DrawLine(9, 8, 12, 11);
}

void Pads(wxDC& dc) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(Rgb(0x2f6fb5)));
  dc.DrawCircle(5, 8, 4);
  dc.SetBrush(wxBrush(Rgb(0xc0392b)));
  dc.DrawRectangle(9, 4, 7, 8);
}

void Words(wxDC& dc) {
  dc.SetFont(wxFont(wxFontInfo(4)));
  dc.SetTextForeground(Rgb(0x7a3fa0));
  dc.DrawText("MASK", 0, 0);
  dc.SetTextForeground(Rgb(0x3b8f3b));
  dc.DrawText("SILK", 0, 5);
  dc.SetTextForeground(Rgb(0xc0392b));
  dc.DrawText("DRILL", 0, 10);
}

void Drill(wxDC& dc) {
  dc.SetPen(wxPen(*wxBLACK, 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(8, 8, 5);
  dc.DrawLine(4, 4, 12, 12);
  dc.DrawLine(12, 4, 4, 12);
}

void Component(wxDC& dc) {
  dc.SetPen(wxPen(Rgb(0x222222)));
  dc.SetBrush(wxBrush(Rgb(0x333333)));
  dc.DrawRectangle(4, 3, 8, 10);
  dc.SetPen(wxPen(Rgb(0xb0b0b0)));
  for (int y = 4; y <= 11; y += 3) {
    dc.DrawLine(1, y, 4, y);
    dc.DrawLine(12, y, 15, y);
  }
}

void Pad(wxDC& dc) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(Rgb(0xd4a03a)));
  dc.DrawCircle(8, 8, 7);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawCircle(8, 8, 2);
}

void Outline(wxDC& dc) {
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(Rgb(0x2f6fb5)));
  dc.DrawRectangle(1, 1, 11, 11);
  dc.SetPen(wxPen(Rgb(0xc0392b)));
  dc.DrawRectangle(4, 4, 11, 11);
}

void Magnifier(wxDC& dc) {
  Board(dc);
  dc.SetPen(wxPen(*wxBLACK, 2));
  dc.SetBrush(wxBrush(wxColour(220, 235, 255)));
  dc.DrawCircle(7, 7, 4);
  dc.DrawLine(10, 10, 15, 15);
}

void Nodes(wxDC& dc) {
  dc.SetPen(wxPen(Rgb(0x2f6fb5)));
  dc.DrawLine(3, 3, 12, 8);
  dc.DrawLine(12, 8, 4, 13);
  dc.DrawLine(3, 3, 4, 13);
  dc.SetBrush(wxBrush(Rgb(0xc0392b)));
  for (wxPoint p : {wxPoint(3, 3), wxPoint(12, 8), wxPoint(4, 13)}) dc.DrawCircle(p, 2);
}

void Swatch(wxDC& dc, COLORREF color, bool crossed) {
  dc.SetPen(wxPen(*wxBLACK));
  dc.SetBrush(wxBrush(FromColorRef(color)));
  dc.DrawRectangle(1, 1, 14, 14);
  if (crossed) {
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawLine(3, 3, 13, 13);
    dc.DrawLine(13, 3, 3, 13);
  }
}

bool SwatchOfResource(int resource, COLORREF& color, bool& crossed) {
  const std::vector<int>& icons = LayerView::PaneIcons();
  for (size_t i = 0; i < icons.size(); ++i)
    if (icons[i] == resource) return LayerView::SwatchOfImage(static_cast<int>(i), color, crossed);
  return false;
}

}  // namespace

wxBitmap PaneIcon(int resource) {
  wxBitmap bmp(16, 16, 24);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(kMaskColour));
    dc.Clear();
    COLORREF color = 0;
    bool crossed = false;
    switch (resource) {
      case 420: Folder(dc, false); break;
      case 421: Folder(dc, true); break;
      case 422: Lock(dc, true); break;
      case 423: Lock(dc, false); break;
      case 165: Circle(dc, 0xa0a0a0); break;
      case 424: Circle(dc, 0x707070); break;
      case 458: Target(dc); break;
      case 459: Stack(dc, false); break;
      case 460:
      case 466: Question(dc); break;
      case 461: Pads(dc); break;
      case 462: Stack(dc, true); break;
      case 463: Words(dc); break;
      case 464: Drill(dc); break;
      case 465: Component(dc); break;
      case 467: Board(dc); break;
      case 470: Magnifier(dc); break;
      case 471: Nodes(dc); break;
      case 472: Pad(dc); break;
      case 481: Outline(dc); break;
      default:
        if (SwatchOfResource(resource, color, crossed)) Swatch(dc, color, crossed);
        break;
    }
  }
  wxBitmap out = bmp;
  out.SetMask(new wxMask(bmp, kMaskColour));
  return out;
}

wxBitmap CheckBoxStates() {
  // Three cells on the red mask colour: unused, empty box, ticked box.
  wxBitmap bmp(48, 16, 24);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    for (int cell = 1; cell <= 2; ++cell) {
      const int x = cell * 16;
      dc.SetPen(wxPen(*wxBLACK));
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawRectangle(x + 2, 2, 12, 12);
      if (cell == 2) {
        dc.SetPen(wxPen(*wxBLACK, 2));
        dc.DrawLine(x + 4, 8, x + 7, 11);
        dc.DrawLine(x + 7, 11, x + 12, 4);
      }
    }
  }
  bmp.SetMask(new wxMask(bmp, *wxRED));
  return bmp;
}

}  // namespace vorplex::app
