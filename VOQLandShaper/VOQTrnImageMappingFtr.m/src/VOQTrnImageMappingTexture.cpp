/*
 * Registers the texture class and defines its destructor out of line.
 */
#include "VOQTrnImageMappingTexture.h"

VOQModuleClass(VOQTrnImageMappingTexture, VOQTexturePixelImage, "VOQNull", TypeOfClass_Implementation)

VOQTrnImageMappingTexture::~VOQTrnImageMappingTexture() = default;
