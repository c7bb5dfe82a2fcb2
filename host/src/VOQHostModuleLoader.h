#pragma once
// Loads the module library into the host process, as the host loads its modules: dlopen
// with every symbol resolved now and made global, so that the module's static registrations
// extend the host's dictionary. The library stays loaded for the life of the process (the
// features made from it must never outlive their code).
//
// Before dlopen, which runs a library's initialisers, the file itself is read: it must be an
// ELF shared object whose dynamic symbols define the module's exported marker
// (kMarker, a function answering 1); any other library (the C maths library, the platform
// library) is refused without being loaded. The marker is called once loaded.
// A path without '/' names a file in the current folder, not a library to search for.
//
// Errors (VOQHostError): no path; a file that cannot be read; "not a VOQLandShaper module:
// LIBRARY" (not ELF, no marker, or a marker that does not answer 1); a library that dlopen
// refuses (its reason).
#include <string>

class VOQHostModuleLoader {
 public:
  static constexpr const char* kMarker = "VOQIsPlatformInternalModule";

  // The library to load: `option` when not empty (--module), else the environment variable
  // VOQ_MODULE when set and not empty, else `builtIn` (the path known when the host was built).
  static std::string ChoosePath(const std::string& option, const std::string& builtIn);
  static void Load(const std::string& path);
  // The address of the exported symbol `name` (a mangled name, for the module's service
  // classes, which the host calls as a plug-in's host would have linked them) of the module
  // loaded last; null when none is loaded or it does not export the symbol.
  static void* Symbol(const char* name);
  // Whether the ELF file at `path` defines `symbol` among its dynamic symbols; false for a
  // file that is not a 64-bit ELF object. Throws VOQHostError when the file cannot be read.
  static bool DefinesSymbol(const std::string& path, const std::string& symbol);
};
