#pragma once
// The sub-menu an object adds to its contextual menu in the host's interface: the commands
// that apply to it. Modules register it for their late types as a kept tie (kind 7) over a
// VOQExtIContextualSubMenu subclass, whose operation of the same name carries the contract.
#include "VOQBaseUnknown.h"
#include "VOQCmdContainer.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQIContextualSubMenu : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIContextualSubMenu)
 public:
  virtual VOQCmdContainer* GetContextualSubMenu() = 0;
};
VOQDeclareHandle(VOQIContextualSubMenu);
inline constexpr IID IID_VOQIContextualSubMenu = VOQIContextualSubMenu::ClassId();

// Forwarder of ties implementing VOQIContextualSubMenu for an implementation class `Impl` (a
// VOQExtIContextualSubMenu subclass).
template <class Impl>
class VOQTieVOQIContextualSubMenu : public VOQTieData<VOQIContextualSubMenu> {
 public:
  VOQCmdContainer* GetContextualSubMenu() override { return impl()->GetContextualSubMenu(); }

 private:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
