#pragma once
// The watershed analysis of a terrain surface built by VOQHostTerrainModel, through the
// module's factory and the feature's update only, read back as plain data for the writers.
//
// Run(), on a model whose surface is built:
//   1. makes M and M2 the current length and area units (the XML report's), until the object
//      goes;
//   2. creates a watershed feature (VOQITrnFactory::CreateWatershed) on the surface, with the
//      depth threshold (mm), display mode 0x5E (slopes, ridges, valleys, basins, catchments),
//      the extended mode, the drops' start points (CRS units x 1000, plan; the feature drops
//      each from above the terrain) and one input per catchment line: a feature whose body is
//      one vertex for a point, one wire for a polyline (its vertices at the middle height of
//      the terrain, which the feature drapes);
//   3. updates it, its progress shown on standard error (VOQHostWatershedObserver);
//   4. shows each basin's longest path (ShowLongestPath) and writes the XML report of every
//      basin and catchment (XMLExport, into a private temporary file, kept as text);
//   5. reads the result body's cells: basins, ridges, valleys, drop paths, slope arrows,
//      catchments (their kind from the watershed attribute each carries, read from its stored
//      form through the attribute's registered identifier, as a document reader would);
//   6. counts the basins before merging: the segmentation merged again at threshold 0 into a
//      scratch body (the feature's shown results are read by then).
//
// Matching results with inputs. The feature gives a drop path for each start point on the
// terrain, in order, starting on the terrain below its point: a path goes with the next start
// point whose plan position is its first point's (within 1 mm); start points skipped are
// missed drops. It gives at most one catchment per input, in order: a catchment goes with the
// next input whose plan box, widened by a tenth of the terrain's mean sample spacing (its
// larger side over the square root of its vertex count), meets the catchment's box; inputs skipped are inputs without catchment.
//
// Errors (VOQHostError): the factory makes no feature, the feature refuses a setting, the
// update fails or a phase tells a failure (the feature's message), no XML report, running out
// of memory ("not enough memory to compute the watershed").
// Cost: the feature's (segmentation O(T log T) for T triangles, a drop path per start point, a
// catchment per input), plus O(T) to read the results.
#include <memory>
#include <string>
#include <vector>

#include "VOQHostCatchmentFile.h"
#include "VOQHostDropFile.h"
#include "VOQHostWatershedResults.h"

class VOQHostProgress;
class VOQHostTerrainModel;

class VOQHostWatershedAnalysis {
 public:
  struct Inputs {
    double thresholdMm = 0.0;
    std::vector<VOQHostDropFile::Drop> drops;
    std::vector<VOQHostCatchmentFile::Input> catchments;
  };

  VOQHostWatershedAnalysis(const VOQHostTerrainModel& model, Inputs inputs);
  ~VOQHostWatershedAnalysis();
  VOQHostWatershedAnalysis(const VOQHostWatershedAnalysis&) = delete;
  VOQHostWatershedAnalysis& operator=(const VOQHostWatershedAnalysis&) = delete;

  void Run();

  const VOQHostWatershedResults& Results() const { return results_; }
  // The feature's XML report, as it wrote it.
  const std::string& Xml() const { return xml_; }
  double Seconds() const { return seconds_; }

 private:
  struct State;
  void Update(State& state, VOQHostProgress& progress);
  void Read(State& state);
  void MatchDrops(const std::vector<std::vector<VOQHostWatershedResults::Point>>& paths);
  void MatchCatchments(std::vector<VOQHostWatershedResults::Catchment>& found);

  const VOQHostTerrainModel& model_;
  Inputs inputs_;
  VOQHostWatershedResults results_;
  std::string xml_;
  double seconds_ = 0.0;
};
