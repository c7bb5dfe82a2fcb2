#include "VOQHostTerrainCommand.h"

#include "VOQHostPlyWriter.h"
#include "VOQHostReliefImage.h"
#include "VOQHostTerrainModel.h"

namespace {
const VOQHostCommand::Registration kRegistration{
    "terrain", &VOQHostTerrainArguments::Usage, [] { return std::unique_ptr<VOQHostCommand>(new VOQHostTerrainCommand); }};
}  // namespace

VOQHostReport VOQHostTerrainCommand::Run() {
  VOQHostTerrainModel model(args_.common, args_.import, &args_.surface);
  model.Import();
  model.BuildSurface();
  VOQHostReport report;
  model.ReportImport(report);
  model.ReportSurface(report);
  const VOQHostMesh& mesh = model.SurfaceMesh();
  const std::string& crs = args_.common.crs;
  // The mesh file is mostly the disk's work, the image the processors': one beside the other.
  Publish({{"terrain.ply",
            [&](const std::string& path) { VOQHostPlyWriter::Write(path, mesh, crs, "millimetre", {{"run", RunId()}}); },
            true},
           {"terrain.png",
            [&](const std::string& path) {
              VOQHostReliefImage::Options options;
              options.texts = {{"run", RunId()}};
              VOQHostReliefImage::WritePng(path, mesh, options);
            }}},
          report);
  return report;
}
