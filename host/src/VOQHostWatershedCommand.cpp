/*
 * Registers the watershed command and carries it out: Run reads the optional input files, builds
 * the terrain surface, has it analysed, then writes the figures to a report and the results to
 * three files. The analysis borrows the terrain model, and the file writers borrow both, so all of
 * them live in Run until the publishing is done.
 */
#include "VOQHostWatershedCommand.h"

#include <filesystem>

#include "VOQHostAtomicFile.h"
#include "VOQHostReliefImage.h"
#include "VOQHostTerrainModel.h"
#include "VOQHostWatershedAnalysis.h"
#include "VOQHostWatershedLayers.h"

namespace {
// Constructed during static initialisation, so the command is made known without a call from
// elsewhere.
const VOQHostCommand::Registration kRegistration{
    "watershed", &VOQHostWatershedArguments::Usage, [] { return std::unique_ptr<VOQHostCommand>(new VOQHostWatershedCommand); }};

void ReportWatershed(const VOQHostWatershedArguments& args, const VOQHostWatershedAnalysis& analysis,
                     VOQHostReport& report) {
  const VOQHostWatershedResults& r = analysis.Results();
  report.AddNumber("threshold", args.thresholdMm, 3, "mm");
  report.AddCount("basins unmerged", r.unmergedBasins);
  report.AddCount("basins merged", r.basins.size());
  std::size_t longest = 0;
  // Only a path of two or more points counts as a line, so basins without one make this count
  // smaller than the number of merged basins.
  for (const auto& basin : r.basins) longest += basin.longestPath.size() >= 2 ? 1 : 0;
  report.AddCount("longest paths", longest);
  report.AddCount("ridges", r.ridges.size());
  report.AddCount("valleys", r.valleys.size());
  report.AddCount("slope vectors", r.slopes.size());
  if (!args.dropsFile.empty()) report.Add("drops file", std::filesystem::absolute(args.dropsFile).string());
  // Matched and missed drops add up to the number given: 3 given with 1 missed is reported as 3
  // drops and 2 paths. The catchment inputs below are counted the same way.
  report.AddCount("drops", r.drops.size() + r.missedDrops);
  report.AddCount("drop paths", r.drops.size());
  report.AddCount("drops off the terrain", r.missedDrops);
  if (!args.catchmentsFile.empty())
    report.Add("catchments file", std::filesystem::absolute(args.catchmentsFile).string());
  report.AddCount("catchment inputs", r.catchments.size() + r.inputsWithoutCatchment);
  report.AddCount("catchments", r.catchments.size());
  report.AddCount("inputs without catchment", r.inputsWithoutCatchment);
  report.AddSeconds("time watershed", analysis.Seconds());
}

}  // namespace

VOQHostReport VOQHostWatershedCommand::Run() {
  VOQHostWatershedAnalysis::Inputs inputs;
  inputs.thresholdMm = args_.thresholdMm;
  // Both files are read before the terrain is imported, so an error thrown for either ends the
  // command before that work starts.
  if (!args_.dropsFile.empty()) inputs.drops = VOQHostDropFile::Read(args_.dropsFile);
  if (!args_.catchmentsFile.empty()) inputs.catchments = VOQHostCatchmentFile::Read(args_.catchmentsFile);

  VOQHostTerrainModel model(args_.common, args_.import, &args_.surface);
  model.Import();
  model.BuildSurface();
  // Keeps a reference to model, which must therefore be declared first, and needs its surface
  // built before Run.
  VOQHostWatershedAnalysis analysis(model, std::move(inputs));
  analysis.Run();

  VOQHostReport report;
  model.ReportImport(report);
  model.ReportSurface(report);
  ReportWatershed(args_, analysis, report);
  const VOQHostWatershedResults& results = analysis.Results();
  const std::string& crs = args_.common.crs;
  Publish({{"watershed.gpkg", [&](const std::string& path) { VOQHostWatershedLayers::Write(path, crs, results); }},
           {"watershed.xml", [&](const std::string& path) { VOQHostAtomicFile::WriteWhole(path, analysis.Xml()); }},
           {"watershed.png",
            [&](const std::string& path) {
              VOQHostReliefImage::Options options;
              options.texts = {{"run", RunId()}};
              // The picture shows the basins as coloured areas under the ridge and valley lines;
              // slopes, drop paths and catchments are not passed to it.
              for (const auto& basin : results.basins)
                options.areas.push_back({basin.shape.vertices, basin.shape.triangles, basin.colour, 0.55});
              for (const auto* lines : {&results.ridges, &results.valleys})
                for (const auto& line : *lines) options.lines.push_back({line.points, line.colour, 2.0});
              VOQHostReliefImage::WritePng(path, model.SurfaceMesh(), options);
            }}},
          report);
  return report;
}
