/*
 * Maps image MIME types to file extensions and back through one fixed table. Both directions lower
 * the input, take the first matching row, and answer E_FAIL with the output untouched when there
 * is none.
 */
#include "VOQStreamDescriptorServices.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
struct Descriptor {
  const char* mimeType;
  const char* extension;  // the one given back
  const char* alias;      // another extension of the same type, or null
};
// Rows must be in lower case, as only the input is lowered: "JPEG" becomes "jpeg", meets the alias
// and gives "image/jpeg", which maps back to "jpg".
constexpr Descriptor kDescriptors[] = {
    {"image/png", "png", nullptr},
    {"image/jpeg", "jpg", "jpeg"},
    {"image/tiff", "tif", "tiff"},
    {"image/bmp", "bmp", nullptr},
};

std::string Lower(const std::string& s) {
  std::string l = s;
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return l;
}
}  // namespace

HRESULT VOQStreamDescriptorServices::GetFileExtension(const VOQUnicodeString& mimeType, VOQUnicodeString& extension) {
  const std::string type = Lower(mimeType.str());
  for (const Descriptor& d : kDescriptors) {
    if (type == d.mimeType) {
      extension = d.extension;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT VOQStreamDescriptorServices::GetMimeType(const VOQUnicodeString& extension, VOQUnicodeString& mimeType) {
  const std::string e = Lower(extension.str());
  for (const Descriptor& d : kDescriptors) {
    // Extensions are compared without a dot, so ".png" matches no row.
    if (e == d.extension || (d.alias && e == d.alias)) {
      mimeType = d.mimeType;
      return S_OK;
    }
  }
  return E_FAIL;
}
