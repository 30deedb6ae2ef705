// What the fabrication tools' workers ask of their runner beyond the
// common tool contract (document/toolhost.h).  The view implements it
// (view/toolhost.h); a headless session answers it without a window
// (camdrive/toolrun.h).  A fab worker is
//   RunX(ToolRecord&, FabHost&, const XSettings&, ...).
#pragma once

#include "document/toolhost.h"

namespace vorplex {

class FabHost : public virtual ToolHost {
 public:
  // The step-and-repeat copies of the edited definitions drawn again.
  virtual void RefreshStepRepeatPreviews() = 0;
  // What the PCB report asks the user to pick next: 0 the border, 1..50 an
  // object of that layer, -1 objects for the trace and space figures, -2
  // the minimum trace, -4 the gold fingers.
  virtual int PcbReportPickState() const = 0;
};

}  // namespace vorplex
