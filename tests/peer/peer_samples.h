// What the peer checks share: the RS-274-X samples of the public corpora,
// and running a peer's command line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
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

// Samples that the reader takes otherwise than gerbv, with the reason:
// every peer check of the reader's objects meets them.  A sample leaves
// the list when the reader learns it.
inline const std::map<std::string, std::string>& ReaderDifferences() {
  static const std::map<std::string, std::string> known = {
      {"gerbv/example/am-test/am-test.gbx",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"gerbv/test/inputs/test-aperture-circle-1.gbx",
       "an arc whose end is off its circle: the reader interpolates it otherwise than gerbv"},
      {"gerbv/test/inputs/test-aperture-obround-1.gbx",
       "an arc whose end is off its circle: the reader interpolates it otherwise than gerbv"},
      {"gerbv/test/inputs/test-aperture-rectangle-1.gbx",
       "an arc whose end is off its circle: the reader interpolates it otherwise than gerbv"},
      {"gerbv/test/inputs/test-circular-interpolation-1.gbx",
       "single-quadrant arcs whose ends lie off their circles by more than the file's resolution: no centre "
       "fits, so the reader keeps the chord's sign rule, where gerbv takes the nearest centre"},
      {"gerbv/test/inputs/test-image-justify-1.gbx",
       "image justify (%IJ) is not read"},
      {"gerbv/test/inputs/test-image-justify-2.gbx",
       "image justify (%IJ) is not read"},
      {"gerbv/test/inputs/test-image-offset-1.gbx",
       "image offset (%IO) is not read"},
      {"gerbv/test/inputs/test-image-offset-2.gbx",
       "image offset (%IO) is not read"},
      {"gerbv/test/inputs/test-image-rotation-1.gbx",
       "image rotation (%IR) is not read"},
      {"gerbv/test/inputs/test-layer-axis-select-1.gbx",
       "axis select (%AS) is not read"},
      {"gerbv/test/inputs/test-layer-knockout-1.gbx",
       "knockout (%KO) is not read"},
      {"gerbv/test/inputs/test-layer-knockout-2.gbx",
       "knockout (%KO) is not read"},
      {"gerbv/test/inputs/test-layer-mode-1.gbx",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"gerbv/test/inputs/test-layer-offset-1.gbx",
       "layer offset (%OF) is ignored by the reader"},
      {"gerbv/test/inputs/test-layer-rotation-1.gbx",
       "layer rotation (%RO) is not read"},
      {"gerbv/test/inputs/test-layer-scale-factor-1.gbx",
       "scale factor %SFA2B1 is not applied as gerbv applies it"},
      {"tracespace/gerbers/arc-strokes/single-quadrant-I-to-II.gbr",
       "single-quadrant arc across an axis: the reader takes the one centre as far from both ends that turns at most a quarter, as the format defines; gerbv 2.9.6 reads the original otherwise (a short stroke and a dot)"},
      {"tracespace/gerbers/arc-strokes/single-quadrant-II-to-III.gbr",
       "single-quadrant arc across an axis: the reader takes the one centre as far from both ends that turns at most a quarter, as the format defines; gerbv 2.9.6 reads the original otherwise (a short stroke and a dot)"},
      {"tracespace/gerbers/arc-strokes/single-quadrant-III-to-IV.gbr",
       "single-quadrant arc across an axis: the reader takes the one centre as far from both ends that turns at most a quarter, as the format defines; gerbv 2.9.6 reads the original otherwise (a short stroke and a dot)"},
      {"tracespace/gerbers/arc-strokes/single-quadrant-IV-to-I.gbr",
       "single-quadrant arc across an axis: the reader takes the one centre as far from both ends that turns at most a quarter, as the format defines; gerbv 2.9.6 reads the original otherwise (a short stroke and a dot)"},
      {"tracespace/gerbers/arc-strokes/zero-length.gbr",
       "zero-length arcs: the reader draws full circles or nothing where gerbv does the other"},
  };
  return known;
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
