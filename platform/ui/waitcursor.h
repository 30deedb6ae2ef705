// The wait cursor for the length of a scope.
#pragma once

#include "platform/ui/uihost.h"

namespace vorplex::ui {

struct WaitCursor {
  WaitCursor() { Host().BeginWaitCursor(); }
  ~WaitCursor() { Host().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vorplex::ui
