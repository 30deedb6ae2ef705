// Compiled into every program that links the resources (an interface
// source of the library), so the dialog layer finds the descriptions
// without any start-up call.
#include "resources/resource.h"

namespace {
const bool kInstalled = vorplex::res::InstallResources();
}  // namespace
