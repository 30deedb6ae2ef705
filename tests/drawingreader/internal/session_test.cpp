// Format detection, read errors, handles, header variables and the default
// tables, blocks and objects of a drawing.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {
namespace {

// A session whose window holds the given first bytes, as after the first
// fill of a read.
class Detect {
 public:
  // The buffer is zero-filled and one byte longer than kWindowSize. The copy stops one byte short
  // of its end, so a zero always follows the given bytes. Session and stream each keep their own
  // window pointer, and both must be set before detection runs.
  Detect(const char* name, const std::string& bytes) : session(name), window(kWindowSize + 1, 0) {
    std::memcpy(window.data(), bytes.data(), std::min(bytes.size(), window.size() - 1));
    session.window = window.data();
    session.stream.window = window.data();
    session.DetectDrawingFormat();
  }
  // Members are destroyed in reverse order of declaration, so the vector is freed before the
  // session. Clearing both pointers here means the session's own teardown finds no pointer into
  // freed memory.
  ~Detect() {
    session.window = nullptr;
    session.stream.window = nullptr;
  }
  DrawingSession session;
  std::vector<uint8_t> window;
};

// Builds a 64-byte DWG start that is zero except for the fields the tests look at: six version
// characters at offset 0, four version-word bytes at 8 to 11, and the code page number at 19. The
// version must have at least six characters, because the copy reads six without checking.
std::string Dwg(const char* version, uint8_t codePage = 30) {
  std::string b(64, '\0');
  std::memcpy(b.data(), version, 6);
  b[8] = 0x12;
  b[9] = 0x34;
  b[10] = 0x56;
  b[11] = 0x78;
  b[19] = static_cast<char>(codePage);
  return b;
}

// Builds a binary DXF start: the 22-byte signature, filler up to offset 50, then the version text
// with its terminator. The explicit length 22 keeps the signature's closing zero byte, which a
// plain C-string constructor would drop. The filler is 1 rather than 0, so the bytes before the
// version are not mistaken for empty text.
std::string BinaryDxf(const char* atFifty) {
  std::string b("AutoCAD Binary DXF\r\n\x1a\0", 22);
  b.resize(50, '\x01');
  b += atFifty;
  b.push_back('\0');
  return b;
}

struct DetectCase {
  const char* name;
  std::string bytes;
  // Expected result: 1 for text DXF, 2 for binary DXF, 12 to 15 for the DWG releases, and -1 when
  // neither content nor name settles it.
  int32_t format;
};

class TolvexDetect : public ::testing::TestWithParam<DetectCase> {};

TEST_P(TolvexDetect, FormatFromVersionTextAndName) {
  Detect d(GetParam().name, GetParam().bytes);
  EXPECT_EQ(GetParam().format, d.session.format);
}

// Content comes before the name: a DWG version in a.dxf still gives 15, and a binary DXF signature
// in b.txt gives 2. With an extra character after the version, as in AC1014x, the name decides.
// The name test ignores case and needs no dot, so cdxf gives 1, while xf and the empty name are
// too short to match.
INSTANTIATE_TEST_SUITE_P(
    Files, TolvexDetect,
    ::testing::Values(DetectCase{"a.dwg", Dwg("AC1009"), 12}, DetectCase{"a.dwg", Dwg("AC1012"), 13},
                      DetectCase{"a.dwg", Dwg("AC1013"), 14}, DetectCase{"a.dwg", Dwg("AC1014"), 14},
                      DetectCase{"a.dwg", Dwg("ac1014"), 14}, DetectCase{"a.dwg", Dwg("AC1015"), 15},
                      DetectCase{"a.dwg", Dwg("AC1500"), 15},
                      DetectCase{"a.dwg", std::string("AC1014x"), -1},
                      DetectCase{"a.dxf", std::string("AC1014x"), 1},
                      DetectCase{"a.dxf", Dwg("AC1015"), 15},
                      DetectCase{"b.dxf", BinaryDxf("AC1009"), 2},
                      DetectCase{"b.txt", BinaryDxf("AC1015"), 2},
                      DetectCase{"c.DxF", "0\nSECTION\n", 1}, DetectCase{"cdxf", "0\n", 1},
                      DetectCase{"c.txt", "0\n", -1}, DetectCase{"xf", "0\n", -1},
                      DetectCase{"", "0\n", -1}));

TEST(TolvexDetect, VersionWordStringAndCodePage) {
  Detect d("a.dwg", Dwg("AC1015", 1));
  // Bytes 0x12 0x34 0x56 0x78 are expected as 0x12345678, so the word is read with its first byte
  // most significant, whatever the byte order of the machine.
  EXPECT_EQ(0x12345678u, d.session.versionWord);
  EXPECT_STREQ("AC1015", d.session.header.versionString);
  EXPECT_EQ(1, d.session.header.codePageNumber);
  EXPECT_STREQ("ASCII", d.session.header.codePageName);
  Detect unnamed("a.dwg", Dwg("AC1014", 2));
  EXPECT_STREQ("ANSI_1252", unnamed.session.header.codePageName);
  // Page number 1 would give ASCII if it were used, as in the AC1015 case above, so ANSI_1252 here
  // shows that the byte was ignored.
  Detect r12("a.dwg", Dwg("AC1009", 1));
  EXPECT_STREQ("ANSI_1252", r12.session.header.codePageName);  // R12 has no code page here
  EXPECT_EQ(0x12345678u, r12.session.versionWord);
  Detect dxf("a.dxf", "0\nSECTION\n");
  EXPECT_EQ(0u, dxf.session.versionWord);
  // The version string takes the first six characters of whatever the window holds, here the
  // digit, the newline and SECT, even though a text DXF has no version there.
  EXPECT_STREQ("0\nSECT", dxf.session.header.versionString);
}

// The version text at offset 50 sets the width of group codes: one byte for AC1009, matched
// without regard to case, and two bytes for AC1015. Reading with the wrong width would put every
// later group out of step.
TEST(TolvexDetect, BinaryDxfGroupCodeWidth) {
  Detect r12("b.dxf", BinaryDxf("ac1009"));
  EXPECT_EQ(1, r12.session.stream.groupCodeWidth);
  EXPECT_EQ(12, r12.session.header.versionCode);
  EXPECT_EQ(12, r12.session.dxfVersion);
  Detect later("b.dxf", BinaryDxf("AC1015"));
  EXPECT_EQ(2, later.session.stream.groupCodeWidth);
  EXPECT_EQ(0, later.session.dxfVersion);
}

// The callback receives nothing but the error code, so its call count and its answer travel
// through these globals. A test has to set both before it installs the callback.
int32_t g_calls = 0;
int32_t g_answer = 0;
int32_t Callback(int32_t code) {
  ++g_calls;
  EXPECT_EQ(-438, code);
  return g_answer;
}

// Without a callback the text decides: a null text lets reading go on, and a non-null text is
// thrown as a ReadFailure. With a callback its answer decides instead: 0 continues even when a
// text is given, and 1 throws the fixed user-break text even when the text is null.
TEST(TolvexReadErrors, CallbackDecidesAndAbortStopsAtTheNextCheck) {
  DrawingSession d("x.dwg");
  CDBSetErrorCallback(nullptr);
  EXPECT_NO_THROW(d.ReportReadError(-438, nullptr));
  try {
    d.ReportReadError(-438, "Invalid File");
    FAIL();
  } catch (const ReadFailure& f) {
    EXPECT_STREQ("Invalid File", f.text);
  }
  CDBSetErrorCallback(Callback);
  g_calls = 0;
  g_answer = 0;
  EXPECT_NO_THROW(d.ReportReadError(-438, "Invalid File"));
  g_answer = 1;
  try {
    d.ReportReadError(-438, nullptr);
    FAIL();
  } catch (const ReadFailure& f) {
    EXPECT_STREQ("User break! Aborted file reading", f.text);
  }
  EXPECT_EQ(2, g_calls);
  // The callback is set without naming a session, so it is removed here to keep it from answering
  // for later tests in the same process.
  CDBSetErrorCallback(nullptr);

  EXPECT_NO_THROW(d.CheckUserBreak());
  // The request raises a flag and throws nothing itself. The next CheckUserBreak turns the flag
  // into a ReadFailure and clears it, so one request stops one read.
  CDBAbortRead();
  try {
    d.CheckUserBreak();
    FAIL();
  } catch (const ReadFailure& f) {
    EXPECT_STREQ("User break! Read Aborted!!", f.text);
  }
  EXPECT_NO_THROW(d.CheckUserBreak());  // the flag was cleared
}

// Gives each test a session that can hand out handles: allocation records them in the object map,
// so the map must exist first. The session is also made the current drawing, and the destructor
// body undoes that before d itself is destroyed.
class SessionWithMap : public ::testing::Test {
 protected:
  SessionWithMap() : d("t.dxf") {
    d.EnsureObjectMap();
    SetCurrentDrawing(&d);
  }
  ~SessionWithMap() override { SetCurrentDrawing(nullptr); }
  DrawingSession d;
};

// The next handle is one above the highest seen so far. Reading 0x2F makes the next one 0x30,
// reading 5 changes nothing, and reading 0x1FFFFFFFF gives 0x200000000, which checks the carry out
// of the low 32 bits. The map offset differs by origin: 100 for the allocated handle looked up
// here, 0 for the one that was read.
TEST_F(SessionWithMap, HandlesAreAllocatedAndRegistered) {
  EXPECT_EQ(1u, HandleValue(d.AllocateHandle()));
  EXPECT_EQ(2u, HandleValue(d.AllocateHandle()));
  EXPECT_EQ(100, d.objectMap->FindOffset(MakeHandle(2)));
  d.RegisterReadHandle(MakeHandle(0x2F));
  EXPECT_EQ(0, d.objectMap->FindOffset(MakeHandle(0x2F)));
  EXPECT_EQ(0x30u, HandleValue(d.AllocateHandle()));
  d.RegisterReadHandle(MakeHandle(5));  // a lower handle keeps the counter
  EXPECT_EQ(0x31u, HandleValue(d.AllocateHandle()));
  d.RegisterReadHandle(MakeHandle(0x1FFFFFFFFull));
  EXPECT_EQ(0x200000000ull, HandleValue(d.AllocateHandle()));
}

TEST_F(SessionWithMap, DefaultTables) {
  d.CreateDefaultTables();
  // Row order matters, because the checks below and AssignCurrentTableEntries are tied to
  // positions: row 1 is BYLAYER and row 2 is CONTINUOUS.
  ASSERT_EQ(3, d.linetypes.count());
  EXPECT_STREQ("BYBLOCK", d.linetypes.row(0)->name);
  EXPECT_STREQ("BYLAYER", d.linetypes.row(1)->name);
  EXPECT_STREQ("CONTINUOUS", d.linetypes.row(2)->name);
  EXPECT_TRUE(SameHandle(d.header.continuousLinetypeHandle, d.linetypes.row(2)->handle));
  EXPECT_TRUE(SameHandle(d.header.bylayerLinetypeHandle, d.linetypes.row(1)->handle));
  // Lookup ignores case but compares the whole name, so CONTINUOUS2 finds nothing. A null name
  // gives a null result rather than an error.
  EXPECT_EQ(d.linetypes.row(2), d.linetypes.FindRecord("continuous"));
  EXPECT_EQ(nullptr, d.linetypes.FindRecord(nullptr));
  EXPECT_EQ(nullptr, d.linetypes.FindRecord("CONTINUOUS2"));

  ASSERT_EQ(1, d.layers.count());
  auto* layer = static_cast<LayerRow*>(d.layers.row(0));
  EXPECT_STREQ("0", layer->name);
  EXPECT_EQ(7, layer->colour);
  // The layer stores the handle of the CONTINUOUS row, and the dimension style below stores that
  // of the text style, so linetypes and text styles must be created before the rows that refer to
  // them.
  EXPECT_TRUE(SameHandle(d.linetypes.row(2)->handle, layer->linetype));
  EXPECT_EQ(0, layer->xrefIndex);
  EXPECT_EQ(-3, layer->lineweight);

  auto* style = static_cast<StyleRow*>(d.styles.row(0));
  ASSERT_NE(nullptr, style);
  EXPECT_STREQ("STANDARD", style->name);
  EXPECT_EQ(0.2, style->lastHeight);
  EXPECT_EQ(0.0, style->fixedHeight);
  EXPECT_STREQ("txt", style->fontFile);
  auto* dim = static_cast<DimStyleRow*>(d.dimStyles.row(0));
  ASSERT_NE(nullptr, dim);
  EXPECT_EQ(12, dim->flags);
  EXPECT_EQ(3, dim->unsetByte);
  EXPECT_EQ(0.18, dim->dimasz);
  EXPECT_TRUE(SameHandle(style->handle, dim->dimtxsty));
  auto* vport = static_cast<VportRow*>(d.vports.row(0));
  ASSERT_NE(nullptr, vport);
  EXPECT_STREQ("*ACTIVE", vport->name);
  EXPECT_EQ(16, vport->flags);
  EXPECT_EQ(10.0, vport->height);
  EXPECT_EQ(1.49202, vport->aspectRatio);
  EXPECT_EQ(1, vport->ucsIcon);
  EXPECT_EQ(1.0, vport->ucsXAxis[0]);
  EXPECT_EQ(1.0, vport->ucsYAxis[1]);
  EXPECT_STREQ("ACAD", d.appids.row(0)->name);
  EXPECT_EQ(0, d.views.count());
  // A table without rows still gets a handle of its own, which the header refers to.
  EXPECT_FALSE(HandleIsZero(d.header.viewTableHandle));
  EXPECT_FALSE(HandleIsZero(d.header.ucsTableHandle));
  EXPECT_TRUE(SameHandle(d.header.layerTableHandle, d.layers.handle));

  // Every handle is distinct.
  std::vector<uint64_t> seen;
  for (SymbolTable* t : {&d.vports, &d.linetypes, &d.layers, &d.styles, &d.appids, &d.dimStyles}) {
    seen.push_back(HandleValue(t->handle));
    for (int32_t i = 0; i < t->count(); ++i) seen.push_back(HandleValue(t->row(i)->handle));
  }
  // Sorting puts equal handles side by side, so adjacent_find reaches the end exactly when the
  // collected values hold no duplicate.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen.end(), std::adjacent_find(seen.begin(), seen.end()));

  // Current entries are taken from the rows created above, so this call comes after
  // CreateDefaultTables. The current linetype becomes BYLAYER, not the CONTINUOUS linetype that
  // the layer itself uses.
  d.AssignCurrentTableEntries();
  EXPECT_TRUE(SameHandle(d.header.clayer, layer->handle));
  EXPECT_STREQ("0", d.header.clayerName);
  EXPECT_TRUE(SameHandle(d.header.celtype, d.linetypes.row(1)->handle));
  EXPECT_TRUE(SameHandle(d.defaultLinetypeHandle, d.linetypes.row(1)->handle));
  EXPECT_TRUE(SameHandle(d.defaultLayerHandle, layer->handle));
  EXPECT_TRUE(SameHandle(d.header.dimtxsty, style->handle));
}

// No default tables are created here, so there is no text style to refer to and dimtxsty stays a
// zero handle. The format must be set before the viewport is added, since it selects the starting
// values: height 14.62 and ucsIcon 3 here, against 10.0 and 1 in the default tables test.
TEST_F(SessionWithMap, DimStyleWithoutTextStyleAndR2000Viewport) {
  d.format = kFormatDwgR2000;
  auto* dim = d.dimStyles.AddDimStyleRecord(d, "STANDARD");
  EXPECT_TRUE(HandleIsZero(dim->dimtxsty));
  auto* vport = d.vports.AddVportRecord(d, "*ACTIVE");
  EXPECT_EQ(14.621882084396, vport->height);
  EXPECT_EQ(3.3611111111111, vport->aspectRatio);
  EXPECT_EQ(3, vport->ucsIcon);
}

TEST_F(SessionWithMap, AddRecordByName) {
  d.CreateDefaultTables();
  // A refused name, whether a duplicate (-433) or null (-434), leaves the table as it was: no row
  // is added and the changed mark stays clear.
  EXPECT_EQ(-433, d.layers.AddRecord(d, "0", 0));
  EXPECT_EQ(-434, d.layers.AddRecord(d, nullptr, 0));
  EXPECT_EQ(0, d.layers.changed);
  EXPECT_EQ(1, d.layers.count());
  // Taken just before the successful call, to show that the new row gets exactly the next free
  // handle.
  const uint64_t next = d.nextHandle;
  EXPECT_EQ(0, d.layers.AddRecord(d, "Walls", 4));
  ASSERT_EQ(2, d.layers.count());
  auto* row = static_cast<LayerRow*>(d.layers.row(1));
  EXPECT_STREQ("Walls", row->name);
  EXPECT_EQ(4, row->flags);
  EXPECT_EQ(1, row->added);
  EXPECT_EQ(1, d.layers.changed);
  EXPECT_EQ(next, HandleValue(row->handle));
  // Duplicates are found without regard to case, so WALLS collides with the Walls row added above.
  EXPECT_EQ(-433, d.layers.AddRecord(d, "WALLS", 0));
  EXPECT_EQ(0, d.linetypes.AddRecord(d, "DASHED", 0));
  EXPECT_EQ(TableKind::kLinetype, d.linetypes.row(3)->kind);
  EXPECT_EQ(65, static_cast<LinetypeRow*>(d.linetypes.row(3))->alignment);
  EXPECT_EQ(-1, d.linetypes.row(3)->xrefIndex);
}

// Each block record and its two end entities must agree: the record's blockHandle and endblkHandle
// equal the handles stored in the entities it points to. The entity mode tells the spaces apart, 2
// for model space and 1 for paper space.
TEST_F(SessionWithMap, DefaultBlocksAndObjects) {
  d.CreateDefaultBlocks();
  BlockRecordObject& model = d.blockList.modelSpace;
  BlockRecordObject& paper = d.blockList.paperSpace;
  EXPECT_STREQ("*MODEL_SPACE", model.name);
  EXPECT_STREQ("*PAPER_SPACE", paper.name);
  EXPECT_TRUE(SameHandle(model.handle, d.header.modelSpaceBlockHandle));
  EXPECT_TRUE(SameHandle(paper.handle, d.blockList.paperSpaceHandle));
  ASSERT_NE(nullptr, model.blockEntity);
  ASSERT_NE(nullptr, model.endblkEntity);
  EXPECT_STREQ("*MODEL_SPACE", model.blockEntity->name);
  EXPECT_EQ(2, model.blockEntity->entityMode);
  EXPECT_EQ(1, paper.endblkEntity->entityMode);
  EXPECT_TRUE(SameHandle(model.blockHandle, model.blockEntity->handle));
  EXPECT_TRUE(SameHandle(paper.endblkHandle, paper.endblkEntity->handle));
  EXPECT_EQ(31, model.endblkEntity->TypeCode());
  BlockEntity* before = model.blockEntity;
  d.EnsureBlockEnds(&model);  // nothing new when both exist
  EXPECT_EQ(before, model.blockEntity);
  // Block lookup is looser than table lookup: the leading star, the underscore and the case make
  // no difference, so PAPERSPACE finds *PAPER_SPACE.
  EXPECT_EQ(&model, d.blockList.FindByName("*ModelSpace"));
  EXPECT_EQ(&paper, d.blockList.FindByName("PAPERSPACE"));
  EXPECT_EQ(nullptr, d.blockList.FindByName("DOOR"));

  d.CreateDefaultObjects();
  // Names and handles are parallel arrays: the same index gives an entry's name and the handle of
  // its dictionary.
  ASSERT_EQ(2, d.namedObjects.count);
  EXPECT_STREQ("ACAD_GROUP", d.namedObjects.names[0]);
  EXPECT_STREQ("ACAD_MLINESTYLE", d.namedObjects.names[1]);
  EXPECT_TRUE(SameHandle(d.namedObjects.handles[0], d.groupDictionaryHandle));
  EXPECT_TRUE(SameHandle(d.namedObjects.handles[1], d.header.mlineStyleDictionaryHandle));
  EXPECT_TRUE(SameHandle(d.mlineStyles.owner, d.header.namedObjectsHandle));
  ASSERT_EQ(1, d.mlineStyles.count());
  auto* ml = static_cast<MlineStyleRow*>(d.mlineStyles.row(0));
  EXPECT_STREQ("STANDARD", ml->name);
  EXPECT_EQ(-1, ml->fillColour);
  // The two elements lie half a unit on either side of the line, at 0.5 and -0.5.
  ASSERT_EQ(2, ml->elementCount);
  EXPECT_EQ(0.5, ml->elements[0].offset);
  EXPECT_EQ(-0.5, ml->elements[1].offset);
  EXPECT_EQ(32767, ml->elements[1].linetypeIndex);
  EXPECT_TRUE(SameHandle(d.header.cmlstyle, ml->handle));
}

TEST(TolvexHeaderVariables, FillCopiesValuesAndLeavesGaps) {
  HeaderVariables h;
  std::strcpy(h.versionString, "AC14");
  h.ucsxdir[2] = 5.0;
  h.ucsydir[2] = -5.0;
  h.ucsorg[2] = 3.0;
  h.proxygraphics = 0x1234;
  h.fillmode = -1;
  HeaderVariablesRecord r;
  // The pattern 0xCC marks bytes that the fill does not write, which the range checks at the end
  // of this test rely on.
  std::memset(&r, 0xCC, sizeof r);
  EXPECT_EQ(-421, h.FillHeaderVariables(nullptr, 7));
  ASSERT_EQ(0, h.FillHeaderVariables(&r, 7));
  EXPECT_EQ(7, r.versionWord);
  // The four-character version must arrive padded with zeros to six bytes, with versionEnd as a
  // separate zero byte after them.
  EXPECT_EQ(0, std::memcmp(r.version, "AC14\0\0", 6));
  EXPECT_EQ(0, r.versionEnd);
  // The z parts of the two axis directions are written as zero even though 5.0 and -5.0 were set,
  // while the origin keeps its z of 3.0.
  EXPECT_EQ(0.0, r.ucsxdir[2]);
  EXPECT_EQ(0.0, r.ucsydir[2]);
  EXPECT_EQ(3.0, r.ucsorg[2]);
  // The same variable is written twice: its low byte here, 0x34 out of 0x1234, and the full value
  // in the field below.
  EXPECT_EQ(0x34, r.proxyGraphicsLow);
  EXPECT_EQ(0x1234, r.proxygraphics);
  EXPECT_EQ(-1, r.fillmode);  // a byte sign-extended
  EXPECT_EQ(1, r.constant146);
  EXPECT_EQ(5, r.constant148);
  EXPECT_EQ(0, r.constant662);
  EXPECT_EQ(1, r.usrtimer);
  EXPECT_EQ(0.0, r.backClip);
  EXPECT_EQ(0.0, r.frontClip);
  EXPECT_EQ(0, r.ucsFollow);
  const auto* b = reinterpret_cast<const unsigned char*>(&r);
  // Takes a half-open byte range: from is checked, to is not. The calls start one past a one-byte
  // field, or at a reserved field, and end at the offset of the next written field, so moving a
  // field in the record changes what they cover.
  auto untouched = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) EXPECT_EQ(0xCC, b[i]) << i;
  };
  untouched(offsetof(HeaderVariablesRecord, versionEnd) + 1, offsetof(HeaderVariablesRecord, angbase));
  untouched(offsetof(HeaderVariablesRecord, attdia) + 1, offsetof(HeaderVariablesRecord, attmode));
  untouched(offsetof(HeaderVariablesRecord, blipmode) + 1, offsetof(HeaderVariablesRecord, cecolor));
  untouched(offsetof(HeaderVariablesRecord, proxyGraphicsLow) + 1, offsetof(HeaderVariablesRecord, pucsname));
  untouched(offsetof(HeaderVariablesRecord, reserved1312), offsetof(HeaderVariablesRecord, dimazin));
  // The last field is three doubles, 24 bytes, and nothing may follow it, not even padding. A
  // field added at the end breaks this check.
  EXPECT_EQ(sizeof(HeaderVariablesRecord), offsetof(HeaderVariablesRecord, ucsorgback) + 24);
}

struct DefaultCase {
  const char* name;
  // A plain function pointer is enough because the HV lambdas capture nothing. Values of different
  // types are all compared as double, which holds the 32-bit integers in the table exactly.
  double (*get)(const HeaderVariablesRecord&);
  double expected;
};

class TolvexHeaderDefaults : public ::testing::TestWithParam<DefaultCase> {};

// The value is read from the filled record, not from HeaderVariables, so both the initial value
// and its copying are tested. The 0xCC pattern makes a field that was never written show up as a
// wrong value.
TEST_P(TolvexHeaderDefaults, InitialValue) {
  HeaderVariables h;
  HeaderVariablesRecord r;
  std::memset(&r, 0xCC, sizeof r);
  ASSERT_EQ(0, h.FillHeaderVariables(&r, 0));
  EXPECT_EQ(GetParam().expected, GetParam().get(r)) << GetParam().name;
}

// The field text is used twice, as the case name and after r., so an element such as limmax[0]
// works and is named that way when a check fails.
#define HV(field, value) DefaultCase{#field, [](const HeaderVariablesRecord& r) { return static_cast<double>(r.field); }, value}

// The comparison is exact, so a field such as dimasz must be stored as a double: 0.18 kept as a
// float would no longer be equal. The extents start inverted, minimum 1e20 and maximum -1e20, so
// the first ordinary point replaces both.
INSTANTIATE_TEST_SUITE_P(
    Variables, TolvexHeaderDefaults,
    ::testing::Values(HV(attmode, 1), HV(attreq, 1), HV(cecolor, -1), HV(celtscale, 1.0),
                      HV(cmlscale, 1.0), HV(coords, 1), HV(delobj, 1), HV(dimaltd, 2),
                      HV(dimaltf, 25.4), HV(dimaso, 1), HV(dimasz, 0.18), HV(dimcen, 0.09),
                      HV(dimdec, 4), HV(dimdli, 0.38), HV(dimexe, 0.18), HV(dimexo, 0.0625),
                      HV(dimfit, 3), HV(dimgap, 0.09), HV(dimsho, 1), HV(dimsah2, 1),
                      HV(dimtih, 1), HV(dimtoh, 1), HV(dimtolj, 1), HV(dimtxt, 0.18),
                      HV(dimunit, 2), HV(dragmode, 2), HV(facetres, 0.5), HV(fillmode, 1),
                      HV(gridunit[0], 0.5), HV(handling, 1), HV(isolines, 4),
                      HV(viewLensLength, 50.0), HV(limmax[0], 12.0), HV(limmax[1], 9.0),
                      HV(lunits, 2), HV(luprec, 4), HV(maxactvp, 16), HV(mirrtext, 1),
                      HV(pickstyle, 1), HV(plimmax[0], 12.0), HV(psltscale, 1),
                      HV(pucsxdir[0], 1.0), HV(pucsydir[1], 1.0), HV(regenmode, 1),
                      HV(shadedge, 3), HV(shadedif, 70), HV(sketchinc, 0.1),
                      HV(snapunit[1], 0.5), HV(splinesegs, 8), HV(splinetype, 6), HV(surfv, 6),
                      HV(tdcreateDay, 2450840), HV(tdcreateMs, 64966128),
                      HV(tdupdateDay, 2450840), HV(textsize, 0.2), HV(textQuality, 50),
                      HV(tilemode, 1), HV(tracewid, 0.05), HV(ucsIconMode, 1),
                      HV(ucsxdir[0], 1.0), HV(ucsydir[1], 1.0), HV(viewctr[0], 7.99468),
                      HV(viewctr[1], 4.5), HV(viewdir[2], 1.0), HV(viewsize, 9.0),
                      HV(visretain, 1), HV(worldview, 1), HV(treedepth, 3020),
                      HV(r12Value1589, 2), HV(dimdsep, 46), HV(celweight, -1),
                      HV(insunits, 1), HV(dimlwd, -2), HV(dimlwe, -2), HV(dimlunit, 2),
                      HV(extmin[2], 1e20), HV(pextmax[0], -1e20), HV(angbase, 0.0),
                      HV(ucsorgback[2], 0.0)));

TEST(TolvexHeaderVariables, TextsAndCodePages) {
  HeaderVariables h;
  HeaderVariablesRecord r;
  ASSERT_EQ(0, h.FillHeaderVariables(&r, 0));
  EXPECT_STREQ("Acad", r.menu);
  EXPECT_STREQ("", r.dimpost);
  EXPECT_STREQ("", r.dimblk2);
  EXPECT_STREQ("{FDEAD576-A652-11D2-9A35-0060089B3A3F}", r.fingerprintguid);
  EXPECT_STREQ("ANSI_1252", r.dwgCodePage);
  // The record holds pointers to the handles inside h, not copies. It must not be used after h is
  // gone, and a later change to h shows through it.
  EXPECT_EQ(&h.clayer, r.clayer);
  EXPECT_EQ(&h.handseed, r.handseed);
  struct {
    int16_t number;
    const char* name;
  } pages[] = {{30, "ANSI_1252"}, {2, "ANSI_1252"}, {40, "ANSI_949"}, {23, "MAC-ROMAN"},
               {0, "MAC-ROMAN"}, {-1, "MAC-ROMAN"}, {41, "MAC-ROMAN"}, {1, "ASCII"}};
  // Numbers outside the table, here 0, -1 and 41, fall back to MAC-ROMAN, the same name that 23
  // has by right. 40 is still looked up and gives ANSI_949.
  for (const auto& p : pages) {
    h.SetCodePageName(p.number);
    EXPECT_STREQ(p.name, h.codePageName) << p.number;
  }
}

// An object starts with a two-byte size, low byte first: 10 and 0 give 10, which fits in the
// 100-byte file, while 0xFF and 0x7F give 32767, which does not. Success returns 1 and leaves the
// cursor on the size word; an object that does not fit returns 0 without throwing.
TEST(TolvexBeginObject, FramesObjectsThatFitTheFile) {
  DrawingSession d("x.dwg");
  std::vector<uint8_t> window(kWindowSize + 1, 0);
  window[0] = 10;  // size 10
  window[20] = 0xFF;
  window[21] = 0x7F;  // size 32767: beyond the file
  d.stream.window = window.data();
  d.stream.fileSize = 100;
  d.stream.position = 0;
  EXPECT_EQ(1, d.BeginObject());
  EXPECT_EQ(window.data(), d.stream.cursor);
  EXPECT_EQ(2, d.stream.sizePrefixWidth);
  d.stream.position = 20;
  EXPECT_EQ(0, d.BeginObject());
  d.stream.position = 98;  // the size word itself runs past the end
  EXPECT_EQ(0, d.BeginObject());
  // The vector was declared after the session and is freed first, so the stream must let go of it
  // here.
  d.stream.window = nullptr;
}

}  // namespace
}  // namespace tolvex
