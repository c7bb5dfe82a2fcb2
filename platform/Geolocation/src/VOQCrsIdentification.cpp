#include "VOQCrsIdentification.h"

#include <cpl_string.h>

#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"

namespace {

// PROJ's confidence for a system that is equivalent to a database entry but named
// differently, as a PROJ.4 definition always is.
constexpr int kMinimumMatchConfidence = 70;

std::string Code(const OGRSpatialReference& crs, const char* node, std::string* authority) {
  const char* name = crs.GetAuthorityName(node);
  const char* code = crs.GetAuthorityCode(node);
  if (name == nullptr || code == nullptr || *name == '\0' || *code == '\0') return {};
  *authority = name;
  return code;
}

std::string CompoundIdentifier(const OGRSpatialReference& crs) {
  std::string hAuthority, vAuthority, ownAuthority;
  const std::string h = Code(crs, crs.IsProjected() ? "PROJCS" : "GEOGCS", &hAuthority);
  const std::string v = Code(crs, "VERT_CS", &vAuthority);
  if (!h.empty() && !v.empty() && EQUAL(hAuthority.c_str(), vAuthority.c_str()))
    return hAuthority + ":" + h + "+" + v;
  const std::string own = Code(crs, nullptr, &ownAuthority);
  return own.empty() ? std::string() : ownAuthority + ":" + own;
}

std::string IdentifiedByProj(const OGRSpatialReference& crs) {
  int count = 0;
  int* confidences = nullptr;
  OGRSpatialReferenceH* matches = crs.FindMatches(nullptr, &count, &confidences);
  // Candidates come sorted by confidence. Among those that tie at the top, an EPSG entry is
  // preferred ("+proj=longlat +datum=WGS84" ties OGC:CRS84, two IGNF entries and EPSG:4326).
  std::string result;
  int epsg = 0;
  int top = 0;
  std::string epsgCode, onlyCode, onlyAuthority;
  for (int i = 0; i < count && confidences[0] >= kMinimumMatchConfidence; ++i) {
    if (confidences[i] != confidences[0]) break;
    ++top;
    std::string authority;
    const std::string code = Code(*OGRSpatialReference::FromHandle(matches[i]), nullptr, &authority);
    if (EQUAL(authority.c_str(), "EPSG")) {
      ++epsg;
      epsgCode = code;
    }
    onlyAuthority = authority;
    onlyCode = code;
  }
  if (epsg == 1)
    result = "EPSG:" + epsgCode;
  else if (top == 1 && !onlyCode.empty())
    result = onlyAuthority + ":" + onlyCode;
  OSRFreeSRSArray(matches);
  CPLFree(confidences);
  return result;
}

}  // namespace

std::string VOQCrsIdentification::IdentifierOf(const OGRSpatialReference& crs) {
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture quiet;  // a failed look-up only means "no identifier"
  if (crs.IsEmpty()) return {};
  if (crs.IsCompound()) return CompoundIdentifier(crs);
  std::string authority;
  const std::string own = Code(crs, nullptr, &authority);
  if (!own.empty()) return authority + ":" + own;
  return IdentifiedByProj(crs);
}

std::string VOQCrsIdentification::HorizontalUnitOf(const OGRSpatialReference& crs, double* metres) {
  VOQGdalErrorCapture quiet;
  const char* name = nullptr;
  double size = 0.0;
  if (crs.IsGeographic()) {
    crs.GetAngularUnits(&name);
  } else if (crs.IsProjected() || crs.IsGeocentric() || crs.IsLocal()) {
    size = crs.GetLinearUnits(&name);
  }
  if (metres != nullptr) *metres = name != nullptr ? size : 0.0;
  return name != nullptr ? std::string(name) : std::string();
}

std::string VOQCrsIdentification::VerticalUnitOf(const OGRSpatialReference& crs, double* metres) {
  VOQGdalErrorCapture quiet;
  const char* name = nullptr;
  double size = 0.0;
  if (crs.IsCompound() || crs.IsVertical()) {
    size = crs.GetTargetLinearUnits("VERT_CS", &name);
  } else if (crs.GetAxesCount() == 3) {
    // Geographic 3-D, geocentric and projected 3-D systems measure their third axis in the
    // linear unit of the system (the ellipsoidal height is in metres for EPSG:4979).
    size = crs.GetLinearUnits(&name);
  }
  const bool known = name != nullptr && size > 0.0;
  if (metres != nullptr) *metres = known ? size : 0.0;
  return known ? std::string(name) : std::string();
}
