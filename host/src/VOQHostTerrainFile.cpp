/*
 * Finds a terrain file's format, CRS and sample count from its name, its size and a short read, so
 * that the cost of an import can be judged beforehand. Inspect fills the fields once; SamplesRead
 * then computes from them alone, while WhyNoSample goes back to the file and is meant for an
 * import that has already failed.
 */
#include "VOQHostTerrainFile.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "VOQCrsIdentification.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQHostError.h"
#include "VOQHostImportOptions.h"
#include "VOQHostText.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCountedBytes = 64 * 1024;
constexpr int kSrtmVoid = -32768;

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

Dataset OpenRaster(const std::string& path) {
  VOQGdalEnvironment::Prepare();
  return Dataset(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
}

bool BlankLine(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

std::string VOQHostTerrainFile::FormatOf(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // Taken as unsigned char because std::tolower is undefined for the negative values a plain char
  // may hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".tif" || ext == ".tiff") return "GeoTIFF";
  if (ext == ".hgt") return "SRTM";
  return "XYZ";
}

VOQHostTerrainFile VOQHostTerrainFile::Inspect(const std::string& path) {
  VOQHostTerrainFile f;
  f.path = path;
  f.format = FormatOf(path);
  const std::string shown = VOQHostText::Escaped(path);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw VOQHostError(shown + ": no such file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw VOQHostError(shown + ": cannot be read");
  f.absolute = fs::absolute(path).string();
  const std::uintmax_t bytes = fs::file_size(path, ec);

  if (f.format == "GeoTIFF") {
    VOQGdalErrorCapture quiet;  // a file GDAL cannot open is the import's to report
    if (Dataset d = OpenRaster(f.absolute)) {
      f.columns = static_cast<std::uint64_t>(d->GetRasterXSize());
      f.rows = static_cast<std::uint64_t>(d->GetRasterYSize());
      if (const OGRSpatialReference* crs = d->GetSpatialRef(); crs && !crs->IsEmpty()) {
        f.crs = VOQCrsIdentification::IdentifierOf(*crs);
        if (f.crs.empty()) f.unidentifiedCrs = crs->GetName() ? crs->GetName() : "a CRS without a name";
      }
    }
  } else if (f.format == "SRTM") {
    f.crs = "EPSG:4326";
    // A tile has no header, so its size tells its grid: 1201 x 1201 samples of 2 bytes are
    // 2,884,802 bytes. Any other size leaves the grid 0 x 0.
    for (std::uint64_t side : {1201u, 3601u})
      if (bytes == side * side * 2) f.rows = f.columns = side;
  } else {
    std::vector<char> head(kCountedBytes);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::size_t read = static_cast<std::size_t>(in.gcount());
    std::uint64_t lines = 0;
    std::size_t start = 0, lastEnd = 0;
    for (std::size_t k = 0; k < read; ++k)
      if (head[k] == '\n') {
        if (!BlankLine(std::string(head.data() + start, k - start))) ++lines;
        start = k + 1;
        lastEnd = k + 1;
      }
    if (bytes <= read) {
      // The last line may lack its newline; it is counted here, since the loop counts a line only
      // at its '\n'.
      if (start < read && !BlankLine(std::string(head.data() + start, read - start))) ++lines;
      f.samples = lines;
    } else {
      f.estimated = true;
      // Only whole lines enter the mean: 65,520 bytes in 2,730 lines give 24 bytes a line, so a
      // file of 1,000,000 bytes is put at 41,667 samples. Without a counted line the whole head is
      // taken as one, which also avoids a division by zero.
      const double perLine = lines > 0 ? static_cast<double>(lastEnd) / static_cast<double>(lines) : static_cast<double>(read);
      f.samples = static_cast<std::uint64_t>(static_cast<double>(bytes) / perLine) + 1;
    }
    return f;
  }
  f.samples = f.rows * f.columns;
  return f;
}

std::uint64_t VOQHostTerrainFile::SamplesRead(double samplingPercent) const {
  const std::uint64_t k = VOQHostImportOptions::SampleStep(samplingPercent, IsGrid());
  // Rounded up per axis, as the first row and column are kept: a 10 x 10 grid at step 3 gives 4 x
  // 4 = 16 samples.
  if (IsGrid()) return ((rows + k - 1) / k) * ((columns + k - 1) / k);
  return (samples + k - 1) / k;
}

std::string VOQHostTerrainFile::WhyNoSample() const {
  if (format == "GeoTIFF") {
    VOQGdalErrorCapture quiet;
    Dataset d = OpenRaster(absolute);
    // Empty here means no answer; the import then reports its own build message.
    if (!d || d->GetRasterCount() < 1) return {};
    double range[2];
    // FALSE asks for the exact range: an approximate one may miss the few valid pixels.
    return d->GetRasterBand(1)->ComputeRasterMinMax(FALSE, range) == CE_None ? std::string() : "holds no valid height";
  }
  std::ifstream in(absolute, std::ios::binary);
  if (format == "SRTM") {
    // Heights are big-endian: bytes 0x80 0x00 make -32768, the void. The first other value ends
    // the pass.
    for (unsigned char b[2]; in.read(reinterpret_cast<char*>(b), 2);)
      if (static_cast<std::int16_t>((b[0] << 8) | b[1]) != kSrtmVoid) return {};
    return "holds no valid height";
  }
  for (std::string line; std::getline(in, line);)
    if (!BlankLine(line)) return {};
  return "holds no point";
}
