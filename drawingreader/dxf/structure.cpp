// The sections whose content this reader does not keep yet are passed over
// group by group.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// $ACADVER: the version text and the version code.
void TakeAcadVer(DrawingSession& d, const char* value) {
  std::memset(d.header.versionString, 0, sizeof d.header.versionString);
  std::memcpy(d.header.versionString, value, strnlen(value, 6));
  struct {
    const char* text;
    int32_t code;
  } const versions[] = {{"AC1009", 12}, {"AC1012", 13}, {"AC1013", 14}, {"AC1014", 14}, {"AC1015", 15}};
  for (const auto& v : versions) {
    if (CompareNoCase(value, v.text) == 0) {
      d.dxfVersion = d.header.versionCode = v.code;
      return;
    }
  }
  if (UpperAscii(value[0]) == 'A' && UpperAscii(value[1]) == 'C' && value[2] == '1') {
    d.dxfVersion = -1;
    Fail("Invalid Dxf File");
  }
}

}  // namespace

// The header loop: variables are the groups 9 with a "$" name, each
// followed by the groups of its value.
int16_t DrawingSession::ReadDxfHeader() {
  int16_t code = stream.ReadDxfGroupCode();
  while (code != -1) {
    if (stream.SkipBinaryValue(code) == 0) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    const char* value = stream.ReadDxfValueText();
    if (!value) return -1;
    if (code == 0 && (CompareNoCase(value, "Section") == 0 || CompareNoCase(value, "EndSec") == 0))
      return stream.ReadDxfGroupCode();
    if (value[0] != '$') {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    char name[64] = {};
    std::memcpy(name, value, strnlen(value, sizeof name - 1));
    code = stream.ReadDxfGroupCode();
    if (CompareNoCase(name, "$ACADVER") == 0 && code > 0) {
      if (stream.SkipBinaryValue(code) == 0) {
        code = stream.ReadDxfGroupCode();
        continue;
      }
      const char* text = stream.ReadDxfValueText();
      if (!text) return -1;
      TakeAcadVer(*this, text);
      code = stream.ReadDxfGroupCode();
    } else if (CompareNoCase(name, "$HANDSEED") == 0 && code == 5) {
      header.handseed = MakeHandle(stream.ReadDxfHandle());
      // Handles handed out while reading must not meet the file's own,
      // which all lie below the seed.
      const uint64_t seed = HandleValue(header.handseed);
      if (seed > nextHandle && seed != UINT64_MAX) nextHandle = seed;
      code = stream.ReadDxfGroupCode();
    }
  }
  return -1;
}

// The tables are not taken from the file yet: the section is passed over
// and the default tables are made before the blocks and entities.
int16_t DrawingSession::ReadDxfTables() {
  const int16_t code = SkipDxfSection(*this);
  CreateDefaultTables();
  AssignCurrentTableEntries();
  return code;
}

void DrawingSession::ResolveDxfCurrentNames() {}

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
