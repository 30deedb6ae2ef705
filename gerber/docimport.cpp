// DocumentImportTarget: the Gerber reader's calls carried out on a
// COrvaneDoc (import buffer, apertures, layers, format, options).
#include "gerber/docimport.h"

#include <algorithm>

#include "dialogs/progressdlg.h"
#include "document/orvanedoc.h"
#include "gerber/reader/reader.h"
#include "gerber/reader/readstate.h"
#include "platform/complaint.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Carries the Gerber reader's calls out on one document. RunGerberImport and ImportGerberFiles
// build a target and a reader over the shared read state, allocate the import buffer, run the
// reader and release the buffer. The reader fills the buffer through the target and commits its
// contents as objects at the end of the object list. ClearImportedList marks that list's length,
// and the count, bounds and scaling work on what was added after the mark. The other document
// members handle a single block with a short-lived reader, so lasting values stay in the read
// state or the document.
bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerSlots; }
bool ValidSlot(int slot) { return slot >= 0 && slot < kApertureSlots; }

// The reader's run-level reset, called from the document's import reset.
void ResetReaderState(int decimals) {
  // The read state is shared by all readers, so a run would otherwise start with what the last one
  // left. The mirror and scale factors go back to 1.0, the neutral value of a factor, not to 0.
  GerberReadState& st = GetGerberReadState();
  st.m_nSavedAperture = st.m_nSavedWidth = 0;
  st.m_nDrawState = 0;
  st.m_dMirrorX = st.m_dMirrorY = st.m_dScaleX = st.m_dScaleY = 1.0;
  st.m_dIncX = st.m_dIncY = 0;
  st.m_bFlashPending = 0;
  st.m_bSingleQuadrant = 1;
  st.m_nPass = st.m_nPassCount = 0;
  st.m_bRegion = 0;
  for (int& d : st.m_anLayerDecimals) d = decimals;
}

// The lambda runs during static initialization for its side effect: it gives the document a
// pointer to the reset function, and the document's import reset reaches the reader's state
// through it.
const bool kResetInstalled = [] {
  COrvaneDoc::SetReaderStateReset(&ResetReaderState);
  return true;
}();

// The file loop's progress in the program's progress window: one step per
// file; Cancel ends the file being read at its next blocks.
class DialogImportProgress : public ImportProgress {
 public:
  ~DialogImportProgress() override { dlg_.DestroyWindow(); }
  void Begin(int total) override {
    // A total of 0 or less becomes 1, so the window is not given an empty range. It is set before
    // Create so that it is in place when the window is built.
    dlg_.m_nTotal = total > 0 ? total : 1;
    dlg_.Create(nullptr);
  }
  void SetMessage(const std::string& text) override { dlg_.SetMessage(text); }
  void Step() override { dlg_.StepProgress(); }
  bool Continue() override {
    // Pumping events first lets a click on Cancel be handled while the reader keeps the thread
    // busy; the flag read next would otherwise not see it.
    ui::Host().PumpEvents();
    return dlg_.m_bContinue;
  }

 private:
  CProgressDlg dlg_;
};

// The D-codes bound to drill tools, looked up once for the commits of a
// reader's run (the tool table does not change while it reads).
class ImportToolDcodes {
 public:
  explicit ImportToolDcodes(COrvaneDoc& doc) : doc_(doc) {
    std::vector<unsigned char>& t = doc_.m_abImportToolDcodes;
    // Ten entries more than there are slots, because slot n belongs to D-code n + 10: the last
    // slot, kApertureSlots - 1, needs index kApertureSlots + 9.
    t.assign(kApertureSlots + 10, 0);
    for (size_t d = 0; d < t.size(); ++d) t[d] = doc_.FindToolForDcode(static_cast<int>(d)) != 0 ? 1 : 0;
  }
  // The table lasts only as long as this object, so it is cleared however the run's scope is left,
  // and a later change of the tools does not meet old entries.
  ~ImportToolDcodes() { doc_.m_abImportToolDcodes.clear(); }
  ImportToolDcodes(const ImportToolDcodes&) = delete;
  ImportToolDcodes& operator=(const ImportToolDcodes&) = delete;

 private:
  COrvaneDoc& doc_;
};

}  // namespace

std::string& DocumentImportTarget::Log() { return d_.m_strImportErrorLog; }

int DocumentImportTarget::PendingCount() const { return d_.m_nBufferCount; }

void DocumentImportTarget::SetPendingCount(int n) {
  int cap = d_.m_pImportBuffer.Capacity();
  // Keeps the count within 0 and the buffer's capacity: with room for 100 vertices, -3 becomes 0
  // and 120 becomes 100.
  d_.m_nBufferCount = n < 0 ? 0 : (n > cap ? cap : n);
}

PendingVertex DocumentImportTarget::Pending(int i) const {
  PendingVertex v;
  // The index is checked against the capacity, not the pending count, so a vertex beyond the count
  // can still be read. Outside the buffer the caller gets a default vertex.
  if (i < 0 || i >= d_.m_pImportBuffer.Capacity()) return v;
  const ImportVertex& iv = d_.m_pImportBuffer[i];
  v.x = iv.m_dX;
  v.y = iv.m_dY;
  v.bulge = iv.m_dBulge;
  v.arcFlag = iv.m_nArcFlag;
  return v;
}

void DocumentImportTarget::SetPending(int i, const PendingVertex& v) {
  // A write outside the buffer is dropped without notice. Writing does not raise the pending
  // count; the caller does that with SetPendingCount.
  if (i < 0 || i >= d_.m_pImportBuffer.Capacity()) return;
  ImportVertex& iv = d_.m_pImportBuffer[i];
  iv.m_dX = v.x;
  iv.m_dY = v.y;
  iv.m_dBulge = v.bulge;
  iv.m_nArcFlag = v.arcFlag;
}

bool DocumentImportTarget::ReservePending(int n) { return d_.m_pImportBuffer.Reserve(n); }

void DocumentImportTarget::InterpolateArc(double sx, double sy, double ex, double ey, double cx, double cy,
                                          int dir) {
  DPoint start(sx, sy);
  d_.InterpolateArc(start, DPoint(ex, ey), DPoint(cx, cy), dir);
}

// A step of zero or less in the document is replaced by 0.07, so the caller gets a positive step.
double DocumentImportTarget::ArcStep() const { return d_.m_dArcStep > 0.0 ? d_.m_dArcStep : 0.07; }

// The slot the commits file an object under: the import aperture through
// the remap table, slot 0 when out of the table.
int DocumentImportTarget::CommitSlot() const {
  // A negative remap entry means the slot stands for itself. With import aperture 5, an entry of
  // 12 gives slot 12 and an entry of -1 gives slot 5. The last check also covers a remap entry
  // that lies beyond the table.
  int slot = d_.m_nImportAperture;
  if (ValidSlot(slot) && d_.m_anApertureRemap[static_cast<size_t>(slot)] >= 0)
    slot = d_.m_anApertureRemap[static_cast<size_t>(slot)];
  return ValidSlot(slot) ? slot : 0;
}

// A commit names an unknown slot "Undefined": the first object on it is
// logged, so batch runs see what the Apertures table would show.
void DocumentImportTarget::LogIfNamedUndefined(int slot, bool wasUnnamed) {
  // Logs only when the slot had no name before the commit and is "Undefined" after it, so later
  // objects on the same slot add no further lines. Slot 0 is reported as D10.
  if (wasUnnamed && d_.m_astrApertureShape[static_cast<size_t>(slot)] == "Undefined")
    AppendBlockComplaint(d_.m_strImportErrorLog, StrFormat("D%d", slot + 10), "Undefined Aperture Used", 43);
}

void DocumentImportTarget::CommitPolyline() {
  const int slot = CommitSlot();
  // Must be read before the commit, which may fill in the name; afterwards a slot named just now
  // could not be told from one named earlier.
  const bool unnamed = d_.m_astrApertureShape[static_cast<size_t>(slot)].empty();
  // A path needs at least two vertices. A single pending point is discarded, since the count is
  // set to 0 either way.
  if (d_.m_nBufferCount > 1) d_.CommitImportPolyline();
  d_.m_nBufferCount = 0;
  LogIfNamedUndefined(slot, unnamed);
}

void DocumentImportTarget::CommitFlash() {
  const int slot = CommitSlot();
  const bool unnamed = d_.m_astrApertureShape[static_cast<size_t>(slot)].empty();
  // Unlike a polyline, a flash asks only for an allocated buffer; the pending count is not tested.
  if (d_.m_pImportBuffer.Capacity() > 0) d_.CommitImportFlash();
  d_.m_nBufferCount = 0;
  LogIfNamedUndefined(slot, unnamed);
}

void DocumentImportTarget::LastCommittedPoint(double& x, double& y) const {
  x = d_.m_dLastImportX;
  y = d_.m_dLastImportY;
}

void DocumentImportTarget::SetLastCommittedPoint(double x, double y) {
  d_.m_dLastImportX = x;
  d_.m_dLastImportY = y;
}

void DocumentImportTarget::SetImportLayer(int layer) { d_.m_nImportLayer = layer; }
int DocumentImportTarget::ImportAperture() const { return d_.m_nImportAperture; }
void DocumentImportTarget::SetImportAperture(int slot) { d_.m_nImportAperture = slot; }
int DocumentImportTarget::ImportWidth() const { return d_.m_nImportWidth; }
void DocumentImportTarget::SetImportWidth(int width) { d_.m_nImportWidth = width; }
// The pass is held in a global, not in the document, so it is common to all open documents.
void DocumentImportTarget::SetImportPass(int pass) { g_nImportPass = pass; }
void DocumentImportTarget::SetStepRepeatText(const std::string& text) { d_.m_strStepRepeatIndex = text; }
std::string DocumentImportTarget::StepRepeatText() const { return d_.m_strStepRepeatIndex; }
int DocumentImportTarget::StepRepeatCount() const { return static_cast<int>(d_.m_astrStepRepeat.size()); }
void DocumentImportTarget::AddStepRepeat(const std::string& text) { d_.m_astrStepRepeat.push_back(text); }
// Returns a reference into the shared read state, so the caller can change the text in place and
// the change outlasts this target.
std::string& DocumentImportTarget::LastStepRepeat() { return GetGerberReadState().m_strLastStepRepeat; }

std::string DocumentImportTarget::ApertureShape(int slot) const {
  return ValidSlot(slot) ? d_.m_astrApertureShape[slot] : std::string();
}

double DocumentImportTarget::ApertureSizeX(int slot) const {
  return ValidSlot(slot) ? d_.m_pApertureSize[slot].x : 0.0;
}

void DocumentImportTarget::SetAperture(int slot, const std::string& shape, int x, int y,
                                       const std::string& definition) {
  d_.SetAperture(slot, shape, x, y, definition);
}

int DocumentImportTarget::FindOrAddAperture(int search, int firstSlot, const std::string& shape, double x,
                                            double y, int tolerance) {
  return d_.FindOrAddAperture(search != 0, firstSlot, shape, x, y, tolerance);
}

// Returns a copy of the remap table, which RestoreRemap can later write back over changes made in
// between.
std::vector<int> DocumentImportTarget::SaveRemap() const {
  return std::vector<int>(d_.m_anApertureRemap.begin(), d_.m_anApertureRemap.end());
}

void DocumentImportTarget::RestoreRemap(const std::vector<int>& remap) {
  // Stops at the shorter of the two tables; entries beyond the saved copy keep their present
  // values.
  for (size_t i = 0; i < remap.size() && i < d_.m_anApertureRemap.size(); ++i) d_.m_anApertureRemap[i] = remap[i];
}

void DocumentImportTarget::SetResetRemapOnDefinition(bool on) { g_bResetApertureRemap = on ? 1 : 0; }

NumberFormat DocumentImportTarget::Format() const {
  NumberFormat f;
  f.m_nLead = d_.m_nIntDigits;
  f.m_nTrail = d_.m_nDecimals;
  f.m_nType = d_.m_nCoordMode;
  f.m_nUnits = d_.m_nUnits;
  f.m_nZero = d_.m_nZeroSuppression;
  return f;
}

void DocumentImportTarget::SetFormat(const NumberFormat& f) {
  d_.m_nIntDigits = f.m_nLead;
  d_.m_nCoordMode = f.m_nType;
  d_.m_nUnits = f.m_nUnits;
  d_.m_nZeroSuppression = f.m_nZero;
  // The decimals go through SetNumberFormat instead of being assigned here like the other fields.
  // The call is also made with unchanged decimals while the import scale is not yet positive, so
  // that a first import does not skip it.
  if (f.m_nTrail != d_.m_nDecimals || g_dImportScale <= 0.0) d_.SetNumberFormat(f.m_nTrail);
}

int DocumentImportTarget::GerberFormatCode() const { return d_.m_nGerberFormat; }
void DocumentImportTarget::SetGerberFormatCode(int code) { d_.m_nGerberFormat = code; }
char DocumentImportTarget::EndOfBlock() const { return static_cast<char>(d_.m_cEndOfBlock); }
char DocumentImportTarget::SecondTerminator() const { return static_cast<char>(d_.m_nNewline); }
bool DocumentImportTarget::Arc360Default() const { return d_.m_b360Arc != 0; }
bool DocumentImportTarget::AutoDetect() const { return d_.m_bQuickLoad != 0; }

std::string DocumentImportTarget::LayerName(int layer) const {
  // The layer must be a valid number and also lie within the vector's present size, which is
  // checked separately; otherwise the name is empty.
  return ValidLayer(layer) && layer < static_cast<int>(d_.m_astrLayerName.size()) ? d_.m_astrLayerName[layer]
                                                                                   : std::string();
}

std::string DocumentImportTarget::LayerFile(int layer) const {
  return ValidLayer(layer) && layer < static_cast<int>(d_.m_astrLayerFile.size()) ? d_.m_astrLayerFile[layer]
                                                                                   : std::string();
}

void DocumentImportTarget::SetLayerNames(int layer, const std::string& name, const std::string& file) {
  // Both vectors are checked before either is written, so a name is never stored without its file.
  if (!ValidLayer(layer) || layer >= static_cast<int>(d_.m_astrLayerName.size()) ||
      layer >= static_cast<int>(d_.m_astrLayerFile.size()))
    return;
  d_.m_astrLayerName[layer] = name;
  d_.m_astrLayerFile[layer] = file;
}

void DocumentImportTarget::SetLayerSource(int layer, const std::string& path) {
  if (ValidLayer(layer) && layer < static_cast<int>(d_.m_astrLayerSource.size())) d_.m_astrLayerSource[layer] = path;
}

void DocumentImportTarget::ClearLayer(int layer) { d_.ClearLayer(layer); }
void DocumentImportTarget::SetCurrentLayer(int layer) { d_.m_nCurrentLayer = layer; }
int DocumentImportTarget::LayerNegative(int layer) const {
  return ValidLayer(layer) ? d_.m_anLayerNegative[layer] : 0;
}
void DocumentImportTarget::SetLayerNegative(int layer, int negative) {
  if (ValidLayer(layer)) d_.m_anLayerNegative[layer] = negative;
}
void DocumentImportTarget::SetLayerLastPass(int layer, int pass) {
  if (ValidLayer(layer)) d_.m_anLayerLastPass[layer] = pass;
}

void DocumentImportTarget::ClearImportedList() {
  d_.m_listImported.RemoveAll();
  // Marks where the coming file's objects begin. It has to run before the first commit of a file,
  // or that file's earlier objects are left out of the bounds and the scaling.
  importedFrom_ = d_.m_listBeams.GetCount();
}

// With 40 objects at the mark and 55 now, 15 are imported. If objects were deleted and the list is
// shorter than at the mark, the result is 0, not a negative count.
int DocumentImportTarget::ImportedCount() const { return std::max(0, d_.m_listBeams.GetCount() - importedFrom_); }

template <typename Fn>
void DocumentImportTarget::ForEachImported(Fn fn) const {
  // Walks back from the tail, newest object first, and stops after the count taken at the start,
  // so older objects are not touched. GetPrev has already moved the position on when fn runs.
  int n = ImportedCount();
  for (POSITION pos = d_.m_listBeams.GetTailPosition(); pos && n > 0; --n) fn(d_.m_listBeams.GetPrev(pos));
}

ImportBounds DocumentImportTarget::ImportedBounds() const {
  ImportBounds b;
  ForEachImported([&b](const COrvaneBeam* beam) {
    const CRect& r = beam->m_rect;
    // The sides are put in order first, because a rectangle may be stored with top above or below
    // bottom: top 300 and bottom 100 count as 100 to 300.
    long l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
    long t = std::min(r.top, r.bottom), bt = std::max(r.top, r.bottom);
    // The first object replaces the bounds outright. Merging it with the initial values could pull
    // in a point that no object covers.
    if (b.empty) {
      b = {false, l, t, rt, bt};
    } else {
      b.left = std::min(b.left, l);
      b.top = std::min(b.top, t);
      b.right = std::max(b.right, rt);
      b.bottom = std::max(b.bottom, bt);
    }
  });
  return b;
}

void DocumentImportTarget::ScaleImported(double factor) {
  // Scaling is done about the document's origin offset: the offset is added, the sum scaled and
  // the offset taken off again. With an origin of 1.0, a coordinate of 500 and a factor of 2, (500
  // + 1000) * 2 - 1000 gives 2000.
  const double ox = d_.m_dOriginX * 1000.0, oy = d_.m_dOriginY * 1000.0;
  ForEachImported([&](COrvaneBeam* beam) {
    // Objects with at least two vertices are scaled point by point; the others have just their own
    // position moved. The aperture size is not changed in either case.
    if (beam->m_nVertices >= 2 && beam->m_pVertices) {
      for (int i = 0; i < beam->m_nVertices; ++i) {
        beam->m_pVertices[i].m_dX = (beam->m_pVertices[i].m_dX + ox) * factor - ox;
        beam->m_pVertices[i].m_dY = (beam->m_pVertices[i].m_dY + oy) * factor - oy;
      }
      // The stored rectangle still belongs to the old coordinates, so it is renewed after the last
      // vertex has moved; ImportedBounds reads these rectangles.
      d_.ApplyPathRect(beam);
    } else {
      beam->m_dX = (beam->m_dX + ox) * factor - ox;
      beam->m_dY = (beam->m_dY + oy) * factor - oy;
      d_.ApplyFlashRect(beam);
    }
  });
}

void DocumentImportTarget::ResetImportState() { d_.ResetImportState(); }
// A plain flag, not a counter: after two calls with true, one call with false lets painting go on.
void DocumentImportTarget::SetBusy(bool busy) { d_.m_bPaintSuspended = busy ? 1 : 0; }
void DocumentImportTarget::SetZoomAfterImport() { d_.m_bZoomAllPending = 1; }
// Scales down, re-centres or deletes the import and finishes an accepted
// one, its extents included (the commits leave them to this check).
void DocumentImportTarget::CheckImportExtents() { d_.CheckImportExtents(); }
std::string DocumentImportTarget::ApertureListFile() const { return d_.m_strApertureListFile; }
void DocumentImportTarget::SetApertureListFile(const std::string& path) { d_.m_strApertureListFile = path; }
std::string DocumentImportTarget::DetectedWizardTemplate() const { return d_.m_strApertureListFormat; }
// Aperture lists are read through the wizard templates (the chosen one,
// else the first that reads the list).
void DocumentImportTarget::ReadApertureList(const std::string& path) { d_.DetectWizardTemplate(path); }
int DocumentImportTarget::CheckUndefinedApertures(const std::string& message) {
  return d_.CheckUndefinedApertures(message);
}
// Undefined apertures were found: the table opens on them.
void DocumentImportTarget::OpenApertureTable() { d_.OnApertureTable(); }

// The document's Gerber-reading members.

void COrvaneDoc::RunGerberImport() {
  DocumentImportTarget target(*this);
  GerberReader reader(target, GetGerberReadState());
  DialogImportProgress progress;
  reader.SetProgress(&progress);
  // A buffer that is already large enough is kept, otherwise it is allocated at full size. The
  // reader needs it before its first vertex, as SetPending drops writes beyond the capacity.
  if (m_pImportBuffer.Capacity() < kImportBufferVertices) m_pImportBuffer.Allocate(kImportBufferVertices);
  m_nBufferCount = 0;
  {
    // The inner block ends the D-code table's life right after the run, before the buffer is
    // released.
    ImportToolDcodes tools(*this);
    reader.RunGerberImport();
  }
  m_pImportBuffer.Release();
  m_nBufferCount = 0;
  // The import has ended: what other readers put in its list serves
  // nobody any more, and the list's nodes serve the next lists.
  m_listImported.RemoveAll();
}

// The same buffer and D-code setup as RunGerberImport, but without a progress window and without
// emptying the imported list. Returns the reader's own result.
int COrvaneDoc::ImportGerberFiles() {
  DocumentImportTarget target(*this);
  GerberReader reader(target, GetGerberReadState());
  if (m_pImportBuffer.Capacity() < kImportBufferVertices) m_pImportBuffer.Allocate(kImportBufferVertices);
  m_nBufferCount = 0;
  int opened;
  {
    ImportToolDcodes tools(*this);
    opened = reader.ImportGerberFiles();
  }
  m_pImportBuffer.Release();
  m_nBufferCount = 0;
  return opened;
}

void COrvaneDoc::ParseGerberBlock() {
  DocumentImportTarget target(*this);
  GerberReader reader(target, GetGerberReadState());
  // A new reader does not know the document's layer, so it is passed on before the block is
  // parsed. The import buffer is not allocated here and is used as it stands.
  reader.SetImportLayer(m_nImportLayer);
  reader.ParseGerberBlock();
}

void COrvaneDoc::AddBlockVertex() {
  DocumentImportTarget target(*this);
  GerberReader reader(target, GetGerberReadState());
  reader.AddBlockVertex();
}

void COrvaneDoc::AddBlockArc(int nDirection) {
  DocumentImportTarget target(*this);
  GerberReader reader(target, GetGerberReadState());
  reader.AddBlockArc(nDirection);
}

void ParseGerberParameterFrom(COrvaneDoc& doc, GerberCharSource* source) {
  DocumentImportTarget target(doc);
  GerberReader reader(target, GetGerberReadState());
  reader.SetImportLayer(doc.m_nImportLayer);
  reader.SetSource(source);
  // The reader works on its own macro list, so it is given the document's macros first;
  // definitions in this block can then use macros from earlier ones.
  reader.ReadMacros() = doc.m_astrReadMacros;
  const size_t before = doc.m_astrReadMacros.size();
  reader.ParseGerberParameter();
  // Only a longer list means that this block brought a macro: with 2 before and 3 after, the last
  // entry becomes the macro text. Otherwise the previous text stays.
  if (reader.ReadMacros().size() > before) doc.m_strMacroText = reader.ReadMacros().back();
  doc.m_astrReadMacros = reader.ReadMacros();
}

void COrvaneDoc::ParseGerberParameter() { ParseGerberParameterFrom(*this, nullptr); }

}  // namespace vorplex
