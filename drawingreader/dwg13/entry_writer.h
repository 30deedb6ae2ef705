// The DWG writers of the table rows, the mline-style and layout rows and
// the block records: each the twin of its reader (entries.cpp,
// dictionaries.cpp), dispatched on the row's kind.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {
class DrawingSession;
class OutputBuffer;
struct TableRecordObject;
struct BlockRecordObject;
}  // namespace tolvex

namespace tolvex::dwg13 {

// Writes the row as a DWG R13/R14 object owned by `owner`: 0 when written
// or not to be written (formatFlags without 1 and a row not marked as
// added; every VPORT is written); 1 for the mline-style row, which has no
// R13/R14 writer; -1 when a viewport-entity-header row or a block record
// has no name, or when a write failed.
int32_t WriteDwgR13(DrawingSession& drawing, TableRecordObject& row, const DwgHandle* owner);
// The R2000 object; the same results (the layout row is written here only).
int32_t WriteDwgR2000(DrawingSession& drawing, TableRecordObject& row, const DwgHandle* owner);

// The reactors of a row, each with the code 4.
void WriteReactors(OutputBuffer& out, const TableRecordObject& row);
// The last entity of a block record's list that the writers write (0 when
// none).
uint64_t LastEntityHandle(const DrawingSession& drawing, const BlockRecordObject& block);
// The first one.
uint64_t FirstEntityHandle(const DrawingSession& drawing, const BlockRecordObject& block);

}  // namespace tolvex::dwg13
