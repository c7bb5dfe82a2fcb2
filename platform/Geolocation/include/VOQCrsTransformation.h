#pragma once
// Converts coordinates from one coordinate reference system into another, in place, the
// geolocation services' TransformPoints and list conversion.
//
// Heights: z is converted only when both systems are of type 5 (projected 3-D or compound),
// or when either is geocentric (type 3, whose three coordinates only make sense together);
// otherwise z is left as it is and the horizontal coordinates are converted between the
// horizontal parts of the two systems (the vertical part of a compound is set aside), so a
// missing geoid grid can never block them.
//
// Units of the coordinates handed in and out, per side, chosen by an Angles argument:
// - a projected, geocentric or compound system (types 3, 4, 5): the system's own units
//   (metres, or feet for a system in feet), with any Angles value;
// - a geographic system (types 1, 2):
//     kDegreesLongitudeFirst  x = longitude, y = latitude, in degrees (GIS order, PROJ's own);
//     kRadiansLongitudeFirst  x = longitude, y = latitude, in radians;
//     kRadiansLatitudeFirst   x = latitude, y = longitude, in radians: the convention of the
//                              host's TransformPoints (its callers hold degrees with
//                              longitude in x and hand over (y, x) × π/180);
//   the ellipsoidal height of type 2 stays in metres;
// - a compound on a geographic base (type 5, e.g. EPSG:4326+5773): degrees, longitude
//   first, whatever the Angles value, as its type says its coordinates are no angles to
//   convert.
// This class is the stand-in's one place that turns degrees into radians and swaps the
// pair: each entry point of the geolocation services only passes the Angles value of its
// own convention.
//
// Failures (answer false): a point that PROJ cannot convert (outside the projection's domain,
// a needed grid absent) or that converts to a non-finite value; the arrays are then left
// exactly as they were, and GetErrorText() holds PROJ's text with the failing point. Asked
// with Points::kMarkUnconverted instead, such a point does not fail the call: its converted
// coordinates come back as +infinity, or as NaN when one of its given coordinates was NaN,
// and the other points are converted.
// Same systems (VOQCrsDefinition::IsSame): every conversion succeeds and touches nothing.
//
// Cost: O(n) with PROJ's cost per point; O(n) scratch memory. From kParallelPoints points on,
// PROJ converts bands of the points on the hardware's threads (at most kMaxThreads), each
// through a copy of the conversion of its own (PROJ's objects serve one thread at a time),
// made on the first such call and kept: the same figures as one thread, and, when a point
// fails, the conversion is done again on one thread, so the failure reads the same too.
// One object is not for use by two threads at once.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VOQCrsDefinition.h"

class OGRCoordinateTransformation;

class VOQCrsTransformation {
 public:
  static constexpr std::size_t kParallelPoints = std::size_t{1} << 16;
  static constexpr std::size_t kMaxThreads = 8;
  enum class Angles { kDegreesLongitudeFirst, kRadiansLongitudeFirst, kRadiansLatitudeFirst };
  // What a point that cannot be converted does (see the class comment).
  enum class Points { kAllOrNothing, kMarkUnconverted };

  // Prepares the conversion from `source` into `target`. Refused (nothing, with `error` set)
  // for a vertical system alone (type 0: no horizontal position to convert) or an
  // unsupported one (type -1), and when PROJ finds no way between the two (its text).
  static std::optional<VOQCrsTransformation> Create(const VOQCrsDefinition& source,
                                                    const VOQCrsDefinition& target,
                                                    std::string& error);

  VOQCrsTransformation(VOQCrsTransformation&&) noexcept;
  VOQCrsTransformation& operator=(VOQCrsTransformation&&) noexcept;
  ~VOQCrsTransformation();

  // Converts `count` points given as three arrays in place (see the class comment for
  // units). `z` may be null: heights are then taken as 0 where they are converted, and
  // nothing is written. Answers true on success, count 0 included.
  bool Transform(std::size_t count, double* x, double* y, double* z,
                 Angles angles = Angles::kDegreesLongitudeFirst, Points points = Points::kAllOrNothing);

  // Converts a list of coordinates, GetCoordinateCount() values a point on each side (2 for
  // types 1 and 4, 3 for types 2, 3 and 5), from `in` into `out` (resized). A third value
  // that is not converted is carried over as it is, or 0 when the source point has no
  // third value. Fails, with `out` untouched, when the size of `in` is not a whole number
  // of source points, or as Transform fails.
  bool TransformList(std::span<const double> in, std::vector<double>& out,
                     Angles angles = Angles::kDegreesLongitudeFirst);

  // True when z is converted (see the class comment).
  bool ConvertsHeights() const { return heights_; }
  // True when both systems are the same, so conversions leave points untouched.
  bool IsIdentity() const { return !transformation_; }
  // Text of the last failure; empty after a success.
  const std::string& GetErrorText() const { return error_; }

 private:
  VOQCrsTransformation(const VOQCrsDefinition& source, const VOQCrsDefinition& target,
                       bool heights, std::unique_ptr<OGRCoordinateTransformation> transformation);

  int sourceType_;
  int targetType_;
  std::size_t sourceCoordinates_;  // values a point in TransformList, 2 or 3
  std::size_t targetCoordinates_;
  bool heights_;
  // Transform; `mayShare` false keeps PROJ's pass on the caller's thread.
  bool Transform(std::size_t count, double* x, double* y, double* z, Angles angles, Points points, bool mayShare);
  // PROJ's pass over the copies x_, y_ and `heights` (z_ or null), into success_.
  void Convert(std::size_t count, double* heights, bool parallel);
  std::unique_ptr<OGRCoordinateTransformation> transformation_;  // null for same systems
  std::vector<std::unique_ptr<OGRCoordinateTransformation>> copies_;  // of the bands after the first
  std::string error_;
  // Scratch arrays, kept between calls.
  std::vector<double> x_, y_, z_;
  std::vector<int> success_;
};
