#pragma once
// The contextual sub-menu of cloud features: the cloud tools the feature answers. A feature
// type registers a kept tie of VOQIContextualSubMenu over it (or a subclass).
//
// GetContextualSubMenu: on the first call, a new menu "CldTools" that AddSubMenu fills; kept
//   while the extension lives and answered from then on (not counted). Null when AddSubMenu
//   adds nothing.
// AddSubMenu(menu): appends the commands "Disassemble" and "Extract" when the feature answers
//   VOQICldTools; nothing otherwise.
#include "VOQExtIContextualSubMenu.h"

class VOQCldFtrBaseContextualSubMenu : public VOQExtIContextualSubMenu {
  VOQDeclareClass
 public:
  VOQCldFtrBaseContextualSubMenu() = default;
  ~VOQCldFtrBaseContextualSubMenu() override = default;

  VOQCmdContainer* GetContextualSubMenu() override;
  virtual void AddSubMenu(VOQCmdContainer& menu);

 private:
  VOQCmdContainer_var menu_;
  bool built_ = false;
};
