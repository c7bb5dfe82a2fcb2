#pragma once
// The observable of an image mapping: VOQITrnImageMappingObservable on the feature extension
// "TrnImageMapping", a BOA code extension made by the object model on the first request for
// the interface. Its observers live in the platform's observer list (VOQCivilObservable:
// registration order, one reference per observer), which starts empty and goes with the
// object.
//
// Each notify operation takes the observable interface of the object it extends as the
// source (null when that object does not offer it), builds one
// VOQTrnImageMappingNotifyOperation of its kind and hands it to the list, which invokes it
// once per observer; it answers S_OK whatever the list and the observers answered.
#include "VOQCivilObservable.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingObservable : public VOQITrnImageMappingObservable {
  VOQDeclareModuleClass(VOQETrnImageMappingObservable)
 public:
  VOQETrnImageMappingObservable() = default;
  ~VOQETrnImageMappingObservable() override = default;

  // E_UNEXPECTED with an assertion report for an object that is no
  // VOQITrnImageMappingObserver; otherwise the pointer as given goes to the list, whose
  // status is the answer.
  HRESULT AddObserver(VOQBaseUnknown* observer) override;
  // The pointer as given goes to the list, whose status is the answer.
  HRESULT RemoveObserver(VOQBaseUnknown* observer) override;
  HRESULT NotifyComputationDone(const eTrnImageMappingInfo& info, bool flag) override;
  HRESULT NotifyProgress(int percent, const VOQUnicodeString& text) override;
  HRESULT NotifyComputationFailed() override;

 private:
  HRESULT Notify(int kind, eTrnImageMappingInfo info, int percent, bool flag, const VOQUnicodeString& text);

  VOQCivilObservable observers_;
};
