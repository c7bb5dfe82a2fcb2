#pragma once
// A texture image of a graphic material (VOQGraphicMaterial::SetTextureImage): a pixel image
// (VOQPixelImage, 8-bit RGB or RGBA, rows bottom-up) that the material samples.
//
// Ownership: a counted object made with the object model's allocator; a new one holds its
// creator's reference, given up with Destroy() (or Release()). It holds one reference on its
// pixel image.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQPixelImage;

class VOQTexturePixelImage : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // Takes a reference on `image` (may be null: a texture without pixels, which draws as none).
  explicit VOQTexturePixelImage(VOQPixelImage* image);

  // A new texture image of the raster file `path`, read through GDAL by
  // VOQPixelImage::CreateFromFile (path, `readOnlyState`, 0) (see VOQPixelImage.h for the
  // files read and the refusals); null when the image cannot be read or made.
  static VOQTexturePixelImage* GetImage(const VOQString& path, int readOnlyState = 0);

  // The pixel image, not counted; null for none.
  VOQPixelImage* GetPixelImage() const { return image_; }
  // Writes the image to `path` in `format` ("TIFF" or "PNG"), as VOQPixelImage::WriteToFile.
  // E_FAIL for a texture without pixels.
  HRESULT WriteToFile(const VOQString& format, const VOQString& path) const;

  // Gives up the caller's reference.
  void Destroy() { Release(); }

 protected:
  ~VOQTexturePixelImage() override;

 private:
  VOQPixelImage* image_;  // counted
};
VOQDeclareHandle(VOQTexturePixelImage);
