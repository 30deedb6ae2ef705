// The layer type templates and View > Layers > Layer Type Detection.
#include <string>

#include "tabledialogs/layertype.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

class LayerTypeDialog : public dialogstest::DialogDocTest {};

// Passed as the default when a key is read. None of the templates expected here equals it, so
// getting it back means that nothing was stored.
constexpr const char* kUnset = "<unset>";

// Four edits stand for the screen, the first and the last among them. The loop over kTemplates
// then checks each stored key against its default.
TEST_F(LayerTypeDialog, ShowsItsDefaultsAndOkStoresAllSeventeenKeys) {
  Script(res::IDD_LAYERTYPE, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Layer Type Detection Template...");
    EXPECT_EQ(d.GetText(res::IDC_LAYERTYPE_EDIT[0]), "art01,.gtl,top.,.cmp,.top,layer1,soldcom,comp");
    EXPECT_EQ(d.GetText(res::IDC_LAYERTYPE_EDIT[1]), "art02,.gbl,bottom.,.sld,.bot,layer2,sold");
    EXPECT_EQ(d.GetText(res::IDC_LAYERTYPE_EDIT[8]), "sst01,.gto,silk,slk,sst,.ts");
    EXPECT_EQ(d.GetText(res::IDC_LAYERTYPE_EDIT[16]), "BDR,.gko,border,out");
    d.Click(ui::IDOK);
  });
  CLayerType dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  for (const CLayerType::Template& t : CLayerType::kTemplates)
    EXPECT_EQ(GetProfileString("LayerType", t.key, kUnset), t.fragments) << t.key;
  // OK must leave these two names without a key.
  EXPECT_EQ(GetProfileString("LayerType", "ROUT_MILL", kUnset), kUnset);
  EXPECT_EQ(GetProfileString("LayerType", "Insulator", kUnset), kUnset);
}

// Capitals, the outer blanks and the empty entry between two commas all survive the way from the
// edit to the profile: OK neither trims nor splits the text.
TEST_F(LayerTypeDialog, ShowsStoredTemplatesAndStoresWhatWasTypedExactly) {
  WriteProfileString("LayerType", "TOP_SILK", "SILKTOP,.Sst");
  Script(res::IDD_LAYERTYPE, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_LAYERTYPE_EDIT[8]), "SILKTOP,.Sst");
    EXPECT_TRUE(d.Type(res::IDC_LAYERTYPE_EDIT[16], " Edge,,OUTLINE "));
    d.Click(ui::IDOK);
  });
  CLayerType dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(GetProfileString("LayerType", "Border", kUnset), " Edge,,OUTLINE ");
  EXPECT_EQ(GetProfileString("LayerType", "TOP_SILK", kUnset), "SILKTOP,.Sst");
}

// Text is typed first, so an early write of the first template would show as a value other than
// kUnset.
TEST_F(LayerTypeDialog, CancelWritesNothing) {
  Script(res::IDD_LAYERTYPE, [](HeadlessDialog& d) {
    d.Type(res::IDC_LAYERTYPE_EDIT[0], "xyz");
    d.Click(ui::IDCANCEL);
  });
  CLayerType dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  for (const CLayerType::Template& t : CLayerType::kTemplates)
    EXPECT_EQ(GetProfileString("LayerType", t.key, kUnset), kUnset) << t.key;
}

TEST_F(LayerTypeDialog, DetectionRunsAfterOkOnlyAndTypesLayersByTheirNames) {
  // The names mix both kinds of path separator, and ".GKO" has to match the template ".gko", so
  // case does not count. The last name fits no template and must stay without a type.
  const char* names[] = {"C:\\pcb\\board.gtl", "C:\\pcb\\board.gbl", "/pcb/board.gto", "C:\\pcb\\board.drl",
                         "/pcb/BOARD.GKO", "/pcb/notes.txt"};
  for (int i = 0; i < 6; ++i) NameLayer(i + 1, names[i]);
  // By its name this layer would become "Top".
  NameLayer(7, "/pcb/other.gtl", "Temporary");  // typed layers keep their type

  // The cancelled run comes first, while layers 1 to 6 still have no type. After a successful run
  // it could no longer show that nothing was detected.
  Script(res::IDD_LAYERTYPE, [](HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  doc_->OnLayerTypeDetection();
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(doc_->m_astrLayerType[static_cast<size_t>(i)], "") << i;

  Script(res::IDD_LAYERTYPE, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnLayerTypeDetection();
  const char* types[] = {"Top", "Bottom", "Silk Top", "Drill Top", "Border", ""};
  // The two arrays count from 0 and the layers from 1, hence the offset.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(doc_->m_astrLayerType[static_cast<size_t>(i + 1)], types[i]) << names[i];
  EXPECT_EQ(doc_->m_astrLayerType[7], "Temporary");
}

// The default templates for Top and Bottom match neither name, so the types can only come from the
// typed text. ".ART1" finds ".art1" in spite of its case, and "cu2" matches without a leading dot.
TEST_F(LayerTypeDialog, ATemplateTypedInTheDialogDetectsTheLayer) {
  NameLayer(1, "/cam/job.art1");
  NameLayer(2, "/cam/job.cu2");
  Script(res::IDD_LAYERTYPE, [](HeadlessDialog& d) {
    d.Type(res::IDC_LAYERTYPE_EDIT[0], ".ART1");  // Top
    d.Type(res::IDC_LAYERTYPE_EDIT[1], "cu2");    // Bottom
    d.Click(ui::IDOK);
  });
  doc_->OnLayerTypeDetection();
  EXPECT_EQ(doc_->m_astrLayerType[1], "Top");
  EXPECT_EQ(doc_->m_astrLayerType[2], "Bottom");
}

}  // namespace
