// File dialog filters, case-free patterns and the default extension.
#include <gtest/gtest.h>

#include "platform/ui/filefilter.h"

namespace vorplex::ui {
namespace {

// Checks the text helpers behind file dialogs, which need no host or dialog. A filter string is
// split into descriptions and pattern lists, a pattern is widened to match either case, and a
// missing extension is added to a chosen path.
TEST(FileFilter, SplitsDescriptionsAndPatterns) {
  auto entries = ParseFileFilter("Gerber Files (*.GBR;*.GER) |*.GBR; *.GER|All Files (*.*)|*.*||");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].description, "Gerber Files (*.GBR;*.GER)");
  EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.GBR", "*.GER"}));
  EXPECT_EQ(entries[1].description, "All Files (*.*)");
  EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.*"}));
}

TEST(FileFilter, OddFiltersGiveWhatTheyHold) {
  struct Case {
    const char* filter;
    size_t entries;
  };
  // A pair counts only when it has a description and a pattern. An empty field ends the parsing,
  // so the Cam pair after it is lost, while a blank pattern only drops its own pair.
  const Case cases[] = {
      {"", 0},
      {"||", 0},
      {"Database File (*.cam)|*.cam||", 1},
      {"Database File (*.cam)|*.cam", 1},
      {"No patterns||Cam|*.cam||", 0},  // stops at the first empty pair
      {"No patterns| |Cam|*.cam||", 1},
      {"Dangling description", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.filter).size(), c.entries) << c.filter;
}

// Letters become two-letter sets; digits, dots and wildcards stay as they are.
TEST(FileFilter, CaseFreePatternsMatchEitherCase) {
  EXPECT_EQ(CaseFreePattern("*.gbr"), "*.[gG][bB][rR]");
  EXPECT_EQ(CaseFreePattern("*.*"), "*.*");
  EXPECT_EQ(CaseFreePattern("L1?.2"), "[lL]1?.2");
}

TEST(FileFilter, DefaultExtensionOnlyWhenTheNameHasNone) {
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  };
  // Only a dot in the last path part counts, so v1.2 does not. An empty path or one ending in a
  // slash has no name to extend.
  const Case cases[] = {
      {"/tmp/board", "cam", "/tmp/board.cam"},
      {"/tmp/board.cam", "cam", "/tmp/board.cam"},
      {"/tmp/board.old", "cam", "/tmp/board.old"},
      {"/tmp/v1.2/board", "cam", "/tmp/v1.2/board.cam"},
      {"C:\\jobs\\board", ".cam", "C:\\jobs\\board.cam"},
      {"/tmp/board", "", "/tmp/board"},
      {"", "cam", ""},
      {"/tmp/", "cam", "/tmp/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyDefaultExtension(c.path, c.ext), c.result) << c.path;
}

}  // namespace
}  // namespace vorplex::ui
