/*
 * Serves named sets of key and value settings, either installed by the program or read from a file
 * in the user's configuration folder. Installed sets take precedence. Both kinds are owned by
 * static maps, so callers get plain pointers that they must not delete.
 */
#include "VOQSysSettingRepository.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "VOQSystemServices.h"

namespace {

std::map<std::string, std::unique_ptr<VOQSysSettingRepository>>& Installed() {
  static std::map<std::string, std::unique_ptr<VOQSysSettingRepository>> installed;
  return installed;
}

std::map<std::string, std::unique_ptr<VOQSysSettingRepository>>& Read() {
  static std::map<std::string, std::unique_ptr<VOQSysSettingRepository>> read;
  return read;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Repository names are file names: nothing that leaves the folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

VOQSysSettingRepository* VOQSysSettingRepository::GetRepository(const char* name, int) {
  VOQSystemAudit::CountSettingsRead();
  if (!name) return nullptr;
  // Looked up before the name is checked, so an installed set may have a name that could not be a
  // file.
  if (auto it = Installed().find(name); it != Installed().end()) return it->second.get();
  if (!IsPlainName(name)) return nullptr;
  std::string folder;
  // An empty variable counts as unset, so HOME is tried next.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) folder = config;
  else if (const char* home = std::getenv("HOME"); home && *home) folder = std::string(home) + "/.config";
  else return nullptr;
  std::ifstream in(folder + "/VOQLandShaper/" + name);
  if (!in) return nullptr;
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const std::string trimmed = Trim(line);
    const auto equal = trimmed.find('=');
    // Blank lines, lines starting with a hash and lines without an equals sign are skipped.
    if (trimmed.empty() || trimmed[0] == '#' || equal == std::string::npos) continue;
    // Split at the first equals sign: "a = b=c" stores "b=c" under a. A repeated key keeps its
    // last value.
    values[Trim(trimmed.substr(0, equal))] = Trim(trimmed.substr(equal + 1));
  }
  // The file is read again on each call, and the new set replaces the one stored under that name;
  // a pointer from an earlier call ends there.
  auto& slot = Read()[name];
  slot = std::make_unique<VOQSysSettingRepository>(std::move(values));
  return slot.get();
}

// Replaces and destroys a set already installed under the name, so pointers to that one become
// invalid.
void VOQSysSettingRepository::Install(const char* name, const std::map<std::string, std::string>& values) {
  Installed()[name] = std::make_unique<VOQSysSettingRepository>(values);
}

void VOQSysSettingRepository::Uninstall(const char* name) { Installed().erase(name); }

// Writes at most one value, whatever the count, and returns how many it wrote.
int VOQSysSettingRepository::ReadSetting(const char* key, int* values, int count) const {
  if (!key || !values || count < 1) return 0;
  const auto it = values_.find(key);
  // An empty text must be caught here: strtol would stop at its end with 0, which the checks below
  // would accept.
  if (it == values_.end() || it->second.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(it->second.c_str(), &end, 10);
  // The whole text must be a number that fits an int; "12px" stops at the p and is refused.
  if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return 0;
  values[0] = static_cast<int>(value);
  return 1;
}
