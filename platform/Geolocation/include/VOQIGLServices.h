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
