// The sections whose content this reader does not keep yet are passed over
// group by group.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/session.h"

namespace tolvex {

int16_t DrawingSession::ReadDxfObjects() {
  const int16_t code = SkipDxfSection(*this);
  CreateDefaultObjects();
  return code;
}

namespace {

// One CLASS entry while it is read.
struct DxfClassRecord {
  const char* className = nullptr;
  const char* applicationName = nullptr;
  const char* dxfName = nullptr;
  int16_t proxyFlags = 0;
  uint8_t wasAProxy = 0;
  uint8_t isAnEntity = 0;

  // Reads the groups up to the next group 0; returns that code.
  int16_t Read(DrawingSession& d) {
    DrawingStream& s = d.stream;
    for (;;) {
      const int16_t code = s.ReadDxfGroupCode();
      if (code <= 0) return code;
      switch (code) {
        case 1: dxfName = s.ReadDxfString(); break;
        case 2: className = s.ReadDxfString(); break;
        case 3: applicationName = s.ReadDxfString(); break;
        case 90: proxyFlags = static_cast<int16_t>(s.ReadDxfInt32()); break;
        case 280: wasAProxy = static_cast<uint8_t>(s.ReadDxfInt16()); break;
        case 281: isAnEntity = static_cast<uint8_t>(s.ReadDxfInt16()); break;
        default: s.SkipDxfValue(code); break;
      }
    }
  }
};

}  // namespace

// The CLASSES section: entries are numbered from 500 in file order.  The
// numbers matter to the DWG writers only; the entity loop chooses classes
// by entity name.
int16_t DrawingSession::ReadDxfClasses() {
  int16_t code = stream.ReadDxfGroupCode();
  const char* value = code == -1 ? nullptr : stream.SkipDxfValue(code);
  int32_t classNumber = 500;
  while (code != -1 && !(code == 0 && value && CompareNoCase(value, "EndSec") == 0)) {
    if (code == 0 && value && CompareNoCase(value, "Class") == 0) {
      DxfClassRecord entry;
      code = entry.Read(*this);
      ++dxfClassCount;
      ++classNumber;
    } else {
      code = stream.ReadDxfGroupCode();
    }
    value = code == -1 ? nullptr : stream.SkipDxfValue(code);
    if (code == 0 && !value) return -1;
  }
  return code == -1 ? -1 : stream.ReadDxfGroupCode();
}


}  // namespace tolvex
