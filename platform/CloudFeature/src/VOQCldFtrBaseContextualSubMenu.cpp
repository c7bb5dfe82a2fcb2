/*
 * Builds the tools menu once, on first request, and keeps it; an object without VOQICldTools gets
 * no entries.
 */
#include "VOQCldFtrBaseContextualSubMenu.h"

#include "VOQICldTools.h"

VOQImplementClass(VOQCldFtrBaseContextualSubMenu, TypeOfClass_CodeExtension, VOQExtIContextualSubMenu, "")

VOQCmdContainer* VOQCldFtrBaseContextualSubMenu::GetContextualSubMenu() {
  if (!built_) {
    // Set even when the menu stays empty, so later calls return null without building again.
    built_ = true;
    VOQCmdContainer_var menu;
    menu.Attach(new VOQCmdContainer("CldTools"));
    AddSubMenu(*menu);
    if (menu->GetNbStarters() > 0) menu_ = menu;
  }
  return menu_.get();
}

void VOQCldFtrBaseContextualSubMenu::AddSubMenu(VOQCmdContainer& menu) {
  VOQICldTools_var tools(GetImpl());
  if (!tools) return;
  menu.AddStarter("Disassemble");
  menu.AddStarter("Extract");
}
