// The Gerber reader: the block parser with its coordinate and arc rules,
// the RS-274-X parameter blocks, the Fire9000 parameters and the import
// driver that reads a set of files into layers.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "gerber/reader/charsource.h"
#include "gerber/reader/importtarget.h"
#include "gerber/reader/readstate.h"

namespace vorplex {

// The progress of the file loop.  The default pumps the UI host's events
// and never cancels.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void Begin(int total);
  virtual void SetMessage(const std::string& text);
  virtual void Step();
  virtual bool Continue() { return true; }
};

class GerberReader {
 public:
  GerberReader(GerberImportTarget& target, GerberReadState& state) : t_(target), st_(state) {}

  // The file whose blocks are being parsed (for %AM, the end of a
  // parameter, Fire9000 continuations and M02).
  void SetSource(GerberCharSource* source) { src_ = source; }
  void SetImportLayer(int layer);
  int ImportLayer() const { return layer_; }
  void SetProgress(ImportProgress* progress) { progress_ = progress; }

  // The block in the state's buffer, from position 0.
  void ParseGerberBlock();
  // Coordinates at the state's position, then the D-code or modal rule.
  void AddBlockVertex();
  // An arc from the previous point; direction 2 clockwise, 3 counter-clockwise.
  void AddBlockArc(int direction);
  // A block that begins with "%" (position on the "%").
  void ParseGerberParameter();
  // A block that begins "G04%".
  void ParseEmbeddedParameters();

  // Commits the pending path when it has two or more vertices.
  void CommitPending();
  // The path of the file being read (a continuation never reads it again).
  void SetCurrentPath(const std::string& path) {
    currentPath_ = path;
    visitedFiles_.insert(path);
  }
  // Resets the per-file state (before a file's first block).
  void BeginFile();
  // Reads every block of the source; ends at the end of the file, M02 or
  // a cancel.
  void ReadBlocks();

  // The whole import road: the paths qualify in the layer names.
  void RunGerberImport();
  // The file loop; 1 when at least one file was opened.
  int ImportGerberFiles();
  void AutoScaleImport();

  // The macros of the file being read.
  std::vector<std::string>& ReadMacros() { return macros_; }
  // Name of the report file (the current folder unless changed).
  void SetReportPath(const std::string& path) { reportPath_ = path; }
  // Quick-load size for the auto-scale (profile GerberImportSettings).
  void SetQuickSize(double inches) { quickSize_ = inches; }

 private:
  void Log(const std::string& message, int tag);  // block text + message
  void SplitLongPath();
  // The last X (Y) digits as a coordinate; present: they came in this block.
  double ConvertLastAxis(bool isX, bool present, const NumberFormat& format);
  // The rest of the conversion of an axis whose digits read as v.
  double ConvertAxisValue(bool isX, bool present, const NumberFormat& format, double v);
  // The D-code or modal rule for the vertex v of the block in the state's
  // buffer, whose D-code (if any) stands at pos.
  void PlaceBlockVertex(const PendingVertex& v, int pos);
  // What reading the common blocks straight from the window needs of the
  // block ends, worked out once per file: whether it can be done at all
  // (no end is one of those blocks' own characters), the end of block, and
  // which of CR and LF the cleaning drops before a block.
  struct CommonBlockEnds {
    bool usable = false;
    char eob = 0;
    bool crDropped = false, lfDropped = false;
  };
  static CommonBlockEnds CommonBlockEndsFor(char eob, char second, char cleanEnd);
  // The common coordinate block ("X..Y..D01*" and its kin, plain digits)
  // or aperture select read straight from the source's window, exactly as
  // ReadNextBlock and ParseGerberBlock would read it; false (nothing read)
  // for anything else.  Only for usable ends.
  bool ReadCoordinateBlock(const CommonBlockEnds& ends);
  // The same for an aperture select "G54D<n>" whose n is a D-code, at head
  // of the n bytes at s.
  bool ReadApertureSelectBlock(char eob, const char* s, size_t n, size_t head);
  static constexpr size_t kFastBlockChars = 48;
  std::string ReadToken(int& pos) const;
  // ReadToken into a string of the caller's.
  void ReadTokenInto(int& pos, std::string& token) const;
  void SelectAperture(int slot);
  void SetDecimals(int decimals);
  void ParseOneParameter();
  void ParseApertureDefinition(int letter);
  void ParseApertureMacroBlock(int letter);
  void DefineStandardAperture(int slot, int dcode, const std::string& name, const std::vector<std::string>& m);
  void DefineMacroAperture(int slot, int dcode, const std::string& name, const std::vector<std::string>& m);
  void StepAndRepeat(int letter);
  int SizeToTenThousandths(double v) const;
  void EmbeddedDefinition(int pos);
  void EmbeddedPrimitives(std::string& work, const std::string& text, int pos, bool& ended);
  bool ReadEmbeddedPiece(std::string& piece);
  bool Qualifies(int layer) const;
  void ReadListKeepingLog(const std::string& path);

  GerberImportTarget& t_;
  GerberReadState& st_;
  GerberCharSource* src_ = nullptr;
  ImportProgress* progress_ = nullptr;
  int layer_ = 1;
  int nestedBlocks_ = 0;
  std::vector<std::string> macros_;
  std::set<std::string> visitedFiles_;
  std::string reportPath_ = "GERBREAD.ERR";
  std::string currentPath_;  // the file being read
  double quickSize_ = 27.5;
};

}  // namespace vorplex
