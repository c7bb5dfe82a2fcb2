/*
 * Turns a square tile of big-endian 16-bit heights into terrain samples. The tile is read without
 * a header: its corner comes from the file name and its grid side from the file size. Step, name,
 * path and size are checked before the heights are read, and a failed check throws
 * VOQTerrainReadError. Samples are placed as fractions of the tile, 0 to 1 from its south-west
 * corner, which is handed over separately rather than added in.
 */
#include "VOQSrtmTileReader.h"

#include <cpl_vsi.h>
#include <cpl_vsi_error.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQTerrainReadError.h"

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw VOQTerrainReadError("SRTM tile '" + path + "': " + what);
}

// The value of `text` when every character of it is a decimal digit; -1 otherwise.
int Digits(std::string_view text) {
  // No overflow check is needed because the callers pass 2 or 3 characters; a sign or a space
  // gives -1 like a letter does.
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Lets unique_ptr close the handle on every way out of Read, the throws of Fail included.
struct FileCloser {
  void operator()(VSILFILE* file) const { VSIFCloseL(file); }
};

}  // namespace

bool VOQSrtmTileReader::InterpretTileName(std::string_view path, double& latitude,
                                          double& longitude, std::string* why) {
  // Cleared first, so a refused name leaves 0, 0 and not the caller's old values.
  latitude = 0.0;
  longitude = 0.0;
  auto refuse = [why](std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
  };
  std::string_view name = path;
  if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  // Only the last extension is dropped: "N45E006.hgt" becomes "N45E006", while "N45E006.x.hgt"
  // keeps ".x" and fails the length test below.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot >= 2)
    name = name.substr(0, dot);
  const std::string quoted = "'" + std::string(name) + "'";
  if (name.size() != 7)
    return refuse("the tile name " + quoted + " is not of the form N45E006 (7 characters)");
  const char ns = Upper(name[0]);
  const char ew = Upper(name[3]);
  const int lat = Digits(name.substr(1, 2));
  const int lon = Digits(name.substr(4, 3));
  if (ns != 'N' && ns != 'S')
    return refuse("the tile name " + quoted + " does not start with the hemisphere N or S");
  if (ew != 'E' && ew != 'W')
    return refuse("the tile name " + quoted + " has no longitude hemisphere E or W at its 4th character");
  if (lat < 0 || lon < 0)
    return refuse("the tile name " + quoted + " needs 2 digits of latitude and 3 of longitude");
  if (lat > 90 || lon > 180)
    return refuse("the tile name " + quoted + " gives a corner outside the globe");
  // South and west turn negative: "S12W077" gives -12 and -77.
  latitude = ns == 'S' ? -lat : lat;
  longitude = ew == 'W' ? -lon : lon;
  return true;
}

VOQTerrainSamples VOQSrtmTileReader::Read(const std::string& path, std::size_t step) {
  if (step == 0) Fail(path, "the sampling step must be 1 or more");
  VOQTerrainSamples out;
  std::string why;
  if (!InterpretTileName(path, out.cornerLatitude, out.cornerLongitude, &why)) Fail(path, why);
  out.hasTileCorner = true;
  if (!VOQGdalEnvironment::IsLocalPath(path.c_str())) Fail(path, "not a local file");
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture errors;

  // GDAL's virtual file layer reports why an open failed through its own error record.
  VSIErrorReset();
  std::unique_ptr<VSILFILE, FileCloser> file(VSIFOpenExL(path.c_str(), "rb", TRUE));
  if (!file) {
    const char* reason = VSIGetLastErrorMsg();
    Fail(path, reason != nullptr && *reason != '\0' ? std::string(reason)
                                                     : errors.TextOr("the file cannot be opened"));
  }
  if (VSIFSeekL(file.get(), 0, SEEK_END) != 0) Fail(path, errors.TextOr("its size cannot be read"));
  const vsi_l_offset size = VSIFTellL(file.get());
  std::size_t n = 0;
  // The exact byte count decides the side: 2,884,802 bytes give 1201 and 25,934,402 give 3601. Any
  // other size leaves n at 0 and is refused, so a truncated tile is never read as a smaller one.
  for (std::size_t side : {std::size_t{1201}, std::size_t{3601}})
    if (size == side * side * 2) n = side;
  if (n == 0)
    Fail(path, "its size of " + std::to_string(size) +
                   " bytes is that of neither a 1201 x 1201 nor a 3601 x 3601 tile of 16-bit samples");
  // Measuring the size left the position at the end of the file.
  if (VSIFSeekL(file.get(), 0, SEEK_SET) != 0) Fail(path, errors.TextOr("the file cannot be read"));
  std::vector<unsigned char> bytes(n * n * 2);
  if (VSIFReadL(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    Fail(path, errors.TextOr("the file ends before its last sample"));

  // Rounded up, since row 0 is always kept: 1201 rows at step 7 keep rows 0 to 1197, which is 172.
  out.rows = (n + step - 1) / step;
  // Must be set before Reserve and Add, which fill the grid indices only when columns is not 0.
  out.columns = out.rows;
  out.crsIdentifier = "EPSG:4326";
  out.horizontalUnit = "degree";
  out.verticalUnit = "metre";
  out.Reserve(out.rows * out.columns);
  const double last = static_cast<double>(n - 1);
  for (std::size_t r = 0, kept = 0; r < n; r += step, ++kept) {
    for (std::size_t c = 0, column = 0; c < n; c += step, ++column) {
      const unsigned char* b = &bytes[(r * n + c) * 2];
      // High byte first, then reinterpreted as signed: the bytes FF FE give 65534, hence -2.
      const int value = static_cast<std::int16_t>(static_cast<std::uint16_t>((b[0] << 8) | b[1]));
      // A void adds no point but its cell number is still used up, so later samples keep their
      // true place in the thinned grid.
      if (value == kVoid) continue;
      out.Add(static_cast<double>(c) / last, static_cast<double>(n - 1 - r) / last, value,
              kept * out.columns + column);
    }
  }
  return out;
}
