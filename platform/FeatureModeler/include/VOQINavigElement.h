#pragma once
// A tree node as an element of the host's navigation: what happens after the user acts on
// it. The operations, in the order of the interface: ProcessAfterSelect,
// ProcessAfterExtSelect, ProcessAfterAction, ProcessAfterExpand, ProcessAfterMethod,
// GetFatherContainer, Update, GetController, GetAssociatedInstance, Remove, SetMarked,
// GetMarked. The platform's behaviour is VOQNodeExtension's; modules register ties of this
// interface over subclasses of it for their node types.
#include "VOQBaseUnknown.h"
#include "VOQNavigInstance.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQINavigElement : public VOQBaseUnknown {
  VOQDeclareInterface(VOQINavigElement)
 public:
  virtual HRESULT ProcessAfterSelect() = 0;
  virtual HRESULT ProcessAfterExtSelect() = 0;
  virtual HRESULT ProcessAfterAction(int action) = 0;
  virtual HRESULT ProcessAfterExpand() = 0;
  virtual HRESULT ProcessAfterMethod() = 0;
  virtual VOQBaseUnknown_var GetFatherContainer() = 0;
  virtual HRESULT Update() = 0;
  virtual VOQBaseUnknown_var GetController() = 0;
  virtual VOQNavigInstance* GetAssociatedInstance() = 0;
  virtual HRESULT Remove() = 0;
  virtual void SetMarked(bool marked) = 0;
  virtual bool GetMarked() = 0;
};
VOQDeclareHandle(VOQINavigElement);

// Forwarder of ties implementing VOQINavigElement for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQINavigElement : public VOQTieData<VOQINavigElement> {
 public:
  HRESULT ProcessAfterSelect() override { return impl()->ProcessAfterSelect(); }
  HRESULT ProcessAfterExtSelect() override { return impl()->ProcessAfterExtSelect(); }
  HRESULT ProcessAfterAction(int action) override { return impl()->ProcessAfterAction(action); }
  HRESULT ProcessAfterExpand() override { return impl()->ProcessAfterExpand(); }
  HRESULT ProcessAfterMethod() override { return impl()->ProcessAfterMethod(); }
  VOQBaseUnknown_var GetFatherContainer() override { return impl()->GetFatherContainer(); }
  HRESULT Update() override { return impl()->Update(); }
  VOQBaseUnknown_var GetController() override { return impl()->GetController(); }
  VOQNavigInstance* GetAssociatedInstance() override { return impl()->GetAssociatedInstance(); }
  HRESULT Remove() override { return impl()->Remove(); }
  void SetMarked(bool marked) override { impl()->SetMarked(marked); }
  bool GetMarked() override { return impl()->GetMarked(); }

 private:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
