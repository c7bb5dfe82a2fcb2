/*
 * Keeps what a running watershed computation reports: progress is passed on at once, while
 * failures and interruption are stored for the caller to read afterwards.
 */
#include "VOQHostWatershedObserver.h"

#include "VOQHostProgress.h"

VOQImplementClass(VOQHostWatershedObserver, TypeOfClass_Implementation, VOQITrnWatershedObserver, "")

HRESULT VOQHostWatershedObserver::OnProgress(VOQITrnWatershedObservable_var&, const double& percentage,
                                             const VOQUnicodeString&) {
  // Percent becomes a fraction: 25 is passed on as 0.25.
  progress_.Update(percentage / 100.0);
  return S_OK;
}

HRESULT VOQHostWatershedObserver::OnComputationDone(VOQITrnWatershedObservable_var&, const WatershedType&,
                                                    bool interrupted) {
  // Once set it stays set, even if a later phase completes.
  interrupted_ = interrupted_ || interrupted;
  return S_OK;
}

HRESULT VOQHostWatershedObserver::OnComputationFailed(VOQITrnWatershedObservable_var&, const WatershedType& type) {
  failed_.push_back(type);
  return S_OK;
}
