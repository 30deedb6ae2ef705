// The drawing import's one door to the drawing-file reader library: an
// open drawing that ends itself (CDBEndOperation) on every way out, and
// typed calls that hand back records cleared before each fill, so that no
// byte a fill does not write is ever read from an earlier record.
#pragma once

#include <string>

#include "drawingreader/tolvex.h"

namespace vorplex {

// The value behind a handle pointer; (0,0) for none.
DwgHandle HandleValue(const DwgHandle* p);
// Handles compared word by word.
bool SameHandle(const DwgHandle& a, const DwgHandle& b);

class DrawingFile {
 public:
  DrawingFile() = default;
  ~DrawingFile() { Close(); }
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;

  // Reads the drawing (DWG by its version text, binary DXF by its sentinel,
  // ASCII DXF by a name ending ".dxf").  False with the reader's message,
  // at most 512 characters, in Error().
  bool Open(const std::string& path);
  // Ends the drawing; every string and handle it handed out is gone then.
  void Close();
  bool IsOpen() const { return slot_ >= 0; }
  int Slot() const { return slot_; }
  const std::string& Error() const { return error_; }
  // The library's text for its last result, at most 512 characters.
  static std::string LastErrorText();

  // $UCSORG; false (and 0,0,0) when the header cannot be read.
  bool UcsOrigin(double out[3]) const;
  // Table rows by index (0-based); false past the end.
  bool LayerRow(int index, LayerTableRecord& out) const;
  bool StyleRow(int index, StyleTableRecord& out) const;
  int LayerCount() const;
  int StyleCount() const;
  int BlockCount() const;
  // The block list's cursor.
  bool FirstBlock(BlockHeaderRecord& out) const;
  bool NextBlock(BlockHeaderRecord& out) const;
  // The model space's handle, or null.
  const DwgHandle* ModelSpace() const;
  // Entities of a block or space, 0 when it cannot be counted.
  int EntityCount(const DwgHandle* block) const;
  // The entity cursor: the current entity's handle goes to *cursor.
  bool FirstEntity(const DwgHandle* block, const DwgHandle** cursor) const;
  bool NextEntity(const DwgHandle** cursor) const;
  bool CurrentEntity(DxfEntityRecord& out) const;
  // Moves the entity cursor back to an entity handed out before.
  bool GotoEntity(const DwgHandle* entity) const;
  // Attributes of an INSERT and vertices of a POLYLINE.
  bool FirstAttrib(const DwgHandle* insert, DxfEntityRecord& out) const;
  bool NextAttrib(DxfEntityRecord& out) const;
  bool FirstVertex(const DwgHandle* polyline, DxfEntityRecord& out) const;
  bool NextVertex(DxfEntityRecord& out) const;

 private:
  int slot_ = -1;
  std::string error_;
};

}  // namespace vorplex
