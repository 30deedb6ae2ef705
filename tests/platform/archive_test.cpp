// The database archive: byte layout of values, strings and counts, object
// lists with their classes, errors and truncated reads.
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorplex {
namespace {

// Checks the archive by writing values, comparing the bytes as hex text, and reading the same
// bytes back through a second archive, which should end with nothing left over. The object tests
// share a fixture that registers their classes before each test, since an unregistered class name
// is refused on reading. There, classes and objects draw on one running index, so the order of
// writes fixes the expected numbers. The remaining tests feed damaged or short bytes and expect
// ArchiveError.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a signed 0xE9 would shift to a negative table index, while here it
  // gives entries 14 and 9, "E9".
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Takes ints so that values such as 0xFF can stand in a braced list without a narrowing error; the
// cast keeps the low byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(Archive, PlainValuesAreLittleEndian) {
  Archive ar;
  ar.WriteInt(-2);
  ar.WriteColor(0x00112233);
  ar.WriteDouble(1.0);
  ar.WriteRect(CRect(1, -1, 256, 65536));
  ar.WriteWord(0xABCD);
  ar.WriteByte(7);
  EXPECT_EQ(Hex(ar.Bytes()),
            "FE FF FF FF "
            "33 22 11 00 "
            "00 00 00 00 00 00 F0 3F "
            "01 00 00 00 FF FF FF FF 00 01 00 00 00 00 01 00 "
            "CD AB 07");

  // Plain values carry no type marks, so the reads must follow the order of the writes; together
  // they use up all 35 bytes.
  Archive in(ar.Bytes());
  EXPECT_EQ(in.ReadInt(), -2);
  EXPECT_EQ(in.ReadColor(), 0x00112233u);
  EXPECT_EQ(in.ReadDouble(), 1.0);
  EXPECT_EQ(in.ReadRect(), CRect(1, -1, 256, 65536));
  EXPECT_EQ(in.ReadWord(), 0xABCD);
  EXPECT_EQ(in.ReadByte(), 7);
  EXPECT_EQ(in.Remaining(), 0u);
}

// The length prefix of a string at each boundary.
TEST(Archive, StringLengthPrefixes) {
  struct Case {
    size_t length;
    const char* prefix;
  };
  // 0xFF announces a two-byte length, so 255 is the first length that needs it. There 0xFFFF
  // announces four bytes and 0xFFFE marks wide text, so 0xFFFE is already written in the long form
  // and 0xFFFD is the last short one.
  const Case cases[] = {
      {0, "00"},
      {1, "01"},
      {254, "FE"},
      {255, "FF FF 00"},
      {0xFFFD, "FF FD FF"},
      {0xFFFE, "FF FF FF FE FF 00 00"},
      {0x10000, "FF FF FF 00 00 01 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string s(c.length, 'q');
    Archive ar;
    ar.WriteString(s);
    // A prefix of n bytes is written as 3n - 1 characters, so "FF FF 00" gives (8 + 1) / 3 = 3.
    size_t prefixLen = (std::string(c.prefix).size() + 1) / 3;
    ASSERT_EQ(ar.Bytes().size(), prefixLen + c.length);
    EXPECT_EQ(Hex(ar.Bytes().substr(0, prefixLen)), c.prefix);
    Archive in(ar.Bytes());
    EXPECT_EQ(in.ReadString(), s);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(Archive, StringKeepsBytes) {
  Archive ar;
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after "D10".
  ar.WriteString(std::string("D10\0\xE9", 5));
  EXPECT_EQ(Hex(ar.Bytes()), "05 44 31 30 00 E9");
}

TEST(Archive, ReadsWideStrings) {
  // 0xFF 0xFFFE marks 16-bit characters; then the length again.
  Archive in(Bytes({0xFF, 0xFE, 0xFF, 2, 'O', 0, 'K', 0}));
  // The length 2 counts characters, not bytes: four bytes follow it.
  EXPECT_EQ(in.ReadString(), "OK");
}

TEST(Archive, StringArray) {
  Archive ar;
  ar.WriteStringArray({"a", "", "bc"});
  // The array's count takes four bytes, unlike the two of a small WriteCount, and an empty string
  // still takes its one length byte.
  EXPECT_EQ(Hex(ar.Bytes()), "03 00 00 00 01 61 00 02 62 63");
  Archive in(ar.Bytes());
  EXPECT_EQ(in.ReadStringArray(), (std::vector<std::string>{"a", "", "bc"}));
}

TEST(Archive, CountBoundary) {
  struct Case {
    uint32_t count;
    const char* bytes;
  };
  // 65535 would be FF FF, which announces a four-byte count, so it must take the long form itself;
  // 65534 is the last count in two bytes.
  const Case cases[] = {
      {0, "00 00"},
      {65534, "FE FF"},
      {65535, "FF FF FF FF 00 00"},
      {65536, "FF FF 00 00 01 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Archive ar;
    ar.WriteCount(c.count);
    EXPECT_EQ(Hex(ar.Bytes()), c.bytes);
    Archive in(ar.Bytes());
    EXPECT_EQ(in.ReadCount(), c.count);
  }
}

// Two small classes for the object stream; Pad derives from Shape.
struct Shape : ArchiveObject {
  static const ArchiveClass kArchiveClass;
  int value = 0;
  const ArchiveClass& GetArchiveClass() const override { return kArchiveClass; }
  // One method serves both directions, so whatever is stored must be loaded in the same order and
  // width.
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteInt(value);
    } else {
      value = ar.ReadInt();
    }
  }
};
// The name and the number 7 go into the stream when the class first appears; the function makes
// the empty object that Serialize then fills, and nullptr says there is no base class.
const ArchiveClass Shape::kArchiveClass{"CShape", 7, [] { return static_cast<ArchiveObject*>(new Shape); }, nullptr};

// Inherits Serialize, so its record holds the same four bytes as a Shape under another class name.
// The base link in its class lets it be read where a Shape is expected.
struct Pad : Shape {
  static const ArchiveClass kArchiveClass;
  const ArchiveClass& GetArchiveClass() const override { return kArchiveClass; }
};
const ArchiveClass Pad::kArchiveClass{"CPad", 2, [] { return static_cast<ArchiveObject*>(new Pad); },
                                      &Shape::kArchiveClass};

// Unrelated to Shape, so it can serve as an expected class that a stored Shape fails to match.
struct Other : ArchiveObject {
  static const ArchiveClass kArchiveClass;
  const ArchiveClass& GetArchiveClass() const override { return kArchiveClass; }
  void Serialize(Archive&) override {}
};
const ArchiveClass Other::kArchiveClass{"COther", 1, [] { return static_cast<ArchiveObject*>(new Other); }, nullptr};

class ArchiveObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterArchiveClass(Shape::kArchiveClass);
    RegisterArchiveClass(Pad::kArchiveClass);
    RegisterArchiveClass(Other::kArchiveClass);
  }
  void TearDown() override {
    // Objects a failed read created are the caller's to free.
    for (auto* p : freeLater_) delete p;
  }
  std::vector<ArchiveObject*> freeLater_;
};

TEST_F(ArchiveObjects, ObjectListLayout) {
  Shape a, b;
  a.value = 1;
  b.value = 2;
  Pad p;
  p.value = 3;
  Archive ar;
  ar.WriteCount(5);
  ar.WriteObject(&a);       // new class (index 1), object index 2
  ar.WriteObject(&b);       // class reference 0x8001, object index 3
  ar.WriteObject(&a);       // reference to object 2
  ar.WriteObject(nullptr);  // the null object
  ar.WriteObject(&p);       // new class (index 4), object index 5
  // A first appearance is FF FF, the schema, a two-byte name length, the name and then the
  // object's data. A later object of that class starts with 0x8000 plus the class index, here
  // 0x8001. A repeated object is its bare index, and null is index 0.
  EXPECT_EQ(Hex(ar.Bytes()),
            "05 00 "
            "FF FF 07 00 06 00 43 53 68 61 70 65 01 00 00 00 "
            "01 80 02 00 00 00 "
            "02 00 "
            "00 00 "
            "FF FF 02 00 04 00 43 50 61 64 03 00 00 00");

  Archive in(ar.Bytes());
  ASSERT_EQ(in.ReadCount(), 5u);
  std::unique_ptr<Shape> ra(in.ReadObjectAs<Shape>());
  std::unique_ptr<Shape> rb(in.ReadObjectAs<Shape>());
  // Stays a raw pointer because it names the object ra already owns; a second owner would delete
  // it twice.
  Shape* again = in.ReadObjectAs<Shape>();
  EXPECT_EQ(in.ReadObjectAs<Shape>(), nullptr);
  std::unique_ptr<Shape> rp(in.ReadObjectAs<Shape>());  // a Pad is a Shape
  EXPECT_EQ(ra->value, 1);
  EXPECT_EQ(rb->value, 2);
  EXPECT_EQ(again, ra.get());
  EXPECT_EQ(rp->value, 3);
  EXPECT_EQ(&rp->GetArchiveClass(), &Pad::kArchiveClass);
  // Five reads make three objects, as the repeat and the null create none.
  EXPECT_EQ(in.CreatedObjects().size(), 3u);
}

// Past index 0x7FFF, references are 0x7FFF and four bytes.
TEST_F(ArchiveObjects, BigIndexes) {
  // The shapes stay alive so that their addresses remain distinct; the archive is handed just a
  // pointer, and a repeated one is written as a reference.
  std::vector<std::unique_ptr<Shape>> shapes;
  Archive ar;
  // The class takes index 1 and the shapes 2 to 0x8001, so the last shape lies past the short
  // range.
  for (int i = 0; i < 0x8000; ++i) {
    shapes.push_back(std::make_unique<Shape>());
    shapes.back()->value = i;
    ar.WriteObject(shapes.back().get());
  }
  size_t before = ar.Bytes().size();
  ar.WriteObject(shapes.back().get());  // object index 0x8001
  EXPECT_EQ(Hex(ar.Bytes().substr(before)), "FF 7F 01 80 00 00");
  Pad pad;
  before = ar.Bytes().size();
  ar.WriteObject(&pad);  // new class 0x8002, object 0x8003
  Pad pad2;
  ar.WriteObject(&pad2);  // class reference with a big index
  // The first Pad's record is 14 bytes: 2 for the mark, 2 for the schema, 2 for the name length, 4
  // for the name and 4 for the value. In the next one the class index 0x8002 carries the top bit
  // of its four bytes, giving 0x80008002.
  EXPECT_EQ(Hex(ar.Bytes().substr(before + 14)), "FF 7F 02 80 00 80 00 00 00 00");

  Archive in(ar.Bytes());
  std::vector<std::unique_ptr<ArchiveObject>> owned;
  ArchiveObject* last = nullptr;
  for (int i = 0; i < 0x8000; ++i) {
    last = in.ReadObject(&Shape::kArchiveClass);
    owned.emplace_back(last);
  }
  // A reference yields the existing object, so it is not added to owned again.
  EXPECT_EQ(in.ReadObject(), last);
  owned.emplace_back(in.ReadObject());
  owned.emplace_back(in.ReadObject());
  EXPECT_EQ(&owned.back()->GetArchiveClass(), &Pad::kArchiveClass);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(ArchiveObjects, Errors) {
  Shape s;
  s.value = 9;
  Archive good;
  good.WriteObject(&s);
  const std::string bytes = good.Bytes();

  struct Case {
    const char* what;
    std::string data;
    const ArchiveClass* expected;
    ArchiveError::Cause cause;
  };
  std::string wrongSchema = bytes;
  // Offsets in the record: 0 is the new-class mark, 2 the schema, 4 the name length, 6 the name
  // and 12 the value. Schema 8 thus meets a class registered with 7.
  wrongSchema[2] = 8;
  std::string unknown = bytes;
  unknown[7] = 'X';  // "CXhape"
  const Case cases[] = {
      {"truncated record", bytes.substr(0, bytes.size() - 1), nullptr, ArchiveError::kEndOfFile},
      {"truncated class name", bytes.substr(0, 9), nullptr, ArchiveError::kEndOfFile},
      {"empty stream", "", nullptr, ArchiveError::kEndOfFile},
      {"wrong schema", wrongSchema, nullptr, ArchiveError::kBadSchema},
      {"unknown class", unknown, nullptr, ArchiveError::kBadClass},
      {"unexpected class", bytes, &Other::kArchiveClass, ArchiveError::kBadClass},
      {"reference before any object", Bytes({5, 0}), nullptr, ArchiveError::kBadIndex},
      {"class reference to nothing", Bytes({0x03, 0x80}), nullptr, ArchiveError::kBadIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Archive in(c.data);
    // Caught by hand because the cause is compared too, not just the type of the exception.
    try {
      ArchiveObject* obj = in.ReadObject(c.expected);
      freeLater_.push_back(obj);
      ADD_FAILURE() << "no error";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), c.cause) << e.what();
    }
    for (auto* p : in.CreatedObjects()) freeLater_.push_back(p);
  }
}

TEST(ArchiveReads, TruncatedValuesThrow) {
  Archive in(Bytes({1, 2, 3}));
  EXPECT_THROW(in.ReadInt(), ArchiveError);
  Archive d(std::string(7, '\0'));
  EXPECT_THROW(d.ReadDouble(), ArchiveError);
  Archive s(Bytes({5, 'a', 'b'}));
  EXPECT_THROW(s.ReadString(), ArchiveError);
  // A huge length prefix must not allocate or read out of bounds.
  Archive big(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  // The prefix passes through both shorter forms to a length of 0x7FFFFFFF with no text behind it.
  EXPECT_THROW(big.ReadString(), ArchiveError);
  Archive arr(Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_THROW(arr.ReadStringArray(), ArchiveError);
  Archive neg(Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  // As a signed number this count is -1, which must be refused, not taken as an empty list.
  EXPECT_THROW(neg.ReadStringArray(), ArchiveError);
}

}  // namespace
}  // namespace vorplex
