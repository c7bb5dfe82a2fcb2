/*
 * Computes for each triangle of a mesh the unit vector in space that points down its steepest
 * slope. Run fills one record per triangle and stores the records once the loop is complete;
 * GetSteepestSlope then looks them up by the 1-based triangle number. The lookup fails until a Run
 * has succeeded.
 */
#include "VOQPolySteepestSlopeOperator.h"

#include <algorithm>
#include <cmath>

#include "VOQFaultPoints.h"
#include "VOQIPolyMesh.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQPolyOperatorProgress.h"
#include "VOQTinFaceSlope.h"

VOQPolySteepestSlopeOperator* VOQPolySteepestSlopeOperator::CreateInstance(const VOQIPolyMesh* mesh,
                                                                          const VOQTolerance& tolerance) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolySteepestSlopeOperator::CreateInstance")) return nullptr;
  return new VOQPolySteepestSlopeOperator(mesh, tolerance);
}

VOQPolySteepestSlopeOperator::VOQPolySteepestSlopeOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance)
    : mesh_(mesh), tolerance_(tolerance) {}

VOQPolySteepestSlopeOperator::~VOQPolySteepestSlopeOperator() = default;

HRESULT VOQPolySteepestSlopeOperator::Run() {
  VOQPolyOperatorProgress progress(GetCallback(), "VOQPolySteepestSlopeOperator", {"Slopes"});
  if (VOQFaultPoints::Hit("VOQPolySteepestSlopeOperator::Run")) return E_FAIL;
  if (progress.StartSubStep("Slopes")) return S_FALSE;
  // A negative count would become a huge size in the cast below, hence the clamp.
  const int n = std::max(0, mesh_->GetNbTriangles());
  std::vector<Slope> slopes(static_cast<std::size_t>(n), Slope{{0.0, 0.0, 0.0}, false});
  const double resolution = tolerance_.GetResolutionLength();
  for (int t = 1; t <= n; ++t) {
    if (progress.Tick(static_cast<std::size_t>(t), static_cast<std::size_t>(n))) return S_FALSE;
    VOQMathPoint p[3];
    if (FAILED(mesh_->GetTrianglePositions(t, p))) continue;
    struct Corner {
      double x, y, z;
    };
    const Corner c[3] = {{p[0].GetX(), p[0].GetY(), p[0].GetZ()},
                         {p[1].GetX(), p[1].GetY(), p[1].GetZ()},
                         {p[2].GetX(), p[2].GetY(), p[2].GetZ()}};
    const VOQTinFaceSlope face = VOQTinFaceSlope::Of(c[0], c[1], c[2], resolution);
    Slope& s = slopes[static_cast<std::size_t>(t - 1)];
    // A face that is neither Vertical nor Sloped stays valid with a zero vector, while a Vertical
    // one, or one whose positions could not be read, makes the getter return E_FAIL.
    s.valid = face.kind != VOQTinFaceSlope::Vertical;
    if (face.kind != VOQTinFaceSlope::Sloped) continue;
    const double g2 = face.gx * face.gx + face.gy * face.gy;
    // Moving by (-gx, -gy) in plan changes the height by -g2, and that vector has length sqrt(g2 +
    // g2 * g2). A gradient of (1, 0) gives g2 = 1 and the vector (-0.707, 0, -0.707), a descent at
    // 45 degrees.
    const double norm = std::sqrt(g2 + g2 * g2);
    s.v[0] = -face.gx / norm;
    s.v[1] = -face.gy / norm;
    s.v[2] = -g2 / norm;
  }
  slopes_ = std::move(slopes);
  ran_ = true;
  return S_OK;
}

HRESULT VOQPolySteepestSlopeOperator::GetSteepestSlope(int triangle, double vector[3]) const {
  if (!ran_) return E_FAIL;
  if (triangle < 1 || triangle > static_cast<int>(slopes_.size()) || !vector) return E_INVALIDARG;
  const Slope& s = slopes_[static_cast<std::size_t>(triangle - 1)];
  if (!s.valid) return E_FAIL;
  for (int k = 0; k < 3; ++k) vector[k] = s.v[k];
  return S_OK;
}
