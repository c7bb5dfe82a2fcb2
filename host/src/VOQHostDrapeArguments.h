#pragma once
// The arguments of `voq-host drape TERRAIN --crs ID --image FILE [--image-crs ID]
// [--image FILE [--image-crs ID] ...] [--quality N] [--fallback] [--sampling PERCENT]
// --out DIR [--module LIBRARY]`: the arguments of every command and of the import step (see
// their groups), and the drape's own:
//
// --image: an image file to drape, in the order given; at least one;
// --image-crs: the CRS of the image just before it (an identifier such as "EPSG:4326" or a
//   PROJ.4 text), in place of the file's own; once per image;
// --quality: the texture's resolution in per cent, an integer from 10 to 100 (default 100):
//   the bake and the merge take no less;
// --fallback: the texture is merged by GDAL instead of the shader path (no value).
//
// Parsing checks the words only; VOQHostDrapeImage checks each file against the world.
// Errors (VOQHostError): those of the groups and of VOQHostArgumentParser, no image,
// --image-crs before any --image or twice for one image, an empty --image or --image-crs, a
// quality that is not an integer from 10 to 100.
#include <string>
#include <vector>

#include "VOQHostCommonArguments.h"
#include "VOQHostImportOptions.h"

struct VOQHostDrapeArguments {
  static constexpr int kMinQuality = 10;
  static constexpr int kMaxQuality = 100;

  struct Image {
    std::string file;
    std::string crs;  // --image-crs; empty: the file's own
  };

  VOQHostCommonArguments common;
  VOQHostImportOptions import;
  std::vector<Image> images;
  int quality = kMaxQuality;
  bool fallback = false;

  // Parses the words after "drape".
  static VOQHostDrapeArguments Parse(const std::vector<std::string>& words);
  static std::string Usage();
};
