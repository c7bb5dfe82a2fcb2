// Writes the rough synthetic terrain (bench/VOQBenchRoughTerrain.h) of a given side as a
// Float32 GeoTIFF in EPSG:32632 with 1 m cells (pixel centres on the nodes, the south-west
// node at 500000, 5000000), and the same float32 heights for delatin as the heights file of
// VOQGreedyTinBuilderBench --write-heights ("VOQH", width and height as little-endian uint32,
// then float64 metres, the GeoTIFF's rows in its order). bench/run-stt-bench runs voq-host
// terrain on the one and delatin on the other.
// Usage: VOQBenchRoughDem SIDE TIF HEIGHTS   (SIDE = 2^k + 1)
#include "VOQBenchRoughTerrain.h"

#include <gdal.h>
#include <ogr_srs_api.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: VOQBenchRoughDem SIDE TIF HEIGHTS\n");
    return 2;
  }
  const int side = std::atoi(argv[1]);
  if (side < 3 || ((side - 1) & (side - 2)) != 0) {
    std::fprintf(stderr, "VOQBenchRoughDem: SIDE must be 2^k + 1\n");
    return 2;
  }
  const std::vector<double> h = VOQBenchRoughHeights(side);
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  GDALDatasetH ds = driver ? GDALCreate(driver, argv[2], side, side, 1, GDT_Float32, nullptr) : nullptr;
  if (!ds) return 1;
  double transform[6] = {500000.0 - 0.5, 1.0, 0.0, 5000000.0 + side - 0.5, 0.0, -1.0};
  GDALSetGeoTransform(ds, transform);
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(srs, 32632);
  GDALSetSpatialRef(ds, srs);
  OSRDestroySpatialReference(srs);

  std::ofstream out(argv[3], std::ios::binary);
  const std::uint32_t s = static_cast<std::uint32_t>(side);
  out.write("VOQH", 4);
  out.write(reinterpret_cast<const char*>(&s), 4);
  out.write(reinterpret_cast<const char*>(&s), 4);
  std::vector<float> row(static_cast<std::size_t>(side));
  std::vector<double> wide(static_cast<std::size_t>(side));
  bool ok = true;
  // Raster row r holds grid row side - 1 - r (north up).
  for (int r = 0; r < side && ok; ++r) {
    const std::size_t j = static_cast<std::size_t>(side - 1 - r);
    for (int i = 0; i < side; ++i) {
      row[static_cast<std::size_t>(i)] = static_cast<float>(h[j * side + i]);
      wide[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(i)];
    }
    ok = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, r, side, 1, row.data(), side, 1, GDT_Float32, 0, 0) ==
         CE_None;
    out.write(reinterpret_cast<const char*>(wide.data()), static_cast<std::streamsize>(wide.size() * sizeof(double)));
  }
  GDALClose(ds);
  ok = ok && static_cast<bool>(out);
  if (!ok) std::fprintf(stderr, "VOQBenchRoughDem: cannot write %s or %s\n", argv[2], argv[3]);
  return ok ? 0 : 1;
}
