// Records of VIEWPORT, LEADER, TOLERANCE, MLINE and HATCH.
#include <cstring>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {
// Flattens five annotation entities into the caller's DxfEntityRecord. Each GetRecord sets the
// type number, has FillRecordHeader write the part shared by the entity classes, and then fills
// the tail that belongs to its type. Points and plain numbers are copied, but strings, arrays,
// styles and header blocks are passed as pointers into the entity, so a record is usable only
// while its entity lives. Only the viewport needs the session, for its pool and its layer table.
void Copy3(double* to, const double* from) { std::memcpy(to, from, 3 * sizeof(double)); }
void Copy2(double* to, const double* from) { std::memcpy(to, from, 2 * sizeof(double)); }
}  // namespace

// Stored layer handles are turned into positions in the layer table, so the result is tied to the
// row order at the time of the call.
void ViewportEntity::GetRecord(DrawingSession& d, DxfEntityRecord* r) const {
  r->type = 16;
  FillRecordHeader(r);
  DxfViewportTail& t = r->viewport;
  Copy3(t.centre, centre);
  t.width = width;
  t.height = height;
  t.status = status;
  t.id = id;
  // The frozen layers as layer row indexes, in a fresh array each time.
  const int32_t count = frozenLayers && frozenCount > 0 ? frozenCount : 0;
  int16_t* indexes = d.pool->NewArray<int16_t>(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // A handle that no layer row carries keeps -1, so the output array still has one entry per
    // frozen layer, in the same order.
    indexes[i] = -1;
    // The first matching row wins. With layer handles 10, 12, 15 and a frozen handle 15, the
    // stored index is 2.
    for (int32_t row = 0; row < d.layers.count(); ++row) {
      if (SameHandle(d.layers.row(row)->handle, frozenLayers[i])) {
        indexes[i] = static_cast<int16_t>(row);
        break;
      }
    }
  }
  t.frozenLayers = indexes;
  // Uses the checked count, not frozenCount, so a null list or a negative count is reported as 0.
  t.frozenCount = static_cast<int16_t>(count);
  t.entityHeader = &entityHeader;
  t.viewHeight = viewHeight;
  t.lensLength = lensLength;
  Copy2(t.viewCentre, viewCentre);
  Copy2(t.snapBase, snapBase);
  Copy2(t.snapSpacing, snapSpacing);
  Copy2(t.gridSpacing, gridSpacing);
  t.circleZoom = circleZoom;
  t.statusFlags = statusFlags;
  Copy3(t.target, target);
  Copy3(t.direction, direction);
  t.clipBoundary = &clipBoundary;
  t.twist = twist;
  t.frontClip = frontClip;
  t.backClip = backClip;
  t.snapAngle = snapAngle;
  t.renderMode = renderMode;
  t.ucsPerViewport = ucsPerViewport;
  t.ucsIcon = ucsIcon;
  Copy3(t.ucsOrigin, ucsOrigin);
  Copy3(t.ucsXAxis, ucsXAxis);
  Copy3(t.ucsYAxis, ucsYAxis);
  t.elevation = elevation;
  t.orthoType = orthoType;
  t.plotStyleSheet = plotStyleSheet;
}

void LeaderEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 22;
  FillRecordHeader(r);
  DxfLeaderTail& t = r->leader;
  t.vertexCount = static_cast<int16_t>(vertexCount);
  t.vertices = vertices;
  t.pathType = static_cast<int16_t>(pathType);
  Copy3(t.horizontalDirection, horizontalDirection);
  Copy3(t.normal, normal);
  t.style = &style;
  t.arrowhead = static_cast<int16_t>(arrowhead);
  t.creation = static_cast<int16_t>(creation);
  t.hooklineDirection = static_cast<int16_t>(hooklineDirection);
  t.hookline = static_cast<int16_t>(hookline);
  t.textHeight = textHeight;
  t.textWidth = textWidth;
  t.colour = static_cast<int16_t>(leaderColour);
}

void ToleranceEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 23;
  FillRecordHeader(r);
  DxfToleranceTail& t = r->tolerance;
  Copy3(t.insertion, insertion);
  Copy3(t.xAxis, xAxis);
  Copy3(t.normal, normal);
  t.text = text;
  t.style = &style;
}

void MlineEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 24;
  FillRecordHeader(r);
  DxfMlineTail& t = r->mline;
  t.scale = scale;
  // Goes through int8_t so that the low byte is sign-extended: a byte of 0xFF comes out as -1, not
  // 255.
  t.justification = static_cast<int16_t>(static_cast<int8_t>(justification));
  t.flags = static_cast<int16_t>(flags);
  Copy3(t.start, start);
  t.vertexCount = static_cast<int16_t>(vertexCount);
  t.lineCount = static_cast<int16_t>(lineCount);
  t.vertices = vertices;
  t.style = &style;
}

void HatchEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 26;
  FillRecordHeader(r);
  DxfHatchTail& t = r->hatch;
  t.elevation = elevation;
  t.patternName = patternName;
  t.solidFill = static_cast<int16_t>(static_cast<int8_t>(solidFill));
  t.associative = static_cast<int16_t>(static_cast<int8_t>(associative));
  t.pathCount = pathCount;
  // With no paths the record's pointer is left untouched, so a reader must test pathCount before
  // using it. The pattern lines below follow the same rule.
  if (pathCount > 0) t.paths = paths;
  t.style = hatchStyle;
  t.patternType = patternType;
  t.patternAngle = patternAngle;
  t.patternScale = patternScale;
  t.patternLineCount = patternLineCount;
  if (patternLineCount != 0) t.patternLines = patternLines;
  t.pixelSize = pixelSize;
  t.seedCount = static_cast<int16_t>(seedCount);
  t.seeds = seeds;
}

}  // namespace tolvex
