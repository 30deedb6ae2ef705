// Showing a text file (a report or an import log) to the user without
// waiting for the viewer to close.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

// The command that shows text files: the profile's PrefGeneral/TextViewer
// when set (a program and its fixed arguments, split at blanks), else
// xdg-open.  The file's path is appended as one more argument.
std::vector<std::string> TextViewerCommand(const std::string& path);

// Starts the viewer on `path` and returns at once.  The path is passed as
// one argument of an exec, never through a shell.  False when the viewer
// cannot be started.
bool ShowTextFile(const std::string& path);

// Starts `argv` detached (no shell, not waited for).  False when the
// program cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace vorplex
