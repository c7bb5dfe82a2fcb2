#pragma once
// The topological body of a feature.
#include "VOQISpecObject.h"
#include "VOQTypes.h"

class VOQBody;

class VOQGmoUtilitiesBody {
 public:
  // The body that the feature's last build returned, when it is a topological body: S_OK with
  // the body (not counted: the feature holds it). E_FAIL with null when the feature has no
  // result or its result is a cloud body; E_INVALIDARG with null for a null feature.
  static HRESULT GetBody(const VOQISpecObject_var& feature, VOQBody*& body);
  // The highest dimension of the feature's topological body (VOQBody::GetDimension: 3 for
  // volumes, 2 surfaces, 1 curves, 0 points); -1 for a null feature, a feature without a
  // topological body or an empty body.
  static int GetHigherDimFromSpec(const VOQISpecObject_var& feature);
};
