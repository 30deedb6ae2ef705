// The HPGL import: plots the tests write, read through Lunsplot.so (and its
// variants without an entry point) into a document; the dialog on the
// headless host; the command with its file dialog, progress and
// undefined-aperture check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cadexchange/hpglimport.h"
#include "cadexchange/textgroup.h"
#include "document/orvanedoc.h"
#include "document/tablecommands.h"
#include "platform/constants.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "resources/hpglres.h"
#include "resources/resource.h"
#include "shxfont.h"
#include "tests/document/doc_fixture.h"
#include "tests/plugins/lunsfont/text_objects.h"

namespace hpglimporttest {
namespace {

using namespace vorplex;

// A plotter unit of HPGL is 0.025 mm, or 1/1016 inch, which is 984.252 micro-inch. With the
// rounded factor 1016 units come to 999,998 micro-inch, two short of an inch.
constexpr double kUnit = 984.25;  // micro-inch per plotter unit
constexpr const char* kInvalidSize = "Invalid Pen Size\n\nPlease Re-Select a Pen Size from ( 0.001 - 1.000in.)";

// Binary mode keeps the compiled font and the label terminator byte as they are. The stream is a
// temporary, so the file is closed and complete when the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Records Tables > Apertures.
class TableDialogs : public TableCommandDialogs {
 public:
  void ApertureTable(COrvaneDoc&) override { ++apertureTables; }
  void LayerTable(COrvaneDoc&) override {}
  void LayerTypeDetection(COrvaneDoc&) override {}
  void ViewLayerOrder(COrvaneDoc&) override {}
  int apertureTables = 0;
};

using textobjects::Objects;

// Gives each test a document with its origin at 0, a small stroke font and recorded table dialogs.
// Tests put the pen mode and width into the profile with Settings, write a plot with Plot and
// import it, either straight through ImportHpglThroughDriver or with both dialogs through
// OnImportHpgl.
class HpglImport : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // Has to follow the base SetUp, which prepares what Fresh and dir_ depend on.
    doc_ = Fresh();
    // A test font as romans.shx: 'A' a vertical stroke, 'B' a horizontal one.
    ASSERT_EQ(mkdir((dir_ + "/SHXFONT").c_str(), 0755), 0);
    std::string font, error;
    ASSERT_TRUE(lunsfont::CompileShapeSource("*0,4,Test\n10,2,0,0\n*32,space=>5\n*65,a=0,0 0,10>10\n*66,b=0,0 10,0>10\n",
                                             &font, &error))
        << error;
    WriteFile(dir_ + "/SHXFONT/romans.shx", font);
    // Registers a pointer to a member of this fixture, so TearDown must take it back before the
    // fixture is destroyed.
    SetTableCommandDialogs(&tables_);
  }
  // The library name and the table dialogs are set outside the fixture and would stay in force for
  // later tests. The document goes before the base class clears up.
  void TearDown() override {
    SetHpglLibraryName("");
    SetTableCommandDialogs(nullptr);
    doc_.reset();
    DocTest::TearDown();
  }
  std::string Plot(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    WriteFile(path, bytes);
    return path;
  }
  // ImportHpglThroughDriver takes no options, so the profile is the way to hand it the pen mode
  // and width. The size is text in inches, as the dialog stores it.
  void Settings(int pen, const std::string& size) {
    WriteProfileInt("HPGLLOAD", "PEN", pen);
    WriteProfileString("HPGLLOAD", "SIZE", size);
  }
  // The choice lasts until another name is set; an empty name goes back to Lunsplot.so itself.
  // LUNSPLOT_VARIANT_DIR is a macro the build must supply.
  void Variant(const char* name) { SetHpglLibraryName(std::string(LUNSPLOT_VARIANT_DIR) + "/" + name); }

  // A new document whose origin is at 0, so that objects hold plot
  // coordinates.
  std::unique_ptr<COrvaneDoc> Fresh() {
    auto doc = NewDoc();
    doc->m_dOriginX = doc->m_dOriginY = 0.0;
    return doc;
  }

  std::unique_ptr<COrvaneDoc> doc_;
  TableDialogs tables_;
};

TEST_F(HpglImport, TwoFilesInModeTwoLandOnTheFirstTwoFreeLayersNamedWithTheirPaths) {
  Settings(kHpglPenNone, "0.010");
  // The second plot uses pens 2 and 3, and both of its lines are expected on layer 2: in this mode
  // the file decides the layer and the pen does not.
  const std::string a = Plot("a.plt", "IN;SP1;PU0,0;PD1000,0;"), b = Plot("b.hpg", "IN;SP2;PU0,0;PD0,1000;SP3;PD5,5;");
  host_.fileAnswers.push_back({true, {a, b}});
  // Both answers are queued before the command runs, since it asks for the files and then shows
  // the import dialog without returning in between.
  host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  OnImportHpgl(*doc_);
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].title, "Select Hpgl/Hpgl2 File(s) - use Shift or Ctrl for multiple files");
  EXPECT_EQ(host_.fileRequests[0].filter, "HPGL File (*.hpg;*.hp;*.plt)|*.hpg;*.hp;*.plt| All Files (*.*) |*.*||");
  EXPECT_TRUE(host_.fileRequests[0].multiSelect);
  // Files take layers from 1 up; slot 0 of the names is not used for them.
  EXPECT_EQ(doc_->m_astrLayerName[1], a);
  EXPECT_EQ(doc_->m_astrLayerFile[1], a);
  EXPECT_EQ(doc_->m_astrLayerName[2], b);
  // The current layer ends up as the one of the last file.
  EXPECT_EQ(doc_->m_nCurrentLayer, 2);
  std::vector<int> layers;
  for (COrvaneBeam* o : Objects(*doc_)) layers.push_back(o->m_nLayer);
  EXPECT_EQ(layers, (std::vector<int>{1, 2, 2}));
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->m_bZoomAllPending, 1);
}

TEST_F(HpglImport, PensByLayerInFirstUseOrderOrByApertureOnOneLayer) {
  // The pens come in the order 2, 1, 3, 2. By first use pen 2 gets layer 1, pen 1 layer 2 and pen
  // 3 layer 3, and the last line returns to layer 1. Numbering by pen would give 2, 1, 3, 2
  // instead.
  const std::string plot = Plot("pens.hp", "IN;SP2;PU0,0;PD100,0;SP1;PD200,0;SP3;PD300,0;SP2;PD400,0;");
  Settings(kHpglPenLayers, "0.010");
  ASSERT_EQ(ImportHpglThroughDriver(*doc_, plot), 1);
  std::vector<int> layers;
  for (COrvaneBeam* o : Objects(*doc_)) layers.push_back(o->m_nLayer);
  EXPECT_EQ(layers, (std::vector<int>{1, 2, 3, 1}));
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(doc_->m_astrLayerName[static_cast<size_t>(l)], plot);
  EXPECT_TRUE(doc_->m_astrLayerName[4].empty());

  // A new document, because the first import has taken layers 1 to 3 of the other one.
  auto second = Fresh();
  Settings(kHpglPenApertures, "0.020");
  ASSERT_EQ(ImportHpglThroughDriver(*second, plot), 1);
  std::vector<int> dcodes;
  std::set<int> layerSet;
  for (COrvaneBeam* o : Objects(*second)) {
    dcodes.push_back(o->m_nDcode);
    layerSet.insert(o->m_nLayer);
  }
  EXPECT_EQ(layerSet, (std::set<int>{1}));
  ASSERT_EQ(dcodes.size(), 4u);
  EXPECT_EQ(dcodes[0], dcodes[3]);
  // Three pens give three D-codes although all have the same shape and size, so equal apertures
  // are not merged and the pens stay distinct.
  EXPECT_EQ(std::set<int>(dcodes.begin(), dcodes.end()).size(), 3u);
  for (int d : dcodes) {
    // D-codes start at 10 while aperture slots start at 0, so D10 is slot 0.
    const size_t slot = static_cast<size_t>(d - 10);
    EXPECT_EQ(second->m_astrApertureShape[slot], "Round");
    EXPECT_EQ(second->m_pApertureSize[slot].x, 200);  // 0.020 inch in 0.0001 inch
    EXPECT_EQ(second->m_pApertureSize[slot].y, 200);
  }
}

TEST_F(HpglImport, PenWidthCheckedOnOk) {
  struct Row {
    const char* size;
    // The lower limit itself is refused: 0.001 fails and 0.0011 passes. Text that is no number
    // fails as well.
    bool accepted;
  } rows[] = {{"0.0005", false}, {"0.001", false}, {"abc", false}, {"0.0011", true}, {"5.0", true}};
  for (const Row& r : rows) {
    // Written afresh for each row, as an accepted row changes both keys and would hide what the
    // next one does.
    Settings(kHpglPenNone, "0.010");
    host_.shown.clear();
    host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [&](ui::HeadlessDialog& d) {
                                     // The pen mode is changed too, so a refused width can be
                                     // shown to leave both keys alone, not just SIZE.
                                     d.Click(res::IDC_HPGL_LAYERS);
                                     d.Type(res::IDC_HPGL_WIDTH, r.size);
                                     d.Click(ui::IDOK);  // refused: the dialog stays open and Cancel follows
                                   }});
    CHpglImport dlg;
    const int result = dlg.DoModal();
    EXPECT_EQ(result == ui::IDOK, r.accepted) << r.size;
    const std::vector<std::string> messages = host_.Messages();
    if (r.accepted) {
      EXPECT_TRUE(messages.empty()) << r.size;
      // The text is stored as typed, so "5.0" is not reformatted.
      EXPECT_EQ(GetProfileString("HPGLLOAD", "SIZE", ""), r.size);
      EXPECT_EQ(GetProfileInt("HPGLLOAD", "PEN", -1), kHpglPenLayers);
      EXPECT_DOUBLE_EQ(dlg.m_dSize, std::strtod(r.size, nullptr));
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{kInvalidSize}) << r.size;
      EXPECT_EQ(GetProfileString("HPGLLOAD", "SIZE", ""), "0.010");
      EXPECT_EQ(GetProfileInt("HPGLLOAD", "PEN", -1), kHpglPenNone);
    }
  }
}

TEST_F(HpglImport, DialogStartsFromTheProfile) {
  Settings(kHpglPenApertures, "0.033");
  std::string width;
  // Starts at a value the check box does not give, so a script that never ran cannot pass.
  int checked = -1;
  host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [&](ui::HeadlessDialog& d) {
                                   width = d.GetText(res::IDC_HPGL_WIDTH);
                                   checked = d.GetCheck(res::IDC_HPGL_APERTURES);
                                   d.Click(ui::IDCANCEL);
                                 }});
  CHpglImport dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(width, "0.033");
  EXPECT_EQ(checked, 1);
  ASSERT_FALSE(host_.dialogs.empty());
  EXPECT_EQ(host_.dialogs.back().caption, "Import HPGL/HPGL2...");
}

// The vertices of an object in plotter units, with their bulges.
struct Vertex {
  double x, y, bulge;
};
// Divides the stored micro-inch coordinates by kUnit, so tests can compare with the numbers in the
// plot. The bulge is a ratio and is not scaled.
std::vector<Vertex> Vertices(const COrvaneBeam* b) {
  std::vector<Vertex> v;
  for (int i = 0; i < b->m_nVertices; ++i)
    v.push_back({b->m_pVertices[i].m_dX / kUnit, b->m_pVertices[i].m_dY / kUnit, b->m_pVertices[i].m_dBulge});
  return v;
}

TEST_F(HpglImport, CircleIsOneClosedPathOfTwoCounterClockwiseHalvesFromItsTop) {
  Settings(kHpglPenNone, "0.010");
  // The same circle drawn in two ways: CI with radius 500 around the pen, and a full AA sweep that
  // starts at the right, at 2500,3000. Both must give the same path, starting from the top at
  // 2000,3500.
  for (const char* plot : {"IN;PU2000,3000;CI500;", "IN;PU2500,3000;PD;AA2000,3000,360;"}) {
    auto doc = Fresh();
    ASSERT_EQ(ImportHpglThroughDriver(*doc, Plot("c.hp", plot)), 1) << plot;
    const std::vector<COrvaneBeam*> objects = Objects(*doc);
    ASSERT_EQ(objects.size(), 1u) << plot;
    EXPECT_EQ(objects[0]->m_nKind, kBeamRoundPath);
    const std::vector<Vertex> v = Vertices(objects[0]);
    // Top, bottom and top again are the least that two halves need.
    ASSERT_GE(v.size(), 3u) << plot;
    EXPECT_NEAR(v.front().x, 2000, 1e-6);
    EXPECT_NEAR(v.front().y, 3500, 1e-6);
    EXPECT_NEAR(v.back().x, 2000, 1e-6);
    EXPECT_NEAR(v.back().y, 3500, 1e-6);
    // Every vertex on the circle; the left half first (counter-clockwise
    // from the top), through the bottom, then the right half; arc bulges
    // positive.
    size_t bottom = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_NEAR(std::hypot(v[i].x - 2000, v[i].y - 3000), 500, 1e-6) << plot;
      EXPECT_GE(v[i].bulge, 0.0) << plot;
      // Index 0 is the top, so 0 can stand for "not found"; the test on bottom keeps the first
      // match.
      if (std::fabs(v[i].x - 2000) < 1e-6 && std::fabs(v[i].y - 2500) < 1e-6 && !bottom) bottom = i;
    }
    ASSERT_GT(bottom, 0u) << plot;
    // Leaves out both ends, which lie at the top, and passes over the bottom, which belongs to
    // both halves.
    for (size_t i = 1; i < v.size() - 1; ++i) {
      if (i < bottom) {
        EXPECT_LE(v[i].x, 2000 + 1e-6) << plot << " " << i;
      } else if (i > bottom) {
        EXPECT_GE(v[i].x, 2000 - 1e-6) << plot << " " << i;
      }
    }
    int bulged = 0;
    for (const Vertex& p : v) bulged += p.bulge > 0;
    EXPECT_GE(bulged, 2) << plot;
  }
}

TEST_F(HpglImport, ArcsLinesAndFlashes) {
  Settings(kHpglPenNone, "0.010");
  // Gives three objects: a clockwise quarter from 1000,0 around the origin, a pen-down at the
  // point where the pen already is, and a straight line.
  ASSERT_EQ(ImportHpglThroughDriver(*doc_, Plot("mix.hp", "IN;PU1000,0;PD;AA0,0,-90;PU100,200;PD100,200;PU;"
                                                           "PA0,0;PD300,400;")),
            1);
  const std::vector<COrvaneBeam*> o = Objects(*doc_);
  ASSERT_EQ(o.size(), 3u);
  // The clockwise quarter comes reversed: counter-clockwise from 270 to 360 degrees.
  const std::vector<Vertex> arc = Vertices(o[0]);
  // The start is off a little as well: 270 times 0.01745 is 4.7115 radians, 0.0009 short of the
  // true angle, which puts x at about -0.9 on a radius of 1000. Hence the tolerance of a whole
  // unit.
  EXPECT_NEAR(arc.front().x, 0, 1.0);
  EXPECT_NEAR(arc.front().y, -1000, 1.0);
  // Degrees become radians through 0.01745: 360 degrees end a little short.
  EXPECT_NEAR(arc.back().x, 1000, 1.0);
  // 360 times 0.01745 is 6.282 radians, 0.001185 short of a full turn; on a radius of 1000 that
  // ends 1.185 units below the axis. The narrow tolerance pins this factor, so a more exact one
  // would fail here.
  EXPECT_NEAR(arc.back().y, -1.185, 0.001);
  // The zero-length draw is a flash of the import aperture.
  EXPECT_EQ(o[1]->m_nKind, kBeamRoundFlash);
  EXPECT_NEAR(o[1]->m_dX / kUnit, 100, 1e-6);
  EXPECT_NEAR(o[1]->m_dY / kUnit, 200, 1e-6);
  // Arc and flash share one aperture, since the file is imported with a single pen width.
  EXPECT_EQ(o[1]->m_nDcode, o[0]->m_nDcode);
  EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(o[1]->m_nDcode - 10)], "Round");
  // Sizes count in 0.0001 inch, so a width of 0.010 inch is 100.
  EXPECT_EQ(doc_->m_pApertureSize[static_cast<size_t>(o[1]->m_nDcode - 10)].x, 100);
  const std::vector<Vertex> line = Vertices(o[2]);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_NEAR(line[1].x, 300, 1e-6);
  EXPECT_NEAR(line[1].y, 400, 1e-6);
  EXPECT_EQ(o[2]->m_nWidth, 10);  // 0.010 inch in mils
}

TEST_F(HpglImport, LabelsBecomeTextGroupsInTheShxFont) {
  Settings(kHpglPenNone, "0.010");
  // A rotation set beforehand must still be there after the import, although the label itself is
  // turned to about 90 degrees.
  WriteProfileString("Text", "Rotate", "12.500");
  // DI0,1 makes the label run upwards, and the byte 3 after "AB" is the terminator that ends an
  // HPGL label.
  ASSERT_EQ(ImportHpglThroughDriver(*doc_, Plot("t.hp", "IN;PU1016,2032;SI0.254,0.254;DI0,1;LBAB\x03")), 1);
  const std::vector<COrvaneBeam*> heads = Objects(*doc_, kGroupHead);
  ASSERT_EQ(heads.size(), 1u);
  const std::string attr = heads[0]->m_strAttr.str();
  EXPECT_NE(attr.find("romans.shx"), std::string::npos) << attr;
  // The text stands at the end of the head's attribute, after the font and the other values.
  EXPECT_EQ(attr.substr(attr.size() - 2), "AB") << attr;
  // 90 times 0.01745 is 1.5705 radians, which turns back into 89.98 degrees, so "90" must not be
  // expected here.
  EXPECT_NE(attr.find("89.9"), std::string::npos) << attr;  // 90 degrees through 0.01745
  EXPECT_NEAR(heads[0]->m_pVertices[0].m_dX, 1016 * kUnit, 1.0);
  EXPECT_NEAR(heads[0]->m_pVertices[0].m_dY, 2032 * kUnit, 1.0);
  EXPECT_EQ(Objects(*doc_, kGroupMember).size(), 2u);  // one stroke per letter
  EXPECT_EQ(GetProfileString("Text", "HpglSize", ""), "0.160");
  EXPECT_EQ(GetProfileString("Text", "Rotate", ""), "12.500");
}

TEST_F(HpglImport, NumberFormatRestoredAndRotateKeyCreated) {
  Settings(kHpglPenNone, "0.010");
  // Sets up a number format that the import must hand back unchanged, whichever way it ends.
  doc_->m_nIntDigits = 2;
  doc_->m_nUnits = 1;
  doc_->m_nCoordMode = 1;
  doc_->m_nZeroSuppression = 2;
  doc_->SetNumberFormat(4);
  const std::string plot = Plot("f.hp", "IN;PD100,0;");
  // The empty name comes first because a variant stays in force once it is set. The other two make
  // the import end early, at a missing entry point and at a failing clean-up.
  for (const char* variant : {"", "Lunsplot_WITHOUT_ENTITY.so", "Lunsplot_DUMP_FAILS.so"}) {
    if (*variant) Variant(variant);
    // The result is not checked, since two of the three runs are expected to fail; what counts is
    // the state left behind.
    ImportHpglThroughDriver(*doc_, plot);
    EXPECT_EQ(doc_->m_nIntDigits, 2) << variant;
    EXPECT_EQ(doc_->m_nDecimals, 4) << variant;
    EXPECT_EQ(doc_->m_nUnits, 1) << variant;
    EXPECT_EQ(doc_->m_nCoordMode, 1) << variant;
    EXPECT_EQ(doc_->m_nZeroSuppression, 2) << variant;
    // The import buffer must be released on the failing roads too.
    EXPECT_FALSE(doc_->m_pImportBuffer.IsAllocated()) << variant;
  }
  // The key did not exist before, so the import itself must have written it; the default "missing"
  // would show if it had not.
  EXPECT_EQ(GetProfileString("Text", "Rotate", "missing"), "0.000");
}

TEST_F(HpglImport, LibraryFailures) {
  Settings(kHpglPenNone, "0.010");
  // Gives four objects when all goes well: the line, the head of the label's group and one stroke
  // each for 'A' and 'B'.
  const std::string plot = Plot("p.hp", "IN;PU0,0;PD100,0;PU0,0;LBAB\x03");
  struct Row {
    const char* library;  // "" Lunsplot.so itself; "missing" none
    std::string path;
    // A 0 does not mean an untouched document: when clearing the driver memory fails, the four
    // objects have already been added and stay.
    int result;
    const char* message;  // "" none
    size_t objects;
  } rows[] = {
      {"missing", plot, 0, "Unable to file dll, Lunsplot.dll", 0},
      {"Lunsplot_WITHOUT_IMPORT.so", plot, 0, "Cannot find the \"ImportCADFile\" process", 0},
      {"Lunsplot_WITHOUT_ENTITY.so", plot, 0, "Cannot find the \"GetCADEntity\" process", 0},
      {"Lunsplot_WITHOUT_DUMP.so", plot, 0, "Cannot find the \"DumpMemory\" process", 4},
      {"Lunsplot_DUMP_FAILS.so", plot, 0, "Unable to clear import driver memory", 4},
      {"Lunsplot_WITHOUT_TEXT.so", plot, 1, "", 1},  // the label is skipped
      {"", dir_ + "/no_such_plot.hp", 0, "", 0},  // ImportCADFile fails: skipped silently
      {"", plot, 1, "", 4},
  };
  for (const Row& r : rows) {
    // New for each row, so that the object counts do not add up.
    auto doc = Fresh();
    host_.shown.clear();
    // Sets the library in every case, as the name of the previous row would otherwise still apply.
    if (std::string(r.library) == "missing") SetHpglLibraryName(dir_ + "/Missing.so");
    else if (*r.library) Variant(r.library);
    else SetHpglLibraryName("");
    EXPECT_EQ(ImportHpglThroughDriver(*doc, r.path), r.result) << r.library;
    const std::vector<std::string> messages = host_.Messages();
    if (*r.message) {
      EXPECT_EQ(messages, std::vector<std::string>{r.message}) << r.library;
    } else {
      EXPECT_TRUE(messages.empty()) << r.library;
    }
    EXPECT_EQ(Objects(*doc).size(), r.objects) << r.library;
  }
}

TEST_F(HpglImport, TextFillingTheWholeBufferIsCutTo255Characters) {
  Settings(kHpglPenNone, "0.010");
  // This variant fills the whole text buffer whatever the label says, so the "AB" of the plot does
  // not appear in the result.
  Variant("Lunsplot_TEXT_UNTERMINATED.so");
  ASSERT_EQ(ImportHpglThroughDriver(*doc_, Plot("u.hp", "IN;PU0,0;SI0.254,0.254;LBAB\x03")), 1);
  const std::vector<COrvaneBeam*> heads = Objects(*doc_, kGroupHead);
  ASSERT_EQ(heads.size(), 1u);
  const std::string attr = heads[0]->m_strAttr.str();
  // Fatal, because the last check reads the character 256 places before the end.
  ASSERT_GE(attr.size(), 256u);
  EXPECT_EQ(attr.substr(attr.size() - 255), std::string(255, 'A'));
  // Together with the line above this fixes the length at exactly 255: one more 'A' would show up
  // here.
  EXPECT_NE(attr[attr.size() - 256], 'A');
}

TEST_F(HpglImport, PensOutsideTheTableShareOneEntryAndKeepTheirGeometry) {
  Settings(kHpglPenLayers, "0.010");
  // Pens 1234, -7 and 5000 lie outside the table and share the entry made for the first of them,
  // layer 1. Pen 999 still lies inside and gets layer 2.
  ASSERT_EQ(ImportHpglThroughDriver(*doc_, Plot("big.hp", "IN;SP1234;PD100,0;SP-7;PD200,0;SP999;PD300,0;SP5000;PD400,0;")),
            1);
  std::vector<int> layers;
  for (COrvaneBeam* o : Objects(*doc_)) layers.push_back(o->m_nLayer);
  EXPECT_EQ(layers, (std::vector<int>{1, 1, 2, 1}));
}

TEST_F(HpglImport, NoFreeLayerStopsTheFileWithOneMessage) {
  const std::string plot = Plot("l.hp", "IN;SP1;PD100,0;SP2;PD200,0;SP3;PD300,0;");
  // A layer with a name counts as taken. Layers run from 1 to kMaxLayer, both included.
  for (int l = 1; l <= kMaxLayer; ++l) doc_->m_astrLayerName[static_cast<size_t>(l)] = "taken";
  // Each mode needs at least one free layer, so all three must stop before adding an object.
  for (int mode : {kHpglPenNone, kHpglPenApertures, kHpglPenLayers}) {
    Settings(mode, "0.010");
    host_.shown.clear();
    EXPECT_EQ(ImportHpglThroughDriver(*doc_, plot), 0) << mode;
    EXPECT_EQ(host_.Messages().size(), 1u) << mode;
    EXPECT_TRUE(Objects(*doc_).empty()) << mode;
  }
  // Mode 0 with one layer left: pen 1 gets it, pen 2 stops the file.
  doc_->m_astrLayerName[7].clear();
  // The profile still holds kHpglPenLayers from the last pass of the loop, so each pen asks for a
  // layer of its own.
  host_.shown.clear();
  EXPECT_EQ(ImportHpglThroughDriver(*doc_, plot), 0);
  EXPECT_EQ(host_.Messages().size(), 1u);
  const std::vector<COrvaneBeam*> o = Objects(*doc_);
  // The line of pen 1 stays in the document although the import returns 0, and pen 3 is not
  // reached.
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0]->m_nLayer, 7);
  EXPECT_EQ(doc_->m_astrLayerName[7], plot);
}

TEST_F(HpglImport, UndefinedApertureShowsTheNoticeThenTheApertureTable) {
  // An object of the document already uses an undefined D-code.
  doc_->SetAperture(40, "Undefined", 0, 0, "");
  // D-code 50 is slot 40, the undefined one set above, as D-codes start at 10.
  doc_->AddFlashObject(0, 0, 50, 1);
  // Marks the flash's layer as taken, so the import goes to another one.
  doc_->m_astrLayerName[1] = "old";
  Settings(kHpglPenNone, "0.010");
  host_.fileAnswers.push_back({true, {Plot("u.hp", "IN;PD100,100;")}});
  host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  OnImportHpgl(*doc_);
  bool notice = false;
  for (const auto& d : host_.dialogs) notice = notice || d.templateId == res::IDD_UNDEFAPT;
  EXPECT_TRUE(notice);
  EXPECT_EQ(tables_.apertureTables, 1);

  // Without one: neither.
  auto clean = Fresh();
  // Forgets the dialogs of the first command, so that the loop below looks at the second one
  // alone. The table counter is not reset and therefore must still be 1.
  host_.dialogs.clear();
  host_.fileAnswers.push_back({true, {Plot("v.hp", "IN;PD100,100;")}});
  host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  OnImportHpgl(*clean);
  for (const auto& d : host_.dialogs) EXPECT_NE(d.templateId, res::IDD_UNDEFAPT);
  EXPECT_EQ(tables_.apertureTables, 1);
}

TEST_F(HpglImport, CommandReadsAtMostFiftyFilesAndStopsOnCancel) {
  Settings(kHpglPenNone, "0.010");
  std::vector<std::string> paths;
  // Two files more than the command reads, each with a single line, so the number of objects
  // equals the number of files read.
  for (int i = 0; i < 52; ++i) paths.push_back(Plot("m" + std::to_string(i) + ".hp", "IN;PD10,0;"));
  host_.fileAnswers.push_back({true, paths});
  host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  OnImportHpgl(*doc_);
  EXPECT_EQ(Objects(*doc_).size(), 50u);
  // Layers count from 1 and paths from 0, so layer 50 belongs to paths[49], the last file read.
  EXPECT_EQ(doc_->m_astrLayerName[50], paths[49]);
  EXPECT_TRUE(doc_->m_astrLayerName[51].empty());

  // Cancel in the file dialog or the import dialog: nothing happens.
  auto other = Fresh();
  // No import dialog is scripted for this call, as a cancelled file dialog must end the command
  // before that point.
  host_.fileAnswers.push_back({false, {}});
  OnImportHpgl(*other);
  host_.fileAnswers.push_back({true, {paths[0]}});
  host_.dialogScripts.push_back({res::IDD_HPGLIMPORT, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  OnImportHpgl(*other);
  EXPECT_TRUE(Objects(*other).empty());
  EXPECT_TRUE(other->m_astrLayerName[1].empty());
}

}  // namespace
}  // namespace hpglimporttest
