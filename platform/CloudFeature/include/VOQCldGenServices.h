#pragma once
// Generic services of cloud features: the geometry that a feature holds.
#include "VOQCldBody.h"
#include "VOQISpecObject.h"

class VOQBody;

class VOQCldGenServices {
 public:
  // The cloud body of a feature: the result body of its last build when that is a cloud
  // body; null for a null feature, a feature without result, or a topological result. Not
  // counted: the body belongs to its factory and the feature keeps a reference on it.
  static VOQCldBody* GetCldBody(const VOQISpecObject_var& feature);
  // The topological body of a feature (a curve, a surface): the result body of its last build
  // when that is a topological body (VOQGmoUtilitiesBody::GetBody); null for a null feature,
  // a feature without result, or a cloud result. Not counted, as above.
  static VOQBody* GetBody(const VOQISpecObject_var& feature);
};
