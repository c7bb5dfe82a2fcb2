/*
 * Registers on the Z-level map the extension that answers editing commands with a refusal.
 */
#include "VOQCldFtrZLevelMapBaseImpl.h"

VOQModuleClass(VOQCldFtrZLevelMapBaseImpl, VOQICldFeatureBase, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQICldFeatureBase, VOQCldFtrZLevelMapBaseImpl)

bool VOQCldFtrZLevelMapBaseImpl::IsEditable() { return false; }
