/*
 * The default contextual submenu behaviour: no submenu, answered as null.
 */
#include "VOQExtIContextualSubMenu.h"

VOQImplementClass(VOQExtIContextualSubMenu, TypeOfClass_CodeExtension, VOQBaseUnknown, "")

VOQCmdContainer* VOQExtIContextualSubMenu::GetContextualSubMenu() { return nullptr; }
