/*
 * Splits a path at its last slash: "a/b" gives "a" and "b", "/b" keeps "/" as directory, and "b"
 * alone has an empty directory.
 */
#include "VOQSplitPath.h"

void VOQSplitPath(const VOQUnicodeString& path, VOQUnicodeString& directory, VOQUnicodeString& fileName) {
  const std::string& text = path.str();
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) {
    directory = VOQUnicodeString();
    fileName = path;
    return;
  }
  directory = VOQUnicodeString(text.substr(0, slash == 0 ? 1 : slash));
  fileName = VOQUnicodeString(text.substr(slash + 1));
}
