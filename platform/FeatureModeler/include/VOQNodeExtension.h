#pragma once
// The host's behaviour of a tree node, base of the module's node extensions that tie
// VOQINavigElement and VOQINavigModify (the operations carry the interfaces' names). An
// extension of a node (VOQNavigNode): the node is the object it extends (GetImpl()).
//
// Selecting the node (ProcessAfterSelect, ProcessAfterExtSelect, Select) keeps its selected
// state; marking keeps its mark; ModifyShortHelp keeps the help text. The other actions
// change nothing (S_OK). The stand-in's tree is flat and has no controller:
// GetFatherContainer and GetController answer null; nodes cannot be removed from it (Remove:
// E_NOTIMPL). Update draws the node again: UpdateNode for its instance. The base's
// UpdateNode draws nothing.
#include "VOQBaseUnknown.h"
#include "VOQNavigInstance.h"
#include "VOQString.h"

class VOQNodeExtension : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQNodeExtension() = default;
  ~VOQNodeExtension() override = default;

  virtual HRESULT ProcessAfterSelect();
  virtual HRESULT ProcessAfterExtSelect();
  virtual HRESULT ProcessAfterAction(int action);
  virtual HRESULT ProcessAfterExpand();
  virtual HRESULT ProcessAfterMethod();
  virtual VOQBaseUnknown_var GetFatherContainer();
  virtual HRESULT Update();
  virtual VOQBaseUnknown_var GetController();
  // The instance the node shows, not counted; null when it has gone.
  virtual VOQNavigInstance* GetAssociatedInstance();
  virtual HRESULT Remove();
  virtual void SetMarked(bool marked);
  virtual bool GetMarked();

  virtual void UpdateNode(VOQNavigInstance* instance);
  virtual HRESULT ModifyShortHelp(const VOQUnicodeString& help);
  virtual void Select(bool selected);
  virtual bool IsSelected();

  const VOQUnicodeString& GetShortHelp() const { return help_; }

 private:
  bool selected_ = false;
  bool marked_ = false;
  VOQUnicodeString help_;
};
