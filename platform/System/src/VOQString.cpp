/*
 * Converts between strings and numbers, and searches and edits strings, for both string classes
 * through their common base. Caller-supplied formats are checked before they reach printf or
 * scanf, since a conversion that does not match its argument is undefined behaviour. Formatting
 * and plain double parsing use the "C" locale, so the decimal point does not change with the
 * user's settings.
 */
#include "VOQString.h"

#include <locale.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Created on first use and kept for the life of the process.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Makes the "C" locale current on this thread for its lifetime.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }

 private:
  locale_t previous_;
};

// A format is accepted when it holds exactly one conversion of the expected family.
bool OneConversion(const char* format, const char* allowed) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    // A doubled percent sign prints as text and takes no argument.
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ #0123456789.lhLqjzt", *p)) ++p;
    // The end of the string is tested first because strchr would also find the terminating null in
    // the allowed letters. A star width stops the scan above and is refused here, as it would take
    // an argument of its own.
    if (!*p || !std::strchr(allowed, *p)) return false;
    ++conversions;
  }
  return conversions == 1;
}

}  // namespace

std::string VOQFormatC(const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so the writing pass needs a second one.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n));
    // The extra byte is for the terminating null, which lands on the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}

bool VOQParseDoubleC(std::string_view text, double* value) {
  // A string_view need not end in a null, which strtod_l requires.
  std::string s(text);
  const char* begin = s.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (!*begin) return false;
  char* end = nullptr;
  errno = 0;
  double v = strtod_l(begin, &end, CLocale());
  // Overflow is refused like text without a number; the caller's value then stays untouched.
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // The whole text must be the number: "1.5 " is accepted, "1,5" stops at the comma and fails.
  if (*end) return false;
  *value = v;
  return true;
}

// Returns the new length, or -1 for a refused format, which leaves the string as it was. For
// example 3.14159 with "%.2f" gives "3.14" and 4.
template <class D>
int VOQStringBase<D>::BuildFromNum(double value, const char* format) {
  if (!OneConversion(format, "eEfFgGaA")) return -1;
  s_ = VOQFormatC(format, value);
  return static_cast<int>(s_.size());
}

template <class D>
int VOQStringBase<D>::BuildFromNum(int value, const char* format) {
  if (!OneConversion(format, "dioxXuc")) return -1;
  s_ = VOQFormatC(format, value);
  return static_cast<int>(s_.size());
}

template <class D>
int VOQStringBase<D>::BuildFromNum(long value, const char* format) {
  if (!OneConversion(format, "dioxXu")) return -1;
  s_ = VOQFormatC(format, value);
  return static_cast<int>(s_.size());
}

template <class D>
int VOQStringBase<D>::BuildFromNum(unsigned int value, const char* format) {
  if (!OneConversion(format, "uoxX")) return -1;
  s_ = VOQFormatC(format, value);
  return static_cast<int>(s_.size());
}

template <class D>
int VOQStringBase<D>::ConvertToNum(double* value) const {
  double v;
  if (!value || !VOQParseDoubleC(s_, &v)) return 0;
  *value = v;
  return 1;
}

template <class D>
int VOQStringBase<D>::ConvertToNum(int* value) const {
  if (!value || s_.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s_.c_str(), &end, 10);
  // A long can be wider than an int, so 3000000000 may parse without ERANGE and must still be
  // refused. Trailing characters, even blanks, fail as well.
  if (end == s_.c_str() || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  *value = static_cast<int>(v);
  return 1;
}

template <class D>
int VOQStringBase<D>::ConvertToNum(double* value, const char* format) const {
  // Only a double conversion ("l" before the conversion letter) may receive a double*.
  if (!value || !OneConversion(format, "eEfFgGaA")) return 0;
  // Finds the one real conversion, stepping over doubled percent signs in front of it.
  const char* conversion = std::strchr(format, '%');
  while (conversion && conversion[1] == '%') conversion = std::strchr(conversion + 2, '%');
  const char* letter = conversion ? std::strpbrk(conversion + 1, "eEfFgGaA") : nullptr;
  // Exactly one "l" must precede the letter: "%lf" passes, while "%f" would store a float and
  // "%llf" is refused.
  if (!letter || letter[-1] != 'l' || (letter - 1 > conversion + 1 && letter[-2] == 'l')) return 0;
  double v;
  if (std::sscanf(s_.c_str(), format, &v) != 1) return 0;
  *value = v;
  return 1;
}

template <class D>
int VOQStringBase<D>::SearchSubString(const D& what, int from) const {
  // Starting right at the end is allowed; an empty search text is then found there.
  if (from < 0 || static_cast<std::size_t>(from) > s_.size()) return -1;
  auto pos = s_.find(what.str(), static_cast<std::size_t>(from));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

template <class D>
int VOQStringBase<D>::ReplaceAll(const D& what, const D& by) {
  // An empty search text would match without advancing, and the loop would not end.
  if (what.str().empty()) return 0;
  int n = 0;
  std::string out;
  std::size_t start = 0, pos;
  while ((pos = s_.find(what.str(), start)) != std::string::npos) {
    // The result is built apart from the source, so inserted text is not searched again: replacing
    // "aa" by "b" in "aaa" gives "ba" and returns 1.
    out.append(s_, start, pos - start).append(by.str());
    start = pos + what.str().size();
    ++n;
  }
  out.append(s_, start, std::string::npos);
  s_ = std::move(out);
  return n;
}

// Replaces the first occurrence only and returns its position, or -1 when there is none.
template <class D>
int VOQStringBase<D>::ReplaceSubString(const D& what, const D& by) {
  if (what.str().empty()) return -1;
  auto pos = s_.find(what.str());
  if (pos == std::string::npos) return -1;
  s_.replace(pos, what.str().size(), by.str());
  return static_cast<int>(pos);
}

template <class D>
D VOQStringBase<D>::SubString(int start, int length) const {
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= s_.size()) return D();
  // A length past the end is cut off: start 4 and length 10 in "abcdef" give "ef".
  return D(s_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

// The member templates are defined in this source file, so each class using the base needs its
// instantiation here.
template class VOQStringBase<VOQString>;
template class VOQStringBase<VOQUnicodeString>;
