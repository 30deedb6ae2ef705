// What the peer checks share: the RS-274-X samples of the public corpora,
// and running a peer's command line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vorplex::peer {

// A line of the first 100 (cut at 127 characters) begins "%FS": the
// importer's own test for RS-274-X.
inline bool IsRs274x(const std::string& path) {
  // A file that cannot be opened counts as not RS-274-X, without an error.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char line[128];
  bool found = false;
  // The limit counts reads, not lines: fgets hands over at most 127 characters, so a line of 300
  // characters takes three of the 100 reads. The rfind from position 0 is a begins-with test and
  // does not search the rest of the text. The loop stops at the first hit or at the end of the
  // file.
  for (int i = 0; i < 100 && !found && std::fgets(line, sizeof line, f); ++i) found = std::string(line).rfind("%FS", 0) == 0;
  std::fclose(f);
  return found;
}

// Every RS-274-X file under the given folders of the corpus, sorted.
inline std::vector<std::string> Rs274xSamples(const std::string& corpus, const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  // The paths returned include the corpus folder, while the tables below are keyed by names
  // relative to it, so a caller has to strip that part before a lookup. Folders that overlap would
  // list their common files twice.
  std::vector<std::string> samples;
  for (const std::string& sub : folders) {
    const fs::path root = fs::path(corpus) / sub;
    std::error_code ec;
    // A folder that the corpus does not have is skipped, so a partly fetched corpus gives a
    // shorter list and not an exception.
    if (!fs::is_directory(root, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
      if (e.is_regular_file() && IsRs274x(e.path().string())) samples.push_back(e.path().string());
  }
  // Directory iteration has no fixed order; sorting gives the same order of samples in each run.
  std::sort(samples.begin(), samples.end());
  return samples;
}

// Samples that the reader takes otherwise than gerbv, with the reason:
// every peer check of the reader's objects meets them.  A sample leaves
// the list when the reader learns it.
inline const std::map<std::string, std::string>& ReaderDifferences() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The keys are compared as exact text: paths relative to the corpus with forward slashes.
  // The texts are printed by JudgeRenders beside the figures and do not steer the comparison.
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

// Samples whose RS-274-X export gerbv renders otherwise than the sample, with
// the reason: the reader's own differences and the export's.  Every check of
// an export against the sample meets them.
inline const std::map<std::string, std::string>& ExportDifferences() {
  // The lambda lets a constant static be filled in steps: it starts from a copy of the reader's
  // table, adds the export's entries and runs once, on the first call.
  static const std::map<std::string, std::string> known = [] {
    std::map<std::string, std::string> all = ReaderDifferences();
    // insert leaves an existing key alone, so if a sample stood in both tables the reader's reason
    // would stay and the one given here would be dropped without notice.
    all.insert({
      {"gerbv/example/Mentor-BoardStation/artwork_1.grb",
       "metric coordinates truncated to the check's 0.0001 inch output grid (doubles become integers toward "
       "zero): edges on a pixel border at 300 dpi move by a pixel; the same file truncated so by hand renders "
       "as differently"},
      {"gerbv/example/cslk/cslk.gbx",
       "arc blocks that name I and J before X and Y: the block parser takes the axes in the order X, Y, I, J, "
       "so the arc ends where it starts: a full circle where the file draws part of one"},
      {"gerbv/example/thermal/bpB.GP1",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"gerbv/example/uwe/mail.txt",
       "thermal macro of a 29 x 29 pixel image approximated by the reader"},
      {"gerbv/test/inputs/parse_aperture_strtok.1.poc",
       "objects use undefined apertures: the export refuses to run"},
      {"gerbv/test/inputs/test-aperture-circle-flash-1.gbx",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"gerbv/test/inputs/test-aperture-obround-flash-1.gbx",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"gerbv/test/inputs/test-aperture-polygon-flash-1.gbx",
       "rotated polygon apertures with holes: macro outlines with corners at 0.0001 inch, edges off by a pixel"},
      {"gerbv/test/inputs/test-aperture-rectangle-flash-1.gbx",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/macro-primitives/moire-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macro-primitives/rotated-moire-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macro-primitives/rotated-thermal-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macro-primitives/thermal-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macros/clear-with-moire.gbr",
       "macro with clear parts flashed in clear polarity: gerbv renders the clear parts of the written macro otherwise"},
      {"tracespace/gerbers/macros/clear-with-thermal.gbr",
       "macro with clear parts flashed in clear polarity: gerbv renders the clear parts of the written macro otherwise"},
      {"tracespace/gerbers/pads/circle-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/pads/obround-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/pads/polygon-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/pads/rectangle-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/strokes/circle-tool-zero-length.gbr",
       "zero-length stroke: the reader makes a flash of it"},
      {"tracespace/gerbers/strokes/rect-tool-zero-length.gbr",
       "zero-length stroke: the reader makes a flash of it"},
    });
    return all;
  }();
  return known;
}

// A word quoted for the shell.
inline std::string Quote(const std::string& s) {
  // Inside single quotes the shell takes each character literally except the single quote itself.
  // That one closes the quotes, adds an escaped quote and opens them again: it's becomes
  // 'it'\''s'. An empty text becomes '' and so still counts as an argument.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The standard output of a command line.
inline std::string RunText(const std::string& cmd) {
  // The command goes through the shell, so words such as paths have to be passed through Quote
  // first. Error output is not collected unless the command redirects it with 2>&1. The exit
  // status is dropped, and a command that cannot be started gives an empty text, so callers judge
  // by what they can parse from the output.
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    // The buffer does not limit the output: a line longer than 511 characters arrives in pieces
    // that are joined again.
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// gerbv's window (-O, -W, inches) over extents in mils, with a margin of
// 5 % and 0.02 inch a side; at least 0.05 inch across.
inline std::string ExtentsWindow(int left, int top, int right, int bottom) {
  // Extents of 0, 0, 2000, 1000 mils give w = 2 and h = 1 inch, margins of 0.12 and 0.07, and so
  // "-O -0.1200x-0.0700 -W 2.2400x1.1400". The floor of 0.05 keeps a single point or a straight
  // line from giving a window with almost no area: a width of 0 becomes 0.05 plus two margins of
  // 0.0225, 0.095 inch.
  const double w = std::max(0.05, std::abs(right - left) / 1000.0);
  const double h = std::max(0.05, std::abs(bottom - top) / 1000.0);
  // The smaller value of each pair is the origin, so it does not matter whether top or bottom is
  // the larger one.
  const double x = std::min(left, right) / 1000.0, y = std::min(top, bottom) / 1000.0;
  const double mx = 0.05 * w + 0.02, my = 0.05 * h + 0.02;
  char text[160];
  std::snprintf(text, sizeof text, "-O %.4fx%.4f -W %.4fx%.4f", x - mx, y - my, w + 2 * mx, h + 2 * my);
  return text;
}

// One sample of a render comparison: the pixels compared and how many of
// them differ (-1: no comparison made, note says why).
struct RenderJob {
  // JudgeRenders looks this name up in the table of known differences, so it must be spelled as
  // the keys there are.
  std::string name;  // relative to the corpus
  long pixels = 0;
  long differ = -1;
  std::string note;
};

// gerbv renders the RS-274-X files a and b at 300 dpi, white on black, over
// window (its -O and -W options), into base-a.png and base-b.png, and
// ImageMagick counts the pixels that differ.
inline void CompareGerbvRenders(const std::string& a, const std::string& b, const std::string& window,
                                const std::string& base, RenderJob* job) {
  // Both pictures are overwritten and finally removed, so comparisons that run at the same time
  // need different bases.
  const std::string pa = base + "-a.png", pb = base + "-b.png";
  // The window goes in unquoted because it has to split into several options, as the text from
  // ExtentsWindow does; the file names are quoted below. Both renders share these options, so that
  // their pixels cover the same area.
  const std::string render = "gerbv -x png -D 300 -b '#000000' -f '#FFFFFFFF' " + window + " -o ";
  // The exit status is not looked at: a failed render shows itself below, when there is no picture
  // to read a size or a difference from.
  std::system((render + Quote(pa) + " " + Quote(a) + " >/dev/null 2>&1").c_str());
  std::system((render + Quote(pb) + " " + Quote(b) + " >/dev/null 2>&1").c_str());
  // The size is read from the first picture alone. If that one was not made, identify prints
  // nothing here, the scan finds no two numbers, and differ keeps its -1.
  const std::string size = RunText("identify -format '%w %h' " + Quote(pa) + " 2>/dev/null");
  long wpx = 0, hpx = 0;
  if (std::sscanf(size.c_str(), "%ld %ld", &wpx, &hpx) != 2) {
    job->note = "no render of the original";
  } else {
    // The window of 2.24 by 1.14 inch from the example above is about 672 by 342 pixels at 300
    // dpi, 229824 in all.
    job->pixels = wpx * hpx;
    // ImageMagick's compare writes the metric to the error output, hence 2>&1, and null: discards
    // the difference picture. It also exits with a nonzero status when the pictures differ, which
    // does no harm as RunText drops the status.
    const std::string ae = RunText("compare -metric AE " + Quote(pa) + " " + Quote(pb) + " null: 2>&1");
    // Read as a floating-point number because ImageMagick can print a large count in exponent
    // form: an integer scan of 1.2e+06 would stop at 1. Output that does not begin with a number,
    // such as an error about the second picture, goes into the note instead.
    double d = -1;
    if (std::sscanf(ae.c_str(), "%lf", &d) == 1)
      job->differ = static_cast<long>(d);
    else
      job->note = "compare: " + ae;
  }
  std::remove(pa.c_str());
  std::remove(pb.c_str());
}

// Prints each sample's figures and the totals.  A sample listed in known
// must differ (the list only shrinks: alike says what to do then), every
// other must be within 0.1 % of its pixels.  The failures, one text each.
template <class Job>
std::vector<std::string> JudgeRenders(const std::vector<Job>& jobs, const std::map<std::string, std::string>& known,
                                      const char* alike) {
  // Job may be any type with name, pixels, differ and note, such as RenderJob or a type derived
  // from it. An empty result means that all the jobs passed; table entries for which there is no
  // job are not reported.
  std::vector<std::string> failures;
  int compared = 0, matched = 0;
  for (const Job& job : jobs) {
    // The test for -1 comes first because a negative count would otherwise pass the limit. The
    // product keeps the 0.1 % in whole numbers: of 229824 pixels, 229 may differ (229000) but 230
    // may not (230000).
    const bool same = job.differ >= 0 && job.differ * 1000 <= job.pixels;
    // The two counters add a bool as 0 or 1 and include the known samples too, so the totals
    // describe the whole run and not just the samples that had to match.
    compared += job.differ >= 0;
    matched += same;
    const std::string figures = std::to_string(job.differ) + " of " + std::to_string(job.pixels) + " pixels" +
                                (job.note.empty() ? "" : " (" + job.note + ")");
    const auto k = known.find(job.name);
    // For a listed sample the test is turned round: matching is the failure, so that an outdated
    // entry gets noticed. One that could not be compared is not "same" either and passes here,
    // with its note printed in the figures. The continue keeps it from the ordinary rule below.
    if (k != known.end()) {
      std::printf("known difference %s: %s; %s\n", job.name.c_str(), figures.c_str(), k->second.c_str());
      if (same) failures.push_back(job.name + " " + alike);
      continue;
    }
    // A sample without a comparison fails here as well, with "-1 of ..." and the note as its text.
    if (!same) failures.push_back(job.name + ": " + figures);
  }
  // Samples that gave no comparison show up as the gap between the first two numbers.
  std::printf("%zu samples, %d compared, %d within 0.1 %%\n", jobs.size(), compared, matched);
  return failures;
}

}  // namespace vorplex::peer
