#include "VOQCrsDefinition.h"

#include <cpl_conv.h>
#include <cpl_string.h>

#include <cmath>
#include <cstdlib>
#include <span>

#include "VOQCrsIdentification.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The EPSG code of the unit of node `node` ("PROJCS|UNIT" ...), 0 when it carries none.
int UnitCode(const OGRSpatialReference& crs, const char* node) {
  const char* authority = crs.GetAuthorityName(node);
  const char* code = crs.GetAuthorityCode(node);
  if (authority == nullptr || code == nullptr || !EQUAL(authority, "EPSG")) return 0;
  return std::atoi(code);
}

// The EPSG code of a unit known by its size (metres, or radians for an angle); -1 otherwise.
int UnitCodeOfSize(double size, bool angular) {
  struct Known {
    double size;
    int code;
  };
  static constexpr Known kLengths[] = {{1.0, 9001}, {0.3048, 9002}, {1200.0 / 3937.0, 9003}, {1000.0, 9036}};
  static constexpr Known kAngles[] = {{1.0, 9101}, {3.14159265358979323846 / 180.0, 9102},
                                      {3.14159265358979323846 / 200.0, 9105}};
  for (const Known& k : angular ? std::span<const Known>(kAngles) : std::span<const Known>(kLengths))
    if (std::fabs(size - k.size) <= 1e-12 * k.size) return k.code;
  return -1;
}

}  // namespace

std::optional<VOQCrsDefinition> VOQCrsDefinition::Create(std::string_view text, std::string& error) {
  VOQGdalEnvironment::Prepare();
  const std::string source(Trimmed(text));
  if (source.empty()) {
    error = "no coordinate reference system given (empty text)";
    return std::nullopt;
  }
  VOQGdalErrorCapture errors;
  VOQCrsDefinition crs;
  crs.crs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (crs.crs_.SetFromUserInput(source.c_str(), OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS) !=
      OGRERR_NONE) {
    error = "coordinate reference system '" + source + "' not recognised: " +
            errors.TextOr("neither a known identifier nor a valid definition");
    return std::nullopt;
  }
  crs.source_ = source;
  crs.Classify();
  return crs;
}

VOQCrsDefinition::VOQCrsDefinition(const OGRSpatialReference& crs, std::string source)
    : crs_(crs), source_(std::move(source)) {
  VOQGdalEnvironment::Prepare();
  crs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  Classify();
}

void VOQCrsDefinition::Classify() {
  VOQGdalErrorCapture quiet;
  compound_ = crs_.IsCompound() != 0;
  // Order matters: a compound also answers IsProjected (or IsGeographic) and IsVertical.
  if (compound_)
    type_ = kProjected3D;
  else if (crs_.IsVertical())
    type_ = kVertical;
  else if (crs_.IsGeocentric())
    type_ = kGeocentric;
  else if (crs_.IsProjected())
    type_ = crs_.GetAxesCount() == 3 ? kProjected3D : kProjected2D;
  else if (crs_.IsGeographic())
    type_ = crs_.GetAxesCount() == 3 ? kGeographic3D : kGeographic2D;
  else
    type_ = kUnsupported;
}

int VOQCrsDefinition::GetCoordinateCount() const {
  switch (type_) {
    case kVertical: return 1;
    case kGeographic2D:
    case kProjected2D: return 2;
    case kGeographic3D:
    case kGeocentric:
    case kProjected3D: return 3;
    default: return 0;
  }
}

std::string VOQCrsDefinition::GetName() const {
  const char* name = crs_.GetName();
  return name != nullptr ? std::string(name) : std::string();
}

std::string VOQCrsDefinition::GetIdentifier() const { return VOQCrsIdentification::IdentifierOf(crs_); }

std::string VOQCrsDefinition::GetProj4() const {
  VOQGdalErrorCapture quiet;
  char* text = nullptr;
  std::string result;
  if (crs_.exportToProj4(&text) == OGRERR_NONE && text != nullptr) result = text;
  CPLFree(text);
  return result;
}

std::string VOQCrsDefinition::GetWkt() const {
  VOQGdalErrorCapture quiet;
  char* text = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  std::string result;
  if (crs_.exportToWkt(&text, options) == OGRERR_NONE && text != nullptr) result = text;
  CPLFree(text);
  return result;
}

std::string VOQCrsDefinition::GetHorizontalUnit(double* metres) const {
  return VOQCrsIdentification::HorizontalUnitOf(crs_, metres);
}

std::string VOQCrsDefinition::GetVerticalUnit(double* metres) const {
  return VOQCrsIdentification::VerticalUnitOf(crs_, metres);
}

bool VOQCrsDefinition::IsSame(const VOQCrsDefinition& other) const {
  VOQGdalErrorCapture quiet;
  // Both systems take their data in GIS order (east, north), so the axis orders that the
  // definitions declare do not matter: EPSG:4326 (declared latitude first) equals
  // "+proj=longlat" (declared longitude first).
  const char* const options[] = {"CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS",
                                 "IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
  return crs_.IsSame(&other.crs_, options) != 0;
}

bool VOQCrsDefinition::HasAngularCoordinates() const {
  if (IsGeographic()) return true;
  VOQGdalErrorCapture quiet;
  return compound_ && !crs_.IsProjected() && crs_.IsGeographic();
}

std::vector<int> VOQCrsDefinition::GetAxisUnitCodes() const {
  VOQGdalErrorCapture quiet;
  const bool angular = HasAngularCoordinates();
  // The node of the horizontal unit, then that of the third coordinate when it has its own.
  const char* horizontal = angular ? "GEOGCS|UNIT" : type_ == kGeocentric ? "GEOCCS|UNIT" : "PROJCS|UNIT";
  double metres = 0.0;
  int h = UnitCode(crs_, horizontal);
  if (h == 0) {
    if (angular) {
      const double radians = crs_.GetAngularUnits(nullptr);
      h = UnitCodeOfSize(radians, true);
    } else {
      GetHorizontalUnit(&metres);
      h = metres > 0.0 ? UnitCodeOfSize(metres, false) : -1;
    }
  }
  // The height of a compound or vertical system has the unit of its vertical part; the
  // third axis of a geocentric or projected 3-D system that of the other two; the
  // ellipsoidal height of a geographic 3-D system its own.
  auto third = [&] {
    if (compound_ || type_ == kVertical) {
      if (const int v = UnitCode(crs_, "VERT_CS|UNIT"); v != 0) return v;
    } else if (type_ == kGeocentric || type_ == kProjected3D) {
      return h;
    }
    metres = 0.0;
    GetVerticalUnit(&metres);
    return metres > 0.0 ? UnitCodeOfSize(metres, false) : -1;
  };
  switch (type_) {
    case kVertical: return {third()};
    case kGeographic2D:
    case kProjected2D: return {h, h};
    case kGeographic3D:
    case kGeocentric:
    case kProjected3D: return {h, h, third()};
    default: return {};
  }
}
