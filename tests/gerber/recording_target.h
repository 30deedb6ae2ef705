// A recording import target for the reader tests: it keeps the import
// buffer, records every commit as an object with its vertices in file
// units, and holds a plain aperture table and layer list.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "gerber/reader/importtarget.h"
#include "platform/constants.h"

namespace gerbertest {

// Keeps what the reader sends through the import interface and turns it into objects that tests
// can inspect. Vertices gather in buffer up to count, one by one or through InterpolateArc.
// CommitPolyline or CommitFlash then copies them, stamps the object with the aperture, layer, pass
// and step and repeat in force, and sets count back to 0. Both commits need at least one pending
// vertex. The data is public, so that tests can set up state before a read and check it
// afterwards.
struct Made {
  bool flash = false;
  std::vector<vorplex::PendingVertex> v;
  int slot = 0;
  int layer = 0;
  int pass = 0;
  std::string stepRepeat;
};

// The field order matters to brace initialisers: shape, definition, x, y, with the definition
// ahead of the sizes, unlike the arguments of SetAperture.
struct Aperture {
  std::string shape, definition;
  int x = 0, y = 0;
};

class RecordingTarget : public vorplex::GerberImportTarget {
 public:
  // One more than the highest layer, so that layer numbers index the vectors directly, kMaxLayer
  // included.
  static constexpr size_t kLayers = vorplex::kMaxLayer + 1;
  RecordingTarget()
      : buffer(16000), apertures(993), layerName(kLayers), layerFile(kLayers), negative(kLayers), lastPass(kLayers) {}

  std::string& Log() override { return log; }
  int PendingCount() const override { return count; }
  void SetPendingCount(int n) override { count = n; }
  vorplex::PendingVertex Pending(int i) const override { return buffer.at(i); }
  void SetPending(int i, const vorplex::PendingVertex& v) override { buffer.at(i) = v; }
  // The buffer only grows, and the pending vertices stay. Above maxPending the call fails and
  // changes nothing, so a test can lower that limit to provoke the refusal; reserves counts the
  // successful calls.
  bool ReservePending(int n) override {
    if (n > maxPending) return false;
    if (static_cast<size_t>(n) > buffer.size()) buffer.resize(static_cast<size_t>(n));
    ++reserves;
    return true;
  }
  void InterpolateArc(double sx, double sy, double ex, double ey, double cx, double cy, int dir) override {
    ++arcs;
    lastArc = {sx, sy, ex, ey, cx, cy, static_cast<double>(dir)};
    double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
    double r = std::hypot(sx - cx, sy - cy);
    // The angles come from atan2, so their difference can be negative and is raised by full turns.
    // Counterclockwise from 170 to -170 degrees is -340, which becomes 20. Equal start and end
    // give a full circle.
    double sweep = dir == vorplex::kArcClockwise ? a0 - a1 : a1 - a0;
    while (sweep <= 1e-12) sweep += 2 * M_PI;
    // The steps stay at or below arcStep: a quarter circle at 0.07 gives 1.5708 / 0.07 = 22.4, so
    // 23 steps with 22 points between the ends.
    int n = static_cast<int>(sweep / arcStep) + 1;
    push({sx, sy, 0, 0});
    // Stopping short of the end of the buffer leaves room for the end vertex. The last field marks
    // the place in the arc: 0 for the start, 1 between, 2 for the end.
    for (int i = 1; i < n && count + 10 < static_cast<int>(buffer.size()); ++i) {
      double a = a0 + (dir == vorplex::kArcClockwise ? -1 : 1) * sweep * i / n;
      push({cx + r * std::cos(a), cy + r * std::sin(a), 0, 1});
    }
    // The end is stored as given and not computed from the angle, so the path goes on from the
    // exact point.
    push({ex, ey, 0, 2});
  }
  double ArcStep() const override { return arcStep; }
  void CommitPolyline() override {
    lastX = buffer[count - 1].x;
    lastY = buffer[count - 1].y;
    Made m;
    m.v.assign(buffer.begin(), buffer.begin() + count);
    fill(m);
    // A path of two vertices that hardly differ on either axis, such as x = 100 and 100.0001, is
    // recorded as a flash. This has to come before made.push_back, or the object would be recorded
    // twice, and while count still holds the vertices.
    if (count == 2 && std::fabs(m.v[0].x - m.v[1].x) < 0.0002 && std::fabs(m.v[0].y - m.v[1].y) < 0.0002) {
      CommitFlash();
      return;
    }
    made.push_back(m);
    count = 0;
  }
  // Only the first pending vertex is used; the others are dropped when count goes back to 0.
  void CommitFlash() override {
    lastX = buffer[0].x;
    lastY = buffer[0].y;
    Made m;
    m.flash = true;
    m.v.push_back(buffer[0]);
    fill(m);
    made.push_back(m);
    count = 0;
  }
  void LastCommittedPoint(double& x, double& y) const override { x = lastX, y = lastY; }
  void SetLastCommittedPoint(double x, double y) override { lastX = x, lastY = y; }
  void SetImportLayer(int l) override { layer = l; }
  int ImportAperture() const override { return aperture; }
  void SetImportAperture(int s) override { aperture = s; }
  int ImportWidth() const override { return width; }
  void SetImportWidth(int w) override { width = w; }
  void SetImportPass(int p) override { pass = p; }
  void SetStepRepeatText(const std::string& t) override { stepRepeat = t; }
  std::string StepRepeatText() const override { return stepRepeat; }
  int StepRepeatCount() const override { return static_cast<int>(stepRepeats.size()); }
  void AddStepRepeat(const std::string& t) override { stepRepeats.push_back(t); }
  std::string& LastStepRepeat() override { return lastStepRepeat; }
  std::string ApertureShape(int s) const override { return s >= 0 && s < 993 ? apertures[s].shape : ""; }
  double ApertureSizeX(int s) const override { return s >= 0 && s < 993 ? apertures[s].x : 0; }
  void SetAperture(int s, const std::string& shape, int x, int y, const std::string& def) override {
    // Writes reach slots 0 to 989, while ApertureShape and ApertureSizeX read up to 992. A slot
    // outside the range is ignored here without an error.
    if (s < 0 || s > 989) return;
    apertures[s] = {shape, def, x, y};
  }
  // An existing slot with the same shape wins over an empty one, even if the empty one comes
  // first, which is why there are two loops. Sizes are not compared, and a new slot gets only its
  // shape. The result is -1 when the table is full.
  int FindOrAddAperture(int, int first, const std::string& shape, double, double, int) override {
    for (int s = first; s < 990; ++s)
      if (apertures[s].shape == shape) return s;
    for (int s = first; s < 990; ++s)
      if (apertures[s].shape.empty()) {
        apertures[s].shape = shape;
        return s;
      }
    return -1;
  }
  std::vector<int> SaveRemap() const override { return remap; }
  void RestoreRemap(const std::vector<int>& r) override { remap = r; }
  void SetResetRemapOnDefinition(bool on) override { resetRemap = on; }
  vorplex::NumberFormat Format() const override { return format; }
  void SetFormat(const vorplex::NumberFormat& f) override { format = f; }
  int GerberFormatCode() const override { return gerberFormat; }
  void SetGerberFormatCode(int c) override { gerberFormat = c; }
  char EndOfBlock() const override { return eob; }
  char SecondTerminator() const override { return newline ? '\n' : 0; }
  bool Arc360Default() const override { return arc360; }
  bool AutoDetect() const override { return autoDetect; }
  std::string LayerName(int l) const override { return layerName.at(l); }
  std::string LayerFile(int l) const override { return layerFile.at(l); }
  void SetLayerNames(int l, const std::string& n, const std::string& f) override {
    layerName.at(l) = n;
    layerFile.at(l) = f;
  }
  void ClearLayer(int l) override {
    ++clears;
    std::vector<Made> keep;
    for (const Made& m : made)
      if (m.layer != l) keep.push_back(m);
    made = keep;
    layerName.at(l).clear();
    layerFile.at(l).clear();
  }
  void SetCurrentLayer(int l) override { currentLayer = l; }
  int LayerNegative(int l) const override { return negative.at(l); }
  void SetLayerNegative(int l, int n) override { negative.at(l) = n; }
  void SetLayerLastPass(int l, int p) override { lastPass.at(l) = p; }
  // Nothing is erased: the call marks where the next import starts in made, and the count, bounds
  // and scaling below work from that mark on.
  void ClearImportedList() override { importedFrom = made.size(); }
  int ImportedCount() const override { return static_cast<int>(made.size() - importedFrom); }
  vorplex::ImportBounds ImportedBounds() const override {
    vorplex::ImportBounds b;
    for (size_t i = importedFrom; i < made.size(); ++i)
      for (const auto& v : made[i].v) {
        // The conversion to long cuts the fraction: with 4 decimals, 12345 is 1234.5 mils and
        // counts as 1234.
        long x = static_cast<long>(v.x * scaleToMils()), y = static_cast<long>(v.y * scaleToMils());
        if (b.empty) {
          b = {false, x, y, x, y};
        } else {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
      }
    return b;
  }
  void ScaleImported(double factor) override {
    scaledBy = factor;
    for (size_t i = importedFrom; i < made.size(); ++i)
      for (auto& v : made[i].v) v.x *= factor, v.y *= factor;
  }
  void ResetImportState() override { ++resets; }
  void SetBusy(bool b) override { busy = b; }
  void SetZoomAfterImport() override { zoom = true; }
  void CheckImportExtents() override { ++extentChecks; }
  std::string ApertureListFile() const override { return listFile; }
  void SetApertureListFile(const std::string& p) override { listFile = p; }
  std::string DetectedWizardTemplate() const override { return ""; }
  // Log text from before this call is lost, so a caller that still needs it has to save it first.
  void ReadApertureList(const std::string& p) override {
    listsRead.push_back(p);
    log.clear();  // the list reader starts its own log
    log += "list line\n";
  }
  int CheckUndefinedApertures(const std::string&) override { return 0; }
  void OpenApertureTable() override {}

  double scaleToMils() const {
    // Mils per file unit, indexed by the decimals of an inch format: with 4 decimals a unit is
    // 0.0001 inch or 0.1 mil.
    static const double s[] = {0.001, 100.0, 10.0, 1.0, 0.1, 0.01};
    return format.m_nTrail >= 1 && format.m_nTrail <= 5 ? s[format.m_nTrail] : 0.001;
  }

  std::vector<vorplex::PendingVertex> buffer;
  int count = 0;
  std::vector<Made> made;
  size_t importedFrom = 0;
  std::vector<Aperture> apertures;
  std::vector<int> remap = std::vector<int>(993, -1);
  bool resetRemap = false;
  std::string log, stepRepeat, lastStepRepeat, listFile;
  // The empty entry at index 0 stands for no step and repeat, so the first text added gets index
  // 1.
  std::vector<std::string> stepRepeats{""};
  std::vector<std::string> listsRead;
  std::vector<std::string> layerName, layerFile;
  std::vector<int> negative, lastPass;
  vorplex::NumberFormat format;
  int gerberFormat = 0;
  char eob = '*';
  bool newline = false, arc360 = false, autoDetect = true;
  int layer = 1, aperture = 0, width = 0, pass = 0, currentLayer = 0, clears = 0, resets = 0,
      extentChecks = 0, arcs = 0, reserves = 0;
  int maxPending = 1 << 22;  // the buffer grows to this many vertices at most
  double lastX = 0, lastY = 0, arcStep = 0.07, scaledBy = 1.0;
  bool busy = false, zoom = false;
  std::vector<double> lastArc;

 private:
  void push(const vorplex::PendingVertex& v) {
    if (count < static_cast<int>(buffer.size())) buffer[count++] = v;
  }
  // The settings are copied, so a later change of aperture or pass does not reach objects already
  // made.
  void fill(Made& m) const {
    m.slot = aperture;
    m.layer = layer;
    m.pass = pass;
    m.stepRepeat = stepRepeat;
  }
};

}  // namespace gerbertest
