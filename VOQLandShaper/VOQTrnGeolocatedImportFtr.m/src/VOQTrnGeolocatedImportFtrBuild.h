#pragma once
// The build of the geolocated-import feature ("TrnGeolocatedImport"): checks the feature's
// geolocation values, imports every file of the feature into one cloud body through the
// host's import engine (a triangle mesh per raster, under the terrain context), scales the
// points into model units, converts them from the file's CRS into the geolocation's CRS when
// the two differ, places them in the model frame and returns the body.
//
// BuildCldBody(factory, topData, message):
// 1. The statistics lines of the previous build are freed.
// 2. No factory or topological data, no protected factory, no VOQITrnGeolocatedImport on the
//    feature, no geolocation services: null, message untouched.
// 3. Geolocation checks, in this order; the first that fails gives null and the text of its
//    key in catalog "VOQTrnGeolocatedImportFtr", nothing imported:
//      SynchronizeGeolocation(apply false) succeeds                 "CheckGeolocation"
//      the geolocation is read and active                           "MissingOrInactiveGeolocation"
//      the reference CRS identifier is read                          "ErrorCRSReference"
//      A1, A2 are read                                               "ErrorFirstAxis", "ErrorSecondAxis"
//      the file CRS identifier is present                            "ErrorCRSFile"
//      the reference CRS is known, projected 2-D, or 3-D and compound "ErrorCRSReference"
//      projected 3-D only: A3 is read                                "ErrorThirdAxis"
//      the azimuth (degrees), S1, S2 (and for 3-D, S3) are read      "ErrorAzimuth", "Error...OriginShift"
//      the file CRS is known, geographic 2-D, projected 2-D, or
//      projected 3-D and compound (VOQIGLCRS::CRSType)               "ErrorCRSFile"
//    A3 = S3 = 0 for a projected 2-D reference. Moved: any of |A1|..|S3| above the factory's length
//    test, or |azimuth| (radians) above its angle test.
// 4. From here on the cloud configuration context is VOQCldDTMContext; it is set back to
//    null on every exit, also when an error passes through.
// 5. Import feature (VOQICldImport): format; sampling, scale and unit name (lower-cased);
//    for SRTM the scale is 1. A scale that is zero or not finite: null, "ErrorScale".
//    The unit: the "LENGTH" unit of that name (no such unit: null, no message), or the unit
//    a reader states when its factory gives units.
// 6. For each file: its statistics line; for SRTM the tile corner from the file's name (or,
//    for a file without a name, from its path's file name): a name that breaks the tile
//    rule gives null and "ErrorSRTMFileName" with the name. The engine option "Sampling"
//    (%g) when the reader takes a sampling. A unit of zero or infinite size: null,
//    "ErrorUnit". The file is inserted into the one body; each cell new to the body is
//    scaled once by s = u / f (× scale), u the unit's size in metres and f the model scale
//    (metres per model unit). Then, when a conversion is needed (CompareCRS) or the frame
//    moves, each cell new to the body is placed once: its points (degrees of a geographic
//    file turned into radians, latitude first, the SRTM corner added) converted with
//    TransformPoints, z kept unless both CRSs are projected 3-D, then p := R(p - A) + S, R the
//    rotation by +azimuth about the vertical line through the origin (applied above the
//    angle test). Boxes are recomputed after each step.
//    A cell that cannot be converted fails the whole build: null, message the services'
//    text, or "ErrorConversion" when they give none (no body mixing two CRSs).
//    A VOQError raised by the import: null, the error's text.
// 7. The statistics lines get the import information (VOQCldGenServices::CollectImportInfo),
//    the importers are deleted, and the temporary files of the import (its file list with
//    flag false) are deleted, but only those that the process's temporary directory made
//    (VOQSysTemporaryDirectory::IsMadeHere) and that no document names (the import's source
//    paths): a path of a document is never deleted.
// 8. On failure the statistics are freed and the body is removed from its factory. On
//    success the feature's command gateway receives pointers to the statistics lines
//    (VOQUnicodeString*), which live until the next build; the body (null when no file gave
//    cells) is returned.
// Statistics lines: " ", the title, the format line, one line per named file, the import
// information; texts of catalog "VOQCldImportTerrainBuild".
// Cost: the engine's reads, O(n) per cell of n points for scaling and placing, and PROJ's
// cost per point converted.
#include <memory>

#include "VOQCldFtrBaseBuild.h"
#include "VOQList.h"
#include "VOQRegistrationKit.h"

class VOQTrnGeolocatedImportFtrBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQTrnGeolocatedImportFtrBuild) public : VOQTrnGeolocatedImportFtrBuild();
  ~VOQTrnGeolocatedImportFtrBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;

 private:
  // The statistics lines of the last successful build; null at creation and after a failure.
  std::unique_ptr<VOQList<VOQUnicodeString>> statistics_;
};
