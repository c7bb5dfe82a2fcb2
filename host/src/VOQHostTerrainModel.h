#pragma once
// The import of a terrain file and its terrain surface, in a document of their own: the step
// that `voq-host terrain` and every later command (watershed, contours, drape) share.
//
// Construction checks everything that can be known before any work, in this order, and
// refuses with VOQHostError at the first fault: the file (VOQHostTerrainFile: missing,
// unreadable; a GeoTIFF whose CRS has no identifier), the zones file when a surface is asked
// (VOQHostZoneFile), the model's CRS (--crs), and the memory the import and, when asked, the
// surface would hold (VOQHostMemoryBudget, with a --sampling that would fit). The document's
// part is geolocated in the model's CRS with its origin at the CRS's origin (model
// millimetres = CRS units x 1000).
//
// Import() (phase 1, alone for a command that needs no surface): a geolocated-import feature
// made by the module's terrain factory reads the --sampling percentage of the file's samples
// in place, in the file's own CRS (a GeoTIFF's GeoKeys, an SRTM tile's WGS 84 degrees placed
// by the tile's name; a GeoTIFF without CRS and a text are taken to be in the model's CRS,
// which a notice says), converted into the model's CRS. Refused: an import that fails (the
// feature's message, naming the user's file), a file that gives no sample ("FILE holds no
// valid height"), an x y z text with fewer than 3 points off one line, coordinates that are
// not finite or lie beyond 10^9 m.
//
// BuildSurface() (phase 2, after Import): the terrain is the import's mesh, or, when voids cut
// it into several connected parts, its largest part (a feature of the document holding a
// copy of that part; a notice counts the samples and parts left out; a largest part of fewer
// than 3 samples refuses the run). A terrain-surface feature made by the factory takes it with
// the tolerance and detail, one working zone per zone (VOQHostZonePrism spanning the imported
// heights with a margin; a zone whose box misses the terrain's is refused naming its line),
// then its deviation analysis (the terrain's points against the surface, along the surface's
// normal), made and updated once the surface is built. `surfaceBuilt`, when given, runs on the
// caller's thread between the two, SurfaceMesh() complete: what it starts may read the mesh
// while the analysis runs. Refused: a build that fails (its message), a surface without
// triangle, figures that are not finite.
//
// Notices (a GeoTIFF without CRS, parts left out, a deviation beyond the tolerance) are
// printed on standard error as "voq-host: notice: ..." when they arise; Report*() put them in
// the report too. Each phase shows a progress line (VOQHostProgress) and turns running out of
// memory into "not enough memory to ..." (VOQHostMemoryBudget::Guard). The module must be
// loaded first (VOQHostModuleLoader). The modeler's and module's trace lines are kept off
// standard output while the object lives (VOQHostTraceSilencer).
//
// Memory estimates (peak resident memory of Release runs of `voq-host terrain` on grids of 1
// and 4 million samples): the import alone holds about 180 bytes per sample read
// (kImportBytesPerSample), the import with the surface and its deviation analysis about 330
// at tolerances that keep a few per cent of the samples as vertices, rounded up to 400
// (kSurfaceBytesPerSample). A tolerance so fine that most samples become vertices takes up to
// 1,300 bytes per sample; the estimate does not assume it, so that ordinary runs are never
// refused, and running out of memory then ends the run with "not enough memory to ...".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VOQCldDistAnalysisRes.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQHostCommonArguments.h"
#include "VOQHostImportOptions.h"
#include "VOQHostMesh.h"
#include "VOQHostPeakMemory.h"
#include "VOQHostSurfaceOptions.h"
#include "VOQHostTerrainFile.h"
#include "VOQHostZoneFile.h"
#include "VOQISpecObject.h"
#include "VOQITrnFactory.h"
#include "VOQITrnTerrainSurface.h"

class VOQDocument;
class VOQHostReport;
class VOQHostTraceSilencer;

class VOQHostTerrainModel {
 public:
  static constexpr double kImportBytesPerSample = 180.0;
  static constexpr double kSurfaceBytesPerSample = 400.0;
  // Coordinates beyond this, in model millimetres (10^9 m), are no place on Earth.
  static constexpr double kFarthestMm = 1e12;

  // `surface` null: only the import will run (no zones read, the memory of the import alone).
  VOQHostTerrainModel(const VOQHostCommonArguments& common, const VOQHostImportOptions& import,
                      const VOQHostSurfaceOptions* surface);
  ~VOQHostTerrainModel();
  VOQHostTerrainModel(const VOQHostTerrainModel&) = delete;
  VOQHostTerrainModel& operator=(const VOQHostTerrainModel&) = delete;

  void Import();
  void BuildSurface(const std::function<void()>& surfaceBuilt = {});

  // Refuses, before anything is read, a run on `file` that would hold `bytesPerSample` per
  // sample read at `samplingPercent` ("FILE holds N samples; <need> needs about X GB and Y GB
  // are available (...); try --sampling P", P a sampling that would fit). The constructor
  // asks it for the import or the surface; a later step asks it with its own figure (the
  // surface's and what it holds beyond).
  static void RequireMemory(const VOQHostTerrainFile& file, double samplingPercent, double bytesPerSample,
                            const std::string& need);

  const VOQHostTerrainFile& File() const { return file_; }
  VOQDocument* Document() const { return document_.get(); }
  const VOQITrnFactory_var& Factory() const { return factory_; }
  const VOQISpecObject_var& ImportFeature() const { return import_; }
  // The terrain the surface is built on: the import, or the feature of its largest part.
  const VOQISpecObject_var& Terrain() const { return terrain_; }
  const VOQISpecObject_var& Surface() const { return surface_; }
  const VOQHostMesh& SurfaceMesh() const { return *mesh_; }
  // Hands the surface's mesh over to what reads it on other threads and frees it when done
  // (its last owner): SurfaceMesh() is empty afterwards; the report's counts stay.
  std::shared_ptr<const VOQHostMesh> TakeSurfaceMesh();
  const VOQCldDistAnalysisRes& Deviation() const { return deviation_; }
  // The CRS of the file's coordinates as the import took it.
  const std::string& FileCrs() const { return fileCrs_; }

  // The entries of each phase: the file, its CRS, the points read, the import's step; the
  // parts left out, vertices, triangles, tolerances, zones, deviation figures (what they
  // measure, the points not measured and why), each phase's time with its peak resident memory
  // (VOQHostReport::AddStep).
  void ReportImport(VOQHostReport& report) const;
  void ReportSurface(VOQHostReport& report) const;

 private:
  void Notice(const std::string& text);
  void KeepLargestPart();
  void AddZones(const VOQITrnTerrainSurface_var& surface);

  VOQHostCommonArguments common_;
  VOQHostImportOptions importOptions_;
  VOQHostSurfaceOptions surfaceOptions_;
  VOQHostTerrainFile file_;
  std::vector<VOQHostZoneFile::Zone> zones_;
  std::string fileCrs_;
  std::string beyondTolerance_;  // the notice of a surface that leaves the tolerance

  struct DocumentRelease {
    void operator()(VOQDocument* document) const;
  };
  // Declared before the features, so that they go first, whatever way the object goes (a
  // refusal of the constructor included).
  std::unique_ptr<VOQHostTraceSilencer> silencer_;
  std::unique_ptr<VOQDocument, DocumentRelease> document_;
  VOQGeoFactoryProtected_var geometry_;
  VOQITrnFactory_var factory_;
  VOQISpecObject_var import_, terrain_, surface_;
  VOQISpecObject_var analysis_;
  std::shared_ptr<const VOQHostMesh> mesh_ = std::make_shared<const VOQHostMesh>();
  std::size_t vertices_ = 0, triangles_ = 0;  // the surface's
  VOQCldDistAnalysisRes deviation_;
  std::size_t importedPoints_ = 0;
  std::size_t leftOutSamples_ = 0, leftOutParts_ = 0;
  int onlyOrtho_ = 1;
  int absolute_ = 0;
  double accuracy_ = 0.1;
  double importSeconds_ = 0.0, surfaceSeconds_ = 0.0;
  VOQHostPeakMemory::Figures importMemory_, surfaceMemory_;  // at the end of each phase
};
