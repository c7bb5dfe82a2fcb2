#pragma once
// The plain textured material that shows an image mapping on its terrain: the shader
// material baked offscreen, or the raster merged by the GDAL path. Its texture coordinates
// come from a planar VOQTrnImageMappingOperator over the images' box. Counted as
// VOQGraphicMaterial; kind 1, made only by the module.
#include "VOQGraphicMaterial.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingVisuMaterial : public VOQGraphicMaterial {
  VOQDeclareModuleClass(VOQTrnImageMappingVisuMaterial)
 public:
  VOQTrnImageMappingVisuMaterial() = default;

 protected:
  ~VOQTrnImageMappingVisuMaterial() override;
};
