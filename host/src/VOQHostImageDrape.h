#pragma once
// The images of voq-host drape laid on the imported terrain through the module's image
// mapping and its display, and what the command writes of the result.
//
// Run(), after the model's import (VOQHostTerrainModel::Import), in this order:
//   1. the factory's image mapping of the terrain with its geolocation (CreateImageMapping),
//      SetImageQuality (`quality`);
//   2. for each image that overlaps the terrain (the others are left out, and the report
//      says so), a document of its file (VOQPLMDmtDocument: "PLM_ExternalID" its base name,
//      "V_PrimaryMimetype" after its extension), AddImage, SetFileCRSIdentifier and its four
//      corners in model units (VOQHostDrapeImage::ModelCorners);
//   3. the module's InitGeolocation (mode 0), which brings every image's corners into the
//      model's CRS; the message it reports refuses the run;
//   4. an observer on the mapping's observable (VOQHostDrapeObserver) and the display, run
//      outside any transaction: the mapping's VOQI3DGeoVisu BuildRep, with the variable
//      "VOQTrnImageMappingVisu_FORCE_GDAL" set for the call when `fallback` is asked and
//      unset otherwise (its earlier value is put back after). The display's own line on
//      standard output ("elapsed time: ...") is kept off the command's output;
//   5. the material that the owner "VOQTrnImageMappingVisu" left applied to the terrain: its
//      texture (VOQHostMaterialTexture), the texture coordinates of the import's mesh under
//      its mapping operator, and the top view of the terrain as the host's display shows it
//      with that material (VOQFeatureDisplay; VOQHostTopView, kTopViewSide pixels on the
//      longer side).
// Refused (VOQHostError): a mapping the factory does not make or that refuses the quality,
// an image it does not take, InitGeolocation's message, a display that answers no
// representation, a completion that reports a failure (outcome 2, 4 or 5, with its meaning),
// a terrain left without the owner's material, a shader material that was not baked, a
// texture that cannot be read.
//
// Texture coordinates: the operator maps plan x, y linearly to u, v, and takes its vertices
// as floats, which at projected coordinates in millimetres (5e9 at 5000 km) are 512 mm
// apart; the coordinates are therefore computed in double from the operator's values at
// three points that floats hold exactly, which gives the same map without that rounding.
#include <array>
#include <string>
#include <vector>

#include "VOQHostDrapeImage.h"
#include "VOQHostMaterialTexture.h"
#include "VOQHostMesh.h"
#include "VOQHostPeakMemory.h"
#include "VOQHostPlanBox.h"
#include "VOQHostTopView.h"

class VOQHostTerrainModel;

class VOQHostImageDrape {
 public:
  static constexpr int kTopViewSide = 2048;
  static constexpr const char* kOwner = "VOQTrnImageMappingVisu";
  static constexpr const char* kForceGdal = "VOQTrnImageMappingVisu_FORCE_GDAL";

  struct Results {
    VOQHostMesh mesh;  // the import's, model millimetres
    std::vector<std::array<double, 2>> uv;  // per vertex of `mesh`
    VOQHostPlanBox meshBox;  // model millimetres
    VOQHostMaterialTexture texture;
    VOQHostTopView topView;
    // Per image given: the corners the mapping holds after InitGeolocation, in the model's
    // CRS units (empty for an image left out).
    std::vector<std::vector<double>> mappedCorners;
    std::string path;  // the path that ran, as the report says it
    std::vector<int> outcomes;  // the completions heard
  };

  VOQHostImageDrape(VOQHostTerrainModel& model, const std::vector<VOQHostDrapeImage>& images, int quality,
                    bool fallback);
  void Run();
  const Results& Get() const { return results_; }
  double MappingSeconds() const { return mappingSeconds_; }
  double DisplaySeconds() const { return displaySeconds_; }
  const VOQHostPeakMemory::Figures& MappingMemory() const { return mappingMemory_; }
  const VOQHostPeakMemory::Figures& DisplayMemory() const { return displayMemory_; }

 private:
  VOQHostTerrainModel& model_;
  std::vector<VOQHostDrapeImage> images_;
  int quality_;
  bool fallback_;
  Results results_;
  double mappingSeconds_ = 0.0, displaySeconds_ = 0.0;
  VOQHostPeakMemory::Figures mappingMemory_, displayMemory_;
};
