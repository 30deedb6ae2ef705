// The entity object model: every graphic entity is one object of a class
// derived from EntityObject, allocated from the drawing's pool and chained
// into its block.  Objects are never destroyed one by one.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;
struct EedBlock;

class EntityObject {
 public:
  EntityObject() = default;
  virtual ~EntityObject() = default;
  virtual int16_t TypeCode() const { return 31; }
  // Fills the caller's record: the type, the common head and the tail.
  // The base form writes the type 31 only.
  virtual void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const;
  // Reads the entity's DXF groups up to the group 0 that ends it and
  // returns that code (-1 at the end of the data).  The base form knows the
  // common groups only.
  virtual int16_t ReadDxf(DrawingSession& drawing);
  // Writes the entity as DXF groups; the base form writes nothing.  0, or
  // -1 when a write to the output failed.  Writing changes no entity data.
  virtual int32_t WriteDxf(DrawingSession& drawing) const;
  // Builds the entity's fields from a record (the inverse of GetRecord):
  // 0 or a CdbErrorCode.  The base form takes nothing: -425.
  virtual int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record);
  // Writes the entity as a DWG object into the drawing's output: the
  // R13/R14 form, or the R2000 forms when formatFlags has 8.  0; 1 when
  // nothing was written (see HasDwgForm); -1 when a write failed.  The
  // base form writes nothing.  Owners write their chains after them.
  virtual int32_t WriteDwgR13(DrawingSession& drawing) const;
  // The R2000 object (formatFlags has 8): the same writer.
  virtual int32_t WriteDwgR2000(DrawingSession& drawing) const;
  // Whether the writers give the entity an object: not a polyline without
  // vertices, nor an entity whose class has no number.
  virtual bool HasDwgForm(const DrawingSession& drawing) const;

  // Writer helpers shared by every DWG writer.
  // ResetOutput, the size bytes, the type and the common data.
  void WriteObjectStart(DrawingSession& drawing, int16_t type) const;
  // The data size, the common handles and the end of the object.
  int32_t WriteObjectEnd(DrawingSession& drawing) const;
  // The data size and the common handles, for classes with handles of
  // their own, which they write before EndDwgObject.
  void WriteObjectHandles(DrawingSession& drawing) const;
  // Byte alignment, the check value, the new offset and FinishObject.
  int32_t EndDwgObject(DrawingSession& drawing) const;
  void WriteCommonR13(DrawingSession& drawing) const;
  void WriteCommonR2000(DrawingSession& drawing) const;
  void WriteCommonHandlesR13(DrawingSession& drawing) const;
  void WriteCommonHandlesR2000(DrawingSession& drawing) const;
  void PatchDataSize(DrawingSession& drawing) const;
  // A handle reference to target relative to the own handle.
  void WriteLinkRef(DrawingSession& drawing, uint64_t target) const;
  // Whether the previous and next entity handles need not be written.
  bool LinksImplied(const DrawingSession& drawing) const;
  // The next entity of the chain that has a DWG form, or null.
  const EntityObject* NextWrittenEntity(const DrawingSession& drawing) const;
  // Copies the object at the input offset unchanged: 0, 1 when it is not
  // in the input, -1 when a write failed.
  int32_t CopyObjectRaw(DrawingSession& drawing, int32_t inputOffset) const;
  void WriteExtrusion(DrawingSession& drawing) const;
  void WriteExtrusionBE(DrawingSession& drawing) const;
  void WriteThicknessBT(DrawingSession& drawing) const;
  // The entity mode that the common data write.
  int16_t WrittenEntityMode(const DrawingSession& drawing) const;

  void FillRecordHeader(DxfEntityRecord* record) const;
  // The head part of every SetRecord: a new own handle and the common
  // fields of the record.
  void TakeRecordHeader(DrawingSession& drawing, const DxfEntityRecord* record);
  void WriteDxfCommonGroups(DrawingSession& drawing) const;
  // The common groups from 100 "AcDbEntity" on: 67, 8, 6, 62, 48, 60.
  void WriteDxfPropertyGroups(DrawingSession& drawing) const;
  // 8 with the layer's name.
  void WriteDxfLayer(DrawingSession& drawing) const;
  void WriteDxfExtrusion(DrawingSession& drawing) const;
  void WriteDxfExtendedData(DrawingSession& drawing) const;
  // Reads the value of a common group; false (value not consumed) for any
  // other code below 1000.
  bool ReadDxfCommonGroup(DrawingSession& drawing, int16_t code);
  void ReadDxfExtendedData(DrawingSession& drawing, int16_t code);

  // The fields are ordered by width so that the object carries no padding.
  DwgHandle owner{};
  DwgHandle handle{};
  DwgHandle linetype{};
  DwgHandle layer{};
  double linetypeScale = 1.0;
  double elevation = 0.0;
  double thickness = 0.0;
  double extrusion[3] = {0.0, 0.0, 1.0};
  EedBlock* eed = nullptr;
  DwgHandle* reactors = nullptr;
  EntityObject* next = nullptr;
  // The handle that follows a 102 "{ACAD_REACTORS" group in DXF.
  DwgHandle reactorHandle{};
  int32_t objectSize = 0;
  int32_t paperSpace = 0;
  int16_t invisible = 0;
  int16_t reactorCount = 0;
  // 0 owned by a block, 1 paper space, 2 model space; the readers set it
  // from the destination block.
  int16_t entityMode = 0;
  int16_t displayFlags = 16;
  int16_t lineweight = -1;
  int16_t lineweightIndex = 29;
  int16_t colour = -1;
  uint8_t graphicsFlag = 0;
};

class LineEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 1; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double start[3] = {};
  double end[3] = {};
};

class PointEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 2; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double point[3] = {};
  double xAxisAngle = 0.0;
};

class CircleEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 3; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double centre[3] = {};
  double radius = 0.0;
};

class ArcEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 6; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double centre[3] = {};
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
};

// TRACE, SOLID and 3DFACE: four corners.
class CornersEntity : public EntityObject {
 public:
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double corners[4][3] = {};
  int32_t invisibleEdges = 0;

 protected:
  void FillCorners(DxfEntityRecord* record) const;
};

class TraceEntity : public CornersEntity {
 public:
  int16_t TypeCode() const override { return 7; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
};

class SolidEntity : public CornersEntity {
 public:
  int16_t TypeCode() const override { return 8; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
};

class Face3dEntity : public CornersEntity {
 public:
  int16_t TypeCode() const override { return 14; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
};

class RayEntity : public EntityObject {
 public:
  explicit RayEntity(int32_t ray) : rayFlag(ray) {}
  int16_t TypeCode() const override { return rayFlag ? 19 : 20; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double base[3] = {};
  double direction[3] = {};
  int32_t rayFlag;
};

class EllipseEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 17; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double centre[3] = {};
  double majorAxis[3] = {};
  double ratio = 0.0;
  double startParameter = 0.0;
  double endParameter = 0.0;
};

// The fields that TEXT, ATTDEF, ATTRIB, SHAPE and MTEXT share.
class TextLikeEntity : public EntityObject {
 public:
  double insertion[3] = {};
  double alignment[3] = {};
  double oblique = 0.0;
  double rotation = 0.0;
  double height = 0.0;
  double widthFactor = 1.0;
  const char* text = nullptr;
  int16_t generation = 0;
  int16_t hjust = 0;
  int16_t vjust = 0;
  DwgHandle style{};

 protected:
  // The text family's defaults, set before the group loop.
  void SetTextDefaults(DrawingSession& drawing);
  // The groups TEXT, ATTDEF and ATTRIB share; false for other codes.
  bool ReadDxfTextGroup(DrawingSession& drawing, int16_t code);
};

class TextEntity : public TextLikeEntity {
 public:
  int16_t TypeCode() const override { return 5; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  int32_t dataFlags = 0;
};

class AttdefEntity : public TextLikeEntity {
 public:
  int16_t TypeCode() const override { return 10; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  int32_t dataFlags = 0;
  const char* tag = nullptr;
  int16_t fieldLength = 0;
  uint8_t attributeFlags = 0;
  const char* prompt = nullptr;
};

class AttribEntity : public TextLikeEntity {
 public:
  int16_t TypeCode() const override { return 11; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  int32_t dataFlags = 0;
  const char* tag = nullptr;
  int16_t fieldLength = 0;
  uint8_t attributeFlags = 0;
  uint8_t layoutCode = 0;
  int16_t r2000Value = 0;
};

class ShapeEntity : public TextLikeEntity {
 public:
  int16_t TypeCode() const override { return 4; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double size = 0.0;
  int32_t shapeNumber = 0;
  int32_t styleNumber = 0;
  uint8_t extrusionBits = 0;
  const char* shapeName = nullptr;
};

class InsertEntity : public EntityObject {
 public:
  explicit InsertEntity(uint8_t minsert) : minsertFlag(minsert) {}
  int16_t TypeCode() const override { return 9; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  // Reads the INSERT's groups, then its ATTRIB entities and SEQEND.
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  uint8_t minsertFlag;
  double insertion[3] = {};
  double scale[3] = {1.0, 1.0, 1.0};
  double rotation = 0.0;
  uint8_t attribsFollow = 0;
  int32_t columns = 1;
  int32_t rows = 1;
  double columnSpacing = 0.0;
  double rowSpacing = 0.0;
  DwgHandle block{};
  DwgHandle firstAttribHandle{};
  DwgHandle lastAttribHandle{};
  DwgHandle seqendHandle{};
  EntityObject* firstAttrib = nullptr;
  EntityObject* seqend = nullptr;
  // DWG: the first and last written attribute (soft pointers) and the
  // SEQEND (code 3).
  void WriteAttributeHandles(DrawingSession& drawing) const;
};

class DimensionEntity : public InsertEntity {
 public:
  DimensionEntity() : InsertEntity(0) {}
  int16_t TypeCode() const override { return 15; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  // The DXF dimension type of the kind (32 linear ... 38 ordinate, 102
  // ordinate with the X-type flag), and the kind of such a type.
  int16_t DxfType() const;
  void SetKindFromDxfType(int32_t type);
  // 20 ordinate, 21 linear, 22 aligned, 23 angular 3-point, 24 angular
  // 2-line, 25 radius, 26 diameter.
  int32_t kind = 20;
  double points[7][3] = {};
  const char* userText = nullptr;
  double obliqueAngle = 0.0;
  double dimensionRotation = 0.0;
  uint8_t dimensionFlags = 0;
  uint8_t ordinateX = 0;
  double leaderLength = 0.0;
  double horizontalDirection = 0.0;
  DwgHandle style{};
  double measurement = 0.0;
  int16_t attachment = 0;
};

class MtextEntity : public TextLikeEntity {
 public:
  MtextEntity() { xAxis[0] = 1.0; }
  int16_t TypeCode() const override { return 21; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double xAxis[3] = {};
  double referenceWidth = 0.0;
  int16_t attachment = 0;
  int16_t drawingDirection = 0;
  double characterWidth = 13.2717;
  double verticalHeight = 0.0;
  int16_t spacingStyle = 0;
  double spacingFactor = 0.0;
  int16_t r2000Value = 0;
};

class SplineEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 18; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  uint8_t kind = 0;
  int32_t degree = 0;
  double fitTolerance = 0.0;
  double controlTolerance = 0.0;
  int32_t knotCount = 0;
  int32_t controlCount = 0;
  double startTangent[3] = {};
  double endTangent[3] = {};
  int32_t fitCount = 0;
  double* fitPoints = nullptr;
  double* knots = nullptr;
  double* controlPoints = nullptr;
  int32_t weighted = 0;
  double* weights = nullptr;
  int16_t flags = 0;
};

class LwpolylineEntity : public EntityObject {
 public:
  // The flags as DXF drawings keep them: a DWG drawing's word holds closed
  // as 512 and linetype generation as 256, shown as 1 and 128.
  int32_t DxfFlags(const DrawingSession& drawing) const;
  int16_t TypeCode() const override { return 25; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  int32_t flags = 0;
  double constantWidth = 0.0;
  int32_t bulgeCount = 0;
  int32_t widthCount = 0;
  int32_t vertexCount = 0;
  double* vertices = nullptr;
  double* bulges = nullptr;
  double* startWidths = nullptr;
  double* endWidths = nullptr;
};

// Vertex slots of a polyline's vertex store.
struct Vertex2dSlot {
  DwgHandle handle;
  int16_t flags;
  double point[3];
  double startWidth;
  double endWidth;
  double bulge;
  double tangent;
};

struct Vertex3dSlot {
  DwgHandle handle;
  int16_t flags;
  double point[3];
};

struct FaceVertexSlot {
  int16_t entryKind;  // 13 vertex, 14 face record
  DwgHandle handle;
  int16_t flagsOrIndexes[4];
  double point[3];
};

struct VertexBlock {
  static constexpr uint16_t kMax2d = 39;
  static constexpr uint16_t kMax3d = 71;
  static constexpr uint16_t kMaxFace = 39;
  VertexBlock* next;
  union {
    Vertex2dSlot v2[kMax2d];
    Vertex3dSlot v3[kMax3d];
    FaceVertexSlot face[kMaxFace];
    uint8_t bytes[2850];
  };
  uint16_t count;
  uint8_t slotKind;  // which of the three slot arrays the block holds
};

class PolylineEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 12; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  // Reads the POLYLINE's groups, then its VERTEX entities and SEQEND.
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  // A new, zeroed slot of the kind of the vertex type (10/18 2D, 11/12 3D,
  // 13/14 polyface), or null for another type.
  void* NewVertexSlot(DrawingSession& drawing, int vertexType);
  // 0, or -450 without vertices.
  int32_t GetFirstVertex(DxfEntityRecord* record);
  // 0; -424 before a first vertex; -450 when none is left.
  int32_t GetNextVertex(DxfEntityRecord* record);
  int32_t VertexCount() const;
  // The VERTEX entities of the vertex store, by kind.
  void WriteDxfVertexCommonGroups(DrawingSession& drawing) const;
  void WriteDxfVertices2d(DrawingSession& drawing) const;
  void WriteDxfVertices3d(DrawingSession& drawing) const;
  void WriteDxfFaceVertices(DrawingSession& drawing) const;
  // DWG: the first and last vertex (soft pointers) and the SEQEND (code
  // 3); the VERTEX objects of the store, by kind.
  void WriteChainHandles(DrawingSession& drawing) const;
  int32_t WriteVertices2d(DrawingSession& drawing) const;
  int32_t WriteVertices3d(DrawingSession& drawing) const;
  int32_t WriteFaceVertices(DrawingSession& drawing) const;

  VertexBlock* firstBlock = nullptr;
  VertexBlock* lastBlock = nullptr;
  int32_t kind = 15;  // 15 2D, 16 3D, 29 polyface, 30 polygon mesh
  int32_t verticesFollow = 0;
  int32_t flags = 0;
  int32_t curveType = 0;
  double startWidth = 0.0;
  double endWidth = 0.0;
  int32_t m = 0;
  int32_t n = 0;
  int32_t mDensity = 0;
  int32_t nDensity = 0;
  EntityObject* seqend = nullptr;
  VertexBlock* cursorBlock = nullptr;
  int32_t cursorIndex = 0;

 private:
  void FillVertex(const VertexBlock* block, int32_t index, DxfEntityRecord* record) const;
};

class ViewportEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 16; }
  // Hands out a fresh frozen-layer index array from the pool on each call.
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double centre[3] = {};
  double width = 0.0;
  double height = 0.0;
  int16_t id = 0;      // 69
  int16_t status = 0;  // 68
  DwgHandle entityHeader{};
  double target[3] = {};
  double direction[3] = {};
  double ucsOrigin[3] = {};
  double ucsXAxis[3] = {};
  double ucsYAxis[3] = {};
  double viewHeight = 0.0;  // 45
  double lensLength = 0.0;
  double frontClip = 0.0;
  double backClip = 0.0;
  // DXF files give the two angles in degrees and they are kept so; the DWG
  // readers store what the file holds.
  double snapAngle = 0.0;
  double twist = 0.0;
  double elevation = 0.0;
  int16_t orthoType = 0;
  const char* plotStyleSheet = nullptr;
  double viewCentre[2] = {};
  double snapBase[2] = {};
  double snapSpacing[2] = {};
  double gridSpacing[2] = {};
  int16_t circleZoom = 0;
  int32_t statusFlags = 0;
  DwgHandle clipBoundary{};
  DwgHandle namedUcs{};
  DwgHandle baseUcs{};
  int16_t frozenCount = 0;
  DwgHandle* frozenLayers = nullptr;
  uint8_t renderMode = 0;
  uint8_t ucsPerViewport = 1;
  uint8_t ucsIcon = 0;
};

class LeaderEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 22; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  int32_t creation = 0;   // 73
  int32_t pathType = 0;   // 72
  int32_t vertexCount = 0;
  double* vertices = nullptr;  // 3 doubles per vertex
  double horizontalDirection[3] = {};
  double normal[3] = {};
  double blockOffset[3] = {};       // 212
  double annotationOffset[3] = {};  // 213
  // Values of the DWG forms kept for the writers.
  double keptPoints[2][3] = {};
  double keptDoubles[2] = {};
  int16_t keptShorts[2] = {};
  uint8_t keptFlagBits = 0;
  double textHeight = 0.0;  // 40
  double textWidth = 0.0;   // 41
  int32_t hooklineDirection = 0;  // 74
  int32_t hookline = 0;           // 75
  int32_t arrowhead = 1;          // 71
  int32_t leaderColour = 0;       // 77
  DwgHandle style{};
  DwgHandle annotation{};  // 340
};

class ToleranceEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 23; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double insertion[3] = {};
  double xAxis[3] = {};
  double normal[3] = {};
  const char* text = nullptr;
  DwgHandle style{};
  // R13/R14 DWG values.
  int16_t r13Value = 0;
  double textHeight = 0.0;
  double dimensionGap = 0.0;
};

class MlineEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 24; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  double scale = 0.0;         // 40
  uint8_t justification = 0;  // 70
  double start[3] = {};
  int32_t flags = 0;          // 71
  int32_t lineCount = 0;      // 73: lines of the style
  int32_t vertexCount = 0;    // 72
  MlineVertexRecord* vertices = nullptr;
  DwgHandle style{};
};

class HatchEntity : public EntityObject {
 public:
  int16_t TypeCode() const override { return 26; }
  void GetRecord(DrawingSession& drawing, DxfEntityRecord* record) const override;
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int32_t SetRecord(DrawingSession& drawing, const DxfEntityRecord* record) override;
  const char* patternName = nullptr;
  uint8_t solidFill = 0;
  uint8_t associative = 0;
  int32_t pathCount = 0;
  HatchBoundaryPath* paths = nullptr;
  int16_t hatchStyle = 0;
  int16_t patternType = 0;
  double patternAngle = 0.0;
  double patternScale = 0.0;
  int16_t patternLineCount = 0;
  HatchPatternLineRecord* patternLines = nullptr;
  double pixelSize = 0.0;
  int32_t seedCount = 0;
  double* seeds = nullptr;  // x, y per seed point
  // DWG: one polyline boundary path, one boundary edge.
  void WritePolylinePath(DrawingSession& drawing, const HatchPolylinePathRecord& path) const;
  void WriteEdge(DrawingSession& drawing, const HatchEdgeRecord& edge) const;
};

// A raster image: kept, handed out as a type-31 record.
class ImageEntity : public EntityObject {
 public:
  int16_t ReadDxf(DrawingSession& drawing) override;
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  double insertion[3] = {};
  double uVector[3] = {};
  double vVector[3] = {};
  double size[2] = {};  // 13, 23: pixels
  int16_t displayFlags = 0;  // 70
  int16_t clipType = 0;      // 71
  int32_t clipCount = 0;     // 91
  double* clipVertices = nullptr;  // x, y per clip vertex
  uint8_t clipping = 0;      // 280
  uint8_t brightness = 50;   // 281
  uint8_t contrast = 50;     // 282
  uint8_t fade = 0;          // 283
  DwgHandle imageDefinition{};  // 340
  DwgHandle imageReactor{};     // 360
  int32_t classVersion = 0;
};

// Objects kept with their common data only; a DWG object of these kinds is
// remembered by its file offset.
class Solid3dEntity : public EntityObject {
 public:
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int16_t TypeCode() const override { return 28; }
  int32_t fileOffset = 0;
};
class RegionEntity : public EntityObject {
 public:
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int16_t TypeCode() const override { return 29; }
  int32_t fileOffset = 0;
};
class BodyEntity : public EntityObject {
 public:
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int16_t TypeCode() const override { return 30; }
  int32_t fileOffset = 0;
};
class Ole2FrameEntity : public EntityObject {
 public:
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  int32_t fileOffset = 0;
};
// A DWG object of a class the library does not decode.
class ProxyEntity : public EntityObject {
 public:
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  bool HasDwgForm(const DrawingSession& drawing) const override;
  explicit ProxyEntity(int16_t classNumber) : classNumber_(classNumber) {}
  int16_t TypeCode() const override { return classNumber_; }
  int32_t fileOffset = 0;
  int16_t classNumber() const { return classNumber_; }

 private:
  int16_t classNumber_;
};

class BlockEntity : public EntityObject {
 public:
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
  const char* name = nullptr;
  const char* xrefPath = nullptr;
  int16_t blockFlags = 0;
  double basePoint[3] = {};
};

class EndblkEntity : public EntityObject {
 public:
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
};

class SeqendEntity : public EntityObject {
 public:
  int32_t WriteDxf(DrawingSession& drawing) const override;
  int32_t WriteDwgR13(DrawingSession& drawing) const override;
};

}  // namespace tolvex
