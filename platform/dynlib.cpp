// Resolving a library name beside the program, loading and freeing it and
// looking up its symbols.
#include "platform/dynlib.h"

#include <dlfcn.h>

#include "platform/paths.h"
#include "platform/strings.h"

namespace vorplex {

// Maps ".dll" names to shared objects in the program's folder and wraps dlopen, dlsym and dlclose
// in an owning, movable handle. Load must succeed before Symbol can find anything, and both leave
// the reason for a failure in error_.
std::string ResolveLibraryPath(const std::string& name) {
  if (!EndsWithNoCase(name, ".dll")) return name;
  std::string title = PathTitle(name);
  return PathJoin(ProgramFolder(), title + ".so");
}

DynamicLibrary::~DynamicLibrary() { Free(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)), error_(std::move(other.error_)) {
  // Otherwise both objects would close the same handle.
  other.handle_ = nullptr;
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
    other.handle_ = nullptr;
  }
  return *this;
}

bool DynamicLibrary::Load(const std::string& name) {
  // An earlier library is released first, so pointers obtained from Symbol may go stale even if
  // this load fails.
  Free();
  path_ = ResolveLibraryPath(name);
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : ("cannot load " + path_);
    return false;
  }
  error_.clear();
  return true;
}

void DynamicLibrary::Free() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!handle_) {
    error_ = "library not loaded";
    return nullptr;
  }
  // Clears an older message, so that the one read below belongs to this lookup.
  dlerror();
  void* sym = dlsym(handle_, name);
  if (!sym) {
    const char* why = dlerror();
    error_ = why ? why : (std::string("no entry point ") + name);
  }
  return sym;
}

}  // namespace vorplex
