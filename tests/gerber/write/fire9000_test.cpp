// The Fire9000 head: job parameters and aperture definitions, and what the
// Gerber reader makes of it again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/gerber/write/write_fixture.h"

namespace gerberwritetest {
namespace {

class Fire9000Test : public WriteDocTest {
 protected:
  struct Slot {
    const char* shape;
    double x, y;
    const char* definition;
  };
  // Entry i lands in slot i, which is D-code 10 + i. The whole table is blanked first, so the head
  // defines just the given apertures.
  void Slots(const std::vector<Slot>& slots) {
    for (size_t i = 0; i < doc_->m_astrApertureShape.size(); ++i) {
      doc_->m_astrApertureShape[i].clear();
      doc_->m_astrApertureDefinition[i].clear();
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      doc_->m_astrApertureShape[i] = slots[i].shape;
      doc_->m_pApertureSize[i].x = slots[i].x;
      doc_->m_pApertureSize[i].y = slots[i].y;
      doc_->m_astrApertureDefinition[i] = slots[i].definition;
    }
  }
  // The codes are set directly instead of being reserved, so the POEX and POIN lines do not depend
  // on the aperture table.
  void Codes() {
    doc_->m_anPolygonFillDcode[0] = 100;
    doc_->m_anPolygonFillDcode[1] = 101;
    doc_->m_anPolygonVoidDcode[0] = 102;
    doc_->m_anPolygonVoidDcode[1] = 103;
  }
};

TEST_F(Fire9000Test, ParametersAndDefinitions) {
  Format(2, 4, 0, 0, 0);
  Codes();
  Slots({{"Round", 100, 100, ""},
         {"Donut", 500, 250, ""},
         {"Rect", 600, 400, ""},
         {"Square", 500, 300, ""},
         {"Oblong", 800, 400, ""},
         {"Oblong", 400, 800, ""},
         {"Diamond", 600, 400, ""},
         {"Custom", 100, 100, "PAD*1,1,0.05,0,0*3,0,0.01,-0.02,0,0.02,0*"},
         {"Poex", 0, 0, ""}});
  // Layer 3 gets a second pass, so the head of pass 0 has a successor to name.
  doc_->m_anLayerLastPass[3] = 1;
  doc_->WriteFire9000Header("/out/TOP.GBR", "TOP.C1", 0, 0, 3, 1);
  // FILE drops the folder, and the second polygon code is written before the first. A part with a
  // minus sign is cut out: the hole of the Donut, and the custom line whose exposure is 0. Poex
  // gets no definition, so EOA follows A17.
  EXPECT_EQ(Out(),
            "G04 Vorplex 2000  FIRE9000 Output*\n"
            "G04%FILE=\"TOP.GBR\";%*\n"
            "G04%PAR.%*\n"
            "G04%MODE=A;%*\n"
            "G04%UNIT=I;%*\n"
            "G04%ZERO=L;%*\n"
            "G04%FORM=2.4;%*\n"
            "G04%IMTP=POSITIVE;%*\n"
            "G04%ADRS=EIGHTH;%*\n"
            "G04%MIRR=N;%*\n"
            "G04%CROS=X;%*\n"
            "G04%XSCL=1.0;%*\n"
            "G04%YSCL=1.0;%*\n"
            "G04%POEX=101,100;%*\n"
            "G04%POIN=103,102;%*\n"
            "G04%MRGE=PAINT;%*\n"
            "G04%NEXT==\"TOP.C1\";%*\n"
            "G04%NFLG=M;%*\n"
            "G04%EOP.%*\n"
            "G04%APR,100000.%*\n"
            "G04%A10:CIR,1000,X0,Y0.%*\n"
            "G04%A11:CIR,5000,X0,Y0;%*\n"
            "G04%-CIR,2500,X0,Y0.%*\n"
            "G04%A12:REC,6000,4000,X0,Y0.%*\n"
            "G04%A13:REC,5000,5000,X0,Y0.%*\n"
            "G04%A14:REL,4000,X-2000,Y0,X2000,Y0.%*\n"
            "G04%A15:REL,4000,X0,Y-2000,X0,Y2000.%*\n"
            "G04%A16:POL,X0,Y2000,STR,X-3000,Y0,STR,X0,Y-2000,STR,X3000,Y0,%*\n"
            "G04%STR,X0,Y2000.%*\n"
            "G04%A17:CIR,5000,X0,Y0;%*\n"
            "G04%-LNE,1000,X-2000,Y0,X2000,Y0.%*\n"
            "G04%EOA.%*\n");
}

TEST_F(Fire9000Test, MergeAndNextByPass) {
  struct Case {
    int negative, pass, lastPass;
    const char* merge;
    const char* next;
  };
  // PAINT and SCRATCH alternate with the pass, and a negative layer starts with SCRATCH: negative
  // pass 1 is PAINT again. In the last pass "-" is written even though the call still supplies
  // B.C1.
  const Case cases[] = {
      {0, 0, 1, "PAINT", "NEXT==\"B.C1\";%*\nG04%NFLG=M"},
      {0, 1, 1, "SCRATCH", "NEXT==\"-\";%*\nG04%NFLG=P"},
      {1, 0, 2, "SCRATCH", "NEXT==\"B.C1\";%*\nG04%NFLG=M"},
      {1, 1, 2, "PAINT", "NEXT==\"B.C1\";%*\nG04%NFLG=M"},
      {1, 2, 2, "SCRATCH", "NEXT==\"-\";%*\nG04%NFLG=P"},
  };
  for (const Case& c : cases) {
    Format(2, 4, 0, 0, 0);
    Slots({});
    doc_->m_anLayerLastPass[2] = c.lastPass;
    doc_->WriteFire9000Header("B.GBR", "B.C1", c.negative, c.pass, 2, 0);
    const std::string out = Out();
    EXPECT_NE(out.find(std::string("G04%MRGE=") + c.merge + ";%*\n"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("G04%") + c.next + ";%*\n"), std::string::npos) << out;
    EXPECT_NE(out.find(c.negative ? "G04%IMTP=NEGATIVE;" : "G04%IMTP=POSITIVE;"), std::string::npos);
  }
}

TEST_F(Fire9000Test, MillimetreUnits) {
  Format(3, 3, 1, 1, 1);
  Slots({{"Round", 100, 100, ""}, {"Custom", 100, 100, "C*1,1,0.01,0,0*"}});
  // Aperture sizes stay tied to the inch in millimetre files: APR is 100000 times 25.4, so 0.01
  // inch becomes 25400 for the Round slot and for the custom circle alike.
  doc_->WriteFire9000Header("T.GBR", "", 0, 0, 1, 2);
  const std::string out = Out();
  for (const char* line : {"G04%MODE=I;%*\n", "G04%UNIT=M;%*\n", "G04%ZERO=T;%*\n", "G04%FORM=3.3;%*\n",
                           "G04%ADRS=SIXTEENTH;%*\n", "G04%APR,2540000.%*\n", "G04%A10:CIR,25400,X0,Y0.%*\n",
                           "G04%A11:CIR,25400,X0,Y0.%*\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(Fire9000Test, DefinitionsReadBack) {
  const std::vector<Slot> slots = {{"Round", 100, 100, ""},  {"Donut", 500, 250, ""},  {"Rect", 600, 400, ""},
                                   {"Square", 500, 500, ""}, {"Oblong", 800, 400, ""}, {"Diamond", 600, 400, ""},
                                   {"Octagon", 500, 500, ""}};
  // The reader's names: a REC is a Rect, outlines and rounded lines are
  // custom apertures.
  const char* readAs[] = {"Round", "Donut", "Rect", "Rect", "Custom", "Custom", "Custom"};
  // The import below gets no units or digits from the test, so reading both rounds correctly
  // depends on the head.
  for (int units : {0, 1}) {
    Format(units == 0 ? 2 : 3, 4, 0, 0, units);
    Codes();
    Slots(slots);
    doc_->m_nExportFormat = 2;
    doc_->WriteFire9000Header("f9.gbr", "", 0, 0, 1, 0);
    for (size_t i = 0; i < slots.size(); ++i) {
      // The flashes stand 0.1 inch apart, and flash i uses D-code 10 + i, so an object's position
      // tells which slot it came from.
      auto* f = Flash(100000.0 * static_cast<double>(i), 50000, static_cast<int>(i) + 10);
      doc_->WriteGerberSelect(f);
      doc_->WriteGerberFlash(f);
    }
    doc_->WriteGerberText("M02*\n");
    const std::string path = dir_ + "/f9.gbr";
    // Binary mode keeps the bytes as they were produced. The temporary stream is closed at the end
    // of the statement, before the import opens the file.
    std::ofstream(path, std::ios::binary) << doc_->m_strGerberOut;

    vorplex::COrvaneDoc back;
    back.OnNewDocument();
    back.m_astrLayerName[1] = path;
    back.m_bQuickLoad = 1;
    back.RunGerberImport();
    EXPECT_EQ(back.m_strImportErrorLog.find("@@"), std::string::npos) << back.m_strImportErrorLog;
    std::vector<vorplex::COrvaneBeam*> objs;
    for (vorplex::POSITION pos = back.GetFirstBeamPosition(); pos;) objs.push_back(back.GetNextBeam(pos));
    ASSERT_EQ(objs.size(), slots.size()) << units;
    for (size_t i = 0; i < objs.size(); ++i) {
      // The slot is taken from the object's own D-code, so the test does not assume that the
      // reader keeps the slot order.
      const int slot = objs[i]->m_nDcode - 10;
      ASSERT_GE(slot, 0);
      EXPECT_EQ(back.m_astrApertureShape[static_cast<size_t>(slot)], readAs[i]) << i << " " << units;
      if (std::string(readAs[i]) == "Custom") {
        EXPECT_FALSE(back.m_astrApertureDefinition[static_cast<size_t>(slot)].empty()) << i;
      } else {
        // One unit is 0.0001 inch, which leaves room for the rounding of the conversion to
        // millimetres and back.
        EXPECT_NEAR(back.m_pApertureSize[slot].x, slots[i].x, 1.0) << i << " " << units;
        EXPECT_NEAR(back.m_pApertureSize[slot].y, slots[i].y, 1.0) << i << " " << units;
      }
      EXPECT_NEAR(objs[i]->m_dX, 100000.0 * static_cast<double>(i), 100.0);
    }
  }
}

}  // namespace
}  // namespace gerberwritetest
