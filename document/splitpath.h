// The name parts of a layer's or a start file's path.
#pragma once

#include <string>

namespace vorplex {

// Mode 0: the file name without folder and extension; 1: the file name
// with extension; 2: the folder.  A name whose only separator leads keeps
// it; a dot that starts the name is no extension.
std::string SplitPathName(const std::string& strPath, int nMode);

}  // namespace vorplex
