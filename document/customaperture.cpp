// Custom apertures: the definition text, its record reader, the library
// lookups and the two region images of a slot.
#include <cmath>

#include "document/orvanedoc.h"
#include "platform/complaint.h"
#include "platform/format.h"
#include "platform/strings.h"

namespace vorplex {

namespace {
int Trunc(double v) { return static_cast<int>(v); }

// Values beyond what a double can hold, or not numbers at all, read as 0.
double ToNumber(const std::string& s) {
  double v = AsciiToDouble(s.c_str());
  return std::isfinite(v) ? v : 0.0;
}

// Builds one region per image of a primitive.
bool MakePolygon(CRgn& rgn, const std::vector<CPoint>& pts) {
  return pts.size() >= 2 && rgn.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING);
}
}  // namespace

std::vector<COrvaneDoc::CustomPrimitive> COrvaneDoc::ReadCustomRecords(const std::string& strDef) {
  std::vector<CustomPrimitive> out;
  size_t star = strDef.find('*');
  const std::string rec = star == std::string::npos ? strDef : strDef.substr(star + 1);
  const int len = static_cast<int>(rec.size());
  auto at = [&](int i) { return i >= 0 && i < len ? rec[static_cast<size_t>(i)] : '\0'; };
  auto collect = [&]() {
    std::string v;
    while (m_nParsePos < len) {
      char c = at(m_nParsePos);
      if (c == ',' || c == '*') break;
      v += c;
      ++m_nParsePos;
    }
    return v;
  };
  m_nParsePos = 0;
  while (m_nParsePos < len) {
    int code = at(m_nParsePos) - '0';
    ++m_nParsePos;
    if (code == 0 || code == 1 || code == 3) {
      CustomPrimitive p;
      p.m_nCode = code;
      ++m_nParsePos;
      p.m_nExposure = at(m_nParsePos) - '0';
      m_nParsePos += 2;
      std::string first = collect();
      int count = 0;
      if (code == 0) {
        count = AsciiToInt(first.c_str());
        if (count < 0) count = 0;
        p.m_adValues.push_back(count);
      } else {
        p.m_adValues.push_back(ToNumber(first));
      }
      // A count the text cannot hold stops with the text (a corner takes
      // at least two characters per value).
      const long long wanted = code == 0 ? 2LL * count : (code == 1 ? 2 : 4);
      for (long long k = 0; k < wanted && m_nParsePos < len; ++k) {
        ++m_nParsePos;
        p.m_adValues.push_back(ToNumber(collect()));
      }
      if (code == 0) p.m_adValues[0] = static_cast<double>((p.m_adValues.size() - 1) / 2);
      out.push_back(std::move(p));
    }
    ++m_nParsePos;
  }
  return out;
}

std::string COrvaneDoc::GetCustomApertureName(int nSlot) const {
  if (nSlot < 0 || nSlot >= kApertureSlots) return std::string();
  const std::string& d = m_astrApertureDefinition[static_cast<size_t>(nSlot)];
  size_t p = d.find('*');
  if (p == std::string::npos || p < 1) return std::string();
  return d.substr(0, p);
}

int COrvaneDoc::FindLibraryApertureByName(const std::string& strDef) const {
  size_t p = strDef.find('*');
  if (p == std::string::npos || p == 0) return -1;
  std::string_view name(strDef.data(), p);
  for (size_t i = 0; i < m_astrCustomLibrary.size(); ++i) {
    const std::string& e = m_astrCustomLibrary[i];
    size_t q = e.find('*');
    if (q == std::string::npos || q == 0) return -1;
    if (EqualsNoCase(std::string_view(e.data(), q), name)) return static_cast<int>(i);
  }
  return -1;
}

int COrvaneDoc::FindDcodeByCustomDefinition(const std::string& strDef) const {
  size_t p = strDef.find('*');
  if (p == std::string::npos || p == 0) return -1;
  std::string_view records = std::string_view(strDef).substr(p + 1);
  for (int i = 0; i < kUsedApertureSlots + 1; ++i) {
    if (m_astrApertureShape[static_cast<size_t>(i)] != "Custom") continue;
    const std::string& d = m_astrApertureDefinition[static_cast<size_t>(i)];
    size_t q = d.find('*');
    if (q == std::string::npos || q < 1) continue;
    if (EqualsNoCase(std::string_view(d).substr(q + 1), records)) return i;
  }
  return -1;
}

CRect COrvaneDoc::BuildCustomApertureRegion(const std::string& strDef, int nSlot) {
  if (nSlot < 0 || nSlot >= kApertureSlots || m_argnAperture1.size() < kApertureSlots) return CRect();
  CRgn coarse, fine;
  bool made = false;
  auto fail = [&](int tag) {
    AppendComplaint(m_strImportErrorLog, StrFormat("Error Creating Custom Dcode #%d", nSlot + 10), tag);
    return CRect();
  };
  for (const CustomPrimitive& p : ReadCustomRecords(strDef)) {
    CRgn c, f;
    const std::vector<double>& v = p.m_adValues;
    if (p.m_nCode == 0) {
      int n = static_cast<int>((v.size() - 1) / 2);
      std::vector<CPoint> pc, pf;
      pc.reserve(static_cast<size_t>(n));
      pf.reserve(static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) {
        double x = v[static_cast<size_t>(1 + 2 * k)], y = v[static_cast<size_t>(2 + 2 * k)];
        pc.emplace_back(Trunc(x * 1000), Trunc(y * 1000));
        pf.emplace_back(Trunc(x * 1000 * 10.001), Trunc(y * 1000 * 10.001));
      }
      if (!MakePolygon(c, pc)) return fail(made ? 107 : 105);
      if (!MakePolygon(f, pf)) return fail(made ? 108 : 106);
    } else if (p.m_nCode == 1) {
      if (v.size() < 3) continue;
      int D = Trunc(v[0] * 1000);
      if (D == 1) D = 2;
      if (D <= 0 || D >= 32500) continue;
      int l = Trunc(v[1] * 1000 - D * 0.5), t = Trunc(v[2] * 1000 - D * 0.5);
      if (!c.CreateEllipticRgn(l, t, l + D, t + D)) return fail(made ? 111 : 109);
      double d2 = v[0] * 10.00001, x2 = v[1] * 10.00001, y2 = v[2] * 10.00001;
      int Df = Trunc(d2 * 1000);
      int lf = Trunc(x2 * 1000 - Df * 0.5), tf = Trunc(y2 * 1000 - Df * 0.5);
      if (!f.CreateEllipticRgn(lf, tf, lf + Df, tf + Df)) return fail(made ? 112 : 110);
    } else if (p.m_nCode == 3) {
      if (v.size() < 5) continue;
      double h = v[0] * 500;
      DPoint p1(v[1] * 1000, v[2] * 1000), p2(v[3] * 1000, v[4] * 1000);
      double a = DirectionAngle(p1, p2);
      DPoint corner[4];
      PolarPoint(p1.x, p1.y, a + kQuarterTurnCut, h);
      corner[0] = DPoint(g_dResultX, g_dResultY);
      PolarPoint(p2.x, p2.y, a + kQuarterTurnCut, h);
      corner[1] = DPoint(g_dResultX, g_dResultY);
      PolarPoint(p2.x, p2.y, a - kQuarterTurnCut, h);
      corner[2] = DPoint(g_dResultX, g_dResultY);
      PolarPoint(p1.x, p1.y, a - kQuarterTurnCut, h);
      corner[3] = DPoint(g_dResultX, g_dResultY);
      std::vector<CPoint> pc, pf;
      for (const DPoint& q : corner) {
        pc.emplace_back(Trunc(q.x), Trunc(q.y));
        pf.emplace_back(Trunc(q.x * 10.001), Trunc(q.y * 10.001));
      }
      if (!MakePolygon(c, pc)) return fail(made ? 115 : 113);
      if (!MakePolygon(f, pf)) return fail(made ? 116 : 114);
    } else {
      continue;
    }
    if (!made) {
      coarse = std::move(c);
      fine = std::move(f);
      made = true;
      continue;
    }
    int mode = p.m_nExposure != 0 ? RGN_OR : RGN_DIFF;
    CRgn nc, nf;
    // A combination the region layer refuses is reported like a region it
    // cannot make.
    int base = p.m_nCode == 0 ? 107 : p.m_nCode == 1 ? 111 : 115;
    if (nc.CombineRgn(&coarse, &c, mode) == RGN_ERROR) return fail(base);
    if (nf.CombineRgn(&fine, &f, mode) == RGN_ERROR) return fail(base + 1);
    coarse = std::move(nc);
    fine = std::move(nf);
  }
  CRect box;
  if (made) {
    m_argnAperture1[static_cast<size_t>(nSlot)] = std::move(coarse);
    m_argnAperture2[static_cast<size_t>(nSlot)] = std::move(fine);
  }
  m_argnAperture1[static_cast<size_t>(nSlot)].GetRgnBox(&box);
  return box;
}

}  // namespace vorplex
