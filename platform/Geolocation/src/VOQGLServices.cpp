/*
 * Looks up coordinate reference systems, converts points between them, reads names and lists from
 * the EPSG database, and creates, links and reads geolocations on product objects. A system's text
 * goes through FindCRS into cached data, and a pair of such data goes through FindTransformation
 * into a cached conversion. The point and list conversions end in the Convert overload that takes
 * data pointers, which scales between model millimetres and the systems' units. The public
 * operations start with a named fault point, CompareCRS excepted, so a test can make one of them
 * fail before it touches its outputs.
 */
#include "VOQGLServices.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <ogr_srs_api.h>

#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQGLCRS.h"
#include "VOQGLParameter.h"
#include "VOQIGLGeolocalisable.h"

VOQImplementClass(VOQGLServices, TypeOfClass_Implementation, VOQIGLServices, "")

namespace {

// The texts behind the two default getters. The projected one is also what
// CreateDefaultGeolocation uses when it is given a null identifier.
constexpr const char* kDefaultGeodetic = "EPSG:4326";
constexpr const char* kDefaultProjected = "EPSG:3857";

// Puts the interface name before the operation, so Fails("GetCRS") asks for the fault point
// "VOQIGLServices::GetCRS". Renaming an operation string here changes the point that a test has to
// name.
bool Fails(const char* operation) { return VOQFaultPoints::Hit(std::string("VOQIGLServices::") + operation); }

}  // namespace

VOQIGLServices_var VOQGetGLServices() {
  // This point carries no interface prefix: it stands for the services being unavailable as a
  // whole, not for one operation failing.
  if (VOQFaultPoints::Hit("VOQGetGLServices")) return nullptr;
  return VOQGLServices::Instance();
}

namespace {
// Storage that is never destroyed: the CRS objects handed out refer to the services' caches
// until the process ends, whatever the order in which libraries go at exit.
alignas(VOQGLServices) unsigned char servicesStorage[sizeof(VOQGLServices)];
}  // namespace

VOQGLServices* VOQGLServices::Instance() {
  // The local static makes the construction happen once, at the first call, even if that call
  // comes from another static initialiser. Only the pointer is a static object, so no destructor
  // is registered for the services placed in the raw storage.
  static VOQGLServices* const services = ::new (servicesStorage) VOQGLServices;
  return services;
}

namespace {
// Made at load, so that its object is counted among the live objects before any test looks.
[[maybe_unused]] VOQGLServices* const servicesAtLoad = VOQGLServices::Instance();
}  // namespace

// Parses a text at its first use and returns the cached data afterwards. The key is the exact
// text, so two spellings of one system give two entries with different addresses. Failures are not
// cached: a bad text is parsed again, and its error recorded again, at each request.
const VOQGLCRS::Data* VOQGLServices::FindCRS(const std::string& text) {
  if (auto found = crss_.find(text); found != crss_.end()) return found->second.get();
  std::string error;
  std::optional<VOQCrsDefinition> definition = VOQCrsDefinition::Create(text, error);
  if (!definition) {
    VOQError::VOQSetLastError(error);
    return nullptr;
  }
  // A definition can parse and still be of a kind that the conversions have no use for. It is
  // refused here, before it is cached, so the callers need not test for it.
  if (definition->GetType() == VOQCrsDefinition::kUnsupported) {
    VOQError::VOQSetLastError("coordinate reference system '" + text +
                              "' is neither vertical, geographic, geocentric, projected nor compound");
    return nullptr;
  }
  auto data = std::make_unique<VOQGLCRS::Data>(*definition);
  // The address is taken before the move into the map. It stays valid because the map owns the
  // data through a unique_ptr and entries are not removed; CRS objects and the conversion keys
  // both hold such addresses.
  const VOQGLCRS::Data* kept = data.get();
  crss_.emplace(text, std::move(data));
  return kept;
}

VOQIGLCRS_var VOQGLServices::MakeCRS(const std::string& text) {
  VOQIGLCRS_var crs;
  // A failed look-up passes null on to Create; GetCRS therefore tests the resulting pointer and
  // not a status.
  crs.Attach(VOQGLCRS::Create(FindCRS(text)));
  return crs;
}

VOQCrsTransformation* VOQGLServices::FindTransformation(const VOQGLCRS::Data* source,
                                                        const VOQGLCRS::Data* target) {
  // The key has a direction: A to B and B to A are prepared and kept separately. It compares
  // addresses, which works because FindCRS returns the same address for the same text.
  const auto key = std::make_pair(source, target);
  if (auto found = transformations_.find(key); found != transformations_.end()) return found->second.get();
  std::string error;
  std::optional<VOQCrsTransformation> made =
      VOQCrsTransformation::Create(source->definition, target->definition, error);
  if (!made) {
    VOQError::VOQSetLastError(error);
    return nullptr;
  }
  // Moved to the heap so that the pointer handed out stays valid while later conversions are added
  // to the map.
  auto kept = std::make_unique<VOQCrsTransformation>(std::move(*made));
  VOQCrsTransformation* transformation = kept.get();
  transformations_.emplace(key, std::move(kept));
  return transformation;
}

HRESULT VOQGLServices::GetCRS(const VOQUnicodeString& identifier, VOQIGLCRS_var& crs) {
  if (Fails("GetCRS")) return E_FAIL;
  VOQIGLCRS_var found = MakeCRS(identifier.str());
  if (!found) return E_FAIL;
  // The output is assigned only after success, so a caller's previous system survives a failed
  // look-up.
  crs = found;
  return S_OK;
}

VOQIGLCRS_var VOQGLServices::GetDefaultGeodeticCRS() {
  if (Fails("GetDefaultGeodeticCRS")) return nullptr;
  return MakeCRS(kDefaultGeodetic);
}

VOQIGLCRS_var VOQGLServices::GetDefaultProjectedCRS() {
  if (Fails("GetDefaultProjectedCRS")) return nullptr;
  return MakeCRS(kDefaultProjected);
}

// Returns 0 for the same system and 1 otherwise; the result gives no ordering. Equal texts return
// 0 without being parsed, even if they name no system. Different texts are compared by definition,
// and a text that cannot be parsed makes the result 1.
int VOQGLServices::CompareCRS(const VOQUnicodeString& first, const VOQUnicodeString& second) {
  if (first == second) return 0;
  const VOQGLCRS::Data* a = FindCRS(first.str());
  const VOQGLCRS::Data* b = FindCRS(second.str());
  return (a && b && a->definition.IsSame(b->definition)) ? 0 : 1;
}

HRESULT VOQGLServices::Convert(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target, std::size_t count, double* x,
                               double* y, double* z) {
  // The cast gives null both for a null handle and for another implementation of the interface.
  // Either ends in E_FAIL, because only VOQGLCRS carries the cached data needed below.
  const auto* fromCRS = dynamic_cast<const VOQGLCRS*>(source.get());
  const auto* toCRS = dynamic_cast<const VOQGLCRS*>(target.get());
  if (!fromCRS || !toCRS) return E_FAIL;
  return Convert(fromCRS->GetData(), toCRS->GetData(), count, x, y, z,
                 VOQCrsTransformation::Angles::kRadiansLatitudeFirst, VOQCrsTransformation::Points::kAllOrNothing);
}

// Converts the caller's arrays in place, working on copies. With a horizontal factor of 1000, for
// example, x = 2500 mm enters the kernel as 2.5, and a result of 3.0 in a target with the same
// factor comes back as 3000. The steps must keep this order: divide by the source factors,
// transform, multiply by the target factors.
HRESULT VOQGLServices::Convert(const VOQGLCRS::Data* from, const VOQGLCRS::Data* to, std::size_t count, double* x,
                               double* y, double* z, VOQCrsTransformation::Angles angles,
                               VOQCrsTransformation::Points points) {
  VOQCrsTransformation* transformation = FindTransformation(from, to);
  if (!transformation) return E_FAIL;
  // Tested after the look-up, so even an empty request fails when no conversion exists between the
  // two systems. An identity leaves the arrays exactly as they were, without rounding from scaling
  // there and back.
  if (count == 0 || transformation->IsIdentity()) return S_OK;

  // Model millimetres into each system's own length unit and back; angles are the kernel's
  // business.
  std::vector<double> xs(x, x + count), ys(y, y + count);
  // The kernel gets three arrays in any case; a caller without heights is given zeros for the
  // third.
  std::vector<double> zs = z ? std::vector<double>(z, z + count) : std::vector<double>(count, 0.0);
  const bool heights = transformation->ConvertsHeights();
  auto scale = [count](std::vector<double>& values, double factor) {
    for (std::size_t i = 0; i < count; ++i) values[i] *= factor;
  };
  // A factor that is not positive means there is no length unit to apply, as for angular
  // coordinates, and the values pass through unscaled. The test also keeps the division away from
  // zero.
  if (from->horizontal > 0.0) {
    scale(xs, 1.0 / from->horizontal);
    scale(ys, 1.0 / from->horizontal);
  }
  // Heights are scaled only when the conversion changes them. Otherwise they stay in millimetres
  // in the copy, which is then not written back.
  if (heights && from->vertical > 0.0) scale(zs, 1.0 / from->vertical);
  if (!transformation->Transform(count, xs.data(), ys.data(), zs.data(), angles, points)) {
    VOQError::VOQSetLastError(transformation->GetErrorText());
    return E_FAIL;
  }
  if (to->horizontal > 0.0) {
    scale(xs, to->horizontal);
    scale(ys, to->horizontal);
  }
  if (heights && to->vertical > 0.0) scale(zs, to->vertical);
  // The caller's arrays are written only here, after the kernel has succeeded, so a failed
  // conversion leaves them untouched.
  std::copy(xs.begin(), xs.end(), x);
  std::copy(ys.begin(), ys.end(), y);
  // When heights are not converted, the caller's z keeps its value; this is how a third coordinate
  // is carried over.
  if (heights && z) std::copy(zs.begin(), zs.end(), z);
  return S_OK;
}

HRESULT VOQGLServices::TransformPoints(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target, int count, double* x,
                                       double* y, double* z, int mode) {
  if (Fails("TransformPoints")) return E_FAIL;
  if (mode != 0) return E_INVALIDARG;
  // Null x and y are accepted for a count of 0, since Convert returns before reading them. A null
  // z is accepted for any count and means points without heights. The sign is tested before the
  // cast to size_t, where -1 would become a huge count.
  if (count < 0 || (count > 0 && (!x || !y))) return E_FAIL;
  return Convert(source, target, static_cast<std::size_t>(count), x, y, z);
}

HRESULT VOQGLServices::TransformListOfValues(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target,
                                             const VOQRawColldouble& in, VOQRawColldouble& out, int mode) {
  if (Fails("TransformListOfValues")) return E_FAIL;
  if (mode != 0) return E_INVALIDARG;
  const auto* from = dynamic_cast<const VOQGLCRS*>(source.get());
  const auto* to = dynamic_cast<const VOQGLCRS*>(target.get());
  if (!from || !to) return E_FAIL;
  // The number of values a point has comes from each system, so the input and output lists can
  // differ in length: two points from a 3-value system to a 2-value one take 6 values and give 4.
  const int sourceValues = from->GetData()->definition.GetCoordinateCount();
  const int targetValues = to->GetData()->definition.GetCoordinateCount();
  // ConvertList reads a first and a second value for each point, so fewer than two values a point
  // must be refused before the call.
  if (sourceValues < 2 || targetValues < 2) {
    VOQError::VOQSetLastError("a vertical system alone has no points to convert");
    return E_FAIL;
  }
  return ConvertList(from->GetData(), to->GetData(), static_cast<std::size_t>(sourceValues),
                     static_cast<std::size_t>(targetValues), in, out,
                     VOQCrsTransformation::Angles::kRadiansLatitudeFirst, VOQCrsTransformation::Points::kAllOrNothing);
}

HRESULT VOQGLServices::ConvertList(const VOQGLCRS::Data* from, const VOQGLCRS::Data* to, std::size_t fromValues,
                                   std::size_t toValues, const VOQRawColldouble& in, VOQRawColldouble& out,
                                   VOQCrsTransformation::Angles angles, VOQCrsTransformation::Points points) {
  const std::vector<double>& values = in.data();
  // For example, 7 values at 3 a point leave a remainder of 1 and are refused, while 6 values make
  // 2 points. An empty list passes as 0 points.
  if (values.size() % fromValues != 0) {
    VOQError::VOQSetLastError("a list of " + std::to_string(values.size()) +
                              " values is not a whole number of points of " + std::to_string(fromValues) +
                              " coordinates");
    return E_FAIL;
  }
  const std::size_t count = values.size() / fromValues;
  // The interleaved list is split into one array per coordinate, as Convert expects. The z array
  // starts at 0, which is the height used for 2-value sources.
  std::vector<double> x(count), y(count), z(count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    x[i] = values[i * fromValues];
    y[i] = values[i * fromValues + 1];
    if (fromValues == 3) z[i] = values[i * fromValues + 2];
  }
  if (HRESULT hr = Convert(from, to, count, x.data(), y.data(), z.data(), angles, points); FAILED(hr)) return hr;
  // Built apart and moved into the output at the end, so the output is unchanged on failure and
  // may be the same list as the input.
  VOQRawColldouble result;
  result.Reserve(static_cast<int>(count * toValues));
  for (std::size_t i = 0; i < count; ++i) {
    result.Append(x[i]);
    result.Append(y[i]);
    if (toValues == 3) result.Append(z[i]);
  }
  out = std::move(result);
  return S_OK;
}

HRESULT VOQGLServices::GetPROJDefinition(const VOQIGLCRS_var& crs, VOQUnicodeString& definition, bool& projected,
                                         int& firstOption, int& secondOption) {
  if (Fails("GetPROJDefinition")) return E_FAIL;
  const auto* system = dynamic_cast<const VOQGLCRS*>(crs.get());
  if (!system) return E_FAIL;
  const VOQCrsDefinition& d = system->GetData()->definition;
  const std::string text = d.GetProj4();
  if (text.empty()) {
    VOQError::VOQSetLastError("the system " + system->GetData()->identifier + " has no PROJ.4 definition");
    return E_FAIL;
  }
  definition = VOQUnicodeString(text);
  // The flag and the two options follow the rules that TransformListOfDefinedValues checks:
  // projected means no angular coordinates, and the options are (1, 0) for three coordinates and
  // (0, 0) otherwise.
  projected = !d.HasAngularCoordinates();
  firstOption = d.GetCoordinateCount() == 3 ? 1 : 0;
  secondOption = 0;
  return S_OK;
}

HRESULT VOQGLServices::TransformListOfDefinedValues(const VOQUnicodeString& sourceDefinition, bool sourceProjected,
                                                    int sourceFirstOption, int sourceSecondOption,
                                                    const VOQUnicodeString& targetDefinition, bool targetProjected,
                                                    int targetFirstOption, int targetSecondOption,
                                                    const VOQRawColldouble& in, VOQRawColldouble& out) {
  if (Fails("TransformListOfDefinedValues")) return E_FAIL;
  // One end of the conversion, so that source and target go through the same checks. The text is
  // held by reference, which is enough because the array does not outlive the call.
  struct Side {
    const char* role;
    const VOQUnicodeString& text;
    bool projected;
    int first, second;
    const VOQGLCRS::Data* data = nullptr;
    std::size_t values = 2;
  };
  Side sides[] = {{"source", sourceDefinition, sourceProjected, sourceFirstOption, sourceSecondOption},
                  {"target", targetDefinition, targetProjected, targetFirstOption, targetSecondOption}};
  for (Side& side : sides) {
    // The first option selects three values a point and the second must be 0. Source errors are
    // reported before target errors, as the sides are checked in turn.
    if ((side.first != 0 && side.first != 1) || side.second != 0) {
      VOQError::VOQSetLastError(std::string("the ") + side.role + " options (" + std::to_string(side.first) + ", " +
                                std::to_string(side.second) + ") are neither (0, 0) nor (1, 0)");
      return E_INVALIDARG;
    }
    // The size of a point follows the caller's option here, whereas TransformListOfValues takes it
    // from the system's definition.
    side.values = side.first == 1 ? 3 : 2;
    side.data = FindCRS(side.text.str());
    if (!side.data) return E_FAIL;
    // Equality is the contradiction: projected together with angular coordinates, or not projected
    // together with lengths. Accepting it would let values be read in the wrong unit.
    if (side.projected == side.data->definition.HasAngularCoordinates()) {
      VOQError::VOQSetLastError(std::string("the ") + side.role + " definition '" + side.text.str() + "' " +
                                (side.projected ? "has angular coordinates but was given as projected"
                                                : "has coordinates in lengths but was given as not projected"));
      return E_INVALIDARG;
    }
  }
  // Unlike the operations on CRS objects, this one takes angles longitude first and asks for
  // unconvertible points to be marked instead of failing the whole list.
  return ConvertList(sides[0].data, sides[1].data, sides[0].values, sides[1].values, in, out,
                     VOQCrsTransformation::Angles::kRadiansLongitudeFirst,
                     VOQCrsTransformation::Points::kMarkUnconverted);
}

void VOQGLServices::ReadDatabase() {
  if (databaseRead_) return;
  // Set before the read, so the database is asked once even if it returns nothing; the lists and
  // names then stay empty.
  databaseRead_ = true;
  VOQGdalEnvironment::Prepare();
  // Holds GDAL's error messages while the database is read, keeping them from the handler
  // installed before. Its text is not used.
  VOQGdalErrorCapture quiet;
  int count = 0;
  OSRCRSInfo** entries = OSRGetCRSInfoListFromDatabase("EPSG", nullptr, &count);
  for (int i = 0; i < count; ++i) {
    const OSRCRSInfo* e = entries[i];
    const std::string identifier = std::string("EPSG:") + e->pszCode;
    // Names are kept for deprecated systems and for kinds that have no list, so this comes before
    // the filters below. A repeated identifier keeps its first name.
    databaseNames_.emplace(identifier, e->pszName != nullptr ? e->pszName : "");
    if (e->bDeprecated) continue;
    // The numbers are those that ListCRSIdentifiers accepts: 0 projected, 2 geographic 2D, 3
    // compound. Other types keep -1 and enter no list.
    int kind = -1;
    switch (e->eType) {
      case OSR_CRS_TYPE_PROJECTED: kind = 0; break;
      case OSR_CRS_TYPE_GEOGRAPHIC_2D: kind = 2; break;
      case OSR_CRS_TYPE_COMPOUND: kind = 3; break;
      default: break;
    }
    if (kind >= 0) identifiersByKind_[kind].push_back(identifier);
  }
  OSRDestroyCRSInfoList(entries);
  // The database answers in the order of the codes as texts, a system once per area of use;
  // the lists go by their numbers, each system once.
  auto number = [](const std::string& id) { return std::stol(id.substr(id.find(':') + 1)); };
  for (auto& [kind, ids] : identifiersByKind_) {
    std::stable_sort(ids.begin(), ids.end(),
                     [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
    // std::unique removes only neighbours that are equal, so it relies on the sort just done.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  }
}

HRESULT VOQGLServices::GetCRSDisplayName(const VOQUnicodeString& identifier, VOQUnicodeString& name) {
  if (Fails("GetCRSDisplayName")) return E_FAIL;
  ReadDatabase();
  // The database names come first, which spares parsing a system just to show its name. Texts that
  // are not listed EPSG identifiers fall through to the parsed definition.
  if (auto found = databaseNames_.find(identifier.str()); found != databaseNames_.end()) {
    name = VOQUnicodeString(found->second);
    return S_OK;
  }
  const VOQGLCRS::Data* data = FindCRS(identifier.str());
  if (!data) return E_FAIL;
  name = VOQUnicodeString(data->definition.GetName());
  return S_OK;
}

HRESULT VOQGLServices::ListCRSIdentifiers(int kind, VOQListValVOQUnicodeString& identifiers) {
  if (Fails("ListCRSIdentifiers")) return E_FAIL;
  if (kind != 0 && kind != 2 && kind != 3) return E_INVALIDARG;
  ReadDatabase();
  // A valid kind without entries gives an empty list and S_OK, replacing whatever the caller's
  // list held.
  VOQListValVOQUnicodeString list;
  if (auto found = identifiersByKind_.find(kind); found != identifiersByKind_.end()) {
    list.Reserve(static_cast<int>(found->second.size()));
    for (const std::string& id : found->second) list.Append(VOQUnicodeString(id));
  }
  identifiers = std::move(list);
  return S_OK;
}

HRESULT VOQGLServices::GetAxisUnitCodes(const VOQIGLCRS_var& crs, VOQRawCollint& codes) {
  if (Fails("GetAxisUnitCodes")) return E_FAIL;
  const auto* system = dynamic_cast<const VOQGLCRS*>(crs.get());
  if (!system) return E_FAIL;
  codes = VOQRawCollint(system->GetData()->definition.GetAxisUnitCodes());
  return S_OK;
}

// Adds a geolocation to the reference behind an occurrence, or returns the one already there. S_OK
// means it was created and S_FALSE that it existed; both pass SUCCEEDED, so a caller who needs the
// difference must compare the codes. The identifier is input and output: it returns the system
// actually used.
HRESULT VOQGLServices::CreateDefaultGeolocation(const VOQIPLMNavOccurrence_var& occurrence,
                                                VOQIGLExtension_var& extension, double first, double second,
                                                double third, bool threeD, VOQUnicodeString& identifier) {
  if (Fails("CreateDefaultGeolocation") || !occurrence) return E_FAIL;
  VOQIPLMNavReference* raw = nullptr;
  if (FAILED(occurrence->GetReference(raw)) || !raw) return E_FAIL;
  VOQIPLMNavReference_var reference;
  reference.Attach(raw);
  VOQIGLGeolocalisable_var geolocalisable = reference;
  if (!geolocalisable) return E_FAIL;

  VOQIGLExtension_var existing;
  // An existing geolocation is left as it is: the given coordinates are ignored and the requested
  // identifier is replaced by the existing one.
  if (SUCCEEDED(geolocalisable->GetGeolocation(existing)) && existing) {
    VOQUnicodeString used;
    existing->GetCRSIdentifier(used);
    identifier = used;
    extension = existing;
    return S_FALSE;
  }

  VOQIGLCRS_var crs;
  VOQUnicodeString used = identifier;
  // A null identifier selects the default projected system. Its identifier is read back, so that
  // AddGeolocation and the caller receive a real text.
  if (used.IsNull()) {
    crs = GetDefaultProjectedCRS();
    if (!crs) return E_FAIL;
    crs->GetIdentifier(used);
  } else if (FAILED(GetCRS(used, crs)) || !crs) {
    return E_FAIL;
  }
  int type = VOQCrsDefinition::kProjected2D;
  crs->GetCRSType(type);
  VOQRawColldouble axes{first, second};
  // A 3D projected system gets the third coordinate even when the caller did not ask for 3D. In
  // other cases the flag alone decides between two and three axes.
  if (threeD || type == VOQCrsDefinition::kProjected3D) axes.Append(third);
  if (FAILED(geolocalisable->AddGeolocation(used, axes))) return E_FAIL;
  VOQIGLExtension_var made;
  // The extension is fetched again because AddGeolocation returns only a status. The outputs are
  // set after this last check.
  if (FAILED(geolocalisable->GetGeolocation(made)) || !made) return E_FAIL;
  identifier = used;
  extension = made;
  return S_OK;
}

HRESULT VOQGLServices::GetReference(const VOQILinkableObject_var& linkable, VOQIPLMNavReference*& reference) {
  if (Fails("GetReference") || !linkable) return E_FAIL;
  VOQIPLMComponent* raw = nullptr;
  if (FAILED(linkable->GetPLMComponent(raw)) || !raw) return E_FAIL;
  VOQIPLMComponent_var component;
  component.Attach(raw);
  // This conversion asks the component for the reference interface and gives null when it is not a
  // reference.
  VOQIPLMNavReference_var found = component;
  if (!found) return E_FAIL;
  // Detach hands the pointer over without releasing it, so the caller must release the reference.
  reference = found.Detach();
  return S_OK;
}

// Points an attribute at a new parameter object that stands for one value of the component's
// geolocation. Everything is checked before the parameter is made: the attribute must exist and be
// of external type, and the geolocation must have the value, so a third axis cannot be linked on a
// 2-D one.
HRESULT VOQGLServices::Link(VOQGLValue value, const char* operation, const VOQIPLMComponent_var& component,
                            VOQISpecAttrAccess* access, VOQISpecAttrKey* key) {
  if (Fails(operation) || !component || !access || !key) return E_FAIL;
  VOQISpecAttrKey_var own;
  // The caller's key supplies only the name; the key that is checked and written is the one this
  // attribute access returns for it.
  own.Attach(access->GetAttrKey(key->GetName()));
  if (!own || own->GetType() != tk_external) return E_FAIL;
  VOQIGLGeolocalisable_var geolocalisable = component;
  VOQIGLExtension_var extension;
  if (!geolocalisable || FAILED(geolocalisable->GetGeolocation(extension)) ||
      !VOQGLValueAccess::Has(extension, value))
    return E_FAIL;
  VOQGLParameter* made = VOQGLParameter::Create(component.get(), value);
  if (!made) return E_FAIL;
  VOQIZvrObject_var parameter;
  parameter.Attach(made);
  return access->SetPointedElement(own, parameter);
}

// Finds the geolocation of an element and leaves the rest to the VOQGLValueAccess::Read overload
// chosen by the type of the output. That overload refuses a value the geolocation lacks, so no
// separate check is made here.
template <class T>
HRESULT VOQGLServices::Read(VOQGLValue value, const char* operation, const VOQIZvrObject_var& element, T& out) {
  if (Fails(operation) || !element) return E_FAIL;
  VOQIGLGeolocalisable_var geolocalisable = element;
  VOQIGLExtension_var extension;
  if (!geolocalisable || FAILED(geolocalisable->GetGeolocation(extension)) || !extension) return E_FAIL;
  return VOQGLValueAccess::Read(extension, value, out);
}

// The nine link and read operations, each the generic one for its value.
#define VOQ_GL_VALUE_OPERATIONS(Value, Type)                                                                \
  HRESULT VOQGLServices::Link##Value(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) { \
    return Link(VOQGLValue::Value, "Link" #Value, c, a, k);                                                 \
  }                                                                                                          \
  HRESULT VOQGLServices::Read##Value(const VOQIZvrObject_var& element, Type& out) {                          \
    return Read(VOQGLValue::Value, "Read" #Value, element, out);                                            \
  }

// The type given here must be the one whose VOQGLValueAccess::Read overload accepts the value; a
// mismatch such as Azimuth with bool would compile and then fail at each read. The value's name
// also forms the fault point, here "LinkActiveGeolocation" and "ReadActiveGeolocation".
VOQ_GL_VALUE_OPERATIONS(ActiveGeolocation, bool)
VOQ_GL_VALUE_OPERATIONS(ReferencedCRSIdentifier, VOQUnicodeString)
VOQ_GL_VALUE_OPERATIONS(FirstAxis, double)
VOQ_GL_VALUE_OPERATIONS(SecondAxis, double)
VOQ_GL_VALUE_OPERATIONS(ThirdAxis, double)
VOQ_GL_VALUE_OPERATIONS(Azimuth, double)
VOQ_GL_VALUE_OPERATIONS(FirstAxisOriginShift, double)
VOQ_GL_VALUE_OPERATIONS(SecondAxisOriginShift, double)
VOQ_GL_VALUE_OPERATIONS(ThirdAxisOriginShift, double)
