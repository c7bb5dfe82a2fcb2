#pragma once
// `voq-host contours`: the contour map of a terrain file's surface, for GIS tools.
//
// Run(): the shared import and surface steps (VOQHostTerrainModel, as `voq-host terrain` runs
// them), the contour map (VOQHostContourMap), and the results, as one set that replaces the
// folder's earlier one (Publish): contours.gpkg (VOQHostContourLayers), contours.svg (the
// drawing of the map's plan view), contours.png (the relief of `voq-host terrain`, 1024
// pixels wide, with the drawing's curves and spot points drawn over by the scene writer;
// texts are not drawn in it) and report.txt (the import's and the surface's entries, the
// map's step, minor count, altitude range, levels, curves and their lengths, labels and
// spot points of each kind, its time, then the run and the time of writing).
// Errors (VOQHostError): those of its arguments (VOQHostContoursArguments), of the model, of
// the map and of the writers.
#include <string>
#include <vector>

#include "VOQHostCommand.h"
#include "VOQHostContoursArguments.h"

class VOQHostContoursCommand : public VOQHostCommand {
 public:
  void Parse(const std::vector<std::string>& words) override { args_ = VOQHostContoursArguments::Parse(words); }
  const VOQHostCommonArguments& Common() const override { return args_.common; }
  VOQHostReport Run() override;

 private:
  VOQHostContoursArguments args_;
};
