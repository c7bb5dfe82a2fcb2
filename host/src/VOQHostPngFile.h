#pragma once
// Writes a picture of 8-bit samples as a PNG through GDAL (a MEM dataset copied by the PNG
// driver into GDAL's memory file system), then into place atomically as VOQHostAtomicFile
// does, so that a result is replaced in one rename like every other.
//
// `pixels`: `height` rows of `width` pixels of `bands` samples (3: RGB, 4: RGBA), pixel
// after pixel, row 0 first: the picture's upper row. `texts` become tEXt chunks.
// Errors (VOQHostError "cannot write the <what> "<path>": <reason>"): a size below 1, a
// band count other than 3 or 4, a buffer of another size, GDAL's failures, a file that
// cannot be written.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class VOQHostPngFile {
 public:
  static void Write(const std::string& path, const std::string& what, int width, int height, int bands,
                    const std::vector<std::uint8_t>& pixels,
                    const std::vector<std::pair<std::string, std::string>>& texts = {});
};
