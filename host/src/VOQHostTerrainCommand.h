#pragma once
// `voq-host terrain`: a terrain surface of one terrain file, with its deviation analysis.
//
// Run(): the shared import and surface steps (VOQHostTerrainModel: the file's own CRS
// converted into the model's, voids and islands, working zones, memory bounds, refusals),
// then the results, as one set that replaces the folder's earlier one (Publish):
// terrain.ply (VOQHostPlyWriter: the surface in model millimetres, the model's CRS and the
// run in comments), terrain.png (VOQHostReliefImage, 1024 pixels wide, the run in a text) and
// report.txt (VOQHostReport: the import's and the surface's entries, then the run and the
// time of writing). The mesh file and the image are started as soon as the surface is built
// (StartPublishing) and written while its deviation analysis runs; a failure of either, or of
// the analysis, leaves the folder as it was.
// Errors (VOQHostError): those of its arguments (VOQHostTerrainArguments), of the model and
// of the writers.
#include <string>
#include <vector>

#include "VOQHostCommand.h"
#include "VOQHostTerrainArguments.h"

class VOQHostTerrainCommand : public VOQHostCommand {
 public:
  void Parse(const std::vector<std::string>& words) override { args_ = VOQHostTerrainArguments::Parse(words); }
  const VOQHostCommonArguments& Common() const override { return args_.common; }
  VOQHostReport Run() override;

 private:
  VOQHostTerrainArguments args_;
};
