// The exported frame of the drawing-file reader: slots, results, texts.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::EmptyEntitiesDxf;
using tolvex_test::ScratchDir;

// The library copies like strncpy and may leave no NUL, so the buffer has one zeroed byte more
// than the length passed. That byte ends the string even when the text fills the whole length.
std::string LastMessage(int32_t length = 512) {
  std::vector<char> buf(static_cast<size_t>(length) + 1, '\0');
  EXPECT_EQ(0, CDBGetLastErrorMsg(buf.data(), length));
  return std::string(buf.data());
}

std::string MessageOf(int32_t code) {
  char buf[128] = {};
  // Passing one less than the size keeps the last zero of buf as terminator.
  EXPECT_EQ(0, CDBGetErrorMessage(code, buf, sizeof buf - 1));
  return buf;
}

// Fills all 100 slots, checks that the next open fails, then frees one slot and checks that it is
// the one handed out again.
TEST(TolvexSlots, HundredAndFirstOpenFailsAndFreedSlotIsReused) {
  ScratchDir dir;
  const std::string path = dir.Write("a.dxf", EmptyEntitiesDxf());
  std::vector<int32_t> opened;
  for (int i = 0; i < 100; ++i) {
    const int32_t slot = CDBStartFileReading(path.c_str());
    // Stops at the first failure, so the assertion below reports how many opens succeeded.
    if (slot < 0) break;
    opened.push_back(slot);
  }
  // Other tests of this program end what they open, so all 100 are ours.
  ASSERT_EQ(100u, opened.size());
  // Marks each slot number as it turns up; together with the range checks this proves that 0 to 99
  // were each given once.
  std::vector<bool> seen(100, false);
  for (int32_t s : opened) {
    ASSERT_GE(s, 0);
    ASSERT_LT(s, 100);
    EXPECT_FALSE(seen[static_cast<size_t>(s)]);
    seen[static_cast<size_t>(s)] = true;
  }
  EXPECT_EQ(-1, CDBStartFileReading(path.c_str()));
  EXPECT_EQ(CDB_FILE_ALREADY_OPEN, CDBGetLastError());
  // Asking for the last error does not clear it, so the second call must still see the failure.
  EXPECT_NE(0, CDBGetLastError());

  // Slot 7 becomes invalid at once when it is ended. As the only free one, it must be the slot the
  // next open returns, and that success sets the last error back to 0.
  EXPECT_EQ(0, CDBEndOperation(7));
  EXPECT_EQ(-1, CDBGetErrorNumber(7));
  EXPECT_EQ(CDB_INVALID_DRAWING, CDBGetLastError());
  EXPECT_EQ(7, CDBStartFileReading(path.c_str()));
  EXPECT_EQ(0, CDBGetLastError());
  for (int32_t s = 0; s < 100; ++s) EXPECT_EQ(0, CDBEndOperation(s));
}

TEST(TolvexSlots, InvalidSlotsGiveMinusOneWithInvalidDrawing) {
  ScratchDir dir;
  const std::string path = dir.Write("b.dxf", EmptyEntitiesDxf());
  const int32_t ended = CDBStartFileReading(path.c_str());
  ASSERT_GE(ended, 0);
  ASSERT_EQ(0, CDBEndOperation(ended));
  char buf[16];
  // Covers numbers below the range, 100 as the first above it, one far above, and a slot that was
  // valid until it was ended.
  for (int32_t slot : {-1, -100, 100, 5000, ended}) {
    SCOPED_TRACE(slot);
    CDBGetErrorMessage(0, buf, sizeof buf);  // stores nothing
    EXPECT_EQ(-1, CDBGetErrorNumber(slot));
    EXPECT_EQ(CDB_INVALID_DRAWING, CDBGetLastError());
    EXPECT_EQ(-1, CDBGetDrawingVersion(slot, buf));
    EXPECT_EQ(CDB_INVALID_DRAWING, CDBGetLastError());
    EXPECT_EQ(-1, CDBGetError(slot, buf, sizeof buf));
    HeaderVariablesRecord rec;
    EXPECT_EQ(-1, CDBGetAllVariables(slot, &rec));
    // Ending a slot that is not open still returns 0, unlike the queries, which return -1.
    EXPECT_EQ(0, CDBEndOperation(slot));
  }
  EXPECT_EQ("Invalid drawing handle", LastMessage());
}

// There are far more rounds than the 100 slots, so a slot that was not given back would show,
// either as a different number in the next round or as a failed open.
TEST(TolvexSlots, OpeningAndEndingManyDrawingsReusesOneSlot) {
  ScratchDir dir;
  const std::string path = dir.Write("loop.dxf", EmptyEntitiesDxf());
  const int32_t first = CDBStartFileReading(path.c_str());
  ASSERT_GE(first, 0);
  ASSERT_EQ(0, CDBEndOperation(first));
  for (int i = 0; i < 10000; ++i) {
    const int32_t slot = CDBStartFileReading(path.c_str());
    ASSERT_EQ(first, slot) << "iteration " << i;
    ASSERT_EQ(0, CDBEndOperation(slot));
  }
}

struct TextCase {
  int32_t code;
  const char* text;
};

class TolvexErrorTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(TolvexErrorTexts, CodeGivesText) {
  // The left side is a C string and the right a std::string, so this compares content. Spelling
  // and letter case are part of what is checked.
  EXPECT_EQ(GetParam().text, MessageOf(GetParam().code));
}

// Codes inside the range of known ones, such as -413 and -434, can still be without a text and
// then give the same answer as codes outside it. For the last case, 65136 - 65536 = -400.
INSTANTIATE_TEST_SUITE_P(
    Codes, TolvexErrorTexts,
    ::testing::Values(TextCase{0, "Successfuly completed"}, TextCase{-400, "File already open"},
                      TextCase{-401, "Unable to open file"}, TextCase{-408, "Drawing file corrupted"},
                      TextCase{-412, "Entity not found"},
                      TextCase{-433, "Table with this name already exists"},
                      TextCase{-436, "Warning! Non-default treedepth value found"},
                      TextCase{-439, "Error reading Model space entties"},
                      TextCase{-440, "Error reading Paper space entties"},
                      TextCase{-441, "Unknown error code"}, TextCase{-413, "Unknown error code"},
                      TextCase{-434, "Unknown error code"}, TextCase{7, "Unknown error code"},
                      // The code is taken as 16 bits: 65136 is -400.
                      TextCase{65136, "File already open"}));

// The buffers are filled with X before each call, so a byte that still reads X was not written.
TEST(TolvexTextCopies, CopyHasStrncpySemantics) {
  ScratchDir dir;
  // The failed open puts a known code in the last error, whose text the first copy below is taken
  // from.
  EXPECT_EQ(-1, CDBStartFileReading((dir.dir() + "/missing.dxf").c_str()));
  ASSERT_EQ(CDB_UNABLE_TO_OPEN, CDBGetLastError());
  char buf[8];
  std::memset(buf, 'X', sizeof buf);
  ASSERT_EQ(0, CDBGetLastErrorMsg(buf, 5));
  EXPECT_EQ(0, std::memcmp(buf, "UnablXXX", 8));  // five bytes, no NUL

  std::memset(buf, 'X', sizeof buf);
  ASSERT_EQ(0, CDBGetErrorMessage(-411, buf, 7));
  EXPECT_EQ(0, std::memcmp(buf, "Block nX", 8));

  // A short text is zero-padded to the length.
  std::memset(buf, 'X', sizeof buf);
  ASSERT_EQ(0, CDBGetErrorMessage(-423, buf, 7));
  EXPECT_EQ(0, std::memcmp("Empty b", buf, 7));
  char pad[16];
  std::memset(pad, 'X', sizeof pad);
  ASSERT_EQ(0, CDBGetErrorMessage(-423, pad, 14));
  // "Empty block" has 11 characters, so a length of 14 adds three zero bytes. The fifteenth byte
  // must still be X, which shows that the padding stops at the length.
  EXPECT_EQ(0, std::memcmp("Empty block\0\0\0X", pad, 15));

  // The length is taken as 16 bits: 65537 copies one byte.
  std::memset(buf, 'X', sizeof buf);
  ASSERT_EQ(0, CDBGetErrorMessage(-401, buf, 65537));
  // 65537 is 0x10001 and its low 16 bits are 1, so only the U is copied.
  EXPECT_EQ(0, std::memcmp(buf, "UXXXXXXX", 8));

  // A null buffer, or a length that is zero or negative once cut to 16 bits, is refused with -1.
  EXPECT_EQ(-1, CDBGetErrorMessage(-401, nullptr, 5));
  EXPECT_EQ(-1, CDBGetErrorMessage(-401, buf, 0));
  EXPECT_EQ(-1, CDBGetErrorMessage(-401, buf, -3));
  EXPECT_EQ(-1, CDBGetErrorMessage(-401, buf, 65536));  // 16 bits: 0
  EXPECT_EQ(-1, CDBGetLastErrorMsg(nullptr, 5));
  EXPECT_EQ(-1, CDBGetLastErrorMsg(buf, 0));
}

// A file and the outcome of opening it. The name counts as much as the bytes, because its ending
// decides how the file is read.
struct OpenCase {
  const char* name;
  std::string bytes;
  int32_t result;
  // The text of the last error can be more exact than the code: several cases share -408 but
  // differ in their message.
  const char* message;
};

class TolvexOpen : public ::testing::TestWithParam<OpenCase> {};

// A successful open must leave 0 both as the library's last error and as the slot's own error
// number. A failed one must return -1 and no slot.
TEST_P(TolvexOpen, ResultAndMessage) {
  const OpenCase& c = GetParam();
  ScratchDir dir;
  const std::string path = dir.Write(c.name, c.bytes);
  const int32_t slot = CDBStartFileReading(path.c_str());
  EXPECT_EQ(c.result, CDBGetLastError());
  EXPECT_EQ(c.message, LastMessage());
  if (c.result == 0) {
    ASSERT_GE(slot, 0);
    EXPECT_EQ(0, CDBGetErrorNumber(slot));
    char buf[32] = {};
    EXPECT_EQ(0, CDBGetError(slot, buf, sizeof buf - 1));
    EXPECT_STREQ("Successfuly completed", buf);
    CDBEndOperation(slot);
  } else {
    EXPECT_EQ(-1, slot);
  }
}

// The same bytes open as mixed.DxF and nodotdxf but not as plain.txt, so letter case is ignored
// and the name need only end in dxf, even without a dot. The two messages for a missing EOF and a
// missing ENTITIES section differ in their capitals, and the comparison notices that.
INSTANTIATE_TEST_SUITE_P(
    Files, TolvexOpen,
    ::testing::Values(
        OpenCase{"empty.dxf", "", -408, "Invalid file format!"},
        OpenCase{"plain.txt", EmptyEntitiesDxf(), -408, "Unsupported version (unknown)"},
        OpenCase{"mixed.DxF", EmptyEntitiesDxf(), 0, "Successfuly completed"},
        OpenCase{"nodotdxf", EmptyEntitiesDxf(), 0, "Successfuly completed"},
        OpenCase{"noeof.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", -408, "Invalid Dxf File"},
        OpenCase{"noentities.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", -408,
                 "Invalid dxf file"},
        // A version text followed by another byte is no DWG version.
        OpenCase{"drawing.dwg", std::string("AC1014x") + std::string(40, '\0'), -408,
                 "Unsupported version (unknown)"}));

// An empty or null path is reported like a file that is not there. The parameterized cases above
// run under the name Files/TolvexOpen, so this plain test does not clash with them.
TEST(TolvexOpen, MissingFileAndEmptyPath) {
  ScratchDir dir;
  EXPECT_EQ(-1, CDBStartFileReading((dir.dir() + "/none.dxf").c_str()));
  EXPECT_EQ(CDB_UNABLE_TO_OPEN, CDBGetLastError());
  EXPECT_EQ("Unable to open file", LastMessage());
  EXPECT_EQ(-1, CDBStartFileReading(""));
  EXPECT_EQ(CDB_UNABLE_TO_OPEN, CDBGetLastError());
  EXPECT_EQ(-1, CDBStartFileReading(nullptr));
  EXPECT_EQ(CDB_UNABLE_TO_OPEN, CDBGetLastError());
}

// A failed read keeps a message of its own beside the error code. That message must not outlive
// the next result, whether this is a successful open or an error from another call.
TEST(TolvexOpen, KeptTextGoesWithTheNextResult) {
  ScratchDir dir;
  const std::string bad = dir.Write("bad.dxf", "");
  const std::string good = dir.Write("good.dxf", EmptyEntitiesDxf());
  EXPECT_EQ(-1, CDBStartFileReading(bad.c_str()));
  EXPECT_EQ("Invalid file format!", LastMessage());
  const int32_t slot = CDBStartFileReading(good.c_str());
  ASSERT_GE(slot, 0);
  EXPECT_EQ("Successfuly completed", LastMessage());
  // Sets the kept message again while the good drawing stays open. The null argument that follows
  // must then report the text of its own code, not "Invalid file format!".
  EXPECT_EQ(-1, CDBStartFileReading(bad.c_str()));
  char v[8];
  EXPECT_EQ(-1, CDBGetDrawingVersion(slot, nullptr));
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
  EXPECT_EQ("Null/Invalid parameter", LastMessage());
  std::memset(v, 'X', sizeof v);
  EXPECT_EQ(0, CDBGetDrawingVersion(slot, v));
  // The version is six characters and a NUL, so callers need seven bytes; the eighth still holds
  // its X.
  EXPECT_EQ('\0', v[6]);
  EXPECT_EQ('X', v[7]);
  CDBEndOperation(slot);
}

TEST(TolvexCallbacks, SettersAndAbortReturnZeroAndStoreNothing) {
  ScratchDir dir;
  // Puts a known error in place. The three calls that follow return 0 without recording it as a
  // result, so this error must still be there afterwards.
  EXPECT_EQ(-1, CDBStartFileReading((dir.dir() + "/none.dxf").c_str()));
  EXPECT_EQ(0, CDBSetErrorCallback([](int32_t) -> int32_t { return 0; }));
  EXPECT_EQ(0, CDBSetProgressCallback([] {}));
  EXPECT_EQ(0, CDBAbortRead());
  EXPECT_EQ(CDB_UNABLE_TO_OPEN, CDBGetLastError());
  // A read clears an abort request made before it started.
  const std::string path = dir.Write("c.dxf", EmptyEntitiesDxf());
  const int32_t slot = CDBStartFileReading(path.c_str());
  EXPECT_GE(slot, 0);
  CDBEndOperation(slot);
  // Null is accepted by both setters with the same result of 0.
  EXPECT_EQ(0, CDBSetErrorCallback(nullptr));
  EXPECT_EQ(0, CDBSetProgressCallback(nullptr));
}

TEST(TolvexHeader, DefaultsOfADrawingWithoutHeader) {
  ScratchDir dir;
  const std::string path = dir.Write("d.dxf", EmptyEntitiesDxf());
  const int32_t slot = CDBStartFileReading(path.c_str());
  ASSERT_GE(slot, 0);
  HeaderVariablesRecord rec;
  // Fills the record with a pattern, so that fields the library sets can be told from bytes it
  // leaves alone.
  std::memset(&rec, 0xCC, sizeof rec);
  ASSERT_EQ(0, CDBGetAllVariables(slot, &rec));
  // A null record gives the error code itself, whereas an invalid slot gives -1.
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetAllVariables(slot, nullptr));
  for (int i = 0; i < 3; ++i) {
    // Without a header the extents are inside out, minimum above maximum, so they enclose no
    // point.
    EXPECT_EQ(1e20, rec.extmin[i]);
    EXPECT_EQ(-1e20, rec.extmax[i]);
  }
  EXPECT_EQ(12.0, rec.limmax[0]);
  EXPECT_EQ(9.0, rec.limmax[1]);
  EXPECT_STREQ("ANSI_1252", rec.dwgCodePage);
  EXPECT_EQ(0, rec.versionWord);
  // Handles of the current entries point to the drawing's own rows.
  ASSERT_NE(nullptr, rec.clayer);
  EXPECT_NE(0u, rec.clayer->low);
  ASSERT_NE(nullptr, rec.celtype);
  // The current layer and the current linetype are separate rows, so their handles must differ.
  EXPECT_NE(rec.clayer->low, rec.celtype->low);
  // Bytes the record does not hold keep their content.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
  // Starts one byte after the offset of versionEnd and ends just before angbase. Each byte between
  // must still be 0xCC, so the library may not clear or copy the record as one block.
  for (size_t i = offsetof(HeaderVariablesRecord, versionEnd) + 1;
       i < offsetof(HeaderVariablesRecord, angbase); ++i)
    EXPECT_EQ(0xCC, bytes[i]) << i;
  // The second such stretch, from reserved1312 up to dimazin. Moving fields in the record changes
  // what both loops cover.
  for (size_t i = offsetof(HeaderVariablesRecord, reserved1312);
       i < offsetof(HeaderVariablesRecord, dimazin); ++i)
    EXPECT_EQ(0xCC, bytes[i]) << i;
  CDBEndOperation(slot);
}

}  // namespace
