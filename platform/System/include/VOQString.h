#pragma once
// The host's strings: VOQString (narrow: catalog names, message keys, resource names) and
// VOQUnicodeString (text shown to people), both holding UTF-8. Numbers are formatted and
// parsed under the "C" locale whatever the process locale is.
#include <string>
#include <string_view>

template <class Derived>
class VOQStringBase {
 public:
  VOQStringBase() = default;
  VOQStringBase(const char* s) : s_(s ? s : "") {}
  VOQStringBase(std::string s) : s_(std::move(s)) {}
  VOQStringBase(std::string_view s) : s_(s) {}

  const char* ConvertToChar() const { return s_.c_str(); }
  const char* CastToCharPtr() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  operator const char*() const { return s_.c_str(); }
  int GetLengthInChar() const { return static_cast<int>(s_.size()); }
  bool IsNull() const { return s_.empty(); }

  // printf formatting of one number, e.g. BuildFromNum(2.5, "%.2f"). Answers the number of
  // characters written, or -1 when the format is refused (anything but one numeric conversion).
  int BuildFromNum(double value, const char* format = "%g");
  int BuildFromNum(int value, const char* format = "%d");
  int BuildFromNum(long value, const char* format = "%ld");
  int BuildFromNum(unsigned int value, const char* format = "%u");
  // Parses the whole text as a number; answers 1 on success, 0 otherwise (value untouched).
  int ConvertToNum(double* value) const;
  int ConvertToNum(int* value) const;
  // The host's scanf-style conversion of the start of the text with `format`, one floating
  // conversion into a double ("%le", "%lf", "%lg", "%la"). Unlike the forms above it reads
  // under the process locale, as the host's does: a text that holds "." must first have it
  // replaced by VOQSysGetLocalDecimalChar(). Answers 1 when a number was read (value set),
  // 0 when none was or the format is refused (value untouched).
  int ConvertToNum(double* value, const char* format) const;

  // 0 when equal, as strcmp otherwise.
  int Compare(const Derived& o) const { return s_.compare(o.s_); }
  // Position of `what` at or after `from` (0-based), or -1.
  int SearchSubString(const Derived& what, int from = 0) const;
  // Replaces every occurrence of `what` by `by`; answers the number of replacements.
  int ReplaceAll(const Derived& what, const Derived& by);
  // Replaces the first occurrence of `what` by `by`; answers its position (0-based), or -1
  // (text unchanged) when there is none or `what` is empty.
  int ReplaceSubString(const Derived& what, const Derived& by);
  Derived SubString(int start, int length) const;
  Derived& Append(const Derived& o) {
    s_ += o.s_;
    return self();
  }

  Derived& operator+=(const Derived& o) { return Append(o); }
  friend Derived operator+(const Derived& a, const Derived& b) { return Derived(a.s_ + b.s_); }
  friend bool operator==(const Derived& a, const Derived& b) { return a.s_ == b.s_; }
  friend bool operator==(const Derived& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator<(const Derived& a, const Derived& b) { return a.s_ < b.s_; }

 protected:
  Derived& self() { return static_cast<Derived&>(*this); }
  std::string s_;
};

class VOQString : public VOQStringBase<VOQString> {
 public:
  using VOQStringBase::VOQStringBase;
};

class VOQUnicodeString : public VOQStringBase<VOQUnicodeString> {
 public:
  using VOQStringBase::VOQStringBase;
  VOQUnicodeString(const VOQString& s) : VOQStringBase(s.str()) {}
};

// printf-style formatting and strtod parsing under the "C" locale.
std::string VOQFormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool VOQParseDoubleC(std::string_view text, double* value);

extern template class VOQStringBase<VOQString>;
extern template class VOQStringBase<VOQUnicodeString>;
