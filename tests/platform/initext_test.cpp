// The INI-style lines the profile and the wizard templates are read from.
#include "platform/initext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorplex {
namespace {

// Each call as one line: "[name]" or "key|value".
std::vector<std::string> Walk(const std::string& text) {
  std::vector<std::string> out;
  ParseIniText(
      text, [&](const std::string& name) { out.push_back("[" + name + "]"); },
      [&](const std::string& key, const std::string& value) { out.push_back(key + "|" + value); });
  return out;
}

TEST(IniText, SectionsAndEntries) {
  struct Case {
    const char* text;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"[A]\nx=1\ny = two words \n", {"[A]", "x|1", "y|two words"}},
      {"  [ Spaced ]  \r\nk=v\r\n", {"[Spaced]", "k|v"}},
      {"[Open\nk=v", {"[Open]", "k|v"}},
      {"; note\n\n   \nno equals\n=empty key\nk=\n", {"|empty key", "k|"}},
      {"a=b=c\n[S]x]\n", {"a|b=c", "[S]"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace vorplex
