#pragma once
// The texture image of the image mapping's plain materials: the baked image of the shader
// path, handed to VOQTrnImageMappingVisuMaterial. Counted as VOQTexturePixelImage; kind 1,
// made only by the module.
#include "VOQRegistrationKit.h"
#include "VOQTexturePixelImage.h"

class VOQTrnImageMappingTexture : public VOQTexturePixelImage {
  VOQDeclareModuleClass(VOQTrnImageMappingTexture)
 public:
  // Takes a reference on `image`.
  explicit VOQTrnImageMappingTexture(VOQPixelImage* image) : VOQTexturePixelImage(image) {}

 protected:
  ~VOQTrnImageMappingTexture() override;
};
