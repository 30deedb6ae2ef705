// File > Export > DXF...: the undefined-aperture check, the Export DXF
// dialog, the file name, then the run: units, sections, the export list
// with step-and-repeat copies, the entities behind the progress window,
// and the finished file renamed over the target.
#include "cadexchange/dxfexport.h"

#include <set>
#include <vector>

#include "dialogs/progressdlg.h"
#include "shell/commandtarget.h"
#include "document/beam.h"
#include "platform/format.h"
#include "platform/strings.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Collects layers, D-codes and drawing options in the dialog and streams the matching objects out
// as DXF. OnExportDxf copies what CDXFOut gathered into a DxfExportChoice, and WriteDxfExportFile
// does the rest without needing the dialog. The document itself carries the output: text gathers
// in its m_strGerberOut, and DxfOutput attaches a writer to it that must be detached again. Two
// guard objects undo the run's traces on the document on each way out, so a new early return needs
// no cleanup of its own for them.
constexpr size_t kFilterChars = 100;
constexpr int kListEntries = kMaxLayer;  // layers 1..50 as entries 0..49

// The digits at `pos` as a number (an empty run is 0); `pos` ends after
// them.  Runs too long for an int stay large without overflowing.
int ReadDigits(const std::string& s, size_t& pos) {
  int v = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    // The guard lets v grow to at most 999999 (99999 * 10 + 9). Further digits are stepped over,
    // so "1234567" gives 123456, still far above the D-code range.
    if (v < 100000) v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  return v;
}

// Restores what writing must not change: the extents the copies of the
// step-and-repeat blocks widen, and the modified flag freeing them sets.
class DocumentUnchanged {
 public:
  explicit DocumentUnchanged(COrvaneDoc& doc)
      : m_doc(doc), m_layers(doc.m_aLayerExtents), m_all(doc.m_rectExtents), m_bModified(doc.IsModified()) {}
  // Runs on the cancelled path as well as after a commit. The step-and-repeat copies are freed
  // before this point, so the flag set by freeing them is undone here.
  ~DocumentUnchanged() {
    m_doc.m_aLayerExtents = m_layers;
    m_doc.m_rectExtents = m_all;
    m_doc.SetModifiedFlag(m_bModified);
  }
  DocumentUnchanged(const DocumentUnchanged&) = delete;
  DocumentUnchanged& operator=(const DocumentUnchanged&) = delete;

 private:
  COrvaneDoc& m_doc;
  std::vector<CRect> m_layers;
  CRect m_all;
  bool m_bModified;
};

// The output text goes to the temporary file in pieces while the file is
// written; whatever way the run ends, the document lets go of it.
class DxfOutput {
 public:
  explicit DxfOutput(COrvaneDoc& doc) : m_doc(doc) { m_doc.m_strGerberOut.clear(); }
  ~DxfOutput() {
    // The sink points at m_writer, a member that dies right after this body, so the pointer must
    // go first.
    m_doc.m_pGerberSink = nullptr;
    m_doc.m_strGerberOut.clear();
    m_doc.m_strGerberOut.shrink_to_fit();
  }
  DxfOutput(const DxfOutput&) = delete;
  DxfOutput& operator=(const DxfOutput&) = delete;
  bool Open(const std::string& path, std::string* reason) {
    if (!m_writer.Open(PathToNative(path), reason)) return false;
    // Set only after a successful open; a failed one leaves the document without a sink.
    m_doc.m_pGerberSink = &m_writer;
    return true;
  }
  bool Commit(std::string* reason) {
    m_doc.m_pGerberSink = nullptr;
    // Text still held in the document has not reached the writer yet; without this write the end
    // of the file would be missing.
    m_writer.Write(m_doc.m_strGerberOut);
    m_doc.m_strGerberOut.clear();
    return m_writer.Commit(reason);
  }

 private:
  COrvaneDoc& m_doc;
  AtomicFileWriter m_writer;
};

}  // namespace

// Each pass reads one number and looks at the character that stopped it. "10,12-14" sets flag 0
// for D10, then flags 2 to 4 for the range.
DcodeFlags ParseDcodeFilter(const std::string& textIn) {
  DcodeFlags flags{};
  const std::string text = textIn.substr(0, kFilterChars);
  size_t pos = 0;
  while (pos < text.size()) {
    const int a = ReadDigits(text, pos);
    const size_t terminator = pos;
    // Stepping past the terminator also guarantees progress when no digit was read, as ReadDigits
    // then leaves pos where it was. In "5-20" the 5 is dropped together with its '-', so 20 is
    // read as a single D-code.
    if (a - 10 < 0 || a - 10 >= kUsedApertureSlots) {
      pos = terminator + 1;
      continue;
    }
    if (terminator < text.size() && text[terminator] == '-') {
      pos = terminator + 1;
      int b = ReadDigits(text, pos);
      if (b == 0) break;
      if (b > 999) b = 999;
      for (int d = a; d <= b; ++d) flags[static_cast<size_t>(d - 10)] = 1;
      // That character is skipped whatever it is: "12-14-16" sets D12 to D14 and then D16 alone.
      pos += 1;  // the character after the range
      continue;
    }
    flags[static_cast<size_t>(a - 10)] = 1;
    pos = terminator + 1;
  }
  return flags;
}

int DxfExportTraceSetting() { return GetProfileInt("GerberDXFOut", "Trace", 0); }
int DxfExportExplodeSetting() { return GetProfileInt("GerberDXFOut", "Explode", 1); }

DxfExportResult WriteDxfExportFile(COrvaneDoc& doc, const DxfExportChoice& choice, const std::string& path) {
  DxfExportResult result;
  const bool mm = doc.m_nUnits == 1;
  // U and F change together: 39370 and 0.0254 for millimetres, 1000000 and 0.001 otherwise. Their
  // product stays near 1000 in both cases, so one must not be altered without the other.
  const double U = mm ? 1000000.0 * 0.03937 : 1000000.0;
  const double F = mm ? 0.0254 : 0.001;

  DxfOutput out(doc);
  if (!out.Open(path, &result.m_strError)) return result;
  DocumentUnchanged unchanged(doc);

  int layers[kMaxLayer + 1] = {};
  for (int n = 1; n <= kMaxLayer; ++n) layers[n] = choice.m_abLayers[static_cast<size_t>(n)] != 0 ? 1 : 0;
  doc.m_aDxfExportStyles.clear();
  doc.WriteDxfHeader(layers, 0, F, choice.m_bExplode);
  doc.WriteDxfBlocks(F, choice.m_nTrace);

  auto qualifies = [&](const COrvaneBeam* b) {
    // The range test comes first because m_nLayer indexes both arrays below. An object whose
    // D-code has no aperture slot passes the filter, as there is no flag to look up.
    if (b->m_nLayer < 1 || b->m_nLayer > kMaxLayer || layers[b->m_nLayer] == 0) return false;
    if (doc.m_astrLayerName[static_cast<size_t>(b->m_nLayer)].empty()) return false;
    const int slot = ApertureSlotOfDcode(b->m_nDcode);
    return slot < 0 || choice.m_abLeftOut[static_cast<size_t>(slot)] == 0;
  };
  std::vector<const COrvaneBeam*> list;
  // Owns the expanded copies; list merely points at them or at the document's own objects.
  BeamList copies;
  std::set<int> expanded;
  for (const COrvaneBeam* b : doc.m_listBeams) {
    if (!qualifies(b)) continue;
    if (b->m_nStepRepeat == 0) {
      list.push_back(b);
      continue;
    }
    // The first qualifying object of a block expands the whole block, and later ones with the same
    // number are skipped. Originals are not listed themselves, otherwise they would be written
    // besides their copies.
    if (!expanded.insert(b->m_nStepRepeat).second) continue;
    BeamList fresh;
    doc.ExpandStepRepeat(b->m_nStepRepeat, 0, false, fresh);
    while (COrvaneBeam* c = fresh.RemoveHead()) {
      // Copies that fail the filter are kept here too, so that they are freed with the others.
      copies.AddTail(c);
      if (qualifies(c)) list.push_back(c);
    }
  }

  {
    CProgressDlg progress;
    progress.m_nTotal = static_cast<int>(list.size());
    progress.m_strMessage = StrFormat("Writing DXF File: %s", doc.SplitFileName(path, 1).c_str());
    progress.Create(nullptr);
    for (const COrvaneBeam* b : list) {
      if (!progress.m_bContinue) break;
      doc.WriteDxfEntities(b, U, F, choice.m_nTrace, choice.m_bExplode);
      ++result.m_nObjects;
      progress.StepProgress();
    }
    // Read after the loop, so a cancel that arrives during the last object still discards the
    // file.
    result.m_bCancelled = !progress.m_bContinue;
  }
  // From here on the pointers in list to copies are dangling, so this must follow the writing
  // loop.
  if (!copies.IsEmpty()) doc.DeleteBeamList(copies);
  if (result.m_bCancelled) return result;  // the temporary file goes, the target stays
  doc.WriteDxfEnd();
  result.m_bWritten = out.Commit(&result.m_strError);
  return result;
}

// Compares against the full candidate tables, so the outcome does not depend on layer order. With
// "top.gbr", "TOP.gtl" and "bottom.gbr" on layers 1 to 3, the first two keep their extensions and
// the third becomes "bottom". A second "top.gbr" on layer 4 gives "top.gbr-L1" and "top.gbr-L4".
DxfLayerNameTable DxfLayerNames(const COrvaneDoc& doc) {
  DxfLayerNameTable names;
  // Each rule's names, then the first rule under which a layer's name is
  // shared by no other named layer.
  auto shared = [&](const DxfLayerNameTable& candidate, int layer) {
    for (int other = 1; other <= kMaxLayer; ++other)
      if (other != layer && !candidate[static_cast<size_t>(other)].empty() &&
          EqualsNoCase(candidate[static_cast<size_t>(other)], candidate[static_cast<size_t>(layer)]))
        return true;
    return false;
  };
  DxfLayerNameTable shortNames, fileNames;
  for (int n = 1; n <= kMaxLayer; ++n) {
    const std::string& name = doc.m_astrLayerName[static_cast<size_t>(n)];
    if (name.empty()) continue;
    shortNames[static_cast<size_t>(n)] = doc.SplitFileName(name, 0);
    fileNames[static_cast<size_t>(n)] = doc.SplitFileName(name, 1);
  }
  for (int n = 1; n <= kMaxLayer; ++n) {
    const size_t l = static_cast<size_t>(n);
    if (shortNames[l].empty()) continue;
    if (!shared(shortNames, n)) names[l] = shortNames[l];
    else if (!shared(fileNames, n)) names[l] = fileNames[l];
    else names[l] = fileNames[l] + StrFormat("-L%d", n);
  }
  return names;
}

void COrvaneDoc::OnExportDxf() {
  if (CheckUndefinedApertures("All Apertures must be defined before DXF Export!") == 1) return;
  m_aDxfExportStyles.clear();
  CDXFOut dlg;
  const DxfLayerNameTable names = DxfLayerNames(*this);
  for (int n = 1; n <= kMaxLayer; ++n) dlg.m_astrLayers[static_cast<size_t>(n)] = names[static_cast<size_t>(n)];
  if (dlg.DoModal() != ui::IDOK) return;
  DxfExportChoice choice;
  for (int n = 1; n <= kMaxLayer; ++n)
    choice.m_abLayers[static_cast<size_t>(n)] = dlg.m_abLayers[static_cast<size_t>(n - 1)];
  choice.m_abLeftOut = dlg.m_abDcodes;
  choice.m_nTrace = dlg.m_nTrace;
  choice.m_bExplode = dlg.m_bExplode;

  ui::FileDialogRequest request;
  request.open = false;
  request.defaultExt = "dxf";
  request.fileName = SplitFileName(GetPathName(), 0);
  request.filter = "DXF (*.dxf) |*.dxf||";
  request.overwritePrompt = true;
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return;
  const std::string& path = chosen.paths.front();

  const DxfExportResult result = WriteDxfExportFile(*this, choice, path);
  // A cancel is the user's own decision and gets no message.
  if (!result.m_bWritten && !result.m_bCancelled) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for DXF Output!\nFile: " + path + "\n" + result.m_strError,
                      ui::MB_OK);
  }
}

// ---- The dialog ----

CDXFOut::CDXFOut(ui::CWnd* pParent) : CDialog(IDD, pParent) {
  OnControl(res::IDC_DXFOUT_LAYERS, ui::ControlEvent::kKillFocus, [this] { OnLayersLeft(); });
  OnControl(res::IDC_DXFOUT_FILTER, ui::ControlEvent::kKillFocus, [this] { OnFilterLeft(); });
}

void CDXFOut::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_DXFOUT_WIDTH, m_nTrace);
  ui::DDX_Text(pDX, res::IDC_DXFOUT_FILTER, m_strFilter);
  ui::DDX_Check(pDX, res::IDC_DXFOUT_EXPLODE, m_bExplode);
}

bool CDXFOut::OnInitDialog() {
  // Loaded before the base call, which by the MFC convention moves the members into the controls.
  m_nTrace = DxfExportTraceSetting();
  m_bExplode = DxfExportExplodeSetting();
  CDialog::OnInitDialog();
  CenterWindow();
  ui::DialogWindow* w = Window();
  w->ResetContent(res::IDC_DXFOUT_LAYERS);
  for (int i = 0; i < kListEntries; ++i) {
    const size_t n = static_cast<size_t>(i + 1);
    // Must be taken before the prefix is added, since after that no entry is empty.
    const bool named = !m_astrLayers[n].empty();
    m_astrLayers[n] = StrFormat("L%d:  ", i + 1) + m_astrLayers[n];
    w->InsertString(res::IDC_DXFOUT_LAYERS, i, m_astrLayers[n]);
    if (named) {
      w->SetItemSelected(res::IDC_DXFOUT_LAYERS, i, true);
      m_abLayers[static_cast<size_t>(i)] = 1;
    }
  }
  w->SetItemSelected(res::IDC_DXFOUT_LAYERS, 0, true);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CDXFOut::OnLayersLeft() {
  // Cleared first so that entries deselected since the last call lose their flag.
  m_abLayers.fill(0);
  for (int i : Window()->GetSelItems(res::IDC_DXFOUT_LAYERS))
    if (i >= 0 && i < kListEntries) m_abLayers[static_cast<size_t>(i)] = 1;
}

void CDXFOut::OnFilterLeft() {
  m_strFilter = GetDlgItemText(res::IDC_DXFOUT_FILTER);
  m_abDcodes = ParseDcodeFilter(m_strFilter);
}

void CDXFOut::OnOK() {
  // Has to run before the filter is parsed, as it brings the typed text into m_strFilter.
  if (!UpdateData(true)) return;
  OnLayersLeft();
  // A filter confirmed with Enter has not lost the focus yet.
  m_abDcodes = ParseDcodeFilter(m_strFilter);
  bool any = false;
  for (int i = 0; i < kListEntries; ++i) any = any || m_abLayers[static_cast<size_t>(i)] != 0;
  if (!any) {
    ui::AfxMessageBox("PLEASE NOTE:\nNo Layers were Selected for DXF Output!", ui::MB_OK);
    // Returning without EndDialog keeps the dialog open for another choice, and the profile stays
    // untouched.
    return;
  }
  WriteProfileInt("GerberDXFOut", "Trace", m_nTrace);
  WriteProfileInt("GerberDXFOut", "Explode", m_bExplode);
  EndDialog(ui::IDOK);
}

void RegisterDxfExportCommand(CommandTarget& target, COrvaneDoc& doc) {
  // The handler holds a reference, so the document must outlive the registration.
  target.OnCommand(ID_FILE_EXPORT_DXF, [&doc] { doc.OnExportDxf(); });
}

}  // namespace vorplex
