// Cross-check with ezdxf: the model-space entities that camdrive
// drawing-dump reads agree with ezdxf's reading of the same files.
#include <cstdlib>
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
  for (const char* f : {"example_r12.dxf", "example_r14.dxf", "example_2000.dxf", "2000/entities-2d.dxf",
                        "example_2000.dxfb", "sample_2000.dxf", "sample_r14.dxf", "example_r13.dxf",
                        "2000/TS1.dxf", "2000/Leader.dxf", "2000/PolyLine3D.dxf", "2000/Constraints.dxf",
                        "r12/Leader.dxf", "r12/Constraints.dxf", "r13/v.dxf", "r14/Leader.dxf",
                        "r11/Constraints_12.dxf"}) {
    ASSERT_TRUE(Exists(corpus + f)) << f;
    command += " '" + corpus + f + "'";
  }
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "differences are listed above";
}

}  // namespace
