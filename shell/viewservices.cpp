/*
 * Keeps one unowned pointer to the active view, null until one is set.
 */
#include "shell/viewservices.h"

namespace vorplex {

namespace {
OrvaneViewServices* g_pActiveView = nullptr;
}

OrvaneViewServices* GetActiveOrvaneView() { return g_pActiveView; }

void SetActiveOrvaneView(OrvaneViewServices* pView) { g_pActiveView = pView; }

}  // namespace vorplex
