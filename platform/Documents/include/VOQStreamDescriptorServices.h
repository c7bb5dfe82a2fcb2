#pragma once
// The stream descriptors of the PLM store: the MIME type of a document's file and the file
// extension that goes with it. The store knows the raster images: "image/png" "png",
// "image/jpeg" "jpg" (also read from "jpeg"), "image/tiff" "tif" (also "tiff"),
// "image/bmp" "bmp". Case is ignored on the way in.
#include "VOQString.h"
#include "VOQTypes.h"

class VOQStreamDescriptorServices {
 public:
  // extension := the file extension of the MIME type, without dot. S_OK; E_FAIL (extension
  // untouched) for a type the store does not know.
  static HRESULT GetFileExtension(const VOQUnicodeString& mimeType, VOQUnicodeString& extension);
  // mimeType := the MIME type of the file extension (without dot). S_OK; E_FAIL (untouched)
  // for an extension the store does not know.
  static HRESULT GetMimeType(const VOQUnicodeString& extension, VOQUnicodeString& mimeType);
};
