// The repair of incomplete ASCII DXF files: what is added for each kind of
// gap, which files are examined at all, that the chosen file is never
// touched, that the completed copies read like the uncut files, that no
// copy outlives the import, and that ezdxf's audit takes the copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "cadexchange/dxfcommand.h"
#include "cadexchange/dxfimport.h"
#include "cadexchange/dxfrepair.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/document/doc_fixture.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace dxfrepairtest {
namespace {

using namespace vorplex;
namespace fs = std::filesystem;
namespace res = vorplex::res;

// The fixtures are built from pieces that each end on a finished group, a code line followed by
// its value line, so they can be joined in any combination. This header pads its group codes to
// three places, while the pieces a repair adds write some of them with two (" 1"), so an exact
// comparison shows which lines were added.
const std::string kHeader = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$INSBASE\n 10\n1.0\n 20\n2.0\n 30\n0.0\n  0\nENDSEC\n";
// kHeader without its $ACADVER pair. The section itself is still there, so the repair has to
// insert the variable into an existing HEADER rather than add a section.
const std::string kHeaderNoVersion = "  0\nSECTION\n  2\nHEADER\n  9\n$INSBASE\n 10\n1.0\n 20\n2.0\n 30\n0.0\n  0\nENDSEC\n";
// A table with no entries and a count of 0. It counts as present, so a file holding only such
// tables for all four names needs no repair.
std::string Table(const std::string& name) { return "  0\nTABLE\n  2\n" + name + "\n 70\n     0\n  0\nENDTAB\n"; }
// Unlike the tables from Table(), this one has an entry: layer L1, the layer the LINE in kEntities
// lies on.
const std::string kLayerTable =
    "  0\nTABLE\n  2\nLAYER\n 70\n     1\n  0\nLAYER\n  2\nL1\n 70\n     0\n 62\n     1\n  6\nCONTINUOUS\n  0\nENDTAB\n";
const std::string kEntities = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nL1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n2.0\n 31\n0.0\n  0\nENDSEC\n";
const std::string kEof = "  0\nEOF\n";
// Builds a TABLES section holding the chosen tables. The flags are in the order style, ltype,
// layer, dimstyle, but the tables are written as LTYPE, LAYER, STYLE, DIMSTYLE, so check the
// argument order at each call. Tables(true, false, false, true) gives STYLE, then DIMSTYLE.
std::string Tables(bool style, bool ltype, bool layer, bool dimstyle) {
  std::string t = "  0\nSECTION\n  2\nTABLES\n";
  if (ltype) t += Table("LTYPE");
  if (layer) t += kLayerTable;
  if (style) t += Table("STYLE");
  if (dimstyle) t += Table("DIMSTYLE");
  return t + "  0\nENDSEC\n";
}

// The tables of the fixed form, as a reader of the format writes them out.
const std::string kStyleTable =
    "  0\nTABLE\n  2\nSTYLE\n 70\n  1\n  0\nSTYLE\n  2\nSTANDARD\n 70\n  0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n"
    "0.2\n  3\ntxt\n  4\n\n  0\nENDTAB\n";
// The fixed tables are compared byte for byte with the repaired output, including the uneven
// padding of the codes, so a change in the text the repair writes must be made here too.
const std::string kLtypeTable =
    "  0\nTABLE\n  2\nLTYPE\n 70\n  1\n  0\nLTYPE\n  2\nCONTINUOUS\n 70\n 64\n  3\nSolid line\n 72\n 65\n 73\n  0\n"
    " 40\n0.0\n  0\nENDTAB\n";
// The single layer 0 names the linetype CONTINUOUS, which kLtypeTable defines. When both are
// added, the expected copies put the LTYPE table first.
const std::string kFixedLayerTable =
    "  0\nTABLE\n  2\nLAYER\n 70\n 1\n  0\nLAYER\n  2\n0\n 70\n  0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n";
// Code and value lines alternate throughout, so lines may only be added or removed in pairs; a
// single one would turn every later value into a code.
const std::string kDimstyleTable =
    "  0\nTABLE\n  2\nDIMSTYLE\n 70\n  1\n  0\nDIMSTYLE\n  2\nSTANDARD\n 70\n  0\n 3\n\n 4\n\n 5\n\n 6\n\n 7\n\n"
    " 40\n1.0\n 41\n0.18\n 42\n0.0625\n 43\n0.38\n 44\n0.18\n 45\n0.0\n 46\n0.0\n 47\n0.0\n 48\n0.0\n"
    " 140\n0.18\n 141\n0.09\n 142\n0.0\n 143\n25.4\n 144\n1.0\n 145\n0.0\n 146\n1.0\n 147\n0.09\n"
    " 71\n0\n 72\n0\n 73\n1\n 74\n1\n 75\n0\n 76\n0\n 77\n0\n 78\n0\n"
    " 170\n0\n 171\n2\n 172\n0\n 173\n1\n 174\n1\n 175\n0\n 176\n0\n 177\n0\n 178\n0\n  0\nENDTAB\n";

// One input and its expected result. When repaired is false the text must be turned down, and
// expected is not looked at.
struct RepairCase {
  const char* name;
  std::string input;
  bool repaired;
  std::string expected;  // the whole copy
};

// In the expected copies, missing tables go just before the ENDSEC of an existing TABLES section,
// in the order STYLE, LTYPE, LAYER, DIMSTYLE. A missing TABLES section goes after HEADER and ahead
// of BLOCKS or ENTITIES, and a missing HEADER goes in front of everything. Where only DIMSTYLE is
// missing, the copy gets kStyleTable along with kDimstyleTable, although the input has a STYLE
// table of its own.
std::vector<RepairCase> Cases() {
  const std::string all = Tables(true, true, true, true);
  // The start of a TABLES section without its end, so that a case can spell out the input's own
  // tables, then the added ones, then ENDSEC.
  const std::string tablesOpen = "  0\nSECTION\n  2\nTABLES\n";
  return {
      {"complete", kHeader + all + kEntities + kEof, false, ""},
      {"no $ACADVER, all tables", kHeaderNoVersion + all + kEntities + kEof, true,
       "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n 1\nAC1009\n  9\n$INSBASE\n 10\n1.0\n 20\n2.0\n 30\n0.0\n  0\nENDSEC\n" +
           all + kEntities + kEof},
      {"only DIMSTYLE missing", kHeader + Tables(true, true, true, false) + kEntities + kEof, true,
       kHeader + tablesOpen + Table("LTYPE") + kLayerTable + Table("STYLE") + kStyleTable + kDimstyleTable +
           "  0\nENDSEC\n" + kEntities + kEof},
      {"LTYPE and LAYER missing", kHeader + Tables(true, false, false, true) + kEntities + kEof, true,
       kHeader + tablesOpen + Table("STYLE") + Table("DIMSTYLE") + kLtypeTable + kFixedLayerTable + "  0\nENDSEC\n" +
           kEntities + kEof},
      {"ENTITIES only", kEntities + kEof, true,
       "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n 1\nAC1009\n  0\nENDSEC\n" + tablesOpen + kStyleTable + kLtypeTable +
           kFixedLayerTable + kDimstyleTable + "  0\nENDSEC\n" + kEntities + kEof},
      {"no TABLES, before BLOCKS", kHeader + "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n" + kEntities + kEof, true,
       kHeader + tablesOpen + kStyleTable + kLtypeTable + kFixedLayerTable + kDimstyleTable + "  0\nENDSEC\n" +
           "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n" + kEntities + kEof},
      // Writers pad group codes differently.
      {"unpadded codes, complete",
       "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nENDTAB\n"
       "0\nTABLE\n2\nLAYER\n0\nENDTAB\n0\nTABLE\n2\nSTYLE\n0\nENDTAB\n0\nTABLE\n2\nDIMSTYLE\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n",
       false, ""},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk", false, ""},
      {"no section at all", "hello\nworld\n", false, ""},
      {"empty", "", false, ""},
  };
}

// Runs the peer's audit over the folder; empty when it passed, else its
// report ("skipped" without the peer).
std::string AuditWithEzdxf(const std::string& folder) {
  // A failing import gives a nonzero status, whether Python or the module is absent, and the audit
  // is then skipped rather than failed.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return "skipped";
  const std::string script = std::string(VORPLEX_SOURCE_DIR) + "/tests/cadexchange/peer/audit_ezdxf.py";
  const std::string report = folder + "/audit.txt";
  // The report is written into the audited folder itself, so it goes away when the caller deletes
  // that folder. Standard error is sent there too, so a Python traceback ends up in the failure
  // message.
  const int rc = std::system(("/usr/bin/python3 '" + script + "' '" + folder + "' > '" + report + "' 2>&1").c_str());
  std::string text;
  ReadFileBytes(report, text);
  std::fputs(text.c_str(), stdout);  // the fixes the peer made, for the record
  // Both signs are required: an exit status of 0 and the words "audit ok" in the report.
  return rc == 0 && text.find("audit ok") != std::string::npos ? std::string() : text;
}

// Runs every case with LF and with CR LF line ends. The five repairable cases leave ten files,
// 0.dxf to 9.dxf, in one folder, so the peer is started once for all of them.
TEST(DxfRepairTextTest, EachGapGetsItsPiecesAndTheRestIsCopied) {
  char tmpl[] = "/tmp/vorplex-repair-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;
  int n = 0;
  for (const RepairCase& c : Cases()) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (crlf ? " CR LF" : " LF"));
      // The binary case is passed through as it is in both rounds, because its signature contains
      // a CR LF of its own and must not be altered.
      const bool binary = std::string(c.name) == "binary";
      const std::string input = crlf && !binary ? ToCrLf(c.input) : c.input;
      std::string out;
      ASSERT_EQ(RepairDxfText(input, &out), c.repaired);
      if (!c.repaired) continue;
      std::ofstream(folder + "/" + std::to_string(n++) + ".dxf", std::ios::binary) << out;
      // Only the LF round can be compared directly, since the expected texts are written with LF
      // throughout.
      if (!crlf) {
        EXPECT_EQ(out, c.expected);
      } else {
        // The file's own lines keep their CR LF; what is added is the same
        // text, and the copy reads as the LF case does.
        std::string lf = out;
        lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
        EXPECT_EQ(lf, c.expected);
        // The examination gets the copy with its mixed line ends, not the stripped text, so the
        // added LF lines must be recognised among CR LF ones.
        EXPECT_TRUE(ExamineDxfText(out).Complete());
      }
    }
  }
  // Every repaired fixture passes the peer's audit.
  const std::string audit = AuditWithEzdxf(folder);
  // A skipped audit is accepted here, because the exact comparisons above have already checked the
  // repair without the peer.
  EXPECT_TRUE(audit.empty() || audit == "skipped") << audit;
  fs::remove_all(folder);
}

// Feeds damaged variants of each case to the repair; surviving the call is the main check. The
// fixed seed makes each run produce the same variants, so a failure can be repeated.
TEST(DxfRepairTextTest, MutatedTextsNeverCrash) {
  std::mt19937 rng(55);
  int runs = 0;
  for (const RepairCase& c : Cases()) {
    // The mutations below take a remainder by t.size(), which would divide by zero for the empty
    // case.
    if (c.input.empty()) continue;
    for (int i = 0; i < 200; ++i) {
      std::string t = c.input;
      switch (i % 4) {
        // Cuts the text at a random length, from nothing up to the whole of it; the + 1 makes the
        // full length possible.
        case 0: t.resize(rng() % (t.size() + 1)); break;
        case 1:
          for (int k = 0; k < 6; ++k) t[rng() % t.size()] = static_cast<char>(rng());
          break;
        // Produces one enormous line, which strains number parsing when it lands in a group code
        // and line handling anywhere else.
        case 2: t.insert(rng() % t.size(), std::string(50000, '9')); break;
        // NUL bytes inside the text show up code that treats it as a C string and stops early.
        default: t.insert(rng() % t.size(), std::string(32, '\0'));
      }
      std::string out;
      if (RepairDxfText(t, &out)) {
        // A repair only adds text, so a copy shorter than its input would mean that lines were
        // lost.
        EXPECT_GE(out.size(), t.size());
      }
      ++runs;
    }
  }
  // Nine non-empty cases with 200 variants each make 1800 runs. The limit guards against the loop
  // quietly shrinking when cases are changed.
  EXPECT_GT(runs, 1000);
}

// Gives each test an importer on a new document and a temporary folder of its own, so that any
// copy left behind can be found by counting entries.
class DxfRepairFileTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    tmp_ = dir_ + "/tmpdir";
    fs::create_directories(tmp_);
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned. hadTmp_ keeps a variable that was unset apart from one that was set but empty, so
    // TearDown can restore either state.
    const char* old = std::getenv("TMPDIR");
    oldTmp_ = old ? old : "";
    hadTmp_ = old != nullptr;
    // Must come before any repair runs, since the tests expect the copies below this folder.
    setenv("TMPDIR", tmp_.c_str(), 1);
    doc_ = NewDoc();
    importer_ = std::make_unique<DxfImporter>(*doc_);
    importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
  }
  void TearDown() override {
    // The importer was built on *doc_, so it goes before the document.
    importer_.reset();
    doc_.reset();
    if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
    else unsetenv("TMPDIR");
    DocTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Counts only the top level. A copy sits in a folder of its own, so one that is left over counts
  // as one entry.
  size_t TempEntries() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp_)) ++n;
    return n;
  }
  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<DxfImporter> importer_;
  std::string tmp_, oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(DxfRepairFileTest, OnlyDxfNamesAreExaminedAndTheCopyIsPrivate) {
  const std::string incomplete = kEntities + kEof;
  struct Case {
    const char* name;
    bool repaired;
  };
  // The extension must be the last one and may be in any letter case. "x.dxf.bak" ends in another
  // extension and "dxf" has none, so both are passed over although their content is just as
  // incomplete.
  for (const Case c : {Case{"x.dxf", true}, Case{"x.DXF", true}, Case{"x.Dxf", true}, Case{"x.dwg", false},
                       Case{"x.dxf.bak", false}, Case{"dxf", false}}) {
    const std::string path = Write(c.name, incomplete);
    // Starts with a value so that the check below proves a refusal clears the output, rather than
    // leaving an old path for the caller to use.
    std::string copy = "stale";
    EXPECT_EQ(importer_->RepairDxfFile(path, &copy), c.repaired) << c.name;
    if (!c.repaired) {
      EXPECT_TRUE(copy.empty()) << c.name;
      continue;
    }
    // "/vorplex-dxf-" is 13 characters long, hence the + 13. What follows it in the folder name
    // differs from copy to copy and is not checked.
    EXPECT_EQ(copy.substr(0, tmp_.size() + 13), tmp_ + "/vorplex-dxf-") << copy;
    EXPECT_EQ(copy.substr(copy.size() - 4), ".dxf");
    struct stat st;
    ASSERT_EQ(stat(PathFolder(copy).c_str(), &st), 0);
    // Only the owner may enter the folder, which keeps the drawing's content from other users of a
    // shared temporary directory.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(copy, bytes));
    EXPECT_TRUE(ExamineDxfText(bytes).Complete());
    // RepairDxfFile leaves its copy to the caller. The whole folder is removed, since deleting the
    // file alone would leave an entry for TempEntries to count.
    fs::remove_all(PathFolder(copy));
  }
  EXPECT_EQ(TempEntries(), 0u);
  // A complete file makes no copy; nor does a folder or a missing file.
  EXPECT_FALSE(importer_->RepairDxfFile(Write("c.dxf", kHeader + Tables(true, true, true, true) + kEntities + kEof),
                                        nullptr));
  // The folder has a matching name, so it is not the extension that rules it out.
  fs::create_directories(dir_ + "/folder.dxf");
  EXPECT_FALSE(importer_->RepairDxfFile(dir_ + "/folder.dxf", nullptr));
  EXPECT_FALSE(importer_->RepairDxfFile(dir_ + "/missing.dxf", nullptr));
  EXPECT_EQ(TempEntries(), 0u);
}

TEST_F(DxfRepairFileTest, AFailedCopyShowsTheMessageAndReadsTheFileUnchanged) {
  // A parent folder that does not exist makes creating the copy fail. TearDown restores the
  // variable from the value saved in SetUp, so nothing has to be undone here.
  setenv("TMPDIR", (dir_ + "/no/such/folder").c_str(), 1);
  std::string copy;
  EXPECT_FALSE(importer_->RepairDxfFile(Write("x.dxf", kEntities + kEof), &copy));
  EXPECT_TRUE(copy.empty());
  // Must be an ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(host_.Messages().empty());
  EXPECT_EQ(host_.Messages().back(), "DXF Import:  File Error\n\nCannot create a Temporary DXF File!");
}

// The chosen file keeps its bytes and time, read-only or not, and no copy
// is left once the import succeeded, was cancelled or failed.
TEST_F(DxfRepairFileTest, TheUsersFileIsNeverChangedAndNoCopyOutlivesTheImport) {
  // Lacks both $ACADVER and DIMSTYLE, so each import below really needs a copy; with a complete
  // file the checks for leftovers would prove nothing.
  const std::string text = kHeaderNoVersion + Tables(true, true, true, false) + kEntities + kEof;
  const std::string path = Write("user.dxf", text);
  chmod(path.c_str(), 0444);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  // Run after each outcome. Comparing the time down to nanoseconds also catches a rewrite with
  // identical bytes. The ASSERTs leave only this lambda, not the test.
  auto unchanged = [&] {
    struct stat now;
    std::string bytes;
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, text);
    EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(TempEntries(), 0u);
  };
  WriteProfileInt("DXFIn", "Wizard", 1);
  // Queues one choice of the same file. It is called before each import, because OnImportDxfDwg
  // asks for the file and runs its dialogs before it returns.
  auto answer = [&] {
    ui::FileDialogResult r;
    r.ok = true;
    r.paths = {path};
    host_.fileAnswers.push_back(r);
  };
  // Imported.
  answer();
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 1);
  EXPECT_FALSE(doc_->GetFirstBeamPosition() == nullptr);
  unchanged();
  // Cancelled in the dialog.
  answer();
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 0);
  unchanged();
  // Stopped by the import (the merge asks first, and No stops).
  answer();
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_OPENDXF_MERGE);
    d.Click(ui::IDOK);
  }});
  host_.dialogScripts.push_back({res::IDD_LAYERMERGE, [](ui::HeadlessDialog& m) {
    m.Type(res::IDC_LAYERMERGE_NAME[0], "C");
    m.Click(res::IDC_LAYERMERGE_ROW[0]);
    m.Click(ui::IDOK);
  }});
  host_.dialogScripts.push_back({res::IDD_LAYERCOMPOS, [](ui::HeadlessDialog& c) {
    c.Select(res::IDC_COMPOS_LAYER[0], 1);
    c.Click(ui::IDOK);
  }});
  // The answer No is what ends this import, after all three dialogs were confirmed with OK; the
  // result is 0, as for a cancel.
  host_.messageAnswers.push_back(ui::IDNO);
  EXPECT_EQ(OnImportDxfDwg(*importer_), 0);
  unchanged();
  // A drawing the reader refuses after the repair.
  const std::string bad = Write("bad.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  ui::FileDialogResult r;
  r.ok = true;
  r.paths = {bad};
  host_.fileAnswers.push_back(r);
  // The result is not checked, since this step is only about the temporary folder being empty
  // afterwards.
  OnImportDxfDwg(*importer_);
  EXPECT_EQ(TempEntries(), 0u);
  // Gives the owner write permission back once the read-only checks are done.
  chmod(path.c_str(), 0644);
}

// ---- Real files ----

std::vector<std::string> CorpusDxfFiles() {
  std::vector<std::string> out;
  const fs::path root = fs::path(VORPLEX_CORPUS_DIR) / "dwg";
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && EqualsNoCase(e.path().extension().string(), ".dxf")) out.push_back(e.path().string());
  // Directory iteration has no defined order; sorting keeps the order of reported failures the
  // same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Guards against false alarms: real drawings must be found complete, so that importing them makes
// no copy.
TEST_F(DxfRepairFileTest, EveryCorpusDrawingIsComplete) {
  const auto files = CorpusDxfFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& f : files) EXPECT_FALSE(importer_->RepairDxfFile(f, nullptr)) << f;
  EXPECT_EQ(TempEntries(), 0u);
}

// The lines of a text, each with its own line end.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    nl = nl == std::string::npos ? text.size() : nl + 1;
    out.push_back(text.substr(start, nl - start));
    start = nl;
  }
  return out;
}
std::string TrimmedLine(const std::string& l) { return Trim(l); }

// The text without the group run from the pair (0, open) followed by
// (2, name) to the next pair (0, close), both included.
std::string CutOut(const std::string& text, const std::string& open, const std::string& name, const std::string& close) {
  const auto lines = LinesOf(text);
  // Moves two lines at a time so that i stays on a group code. A value that happens to read "0" is
  // therefore never taken for the start of a group.
  for (size_t i = 0; i + 3 < lines.size(); i += 2) {
    if (TrimmedLine(lines[i]) != "0" || TrimmedLine(lines[i + 1]) != open || TrimmedLine(lines[i + 2]) != "2" ||
        TrimmedLine(lines[i + 3]) != name)
      continue;
    // Starts behind the name pair and stops only at the named end, so cutting TABLES up to ENDSEC
    // passes over each ENDTAB inside. If no end is found, the cut runs to the end of the text.
    size_t j = i + 4;
    while (j + 1 < lines.size() && !(TrimmedLine(lines[j]) == "0" && TrimmedLine(lines[j + 1]) == close)) j += 2;
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k)
      if (k < i || k > j + 1) out += lines[k];
    return out;
  }
  // Nothing matched. The caller compares the result with its input to notice this.
  return text;
}

// Turns each model entity into one line of kind, type and values, so that two drawings can be
// compared as lists, order included. The layer is left out when the cut has destroyed the layer
// table.
std::vector<std::string> WalkedEntities(const std::string& path, bool withLayers) {
  drawingwalk::WalkResult r;
  if (drawingwalk::WalkFile(path.c_str(), &r) < 0) return {"unreadable"};
  std::vector<std::string> out;
  for (const auto& e : r.entities) {
    if (e.where != "model") continue;
    std::string t = e.kind + " " + drawingwalk::TypeName(e.type) + (withLayers ? " " + e.layer : "");
    for (const auto& [k, v] : e.values) t += " " + k + "=" + std::to_string(v);
    out.push_back(t);
  }
  return out;
}

TEST_F(DxfRepairFileTest, CutCorpusDrawingsReadLikeTheUncutOnes) {
  const std::string root = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";
  const std::vector<std::string> sources = {root + "example_r12.dxf", root + "r12/Leader.dxf",
                                            root + "r11/entities-2d.dxf"};
  struct Cut {
    const char* name;
    const char* open;
    const char* what;
    const char* close;
    // False for the "tables" cut: the repair then supplies only layer 0, so the original layers
    // cannot be expected back.
    bool layersKept;
  };
  const Cut cuts[] = {{"header", "SECTION", "HEADER", "ENDSEC", true},
                      {"dimstyle", "TABLE", "DIMSTYLE", "ENDTAB", true},
                      {"tables", "SECTION", "TABLES", "ENDSEC", false}};
  const std::string out = dir_ + "/repaired";
  fs::create_directories(out);
  int made = 0;
  for (const std::string& src : sources) {
    std::string text;
    // A source that cannot be read is passed over, so the test works with part of the corpus; made
    // stays 0 only if none was available.
    if (!ReadFileBytes(src, text)) continue;
    for (const Cut& c : cuts) {
      SCOPED_TRACE(src + " without " + c.name);
      const std::string cut = CutOut(text, c.open, c.what, c.close);
      // Makes sure the cut took something out, as otherwise the comparison would not test a
      // repair.
      ASSERT_NE(cut, text);
      const std::string path = Write("cut.dxf", cut);
      std::string copy;
      ASSERT_TRUE(importer_->RepairDxfFile(path, &copy));
      EXPECT_EQ(WalkedEntities(copy, c.layersKept), WalkedEntities(src, c.layersKept));
      // Kept outside the private folder, which is removed next, for the audit at the end. The
      // running number keeps the names distinct, up to nine for three sources and three cuts.
      fs::copy_file(copy, out + "/" + std::to_string(made++) + "_" + c.name + ".dxf");
      fs::remove_all(PathFolder(copy));
    }
  }
  if (made == 0) GTEST_SKIP() << "no corpus";
  // The peer's audit over every repaired copy.
  const std::string audit = AuditWithEzdxf(out);
  // Reached only after the comparisons have run, so a missing peer skips the audit alone.
  if (audit == "skipped") GTEST_SKIP() << "no ezdxf";
  EXPECT_TRUE(audit.empty()) << audit;
}

}  // namespace
}  // namespace dxfrepairtest
