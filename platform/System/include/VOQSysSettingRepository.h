#pragma once
// The user's settings, by repository name. A repository is the file "<name>" in the folder
// "VOQLandShaper" of the user's configuration folder ($XDG_CONFIG_HOME, else
// $HOME/.config): one "key = value" per line, blanks around both ignored, lines without "="
// and those starting with "#" skipped. Tests install repositories in memory (Install), which
// take precedence over files. Every GetRepository counts a settings read (VOQSystemAudit).
#include <map>
#include <memory>
#include <string>

class VOQSysSettingRepository {
 public:
  // The repository `name` (not owned by the caller; valid until the next GetRepository of
  // the same name, Install or Uninstall), or null when it has neither a file nor an
  // installed copy. `mode` is the host's access mode; the stand-in reads only.
  static VOQSysSettingRepository* GetRepository(const char* name, int mode);
  // Installs an in-memory repository of `values` under `name`, in place of any before.
  static void Install(const char* name, const std::map<std::string, std::string>& values);
  static void Uninstall(const char* name);

  // Reads `count` integers of `key` into `values` (one value per key in the stand-in:
  // count 1). Answers the number read: 0 when the key is missing or not an integer,
  // `values` untouched.
  int ReadSetting(const char* key, int* values, int count = 1) const;

  explicit VOQSysSettingRepository(std::map<std::string, std::string> values) : values_(std::move(values)) {}

 private:
  std::map<std::string, std::string> values_;
};
