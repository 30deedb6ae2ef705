// A report written with CR LF line ends, atomically, then shown; a write
// that fails says where and why.
#include "platform/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/ui/uihost.h"

namespace vorplex {
namespace {

// Writes reports into a temporary folder and checks both the bytes on disk and what the user would
// be shown. A headless UI host stands in for the screen and records each shown item in its shown
// list, where kind separates an opened text file from an error message.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorplex-report-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ui::SetHost(&host_);
  }
  void TearDown() override {
    // The host is detached here because host_ dies with the fixture and the global pointer must
    // not outlive it.
    ui::SetHost(nullptr);
    std::filesystem::remove_all(dir_);
  }
  static std::string Bytes(const std::string& path) {
    // Binary mode returns the bytes untranslated, so carriage returns can be compared.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
  ui::HeadlessHost host_;
};

TEST_F(ReportTest, WritesCrLfAndShowsTheFile) {
  const std::string path = dir_ + "/READ.ERR";
  ASSERT_TRUE(WriteReport(path, "Report\n=====\nline one\t\t\t@@1\n\nend"));
  // Each line feed gains a carriage return, and the last line, which had no line end, gets none.
  EXPECT_EQ(Bytes(path), "Report\r\n=====\r\nline one\t\t\t@@1\r\n\r\nend");
  ASSERT_EQ(host_.shown.size(), 1u);
  EXPECT_EQ(host_.shown[0].kind, "text");
  EXPECT_EQ(host_.shown[0].text, path);
}

TEST_F(ReportTest, ReplacesAnOlderReportWhole) {
  const std::string path = dir_ + "/READ.ERR";
  {
    // The unnamed stream closes at the end of the statement, so the old content is on disk before
    // the report replaces it.
    std::ofstream(path, std::ios::binary) << std::string(200, 'x');
  }
  ASSERT_TRUE(WriteReport(path, "short\n"));
  EXPECT_EQ(Bytes(path), "short\r\n");
  // Nothing but the report is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(ReportTest, FailureNamesThePathAndTheReason) {
  const std::string path = dir_ + "/no such folder/READ.ERR";
  EXPECT_FALSE(WriteReport(path, "text\n"));
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(host_.shown.size(), 1u);  // the message, and no text file shown
  EXPECT_EQ(host_.shown[0].kind, "message");
  EXPECT_EQ(host_.shown[0].text, "Unable to write the import report " + path + ":\nNo such file or directory");
}

}  // namespace
}  // namespace vorplex
