#pragma once
// The relations of a feature with the other features of the process: which features point
// at it through their feature-valued attributes (one feature, a list of features, a
// parameter). A feature extension's attributes count as those of the feature it extends:
// the extended feature is the one that points (an image mapping linked to another makes its
// terrain point at that mapping). Cost: a scan of every live feature's attributes.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQList.h"
#include "VOQVar.h"

VOQDeclareListValVar(VOQBaseUnknown);

class VOQMmSpecRelations {
 public:
  explicit VOQMmSpecRelations(VOQBaseUnknown* feature) : feature_(feature) {}

  // A new list, which the caller deletes, of the features that point at the feature (each
  // once, the feature itself never, in the order the pointing attributes' features were
  // made), each as its interface `iid` (one that does not answer it is left out); null when
  // there is none. `linkType` 1 (feature-valued attributes) is the only kind: any other gives
  // null.
  VOQListValVOQBaseUnknown_var* GetPointingElements(const IID& iid, int linkType = 1) const;
  // The feature whose list of features holds the feature (a feature extension itself, not
  // the feature it extends), the first made; null when none does.
  VOQISpecObject_var GetAggregatingFeature() const;

 private:
  VOQISpecObject_var feature_;
};
