#pragma once
// The error a terrain reader throws when a file cannot be read: it cannot be opened, its
// data is corrupt or of the wrong shape, a tile name breaks the tile rule, a text line is
// malformed. The message names the file and says what was wrong, with GDAL's own text
// where GDAL did the reading. Being a VOQError, the host's error traps catch it.
#include <string>

#include "VOQError.h"

class VOQTerrainReadError : public VOQError {
 public:
  explicit VOQTerrainReadError(std::string message)
      : VOQError(std::move(message), "VOQTerrainReadError") {}
};
