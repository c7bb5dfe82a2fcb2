#include "VOQHostTerrainCommand.h"

#include "VOQHostPlyWriter.h"
#include "VOQHostReliefImage.h"
#include "VOQHostTerrainModel.h"
#include "VOQTrimHeap.h"

namespace {
const VOQHostCommand::Registration kRegistration{
    "terrain", &VOQHostTerrainArguments::Usage, [] { return std::unique_ptr<VOQHostCommand>(new VOQHostTerrainCommand); }};
}  // namespace

VOQHostReport VOQHostTerrainCommand::Run() {
  VOQHostTerrainModel model(args_.common, args_.import, &args_.surface);
  model.Import();
  const std::string& crs = args_.common.crs;
  // The mesh file and the image need only the surface: they are written, each on a thread of
  // its own, while the deviation analysis runs, and the mesh is freed when both are written,
  // before the analysis holds the most memory. Each writer then hands what its thread's heap
  // kept of its buffers back to the system (VOQTrimHeap), which that peak would count too.
  Started writing;
  model.BuildSurface([&] {
    std::shared_ptr<const VOQHostMesh> mesh = model.TakeSurfaceMesh();
    writing = StartPublishing({{"terrain.ply",
                                [mesh, &crs](const std::string& path) mutable {
                                  VOQHostPlyWriter::Write(path, *mesh, crs, "millimetre", {{"run", RunId()}});
                                  mesh.reset();
                                  VOQTrimHeap();
                                }},
                               {"terrain.png", [mesh](const std::string& path) mutable {
                                  VOQHostReliefImage::Options options;
                                  options.texts = {{"run", RunId()}};
                                  VOQHostReliefImage::WritePng(path, *mesh, options);
                                  mesh.reset();
                                  VOQTrimHeap();
                                }}});
  });
  VOQHostReport report;
  model.ReportImport(report);
  model.ReportSurface(report);
  Publish(std::move(writing), {}, report);
  return report;
}
