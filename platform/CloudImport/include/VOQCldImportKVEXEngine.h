#pragma once
// The host's import engine for terrain files: the header information of a file, and the
// insertion of a file into a cloud body. Formats by display name ("GeoTIFF", "SRTM", "XYZ",
// VOQCloudReadNLSTool); coordinates stay in the file's units (VOQTerrainSamples): scaling
// into model units and placing in a geolocation are the caller's.
//
// Header keys (index i of the keys and of the values is one entry; values are "C"-locale
// texts):
//   "Format"                the display name
//   "NumberOfColumns", "NumberOfRows"   rasters: the grid of the file (before sampling)
//   "CRSIdentifierGeoTIFF"  GeoTIFF: the CRS identifier ("EPSG:32632", "EPSG:2154+5720"),
//                           only when the file's CRS has one
//   "HorizontalUnit", "VerticalUnit"    the units the file states, when it states them
//   "NumberOfPoints"        insertion: the samples inserted
//   "TileLatitude", "TileLongitude"     SRTM: the tile's south-west corner, degrees
#include "VOQCldBody.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICloudReadFileFactory.h"
#include "VOQString.h"

class VOQCldImportKVEXEngine {
 public:
  // Reads the header of `path` without inserting it; `keys` and `values` are replaced.
  // S_OK with the six limits of the header's box (VOQTerrainFileHeader: pixel centres, and
  // the range of the valid heights). E_FAIL, limits untouched, when the format has no header
  // (SRTM tiles and "x y z" texts: the caller inserts the file to learn its box), the file
  // cannot be opened or holds no valid height, or the fault point
  // "VOQCldImportKVEXEngine::GetDocumentHeaderInfo" is armed; E_INVALIDARG for an unknown
  // format. Never throws. Cost: one pass over band 1.
  static HRESULT GetDocumentHeaderInfo(const VOQUnicodeString& path, const VOQUnicodeString& format,
                                       VOQListValVOQUnicodeString& keys, VOQListValVOQUnicodeString& values,
                                       double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                                       double& zmax);

  // Inserts the file `path` into `body`, made in `factory` when `body` is null (and only when
  // the file gives a sample); `keys` and `values` are replaced by the header of the file.
  // - attributeNames / attributeValues: point attributes to read besides the coordinates;
  //   the stand-in's formats have none, the lists are ignored.
  // - optionNames / optionValues: the engine options, index i of both one option:
  //   "Sampling"  percentage of the samples kept (VOQTerrainFileFormat::StepFor), above 0;
  //               100 by default;
  //   "Scale"     a factor, finite and not 0, that every coordinate is multiplied by as it is
  //               stored (x * s: what multiplying the stored coordinates would give); 1 by
  //               default. Answered in `keys` as "Scale" when it is not 1.
  //   Other names are ignored.
  // - precision: 2 keeps the coordinates as doubles, 1 rounds them to single precision.
  // Cells, completed and added to the body, x, y, z in the file's units times the scale:
  // - under a terrain context (VOQCldConfigurations, e.g. VOQCldDTMContext), a raster (GeoTIFF,
  //   SRTM) gives one triangle mesh (VOQCldPolygon) whose vertices are its valid samples in
  //   reading order: each grid square with its four corners valid gives two triangles (the
  //   diagonal from its first-row, first-column corner), with exactly three valid, one on
  //   those three; every triangle counter-clockwise seen from +z. The mesh is manifold: where
  //   the triangles around a sample form fans that meet only at it (voids on two sides of
  //   it), each fan after the first gets a vertex of its own at the sample's position,
  //   appended after the samples, so that no sample is dropped. A raster without any such
  //   square gives a point set. At precision 2 the mesh of a GeoTIFF reads its points and
  //   triangles from the raster's lattice (VOQCldLattice, about 8 bytes per sample instead of
  //   72) whenever the lattice gives back exactly the mesh described here;
  // - under a terrain context, an "x y z" text gives one triangle mesh over its points: the
  //   plan Delaunay triangulation (VOQPlanDelaunay) of the first of the points of each
  //   (x, y), in file order, the later ones dropped (at precision 1, (x, y) compared after
  //   rounding); triangles counter-clockwise seen from +z. Fewer than 3 points off one line
  //   give a point set, as a raster without a square does (a terrain surface then refuses
  //   the import for want of a mesh);
  // - otherwise one point set (VOQCldCloud) of the samples.
  // "NumberOfPoints" counts the vertices (the samples and the vertices added at pinches) or
  // the points of the cell.
  // S_OK with the cell added; S_FALSE, body untouched (not made), when the file holds no valid
  // sample; E_INVALIDARG for an unknown format, a null factory, a precision other than 1 or
  // 2, lists of different sizes, a "Sampling" that is not a number above 0 or a "Scale" that
  // is not a finite number other than 0; E_FAIL when
  // the body or the cell cannot be made.
  // Throws VOQTerrainReadError (a VOQError) when the file cannot be read: the message names
  // the file and carries GDAL's (or the system's) text. Throws std::bad_alloc, an error that
  // the host's error traps let pass, when memory runs out or the fault point
  // "VOQCldImportKVEXEngine::InsertFilewithKVEX" is armed.
  // Cost: the kernel's read, O(n) more for n samples kept (a mesh: about 2n triangles); an
  // "x y z" mesh O(n log n) (the triangulation).
  static HRESULT InsertFilewithKVEX(const VOQUnicodeString& path, const VOQUnicodeString& format,
                                    const VOQListValVOQUnicodeString& attributeNames,
                                    const VOQListValVOQUnicodeString& attributeValues,
                                    const VOQListValVOQUnicodeString& optionNames,
                                    const VOQListValVOQUnicodeString& optionValues, VOQGeoFactoryProtected* factory,
                                    int precision, VOQCldBody*& body, VOQListValVOQUnicodeString& keys,
                                    VOQListValVOQUnicodeString& values);
};
