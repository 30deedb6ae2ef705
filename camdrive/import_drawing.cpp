// camdrive import of DXF and DWG drawings: kind detection by content and
// the headless drawing import.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "cadexchange/dxfimport.h"
#include "camdrive/camdrive.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace camdrive {

namespace {

// A private folder with a link named drawing.dxf to the file; both go
// with the object.
class DxfNameLink {
 public:
  // A failure leaves path() empty, which is how ImportDrawingFile learns of it; nothing is thrown
  // or printed for it here.
  explicit DxfNameLink(const std::string& target) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/camdrive-dxfXXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    // mkdtemp writes the folder's real name over the six X characters in place, so it needs a
    // writable buffer with its own terminating zero.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return;
    dir_ = buf.data();
    std::string absolute = target;
    // A relative link target is resolved from the link's own folder, not from the current one, so
    // a relative path must be made absolute or the link would point into the temporary folder.
    if (absolute.empty() || absolute[0] != '/') absolute = vorplex::PathJoin(vorplex::GetCurrentFolder(), target);
    link_ = dir_ + "/drawing.dxf";
    // link_ is cleared on failure but dir_ stays set, so the destructor still removes the folder.
    if (symlink(absolute.c_str(), link_.c_str()) != 0) link_.clear();
  }
  ~DxfNameLink() {
    // The link goes first because rmdir removes only an empty folder. unlink takes away the link
    // and leaves the drawing it points to.
    if (!link_.empty()) unlink(link_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  DxfNameLink(const DxfNameLink&) = delete;
  DxfNameLink& operator=(const DxfNameLink&) = delete;
  const std::string& path() const { return link_; }

 private:
  std::string dir_, link_;
};

}  // namespace

// The first test that matches decides. A file that cannot be opened counts as Gerber, so a caller
// that must notice a missing file checks for it beforehand, as the render command does.
int DetectImportKind(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kKindGerber;
  char head[64];
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // The view covers only the n bytes read, so a short file is not compared with the unset rest of
  // head.
  const std::string_view h(head, n);
  if (h.substr(0, 4) == "AC10") return kKindDwg;
  static constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
  // The minus 1 leaves out the literal's terminating zero: 18 characters of text, CR, LF and 0x1A
  // make 21 bytes.
  if (h.substr(0, sizeof kSentinel - 1) == std::string_view(kSentinel, sizeof kSentinel - 1)) return kKindDxf;
  // ASCII: the first group code (0 or 999) and, after a 0, "SECTION".
  size_t i = 0;
  auto skipBlank = [&] {
    while (i < h.size() && (h[i] == ' ' || h[i] == '\t' || h[i] == '\r' || h[i] == '\n')) ++i;
  };
  skipBlank();
  size_t start = i;
  while (i < h.size() && h[i] >= '0' && h[i] <= '9') ++i;
  const std::string_view code = h.substr(start, i - start);
  // For "  0\r\nSECTION" the code is "0", and the next skipBlank crosses the line end to reach
  // SECTION. A code such as "10" matches neither test and goes on to DetectPlotOrDrill.
  if (code == "999") return kKindDxf;
  if (code == "0") {
    skipBlank();
    if (h.substr(i, 7) == "SECTION") return kKindDxf;
  }
  return DetectPlotOrDrill(path);
}

const char* DrawingTypeName(int type) {
  static const char* const names[] = {"?",          "LINE",      "POINT",     "CIRCLE",    "SHAPE",    "TEXT",
                                      "ARC",        "TRACE",     "SOLID",     "INSERT",    "ATTDEF",   "ATTRIB",
                                      "POLYLINE",   "VERTEX",    "3DFACE",    "DIMENSION", "VIEWPORT", "ELLIPSE",
                                      "SPLINE",     "RAY",       "XLINE",     "MTEXT",     "LEADER",   "TOLERANCE",
                                      "MLINE",      "LWPOLYLINE", "HATCH",    "IMAGE",     "3DSOLID",  "REGION",
                                      "BODY"};
  // Entry 0 only keeps the names aligned with their type numbers; type 0 itself gives "OTHER".
  if (type >= 1 && type <= 30) return names[type];
  return "OTHER";
}

// The totals are added to, not reset, so one object can serve a run of files. A refused file adds
// to files and refused but not to the counts by type.
bool ImportDrawingFile(vorplex::COrvaneDoc& doc, const std::string& path, int kind, int units,
                       const std::string& scale, DrawingImportTotals& totals) {
  using namespace vorplex;
  ++totals.files;
  std::string readPath = path;
  // Declared outside the if so that the link lasts until ImportDxfFile has returned.
  std::unique_ptr<DxfNameLink> link;
  if (kind == kKindDxf && !EndsWithNoCase(path, ".dxf")) {
    // Binary DXF is known by its sentinel; an ASCII one only by its name.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char head[22] = {0};
    const size_t n = f ? std::fread(head, 1, sizeof head, f) : 0;
    if (f) std::fclose(f);
    // If the file could not be opened, n is 0 and a link is made all the same; the failure then
    // shows when ImportDxfFile reads it.
    if (!(n >= 18 && std::memcmp(head, "AutoCAD Binary DXF", 18) == 0)) {
      link = std::make_unique<DxfNameLink>(path);
      if (link->path().empty()) {
        ++totals.refused;
        return false;
      }
      readPath = link->path();
    }
  }
  DxfImporter importer(doc);
  importer.m_strReportPath = "DXFREAD.ERR";
  const int ok = ImportDxfFile(importer, readPath, units, scale);
  if (!ok) {
    ++totals.refused;
    return false;
  }
  for (int t = 0; t < DxfImporter::kTypeSlots; ++t) {
    totals.converted[t] += importer.m_anConverted[static_cast<size_t>(t)];
    totals.skipped[t] += importer.m_anSkipped[static_cast<size_t>(t)];
    totals.awaiting[t] += importer.m_anAwaiting[static_cast<size_t>(t)];
  }
  totals.ucsShiftX += importer.m_dUcsShiftX;
  totals.ucsShiftY += importer.m_dUcsShiftY;
  return true;
}

}  // namespace camdrive
