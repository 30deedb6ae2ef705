// A recording stand-in of a worker's runner: it owns the runner's created
// and selection lists and a ToolRecord over them, writes down every call
// of the ToolHost interface, and does the undo step, the retiring and Edit
// > Undo the way the view does them on the document (without the view's
// selection order).
#pragma once

#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "document/toolhost.h"

namespace testsupport {

class RecordingToolHost : public virtual vorplex::ToolHost {
 public:
  explicit RecordingToolHost(vorplex::COrvaneDoc& doc);

  struct Redraw {
    std::vector<vorplex::COrvaneBeam*> objects;
    int mode = 0;
  };

  void RedrawObjectList(const vorplex::BeamList& list, int nMode) override;
  void InvalidateView() override;
  void CancelFunction() override;
  void EditUndo() override;
  void RetireObject(vorplex::COrvaneBeam* pBeam) override;
  void RetireObjectList(const vorplex::BeamList& list) override;
  void OpenUndoStep(const vorplex::BeamList& retire) override;
  void ForgetObjects(const vorplex::BeamList& list) override;
  void DiscardObjects(vorplex::BeamList& list) override;

  // How often a call stands in the record.
  int Count(const std::string& call) const;

  vorplex::BeamList createdList, selectList;
  vorplex::ToolRecord record;
  std::vector<std::string> calls;
  std::vector<Redraw> redraws;

 protected:
  // The runner's own lists that DiscardObjects clears of what it frees
  // (a stand-in of a view adds its path list and the like).
  std::vector<vorplex::BeamList*> m_ownLists;
  vorplex::COrvaneDoc& m_doc;
};

}  // namespace testsupport
