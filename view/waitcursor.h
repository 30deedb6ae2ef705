// The wait cursor for the length of a scope.
#pragma once

#include "platform/ui/uihost.h"

namespace vorplex {

struct WaitCursor {
  WaitCursor() { ui::Host().BeginWaitCursor(); }
  ~WaitCursor() { ui::Host().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vorplex
