/*
 * Registers the code extension and its tie for VOQIModelEvents.
 */
#include "VOQTrnImageMappingModelEvent.h"

VOQModuleClass(VOQTrnImageMappingModelEvent, VOQExtIModelEvents, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterTIE(VOQIModelEvents, VOQTrnImageMappingModelEvent)
