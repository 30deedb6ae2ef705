// What the peer checks share: the RS-274-X samples of the public corpora,
// and running a peer's command line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vorplex::peer {

// A line of the first 100 (cut at 127 characters) begins "%FS": the
// importer's own test for RS-274-X.
inline bool IsRs274x(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char line[128];
  bool found = false;
  for (int i = 0; i < 100 && !found && std::fgets(line, sizeof line, f); ++i) found = std::string(line).rfind("%FS", 0) == 0;
  std::fclose(f);
  return found;
}

// Every RS-274-X file under the given folders of the corpus, sorted.
inline std::vector<std::string> Rs274xSamples(const std::string& corpus, const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::vector<std::string> samples;
  for (const std::string& sub : folders) {
    const fs::path root = fs::path(corpus) / sub;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
      if (e.is_regular_file() && IsRs274x(e.path().string())) samples.push_back(e.path().string());
  }
  std::sort(samples.begin(), samples.end());
  return samples;
}

// A word quoted for the shell.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The standard output of a command line.
inline std::string RunText(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

}  // namespace vorplex::peer
