#include "app/pictures.h"

#include <map>
#include <string>

#include <wx/dcmemory.h>
#include <wx/font.h>

#include "resources/menus.h"

namespace vorplex::app {
namespace {

struct Glyph {
  const char* label;  // one or two characters drawn on the button
  unsigned colour;    // 0xRRGGBB of the button face
};

// Files blue, imports green, views amber, layers violet, tools grey.
const std::map<int, Glyph>& Glyphs() {
  static const std::map<int, Glyph> glyphs = {
      {57600, {"N", 0x2f6fb5}}, {57601, {"O", 0x2f6fb5}}, {57603, {"S", 0x2f6fb5}}, {32788, {"Dx", 0x3b8f3b}},
      {32774, {"G", 0x3b8f3b}}, {32855, {"Hp", 0x3b8f3b}}, {32808, {"Dr", 0x3b8f3b}}, {33012, {"M", 0x3b8f3b}},
      {32924, {"Q", 0x3b8f3b}}, {57607, {"P", 0x555555}}, {57609, {"Pv", 0x555555}}, {32798, {"?", 0x8a5a2b}},
      {32797, {"Ms", 0x8a5a2b}}, {32980, {"R", 0x8a5a2b}}, {32781, {"+", 0xc98a16}}, {32782, {"-", 0xc98a16}},
      {32779, {"A", 0xc98a16}}, {32783, {"W", 0xc98a16}}, {32961, {"Pn", 0xc98a16}}, {32998, {"Dz", 0xc98a16}},
      {32793, {"Ng", 0x222222}}, {32795, {"F", 0xc98a16}}, {32907, {"T", 0xc98a16}}, {32805, {"H", 0xc98a16}},
      {32861, {"x", 0xc98a16}}, {32843, {"L", 0x7a3fa0}}, {33192, {"L+", 0x7a3fa0}}, {33193, {"On", 0x7a3fa0}},
      {33194, {"Of", 0x7a3fa0}}, {32780, {"Rd", 0x7a3fa0}}, {32860, {"Gd", 0x555555}}, {32786, {"D", 0x555555}},
  };
  return glyphs;
}

wxColour Colour(unsigned rgb) { return wxColour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

}  // namespace

wxBitmap ToolbarImage(int commandId) {
  auto it = Glyphs().find(commandId);
  if (it == Glyphs().end()) return wxNullBitmap;
  wxBitmap bmp(16, 15, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(Colour(it->second.colour).ChangeLightness(70)));
  dc.SetBrush(wxBrush(Colour(it->second.colour)));
  dc.DrawRoundedRectangle(0, 0, 16, 15, 3);
  wxFont font(wxFontInfo(7).Bold());
  dc.SetFont(font);
  dc.SetTextForeground(*wxWHITE);
  wxString label = wxString::FromUTF8(it->second.label);
  wxSize ext = dc.GetTextExtent(label);
  dc.DrawText(label, (16 - ext.x) / 2, (15 - ext.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

namespace {
// A small board: green laminate, copper tracks and pads.
void DrawBoard(wxDC& dc, int x, int y, int w, int h) {
  dc.SetPen(wxPen(wxColour(20, 70, 30), 2));
  dc.SetBrush(wxBrush(wxColour(30, 120, 50)));
  dc.DrawRoundedRectangle(x, y, w, h, w / 12 + 1);
  dc.SetPen(wxPen(wxColour(220, 160, 60), std::max(1, w / 24)));
  for (int i = 1; i <= 3; ++i) {
    int ty = y + h * i / 4;
    dc.DrawLine(x + w / 8, ty, x + w / 2, ty);
    dc.DrawLine(x + w / 2, ty, x + w * 3 / 4, y + h / 2);
  }
  dc.SetBrush(wxBrush(wxColour(230, 180, 70)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  int r = std::max(2, w / 16);
  for (int i = 1; i <= 3; ++i) dc.DrawCircle(x + w / 8, y + h * i / 4, r);
  dc.DrawCircle(x + w * 3 / 4, y + h / 2, r + 1);
}
}  // namespace

namespace {
// The board on white, as the icon and the About box show it.
wxBitmap BoardPicture(int size) {
  wxBitmap bmp(size, size, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  DrawBoard(dc, size / 32, size / 10, size - 2 * (size / 32) - 1, size * 13 / 16);
  dc.SelectObject(wxNullBitmap);
  return bmp;
}
}  // namespace

wxIcon ProgramIcon() {
  wxIcon icon;
  icon.CopyFromBitmap(BoardPicture(32));
  return icon;
}

wxBitmap SplashPicture() {
  wxBitmap bmp(420, 260, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(wxColour(18, 28, 48)));
  dc.Clear();
  DrawBoard(dc, 24, 40, 170, 180);
  dc.SetTextForeground(wxColour(240, 240, 240));
  dc.SetFont(wxFont(wxFontInfo(30).Bold()));
  dc.DrawText("Vorplex", 214, 80);
  dc.SetFont(wxFont(wxFontInfo(11)));
  dc.SetTextForeground(wxColour(200, 210, 230));
  dc.DrawText("CAM editor for PCB data", 216, 134);
  dc.DrawText("Version 3.0.3", 216, 158);
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

wxBitmap AboutPicture() { return BoardPicture(64); }

}  // namespace vorplex::app
