// The DXF entity groups.
#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

EntityObject* CreateDxfEntity(DrawingSession&, const char*) { return nullptr; }

int16_t ReadDxfEntityGroups(DrawingSession& d, EntityObject*) {
  int16_t code = d.stream.ReadDxfGroupCode();
  while (code > 0) {
    d.stream.SkipDxfValue(code);
    code = d.stream.ReadDxfGroupCode();
  }
  return code;
}

}  // namespace tolvex
