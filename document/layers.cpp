// Layer operations (extents, clearing, adding, renaming, lookups) and the
// layer types: detection from name templates, lookups and checks.
#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "document/splitpath.h"
#include "document/steprepeat.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
// Keeps the layer table: names, files, types and flags in parallel arrays indexed by layer number,
// with objects tied to a layer through m_nLayer alone. An empty name marks a layer as free, so the
// functions that add layers search for one and those that clear a layer blank it. Before objects
// of a layer are freed or set aside, ReleaseLayerReferences drops the undo step and the list
// entries that point at them. Type detection tries the name templates in their order and fills in
// only layers that have no type yet.
struct TypeTemplate {
  const char* key;
  const char* fragments;
  const char* type;
  bool unique;  // only while no layer has this type
};

// The detection order.
constexpr TypeTemplate kTypeTemplates[] = {
    {"TOP_ROUTE", "art01,.gtl,top.,.cmp,.top,layer1,soldcom", "Top", true},
    {"BOT_ROUTE", "art02,.gbl,bottom.,.sld,.bot,layer2,soldsold", "Bottom", true},
    {"INT_ROUTE", "art,.in", "Internal", false},
    {"NEG_PLANE", "pgp,pwr,power,.gp,gnd,ground", "Neg Plane", false},
    {"POS_PLANE", "pgp,pwr,power,.gp,gnd,ground", "Pos Plane", false},
    {"TOP_DRILL", "dd01,.gd1,.gg1,drill.,drl,.tap", "Drill Top", true},
    {"BOT_DRILL", "dd02,.gd,.gg,drill.,drl,.tap", "Drill Bot", true},
    {"INT_DRILL", "dd,.gd,.gg,drill.,.drl,.tap", "Drill Int", false},
    {"TOP_SILK", "sst01,.gto,silk,slk,sst,.ts", "Silk Top", true},
    {"BOT_SILK", "sst,bsilk,.gbo,ssb,silk,.bs", "Silk Bot", true},
    {"TOP_SOLDER", "sm01,cmask,.gts,tmask,.tmk,.smt,mask1,maskcom,.tr", "Mask Top", true},
    {"BOT_SOLDER", "sm,.gbs,bmask,.bmk,.smb,mask2,masksold,.br", "Mask Bot", true},
    {"TOP_PASTE", "sp01,.gtp,.gpt,.tm,paste", "Paste Top", true},
    {"BOT_PASTE", "sp02,.gbp,.gpb,.bm,paste", "Paste Bot", true},
    {"ROUT_MILL", "RTE,MILL", "Rout/Mill", false},
    {"Insulator", "INS", "Insulator", false},
    {"Refdes Top", "tref", "Refdes Top", true},
    {"Refdes Bot", "bref", "Refdes Bot", true},
    {"Border", "BDR,.gko,border,out", "Border", true},
};

const char kNoLayerMessage[] =
    "Layer Error:\nThere are no more layers available (50 MAX)!\nPlease eliminate excess layers or,\n"
    "Select: File->New and try again!";
const char kNoFreeLayerMessage[] =
    "Layer Error:\nThere are no more layers available(50 MAX)!\nPlease eliminate excess layers or,\n"
    "Select: File->New and try again!";

// One-value prompt; false on Cancel.
bool AskLayerName(const std::string& preset, std::string& out) {
  CEditBoxAsk dlg(nullptr);
  dlg.m_strPrompt = "Enter New Layer Name:";
  dlg.m_strValue = preset;
  if (dlg.DoModal() != ui::IDOK) return false;
  // Written on OK only, so after Cancel the caller's string is unchanged.
  out = dlg.m_strValue;
  return true;
}
}  // namespace

// Rebuilds all extents from the objects, so unlike UpdateLayerExtents it can also shrink them.
// Each step-repeat block is worked out first and then added to the layers whose objects refer to
// it.
void COrvaneDoc::RecalcExtents() {
  std::vector<CRect> blocks(m_astrStepRepeat.size());
  for (size_t i = 0; i < m_astrStepRepeatExtent.size(); ++i) {
    const std::optional<StepRepeatExtent> extent = StepRepeatExtent::Parse(m_astrStepRepeatExtent[i]);
    if (!extent) continue;
    const int nx = extent->nx, ny = extent->ny, dx = extent->dx, dy = extent->dy;
    const int x1 = extent->x1, y1 = extent->y1, x2 = extent->x2, y2 = extent->y2;
    // The records and their extents are separate arrays that may differ in length; an extent
    // without a record is ignored.
    if (i >= blocks.size()) continue;
    // Wide products are kept in range: a damaged record must not overflow.
    auto span = [](long long a, long long b) { return static_cast<int>(std::clamp(a * b, -2000000000LL, 2000000000LL)); };
    CRect r;
    // nx copies span nx - 1 steps. With x1 = 0, x2 = 500 and nx = 3, dx = 600 gives 0 to 1700, and
    // dx = -600 gives -1200 to 500.
    if (dx < 0) {
      r.left = x1 + span(nx - 1, dx);
      r.right = x2;
    } else {
      r.left = x1;
      r.right = x2 + span(nx - 1, dx);
    }
    // Here y1 is the larger edge and y2 the smaller: y1 = 400, y2 = 0, ny = 2 and dy = 500 give 0
    // to 900.
    if (dy < 0) {
      r.top = y2 + span(ny - 1, dy);
      r.bottom = y1;
    } else {
      r.top = y2;
      r.bottom = y1 + span(ny - 1, dy);
    }
    r.NormalizeRect();
    blocks[i] = UnionRect(blocks[i], r);
  }
  m_aLayerExtents.assign(kLayerSlots, CRect(0, 0, 0, 0));
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos;) {
    const COrvaneBeam* b = m_listBeams.GetNext(pos);
    if (b->m_nLayer < 0 || b->m_nLayer >= kLayerSlots) continue;
    CRect& e = m_aLayerExtents[static_cast<size_t>(b->m_nLayer)];
    e = UnionRect(e, b->m_rect);
    // Index 0 stands for "no step-repeat", and an index past the table is ignored, so the object
    // then counts with its own rectangle alone.
    if (b->m_nStepRepeat != 0 && b->m_nStepRepeat > 0 && static_cast<size_t>(b->m_nStepRepeat) < blocks.size())
      e = UnionRect(e, blocks[static_cast<size_t>(b->m_nStepRepeat)]);
  }
  CRect all;
  // Slot 0 is overwritten with the union of layers 1 to 100, so objects on layer 0 or above 100 do
  // not count in the total. kLayerSlots must be greater than 100 for this loop.
  for (int i = 1; i <= 100; ++i) all = UnionRect(all, m_aLayerExtents[static_cast<size_t>(i)]);
  m_aLayerExtents[0] = all;
  m_rectExtents = all;
}

// Call it while the objects of the layer still exist, because it reads m_nLayer through every
// listed pointer.
void COrvaneDoc::ReleaseLayerReferences(int nLayer) {
  // The undo step may give the layer's objects back, or hold pointers to
  // them: it is dropped, and no pointer list keeps an object of the layer.
  bool undoTouches = false;
  for (COrvaneBeam* b : m_listDeleted) undoTouches |= b->m_nLayer == nLayer;
  for (COrvaneBeam* b : m_listAdded) undoTouches |= b->m_nLayer == nLayer;
  // The step is dropped as a whole, objects of other layers included, since undoing just a part of
  // it would leave the document in a state it never had.
  if (undoTouches) {
    DeleteBeamList(m_listDeleted);
    m_listAdded.RemoveAll();
    m_nUndoState = 0;
  }
  auto onLayer = [nLayer](COrvaneBeam* b) { return b->m_nLayer == nLayer; };
  for (BeamList* l : {&m_listAdded, &m_listUserOrder, &m_listImported, &m_listScratch1, &m_listScratch2,
                      &m_listScratch3, &m_listReportTraces, &m_listPcbBorder, &m_listHighlight})
    l->RemoveIf(onLayer);
  if (m_pImportMark && m_pImportMark->m_nLayer == nLayer) m_pImportMark = nullptr;
}

void COrvaneDoc::ClearLayer(int nLayer) {
  if (nLayer < 0 || nLayer >= kLayerSlots) return;
  // Objects are gathered first and destroyed after the references are gone. They come from
  // m_listBeams, so freeing the undo list in between cannot free one of them.
  BeamList gone;
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos;) {
    COrvaneBeam* b = m_listBeams.GetNext(pos);
    if (b->m_nLayer == nLayer) gone.AddTail(b);  // owning to reference: stays live for now
  }
  ReleaseLayerReferences(nLayer);
  while (COrvaneBeam* b = gone.RemoveHead()) DestroyBeam(b);

  // The lock table is shorter than the other layer arrays, hence its own bound.
  if (nLayer < kLockSlots) m_anLayerLocked[static_cast<size_t>(nLayer)] = 0;
  m_anLayerClear[static_cast<size_t>(nLayer)] = 0;
  m_anLayerHidden[static_cast<size_t>(nLayer)] = 0;
  m_anLayerLastPass[static_cast<size_t>(nLayer)] = 0;
  m_anLayerNegative[static_cast<size_t>(nLayer)] = 0;
  // This is the step that makes the layer free for FindFreeLayer and OnAddLayer.
  m_astrLayerName[static_cast<size_t>(nLayer)].clear();
  m_astrLayerType[static_cast<size_t>(nLayer)].clear();
  m_astrLayerFile[static_cast<size_t>(nLayer)].clear();
  m_astrLayerSource[static_cast<size_t>(nLayer)].clear();
  SetModifiedFlag();
}

// Sets a layer aside so that its number can be filled again. RestoreHeldLayer brings it back and
// DropHeldLayer frees it; one of them has to follow, because DeleteContents does not reach objects
// that have left m_listBeams.
void COrvaneDoc::HoldLayer(int nLayer, HeldLayer& held) {
  held.m_nLayer = nLayer;
  if (nLayer < 1 || nLayer > kMaxLayer) return;
  const size_t n = static_cast<size_t>(nLayer);
  ReleaseLayerReferences(nLayer);
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos;) {
    COrvaneBeam* b = m_listBeams.GetNext(pos);
    // GetNext has already moved pos on, so taking b out of the list does not break the walk.
    if (b->m_nLayer == nLayer) held.m_listObjects.AddTail(b);  // moves it out of the object list
  }
  held.m_strName = m_astrLayerName[n];
  held.m_strFile = m_astrLayerFile[n];
  held.m_strType = m_astrLayerType[n];
  held.m_strSource = m_astrLayerSource[n];
  held.m_nClear = m_anLayerClear[n];
  held.m_nHidden = m_anLayerHidden[n];
  held.m_nLocked = m_anLayerLocked[n];
  held.m_nLastPass = m_anLayerLastPass[n];
  held.m_nNegative = m_anLayerNegative[n];
  // Has to come after the copies above, as it blanks the same entries.
  ClearLayer(nLayer);  // the entry only: its objects are held
}

// The objects go to the tail of m_listBeams: with A and C on the held layer and B on another, the
// order A, B, C becomes B, A, C. The undo step and the list entries dropped by HoldLayer do not
// come back.
void COrvaneDoc::RestoreHeldLayer(HeldLayer& held) {
  const int nLayer = held.m_nLayer;
  if (nLayer < 1 || nLayer > kMaxLayer) return;
  ClearLayer(nLayer);  // whatever a failed read left there
  const size_t n = static_cast<size_t>(nLayer);
  while (COrvaneBeam* b = held.m_listObjects.GetHead()) m_listBeams.AddTail(b);
  m_astrLayerName[n] = held.m_strName;
  m_astrLayerFile[n] = held.m_strFile;
  m_astrLayerType[n] = held.m_strType;
  m_astrLayerSource[n] = held.m_strSource;
  m_anLayerClear[n] = held.m_nClear;
  m_anLayerHidden[n] = held.m_nHidden;
  m_anLayerLocked[n] = held.m_nLocked;
  m_anLayerLastPass[n] = held.m_nLastPass;
  m_anLayerNegative[n] = held.m_nNegative;
}

// Ends a hold when the new contents of the layer are kept; the layer's table entry is not touched.
void COrvaneDoc::DropHeldLayer(HeldLayer& held) {
  while (COrvaneBeam* b = held.m_listObjects.RemoveHead()) DestroyBeam(b);
}

void COrvaneDoc::OnAllLayersOn() {
  for (int i = 1; i <= kMaxLayer; ++i) m_anLayerHidden[static_cast<size_t>(i)] = 0;
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(this);
}

void COrvaneDoc::OnAllLayersOff() {
  for (int i = 1; i <= kMaxLayer; ++i) m_anLayerHidden[static_cast<size_t>(i)] = 1;
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(this);
}

void COrvaneDoc::OnAddLayer() {
  int i = 1;
  while (i <= kMaxLayer && !m_astrLayerName[static_cast<size_t>(i)].empty()) ++i;
  if (i > kMaxLayer) {
    ui::AfxMessageBox(kNoLayerMessage);
    return;
  }
  std::string name;
  // An empty name would mark the layer free again: it changes nothing.
  if (!AskLayerName(StrFormat("Layer%d", i), name) || name.empty()) return;
  const size_t n = static_cast<size_t>(i);
  // A free layer may still carry flags from earlier use, so they are reset before the name puts it
  // in use.
  m_anLayerLastPass[n] = m_anLayerNegative[n] = m_anLayerClear[n] = m_anLayerHidden[n] = 0;
  m_anLayerLocked[n] = 0;
  m_astrLayerName[n] = name;
  m_astrLayerFile[n] = name;
  m_astrLayerType[n].clear();
  m_nCurrentLayer = i;
  if (DocumentFrame* f = GetDocumentFrame()) f->RefreshLayerTree();
}

void COrvaneDoc::RenameLayer(int nLayer) {
  if (nLayer < 1 || nLayer > kMaxLayer) return;
  std::string name;
  // The prompt offers the name without its directory. Cancel and an empty answer both leave the
  // layer as it was.
  if (!AskLayerName(SplitFileName(m_astrLayerName[static_cast<size_t>(nLayer)], 1), name) || name.empty()) return;
  m_astrLayerName[static_cast<size_t>(nLayer)] = name;
  m_astrLayerFile[static_cast<size_t>(nLayer)] = name;
}

// For the file top.gtl in a directory job, mode 2 gives job, mode 1 gives top.gtl and mode 0 gives
// top. Without a separator, or with the only one in first place, the directory step is skipped and
// the whole string is used.
std::string SplitPathName(const std::string& strPath, int nMode) {
  size_t p = LastSeparator(strPath);
  std::string out = strPath;
  if (p != std::string::npos && p > 0) out = nMode == 2 ? strPath.substr(0, p) : strPath.substr(p + 1);
  if (nMode == 0) {
    size_t dot = out.rfind('.');
    // Only the last extension goes, so a.b.gtl becomes a.b; a name that merely starts with a dot
    // stays whole.
    if (dot != std::string::npos && dot > 0) out.resize(dot);
  }
  return out;
}

std::string COrvaneDoc::SplitFileName(const std::string& strPath, int nMode) const {
  return SplitPathName(strPath, nMode);
}

// Returns 0 when no layer from nFrom on is free, after telling the user, so callers need no
// message of their own. A start below 1 is raised to 1.
int COrvaneDoc::FindFreeLayer(int nFrom) {
  for (int i = std::max(nFrom, 1); i <= kMaxLayer; ++i)
    if (m_astrLayerName[static_cast<size_t>(i)].empty()) return i;
  ui::AfxMessageBox(kNoFreeLayerMessage);
  return 0;
}

// Names are compared without regard to case. Only a newly made layer becomes the current one;
// finding an existing layer changes nothing.
int COrvaneDoc::FindOrAddLayer(const std::string& strName, bool bCreate) {
  if (strName.empty()) return 0;  // entry 0 is empty, and no layer may be unnamed
  for (int i = 0; i <= kMaxLayer; ++i)
    if (EqualsNoCase(m_astrLayerName[static_cast<size_t>(i)], strName)) return i;
  if (!bCreate) return 0;
  int i = FindFreeLayer(1);
  if (i != 0) {
    m_astrLayerName[static_cast<size_t>(i)] = strName;
    m_astrLayerFile[static_cast<size_t>(i)] = strName;
    m_anLayerHidden[static_cast<size_t>(i)] = 0;
    m_nCurrentLayer = i;
    m_astrLayerType[static_cast<size_t>(i)].clear();
  }
  return i;
}

// True when any fragment occurs anywhere in the name, case ignored: "main.gtl" matches ".gtl,top."
// by its first fragment. An empty fragment list matches nothing.
bool COrvaneDoc::MatchLayerPattern(const std::string& strName, const std::string& strFragments) const {
  std::string name = ToUpperAscii(strName);
  std::string rest = ToUpperAscii(strFragments);
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string fragment;
    // A comma in first place is not split off, as that would yield an empty fragment, which find
    // reports as present in every name.
    if (comma != std::string::npos && comma > 0) {
      fragment = rest.substr(0, comma);
      rest = rest.substr(comma + 1);
    } else {
      fragment = rest;
      rest.clear();
    }
    if (name.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// The first matching template wins. With the built-in fragments "art01.pho" is "Top", but once a
// layer has that type the template is passed over and "art" makes the next such name "Internal".
std::string COrvaneDoc::DetectLayerType(const std::string& strName) const {
  for (const TypeTemplate& t : kTypeTemplates) {
    // A profile entry replaces the built-in fragments. The two plane templates share theirs, so
    // "Pos Plane" can be detected only when the profile tells them apart.
    std::string fragments = GetProfileString("LayerType", t.key, t.fragments);
    if (t.unique && FindNameIndex(&m_astrLayerType, t.type) != 0) continue;
    if (MatchLayerPattern(strName, fragments)) return t.type;
  }
  return std::string();
}

void COrvaneDoc::DetectLayerTypes() {
  for (int i = 1; i <= kMaxLayer; ++i) {
    const size_t n = static_cast<size_t>(i);
    if (m_astrLayerName[n].empty() || !m_astrLayerType[n].empty()) continue;
    std::string t = DetectLayerType(m_astrLayerName[n]);
    // Stored at once, so that the search for the next layer sees a unique type as taken; of two
    // candidates the lower layer number gets it.
    if (!t.empty()) m_astrLayerType[n] = t;
  }
}

// Appends to pOut without emptying it; pass null to get the count alone.
int COrvaneDoc::CollectLayersOfType(const std::string& strType, std::vector<int>* pOut) const {
  int n = 0;
  for (int i = 1; i <= kMaxLayer; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (m_astrLayerName[k].empty() || !EqualsNoCase(m_astrLayerType[k], strType)) continue;
    if (pOut) pOut->push_back(i);
    ++n;
  }
  return n;
}

bool COrvaneDoc::CheckLayerTypesDefined() const {
  bool ok = true;
  for (int i = 1; i <= kMaxLayer && ok; ++i) {
    const size_t k = static_cast<size_t>(i);
    // A type of two characters or fewer counts as undefined. Free layers are passed over.
    if (!m_astrLayerName[k].empty() && m_astrLayerType[k].size() <= 2) ok = false;
  }
  if (ok) return true;
  return ui::AfxMessageBox(
             "One or More Layer Types are not defined!\nFor best results, All Layer Types should be defined "
             "First.\n\n(Note: You can assign layer Types in the layer Table.\nUse 'Temporary' for non-essential "
             "layers.)\n\nDo you wish to Proceed?",
             ui::MB_YESNO | ui::MB_ICONINFORMATION) == ui::IDYES;
}

// Lists the named layers by their place in m_anLayerOrder. When the preference is not 0 the
// current layer is held back for the extra last round: the order 2, 3, 1 with layer 3 current
// gives 2, 1, 3.
void COrvaneDoc::FillLayerNameList(std::vector<std::string>* pOut) const {
  if (!pOut) return;
  pOut->clear();
  const int current = GetProfileInt("PrefGeneral", "Current", 1);
  auto add = [&](int j) {
    const std::string& name = m_astrLayerName[static_cast<size_t>(j)];
    if (!name.empty()) pOut->push_back(StrFormat("L%d: %s", j, SplitFileName(name, 1).c_str()));
  };
  for (int i = 1; i <= kMaxLayer + 1; ++i) {
    if (i == kMaxLayer + 1) {
      if (current != 0 && m_nCurrentLayer >= 1 && m_nCurrentLayer <= kMaxLayer) add(m_nCurrentLayer);
      break;
    }
    // Finds the layer whose order value is i. The search stops at kMaxLayer without testing it, so
    // m_anLayerOrder must hold each of 1 to kMaxLayer once; otherwise layer kMaxLayer stands in
    // for a missing position.
    int j = 1;
    while (j < kMaxLayer && m_anLayerOrder[static_cast<size_t>(j)] != i) ++j;
    if (current != 0 && j == m_nCurrentLayer) continue;
    add(j);
  }
}

}  // namespace vorplex
