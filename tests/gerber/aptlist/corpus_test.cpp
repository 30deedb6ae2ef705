// Public RS-274-D samples whose apertures are in a separate list: the
// Gerber import reads the list through a template for its layout and the
// file's objects all find their apertures.
#include <gtest/gtest.h>

#include <set>

#include "fixture.h"

namespace apttest {
namespace {

using namespace vorplex;

const std::string kEkf = std::string(VORPLEX_CORPUS_DIR) + "/gerbv/example/ekf/";

class CorpusLists : public AptDocTest {
 protected:
  void SetUp() override {
    AptDocTest::SetUp();
    if (!FileExists(kEkf + "l1.off")) GTEST_SKIP() << "corpus not present";
    // The layouts of the two lists (sizes in mils).
    WriteTemplate("gap",
                  "Extension=gap\nUnits=1\nMoveTo=GAPFile\nTotalShapes=2\n"
                  "SHAPE1=9\nEDIT1=D<D> \"ROUND\" <X>\nENDSHAPE1=ROUND\nSEARCH1=D%lf ROUND %lf\nSSVAL1=2\n"
                  "SHAPE2=11\nEDIT2=D<D> \"SQUARE\" <X>\nENDSHAPE2=SQUARE\nSEARCH2=D%lf SQUARE %lf\nSSVAL2=2\n");
    WriteTemplate("blenden",
                  "Extension=apt\nUnits=1\nMoveTo=Auxilliary  Shape\nMoveToAdditional=2\nTotalShapes=2\n"
                  "SHAPE1=9\nEDIT1=<D> <X> <S> \"round\"\nENDSHAPE1=round\nSEARCH1=%lf %lf %*s round\nSSVAL1=2\n"
                  "SHAPE2=11\nEDIT2=<D> <X> <S> \"square\"\nENDSHAPE2=square\nSEARCH2=%lf %lf %*s square\nSSVAL2=2\n");
  }

  // Imports the Gerber file with the list beside it, as the import
  // command does with automatic detection.
  void Import(const std::string& list) {
    doc_->m_astrLayerName[1] = kEkf + "l1.off";
    doc_->m_astrLayerName[2] = kEkf + list;
    doc_->m_bQuickLoad = 1;
    doc_->SetNumberFormat(3);
    doc_->RunGerberImport();
  }

  void ExpectEveryApertureDefined(const std::string& list) {
    long objects = 0;
    std::set<int> dcodes;
    for (POSITION pos = doc_->GetFirstBeamPosition(); pos;) {
      const COrvaneBeam* b = doc_->GetNextBeam(pos);
      ++objects;
      dcodes.insert(b->m_nDcode);
    }
    EXPECT_GT(objects, 1000) << list;
    EXPECT_GE(dcodes.size(), 5u) << list;
    for (int d : dcodes) {
      ASSERT_TRUE(d >= 10 && d <= 999) << d;
      const std::string& shape = doc_->m_astrApertureShape[static_cast<size_t>(d - 10)];
      EXPECT_TRUE(shape == "Round" || shape == "Square") << list << " D" << d << " " << shape;
    }
  }
};

TEST_F(CorpusLists, CamGapListGivesTheApertures) {
  Import("ekf.gap");
  EXPECT_EQ(doc_->m_strApertureListFormat, "gap");
  ExpectEveryApertureDefined("ekf.gap");
  // D10 ROUND 4.00 mils, D71 SQUARE 24.00 mils.
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Round");
  EXPECT_EQ(doc_->m_pApertureSize[0].x, 40);
  EXPECT_EQ(doc_->m_astrApertureShape[61], "Square");
  EXPECT_EQ(doc_->m_pApertureSize[61].x, 240);
}

TEST_F(CorpusLists, ApertureTableListGivesTheApertures) {
  Import("ekf_08.apt");
  EXPECT_EQ(doc_->m_strApertureListFormat, "blenden");
  ExpectEveryApertureDefined("ekf_08.apt");
}

TEST_F(CorpusLists, BuiltInTemplatesDoNotReadForeignLists) {
  for (const std::string& list : {kEkf + "ekf.gap", kEkf + "ekf_08.apt", kEkf + "../protel-pnp/SE_SG_IF_V2.apr"}) {
    for (const char* tmpl : {"Vorplex!", "Vorplex!  Metric"}) {
      doc_ = NewDoc();
      doc_->m_strApertureListFile = list;
      EXPECT_GE(doc_->ReadApertureFile(tmpl, 1), 10) << list << " " << tmpl;
    }
  }
}

}  // namespace
}  // namespace apttest
