/*
 * Ties the inherited cloud sub-menu to the Z-level map type, adding no code.
 */
#include "VOQCldFtrZLevelMapCtxMenu.h"

#include "VOQIContextualSubMenu.h"

VOQModuleClass(VOQCldFtrZLevelMapCtxMenu, VOQExtIContextualSubMenu, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQIContextualSubMenu, VOQCldFtrZLevelMapCtxMenu)
