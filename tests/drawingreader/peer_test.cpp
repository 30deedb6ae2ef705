// Cross-check with ezdxf: the model-space and block entities, the rows and
// the blocks that camdrive drawing-dump reads from every DXF drawing of the
// corpus agree with ezdxf's reading of the same files.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(TolvexPeer, ModelSpaceAgreesWithEzdxf) {
  const std::string camdrive = std::string(VORPLEX_BIN_DIR) + "/camdrive";
  const std::string script = std::string(VORPLEX_SOURCE_DIR) + "/tests/drawingreader/peer/compare_ezdxf.py";
  const std::string corpus = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";
  if (!Exists(camdrive)) GTEST_SKIP() << "camdrive is not built";
  if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) GTEST_SKIP() << "no ezdxf";
  std::string command = "/usr/bin/python3 '" + script + "' '" + camdrive + "'";
  // Every DXF drawing of the corpus, ASCII and binary.
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!entry.is_regular_file() || (ext != ".dxf" && ext != ".dxfb")) continue;
    command += " '" + entry.path().string() + "'";
    ++files;
  }
  ASSERT_GE(files, 17);
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "differences are listed above";
}

}  // namespace
