// The DWG writers object by object: every entity class and row kind with
// values other than the defaults, written in the R13, R14 and R2000 forms
// and read back by the readers with equal fields; the edge cases of the
// writers (links, vertex widths, anonymous block names, elevations, owned
// chains, the R2000 codings, objects without a form, the rows written).
#include <gtest/gtest.h>

#include <cstring>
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

namespace {

using namespace tolvex;
using namespace tolvex::dwg13;

constexpr uint64_t kLayer = 0x10, kLinetype = 0x30, kStyle = 0x60, kOwn = 0x50;

const char* Name(DwgRelease r) { return r == DwgRelease::kR13 ? "R13" : r == DwgRelease::kR14 ? "R14" : "R2000"; }

class DwgObjects : public ::testing::Test {
 protected:
  DwgObjects() : d_("written.dwg") {
    d_.EnsureObjectMap();
    d_.header.bylayerLinetypeHandle = MakeHandle(0x14);
    d_.header.byblockLinetypeHandle = MakeHandle(0x15);
    d_.header.continuousLinetypeHandle = MakeHandle(0x16);
    d_.classTable.lwpolyline.classNumber = 500;
    d_.classTable.hatch.classNumber = 501;
    d_.classTable.rasterImage.classNumber = 502;
    StyleRow* style = d_.styles.AddTextStyleRecord(d_, "STANDARD");
    style->handle = MakeHandle(kStyle);
  }

  DrawingSession& d() { return d_; }
  MemoryPool& pool() { return *d_.pool; }

  void Begin(DwgRelease r, int32_t flags = kWriteEveryRow) {
    d_.formatFlags = flags | (r == DwgRelease::kR2000 ? kWriteR2000 : 0) | (r == DwgRelease::kR14 ? kWriteR14 : 0);
    release_ = r;
    ASSERT_EQ(0, d_.OpenOutputFile(dir_.Path("out.dwg").c_str()));
  }
  // The file written, with room after it (an object must end before the
  // file does).
  const std::string& End() {
    EXPECT_EQ(0, d_.output.Close());
    bytes_ = writertest::Slurp(dir_.Path("out.dwg")) + std::string(16, '\0');
    return bytes_;
  }
  void Map(uint64_t h) { d_.objectMap->Append(MakeHandle(h), -1); }
  int32_t OffsetOf(uint64_t h) {
    int32_t at = -1;
    EXPECT_TRUE(d_.objectMap->Find(MakeHandle(h), &at));
    return at;
  }
  bool Load(int32_t offset, DwgObject& o) {
    MemorySource src(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    return LoadObject(src, offset, o);
  }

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
    EntityFrame f{o, release_, &pool()};
    const uint64_t own = ReadEntityStart(f);
    out.type = f.type;
    int16_t t = f.type;
    switch (d_.classTable.KindOf(t)) {
      case ClassKind::kLwpolyline: t = kObjLwpolyline; break;
      case ClassKind::kHatch: t = kObjHatch; break;
      case ClassKind::kRasterImage: t = kObjImage; break;
      default: break;
    }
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
    EXPECT_FALSE(o.reader.failed()) << "type " << t;
    if (release_ != DwgRelease::kR2000) e->handle = MakeHandle(own);
    out.entity = e;
    out.next = f.nextEntity;
    return out;
  }

  // The common values every entity of the round trips has.
  void Common(EntityObject& e, uint64_t handle = kOwn) {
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
    if (release_ == DwgRelease::kR2000) {
      e.lineweightIndex = 7;
      e.lineweight = 25;
      // Bit 7 repeats the second linetype-flag bit (3: a linetype handle).
      e.displayFlags = 0x80 | 0x40 | 2;
    }
    Map(handle);
  }

  // Writes one entity and compares its reading field by field.
  void ExpectRoundTrip(EntityObject& e, const char* what) {
    SCOPED_TRACE(std::string(what) + " " + Name(release_));
    const int32_t result = release_ == DwgRelease::kR2000 ? e.WriteDwgR2000(d_) : e.WriteDwgR13(d_);
    ASSERT_EQ(0, result);
    End();
    Read back = ReadEntity(OffsetOf(HandleValue(e.handle)));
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
    ExpectSameValues(deepcompare::OneEntityValues(d_, e), deepcompare::OneEntityValues(d_, *back.entity));
  }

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

  DwgRelease release_ = DwgRelease::kR13;
  writertest::Scratch dir_;
  DrawingSession d_;
  std::string bytes_;
};

const DwgRelease kReleases[] = {DwgRelease::kR13, DwgRelease::kR14, DwgRelease::kR2000};

void Set3(double* p, double x, double y, double z) {
  p[0] = x;
  p[1] = y;
  p[2] = z;
}

// One entity of each class with values other than the defaults in every
// field the DWG forms hold.
struct EntityCase {
  const char* what;
  std::function<EntityObject*(MemoryPool&, DwgRelease)> make;
};

std::vector<EntityCase> EntityCases() {
  std::vector<EntityCase> cases;
  cases.push_back({"LINE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<LineEntity>();
                     Set3(e->start, 1, 2, 3);
                     Set3(e->end, 4, 5, 6.5);
                     e->thickness = 0.25;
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
  for (int kind : {0, 1}) {
    cases.push_back({kind ? "SOLID" : "TRACE", [kind](MemoryPool& p, DwgRelease) {
                       CornersEntity* e = kind ? static_cast<CornersEntity*>(p.New<SolidEntity>())
                                               : static_cast<CornersEntity*>(p.New<TraceEntity>());
                       for (int i = 0; i < 4; ++i) Set3(e->corners[i], i, 2 * i + 1, 4.0);
                       e->thickness = 3;
                       return e;
                     }});
  }
  cases.push_back({"3DFACE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<Face3dEntity>();
                     for (int i = 0; i < 4; ++i) Set3(e->corners[i], i, 2 * i + 1, 3 * i + 0.5);
                     e->invisibleEdges = 5;
                     return e;
                   }});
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
  for (int kind = 20; kind <= 26; ++kind) {
    cases.push_back({"DIMENSION", [kind](MemoryPool& p, DwgRelease r) {
                       auto* e = p.New<DimensionEntity>();
                       e->kind = kind;
                       for (int i = 0; i < 7; ++i) Set3(e->points[i], i + 1, 2 * i + 1, 3 * i + 1);
                       // The text and clone points share one elevation; the
                       // angular 2-line arc point is flat.
                       e->points[2][2] = e->points[1][2];
                       e->points[6][2] = kind == 24 ? 0.0 : e->points[6][2];
                       e->userText = p.CopyString("<> mm", 5);
                       e->rotation = 0.4;
                       e->horizontalDirection = 0.2;
                       e->dimensionFlags = 3;
                       e->ordinateX = kind == 20 ? 1 : 0;
                       e->obliqueAngle = kind == 21 || kind == 22 ? 0.3 : 0.0;
                       e->dimensionRotation = kind == 21 ? 0.6 : 0.0;
                       e->leaderLength = kind >= 25 ? 4.5 : 0.0;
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
                     e->kind = 1;
                     e->degree = 3;
                     e->flags = 4 | 2;
                     e->fitTolerance = 0.001;
                     e->controlTolerance = 0.002;
                     e->weighted = 1;
                     e->knotCount = 8;
                     e->knots = p.NewArray<double>(8);
                     for (int i = 0; i < 8; ++i) e->knots[i] = i < 4 ? 0.0 : 1.0;
                     e->controlCount = 4;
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
                     e->fitCount = 4;
                     e->fitPoints = p.NewArray<double>(12);
                     const double pts[12] = {0, 0, 0, 1, 2, 0, 3, 1, 1, 4, 4, -2};
                     std::memcpy(e->fitPoints, pts, sizeof pts);
                     return e;
                   }});
  cases.push_back({"LWPOLYLINE", [](MemoryPool& p, DwgRelease) {
                     auto* e = p.New<LwpolylineEntity>();
                     e->flags = 1 | 2 | 4 | 8 | 16 | 32 | 512;
                     e->constantWidth = 0.5;
                     e->elevation = 2;
                     e->thickness = 3;
                     Set3(e->extrusion, 0, 0.6, 0.8);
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
                     e->keptFlagBits = r == DwgRelease::kR2000 ? 3 : 0xF;
                     e->style = MakeHandle(0x61);
                     return e;
                   }});
  cases.push_back({"TOLERANCE", [](MemoryPool& p, DwgRelease r) {
                     auto* e = p.New<ToleranceEntity>();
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
                     poly.sourceCount = 1;
                     poly.sources = p.NewArray<HatchSourceReference>(1);
                     poly.sources[0] = {4, MakeHandle(0x99)};
                     HatchBoundaryPath& edges = e->paths[1];
                     edges.flags = 1;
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

TEST_F(DwgObjects, EveryEntityClassReadsBackInEveryForm) {
  for (const EntityCase& c : EntityCases()) {
    for (DwgRelease r : kReleases) {
      release_ = r;
      EntityObject* e = c.make(pool(), r);
      Begin(r);
      Common(*e);
      ExpectRoundTrip(*e, c.what);
      d_.objectMap = nullptr;
      d_.EnsureObjectMap();
    }
  }
}

}  // namespace
