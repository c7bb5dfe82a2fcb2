/*
 * Switches the locale of the whole process and undoes it through saved copies of the old locale
 * and LOCPATH. The constructor tries installed locales first and turns to the compiled one only
 * when none of them gives a comma.
 */
#include "VOQCommaLocale.h"

#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace {
// Reads the locale that is current, so it has a meaning only after setlocale has succeeded.
bool CommaIsCurrent() { return std::localeconv()->decimal_point[0] == ','; }

// The private folder of the compiled locale: made on first use, removed at exit; empty when
// localedef cannot make it.
const std::string& CompiledLocaleFolder() {
  // The initialiser runs once per process and a failure is kept as well: after an empty result
  // localedef is not tried again.
  static const std::string folder = [] {
    char path[] = "/tmp/voqlocaleXXXXXX";
    if (!mkdtemp(path)) return std::string();
    std::string dir = path;
    // glibc looks the locale up under its normalised codeset name, "utf8".
    const std::string build = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.utf8' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
      std::filesystem::remove_all(dir);
      return std::string();
    }
    // atexit takes a function without captures, so the path goes through a static. As it is
    // constructed before the handler is registered, it is destroyed only after the handler has
    // run.
    static std::string removed;
    removed = dir;
    std::atexit([] { std::filesystem::remove_all(removed); });
    return dir;
  }();
  return folder;
}
}  // namespace

VOQCommaLocale::VOQCommaLocale() {
  // A null name only asks for the current locale. The text is copied at once because a later
  // setlocale may overwrite it.
  if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
  if (const char* path = std::getenv("LOCPATH")) previousLocPath_ = path;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) && CommaIsCurrent()) {
      active_ = true;
      name_ = name;
      return;
    }
  }
  const std::string& folder = CompiledLocaleFolder();
  if (folder.empty()) return;
  ::setenv("LOCPATH", folder.c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") && CommaIsCurrent()) {
    active_ = true;
    name_ = "de_DE.UTF-8 (compiled for the tests)";
  }
}

VOQCommaLocale::~VOQCommaLocale() {
  std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str());
  if (previousLocPath_)
    ::setenv("LOCPATH", previousLocPath_->c_str(), 1);
  else
    ::unsetenv("LOCPATH");
}
