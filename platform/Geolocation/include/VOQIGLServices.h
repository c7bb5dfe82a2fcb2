#pragma once
// The geolocation services of the host: coordinate reference systems from PROJ (through
// GDAL), conversions of coordinates between them, and the nine values of a PLM reference's
// geolocation as feature attributes see them.
//
// Units of coordinates handed to the conversions ("model units"):
// - lengths (projected, geocentric and height coordinates) in millimetres, whatever the unit
//   of the system (metres, feet): the services convert to and from the system's own unit;
// - angles of a geographic system (types 1 and 2) in radians, latitude first: a point is
//   (latitude, longitude[, ellipsoidal height]);
// - a compound on a geographic base (type 5, e.g. "EPSG:4326+5773") takes degrees, longitude
//   first, as its type says its coordinates are no angles to convert.
// Heights are converted only between two systems of type 5 (or from or into a geocentric
// one); otherwise the third coordinate is left as it is. Nothing needs the network nor a
// grid that PROJ does not have; a conversion that would need one fails.
//
// The nine geolocation values, in their order: active flag, referenced CRS identifier,
// first, second and third axis, azimuth (degrees), first, second and third origin shift;
// the third axis and shift exist only in a 3-D geolocation.
//
// Failures answer E_FAIL (outputs untouched) unless said otherwise; a failed look-up or
// conversion leaves its text for VOQError::VOQGetLastError. Every operation also fails when
// the fault point "VOQIGLServices::<operation>" is armed.
#include "VOQBaseUnknown.h"
#include "VOQIGLCRS.h"
#include "VOQIGLExtension.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMComponent.h"
#include "VOQIPLMNavOccurrence.h"
#include "VOQIPLMNavReference.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQIZvrObject.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);

class VOQIGLServices : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGLServices)
 public:
  // The CRS object of `identifier`: an authority identifier ("EPSG:32631", a compound
  // "EPSG:2154+5720"), or any definition GDAL reads (PROJ.4, WKT), parsed without reading
  // files or the network. S_OK with the object (the same object for the same text);
  // E_FAIL for an unknown or malformed identifier and for a system of no type code.
  virtual HRESULT GetCRS(const VOQUnicodeString& identifier, VOQIGLCRS_var& crs) = 0;
  // The default geodetic CRS ("EPSG:4326") and the default projected CRS ("EPSG:3857"),
  // counted; null when the fault point is armed.
  virtual VOQIGLCRS_var GetDefaultGeodeticCRS() = 0;
  virtual VOQIGLCRS_var GetDefaultProjectedCRS() = 0;
  // 0 when the two identifiers designate the same system (the same text, or two texts PROJ
  // finds equivalent), so that no conversion is needed; 1 otherwise, also when either text
  // names no system (a conversion between them then fails). No fault point.
  virtual int CompareCRS(const VOQUnicodeString& first, const VOQUnicodeString& second) = 0;
  // Converts `count` points given as three arrays, in place, from `source` into `target`, in
  // model units (see above). `mode` must be 0 (E_INVALIDARG otherwise). S_OK, also for
  // count 0 and for the same system (points untouched). E_FAIL, arrays untouched, for null
  // systems or arrays, a negative count, or a point that cannot be converted.
  virtual HRESULT TransformPoints(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target, int count, double* x,
                                  double* y, double* z, int mode) = 0;
  // Converts a list of coordinates, 2 values a point for types 1 and 4, 3 for types 2, 3 and
  // 5, in model units, into `out` (replaced) with the target's number of values a point.
  // E_FAIL, `out` untouched, as TransformPoints fails, and when the list is no whole number
  // of points.
  virtual HRESULT TransformListOfValues(const VOQIGLCRS_var& source, const VOQIGLCRS_var& target,
                                        const VOQRawColldouble& in, VOQRawColldouble& out, int mode) = 0;
  // The PROJ definition of a system, for TransformListOfDefinedValues: its PROJ.4 text
  // (OGRSpatialReference::exportToProj4, "+proj=utm +zone=32 +datum=WGS84 +units=m
  // +no_defs" for EPSG:32632), its projected test (VOQIGLCRS::IsProjected) and two options:
  // (1, 0) when a point of the system has three coordinates (types 2, 3 and 5), else (0, 0).
  // A PROJ.4 text keeps no vertical reference of its own: EPSG:4979 gives the text of
  // EPSG:4326 and the options (1, 0). S_OK; E_FAIL (outputs untouched) for a null system and
  // for one that has no PROJ.4 form.
  virtual HRESULT GetPROJDefinition(const VOQIGLCRS_var& crs, VOQUnicodeString& definition, bool& projected,
                                    int& firstOption, int& secondOption) = 0;
  // Converts a list of coordinates from the system of one PROJ definition into that of
  // another, each given as a (definition, projected, options) triple: a PROJ.4 text (or any
  // text GetCRS reads, parsed the same way, offline), its projected test, and the options of
  // GetPROJDefinition, whose first says whether a point has three values (1) or two (0).
  // Values in model units, in the definition's own axis order (easting or longitude first):
  // lengths in millimetres whatever the system's unit (a "+units=us-ft" definition takes
  // millimetres too), angles in radians; a compound on a geographic base takes degrees, as
  // in TransformPoints. Heights are converted only between two compound definitions or with
  // a geocentric one; otherwise the third value is carried over (0 when the source has none).
  // `out` is replaced with the target's number of values a point.
  // Unlike TransformListOfValues, a point that PROJ cannot convert (outside the projection's
  // domain) does not fail the list: its values come back as +infinity, or as NaN when one of
  // its given values was NaN, so that the caller tells which points failed.
  // S_OK. E_INVALIDARG (with a text) for options other than (0, 0) and (1, 0) and for a
  // projected test that the definition contradicts (a geographic definition given as
  // projected, or the other way round). E_FAIL (with a text; `out` untouched) for a
  // definition that names no system, two systems that PROJ finds no way between, a vertical
  // system alone, and a list that is no whole number of points.
  virtual HRESULT TransformListOfDefinedValues(const VOQUnicodeString& sourceDefinition, bool sourceProjected,
                                               int sourceFirstOption, int sourceSecondOption,
                                               const VOQUnicodeString& targetDefinition, bool targetProjected,
                                               int targetFirstOption, int targetSecondOption,
                                               const VOQRawColldouble& in, VOQRawColldouble& out) = 0;
  // The name under which a system is shown: its name in PROJ's EPSG database for an EPSG
  // identifier ("WGS 84 / UTM zone 32N" for "EPSG:32632"), else the name of the system that
  // GetCRS makes of the text. S_OK; E_FAIL (name untouched) for a text GetCRS refuses.
  virtual HRESULT GetCRSDisplayName(const VOQUnicodeString& identifier, VOQUnicodeString& name) = 0;
  // The identifiers ("EPSG:32632") of the systems of one kind in PROJ's EPSG database, in
  // the order of their numeric codes, deprecated systems left out: kind 0 projected, 2
  // geographic 2-D, 3 compound. `identifiers` is replaced. S_OK; E_INVALIDARG (list
  // untouched) for another kind. The database is read once per process.
  virtual HRESULT ListCRSIdentifiers(int kind, VOQListValVOQUnicodeString& identifiers) = 0;
  // The EPSG unit codes of a system's coordinates, one per coordinate in the order the
  // conversions take them (VOQCrsDefinition::GetAxisUnitCodes): 9001 metre, 9003 US survey
  // foot, 9122 degree ...; -1 for a unit of no EPSG code. `codes` is replaced. S_OK;
  // E_FAIL (codes untouched) for a null system.
  virtual HRESULT GetAxisUnitCodes(const VOQIGLCRS_var& crs, VOQRawCollint& codes) = 0;
  // Gives the reference of `occurrence` a geolocation when it has none: in the CRS
  // `identifier`, or in the default projected CRS when it is empty (`identifier` then
  // receives the one used), with the axes (first, second[, third]); 3-D when `threeD` is
  // true or the CRS has type 5. S_OK with the new extension; S_FALSE with the geolocation
  // the reference had already (nothing changed; `identifier` receives its CRS). E_FAIL for
  // a null occurrence, an occurrence without reference or a reference that cannot be
  // geolocated, or an unknown CRS.
  virtual HRESULT CreateDefaultGeolocation(const VOQIPLMNavOccurrence_var& occurrence, VOQIGLExtension_var& extension,
                                           double first, double second, double third, bool threeD,
                                           VOQUnicodeString& identifier) = 0;
  // The PLM reference that the document of a linkable object represents, with a reference
  // for the caller. E_FAIL for a null object or one whose document has no reference.
  virtual HRESULT GetReference(const VOQILinkableObject_var& linkable, VOQIPLMNavReference*& reference) = 0;

  // Links: makes the external-link attribute `key` of the feature behind `access` point at
  // one value of the geolocation of `component` (a PLM reference, or an element that stands
  // for one). S_OK. E_FAIL (attribute untouched) for a null argument, a key that is no
  // external link of that feature, a component that is not geolocated, and for a third-axis
  // value of a 2-D geolocation.
  // Reads: the value of the geolocation that `element` (what such an attribute points to)
  // stands for; whichever value the element was linked to, each operation reads its own.
  // E_FAIL (output untouched) for a null element, one that stands for no geolocation, and
  // for a third-axis value of a 2-D geolocation.
  virtual HRESULT LinkActiveGeolocation(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                        VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadActiveGeolocation(const VOQIZvrObject_var& element, bool& active) = 0;
  virtual HRESULT LinkReferencedCRSIdentifier(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                              VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadReferencedCRSIdentifier(const VOQIZvrObject_var& element, VOQUnicodeString& identifier) = 0;
  virtual HRESULT LinkFirstAxis(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadFirstAxis(const VOQIZvrObject_var& element, double& value) = 0;
  virtual HRESULT LinkSecondAxis(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                 VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadSecondAxis(const VOQIZvrObject_var& element, double& value) = 0;
  virtual HRESULT LinkThirdAxis(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadThirdAxis(const VOQIZvrObject_var& element, double& value) = 0;
  virtual HRESULT LinkAzimuth(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                              VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadAzimuth(const VOQIZvrObject_var& element, double& degrees) = 0;
  virtual HRESULT LinkFirstAxisOriginShift(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                           VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadFirstAxisOriginShift(const VOQIZvrObject_var& element, double& value) = 0;
  virtual HRESULT LinkSecondAxisOriginShift(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                            VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadSecondAxisOriginShift(const VOQIZvrObject_var& element, double& value) = 0;
  virtual HRESULT LinkThirdAxisOriginShift(const VOQIPLMComponent_var& component, VOQISpecAttrAccess* access,
                                           VOQISpecAttrKey* key) = 0;
  virtual HRESULT ReadThirdAxisOriginShift(const VOQIZvrObject_var& element, double& value) = 0;
};
VOQDeclareHandle(VOQIGLServices);

// The process's geolocation services, counted; null when the fault point "VOQGetGLServices"
// is armed (a host without geolocation).
VOQIGLServices_var VOQGetGLServices();
