/*
 * Places images on terrains: it converts their corners between coordinate systems, manages the
 * mapping extension and its links, builds the shader material, and draws and exports textures
 * offscreen. InitGeolocation brings each image's corners to the mapping's CRS through
 * ComputeModifiedPoints, which describes both sides as a CRSSide first. UpdateTextureShaders then
 * cuts the placed images into tiles and gives each tile a sampler of a new material.
 * GenerateTextureImageShader draws a representation with such a material into a GPU texture;
 * CreatePolygonalRep and CreateFaceRep make representations for drawing. Many failures are
 * reported by an assertion and also returned.
 */
#include "VOQTrnImageMappingServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "IVisTextureExporter.h"
#include "VOQ3DBoundingSphere.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DPlanarFaceGP.h"
#include "VOQ3DViewpoint.h"
#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQCldGenServices.h"
#include "VOQGlobalFunctions2.h"
#include "VOQGraphicAttributeSet.h"
#include "VOQIGraphicMaterial.h"
#include "VOQIOsmExtension.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQMathBox.h"
#include "VOQPixelImage.h"
#include "VOQScopeGuard.h"
#include "VOQSupport.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTexturePixelImage.h"
#include "VOQTrnImageMappingGraphicMaterial.h"
#include "VOQTrnImageMappingShaderSteps.h"
#include "VOQVisInfiniteEnvironment.h"
#include "VOQZEKCellTessellator.h"
#include "VOQZEKCreateCellTessellator.h"
#include "VisTextureFactory.h"
#include "eTrnImageMappingInfo.h"
#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQComCmp.h"
#include "VOQDelete.h"
#include "VOQError.h"
#include "VOQGmoUtilitiesBody.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIGLServices.h"
#include "VOQIInputDescription.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQIMmiGlobalDispatcher.h"
#include "VOQIModelEvents.h"
#include "VOQIStructureAnalyse.h"
#include "VOQITrnFactory.h"
#include "VOQIUpgrade.h"
#include "VOQMathConstants.h"
#include "VOQMathLine.h"
#include "VOQMathTransformation.h"
#include "VOQMmSpecRelations.h"
#include "VOQModify.h"
#include "VOQMsgCatalog.h"
#include "VOQParmDictionary.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnGeolocationServices.h"
#include "VOQUpgradeContextImpl.h"
#include "VOQZEKOutput.h"

namespace Steps = VOQTrnImageMappingShaderSteps;

namespace {

constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingServices";
constexpr const char* kCommandCatalog = "VOQTrnImageMappingUICmd";
constexpr const char* kExtensionKey = "`TrnImageMapping`@`Dunmere.feat`";

// One side of a conversion: what the geolocation services are given, and how the module's
// values are brought to them and back.
struct CRSSide {
  // Describe fills all but the options, and for an identifier also leaves the definition empty;
  // Define completes these. A null crs is therefore the mark that the definition is already there.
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
  // A PROJ.4 text keeps the preset type and so has two coordinates; containing longlat makes it
  // angular and unprojected. Angular sides keep a scale of 1, because the caller applies the
  // degree factor instead. With scaling set, a projected source value of 652.5 is sent as 652500,
  // and a target result of 652500 comes back as 652.5.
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
  // The points are assigned even after a failed read, with zeros for the values not reached, so
  // the status has to be tested before they are used.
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
  // Writing stops at the first failure, and corners already set keep their new values.
  HRESULT hr = mapping->SetUpperLeftX(i, first.GetX());
  if (SUCCEEDED(hr)) hr = mapping->SetUpperLeftY(i, first.GetY());
  if (SUCCEEDED(hr)) hr = mapping->SetLowerRightX(i, second.GetX());
  if (SUCCEEDED(hr)) hr = mapping->SetLowerRightY(i, second.GetY());
  return hr;
}

// GetNavRefForGL along a chain of links; `met` holds the mappings of the chain so far.
HRESULT NavRefAlongLinks(const VOQITrnImageMapping_var& mapping, VOQBaseUnknown_var& reference,
                         std::vector<const VOQBaseUnknown*>& met) {
  // The last mapping of the chain answers for all those before it. With A linked to B and B linked
  // back to A, B finds A in met and answers itself, so the recursion ends. Only the addresses in
  // met are compared; they hold no count.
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
  // S_OK alone means that there is a link to follow; another success status sends the mapping on
  // to its own terrain.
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
  // The part of an imported terrain has precedence. When there is none, the reference comes from
  // the mapping's own container, and Attach takes over the count which GetReference hands out.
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
  // An empty name takes the same way as an unknown unit: it is reported, and result stays
  // untouched.
  VOQIZvrUnit_var unit = name.IsNull() ? nullptr : VOQParmDictionary::FindUnit(VOQString(name.str()));
  if (!unit) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  result = toSI ? unit->Convert(value) : unit->AntiConvert(value);
  return S_OK;
}

}  // namespace

// The text must begin with the marker; one that holds it further on is treated as an identifier.
bool VOQTrnImageMappingServices::CRSDefinedByProj4(const VOQUnicodeString& crs) {
  return crs.SearchSubString("+proj=") == 0;
}

// Converts the two corners in place and writes them only when everything succeeded. S_FALSE means
// equal systems and unchanged points, so callers must tell it from S_OK if they need to know that
// a conversion took place. The message is emptied first and filled for a failed conversion or a
// result that is not finite; other failures leave it empty.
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
  // Angle and length factors never combine, since Describe leaves the scale of an angular side at
  // 1. Thus 180 degrees is sent as 3.14159, whatever the scaling flag says.
  const double factor = from.angular ? VOQDegreeToRadian : from.scale;
  for (const VOQMathPoint2D* p : {&first, &second}) {
    in.Append(p->GetX() * factor);
    if (from.coordinates >= 2) in.Append(p->GetY() * factor);
    if (from.coordinates == 3) in.Append(0.0);
  }
  if (HRESULT hr = Define(services, from); FAILED(hr)) return hr;
  if (HRESULT hr = Define(services, to); FAILED(hr)) return hr;

  // The last error is cleared so that a text found after a failure belongs to this conversion and
  // not to an earlier one.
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
  // This test also guards the indexing below: with one, two or three coordinates per point the
  // size can only be 2, 4 or 6, so the default case is the one of six.
  if (out.Size() != 2 * to.coordinates) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }

  // The list counts from 1. A three-coordinate target gives x1, y1, z1, x2, y2, z2, so the second
  // point is read at 4 and 5; a one-coordinate target has no y, which becomes 0.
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

// The point is replaced only when both coordinates were converted, so a failure never leaves it
// with mixed units. Going to SI, (2500, 1000) becomes (2.5, 1).
HRESULT VOQTrnImageMappingServices::ConvertPointCoordinates(unsigned char toSI, VOQMathPoint2D& point) {
  double x = 0.0, y = 0.0;
  HRESULT hr = ConvertWithUnit("MM", point.GetX(), x, toSI != 0);
  if (SUCCEEDED(hr)) hr = ConvertWithUnit("MM", point.GetY(), y, toSI != 0);
  if (SUCCEEDED(hr)) point = VOQMathPoint2D(x, y);
  return hr;
}

// The default systems come first and the listed kinds after them. The set drops an identifier met
// again, so a default keeps its place at the head and is not repeated further down.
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

// Names are made unique as well, so two identifiers with one name give a single entry. Positions
// in this list therefore need not match those in the identifier list; use GetCRSIdentifier to go
// back.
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

// Searches in the order in which GetListCRSSourceName built its list, so a name shared by several
// systems leads to the first of them. An unknown name gives an empty string.
VOQUnicodeString VOQTrnImageMappingServices::GetCRSIdentifier(const VOQUnicodeString& name) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return {};
  for (const VOQUnicodeString& id : GetListCRSSourceIdentifier()) {
    VOQUnicodeString shown;
    if (SUCCEEDED(services->GetCRSDisplayName(id, shown)) && shown == name) return id;
  }
  return {};
}

// A PROJ.4 text is shown by a fixed message of the catalogue, without asking the services. An
// identifier whose name cannot be read gives an empty string.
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

// A failure at an image stops the loop but still returns S_OK: the message, which is then not
// empty, is what tells the caller. Images before the failing one keep their converted corners.
// S_FALSE means that the mapping has no images, and a mode other than 0 only checks that the file
// CRS can be read.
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
      VOQZEKOutput::GetOut() << "CRS_IS_CONVERTED" << std::flush;
      // Corners are model units on both sides, so neither side is scaled.
      VOQMathPoint2D first, second;
      // The file CRS is changed last, after the corners. Once it equals the target, a later call
      // finds nothing to convert, so the same corners are not converted twice.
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
  // A message from the conversion is more precise and is kept; the general one only fills the gap
  // for other failures.
  if (stopped && message.IsNull()) message = VOQMsgCatalog::BuildMessage(kCommandCatalog, "InitGeolocationError");
  return S_OK;
}

// ---------------------------------------------------------------------------------------
// Extension, links, comparison, notifications and upgrade

HRESULT VOQTrnImageMappingServices::GetImageMappingExtension(const VOQISpecObject_var& feature,
                                                             VOQITrnImageMapping_var& mapping) {
  VOQISpecObject_var extension;
  HRESULT hr = VOQCivilFeatureServices::GetFeatureExtension(feature, kExtensionKey, extension);
  // The handle is replaced even after a failure, so it does not keep pointing at an earlier
  // mapping.
  mapping = VOQITrnImageMapping_var(extension);
  return hr;
}

HRESULT VOQTrnImageMappingServices::MappingExtensionOnSpec(const VOQISpecObject_var& feature) {
  if (!feature) return E_FAIL;
  VOQITrnImageMapping_var mapping;
  HRESULT hr = GetImageMappingExtension(feature, mapping);
  return mapping ? hr : E_FAIL;
}

HRESULT VOQTrnImageMappingServices::RemoveImageMappingExtension(const VOQISpecObject_var& feature) {
  // The mapping's listener goes with the extension: the feature's dispatcher must let it go
  // first.
  VOQITrnImageMapping_var mapping;
  GetImageMappingExtension(feature, mapping);
  VOQIMmiGlobalDispatcher_var dispatcher = feature;
  if (VOQIMmiGlobalListener_var listener = mapping; listener && dispatcher) dispatcher->RemoveGlobalListener(listener);
  // Our own handle is dropped before the extension it points to is removed.
  mapping = nullptr;
  return VOQCivilFeatureServices::RemoveFeatureExtension(feature, kExtensionKey);
}

namespace {
// Reports a failed step at `line` and hands its status on.
HRESULT Reported(HRESULT hr, int line) {
  if (FAILED(hr)) __OmyAssertionFailed(kSource, line);
  return hr;
}
}  // namespace

// A mapping passed in is first cleared of what it shows. One with its own images is removed with
// its extension; one linked to another source loses that link; one already linked to this source
// ends the call with S_FALSE, and nothing changes. The remaining cases, a null mapping included,
// go on to the factory and then set the link.
HRESULT VOQTrnImageMappingServices::CreateLinkToImageMapping(VOQITrnImageMapping_var& mapping,
                                                             const VOQITrnImageMapping_var& source,
                                                             const VOQISpecObject_var& terrain,
                                                             const bool& withGeolocation) {
  if (!source || !terrain) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  if (mapping) {
    VOQBaseUnknown_var linked;
    HRESULT hr = mapping->GetLinkedImageMapping(linked);
    if (FAILED(hr)) return Reported(hr, __LINE__);
    // S_FALSE is read here as having no link, which is why it is tested before linked is compared
    // with the source.
    if (hr == S_FALSE) {
      // The terrain's mapping with images of its own goes; so must our handle on it first.
      mapping = nullptr;
      if (FAILED(hr = RemoveImageMappingExtension(terrain))) return Reported(hr, __LINE__);
    } else if (VOQComCmp(linked, source)) {
      return S_FALSE;
    } else if (FAILED(hr = mapping->RemoveLinkedImageMapping())) {
      return Reported(hr, __LINE__);
    }
  }
  VOQITrnFactory_var factory;
  factory.Attach(VOQTrnFeatureServices::GetTrnFactory(terrain));
  if (factory) mapping = factory->CreateImageMapping(terrain, static_cast<unsigned char>(withGeolocation ? 1 : 0));
  else __OmyAssertionFailed(kSource, __LINE__);
  if (!mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  HRESULT hr = mapping->SetLinkedImageMapping(VOQISpecObject_var(source));
  return FAILED(hr) ? Reported(hr, __LINE__) : S_OK;
}

// The linked mapping's content is copied before the link is cut, so a failed copy leaves the link
// in place. S_FALSE means that there was no link to remove.
HRESULT VOQTrnImageMappingServices::RemoveLinkToImageMapping(VOQITrnImageMapping_var& mapping) {
  if (!mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQBaseUnknown_var linked;
  HRESULT hr = mapping->GetLinkedImageMapping(linked);
  if (FAILED(hr)) return Reported(hr, __LINE__);
  if (!VOQITrnImageMapping_var(linked)) return S_FALSE;
  if (FAILED(hr = mapping->CopyFrom(linked))) return Reported(hr, __LINE__);
  if (FAILED(hr = mapping->RemoveLinkedImageMapping())) return Reported(hr, __LINE__);
  return S_OK;
}

HRESULT VOQTrnImageMappingServices::UpdatePropagateFlag(const VOQITrnImageMapping_var& mapping) {
  if (!mapping) return S_OK;
  VOQISpecObject_var feature = mapping;
  if (!feature) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The list belongs to the caller, hence the unique_ptr. A null list is taken to mean that
  // nothing points at the mapping, and only then is the flag cleared.
  std::unique_ptr<VOQListValVOQBaseUnknown_var> pointing(
      VOQMmSpecRelations(feature).GetPointingElements(VOQBaseUnknown::ClassId(), 1));
  if (!pointing)
    if (HRESULT hr = mapping->SetPropagateFlag(false); FAILED(hr)) return Reported(hr, __LINE__);
  return S_OK;
}

namespace {
// Reads one value of both mappings, b's first; S_OK and `differ` when both reads succeed.
template <class T, class Read>
HRESULT ReadBoth(const VOQITrnImageMapping_var& a, const VOQITrnImageMapping_var& b, Read read, bool& differ) {
  // differ is written only when both values could be read, so it keeps the caller's value after a
  // failure.
  T va{}, vb{};
  HRESULT hr = read(b, vb);
  if (SUCCEEDED(hr)) hr = read(a, va);
  if (FAILED(hr)) return hr;
  differ = !(va == vb);
  return S_OK;
}

// Whether image i shows the same in both mappings; false also when a value cannot be read.
bool SameImage(const VOQITrnImageMapping_var& a, const VOQITrnImageMapping_var& b, int i,
               const VOQListValVOQBaseUnknown_var& documentsA, const VOQListValVOQBaseUnknown_var& documentsB) {
  // Image i is compared with image i, so the same images in another order count as different. The
  // cheaper outcome comes first: document, then CRS, then corners. Corners must be exactly equal,
  // without tolerance, and a value that is not a number equals nothing.
  VOQIPLMDmtDocument_var docA = documentsA[i], docB = documentsB[i];
  if (!docA || !docB) {
    __OmyAssertionFailed(kSource, __LINE__);
    return false;
  }
  if (!VOQComCmp(docA, docB)) return false;
  VOQUnicodeString crsA, crsB;
  if (FAILED(b->GetFileCRSIdentifier(i, crsB)) || FAILED(a->GetFileCRSIdentifier(i, crsA))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return false;
  }
  if (!(crsA == crsB)) return false;
  using Corner = HRESULT (VOQITrnImageMapping::*)(int, double&);
  for (Corner corner : {&VOQITrnImageMapping::GetUpperLeftX, &VOQITrnImageMapping::GetUpperLeftY,
                        &VOQITrnImageMapping::GetLowerRightX, &VOQITrnImageMapping::GetLowerRightY}) {
    double va = 0.0, vb = 0.0;
    if (FAILED((b.get()->*corner)(i, vb)) || FAILED((a.get()->*corner)(i, va))) {
      __OmyAssertionFailed(kSource, __LINE__);
      return false;
    }
    if (!(va == vb)) return false;
  }
  return true;
}
}  // namespace

// Compares the settings first, then the number of images, then each image up to the first that
// differs. A difference in settings or number returns S_FALSE, but one found within the images
// returns S_OK with same false. Callers should therefore check for failure first and then read
// same, not deduce it from the success status.
HRESULT VOQTrnImageMappingServices::IsSame(const VOQITrnImageMapping_var& a, const VOQITrnImageMapping_var& b,
                                           bool& same) {
  same = false;
  if (!a || !b) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  same = true;
  bool differ = false;
  HRESULT hr = ReadBoth<int>(a, b, [](const VOQITrnImageMapping_var& m, int& v) { return m->GetImageQuality(v); }, differ);
  if (SUCCEEDED(hr) && !differ)
    hr = ReadBoth<bool>(a, b, [](const VOQITrnImageMapping_var& m, bool& v) { return m->GetTransparencyFlag(v); },
                        differ);
  if (SUCCEEDED(hr) && !differ)
    hr = ReadBoth<bool>(a, b, [](const VOQITrnImageMapping_var& m, bool& v) { return m->GetPropagateFlag(v); }, differ);
  if (FAILED(hr)) return Reported(hr, __LINE__);
  if (differ) {
    same = false;
    return S_FALSE;
  }
  VOQListValVOQBaseUnknown_var documentsA, documentsB;
  if (FAILED(hr = b->GetImageDocuments(documentsB)) || FAILED(hr = a->GetImageDocuments(documentsA)))
    return Reported(hr, __LINE__);
  if (documentsA.Size() != documentsB.Size()) {
    same = false;
    return S_FALSE;
  }
  for (int i = 1; i <= documentsA.Size() && same; ++i) same = SameImage(a, b, i, documentsA, documentsB);
  return S_OK;
}

HRESULT VOQTrnImageMappingServices::GetModificationChildren(const VOQISpecObject_var& feature,
                                                            const bool& visibleOnly,
                                                            VOQListValVOQISpecObject_var& children) {
  if (HRESULT hr = _GetModificationChildren(feature, nullptr, children); FAILED(hr)) return Reported(hr, __LINE__);
  // The filter runs after the whole collection, so a hidden feature is left out while the features
  // found below it can stay. A child whose state cannot be read is left out as well.
  if (visibleOnly && children.Size() > 0) {
    VOQListValVOQISpecObject_var shown;
    for (const VOQISpecObject_var& child : children) {
      bool hidden = false;
      if (!child || FAILED(VOQCivilFeatureServices::IsObjectHidden(child, hidden))) {
        __OmyAssertionFailed(kSource, __LINE__);
        continue;
      }
      if (!hidden) shown.Append(child);
    }
    children = shown;
  }
  return S_OK;
}

namespace {
// The features whose collection is under way on this thread, outermost first: a feature met
// again on the way down (features naming each other in a cycle) is not entered again.
thread_local std::vector<const VOQBaseUnknown*> descent;

// Pushes a feature for the length of a scope, so that each return of the collection takes it off
// again. Copying is barred because a second destructor would pop an entry that is not its own.
class Descent {
 public:
  explicit Descent(const VOQBaseUnknown* feature) { descent.push_back(feature); }
  ~Descent() { descent.pop_back(); }
  Descent(const Descent&) = delete;
  Descent& operator=(const Descent&) = delete;
  static bool IsUnderWay(const VOQBaseUnknown* feature) {
    return std::find(descent.begin(), descent.end(), feature) != descent.end();
  }
};

// Whether a change of `feature` shows: it has a surface, polygon cells or triangles.
bool HasSurface(const VOQISpecObject_var& feature) {
  // The tests run from left to right and stop at the first that holds; a failed triangle count is
  // taken as no triangles.
  int valid = 0, triangles = 0;
  return VOQGmoUtilitiesBody::GetHigherDimFromSpec(feature) == 2 ||
         VOQTrnFeatureServices::NbCldPolygonInSpec(feature, valid) > 0 ||
         (SUCCEEDED(VOQTrnFeatureServices::GetNbTrianglesFromPH(feature, triangles)) && triangles > 0);
}
}  // namespace

// Collects the features to which this one refers or which it aggregates, depth first: an element
// is added before the search goes on below it. The list is added to, not emptied, so what the
// caller passes in stays part of the search for duplicates. An element that fails is reported and
// passed over, and the others are still visited.
HRESULT VOQTrnImageMappingServices::_GetModificationChildren(const VOQISpecObject_var& feature,
                                                             const VOQISpecObject_var& exclude,
                                                             VOQListValVOQISpecObject_var& children) {
  if (!feature) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  if (exclude) children.RemoveValue(exclude);
  VOQIStructureAnalyse_var structure = feature;
  if (!structure) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The test has to come before here pushes the feature, which would otherwise find itself and
  // stop each call at once.
  if (Descent::IsUnderWay(feature->GetImpl())) return S_OK;
  Descent here(feature->GetImpl());
  VOQListValVOQBaseUnknown_var related, aggregated;
  structure->GetReferencedFeatures("VOQISpecObject", related);
  structure->GetAggregatedFeatures("VOQISpecObject", aggregated);
  for (const VOQBaseUnknown_var& a : aggregated)
    if (!related.Locate(a)) related.Append(a);
  for (const VOQBaseUnknown_var& r : related) {
    VOQISpecObject_var element = r;
    if (!element) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQIInputDescription_var description = element;
    int type = VOQIInputDescription::NoResult;
    if (!description || FAILED(description->GetFeatureType(type))) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    if (type != VOQIInputDescription::ResultBody && type != VOQIInputDescription::CloudBody) continue;
    // An element without a surface is not added, yet the descent goes on through it, since
    // features below it may have one.
    if (!children.Locate(element) && HasSurface(element)) children.Append(element);
    if (FAILED(_GetModificationChildren(element, feature, children))) __OmyAssertionFailed(kSource, __LINE__);
  }
  return S_OK;
}

void VOQTrnImageMappingServices::SendModifyNotif(const VOQISpecObject_var& feature) {
  if (!feature) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  VOQBaseUnknown_var dispatcher;
  // Attach takes over the count of the events object, so it is released when the variable ends.
  dispatcher.Attach(feature->GetEventsObject());
  if (!dispatcher) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  VOQModify modify(feature->GetImpl(), VOQBaseUnknown::ClassId(), 1);
  if (VOQIModelEvents_var events = dispatcher) events->Dispatch(modify);
}

// The deletion goes straight to the feature's visualisation, unlike SendModifyNotif, which sends
// its event through the dispatcher.
void VOQTrnImageMappingServices::SendDeleteNotif(const VOQISpecObject_var& feature) {
  VOQI3DGeoVisu_var visu = feature;
  if (!feature || !visu) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  VOQDelete removal(feature->GetImpl());
  visu->ModifyRep(removal);
}

HRESULT VOQTrnImageMappingServices::UpgradeFeature(const VOQISpecObject_var& mapping) {
  VOQIUpgrade_var upgrade = mapping;
  if (!mapping || !VOQITrnImageMapping_var(mapping) || !upgrade) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQUpgradeContextImpl* made = new VOQUpgradeContextImpl;
  if (!made) return E_UNEXPECTED;
  VOQIUpgradeContext_var context;
  // The variable owns the context from here on; made stays usable because context outlives it. The
  // control value is set before the context is passed to Upgrade.
  context.Attach(made);
  made->SetUpgradeControl(2);
  upgrade->Upgrade(context);
  return S_OK;
}

VOQUnicodeString VOQTrnImageMappingServices::GetFileName(const VOQILinkableObject_var& object) {
  VOQIPLMDmtDocument_var document = object;
  VOQUnicodeString name;
  if (document) document->GetFileName(name);
  return name;
}

VOQILinkableObject_var VOQTrnImageMappingServices::GetLinkableObject(const VOQIPLMDmtDocument_var& document) {
  VOQILinkableObject_var linkable = document;
  if (!linkable) __OmyAssertionFailed(kSource, __LINE__);
  return linkable;
}

// Finds the rectangle around the points along the drawing's axes; the corners come back in model
// coordinates. With direction (0, 1, 0), origin (10, 20) and points spanning x 8 to 14 and y 18 to
// 21, the local ranges are -2 to 4 and -2 to 1. The corners are (8, 21) and (14, 18), the width 6
// and the height 3. The centre is the given origin, not the middle of that rectangle.
HRESULT VOQTrnImageMappingServices::GetImageMappingExtentsForDwg(const VOQMathVector& direction,
                                                                 const VOQMathPoint& origin,
                                                                 const std::vector<VOQMathPoint>& points,
                                                                 VOQMathPoint2D& upperLeft, VOQMathPoint2D& lowerRight,
                                                                 VOQMathPoint2D& centre, double& width,
                                                                 double& height) {
  // The drawing's frame: its second axis the given vertical, its first that vertical turned
  // a quarter turn clockwise about the model's Z through the origin.
  VOQMathVector second = direction;
  const VOQMathTransformation quarter =
      VOQMathTransformation::Rotation(VOQMathLine(origin, VOQMathVector(0.0, 0.0, 1.0)), -VOQPIBY2);
  VOQMathVector first = quarter * direction;
  VOQMathVector third = first.Cross(second);
  // A direction along Z is turned onto itself, which makes the third axis a zero vector: no frame
  // can be built from it.
  if (points.size() < 3 || FAILED(first.Normalize()) || FAILED(second.Normalize()) || FAILED(third.Normalize())) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Carries the frame onto the absolute axes: a point's coordinates in the frame.
  const double rows[9] = {first.GetX(),  first.GetY(),  first.GetZ(),  second.GetX(), second.GetY(),
                          second.GetZ(), third.GetX(), third.GetY(), third.GetZ()};
  const VOQMathTransformation rotation(rows, VOQMathVector());
  const VOQMathVector shift = rotation * VOQMathVector(origin.GetX(), origin.GetY(), origin.GetZ());
  // Turning first and then moving back by the turned origin equals turning the point's offset from
  // the origin, so the origin lands at (0, 0, 0).
  const VOQMathTransformation toFrame = VOQMathTransformation::Translation(-shift) * rotation;
  VOQMathTransformation fromFrame;
  if (FAILED(toFrame.GetInverse(fromFrame))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The limits start inside out, so the first point sets all four of them.
  double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
  for (const VOQMathPoint& p : points) {
    const VOQMathPoint local = toFrame * p;
    xmin = std::min(xmin, local.GetX());
    xmax = std::max(xmax, local.GetX());
    ymin = std::min(ymin, local.GetY());
    ymax = std::max(ymax, local.GetY());
  }
  // A local height of 0 puts both corners in the frame's plane through the origin, whatever the
  // heights of the points.
  const VOQMathPoint ul = fromFrame * VOQMathPoint(xmin, ymax, 0.0);
  const VOQMathPoint lr = fromFrame * VOQMathPoint(xmax, ymin, 0.0);
  upperLeft = VOQMathPoint2D(ul.GetX(), ul.GetY());
  lowerRight = VOQMathPoint2D(lr.GetX(), lr.GetY());
  centre = VOQMathPoint2D(origin.GetX(), origin.GetY());
  width = xmax - xmin;
  height = ymax - ymin;
  return S_OK;
}

// Drawing texture material

const int VOQTrnImageMappingServices::s_MaxNbImageForShaders = 32;
const std::set<int> VOQTrnImageMappingServices::s_DamnedSamplerIndices = {24};

// Builds a new material and hands it over only on success, so the caller's pointer is untouched by
// a failure. An image that cannot be placed or loaded is passed over; one that cannot be cut into
// tiles, or a tile beyond the last sampler, ends the whole build.
HRESULT VOQTrnImageMappingServices::UpdateTextureShaders(const VOQITrnImageMapping_var& mapping,
                                                         VOQTrnImageMappingGraphicMaterial*& material,
                                                         VOQITrnImageMapping::TrnIMBlendMode blendMode) {
  if (!mapping || !VOQGlobalFunctions2::GetScalesServices()) return Reported(E_UNEXPECTED, __LINE__);
  VOQITrnImageMappingObservable_var observable = mapping;
  if (!observable) return Reported(E_UNEXPECTED, __LINE__);
  VOQIOsmExtension_var extension = mapping;
  if (!extension) return Reported(E_UNEXPECTED, __LINE__);
  VOQListValVOQBaseUnknown_var documents;
  mapping->GetImageDocuments(documents);
  const int n = documents.Size();
  if (n < 1) return E_FAIL;
  void* extended = nullptr;
  if (HRESULT hr = extension->GetExtendedFeature(VOQISpecObject::ClassId(), &extended); FAILED(hr) || !extended)
    return FAILED(hr) ? hr : E_FAIL;
  VOQISpecObject_var terrain;
  terrain.Attach(static_cast<VOQISpecObject*>(extended));
  Steps::Placement placement;
  if (FAILED(Steps::PreparePlacement(mapping, placement))) return Reported(E_UNEXPECTED, __LINE__);

  VOQTrnImageMappingGraphicMaterial* made = Steps::CreateTextureMaterial(terrain);
  if (!made) return E_FAIL;
  VOQScopeGuard releaseMaterial([&] { made->Release(); });
  std::vector<VOQUnicodeString> copies;
  // This guard is not dismissed: the temporary copies go on success as well as on failure. It is
  // declared after copies, so it runs while the list still exists.
  VOQScopeGuard deleteCopies([&] { Steps::DeleteTemporaryFiles(copies); });
  made->setShaderFileName("UpdateTexture.xml", nullptr);
  made->GenerateShader();
  SetMaterialColors(blendMode, terrain, made);

  int s = 1, count = 0;
  bool interrupted = false;
  for (int i = 1; i <= n; ++i) {
    double xUL = 0.0, yUL = 0.0, xLR = 0.0, yLR = 0.0;
    if (FAILED(Steps::PlaceImage(mapping, i, placement, xUL, yUL, xLR, yLR))) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQUnicodeString path, name;
    mapping->GetImageFilePath(i, true, path, name, true);
    // Noted before the interrupt request is read, so that the copy is deleted even when the image
    // is not loaded.
    copies.push_back(path);
    bool request = false;
    mapping->GetInterruptRequest(request);
    interrupted = request;
    if (request) continue;
    VOQPixelImage* image = Steps::LoadImage(path);
    if (!image) continue;
    VOQScopeGuard releaseImage([&] { image->Release(); });
    std::vector<TextureTile> tiles;
    // The order is left, right, bottom, top. Corners (0, 50) and (100, 0) give 0, 100, 0, 50.
    const std::array<float, 4> rectangle = {static_cast<float>(xUL), static_cast<float>(xLR),
                                            static_cast<float>(yLR), static_cast<float>(yUL)};
    if (FAILED(SplitTextureImageForShaders(image, rectangle, tiles))) return E_FAIL;
    for (const TextureTile& tile : tiles) {
      // The sampler number runs on from one image to the next, so all tiles of all images share
      // one limit. It can move ahead by more than one, which is why the tiles are counted apart in
      // count, the value given to the shader.
      s = Steps::NextSampler(s, s_DamnedSamplerIndices);
      if (s > s_MaxNbImageForShaders) return E_FAIL;
      Steps::SetTileParameters(*made, s, tile.second, tile.first);
      ++count;
      ++s;
    }
    observable->NotifyProgress(static_cast<int>(i * 100.0 / n), Steps::ProgressText());
  }
  Steps::SetNbTerrains(*made, count);
  if (!interrupted) observable->NotifyComputationDone(eTrnImageMappingInfo(1), false);
  made->SetStreamable(true);
  // From here the material belongs to the caller; without this call the guard would release it on
  // return.
  releaseMaterial.Dismiss();
  material = made;
  return S_OK;
}

HRESULT VOQTrnImageMappingServices::SplitTextureImageForShaders(VOQPixelImage* image,
                                                                const std::array<float, 4>& rectangle,
                                                                std::vector<TextureTile>& tiles) {
  // The callback receives each tile with a count of its own, which is given back once the texture
  // is made. Tiles are added to the list as they come, so after a failure it may hold some.
  return Steps::CutTiles(image, rectangle, [&](VOQPixelImage* tile, const std::array<float, 4>& r) {
    tiles.emplace_back(VisTextureFactory::CreateTexture(tile, false, false), r);
    tile->Release();
  });
}

HRESULT VOQTrnImageMappingServices::SetMaterialColors(VOQITrnImageMapping::TrnIMBlendMode blendMode,
                                                      VOQISpecObject* terrain, VOQGraphicMaterial* material) {
  if (!terrain || !material) return E_FAIL;
  Steps::SetMaterialColors(*material, terrain, blendMode);
  return S_OK;
}

bool VOQTrnImageMappingServices::IsInColoredMode(VOQISpecObject* terrain) { return Steps::IsInColoredMode(terrain); }

// A current material of whatever kind counts as displayed; its type is not checked. The pointer is
// counted and released at once, as only its presence matters. A feature without the material
// interface gives 0 with S_OK.
HRESULT VOQTrnImageMappingServices::IsMappedImgDisplayed(const VOQISpecObject_var& feature,
                                                         unsigned char& displayed) {
  displayed = 0;
  if (!feature) return Reported(E_UNEXPECTED, __LINE__);
  if (VOQIGraphicMaterial_var materials = feature) {
    VOQBaseUnknown* current = nullptr;
    if (SUCCEEDED(materials->GetCurrentMaterial(current)) && current) {
      current->Release();
      displayed = 1;
    }
  }
  return S_OK;
}

// Offscreen images and representations

namespace {

// The attribute set of the faces drawn offscreen.
const VOQGraphicAttributeSet kFaceAttributes(0xFD040420u, 255u);

}  // namespace

// A quality of 50 gives n = 5000, the longer side in drawing mode. A width of 200 and a height of
// 100 then give 5000 columns and 2500 rows, the shorter side being rounded up. Outside drawing
// mode the image is square whatever the proportions, and GenerateTextureImageShader makes up for
// it with the pixel aspect ratio.
HRESULT VOQTrnImageMappingServices::ComputeImageSize(int quality, double width, double height, bool drawingMode,
                                                     int& columns, int& rows) {
  if (quality < 10 || quality > 100) return E_FAIL;
  const int n = static_cast<int>(static_cast<float>(quality) / 100.0f * 10000.0);
  const double w = std::fabs(width), h = std::fabs(height);
  if (!drawingMode) {
    columns = rows = n;
  } else if (w > h) {
    columns = n;
    rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(w) * static_cast<float>(h)));
  } else {
    rows = n;
    columns = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(h) * static_cast<float>(w)));
  }
  return S_OK;
}

// Looks straight down on the representation with a parallel projection, draws it once into a GPU
// texture and exports that as an image. Drawing mode keeps the proportions, the given background
// and the given up direction; the other mode fills a square image on a cleared background with +Y
// up. The representation stays the caller's, but its bounding element, material and inheritance
// settings are changed.
HRESULT VOQTrnImageMappingServices::GenerateTextureImageShader(VOQ3DRep* rep, const VOQITrnImageMapping_var& mapping,
                                                               double width, double height,
                                                               const VOQMathPoint2D& centre,
                                                               const VOQTrnImageMappingGraphicMaterial* material,
                                                               VOQPixelImage*& image,
                                                               const std::array<unsigned char, 4>& background,
                                                               std::array<float, 3> up, bool drawingMode) {
  if (drawingMode && (!rep || !mapping || !material)) return Reported(E_UNEXPECTED, __LINE__);
  if (!mapping) return E_FAIL;
  int quality = -1;
  // The status can be dropped: quality starts at -1, which ComputeImageSize refuses.
  mapping->GetImageQuality(quality);
  int columns = 0, rows = 0;
  if (FAILED(ComputeImageSize(quality, width, height, drawingMode, columns, rows))) return E_FAIL;
  const double w = std::fabs(width), h = std::fabs(height);
  const double cx = centre.GetX(), cy = centre.GetY();

  IVisTexturePtr target = VisTextureFactory::CreateTextureGPUOnly(columns, rows, 4, 1);
  VOQSupport* support = target ? new VOQSupport(columns, rows) : nullptr;
  if (!support) return E_FAIL;
  if (!drawingMode) support->SetOffscreenFlag(1);
  VOQSupport_var gpu;
  gpu.Attach(createGPUSupport(support, target, 0, nullptr));
  // Gives up this function's own count; from here on only the GPU support is used.
  support->Release();
  if (!gpu || (!drawingMode && !rep)) return E_FAIL;
  if (!drawingMode) gpu->SetGlobalAmbientLight(1.0f, 1.0f, 1.0f);

  // The sphere passes through the corners of the drawn rectangle: a width of 6 and a height of 8
  // give a radius of 5.
  rep->SetBoundingElement(VOQ3DBoundingSphere(VOQMathPoint(cx, cy, 0.0),
                                              static_cast<float>(std::sqrt(w * w / 4.0 + h * h / 4.0))));
  gpu->SetViewMode(8, 1);
  gpu->SetViewMode(1, 1);
  gpu->SetViewMode(2, 0);
  VOQVisInfiniteEnvironment_var environment;
  environment.Attach(VOQVisInfiniteEnvironment::Create());
  if (!environment) return E_FAIL;
  environment->SetHDRMode(3);
  environment->RemovePlane();
  const std::array<unsigned char, 4> clear = drawingMode ? background : std::array<unsigned char, 4>{0, 0, 0, 0};
  environment->AddBasicBackground(VOQMathVector(0.0, 0.0, 1.0), clear, 1.0f);
  gpu->SetInfiniteEnvironment(environment);

  rep->SetGraphicMaterial(const_cast<VOQTrnImageMappingGraphicMaterial*>(material));
  rep->SetInheritanceMode(0x1004);
  rep->SetMaterialInheritance(2);

  // The projection is parallel, so the eye's height does not scale the picture; the zoom below
  // does that.
  const double eyeHeight = drawingMode ? std::sqrt(2.0) * std::max(w, h) : std::sqrt(w * w + h * h);
  const VOQMathVector upDirection =
      drawingMode ? VOQMathVector(up[0], up[1], up[2]) : VOQMathVector(0.0, 1.0, 0.0);
  VOQ3DViewpoint_var viewpoint;
  viewpoint.Attach(new VOQ3DViewpoint(VOQMathPoint(cx, cy, eyeHeight), VOQMathVector(0.0, 0.0, -1.0), upDirection,
                                      1.0f, 10000.0f, VOQ3DViewpoint::kConical, 0.0f));
  if (!viewpoint) return E_FAIL;
  viewpoint->SetProjectionType(VOQ3DViewpoint::kParallel);
  if (drawingMode) {
    viewpoint->SetTargetPosition(VOQMathPoint(cx, cy, 0.0));
    if (gpu->GetPixelAspectRatio() != 1.0f) __OmyAssertionFailed(kSource, __LINE__);
    // The zoom is taken from half the shorter side: 200 by 100 gives 1 / 50 = 0.02.
    viewpoint->SetZoom(static_cast<float>(1.0 / (0.5 * std::min(w, h))));
  } else {
    viewpoint->SetFocus(1.0f);
    // Here the image is square while the rectangle may not be. For 200 by 100 the ratio is 2, so a
    // pixel stands for twice as much width as height, and the zoom can follow the height alone.
    gpu->SetPixelAspectRatio(static_cast<float>(w / h));
    viewpoint->SetZoom(static_cast<float>(1.0 / (0.5 * h)));
  }

  gpu->AddViewpoint(viewpoint, 1);
  // The representation is lent to the viewpoint for this one drawing and taken out again, so that
  // the caller's object does not stay tied to a viewpoint about to go.
  viewpoint->BeginModification();
  viewpoint->AddRep(rep);
  viewpoint->EndModification();
  gpu->DrawSceneDirectly(nullptr, 0, 0);
  viewpoint->BeginModification();
  viewpoint->RemoveRep(rep);
  viewpoint->EndModification();
  gpu->RemoveViewpoint(viewpoint);

  VOQPixelImage* exported = nullptr;
  IVisTextureExporter::Export(target, exported);
  // Outside drawing mode a failed export still returns S_OK with a null image, so callers have to
  // test the image too.
  image = exported;
  if (drawingMode && !exported) return Reported(E_UNEXPECTED, __LINE__);
  return S_OK;
}

// Makes a flat face at Z = 0 with normals along +Z; the heights of the points are ignored. On
// success the three arrays pass to the caller, who frees them with delete[]. The representation
// can be null even with S_OK, so it needs its own test. The upper left corner and the centre are
// only read, for the radius of the bounding sphere.
HRESULT VOQTrnImageMappingServices::CreatePolygonalRep(const std::vector<VOQMathPoint>& points,
                                                       VOQMathPoint2D& upperLeft, VOQMathPoint2D& centre,
                                                       int*& triangles, float*& normals, float*& textureCoordinates,
                                                       VOQ3DRep*& rep) {
  const std::size_t n = points.size();
  if (n < 3) return E_INVALIDARG;
  bool degenerate = false;
  // The modulo closes the polygon, so the edge from the last point to the first is tested too. The
  // negated comparison also refuses a distance that is not a number. All faulty edges are reported
  // before the call gives up.
  for (std::size_t k = 0; k < n; ++k)
    if (!(points[k].DistanceTo(points[(k + 1) % n]) > 0.0)) {
      __OmyAssertionFailed(kSource, __LINE__);
      degenerate = true;
    }
  if (degenerate) return E_INVALIDARG;

  std::vector<float> vertices(3 * n, 0.0f);
  auto ownedNormals = std::make_unique<float[]>(3 * n);
  auto ownedTexture = std::make_unique<float[]>(3 * n);
  auto ownedTriangles = std::make_unique<int[]>(3 * (n - 2));
  static constexpr float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  for (std::size_t k = 0; k < n; ++k) {
    vertices[3 * k] = static_cast<float>(points[k].GetX());
    vertices[3 * k + 1] = static_cast<float>(points[k].GetY());
    ownedNormals[3 * k] = 0.0f;
    ownedNormals[3 * k + 1] = 0.0f;
    ownedNormals[3 * k + 2] = 1.0f;
    // Only the first four points get the corners of the texture, in the order of the polygon;
    // further points get (0, 0).
    ownedTexture[3 * k] = k < 4 ? kCorners[k][0] : 0.0f;
    ownedTexture[3 * k + 1] = k < 4 ? kCorners[k][1] : 0.0f;
    ownedTexture[3 * k + 2] = 0.0f;
  }
  // The triangles form a fan around the first point, so the whole polygon must be visible from
  // there, as in a convex one. Indices are offsets into the float array, three per point: five
  // points give 0 3 6, 0 6 9 and 0 9 12.
  for (std::size_t k = 0; k + 2 < n; ++k) {
    ownedTriangles[3 * k] = 0;
    ownedTriangles[3 * k + 1] = static_cast<int>(3 * k + 3);
    ownedTriangles[3 * k + 2] = static_cast<int>(3 * k + 6);
  }
  const int size = static_cast<int>(3 * n);
  VOQ3DFaceGP* face = new VOQ3DFaceGP(vertices.data(), size, ownedNormals.get(), size, ownedTriangles.get(),
                                      static_cast<int>(n - 2), nullptr, 0, nullptr, nullptr, 0, nullptr, 42,
                                      ownedTexture.get(), 3);
  VOQ3DCustomRep* custom = face ? VOQ3DCustomRep::CreateRep() : nullptr;
  if (custom) {
    custom->AddGP(face, kFaceAttributes);
    custom->SetBoundingElement(VOQ3DBoundingSphere(VOQMathPoint(centre.GetX(), centre.GetY(), 0.0),
                                                   static_cast<float>(upperLeft.DistanceTo(centre))));
  } else if (face) {
    face->Release();
  }
  rep = custom;
  triangles = ownedTriangles.release();
  normals = ownedNormals.release();
  textureCoordinates = ownedTexture.release();
  return S_OK;
}

HRESULT VOQTrnImageMappingServices::CreateFaceRep(VOQFace* face, VOQ3DRep*& rep) {
  if (!face) return Reported(E_INVALIDARG, __LINE__);
  VOQZEKCellTessellator* tessellator = VOQZEKCreateCellTessellator(0.1, VOQPIBY4);
  // Without a tessellator the call succeeds but leaves rep as the caller passed it, so set it to
  // null beforehand.
  if (!tessellator) return S_OK;
  // The guard releases the tessellator only at the end, after the representation has been built
  // from the iterators it gave out.
  VOQScopeGuard release([&] { tessellator->Release(); });
  tessellator->AddFace(face);
  tessellator->Run();
  unsigned char planar = 0;
  short orientation = 0;
  VOQZEKTessPointIter* points = nullptr;
  VOQZEKTessStripeIter* strips = nullptr;
  VOQZEKTessFanIter* fans = nullptr;
  VOQZEKTessPolyIter* polygons = nullptr;
  VOQZEKTessTrianIter* triangles = nullptr;
  tessellator->GetFace(face, planar, points, strips, fans, polygons, triangles, orientation);
  if (HRESULT hr = Create3DRepOverFaceFromTesselation(planar, orientation, points, strips, fans, polygons, triangles,
                                                      rep);
      FAILED(hr))
    return Reported(hr, __LINE__);
  return S_OK;
}

// Copies the tessellation into arrays and builds one face from them. An orientation of 1 means
// that the face looks the other way: the normals are negated and the order of the corners in each
// triangle, strip and fan is turned, since both have to agree on the visible side. All five
// iterators are required, even when one has no elements.
HRESULT VOQTrnImageMappingServices::Create3DRepOverFaceFromTesselation(
    unsigned char planar, short orientation, VOQZEKTessPointIter* points, VOQZEKTessStripeIter* strips,
    VOQZEKTessFanIter* fans, VOQZEKTessPolyIter* polygons, VOQZEKTessTrianIter* triangles, VOQ3DRep*& rep) {
  if (!points || !strips || !fans || !polygons || !triangles) return E_INVALIDARG;
  const int nbPoints = points->GetNbPoints();
  if (nbPoints < 1) return E_FAIL;
  const bool reversed = orientation == 1;

  std::vector<float> vertices(3 * static_cast<std::size_t>(nbPoints), 0.0f);
  // A planar face needs one normal, taken from the point with index 0; otherwise each point has
  // its own at the same offset as its coordinates. Point indices must lie between 0 and nbPoints -
  // 1, as they address the arrays directly.
  std::vector<float> normals(planar ? 3 : vertices.size(), 0.0f);
  double low[3] = {1e10, 1e10, 1e10}, high[3] = {-1e10, -1e10, -1e10};
  for (points->Reset(); !points->IsExhausted(); points->GoToNext()) {
    const std::size_t at = 3 * static_cast<std::size_t>(points->GetIndex());
    float xyz[3] = {}, normal[3] = {1.0f, 0.0f, 0.0f};
    points->GetPoint(xyz);
    if (points->GetNormal(normal) != S_OK) normal[0] = 1.0f, normal[1] = 0.0f, normal[2] = 0.0f;
    for (int c = 0; c < 3; ++c) {
      vertices[at + c] = xyz[c];
      low[c] = std::min(low[c], static_cast<double>(xyz[c]));
      high[c] = std::max(high[c], static_cast<double>(xyz[c]));
    }
    if (!planar || at == 0)
      for (int c = 0; c < 3; ++c) normals[(planar ? 0 : at) + c] = reversed ? -normal[c] : normal[c];
  }

  auto elements = [](VOQZEKTessIndexIter* iterator) {
    std::vector<std::vector<int>> all;
    for (iterator->Reset(); !iterator->IsExhausted(); iterator->GoToNext()) {
      int nb = 0;
      const int* indices = nullptr;
      if (SUCCEEDED(iterator->GetIndices(nb, indices))) {
        std::vector<int> offsets;
        // The face takes offsets into the float array, not point numbers: indices 0, 2, 3 become
        // 0, 6, 9.
        for (int k = 0; k < nb; ++k) offsets.push_back(3 * indices[k]);
        all.push_back(std::move(offsets));
      }
    }
    return all;
  };
  std::vector<int> triangleIndices, stripIndices, perStrip, fanIndices, perFan;
  for (std::vector<int>& t : elements(triangles)) {
    if (reversed) std::reverse(t.begin(), t.end());
    triangleIndices.insert(triangleIndices.end(), t.begin(), t.end());
  }
  for (std::vector<int>& strip : elements(strips)) {
    // In a strip every second triangle is wound the other way, so reversing the points turns the
    // sides only when their number is odd. An even strip first gives up its last triangle: 0 3 6 9
    // becomes the triangle 9 3 6 and the strip 6 3 0.
    if (reversed) {
      const std::size_t m = strip.size();
      if (m % 2 == 0 && m >= 4) {
        // The last triangle of an even strip would change sides once the strip is reversed:
        // it becomes a triangle of its own.
        triangleIndices.insert(triangleIndices.end(), {strip[m - 1], strip[m - 3], strip[m - 2]});
        strip.pop_back();
      }
      std::reverse(strip.begin(), strip.end());
    }
    perStrip.push_back(static_cast<int>(strip.size()));
    stripIndices.insert(stripIndices.end(), strip.begin(), strip.end());
  }
  for (std::vector<int>& fan : elements(fans)) {
    // The first point is the centre shared by all triangles of the fan and must stay in front: 0 3
    // 6 9 becomes 0 9 6 3.
    if (reversed && fan.size() > 1) std::reverse(fan.begin() + 1, fan.end());
    perFan.push_back(static_cast<int>(fan.size()));
    fanIndices.insert(fanIndices.end(), fan.begin(), fan.end());
  }

  const int size = static_cast<int>(vertices.size());
  // Counted only now, because reversed strips may have added triangles of their own.
  const int nbTriangles = static_cast<int>(triangleIndices.size() / 3);
  VOQ3DFaceGP* face =
      planar ? new VOQ3DPlanarFaceGP(vertices.data(), size, normals.data(), triangleIndices.data(), nbTriangles,
                                     stripIndices.data(), static_cast<int>(perStrip.size()), perStrip.data(),
                                     fanIndices.data(), static_cast<int>(perFan.size()), perFan.data(), 21)
             : new VOQ3DFaceGP(vertices.data(), size, normals.data(), size, triangleIndices.data(), nbTriangles,
                               stripIndices.data(), static_cast<int>(perStrip.size()), perStrip.data(),
                               fanIndices.data(), static_cast<int>(perFan.size()), perFan.data(), 21);
  VOQ3DCustomRep* custom = face ? VOQ3DCustomRep::CreateRep() : nullptr;
  if (custom) {
    custom->AddGP(face, kFaceAttributes);
    // The sphere encloses the box of the points: sides of 2, 4 and 4 have a diagonal of 6 and give
    // a radius of 3.
    const double dx = high[0] - low[0], dy = high[1] - low[1], dz = high[2] - low[2];
    custom->SetBoundingElement(
        VOQ3DBoundingSphere(VOQMathPoint((low[0] + high[0]) / 2.0, (low[1] + high[1]) / 2.0, (low[2] + high[2]) / 2.0),
                            static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz) / 2.0)));
  } else if (face) {
    face->Release();
  }
  rep = custom;
  return S_OK;
}

// Both arrays need room for two values: first receives the left and top limits, second the right
// and bottom ones. The cloud body is preferred to the ordinary body; when the terrain has neither,
// the arrays are not written.
void VOQTrnImageMappingServices::GetPartCoordCornerMesh(VOQISpecObject* terrain, double* first, double* second) {
  if (!terrain || !first || !second) return;
  const VOQISpecObject_var feature(terrain);
  VOQMathBox box;
  if (VOQCldBody* cloud = VOQCldGenServices::GetCldBody(feature)) box = cloud->GetBoundingBox();
  else if (VOQBody* body = VOQCldGenServices::GetBody(feature)) box = body->GetBoundingBox();
  else return;
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, zmin = 0.0, zmax = 0.0;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  first[0] = xmin;
  first[1] = ymax;
  second[0] = xmax;
  second[1] = ymin;
}

// Writes the image as a TIFF file into the folder from the environment, or else the temporary one.
// A single name is cut at its first dot, so ortho.v2.tif with the suffix 3 gives ortho_3.tif;
// several names, or none, give the merged name. Images with the same name and suffix share one
// path.
void VOQTrnImageMappingServices::DebugPixelImage(VOQTexturePixelImage* image, const VOQUnicodeString& suffix,
                                                 const VOQListValVOQUnicodeString& names) {
  if (!image) return;
  const char* out = std::getenv("QTB_UVT_OUT");
  std::string folder = out && *out ? out : VOQSysTemporaryDirectory::GetPath();
  if (folder.empty()) return;
  folder += "/";
  if (const char* log = std::getenv("UVT_LOG_NAME"); log && *log) {
    folder += log;
    std::error_code ignored;
    // The overload with an error code does not throw when the folder cannot be made; the write is
    // then attempted all the same.
    std::filesystem::create_directories(folder, ignored);
    folder += "/";
  }
  std::string file = "ImageMapping_Merge";
  if (names.Size() == 1) {
    const std::string& name = names[1].str();
    file = name.empty() ? "ImageMapping" : name.substr(0, name.find('.'));
  }
  const std::string path = folder + file + "_" + suffix.str() + ".tif";
  VOQZEKOutput::GetOut() << "WriteToFile " << path << "\n";
  image->WriteToFile("TIFF", VOQString(path.c_str()));
}
