// The DXF CLASSES section.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/session.h"

namespace tolvex {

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

// The CLASSES section: entries are numbered from 500 in file order and
// kept in the drawing's class table, the four classes the library reads
// in their own slots.  The numbers matter to the DWG writers only; the
// entity loop chooses classes by entity name.
int16_t DrawingSession::ReadDxfClasses() {
  int16_t code = stream.ReadDxfGroupCode();
  const char* value = code == -1 ? nullptr : stream.SkipDxfValue(code);
  int32_t classNumber = 500;
  while (code != -1 && !(code == 0 && value && CompareNoCase(value, "EndSec") == 0)) {
    if (code == 0 && value && CompareNoCase(value, "Class") == 0) {
      DxfClassRecord entry;
      code = entry.Read(*this);
      StoreDxfClass(entry.className, static_cast<int16_t>(classNumber), entry.applicationName, entry.dxfName,
                    entry.proxyFlags, entry.wasAProxy, entry.isAnEntity);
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

void DrawingSession::StoreDxfClass(const char* className, int16_t classNumber, const char* applicationName,
                                   const char* dxfName, int16_t proxyFlags, uint8_t wasAProxy,
                                   uint8_t isAnEntity) {
  dwg13::ClassSlot* slot = nullptr;
  if (dxfName) {
    if (CompareNoCase(dxfName, "LWPOLYLINE") == 0) slot = &classTable.lwpolyline;
    else if (CompareNoCase(dxfName, "HATCH") == 0) slot = &classTable.hatch;
    else if (CompareNoCase(dxfName, "OLE2FRAME") == 0) slot = &classTable.ole2frame;
    else if (CompareNoCase(dxfName, "IMAGE") == 0) slot = &classTable.rasterImage;
  }
  if (!slot) {
    classTable.AddDxfClass(className, classNumber, applicationName, dxfName, 0, proxyFlags, wasAProxy,
                           isAnEntity, 0);
    return;
  }
  // A later entry of the same name overwrites the slot.
  slot->className = className ? className : "";
  slot->applicationName = applicationName ? applicationName : "";
  slot->dxfName = dxfName;
  slot->classNumber = classNumber;
  slot->version = 0;
  slot->itemClassId = 0;
  slot->proxyFlags = proxyFlags;
  slot->wasAProxy = wasAProxy;
  slot->isAnEntity = isAnEntity;
}

}  // namespace tolvex
