#pragma once
// The contour map of a terrain surface built by VOQHostTerrainModel, through the module's
// Z-level map feature as the host's commands make one, read back as plain data for the
// writers, with the drawing of its plan view.
//
// Run(), on a model whose surface is built:
//   1. makes M the current length unit (texts read metres), until the object goes;
//   2. instantiates a "VOQCldZLevelMap" of catalog "CloudEditor.feat" in the document's
//      container, InitParameters, SetInputs (the surface), then: the major levels aligned on
//      altitude 0 every `stepMm` (0: DefaultStep of the map's altitude range) between the
//      range's ends, `minor` minor levels per gap, UpdateGeolocation; grid spot heights
//      every twentieth of the larger plan extent of the surface; the display of the in-place
//      context with its major and minor curves, major labels and spot points;
//   3. asks the map its levels: a step that gives more levels than the map allows is refused
//      before the build;
//   4. updates the feature (the build's message when it fails, "no level" included);
//   5. reads the result body's scans with their kinds and levels (the label-gap points left
//      out, so that each curve is whole), the labels (text: the level in metres with the
//      map's decimals) and the spot points;
//   6. generates the drawing of a plan view of the map (the drafting stand-in), which the
//      scene writer writes as SVG or over a picture.
//
// Coordinates are model millimetres (CRS units x 1000), angles degrees.
// Errors (VOQHostError): no surface, the feature cannot be made or refuses a setting, too many
// levels, the build fails (its message), no drawing, running out of memory ("not enough
// memory to compute the contour map").
// Cost: the feature's build, plus O(points of the result) to read it and draw it.
#include <array>
#include <string>
#include <vector>

#include "VOQDftDrawing.h"

class VOQHostTerrainModel;

class VOQHostContourMap {
 public:
  using Point = std::array<double, 3>;
  enum class Kind { Major = 1, Minor = 2 };
  struct Curve {
    Kind kind = Kind::Major;
    double level = 0.0;  // model height
    std::vector<Point> points;
  };
  struct Label {
    Point position{};  // on its curve, at its level
    double angle = 0.0;
    std::string text;
  };
  enum class SpotType { Summit = 1, Depression = 2, Pass = 3, Grid = 4 };
  struct Spot {
    SpotType type = SpotType::Grid;
    Point position{};
  };
  struct Results {
    double stepMm = 0.0;
    int minor = 0;
    double lowest = 0.0, highest = 0.0;  // the map's altitude range, mm
    std::size_t majorLevels = 0, minorLevels = 0;
    std::vector<Curve> curves;  // majors, then minors
    std::vector<Label> labels;
    std::vector<Spot> spots;
    VOQDftDrawing drawing;  // of a plan view, in model millimetres
  };

  // The most major levels the chosen step gives over the terrain's altitudes.
  static constexpr int kDefaultMajors = 25;

  VOQHostContourMap(const VOQHostTerrainModel& model, double stepMm, int minor);
  ~VOQHostContourMap();
  VOQHostContourMap(const VOQHostContourMap&) = delete;
  VOQHostContourMap& operator=(const VOQHostContourMap&) = delete;

  void Run();

  const Results& Get() const { return results_; }
  double Seconds() const { return seconds_; }

  // The smallest step of 1, 2 or 5 times a power of ten (mm, at least 1 mm) whose multiples in
  // [lowest, highest] number at most kDefaultMajors.
  static double DefaultStep(double lowest, double highest);

 private:
  const VOQHostTerrainModel& model_;
  double stepMm_;
  int minor_;
  Results results_;
  double seconds_ = 0.0;
};
