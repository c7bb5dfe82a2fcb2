/*
 * Registers the material class with the module and anchors its destructor here.
 */
#include "VOQTrnImageMappingVisuMaterial.h"

VOQModuleClass(VOQTrnImageMappingVisuMaterial, VOQGraphicMaterial, "VOQNull", TypeOfClass_Implementation)

VOQTrnImageMappingVisuMaterial::~VOQTrnImageMappingVisuMaterial() = default;
