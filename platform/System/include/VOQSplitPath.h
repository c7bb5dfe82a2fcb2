#pragma once
// Splits a path into its directory and its file name at the last "/": "a/b/N45E006.hgt"
// gives "a/b" and "N45E006.hgt"; "/N45E006.hgt" gives "/" and "N45E006.hgt"; a path
// without "/" is a file name alone (directory empty); a path that ends with "/" has an
// empty file name. Dots in directory names are never part of the file name.
#include "VOQString.h"

void VOQSplitPath(const VOQUnicodeString& path, VOQUnicodeString& directory, VOQUnicodeString& fileName);
