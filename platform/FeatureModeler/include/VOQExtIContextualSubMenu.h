#pragma once
// The base of the contextual sub-menu extensions: what an object's VOQIContextualSubMenu
// does, for a subclass to build on. A module registers a kept tie (kind 7) of
// VOQIContextualSubMenu over its subclass; the tie forwards to the operation here.
//
// The extension's object is the one it extends (GetImpl()); it is bound before the
// constructor runs.
#include "VOQBaseUnknown.h"
#include "VOQCmdContainer.h"

class VOQExtIContextualSubMenu : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQExtIContextualSubMenu() = default;
  ~VOQExtIContextualSubMenu() override = default;

  // The object's sub-menu (not counted: the extension keeps it while it lives), or null when
  // the object adds none. The base adds none: null.
  virtual VOQCmdContainer* GetContextualSubMenu();
};
