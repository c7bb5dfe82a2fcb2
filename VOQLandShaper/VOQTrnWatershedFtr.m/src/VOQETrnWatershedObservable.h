#pragma once
// The observable of a watershed feature ("TrnWatershed"): a BOA extension answering
// VOQITrnWatershedObservable. Its observers are kept in a VOQCivilObservable (one counted
// reference each, notified in registration order); each notification is carried to them by
// a VOQTrnWatershedNotifyOperation whose source is the feature seen as
// VOQITrnWatershedObservable (null when the feature does not answer it: the observers are
// notified all the same).
//
// AddObserver registers an object that answers VOQITrnWatershedObserver (the pointer as
// given); any other object gives an assertion report and E_UNEXPECTED. RemoveObserver answers
// what the list answers (S_FALSE for an object it does not hold). The notifications answer
// S_OK whatever the observers do, also without observers; NotifyComputationFailed of type
// Undefined gives an assertion report and E_UNEXPECTED, and nobody is notified.
#include "VOQCivilObservable.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQRegistrationKit.h"

class VOQETrnWatershedObservable : public VOQITrnWatershedObservable {
  VOQDeclareModuleClass(VOQETrnWatershedObservable)
 public:
  VOQETrnWatershedObservable();
  ~VOQETrnWatershedObservable() override;

  HRESULT AddObserver(VOQBaseUnknown* observer) override;
  HRESULT RemoveObserver(VOQBaseUnknown* observer) override;
  HRESULT NotifyBeforeWaterDrops() override;
  HRESULT NotifyProgress(const double& percentage, const VOQUnicodeString& text) override;
  HRESULT NotifyComputationDone(const WatershedType& type, bool interrupted) override;
  HRESULT NotifyComputationFailed(const WatershedType& type) override;
  HRESULT NotifyEmptyResult() override;

 private:
  // Hands one notification of `kind` to every observer; S_OK.
  HRESULT Notify(int kind, double value, const VOQUnicodeString& text, bool interrupted, WatershedType type);

  VOQCivilObservable observers_;
};
