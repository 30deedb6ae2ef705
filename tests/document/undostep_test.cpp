// A worker's undo step cancelled: the document is as it was when the step
// opened, and the step before it still undoes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/toolhost.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/recordingtoolhost.h"

namespace vorplex {
namespace {

std::vector<COrvaneBeam*> Items(const BeamList& list) {
  std::vector<COrvaneBeam*> out;
  for (COrvaneBeam* p : list) out.push_back(p);
  return out;
}

// What a cancel must give back, read field by field.
struct DocState {
  explicit DocState(const COrvaneDoc& d)
      : objects(Items(d.m_listBeams)),
        layerName(d.m_astrLayerName),
        layerFile(d.m_astrLayerFile),
        layerType(d.m_astrLayerType),
        layerHidden(d.m_anLayerHidden.begin(), d.m_anLayerHidden.end()),
        apertureShape(d.m_astrApertureShape),
        apertureDefinition(d.m_astrApertureDefinition),
        customLibrary(d.m_astrCustomLibrary),
        macroText(d.m_strMacroText),
        currentLayer(d.m_nCurrentLayer),
        currentAperture(d.m_nCurrentAperture) {
    for (size_t i = 0; i < d.m_astrApertureShape.size(); ++i) {
      sizeX.push_back(d.m_pApertureSize[i].x);
      sizeY.push_back(d.m_pApertureSize[i].y);
    }
  }
  std::vector<COrvaneBeam*> objects;
  std::vector<std::string> layerName, layerFile, layerType;
  std::vector<int> layerHidden;
  std::vector<std::string> apertureShape, apertureDefinition, customLibrary;
  std::string macroText;
  std::vector<double> sizeX, sizeY;
  int currentLayer, currentAperture;
};

void ExpectSame(const DocState& a, const DocState& b) {
  EXPECT_EQ(a.objects, b.objects) << "the object list, in its order";
  EXPECT_EQ(a.layerName, b.layerName);
  EXPECT_EQ(a.layerFile, b.layerFile);
  EXPECT_EQ(a.layerType, b.layerType);
  EXPECT_EQ(a.layerHidden, b.layerHidden);
  EXPECT_EQ(a.apertureShape, b.apertureShape);
  EXPECT_EQ(a.apertureDefinition, b.apertureDefinition);
  EXPECT_EQ(a.customLibrary, b.customLibrary);
  EXPECT_EQ(a.macroText, b.macroText);
  EXPECT_EQ(a.sizeX, b.sizeX);
  EXPECT_EQ(a.sizeY, b.sizeY);
  EXPECT_EQ(a.currentLayer, b.currentLayer);
  EXPECT_EQ(a.currentAperture, b.currentAperture);
}

class UndoStepTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    host_ = std::make_unique<testsupport::RecordingToolHost>(*doc_);
    doc_->m_astrLayerName[1] = "TOP";
    doc_->m_astrLayerFile[1] = "top.gbr";
    doc_->m_astrLayerName[3] = "BOTTOM";
    doc_->m_astrLayerFile[3] = "bottom.gbr";
    doc_->m_nCurrentLayer = 1;
    doc_->SetAperture(0, "Round", 100, 100, "");
    doc_->m_nCurrentAperture = 0;
    for (int i = 0; i < 4; ++i) objects_.push_back(doc_->AddFlashObject(i * 100000, 0, 10, i < 2 ? 1 : 3));
  }
  void TearDown() override {
    host_.reset();
    doc_.reset();
    DocTest::TearDown();
  }

  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<testsupport::RecordingToolHost> host_;
  std::vector<COrvaneBeam*> objects_;
};

// A step that retired an object, copied two, took a new layer as a target
// layer is taken (the first free one, named "Layer%d", shown, current) and
// a Custom aperture from the macro text leaves, cancelled, everything as it
// was; Undo then takes back the step before it.
TEST_F(UndoStepTest, CancelGivesTheDocumentBackAndTheStepBeforeStillUndoes) {
  ToolRecord& record = host_->record;
  COrvaneBeam* earlierCopy = nullptr;
  {
    UndoStep earlier(record, *host_);
    earlier.Retire(objects_[1]);
    earlierCopy = earlier.Copy(objects_[0], 0.0, 50000.0);
  }
  ASSERT_EQ(Items(doc_->m_listDeleted), std::vector<COrvaneBeam*>{objects_[1]});
  const DocState before(*doc_);
  const std::vector<COrvaneBeam*> addedBefore = Items(doc_->m_listAdded);
  const std::vector<COrvaneBeam*> deletedBefore = Items(doc_->m_listDeleted);
  ASSERT_EQ(before.objects, (std::vector<COrvaneBeam*>{objects_[0], objects_[2], objects_[3], earlierCopy}));

  {
    UndoStep step(record, *host_);
    step.Retire(objects_[0]);
    step.Retire(objects_[2]);
    step.Copy(objects_[3], 1000.0, 0.0);
    // The new target layer.
    const int layer = doc_->FindFreeLayer(1);
    ASSERT_EQ(layer, 2);
    char name[32];
    std::snprintf(name, sizeof name, "Layer%d", layer);
    doc_->m_astrLayerName[static_cast<size_t>(layer)] = name;
    doc_->m_astrLayerFile[static_cast<size_t>(layer)] = name;
    doc_->m_anLayerHidden[static_cast<size_t>(layer)] = 0;
    doc_->m_nCurrentLayer = layer;
    // The Custom aperture its objects flash.
    doc_->m_strMacroText = "PAD*1,1,0.0500,0.0000,0.0000*";
    doc_->SetAperture(5, "Custom", 0, 0, doc_->m_strMacroText);
    ASSERT_EQ(doc_->m_astrCustomLibrary.size(), 1u);
    doc_->m_nCurrentAperture = 5;
    step.Added(doc_->AddFlashObject(0, 0, 15, layer));
    ASSERT_NE(DocState(*doc_).objects, before.objects);
    step.Cancel();
  }

  ExpectSame(DocState(*doc_), before);
  EXPECT_EQ(Items(doc_->m_listDeleted), deletedBefore);
  EXPECT_EQ(Items(doc_->m_listAdded), addedBefore);
  EXPECT_TRUE(host_->createdList.IsEmpty());
  EXPECT_EQ(doc_->m_nUndoState, 1);

  host_->EditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{objects_[0], objects_[2], objects_[3], objects_[1]}));
  EXPECT_EQ(Items(doc_->m_listDeleted), std::vector<COrvaneBeam*>{earlierCopy});
}

// A step that commits frees what the step before it had retired, through
// the host (which drops it from the runner's own lists first).
TEST_F(UndoStepTest, CommitDiscardsThePreviousStepsRetiredObjects) {
  ToolRecord& record = host_->record;
  {
    UndoStep earlier(record, *host_);
    earlier.Retire(objects_[1]);
  }
  {
    UndoStep step(record, *host_);
    step.Retire(objects_[2]);
    EXPECT_EQ(Items(doc_->m_listDeleted), std::vector<COrvaneBeam*>{objects_[2]});
  }
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{objects_[0], objects_[3]}));
  EXPECT_EQ(Items(doc_->m_listDeleted), std::vector<COrvaneBeam*>{objects_[2]});
  EXPECT_EQ(host_->Count("OpenStep"), 2);
}

}  // namespace
}  // namespace vorplex
