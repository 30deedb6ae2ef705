// The sections whose content this reader does not keep yet are passed over
// group by group.
#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/session.h"

namespace tolvex {

int16_t DrawingSession::ReadDxfHeader() { return SkipDxfSection(*this); }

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

int16_t DrawingSession::ReadDxfBlocks() { return SkipDxfSection(*this); }

}  // namespace tolvex
