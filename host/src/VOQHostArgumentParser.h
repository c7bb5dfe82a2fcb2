#pragma once
// The words of a command line after the command's name: one positional FILE and options
// "--name VALUE", each option declared once by the group of arguments that reads it
// (VOQHostCommonArguments, VOQHostImportOptions, VOQHostSurfaceOptions, a command's own).
//
// Parse() hands each option's value to the reader its group declared, in the order of the
// words (an option given twice is read twice: a reader that collects values, such as
// --image, appends); a reader checks the value and throws VOQHostError naming the option.
// A flag (Flag) takes no value: its reader runs once per occurrence. The first word
// that does not start with "-" (or is "-" alone) is FILE.
//
// Errors (VOQHostError): an option declared twice (a programming error, at declaration), an
// unknown option, an option without its value, a second FILE. Values are quoted in messages
// with their control bytes escaped (VOQHostText).
#include <functional>
#include <map>
#include <string>
#include <vector>

class VOQHostArgumentParser {
 public:
  using Reader = std::function<void(const std::string& value)>;

  void Option(const std::string& name, Reader read);
  void Flag(const std::string& name, std::function<void()> read);
  // Parses `words`; answers FILE, empty when none was given.
  std::string Parse(const std::vector<std::string>& words) const;

  // `text` as a finite number, wholly ("C" notation); else VOQHostError
  // "<option>: "<text>" is not a number".
  static double Number(const std::string& option, const std::string& text);

 private:
  std::map<std::string, Reader> readers_;
  std::map<std::string, std::function<void()>> flags_;
};
