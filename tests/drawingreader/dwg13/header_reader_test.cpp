// The R2000 header variables: values in their places, dates, reports,
// truncations and the section bounds; corpus headers against their DXF
// twins.
#include "drawingreader/dwg13/header_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bits_builder.h"
#include "header_fixture.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/model/header.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;
using dwg13test::R2000Section;
using dwg13test::R2000Values;

namespace {

// Gives the reader its two callbacks and keeps what they receive. The texts lie in a deque because
// the header variables hold bare pointers into them: adding to the end of a deque leaves the
// earlier strings where they are, while a vector would move them and leave pointers to short
// strings dangling. The callbacks capture this, so a Context has to stay where it was built and
// outlive the texts of the HeaderVariables filled through it.
struct Context {
  std::deque<std::string> texts;
  std::vector<int32_t> reports;
  HeaderReadContext c;
  Context() {
    // The length comes with the pointer, so the source text needs no terminator; c_str() of the
    // copy supplies one.
    c.copyText = [this](const char* t, size_t n) {
      texts.emplace_back(t, n);
      return texts.back().c_str();
    };
    c.report = [this](int32_t code) { reports.push_back(code); };
  }
};

TEST(R2000Header, ValuesInTheirPlaces) {
  Context ctx;
  HeaderVariables h;
  auto s = R2000Section({});
  ParseR2000Header(s.data(), s.size(), h, ctx.c);
  EXPECT_TRUE(ctx.reports.empty());
  EXPECT_EQ(h.dimaso, 1);
  // The accepted counterpart of the value 3000 in the Reports test, which draws the code -436.
  EXPECT_EQ(h.treedepth, 3020);
  EXPECT_EQ(h.lunits, 2);
  EXPECT_EQ(h.luprec, 4);
  EXPECT_EQ(h.textsize, 2.5);
  EXPECT_STREQ(h.menu, "acad");
  EXPECT_EQ(h.cecolor, -1);
  EXPECT_EQ(HandleValue(h.handseed), 0x1234u);
  EXPECT_EQ(HandleValue(h.clayer), 0x10u);
  EXPECT_EQ(HandleValue(h.cmlstyle), 0x14u);
  EXPECT_EQ(h.pextmax[2], 6.0);
  EXPECT_EQ(h.insbase[0], 7.0);
  EXPECT_EQ(h.extmin[2], -3.0);
  EXPECT_EQ(h.limmax[0], 12.0);
  EXPECT_EQ(h.limmax[1], 9.0);
  EXPECT_EQ(h.dimasz, 0.18);
  EXPECT_EQ(h.dimtad, 1);
  EXPECT_EQ(h.dimaltd, 2);
  EXPECT_EQ(h.dimdsep, 44);
  EXPECT_EQ(h.dimfit, 3);
  EXPECT_EQ(h.dimlwd, -2);
  EXPECT_EQ(HandleValue(h.layerTableHandle), 2u);
  EXPECT_EQ(HandleValue(h.namedObjectsHandle), 13u);
  EXPECT_EQ(HandleValue(h.layoutDictionaryHandle), 0x1Au);
  EXPECT_EQ(HandleValue(h.plotStyleDictionaryHandle), 0x0Eu);
  EXPECT_EQ(h.celweight, -1);
  EXPECT_EQ(h.lwdisplay, 1);
  EXPECT_EQ(h.insunits, 4);
  EXPECT_EQ(h.plotStyleType, 3);
  EXPECT_EQ(HandleValue(h.plotStyle), 0x77u);
  EXPECT_STREQ(h.fingerprintguid, "{FINGER}");
  EXPECT_STREQ(h.versionguid, "{VERSION}");
  EXPECT_EQ(HandleValue(h.paperSpaceBlockHandle), 0x1Bu);
  EXPECT_EQ(HandleValue(h.modelSpaceBlockHandle), 0x1Fu);
  EXPECT_EQ(HandleValue(h.continuousLinetypeHandle), 0x16u);
}

// The Ms members do not hold milliseconds after reading: R2000DateFraction rescales them to
// roughly billionths of a day. At about 11.574074 units per millisecond, 1000 ms give 11574.07,
// kept as 11574, and 2000 ms give 23148.
TEST(R2000Header, DatesInLibraryUnits) {
  Context ctx;
  HeaderVariables h;
  auto s = R2000Section({});
  ParseR2000Header(s.data(), s.size(), h, ctx.c);
  EXPECT_EQ(h.tdcreateDay, 100);
  EXPECT_EQ(h.tdcreateMs, 11574);
  EXPECT_EQ(h.tdupdateDay, 200);
  EXPECT_EQ(h.tdupdateMs, 23148);
  EXPECT_EQ(R2000DateFraction(0), 0);
  // A full day of 86400000 ms ends 7 short of 1000000000, so the factor in use is slightly smaller
  // than 1e9 / 86400000. Replacing it by the exact quotient would break this line.
  EXPECT_EQ(R2000DateFraction(86400000), 999999993);
  // Values that would not fit are held at the ends of the range.
  EXPECT_EQ(R2000DateFraction(INT32_MAX), INT32_MAX);
  // Scaling by more than 11 carries both ends of the 32-bit range far outside it. Without the
  // clamp the conversion back to int32_t would have no defined result.
  EXPECT_EQ(R2000DateFraction(INT32_MIN), INT32_MIN);
}

// Neither finding ends the parse: with both defects present the two codes arrive in one run, and
// the vector comparison also fixes their order, -436 for the tree depth before -437 for the menu.
TEST(R2000Header, Reports) {
  struct C {
    const char* name;
    R2000Values v;
    std::vector<int32_t> reports;
  };
  R2000Values deep;
  deep.treedepth = 3000;
  R2000Values nomenu;
  nomenu.menuNull = true;
  // Copied from deep after its tree depth was set, so this case carries both defects.
  R2000Values both = deep;
  both.menuNull = true;
  std::vector<C> cases = {{"sound", {}, {}},
                          {"treedepth 3000", deep, {-436}},
                          {"menu null", nomenu, {-437}},
                          {"both", both, {-436, -437}}};
  for (const auto& c : cases) {
    Context ctx;
    HeaderVariables h;
    auto s = R2000Section(c.v);
    ParseR2000Header(s.data(), s.size(), h, ctx.c);
    EXPECT_EQ(ctx.reports, c.reports) << c.name;
  }
}

// The section is a packed bit stream without field markers, so a value read with the wrong width
// shifts what follows it. Values other than the defaults are set here, and the model space handle
// far behind them shows that the reader is still aligned.
TEST(R2000Header, FlagWordAndDimazinInStep) {
  R2000Values v;
  v.flagWord = 0x200 | 5;  // lineweight index 5, display off
  v.dimazin = 2;
  v.dimaltrnd = 0.25;
  Context ctx;
  HeaderVariables h;
  auto s = R2000Section(v);
  ParseR2000Header(s.data(), s.size(), h, ctx.c);
  EXPECT_EQ(h.dimazin, 2);
  EXPECT_EQ(h.dimaltrnd, 0.25);
  // The low bits hold an index, and celweight receives the weight it selects, in hundredths of a
  // millimetre. In the standard list 0, 5, 9, 13, 15, 18 the index 5 gives 18.
  EXPECT_EQ(h.celweight, 18);
  EXPECT_EQ(h.lwdisplay, 0);
  EXPECT_EQ(HandleValue(h.modelSpaceBlockHandle), 0x1Fu);
}

TEST(R2000Header, EveryTruncationEndsInsideTheData) {
  auto s = R2000Section({});
  // A step of 3 bytes cuts the section at many different fields while keeping the number of parses
  // down. Length 0 is included, so an empty section has to be accepted too.
  for (size_t n = 0; n <= s.size(); n += 3) {
    Context ctx;
    HeaderVariables h;
    ParseR2000Header(s.data(), n, h, ctx.c);
    // The bytes behind n are still in the buffer, so a parser that ignored its length would find
    // the handle 0x1F there and fail the zero check below.
    if (n < s.size() / 2) {
      // The section ends long before the space handles: they keep their
      // initial values.
      EXPECT_TRUE(HandleIsZero(h.modelSpaceBlockHandle)) << n;
    }
  }
}

// The file-level reader: locators, truncation report, missing section.
TEST(R2000Header, SectionLocatedAndBounded) {
  auto section = R2000Section({});
  // Builds a minimal file: a 64-byte head of zeros with the version mark, and the section directly
  // behind it.
  std::vector<uint8_t> file(64, 0);
  std::memcpy(file.data(), "AC1015", 6);
  // Offset 26 takes the address of the header section and offset 30 its size. The later cases
  // damage one of these two fields in a copy of the file.
  dwg13test::PutRL(file, 26, 64);
  dwg13test::PutRL(file, 30, uint32_t(section.size()));
  file.insert(file.end(), section.begin(), section.end());
  {
    Context ctx;
    HeaderVariables h;
    MemorySource src(file.data(), file.size());
    EXPECT_EQ(ReadR2000Header(src, h, ctx.c), 0);
    EXPECT_TRUE(ctx.reports.empty());
    EXPECT_EQ(h.insunits, 4);
  }
  {
    auto longer = file;
    // The size claims 50 bytes more than the file holds. This is a reported condition and not a
    // failure: the call returns 0, -435 goes to the callback, and the values present are still
    // read.
    dwg13test::PutRL(longer, 30, uint32_t(section.size()) + 50);
    Context ctx;
    HeaderVariables h;
    MemorySource src(longer.data(), longer.size());
    EXPECT_EQ(ReadR2000Header(src, h, ctx.c), 0);
    EXPECT_EQ(ctx.reports, std::vector<int32_t>{-435});
    EXPECT_EQ(h.insunits, 4);
  }
  {
    auto beyond = file;
    // The address equals the file size, so not one byte of the section exists. Here -435 is the
    // return value, nothing goes to the callback, and the header keeps its earlier contents.
    dwg13test::PutRL(beyond, 26, uint32_t(file.size()));
    Context ctx;
    HeaderVariables h;
    const int16_t before = h.insunits;
    MemorySource src(beyond.data(), beyond.size());
    EXPECT_EQ(ReadR2000Header(src, h, ctx.c), -435);
    EXPECT_TRUE(ctx.reports.empty());
    EXPECT_EQ(h.insunits, before);
  }
}

// The header variables of the real drawings against the HEADER sections of
// their DXF twins.
std::vector<uint8_t> ReadFile(const std::string& path) {
  // A file that cannot be opened yields an empty vector, which the corpus test takes as the sign
  // to skip the drawing.
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

// Reads the file as pairs of lines, group code and value. A code 9 names a variable, and the
// values up to the next code 9 are collected under it in order: $LIMMAX followed by 10/12.0 and
// 20/9.0 becomes {"12.0", "9.0"}. The group codes of the values are not kept.
std::map<std::string, std::vector<std::string>> DxfHeader(const std::string& path) {
  std::map<std::string, std::vector<std::string>> vars;
  std::ifstream f(path, std::ios::binary);
  std::string code, value, name;
  // The stream is opened in binary mode, so the carriage return of a CR LF line end is still
  // there, and group codes are often padded with leading blanks. Without trimming, the comparisons
  // with "0" and "9" would miss.
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    s.erase(0, i);
  };
  while (std::getline(f, code) && std::getline(f, value)) {
    trim(code);
    trim(value);
    // Stops at the end of the first section that gave variables. Reading on would append values of
    // later sections to the last variable named.
    if (code == "0" && value == "ENDSEC" && !vars.empty()) break;
    if (code == "9") {
      name = value;
      vars[name];
    } else if (!name.empty()) {
      vars[name].push_back(value);
    }
  }
  return vars;
}

struct Var {
  const char* name;
  std::function<double(const HeaderVariables&, int)> get;  // component i
};

// Macros are used because the member name is pasted into a lambda. Converting to double lets
// integer and floating members share one comparison; the component index is ignored for a scalar.
#define NUM(dxf, member) \
  Var { dxf, [](const HeaderVariables& h, int) { return double(h.member); } }
#define ARR(dxf, member) \
  Var { dxf, [](const HeaderVariables& h, int i) { return double(h.member[i]); } }

TEST(CorpusHeader, AgreesWithTheDxfTwins) {
  const std::vector<Var> common = {
      NUM("$ATTMODE", attmode),     NUM("$CMLJUST", cmljust),     NUM("$CMLSCALE", cmlscale),
      NUM("$DIMALTD", dimaltd),     NUM("$DIMASZ", dimasz),       NUM("$DIMCLRT", dimclrt),
      NUM("$DIMDEC", dimdec),       NUM("$DIMGAP", dimgap),       NUM("$DIMJUST", dimjust),
      NUM("$DIMSAH", dimsah),       NUM("$DIMSD1", dimsd1),       NUM("$DIMTAD", dimtad),
      NUM("$DIMTOLJ", dimtolj),     NUM("$DIMSCALE", dimscale),   NUM("$DIMEXO", dimexo),
      NUM("$DIMEXE", dimexe),       NUM("$DIMTXT", dimtxt),       NUM("$DIMCEN", dimcen),
      NUM("$DIMLFAC", dimlfac),     NUM("$DIMALTF", dimaltf),     NUM("$DIMTIH", dimtih),
      NUM("$DIMTOH", dimtoh),       NUM("$DIMZIN", dimzin),       NUM("$DIMTZIN", dimtzin),
      NUM("$DIMALTU", dimaltu),     NUM("$DIMTDEC", dimtdec),     NUM("$DIMAUNIT", dimaunit),
      NUM("$LUNITS", lunits),       NUM("$LUPREC", luprec),       NUM("$AUNITS", aunits),
      NUM("$AUPREC", auprec),       NUM("$MAXACTVP", maxactvp),   NUM("$PDMODE", pdmode),
      NUM("$PDSIZE", pdsize),       NUM("$PLINEWID", plinewid),   NUM("$PSLTSCALE", psltscale),
      NUM("$SHADEDGE", shadedge),   NUM("$SHADEDIF", shadedif),   NUM("$SPLINESEGS", splinesegs),
      NUM("$SURFU", surfu),         NUM("$SURFV", surfv),         NUM("$SURFTAB1", surftab1),
      NUM("$TEXTSIZE", textsize),   NUM("$TILEMODE", tilemode),   NUM("$TREEDEPTH", treedepth),
      NUM("$UNITMODE", unitmode),   NUM("$FILLETRAD", filletrad), NUM("$LTSCALE", ltscale),
      NUM("$CELTSCALE", celtscale), NUM("$ORTHOMODE", orthomode), NUM("$FILLMODE", fillmode),
      NUM("$MIRRTEXT", mirrtext),   NUM("$REGENMODE", regenmode), NUM("$SPLINETYPE", splinetype),
      NUM("$TRACEWID", tracewid),   NUM("$ANGBASE", angbase),     NUM("$ANGDIR", angdir),
      NUM("$ELEVATION", elevation), NUM("$THICKNESS", thickness), ARR("$LIMMIN", limmin),
      ARR("$LIMMAX", limmax),       ARR("$INSBASE", insbase),     ARR("$PLIMMAX", plimmax),
      NUM("$CECOLOR", cecolor),     NUM("$TDCREATE", tdcreateDay),
      // $TDUPDATE is left out: the example_r14 twin was saved again later.
  };
  const std::vector<Var> r2000 = {
      NUM("$DIMDSEP", dimdsep),   NUM("$DIMLUNIT", dimlunit), NUM("$DIMLWD", dimlwd),
      NUM("$DIMLWE", dimlwe),     NUM("$INSUNITS", insunits), NUM("$CELWEIGHT", celweight),
      NUM("$LWDISPLAY", lwdisplay), NUM("$DIMAZIN", dimazin), NUM("$DIMADEC", dimadec),
      NUM("$DIMALTRND", dimaltrnd), NUM("$DIMFRAC", dimfrac), NUM("$DIMTMOVE", dimtmove),
      NUM("$PUCSORTHOVIEW", pucsorthoview),
  };
  const std::vector<Var> r13 = {NUM("$DIMFIT", dimfit), NUM("$DIMUNIT", dimunit)};
  struct File {
    const char* dwg;
    const char* dxf;
    bool isR2000;
  } files[] = {
      {"example_r13.dwg", "example_r13.dxf", false},
      {"example_r14.dwg", "example_r14.dxf", false},
      {"example_2000.dwg", "example_2000.dxf", true},
      {"sample_2000.dwg", "sample_2000.dxf", true},
      {"2000/entities-2d.dwg", "2000/entities-2d.dxf", true},
  };
  const std::string dir = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";
  for (const auto& f : files) {
    auto bytes = ReadFile(dir + f.dwg);
    auto dxf = DxfHeader(dir + f.dxf);
    // A missing drawing or twin skips the pair, so the test also runs where the corpus is absent.
    if (bytes.empty() || dxf.empty()) continue;
    Context ctx;
    HeaderVariables h;
    MemorySource src(bytes.data(), bytes.size());
    ASSERT_EQ(f.isR2000 ? ReadR2000Header(src, h, ctx.c) : ReadR13Header(src, h, ctx.c), 0);
    EXPECT_TRUE(ctx.reports.empty()) << f.dwg;
    std::vector<Var> vars = common;
    const auto& extra = f.isR2000 ? r2000 : r13;
    vars.insert(vars.end(), extra.begin(), extra.end());
    int compared = 0;
    for (const auto& v : vars) {
      auto it = dxf.find(v.name);
      if (it == dxf.end()) continue;
      for (size_t i = 0; i < it->second.size() && i < 3; ++i) {
        double want = std::stod(it->second[i]);
        double got = v.get(h, int(i));
        // The twin gives degrees and the library radians. The factor differs from pi/180 only
        // around the fourteenth digit, far inside the tolerance below.
        if (std::string(v.name) == "$ANGBASE") want *= 0.017453292519944444;
        if (std::string(v.name) == "$TDCREATE") {
          want = std::floor(want);
          if (f.isR2000) continue;  // the twin gives local dates, the file universal ones
        }
        // The twins give the colour BYLAYER as 256, the library as -1.
        if (std::string(v.name) == "$CECOLOR" && want == 256) want = -1;
        // The tolerance is relative with an absolute floor: 1e-9 for an expected 0 and 3.5e-9 for
        // 2.5.
        EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << f.dwg << " " << v.name << "[" << i << "]";
        ++compared;
      }
    }
    // Variables absent from the twin are passed over silently, so this lower bound keeps the test
    // from succeeding after comparing next to nothing.
    EXPECT_GT(compared, 60) << f.dwg;
    // Has to come before the next line, since building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(h.menu, nullptr);
    EXPECT_EQ(std::string(h.menu), dxf["$MENU"].at(0)) << f.dwg;
    // The control objects and space blocks that the rest of the reading
    // starts from are objects of the file.
    std::vector<uint64_t> handles;
    ReadHandlesSection(src, [&](uint64_t hd, int32_t) { handles.push_back(hd); });
    auto present = [&](const DwgHandle& x) {
      for (uint64_t v : handles) {
        if (v == HandleValue(x)) return true;
      }
      return false;
    };
    for (const DwgHandle* x : {&h.blockTableHandle, &h.layerTableHandle, &h.styleTableHandle,
                               &h.linetypeTableHandle, &h.viewTableHandle, &h.ucsTableHandle,
                               &h.vportTableHandle, &h.appidTableHandle, &h.dimstyleTableHandle,
                               &h.namedObjectsHandle, &h.modelSpaceBlockHandle,
                               &h.paperSpaceBlockHandle, &h.bylayerLinetypeHandle,
                               &h.byblockLinetypeHandle, &h.continuousLinetypeHandle}) {
      EXPECT_TRUE(present(*x)) << f.dwg << " " << std::hex << HandleValue(*x);
    }
    if (f.isR2000) {
      EXPECT_TRUE(present(h.layoutDictionaryHandle)) << f.dwg;
    }
  }
}

}  // namespace
