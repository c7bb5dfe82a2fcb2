/*
 * Binds the recording class to "TrnWatershed" as its VOQITrnWatershed implementation.
 */
#include "VOQRecordingWatershed.h"

VOQModuleClass(VOQRecordingWatershed, VOQITrnWatershed, "TrnWatershed", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnWatershed, VOQRecordingWatershed)
