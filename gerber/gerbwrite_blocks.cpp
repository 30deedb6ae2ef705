// Gerber block writer: the export scale, coordinate text, aperture
// selection, flashes, paths and arcs.  Every block goes into the
// document's open output text.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "document/beam.h"
#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace vorplex {

namespace {

// Conversion toward zero, kept inside the int range so that a wild
// coordinate cannot overflow.
long TruncToLong(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v > 2.0e9) return 2000000000L;
  if (v < -2.0e9) return -2000000000L;
  return static_cast<long>(v);
}

// The decimal digits of v at out (as "%ld" writes them, at most 20
// characters); the end.
char* PutDecimal(char* out, long v) { return std::to_chars(out, out + 20, v).ptr; }

// The decimal digits of v appended to out (as "%ld" writes them).
void AppendDecimal(std::string& out, long v) {
  char digits[24];
  out.append(digits, static_cast<size_t>(PutDecimal(digits, v) - digits));
}


// Pads the digits of a signed value to nDigits and, for trailing zero
// suppression, removes the zeros at its end.
std::string PadAxisValue(long value, int nZero, int nDigits) {
  std::string text;
  AppendDecimal(text, value);
  if (nZero != 1 && nZero != 2) return text;
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.erase(0, 1);
  }
  if (static_cast<int>(text.size()) < nDigits) text.insert(0, static_cast<size_t>(nDigits) - text.size(), '0');
  if (nZero == 1) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text.empty()) text = "0";
  }
  if (negative) text.insert(0, "-");
  return text;
}

bool IsPolygonKind(int kind) { return kind == kBeamPolygon || kind == kBeamVoid; }

}  // namespace

void COrvaneDoc::PrepareExportScale() {
  double scale = 1.0;
  switch (m_nDecimals) {
    case 1: scale = 0.00001; break;
    case 2: scale = 0.0001; break;
    case 3: scale = 0.001; break;
    case 4: scale = 0.01; break;
    case 5: scale = 0.1; break;
    default: scale = 1.0; break;
  }
  if (m_nUnits == 1) {
    m_nExportOffsetX = static_cast<int>(TruncToLong(25400.0 * scale * m_dOriginX));
    m_nExportOffsetY = static_cast<int>(TruncToLong(25400.0 * scale * m_dOriginY));
    scale *= 25.4;
  } else {
    m_nExportOffsetX = static_cast<int>(TruncToLong(1000.0 * scale * m_dOriginX));
    m_nExportOffsetY = static_cast<int>(TruncToLong(1000.0 * scale * m_dOriginY));
  }
  m_dExportScale = scale;
  m_nOptimize = GetProfileInt("GerberExportSettings", "Optimize", 1);
}

void COrvaneDoc::ResetGerberWriter(int nNoPoint) {
  m_gerberWriter.m_nLastX = nNoPoint;
  m_gerberWriter.m_nLastY = nNoPoint;
  m_gerberWriter.m_dIncBaseX = 0.0;
  m_gerberWriter.m_dIncBaseY = 0.0;
  m_gerberWriter.m_nPrevX = 0;
  m_gerberWriter.m_nPrevY = 0;
  m_gerberWriter.m_bDrawModal = 0;
}

void COrvaneDoc::WriteGerberText(std::string_view strText) {
  // Every LF goes out as CR LF.
  for (size_t at = 0; at < strText.size();) {
    const size_t lf = strText.find('\n', at);
    if (lf == std::string_view::npos) {
      m_strGerberOut.append(strText.data() + at, strText.size() - at);
      break;
    }
    m_strGerberOut.append(strText.data() + at, lf - at);
    m_strGerberOut += "\r\n";
    at = lf + 1;
  }
  HandOnGerberOut();
}

void COrvaneDoc::HandOnGerberOut() {
  // An open file takes the text in pieces, so that the whole file is never
  // held at once.
  if (m_pGerberSink && m_strGerberOut.size() >= kGerberSinkPiece) {
    m_pGerberSink->Write(m_strGerberOut);
    m_strGerberOut.clear();
  }
}

std::string COrvaneDoc::FormatGerberCoordinates(int x, int y) {
  std::string text;
  AppendGerberCoordinates(text, x, y);
  return text;
}

void COrvaneDoc::AppendGerberCoordinates(std::string& text, int x, int y) {
  GerberWriterState& st = m_gerberWriter;
  const bool newX = x != st.m_nLastX;
  const bool newY = y != st.m_nLastY;
  const bool incremental = m_nCoordMode == 1;
  if (m_nZeroSuppression == 0 && !incremental) {
    const long vx = TruncToLong(x * m_dExportScale) + m_nExportOffsetX;
    const long vy = TruncToLong(y * m_dExportScale) + m_nExportOffsetY;
    const bool both = (newX && newY) || (m_nOptimize == 0 && (newX || newY));
    // Both axes go in with one append: this runs for every vertex.
    char buf[48];
    char* w = buf;
    if (both || newX) {
      *w++ = 'X';
      w = PutDecimal(w, vx);
    }
    if (both || (newY && !newX)) {
      *w++ = 'Y';
      w = PutDecimal(w, vy);
    }
    text.append(buf, static_cast<size_t>(w - buf));
  } else {
    const int digits = m_nIntDigits + m_nDecimals;
    auto axis = [&](int v, int prev, int offset, double& base) {
      long value = 0;
      if (incremental) {
        // The difference of the scaled positions, so that truncation does
        // not add up along a path.
        value = TruncToLong(v * m_dExportScale) - TruncToLong(prev * m_dExportScale) + offset -
                TruncToLong(base);
        base = offset;
      } else {
        value = TruncToLong(v * m_dExportScale) + offset;
      }
      return PadAxisValue(value, m_nZeroSuppression, digits);
    };
    if (newX || m_nOptimize == 0) text += "X" + axis(x, st.m_nPrevX, m_nExportOffsetX, st.m_dIncBaseX);
    if (newY || m_nOptimize == 0) text += "Y" + axis(y, st.m_nPrevY, m_nExportOffsetY, st.m_dIncBaseY);
    if (incremental) {
      // Only a written axis moves the reference of the next difference.
      if (newX || m_nOptimize == 0) st.m_nPrevX = x;
      if (newY || m_nOptimize == 0) st.m_nPrevY = y;
    }
  }
  st.m_nLastX = x;
  st.m_nLastY = y;
}

void COrvaneDoc::WriteGerberSelectBlock(int nDcode) {
  char block[32] = "G54D";
  char* w = PutDecimal(block + 4, nDcode);
  *w++ = '*';
  *w++ = '\r';
  *w++ = '\n';
  m_strGerberOut.append(block, static_cast<size_t>(w - block));
  HandOnGerberOut();
}

void COrvaneDoc::WriteGerberSelect(COrvaneBeam* pBeam) {
  if (pBeam == nullptr) return;
  const int kind = pBeam->m_nKind;
  if (!IsPolygonKind(kind)) {
    if (pBeam->m_nDcode == m_nExportDcode) return;
    WriteGerberSelectBlock(pBeam->m_nDcode);
    m_nExportDcode = pBeam->m_nDcode;
    m_gerberWriter.m_nLastX = kGerberNoPoint;
    m_gerberWriter.m_nLastY = kGerberNoPoint;
    return;
  }
  if (kind == kBeamPolygon && m_nExportFormat == kGerberRs274x) return;
  const int* codes = kind == kBeamPolygon ? m_anPolygonFillDcode : m_anPolygonVoidDcode;
  if (m_nExportDcode == codes[0]) {
    WriteGerberSelectBlock(codes[0]);
    m_nExportDcode = codes[1];
  } else if (m_nExportDcode == codes[1]) {
    WriteGerberSelectBlock(codes[1]);
    m_nExportDcode = codes[0];
  } else {
    WriteGerberSelectBlock(codes[0]);
    m_nExportDcode = codes[1];
  }
  if (kind == kBeamPolygon) {
    if (m_nPolygonFillState == 0) m_nPolygonFillState = 1;
  } else {
    m_nPolygonFillState = 2;
  }
}

void COrvaneDoc::WriteGerberFlash(COrvaneBeam* pBeam) {
  if (pBeam == nullptr) return;
  // Blocks go straight into the output text, with their CR LF.
  AppendGerberCoordinates(m_strGerberOut, static_cast<int>(TruncToLong(pBeam->m_dX)),
                          static_cast<int>(TruncToLong(pBeam->m_dY)));
  m_strGerberOut += "D03*\r\n";
  HandOnGerberOut();
}

void COrvaneDoc::WriteGerberPath(COrvaneBeam* pBeam, int bNoArcs) {
  if (pBeam == nullptr || pBeam->m_nGroup == 1) return;
  const bool region = m_nExportFormat == kGerberRs274x && pBeam->m_nKind == kBeamPolygon;
  if (region) WriteGerberText("G36*\n");
  m_gerberWriter.m_bDrawModal = 0;
  const int n = pBeam->m_pVertices != nullptr ? pBeam->m_nVertices : 0;
  // Every index step is forward except the one back step after a
  // degenerate arc, whose marks are cleared first: the loop ends.
  for (int i = 0; i < n; ++i) {
    const ImportVertex& v = pBeam->m_pVertices[i];
    if (!bNoArcs && v.m_nArcFlag == 1) {
      i = WriteGerberArc(pBeam, i);
      continue;
    }
    std::string& out = m_strGerberOut;
    const size_t before = out.size();
    AppendGerberCoordinates(out, static_cast<int>(TruncToLong(v.m_dX)), static_cast<int>(TruncToLong(v.m_dY)));
    if (out.size() == before) continue;
    if (i == 0) {
      out += "D02*\r\n";
    } else if (m_gerberWriter.m_bDrawModal && m_nOptimize == 1) {
      out += "*\r\n";
    } else {
      // The first drawn vertex names D01 even when an earlier vertex
      // repeated its predecessor and wrote nothing.
      out += "D01*\r\n";
      m_gerberWriter.m_bDrawModal = 1;
    }
    HandOnGerberOut();
  }
  if (region) WriteGerberText("G37*\n");
}

int COrvaneDoc::WriteGerberArc(COrvaneBeam* pBeam, int nVertex) {
  const int n = pBeam->m_nVertices;
  ImportVertex* vx = pBeam->m_pVertices;
  int endIndex = FindArcEnd(pBeam, nVertex);
  // An arc without its end vertex (a damaged object) ends at the last vertex.
  if (endIndex <= nVertex) endIndex = n - 1;
  const ImportVertex& s = vx[nVertex];
  const ImportVertex& e = vx[endIndex];
  const DPoint start(s.m_dX, s.m_dY);
  const DPoint end(e.m_dX, e.m_dY);
  const double bulge = s.m_dBulge;
  ArcCenterFromBulge(start, end, bulge);
  const double ci = g_dResultX - s.m_dX;
  const double cj = g_dResultY - s.m_dY;
  if (endIndex <= nVertex || (std::fabs(ci) <= 100.0 && std::fabs(cj) <= 100.0)) {
    for (int k = nVertex; k <= endIndex && k < n; ++k) {
      vx[k].m_dBulge = 0.0;
      vx[k].m_nArcFlag = 0;
    }
    return nVertex - 1;
  }
  std::string text =
      FormatGerberCoordinates(static_cast<int>(TruncToLong(s.m_dX)), static_cast<int>(TruncToLong(s.m_dY)));
  WriteGerberText(text + (nVertex > 0 ? "D01*\n" : "D02*\n"));
  text = FormatGerberCoordinates(static_cast<int>(TruncToLong(e.m_dX)), static_cast<int>(TruncToLong(e.m_dY)));
  WriteGerberText((bulge > 0.0 ? "G75*\nG03" : "G75*\nG02") + text);
  const long li = TruncToLong(ci * m_dExportScale);
  const long lj = TruncToLong(cj * m_dExportScale);
  if (m_nZeroSuppression == 1) {
    const int digits = m_nIntDigits + m_nDecimals;
    auto prefix = [digits](long v) {
      if (v == 0) return std::string();
      const std::string d = StrFormat("%ld", std::labs(v));
      const int pad = digits - static_cast<int>(d.size());
      return pad > 0 ? std::string(static_cast<size_t>(pad), '0') : std::string();
    };
    WriteGerberText(StrFormat("I%s%s%ldJ%s%s%ldD01*\nG74*G01*\n", li < 0 ? "-" : "", prefix(li).c_str(),
                              std::labs(li), lj < 0 ? "-" : "", prefix(lj).c_str(), std::labs(lj)));
  } else {
    WriteGerberText(StrFormat("I%ldJ%ldD01*\nG74*G01*\n", li, lj));
  }
  m_gerberWriter.m_bDrawModal = 1;
  return endIndex;
}

}  // namespace vorplex
