// The class table: reading the classes section, the kind of an object
// type, and the classes added from DWG and DXF files.
#include "drawingreader/dwg13/class_table.h"

#include <vector>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/file_structure.h"

namespace tolvex::dwg13 {

namespace {

// Names are compared as the texts up to their first NUL (the files often
// count a terminating NUL in a text's length).
bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

void FillSlot(ClassSlot& s, const std::string& cls, const std::string& app, const std::string& dxf,
              int16_t number, int16_t version, uint8_t proxy, int16_t item) {
  s.className = cls.c_str();
  s.applicationName = app.c_str();
  s.dxfName = dxf.c_str();
  s.classNumber = number;
  s.version = version;
  s.wasAProxy = proxy;
  s.itemClassId = item;
}

}  // namespace

ClassTable::ClassTable() {
  // Numbers that no object type takes: an empty slot never matches.
  lwpolyline.classNumber = -11;
  ole2frame.classNumber = -22;
  rasterImage.classNumber = -44;
  polyline.classNumber = -1;
  hatch.classNumber = -33;
}

int ClassTable::ReadClassesSection(ByteSource& file) {
  SectionLocator loc;
  if (!ReadSectionLocator(file, kClassesSection, &loc)) return 0;
  std::vector<uint8_t> bytes;
  bool truncated = false;
  if (!LoadSection(file, loc, bytes, &truncated)) return 0;
  return ParseClassesSection(bytes.data(), bytes.size());
}

int ClassTable::ParseClassesSection(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  BitReader r(data + 16, size - 16);
  const uint32_t limit = r.ReadRawLong();
  if (r.failed()) return 0;
  int16_t last = 500;
  int count = 0;
  std::string app, cls, dxf;
  // Every entry takes at least 17 bits, so the loop is bounded by the data.
  while (!r.failed() && (r.BitPosition() + 7) / 8 < limit) {
    const int16_t number = r.ReadBitShort();
    const int16_t version = r.ReadBitShort();
    r.ReadText(app);
    r.ReadText(cls);
    r.ReadText(dxf);
    const uint8_t proxy = uint8_t(r.ReadBit());
    const int16_t item = r.ReadBitShort();
    if (r.failed()) break;
    if (EqualNoCase(cls.c_str(), "AcDbHATCH")) {
      FillSlot(hatch, cls, app, dxf, number, version, proxy, item);
    } else if (EqualNoCase(cls.c_str(), "AcDbLWPOLYLINE")) {
      FillSlot(lwpolyline, cls, app, dxf, number, version, proxy, item);
    } else if (EqualNoCase(cls.c_str(), "AcDbPOLYLINE")) {
      FillSlot(polyline, cls, app, dxf, number, version, proxy, item);
    } else if (EqualNoCase(cls.c_str(), "AcDbOLE2FRAME")) {
      FillSlot(ole2frame, cls, app, dxf, number, version, proxy, item);
    } else if (EqualNoCase(cls.c_str(), "AcDbRasterImage")) {
      FillSlot(rasterImage, cls, app, dxf, number, version, proxy, item);
    } else {
      AddDwgClass(cls.c_str(), number, app.c_str(), dxf.c_str(), version, &proxy, item);
    }
    last = int16_t(number + 1);
    ++count;
  }
  nextClassNumber = last;
  return count;
}

ClassKind ClassTable::KindOf(int16_t t) const {
  // The empty slots hold negative numbers; no object type is negative (a
  // type read with the code 11 would otherwise meet the polyline slot).
  if (t < 0) return ClassKind::kNone;
  if (t == lwpolyline.classNumber) return ClassKind::kLwpolyline;
  if (t == ole2frame.classNumber) return ClassKind::kOle2Frame;
  if (t == rasterImage.classNumber) return ClassKind::kRasterImage;
  if (t == polyline.classNumber) return ClassKind::kLwpolyline;
  if (t == hatch.classNumber) return ClassKind::kHatch;
  if (FindOther(t)) return ClassKind::kProxy;
  return ClassKind::kNone;
}

const ClassNode* ClassTable::FindOther(int16_t classNumber) const {
  for (size_t i = others_.size(); i-- > 0;) {
    if (others_[i].classNumber == classNumber) return &others_[i];
  }
  return nullptr;
}

void ClassTable::AddDwgClass(const char* className, int16_t classNumber,
                             const char* applicationName, const char* dxfName, int16_t version,
                             const uint8_t* wasAProxy, int16_t itemClassId) {
  AddDxfClass(className, classNumber, applicationName, dxfName, version, 0,
              wasAProxy ? *wasAProxy : 0, 0, itemClassId);
}

void ClassTable::AddDxfClass(const char* className, int16_t classNumber,
                             const char* applicationName, const char* dxfName, int16_t version,
                             int16_t proxyFlags, uint8_t wasAProxy, uint8_t isAnEntity,
                             int16_t itemClassId) {
  ClassNode n;
  n.className = className ? className : "";
  n.applicationName = applicationName ? applicationName : "";
  n.dxfName = dxfName ? dxfName : "";
  n.classNumber = classNumber;
  n.version = version;
  n.itemClassId = itemClassId;
  n.proxyFlags = proxyFlags;
  n.wasAProxy = wasAProxy;
  n.isAnEntity = isAnEntity;
  others_.push_back(std::move(n));
}

}  // namespace tolvex::dwg13
