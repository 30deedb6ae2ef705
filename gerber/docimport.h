// The Gerber reader's view of a COrvaneDoc: the import buffer and commits,
// the aperture table, the layers, the number format and read options.
#pragma once

#include "gerber/reader/importtarget.h"

namespace vorplex {

class COrvaneDoc;
class GerberCharSource;

// One RS-274-X parameter block of the shared read state, read into the
// document; %AM reads its statements from `source` (the open file, such as
// an aperture macro library), leaves the macro text in m_strMacroText and
// adds it to m_astrReadMacros, where later %AD blocks find it.
void ParseGerberParameterFrom(COrvaneDoc& doc, GerberCharSource* source);

class DocumentImportTarget : public GerberImportTarget {
 public:
  explicit DocumentImportTarget(COrvaneDoc& doc) : d_(doc) {}

  std::string& Log() override;
  int PendingCount() const override;
  void SetPendingCount(int n) override;
  PendingVertex Pending(int i) const override;
  void SetPending(int i, const PendingVertex& v) override;
  bool ReservePending(int n) override;
  void InterpolateArc(double sx, double sy, double ex, double ey, double cx, double cy, int dir) override;
  double ArcStep() const override;
  void CommitPolyline() override;
  void CommitFlash() override;
  void LastCommittedPoint(double& x, double& y) const override;
  void SetLastCommittedPoint(double x, double y) override;
  void SetImportLayer(int layer) override;
  int ImportAperture() const override;
  void SetImportAperture(int slot) override;
  int ImportWidth() const override;
  void SetImportWidth(int width) override;
  void SetImportPass(int pass) override;
  void SetStepRepeatText(const std::string& text) override;
  std::string StepRepeatText() const override;
  int StepRepeatCount() const override;
  void AddStepRepeat(const std::string& text) override;
  std::string& LastStepRepeat() override;
  std::string ApertureShape(int slot) const override;
  double ApertureSizeX(int slot) const override;
  void SetAperture(int slot, const std::string& shape, int x, int y, const std::string& definition) override;
  int FindOrAddAperture(int search, int firstSlot, const std::string& shape, double x, double y,
                        int tolerance) override;
  std::vector<int> SaveRemap() const override;
  void RestoreRemap(const std::vector<int>& remap) override;
  void SetResetRemapOnDefinition(bool on) override;
  NumberFormat Format() const override;
  void SetFormat(const NumberFormat& format) override;
  int GerberFormatCode() const override;
  void SetGerberFormatCode(int code) override;
  char EndOfBlock() const override;
  char SecondTerminator() const override;
  bool Arc360Default() const override;
  bool AutoDetect() const override;
  std::string LayerName(int layer) const override;
  std::string LayerFile(int layer) const override;
  void SetLayerNames(int layer, const std::string& name, const std::string& file) override;
  void SetLayerSource(int layer, const std::string& path) override;
  void ClearLayer(int layer) override;
  void SetCurrentLayer(int layer) override;
  int LayerNegative(int layer) const override;
  void SetLayerNegative(int layer, int negative) override;
  void SetLayerLastPass(int layer, int pass) override;
  void ClearImportedList() override;
  int ImportedCount() const override;
  ImportBounds ImportedBounds() const override;
  void ScaleImported(double factor) override;
  void ResetImportState() override;
  void SetBusy(bool busy) override;
  void SetZoomAfterImport() override;
  void CheckImportExtents() override;
  std::string ApertureListFile() const override;
  void SetApertureListFile(const std::string& path) override;
  std::string DetectedWizardTemplate() const override;
  void ReadApertureList(const std::string& path) override;
  int CheckUndefinedApertures(const std::string& message) override;
  void OpenApertureTable() override;

 private:
  int CommitSlot() const;
  void LogIfNamedUndefined(int slot, bool wasUnnamed);
  // fn(object) for each object of the file being read: the commits append
  // to the object list, so they are the last ImportedCount() of it.
  template <typename Fn>
  void ForEachImported(Fn fn) const;

  COrvaneDoc& d_;
  int importedFrom_ = 0;  // objects in the document when the file began
};

}  // namespace vorplex
