#pragma once
// The stand-in's geolocation services over the PROJ kernels VOQCrsDefinition and
// VOQCrsTransformation (see VOQIGLServices for the contracts). One object per process, made
// when the library is loaded (it touches neither GDAL nor PROJ until it is used) and never
// destroyed, so that the count of live objects does not change when a test first uses it.
// It keeps the systems it parsed (by the text they were asked with) and the conversions it
// prepared (by pair of systems), so that repeated look-ups and conversions do not go back to
// PROJ's database.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VOQCrsTransformation.h"
#include "VOQGLCRS.h"
#include "VOQGLValueAccess.h"
#include "VOQIGLServices.h"

class VOQGLServices : public VOQIGLServices {
  VOQDeclareClass
 public:
  // The process's services (not counted; they live until the process ends).
  static VOQGLServices* Instance();

  HRESULT GetCRS(const VOQUnicodeString& identifier, VOQIGLCRS_var& crs) override;
  VOQIGLCRS_var GetDefaultGeodeticCRS() override;
  VOQIGLCRS_var GetDefaultProjectedCRS() override;
  int CompareCRS(const VOQUnicodeString& first, const VOQUnicodeString& second) override;
  HRESULT TransformPoints(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target, int count, double* x, double* y,
                          double* z, int mode) override;
  HRESULT TransformListOfValues(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target, const VOQRawColldouble& in,
                                VOQRawColldouble& out, int mode) override;
  HRESULT GetPROJDefinition(const VOQIGLCRS_var& crs, VOQUnicodeString& definition, bool& projected,
                            int& firstOption, int& secondOption) override;
  HRESULT TransformListOfDefinedValues(const VOQUnicodeString& sourceDefinition, bool sourceProjected,
                                       int sourceFirstOption, int sourceSecondOption,
                                       const VOQUnicodeString& targetDefinition, bool targetProjected,
                                       int targetFirstOption, int targetSecondOption, const VOQRawColldouble& in,
                                       VOQRawColldouble& out) override;
  HRESULT GetCRSDisplayName(const VOQUnicodeString& identifier, VOQUnicodeString& name) override;
  HRESULT ListCRSIdentifiers(int kind, VOQListValVOQUnicodeString& identifiers) override;
  HRESULT GetAxisUnitCodes(const VOQIGLCRS_var& crs, VOQRawCollint& codes) override;
  HRESULT CreateDefaultGeolocation(const VOQIPLMNavOccurrence_var& occurrence, VOQIGLExtension_var& extension,
                                   double first, double second, double third, bool threeD,
                                   VOQUnicodeString& identifier) override;
  HRESULT GetReference(const VOQILinkableObject_var& linkable, VOQIPLMNavReference*& reference) override;

  HRESULT LinkActiveGeolocation(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadActiveGeolocation(const VOQIZvrObject_var& element, bool& active) override;
  HRESULT LinkReferencedCRSIdentifier(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a,
                                      VOQISpecAttrKey* k) override;
  HRESULT ReadReferencedCRSIdentifier(const VOQIZvrObject_var& element, VOQUnicodeString& identifier) override;
  HRESULT LinkFirstAxis(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadFirstAxis(const VOQIZvrObject_var& element, double& value) override;
  HRESULT LinkSecondAxis(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadSecondAxis(const VOQIZvrObject_var& element, double& value) override;
  HRESULT LinkThirdAxis(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadThirdAxis(const VOQIZvrObject_var& element, double& value) override;
  HRESULT LinkAzimuth(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadAzimuth(const VOQIZvrObject_var& element, double& degrees) override;
  HRESULT LinkFirstAxisOriginShift(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadFirstAxisOriginShift(const VOQIZvrObject_var& element, double& value) override;
  HRESULT LinkSecondAxisOriginShift(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a,
                                    VOQISpecAttrKey* k) override;
  HRESULT ReadSecondAxisOriginShift(const VOQIZvrObject_var& element, double& value) override;
  HRESULT LinkThirdAxisOriginShift(const VOQIPLMComponent_var& c, VOQISpecAttrAccess* a, VOQISpecAttrKey* k) override;
  HRESULT ReadThirdAxisOriginShift(const VOQIZvrObject_var& element, double& value) override;

 private:
  VOQGLServices() = default;
  // The system of a text, parsed once; null with the error text recorded when PROJ knows no
  // such system.
  const VOQGLCRS::Data* FindCRS(const std::string& text);
  VOQIGLCRS_var MakeCRS(const std::string& text);
  // The conversion between two systems, prepared once; null with the error text recorded
  // when PROJ finds none.
  VOQCrsTransformation* FindTransformation(const VOQGLCRS::Data* source, const VOQGLCRS::Data* target);
  // The conversion of points in model units (the only place where millimetres meet the
  // systems' own units), with the angle convention and the treatment of unconvertible points
  // of the caller.
  HRESULT Convert(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target, std::size_t count, double* x, double* y,
                  double* z);
  HRESULT Convert(const VOQGLCRS::Data* from, const VOQGLCRS::Data* to, std::size_t count, double* x, double* y,
                  double* z, VOQCrsTransformation::Angles angles, VOQCrsTransformation::Points points);
  // Converts a list of `fromValues` values a point (2 or 3) into `out` (replaced), `toValues`
  // a point: the third value carried over when it is not converted, 0 when the source has
  // none. E_FAIL with a text for a list that is no whole number of points.
  HRESULT ConvertList(const VOQGLCRS::Data* from, const VOQGLCRS::Data* to, std::size_t fromValues,
                      std::size_t toValues, const VOQRawColldouble& in, VOQRawColldouble& out,
                      VOQCrsTransformation::Angles angles, VOQCrsTransformation::Points points);
  // PROJ's EPSG database, read on first use: the identifiers of each kind of list, and the
  // names of all its systems by identifier.
  void ReadDatabase();
  HRESULT Link(VOQGLValue value, const char* operation, const VOQIPLMComponent_var& component,
               VOQISpecAttrAccess* access, VOQISpecAttrKey* key);
  template <class T>
  HRESULT Read(VOQGLValue value, const char* operation, const VOQIZvrObject_var& element, T& out);

  std::map<std::string, std::unique_ptr<VOQGLCRS::Data>> crss_;
  bool databaseRead_ = false;
  std::map<int, std::vector<std::string>> identifiersByKind_;
  std::map<std::string, std::string> databaseNames_;
  std::map<std::pair<const VOQGLCRS::Data*, const VOQGLCRS::Data*>, std::unique_ptr<VOQCrsTransformation>>
      transformations_;
};
