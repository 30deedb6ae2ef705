/*
 * Classifies paths with stat, which follows links, so a link to a regular file passes; the second
 * check settles missing paths silently and leaves other entries to the first.
 */
#include "platform/regularfile.h"

#include <sys/stat.h>

#include <cstdio>

namespace vorplex {

bool IsNonRegularEntry(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
  std::fprintf(stderr, "vorplex: not a regular file, skipped: %s\n", path.c_str());
  return true;
}

bool IsRegularInput(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  return !IsNonRegularEntry(path);
}

}  // namespace vorplex
