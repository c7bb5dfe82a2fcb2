#pragma once
// Turns the unmerged segmentation of a watershed feature into its working one under a depth
// threshold (millimetres) with the platform's basin merger (VOQPolyBasinMergerOperator), and
// shows the result in the result body (VOQTrnWatershedBasinsDisplayer). Every merge starts from
// the unmerged segmentation, so a smaller threshold after a larger one gives the finer basins
// back.
//
// The merger operator a merge makes is handed to the caller (operator out), who owns it, on
// success and on failure alike (null when none was made). Made for one CreateSegmentation of
// the feature; the factory and the callback are borrowed.
#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQTrnWatershedBasinMaps.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"

class VOQTrnWatershedFtrCallBack;

class VOQTrnWatershedBasinsMerger : public VOQBaseUnknown {
 public:
  explicit VOQTrnWatershedBasinsMerger(VOQGeoFactoryProtected* factory);
  ~VOQTrnWatershedBasinsMerger() override;

  // Stores the callback the merge polls and hands to the operator: S_OK; a null callback is
  // stored too, reported, E_UNEXPECTED.
  HRESULT SetCallBack(VOQTrnWatershedFtrCallBack* callback);

  // Removes the basin display from `body`, merges (ComputeMerge) and displays the working set
  // with the basin maps (may be null). E_UNEXPECTED (reported), nothing touched, for a
  // threshold that is not >= 0 or a null body; E_FAIL when the callback is interrupted before
  // or after the merge (after: the working set holds the merged basins without records or
  // display); the codes of the display's removal, of ComputeMerge and of the display
  // otherwise (reported).
  HRESULT Merge(const double& threshold, VOQCldBody* body, VOQTrnWatershedFtrSetOfBasins* working,
                VOQTrnWatershedFtrSetOfBasins* unmerged, VOQPolyBasinMergerOperator*& op,
                VOQTrnWatershedBasinMaps* maps);

  // Empties the working set's records and resets its bounds, then replaces its basins by the
  // merge of a copy of the unmerged set's segmentation at `threshold` and computes its
  // bounds: S_OK. E_UNEXPECTED (reported) for a threshold that is not >= 0, a missing set or
  // when the operator cannot be made; the run's status (reported) when it fails, S_FALSE when
  // the callback interrupted it, the working set's basins as they were in both cases. Cost: the operator's (O(P log P)
  // for the P passes) and two copies of the segmentation.
  HRESULT ComputeMerge(const double& threshold, VOQTrnWatershedFtrSetOfBasins* working,
                       VOQTrnWatershedFtrSetOfBasins* unmerged, VOQPolyBasinMergerOperator*& op);

 private:
  bool Interrupted() const;

  VOQGeoFactoryProtected* factory_;
  VOQTrnWatershedFtrCallBack* callback_ = nullptr;
};
