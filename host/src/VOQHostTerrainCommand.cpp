#include "VOQHostTerrainCommand.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "VOQBody.h"
#include "VOQCldDistAnalysisRes.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQHostError.h"
#include "VOQHostMesh.h"
#include "VOQHostOutputSet.h"
#include "VOQHostPlyWriter.h"
#include "VOQHostProgress.h"
#include "VOQHostReliefImage.h"
#include "VOQHostZoneFile.h"
#include "VOQHostZonePrism.h"
#include "VOQICldDistAnalysis.h"
#include "VOQICldImport.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMComponent.h"
#include "VOQITrnFactory.h"
#include "VOQSpecObjectImpl.h"
#include "VOQZEKOutput.h"

namespace {

// Releases the document on every exit.
struct DocumentHolder {
  VOQDocument* document = VOQDocument::Create();
  ~DocumentHolder() {
    if (document) document->Release();
  }
};

// The trace lines of the modeler and of the module (the host's debug stream) are for their
// developers, not for the command's standard output: they are dropped while the command runs.
struct TraceSilencer {
  std::ostream discard{nullptr};
  std::ostream* previous = VOQZEKOutput::SetOut(&discard);
  TraceSilencer() = default;
  ~TraceSilencer() { VOQZEKOutput::SetOut(previous); }
  TraceSilencer(const TraceSilencer&) = delete;
  TraceSilencer& operator=(const TraceSilencer&) = delete;
};

std::string BuildMessage(const VOQISpecObject_var& feature) {
  const std::string text = feature->GetBuildMessage().ConvertToChar();
  return text.empty() ? std::string("no reason given") : text;
}

VOQHostMesh MeshOf(VOQBody* body) {
  VOQHostMesh mesh;
  for (int v = 1; v <= body->GetNbVertices(); ++v) {
    VOQMathPoint p;
    body->GetVertex(v, p);
    mesh.vertices.push_back({p.GetX(), p.GetY(), p.GetZ()});
  }
  for (int t = 1; t <= body->GetNbTriangles(); ++t) {
    int c[3];
    body->GetTriangle(t, c);
    mesh.triangles.push_back({c[0] - 1, c[1] - 1, c[2] - 1});
  }
  return mesh;
}

bool HasMesh(VOQCldBody* body) {
  if (!body) return false;
  VOQListPtrVOQCldCell meshes;
  body->GetAllCells(meshes, VOQCldPolygon::TypeCode, 0);
  return meshes.Size() > 0;
}

// Gives `surface` one working zone per zone of the file, with its tolerance: a feature of
// the document whose result is a vertical prism over the zone's polygon (CRS units to model
// millimetres, x 1000: the model's origin is the CRS's) spanning the imported heights
// `terrain` with a margin of 1 m plus a tenth of their range, so that every sample over the
// polygon lies inside it. Samples outside every zone keep the surface tolerance.
void AddZones(VOQDocument* document, const VOQITrnTerrainSurface_var& surface,
              const std::vector<VOQHostZoneFile::Zone>& zones, const VOQMathBox& terrain) {
  double x0, x1, y0, y1, z0, z1;
  terrain.GetLimits(x0, x1, y0, y1, z0, z1);
  const double margin = 1000.0 + 0.1 * (z1 - z0);
  auto* factory = dynamic_cast<VOQGeoFactory*>(document->GetGeometricFactory());
  for (std::size_t k = 0; k < zones.size(); ++k) {
    const std::string which = "working zone " + std::to_string(k + 1) + " (line " + std::to_string(zones[k].line) + ")";
    std::vector<std::array<double, 2>> polygon;
    for (const auto& p : zones[k].polygon) polygon.push_back({p[0] * 1000.0, p[1] * 1000.0});
    VOQBody* body = VOQHostZonePrism::Make(factory, polygon, z0 - margin, z1 + margin);
    VOQISpecObject_var zone;
    zone.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
    if (document->GetFeatContainer()->Adopt(zone.get()) != S_OK) throw VOQHostError("the document refused " + which);
    zone->SetResult(body);
    const int index = static_cast<int>(k) + 1;
    if (surface->AddWorkingZone(zone) != S_OK || surface->SetWorkingZoneTolerance(zones[k].toleranceMm, index) != S_OK)
      throw VOQHostError("the terrain surface refused " + which);
  }
  // Outside the zones the surface is built too, within its own tolerance.
  if (surface->SetOutsideWZStatus(1) != S_OK) throw VOQHostError("the terrain surface refused to build outside its zones");
}

}  // namespace

VOQHostReport VOQHostTerrainCommand::Run() {
  namespace fs = std::filesystem;
  const std::string format = VOQHostTerrainArguments::FormatOf(args_.file);
  std::error_code ec;
  if (!fs::is_regular_file(args_.file, ec)) throw VOQHostError(args_.file + ": no such file");
  if (!std::ifstream(args_.file, std::ios::binary)) throw VOQHostError(args_.file + ": cannot be read");
  const std::string absolute = fs::absolute(args_.file).string();
  const std::vector<VOQHostZoneFile::Zone> zones =
      args_.zonesFile.empty() ? std::vector<VOQHostZoneFile::Zone>{} : VOQHostZoneFile::Read(args_.zonesFile);

  TraceSilencer silencer;
  DocumentHolder holder;
  VOQDocument* document = holder.document;
  VOQGeoFactoryProtected_var geometry;
  if (!document->GetGeometricFactory()) {
    geometry.Attach(VOQGeoFactoryProtected::CreateFactory());
    document->SetGeometricFactory(geometry.get());
  }
  VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document);
  VOQIPLMComponent* component = nullptr;
  if (!linkable || linkable->GetPLMComponent(component) != S_OK) throw VOQHostError("the document has no part");
  VOQIPLMComponent_var reference;
  reference.Attach(component);
  VOQIGLGeolocalisable_var geolocalisable = reference;
  if (!geolocalisable || geolocalisable->AddGeolocation(args_.crs.c_str(), {0.0, 0.0}) != S_OK)
    throw VOQHostError("--crs: unknown CRS \"" + args_.crs + "\"");

  VOQITrnFactory_var factory = document->GetFeatContainer();
  if (!factory) throw VOQHostError("the module's terrain factory is missing (is the module loaded?)");

  VOQHostReport report;
  report.Add("file read", absolute);
  report.Add("format", format);
  report.Add("crs", args_.crs);

  // 1. Import.
  VOQISpecObject_var import;
  double importSeconds = 0.0;
  {
    VOQHostProgress progress("importing " + fs::path(args_.file).filename().string());
    VOQITrnGeolocatedImport_var geolocated = factory->CreateGeolocatedImport();
    VOQICldImport_var cloudImport = geolocated;
    import = geolocated;
    if (!geolocated || !cloudImport || !import) throw VOQHostError("the factory made no geolocated import");
    cloudImport->SetFormat(format.c_str());
    cloudImport->SetImportParameters(args_.samplingPercent, 1.0, "M");
    // An SRTM tile is in WGS 84 degrees, placed by its name; other files are in the CRS given.
    geolocated->SetFileCRSIdentifier(format == "SRTM" ? "EPSG:4326" : args_.crs.c_str());
    cloudImport->AddFile(absolute.c_str(), fs::path(args_.file).filename().string().c_str(), true);
    if (import->Update() != S_OK || !VOQCldGenServices::GetCldBody(import))
      throw VOQHostError(args_.file + ": import failed: " + BuildMessage(import));
    progress.Update(1.0);
    importSeconds = progress.Finish();
  }
  if (format == "XYZ" && !HasMesh(VOQCldGenServices::GetCldBody(import)))
    throw VOQHostError(args_.file +
                       ": fewer than 3 of its points are off one line in plan: no terrain mesh can be made from them");

  // 2. Terrain surface and its deviation analysis.
  VOQISpecObject_var surfaceFeature;
  VOQICldDistAnalysis_var analysis;
  double surfaceSeconds = 0.0;
  {
    VOQHostProgress progress("building the terrain surface");
    VOQITrnTerrainSurface_var surface = factory->CreateTerrainSurface();
    surfaceFeature = surface;
    if (!surface || !surfaceFeature) throw VOQHostError("the factory made no terrain surface");
    VOQListValVOQISpecObject_var terrains;
    terrains.Append(import);
    if (surface->SetTerrains(terrains) != S_OK) throw VOQHostError("the terrain surface refused the import");
    if (surface->SetTolerance(args_.toleranceMm) != S_OK) throw VOQHostError("--tolerance: refused by the surface");
    if (surface->SetSurfaceDetail(args_.detail) != S_OK) throw VOQHostError("--detail: refused by the surface");
    if (!zones.empty()) AddZones(document, surface, zones, VOQCldGenServices::GetCldBody(import)->GetBoundingBox());
    if (surface->CreateDeviationAnalysis() != S_OK || surface->GetDeviationAnalysis(analysis) != S_OK || !analysis)
      throw VOQHostError("the terrain surface made no deviation analysis");
    VOQListValVOQISpecObject_var sources, targets;
    sources.Append(import);
    targets.Append(surfaceFeature);
    analysis->SetSources(sources);
    analysis->SetTargets(targets);
    analysis->SetNormal(1);
    if (surfaceFeature->Update() != S_OK || !VOQCldGenServices::GetBody(surfaceFeature))
      throw VOQHostError("terrain surface failed: " + BuildMessage(surfaceFeature));
    VOQISpecObject_var analysisFeature = analysis;
    if (analysisFeature && !analysisFeature->IsUpToDate() && analysisFeature->Update() != S_OK)
      throw VOQHostError("deviation analysis failed: " + BuildMessage(analysisFeature));
    progress.Update(1.0);
    surfaceSeconds = progress.Finish();
  }
  VOQCldDistAnalysisRes deviation;
  if (analysis->GetResult(deviation) != S_OK) throw VOQHostError("the deviation analysis has no result");
  const VOQHostMesh mesh = MeshOf(VOQCldGenServices::GetBody(surfaceFeature));
  if (mesh.triangles.empty()) throw VOQHostError("the terrain surface has no triangle");

  std::size_t importedPoints = 0;
  if (VOQCldBody* body = VOQCldGenServices::GetCldBody(import)) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
    for (VOQCldCell* cell : cells)
      if (auto* u = dynamic_cast<VOQCldUniCell*>(cell)) importedPoints += u->GetNbPoints(0);
  }
  report.AddCount("points", importedPoints);
  report.AddCount("vertices", mesh.vertices.size());
  report.AddCount("triangles", mesh.triangles.size());
  report.AddNumber("tolerance", args_.toleranceMm, 3, "mm");
  report.AddCount("surface detail", static_cast<std::uint64_t>(args_.detail));
  if (args_.samplingPercent < 100.0) report.AddNumber("sampling", args_.samplingPercent, 3, "%");
  if (!zones.empty()) {
    report.Add("zones file", fs::absolute(args_.zonesFile).string());
    report.AddCount("zones", zones.size());
    for (std::size_t k = 0; k < zones.size(); ++k)
      report.AddNumber("zone " + std::to_string(k + 1) + " tolerance", zones[k].toleranceMm, 3, "mm");
  }
  report.AddCount("deviation points", static_cast<std::uint64_t>(deviation.GetNbPoints()));
  report.AddNumber("deviation minimum", deviation.GetMinimum(), 3, "mm");
  report.AddNumber("deviation maximum", deviation.GetMaximum(), 3, "mm");
  report.AddNumber("deviation mean", deviation.GetMean(), 3, "mm");
  report.AddNumber("deviation standard deviation", deviation.GetStandardDeviation(), 3, "mm");
  report.AddSeconds("time import", importSeconds);
  report.AddSeconds("time terrain surface and deviation", surfaceSeconds);

  // 3. Outputs: the new set replaces the previous one as a whole.
  fs::create_directories(args_.outDir, ec);
  if (!fs::is_directory(args_.outDir)) throw VOQHostError(args_.outDir + ": cannot make the output folder");
  VOQHostOutputSet outputs(args_.outDir);
  const auto start = std::chrono::steady_clock::now();
  VOQHostPlyWriter::Write(outputs.Stage("terrain.ply"), mesh, args_.crs);
  VOQHostReliefImage::WritePng(outputs.Stage("terrain.png"), mesh, VOQHostReliefImage::Options{});
  report.AddSeconds("time writing", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  report.Write(outputs.Stage("report.txt"));
  outputs.Commit();
  return report;
}
