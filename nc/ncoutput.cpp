// The two output pieces the drill and rout writers share: the Excellon
// text of a length that is not a coordinate (a drilled circle's diameter)
// and the codes that close a step-and-repeat block.  Both write in the
// document's number format into the open output text.
#include <cmath>
#include <string>

#include "document/orvanedoc.h"
#include "platform/format.h"

namespace vorplex {

namespace {

long TruncToLong(double v) {
  if (!(v == v)) return 0;
  if (v > 2.0e9) return 2000000000L;
  if (v < -2.0e9) return -2000000000L;
  return static_cast<long>(v);
}

// Whole micro-inches of a step in inches, kept in the int range.
int StepMicro(double inches) {
  const double v = std::trunc(inches * 1000000.0);
  return static_cast<int>(TruncToLong(v));
}

}  // namespace

std::string COrvaneDoc::FormatNcNumber(double dValue) {
  double factor = 1.0;
  switch (m_nDecimals) {
    case 1: factor = 0.00001; break;
    case 2: factor = 0.0001; break;
    case 3: factor = 0.001; break;
    case 4: factor = 0.01; break;
    case 5: factor = 0.1; break;
    default: factor = 1.0; break;
  }
  if (m_nUnits == 1) factor *= 25.4;
  // A value within a millionth of a whole count is taken as that count
  // (the diameter of a drilled circle is computed from its arc).
  const double counts = dValue * factor;
  const long n = TruncToLong(counts + (counts < 0 ? -1e-6 : 1e-6));
  std::string digits = StrFormat("%ld", n);
  if (m_nZeroSuppression == 1) {
    const int zeros = m_nIntDigits + m_nDecimals - static_cast<int>(digits.size());
    if (zeros >= 1 && zeros <= 6) digits.insert(0, static_cast<size_t>(zeros), '0');
  }
  return digits + "\n";
}

void COrvaneDoc::WriteNcStepRepeat(int nx, int ny, double dx, double dy) {
  // Each offset is formatted from zero: no last point, no incremental
  // reference, and no document origin (an offset is a distance).
  const GerberWriterState saved = m_gerberWriter;
  const int savedOffsetX = m_nExportOffsetX, savedOffsetY = m_nExportOffsetY;
  auto fromZero = [this] {
    m_gerberWriter.m_nLastX = m_gerberWriter.m_nLastY = 0;
    m_gerberWriter.m_nPrevX = m_gerberWriter.m_nPrevY = 0;
    m_gerberWriter.m_dIncBaseX = m_gerberWriter.m_dIncBaseY = 0.0;
  };
  m_nExportOffsetX = m_nExportOffsetY = 0;
  if (ny > 1 && dy != 0.0) {
    fromZero();
    WriteGerberText("M01\n");
    WriteGerberText(StrFormat("R%dM02%s\nM02\n", ny - 1, FormatGerberCoordinates(0, StepMicro(dy)).c_str()));
  }
  if (nx > 1 && dx != 0.0) {
    fromZero();
    WriteGerberText("M01\n");
    WriteGerberText(StrFormat("R%dM02%s\nM02\n", nx - 1, FormatGerberCoordinates(StepMicro(dx), 0).c_str()));
  }
  WriteGerberText("M08\n");
  m_gerberWriter = saved;
  m_nExportOffsetX = savedOffsetX;
  m_nExportOffsetY = savedOffsetY;
}

}  // namespace vorplex
