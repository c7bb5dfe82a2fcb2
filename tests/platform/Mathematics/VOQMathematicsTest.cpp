// Points, boxes, lines, planes, transformations and the colour conversion of the host.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "VOQColorConversion.h"
#include "VOQMathBox.h"
#include "VOQMathBox2D.h"
#include "VOQMathConstants.h"
#include "VOQMathLine.h"
#include "VOQMathLine2D.h"
#include "VOQMathPlane.h"
#include "VOQMathPoint.h"
#include "VOQMathSetOfPointsND.h"
#include "VOQMathTransformation.h"
#include "VOQMathVector2D.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each coordinate is checked on its own with an absolute tolerance, so a failure names the axis
// that is off.
void ExpectNear(const VOQMathPoint& a, const VOQMathPoint& b, const char* why) {
  EXPECT_NEAR(a.GetX(), b.GetX(), 1e-12) << why;
  EXPECT_NEAR(a.GetY(), b.GetY(), 1e-12) << why;
  EXPECT_NEAR(a.GetZ(), b.GetZ(), 1e-12) << why;
}
}  // namespace

TEST(VOQMathBox, StartsEmptyAndWidensOnlyWithFinitePoints) {
  VOQMathBox box;
  EXPECT_TRUE(box.IsEmpty());
  double xmin, xmax, ymin, ymax, zmin, zmax;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  // An empty box holds reversed limits, the minimum at the largest double and the maximum at its
  // negative. Taking minimum and maximum with a first point then gives exactly that point.
  EXPECT_EQ(zmin, VOQdoubleMax);
  EXPECT_EQ(zmax, -VOQdoubleMax);

  box.AddInside(VOQMathPoint(1, 2, 3));
  EXPECT_FALSE(box.IsEmpty()) << "a single point makes a box of zero size, not an empty one";
  box.AddInside(VOQMathPoint(kNaN, 0, 0));
  // Without the filter on finite values this point would push the y maximum to infinity. The
  // finite points (1, 2, 3) and (-1, 5, 0) alone give the limits below.
  box.AddInside(VOQMathPoint(0, kInf, 0));
  box.AddInside(VOQMathPoint(-1, 5, 0));
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  EXPECT_EQ(xmin, -1);
  EXPECT_EQ(xmax, 1);
  EXPECT_EQ(ymax, 5) << "the infinite coordinate was ignored";
  EXPECT_EQ(zmin, 0);
  EXPECT_EQ(zmax, 3);

  EXPECT_TRUE(box.IsContaining(VOQMathPoint(0, 3, 1)));
  EXPECT_FALSE(box.IsContaining(VOQMathPoint(0, 3, 3.5)));
  // The z maximum is 3, so 3.5 lies exactly 0.5 above it: the tolerance widens the box and its
  // border counts as inside.
  EXPECT_TRUE(box.IsContaining(VOQMathPoint(0, 3, 3.5), 0.5));
  EXPECT_FALSE(VOQMathBox().IsContaining(VOQMathPoint(0, 0, 0)));
}

TEST(VOQMathBox, ANaNLimitMakesTheBoxEmptyAndEmptyBoxesAreNeutral) {
  EXPECT_TRUE(VOQMathBox(0, 1, 0, 1, kNaN, 1).IsEmpty());
  EXPECT_TRUE(VOQMathBox(0, 1, 0, 1, 2, 1).IsEmpty());
  VOQMathBox a(0, 1, 0, 1, 0, 1);
  a.AddInside(VOQMathBox());
  EXPECT_EQ(a, VOQMathBox(0, 1, 0, 1, 0, 1));
  VOQMathBox b;
  b.AddInside(a);
  EXPECT_EQ(b, a);
  // Only the corner (1, 1, 1) is common, so the limits are compared with equality allowed. In the
  // next check y and z overlap fully, but the gap from 1 to 1.5 in x parts the boxes.
  EXPECT_TRUE(a.IsIntersecting(VOQMathBox(1, 2, 1, 2, 1, 2))) << "touching boxes share a corner";
  EXPECT_FALSE(a.IsIntersecting(VOQMathBox(1.5, 2, 0, 1, 0, 1)));
  EXPECT_FALSE(a.IsIntersecting(VOQMathBox()));

  VOQMathBox2D r;
  EXPECT_TRUE(r.IsEmpty());
  r.AddInside(VOQMathPoint2D(2, 3));
  r.AddInside(VOQMathPoint2D(kNaN, 9));
  EXPECT_TRUE(r.IsContaining(VOQMathPoint2D(2, 3)));
  // The y of 9 was finite, yet the high corner stays at (2, 3): one NaN coordinate drops the whole
  // point.
  EXPECT_EQ(r.GetHigh(), VOQMathPoint2D(2, 3));
}

TEST(VOQMathTransformation, RotatesAboutALineThatDoesNotPassThroughTheOrigin) {
  // A quarter turn about the vertical line through (1, 0, 0).
  const VOQMathLine axis(VOQMathPoint(1, 0, 0), VOQMathVector(0, 0, 2));
  HRESULT hr = E_FAIL;
  const VOQMathTransformation r = VOQMathTransformation::Rotation(axis, VOQPIBY2, &hr);
  EXPECT_EQ(hr, S_OK);
  // Seen from the axis, (2, 0) is the offset (1, 0), which turns to (0, 1) and lands on (1, 1); z
  // is kept. The axis direction has length 2, which must not scale the result.
  ExpectNear(r * VOQMathPoint(2, 0, 5), VOQMathPoint(1, 1, 5), "counter-clockwise seen from +z");
  ExpectNear(r * VOQMathPoint(1, 0, -3), VOQMathPoint(1, 0, -3), "points of the axis stay");
  const VOQMathVector v = r * VOQMathVector(1, 0, 0);
  EXPECT_NEAR(v.GetY(), 1.0, 1e-12) << "vectors turn without the translation";
  EXPECT_NEAR(v.GetX(), 0.0, 1e-12);

  VOQMathTransformation inverse;
  ASSERT_EQ(r.GetInverse(inverse), S_OK);
  EXPECT_TRUE((inverse * r * VOQMathPoint(7, -2, 4)).DistanceTo(VOQMathPoint(7, -2, 4)) < 1e-12);

  // Composition applies the right operand first.
  const VOQMathTransformation t = VOQMathTransformation::Translation(VOQMathVector(10, 0, 0));
  // The point turns to (1, 1, 0), then moves to (11, 1, 0). In the other order it moves to (12, 0,
  // 0) first, and its offset of 11 from the axis turns into y = 11.
  ExpectNear((t * r) * VOQMathPoint(2, 0, 0), VOQMathPoint(11, 1, 0), "rotate, then translate");
  ExpectNear((r * t) * VOQMathPoint(2, 0, 0), VOQMathPoint(1, 11, 0), "translate, then rotate");
}

TEST(VOQMathTransformation, RefusesADegenerateAxisAndASingularInverse) {
  HRESULT hr = S_OK;
  const VOQMathTransformation r =
      VOQMathTransformation::Rotation(VOQMathLine(VOQMathPoint(), VOQMathVector()), 1.0, &hr);
  EXPECT_EQ(hr, E_INVALIDARG);
  EXPECT_TRUE(r.IsIdentity());
  // Starts as a real translation, so the identity found after the failed call shows that
  // GetInverse resets its output.
  VOQMathTransformation inverse = VOQMathTransformation::Translation(VOQMathVector(1, 1, 1));
  EXPECT_EQ(VOQMathTransformation::Scaling(VOQMathPoint(), 0.0).GetInverse(inverse), E_FAIL);
  EXPECT_TRUE(inverse.IsIdentity());
  ExpectNear(VOQMathTransformation::Scaling(VOQMathPoint(1, 1, 1), 2.0) * VOQMathPoint(2, 1, 0),
             VOQMathPoint(3, 1, -1), "scaling about a centre");
}

TEST(VOQMathLineAndPlane, ProjectOrthogonally) {
  const VOQMathLine line(VOQMathPoint(0, 0, 0), VOQMathPoint(2, 0, 0));
  // The direction is the difference (2, 0, 0), not a unit vector, so x = 1 is halfway and the
  // parameter is 0.5. The distance below is a true length: offsets 3 and 4 give 5.
  EXPECT_DOUBLE_EQ(line.GetParam(VOQMathPoint(1, 5, 0)), 0.5) << "parameters run along the given direction";
  EXPECT_DOUBLE_EQ(line.DistanceTo(VOQMathPoint(1, 3, 4)), 5.0);
  const VOQMathLine degenerate(VOQMathPoint(1, 1, 1), VOQMathVector());
  EXPECT_EQ(degenerate.Project(VOQMathPoint(4, 5, 6)), VOQMathPoint(1, 1, 1));

  // The order of the points sets the side: (1, 0, 0) cross (0, 1, 0) is +z, and swapping the last
  // two points would turn the -3 below into 3.
  const VOQMathPlane plane(VOQMathPoint(0, 0, 1), VOQMathPoint(1, 0, 1), VOQMathPoint(0, 1, 1));
  EXPECT_TRUE(plane.IsValid());
  EXPECT_DOUBLE_EQ(plane.Distance(VOQMathPoint(3, 3, -2)), -3.0) << "below a plane whose normal is +z";
  EXPECT_EQ(plane.Project(VOQMathPoint(3, 3, -2)), VOQMathPoint(3, 3, 1));
  const VOQMathPlane aligned(VOQMathPoint(0, 0, 0), VOQMathPoint(1, 1, 1), VOQMathPoint(2, 2, 2));
  EXPECT_FALSE(aligned.IsValid());
  // Three points on a line give a null cross product. The normal still reads as +z, so a caller
  // has to ask IsValid rather than look at the normal.
  EXPECT_EQ(aligned.GetNormal(), VOQMathVector(0, 0, 1));
}

TEST(VOQMathLine2D, IntersectGivesTheParametersOnBothLinesAndRefusesParallelOnes) {
  // The segment (0, 0)-(4, 4) and the segment (0, 4)-(4, 0) cross at their middles.
  const VOQMathLine2D a(VOQMathPoint2D(0, 0), VOQMathPoint2D(4, 4)), b(VOQMathPoint2D(0, 4), VOQMathPoint2D(4, 0));
  double t = -1, u = -1;
  ASSERT_EQ(a.Intersect(b, t, u), S_OK);
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_DOUBLE_EQ(u, 0.5);
  // Beyond the ends: the parameters leave [0, 1].
  const VOQMathLine2D c(VOQMathPoint2D(10, 0), VOQMathVector2D(0, 1));
  ASSERT_EQ(a.Intersect(c, t, u), S_OK);
  EXPECT_DOUBLE_EQ(t, 2.5);
  EXPECT_DOUBLE_EQ(u, 10.0);
  EXPECT_EQ(a.Eval(t), VOQMathPoint2D(10, 10));

  t = u = 7;
  const VOQMathLine2D parallel(VOQMathPoint2D(1, 0), VOQMathPoint2D(3, 2));
  EXPECT_EQ(a.Intersect(parallel, t, u), E_FAIL);
  EXPECT_EQ(a.Intersect(VOQMathLine2D(VOQMathPoint2D(1, 1), VOQMathVector2D(0, 0)), t, u), E_FAIL) << "null direction";
  // The directions (4, 4) and (0, 1) do cross, so a test for parallel lines alone would let this
  // NaN through into the parameters.
  EXPECT_EQ(a.Intersect(VOQMathLine2D(VOQMathPoint2D(std::nan(""), 1), VOQMathVector2D(0, 1)), t, u), E_FAIL);
  EXPECT_EQ(t, 7.0) << "untouched on failure";
}

TEST(VOQMathVector, AnglesAndNormalization) {
  EXPECT_DOUBLE_EQ(VOQMathVector(1, 0, 0).GetAngleTo(VOQMathVector(0, 3, 0)), VOQPIBY2);
  EXPECT_EQ(VOQMathVector().GetAngleTo(VOQMathVector(1, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(VOQMathVector2D(1, 0).GetAngleTo(VOQMathVector2D(0, -1)), -VOQPIBY2) << "clockwise is negative";
  VOQMathVector v(0, 0, 0);
  EXPECT_EQ(v.Normalize(), E_FAIL);
  VOQMathVector w(kInf, 0, 0);
  EXPECT_EQ(w.Normalize(), E_FAIL);
  VOQMathVector u(3, 0, 4);
  EXPECT_EQ(u.Normalize(), S_OK);
  EXPECT_DOUBLE_EQ(u.GetZ(), 0.8);
}

TEST(VOQConvertIntHSLToIntRGB, GivesThePureColoursOfTheHueCircle) {
  // Hue, saturation and luminance run to 240 and the colours to 255, so a sixth of the hue circle
  // is 40. Two rows hinge on rounding: hue 20 puts green at 127.5 and expects 128, while grey at
  // luminance 120 is also 127.5 and expects 127.
  struct Case {
    int hue, saturation, luminance;
    int red, green, blue;
    const char* why;
  } cases[] = {
      {0, 240, 120, 255, 0, 0, "hue 0 is red"},
      {40, 240, 120, 255, 255, 0, "yellow"},
      {80, 240, 120, 0, 255, 0, "green"},
      {120, 240, 120, 0, 255, 255, "cyan"},
      {160, 240, 120, 0, 0, 255, "blue, the ramp's lowest altitude"},
      {200, 240, 120, 255, 0, 255, "magenta"},
      {240, 240, 120, 255, 0, 0, "the circle closes"},
      {-80, 240, 120, 0, 0, 255, "negative hues wrap: -80 is 160"},
      {20, 240, 120, 255, 128, 0, "halfway up the first sixth"},
      {0, 0, 120, 127, 127, 127, "no saturation: grey"},
      {0, 240, 240, 255, 255, 255, "full luminance: white"},
      {0, 240, 0, 0, 0, 0, "no luminance: black"},
      {0, 500, -3, 0, 0, 0, "saturation and luminance are clamped"},
  };
  for (const Case& c : cases) {
    int r = -1, g = -1, b = -1;
    VOQConvertIntHSLToIntRGB(c.hue, c.saturation, c.luminance, r, g, b);
    EXPECT_EQ(r, c.red) << c.why;
    EXPECT_EQ(g, c.green) << c.why;
    EXPECT_EQ(b, c.blue) << c.why;
  }
}

TEST(VOQMathSetOfPointsND, PointPositionAgainstAPolygonInPlan) {
  // An L-shaped polygon: (0,0) (4,0) (4,1) (1,1) (1,4) (0,4).
  VOQMathSetOfPointsND polygon(2);
  const std::vector<std::array<double, 2>> corners = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  for (const auto& p : corners) polygon.AddPoint(p.data());
  // Of the two tolerances the larger decides: the point (2, 1.005) is 0.005 off the edge y = 1,
  // beyond 0.001 but within 0.01, and counts as on it.
  const double tolerance[2] = {0.001, 0.01};
  struct Case {
    const char* why;
    double x, y;
    // -1 is inside, 0 on the border and 1 outside; 2 is the answer to a refused query.
    int position;
  };
  const Case cases[] = {
      {"inside the foot", 3, 0.5, -1},   {"inside the leg", 0.5, 3, -1},  {"in the notch", 2, 2, 1},
      {"far outside", -5, 2, 1},         {"on an edge", 2, 0, 0},         {"at a vertex", 1, 1, 0},
      {"within the larger tolerance", 2, 1.005, 0}, {"on the closing edge", 0, 2, 0},
  };
  for (const Case& c : cases) {
    const double p[2] = {c.x, c.y};
    // A first and last of 0 take all the points, and the final 1 closes the polygon from (0, 4)
    // back to (0, 0), which the case on the closing edge needs.
    EXPECT_EQ(polygon.PointPosition(p, tolerance, 0, 0, 0, 1), c.position) << c.why;
  }
  const double inside[2] = {3, 0.5};
  EXPECT_EQ(polygon.PointPosition(inside, tolerance, 0, 0, 0, 0), 1) << "an open polyline holds nothing";
  // The range counts from 1 and includes both ends. Points 1 to 3 give the triangle (0, 0) (4, 0)
  // (4, 1), whose slanted side is at y = 0.75 for x = 3, above the 0.5 asked for.
  EXPECT_EQ(polygon.PointPosition(inside, tolerance, 1, 3, 0, 1), -1) << "the triangle of the first three points";
  EXPECT_EQ(polygon.PointPosition(inside, tolerance, 1, 2, 0, 1), 2) << "two points are no polygon";
  EXPECT_EQ(polygon.PointPosition(inside, tolerance, 0, 0, 1, 1), 2) << "another plane is refused";
  const double nan[2] = {NAN, 0};
  EXPECT_EQ(polygon.PointPosition(nan, tolerance, 0, 0, 0, 1), 2);
  VOQMathSetOfPointsND line(1);
  EXPECT_EQ(line.PointPosition(inside, tolerance, 0, 0, 0, 1), 2);
}
