#pragma once
// Loads and unloads a module library as the host does (dlopen / dlclose).
#include <string>

class VOQModuleLoader {
 public:
  explicit VOQModuleLoader(std::string path) : path_(std::move(path)) {}
  ~VOQModuleLoader() { Unload(); }
  VOQModuleLoader(const VOQModuleLoader&) = delete;
  VOQModuleLoader& operator=(const VOQModuleLoader&) = delete;

  // True when loaded; the error text of dlopen otherwise (Error()).
  bool Load();
  // True when the library is really gone from the process afterwards.
  bool Unload();
  bool IsLoaded() const { return handle_ != nullptr; }
  void* Symbol(const char* name) const;
  const std::string& Error() const { return error_; }
  // True when a library of this path is mapped in the process (checked without loading it).
  bool IsMapped() const;

 private:
  std::string path_;
  void* handle_ = nullptr;
  std::string error_;
};
