// COrvaneBeam: its record byte by byte, the version gates of reading, and
// the compact text and point arrays.
#include <gtest/gtest.h>

#include <cstring>

#include "document/beam.h"
#include "document/beamlist.h"

namespace vorplex {
namespace {

// Little-endian byte builders for hand-written records.
struct Bytes {
  std::string s;
  // Shifting the unsigned value gives the low byte first on any host and is well defined for
  // negatives: -1 becomes four FF bytes.
  Bytes& i32(int32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
    return *this;
  }
  Bytes& u16(uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
    return *this;
  }
  // memcpy takes the bit pattern of the double unchanged, so values can be compared exactly, byte
  // by byte.
  Bytes& f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) s += static_cast<char>((u >> (8 * k)) & 0xFF);
    return *this;
  }
  // One length byte, then the text. Lengths must stay below 255, because 0xFF is the prefix that
  // announces a long string.
  Bytes& str(const std::string& t) {  // short strings only
    s += static_cast<char>(t.size());
    s += t;
    return *this;
  }
  // Adds no length, for text such as the class name, whose length is written separately as a u16.
  Bytes& raw(const std::string& t) {
    s += t;
    return *this;
  }
};

// The fields 1 to 11 of a record.
Bytes Head(int width, int kind, int layer, CRect r, int nv, int dcode, double x, double y, int sr, int pass,
           int group) {
  // The vertex count is written as given and not checked against anything, so tests can build
  // records whose count does not match what follows. These fields take 64 bytes: twelve integers
  // and two doubles.
  Bytes b;
  b.i32(width).i32(kind).i32(layer).i32(r.left).i32(r.top).i32(r.right).i32(r.bottom).i32(nv).i32(dcode);
  b.f64(x).f64(y).i32(sr).i32(pass).i32(group);
  return b;
}

TEST(BeamRecord, WritesTheRecordByteForByte) {
  COrvaneBeam b(12, kBeamRoundPath);
  b.m_nLayer = 3;
  b.m_rect = CRect(-1, -2, 30, 40);
  b.m_nDcode = 17;
  b.m_dX = -1.0;
  b.m_dY = 1.0;
  b.m_nStepRepeat = 2;
  b.m_nPass = 1;
  b.m_nGroup = 2;
  b.m_strAttr = "A,B";
  b.m_nNcCode = 84;
  b.m_nLeadFlags = 1;
  b.m_strPartDetail = "R1";
  b.m_strRefDes = "U7";
  b.m_nNet = 9;
  b.m_strDrc = "E1,3,x";
  ImportVertex v[2] = {{1000.5, -2000.25, 0.0, 0}, {30000.0, 40000.0, 0.5, 2}};
  b.SetVertices(v, 2);

  Archive ar;
  b.Serialize(ar);
  // The order is part of the file format: head, attribute text, NC code, lead flags, part detail,
  // reference designator, net, DRC text, then 28 bytes per vertex. Most values differ from each
  // other, so swapped fields show up.
  Bytes want = Head(12, 3, 3, CRect(-1, -2, 30, 40), 2, 17, -1.0, 1.0, 2, 1, 2);
  want.str("A,B").i32(84).i32(1).str("R1").str("U7").i32(9).str("E1,3,x");
  want.f64(1000.5).f64(-2000.25).f64(0.0).i32(0);
  want.f64(30000.0).f64(40000.0).f64(0.5).i32(2);
  EXPECT_EQ(ar.Bytes(), want.s);
}

TEST(BeamRecord, WrittenAsAnObjectWithItsClass) {
  COrvaneBeam b(1, kBeamRoundFlash);
  Archive ar;
  ar.WriteObject(&b);
  Bytes want;
  // The first object of a class is preceded by the tag 0xFFFF, the schema number 7, the name
  // length 11 and the name itself.
  want.u16(0xFFFF).u16(7).u16(11).raw("COrvaneBeam");
  Bytes rec = Head(1, 1, 0, CRect(), 0, 0, 0.0, 0.0, 0, 0, 0);
  rec.str("").i32(0).i32(0).str("").str("").i32(-1).str("");
  EXPECT_EQ(ar.Bytes(), want.s + rec.s);

  Archive in(ar.Bytes());
  // Must be set before the read: the archive creates the beam with its default constructor, which
  // copies the load version into m_nWidth, where Serialize looks for it. It goes back to 0
  // afterwards so that later tests are not affected.
  SetLoadVersion(217);
  COrvaneBeam* back = in.ReadObjectAs<COrvaneBeam>();
  SetLoadVersion(0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_nKind, 1);
  EXPECT_EQ(back->m_nWidth, 1);
  EXPECT_EQ(back->m_nVertices, 0);
  EXPECT_EQ(back->m_pVertices, nullptr);
  delete back;
}

TEST(BeamRecord, RoundTripGivesTheSameFieldsAndRebuiltPoints) {
  COrvaneBeam b(5, kBeamRectPath);
  b.m_nLayer = 50;
  b.m_rect = CRect(-3, -3, 4, 4);
  b.m_strAttr = std::string(300, 'x');  // a long string takes the 0xFF prefix
  ImportVertex v[3] = {{-1500.7, 1999.9, 0, 0}, {0, 0, 0.41421356, 1}, {2500, -999, 0.41421356, 2}};
  b.SetVertices(v, 3);
  Archive out;
  b.Serialize(out);

  COrvaneBeam r(217, kBeamUnread);  // width holds the version being read
  Archive in(out.Bytes());
  r.Serialize(in);
  // Nothing may be left over. A field skipped by mistake would leave bytes here or shift those
  // that follow.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(r.m_nWidth, 5);
  EXPECT_EQ(r.m_nKind, kBeamRectPath);
  EXPECT_EQ(r.m_nLayer, 50);
  EXPECT_EQ(r.m_rect, b.m_rect);
  EXPECT_EQ(r.m_strAttr.str(), std::string(300, 'x'));
  ASSERT_EQ(r.m_nVertices, 3);
  EXPECT_DOUBLE_EQ(r.m_pVertices[1].m_dBulge, 0.41421356);
  EXPECT_EQ(r.m_pVertices[2].m_nArcFlag, 2);
  // The points are not part of the record. Reading rebuilds them from the vertices at a thousandth
  // of the scale, so 2500 becomes 2 and -999 becomes 0.
  ASSERT_EQ(r.m_aPoints.GetSize(), 3);
  EXPECT_EQ(r.m_aPoints[0], CPoint(-1, 1));  // truncation toward zero
  EXPECT_EQ(r.m_aPoints[2], CPoint(2, 0));
  Archive again;
  r.Serialize(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

// The flags say which optional fields a record of that version contains.
struct GateCase {
  int version;
  bool attr, nc, lead, part, net, drc;
};

// Neighbouring rows bracket the version at which a field appears, for example 162 and 163 for the
// attribute text. Part detail is present at 210, where lead flags are not, although lead flags
// come first in the record.
TEST(BeamRecord, VersionGates) {
  const GateCase cases[] = {
      {147, false, false, false, false, false, false}, {162, false, false, false, false, false, false},
      {163, true, false, false, false, false, false},  {205, true, true, false, false, false, false},
      {210, true, true, false, true, false, false},     {213, true, true, true, true, false, false},
      {214, true, true, true, true, true, false},       {216, true, true, true, true, true, true},
      {217, true, true, true, true, true, true},
  };
  for (const GateCase& c : cases) {
    Bytes b = Head(3, kBeamRoundPath, 2, CRect(0, 0, 3, 3), 2, 11, 0.0, 0.0, 0, 0, 0);
    if (c.attr) b.str("at");
    if (c.nc) b.i32(1);
    if (c.lead) b.i32(1);
    if (c.part) b.str("pd").str("rd");
    if (c.net) b.i32(42);
    if (c.drc) b.str("dr");
    // The vertices come last, so one wrong gate shifts them and spoils either the point check or
    // the count of remaining bytes.
    b.f64(1000).f64(2000).f64(0).i32(0).f64(3000).f64(-4000).f64(0).i32(0);
    COrvaneBeam r(c.version, kBeamUnread);
    Archive in(b.s);
    r.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u) << c.version;
    EXPECT_EQ(r.m_strAttr.str(), c.attr ? "at" : "") << c.version;
    EXPECT_EQ(r.m_nNcCode, c.nc ? 1 : 0) << c.version;
    EXPECT_EQ(r.m_nLeadFlags, c.lead ? 1 : 0) << c.version;
    EXPECT_EQ(r.m_strPartDetail.str(), c.part ? "pd" : "") << c.version;
    EXPECT_EQ(r.m_strRefDes.str(), c.part ? "rd" : "") << c.version;
    // A version without the field leaves the net at -1, not 0.
    EXPECT_EQ(r.m_nNet, c.net ? 42 : -1) << c.version;
    EXPECT_EQ(r.m_strDrc.str(), c.drc ? "dr" : "") << c.version;
    ASSERT_EQ(r.m_nVertices, 2) << c.version;
    EXPECT_EQ(r.m_aPoints[1], CPoint(3, -4)) << c.version;
  }
}

TEST(BeamRecord, BeforeVersion147NothingIsRead) {
  COrvaneBeam r(146, kBeamUnread);
  // Three bytes are too few for even the first integer, so an attempt to read would not pass
  // unnoticed.
  Archive in(std::string("\x01\x02\x03", 3));
  r.Serialize(in);
  EXPECT_EQ(in.Position(), 0u);
  EXPECT_EQ(r.m_nKind, kBeamUnread);
  EXPECT_EQ(r.m_nWidth, 146);
}

TEST(BeamRecord, DamagedRecordsThrowInsteadOfOverrunning) {
  Bytes full = Head(3, kBeamRoundPath, 2, CRect(0, 0, 3, 3), 2, 11, 0.0, 0.0, 0, 0, 0);
  full.str("").i32(0).i32(0).str("").str("").i32(-1).str("");
  full.f64(1).f64(2).f64(0).i32(0).f64(3).f64(4).f64(0).i32(0);
  // The whole record has 136 bytes, and each shorter length from 0 to 135 is tried, so the cut
  // falls inside every field and on every boundary.
  for (size_t n = 0; n < full.s.size(); ++n) {
    COrvaneBeam r(217, kBeamUnread);
    Archive in(full.s.substr(0, n));
    EXPECT_THROW(r.Serialize(in), ArchiveError) << "cut at " << n;
  }
  // A vertex count far beyond the bytes left is refused before allocating.
  Bytes huge = Head(3, kBeamRoundPath, 2, CRect(0, 0, 3, 3), 0x7FFFFFF0, 11, 0.0, 0.0, 0, 0, 0);
  huge.str("").i32(0).i32(0).str("").str("").i32(-1).str("");
  COrvaneBeam r(217, kBeamUnread);
  Archive in(huge.s);
  EXPECT_THROW(r.Serialize(in), ArchiveError);
  EXPECT_EQ(r.m_pVertices, nullptr);
  // A negative count needs its own refusal: compared as a signed number, it would look smaller
  // than the bytes left.
  Bytes negative = Head(3, kBeamRoundPath, 2, CRect(0, 0, 3, 3), -2, 11, 0.0, 0.0, 0, 0, 0);
  negative.str("").i32(0).i32(0).str("").str("").i32(-1).str("");
  COrvaneBeam r2(217, kBeamUnread);
  Archive in2(negative.s);
  EXPECT_THROW(r2.Serialize(in2), ArchiveError);
}

// Cutting would turn a bad code into a plausible one: 70000 kept in 16 bits reads as 4464, and 256
// kept in 8 bits as 0. The vertex count is 0, so the records are complete and only the code can
// cause the error.
TEST(BeamRecord, CodesBeyondTheirFieldsAreRefusedNotCut) {
  struct Case {
    int kind, layer, dcode, group, nc, lead;
    const char* field;
  } cases[] = {
      {300, 2, 11, 0, 0, 0, "kind"},       {kBeamRoundPath, 70000, 11, 0, 0, 0, "layer"},
      {kBeamRoundPath, 2, -40000, 0, 0, 0, "D-code"}, {kBeamRoundPath, 2, 11, 128, 0, 0, "group"},
      {kBeamRoundPath, 2, 11, 0, 256, 0, "NC code"},  {kBeamRoundPath, 2, 11, 0, 0, -129, "lead flags"},
  };
  for (const Case& c : cases) {
    Bytes rec = Head(3, c.kind, c.layer, CRect(0, 0, 3, 3), 0, c.dcode, 0.0, 0.0, 0, 0, c.group);
    rec.str("").i32(c.nc).i32(c.lead).str("").str("").i32(-1).str("");
    COrvaneBeam r(217, kBeamUnread);
    Archive in(rec.s);
    try {
      r.Serialize(in);
      ADD_FAILURE() << c.field << " was taken";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), ArchiveError::kBadData) << c.field;
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the field's name.
      EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
    }
  }
  // The widest values that fit are kept as they are.
  Bytes edge = Head(3, kBeamRoundPath, 32767, CRect(0, 0, 3, 3), 0, 32767, 0.0, 0.0, 0, 0, 127);
  edge.str("").i32(127).i32(-128).str("").str("").i32(-1).str("");
  COrvaneBeam r(217, kBeamUnread);
  Archive in(edge.s);
  r.Serialize(in);
  EXPECT_EQ(r.m_nLayer, 32767);
  EXPECT_EQ(r.m_nDcode, 32767);
  EXPECT_EQ(r.m_nGroup, 127);
  EXPECT_EQ(r.m_nNcCode, 127);
  EXPECT_EQ(r.m_nLeadFlags, -128);
}

// The version is copied at construction: b keeps 183 after the global is reset, while c, built
// later, gets 0.
TEST(BeamRecord, DefaultConstructorTakesTheLoadVersion) {
  SetLoadVersion(183);
  COrvaneBeam b;
  SetLoadVersion(0);
  EXPECT_EQ(b.m_nWidth, 183);
  EXPECT_EQ(b.m_nKind, -1);
  EXPECT_EQ(b.m_nNet, -1);
  EXPECT_TRUE(b.m_rect.IsRectNull());
  COrvaneBeam c;
  EXPECT_EQ(c.m_nWidth, 0);
}

// For odd sizes the near edge is cut toward zero and the far edge lies a full size beyond it. At
// 10 with size 5, 7.5 becomes 7 and the far edge is 12; at -10, -12.5 becomes -12 and the far edge
// is -7.
TEST(Beam, RectFromCenter) {
  struct Case {
    int cx, cy, w, h;
    CRect want;
  } cases[] = {
      {10, 10, 5, 5, CRect(7, 7, 12, 12)},
      {0, 0, 3, 3, CRect(-1, -1, 2, 2)},
      {0, 0, 4, 2, CRect(-2, -1, 2, 1)},
      {-10, -10, 5, 5, CRect(-12, -12, -7, -7)},
      {0, 0, -4, -2, CRect(-2, -1, 2, 1)},  // a negative size gives the normalised rectangle
  };
  for (const Case& c : cases) EXPECT_EQ(COrvaneBeam::RectFromCenter(c.cx, c.cy, c.w, c.h), c.want);
}

TEST(BeamText, HoldsBytesAndCopies) {
  BeamText t;
  EXPECT_TRUE(t.empty());
  EXPECT_STREQ(t.c_str(), "");
  t = "abc";
  BeamText u = t;
  // The explicit length 3 is needed, since the text contains a zero byte at which a plain literal
  // would end.
  t = std::string("\xE9\x00z", 3);
  EXPECT_EQ(u, "abc");
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.view()[1], '\0');
  t = t.view().substr(2);  // a part of itself
  EXPECT_EQ(t, "z");
  t = "";
  EXPECT_TRUE(t.empty());
  // The object is just four bytes, so the text itself is held elsewhere and a beam pays little for
  // an empty one.
  EXPECT_EQ(sizeof(BeamText), sizeof(uint32_t));
}

TEST(BeamPointArray, GrowsAndCopies) {
  BeamPointArray a;
  for (int i = 0; i < 100; ++i) a.Add(CPoint(i, -i));
  ASSERT_EQ(a.GetSize(), 100);
  EXPECT_EQ(a[99], CPoint(99, -99));
  BeamPointArray b = a;
  a.SetSize(2);
  EXPECT_EQ(b.GetSize(), 100);
  EXPECT_EQ(a.GetSize(), 2);
  a.SetSize(4);
  // Growing again gives zero points and does not bring back (3, -3), which stood here before the
  // array shrank.
  EXPECT_EQ(a[3], CPoint(0, 0));
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

TEST(BeamRecord, CountMatchesTheRecordsWritten) {
  // A count without a vertex array must not promise records that are not there.
  COrvaneBeam b(1, kBeamRoundPath);
  b.m_nVertices = 3;
  Archive out;
  b.Serialize(out);
  COrvaneBeam r(217, kBeamUnread);
  // Had the count 3 been written, the reader would expect 84 more bytes and throw; the record must
  // say 0 instead.
  Archive in(out.Bytes());
  r.Serialize(in);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(r.m_nVertices, 0);
}

}  // namespace
}  // namespace vorplex
