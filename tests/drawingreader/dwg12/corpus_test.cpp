// Real R12 drawings: read whole, and compared with the DXF files written
// from them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

using namespace tolvex;

namespace {

// Opens sample drawings from a directory fixed at build time and checks them in two ways: that a
// DWG opens with entities and layers in it, and that it holds the same blocks, layers and geometry
// as the DXF with the same stem. Open gives each file its own session, Chain flattens an entity
// list into a vector, and ExpectSameChain compares two such vectors position by position through
// LayerName and Coordinates. A file that cannot be opened makes its test report a skip rather than
// a failure.
const std::string kDir = std::string(VORPLEX_CORPUS_DIR) + "/dwg/r11/";

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

struct Opened {
  std::unique_ptr<DrawingSession> session;
  int result = 0;
};

Opened Open(const std::string& path) {
  Opened o;
  o.session = std::make_unique<DrawingSession>(path.c_str());
  // The session is current only while its file is read. It is cleared again before returning, so
  // the current drawing does not point at a session that the caller later destroys.
  SetCurrentDrawing(o.session.get());
  o.result = o.session->OpenDrawingFile();
  SetCurrentDrawing(nullptr);
  return o;
}

std::vector<EntityObject*> Chain(const BlockRecordObject& b) {
  std::vector<EntityObject*> out;
  // The count bounds the walk as well as the null link, so a chain linked into a cycle still ends,
  // and a chain shorter than its count gives a shorter vector.
  int n = b.entityCount;
  for (EntityObject* e = b.firstEntity; e && n-- > 0; e = e->next) out.push_back(e);
  return out;
}

const char* LayerName(const DrawingSession& s, const EntityObject* e) {
  // A handle has meaning only within its own session, so the two files are compared by layer name.
  // A missing row or name becomes an empty string, which keeps null out of the string comparison.
  const TableRecordObject* row = s.layers.FindByHandle(e->layer);
  return row && row->name ? row->name : "";
}

// The coordinates of an entity, in a fixed order per kind.
std::vector<double> Coordinates(EntityObject* e) {
  // A kind without a branch below leaves this empty, so for such entities the comparison covers
  // only the type code and the layer name.
  std::vector<double> v;
  auto add = [&](const double* p, int n) { v.insert(v.end(), p, p + n); };
  if (auto* l = dynamic_cast<LineEntity*>(e)) {
    add(l->start, 3);
    add(l->end, 3);
  } else if (auto* p = dynamic_cast<PointEntity*>(e)) {
    add(p->point, 3);
  } else if (auto* c = dynamic_cast<CircleEntity*>(e)) {
    add(c->centre, 3);
    v.push_back(c->radius);
  } else if (auto* a = dynamic_cast<ArcEntity*>(e)) {
    add(a->centre, 3);
    v.push_back(a->radius);
    v.push_back(a->startAngle);
    v.push_back(a->endAngle);
  } else if (auto* k = dynamic_cast<CornersEntity*>(e)) {
    for (auto& corner : k->corners) add(corner, 3);
  } else if (auto* t = dynamic_cast<TextLikeEntity*>(e)) {
    add(t->insertion, 3);
    v.push_back(t->height);
  } else if (auto* in = dynamic_cast<InsertEntity*>(e)) {
    add(in->insertion, 3);
    add(in->scale, 3);
    v.push_back(in->rotation);
  } else if (auto* pl = dynamic_cast<PolylineEntity*>(e)) {
    DxfEntityRecord r{};
    for (int32_t rc = pl->GetFirstVertex(&r); rc == 0; rc = pl->GetNextVertex(&r)) add(r.vertex.point, 3);
  }
  return v;
}

// Order matters: entity i of one list is held against entity i of the other. A size mismatch
// leaves this helper at once, before y is indexed past its end, but the calling test goes on to
// its next list. The tolerance grows with the value: 2e-6 at 0 and about 2e-4 at 100.
void ExpectSameChain(const DrawingSession& dwg, const BlockRecordObject& a, const DrawingSession& dxf,
                     const BlockRecordObject& b, const std::string& where) {
  auto x = Chain(a), y = Chain(b);
  ASSERT_EQ(x.size(), y.size()) << where;
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i]->TypeCode(), y[i]->TypeCode()) << where << " #" << i;
    EXPECT_STREQ(LayerName(dwg, x[i]), LayerName(dxf, y[i])) << where << " #" << i;
    const auto cx = Coordinates(x[i]), cy = Coordinates(y[i]);
    ASSERT_EQ(cx.size(), cy.size()) << where << " #" << i;
    // The twins print six decimals.
    for (size_t k = 0; k < cx.size(); ++k)
      EXPECT_NEAR(cx[k], cy[k], 2e-6 * (1 + std::fabs(cy[k]))) << where << " #" << i << " value " << k;
  }
}

TEST(R12Corpus, EveryDrawingReads) {
  for (const char* name : {"ACEB10.dwg", "entities-2d.dwg", "entities-3d.dwg"}) {
    // The skip leaves the whole test, so one absent file also passes over the names after it.
    if (!Exists(kDir + name)) GTEST_SKIP() << "corpus not present";
    Opened o = Open(kDir + name);
    ASSERT_EQ(o.result, 0) << name << ": " << (o.session->failureText ? o.session->failureText : "");
    // ACEB10 is drawn in paper space only.
    EXPECT_GT(o.session->blockList.modelSpace.entityCount + o.session->blockList.paperSpace.entityCount, 0)
        << name;
    EXPECT_GT(o.session->layers.count(), 0) << name;
    EXPECT_GE(o.session->nextHandle, 46u);
  }
}

TEST(R12Corpus, EntitiesAgreeWithTheDxfTwins) {
  for (const char* stem : {"entities-2d", "entities-3d"}) {
    const std::string dwgPath = kDir + stem + ".dwg", dxfPath = kDir + stem + ".dxf";
    if (!Exists(dwgPath) || !Exists(dxfPath)) GTEST_SKIP() << "corpus not present";
    Opened dwg = Open(dwgPath), dxf = Open(dxfPath);
    ASSERT_EQ(dwg.result, 0);
    ASSERT_EQ(dxf.result, 0);
    const DrawingSession& a = *dwg.session;
    const DrawingSession& b = *dxf.session;
    ExpectSameChain(a, a.blockList.modelSpace, b, b.blockList.modelSpace, std::string(stem) + " model");
    ExpectSameChain(a, a.blockList.paperSpace, b, b.blockList.paperSpace, std::string(stem) + " paper");
    // Blocks are paired by index, so equal counts must be established before the loop reads both
    // vectors.
    ASSERT_EQ(a.blockList.blocks.size(), b.blockList.blocks.size()) << stem;
    for (size_t i = 0; i < a.blockList.blocks.size(); ++i)
      ExpectSameChain(a, *a.blockList.blocks[i], b, *b.blockList.blocks[i],
                      std::string(stem) + " block " + a.blockList.blocks[i]->name);
    ASSERT_EQ(a.layers.count(), b.layers.count());
    for (int i = 0; i < a.layers.count(); ++i) {
      EXPECT_STREQ(a.layers.row(i)->name, b.layers.row(i)->name);
      EXPECT_EQ(static_cast<LayerRow*>(a.layers.row(i))->colour, static_cast<LayerRow*>(b.layers.row(i))->colour);
    }
  }
}

}  // namespace
