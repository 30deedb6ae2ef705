/*
 * Holds one frame pointer, null until set; the setter replaces it without taking ownership.
 */
#include "shell/frameservices.h"

namespace vorplex {

namespace {
MainFrameServices* g_pMainFrameServices = nullptr;
}

MainFrameServices* GetMainFrameServices() { return g_pMainFrameServices; }
void SetMainFrameServices(MainFrameServices* pFrame) { g_pMainFrameServices = pFrame; }

}  // namespace vorplex
