// Undefined apertures after an import: which used slots count as undefined.
#include <gtest/gtest.h>

#include "gerber/undefined.h"
#include "tests/gerber/doc_fixture.h"

using namespace vorplex;

namespace {

// Places apertures and flashes straight into a document and checks which slots are reported as
// undefined. A slot counts only if its shape is "Undefined" and an object uses its D code, which
// is the slot plus 10.
class UndefinedApertures : public gerbertest::GerberDocTest {
 protected:
  void Flash(int dcode) {
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nDcode = dcode;
    b->m_nLayer = 1;
  }
};

TEST_F(UndefinedApertures, EmptyDocument) {
  EXPECT_EQ(doc_->CheckUndefinedApertures("msg"), 0);
}

TEST_F(UndefinedApertures, UnusedUndefinedSlotsDoNotCount) {
  doc_->m_astrApertureShape[5] = "Undefined";
  doc_->m_astrApertureShape[1] = "Round";
  Flash(11);
  EXPECT_EQ(FindUsedUndefinedSlot(*doc_), -1);
  EXPECT_EQ(doc_->CheckUndefinedApertures("msg"), 0);
}

TEST_F(UndefinedApertures, OneUsedAmongMany) {
  doc_->m_astrApertureShape[1] = "Round";
  doc_->m_astrApertureShape[7] = "Undefined";
  doc_->m_astrApertureShape[9] = "Undefined";
  for (int i = 0; i < 5000; ++i) Flash(11);
  Flash(19);
  Flash(17);
  // D19 was flashed first, yet slot 7 is returned, so the lowest slot wins. The check then gives 1
  // although two such slots are in use.
  EXPECT_EQ(FindUsedUndefinedSlot(*doc_), 7);
  EXPECT_EQ(doc_->CheckUndefinedApertures("To Locate them, select button:  'Next Undefined'"), 1);
}

TEST_F(UndefinedApertures, CaseAndRangeMatter) {
  doc_->m_astrApertureShape[0] = "undefined";
  // The lower case text does not match, and D5 would be slot -5.
  Flash(10);
  Flash(5);
  Flash(1005);
  EXPECT_EQ(FindUsedUndefinedSlot(*doc_), -1);
}

TEST_F(UndefinedApertures, MacroPrimitivesMember) {
  doc_->m_nUnits = 1;
  doc_->m_strMacroText = "M*";
  // The primitive is appended to the text already there, with 1.27 mm turned into 0.0500 inch.
  doc_->MacroToPrimitives("1,1,1.27,0,0");
  EXPECT_EQ(doc_->m_strMacroText, "M*1,1,0.0500,0.0000,0.0000*");
}

}  // namespace
