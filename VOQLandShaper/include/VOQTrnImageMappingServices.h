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
// Extension, links, comparison, notifications and upgrade
//
// The image-mapping extension of a feature is the feature extension of key
// "`TrnImageMapping`@`Dunmere.feat`" (VOQCivilFeatureServices). A missing argument or
// interface gives an assertion report and E_UNEXPECTED where a status is answered; the
// failures of the host and of the mappings' operations are reported and passed on.
//
// GetImageMappingExtension(feature, mapping)
//   mapping := the feature's image mapping (null when it has none); the look-up's status.
// MappingExtensionOnSpec(feature)
//   The look-up's status when the feature carries an image mapping; E_FAIL otherwise and for
//   a null feature.
// RemoveImageMappingExtension(feature)
//   Removes the feature's image mapping, its listener first taken from the feature's global
//   dispatcher; the removal's status. The extension's own extensions go at once: no handle
//   on the mapping may be kept past this call.
// CreateLinkToImageMapping(mapping, source, terrain, withGeolocation)
//   Makes `mapping` an image mapping of `terrain` that shows the images of `source`. A given
//   mapping that already links to source: S_FALSE, nothing changes. A given mapping without
//   link (one with images of its own) is removed from the terrain first (the handle is
//   emptied before); one that links elsewhere loses that link. Then the terrain's factory
//   makes (or wires again) the terrain's mapping, with the terrain's geolocation when
//   withGeolocation is 1, and links it to source: S_OK with mapping := it. E_UNEXPECTED
//   for a null source or terrain and when no mapping could be made.
// RemoveLinkToImageMapping(mapping)
//   Gives a linked mapping images of its own: it copies the linked mapping (CopyFrom) and
//   loses the link. S_OK; S_FALSE for a mapping without link.
// UpdatePropagateFlag(mapping)
//   Clears "PropagateFlag" of a mapping to which no feature points any more
//   (VOQMmSpecRelations); leaves it while any does. S_OK, also for a null mapping.
// IsSame(a, b, same)
//   Compares two mappings value by value, as each shows them (following links): image
//   quality, transparency, propagate flag (S_FALSE with same false at the first difference),
//   the number of image documents (likewise), then per image the document (the same object),
//   the CRS text and the four corners (exact doubles; NaN never equal): same false at the
//   first difference, S_OK. An image whose document or values cannot be read counts as
//   different (assertion report). same := false first; a failing getter before the images
//   is reported and answered with same left true.
// GetModificationChildren(feature, visibleOnly, children)
//   Appends to `children` (once each) the features that a change of `feature` reaches: those
//   its attributes name (VOQIStructureAnalyse) whose result is a body or a cloud body
//   (VOQIInputDescription types 1 and 2) and that have a surface, polygon cells or triangles;
//   then the same is done from each of them, which first takes the feature it was reached
//   from out of the list, so that along a chain of such features the end of the chain is
//   what is left. A feature met again on the way down (features naming each other in a
//   cycle) is not entered again. With visibleOnly, hidden features
//   (VOQCivilFeatureServices::IsObjectHidden) are dropped from the whole list (and, with a
//   report, those whose state cannot be read). S_OK; E_UNEXPECTED for a null feature or one
//   without VOQIStructureAnalyse.
// SendModifyNotif(feature), SendDeleteNotif(feature)
//   Dispatches a VOQModify of the feature through its model events (to its visualisation and
//   the objects that follow it), or hands a VOQDelete to its own visualisation. A null
//   feature, or one without model events or visualisation: assertion report, nothing sent.
// UpgradeFeature(mapping)
//   Runs the mapping's upgrade (VOQIUpgrade) with the upgrade control 2, which migrates its
//   legacy corners. S_OK whatever the upgrade did; E_UNEXPECTED for a null feature, one that
//   is no image mapping or an image mapping without upgrade.
// GetFileName(object)
//   The file name of the document an object stands for (VOQIPLMDmtDocument::GetFileName);
//   empty for a null object or one that is no document.
// GetLinkableObject(document)
//   The document as a linkable object (VOQILinkableObject); null with an assertion report
//   for a null document or one that is not linkable.
// GetImageMappingExtentsForDwg(direction, origin, points, upperLeft, lowerRight, centre,
//                              width, height)
//   The 2-D extent of the draped outline `points` in a drawing whose vertical is
//   `direction`: in the frame at `origin` whose first axis is `direction` turned a quarter
//   turn clockwise about the model's Z and whose second axis is `direction`, the box of the
//   points; upperLeft and lowerRight are its (xmin, ymax) and (xmax, ymin) corners brought
//   back into the model (their X and Y), width and height its sides, centre the X and Y of
//   `origin`. S_OK; E_UNEXPECTED (outputs untouched) for fewer than 3 points or a direction
//   that gives no frame (null, or along Z).
#include "VOQBaseUnknown.h"
#include "VOQITrnImageMapping.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include <vector>

#include "VOQILinkableObject.h"
#include "VOQIPLMDmtDocument.h"
#include "VOQMathPoint.h"
#include "VOQMathPoint2D.h"
#include "VOQMathVector.h"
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

  static HRESULT GetImageMappingExtension(const VOQISpecObject_var& feature, VOQITrnImageMapping_var& mapping);
  static HRESULT MappingExtensionOnSpec(const VOQISpecObject_var& feature);
  static HRESULT RemoveImageMappingExtension(const VOQISpecObject_var& feature);
  static HRESULT CreateLinkToImageMapping(VOQITrnImageMapping_var& mapping, const VOQITrnImageMapping_var& source,
                                          const VOQISpecObject_var& terrain, const bool& withGeolocation);
  static HRESULT RemoveLinkToImageMapping(VOQITrnImageMapping_var& mapping);
  static HRESULT UpdatePropagateFlag(const VOQITrnImageMapping_var& mapping);
  static HRESULT IsSame(const VOQITrnImageMapping_var& a, const VOQITrnImageMapping_var& b, bool& same);
  static HRESULT GetModificationChildren(const VOQISpecObject_var& feature, const bool& visibleOnly,
                                         VOQListValVOQISpecObject_var& children);
  static void SendModifyNotif(const VOQISpecObject_var& feature);
  static void SendDeleteNotif(const VOQISpecObject_var& feature);
  static HRESULT UpgradeFeature(const VOQISpecObject_var& mapping);
  static VOQUnicodeString GetFileName(const VOQILinkableObject_var& object);
  static VOQILinkableObject_var GetLinkableObject(const VOQIPLMDmtDocument_var& document);
  static HRESULT GetImageMappingExtentsForDwg(const VOQMathVector& direction, const VOQMathPoint& origin,
                                              const std::vector<VOQMathPoint>& points, VOQMathPoint2D& upperLeft,
                                              VOQMathPoint2D& lowerRight, VOQMathPoint2D& centre, double& width,
                                              double& height);

 private:
  // Collects the children of `feature` into `children`, after taking `exclude` (the feature
  // of the level above, may be null) out of the list.
  static HRESULT _GetModificationChildren(const VOQISpecObject_var& feature, const VOQISpecObject_var& exclude,
                                          VOQListValVOQISpecObject_var& children);
};
