// ezdxf reads what the writers write: every written file opens, its audit
// reports no error, and ezdxf's reading of it agrees with camdrive
// drawing-dump's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/drawingreader/writer/dxf_driver.h"
#include "tests/drawingreader/writer/writer_support.h"

namespace {

namespace fs = std::filesystem;
using writertest::Scratch;

// Writes each input in two encodings to a scratch directory, then passes all the paths to a Python
// script in one command and judges it by its exit status. Both tests build their files through
// WrittenFiles and skip when ezdxf is absent; the comparing test also needs the camdrive binary.
// The scripts print the details, so a failure here only points to their output.
const std::string kPeer = std::string(VORPLEX_SOURCE_DIR) + "/tests/drawingreader/peer/";

// Every DXF file of the corpus and ezdxf's own drawings, each written as
// ASCII and as binary DXF in its own version.
std::vector<std::string> WrittenFiles(const Scratch& dir) {
  // ezdxf's own two drawings join the list only when they could be made.
  std::vector<std::string> inputs = writertest::CorpusDxfFiles();
  std::string a, b;
  if (writertest::WriteAllKinds(dir, &a, &b)) {
    inputs.push_back(a);
    inputs.push_back(b);
  }
  std::vector<std::string> out;
  int n = 0;
  for (const std::string& input : inputs) {
    dxfdriver::ReadDrawing read = dxfdriver::Read(input);
    EXPECT_EQ(0, read.result) << input;
    if (read.result != 0) continue;
    const int32_t version = dxfdriver::InputVersion(*read.drawing);
    // The same session is written twice; a version of 14 gives modes 14 and 114.
    for (const int32_t mode : {version, version + 100}) {
      // The running number keeps inputs with equal stems apart, as in w0_a_14.dxf and
      // w1_a_114.dxf.
      const std::string path = dir.Path("w" + std::to_string(n++) + "_" + fs::path(input).stem().string() + "_" +
                                        std::to_string(mode) + ".dxf");
      EXPECT_EQ(0, dxfdriver::WriteDxfFile(*read.drawing, path, mode)) << input;
      out.push_back(path);
    }
  }
  return out;
}

// Gives the command's exit status, or -1 when it did not exit normally, so a crash never passes
// for 0.
int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DxfWrittenByTheLibrary, EzdxfOpensAndAuditsEveryWrittenFile) {
  if (!writertest::HaveEzdxf()) GTEST_SKIP() << "no ezdxf";
  Scratch dir;
  const std::vector<std::string> files = WrittenFiles(dir);
  // Two inputs in two modes make four files; fewer would let the script succeed on almost nothing.
  ASSERT_GE(files.size(), 4u);
  std::string command = "/usr/bin/python3 '" + kPeer + "audit_ezdxf.py'";
  for (const std::string& f : files) command += " '" + f + "'";
  EXPECT_EQ(0, RunCommand(command)) << "errors are listed above";
}

TEST(DxfWrittenByTheLibrary, EzdxfReadsWhatTheLibraryReads) {
  if (!writertest::HaveEzdxf()) GTEST_SKIP() << "no ezdxf";
  const std::string camdrive = std::string(VORPLEX_BIN_DIR) + "/camdrive";
  if (!fs::exists(camdrive)) GTEST_SKIP() << "camdrive is not built";
  Scratch dir;
  const std::vector<std::string> files = WrittenFiles(dir);
  ASSERT_GE(files.size(), 4u);
  std::string command = "/usr/bin/python3 '" + kPeer + "compare_ezdxf.py' '" + camdrive + "'";
  for (const std::string& f : files) command += " '" + f + "'";
  EXPECT_EQ(0, RunCommand(command)) << "differences are listed above";
}

}  // namespace
