// Shorthands of the DXF writers: a group code with its value.
#pragma once

#include <cstdint>

#include "drawingreader/model/session.h"

namespace tolvex::dxfgroup {

inline void Real(DrawingSession& d, int32_t code, double v) {
  d.WriteDxfGroupCode(code);
  d.WriteDxfReal(v);
}
// Angles are kept in radians and written in degrees.
inline void Angle(DrawingSession& d, int32_t code, double radians) { Real(d, code, radians * kRadiansToDegrees); }
inline void Int16(DrawingSession& d, int32_t code, int32_t v) {
  d.WriteDxfGroupCode(code);
  d.WriteDxfInt16(v);
}
inline void Int32(DrawingSession& d, int32_t code, int32_t v) {
  d.WriteDxfGroupCode(code);
  d.WriteDxfInt32(v);
}
inline void Handle(DrawingSession& d, int32_t code, const DwgHandle& h) {
  d.WriteDxfGroupCode(code);
  d.WriteDxfHandle(h);
}
inline void Point2(DrawingSession& d, int32_t code, const double* p) {
  Real(d, code, p[0]);
  Real(d, code + 10, p[1]);
}
inline void Point3(DrawingSession& d, int32_t code, const double* p) { d.WriteDxfPoint(code, p[0], p[1], p[2]); }

}  // namespace tolvex::dxfgroup
