// Writes a synthetic RS-274-X file of tracks and flashes for the import
// benchmark: a grid of short two-vertex tracks alternating with pad
// flashes over four apertures, 2.4 inch format, 0.025 inch pitch.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace benchgen {

// Writes `objects` objects (half tracks, half flashes); false on a write error.
inline bool WriteGerberTracksAndFlashes(const std::string& path, long objects) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fputs("G04 synthetic board*\n%FSLAX24Y24*%\n%MOIN*%\n%LPD*%\n", f);
  std::fputs("%ADD10C,0.0080*%\n%ADD11C,0.0120*%\n%ADD12R,0.0600X0.0400*%\n%ADD13O,0.0600X0.0300*%\n", f);
  // A square of at least 1000 columns, so that every size stays inside
  // the import's 65 inch limit (5,000,000 objects: 2237 columns, 56 in).
  long columns = 1000;
  while (columns * columns < objects) ++columns;
  long made = 0;
  int current = -1;
  for (long i = 0; made < objects; ++i) {
    long col = i % columns, row = i / columns;
    long x = col * 250, y = row * 250;  // 0.025 inch pitch
    if (i % 2 == 0) {
      int d = 10 + static_cast<int>((i / 2) % 2);
      if (d != current) std::fprintf(f, "G54D%d*\n", current = d);
      std::fprintf(f, "X%ldY%ldD02*\nX%ldY%ldD01*\n", x, y, x + 200, y + 100);
    } else {
      int d = 12 + static_cast<int>((i / 2) % 2);
      if (d != current) std::fprintf(f, "G54D%d*\n", current = d);
      std::fprintf(f, "X%ldY%ldD03*\n", x, y);
    }
    ++made;
  }
  std::fputs("M02*\n", f);
  return std::fclose(f) == 0;
}

// The process's peak resident size in KB (VmHWM), -1 when unknown.
inline long PeakRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace benchgen
