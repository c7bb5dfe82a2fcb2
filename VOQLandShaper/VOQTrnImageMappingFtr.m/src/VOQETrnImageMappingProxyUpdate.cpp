/*
 * Registers the host's unchanged update behaviour for the image-mapping proxy.
 */
#include "VOQETrnImageMappingProxyUpdate.h"

VOQModuleClass(VOQETrnImageMappingProxyUpdate, VOQIOsmUpdate, "TrnImageMappingProxy", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIOsmUpdate, VOQETrnImageMappingProxyUpdate)
