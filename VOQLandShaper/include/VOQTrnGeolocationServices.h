#pragma once
// The geolocation of the part that holds a feature, as every part of the terrain module
// reaches it: the PLM reference that carries it, its extension (CRS, axis values, azimuth,
// origin shifts), the default systems, conversions of two points and of a terrain's cloud
// body between systems, and the boxes of a moved body. All operations are static and keep
// nothing; they combine the operations of the host's geolocation services (VOQGetGLServices).
//
// Frame: a model point p lies at R(p - S) + A in the geolocation's CRS, A the axis values,
// S the origin shifts (the third of each only in a 3-D geolocation), R the rotation by minus
// the azimuth about the vertical line through the origin. Lengths in model millimetres,
// the azimuth in degrees. Values within the modeler's length and angle tests are no move.
//
// "The extension" below: the reference of GetReference, viewed as VOQIGLGeolocalisable, gives
// its geolocation extension; an operation has one only when every step succeeds with a
// non-null extension, and answers E_FAIL otherwise. The 2-D kind is tried first.
//
// GetReference(reference, feature)
//   A feature: the reference of the linkable object that its container is (the services'
//   GetReference); a null feature: the reference of the PLM occurrence on the current
//   editor's active path. E_FAIL without services, editor, path or occurrence. The
//   reference comes back counted: the caller releases it.
// GetGeolocation(extension, feature): S_OK with the extension, else E_FAIL.
// GetGeolocationAxis(first, second, third, feature)
//   Reads first, second (and for a 3-D geolocation third) while each read succeeds; a 2-D
//   geolocation leaves `third` as it was. The last status.
// GetGeolocationZ(feature): the third axis, 0.0 for a 2-D geolocation or on any failure.
// SetGeolocationAxis(first, second, third, update, feature)
//   Sets the axes (the third only in 3-D), stopping at the first failure; then, on success
//   and with `update` non-zero, the extension's update, whose status is returned.
// GetGeolocationCRS(name, identifier, feature): the extension's CRS name and identifier;
//   the identifier read's status.
// AddGeolocation(crs, first, second, third, feature)
//   Geolocates the feature's reference in `crs` at (first, second), with third only when the
//   CRS has type 5. The add's status; E_FAIL without services or when no add could be made
//   (no reference, or one that cannot be geolocated).
// AddDefaultGL(text): the services' default geolocation of the occurrence on the current
//   editor's path (axes 0, 2-D, `text` the CRS, see VOQIGLServices::CreateDefaultGeolocation);
//   its status; E_FAIL without services or occurrence.
// RemoveGeolocation(feature): the remove's status; E_FAIL without geolocalisable reference.
// GetCRSCode(crs, code): the CRS object's code (its status), or the look-up's status.
// GetDefaultGeodeticCRS(name, identifier), GetDefaultProjectionCRS(name, identifier): the
//   services' default systems; nothing without services or system.
// ComputeModifiedPoints(source, target, first, second)
//   Converts two points from `source` (type 1 in degrees, longitude in x; types 4 and 5 in
//   millimetres) into `target` (type 4 or 5, millimetres); heights only between two systems
//   of type 5. S_OK without change for the same system. E_FAIL without services, for a system
//   unknown or of another type, a type 5 that is no compound, and when the conversion fails
//   (the points are then untouched).
// ComputeModifiedCldBody(terrain, target)
//   A new cloud body of the terrain's geometric factory, owned by the caller: a copy of the
//   terrain's cloud body placed in the frame of the part's active geolocation and converted
//   from its CRS into `target` (a geographic target gets degrees, longitude in x; heights only
//   between two systems of type 5), with recomputed boxes. Null without terrain, body,
//   services, active geolocation or factory, for systems of refused types, and when the
//   conversion fails (no copy is left behind). Cost: linear in the body's points.
// UpdateBoundingBox(body): recomputes the boxes of every cell of the body. E_UNEXPECTED with an
//   assertion report for a null body.
// IsFormatNativelyGL(format): true only for the SRTM format, whose tiles carry their own
//   geolocation (VOQTrnImportServices::IsFormatSRTM).
// GetPLMNavReferenceFromFeature(feature): the PLM reference of the feature's document.
// Update(reference): the host's update of the reference (VOQCivilPLMServices::Update).
#include "VOQCldBody.h"
#include "VOQIGLExtension.h"
#include "VOQIPLMNavReference.h"
#include "VOQISpecObject.h"
#include "VOQLandShaperExport.h"
#include "VOQMathPoint.h"
#include "VOQString.h"

class ExportedByVOQLandShaper VOQTrnGeolocationServices {
 public:
  static HRESULT GetReference(VOQIPLMNavReference*& reference, const VOQISpecObject_var& feature);
  static HRESULT GetGeolocation(VOQIGLExtension_var& extension, const VOQISpecObject_var& feature);
  static HRESULT GetGeolocationAxis(double& first, double& second, double& third, const VOQISpecObject_var& feature);
  static double GetGeolocationZ(const VOQISpecObject_var& feature);
  static HRESULT SetGeolocationAxis(const double& first, const double& second, const double& third,
                                    const unsigned char& update, const VOQISpecObject_var& feature);
  static HRESULT GetGeolocationCRS(VOQUnicodeString& name, VOQUnicodeString& identifier,
                                   const VOQISpecObject_var& feature);
  static HRESULT AddGeolocation(const VOQUnicodeString& crs, const double& first, const double& second,
                                const double& third, const VOQISpecObject_var& feature);
  static HRESULT AddDefaultGL(VOQUnicodeString& text);
  static HRESULT RemoveGeolocation(const VOQISpecObject_var& feature);
  static HRESULT GetCRSCode(const VOQUnicodeString& crs, VOQUnicodeString& code);
  static void GetDefaultGeodeticCRS(VOQUnicodeString& name, VOQUnicodeString& identifier);
  static void GetDefaultProjectionCRS(VOQUnicodeString& name, VOQUnicodeString& identifier);
  static HRESULT ComputeModifiedPoints(const VOQUnicodeString& source, const VOQUnicodeString& target,
                                       VOQMathPoint& first, VOQMathPoint& second);
  static VOQCldBody* ComputeModifiedCldBody(const VOQISpecObject_var& terrain, const VOQUnicodeString& target);
  static HRESULT UpdateBoundingBox(VOQCldBody* body);
  static bool IsFormatNativelyGL(const VOQUnicodeString& format);
  static VOQIPLMNavReference_var GetPLMNavReferenceFromFeature(const VOQISpecObject_var& feature);
  static HRESULT Update(const VOQIPLMNavReference_var& reference);
};
