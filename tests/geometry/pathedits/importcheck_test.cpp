// The check after an import: scale-down proposals and factors, re-centring
// into the drawing square, deleted imports and the finishing steps.
#include <fstream>
#include <string>

#include "pathedits_fixture.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex {
namespace {

class FrameCount : public DocumentFrame {
 public:
  void ResetWorkspace() override {}
  void ShowLayersTab() override { ++layersTab; }
  void RefreshLayerTree() override {}
  int layersTab = 0;
};

class ImportCheckTest : public PathEditTest {
 protected:
  void SetUp() override {
    PathEditTest::SetUp();
    SetDocumentFrame(&frame_);
  }
  void TearDown() override {
    SetDocumentFrame(nullptr);
    PathEditTest::TearDown();
  }
  // The prompt of the scale-down question: records what it showed and
  // answers with `value` (OK) or Cancel (value null).
  void AnswerScale(const char* value) {
    host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [this, value](ui::HeadlessDialog& d) {
                                     prompt_ = d.GetText(res::IDC_EDITBOX_PROMPT);
                                     proposal_ = d.GetText(res::IDC_EDITBOX_VALUE);
                                     if (!value) {
                                       d.Click(ui::IDCANCEL);
                                       return;
                                     }
                                     d.Type(res::IDC_EDITBOX_VALUE, value);
                                     d.Click(ui::IDOK);
                                   }});
  }
  // An import of two D10 flashes at (x0, 0) and (x1, 0) mils.
  void ImportFlashes(int x0, int x1, int y = 0) {
    doc->ResetImportState();
    Flash(10, x0 * 1000, y * 1000);
    Flash(10, x1 * 1000, y * 1000);
  }
  // An import of one D10 track from (0, 0) to (inches, 0).
  void ImportTrack(int inches) {
    doc->ResetImportState();
    RawPath(10, {{0, 0, 0, 0}, {inches * 1000000.0, 0, 0, 0}});
  }
  FrameCount frame_;
  std::string prompt_, proposal_;
};

TEST_F(ImportCheckTest, LargeImportsProposeAFactor) {
  struct Case {
    int inches;
    const char* factor;
  } cases[] = {{70, "0.5"}, {400, "0.1"}, {700, "0.01"}, {4000, "0.05"}, {7000, "0.001"}};
  for (const Case& c : cases) {
    ImportTrack(c.inches);
    AnswerScale(nullptr);
    doc->CheckImportExtents();
    EXPECT_EQ(proposal_, c.factor) << c.inches;
    // Cancel deletes the import.
    EXPECT_EQ(ObjectCount(), 0) << c.inches;
  }
  // The prompt with both sizes (the track's ends add 5 mils each).
  EXPECT_EQ(prompt_,
            "Imported file(s) are too large!\n\nWidth:7000.0 in. (177800.3 mm.)\nHeight:0.0 in. (0.3 mm.)\n"
            "Do you wish to Scale down?");
  EXPECT_EQ(frame_.layersTab, 0);
}

TEST_F(ImportCheckTest, FactorOutsideZeroToOneRejects) {
  for (const char* f : {"0", "-0.5", "1.5", "abc", ""}) {
    ImportFlashes(0, 70000);
    AnswerScale(f);
    doc->CheckImportExtents();
    EXPECT_EQ(ObjectCount(), 0) << f;
  }
}

TEST_F(ImportCheckTest, ScaleDownCentresTheImportAndScalesApertures) {
  // An empty document: the origin moves with the import.
  const double ox0 = doc->m_dOriginX;
  ImportFlashes(0, 70000);
  AnswerScale("0.5");
  doc->CheckImportExtents();
  ASSERT_EQ(ObjectCount(), 2);
  COrvaneBeam* a = doc->m_listBeams.GetHead();
  COrvaneBeam* b = doc->m_listBeams.GetTail();
  // R runs from -5 to 70,005 mils: about its corner and centred on 0.
  EXPECT_NEAR(a->m_dX, -17500000.0, 3000.0);
  EXPECT_NEAR(b->m_dX, 17500000.0, 3000.0);
  EXPECT_NEAR(a->m_dX + b->m_dX, 0.0, 1.0);
  const int slot = a->m_nDcode - 10;
  EXPECT_EQ(doc->m_astrApertureShape[slot], "Round");
  EXPECT_EQ(static_cast<int>(doc->m_pApertureSize[slot].x), 50);
  EXPECT_EQ(b->m_nDcode, a->m_nDcode);
  EXPECT_NEAR(doc->m_dOriginX - ox0, 70010 * 0.5 * 0.5 - 5, 0.01);
  EXPECT_EQ(frame_.layersTab, 1);
  EXPECT_EQ(host_.waitCursorDepth, 0);

  // A second import into the now filled document keeps the origin.
  const double ox = doc->m_dOriginX;
  ImportFlashes(0, 70000);
  AnswerScale("1");
  doc->CheckImportExtents();
  EXPECT_EQ(ObjectCount(), 4);
  EXPECT_EQ(doc->m_dOriginX, ox);
  // A factor of 1 keeps the sizes: the aperture is remapped to itself.
  EXPECT_EQ(doc->m_listBeams.GetTail()->m_nDcode, 10);
  EXPECT_NEAR(doc->m_listBeams.GetTail()->m_dX, 35000000.0, 1000.0);
}

TEST_F(ImportCheckTest, CenterLoadMovesTheOriginOnlyInAnEmptyDocument) {
  doc->m_bCenterLoad = 1;
  const double ox = doc->m_dOriginX, oy = doc->m_dOriginY;
  ImportFlashes(1000, 3000, 500);
  doc->CheckImportExtents();
  ASSERT_EQ(ObjectCount(), 2);
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_NEAR(doc->m_listBeams.GetHead()->m_dX, -1000000.0, 1.0);
  EXPECT_NEAR(doc->m_listBeams.GetHead()->m_dY, 0.0, 1.0);
  EXPECT_EQ(doc->m_dOriginX, ox + 2000.0);
  EXPECT_EQ(doc->m_dOriginY, oy + 500.0);

  // The document holds objects now: an import in range stays where it is.
  ImportFlashes(1000, 3000, 500);
  doc->CheckImportExtents();
  EXPECT_EQ(ObjectCount(), 4);
  EXPECT_NEAR(doc->m_listBeams.GetTail()->m_dX, 3000000.0, 1.0);
  // One outside the square is centred without a question; the origin stays.
  ImportFlashes(40000, 42000);
  doc->CheckImportExtents();
  EXPECT_EQ(ObjectCount(), 6);
  EXPECT_NEAR(doc->m_listBeams.GetTail()->m_dX, 1000000.0, 1.0);
  EXPECT_EQ(doc->m_dOriginX, ox + 2000.0);
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ImportCheckTest, OutOfRangeAsksForANewOrigin) {
  const double ox = doc->m_dOriginX;
  ImportFlashes(40000, 42000);
  host_.messageAnswers.push_back(ui::IDNO);
  doc->CheckImportExtents();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Imported file(s), Origin is out of range!\n\nDo you wish to Adjust their origin?");
  EXPECT_EQ(host_.shown.back().type & 0xF, static_cast<unsigned>(ui::MB_YESNO));
  EXPECT_EQ(ObjectCount(), 0);

  ImportFlashes(40000, 42000);
  host_.messageAnswers.push_back(ui::IDYES);
  doc->CheckImportExtents();
  ASSERT_EQ(ObjectCount(), 2);
  EXPECT_NEAR(doc->m_listBeams.GetHead()->m_dX, -1000000.0, 1.0);
  EXPECT_EQ(doc->m_dOriginX, ox + 41000.0);
}

TEST_F(ImportCheckTest, TinyImportIsDeletedWithoutAQuestion) {
  COrvaneBeam* kept = Flash(10, 0, 0);
  doc->ResetImportState();
  // An object of no extent (a point path on a polygon aperture of no size).
  COrvaneBeam* tiny = doc->NewBeam();
  tiny->m_nLayer = 1, tiny->m_nDcode = 10, tiny->m_nKind = kBeamPolygon;
  tiny->m_rect = CRect(5, 5, 5, 5);
  doc->CheckImportExtents();
  EXPECT_EQ(ObjectCount(), 1);
  EXPECT_EQ(doc->m_listBeams.GetHead(), kept);
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_TRUE(host_.dialogs.empty());
}

TEST_F(ImportCheckTest, AcceptedImportGetsItsPendingShapes) {
  doc->ResetImportState();
  // Placeholders: a flash of 2 x 2 mils and a track of width 1 on D11,
  // which the import defines only afterwards.
  COrvaneBeam* f = Flash(11, 1000000, 1000000);
  COrvaneBeam* t = Path(11, {{0, 0}, {1000000, 0}});
  ASSERT_EQ(f->m_rect.Width(), 2);
  ASSERT_EQ(t->m_nWidth, 1);
  doc->SetAperture(1, "Rect", 300, 100, "");
  doc->CheckImportExtents();
  ASSERT_EQ(ObjectCount(), 2);
  EXPECT_EQ(f->m_nKind, kBeamRectFlash);
  EXPECT_EQ(f->m_rect.Width(), 30);
  EXPECT_EQ(f->m_rect.Height(), 10);
  EXPECT_EQ(t->m_nKind, kBeamRectPath);
  EXPECT_EQ(t->m_nWidth, 30);
  EXPECT_EQ(frame_.layersTab, 1);
  EXPECT_EQ(doc->m_aLayerExtents[1].right, UnionRect(f->m_rect, t->m_rect).right);
}

TEST_F(ImportCheckTest, GerberImportRunsTheCheck) {
  // A track 70 inches long: the import offers to scale it down.
  const std::string path = dir_ + "/huge.gbr";
  std::ofstream(path, std::ios::binary) << "%FSLAX24Y24*%%MOIN*%%ADD10C,0.0100*%\n"
                                           "D10*X0Y0D02*X700000Y0D01*M02*\n";
  doc->m_astrLayerName[1] = path;
  doc->m_bQuickLoad = 1;
  AnswerScale("0.5");
  doc->RunGerberImport();
  EXPECT_EQ(proposal_, "0.5");
  ASSERT_EQ(ObjectCount(), 1);
  COrvaneBeam* t = doc->m_listBeams.GetHead();
  ASSERT_EQ(t->m_nVertices, 2);
  EXPECT_NEAR(t->m_pVertices[1].m_dX - t->m_pVertices[0].m_dX, 35000000.0, 10.0);
  EXPECT_NEAR(t->m_pVertices[1].m_dX + t->m_pVertices[0].m_dX, 0.0, 10.0);
}

}  // namespace
}  // namespace vorplex
