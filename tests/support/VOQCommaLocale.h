#pragma once
// A process locale with a decimal comma for the lifetime of the guard, so tests can show
// that numbers are read and written alike under any locale. An installed one is taken when
// there is one; otherwise German is compiled with localedef once per process into a private
// folder that LOCPATH points to while a guard is active. The previous locale and LOCPATH come
// back when the guard goes.
#include <optional>
#include <string>

class VOQCommaLocale {
 public:
  VOQCommaLocale();
  ~VOQCommaLocale();
  VOQCommaLocale(const VOQCommaLocale&) = delete;
  VOQCommaLocale& operator=(const VOQCommaLocale&) = delete;

  // True when a decimal-comma locale is now current (tests skip otherwise).
  bool Active() const { return active_; }
  const std::string& Name() const { return name_; }

 private:
  std::string previous_;
  std::optional<std::string> previousLocPath_;
  bool active_ = false;
  std::string name_;
};
