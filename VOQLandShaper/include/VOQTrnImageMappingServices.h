#pragma once
// Services of the image mappings, static and stateless, for the host's image-mapping commands
// and the module's own image-mapping classes.
//
// Coordinate reference systems, units and geolocation
//
// A CRS is designated by a text: one that begins with "+proj=" is a PROJ.4 definition, any
// other an identifier of the geolocation services (VOQIGLServices). Corners of images are
// model units (millimetres for a CRS whose coordinates are lengths, degrees for a geographic
// one, as VOQITrnImageMapping holds them).
//
// CRSDefinedByProj4(crs)
//   True when crs begins with "+proj=".
// ComputeModifiedPoints(sourceCRS, targetCRS, first, second, message, sourceScaling,
//                       targetScaling)
//   Converts two points (an image's upper-left and lower-right corners) from sourceCRS into
//   targetCRS, in place. message := empty first. S_FALSE, points untouched, when the
//   geolocation services find both texts designate one CRS. Each side is described by its
//   type code (a PROJ.4 text counts as type 4 with the options (0, 0), projected unless it
//   contains "longlat") and a scale: with its scaling flag set, a projected side's values are
//   taken as metres (the source's multiplied by 1000 before the conversion, the target's
//   results by 0.001); geographic sides (types 1 and 2, and a "longlat" PROJ.4 text) go in
//   and come back in degrees. Types 0 (one coordinate: the two points' x values are
//   converted), 1 to 5; 3-coordinate systems convert (x, y, 0) and keep x and y.
//   S_OK with the points converted. E_UNEXPECTED without geolocation services and when the
//   services answer a list of the wrong size (assertion report); E_FAIL for an identifier the
//   services do not know and for a type of no coordinates; the services' status when they
//   cannot give a CRS's definition (assertion report) or cannot convert (message := their
//   error text); E_FAIL with message := the "CRSConversionKeyMsgError" text of catalog
//   "VOQTrnImageMappingUICmd" when a converted value is infinite or not a number. Points are
//   untouched by every failure.
// ConvertToMKSValue(unit, value, result), ConvertMKSValueToUnit(unit, value, result)
//   result := value converted from the unit named `unit` of the knowledge dictionary
//   ("METER", "FOOT", "MM" ...) into SI base units, or back. S_OK; E_UNEXPECTED (assertion
//   report, result untouched) for an empty or unknown unit name.
// ConvertPointCoordinates(toSI, point)
//   Both coordinates from millimetres into metres (toSI true) or back. S_OK; E_UNEXPECTED
//   (assertion report) without the unit "MM".
// GetListCRSSourceIdentifier()
//   The CRSs a user can give an image: the default geodetic and the default projected CRS of
//   the geolocation services, then the identifiers of their list kinds 0, 2 and 3 (projected,
//   geographic 2-D, compound) in their order, each once. Empty without services.
// GetListCRSSourceName()
//   The display names of those identifiers, in order, each once (so the two lists may differ
//   in length).
// GetCRSIdentifier(name)
//   The first identifier of GetListCRSSourceIdentifier whose display name is `name` exactly;
//   empty when none is, or without services.
// GetCRSName(crs)
//   For a PROJ.4 text the "CRSDefinedByImage" text of catalog "VOQTrnImageMappingUICmd",
//   else the services' display name of the identifier; empty without services or for an
//   identifier they do not know.
// GetNavRefForGL(mapping, reference)
//   The PLM reference whose geolocation governs the mapping: that of the mapping it links to
//   (following the chain of links; a mapping met twice on it answers for itself, with an
//   assertion report); else the part reference behind an imported terrain; else the
//   mapping's own geolocation reference (VOQTrnGeolocationServices::GetReference). reference
//   := null first. S_OK with it; E_UNEXPECTED (assertion report) for a null mapping and when
//   no reference is found; the status of a failing link read (assertion report) or terrain
//   read.
// InitGeolocation(mapping, message, mode)
//   Brings the corners of every image of the mapping's own into the mapping's CRS
//   (GetReferencedCRSIdentifier): with mode 0, each image whose CRS differs from it has its
//   two corners converted (ComputeModifiedPoints, no scaling: corners are model units) and
//   written back, and its CRS set to the mapping's; "CRS_IS_CONVERTED" is written to standard
//   output before each. The loop stops at the first image that fails (assertion report);
//   message := the conversion's message, or the "InitGeolocationError" text of catalog
//   "VOQTrnImageMappingUICmd" when it gave none; the images before stay converted. Any other
//   mode reads the CRSs and converts nothing. message := empty first. S_FALSE without images;
//   S_OK otherwise, also after a stop (the message tells); E_UNEXPECTED for a null mapping
//   (assertion report) or without geolocation services; the status of a failing image count
//   (assertion report) or CRS read of the mapping.
//
// Links
//
// UpdatePropagateFlag(mapping)
//   Clears the "PropagateFlag" of a mapping to which nothing points any more. Not built yet:
//   E_NOTIMPL.
#include "VOQBaseUnknown.h"
#include "VOQITrnImageMapping.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQMathPoint2D.h"
#include "VOQString.h"

class ExportedByVOQLandShaper VOQTrnImageMappingServices {
 public:
  static bool CRSDefinedByProj4(const VOQUnicodeString& crs);
  static HRESULT ComputeModifiedPoints(const VOQUnicodeString& sourceCRS, const VOQUnicodeString& targetCRS,
                                       VOQMathPoint2D& first, VOQMathPoint2D& second, VOQUnicodeString& message,
                                       const unsigned char& sourceScaling, const unsigned char& targetScaling);
  static HRESULT ConvertToMKSValue(const VOQUnicodeString& unit, double value, double& result);
  static HRESULT ConvertMKSValueToUnit(const VOQUnicodeString& unit, double value, double& result);
  static HRESULT ConvertPointCoordinates(unsigned char toSI, VOQMathPoint2D& point);
  static VOQUnicodeString GetCRSIdentifier(const VOQUnicodeString& name);
  static VOQUnicodeString GetCRSName(const VOQUnicodeString& crs);
  static VOQListValVOQUnicodeString GetListCRSSourceIdentifier();
  static VOQListValVOQUnicodeString GetListCRSSourceName();
  static HRESULT GetNavRefForGL(const VOQITrnImageMapping_var& mapping, VOQBaseUnknown_var& reference);
  static HRESULT InitGeolocation(VOQITrnImageMapping_var& mapping, VOQUnicodeString& message, int mode);

  static HRESULT UpdatePropagateFlag(const VOQITrnImageMapping_var& mapping);
};
