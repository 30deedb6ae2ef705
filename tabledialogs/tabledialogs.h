// The table dialogs as the document's TableCommandDialogs
// (document/tablecommands.h).  Every program that offers the table
// commands installs them once at start.
#pragma once

namespace vorplex {

void InstallTableDialogs();

}  // namespace vorplex
