/*
 * Finds the smallest memory limit that applies to the process on Linux, and refuses work whose
 * estimate exceeds it. Available starts from infinity and passes the figure of each source to
 * Lower, which keeps the smallest with its name. The readers of cgroup files and of the
 * environment answer 0 for "no limit", which Lower passes over. Nothing is cached, so each call of
 * Require looks at the system afresh.
 */
#include "VOQHostMemoryBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "VOQHostError.h"
#include "VOQHostText.h"

namespace {

// The comparison is strict, so on a tie the source asked first stays named in the message.
void Lower(VOQHostMemoryBudget::Limit& limit, double bytes, const char* source) {
  if (bytes > 0.0 && bytes < limit.bytes) limit = {bytes, source};
}

// A cgroup limit file: a number of bytes, or "max" (none); 0 when unreadable or none.
double LimitFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  if (!(in >> text) || text == "max") return 0.0;
  double bytes = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  // cgroup v1 writes a page-rounded 2^63 for "no limit".
  if (error != std::errc() || end != text.data() + text.size() || bytes >= 9.0e18) return 0.0;
  return bytes;
}

double CgroupLimit() {
  std::ifstream in("/proc/self/cgroup");
  double smallest = 0.0;
  const auto keep = [&smallest](double v) {
    if (v > 0.0 && (smallest == 0.0 || v < smallest)) smallest = v;
  };
  for (std::string line; std::getline(in, line);) {
    // A cgroup v2 line reads "0::" followed by the group's path, so the path starts at character
    // 3.
    if (line.rfind("0::", 0) == 0) {
      // cgroup v2: the group and every group above it may carry a limit.
      std::string group = line.substr(3);
      // For "/a/b" this reads the limits of /a/b, /a and then the root, where `group` is empty.
      // The exit test comes after the read so that the root is not left out.
      for (;;) {
        keep(LimitFile("/sys/fs/cgroup" + group + "/memory.max"));
        if (group.empty() || group == "/") break;
        group = group.substr(0, group.rfind('/'));
      }
    } else if (const auto at = line.find(":memory:"); at != std::string::npos) {
      // 8 is the length of ":memory:"; the group's path follows it.
      keep(LimitFile("/sys/fs/cgroup/memory" + line.substr(at + 8) + "/memory.limit_in_bytes"));
      // The controller's root is read as well, because in a container the path listed in /proc may
      // not exist under the mounted hierarchy.
      keep(LimitFile("/sys/fs/cgroup/memory/memory.limit_in_bytes"));
    }
  }
  return smallest;
}

// VOQ_MEMORY_LIMIT: bytes, or a number with K, M or G; 0 when unset or unreadable.
double UserLimit() {
  const char* text = std::getenv("VOQ_MEMORY_LIMIT");
  if (!text || !*text) return 0.0;
  std::string_view s(text);
  double factor = 1.0;
  // `back()` needs the earlier return on an empty text.
  switch (s.back()) {
    case 'K': case 'k': factor = 1024.0; break;
    case 'M': case 'm': factor = 1024.0 * 1024.0; break;
    case 'G': case 'g': factor = 1024.0 * 1024.0 * 1024.0; break;
    default: break;
  }
  // A factor other than 1 means that a suffix was found: "1.5G" becomes "1.5", then 1.5 x
  // 1073741824 = 1610612736 bytes. "4GB" ends in no known suffix, is not wholly a number, and so
  // counts as unset.
  if (factor != 1.0) s.remove_suffix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || !(value > 0.0) || !std::isfinite(value)) return 0.0;
  return value * factor;
}

}  // namespace

VOQHostMemoryBudget::Limit VOQHostMemoryBudget::Available() {
  Limit limit{INFINITY, "no limit known"};
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  // The factors are converted before multiplying, so the product is formed in double and cannot
  // overflow a long.
  if (pages > 0 && pageSize > 0) Lower(limit, static_cast<double>(pages) * static_cast<double>(pageSize), "physical memory");
  Lower(limit, CgroupLimit(), "the cgroup limit");
  struct rlimit as {};
  if (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) {
    // The address space already mapped counts against the limit.
    std::ifstream statm("/proc/self/statm");
    double mappedPages = 0.0;
    // The first field of statm is the total mapped size in pages. If it cannot be read, the count
    // is 0 and the whole limit counts as room.
    statm >> mappedPages;
    Lower(limit, static_cast<double>(as.rlim_cur) - mappedPages * static_cast<double>(pageSize), "RLIMIT_AS");
  }
  Lower(limit, UserLimit(), "VOQ_MEMORY_LIMIT");
  return limit;
}

void VOQHostMemoryBudget::Require(double bytes, const std::string& what, const std::string& need,
                                  const std::string& wayOut) {
  const Limit limit = Available();
  // An estimate equal to the limit passes, and when no limit is known every finite estimate does.
  if (!(bytes > limit.bytes)) return;
  std::string message = what + "; " + need + " needs about " + VOQHostText::Gigabytes(bytes) + " and " +
                        VOQHostText::Gigabytes(limit.bytes) + " are available (" + limit.source + ")";
  if (!wayOut.empty()) message += "; " + wayOut;
  throw VOQHostError(message);
}

// The error is returned, not thrown, and Guard throws it from its handler.
VOQHostError VOQHostMemoryBudget::NotEnough(const std::string& step) {
  return VOQHostError("not enough memory to " + step);
}
