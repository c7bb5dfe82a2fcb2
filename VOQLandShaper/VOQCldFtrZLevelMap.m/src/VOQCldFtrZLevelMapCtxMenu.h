#pragma once
// The contextual sub-menu of the Z-level map feature: the cloud tools' sub-menu, as every
// cloud feature has it (VOQCldFtrBaseContextualSubMenu), through a kept tie of
// VOQIContextualSubMenu.
#include "VOQCldFtrBaseContextualSubMenu.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapCtxMenu : public VOQCldFtrBaseContextualSubMenu {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapCtxMenu)
};
