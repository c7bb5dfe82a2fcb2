#include "VOQTrnImageMappingServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQError.h"
#include "VOQIGLServices.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQMathConstants.h"
#include "VOQMsgCatalog.h"
#include "VOQParmDictionary.h"
#include "VOQTrnGeolocationServices.h"

namespace {

constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingServices";
constexpr const char* kCommandCatalog = "VOQTrnImageMappingUICmd";

// One side of a conversion: what the geolocation services are given, and how the module's
// values are brought to them and back.
struct CRSSide {
  VOQIGLCRS_var crs;  // null for a PROJ.4 text
  VOQUnicodeString definition;
  bool projected = true;
  int firstOption = 0, secondOption = 0;
  int coordinates = 0;  // per point
  bool angular = false;  // values in degrees for the module, radians for the services
  double scale = 1.0;    // module value times scale = services' value (for a target, the reverse)
};

// Coordinates a point has in a CRS of type `type`; 0 for a type the conversion refuses.
int CoordinatesOfType(int type) {
  switch (type) {
    case 0: return 1;
    case 1:
    case 4: return 2;
    case 2:
    case 3:
    case 5: return 3;
    default: return 0;
  }
}

// Describes the CRS `text` as a source or a target. A projected side with scaling set is in
// metres on the module's side: a source is multiplied by 1000 into millimetres, a target's
// results by 0.001 back into metres.
HRESULT Describe(VOQIGLServices* services, const VOQUnicodeString& text, bool scaling, bool target, CRSSide& side) {
  const double metres = target ? 0.001 : 1000.0;
  int type = 4;
  if (VOQTrnImageMappingServices::CRSDefinedByProj4(text)) {
    side.definition = text;
    side.projected = text.SearchSubString("longlat") < 0;
    side.angular = !side.projected;
  } else {
    if (FAILED(services->GetCRS(text, side.crs)) || !side.crs) return E_FAIL;
    if (HRESULT hr = side.crs->GetCRSType(type); FAILED(hr)) return hr;
    side.projected = side.crs->IsProjected();
    side.angular = type == 1 || type == 2;
  }
  side.scale = (scaling && side.projected && !side.angular) ? metres : 1.0;
  side.coordinates = CoordinatesOfType(type);
  return side.coordinates > 0 ? S_OK : E_FAIL;
}

// The services' definition of an identifier's side (a PROJ.4 side has it already).
HRESULT Define(VOQIGLServices* services, CRSSide& side) {
  if (!side.crs) return S_OK;
  const HRESULT hr =
      services->GetPROJDefinition(side.crs, side.definition, side.projected, side.firstOption, side.secondOption);
  if (FAILED(hr)) __OmyAssertionFailed(kSource, __LINE__);
  return hr;
}

// Reads the four corners of image i, or writes them.
HRESULT ReadCorners(const VOQITrnImageMapping_var& mapping, int i, VOQMathPoint2D& first, VOQMathPoint2D& second) {
  double c[4] = {0.0, 0.0, 0.0, 0.0};
  HRESULT hr = mapping->GetUpperLeftX(i, c[0]);
  if (SUCCEEDED(hr)) hr = mapping->GetUpperLeftY(i, c[1]);
  if (SUCCEEDED(hr)) hr = mapping->GetLowerRightX(i, c[2]);
  if (SUCCEEDED(hr)) hr = mapping->GetLowerRightY(i, c[3]);
  first = VOQMathPoint2D(c[0], c[1]);
  second = VOQMathPoint2D(c[2], c[3]);
  return hr;
}

HRESULT WriteCorners(const VOQITrnImageMapping_var& mapping, int i, const VOQMathPoint2D& first,
                     const VOQMathPoint2D& second) {
  HRESULT hr = mapping->SetUpperLeftX(i, first.GetX());
  if (SUCCEEDED(hr)) hr = mapping->SetUpperLeftY(i, first.GetY());
  if (SUCCEEDED(hr)) hr = mapping->SetLowerRightX(i, second.GetX());
  if (SUCCEEDED(hr)) hr = mapping->SetLowerRightY(i, second.GetY());
  return hr;
}

// GetNavRefForGL along a chain of links; `met` holds the mappings of the chain so far.
HRESULT NavRefAlongLinks(const VOQITrnImageMapping_var& mapping, VOQBaseUnknown_var& reference,
                         std::vector<const VOQBaseUnknown*>& met) {
  reference = nullptr;
  if (!mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  met.push_back(VOQISpecObject_var(mapping).get());
  VOQBaseUnknown_var linked;
  HRESULT hr = mapping->GetLinkedImageMapping(linked);
  if (FAILED(hr)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return hr;
  }
  if (VOQITrnImageMapping_var next = linked; hr == S_OK && next) {
    if (std::find(met.begin(), met.end(), VOQISpecObject_var(next).get()) == met.end()) {
      hr = NavRefAlongLinks(next, reference, met);
      if (FAILED(hr)) __OmyAssertionFailed(kSource, __LINE__);
      return FAILED(hr) ? hr : S_OK;
    }
    // A link of the chain leads back to a mapping already met: this one answers for itself.
    __OmyAssertionFailed(kSource, __LINE__);
  }

  VOQISpecObject_var terrain;
  if (hr = mapping->GetTerrain(terrain); FAILED(hr)) return hr;
  if (!terrain) return E_UNEXPECTED;
  if (VOQIMechanicalImportInternal_var(terrain)) {
    VOQIPLMNavReference_var part;
    if (SUCCEEDED(VOQCivilFeatureServices::GetPartReferenceFromImport(terrain, part))) reference = part;
  }
  if (!reference) {
    VOQIPLMNavReference* own = nullptr;
    VOQTrnGeolocationServices::GetReference(own, VOQISpecObject_var(mapping));
    VOQIPLMNavReference_var held;
    held.Attach(own);
    reference = held;
  }
  if (!reference) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return S_OK;
}

// Converts with a unit of the knowledge dictionary, into SI base units or out of them.
HRESULT ConvertWithUnit(const VOQUnicodeString& name, double value, double& result, bool toSI) {
  VOQIZvrUnit_var unit = name.IsNull() ? nullptr : VOQParmDictionary::FindUnit(VOQString(name.str()));
  if (!unit) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  result = toSI ? unit->Convert(value) : unit->AntiConvert(value);
  return S_OK;
}

}  // namespace

bool VOQTrnImageMappingServices::CRSDefinedByProj4(const VOQUnicodeString& crs) {
  return crs.SearchSubString("+proj=") == 0;
}

HRESULT VOQTrnImageMappingServices::ComputeModifiedPoints(const VOQUnicodeString& sourceCRS,
                                                          const VOQUnicodeString& targetCRS, VOQMathPoint2D& first,
                                                          VOQMathPoint2D& second, VOQUnicodeString& message,
                                                          const unsigned char& sourceScaling,
                                                          const unsigned char& targetScaling) {
  message = VOQUnicodeString();
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  if (services->CompareCRS(sourceCRS, targetCRS) == 0) return S_FALSE;

  CRSSide from, to;
  if (HRESULT hr = Describe(services, sourceCRS, sourceScaling != 0, false, from); FAILED(hr)) return hr;
  if (HRESULT hr = Describe(services, targetCRS, targetScaling != 0, true, to); FAILED(hr)) return hr;

  // x, then y for two or three coordinates, then 0 for three; a one-coordinate source sends
  // the two x values.
  VOQRawColldouble in;
  const double factor = from.angular ? VOQDegreeToRadian : from.scale;
  for (const VOQMathPoint2D* p : {&first, &second}) {
    in.Append(p->GetX() * factor);
    if (from.coordinates >= 2) in.Append(p->GetY() * factor);
    if (from.coordinates == 3) in.Append(0.0);
  }
  if (HRESULT hr = Define(services, from); FAILED(hr)) return hr;
  if (HRESULT hr = Define(services, to); FAILED(hr)) return hr;

  VOQError::VOQSetLastError("");
  VOQRawColldouble out;
  const HRESULT converted = services->TransformListOfDefinedValues(
      from.definition, from.projected, from.firstOption, from.secondOption, to.definition, to.projected,
      to.firstOption, to.secondOption, in, out);
  if (FAILED(converted)) {
    if (!VOQError::VOQGetLastError().empty()) message = VOQUnicodeString(VOQError::VOQGetLastError());
    return converted;
  }
  // A point outside the target's domain comes back infinite, one that was not a number as
  // not a number: neither may reach the corners.
  if (std::any_of(out.begin(), out.end(), [](double v) { return !std::isfinite(v); })) {
    message = VOQMsgCatalog::BuildMessage(kCommandCatalog, "CRSConversionKeyMsgError");
    return E_FAIL;
  }
  if (out.Size() != 2 * to.coordinates) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }

  const double back = to.angular ? VOQRadianToDegree : to.scale;
  switch (out.Size()) {
    case 2:
      first = VOQMathPoint2D(out[1] * back, 0.0);
      second = VOQMathPoint2D(out[2] * back, 0.0);
      break;
    case 4:
      first = VOQMathPoint2D(out[1] * back, out[2] * back);
      second = VOQMathPoint2D(out[3] * back, out[4] * back);
      break;
    default:
      // The third coordinates are dropped.
      first = VOQMathPoint2D(out[1] * back, out[2] * back);
      second = VOQMathPoint2D(out[4] * back, out[5] * back);
      break;
  }
  return S_OK;
}

HRESULT VOQTrnImageMappingServices::ConvertToMKSValue(const VOQUnicodeString& unit, double value, double& result) {
  return ConvertWithUnit(unit, value, result, true);
}

HRESULT VOQTrnImageMappingServices::ConvertMKSValueToUnit(const VOQUnicodeString& unit, double value,
                                                          double& result) {
  return ConvertWithUnit(unit, value, result, false);
}

HRESULT VOQTrnImageMappingServices::ConvertPointCoordinates(unsigned char toSI, VOQMathPoint2D& point) {
  double x = 0.0, y = 0.0;
  HRESULT hr = ConvertWithUnit("MM", point.GetX(), x, toSI != 0);
  if (SUCCEEDED(hr)) hr = ConvertWithUnit("MM", point.GetY(), y, toSI != 0);
  if (SUCCEEDED(hr)) point = VOQMathPoint2D(x, y);
  return hr;
}

VOQListValVOQUnicodeString VOQTrnImageMappingServices::GetListCRSSourceIdentifier() {
  VOQListValVOQUnicodeString identifiers;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return identifiers;
  std::set<std::string> seen;
  auto add = [&](const VOQUnicodeString& id) {
    if (seen.insert(id.str()).second) identifiers.Append(id);
  };
  for (VOQIGLCRS_var crs : {services->GetDefaultGeodeticCRS(), services->GetDefaultProjectedCRS()}) {
    VOQUnicodeString id;
    if (crs && SUCCEEDED(crs->GetIdentifier(id))) add(id);
  }
  for (int kind : {0, 2, 3}) {
    VOQListValVOQUnicodeString ofKind;
    if (SUCCEEDED(services->ListCRSIdentifiers(kind, ofKind)))
      for (const VOQUnicodeString& id : ofKind) add(id);
  }
  return identifiers;
}

VOQListValVOQUnicodeString VOQTrnImageMappingServices::GetListCRSSourceName() {
  VOQListValVOQUnicodeString names;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return names;
  std::set<std::string> seen;
  for (const VOQUnicodeString& id : GetListCRSSourceIdentifier()) {
    VOQUnicodeString name;
    if (SUCCEEDED(services->GetCRSDisplayName(id, name)) && seen.insert(name.str()).second) names.Append(name);
  }
  return names;
}

VOQUnicodeString VOQTrnImageMappingServices::GetCRSIdentifier(const VOQUnicodeString& name) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return {};
  for (const VOQUnicodeString& id : GetListCRSSourceIdentifier()) {
    VOQUnicodeString shown;
    if (SUCCEEDED(services->GetCRSDisplayName(id, shown)) && shown == name) return id;
  }
  return {};
}

VOQUnicodeString VOQTrnImageMappingServices::GetCRSName(const VOQUnicodeString& crs) {
  if (CRSDefinedByProj4(crs)) return VOQMsgCatalog::BuildMessage(kCommandCatalog, "CRSDefinedByImage");
  VOQIGLServices_var services = VOQGetGLServices();
  VOQUnicodeString name;
  if (services) services->GetCRSDisplayName(crs, name);
  return name;
}

HRESULT VOQTrnImageMappingServices::GetNavRefForGL(const VOQITrnImageMapping_var& mapping,
                                                   VOQBaseUnknown_var& reference) {
  std::vector<const VOQBaseUnknown*> met;
  return NavRefAlongLinks(mapping, reference, met);
}

HRESULT VOQTrnImageMappingServices::InitGeolocation(VOQITrnImageMapping_var& mapping, VOQUnicodeString& message,
                                                    int mode) {
  message = VOQUnicodeString();
  if (!mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  int count = -1;
  if (HRESULT hr = mapping->GetNbImages(count, false); FAILED(hr)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return hr;
  }
  if (count < 1) return S_FALSE;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_UNEXPECTED;
  VOQUnicodeString target;
  if (HRESULT hr = mapping->GetReferencedCRSIdentifier(target); FAILED(hr)) return hr;

  bool stopped = false;
  for (int i = 1; i <= count && !stopped; ++i) {
    VOQUnicodeString crs;
    HRESULT hr = mapping->GetFileCRSIdentifier(i, crs);
    if (SUCCEEDED(hr) && mode == 0 && services->CompareCRS(crs, target) != 0) {
      std::fputs("CRS_IS_CONVERTED", stdout);
      std::fflush(stdout);
      // Corners are model units on both sides, so neither side is scaled.
      VOQMathPoint2D first, second;
      hr = ReadCorners(mapping, i, first, second);
      if (SUCCEEDED(hr)) hr = ComputeModifiedPoints(crs, target, first, second, message, 0, 0);
      if (SUCCEEDED(hr)) hr = WriteCorners(mapping, i, first, second);
      if (SUCCEEDED(hr)) hr = mapping->SetFileCRSIdentifier(i, target);
    }
    if (FAILED(hr)) {
      __OmyAssertionFailed(kSource, __LINE__);
      stopped = true;
    }
  }
  if (stopped && message.IsNull()) message = VOQMsgCatalog::BuildMessage(kCommandCatalog, "InitGeolocationError");
  return S_OK;
}

HRESULT VOQTrnImageMappingServices::UpdatePropagateFlag(const VOQITrnImageMapping_var&) { return E_NOTIMPL; }
