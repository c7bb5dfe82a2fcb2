#pragma once
// The image mapping of a terrain: the feature extension "TrnImageMapping" (catalog
// "Dunmere.feat") that drapes georeferenced images on the terrain feature it extends. The
// module implements it on the extension; every other component reads and changes an image
// mapping through this interface only.
//
// Images. Image i (from 1) is the i-th "TrnImageMappingInternal" feature of the list
// "ImageInternal": its file ("ImageFile"), its CRS ("FileCRSIdentifier": an identifier of the
// geolocation services, or a PROJ.4 text beginning "+proj="), its corners "UpperLeftX",
// "UpperLeftY", "LowerRightX", "LowerRightY" and its legacy corner list "ListCorners". An
// operation on image i answers E_UNEXPECTED, with an assertion report, for i below 1, past
// the end of the list, or when the list or the image's attribute cannot be reached.
//
// Corner units: corners are read and written in model units: millimetres for a CRS whose
// coordinates are lengths, degrees for a geographic CRS.
//
// Links. A mapping may show the images of another one ("LinkedImageMapping"). The getters
// marked "follows the link" first ask GetLinkedImageMapping; when it gives an image mapping,
// the same call goes to that mapping (which follows its own link in turn) and its answer is
// this one's. A chain of links ends at the first mapping without a link; a mapping met a
// second time on one chain answers from its own attributes (assertion report), so that a
// stored cycle never recurses. Setters never follow the link.
//
// Geolocation. The mapping's geolocation is that of the imported part when its terrain is an
// import (VOQIMechanicalImportInternal), else that of the PLM reference the seven geolocation
// attributes point at (SetGeolocationReference); decided on the first geolocation read.
//
// Failures: a missing attribute access or attribute key gives an assertion report and a
// failure status (E_FAIL for the plain accessors of the extension's own attributes,
// E_UNEXPECTED where an image, a parameter or a handle was needed), the outputs keeping the
// value the operation gave them first. No operation throws.
//
// The drawing images (GenerateFaceTextureImage, GenerateOutlineTextureImage) answer
// E_NOTIMPL until the drawing texture is built.
#include <array>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQList.h"
#include "VOQMathPoint.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIPLMDmtDocument;
class VOQFace;
class VOQPixelImage;

VOQDeclareListVal(VOQUnicodeString);
VOQDeclareListValVar(VOQBaseUnknown);

class VOQITrnImageMapping : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnImageMapping)
 public:
  // Blend mode of the texture shaders: TrnIMBlendHalf gives the shader parameter "BlendVal"
  // 0.5, every other value 0.0.
  enum TrnIMBlendMode : int { TrnIMBlendNone = 0, TrnIMBlendHalf = 1 };

  // Appends an image, made by the terrain factory in the data container of the mapping's
  // representation, whose "ImageFile" is a universal link to `document` (a
  // VOQIPLMDmtDocument_var; the documents' interfaces belong to a later area of the host):
  // the image is image N+1. The status of the list insertion; E_FAIL (assertion report) for
  // a null document or when a step fails, an image made before the failure then staying
  // unlisted in its container.
  virtual HRESULT AddImage(const VOQVar<VOQIPLMDmtDocument>& document) = 0;
  // count := -1, then the number of images: S_OK, also when the list cannot be read (count
  // stays -1). With follow true, follows the link (the linked mapping asked with follow
  // false) and answers its status.
  virtual HRESULT GetNbImages(int& count, const bool& follow) = 0;
  // documents := the documents of the images, in image order; an image whose document is
  // gone is passed over, so the list may be shorter than the images. Follows the link; the
  // status of the list read.
  virtual HRESULT GetImageDocuments(VOQListValVOQBaseUnknown_var& documents) = 0;
  // Puts the images in the order of `fileNames`, which must be the images' file names in
  // another order (images of one name keep their order among themselves): image k goes to
  // the place of its name. S_OK; any other list moves nothing (assertion report, S_OK);
  // E_UNEXPECTED for an empty list; the status of a failed list read.
  virtual HRESULT ReorderImages(const VOQListValVOQUnicodeString& fileNames) = 0;
  // path := the temporary copy of image i's file, name := its document's name; both empty
  // first and on every failure (assertion report; callers test the path). The copy's name is
  // the document's "PLM_ExternalID", with "_TMP_" and the local time ("%y%m%d%H%M%S") when
  // `extract` and `timeStamp` are both true, then "." and the extension of its
  // "V_PrimaryMimetype". With `extract` the document's file is written into a new file of
  // that name, in a folder of its own in the process's private temporary directory
  // (VOQSysTemporaryDirectory, owner "VOQTrnImageMapping"), so that no two copies share a
  // path; the caller deletes it (VOQSysTemporaryDirectory::Remove). Without `extract` the
  // path names that file in the temporary directory itself, and nothing is written. An
  // identifier that is empty, "." or "..", or holds "/", "\" or a NUL never names a file. A
  // copy that cannot be written is removed. Follows the link; S_OK, or E_UNEXPECTED without
  // image i.
  virtual HRESULT GetImageFilePath(int i, bool extract, VOQUnicodeString& path, VOQUnicodeString& name,
                                   const bool& timeStamp) = 0;
  // Removes image i from the list: the status of the removal; E_UNEXPECTED without image i.
  virtual HRESULT RemoveImage(int i) = 0;

  // "FileCRSIdentifier" of image i. Follows the link, then answers S_OK.
  virtual HRESULT GetFileCRSIdentifier(int i, VOQUnicodeString& crs) = 0;
  // Stores `crs` as image i's CRS while the mapping's geolocation is active
  // (GetActiveGeolocation), the empty text while it is not; the store's status.
  virtual HRESULT SetFileCRSIdentifier(int i, const VOQUnicodeString& crs) = 0;
  // Stores "ListCorners" of image i; the store's status.
  virtual HRESULT SetListCorners(int i, const VOQRawColldouble& corners) = 0;
  // corners := empty, then "ListCorners" of image i (empty when unvalued). Follows the link,
  // then answers S_OK.
  virtual HRESULT GetListCorners(int i, VOQRawColldouble& corners) = 0;

  // Each corner: its knowledge parameter (follows the link), given at each request its title
  // (the parameter's path less its last "\" piece, then the text of the corner's name in
  // catalog "VOQTrnImageMappingFtr" for the image's file name) and its display format (a
  // VOQETrnImageMappingFormat in "FOOT" when the axis of the corner in the mapping's CRS is
  // in feet, EPSG unit 9003: the first axis for the upper-left corner, the second for the
  // lower-right one; in "METER" otherwise), S_OK or the failing step's status; its value
  // (value := 0 first; follows the link; the status of the knowledge read, E_FAIL while the
  // corner is unvalued); and the setter of its value (the status of the knowledge write).
  virtual HRESULT GetUpperLeftXParm(int i, VOQIZvrParm_var& parameter) = 0;
  virtual HRESULT GetUpperLeftX(int i, double& value) = 0;
  virtual HRESULT SetUpperLeftX(int i, const double& value) = 0;
  virtual HRESULT GetUpperLeftYParm(int i, VOQIZvrParm_var& parameter) = 0;
  virtual HRESULT GetUpperLeftY(int i, double& value) = 0;
  virtual HRESULT SetUpperLeftY(int i, const double& value) = 0;
  virtual HRESULT GetLowerRightXParm(int i, VOQIZvrParm_var& parameter) = 0;
  virtual HRESULT GetLowerRightX(int i, double& value) = 0;
  virtual HRESULT SetLowerRightX(int i, const double& value) = 0;
  virtual HRESULT GetLowerRightYParm(int i, VOQIZvrParm_var& parameter) = 0;
  virtual HRESULT GetLowerRightY(int i, double& value) = 0;
  virtual HRESULT SetLowerRightY(int i, const double& value) = 0;

  // flag := 0, then "AutoGeneratedImageFlag" of image i. Follows the link; the read's status.
  virtual HRESULT GetAutoGeneratedImageFlag(int i, int& flag) = 0;
  // Resets the attribute, then stores `flag`; the store's status.
  virtual HRESULT SetAutoGeneratedImageFlag(int i, const int& flag) = 0;

  // Binds the mapping's geolocation attributes ("ActiveGeolocation",
  // "ReferencedCRSIdentifier", "FirstAxis", "SecondAxis", "Azimuth", "FirstAxisOriginShift",
  // "SecondAxisOriginShift") to the geolocation of a PLM reference. E_UNEXPECTED for a null
  // reference, without geolocation services, or for a reference that cannot be geolocated;
  // S_OK otherwise, also when nothing could be bound.
  virtual HRESULT SetGeolocationReference(VOQBaseUnknown* reference) = 0;
  // The values of the mapping's geolocation (see the class comment for its source): each
  // output starts at 0, false or the empty text and keeps it while the value points
  // nowhere; axis values and shifts in model units, the azimuth in degrees. Each follows the
  // link; S_OK or the failing read's status.
  virtual HRESULT GetFirstAxis(double& value) = 0;
  virtual HRESULT GetSecondAxis(double& value) = 0;
  virtual HRESULT GetActiveGeolocation(bool& active) = 0;
  virtual HRESULT GetReferencedCRSIdentifier(VOQUnicodeString& crs) = 0;
  virtual HRESULT GetAzimuth(double& degrees) = 0;
  virtual HRESULT GetFirstAxisOriginShift(double& value) = 0;
  virtual HRESULT GetSecondAxisOriginShift(double& value) = 0;

  // Stores "ImageQuality", the percentage of texture resolution used when the images are
  // merged or baked: 1 to 100; any other value is E_UNEXPECTED and stores nothing.
  virtual HRESULT SetImageQuality(int quality) = 0;
  // quality := -1, then the stored value and S_OK; while none is stored, S_FALSE with 100
  // for fewer than two images of this mapping's own, else 50. Follows the link, then answers
  // S_OK.
  virtual HRESULT GetImageQuality(int& quality) = 0;
  // "TransparencyFlag": the merge of the images keeps their transparency.
  virtual HRESULT SetTransparencyFlag(bool flag) = 0;
  // flag := false, then the stored value. Follows the link, then answers S_OK.
  virtual HRESULT GetTransparencyFlag(bool& flag) = 0;
  // The knowledge parameter behind "TransparencyFlag".
  virtual HRESULT GetTransparencyFlagParm(VOQIZvrParm_var& parameter) = 0;

  // The interrupt request polled by the texture computations; transient, false at first.
  virtual HRESULT SetInterruptRequest(bool request) = 0;
  virtual HRESULT GetInterruptRequest(bool& request) = 0;

  // Fills a missing "Terrain" with the feature the extension extends, and moves each image's
  // legacy "ListCorners" of four values into its corners when they are not all valued,
  // emptying the list. The status of the last image handled (S_OK for one with corners or
  // migrated, E_FAIL for one with neither corners nor four legacy values, or the failing
  // step's); with no image, S_OK (also when "Terrain" cannot be filled: report, images left).
  virtual HRESULT MigrateLegacyData() = 0;
  // Whether a migration changed the mapping since the last call; clears the mark.
  virtual bool TestAndClearMigrated() = 0;

  // S_OK and the mapping this one links to; S_FALSE, `linked` untouched, when none; E_FAIL
  // when the attribute cannot be reached.
  virtual HRESULT GetLinkedImageMapping(VOQBaseUnknown_var& linked) = 0;
  // Links this mapping to `target`. E_UNEXPECTED (assertion report, nothing stored) for a
  // null target, one that is no image mapping, this mapping itself, and a target whose chain
  // of links leads back to this mapping.
  virtual HRESULT SetLinkedImageMapping(const VOQISpecObject_var& target) = 0;
  // Unsets the link: S_FALSE when there is none, else the status of the removal; then the
  // former target's "PropagateFlag" is brought up to date.
  virtual HRESULT RemoveLinkedImageMapping() = 0;
  // "PropagateFlag", cleared when nothing points to this mapping any more.
  virtual HRESULT GetPropagateFlag(bool& flag) = 0;
  virtual HRESULT SetPropagateFlag(const bool& flag) = 0;
  // Makes this mapping show what `source` shows (following its link): its quality (a default
  // one stored as a value), transparency, and its images in place of this mapping's own,
  // each with its CRS (stored empty while this mapping's geolocation is inactive) and
  // corners; this mapping's "PropagateFlag" becomes false. An image that cannot be copied is
  // reported and the copy goes on with the next. S_OK; E_UNEXPECTED for a source that is no
  // image mapping; the status of a failing read or store of the quality, transparency, flag,
  // documents or image count.
  virtual HRESULT CopyFrom(const VOQBaseUnknown_var& source) = 0;

  // S_OK and the terrain when "Terrain" holds one, else E_FAIL.
  virtual HRESULT GetTerrain(VOQISpecObject_var& terrain) = 0;
  // Stores "Terrain", the terrain feature that carries the extension (a null handle empties
  // it). E_FAIL without the attribute.
  virtual HRESULT SetTerrain(const VOQISpecObject_var& terrain) = 0;
  // "CopyFromImportFlag", stored and answered only.
  virtual HRESULT SetCopyFromImportFlag(const bool& flag) = 0;
  virtual HRESULT GetCopyFromImportFlag(bool& flag) = 0;

  // The image of a face or of a closed outline draped with the images, for a drawing;
  // `image` must be null on entry and holds a new image that the caller owns on success.
  virtual HRESULT GenerateFaceTextureImage(std::array<unsigned char, 4> background, TrnIMBlendMode blendMode,
                                           std::array<float, 3> direction, const std::vector<VOQMathPoint>& outline,
                                           const VOQMathPoint& origin, VOQFace* face, VOQPixelImage*& image) = 0;
  virtual HRESULT GenerateOutlineTextureImage(std::array<unsigned char, 4> background, TrnIMBlendMode blendMode,
                                              std::array<float, 3> direction,
                                              const std::vector<VOQMathPoint>& outline, const VOQMathPoint& origin,
                                              VOQPixelImage*& image) = 0;

  // Whether the shader pipeline may switch the viewer's environment; transient, true at
  // first.
  virtual void SetDisablingAmbianceStatus(bool permission) = 0;
  virtual bool GetDisablingAmbianceStatus() = 0;
};
VOQDeclareHandle(VOQITrnImageMapping);
inline constexpr IID IID_VOQITrnImageMapping = VOQITrnImageMapping::ClassId();
