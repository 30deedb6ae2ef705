// The drawing's class table: the object kinds that have no fixed object
// type in a DWG R13+ file and get a class number from 500 on.  Five kinds
// that the library reads have a slot of their own; every other class is
// kept in a list, newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvex::dwg13 {

class ByteSource;

struct ClassSlot {
  std::string className;
  std::string applicationName;
  std::string dxfName;
  int16_t classNumber = 0;
  int16_t version = 0;
  int16_t itemClassId = 0;
  uint8_t wasAProxy = 0;
  int16_t proxyFlags = 0;
  uint8_t isAnEntity = 0;
};

struct ClassNode {
  std::string className;
  std::string applicationName;
  std::string dxfName;
  int16_t classNumber = 0;
  int16_t version = 0;
  int16_t itemClassId = 0;
  int16_t proxyFlags = 0;
  uint8_t wasAProxy = 0;
  uint8_t isAnEntity = 0;
};

// What an object type found in the class table stands for.
enum class ClassKind { kNone, kLwpolyline, kOle2Frame, kRasterImage, kHatch, kProxy };

class ClassTable {
 public:
  ClassTable();

  // Reads the classes section of a DWG file (section locator record 1).
  // Returns the number of entries read.
  int ReadClassesSection(ByteSource& file);
  // The same over the section's bytes (from its 16-byte marker on).
  int ParseClassesSection(const uint8_t* data, size_t size);

  // What an object of type t is.  The polyline class of a file is read as
  // a lightweight polyline.
  ClassKind KindOf(int16_t t) const;

  void AddDwgClass(const char* className, int16_t classNumber, const char* applicationName,
                   const char* dxfName, int16_t version, const uint8_t* wasAProxy,
                   int16_t itemClassId);
  void AddDxfClass(const char* className, int16_t classNumber, const char* applicationName,
                   const char* dxfName, int16_t version, int16_t proxyFlags, uint8_t wasAProxy,
                   uint8_t isAnEntity, int16_t itemClassId);

  int16_t nextClassNumber = 500;
  ClassSlot lwpolyline;
  ClassSlot ole2frame;
  ClassSlot rasterImage;
  ClassSlot polyline;
  ClassSlot hatch;
  // Front first: the newest node at index 0 of the reversed view.
  const std::vector<ClassNode>& others() const { return others_; }
  // The node nearest the front with this number, or null.
  const ClassNode* FindOther(int16_t classNumber) const;

 private:
  std::vector<ClassNode> others_;  // newest last; searched from the back
};

}  // namespace tolvex::dwg13
