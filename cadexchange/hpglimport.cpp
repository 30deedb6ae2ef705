// The HPGL import through the plot library: the dialog, the per-file road
// and the command.
#include "cadexchange/hpglimport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dialogs/progressdlg.h"
#include "cadexchange/shxtext.h"
#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"
#include "platform/constants.h"
#include "platform/dynlib.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/hpglres.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Plot files are turned into document objects by pulling entities one at a time from an outside
// library. The command picks the files and shows the dialog, which passes its settings on through
// the profile and not through its members. For each file the import switches the number format,
// allocates the import buffer, picks an aperture and layer, loads the library, and then loops
// until no entity is left. Each line, arc or circle fills the shared buffer and is committed
// before the next one starts, while labels go through the SHX text import. The document's current
// import layer, aperture and width are the state that joins pen handling to the drawing helpers,
// so they must be set before a helper runs.
constexpr const char* kLibrary = "Lunsplot.dll";
constexpr double kPlotterToMicroInch = 984.25;   // 1/1016 inch in micro-inch
constexpr double kPlotterToInch = 0.00098425;    // for text heights
constexpr int kImportBufferVertices = 16000;     // 512,000 bytes
constexpr int kTextBuffer = 256;
constexpr int kMicroInchDecimals = 6;

using ImportFn = int (*)(const char*);
using EntityFn = int (*)(int*, double*, double*, double*, double*, double*, double*, double*, int*, int*, int*);
using TextFn = int (*)(char*);
using DumpFn = int (*)();

// The name lives inside the function so that it is constructed on first use, whatever the start-up
// order of other files. An empty name means that no override is set.
std::string& LibraryOverride() {
  static std::string name;
  return name;
}

// A library coordinate in micro-inch, kept within the object space.
double MicroInch(double plotterUnits) {
  // Scaling comes before clamping because the limit applies to micro-inch, not to plotter units.
  // For example, 1000 plotter units become 984,250 micro-inch.
  return ClampToObjectSpace(plotterUnits * kPlotterToMicroInch, kMicroInchDecimals);
}

// The number format of the document for the time of one file.
class FormatForImport {
 public:
  // The old values are saved in the initialiser list, before the body overwrites them. The
  // decimals are set through SetNumberFormat, while the other four fields are written directly;
  // the destructor follows the same pattern.
  explicit FormatForImport(COrvaneDoc& doc)
      : doc_(doc), lead_(doc.m_nIntDigits), trail_(doc.m_nDecimals), type_(doc.m_nCoordMode),
        units_(doc.m_nUnits), zero_(doc.m_nZeroSuppression) {
    doc.m_nIntDigits = 3;
    doc.m_nCoordMode = 0;
    doc.m_nUnits = 0;
    doc.m_nZeroSuppression = 0;
    doc.SetNumberFormat(6);
  }
  ~FormatForImport() {
    doc_.m_nIntDigits = lead_;
    doc_.m_nCoordMode = type_;
    doc_.m_nUnits = units_;
    doc_.m_nZeroSuppression = zero_;
    doc_.SetNumberFormat(trail_);
  }
  // A copy would restore the format a second time, possibly over a later change, so copying is
  // ruled out. The same holds for the buffer guard below, whose copy would release the buffer
  // twice.
  FormatForImport(const FormatForImport&) = delete;
  FormatForImport& operator=(const FormatForImport&) = delete;

 private:
  COrvaneDoc& doc_;
  int lead_, trail_, type_, units_, zero_;
};

// The import buffer of one file, freed on every exit.
class ImportBuffer {
 public:
  explicit ImportBuffer(COrvaneDoc& doc) : doc_(doc) {
    doc.m_pImportBuffer.Allocate(kImportBufferVertices);
    doc.m_nBufferCount = 0;
  }
  ~ImportBuffer() {
    doc_.m_pImportBuffer.Release();
    doc_.m_nBufferCount = 0;
  }
  ImportBuffer(const ImportBuffer&) = delete;
  ImportBuffer& operator=(const ImportBuffer&) = delete;

 private:
  COrvaneDoc& doc_;
};

// The import aperture and width of a Round aperture of w inches.
void TakeAperture(COrvaneDoc& doc, int slot, double w) {
  // The slot is checked because a failed aperture request gives a number outside the table. Both
  // branches cut to an integer first and then drop the last digit: a w of 0.0125 gives 125 and
  // then a width of 12. In the second branch the import aperture stays as it was.
  if (slot >= 0 && slot < kApertureSlots) {
    doc.m_nImportAperture = slot;
    doc.m_nImportWidth = static_cast<int>(doc.m_pApertureSize[static_cast<size_t>(slot)].x) / 10;
  } else {  // the table is full: the width still follows the pen
    doc.m_nImportWidth = static_cast<int>(w * 10000.0) / 10;
  }
}

// The layer number is used as an index without a check, so callers must first have ruled out the 0
// that means no free layer.
void NameLayer(COrvaneDoc& doc, int layer, const std::string& path) {
  doc.m_astrLayerName[static_cast<size_t>(layer)] = path;
  doc.m_astrLayerFile[static_cast<size_t>(layer)] = path;
  doc.m_anLayerHidden[static_cast<size_t>(layer)] = 0;
}

// The two vertices are reset first because the buffer is reused from object to object, and fields
// other than the coordinates would otherwise carry over. The count must be 2 before the commit and
// goes back to 0 after it.
void AddLine(COrvaneDoc& doc, double x1, double y1, double x2, double y2) {
  doc.m_nBufferCount = 0;
  ImportVertex& a = doc.m_pImportBuffer[0];
  ImportVertex& b = doc.m_pImportBuffer[1];
  a = ImportVertex();
  b = ImportVertex();
  a.m_dX = MicroInch(x1);
  a.m_dY = MicroInch(y1);
  b.m_dX = MicroInch(x2);
  b.m_dY = MicroInch(y2);
  doc.m_nBufferCount = 2;
  doc.CommitImportPolyline();
  doc.m_nBufferCount = 0;
}

void AddArc(COrvaneDoc& doc, double cx, double cy, double radius, double angle1, double angle2) {
  const DPoint c(MicroInch(cx), MicroInch(cy));
  const double r = MicroInch(radius);
  // The negated comparison also rejects a radius that is not a number, which a plain "r <= 0.0"
  // would let through.
  if (!(r > 0.0) || !std::isfinite(angle1) || !std::isfinite(angle2)) return;
  // PolarPoint leaves its result in two globals, so the start point has to be copied out before
  // the second call overwrites them.
  PolarPoint(c.x, c.y, angle1 * kDegreeCut, r);
  DPoint s(g_dResultX, g_dResultY);
  PolarPoint(c.x, c.y, angle2 * kDegreeCut, r);
  const DPoint e(g_dResultX, g_dResultY);
  // Ends that coincide make nothing: the library sends whole turns as
  // circles.
  if (s.x == e.x && s.y == e.y) return;
  doc.m_nBufferCount = 0;
  doc.InterpolateArc(s, e, c, kArcCounterClockwise);
  doc.CommitImportPolyline();
  doc.m_nBufferCount = 0;
}

// A full turn has the same start and end, which would not describe an arc, so it is made of two
// half turns. With centre (0, 0) and radius 100 the path runs from (0, 100) to (0, -100) and back.
// The count is not reset between the halves, so one commit takes both as one polyline.
void AddCircle(COrvaneDoc& doc, double cx, double cy, double radius) {
  const DPoint c(MicroInch(cx), MicroInch(cy));
  const double r = MicroInch(radius);
  if (!(r > 0.0)) return;
  DPoint top(c.x, c.y + r);
  const DPoint bottom(c.x, c.y - r);
  doc.m_nBufferCount = 0;
  doc.InterpolateArc(top, bottom, c, kArcCounterClockwise);
  DPoint from = bottom;
  doc.InterpolateArc(from, DPoint(c.x, c.y + r), c, kArcCounterClockwise);
  doc.CommitImportPolyline();
  doc.m_nBufferCount = 0;
}

void AddLabel(COrvaneDoc& doc, TextFn text, double x, double y, double height, double angle) {
  if (!text) return;  // a library without texts: labels are skipped
  std::array<char, kTextBuffer> buffer{};
  const int got = text(buffer.data());
  buffer[kTextBuffer - 1] = '\0';  // the library is not told the size
  if (!got) return;
  // The insertion point is in micro-inch but the height below is in inches: 100 plotter units
  // become 0.098425. Both this array and the text buffer are locals handed over by pointer, so
  // they must outlive the import call.
  double insert[2] = {MicroInch(x), MicroInch(y)};
  ShxImportTextParams p;
  p.text = buffer.data();
  p.font = kDefaultShxFont;
  p.insert = insert;
  p.height = std::isfinite(height) ? std::fabs(height) * kPlotterToInch : 0.0;
  p.xscale = 1.0;
  p.rotation = std::isfinite(angle) ? angle * kDegreeCut : 0.0;
  doc.ImportShxText(p);
}

}  // namespace

void SetHpglLibraryName(const std::string& name) { LibraryOverride() = name; }

const std::string& HpglLibraryName() {
  static const std::string standard = kLibrary;
  return LibraryOverride().empty() ? standard : LibraryOverride();
}

// ---- The dialog ----

CHpglImport::CHpglImport(ui::CWnd* pParent) : CDialog(IDD, pParent) {}

void CHpglImport::DoDataExchange(ui::CDataExchange* pDX) {
  // The radio group is stored as the index of the chosen button, so the button order in the dialog
  // must match HpglPenMode: layers, apertures, none.
  ui::DDX_Radio(pDX, res::IDC_HPGL_LAYERS, m_nPen);
  ui::DDX_Text(pDX, res::IDC_HPGL_WIDTH, m_strSize);
}

bool CHpglImport::OnInitDialog() {
  // The profile values must be in the members before the base class call, since that call copies
  // the members into the controls.
  m_nPen = GetProfileInt("HPGLLOAD", "PEN", kHpglPenNone);
  m_strSize = GetProfileString("HPGLLOAD", "SIZE", "0.010");
  CDialog::OnInitDialog();  // loads the controls
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CHpglImport::OnOK() {
  if (!UpdateData(true)) return;
  m_dSize = AsciiToDouble(m_strSize.c_str());
  // A width of exactly 0.001 is refused and the dialog stays open. The profile is written only
  // after this test, so a cancelled or refused entry leaves the earlier settings in force.
  if (m_dSize > 0.001) {
    WriteProfileInt("HPGLLOAD", "PEN", m_nPen);
    WriteProfileString("HPGLLOAD", "SIZE", m_strSize);
    EndDialog(ui::IDOK);
    return;
  }
  ui::AfxMessageBox("Invalid Pen Size\n\nPlease Re-Select a Pen Size from ( 0.001 - 1.000in.)", ui::MB_OK);
}

// ---- One file ----

int ImportHpglThroughDriver(COrvaneDoc& doc, const std::string& strPath) {
  // Both guards need names to last until the function returns. Locals are destroyed in reverse
  // order, so the buffer is released before the number format is restored.
  const FormatForImport format(doc);
  doc.ResetImportState();
  const ImportBuffer buffer(doc);

  WriteProfileString("Text", "HpglSize", "0.160");
  const std::string rotate = GetProfileString("Text", "Rotate", "0.000");

  const double w = AsciiToDouble(GetProfileString("HPGLLOAD", "SIZE", "0.010").c_str());
  TakeAperture(doc, doc.FindOrAddAperture(true, 0, "Round", w, w, 0), w);
  const int baseAperture = doc.m_nImportAperture, baseWidth = doc.m_nImportWidth;

  // Pens 0..999 and one shared entry for any other number.
  std::vector<int> penTable(kHpglPens + 1, -1);
  const int mode = GetProfileInt("HPGLLOAD", "PEN", kHpglPenNone);
  if (mode == kHpglPenLayers) {
    doc.m_nImportLayer = 0;  // no layer until the first pen has one
  } else {
    // No free layer: FindFreeLayer has said so; nothing goes to layer 0.
    doc.m_nImportLayer = doc.FindFreeLayer(1);
    if (doc.m_nImportLayer == 0) return 0;
    if (mode == kHpglPenNone) TakeAperture(doc, doc.FindOrAddAperture(true, 0, "Round", w, w, 0), w);
  }

  DynamicLibrary lib;
  if (!lib.Load(HpglLibraryName())) {
    ui::AfxMessageBox(std::string("Unable to file dll, ") + kLibrary, ui::MB_OK);
    return 0;
  }
  const auto import = lib.Function<ImportFn>("ImportCADFile");
  if (!import) {
    ui::AfxMessageBox("Cannot find the \"ImportCADFile\" process", ui::MB_OK);
    return 0;
  }
  if (import(strPath.c_str()) != 1) return 0;
  const auto entity = lib.Function<EntityFn>("GetCADEntity");
  if (!entity) {
    ui::AfxMessageBox("Cannot find the \"GetCADEntity\" process", ui::MB_OK);
    return 0;
  }
  const auto text = lib.Function<TextFn>("GetTextString");

  bool stopped = false;
  int kind = 0, pen = 0, unused1 = 0, unused2 = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0, angle1 = 0, angle2 = 0;
  while (entity(&kind, &x1, &y1, &x2, &y2, &radius, &angle1, &angle2, &pen, &unused1, &unused2)) {
    int& entry = penTable[static_cast<size_t>(pen >= 0 && pen < kHpglPens ? pen : kHpglPens)];
    if (mode == kHpglPenLayers) {
      if (entry < 0) {
        entry = doc.FindFreeLayer(1);
        if (entry == 0) {  // said once; the rest of the file is not read
          stopped = true;
          break;
        }
        NameLayer(doc, entry, strPath);
      }
      doc.m_nImportLayer = entry;
    } else if (mode == kHpglPenApertures) {
      if (entry < 0) {
        entry = doc.FindOrAddAperture(false, 0, "Round", w, w, 0);
        // The value lies one past the last slot and is not negative, so later entities of this pen
        // skip the search and fall back to the base aperture and width.
        if (entry < 0) entry = kApertureSlots;  // table full: the file's aperture
      }
      if (entry < kApertureSlots) TakeAperture(doc, entry, w);
      else doc.m_nImportAperture = baseAperture, doc.m_nImportWidth = baseWidth;
    }
    // The meaning of the arguments depends on the kind. Arcs and circles take x1, y1 as their
    // centre, and a label takes its height from y2 and its rotation from angle1.
    switch (kind) {
      case 0: AddLine(doc, x1, y1, x2, y2); break;
      case 1: AddArc(doc, x1, y1, radius, angle1, angle2); break;
      case 2: AddCircle(doc, x1, y1, radius); break;
      case 3: AddLabel(doc, text, x1, y1, y2, angle1); break;
      default: break;
    }
  }

  // In layer mode the current layer becomes that of the last entity's pen: if pens 1, 2, 1 got
  // layers 4, 5, 4, it is 4. A layer of 0 means that no entity came, so there is nothing to name.
  if (!stopped && doc.m_nImportLayer > 0) {
    doc.m_nCurrentLayer = doc.m_nImportLayer;
    NameLayer(doc, doc.m_nImportLayer, strPath);
  }

  const auto dump = lib.Function<DumpFn>("DumpMemory");
  if (!dump) {
    ui::AfxMessageBox("Cannot find the \"DumpMemory\" process", ui::MB_OK);
    return 0;
  }
  // The library's memory has to be cleared while it is still loaded, hence before Free. A failure
  // here makes the result 0, though the objects already committed stay in the document.
  if (dump() == 0) {
    ui::AfxMessageBox("Unable to clear import driver memory", ui::MB_OK);
    return 0;
  }
  lib.Free();
  WriteProfileString("Text", "Rotate", rotate);
  return stopped ? 0 : 1;
}

// ---- The command ----

void OnImportHpgl(COrvaneDoc& doc) {
  ui::FileDialogRequest request;
  request.open = true;
  request.title = "Select Hpgl/Hpgl2 File(s) - use Shift or Ctrl for multiple files";
  request.filter = "HPGL File (*.hpg;*.hp;*.plt)|*.hpg;*.hp;*.plt| All Files (*.*) |*.*||";
  request.multiSelect = true;
  request.overwritePrompt = true;
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return;
  CHpglImport dlg;
  if (dlg.DoModal() != ui::IDOK) return;

  CProgressDlg progress;
  progress.m_nTotal = static_cast<int>(kMaxHpglImportFiles);
  progress.m_strMessage = "Loading HPGL/2 Files...";
  progress.Create(nullptr);
  int imported = 0;
  const size_t count = std::min(chosen.paths.size(), kMaxHpglImportFiles);
  // The continue flag is looked at between files only, so a file that has been started is finished
  // first.
  for (size_t i = 0; i < count && progress.m_bContinue; ++i) {
    if (ImportHpglThroughDriver(doc, chosen.paths[i]) == 1) ++imported;
    progress.StepProgress();
  }
  if (imported > 0) {
    doc.CheckImportExtents();
    doc.m_bZoomAllPending = 1;
    std::string message = "To Locate them, select button:  'Next Undefined'";
    if (!doc.m_strWizardTemplate.empty()) message += "\nWizard Template Used: " + doc.m_strWizardTemplate;
    if (doc.CheckUndefinedApertures(message) == 1) doc.OnApertureTable();
  }
  // This is done even when no file counted as imported, because a file that failed part way may
  // have left objects behind.
  doc.SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&doc);
  progress.DestroyWindow();
}

}  // namespace vorplex
