// SetRecord: the record of every entity class, taken by a new object of the
// class, gives the same record again but for a new own handle and the
// stated differences; each pointer check fails with its own code.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "tests/drawingreader/writer/dxf_driver.h"
#include "tests/drawingreader/writer/writer_support.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace {

using namespace tolvex;
using writertest::Scratch;

// The kinds that the corpus drawings may lack.
const char kSupplement[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nPOINT\n8\n0\n10\n1.0\n20\n2.0\n30\n3.0\n50\n30.0\n"
    "0\nTRACE\n8\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n0.0\n12\n0.0\n22\n1.0\n13\n1.0\n23\n1.0\n"
    "0\nSOLID\n8\n0\n62\n4\n10\n0.0\n20\n0.0\n11\n2.0\n21\n0.0\n12\n0.0\n22\n2.0\n13\n2.0\n23\n2.0\n"
    "0\n3DFACE\n8\n0\n10\n0.0\n20\n0.0\n30\n1.0\n11\n1.0\n21\n0.0\n12\n1.0\n22\n1.0\n13\n0.0\n23\n1.0\n70\n5\n"
    "0\nRAY\n8\n0\n10\n1.0\n20\n1.0\n11\n0.6\n21\n0.8\n"
    "0\nXLINE\n8\n0\n10\n2.0\n20\n1.0\n11\n0.0\n21\n1.0\n"
    "0\nSHAPE\n8\n0\n10\n4.0\n20\n4.0\n40\n2.5\n2\nBOX\n50\n45.0\n"
    "0\nTOLERANCE\n8\n0\n3\nSTANDARD\n10\n1.0\n20\n1.0\n1\n{\\Fgdt;j}%%v0.1\n11\n1.0\n21\n0.0\n"
    "0\nTEXT\n8\n0\n48\n0.0\n10\n1.0\n20\n2.0\n40\n0.5\n1\nhello\n72\n1\n11\n3.0\n21\n2.0\n"
    "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n3\n72\n1\n"
    "0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n70\n192\n0\nVERTEX\n8\n0\n10\n1.0\n20\n0.0\n70\n192\n"
    "0\nVERTEX\n8\n0\n10\n0.0\n20\n1.0\n70\n192\n0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n70\n128\n71\n1\n72\n2\n73\n3\n"
    "0\nSEQEND\n8\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// A new, empty object of the entity's class.
EntityObject* NewOfClass(DrawingSession& d, const EntityObject& e) {
  // The object belongs to the drawing's pool and is not linked into any entity chain. Callers do
  // not delete it, and it must not be used after its drawing is gone.
  MemoryPool& p = *d.pool;
  switch (e.TypeCode()) {
    case 1: return p.New<LineEntity>();
    case 2: return p.New<PointEntity>();
    case 3: return p.New<CircleEntity>();
    case 4: return p.New<ShapeEntity>();
    case 5: return p.New<TextEntity>();
    case 6: return p.New<ArcEntity>();
    case 7: return p.New<TraceEntity>();
    case 8: return p.New<SolidEntity>();
    case 9: return p.New<InsertEntity>(0);
    case 10: return p.New<AttdefEntity>();
    case 11: return p.New<AttribEntity>();
    case 12: return p.New<PolylineEntity>();
    case 14: return p.New<Face3dEntity>();
    case 15: return p.New<DimensionEntity>();
    case 16: return p.New<ViewportEntity>();
    case 17: return p.New<EllipseEntity>();
    case 18: return p.New<SplineEntity>();
    case 19: return p.New<RayEntity>(0);  // the record's type sets the flag
    case 20: return p.New<RayEntity>(1);
    case 21: return p.New<MtextEntity>();
    case 22: return p.New<LeaderEntity>();
    case 23: return p.New<ToleranceEntity>();
    case 24: return p.New<MlineEntity>();
    case 25: return p.New<LwpolylineEntity>();
    case 26: return p.New<HatchEntity>();
    // A type without a case gives null, and the caller passes over such an entity. A new class
    // with a SetRecord of its own needs a case here, or the round trip never reaches it.
    default: return nullptr;
  }
}

// Keeps a null text apart from an empty one in the comparison.
std::string Str(const char* s) { return s ? s : "(null)"; }
// A null pointer gives all bits set, which differs from the 0 of a pointer to a zero handle; some
// checks below rely on that difference.
uint64_t H(const DwgHandle* h) { return h ? HandleValue(*h) : ~0ull; }

// What the comparison looks at beyond the walk's values: the head, the
// handles and texts the record points at, and the arrays it hands out (the
// same arrays, taken over by pointer).
std::vector<std::string> Describe(const DxfEntityRecord& r) {
  // Each value becomes a "name=value" string, so that a failed comparison prints which field
  // differs. The order of the calls is part of the result and is the same for both records of a
  // type.
  std::vector<std::string> out;
  auto add = [&](const std::string& name, const std::string& v) { out.push_back(name + "=" + v); };
  // std::to_string prints six decimals, so reals count as equal when they agree to that many.
  auto num = [&](const std::string& name, double v) { add(name, std::to_string(v)); };
  add("type", std::to_string(r.type));
  add("layer", std::to_string(H(r.layer)));
  add("linetype", std::to_string(H(r.linetype)));
  num("elevation", r.elevation);
  num("thickness", r.thickness);
  add("colour", std::to_string(r.colour));
  num("linetypeScale", r.linetypeScale);
  for (int i = 0; i < 3; ++i) num("extrusion", r.extrusion[i]);
  add("invisible", std::to_string(r.invisible));
  add("lineweight", std::to_string(r.lineweight));
  // Adds the type's values as the drawing walk lists them; the switch below adds only what that
  // list leaves to it.
  for (const auto& [name, v] : drawingwalk::TypeValues(r)) num(name, v);
  // Compares addresses and not contents, so an array that SetRecord had copied would show up as a
  // difference.
  auto ptr = [&](const std::string& name, const void* p) { add(name, std::to_string(reinterpret_cast<uintptr_t>(p))); };
  // The tails of the types share their storage, so only the one that belongs to r.type may be
  // read.
  switch (r.type) {
    case 4: add("style", std::to_string(H(r.shape.style))); num("widthFactor", r.shape.widthFactor); break;
    case 5:
      add("text", Str(r.text.text));
      add("style", std::to_string(H(r.text.style)));
      add("just", std::to_string(r.text.hjust) + "/" + std::to_string(r.text.vjust));
      for (int i = 0; i < 3; ++i) num("alignment", r.text.alignment[i]);
      break;
    case 9:
      add("block", std::to_string(H(r.insert.block)));
      add("attribsFollow", std::to_string(r.insert.attribsFollow));
      add("grid", std::to_string(r.insert.columns) + "x" + std::to_string(r.insert.rows));
      break;
    case 10:
      add("value", Str(r.attdef.value));
      add("prompt", Str(r.attdef.prompt));
      add("tag", Str(r.attdef.tag));
      add("flags", std::to_string(r.attdef.flags));
      break;
    case 11:
      add("value", Str(r.attrib.value));
      add("tag", Str(r.attrib.tag));
      add("flags", std::to_string(r.attrib.flags));
      break;
    case 12:
      add("kind", std::to_string(r.polyline.kind));
      add("flags", std::to_string(r.polyline.flags));
      add("mn", std::to_string(r.polyline.m) + "x" + std::to_string(r.polyline.n));
      break;
    case 14: add("invisibleEdges", std::to_string(r.face.invisibleEdges)); break;
    case 15:
      add("text", Str(r.dimension.text));
      add("dimensionType", std::to_string(r.dimension.dimensionType));
      add("flags", std::to_string(r.dimension.flags));
      add("block", std::to_string(H(r.dimension.block)));
      add("style", std::to_string(H(r.dimension.style)));
      num("textRotation", r.dimension.textRotation);
      num("oblique", r.dimension.oblique);
      break;
    case 16:
      add("status", std::to_string(r.viewport.status) + "/" + std::to_string(r.viewport.id));
      add("frozen", std::to_string(r.viewport.frozenCount));
      // The record gives frozen layers as row numbers, while the entity holds handles; equal
      // numbers here mean that both conversions agree.
      for (int i = 0; i < r.viewport.frozenCount; ++i) add("frozen", std::to_string(r.viewport.frozenLayers[i]));
      num("viewHeight", r.viewport.viewHeight);
      add("entityHeader", std::to_string(H(r.viewport.entityHeader)));
      break;
    case 18:
      add("flags", std::to_string(r.spline.flags) + "/" + std::to_string(r.spline.kind) + "/" +
                       std::to_string(r.spline.weighted) + "/" + std::to_string(r.spline.degree));
      ptr("weights", r.spline.weights);
      break;
    case 21:
      add("text", Str(r.mtext.text));
      add("style", std::to_string(H(r.mtext.style)));
      add("attachment", std::to_string(r.mtext.attachment));
      break;
    case 22:
      ptr("vertices", r.leader.vertices);
      add("style", std::to_string(H(r.leader.style)));
      add("flags", std::to_string(r.leader.arrowhead) + "/" + std::to_string(r.leader.pathType) + "/" +
                       std::to_string(r.leader.creation));
      break;
    case 23:
      add("text", Str(r.tolerance.text));
      add("style", std::to_string(H(r.tolerance.style)));
      break;
    case 24:
      ptr("vertices", r.mline.vertices);
      add("style", std::to_string(H(r.mline.style)));
      add("counts", std::to_string(r.mline.vertexCount) + "/" + std::to_string(r.mline.lineCount));
      break;
    case 25:
      add("flags", std::to_string(r.lwpolyline.flags));
      ptr("vertices", r.lwpolyline.vertices);
      ptr("bulges", r.lwpolyline.bulges);
      ptr("startWidths", r.lwpolyline.startWidths);
      break;
    case 26:
      add("pattern", Str(r.hatch.patternName));
      add("fill", std::to_string(r.hatch.solidFill) + "/" + std::to_string(r.hatch.associative));
      // Without paths the pointer says nothing, so it counts as null on both sides.
      ptr("paths", r.hatch.pathCount > 0 ? r.hatch.paths : nullptr);
      ptr("seeds", r.hatch.seeds);
      break;
    default: break;
  }
  return out;
}

class SetRecordTest : public ::testing::Test {
 protected:
  static std::vector<std::string> Inputs(const Scratch& dir) {
    std::vector<std::string> out;
    // The supplement is written on the spot and always present. The corpus files and the generated
    // drawing are added only where they can be had, so the supplement covers kinds they may lack.
    const std::string supplement = dir.Path("supplement.dxf");
    std::ofstream(supplement, std::ios::binary) << kSupplement;
    out.push_back(supplement);
    for (const char* f : {"example_2000.dxf", "2000/entities-2d.dxf", "2000/entities-3d.dxf", "2000/Leader.dxf",
                          "example_r14.dxf"})
      if (std::filesystem::exists(writertest::CorpusDwgDir() + f)) out.push_back(writertest::CorpusDwgDir() + f);
    std::string a, b;
    // Only the first of the two generated drawings is used here.
    if (writertest::WriteAllKinds(dir, &a, &b)) out.push_back(a);
    return out;
  }
};

void Records(DrawingSession& d, std::vector<EntityObject*>* out) {
  // Follows the next links of one chain and accepts an empty one. The attributes of an INSERT hang
  // on the INSERT itself, so they are collected right after it.
  auto chain = [&](EntityObject* e) {
    for (; e; e = e->next) {
      out->push_back(e);
      if (e->TypeCode() == 9)
        for (EntityObject* a = static_cast<InsertEntity*>(e)->firstAttrib; a; a = a->next) out->push_back(a);
    }
  };
  // Model space, paper space and the blocks each have a chain of their own. The pointers stay
  // owned by the drawing.
  chain(d.blockList.modelSpace.firstEntity);
  chain(d.blockList.paperSpace.firstEntity);
  for (BlockRecordObject* b : d.blockList.blocks) chain(b->firstEntity);
}

TEST_F(SetRecordTest, EveryClassTakesBackWhatItsRecordGives) {
  Scratch dir;
  // Collects the types that were really set, so that the check at the end can tell a passing class
  // from one that no input contained.
  std::set<int> classes;
  for (const std::string& input : Inputs(dir)) {
    SCOPED_TRACE(input);
    dxfdriver::ReadDrawing read = dxfdriver::Read(input);
    ASSERT_EQ(0, read.result);
    DrawingSession& d = *read.drawing;
    std::vector<EntityObject*> entities;
    // The list is complete before the first copy is made, and the copies join no chain, so the
    // loop sees only entities that were read.
    Records(d, &entities);
    for (EntityObject* e : entities) {
      EntityObject* copy = NewOfClass(d, *e);
      if (!copy) continue;
      DxfEntityRecord r;
      // Zeroed before GetRecord, so that a field the class does not fill compares equal instead of
      // holding stack contents.
      std::memset(&r, 0, sizeof r);
      e->GetRecord(d, &r);
      if (e->TypeCode() == 16) {
        // The viewport holds room for its frozen layers.
        auto* vp = static_cast<ViewportEntity*>(copy);
        // SetRecord refuses more frozen layers than the viewport already has room for, so a new
        // one must be given its array beforehand. At least one element is reserved even when the
        // count is zero.
        vp->frozenCount = r.viewport.frozenCount;
        vp->frozenLayers = d.pool->NewArray<DwgHandle>(static_cast<size_t>(vp->frozenCount > 0 ? vp->frozenCount : 1));
      }
      ASSERT_EQ(CDB_OK, copy->SetRecord(d, &r)) << e->TypeCode();
      classes.insert(e->TypeCode());
      DxfEntityRecord back;
      std::memset(&back, 0, sizeof back);
      copy->GetRecord(d, &back);
      // The handle is the one part of the head that must differ: the copy is a new object and gets
      // a fresh number, never zero.
      EXPECT_NE(HandleValue(e->handle), HandleValue(copy->handle));
      EXPECT_GE(HandleValue(copy->handle), 1u);
      // A linetype scale of 0.0 is taken as 1.0.
      DxfEntityRecord expected = r;
      // Only the expectation is changed, and r stays what SetRecord was given. The supplement's
      // TEXT has 48 = 0.0 for this case.
      if (expected.linetypeScale == 0.0) expected.linetypeScale = 1.0;
      std::vector<std::string> want = Describe(expected), got = Describe(back);
      if (e->TypeCode() == 12) {
        // The new polyline has a SEQEND of its own and no vertices yet.
        auto* p = static_cast<PolylineEntity*>(copy);
        // SetRecord makes this SEQEND itself: it has the polyline's layer but a handle of its own,
        // so one call uses up two handles.
        ASSERT_NE(nullptr, p->seqend);
        EXPECT_EQ(HandleValue(p->layer), HandleValue(p->seqend->layer));
        EXPECT_NE(HandleValue(p->handle), HandleValue(p->seqend->handle));
        EXPECT_EQ(0, back.polyline.hasVertices);
      }
      if (e->TypeCode() == 9) {
        // The ATTRIB and SEQEND handles are not taken.
        EXPECT_EQ(0u, H(back.insert.firstAttrib));
        EXPECT_EQ(0u, H(back.insert.seqend));
      }
      EXPECT_EQ(want, got) << "type " << e->TypeCode();
    }
  }
  // The 25 types for which NewOfClass has a case. If a kind vanishes from the inputs the test
  // fails here, instead of passing without having tried it.
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})
    EXPECT_TRUE(classes.count(type)) << "no entity of type " << type << " was set";
}

// A drawing with one entity of a kind, for the single cases.
class SingleCase : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = dir_.Path("s.dxf");
    std::ofstream(path, std::ios::binary) << kSupplement;
    read_ = dxfdriver::Read(path);
    ASSERT_EQ(0, read_.result);
  }
  DrawingSession& d() { return *read_.drawing; }
  // The first entity of that type in model space, or null. The supplement has no block or paper
  // space entities, so nothing else need be searched.
  EntityObject* First(int16_t type) {
    for (EntityObject* e = d().blockList.modelSpace.firstEntity; e; e = e->next)
      if (e->TypeCode() == type) return e;
    return nullptr;
  }
  DxfEntityRecord RecordOf(int16_t type) {
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    EntityObject* e = First(type);
    // EXPECT and not ASSERT, as a function that returns a value cannot use the latter. With no
    // such entity the caller gets the zeroed record and the test is marked as failed.
    EXPECT_NE(nullptr, e) << type;
    if (e) e->GetRecord(d(), &r);
    return r;
  }
  Scratch dir_;
  dxfdriver::ReadDrawing read_;
};

// The damage is a plain function pointer, so the lambdas of the table must not capture anything.
struct FailureCase {
  const char* what;
  int16_t type;
  void (*damage)(DxfEntityRecord&);
  int32_t code;
};

TEST_F(SingleCase, EachPointerCheckFailsWithItsCode) {
  const FailureCase cases[] = {
      {"TEXT without text", 5, [](DxfEntityRecord& r) { r.text.text = nullptr; }, CDB_INVALID_TEXT},
      {"ATTDEF without value", 10, [](DxfEntityRecord& r) { r.attdef.value = nullptr; }, CDB_INVALID_TEXT},
      {"ATTDEF without style", 10, [](DxfEntityRecord& r) { r.attdef.style = nullptr; }, CDB_INVALID_TEXT_STYLE},
      {"ATTRIB without value", 11, [](DxfEntityRecord& r) { r.attrib.value = nullptr; }, CDB_INVALID_TEXT},
      {"SHAPE without style", 4, [](DxfEntityRecord& r) { r.shape.style = nullptr; }, CDB_INVALID_TEXT_STYLE},
      {"INSERT without block", 9, [](DxfEntityRecord& r) { r.insert.block = nullptr; }, CDB_INVALID_BLOCK},
      {"TOLERANCE without style", 23, [](DxfEntityRecord& r) { r.tolerance.style = nullptr; }, CDB_INVALID_DIMSTYLE},
      {"LEADER without style", 22, [](DxfEntityRecord& r) { r.leader.style = nullptr; }, CDB_INVALID_DIMSTYLE},
      {"VIEWPORT without header", 16, [](DxfEntityRecord& r) { r.viewport.entityHeader = nullptr; },
       CDB_INVALID_VIEWPORT_HEADER},
      {"MTEXT without style", 21, [](DxfEntityRecord& r) { r.mtext.style = nullptr; }, CDB_INVALID_TEXT_STYLE},
      {"MLINE without style", 24, [](DxfEntityRecord& r) { r.mline.style = nullptr; }, CDB_INVALID_PARAMETER},
      {"DIMENSION without block", 15, [](DxfEntityRecord& r) { r.dimension.block = nullptr; }, CDB_INVALID_BLOCK},
      {"DIMENSION without style", 15, [](DxfEntityRecord& r) { r.dimension.style = nullptr; },
       CDB_DIMENSION_NO_STYLE},
  };
  // One handle serves as layer, style, block and header alike, since these cases turn on whether a
  // pointer is there and not on what it names.
  static const DwgHandle kSome{0x10, 0};
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = c.type;
    r.linetypeScale = 1.0;
    r.layer = &kSome;
    // Every pointer the class checks is set, then the one of the case
    // taken away.
    r.text.text = "t";
    r.attdef.value = "v";
    r.attdef.style = &kSome;
    r.attrib.value = "v";
    r.shape.style = &kSome;
    r.insert.block = &kSome;
    r.tolerance.style = &kSome;
    r.leader.style = &kSome;
    r.viewport.entityHeader = &kSome;
    r.mtext.style = &kSome;
    r.mline.style = &kSome;
    r.dimension.block = &kSome;
    r.dimension.style = &kSome;
    // Records of different types share the tail: set the case's own last.
    DxfEntityRecord own = r;
    // A fresh tail is all zero, and then only the pointers this class needs are set. The record
    // would be accepted as it stands, so the code seen later can come only from the damage.
    switch (c.type) {
      case 5: own.text = DxfTextTail{}; own.text.text = "t"; break;
      case 10: own.attdef = DxfAttdefTail{}; own.attdef.value = "v"; own.attdef.style = &kSome; break;
      case 11: own.attrib = DxfAttribTail{}; own.attrib.value = "v"; break;
      case 4: own.shape = DxfShapeTail{}; own.shape.style = &kSome; break;
      case 9: own.insert = DxfInsertTail{}; own.insert.block = &kSome; break;
      case 23: own.tolerance = DxfToleranceTail{}; own.tolerance.style = &kSome; break;
      case 22: own.leader = DxfLeaderTail{}; own.leader.style = &kSome; break;
      case 16: own.viewport = DxfViewportTail{}; own.viewport.entityHeader = &kSome; break;
      case 21: own.mtext = DxfMtextTail{}; own.mtext.style = &kSome; break;
      case 24: own.mline = DxfMlineTail{}; own.mline.style = &kSome; break;
      case 15: own.dimension = DxfDimensionTail{}; own.dimension.block = &kSome; own.dimension.style = &kSome; break;
      default: break;
    }
    // Has to follow the rebuilding of the tail, which would otherwise put the removed pointer
    // back.
    c.damage(own);
    // A new object for each case, so that nothing carries over from an earlier failure.
    EntityObject* e = nullptr;
    switch (c.type) {
      case 5: e = d().pool->New<TextEntity>(); break;
      case 10: e = d().pool->New<AttdefEntity>(); break;
      case 11: e = d().pool->New<AttribEntity>(); break;
      case 4: e = d().pool->New<ShapeEntity>(); break;
      case 9: e = d().pool->New<InsertEntity>(0); break;
      case 23: e = d().pool->New<ToleranceEntity>(); break;
      case 22: e = d().pool->New<LeaderEntity>(); break;
      case 16: e = d().pool->New<ViewportEntity>(); break;
      case 21: e = d().pool->New<MtextEntity>(); break;
      case 24: e = d().pool->New<MlineEntity>(); break;
      case 15: e = d().pool->New<DimensionEntity>(); break;
      default: break;
    }
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(c.code, e->SetRecord(d(), &own));
  }
}

TEST_F(SingleCase, DimensionThatFailsIsLeftUnchanged) {
  // The object starts with values unlike those of the record: kind 25 against type 33, 4.5 against
  // 1.0. Any field stored before the failure would therefore show.
  auto* dim = d().pool->New<DimensionEntity>();
  dim->kind = 25;
  dim->handle = MakeHandle(0x99);
  dim->measurement = 4.5;
  DxfEntityRecord r;
  std::memset(&r, 0, sizeof r);
  static const DwgHandle block{0x20, 0};
  r.type = 15;
  // The block is valid and the style is null, so the failure comes from the style. The block must
  // not have been stored by then, which the last check confirms.
  r.dimension.block = &block;
  r.dimension.dimensionType = 33;
  r.dimension.measurement = 1.0;
  EXPECT_EQ(CDB_DIMENSION_NO_STYLE, dim->SetRecord(d(), &r));
  EXPECT_EQ(25, dim->kind);
  EXPECT_EQ(0x99u, HandleValue(dim->handle));
  EXPECT_EQ(4.5, dim->measurement);
  EXPECT_TRUE(HandleIsZero(dim->block));
}

TEST_F(SingleCase, BaseClassTakesNothing) {
  // This class has no SetRecord of its own and shows what the base does: it refuses with a code
  // and uses up no handle.
  auto* solid = d().pool->New<Solid3dEntity>();
  DxfEntityRecord r;
  std::memset(&r, 0, sizeof r);
  EXPECT_EQ(CDB_UNSUPPORTED_ENTITY, solid->SetRecord(d(), &r));
  EXPECT_TRUE(HandleIsZero(solid->handle));
}

TEST_F(SingleCase, HeadDefaultsForNullLayerAndZeroLinetypeScale) {
  // Starts from a real POINT record, so that only the three head fields changed below are out of
  // the ordinary.
  DxfEntityRecord r = RecordOf(2);
  r.layer = nullptr;
  r.linetype = nullptr;
  r.linetypeScale = 0.0;
  auto* point = d().pool->New<PointEntity>();
  ASSERT_EQ(CDB_OK, point->SetRecord(d(), &r));
  EXPECT_EQ(1.0, point->linetypeScale);
  EXPECT_EQ(HandleValue(d().defaultLayerHandle), HandleValue(point->layer));
  // Without this the comparison above could pass with two zero handles.
  EXPECT_FALSE(HandleIsZero(d().defaultLayerHandle));
  // A null linetype has no default row, unlike the layer: it becomes the zero handle.
  EXPECT_TRUE(HandleIsZero(point->linetype));
}

TEST_F(SingleCase, ToleranceWithoutTextGetsTheEmptyText) {
  DxfEntityRecord r = RecordOf(23);
  // Missing text is no error for this class, whereas TEXT refuses it. The object gets an empty
  // string, so later readers need no null check.
  r.tolerance.text = nullptr;
  auto* t = d().pool->New<ToleranceEntity>();
  ASSERT_EQ(CDB_OK, t->SetRecord(d(), &r));
  ASSERT_NE(nullptr, t->text);
  EXPECT_STREQ("", t->text);
}

TEST_F(SingleCase, PolylineKindsComeBackAsTheModelsKinds) {
  // Pairs of the record's kind and the model's kind. The 7 stands for a number outside 0 to 3,
  // which is taken like 0 and gives 15.
  const int32_t kinds[][2] = {{0, 15}, {1, 16}, {2, 30}, {3, 29}, {7, 15}};
  for (const auto& [recordKind, kind] : kinds) {
    DxfEntityRecord r = RecordOf(12);
    r.polyline.kind = static_cast<int16_t>(recordKind);
    auto* p = d().pool->New<PolylineEntity>();
    ASSERT_EQ(CDB_OK, p->SetRecord(d(), &r));
    EXPECT_EQ(kind, p->kind) << recordKind;
  }
}

TEST_F(SingleCase, LwpolylineFlagsOfDwgDrawingsAndItsClass) {
  DxfEntityRecord r;
  std::memset(&r, 0, sizeof r);
  r.type = 25;
  r.linetypeScale = 1.0;
  // Class numbers start at 500, so a lower one means that the class has not been registered yet.
  // That has to be seen before the first SetRecord.
  ASSERT_LT(d().classTable.lwpolyline.classNumber, 500);
  // Record flags, then those kept in a DXF and in a DWG drawing. For DWG the bit 1 becomes 512 and
  // 128 becomes 256, so 129 gives 512 + 256 = 768.
  const int32_t cases[][3] = {{1, 1, 512}, {128, 128, 256}, {129, 129, 768}};
  for (const auto& [flags, dxfWant, dwgWant] : cases) {
    r.lwpolyline.flags = static_cast<int16_t>(flags);
    auto* dxf = d().pool->New<LwpolylineEntity>();
    ASSERT_EQ(CDB_OK, dxf->SetRecord(d(), &r));
    EXPECT_EQ(dxfWant, dxf->flags);
    // SetRecord looks at the drawing's format to choose the form of the flags, so one drawing can
    // stand for both kinds.
    d().format = kFormatDwgR2000;
    auto* dwg = d().pool->New<LwpolylineEntity>();
    ASSERT_EQ(CDB_OK, dwg->SetRecord(d(), &r));
    EXPECT_EQ(dwgWant, dwg->flags);
    // Set back, or the next round's DXF case would get the DWG flags.
    d().format = kFormatAsciiDxf;
  }
  const dwg13::ClassSlot& c = d().classTable.lwpolyline;
  EXPECT_EQ("AcDbPolyline", c.className);
  EXPECT_EQ("\"AutoCAD\"", c.applicationName);
  EXPECT_EQ("LWPOLYLINE", c.dxfName);
  EXPECT_EQ(498, c.itemClassId);
  EXPECT_GE(c.classNumber, 500);
  // Kept for the two checks that follow: the next class gets this number plus one, and a further
  // LWPOLYLINE must not change it.
  const int16_t number = c.classNumber;
  // A HATCH registers its class under the next number.
  DxfEntityRecord h;
  std::memset(&h, 0, sizeof h);
  h.type = 26;
  auto* hatch = d().pool->New<HatchEntity>();
  ASSERT_EQ(CDB_OK, hatch->SetRecord(d(), &h));
  EXPECT_EQ("AcDbHatch", d().classTable.hatch.className);
  EXPECT_EQ("\"ACAD_SEDONA\"", d().classTable.hatch.applicationName);
  // Numbers are handed out in the order in which classes are first used, so the two SetRecord
  // calls must not be swapped.
  EXPECT_EQ(number + 1, d().classTable.hatch.classNumber);
  // Registered once.
  auto* again = d().pool->New<LwpolylineEntity>();
  ASSERT_EQ(CDB_OK, again->SetRecord(d(), &r));
  EXPECT_EQ(number, d().classTable.lwpolyline.classNumber);
}

TEST_F(SingleCase, ViewportFrozenLayersByRowIndex) {
  auto* vp = d().pool->New<ViewportEntity>();
  // The count stands for the room the viewport has, and SetRecord measures the record against it.
  vp->frozenCount = 3;
  vp->frozenLayers = d().pool->NewArray<DwgHandle>(3);
  ASSERT_GE(d().layers.count(), 1);
  DxfEntityRecord r;
  std::memset(&r, 0, sizeof r);
  static const DwgHandle header{0x33, 0};
  // One index before the first row, one valid and one past the last. The two outside the table are
  // not refused but take row 0.
  const int16_t indexes[] = {-1, 0, 999};
  r.type = 16;
  r.viewport.entityHeader = &header;
  r.viewport.frozenLayers = indexes;
  r.viewport.frozenCount = 3;
  ASSERT_EQ(CDB_OK, vp->SetRecord(d(), &r));
  const uint64_t row0 = HandleValue(d().layers.row(0)->handle);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row0, HandleValue(vp->frozenLayers[i])) << i;
  // More frozen layers than the viewport holds is refused.
  const int16_t four[] = {0, 0, 0, 0};
  r.viewport.frozenLayers = four;
  r.viewport.frozenCount = 4;
  // Taken before the refused call, to show that no new handle is given out when the count is too
  // large.
  const uint64_t before = HandleValue(vp->handle);
  EXPECT_EQ(CDB_INVALID_PARAMETER, vp->SetRecord(d(), &r));
  EXPECT_EQ(before, HandleValue(vp->handle));
  EXPECT_EQ(3, vp->frozenCount);
}

}  // namespace
