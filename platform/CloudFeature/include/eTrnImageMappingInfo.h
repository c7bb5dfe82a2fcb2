#pragma once
// The outcome of an image mapping's texture computation, carried to the mapping's observers
// by VOQITrnImageMappingObservable::NotifyComputationDone. 32 bits.
#include <cstdint>

enum eTrnImageMappingInfo : std::int32_t {
  // The images were merged or bound as asked.
  TrnIMInfo_Done = 1,
  // The merge failed: a copy failed, a raster does not overlap the merged extent, a texture
  // copy met a raster without the needed bands, or the conversion into the requested file
  // format failed.
  TrnIMInfo_MergeFailed = 2,
  // The merged pixel size was raised to 8.5e-5 of the merged extent: coarser than asked.
  TrnIMInfo_Coarser = 3,
  // Transparency was asked and no raster has four bands; nothing is merged.
  TrnIMInfo_NoTransparentRaster = 4,
  // The rasters' first bands have different data types; nothing is merged.
  TrnIMInfo_MixedDataTypes = 5,
  // Transparency was asked, an image file is JPEG or BMP, and the merge reported
  // TrnIMInfo_Done.
  TrnIMInfo_OpaqueFormat = 6,
};
