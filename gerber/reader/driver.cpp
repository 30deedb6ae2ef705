// The Gerber import road: classification of the files, the file loop, the
// auto-scale of RS-274-D files and the report.
#include <cstring>

#include "gerber/reader/blocks.h"
#include "gerber/reader/reader.h"
#include "platform/constants.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/regularfile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Upper limit for the block loop of one file, about 1.1e12; the type must have 64 bits to hold it.
constexpr long kMaxBlocksPerFile = 1L << 40;

}  // namespace

// Reads an aperture list; the complaints already in the log stay in it.
void GerberReader::ReadListKeepingLog(const std::string& path) {
  // The log is emptied for the read and the old text put in front afterwards, so the order stays
  // old, then new. The list's path is the current aperture list file just during the read.
  std::string saved = t_.Log();
  t_.Log().clear();
  std::string previous = t_.ApertureListFile();
  t_.SetApertureListFile(path);
  t_.ReadApertureList(path);
  t_.SetApertureListFile(previous);
  t_.Log() = saved + t_.Log();
}

bool GerberReader::Qualifies(int layer) const {
  // A layer waits for import while its name is set and differs from its file. After a successful
  // import both hold the same file name, so the layer no longer qualifies.
  std::string name = t_.LayerName(layer);
  return !name.empty() && !EqualsNoCase(name, t_.LayerFile(layer));
}

// Resets what one file may have changed, so that modes, scaling and macros do not leak into the
// next. The aperture is the exception: it comes from m_nSavedAperture, which RunGerberImport sets
// to 0 once per import. The layer decimals are left alone too, as they carry the auto-scale result
// onward.
void GerberReader::BeginFile() {
  t_.SetPendingCount(0);
  t_.SetImportWidth(0);
  st_.m_bRegion = 0;
  t_.SetImportAperture(st_.m_nSavedAperture);
  st_.m_bStop = 0;
  st_.m_szLastX = "0";
  st_.m_szLastY = "0";
  t_.SetLastCommittedPoint(0, 0);
  st_.m_dMirrorX = st_.m_dMirrorY = 1.0;
  st_.m_dScaleX = st_.m_dScaleY = 1.0;
  st_.m_dIncX = st_.m_dIncY = 0;
  st_.m_bFlashPending = 0;
  st_.m_nArcDirection = kArcClockwise;
  st_.m_nPassCount = 0;
  st_.m_nPass = 0;
  t_.SetImportPass(0);
  st_.m_szNextFile.clear();
  st_.m_dApertureRatio = 100000.0;
  st_.m_nDrawState = 0;
  t_.SetStepRepeatText("");
  st_.m_bSingleQuadrant = t_.Arc360Default() ? 0 : 1;
  macros_.clear();
  visitedFiles_.clear();
}

void GerberReader::ReadBlocks() {
  if (!src_) return;
  const char eob = t_.EndOfBlock();
  const char second = t_.SecondTerminator();
  const CommonBlockEnds common = CommonBlockEndsFor(eob, second, t_.EndOfBlock());
  for (long blocks = 0; blocks < kMaxBlocksPerFile && !st_.m_bStop; ++blocks) {
    // Progress is asked at block 0 and then at every 1024th block, to keep the cost low; a false
    // answer ends the reading of this file.
    if (progress_ && (blocks & 1023) == 0 && !progress_->Continue()) break;
    // The short road for coordinate blocks comes first; when it returns false, the block goes
    // through the general reader and parser.
    if (common.usable && ReadCoordinateBlock(common)) continue;
    int r = ReadNextBlock(*src_, eob, second, st_);
    if (r < 0) break;
    // A block of one character or an over-long one is passed over, and reading goes on.
    if (r == 0) continue;
    nestedBlocks_ = 0;
    ParseGerberBlock();
  }
}

void GerberReader::AutoScaleImport() {
  ImportBounds b = t_.ImportedBounds();
  if (b.empty) return;
  // The bounds are in thousandths of an inch. The sign is removed below because either edge may be
  // the larger.
  double w = static_cast<double>(b.right - b.left) * 0.001;
  double h = static_cast<double>(b.bottom - b.top) * 0.001;
  if (w < 0) w = -w;
  if (h < 0) h = -h;
  int step = AutoScaleStep(w, h, quickSize_);
  if (step == 0) return;
  // Step 1 divides by 10: with a quick size of 20, an extent of 150 inches becomes 15. The same
  // step is added to the decimals from layer_ onward, so files read later start with the corrected
  // count, for example 5 instead of 4.
  t_.ScaleImported(step == 1 ? 0.1 : (step == 2 ? 0.01 : 0.001));
  for (int i = layer_; i <= kMaxLayer; ++i) st_.m_anLayerDecimals[i] += step;
}

int GerberReader::ImportGerberFiles() {
  // Kept because SetFormat is called for each opened file; every file starts from this format, not
  // from that of the file before.
  const NumberFormat start = t_.Format();
  t_.SetResetRemapOnDefinition(false);
  std::vector<std::string> setAside;

  // Phase 1: classification.
  int total = 0;
  for (int i = 1; i <= kMaxLayer; ++i) {
    if (!Qualifies(i)) continue;
    std::string path = t_.LayerName(i);
    if (IsNonRegularEntry(path)) {  // a folder, pipe or device is never opened: the layer stays free
      t_.SetLayerNames(i, "", t_.LayerFile(i));
      continue;
    }
    bool sign = HasGerberSign(path);
    bool dropped = DroppedByName(path, sign);
    // A file with neither a Gerber sign nor a dropped name is taken for an aperture list and read
    // at once, so its apertures are known before any Gerber file is read.
    if (!sign && !dropped) ReadListKeepingLog(path);
    if (!sign || dropped) {
      // Clearing the layer name makes Qualifies false in phase 2. The path is remembered for the
      // match by title there.
      setAside.push_back(path);
      t_.SetLayerNames(i, "", t_.LayerFile(i));
      continue;
    }
    ++total;
  }

  // Phase 2: reading.
  const std::vector<int> remap = t_.SaveRemap();
  ImportProgress defaultProgress;
  ImportProgress* const userProgress = progress_;
  ImportProgress* progress = progress_ ? progress_ : &defaultProgress;
  progress_ = progress;
  progress->Begin(total);
  t_.Log().clear();
  int opened = 0;
  for (int i = 1; i <= kMaxLayer; ++i) {
    if (!Qualifies(i)) continue;
    SetImportLayer(i);
    const std::string path = t_.LayerName(i);
    const std::string fileName = PathFileName(path);
    if (IsNonRegularEntry(path)) {
      t_.SetLayerNames(i, "", t_.LayerFile(i));
      continue;
    }
    // Answering no clears the layer and its file name, so `merged`, read after the question, is
    // then false.
    if (!t_.LayerFile(i).empty()) {
      std::string question = StrFormat("Data Already Exists on Layer:   %s\nDo You Wish to Merge?",
                                       PathFileName(t_.LayerFile(i)).c_str());
      if (ui::AfxMessageBox(question, ui::MB_YESNO | ui::MB_ICONINFORMATION) == ui::IDNO) {
        t_.ClearLayer(i);
        t_.SetLayerNames(i, path, "");
      }
    }
    const bool merged = !t_.LayerFile(i).empty();
    const std::string oldFile = t_.LayerFile(i);
    progress->SetMessage(StrFormat("Reading Gerber File: %s", fileName.c_str()));

    FileCharSource source;
    int objectsBefore = 0;
    if (source.Open(path)) {
      opened = 1;
      t_.Log() += "\nGerber File: " + path + "\n";
      BeginFile();
      // The dialect has to be known before the blocks are read, and the search has moved the
      // source, hence the rewind.
      if (t_.AutoDetect()) {
        t_.SetGerberFormatCode(DetectGerberDialect(source));
        source.Rewind();
      }
      t_.RestoreRemap(remap);
      t_.SetResetRemapOnDefinition(true);
      // An RS-274-D file has no aperture definitions of its own, so the first set-aside file with
      // the same title is read again just before it. This follows RestoreRemap, which would
      // otherwise undo what the list sets.
      if (t_.AutoDetect() && t_.GerberFormatCode() == kGerberRs274d && !setAside.empty()) {
        for (const std::string& list : setAside) {
          if (EqualsNoCase(PathTitle(list), PathTitle(path))) {
            ReadListKeepingLog(list);
            break;
          }
        }
      }
      NumberFormat f = start;
      // The decimals come from the layer, not from the start format, so that a correction by
      // AutoScaleImport on an earlier file takes effect.
      f.m_nTrail = st_.m_anLayerDecimals[i];
      t_.SetFormat(f);
      t_.ClearImportedList();
      objectsBefore = t_.ImportedCount();
      SetSource(&source);
      SetCurrentPath(path);
      ReadBlocks();
      // Objects still pending after the last block are committed before the count is compared and
      // the extents are measured.
      CommitPending();
      // The source is local to this pass of the loop, so the reader must let go of the pointer.
      SetSource(nullptr);
      source.Close();
      if (t_.AutoDetect() && t_.GerberFormatCode() == kGerberRs274d && t_.ImportedCount() > objectsBefore)
        AutoScaleImport();
    }
    if (t_.ImportedCount() > objectsBefore) {
      t_.SetLayerNames(i, fileName, fileName);
      t_.SetLayerSource(i, path);
      t_.SetCurrentLayer(i);
    } else if (merged) {
      // The layer keeps the objects of the earlier import, and so its names.
      t_.SetLayerNames(i, oldFile, oldFile);
    } else {
      t_.SetLayerNames(i, "", "");
    }
    progress->Step();
  }
  progress_ = userProgress;
  // This is a flag, 1 when at least one file could be opened, not a count.
  return opened;
}

void GerberReader::RunGerberImport() {
  t_.Log().clear();
  t_.SetBusy(true);
  t_.ResetImportState();
  // Every layer starts with the decimals of the current format; AutoScaleImport may raise them
  // during the run.
  for (int& d : st_.m_anLayerDecimals) d = t_.Format().m_nTrail;
  st_.m_nSavedAperture = st_.m_nSavedWidth = 0;
  st_.m_nPass = st_.m_nPassCount = 0;
  st_.m_bRegion = 0;
  t_.LastStepRepeat().clear();
  // The chosen list is read before ImportGerberFiles saves the remap, so its effect is part of
  // what each file starts with.
  if (!t_.ApertureListFile().empty()) t_.ReadApertureList(t_.ApertureListFile());
  if (!ImportGerberFiles()) {
    t_.SetBusy(false);
    return;
  }
  t_.CheckImportExtents();
  // A log that is not empty does not mean trouble, because each opened file adds a heading; the
  // report is made just when "@@" occurs. It is shown only if it could be written.
  if (t_.Log().find("@@") != std::string::npos) {
    if (t_.Log().size() > 5000) t_.Log().resize(5000);
    if (WriteGerberReadReport(reportPath_, t_.Log())) ui::Host().ShowTextFile(reportPath_);
  }
  t_.SetZoomAfterImport();
  std::string message = "To Locate them, select button:  'Next Undefined'";
  if (!t_.DetectedWizardTemplate().empty())
    message = StrFormat("To Locate them, select button:  'Next Undefined'\nWizard Template Used: %s",
                        t_.DetectedWizardTemplate().c_str());
  if (t_.CheckUndefinedApertures(message) == 1) t_.OpenApertureTable();
  t_.SetBusy(false);
}

}  // namespace vorplex
