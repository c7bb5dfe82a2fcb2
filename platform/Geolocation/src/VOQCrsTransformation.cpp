/*
 * Converts points between two coordinate reference systems through GDAL and PROJ. Create decides
 * once whether the third coordinate takes part and builds the operation, which Transform and
 * TransformList then run. The points are worked on in member buffers that calls refill, so two
 * threads must not use one object at the same time, although Convert itself may spread a large
 * call over several threads. When source and target are the same system there is no operation and
 * the points pass through unchanged. After a false result error_ holds the reason.
 */
#include "VOQCrsTransformation.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQThreadPool.h"

namespace {

constexpr double kDegreeToRadian = std::numbers::pi / 180.0;
constexpr double kRadianToDegree = 180.0 / std::numbers::pi;

bool IsGeographicType(int type) {
  return type == VOQCrsDefinition::kGeographic2D || type == VOQCrsDefinition::kGeographic3D;
}

// The horizontal part of a system whose height is not converted: a compound loses its
// vertical part, everything else stays whole (PROJ takes a missing z as 0).
OGRSpatialReference Horizontal(const VOQCrsDefinition& crs) {
  // StripVertical changes the object it is called on, so this works on a copy and leaves the
  // definition whole.
  OGRSpatialReference horizontal(crs.GetSpatialReference());
  if (crs.IsCompound()) horizontal.StripVertical();
  horizontal.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return horizontal;
}

// A system without an identifier appears in messages by its quoted name, one with an identifier as
// for example EPSG:4326.
std::string Describe(const VOQCrsDefinition& crs) {
  const std::string id = crs.GetIdentifier();
  return id.empty() ? "'" + crs.GetName() + "'" : id;
}

}  // namespace

// Returns nullopt with `error` filled when a side has no usable horizontal position or PROJ finds
// no operation. On success `error` is not touched, so callers should test the result and not the
// text.
std::optional<VOQCrsTransformation> VOQCrsTransformation::Create(const VOQCrsDefinition& source,
                                                                 const VOQCrsDefinition& target,
                                                                 std::string& error) {
  VOQGdalEnvironment::Prepare();
  for (const VOQCrsDefinition* side : {&source, &target}) {
    if (side->GetType() == VOQCrsDefinition::kVertical) {
      error = "the vertical system " + Describe(*side) +
              " alone gives no horizontal position to convert";
      return std::nullopt;
    }
    if (side->GetType() == VOQCrsDefinition::kUnsupported) {
      error = "the system " + Describe(*side) +
              " is neither geographic, geocentric, projected nor compound";
      return std::nullopt;
    }
  }
  // Heights are converted only between two projected 3-D systems or when a side is geocentric,
  // where x, y and z cannot be separated. In other pairings, such as geographic 3-D to projected
  // 3-D, z stays as the caller gave it.
  const bool heights = (source.GetType() == VOQCrsDefinition::kProjected3D &&
                        target.GetType() == VOQCrsDefinition::kProjected3D) ||
                       source.GetType() == VOQCrsDefinition::kGeocentric ||
                       target.GetType() == VOQCrsDefinition::kGeocentric;
  // A null operation marks the identity. Transform returns early on it, which also keeps the
  // angles right because both sides share one convention.
  if (source.IsSame(target))
    return VOQCrsTransformation(source, target, heights, nullptr);

  // The capture has to exist before the operation is created, since its text explains a null
  // result below.
  VOQGdalErrorCapture errors;
  std::unique_ptr<OGRCoordinateTransformation> transformation;
  if (heights) {
    transformation.reset(OGRCreateCoordinateTransformation(&source.GetSpatialReference(),
                                                           &target.GetSpatialReference()));
  } else {
    const OGRSpatialReference from = Horizontal(source);
    const OGRSpatialReference to = Horizontal(target);
    transformation.reset(OGRCreateCoordinateTransformation(&from, &to));
  }
  if (!transformation) {
    error = "no conversion from " + Describe(source) + " into " + Describe(target) + ": " +
            errors.TextOr("PROJ finds no operation between them");
    return std::nullopt;
  }
  return VOQCrsTransformation(source, target, heights, std::move(transformation));
}

// Only the types and coordinate counts are kept, so the two definitions need not outlive this
// object.
VOQCrsTransformation::VOQCrsTransformation(const VOQCrsDefinition& source,
                                           const VOQCrsDefinition& target, bool heights,
                                           std::unique_ptr<OGRCoordinateTransformation> transformation)
    : sourceType_(source.GetType()),
      targetType_(target.GetType()),
      sourceCoordinates_(static_cast<std::size_t>(source.GetCoordinateCount())),
      targetCoordinates_(static_cast<std::size_t>(target.GetCoordinateCount())),
      heights_(heights),
      transformation_(std::move(transformation)) {}

VOQCrsTransformation::VOQCrsTransformation(VOQCrsTransformation&&) noexcept = default;
VOQCrsTransformation& VOQCrsTransformation::operator=(VOQCrsTransformation&&) noexcept = default;
VOQCrsTransformation::~VOQCrsTransformation() = default;

// Runs the operation in place over x_, y_ and `heights`, and fills success_ for each point. The
// bands write to separate index ranges of these shared buffers, so they need no lock.
void VOQCrsTransformation::Convert(std::size_t count, double* heights, bool parallel) {
  // OGR counts points in an int.
  constexpr std::size_t kChunk = INT_MAX;
  const auto run = [&](OGRCoordinateTransformation& t, std::size_t from, std::size_t to) {
    // Five billion points, for instance, go through as two chunks of 2147483647 and one of
    // 705032706.
    for (std::size_t start = from; start < to; start += kChunk) {
      const int n = static_cast<int>(std::min(kChunk, to - start));
      t.Transform(n, x_.data() + start, y_.data() + start, heights != nullptr ? heights + start : nullptr, nullptr,
                  success_.data() + start);
    }
  };
  const std::size_t threads = parallel ? std::min(VOQThreadPool::HardwareThreads(), kMaxThreads) : 1;
  // A PROJ operation must not run on two threads at once, so each band after the first gets its
  // own clone. Clones stay in copies_ for later calls, and a failed Clone only means fewer bands.
  while (copies_.size() + 1 < threads) {
    std::unique_ptr<OGRCoordinateTransformation> copy(transformation_->Clone());
    if (!copy) break;
    copies_.push_back(std::move(copy));
  }
  const std::size_t bands = std::min(threads, copies_.size() + 1);
  // This also covers a hardware thread count of zero, which makes `bands` zero.
  if (bands <= 1) {
    run(*transformation_, 0, count);
    return;
  }
  VOQThreadPool pool(bands);
  pool.For(bands, [&](std::size_t b) {
    // The band's own capture keeps PROJ's complaints of its thread off standard error.
    VOQGdalErrorCapture quiet;
    // Neighbouring bands share the same boundary formula, so no point is skipped or done twice.
    // Ten points in three bands give 0 to 3, 3 to 6 and 6 to 10, with the end excluded.
    run(b == 0 ? *transformation_ : *copies_[b - 1], count * b / bands, count * (b + 1) / bands);
  });
}

bool VOQCrsTransformation::Transform(std::size_t count, double* x, double* y, double* z, Angles angles,
                                     Points points) {
  return Transform(count, x, y, z, angles, points, true);
}

// `mayShare` is false only for the repeat on a single thread, which keeps the recursion to one
// level.
bool VOQCrsTransformation::Transform(std::size_t count, double* x, double* y, double* z, Angles angles,
                                     Points points, bool mayShare) {
  error_.clear();
  if (count == 0 || !transformation_) return true;

  // Into PROJ's units (degrees, longitude first, for a geographic side), on copies, so that
  // a failure leaves the caller's arrays as they were.
  x_.assign(x, x + count);
  y_.assign(y, y + count);
  if (IsGeographicType(sourceType_) && angles != Angles::kDegreesLongitudeFirst) {
    // With latitude first, an input of x = pi/4 and y = pi/6 becomes x_ = 30 and y_ = 45,
    // longitude leading.
    if (angles == Angles::kRadiansLatitudeFirst) x_.swap(y_);
    for (std::size_t i = 0; i < count; ++i) {
      x_[i] *= kRadianToDegree;
      y_[i] *= kRadianToDegree;
    }
  }
  // Stays null when heights take no part, and z is then neither read nor written. If they do take
  // part but the caller passes no z, zeros are used and the resulting heights are dropped.
  double* heights = nullptr;
  if (heights_) {
    if (z != nullptr)
      z_.assign(z, z + count);
    else
      z_.assign(count, 0.0);
    heights = z_.data();
  }
  success_.assign(count, 0);

  VOQGdalErrorCapture errors;
  const bool parallel = mayShare && count >= kParallelPoints;
  Convert(count, heights, parallel);
  const auto failed = [&](std::size_t i) {
    return !success_[i] || !std::isfinite(x_[i]) || !std::isfinite(y_[i]) ||
           (heights != nullptr && !std::isfinite(heights[i]));
  };
  if (parallel && points == Points::kAllOrNothing) {
    std::size_t i = 0;
    while (i < count && !failed(i)) ++i;
    if (i < count) {
      // Once more on this thread, for PROJ's text of the whole call.
      error_.clear();
      // The caller's arrays are still unchanged here, so the repeat can fill the buffers from them
      // again.
      return Transform(count, x, y, z, angles, points, false);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const bool finite = std::isfinite(x_[i]) && std::isfinite(y_[i]) &&
                        (heights == nullptr || std::isfinite(heights[i]));
    if (success_[i] && finite) continue;
    if (points == Points::kAllOrNothing) {
      // The message counts points from 1, so index 2 of 10 reads "point 3 of 10".
      error_ = "point " + std::to_string(i + 1) + " of " + std::to_string(count) +
               " cannot be converted: " + errors.TextOr("its result is not finite");
      return false;
    }
    // Tells a point that was missing on input from one that could not be converted: the first is
    // marked NaN, the second infinity. This must read the caller's arrays, as the buffers already
    // hold results.
    const bool given = !std::isnan(x[i]) && !std::isnan(y[i]) && (z == nullptr || !std::isnan(z[i]));
    const double mark = given ? HUGE_VAL : std::nan("");
    x_[i] = y_[i] = mark;
    if (heights != nullptr) heights[i] = mark;
  }

  // Scaling leaves both marks intact, because infinity and NaN stay what they are when multiplied
  // by a positive factor.
  if (IsGeographicType(targetType_) && angles != Angles::kDegreesLongitudeFirst) {
    for (std::size_t i = 0; i < count; ++i) {
      x_[i] *= kDegreeToRadian;
      y_[i] *= kDegreeToRadian;
    }
    if (angles == Angles::kRadiansLatitudeFirst) x_.swap(y_);
  }
  std::copy(x_.begin(), x_.end(), x);
  std::copy(y_.begin(), y_.end(), y);
  if (heights_ && z != nullptr) std::copy(z_.begin(), z_.end(), z);
  return true;
}

// Takes points packed one after another and packs the results by the target's coordinate count.
// `in` is copied out before `out` is resized, and `out` keeps its old content on failure.
bool VOQCrsTransformation::TransformList(std::span<const double> in, std::vector<double>& out,
                                         Angles angles) {
  error_.clear();
  const std::size_t from = sourceCoordinates_;
  const std::size_t to = targetCoordinates_;
  // Seven values for a source of three coordinates leave a remainder of 1 and are refused, while
  // an empty list passes and gives an empty result.
  if (in.size() % from != 0) {
    error_ = "a list of " + std::to_string(in.size()) + " values is not a whole number of points of " +
             std::to_string(from) + " coordinates";
    return false;
  }
  const std::size_t count = in.size() / from;
  std::vector<double> x(count), y(count), z(count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    x[i] = in[i * from];
    y[i] = in[i * from + 1];
    if (from == 3) z[i] = in[i * from + 2];
  }
  if (!Transform(count, x.data(), y.data(), z.data(), angles)) return false;
  out.resize(count * to);
  for (std::size_t i = 0; i < count; ++i) {
    out[i * to] = x[i];
    out[i * to + 1] = y[i];
    // A source of two coordinates arrives here with the z of 0 set above, unless the conversion
    // computed a height.
    if (to == 3) out[i * to + 2] = z[i];
  }
  return true;
}
