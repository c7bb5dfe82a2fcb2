/*
 * Registers the fixed naming answers, which the class gives inline, for the per-image feature.
 */
#include "VOQETrnImageMappingCustomNaming.h"

VOQModuleClass(VOQETrnImageMappingCustomNaming, VOQIKweCustomNaming, "TrnImageMappingInternal",
               TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIKweCustomNaming, VOQETrnImageMappingCustomNaming)
