// The view's cursors.  The crosshair, snap and pick cursors are lines and
// boxes about the cell's centre; the hands and the magnifier are drawn as
// text pictures.
#include "resources/cursors.h"

#include <array>

namespace vorplex::res {

namespace {

// Side of the square cell. Rows and columns run from 0 to 31, and the drawing code below takes
// index 16 as the centre.
constexpr int kSize = 32;

// Each row has its full length from the start, so the drawing functions can set a cell by row and
// column without growing a string.
std::vector<std::string> Blank() { return std::vector<std::string>(kSize, std::string(kSize, ' ')); }

// A black line with a white edge on both sides, across the whole cell.
void CrossLines(std::vector<std::string>& r) {
  // The edges lie in rows and columns 15 and 17, the black lines in 16.
  for (int i = 0; i < kSize; ++i) {
    r[15][i] = r[17][i] = '.';
    r[i][15] = r[i][17] = '.';
  }
  // A second pass, because the edges of one line cross the other: the edge in column 15 also
  // whitens row 16, and the black drawn afterwards closes that gap.
  for (int i = 0; i < kSize; ++i) r[16][i] = r[i][16] = 'X';
}

// The outline of a 13 x 13 box about the centre, with its white edge.
void CentreBox(std::vector<std::string>& r) {
  // Indices 10 to 22 are the 13 cells of a side, with 16 in the middle.
  for (int i = 10; i <= 22; ++i) {
    // Top and left sides: 9 is the edge outside the black line at 10, and 11 the one inside. The
    // next loop does the same about 22.
    for (int e : {9, 11}) {
      r[e][i] = r[i][e] = '.';
    }
    for (int e : {21, 23}) {
      r[e][i] = r[i][e] = '.';
    }
  }
  // Black comes last here too, since the inner edges run over the ends of the neighbouring sides,
  // such as row 10 at column 11.
  for (int i = 10; i <= 22; ++i) r[10][i] = r[22][i] = r[i][10] = r[i][22] = 'X';
}

// Turns a shortened drawing into a full cell: each line is padded with spaces to 32 characters and
// the rows after the last line stay blank. A picture may have 32 lines at most, as the row index
// is not checked.
std::vector<std::string> Picture(std::initializer_list<const char*> lines) {
  std::vector<std::string> r = Blank();
  int y = 0;
  for (const char* l : lines) {
    std::string s(l);
    s.resize(kSize, ' ');
    r[static_cast<size_t>(y++)] = s;
  }
  return r;
}

// Each picture starts with empty strings that stand for blank rows, so removing one shifts the
// drawing up against the two numbers given beside its id.
std::array<CursorImage, 7> Build() {
  std::array<CursorImage, 7> c;
  // For the crosshair and the boxes these numbers, 16 and 16, name the cell where the black lines
  // cross.
  c[0] = {kCursorCrosshair, 16, 16, Blank()};
  CrossLines(c[0].rows);
  c[1] = {kCursorQuery, 6, 5,
          Picture({"",
                   "",
                   "",
                   "",
                   "     XX",
                   "    X..X",
                   "    X..X",
                   "    X..X",
                   "    X..X",
                   "    X..XXX",
                   "    X..X..XXX",
                   "    X..X..X..XX",
                   " XX X..X..X..X.X",
                   "X..XX........X..X",
                   "X...X...........X",
                   " X..............X",
                   "  X.............X",
                   "  X............X",
                   "   X...........X",
                   "   X..........X",
                   "    X.........X",
                   "    X.........X",
                   "    XXXXXXXXXXX"})};
  // The box is drawn over the cross, so its white edges cut the long lines at 9, 11, 21 and 23 and
  // the box stands out. In the other order the lines would run through unbroken.
  c[2] = {kCursorSnap, 16, 16, Blank()};
  CrossLines(c[2].rows);
  CentreBox(c[2].rows);
  c[3] = {kCursorPick, 16, 16, Blank()};
  CentreBox(c[3].rows);
  c[4] = {kCursorPan, 10, 12,
          Picture({"",
                   "",
                   "",
                   "",
                   "         XX",
                   "     XX X..XXX",
                   "    X..XX..X..X",
                   "    X..XX..X..X X",
                   "     X..X..X..XX.X",
                   "     X..X..X..X..X",
                   "   XX X.......X..X",
                   "  X..XX.........X",
                   "  X...X.........X",
                   "   X............X",
                   "    X...........X",
                   "    X..........X",
                   "     X.........X",
                   "      X.......X",
                   "       X......X",
                   "       X......X"})};
  // Eight blank rows where the open hand has four, so this hand begins lower in the cell.
  c[5] = {kCursorPanDrag, 10, 14,
          Picture({"",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "      XX XX XX",
                   "     X..X..X..XX",
                   "     X........X.X",
                   "      X..........X",
                   "     XX..........X",
                   "    X............X",
                   "    X...........X",
                   "     X..........X",
                   "      X.........X",
                   "       X.......X",
                   "       X......X",
                   "       X......X"})};
  c[6] = {kCursorZoomDrag, 12, 10,
          Picture({"",
                   "",
                   "",
                   "",
                   "         XXXXXX",
                   "       XX......XX",
                   "      X....XX....X",
                   "     X.....XX.....X",
                   "     X...XXXXXX...X",
                   "    X....XXXXXX....X",
                   "    X......XX......X",
                   "    X......XX......X",
                   "    X..............X",
                   "    X...XXXXXXXX...X",
                   "     X..XXXXXXXX..X",
                   "     X............X",
                   "      X..........X",
                   "       XX......XXX",
                   "         XXXXXX XXX",
                   "                 XXX",
                   "                  XXX",
                   "                   XXX",
                   "                    XX"})};
  return c;
}

}  // namespace

// The pictures are built on the first call and kept until the program ends, so the pointer stays
// valid and the caller must not free it. An unknown id gives null, which callers have to expect.
const CursorImage* FindCursor(int nId) {
  static const std::array<CursorImage, 7> cursors = Build();
  for (const CursorImage& c : cursors)
    if (c.id == nId) return &c;
  return nullptr;
}

}  // namespace vorplex::res
