// The one contract between a tool's worker and whoever runs it: the view
// (view/toolhost.h) or a headless session (camdrive/toolrun.h).
//
// A worker reads and changes a ToolRecord (the document, the view's
// created and selection lists, the cursor and the last pick) and asks its
// ToolHost for what only the runner does: drawing, cancelling the
// function, undo, retiring objects into the undo step.  It opens its undo
// step through an UndoStep, which can also be cancelled: the document is
// then as it was before the step, and the step before it still undoes.
//
// Toolkit-free; the view implements ToolHost once (ViewToolHost), tests
// record the calls (tests/support).
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/beam.h"
#include "document/beamlist.h"
#include "document/orvanedoc.h"
#include "platform/draw/region.h"

namespace vorplex {

// The modes of ToolHost::RedrawObjectList and of the view's own redraws.
enum RedrawMode : int {
  kRedrawNormal = 0,     // layer colours, then the overlays
  kRedrawHighlight = 1,  // every colour that is not black drawn white
  kRedrawErase = 2,      // everything black
  kRedrawRepaint = 3,    // clip box filled first; a waiting mouse move stops it (the view's own)
};

// What a worker reads and changes.  The lists are the runner's own, by
// reference; the pick and cursor values are copies: no worker changes them.
struct ToolRecord {
  ToolRecord(COrvaneDoc& doc, BeamList& createdList, BeamList& selectList)
      : m_doc(doc), m_CreatedList(createdList), m_SelectList(selectList) {}
  ToolRecord(const ToolRecord&) = delete;
  ToolRecord& operator=(const ToolRecord&) = delete;

  COrvaneDoc& m_doc;
  BeamList& m_CreatedList;  // objects made by the last worker
  BeamList& m_SelectList;   // the selection
  // The last object pick: the two vertices of the picked segment, the one
  // nearer to the click first, and 1 when the pick hit an object.
  int m_nPickVertex[2] = {0, 0};
  int m_bPickFound = 0;
  double m_dCursorX = 0.0, m_dCursorY = 0.0;  // mils; at a click, the clicked point
  // The object an earlier click step picked (null: none).
  COrvaneBeam* m_pPickObject = nullptr;
};

class ToolHost {
 public:
  virtual ~ToolHost() = default;

  // The objects drawn again in a RedrawMode.
  virtual void RedrawObjectList(const BeamList& list, int nMode) = 0;
  // The whole view repainted later.
  virtual void InvalidateView() = 0;
  // The current function cancelled.
  virtual void CancelFunction() = 0;
  // Edit > Undo.
  virtual void EditUndo() = 0;
  // Objects into the document's undo step: they leave the object list for
  // the deleted list.
  virtual void RetireObject(COrvaneBeam* pBeam) = 0;
  virtual void RetireObjectList(const BeamList& list) = 0;
  // A new undo step: the added and created lists emptied, what the last
  // step removed freed (after the runner's own lists dropped it), then the
  // objects of retire retired.
  virtual void OpenUndoStep(const BeamList& retire) = 0;
  // Objects leaving the document for good: the runner's own lists drop
  // them (they are freed later).
  virtual void ForgetObjects(const BeamList& list) = 0;
  // Objects out of the document for good: the runner's own lists drop
  // them, then they are freed.
  virtual void DiscardObjects(BeamList& list) = 0;
};

// One undo step of a worker.  The constructor opens it (once); Copy and
// Retire fill it; the destructor commits it, which frees what the step
// before it had removed (the worker draws what it made itself, in the
// mode and at the moment it chooses).  Cancel()
// instead leaves the document as it was when the step opened: what the
// step made is freed, what it retired goes back to its former place in the
// object list, the layer table, the current layer and aperture, the
// aperture table with the custom library and the macro texts are as they
// were, and the step before it still undoes.
class UndoStep {
 public:
  UndoStep(ToolRecord& record, ToolHost& host) : UndoStep(record, host, BeamList()) {}
  UndoStep(ToolRecord& record, ToolHost& host, const BeamList& retire)
      : m_record(record), m_host(host), m_doc(record.m_doc), m_before(std::make_unique<Snapshot>(m_doc)) {
    // The previous step's removed objects leave the runner's lists now and
    // stay aside until this step commits.
    m_host.ForgetObjects(m_doc.m_listDeleted);
    m_held.AddTail(m_doc.m_listDeleted);
    for (COrvaneBeam* p : m_doc.m_listAdded) m_previousAdded.AddTail(p);
    m_previousState = m_doc.m_nUndoState;
    m_host.OpenUndoStep(retire);
    m_doc.m_nUndoState = 1;
  }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

  ~UndoStep() {
    if (!m_open) return;
    m_open = false;
    m_host.DiscardObjects(m_held);
  }

  // A copy of pSrc moved by (dx, dy), as COrvaneDoc::CopyBeamWithOffset
  // takes them; it joins the added list and, unless bCreated is false,
  // the created list.
  COrvaneBeam* Copy(const COrvaneBeam* pSrc, double dx = 0.0, double dy = 0.0, bool bCreated = true) {
    COrvaneBeam* p = m_doc.NewBeam();
    m_doc.CopyBeamWithOffset(pSrc, p, dx, dy);
    m_doc.m_listAdded.AddTail(p);
    if (bCreated) m_record.m_CreatedList.AddTail(p);
    return p;
  }
  // An object the worker made itself (NewBeam and so on) joins the step.
  void Added(COrvaneBeam* p) {
    m_doc.m_listAdded.AddTail(p);
    m_record.m_CreatedList.AddTail(p);
  }
  void Retire(const BeamList& list) { m_host.RetireObjectList(list); }
  void Retire(COrvaneBeam* p) { m_host.RetireObject(p); }

  bool IsOpen() const { return m_open; }

  void Cancel() {
    if (!m_open) return;
    m_open = false;
    Snapshot& before = *m_before;
    // What the step made: every live object that was not there before.
    std::vector<const COrvaneBeam*> known(before.order.begin(), before.order.end());
    std::sort(known.begin(), known.end());
    BeamList made(BeamList::kOwning);
    for (POSITION pos = m_doc.m_listBeams.GetHeadPosition(); pos;) {
      COrvaneBeam* p = m_doc.m_listBeams.GetNext(pos);
      if (!std::binary_search(known.begin(), known.end(), p)) made.AddTail(p);
    }
    m_doc.m_listAdded.RemoveAll();
    m_record.m_CreatedList.RemoveAll();
    m_host.RedrawObjectList(made, kRedrawErase);
    m_host.DiscardObjects(made);
    // What it retired goes back and the object list stands in its old
    // order; only the part after the first difference is linked anew.
    BeamList& live = m_doc.m_listBeams;
    POSITION at = live.GetHeadPosition();
    size_t k = 0;
    while (k < before.order.size() && at && live.GetAt(at) == before.order[k]) {
      live.GetNext(at);
      ++k;
    }
    for (size_t i = k; i < before.order.size(); ++i) live.AddTail(before.order[i]);
    // Anything else that reached the deleted list during the step was made
    // by it (made, then retired).
    m_host.DiscardObjects(m_doc.m_listDeleted);
    m_doc.m_listDeleted.AddTail(m_held);
    for (COrvaneBeam* p : m_previousAdded)
      if (m_doc.m_listBeams.Contains(p)) m_doc.m_listAdded.AddTail(p);
    m_doc.m_nUndoState = m_previousState;
    before.Restore(m_doc);
    m_doc.RecalcExtents();
    m_host.InvalidateView();
  }

 private:
  // What Cancel puts back besides the objects.
  struct Snapshot {
    explicit Snapshot(COrvaneDoc& doc)
        : layerName(doc.m_astrLayerName),
          layerFile(doc.m_astrLayerFile),
          layerType(doc.m_astrLayerType),
          layerSource(doc.m_astrLayerSource),
          layerClear(doc.m_anLayerClear),
          layerHidden(doc.m_anLayerHidden),
          layerLocked(doc.m_anLayerLocked),
          layerLastPass(doc.m_anLayerLastPass),
          layerNegative(doc.m_anLayerNegative),
          layerOrder(doc.m_anLayerOrder),
          layerSpare(doc.m_anLayerSpare),
          layerDraw(doc.m_aclrLayerDraw),
          layerFlash(doc.m_aclrLayerFlash),
          apertureShape(doc.m_astrApertureShape),
          apertureDefinition(doc.m_astrApertureDefinition),
          customLibrary(doc.m_astrCustomLibrary),
          apertureRemap(doc.m_anApertureRemap),
          macroText(doc.m_strMacroText),
          readMacros(doc.m_astrReadMacros),
          currentLayer(doc.m_nCurrentLayer),
          currentAperture(doc.m_nCurrentAperture),
          modified(doc.IsModified()) {
      order.reserve(static_cast<size_t>(doc.m_listBeams.GetCount()));
      for (COrvaneBeam* p : doc.m_listBeams) order.push_back(p);
      const size_t n = doc.m_astrApertureShape.size();
      if (doc.m_pApertureSize) apertureSize.assign(doc.m_pApertureSize.get(), doc.m_pApertureSize.get() + n);
      CopyRegions(doc.m_argnAperture1, image1);
      CopyRegions(doc.m_argnAperture2, image2);
    }

    void Restore(COrvaneDoc& doc) {
      doc.m_astrLayerName = std::move(layerName);
      doc.m_astrLayerFile = std::move(layerFile);
      doc.m_astrLayerType = std::move(layerType);
      doc.m_astrLayerSource = std::move(layerSource);
      doc.m_anLayerClear = layerClear;
      doc.m_anLayerHidden = layerHidden;
      doc.m_anLayerLocked = layerLocked;
      doc.m_anLayerLastPass = layerLastPass;
      doc.m_anLayerNegative = layerNegative;
      doc.m_anLayerOrder = layerOrder;
      doc.m_anLayerSpare = layerSpare;
      doc.m_aclrLayerDraw = layerDraw;
      doc.m_aclrLayerFlash = layerFlash;
      doc.m_astrApertureShape = std::move(apertureShape);
      doc.m_astrApertureDefinition = std::move(apertureDefinition);
      doc.m_astrCustomLibrary = std::move(customLibrary);
      doc.m_anApertureRemap = apertureRemap;
      doc.m_strMacroText = std::move(macroText);
      doc.m_astrReadMacros = std::move(readMacros);
      if (doc.m_pApertureSize)
        for (size_t i = 0; i < apertureSize.size(); ++i) doc.m_pApertureSize[i] = apertureSize[i];
      doc.m_argnAperture1 = std::move(image1);
      doc.m_argnAperture2 = std::move(image2);
      doc.m_nCurrentLayer = currentLayer;
      doc.m_nCurrentAperture = currentAperture;
      doc.SetModifiedFlag(modified);
    }

    static void CopyRegions(const std::vector<CRgn>& from, std::vector<CRgn>& to) {
      to.resize(from.size());
      for (size_t i = 0; i < from.size(); ++i)
        if (from[i].IsCreated()) to[i].CopyRgn(&from[i]);
    }

    std::vector<COrvaneBeam*> order;  // the object list as it stood
    std::vector<std::string> layerName, layerFile, layerType, layerSource;
    decltype(COrvaneDoc::m_anLayerClear) layerClear;
    decltype(COrvaneDoc::m_anLayerHidden) layerHidden;
    decltype(COrvaneDoc::m_anLayerLocked) layerLocked;
    decltype(COrvaneDoc::m_anLayerLastPass) layerLastPass;
    decltype(COrvaneDoc::m_anLayerNegative) layerNegative;
    decltype(COrvaneDoc::m_anLayerOrder) layerOrder;
    decltype(COrvaneDoc::m_anLayerSpare) layerSpare;
    decltype(COrvaneDoc::m_aclrLayerDraw) layerDraw;
    decltype(COrvaneDoc::m_aclrLayerFlash) layerFlash;
    std::vector<std::string> apertureShape, apertureDefinition, customLibrary;
    decltype(COrvaneDoc::m_anApertureRemap) apertureRemap;
    std::string macroText;
    std::vector<std::string> readMacros;
    std::vector<ApertureSize> apertureSize;
    std::vector<CRgn> image1, image2;
    int currentLayer;
    int currentAperture;
    bool modified;
  };

  ToolRecord& m_record;
  ToolHost& m_host;
  COrvaneDoc& m_doc;
  std::unique_ptr<Snapshot> m_before;
  BeamList m_held{BeamList::kOwning};  // the previous step's removed objects
  BeamList m_previousAdded;
  int m_previousState = 0;
  bool m_open = true;
};

}  // namespace vorplex
