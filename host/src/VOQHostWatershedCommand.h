#pragma once
// `voq-host watershed`: the water flow of a terrain file's surface, for GIS tools.
//
// Run(): the drop and catchment files are read first (refusals before any work), then the
// shared import and surface steps (VOQHostTerrainModel, as `voq-host terrain` runs them),
// the watershed analysis (VOQHostWatershedAnalysis), and the results, as one set that
// replaces the folder's earlier one (Publish): watershed.gpkg (VOQHostWatershedLayers),
// watershed.xml (the feature's report, in metres and square metres), watershed.png (the
// relief, 1024 pixels wide, with the basins in their cells' colours and the ridges and valleys
// drawn over, the run in a text) and report.txt (the import's and the surface's entries, the
// watershed's counts and time, then the run and the time of writing).
// A drop point off the terrain is no error: the report counts it and it gives no path.
// Errors (VOQHostError): those of its arguments (VOQHostWatershedArguments), of the drop and
// catchment files, of the model, of the analysis and of the writers.
#include <string>
#include <vector>

#include "VOQHostCommand.h"
#include "VOQHostWatershedArguments.h"

class VOQHostWatershedCommand : public VOQHostCommand {
 public:
  void Parse(const std::vector<std::string>& words) override { args_ = VOQHostWatershedArguments::Parse(words); }
  const VOQHostCommonArguments& Common() const override { return args_.common; }
  VOQHostReport Run() override;

 private:
  VOQHostWatershedArguments args_;
};
