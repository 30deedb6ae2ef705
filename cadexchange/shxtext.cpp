// SHX text: the library's line vectors become stroke members of one text
// group per line, for the text tools (edit buffer, message boxes) and for
// the importers (import buffer, ImportErrorLog, default-font retry).
#include "cadexchange/shxtext.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cadexchange/textgroup.h"
#include "document/orvanedoc.h"
#include "platform/complaint.h"
#include "platform/dynlib.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

using OpenFn = int (*)(const char*);
using VectorizeFn = int (*)(const char*, double, int, int, int, int, int, int);
using EntityFn = int (*)(int*, double*, double*, double*, double*, double*, double*, double*, int*, int*, int*);
using CloseFn = int (*)();

constexpr const char* kLibraryName = "Lunsfont.dll";
constexpr double kLineStep = 1.667;      // line step in text heights
constexpr double kItalicSlant = 0.0872;  // radians
constexpr double kRadianDegrees = 57.29578;
constexpr int kOwnBufferVertices = 1000;  // 32,000 bytes
constexpr int kEditPushLimit = 15991;     // vertices PushVertex takes
constexpr int kImportCommitLimit = 15998;  // vertices CommitImportPolyline takes

std::string& LibraryOverride() {
  static std::string name;
  return name;
}

enum class LineFailure { kNone, kNoLibrary, kNoOpen, kOpenFailed, kNoVectorize, kVectorizeFailed, kNoEntity,
                         kNoClose, kCloseFailed };

struct LineRun {
  LineFailure failure = LineFailure::kNone;
  int code = 0;
};

struct ShxVector {
  int kind = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int pen = 0;
};

// Loads the library and runs its four calls for one line; each vector
// goes to `sink`.  When the font does not open, `reopen` (if given) is
// asked once for another path; an empty path opens nothing.  The library
// is freed on every way out.
LineRun RunShxLine(const std::string& path, const std::function<std::optional<std::string>(int)>& reopen,
                   const std::string& text, double heightMicro, const std::function<void(const ShxVector&)>& sink) {
  DynamicLibrary lib;
  if (!lib.Load(ShxLibraryName())) return {LineFailure::kNoLibrary};
  const auto open = lib.Function<OpenFn>("OpenSHXFont");
  if (!open) return {LineFailure::kNoOpen};
  int rc = path.empty() ? 0 : open(path.c_str());
  if (rc != 1) {
    const std::optional<std::string> next = reopen ? reopen(rc) : std::nullopt;
    if (!next) return {LineFailure::kOpenFailed, rc};
    rc = next->empty() ? 0 : open(next->c_str());
    if (rc != 1) return {LineFailure::kOpenFailed, rc};
  }
  const auto vectorize = lib.Function<VectorizeFn>("VectorizeSHXText");
  if (!vectorize) return {LineFailure::kNoVectorize};
  rc = vectorize(text.c_str(), heightMicro, 0, 0, 0, 0, 0, 0);
  if (rc != 1) return {LineFailure::kVectorizeFailed, rc};
  const auto entity = lib.Function<EntityFn>("GetSHXEntity");
  if (!entity) return {LineFailure::kNoEntity};
  ShxVector v;
  double unused[3];
  int unusedInt[2];
  while (entity(&v.kind, &v.x1, &v.y1, &v.x2, &v.y2, &unused[0], &unused[1], &unused[2], &v.pen, &unusedInt[0],
                &unusedInt[1]) != 0)
    sink(v);
  const auto close = lib.Function<CloseFn>("CloseSHXFont");
  if (!close) return {LineFailure::kNoClose};
  if (close() == 0) return {LineFailure::kCloseFailed};
  return {};
}

std::string EntryName(LineFailure f) {
  switch (f) {
    case LineFailure::kNoOpen: return "OpenSHXFont";
    case LineFailure::kNoVectorize: return "VectorizeSHXText";
    case LineFailure::kNoEntity: return "GetSHXEntity";
    default: return "CloseSHXFont";
  }
}

// The vector turned as the strokes are: y up, the signed x scale, the
// slant (tan of its angle, 0 for none) away from the mirror.
void TransformVector(ShxVector& v, double signedXScale, double slant, double sign) {
  v.y1 = -v.y1;
  v.y2 = -v.y2;
  v.x1 *= signedXScale;
  v.x2 *= signedXScale;
  if (slant != 0.0) {
    v.x1 += slant * v.y1 * sign;
    v.x2 += slant * v.y2 * sign;
  }
}

// Lines of a text: split at return characters (and "\P" when asked);
// other characters below 32, taken as signed bytes, are dropped.
std::vector<std::string> SplitShxLines(const std::string& text, bool paragraphs) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      lines.emplace_back();
    } else if (paragraphs && c == '\\' && i + 1 < text.size() && text[i + 1] == 'P') {
      lines.emplace_back();
      ++i;
    } else if (static_cast<signed char>(c) >= 32) {
      lines.back() += c;
    }
  }
  return lines;
}

// Strokes into a vertex buffer of `capacity` vertices: a stroke that
// fills it is committed and goes on as a new member from its last point.
class StrokeBuilder {
 public:
  StrokeBuilder(int capacity, std::function<void(double, double, bool)> push, std::function<int()> count,
                std::function<void(int, double*, double*)> vertex, std::function<void()> commit)
      : capacity_(capacity), push_(std::move(push)), count_(std::move(count)), vertex_(std::move(vertex)),
        commit_(std::move(commit)) {}

  void Take(const ShxVector& v) {
    if (v.kind != 0) return;
    if (v.pen > 0) {
      if (!open_) {
        push_(v.x1, v.y1, true);
        open_ = true;
      }
      if (count_() >= capacity_) {
        double x = 0, y = 0;
        vertex_(count_() - 1, &x, &y);
        commit_();
        push_(x, y, true);
      }
      push_(v.x2, v.y2, false);
    } else {
      if (open_ && count_() >= 2) commit_();
      open_ = false;
    }
  }

 private:
  int capacity_;
  bool open_ = false;
  std::function<void(double, double, bool)> push_;
  std::function<int()> count_;
  std::function<void(int, double*, double*)> vertex_;
  std::function<void()> commit_;
};

}  // namespace

void SetShxLibraryName(const std::string& name) { LibraryOverride() = name; }

const std::string& ShxLibraryName() {
  static const std::string program = kLibraryName;
  return LibraryOverride().empty() ? program : LibraryOverride();
}

std::string FindShxFont(const std::string& programFolder, const std::string& font) {
  if (font.empty() || font.find('/') != std::string::npos || font.find('\\') != std::string::npos ||
      font.find("..") != std::string::npos)
    return "";
  // No root folder set: the program's own folder, never the current one.
  std::string folder = programFolder.empty() ? ProgramFolder() : programFolder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return FindFileNoCase(folder + "SHXFONT", font);
}

void COrvaneDoc::ShxTextToOutlines(ShxTextParams p) {
  if (p.text.empty()) return;
  if (EqualsNoCase(p.font, "Quillmark")) p.font = kDefaultShxFont;
  if (p.mode == 1) {
    p.rotation = GetProfileInt("DrillText", "Rotate", 0) != 0 ? 90.0 : 0.0;
    p.xscale = 1.0;
    p.mirror = 0;
  }
  const int dcode = m_nCurrentAperture + 10;
  const int layer = m_nCurrentLayer;
  const double sign = p.mirror ? -1.0 : 1.0;
  const double sx = p.xscale * sign;
  m_nBufferCount = 0;
  const std::string attributes =
      FormatTextAttributes(p.font, p.mirror, 0, p.italic, 0, p.height, p.rotation, std::fabs(sx), 0, p.justify, 0);
  const double slant = p.italic ? std::tan(kItalicSlant) : 0.0;
  const std::string path = FindShxFont(m_strProgramFolder, p.font);

  for (const std::string& line : SplitShxLines(p.text, false)) {
    const int hx = SaturatingInt(p.x * 1000000.0), hy = SaturatingInt(p.y * 1000000.0);
    PushVertex(hx, hy, 0, 0.0, 0);
    PushVertex(hx, hy + 3000, 1, 0.0, 0);
    if (COrvaneBeam* head = CommitEditBuffer(dcode, layer)) {
      head->m_nGroup = kGroupHead;
      head->m_strAttr = attributes + line;
      m_listAdded.AddTail(head);
    }
    BeamList members;
    StrokeBuilder strokes(
        kEditPushLimit,
        [&](double x, double y, bool first) { PushVertex(SaturatingInt(x), SaturatingInt(y), first ? 0 : 1, 0.0, 0); },
        [&] { return GetEditVertexCount(); },
        [&](int i, double* x, double* y) {
          *x = GetEditVertexX(i);
          *y = GetEditVertexY(i);
        },
        [&] {
          if (COrvaneBeam* m = CommitEditBuffer(dcode, layer)) {
            m->m_nGroup = kGroupMember;
            m->m_strAttr.clear();
            m_listAdded.AddTail(m);
            members.AddTail(m);
          }
          m_nBufferCount = 0;
        });
    const LineRun run = RunShxLine(path, nullptr, line, p.height * 1000000.0, [&](const ShxVector& raw) {
      ShxVector v = raw;
      TransformVector(v, sx, slant, sign);
      strokes.Take(v);
    });
    switch (run.failure) {
      case LineFailure::kNone: break;
      case LineFailure::kNoLibrary: ui::AfxMessageBox(std::string("Unable to load file dll, ") + kLibraryName); return;
      case LineFailure::kOpenFailed:
        ui::AfxMessageBox(
            "Cannot locate shx font file.\nPlease verify that the correct Root Path is defined.\nGoto menu:  "
            "File|Preferences|General|Root Directory,\nand choose the proper location.");
        return;
      case LineFailure::kVectorizeFailed: ui::AfxMessageBox(StrFormat("Font File Open Error: %d", run.code)); return;
      case LineFailure::kCloseFailed: ui::AfxMessageBox("Unable to clear font memory"); return;
      default: ui::AfxMessageBox("Cannot find the \"" + EntryName(run.failure) + "\" process"); return;
    }
    JustifyTextGroup(members, p.x, p.y, p.justify, p.mirror != 0, p.height, p.rotation, false);
    p.y -= p.height * kLineStep;
  }
}

int COrvaneDoc::ImportShxText(ShxImportTextParams p) {
  if (p.text.empty()) return 0;
  double localInsert[2] = {0.0, 0.0};
  double* insert = p.insert ? p.insert : localInsert;
  // The caller's buffer, or the text's own of 1,000 vertices; a caller
  // without a buffer gets one of that size too.
  VertexBuffer own;
  const bool swapBuffer = p.ownAperture != 0 || !m_pImportBuffer || m_pImportBuffer.Capacity() < 2;
  if (p.ownAperture) {
    const double width =
        m_nTextOption ? std::ceil(p.height / m_dTextRatio * 1000.0) / 1000.0 : m_dDefText;
    const int slot = FindOrAddAperture(true, 0, "Round", width, width, 0);
    if (slot < 0 || slot >= kApertureSlots) {
      ++m_nTextApertureFull;
      return 0;
    }
    m_nImportAperture = slot;
    m_nImportWidth = static_cast<int>(m_pApertureSize[static_cast<size_t>(slot)].x) / 10;
  }
  if (swapBuffer) {
    own.Allocate(kOwnBufferVertices);
    m_pImportBuffer.Swap(own);
  }
  struct Restore {
    COrvaneDoc& doc;
    VertexBuffer& own;
    bool swapped;
    ~Restore() {
      if (swapped) doc.m_pImportBuffer.Swap(own);
    }
  } restore{*this, own, swapBuffer};

  m_nBufferCount = 0;
  const double sign = p.generation == 2 ? -1.0 : 1.0;
  const double sx = p.xscale * sign;
  const int mirror = sign < 0 ? 1 : 0;
  TextAttributeFields fields;
  fields.font = p.font;
  fields.mirror = mirror;
  fields.height = p.height;
  fields.rotation = StrFormat("%.4lf", p.rotation * kRadianDegrees);
  fields.xscale = StrFormat("%.4lf", std::fabs(sx));
  fields.quality = "500";
  fields.justify = p.justify;
  const std::string attributes = FormatTextAttributes(fields);
  const double slant = p.oblique != 0.0 ? std::tan(p.oblique) : 0.0;
  const int capacity = std::min(m_pImportBuffer.Capacity(), kImportCommitLimit);
  const std::string path = FindShxFont(m_strProgramFolder, p.font);
  const std::string tried = StrFormat("%sSHXFONT//%s", m_strProgramFolder.c_str(), p.font.c_str());

  for (const std::string& line : SplitShxLines(p.text, true)) {
    m_nBufferCount = 0;
    m_pImportBuffer[0] = ImportVertex();
    m_pImportBuffer[1] = ImportVertex();
    m_pImportBuffer[0].m_dX = m_pImportBuffer[1].m_dX = insert[0];
    m_pImportBuffer[0].m_dY = insert[1];
    m_pImportBuffer[1].m_dY = insert[1] + 3000.0;
    m_nBufferCount = 2;
    if (COrvaneBeam* head = CommitImportPolyline()) {
      head->m_nGroup = kGroupHead;
      head->m_nNcCode = p.ncCode;
      head->m_strAttr = attributes + line;
    }
    m_nBufferCount = 0;
    BeamList members;
    StrokeBuilder strokes(
        capacity,
        [&](double x, double y, bool first) {
          if (first) m_nBufferCount = 0;
          ImportVertex& v = m_pImportBuffer[m_nBufferCount++];
          v = ImportVertex();
          v.m_dX = x;
          v.m_dY = y;
        },
        [&] { return m_nBufferCount; },
        [&](int i, double* x, double* y) {
          *x = m_pImportBuffer[i].m_dX;
          *y = m_pImportBuffer[i].m_dY;
        },
        [&] {
          if (COrvaneBeam* m = CommitImportPolyline()) {
            m->m_nGroup = kGroupMember;
            m->m_strAttr.clear();
            m->m_nNcCode = p.ncCode;
            members.AddTail(m);
          }
          m_nBufferCount = 0;
        });
    const auto reopen = [&](int) -> std::optional<std::string> {
      AppendComplaint(m_strImportErrorLog, StrFormat("Cannot locate shx font file %s.  Font Replaced with %s",
                                                     tried.c_str(), m_strTextStyle.c_str()),
                      1);
      return FindShxFont(m_strProgramFolder, m_strTextStyle);
    };
    const LineRun run = RunShxLine(path, reopen, line, p.height * 1000000.0, [&](const ShxVector& raw) {
      ShxVector v = raw;
      TransformVector(v, sx, slant, sign);
      strokes.Take(v);
    });
    m_nBufferCount = 0;
    switch (run.failure) {
      case LineFailure::kNone: break;
      case LineFailure::kOpenFailed: return 0;
      case LineFailure::kNoLibrary:
        AppendComplaint(m_strImportErrorLog, std::string("Unable to load file dll, ") + kLibraryName, 1, "\t\t");
        return 0;
      case LineFailure::kNoOpen:
        AppendComplaint(m_strImportErrorLog, "Cannot find the \"OpenSHXFont\" process", 1, "\t\t");
        return 0;
      case LineFailure::kVectorizeFailed:
        AppendComplaint(m_strImportErrorLog, StrFormat("Font File Open Error: %d", run.code), 1);
        return 0;
      case LineFailure::kCloseFailed: AppendComplaint(m_strImportErrorLog, "Unable to clear font memory", 1); return 0;
      default:
        AppendComplaint(m_strImportErrorLog, "Cannot find the \"" + EntryName(run.failure) + "\" process", 1);
        return 0;
    }
    JustifyTextGroup(members, insert[0] / 1000000.0, insert[1] / 1000000.0, p.justify, mirror != 0, p.height,
                     p.rotation * kRadianDegrees, true);
    insert[1] -= p.height * 1667000.0;
  }
  return 1;
}

}  // namespace vorplex
