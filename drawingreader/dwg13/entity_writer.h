// What the DWG R13, R14 and R2000 writers share: the release a drawing is
// written in, the handle links relative to an object's own handle, and the
// chains of owned objects.  Each writer is the twin of a reader of this
// folder: it writes the values that reader reads, in its order and kinds.
#pragma once

#include <cstdint>

#include "drawingreader/dwg13/release.h"

namespace tolvex {
struct EedBlock;
class DrawingSession;
class EntityObject;
class OutputBuffer;
}  // namespace tolvex

namespace tolvex::dwg13 {

// formatFlags of the writers: 8 the R2000 forms, 4 the R14 extras, 1 every
// row and block record (not only those marked as added).
enum : int32_t { kWriteEveryRow = 1, kWriteR14 = 4, kWriteR2000 = 8 };

// The release the drawing's formatFlags ask for.
DwgRelease WrittenRelease(const DrawingSession& drawing);

// A handle link relative to the own handle, as the entity chains read it
// back (StepHandleByRef): null as a null soft pointer; own + 1 code 6;
// own - 1 code 8; a forward distance below the target code 10; a backward
// distance below the target code 12; anything else absolute (code 4).
void WriteLinkRef(OutputBuffer& out, uint64_t own, uint64_t target);

// A row's handle reference relative to its own handle: 0 absolute; own + 1
// code 6; own - 1 code 8; a forward distance below the target code 10; a
// backward distance below the target code 12 (own itself code 12 with 0);
// otherwise absolute (code 4).
void WriteRelativeHandle(OutputBuffer& out, uint64_t own, uint64_t target);

// The extended data of an object as the readers keep them: per block its
// size and its bytes (the handle's first byte, its bytes, the data); a
// size 0 ends them.
void WriteExtendedData(OutputBuffer& out, const EedBlock* eed);

// The object's data size in bits (from after its two size bytes to the
// cursor) laid at the mark of the placeholder.
void PatchDataSize(OutputBuffer& out);

// Writes the owned chain that follows an owner's object (the attributes of
// an INSERT, the SEQEND after them): the owner handle and entity mode 0
// while they are written, restored afterwards.  `first` is the first owned
// entity, linked by `next`.
int32_t WriteOwnedChain(DrawingSession& drawing, const EntityObject& owner, const EntityObject* first,
                        const EntityObject* seqend);

}  // namespace tolvex::dwg13
