/*
 * Converts one point with a transformation made for that call alone, so no state is shared between
 * calls.
 */
#include "VOQOgrConversion.h"

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <memory>

bool VOQOgrConvert(const char* source, const char* target, double& x, double& y) {
  OGRSpatialReference from, to;
  from.SetFromUserInput(source);
  to.SetFromUserInput(target);
  // Without this, systems such as EPSG:4326 would take latitude first. It is set before the
  // transformation is created from the two systems.
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(&from, &to));
  const bool converted = t && t->Transform(1, &x, &y);
  EXPECT_TRUE(converted) << source << " -> " << target;
  return converted;
}
