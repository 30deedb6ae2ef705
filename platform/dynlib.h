// Loading a library by name for one operation.
//
// The program asks for its outside libraries by their Windows-style names
// ("Lunsfont.dll"); such a name resolves to "<Name>.so" beside the program.
// Any other name is handed to the dynamic loader as it is.
#pragma once

#include <string>

namespace vorplex {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

  // False (with the reason in Error()) when the library cannot be loaded.
  bool Load(const std::string& name);
  void Free();
  bool IsLoaded() const { return handle_ != nullptr; }

  // The entry point, or null (with the reason in Error()).
  void* Symbol(const char* name);
  template <typename Fn>
  Fn Function(const char* name) {
    return reinterpret_cast<Fn>(Symbol(name));
  }

  const std::string& Error() const { return error_; }
  const std::string& ResolvedPath() const { return path_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
};

// Where a library name leads: "X.dll" -> "<program folder>/X.so".
std::string ResolveLibraryPath(const std::string& name);

}  // namespace vorplex
