// The program's SHX fonts in the SHXFONT folder of a test's program
// folder, where the SHX text builder looks for them.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace vorplex {

inline void InstallShxFonts(const std::string& dir) {
  ASSERT_EQ(mkdir((dir + "/SHXFONT").c_str(), 0755), 0);
  for (const char* font : {"romans.shx", "txt.shx"}) {
    std::ifstream in(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/" + font, std::ios::binary);
    ASSERT_TRUE(in.good()) << font;
    std::ofstream(dir + "/SHXFONT/" + font, std::ios::binary) << in.rdbuf();
  }
}

}  // namespace vorplex
