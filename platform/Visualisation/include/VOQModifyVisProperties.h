#pragma once
// The notification that visual properties of an object changed (its colour, its show state
// ...): a kind of modification that carries the new values.
#include "VOQModify.h"
#include "VOQPathElement.h"
#include "VOQVisPropertiesValues.h"

class VOQModifyVisProperties : public VOQModify {
  VOQDeclareClass
 public:
  // The properties of kind `propertyType` (a VOQVisPropertyType) of geometry kind `geometry`
  // (a VOQVisGeomType) of `object`, reached through `path` (empty: the object itself), now
  // hold `values`.
  VOQModifyVisProperties(VOQBaseUnknown* object, const VOQPathElement& path, int geometry, int propertyType,
                         const VOQVisPropertiesValues& values)
      : VOQModify(object), path_(path), geometry_(geometry), propertyType_(propertyType), values_(values) {}

  const VOQPathElement& GetPath() const { return path_; }
  int GetGeometryType() const { return geometry_; }
  int GetPropertyType() const { return propertyType_; }
  const VOQVisPropertiesValues& GetValues() const { return values_; }

 private:
  VOQPathElement path_;
  int geometry_;
  int propertyType_;
  VOQVisPropertiesValues values_;
};
