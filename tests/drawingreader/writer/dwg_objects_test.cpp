// The DWG writers object by object: every entity class and row kind with
// values other than the defaults, written in the R13, R14 and R2000 forms
// and read back by the readers with equal fields; the edge cases of the
// writers (links, vertex widths, anonymous block names, elevations, owned
// chains, the R2000 codings, objects without a form, the rows written).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawingreader/dwg13/annotation_objects.h"
#include "drawingreader/dwg13/array_objects.h"
#include "drawingreader/dwg13/dictionaries.h"
#include "drawingreader/dwg13/dwg_reader.h"
#include "drawingreader/dwg13/entity_common.h"
#include "drawingreader/dwg13/entity_objects.h"
#include "drawingreader/dwg13/entity_writer.h"
#include "drawingreader/dwg13/entries.h"
#include "drawingreader/dwg13/entry_writer.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "tests/drawingreader/writer/deep_compare.h"
#include "tests/drawingreader/writer/writer_support.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace {

using namespace tolvex;
using namespace tolvex::dwg13;

// Handles given to the objects under test. kStyle belongs to the STANDARD style the fixture adds;
// no layer or linetype with the other handles exists in the session, so these are compared as
// plain numbers.
constexpr uint64_t kLayer = 0x10, kLinetype = 0x30, kStyle = 0x60, kOwn = 0x50;

const char* Name(DwgRelease r) { return r == DwgRelease::kR13 ? "R13" : r == DwgRelease::kR14 ? "R14" : "R2000"; }

// Shared ground of the writer tests. A test calls Begin to open the output in one release's form,
// maps the handles it will write, calls the writers, and calls End to bring the file back into
// memory. OffsetOf, Load and ReadEntity then work on those bytes, so they give nothing useful
// before End.
class DwgObjects : public ::testing::Test {
 protected:
  // The three reserved linetype handles must equal the ones ReadEntity passes to
  // ReadCommonHandles, or a reserved linetype would read back as another handle. The class numbers
  // 500 to 502 give LWPOLYLINE, HATCH and IMAGE a type number to be written with; a test that
  // wants them without a form overwrites these numbers.
  DwgObjects() : d_("written.dwg") {
    d_.EnsureObjectMap();
    d_.header.bylayerLinetypeHandle = MakeHandle(0x14);
    d_.header.byblockLinetypeHandle = MakeHandle(0x15);
    d_.header.continuousLinetypeHandle = MakeHandle(0x16);
    d_.classTable.lwpolyline.classNumber = 500;
    d_.classTable.hatch.classNumber = 501;
    d_.classTable.rasterImage.classNumber = 502;
    // This is the first text style of the session, the one a dimension style without its own text
    // style falls back to.
    StyleRow* style = d_.styles.AddTextStyleRecord(d_, "STANDARD");
    style->handle = MakeHandle(kStyle);
  }

  DrawingSession& d() { return d_; }
  MemoryPool& pool() { return *d_.pool; }

  // Sets release_ along with the session's flags, so the writers and the readers agree on the
  // form. Common looks at release_ too and must therefore come after it is set. Each call opens
  // the same path again; what an earlier round wrote survives only in bytes_.
  void Begin(DwgRelease r, int32_t flags = kWriteEveryRow) {
    d_.formatFlags = flags | (r == DwgRelease::kR2000 ? kWriteR2000 : 0) | (r == DwgRelease::kR14 ? kWriteR14 : 0);
    release_ = r;
    ASSERT_EQ(0, d_.OpenOutputFile(dir_.Path("out.dwg").c_str()));
  }
  // The file written, with room after it (an object must end before the
  // file does).
  const std::string& End() {
    // The output is closed before the file is read back, as the path has its contents only after a
    // successful Close. The result refers to bytes_, which the next End replaces.
    EXPECT_EQ(0, d_.output.Close());
    bytes_ = writertest::Slurp(dir_.Path("out.dwg")) + std::string(16, '\0');
    return bytes_;
  }
  // Enters the handle with the offset -1, meaning "not written". The writers put the real offset
  // into this entry, so a handle has to be mapped before its object is written.
  void Map(uint64_t h) { d_.objectMap->Append(MakeHandle(h), -1); }
  // Gives -1 both for a mapped handle that was not written and for a handle that is not in the
  // map; the second case also fails the test.
  int32_t OffsetOf(uint64_t h) {
    int32_t at = -1;
    EXPECT_TRUE(d_.objectMap->Find(MakeHandle(h), &at));
    return at;
  }
  // Loads from the bytes of the last End, not from the disk. False means that no whole object
  // could be read at the offset.
  bool Load(int32_t offset, DwgObject& o) {
    MemorySource src(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    return LoadObject(src, offset, o);
  }

  // What ReadEntity gives back. The entity lives in the session's pool and needs no delete. `type`
  // is the number found in the file, so for a class object it is the class number and not the
  // fixed type code; `next` is still a coded reference that StepHandleByRef resolves against the
  // entity's own handle.
  struct Read {
    EntityObject* entity = nullptr;
    uint16_t commonFlags = 0;
    HandleRef next;
    int16_t type = 0;
  };
  // The entity object at the offset, through the readers.
  Read ReadEntity(int32_t offset) {
    Read out;
    DwgObject o;
    if (!Load(offset, o)) {
      ADD_FAILURE() << "no object at " << offset;
      return out;
    }
    // The frame works on the object's one bit reader, so the calls below must keep the order of
    // the file: start, common data, class values, common handles, own handles. Leaving one out
    // would make the next one read the wrong bits.
    EntityFrame f{o, release_, &pool()};
    const uint64_t own = ReadEntityStart(f);
    out.type = f.type;
    int16_t t = f.type;
    // A class object carries the number from the session's class table. It is turned into the
    // fixed type code here: with the fixture's table, 500 becomes kObjLwpolyline. Other numbers
    // pass unchanged.
    switch (d_.classTable.KindOf(t)) {
      case ClassKind::kLwpolyline: t = kObjLwpolyline; break;
      case ClassKind::kHatch: t = kObjHatch; break;
      case ClassKind::kRasterImage: t = kObjImage; break;
      default: break;
    }
    // The readers of the class values and handles choose by f.type, so the translated code
    // replaces the class number before they run.
    f.type = t;
    EntityObject* e = NewEntityObject(pool(), t);
    if (!e) {
      ADD_FAILURE() << "type " << t;
      return out;
    }
    ReadCommonData(f, e);
    out.commonFlags = f.commonFlags;
    ReadEntityClassData(f, e);
    ReservedLinetypes lt{0x14, 0x15, 0x16};
    ReadCommonHandles(f, e, lt, &pool());
    ReadEntityOwnHandles(f, e);
    // Tested once, after the last handle, so that a read past the object's end in any step above
    // shows up here.
    EXPECT_FALSE(o.reader.failed()) << "type " << t;
    // In R13 and R14 the handle comes back from ReadEntityStart and has to be stored by hand. For
    // R2000 the entity keeps what the readers put there, and ExpectRoundTrip compares it all the
    // same.
    if (release_ != DwgRelease::kR2000) e->handle = MakeHandle(own);
    out.entity = e;
    out.next = f.nextEntity;
    return out;
  }

  // The common values every entity of the round trips has.
  void Common(EntityObject& e, uint64_t handle = kOwn) {
    // Each value differs from what a plain entity would have, so a field that is dropped or read
    // from the wrong place is noticed. The single reactor 0x77 also shifts the handles behind it,
    // which shows whether the reader counts reactors as the writer does.
    e.handle = MakeHandle(handle);
    e.layer = MakeHandle(kLayer);
    e.linetype = MakeHandle(kLinetype);
    e.colour = 5;
    e.linetypeScale = 2.5;
    e.invisible = 1;
    e.entityMode = 2;
    e.reactorCount = 1;
    e.reactors = pool().NewArray<DwgHandle>(1);
    e.reactors[0] = MakeHandle(0x77);
    // Set for R2000 alone, and compared for R2000 alone in ExpectRoundTrip. The index 7 and the
    // lineweight 25 belong together as a pair, the same pair the LAYER row gets.
    if (release_ == DwgRelease::kR2000) {
      e.lineweightIndex = 7;
      e.lineweight = 25;
      // Bit 7 repeats the second linetype-flag bit (3: a linetype handle).
      e.displayFlags = 0x80 | 0x40 | 2;
    }
    // Without this entry the offset would have nowhere to go and OffsetOf could not find the
    // object.
    Map(handle);
  }

  // Writes one entity and compares its reading field by field.
  void ExpectRoundTrip(EntityObject& e, const char* what) {
    SCOPED_TRACE(std::string(what) + " " + Name(release_));
    // WriteDwgR13 serves R13 and R14; which of the two comes out depends on the flags Begin put
    // into the session.
    const int32_t result = release_ == DwgRelease::kR2000 ? e.WriteDwgR2000(d_) : e.WriteDwgR13(d_);
    ASSERT_EQ(0, result);
    End();
    Read back = ReadEntity(OffsetOf(HandleValue(e.handle)));
    // An ASSERT, because the comparisons below dereference the entity.
    ASSERT_TRUE(back.entity);
    EXPECT_EQ(e.TypeCode(), back.entity->TypeCode());
    EXPECT_EQ(HandleValue(e.handle), HandleValue(back.entity->handle));
    EXPECT_EQ(HandleValue(e.layer), HandleValue(back.entity->layer));
    EXPECT_EQ(HandleValue(e.linetype), HandleValue(back.entity->linetype));
    EXPECT_EQ(e.invisible, back.entity->invisible);
    EXPECT_EQ(e.reactorCount, back.entity->reactorCount);
    ASSERT_TRUE(back.entity->reactors);
    EXPECT_EQ(0x77u, HandleValue(back.entity->reactors[0]));
    if (release_ == DwgRelease::kR2000) {
      EXPECT_EQ(e.lineweightIndex, back.entity->lineweightIndex);
      EXPECT_EQ(e.displayFlags, back.entity->displayFlags);
    }
    // The fields named above are checked one by one to give clear messages; this compares the full
    // list of named values, so a new field needs no new line here.
    ExpectSameValues(deepcompare::OneEntityValues(d_, e), deepcompare::OneEntityValues(d_, *back.entity));
    // The record the exports hand out, value by value.
    DxfEntityRecord ra{}, rb{};
    // Both records start zeroed, so members that GetRecord leaves alone are equal on the two
    // sides.
    e.GetRecord(d_, &ra);
    back.entity->GetRecord(d_, &rb);
    const auto va = drawingwalk::TypeValues(ra), vb = drawingwalk::TypeValues(rb);
    // The loop pairs the values by index and must not run when the lists differ in length.
    ASSERT_EQ(va.size(), vb.size());
    for (size_t i = 0; i < va.size(); ++i) {
      EXPECT_EQ(va[i].first, vb[i].first);
      EXPECT_EQ(va[i].second, vb[i].second) << va[i].first;
    }
  }

  // Compares by field name, not by position. One loop is enough because the sizes are compared
  // too: with fields {a, b} on the left and {a, b, c} on the right every lookup succeeds, and the
  // sizes 2 and 3 give the difference away. Numbers are compared exactly, without a tolerance. If
  // a name occurs twice in a list, its last value counts.
  static void ExpectSameValues(const std::vector<deepcompare::Value>& a, const std::vector<deepcompare::Value>& b) {
    std::map<std::string, const deepcompare::Value*> x, y;
    for (const auto& v : a) x[v.field] = &v;
    for (const auto& v : b) y[v.field] = &v;
    EXPECT_EQ(x.size(), y.size());
    for (const auto& [field, v] : x) {
      auto it = y.find(field);
      if (it == y.end()) {
        ADD_FAILURE() << field << " not read back";
        continue;
      }
      if (v->isText) {
        EXPECT_EQ(v->text, it->second->text) << field;
      } else {
        EXPECT_EQ(v->number, it->second->number) << field;
      }
    }
  }

  // The form in use, set by Begin or by the test itself; the writers' flags in the session must
  // match it.
  DwgRelease release_ = DwgRelease::kR13;
  // Declared before the session, so it is destroyed after it and the folder outlives an output
  // that is still open.
  writertest::Scratch dir_;
  DrawingSession d_;
  // The last file written plus 16 zero bytes. Offsets from the map are meaningful only for the
  // file that is in here.
  std::string bytes_;
};

// The three forms the loops go through. R13 and R14 share WriteDwgR13, R2000 has its own writer
// functions.
const DwgRelease kReleases[] = {DwgRelease::kR13, DwgRelease::kR14, DwgRelease::kR2000};

void Set3(double* p, double x, double y, double z) {
  p[0] = x;
  p[1] = y;
  p[2] = z;
}

// One entity of each class with values other than the defaults in every
// field the DWG forms hold.
struct EntityCase {
  // The name that appears in the trace of a failing round trip.
  const char* what;
  // Builds the entity anew in the given pool. The release is passed because some objects hold
  // other fields in other releases, and a field the form lacks would come back different if it
  // were set.
  std::function<EntityObject*(MemoryPool&, DwgRelease)> make;
};

// The builders run after this function has returned, which is why the lambdas capture loop
// variables and the text helper by value. The numbers are mostly uneven and differ within an
// object, so that two swapped fields do not compare equal. Fractions such as 0.6 survive exactly
// because the file holds full doubles.
std::vector<EntityCase> EntityCases() {
  std::vector<EntityCase> cases;
  cases.push_back({"LINE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<LineEntity>();
                     Set3(e->start, 1, 2, 3);
                     // The ends have different heights, 3 and 6.5, so neither z can be left out of
                     // the R2000 form, which has a short coding for lines whose z are both zero.
                     Set3(e->end, 4, 5, 6.5);
                     e->thickness = 0.25;
                     // A unit vector other than (0, 0, 1), which R2000 would shorten to a single
                     // bit.
                     Set3(e->extrusion, 0, 0.6, 0.8);
                     return e;
                   }});
  cases.push_back({"POINT", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<PointEntity>();
                     Set3(e->point, -1, 2, 3);
                     e->thickness = 2;
                     Set3(e->extrusion, 0.6, 0, 0.8);
                     e->xAxisAngle = 0.5;
                     return e;
                   }});
  cases.push_back({"CIRCLE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<CircleEntity>();
                     Set3(e->centre, 1, 2, 3);
                     e->radius = 7.5;
                     e->thickness = 1.5;
                     return e;
                   }});
  cases.push_back({"ARC", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<ArcEntity>();
                     Set3(e->centre, 1, 2, 3);
                     e->radius = 7.5;
                     e->startAngle = 0.25;
                     e->endAngle = 2.75;
                     Set3(e->extrusion, 0, 0, -1);
                     return e;
                   }});
  // TRACE and SOLID have the same fields and differ in their class only, so one builder makes
  // both.
  for (int kind : {0, 1}) {
    cases.push_back({kind ? "SOLID" : "TRACE", [kind](MemoryPool& p, DwgRelease) {
                       CornersEntity* e = kind ? static_cast<CornersEntity*>(p.New<SolidEntity>())
                                               : static_cast<CornersEntity*>(p.New<TraceEntity>());
                       // The four corners share the height 4.0, because the object holds one
                       // elevation for the whole figure instead of a z per corner.
                       for (int i = 0; i < 4; ++i) Set3(e->corners[i], i, 2 * i + 1, 4.0);
                       e->thickness = 3;
                       return e;
                     }});
  }
  cases.push_back({"3DFACE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<Face3dEntity>();
                     // Unlike SOLID, a 3DFACE has a height of its own at each corner: 0.5, 3.5,
                     // 6.5 and 9.5 here.
                     for (int i = 0; i < 4; ++i) Set3(e->corners[i], i, 2 * i + 1, 3 * i + 0.5);
                     e->invisibleEdges = 5;
                     return e;
                   }});
  // One class stands for RAY and XLINE; the constructor's argument tells which, and the comparison
  // of TypeCode checks that the difference survives.
  for (int ray : {1, 0}) {
    cases.push_back({ray ? "RAY" : "XLINE", [ray](MemoryPool& p, DwgRelease) {
                       auto* e = p.New<RayEntity>(ray);
                       Set3(e->base, 1, 2, 3);
                       Set3(e->direction, 0.6, 0.8, 0);
                       return e;
                     }});
  }
  cases.push_back({"ELLIPSE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<EllipseEntity>();
                     Set3(e->centre, 1, 2, 3);
                     Set3(e->majorAxis, 4, 0, 0);
                     e->ratio = 0.5;
                     e->startParameter = 0.1;
                     e->endParameter = 6.0;
                     return e;
                   }});
  // Fills the fields TEXT, ATTDEF and ATTRIB have in common. The alignment point has the insertion
  // point's z of 3, because the two share one elevation in the file; another z would not read
  // back.
  auto text = [](TextLikeEntity& e, MemoryPool& p) {
    Set3(e.insertion, 1, 2, 3);
    Set3(e.alignment, 4, 5, 3);
    e.thickness = 0.5;
    e.oblique = 0.2;
    e.rotation = 0.3;
    e.height = 2.5;
    e.widthFactor = 0.75;
    e.text = p.CopyString("text value", 10);
    e.generation = 2;
    e.hjust = 1;
    e.vjust = 3;
    e.style = MakeHandle(kStyle);
  };
  cases.push_back({"TEXT", [text](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<TextEntity>();
                     text(*e, p);
                     return e;
                   }});
  cases.push_back({"ATTDEF", [text](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<AttdefEntity>();
                     text(*e, p);
                     e->tag = p.CopyString("TAG", 3);
                     e->fieldLength = 12;
                     e->attributeFlags = 6;
                     e->prompt = p.CopyString("Prompt", 6);
                     return e;
                   }});
  cases.push_back({"ATTRIB", [text](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<AttribEntity>();
                     text(*e, p);
                     e->layoutCode = 0;
                     e->tag = p.CopyString("TAG", 3);
                     e->fieldLength = 12;
                     e->attributeFlags = 9;
                     return e;
                   }});
  // The shape is named by its number within the font of the style, so both shapeNumber and the
  // style handle are set.
  cases.push_back({"SHAPE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<ShapeEntity>();
                     Set3(e->insertion, 1, 2, 3);
                     e->size = 2;
                     e->rotation = 0.5;
                     e->widthFactor = 0.5;
                     e->oblique = 0.1;
                     e->thickness = 1;
                     e->shapeNumber = 135;
                     e->extrusionBits = 0xA;
                     Set3(e->extrusion, 0, 0, -1);
                     e->style = MakeHandle(kStyle);
                     return e;
                   }});
  cases.push_back({"MTEXT", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<MtextEntity>();
                     Set3(e->insertion, 1, 2, 3);
                     Set3(e->xAxis, 0.6, 0.8, 0);
                     e->referenceWidth = 30;
                     e->height = 2.5;
                     e->attachment = 5;
                     e->drawingDirection = 3;
                     e->characterWidth = 20;
                     e->verticalHeight = 7;
                     e->text = p.CopyString("multi\\Pline", 12);
                     e->spacingStyle = 2;
                     e->spacingFactor = 1.5;
                     e->r2000Value = 1;
                     e->style = MakeHandle(kStyle);
                     return e;
                   }});
  // One case for each of the seven kinds, 20 to 26. They share a class but not the same points and
  // angles, so the builder sets only what the kind holds and leaves the rest at its default.
  for (int kind = 20; kind <= 26; ++kind) {
    cases.push_back({"DIMENSION", [kind](MemoryPool& p, DwgRelease r) {
                       auto* e = p.New<DimensionEntity>();
                       e->kind = kind;
                       // The points of the kind (groups 10 to 16 at 0 to 6),
                       // with the text and clone points (11, 12) of every kind.
                       std::vector<int> groups = {11, 12};
                       // Chooses the definition points by kind. The text and clone points are
                       // already in the list; the radius and diameter kinds, 25 and 26, take the
                       // default branch with groups 10 and 15.
                       switch (kind) {
                         case 20: case 21: case 22: groups.insert(groups.end(), {10, 13, 14}); break;
                         case 23: groups.insert(groups.end(), {10, 13, 14, 15}); break;
                         case 24: groups.insert(groups.end(), {10, 13, 14, 15, 16}); break;
                         default: groups.insert(groups.end(), {10, 15}); break;
                       }
                       // Gives each point its own coordinates from its group number. Group 13 goes
                       // to points[3] as (4, 27, 40), so a point read into the wrong slot cannot
                       // go unnoticed.
                       for (int g : groups) Set3(e->points[g - 10], g - 9, 2 * g + 1, 3 * g + 1);
                       // The text and clone points share one elevation; the
                       // angular 2-line arc point is flat.
                       e->points[2][2] = e->points[1][2];
                       // For kind 24 the loop above gave group 16 the height 3 * 16 + 1 = 49; it
                       // is set back to 0 since the file holds just x and y of that point. The
                       // other kinds do not set the point, and it stays as it was.
                       e->points[6][2] = kind == 24 ? 0.0 : e->points[6][2];
                       e->userText = p.CopyString("<> mm", 5);
                       e->rotation = 0.4;
                       e->horizontalDirection = 0.2;
                       e->dimensionFlags = 3;
                       // The values from here to leaderLength belong to certain kinds. Elsewhere
                       // they stay 0, the value an unread field has, so that the comparison still
                       // holds.
                       e->ordinateX = kind == 20 ? 1 : 0;
                       e->obliqueAngle = kind == 21 || kind == 22 ? 0.3 : 0.0;
                       e->dimensionRotation = kind == 21 ? 0.6 : 0.0;
                       e->leaderLength = kind >= 25 ? 4.5 : 0.0;
                       // These two are part of the R2000 object and are left at their defaults for
                       // the older forms.
                       if (r == DwgRelease::kR2000) {
                         e->attachment = 5;
                         e->measurement = 12.5;
                       }
                       e->style = MakeHandle(0x61);
                       e->block = MakeHandle(0x62);
                       return e;
                     }});
  }
  cases.push_back({"SPLINE control points", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<SplineEntity>();
                     // Kind 1 is the spline by control points: knots, control points and weights
                     // are set and fit points are not. The second SPLINE case has kind 2 and does
                     // the reverse.
                     e->kind = 1;
                     e->degree = 3;
                     e->flags = 4 | 2;
                     e->fitTolerance = 0.001;
                     e->controlTolerance = 0.002;
                     e->weighted = 1;
                     // Eight knots suit four control points of degree 3: 4 + 3 + 1 = 8. The first
                     // four are 0 and the last four 1.
                     e->knotCount = 8;
                     e->knots = p.NewArray<double>(8);
                     for (int i = 0; i < 8; ++i) e->knots[i] = i < 4 ? 0.0 : 1.0;
                     e->controlCount = 4;
                     // Three doubles per control point, so 4 points take 12; weights have one
                     // double per point.
                     e->controlPoints = p.NewArray<double>(12);
                     e->weights = p.NewArray<double>(4);
                     const double pts[12] = {0, 0, 0, 1, 2, 0, 3, 1, 1, 4, 4, -2};
                     std::memcpy(e->controlPoints, pts, sizeof pts);
                     for (int i = 0; i < 4; ++i) e->weights[i] = 1.0 + i;
                     return e;
                   }});
  cases.push_back({"SPLINE fit points", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<SplineEntity>();
                     e->kind = 2;
                     e->degree = 3;
                     e->fitTolerance = 0.01;
                     Set3(e->startTangent, 1, 0, 0);
                     Set3(e->endTangent, 0, 1, 0);
                     // The count is in points and the array in doubles, 4 against 12. The tangents
                     // above are part of this kind as well.
                     e->fitCount = 4;
                     e->fitPoints = p.NewArray<double>(12);
                     const double pts[12] = {0, 0, 0, 1, 2, 0, 3, 1, 1, 4, 4, -2};
                     std::memcpy(e->fitPoints, pts, sizeof pts);
                     return e;
                   }});
  cases.push_back({"LWPOLYLINE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<LwpolylineEntity>();
                     // The flags announce which optional parts the object holds, so they must
                     // agree with the fields set below. Bits 16 and 32, for instance, go with the
                     // bulges and the widths; without them those arrays would not read back.
                     e->flags = 1 | 2 | 4 | 8 | 16 | 32 | 512;
                     e->constantWidth = 0.5;
                     e->elevation = 2;
                     e->thickness = 3;
                     Set3(e->extrusion, 0, 0.6, 0.8);
                     // Vertices are x, y pairs, hence 6 doubles for 3 vertices. Bulges and widths
                     // have one entry per vertex, and their own counts must be set next to the
                     // arrays.
                     e->vertexCount = 3;
                     e->vertices = p.NewArray<double>(6);
                     const double v[6] = {0, 0, 10, 0.5, 10, 20};
                     std::memcpy(e->vertices, v, sizeof v);
                     e->bulgeCount = 3;
                     e->bulges = p.NewArray<double>(3);
                     e->bulges[1] = 0.5;
                     e->widthCount = 3;
                     e->startWidths = p.NewArray<double>(3);
                     e->endWidths = p.NewArray<double>(3);
                     e->startWidths[2] = 1.5;
                     e->endWidths[0] = 2.5;
                     return e;
                   }});
  cases.push_back({"VIEWPORT", [](MemoryPool& p, DwgRelease r) {
                     auto* e = p.New<ViewportEntity>();
                     Set3(e->centre, 5, 6, 0);
                     e->width = 10;
                     e->height = 7;
                     e->entityHeader = MakeHandle(0x91);
                     // The R13/R14 object holds no more.
                     if (r != DwgRelease::kR2000) return e;
                     // From here on the values exist in the R2000 object only, where the view and
                     // its UCS are held in the entity itself.
                     Set3(e->target, 1, 1, 1);
                     Set3(e->direction, 0, 0, 2);
                     e->twist = 0.1;
                     e->viewHeight = 9;
                     e->lensLength = 50;
                     e->frontClip = 1;
                     e->backClip = -1;
                     e->snapAngle = 0.2;
                     e->viewCentre[0] = 3;
                     e->snapBase[1] = 2;
                     e->snapSpacing[0] = 0.5;
                     e->gridSpacing[1] = 0.25;
                     e->circleZoom = 1000;
                     e->statusFlags = 0x8060;
                     e->plotStyleSheet = p.CopyString("mono.ctb", 8);
                     e->renderMode = 2;
                     e->ucsIcon = 1;
                     e->ucsPerViewport = 0;
                     Set3(e->ucsOrigin, 1, 2, 3);
                     Set3(e->ucsXAxis, 1, 0, 0);
                     Set3(e->ucsYAxis, 0, 1, 0);
                     e->elevation = 4;
                     e->orthoType = 3;
                     // frozenCount gives the length of frozenLayers and has to match the array.
                     // Two different handles show that the order is kept.
                     e->frozenCount = 2;
                     e->frozenLayers = p.NewArray<DwgHandle>(2);
                     e->frozenLayers[0] = MakeHandle(kLayer);
                     e->frozenLayers[1] = MakeHandle(0x11);
                     e->clipBoundary = MakeHandle(0x90);
                     e->entityHeader = MakeHandle(0x91);
                     return e;
                   }});
  cases.push_back({"LEADER", [](MemoryPool& p, DwgRelease r) {
                     auto* e = p.New<LeaderEntity>();
                     e->creation = 1;
                     e->pathType = 1;
                     e->vertexCount = 3;
                     e->vertices = p.NewArray<double>(9);
                     const double v[9] = {0, 0, 0, 5, 5, 0, 10, 5, 0};
                     std::memcpy(e->vertices, v, sizeof v);
                     Set3(e->blockOffset, 1, 1, 0);
                     Set3(e->normal, 0, 0, 1);
                     Set3(e->extrusion, 0, 0, 1);
                     Set3(e->horizontalDirection, 1, 0, 0);
                     // LEADER differs in each of the three forms: annotationOffset is in R13 and
                     // R14, keptPoints[0] in R2000, and keptPoints[1] in R14 and R2000. Setting a
                     // point the form does not hold would make the comparison fail.
                     if (r != DwgRelease::kR2000) Set3(e->annotationOffset, 2, 2, 0);
                     if (r == DwgRelease::kR2000) Set3(e->keptPoints[0], 3, 3, 0);
                     if (r != DwgRelease::kR13) Set3(e->keptPoints[1], 4, 4, 0);
                     if (r != DwgRelease::kR2000) {
                       e->keptDoubles[0] = 0.5;
                       e->keptDoubles[1] = 0.75;
                       e->keptShorts[1] = 3;
                       e->leaderColour = 4;
                     }
                     e->textHeight = 2;
                     e->textWidth = 8;
                     e->hooklineDirection = 1;
                     e->arrowhead = 0;
                     e->keptShorts[0] = 2;
                     // The older forms hold four of these bits and R2000 two, so the value is as
                     // many ones as fit: 0xF or 3.
                     e->keptFlagBits = r == DwgRelease::kR2000 ? 3 : 0xF;
                     e->style = MakeHandle(0x61);
                     return e;
                   }});
  cases.push_back({"TOLERANCE", [](MemoryPool& p, DwgRelease r) {
                     auto* e = p.New<ToleranceEntity>();
                     // The text height and the gap stand in the R13 and R14 object; R2000 leaves
                     // them out.
                     if (r != DwgRelease::kR2000) {
                       e->r13Value = 3;
                       e->textHeight = 2;
                       e->dimensionGap = 0.5;
                     }
                     Set3(e->insertion, 1, 2, 3);
                     Set3(e->xAxis, 0, 1, 0);
                     Set3(e->normal, 0, 0, 1);
                     e->text = p.CopyString("{\\Fgdt;j}0.1", 12);
                     e->style = MakeHandle(0x61);
                     return e;
                   }});
  cases.push_back({"MLINE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<MlineEntity>();
                     e->scale = 2;
                     e->justification = 1;
                     Set3(e->start, 1, 2, 0);
                     e->flags = 3;
                     // Nested counts: 2 vertices with lineCount = 2 lines each make 4 line
                     // records, and every one of them has its own segment and fill arrays.
                     // lineCount is kept once in the entity, so each vertex must have exactly that
                     // many records in `lines`.
                     e->lineCount = 2;
                     e->vertexCount = 2;
                     e->vertices = p.NewArray<MlineVertexRecord>(2);
                     for (int i = 0; i < 2; ++i) {
                       MlineVertexRecord& v = e->vertices[i];
                       Set3(v.point, i * 10, 0, 0);
                       Set3(v.direction, 1, 0, 0);
                       Set3(v.miter, 0, 1, 0);
                       v.lines = p.NewArray<MlineLineParams>(2);
                       for (int k = 0; k < 2; ++k) {
                         v.lines[k].segmentCount = 2;
                         v.lines[k].segments = p.NewArray<double>(2);
                         v.lines[k].segments[1] = 0.5 * (k + 1);
                         // The first line has no fill and a null array, the second has one fill.
                         // This covers a count of zero between counts that are not, where a wrong
                         // length would shift whatever follows.
                         v.lines[k].fillCount = k;
                         v.lines[k].fills = k ? p.NewArray<double>(1) : nullptr;
                         if (k) v.lines[k].fills[0] = 0.25;
                       }
                     }
                     e->style = MakeHandle(0x63);
                     return e;
                   }});
  cases.push_back({"HATCH", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<HatchEntity>();
                     e->elevation = 1;
                     e->patternName = p.CopyString("ANSI31", 6);
                     e->solidFill = 0;
                     e->associative = 1;
                     e->pathCount = 2;
                     e->paths = p.NewArray<HatchBoundaryPath>(2);
                     HatchBoundaryPath& poly = e->paths[0];
                     // Bit 2 marks a path given as a polyline and decides which member of `path`
                     // is in use. The second path lacks the bit and uses `edges`; mixing them up
                     // would read one record as another.
                     poly.flags = 2 | 4;
                     auto* pr = p.NewArray<HatchPolylinePathRecord>(1);
                     pr->hasBulges = 1;
                     pr->closed = 1;
                     pr->vertexCount = 3;
                     pr->vertices = p.NewArray<double>(6);
                     const double pv[6] = {0, 0, 10, 0, 5, 8};
                     std::memcpy(pr->vertices, pv, sizeof pv);
                     pr->bulges = p.NewArray<double>(3);
                     pr->bulges[2] = 0.4;
                     poly.path.polyline = pr;
                     // Reference to an entity the boundary came from. The second path has none, so
                     // the handles must be shared out among the paths by their counts.
                     poly.sourceCount = 1;
                     poly.sources = p.NewArray<HatchSourceReference>(1);
                     poly.sources[0] = {4, MakeHandle(0x99)};
                     HatchBoundaryPath& edges = e->paths[1];
                     edges.flags = 1;
                     // One edge of every type, 1 to 4: line, arc, ellipse and spline. As with the
                     // path, `type` tells which pointer of `edge` is valid, so the two are set
                     // together.
                     edges.edgeCount = 4;
                     edges.path.edges = p.NewArray<HatchEdgeRecord>(4);
                     auto* line = p.NewArray<HatchLineEdge>(1);
                     *line = {{0, 0}, {5, 0}};
                     edges.path.edges[0].type = 1;
                     edges.path.edges[0].edge.line = line;
                     auto* arc = p.NewArray<HatchArcEdge>(1);
                     *arc = {{5, 5}, 5, 0.1, 1.5, 1};
                     edges.path.edges[1].type = 2;
                     edges.path.edges[1].edge.arc = arc;
                     auto* ell = p.NewArray<HatchEllipseEdge>(1);
                     *ell = {{1, 1}, {3, 0}, 0.5, 0.2, 2.5, 0};
                     edges.path.edges[2].type = 3;
                     edges.path.edges[2].edge.ellipse = ell;
                     auto* sp = p.NewArray<HatchSplineEdge>(1);
                     sp->degree = 3;
                     sp->rational = 1;
                     sp->periodic = 0;
                     sp->knotCount = 8;
                     sp->knots = p.NewArray<double>(8);
                     for (int i = 4; i < 8; ++i) sp->knots[i] = 1.0;
                     // Hatch splines are flat: two doubles per control point, 8 for 4 points,
                     // where the SPLINE entity takes three. The knot count is again 4 + 3 + 1 = 8.
                     sp->controlCount = 4;
                     sp->controlPoints = p.NewArray<double>(8);
                     for (int i = 0; i < 8; ++i) sp->controlPoints[i] = i * 1.5;
                     sp->weights = p.NewArray<double>(4);
                     for (int i = 0; i < 4; ++i) sp->weights[i] = 1.0 + 0.5 * i;
                     edges.path.edges[3].type = 4;
                     edges.path.edges[3].edge.spline = sp;
                     edges.sourceCount = 0;
                     e->hatchStyle = 1;
                     e->patternType = 1;
                     e->patternAngle = 0.785;
                     e->patternScale = 2;
                     // A pattern definition goes with a hatch that is not solid, which is why
                     // solidFill is 0 above. The line has two dashes, and the negative one is a
                     // gap.
                     e->patternLineCount = 1;
                     e->patternLines = p.NewArray<HatchPatternLineRecord>(1);
                     e->patternLines[0].angle = 0.785;
                     e->patternLines[0].base[0] = 1;
                     e->patternLines[0].offset[1] = 3.175;
                     e->patternLines[0].dashCount = 2;
                     e->patternLines[0].dashes = p.NewArray<double>(2);
                     e->patternLines[0].dashes[0] = 1;
                     e->patternLines[0].dashes[1] = -0.5;
                     e->pixelSize = 0.1;
                     // Seeds are counted as points and stored as x, y pairs, so one seed takes two
                     // doubles.
                     e->seedCount = 1;
                     e->seeds = p.NewArray<double>(2);
                     e->seeds[0] = 2;
                     e->seeds[1] = 3;
                     return e;
                   }});
  cases.push_back({"IMAGE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<ImageEntity>();
                     Set3(e->insertion, 1, 2, 3);
                     Set3(e->uVector, 0.1, 0, 0);
                     Set3(e->vVector, 0, 0.1, 0);
                     e->size[0] = 640;
                     e->size[1] = 480;
                     e->displayFlags = 7;
                     e->clipping = 1;
                     e->brightness = 60;
                     e->contrast = 40;
                     e->fade = 10;
                     // Type 2 is a polygonal boundary with a free number of vertices. Three
                     // vertices are stored as 6 doubles, and clipCount is in vertices.
                     e->clipType = 2;
                     e->clipCount = 3;
                     e->clipVertices = p.NewArray<double>(6);
                     for (int i = 0; i < 6; ++i) e->clipVertices[i] = i * 10.0;
                     e->imageDefinition = MakeHandle(0xA0);
                     e->imageReactor = MakeHandle(0xA1);
                     return e;
                   }});
  return cases;
}

// Runs each case in each form, building the entity afresh every time because its fields depend on
// the release. The trace set in ExpectRoundTrip names the case and the release on failure.
TEST_F(DwgObjects, EveryEntityClassReadsBackInEveryForm) {
  for (const EntityCase& c : EntityCases()) {
    for (DwgRelease r : kReleases) {
      release_ = r;
      EntityObject* e = c.make(pool(), r);
      Begin(r);
      Common(*e);
      ExpectRoundTrip(*e, c.what);
      // Each round writes the handle kOwn again. Dropping the map and making an empty one keeps
      // the offset of the last round from being found in place of the new one.
      d_.objectMap = nullptr;
      d_.EnsureObjectMap();
    }
  }
}


// Rows: one of each kind with values other than the defaults, through
// their readers.
class DwgRows : public DwgObjects {
 protected:
  // Writes the row owned by 0x1 and reads it into `back` with its reader.
  void RoundTrip(TableRecordObject& row, TableRecordObject& back) {
    // The row's handle gets its map entry here, so the tests of rows need no Map of their own.
    Map(HandleValue(row.handle));
    const DwgHandle owner = MakeHandle(1);
    // Rows are written by free functions that take the owner's handle, where entities have member
    // functions. The flags from Begin include kWriteEveryRow; without it a row that was not added
    // would be skipped and still give 0.
    const int32_t r = release_ == DwgRelease::kR2000 ? WriteDwgR2000(d_, row, &owner) : WriteDwgR13(d_, row, &owner);
    ASSERT_EQ(0, r);
    End();
    DwgObject o;
    ASSERT_TRUE(Load(OffsetOf(HandleValue(row.handle)), o));
    EntryReader e{o, pool(), release_};
    // The kind is taken from the row that was written and `back` is cast to match, so the caller
    // must pass two rows of the same type.
    switch (row.kind) {
      case TableKind::kLayer: ReadLayerEntry(e, static_cast<LayerRow&>(back)); break;
      case TableKind::kLinetype: ReadLinetypeEntry(e, static_cast<LinetypeRow&>(back)); break;
      case TableKind::kStyle: ReadStyleEntry(e, static_cast<StyleRow&>(back)); break;
      case TableKind::kAppid: ReadAppidEntry(e, static_cast<AppidRow&>(back)); break;
      case TableKind::kUcs: ReadUcsEntry(e, static_cast<UcsRow&>(back)); break;
      case TableKind::kView: ReadViewEntry(e, static_cast<ViewRow&>(back)); break;
      case TableKind::kVport: ReadVportEntry(e, static_cast<VportRow&>(back)); break;
      case TableKind::kDimStyle: ReadDimStyleEntry(e, static_cast<DimStyleRow&>(back)); break;
      case TableKind::kVpEntityHeader: ReadVpEntityHeaderEntry(e, static_cast<VpEntityHeaderRow&>(back)); break;
      case TableKind::kMlineStyle: ReadMlineStyleEntry(e, static_cast<MlineStyleRow&>(back)); break;
      case TableKind::kLayout: ReadLayoutEntry(e, static_cast<LayoutRow&>(back)); break;
      case TableKind::kBlockRecord: ReadBlockHeaderEntry(e, static_cast<BlockRecordObject&>(back)); break;
    }
    EXPECT_FALSE(o.reader.failed());
    EXPECT_EQ(HandleValue(row.handle), HandleValue(back.handle));
    EXPECT_STREQ(row.name, back.name);
    EXPECT_EQ(row.flags, back.flags);
    EXPECT_EQ(row.reactorCount, back.reactorCount);
    // Compares the named values of the two rows. Handles and fields with a special coding are
    // tested again by the calling test, where a difference is easier to place.
    ExpectSameValues(deepcompare::OneRowValues(d_, row), deepcompare::OneRowValues(d_, back));
  }
  // The head values every row has.
  template <typename Row>
  Row* NewRow(uint64_t handle, const char* name) {
    // Rows come from the pool and last as long as the session. The name is stored as a pointer,
    // which is fine for the string literals passed here.
    Row* r = pool().New<Row>();
    r->handle = MakeHandle(handle);
    r->name = name;
    r->reactorCount = 2;
    // One reactor far from the row's handle and one just three above it, because a handle may be
    // stored in full or as a step from the object's own.
    r->reactors = pool().NewArray<DwgHandle>(2);
    r->reactors[0] = MakeHandle(0x5);
    r->reactors[1] = MakeHandle(handle + 3);
    return r;
  }
  // Must follow each round trip, since the handles 0x20 to 0x2B come back in the next release with
  // other offsets.
  void Next() {
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
};

// Each block in the loop is one row kind: open the output, build the row, write and read it, then
// reset the map. Values depend on r2000 where the forms differ. The MLINESTYLE and LAYOUT rows are
// tried in R2000 only.
TEST_F(DwgRows, EveryRowKindReadsBackInEveryForm) {
  for (DwgRelease rel : kReleases) {
    SCOPED_TRACE(Name(rel));
    const bool r2000 = rel == DwgRelease::kR2000;
    {
      Begin(rel);
      auto* l = NewRow<LayerRow>(0x20, "PARTS");
      // R2000 leaves out bit 64 and the xref index, so they are set for the older forms alone.
      l->flags = 1 | 2 | 4 | (r2000 ? 0 : 64);
      l->xrefIndex = r2000 ? 0 : 3;
      l->colour = -5;
      // The colour is negative in every form, but `off` is set for R2000 only, where the test also
      // checks that it reads back.
      l->off = r2000 ? 1 : 0;
      l->linetype = MakeHandle(kLinetype);
      // Plotting, lineweight and the three extra handles are R2000 values. The handles follow one
      // another in the object, so three different numbers show whether their order is right.
      if (r2000) {
        l->referenced = 0;
        l->plotFlag = 0;
        l->lineweightIndex = 7;
        l->lineweight = 25;
        l->keptBits = 5;
        l->extensionDictionary = MakeHandle(0x70);
        l->xrefBlock = MakeHandle(0x71);
        l->plotStyle = MakeHandle(0x72);
      }
      auto* back = pool().New<LayerRow>();
      RoundTrip(*l, *back);
      EXPECT_EQ(l->xrefIndex, back->xrefIndex);
      if (r2000) {
        EXPECT_EQ(0x70u, HandleValue(back->extensionDictionary));
        EXPECT_EQ(0x72u, HandleValue(back->plotStyle));
        EXPECT_EQ(5, back->keptBits);
        EXPECT_EQ(1, back->off);
      }
      Next();
    }
    {
      Begin(rel);
      auto* l = NewRow<LinetypeRow>(0x21, "DASHDOT");
      l->description = "__ . __";
      // Equals the sum of the dash lengths without their signs: 1.0 + 0.25.
      l->patternLength = 1.25;
      l->alignment = 65;
      // The count is the length of both `dashes` and `dashStyles`.
      l->dashCount = 2;
      l->dashes = pool().NewArray<LinetypeDash>(2);
      l->dashes[0].length = 1.0;
      l->dashes[1].length = -0.25;
      // Only the second dash has a shape, so the first one shows that a plain dash and its empty
      // style handle keep their place in front of it.
      l->dashes[1].shapeNumber = 3;
      l->dashes[1].offsetX = 0.1;
      l->dashes[1].offsetY = -0.1;
      l->dashes[1].scale = 2;
      l->dashes[1].rotation = 0.5;
      l->dashes[1].flags = 4;
      l->dashStyles = pool().NewArray<DwgHandle>(2);
      l->dashStyles[1] = MakeHandle(kStyle);
      auto* back = pool().New<LinetypeRow>();
      RoundTrip(*l, *back);
      ASSERT_EQ(2, back->dashCount);
      EXPECT_EQ(kStyle, HandleValue(back->dashStyles[1]));
      Next();
    }
    {
      Begin(rel);
      auto* st = NewRow<StyleRow>(0x22, "NOTES");
      st->flags = 1 | 4 | 16;
      // Unlike LAYER, STYLE keeps its xref index in all three forms, as the check after the round
      // trip demands.
      st->xrefIndex = 2;
      st->fixedHeight = 2.5;
      st->widthFactor = 0.8;
      st->obliqueAngle = 0.25;
      st->generationFlags = 6;
      st->lastHeight = 3.5;
      st->fontFile = "romans.shx";
      st->bigFontFile = "big.shx";
      auto* back = pool().New<StyleRow>();
      RoundTrip(*st, *back);
      EXPECT_EQ(2, back->xrefIndex);
      Next();
    }
    {
      Begin(rel);
      auto* a = NewRow<AppidRow>(0x23, "VORPLEX");
      a->flags = 64;
      auto* back = pool().New<AppidRow>();
      RoundTrip(*a, *back);
      Next();
    }
    {
      Begin(rel);
      auto* u = NewRow<UcsRow>(0x24, "TOP");
      u->flags = 0b1011;
      Set3(u->origin, 1, 2, 3);
      Set3(u->xAxis, 0, 1, 0);
      Set3(u->yAxis, -1, 0, 0);
      // The elevation and the two kept values follow the axes in R2000 only.
      if (r2000) {
        u->elevation = 4;
        u->r2000Double = 2;
        u->r2000Short = 3;
      }
      auto* back = pool().New<UcsRow>();
      RoundTrip(*u, *back);
      EXPECT_EQ(u->r2000Short, back->r2000Short);
      Next();
    }
    {
      Begin(rel);
      auto* v = NewRow<ViewRow>(0x25, "FRONT");
      // R13/R14: the xref part and the height's code make the flags.
      v->flags = r2000 ? 1 : int16_t((1 << 5) | (2 << 3) | (1 << 2) | 0);
      // A height of 5 is stored in full, with the bit code 00, which explains the 0 at the end of
      // the flags above: 32 + 16 + 4 + 0 = 52. A height of 1.0 has the code 01, and the flags
      // would then have to be 53.
      v->height = 5;
      v->width = 8;
      v->centre[0] = 1;
      Set3(v->target, 1, 2, 3);
      Set3(v->direction, 0, 0, 1);
      v->twist = 0.1;
      v->lensLength = 50;
      v->frontClip = 1;
      v->backClip = 2;
      // R2000 carries more mode bits than the older forms, so it gets 1 + 4 + 16 = 21 there and
      // just 1 otherwise. The render mode is treated the same way.
      v->viewMode = r2000 ? int16_t(1 | 4 | 16) : 1;
      v->renderMode = r2000 ? 0x2B : 5;
      // The UCS of the view follows in R2000 when ucsFlag says so, hence the flag together with
      // the values.
      if (r2000) {
        v->ucsFlag = 1;
        Set3(v->ucsOrigin, 1, 1, 1);
        Set3(v->ucsXAxis, 1, 0, 0);
        Set3(v->ucsYAxis, 0, 1, 0);
        v->ucsElevation = 2;
        v->orthoType = 4;
      }
      auto* back = pool().New<ViewRow>();
      RoundTrip(*v, *back);
      EXPECT_EQ(v->viewMode, back->viewMode);
      EXPECT_EQ(v->renderMode, back->renderMode);
      Next();
    }
    {
      Begin(rel);
      auto* v = NewRow<VportRow>(0x26, "*ACTIVE");
      // 2 << 3 is 16 in every form. The low bits are 0 to go with the height 5, as in the VIEW
      // row.
      v->flags = int16_t((2 << 3) | 0);
      v->height = 5;
      v->aspectRatio = 1.5;
      v->centre[1] = 2;
      Set3(v->target, 1, 2, 3);
      Set3(v->direction, 0, 0, 1);
      v->twist = 0.1;
      v->lensLength = 50;
      // As with VIEW, the extra mode bits are tried in R2000 alone.
      v->viewMode = r2000 ? int16_t(1 | 2 | 8) : 1;
      v->renderMode = r2000 ? 3 : 0;
      v->lowerLeft[0] = 0.25;
      v->upperRight[0] = 0.75;
      v->upperRight[1] = 1;
      v->circleZoom = 1000;
      v->fastZoom = 1;
      v->ucsIcon = 3;
      v->gridOn = 1;
      v->gridSpacing[0] = 0.5;
      v->snapOn = 1;
      v->snapStyle = 1;
      v->snapIsopair = 2;
      v->snapRotation = 0.2;
      v->snapBase[0] = 1;
      v->snapSpacing[1] = 0.25;
      // Per-viewport UCS data is part of the R2000 row only.
      if (r2000) {
        v->ucsPerViewport = 1;
        Set3(v->ucsOrigin, 1, 1, 1);
        v->elevation = 3;
        v->orthoType = 2;
      }
      auto* back = pool().New<VportRow>();
      RoundTrip(*v, *back);
      EXPECT_EQ(v->aspectRatio, back->aspectRatio);
      EXPECT_EQ(v->viewMode, back->viewMode);
      Next();
    }
    {
      Begin(rel);
      // A sample of the many dimension variables: switches, small numbers, doubles, strings, a
      // colour and a handle, so that each kind of value is written at least once.
      auto* ds = NewRow<DimStyleRow>(0x27, "ISO");
      ds->flags = 0b0001;
      ds->dimtol = 1;
      ds->dimse2 = 1;
      ds->dimaltd = 3;
      ds->dimzin = 8;
      ds->dimtolj = 0;
      ds->dimtad = 1;
      ds->dimdec = 2;
      ds->dimasz = 0.25;
      ds->dimgap = 0.625;
      ds->dimpost = "mm";
      ds->dimapost = "in";
      ds->dimclrt = 3;
      // 0x61 and not kStyle, because the writer puts the session's first style, 0x60, in the place
      // of a missing one. With kStyle here the check below would pass even if the row's own handle
      // were lost.
      ds->dimtxsty = MakeHandle(kStyle + 1);
      // The arrow block is a handle in R2000 and a name in the older forms, so only the one that
      // fits is set.
      if (r2000) {
        ds->dimfrac = 1;
        ds->dimlunit = 4;
        ds->dimatfit = 2;
        ds->dimlwd = 25;
        ds->dimblkHandle = MakeHandle(0x66);
      } else {
        ds->dimblk = "DOT";
        ds->dimjust = 2;
      }
      auto* back = pool().New<DimStyleRow>();
      RoundTrip(*ds, *back);
      EXPECT_EQ(kStyle + 1, HandleValue(back->dimtxsty));
      if (r2000) {
        EXPECT_EQ(0x66u, HandleValue(back->dimblkHandle));
      }
      Next();
    }
    {
      Begin(rel);
      // `previous` and `viewportEntity` are neighbours in value, 0x81 and 0x80, which makes an
      // exchange of the two visible in the checks below.
      auto* v = NewRow<VpEntityHeaderRow>(0x28, "VP1");
      v->flags = 0b10110;
      v->viewportEntity = MakeHandle(0x80);
      v->previous = MakeHandle(0x81);
      auto* back = pool().New<VpEntityHeaderRow>();
      RoundTrip(*v, *back);
      EXPECT_EQ(0x80u, HandleValue(back->viewportEntity));
      EXPECT_EQ(0x81u, HandleValue(back->previous));
      Next();
    }
    if (r2000) {
      Begin(rel);
      auto* m = NewRow<MlineStyleRow>(0x29, "DOUBLE");
      m->description = "two lines";
      // Bits from the low and the high end of the word, 1 + 16 + 32 + 512 = 561, compared as a
      // whole after reading.
      m->flags = 1 | 32 | 512 | 16;
      m->fillColour = 3;
      m->startAngle = 1.0;
      m->endAngle = 2.0;
      // elementCount is the length of `elements`. The second element differs from the first in
      // offset, colour and linetype.
      m->elementCount = 2;
      m->elements = pool().NewArray<MlineStyleElement>(2);
      m->elements[0].offset = 0.5;
      m->elements[1].offset = -0.5;
      m->elements[1].colour = 2;
      m->elements[1].linetypeIndex = 1;
      auto* back = pool().New<MlineStyleRow>();
      RoundTrip(*m, *back);
      EXPECT_EQ(m->flags, back->flags);
      Next();
    }
    if (r2000) {
      Begin(rel);
      auto* l = NewRow<LayoutRow>(0x2A, "Layout1");
      // A LAYOUT has no fixed type code; the row itself carries the class number it is written
      // with, and the end of this block looks for it in the file.
      l->layoutClassNumber = 510;
      l->pageSetupName = "setup";
      l->printerName = "plotter";
      l->plotLayoutFlags = 12;
      l->leftMargin = 1;
      l->paperWidth = 297;
      l->paperHeight = 210;
      l->paperSize = "A4";
      l->plotOrigin[0] = 2;
      l->paperUnits = 1;
      l->plotRotation = 2;
      l->plotType = 3;
      l->windowUpperRight[0] = 100;
      l->plotView = "view";
      l->scaleNumerator = 1;
      l->scaleDenominator = 2;
      l->styleSheet = "mono.ctb";
      l->scaleType = 4;
      l->scaleFactor = 0.5;
      l->paperImageOrigin[1] = 3;
      l->layoutName = "Layout1";
      l->tabOrder = 2;
      l->layoutFlags = 1;
      l->flags = 1;
      Set3(l->insertionBase, 1, 2, 3);
      l->limitsMax[0] = 420;
      Set3(l->ucsOrigin, 1, 0, 0);
      l->elevation = 2;
      l->ucsOrthoType = 1;
      Set3(l->extentsMax, 10, 10, 0);
      // Four handles in a row with different values, again to catch a wrong order.
      l->paperSpaceBlock = MakeHandle(0x1B);
      l->lastViewport = MakeHandle(0x82);
      l->baseUcs = MakeHandle(0x83);
      l->ucs = MakeHandle(0x84);
      auto* back = pool().New<LayoutRow>();
      DwgObject probe;
      RoundTrip(*l, *back);
      EXPECT_STREQ("setup", back->pageSetupName);
      EXPECT_EQ(0x84u, HandleValue(back->ucs));
      EXPECT_EQ(0x82u, HandleValue(back->lastViewport));
      // RoundTrip leaves the file in bytes_, so the same object can be loaded a second time, now
      // just for its type number.
      ASSERT_TRUE(Load(OffsetOf(0x2A), probe));
      EntityFrame f{probe, rel};
      ReadEntityStart(f);
      EXPECT_EQ(510, f.type);
      Next();
    }
    {
      Begin(rel);
      auto* b = NewRow<BlockRecordObject>(0x2B, "PART");
      // The older forms take 1 + 2 + 16 + 64 = 83, R2000 only 3.
      b->flags = int16_t(1 | 2 | (r2000 ? 0 : 64 | 16));
      Set3(b->basePoint, 1, 2, 3);
      b->xrefPath = "";
      // The record is written alone here. BLOCK, ENDBLK and the two entities are never written;
      // they exist because the writer takes their handles through the pointers, while the reader
      // returns them as the plain handles checked below.
      b->blockEntity = pool().New<BlockEntity>();
      b->blockEntity->handle = MakeHandle(0x2C);
      b->endblkEntity = pool().New<EndblkEntity>();
      b->endblkEntity->handle = MakeHandle(0x2D);
      auto* first = pool().New<LineEntity>();
      first->handle = MakeHandle(0x2E);
      auto* last = pool().New<CircleEntity>();
      last->handle = MakeHandle(0x2F);
      // The chain must be linked from first to last, and lastEntity must be its end, since the
      // record holds both handles.
      first->next = last;
      b->firstEntity = first;
      b->lastEntity = last;
      // The list of inserts, the layout and the remaining values are in the R2000 record only.
      if (r2000) {
        b->insertCount = 2;
        b->insertHandles = pool().NewArray<DwgHandle>(2);
        b->insertHandles[0] = MakeHandle(0x90);
        b->insertHandles[1] = MakeHandle(0x91);
        b->layout = MakeHandle(0x92);
        b->previewSize = 3;
        b->loaded = 1;
      }
      auto* back = pool().New<BlockRecordObject>();
      RoundTrip(*b, *back);
      EXPECT_EQ(0x2Cu, HandleValue(back->blockHandle));
      EXPECT_EQ(0x2Du, HandleValue(back->endblkHandle));
      EXPECT_EQ(0x2Eu, HandleValue(back->firstHandle));
      EXPECT_EQ(0x2Fu, HandleValue(back->lastHandle));
      EXPECT_EQ(b->basePoint[2], back->basePoint[2]);
      if (r2000) {
        ASSERT_EQ(2, back->insertCount);
        EXPECT_EQ(0x91u, HandleValue(back->insertHandles[1]));
        EXPECT_EQ(0x92u, HandleValue(back->layout));
        EXPECT_EQ(3, back->previewSize);
        EXPECT_EQ(1, back->loaded);
      }
      Next();
    }
  }
}

// The edge cases of the writers.
class DwgEdges : public DwgObjects {
 protected:
  // The bits of an entity object after its common data, from the start of
  // its class values.
  struct AfterCommon {
    // The frame refers to this object, so the object has to be declared first and neither may
    // move.
    DwgObject object;
    EntityFrame frame;
    // kR13 is a placeholder; OpenValues puts in the real release before the first read.
    AfterCommon() : frame(object, DwgRelease::kR13) {}
  };
  // Gives a reader that stands on the first bit of the class values, for tests that look at single
  // codes instead of finished fields. The result is on the heap so that the frame's reference to
  // its object stays valid when it is handed over.
  std::unique_ptr<AfterCommon> OpenValues(int32_t offset) {
    auto a = std::make_unique<AfterCommon>();
    EXPECT_TRUE(Load(offset, a->object));
    a->frame.release = release_;
    ReadEntityStart(a->frame);
    // Takes the common values, which are read only to move past them.
    EntityObject scratch;
    ReadCommonData(a->frame, &scratch);
    return a;
  }
  // A line whose own data stay small: no reactors and the reserved linetype 0x14. The links to its
  // neighbours are then what the tests look at.
  LineEntity* NewLine(uint64_t h) {
    auto* e = pool().New<LineEntity>();
    Common(*e, h);
    e->reactorCount = 0;
    e->reactors = nullptr;
    e->linetype = MakeHandle(0x14);
    return e;
  }
  // Writes a chain the way the driver does.
  void WriteChain(EntityObject* first) {
    // Null stands for "no entity before this one". Both ends reset it, so a pointer from one chain
    // does not reach the next write.
    d_.writePreviousEntity = nullptr;
    for (EntityObject* e = first; e; e = e->next) {
      if (!e->HasDwgForm(d_)) continue;
      ASSERT_EQ(0, release_ == DwgRelease::kR2000 ? e->WriteDwgR2000(d_) : e->WriteDwgR13(d_));
      // Moves on only after an entity was written, so one without a form is passed over by the
      // links from both sides.
      d_.writePreviousEntity = e;
    }
    d_.writePreviousEntity = nullptr;
  }
};

// The links can be left out when the previous and the next entity have the handles right below and
// above the entity's own. Of the chain 0x40, 0x41, 0x42, 0x50 this holds for 0x41 alone: 0x40 has
// nothing before it, and the next of 0x42 is 14 away.
TEST_F(DwgEdges, NoLinksBitOnlyBetweenNeighboursOneApart) {
  for (DwgRelease rel : kReleases) {
    SCOPED_TRACE(Name(rel));
    release_ = rel;
    Begin(rel);
    LineEntity* a = NewLine(0x40);
    LineEntity* b = NewLine(0x41);
    LineEntity* c = NewLine(0x42);
    LineEntity* far = NewLine(0x50);
    a->next = b;
    b->next = c;
    c->next = far;
    WriteChain(a);
    End();
    const Read ra = ReadEntity(OffsetOf(0x40)), rb = ReadEntity(OffsetOf(0x41)), rc = ReadEntity(OffsetOf(0x42));
    EXPECT_FALSE(ra.commonFlags & kNoLinks);
    EXPECT_TRUE(rb.commonFlags & kNoLinks);
    EXPECT_FALSE(rc.commonFlags & kNoLinks);  // its next is 0x50
    // Code 6 means "own handle plus one", so no handle bytes are needed to get from 0x40 to 0x41.
    EXPECT_EQ(6, ra.next.code);
    // The reference is relative, so it is resolved from the entity's own handle: 0x42 + 0xE =
    // 0x50.
    EXPECT_EQ(0x50u, StepHandleByRef(0x42, rc.next));
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
}

// Writes a 2D and a 3D polyline with their vertices and SEQENDs, first looks at the raw codes of
// the widths and then reads the 2D one back through the vertex chain. A SOLID is tested in between
// with a file of its own.
TEST_F(DwgEdges, VertexWidthsAndTheThreeDCurveByte) {
  for (DwgRelease rel : kReleases) {
    SCOPED_TRACE(Name(rel));
    release_ = rel;
    Begin(rel);
    auto* p = pool().New<PolylineEntity>();
    Common(*p, 0x60);
    p->kind = kObjPolyline2d;
    // One vertex with equal widths and one with different widths, because the two are coded in
    // different ways.
    const double widths[2][2] = {{2.5, 2.5}, {2.5, 3.0}};
    for (int i = 0; i < 2; ++i) {
      // Vertices live in slots inside the polyline, not in the entity chain, and Common is not
      // called for them. Each needs its handle and its map entry set here, as does the SEQEND.
      auto* v = static_cast<Vertex2dSlot*>(p->NewVertexSlot(d_, 10));
      v->handle = MakeHandle(0x61 + uint64_t(i));
      Map(0x61 + uint64_t(i));
      v->startWidth = widths[i][0];
      v->endWidth = widths[i][1];
    }
    auto* seqend = pool().New<SeqendEntity>();
    seqend->handle = MakeHandle(0x63);
    Map(0x63);
    p->seqend = seqend;
    auto* p3 = pool().New<PolylineEntity>();
    Common(*p3, 0x70);
    p3->kind = kObjPolyline3d;
    // The byte written for R13 and R14 is checked to be 0 further down, although the curve type
    // here is 10.
    p3->curveType = 10;
    auto* v3 = static_cast<Vertex3dSlot*>(p3->NewVertexSlot(d_, 11));
    v3->handle = MakeHandle(0x71);
    Map(0x71);
    auto* seqend3 = pool().New<SeqendEntity>();
    seqend3->handle = MakeHandle(0x72);
    Map(0x72);
    p3->seqend = seqend3;
    // Puts both polylines into one chain. Writing a polyline also writes its vertices and SEQEND,
    // so the chain itself has just two members.
    p->next = p3;
    WriteChain(p);
    End();
    for (int i = 0; i < 2; ++i) {
      auto a = OpenValues(OffsetOf(0x61 + uint64_t(i)));
      BitReader& r = a->object.reader;
      EXPECT_EQ(kObjVertex2d, a->frame.type);
      // Passes over the vertex flags; the point and then the widths follow.
      r.ReadRawChar();
      double pt[3];
      r.Read3BitDouble(pt);
      if (i == 0) {
        EXPECT_EQ(-2.5, r.ReadBitDouble());  // equal widths: the start width negated, alone
        EXPECT_EQ(0.0, r.ReadBitDouble());   // then the bulge
      } else {
        EXPECT_EQ(2.5, r.ReadBitDouble());
        EXPECT_EQ(3.0, r.ReadBitDouble());
      }
    }
    {
      // SOLID: the first corner's z is the elevation.
      Begin(rel);
      // Gets a new output file through the same path, so the polylines' bytes are no longer on the
      // disk.
      auto* solid = pool().New<SolidEntity>();
      Common(*solid, 0x80);
      for (auto& c : solid->corners) c[2] = 4.0;
      ASSERT_EQ(0, solid->WriteDwgR13(d_));
      // bytes_ still has the polylines here. End replaces it with the SOLID's file, and the copy
      // is put back afterwards, because the offsets of 0x60 to 0x72 used below refer to the first
      // file.
      const std::string keep = bytes_;
      End();
      auto s = OpenValues(OffsetOf(0x80));
      BitReader& r = s->object.reader;
      if (rel == DwgRelease::kR2000) {
        EXPECT_EQ(1u, r.ReadBit());  // thickness 0
      } else {
        EXPECT_EQ(0.0, r.ReadBitDouble());
      }
      EXPECT_EQ(4.0, r.ReadBitDouble());
      bytes_ = keep;
    }
    auto a = OpenValues(OffsetOf(0x70));
    if (rel != DwgRelease::kR2000) {
      EXPECT_EQ(0, a->object.reader.ReadRawChar());  // the curve byte
    }
    // The vertices and SEQENDs read back through the chain reader.
    MemorySource src(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    DwgReader reader(d_, src, rel);
    // The chain reader takes steps from this budget; 100 is ample for two vertices and a SEQEND.
    reader.chainStepBudget = 100;
    Read rp = ReadEntity(OffsetOf(0x60));
    auto* back = static_cast<PolylineEntity*>(rp.entity);
    DwgObject o;
    // The object is loaded a second time because ReadEntity does not leave its reader behind.
    // Start, common data, class values and common handles are read again just to bring the reader
    // to the polyline's own handles.
    ASSERT_TRUE(Load(OffsetOf(0x60), o));
    EntityFrame f{o, rel, &pool()};
    ReadEntityStart(f);
    EntityObject scratch;
    ReadCommonData(f, &scratch);
    ReadEntityClassData(f, NewEntityObject(pool(), f.type));
    ReservedLinetypes lt{0x14, 0x15, 0x16};
    ReadCommonHandles(f, &scratch, lt, nullptr);
    // First vertex, last vertex and SEQEND stand in this order in the file; the declarators are
    // evaluated from left to right, which the reading depends on.
    const HandleRef first = o.reader.ReadHandleRef(), last = o.reader.ReadHandleRef(), end = o.reader.ReadHandleRef();
    EXPECT_EQ(0x61u, first.handle);
    EXPECT_EQ(0x62u, last.handle);
    EXPECT_EQ(0x63u, end.handle);
    HandleRef next = f.nextEntity;
    // Empties the vertex list, so the count checked below comes from ReadVertexChain alone.
    back->firstBlock = back->lastBlock = nullptr;
    reader.ReadVertexChain(*back, 0x60, first, last, end, next);
    ASSERT_EQ(2, back->VertexCount());
    // The file has the single number -2.5 for this vertex; reading it must give back both widths
    // as 2.5.
    EXPECT_EQ(2.5, back->firstBlock->v2[0].endWidth);
    EXPECT_EQ(3.0, back->firstBlock->v2[1].endWidth);
    ASSERT_TRUE(back->seqend);
    EXPECT_EQ(0x63u, HandleValue(back->seqend->handle));
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
}

TEST_F(DwgEdges, AnonymousBlockNameIsWrittenCutAndTheRowKeepsIt) {
  for (DwgRelease rel : kReleases) {
    release_ = rel;
    Begin(rel);
    auto* b = pool().New<BlockRecordObject>();
    b->handle = MakeHandle(0x30);
    // The name in the file loses its digits, so "*U12" is written as "*U". The row must still have
    // the full name afterwards, which the test checks as well.
    b->name = "*U12";
    Map(0x30);
    const DwgHandle owner = MakeHandle(1);
    ASSERT_EQ(0, rel == DwgRelease::kR2000 ? WriteDwgR2000(d_, *b, &owner) : WriteDwgR13(d_, *b, &owner));
    End();
    DwgObject o;
    ASSERT_TRUE(Load(OffsetOf(0x30), o));
    EntryReader e{o, pool(), rel};
    BlockRecordObject back;
    ReadBlockHeaderEntry(e, back);
    EXPECT_STREQ("*U", back.name);
    EXPECT_STREQ("*U12", b->name);
    // A record without a name writes nothing.
    BlockRecordObject unnamed;
    // Without a name there is nothing to write: the result is -1 even though the output itself has
    // not failed.
    EXPECT_EQ(-1, WriteDwgR13(d_, unnamed, &owner));
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
}

// An INSERT owns its attributes and SEQEND. One call on the INSERT has to write them behind it,
// and the links between them come from the pointers set here, not from handles the test would have
// to fill in.
TEST_F(DwgEdges, InsertWritesItsAttributesAndSeqendAfterIt) {
  for (DwgRelease rel : kReleases) {
    SCOPED_TRACE(Name(rel));
    release_ = rel;
    Begin(rel);
    auto* ins = pool().New<InsertEntity>(0);
    Common(*ins, 0x40);
    ins->block = MakeHandle(0x2B);
    AttribEntity* atts[2];
    for (int i = 0; i < 2; ++i) {
      atts[i] = pool().New<AttribEntity>();
      Common(*atts[i], 0x41 + uint64_t(i));
      atts[i]->entityMode = 2;  // the chain writes mode 0 whatever the entity says
      atts[i]->tag = i ? "B" : "A";
    }
    // The attributes form a chain of their own under firstAttrib. The writer takes the last
    // handle, 0x42, from the end of this chain.
    atts[0]->next = atts[1];
    ins->firstAttrib = atts[0];
    auto* seqend = pool().New<SeqendEntity>();
    Common(*seqend, 0x43);
    ins->seqend = seqend;
    WriteChain(ins);
    End();
    // The INSERT, the two ATTRIBs and the SEQEND, one after the other.
    EXPECT_LT(OffsetOf(0x40), OffsetOf(0x41));
    // Together with the test before and after it, this fixes the order INSERT, ATTRIB, ATTRIB,
    // SEQEND by their offsets in the file.
    EXPECT_LT(OffsetOf(0x41), OffsetOf(0x42));
    EXPECT_LT(OffsetOf(0x42), OffsetOf(0x43));
    Read ri = ReadEntity(OffsetOf(0x40));
    auto* back = static_cast<InsertEntity*>(ri.entity);
    // The test did not set attribsFollow; the writer derives it from the attribute chain.
    EXPECT_EQ(1, back->attribsFollow);
    EXPECT_EQ(0x41u, HandleValue(back->firstAttribHandle));
    EXPECT_EQ(0x42u, HandleValue(back->lastAttribHandle));
    EXPECT_EQ(0x43u, HandleValue(back->seqendHandle));
    for (uint64_t h : {0x41u, 0x42u, 0x43u}) {
      DwgObject o;
      ASSERT_TRUE(Load(OffsetOf(h), o));
      EntityFrame f{o, rel, &pool()};
      ReadEntityStart(f);
      EXPECT_EQ(h == 0x43 ? kObjSeqend : kObjAttrib, f.type);
      EntityObject* e = NewEntityObject(pool(), f.type);
      ReadCommonData(f, e);
      // Mode 0 is the one in which the object names its owner by a handle. Common gave the mode 2,
      // so this shows that the chain's writer replaced it.
      EXPECT_EQ(0, e->entityMode);
      ReadEntityClassData(f, e);
      // The owner link is the first handle: it names the INSERT.
      o.reader.SeekBit(f.handleBit);
      // Resolved from the handle of the attribute or SEQEND itself, since the owner may be stored
      // as a step from it.
      EXPECT_EQ(0x40u, StepHandleByRef(h, o.reader.ReadHandleRef()));
    }
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
}

// Reads single codes to make sure the short R2000 forms are really used. A reader would accept the
// long forms too, so a round trip alone could not tell.
TEST_F(DwgEdges, R2000Codings) {
  release_ = DwgRelease::kR2000;
  Begin(release_);
  LineEntity* flat = NewLine(0x40);
  // With both z at 0 one bit replaces them, and the end's x and y are stored against the start's
  // as defaults.
  Set3(flat->start, 1, 2, 0);
  Set3(flat->end, 3, 4, 0);
  auto* unit = pool().New<InsertEntity>(0);
  Common(*unit, 0x41);
  auto* twice = pool().New<InsertEntity>(0);
  Common(*twice, 0x42);
  // Equal factors other than 1 need just one number. The INSERT before it keeps the scale (1, 1,
  // 1), which needs none.
  Set3(twice->scale, 2, 2, 2);
  auto* lw = pool().New<LwpolylineEntity>();
  Common(*lw, 0x43);
  lw->vertexCount = 3;
  lw->vertices = pool().NewArray<double>(6);
  // Three vertices, (1, 2), (1, 2) and (5, 2): the second repeats the first entirely and the third
  // only in y, so changed and unchanged coordinates both occur.
  const double v[6] = {1, 2, 1, 2, 5, 2};
  std::memcpy(lw->vertices, v, sizeof v);
  for (EntityObject* e : std::initializer_list<EntityObject*>{flat, unit, twice, lw}) ASSERT_EQ(0, e->WriteDwgR2000(d_));
  End();
  {
    auto a = OpenValues(OffsetOf(0x40));
    BitReader& r = a->object.reader;
    EXPECT_EQ(1u, r.ReadBit());  // z are zero
    EXPECT_EQ(1.0, r.ReadRawDouble());
    // Start and end x are read in turn, then both y. The default has to be the value just read,
    // here 1.0; another default would give a wrong number wherever the code reuses its bytes.
    EXPECT_EQ(3.0, r.ReadBitDoubleWithDefault(1.0));
    EXPECT_EQ(2.0, r.ReadRawDouble());
    EXPECT_EQ(4.0, r.ReadBitDoubleWithDefault(2.0));
    EXPECT_EQ(1u, r.ReadBit());  // thickness 0
    EXPECT_EQ(1u, r.ReadBit());  // extrusion (0, 0, 1)
  }
  for (uint64_t h : {0x41u, 0x42u}) {
    auto a = OpenValues(OffsetOf(h));
    BitReader& r = a->object.reader;
    double p[3];
    // The insertion point comes before the scale and is read only to get past it.
    r.Read3BitDouble(p);
    if (h == 0x41) {
      EXPECT_EQ(3u, r.ReadBits(2));  // (1, 1, 1): 11 and no scale
      EXPECT_EQ(0.0, r.ReadBitDouble());  // the rotation follows at once
    } else {
      EXPECT_EQ(2u, r.ReadBits(2));  // (2, 2, 2): 10 and the RD
      EXPECT_EQ(2.0, r.ReadRawDouble());
    }
  }
  {
    auto a = OpenValues(OffsetOf(0x43));
    BitReader& r = a->object.reader;
    EXPECT_EQ(0, r.ReadBitShort());  // flags 0: no width, elevation, thickness, extrusion
    EXPECT_EQ(3, r.ReadBitLong());   // the vertex count follows
    EXPECT_EQ(1.0, r.ReadRawDouble());
    EXPECT_EQ(2.0, r.ReadRawDouble());
    EXPECT_EQ(0u, r.ReadBits(2));  // the same x: DD code 00
    EXPECT_EQ(0u, r.ReadBits(2));  // the same y
    // x changed from 1 to 5. The default is the x of the vertex before, not the coordinate read
    // last, and in the same way y falls back to 2.
    EXPECT_EQ(5.0, r.ReadBitDoubleWithDefault(1.0));
    EXPECT_EQ(2.0, r.ReadBitDoubleWithDefault(2.0));
  }
}

// Entities without a DWG form write nothing and their neighbours link past
// them.
TEST_F(DwgEdges, EntitiesWithoutAFormAreLeftOutOfTheChain) {
  for (DwgRelease rel : kReleases) {
    SCOPED_TRACE(Name(rel));
    release_ = rel;
    // Negative class numbers mean that the drawing has no such class. The entities that depend on
    // one then have no type number to be written with in R13 and R14.
    d_.classTable.lwpolyline.classNumber = -11;
    d_.classTable.polyline.classNumber = -1;
    d_.classTable.hatch.classNumber = -1;
    d_.classTable.rasterImage.classNumber = -1;
    Begin(rel);
    LineEntity* a = NewLine(0x40);
    // A polyline without vertices, which has no form in any release.
    auto* empty = pool().New<PolylineEntity>();
    Common(*empty, 0x41);
    auto* lw = pool().New<LwpolylineEntity>();
    Common(*lw, 0x42);
    auto* hatch = pool().New<HatchEntity>();
    Common(*hatch, 0x43);
    auto* image = pool().New<ImageEntity>();
    Common(*image, 0x44);
    LineEntity* b = NewLine(0x45);
    a->next = empty;
    empty->next = lw;
    lw->next = hatch;
    hatch->next = image;
    image->next = b;
    // The two writers below must return 1, the result for "no form", and leave the output where it
    // was.
    const int32_t before = d_.output.outputOffset;
    EXPECT_EQ(1, empty->WriteDwgR13(d_));
    EXPECT_EQ(1, image->WriteDwgR13(d_));
    EXPECT_EQ(before, d_.output.outputOffset);
    WriteChain(a);
    End();
    const Read ra = ReadEntity(OffsetOf(0x40));
    // The line's next link. In R13 and R14 the four entities between are passed over, from 0x40 to
    // 0x45; in R2000 the link goes to the LWPOLYLINE at 0x42.
    const uint64_t next = StepHandleByRef(0x40, ra.next);
    // R2000 gives LWPOLYLINE and HATCH fixed types: they are written.
    EXPECT_EQ(rel == DwgRelease::kR2000 ? 0x42u : 0x45u, next);
    // Neither has a form in any of the three releases, so their map entries keep the -1 from Map.
    EXPECT_EQ(-1, OffsetOf(0x41));
    EXPECT_EQ(-1, OffsetOf(0x44));
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
}

TEST_F(DwgEdges, DimStyleWithoutTextStyleTakesTheFirstStyle) {
  release_ = DwgRelease::kR14;
  Begin(release_);
  // dimtxsty is left empty on purpose; the writer has to find a replacement in the session's style
  // table.
  auto* ds = pool().New<DimStyleRow>();
  ds->handle = MakeHandle(0x27);
  ds->name = "STANDARD";
  Map(0x27);
  const DwgHandle owner = MakeHandle(1);
  ASSERT_EQ(0, WriteDwgR13(d_, *ds, &owner));
  End();
  DwgObject o;
  ASSERT_TRUE(Load(OffsetOf(0x27), o));
  EntryReader e{o, pool(), release_};
  DimStyleRow back;
  ReadDimStyleEntry(e, back);
  // 0x60, the handle of the STANDARD style that the fixture adds first.
  EXPECT_EQ(kStyle, HandleValue(back.dimtxsty));
}

TEST_F(DwgEdges, WithoutFlagOneOnlyAddedRowsAndEveryVport) {
  for (DwgRelease rel : kReleases) {
    release_ = rel;
    // Flags 0 leave out kWriteEveryRow, which Begin sets by default.
    Begin(rel, 0);
    const DwgHandle owner = MakeHandle(1);
    LayerRow plain, added;
    plain.handle = MakeHandle(0x20);
    plain.name = "A";
    added.handle = MakeHandle(0x21);
    added.name = "B";
    // Marks the row as new in the session. It is the only difference that matters between the two
    // layers.
    added.added = 1;
    VportRow vport;
    vport.handle = MakeHandle(0x22);
    vport.name = "*ACTIVE";
    for (uint64_t h : {0x20u, 0x21u, 0x22u}) Map(h);
    auto write = [&](TableRecordObject& r) {
      return rel == DwgRelease::kR2000 ? WriteDwgR2000(d_, r, &owner) : WriteDwgR13(d_, r, &owner);
    };
    EXPECT_EQ(0, write(plain));
    // Skipping a row is no error: the result is 0, and the offset shows that not a byte was
    // written.
    EXPECT_EQ(0, d_.output.outputOffset);
    EXPECT_EQ(0, write(added));
    EXPECT_EQ(0, write(vport));
    End();
    EXPECT_EQ(-1, OffsetOf(0x20));
    // The first object in the file, at offset 0, because the plain layer before it left nothing.
    // This is why -1 and not 0 stands for "not written".
    EXPECT_EQ(0, OffsetOf(0x21));
    EXPECT_LT(0, OffsetOf(0x22));
    d_.objectMap = nullptr;
    d_.EnsureObjectMap();
  }
}

// Counts in the kinds their readers read, so that any count reads back;
// LWPOLYLINEs larger than the buffer and than 32768 bytes.
TEST_F(DwgEdges, CountsOfAnySizeReadBack) {
  for (DwgRelease rel : kReleases) {
    // The sizes sit where the coding of a count changes: 0 and 256 have codes of their own, 1 and
    // 255 fit in one byte, and 70000 is beyond 16 bits.
    for (int32_t n : {0, 1, 255, 256, 70000}) {
      SCOPED_TRACE(std::string(Name(rel)) + " " + std::to_string(n));
      release_ = rel;
      Begin(rel);
      auto* lw = pool().New<LwpolylineEntity>();
      Common(*lw, 0x40);
      lw->flags = 16 | 32;
      lw->vertexCount = n;
      // A count of 0 goes with null arrays, so the writers must not touch the pointers then.
      lw->vertices = n ? pool().NewArray<double>(2 * size_t(n)) : nullptr;
      lw->bulgeCount = lw->widthCount = n;
      lw->bulges = n ? pool().NewArray<double>(size_t(n)) : nullptr;
      lw->startWidths = n ? pool().NewArray<double>(size_t(n)) : nullptr;
      lw->endWidths = n ? pool().NewArray<double>(size_t(n)) : nullptr;
      for (int32_t i = 0; i < n; ++i) {
        lw->vertices[2 * i] = i * 0.5;
        // The remainders by 7, 3, 2 and 5 repeat at different rates, so zeros, ones and other
        // values mix and the bit codes keep changing. A shift by one vertex shows up soon.
        lw->vertices[2 * i + 1] = (i % 7) * 1.25;
        lw->bulges[i] = (i % 3) * 0.25;
        lw->startWidths[i] = i % 2;
        lw->endWidths[i] = (i % 5) * 0.5;
      }
      auto* sp = pool().New<SplineEntity>();
      Common(*sp, 0x41);
      sp->kind = 1;
      // The spline is here for its counts alone. Knots and control points have the same number n,
      // which no curve of degree 3 would have.
      sp->degree = 3;
      sp->knotCount = n;
      sp->knots = n ? pool().NewArray<double>(size_t(n)) : nullptr;
      for (int32_t i = 0; i < n; ++i) sp->knots[i] = i;
      sp->controlCount = n;
      sp->controlPoints = n ? pool().NewArray<double>(3 * size_t(n)) : nullptr;
      // Scatters the values over 0 to 999: i = 1 gives 919, i = 2 gives 838. The largest product,
      // 209999 * 7919 = 1662982081, still fits in 32 bits; with n above roughly 90000 it would
      // not.
      for (int32_t i = 0; i < 3 * n; ++i) sp->controlPoints[i] = (i * 7919) % 1000;
      ASSERT_EQ(0, rel == DwgRelease::kR2000 ? lw->WriteDwgR2000(d_) : lw->WriteDwgR13(d_));
      ASSERT_EQ(0, rel == DwgRelease::kR2000 ? sp->WriteDwgR2000(d_) : sp->WriteDwgR13(d_));
      End();
      Read rl = ReadEntity(OffsetOf(0x40));
      auto* back = static_cast<LwpolylineEntity*>(rl.entity);
      ASSERT_EQ(n, back->vertexCount);
      EXPECT_EQ(n, back->bulgeCount);
      EXPECT_EQ(n, back->widthCount);
      for (int32_t i = 0; i < n; ++i) {
        // ASSERT instead of EXPECT, so that one early difference does not produce up to 70000
        // messages.
        ASSERT_EQ(lw->vertices[2 * i + 1], back->vertices[2 * i + 1]) << i;
        ASSERT_EQ(lw->endWidths[i], back->endWidths[i]) << i;
      }
      Read rs = ReadEntity(OffsetOf(0x41));
      auto* sback = static_cast<SplineEntity*>(rs.entity);
      ASSERT_EQ(n, sback->knotCount);
      ASSERT_EQ(n, sback->controlCount);
      for (int32_t i = 0; i < 3 * n; ++i) ASSERT_EQ(sp->controlPoints[i], sback->controlPoints[i]) << i;
      DwgObject o;
      ASSERT_TRUE(Load(OffsetOf(0x40), o));
      // The size in front of the object is stored in words of 15 bits. Up to 32767 one word of 2
      // bytes is enough, from 32768 on there are two and the prefix is 4 bytes wide.
      EXPECT_EQ(o.size >= 32768 ? 4 : 2, o.prefixWidth);
      if (n == 70000) {
        EXPECT_GT(o.size, 32768);
      }
      d_.objectMap = nullptr;
      d_.EnsureObjectMap();
    }
  }
}

// A write to the file that failed is reported by the writer of the object
// (and of the chains after it), and the path keeps what it had.
TEST_F(DwgEdges, FailedWritesAreReported) {
  release_ = DwgRelease::kR14;
  Begin(release_);
  // The INSERT has an attribute and a SEQEND so that its writer also goes through the owned chain
  // with the output in the failed state.
  auto* ins = pool().New<InsertEntity>(0);
  Common(*ins, 0x40);
  auto* att = pool().New<AttribEntity>();
  Common(*att, 0x41);
  ins->firstAttrib = att;
  auto* seqend = pool().New<SeqendEntity>();
  Common(*seqend, 0x42);
  ins->seqend = seqend;
  LineEntity* line = NewLine(0x43);
  // The same line is written before and after the failure: the result turns from 0 to -1 with
  // nothing but the output's state changed.
  ASSERT_EQ(0, line->WriteDwgR13(d_));
  d_.output.failed = true;  // as after a short write
  EXPECT_EQ(-1, ins->WriteDwgR13(d_));
  EXPECT_EQ(-1, line->WriteDwgR13(d_));
  // A failed output stays failed up to Close, which must not put the incomplete file at the path.
  // No file was there before, so none may be there now.
  EXPECT_EQ(-1, d_.output.Close());
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("out.dwg")));
}

// The objects the readers keep by their file offset are copied from the
// input bytes whole: an object of one size word and one of two.
TEST_F(DwgEdges, RawCopiesTakeTheWholeObjectFromTheInput) {
  // Eight filler bytes in front, so that the first object starts at 8 and not at 0, which would
  // mean "no offset" in an entity.
  std::vector<uint8_t> input(8, 0xEE);
  std::vector<int32_t> at;
  for (uint32_t size : {20u, 40000u}) {
    at.push_back(int32_t(input.size()));
    // The first size fits in one word of 15 bits, so its two bytes are simply 14 00.
    if (size < 0x8000) {
      input.push_back(uint8_t(size));
      input.push_back(uint8_t(size >> 8));
    } else {
      // Two words for 40000 = 0x9C40: 40 9C 01 00. The first word holds the low 15 bits, 0x1C40 =
      // 7232, with the top bit set because another word follows; the second holds 1, and 32768 +
      // 7232 = 40000.
      input.push_back(uint8_t(size));
      input.push_back(uint8_t(((size >> 8) & 0x7F) | 0x80));
      input.push_back(uint8_t(size >> 15));
      input.push_back(0);
    }
    for (uint32_t k = 0; k < size + 2; ++k) input.push_back(uint8_t(k * 13 + size));
  }
  // A last byte that belongs to no object, so the second object ends before the input does. It
  // must not be copied.
  input.push_back(0xEE);
  d_.writeInputBytes = input.data();
  d_.writeInputSize = input.size();
  release_ = DwgRelease::kR2000;
  Begin(release_);
  auto* solid = pool().New<Solid3dEntity>();
  solid->handle = MakeHandle(0x40);
  // For these classes a kept file offset is what gives them a form: the writer copies the object
  // from there instead of building it.
  solid->fileOffset = at[0];
  auto* ole = pool().New<Ole2FrameEntity>();
  ole->handle = MakeHandle(0x41);
  ole->fileOffset = at[1];
  // Without an offset it has no form and its writer returns 1. It is not mapped because nothing is
  // written for it.
  auto* none = pool().New<RegionEntity>();  // no offset kept: no object
  Map(0x40);
  Map(0x41);
  EXPECT_TRUE(solid->HasDwgForm(d_));
  EXPECT_FALSE(none->HasDwgForm(d_));
  // Four bytes in front move the copies away from their input offsets, so an offset taken over
  // from the input would be noticed: 8 there, 4 here.
  d_.output.AppendToFile("HEAD", 4);
  ASSERT_EQ(0, solid->WriteDwgR2000(d_));
  ASSERT_EQ(0, ole->WriteDwgR2000(d_));
  EXPECT_EQ(1, none->WriteDwgR2000(d_));
  const std::string& file = End();
  EXPECT_EQ(4, OffsetOf(0x40));
  // The objects lie next to each other as they did in the input. The first takes 2 + 20 + 2 = 24
  // bytes, its check value included, so the second starts at 28.
  EXPECT_EQ(4 + (at[1] - at[0]), OffsetOf(0x41));
  // Both objects without the filler around them: 40039 - 1 - 8 = 40030 bytes, which is 24 for the
  // first and 4 + 40002 for the second.
  const size_t copied = input.size() - 1 - size_t(at[0]);
  // Not an exact size, since End adds 16 zero bytes behind the file.
  ASSERT_GE(file.size(), 4 + copied);
  EXPECT_EQ(0, std::memcmp(file.data() + 4, input.data() + at[0], copied));
  // The input is local to this test and is gone before the session, so the session's pointer to it
  // is cleared.
  d_.writeInputBytes = nullptr;
  d_.writeInputSize = 0;
}
}  // namespace
