// The View Layer Order dialog: the layer list in drawing order, moving a
// dragged row, storing the order on OK and the command that opens it.
#include "tabledialogs/layersort.h"

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {
// Shows the document's layer positions as a list of rows, lets the user rearrange them by
// dragging, and turns the rows back into positions. The constructor ties the controls to handlers.
// OnInitDialog reads the two preferences, and BuildOrderList then turns the document's positions
// into parallel label and type vectors, which FillOrderList copies to the grid. Dragging changes
// only these vectors, so Cancel leaves the document as it was. OnOK reads the layer number back
// out of each label, so the label format ties BuildOrderList and OnOK together.
constexpr const char* kRefuseMessage =
    "You cannot move the current layer from the top position,\nunless the option 'Draw Current Layer Last' is "
    "checked (OFF).";
}  // namespace

CLayerSort::CLayerSort(ui::CWnd* pParent) : CDialog(res::IDD_LAYERSORT, pParent), m_pDoc(GetActiveOrvaneDoc()) {
  // The controls are read first because BuildOrderList decides by m_nDrawFrom and m_bCurrentLast.
  // It starts again from the order in the document, so the rows do not keep earlier drags.
  auto rebuild = [this] {
    UpdateData(true);
    BuildOrderList();
    FillOrderList();
  };
  OnClicked(res::IDC_LAYERSORT_TOPDOWN, rebuild);
  OnClicked(res::IDC_LAYERSORT_BOTTOMUP, rebuild);
  // The check box alone moves no row: the list is rebuilt at the next
  // radio click.
  OnClicked(res::IDC_LAYERSORT_CURRENTLAST, [this] { UpdateData(true); });
  OnControl(res::IDC_LAYERSORT_LIST, ui::ControlEvent::kRowDropped,
            [this] { DropOrderRow(GridEvent().row, GridEvent().dropRow); });
}

void CLayerSort::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_LAYERSORT_TOPDOWN, m_nDrawFrom);
  ui::DDX_Check(pDX, res::IDC_LAYERSORT_CURRENTLAST, m_bCurrentLast);
}

// The preferences must be read before BuildOrderList, which uses them. FillOrderList ends with
// UpdateData(false), and that also shows the radio and check box values.
bool CLayerSort::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    w->SetGridColumns(res::IDC_LAYERSORT_LIST,
                      {ui::GridColumn{"Layer", 150, ui::GridCellKind::kReadOnly, {}, "", false},
                       ui::GridColumn{"Type", 120, ui::GridCellKind::kReadOnly, {}, "", false}},
                      0);
  }
  // Reduced to 0 or 1 because DropOrderRow compares the value with 1.
  m_bCurrentLast = GetProfileInt("PrefGeneral", "Current", 1) != 0 ? 1 : 0;
  m_nDrawFrom = GetProfileInt("PrefGeneral", "Draw", 0) == 1 ? 1 : 0;
  BuildOrderList();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  FillOrderList();
  return true;
}

void CLayerSort::BuildOrderList() {
  m_aOrderLabel.clear();
  m_aOrderType.clear();
  if (!m_pDoc) return;
  const COrvaneDoc& d = *m_pDoc;
  const int current = d.m_nCurrentLayer;
  // True when the current layer has a valid number and a name and is to be painted last. It then
  // gets a fixed row at the end painted last, whatever its stored position.
  const bool apart = m_bCurrentLast && current >= 1 && current <= kMaxLayer &&
                     !d.m_astrLayerName[static_cast<size_t>(current)].empty();
  // Finds the layer that holds position v. The loop stops before kMaxLayer, so that layer is also
  // the answer when no layer holds v; the listed flags keep it from appearing more than once.
  auto layerAt = [&d](int v) {
    for (int k = 1; k < kMaxLayer; ++k)
      if (d.m_anLayerOrder[static_cast<size_t>(k)] == v) return k;
    return kMaxLayer;
  };
  auto add = [&](int layer) {
    m_aOrderLabel.push_back(StrFormat("L%d: %s", layer, d.m_astrLayerName[static_cast<size_t>(layer)].c_str()));
    m_aOrderType.push_back(d.m_astrLayerType[static_cast<size_t>(layer)]);
  };
  auto wanted = [&](int layer) {
    return !(apart && layer == current) && !d.m_astrLayerName[static_cast<size_t>(layer)].empty();
  };
  // A layer found for two positions is listed once.
  std::vector<bool> listed(kMaxLayer + 1, false);
  auto visit = [&](int v) {
    int layer = layerAt(v);
    if (!wanted(layer) || listed[static_cast<size_t>(layer)]) return;
    listed[static_cast<size_t>(layer)] = true;
    add(layer);
  };
  // With 1 the bottom row is painted first, so positions run downwards and a current layer kept
  // apart comes on top. With 0 they run upwards and it comes at the bottom.
  if (m_nDrawFrom == 1) {
    if (apart) add(current);
    for (int v = kMaxLayer; v >= 1; --v) visit(v);
  } else {
    for (int v = 1; v <= kMaxLayer; ++v) visit(v);
    if (apart) add(current);
  }
}

void CLayerSort::FillOrderList() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  const int id = res::IDC_LAYERSORT_LIST;
  w->SetGridRowCount(id, 0);
  w->SetGridRowCount(id, static_cast<int>(m_aOrderLabel.size()));
  for (size_t i = 0; i < m_aOrderLabel.size(); ++i) {
    w->SetCellText(id, static_cast<int>(i), 0, m_aOrderLabel[i]);
    w->SetCellText(id, static_cast<int>(i), 1, m_aOrderType[i]);
  }
  UpdateData(false);
}

void CLayerSort::DropOrderRow(int dragged, int dropRow) {
  const int n = static_cast<int>(m_aOrderLabel.size());
  if (dragged < 0 || dragged >= n || dropRow < -1 || dropRow >= n) return;
  bool refuse = false;
  // The row painted last is fixed: the bottom row for draw mode 0, where a drop below the list
  // (-1) would also displace it, and row 0 for mode 1.
  if (m_bCurrentLast == 1) {
    if (m_nDrawFrom == 0) refuse = dragged == n - 1 || dropRow == n - 1 || dropRow == -1;
    else refuse = dragged == 0 || dropRow == 0;
  }
  if (refuse) {
    ui::AfxMessageBox(kRefuseMessage, ui::MB_ICONINFORMATION);
    return;
  }
  // The target is the row's index in the finished list, so it needs no correction after the erase.
  // With rows A B C D, dragging row 0 to row 2 leaves B C D and then gives B C A D. A drop at -1
  // uses n - 1, which is the end once one row is gone.
  const int target = dropRow == -1 ? n - 1 : dropRow;
  std::string label = m_aOrderLabel[static_cast<size_t>(dragged)];
  std::string type = m_aOrderType[static_cast<size_t>(dragged)];
  m_aOrderLabel.erase(m_aOrderLabel.begin() + dragged);
  m_aOrderType.erase(m_aOrderType.begin() + dragged);
  m_aOrderLabel.insert(m_aOrderLabel.begin() + target, label);
  m_aOrderType.insert(m_aOrderType.begin() + target, type);
  FillOrderList();
  if (ui::DialogWindow* w = Window()) w->SetGridSelection(res::IDC_LAYERSORT_LIST, target);
}

void CLayerSort::OnOK() {
  if (!UpdateData(true)) return;
  if (m_pDoc) {
    COrvaneDoc& d = *m_pDoc;
    // Zero marks a layer without a position, which the last loop relies on to find the layers that
    // had no row.
    d.m_anLayerOrder.fill(0);
    const int n = static_cast<int>(m_aOrderLabel.size());
    for (int i = 0; i < n; ++i) {
      int layer = 0;
      if (StrScan(m_aOrderLabel[static_cast<size_t>(i)].c_str(), "L%d", &layer) != 1) continue;
      if (layer < 1 || layer > kMaxLayer) continue;
      // Positions count from 1 in painting order. With four rows, row 0 gets 1 in mode 0 and 4 in
      // mode 1.
      d.m_anLayerOrder[static_cast<size_t>(layer)] = m_nDrawFrom == 1 ? n - i : i + 1;
    }
    // Layers without a row follow in number order after the listed ones, so no two layers share a
    // position. With four rows they start at 5.
    int next = n + 1;
    for (int layer = 1; layer <= kMaxLayer; ++layer)
      if (d.m_anLayerOrder[static_cast<size_t>(layer)] == 0) d.m_anLayerOrder[static_cast<size_t>(layer)] = next++;
  }
  WriteProfileInt("PrefGeneral", "Current", m_bCurrentLast);
  WriteProfileInt("PrefGeneral", "Draw", m_nDrawFrom);
  if (m_pDoc) {
    m_pDoc->RecalcExtents();
    if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(m_pDoc);
  }
  EndDialog(ui::IDOK);
}

// View > Layers > View Layer Order.
void ViewLayerOrderCommand() {
  CLayerSort dlg(nullptr);
  dlg.DoModal();
}

}  // namespace vorplex
