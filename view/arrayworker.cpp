// Edit > Array: the selection replaced by the first image and joined by
// the others, or one image under a new step-and-repeat definition.
#include <string>

#include "dialogs/arraysteps.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {
// Turns a selection into an array, either as rows times columns of real copies or as a single copy
// that carries a new step-and-repeat definition. ArrayObjects measures the selection, lets the
// registered dialog fill the settings and passes them to ArrayObjectsWith, which can also be
// called without a dialog. The dialog is held here as a plain pointer that is not deleted, so
// whoever registers it must keep it alive or set null, which counts as a cancel.
EditArrayDialog* g_pEditArray = nullptr;
}

EditArrayDialog* GetEditArrayDialog() { return g_pEditArray; }
void SetEditArrayDialog(EditArrayDialog* pDialog) { g_pEditArray = pDialog; }

void COrvaneView::ArrayObjects(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  CRect rc = doc.BeamListExtents(list);
  rc.NormalizeRect();
  ArraySettings s;
  s.m_bMetric = doc.m_nUnits == 1 ? 1 : 0;
  // Extents are in mils, so a width of 2000 becomes 50.8 mm or 2 inches.
  const double unit = s.m_bMetric ? 0.0254 : 0.001;
  s.m_dImageX = rc.Width() * unit;
  s.m_dImageY = rc.Height() * unit;
  s.m_strColImage = StrFormat("%.3lf", s.m_dImageX);
  s.m_strRowImage = StrFormat("%.3lf", s.m_dImageY);
  s.m_bModifyStepRepeat = 0;
  EditArrayDialog* dlg = GetEditArrayDialog();
  if (!dlg || !dlg->Run(s)) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  ArrayObjectsWith(list, s);
}

bool COrvaneView::ArrayObjectsWith(BeamList& list, const ArraySettings& s) {
  if (!m_pDocument) return false;
  COrvaneDoc& doc = *m_pDocument;
  const bool useStepRepeat = s.m_bUseStepRepeat == 1;
  // Widened before the multiplication, because columns times rows can exceed an int. With 100
  // columns, 50 rows and 3 objects the count is 15000; a count equal to the limit still passes.
  const long long images = useStepRepeat ? 1 : static_cast<long long>(s.m_nColumns) * s.m_nRows;
  const long long count = images * list.GetCount();
  if (count > kMaxArrayObjects) {
    // Refused before anything changes: the last step stays undoable.
    ui::AfxMessageBox(StrFormat("Array: %lld new Objects would be made, more than %lld.\n\nNothing has been done.",
                                count, kMaxArrayObjects),
                      ui::MB_ICONINFORMATION);
    RedrawObjectList(list, kRedrawNormal);
    return false;
  }
  doc.m_listAdded.RemoveAll();
  m_CreatedList.RemoveAll();
  int n = 0;
  if (useStepRepeat) {
    if (doc.m_astrStepRepeat.empty()) doc.m_astrStepRepeat.emplace_back();  // definition 0 is "none"
    // The index is the size before the push and is also written at the head of the record. In a
    // document without definitions the first one therefore gets 1, and 0 keeps meaning none.
    n = static_cast<int>(doc.m_astrStepRepeat.size());
    doc.m_astrStepRepeat.push_back(StrFormat("%d,%s", n, s.m_strStepRepeat.c_str()));
  }
  const int rows = useStepRepeat ? 1 : s.m_nRows, columns = useStepRepeat ? 1 : s.m_nColumns;
  BeginEdit(list, false);
  BeamList made;
  {
    ui::WaitCursor wait;
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j)
        for (COrvaneBeam* src : list) {
          // The image at row 0, column 0 has no offset and is flagged, as it takes the place of
          // the selection; the other images are additions.
          COrvaneBeam* p = AddCopy(src, static_cast<double>(j) * s.m_nColStep, static_cast<double>(i) * s.m_nRowStep,
                                   &made, i == 0 && j == 0);
          // Stays 0 for a plain array, so its copies do not inherit a definition from their
          // source.
          p->m_nStepRepeat = n;
        }
  }
  if (useStepRepeat) {
    doc.UpdateStepRepeatRecord(n);
    // The list made holds just one image here, so redrawing it would not cover the repeats; the
    // whole view is repainted.
    Invalidate();
  } else {
    RedrawObjectList(made, kRedrawNormal);
  }
  return true;
}

}  // namespace vorplex
