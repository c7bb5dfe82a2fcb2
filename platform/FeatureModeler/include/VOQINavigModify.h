#pragma once
// A tree node as the host draws it: its refresh, short help and selection. The operations,
// in the order of the interface: UpdateNode, ModifyShortHelp, Select, IsSelected. The
// platform's behaviour is VOQNodeExtension's; modules register ties of this interface over
// subclasses of it for their node types.
#include "VOQBaseUnknown.h"
#include "VOQNavigInstance.h"
#include "VOQString.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQINavigModify : public VOQBaseUnknown {
  VOQDeclareInterface(VOQINavigModify)
 public:
  // Draws the node again for `instance` (its icon, its text).
  virtual void UpdateNode(VOQNavigInstance* instance) = 0;
  virtual HRESULT ModifyShortHelp(const VOQUnicodeString& help) = 0;
  virtual void Select(bool selected) = 0;
  virtual bool IsSelected() = 0;
};
VOQDeclareHandle(VOQINavigModify);

// Forwarder of ties implementing VOQINavigModify for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQINavigModify : public VOQTieData<VOQINavigModify> {
 public:
  void UpdateNode(VOQNavigInstance* instance) override { impl()->UpdateNode(instance); }
  HRESULT ModifyShortHelp(const VOQUnicodeString& help) override { return impl()->ModifyShortHelp(help); }
  void Select(bool selected) override { impl()->Select(selected); }
  bool IsSelected() override { return impl()->IsSelected(); }

 private:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
