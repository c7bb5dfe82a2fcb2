/*
 * Keeps two tables, one of readers that take a value and one of flags that take none, and walks
 * the words once against them. The groups declare their options before Parse runs. Parse itself
 * changes nothing in the parser, and readers that ran before a bad word keep what they stored.
 */
#include "VOQHostArgumentParser.h"

#include <charconv>
#include <cmath>

#include "VOQHostError.h"
#include "VOQHostText.h"

void VOQHostArgumentParser::Option(const std::string& name, Reader read) {
  if (flags_.count(name) || !readers_.emplace(name, std::move(read)).second)
    throw VOQHostError("option " + name + " is declared twice");
}

void VOQHostArgumentParser::Flag(const std::string& name, std::function<void()> read) {
  if (readers_.count(name) || !flags_.emplace(name, std::move(read)).second)
    throw VOQHostError("option " + name + " is declared twice");
}

std::string VOQHostArgumentParser::Parse(const std::vector<std::string>& words) const {
  std::string file;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // After an option that takes a value, "-5" never reaches this test, because ++i below consumes
    // it; standing alone it is looked up as an option.
    if (w.size() > 1 && w[0] == '-') {
      if (const auto flag = flags_.find(w); flag != flags_.end()) {
        flag->second();
        continue;
      }
      const auto reader = readers_.find(w);
      if (reader == readers_.end()) throw VOQHostError("unknown option " + VOQHostText::Escaped(w));
      if (i + 1 >= words.size()) throw VOQHostError(w + " needs a value");
      reader->second(words[++i]);
    } else if (file.empty()) {
      file = w;
      // An empty `file` means none was seen yet, so an empty name would let a second FILE through.
      if (file.empty()) throw VOQHostError("the terrain file is an empty name");
    } else {
      throw VOQHostError("one terrain file only (got " + VOQHostText::Quoted(file) + " and " + VOQHostText::Quoted(w) + ")");
    }
  }
  return file;
}

double VOQHostArgumentParser::Number(const std::string& option, const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "1.5m" stops at the m, so ptr is not end; "inf" and "nan" do parse, hence the isfinite test.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    throw VOQHostError(option + ": " + VOQHostText::Quoted(text) + " is not a number");
  return value;
}
