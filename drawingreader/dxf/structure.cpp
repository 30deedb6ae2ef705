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

int16_t DrawingSession::ReadDxfClasses() { return SkipDxfSection(*this); }


}  // namespace tolvex
