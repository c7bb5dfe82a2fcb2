#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Excavation (cut) or embankment (fill) of a terrain cloud along a closed plan curve.
//
// Levels (millimetres):
//   curve level  L = the lowest z of the curve's points (LevelRule::Lowest, the default: the
//                    pit is at least `height` deep everywhere along its rim), or their mean z
//                    (LevelRule::Mean), counting the closing point once;
//   bottom       B = L - height.
// Slope: `slope` is the horizontal distance per unit of height of the side (run over rise:
// 1.5 means 1.5 m out for every metre up). The side surface at plan distance d from the curve
// is S(d) = B + d / slope for a cut and S(d) = B - d / slope for a fill; slope 0 means vertical
// sides (the side surface never reaches an outside point).
//
// Cut (height >= 0; 0 flattens the inside at the curve level):
//   inside the curve   z' = min(z, B)      (a point already below the bottom stays);
//   outside the curve  z' = min(z, S(d))   (points come down onto the side slope, never up).
// Fill (height < 0, B above the curve level):
//   inside             z' = max(z, B);
//   outside            z' = max(z, S(d))   (points go up onto the fill slope, never down).
// x and y never change. Inside means inside in plan by the even-odd rule (a self-crossing curve
// alternates); a point on the curve counts as inside. Points with a non-finite
// coordinate are passed through unchanged.
//
// Curve: its points in order (x, y, z); a closing point equal to the first may be repeated or
// left out. Consecutive points within `tolerance` in plan are merged.
//
// Errors (std::invalid_argument, the message says what is wrong with the input): an open curve
// (closedCurve false), fewer than three distinct points, a curve of zero area in plan (all
// points on a line, or lobes cancelling out), a non-finite curve coordinate, a non-finite
// height, a negative or non-finite slope, a negative or non-finite tolerance.
//
// Cost: O(n m) for n points and m curve edges, with a box test that skips the edges for points
// that the side slope cannot reach; O(n) memory.
class VOQExcavationKernel {
 public:
  using Point = std::array<double, 3>;

  enum class LevelRule : std::uint8_t { Lowest, Mean };

  struct Parameters {
    double height = 0.0;     // mm; > 0 cut below the curve level, < 0 fill above it
    double slope = 1.0;      // horizontal distance per unit of height, >= 0
    double tolerance = 0.0;  // mm, in plan: curve points closer than this are one point
    LevelRule level = LevelRule::Lowest;
    bool closedCurve = true;  // false: the curve is open and gives no excavation
  };

  enum class Region : std::uint8_t {
    Bottom,     // inside the curve, brought to the bottom (or fill top)
    Side,       // outside the curve, brought onto the side slope
    Unchanged,  // z kept
  };

  struct Result {
    std::vector<Point> points;    // the cloud after the excavation, in input order
    std::vector<Region> regions;  // per point
    double curveLevel = 0.0;      // L, mm
    double bottom = 0.0;          // B, mm
    std::size_t changed = 0;      // points whose z changed
  };

  static Result run(const std::vector<Point>& cloud, const std::vector<Point>& curve, const Parameters& parameters);
};
