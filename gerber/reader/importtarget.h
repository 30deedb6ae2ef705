// What the Gerber reader needs of the document it reads into: the import
// buffer and its commits, the aperture table, the layers being filled, the
// number format and read options, and the log.  DocumentImportTarget
// (gerber/docimport.h) serves it from a COrvaneDoc.
#pragma once

#include <string>
#include <vector>

#include "gerber/reader/numformat.h"

namespace vorplex {

struct PendingVertex {
  double x = 0, y = 0;  // file units after the axis factors
  double bulge = 0;
  int arcFlag = 0;  // 0 line vertex, 1 arc vertex, 2 last vertex of an arc
};

// Bounds of objects in thousandths of an inch.
struct ImportBounds {
  bool empty = true;
  long left = 0, top = 0, right = 0, bottom = 0;
};

class GerberImportTarget {
 public:
  virtual ~GerberImportTarget() = default;

  // The log of the run (ImportErrorLog).
  virtual std::string& Log() = 0;

  // The import buffer: pending vertices of the path being read.
  virtual int PendingCount() const = 0;
  virtual void SetPendingCount(int n) = 0;
  virtual PendingVertex Pending(int i) const = 0;
  virtual void SetPending(int i, const PendingVertex& v) = 0;
  // Makes room for n pending vertices, keeping those there; false when the
  // buffer cannot grow so far.  Regions grow it: they are never split.
  virtual bool ReservePending(int n) = 0;
  // Appends an arc from its start to its end about the centre (direction 2
  // clockwise, 3 counter-clockwise).
  virtual void InterpolateArc(double sx, double sy, double ex, double ey, double cx, double cy, int dir) = 0;
  virtual double ArcStep() const = 0;  // radians
  // Pending vertices to one path object, the first to a flash; both empty
  // the buffer and record the last committed point.
  virtual void CommitPolyline() = 0;
  virtual void CommitFlash() = 0;
  virtual void LastCommittedPoint(double& x, double& y) const = 0;
  virtual void SetLastCommittedPoint(double x, double y) = 0;

  // The object being built takes these.
  virtual void SetImportLayer(int layer) = 0;
  virtual int ImportAperture() const = 0;
  virtual void SetImportAperture(int slot) = 0;
  virtual int ImportWidth() const = 0;
  virtual void SetImportWidth(int width) = 0;
  virtual void SetImportPass(int pass) = 0;
  virtual void SetStepRepeatText(const std::string& text) = 0;
  virtual std::string StepRepeatText() const = 0;
  // The step-and-repeat definitions of the document.
  virtual int StepRepeatCount() const = 0;
  virtual void AddStepRepeat(const std::string& text) = 0;
  virtual std::string& LastStepRepeat() = 0;

  // The aperture table (slot = D-code - 10).
  virtual std::string ApertureShape(int slot) const = 0;
  virtual double ApertureSizeX(int slot) const = 0;
  virtual void SetAperture(int slot, const std::string& shape, int x, int y, const std::string& definition) = 0;
  virtual int FindOrAddAperture(int search, int firstSlot, const std::string& shape, double x, double y,
                                int tolerance) = 0;
  virtual std::vector<int> SaveRemap() const = 0;
  virtual void RestoreRemap(const std::vector<int>& remap) = 0;
  virtual void SetResetRemapOnDefinition(bool on) = 0;

  // Number format and dialect; SetFormat also sets the import scale from
  // the decimal digits.
  virtual NumberFormat Format() const = 0;
  virtual void SetFormat(const NumberFormat& format) = 0;
  virtual int GerberFormatCode() const = 0;
  virtual void SetGerberFormatCode(int code) = 0;
  // Read options.
  virtual char EndOfBlock() const = 0;
  virtual char SecondTerminator() const = 0;  // 10 with the newline option, else 0
  virtual bool Arc360Default() const = 0;
  virtual bool AutoDetect() const = 0;

  // Layers 1..50.
  virtual std::string LayerName(int layer) const = 0;
  virtual std::string LayerFile(int layer) const = 0;
  virtual void SetLayerNames(int layer, const std::string& name, const std::string& file) = 0;
  // The full path a layer was read from (kept beside its names).
  virtual void SetLayerSource(int /*layer*/, const std::string& /*path*/) {}
  virtual void ClearLayer(int layer) = 0;
  virtual void SetCurrentLayer(int layer) = 0;
  virtual int LayerNegative(int layer) const = 0;
  virtual void SetLayerNegative(int layer, int negative) = 0;
  virtual void SetLayerLastPass(int layer, int pass) = 0;

  // The objects made by the file being read.
  virtual void ClearImportedList() = 0;
  virtual int ImportedCount() const = 0;
  virtual ImportBounds ImportedBounds() const = 0;
  // Scales the imported objects about the document origin.
  virtual void ScaleImported(double factor) = 0;

  // The run around the file loop.
  virtual void ResetImportState() = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual void SetZoomAfterImport() = 0;
  virtual void CheckImportExtents() = 0;
  virtual std::string ApertureListFile() const = 0;
  virtual void SetApertureListFile(const std::string& path) = 0;
  virtual std::string DetectedWizardTemplate() const = 0;
  // Reads a file as an aperture list into the aperture table.
  virtual void ReadApertureList(const std::string& path) = 0;
  // 1 when some object uses an undefined aperture (the dialog was shown).
  virtual int CheckUndefinedApertures(const std::string& message) = 0;
  virtual void OpenApertureTable() = 0;
};

}  // namespace vorplex
