/*
 * Wraps a pixel image loaded from a file so that it can be written out again, holding one counted
 * reference to it for the wrapper's lifetime.
 */
#include "VOQTexturePixelImage.h"

#include "VOQPixelImage.h"

VOQImplementClass(VOQTexturePixelImage, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQTexturePixelImage::VOQTexturePixelImage(VOQPixelImage* image) : image_(image) {
  if (image_) image_->AddRef();
}

VOQTexturePixelImage::~VOQTexturePixelImage() {
  if (image_) image_->Release();
}

VOQTexturePixelImage* VOQTexturePixelImage::GetImage(const VOQString& path, int readOnlyState) {
  VOQPixelImage* image = VOQPixelImage::CreateFromFile(path, readOnlyState, 0);
  if (!image) return nullptr;
  auto* texture = new VOQTexturePixelImage(image);
  // The constructor took its own reference; without this release the one from loading would keep
  // the image alive for good.
  image->Release();
  return texture;
}

HRESULT VOQTexturePixelImage::WriteToFile(const VOQString& format, const VOQString& path) const {
  return image_ ? image_->WriteToFile(format, path) : E_FAIL;
}
