// The terrain-surface operator: tolerances met on every sample, zones with their own
// tolerance, survey points as vertices, the working plane, refusals and interruption.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "VOQBody.h"
#include "VOQBodySurfaceHeight.h"
#include "VOQCldLattice.h"
#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQSttTerrainSurface.h"
#include "VOQTopData.h"
#include "VOQZEKProgressBar.h"

namespace {
// The corners of triangle t (from 1) of a body, in its order.
std::array<VOQMathPoint, 3> Corners(VOQBody* body, int t) {
  int v[3];
  body->GetTriangle(t, v);
  std::array<VOQMathPoint, 3> p;
  for (int k = 0; k < 3; ++k) body->GetVertex(v[k], p[static_cast<std::size_t>(k)]);
  return p;
}

// A closed box body [lo, hi], triangles turning counter-clockwise seen from outside.
VOQBody* MakeBox(VOQGeoFactory* factory, const VOQMathPoint& lo, const VOQMathPoint& hi) {
  VOQBody* body = VOQBody::Create(factory);
  for (int c = 0; c < 8; ++c)
    body->AddVertex({c & 1 ? hi.GetX() : lo.GetX(), c & 2 ? hi.GetY() : lo.GetY(), c & 4 ? hi.GetZ() : lo.GetZ()});
  const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                            {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  std::vector<int> shell;
  for (const auto& f : faces) shell.push_back(body->AddTriangle(f[0] + 1, f[1] + 1, f[2] + 1));
  body->AddShell(shell);
  return body;
}

int g_polls = 0;
int StopAtThirdPoll() { return ++g_polls >= 3 ? 1 : 0; }

class VOQSttTerrainSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    body_ = factory_->CreateCldBody();
  }
  // A side x side grid of a hill (millimetres: 1 m spacing, 20 m high) in one mesh cell.
  VOQCldPolygon* Hill(int side = 100) {
    VOQCldPolygon* cell = factory_->CreateCldPolygon(body_);
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        const double x = i * 1000.0, y = j * 1000.0;
        const double r2 = ((x - 50000.0) * (x - 50000.0) + (y - 45000.0) * (y - 45000.0)) / (30000.0 * 30000.0);
        cell->AddPoint(x, y, 20000.0 * std::exp(-r2) + 300.0 * std::sin(x / 7000.0));
      }
    cells_.Append(cell);
    return cell;
  }
  // Runs an operator on the cells with the vertical direction imposed.
  VOQSttTerrainSurface* Make(double tolerance) {
    auto* op = new VOQSttTerrainSurface(factory_, &topData_, cells_, zones_, zoneTolerances_);
    op->SetParameters(tolerance);
    op->ImposedDirection(VOQMathVector(0, 0, 1));
    return op;
  }
  // Largest |z - surface| over the points of the cells inside [xlo, xhi); infinite when the
  // surface leaves one of them uncovered.
  double MeasuredError(VOQBody* surface, double xlo = -1e300, double xhi = 1e300) {
    double worst = 0.0;
    for (VOQCldCell* c : cells_) {
      auto* cell = dynamic_cast<VOQCldUniCell*>(c);
      for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
        VOQMathPoint p;
        cell->GetPoint(i, p);
        if (p.GetX() < xlo || p.GetX() >= xhi) continue;
        worst = std::max(worst, VOQBodySurfaceError(surface, p));
      }
    }
    return worst;
  }
  int VerticesIn(VOQBody* surface, double xlo, double xhi) {
    int n = 0;
    for (int v = 1; v <= surface->GetNbVertices(); ++v) {
      VOQMathPoint p;
      surface->GetVertex(v, p);
      if (p.GetX() > xlo && p.GetX() < xhi) ++n;
    }
    return n;
  }

  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* body_ = nullptr;
  VOQTopData topData_;
  VOQListPtrVOQCldCell cells_;
  VOQListPtrVOQBody zones_;
  VOQRawColldouble zoneTolerances_;
};
}  // namespace

TEST_F(VOQSttTerrainSurfaceTest, HillFromAGridStaysWithinTheToleranceWithFarFewerVertices) {
  Hill();
  std::unique_ptr<VOQSttTerrainSurface> op(Make(100.0));
  op->Run();
  VOQBody* surface = op->GetBody();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(factory_->Contains(surface));
  EXPECT_EQ(op->GetNbSamples(), 10000);
  EXPECT_TRUE(op->IsConverged());
  EXPECT_LT(surface->GetNbVertices(), 10000 / 5) << "a smooth hill needs few vertices";
  const double measured = MeasuredError(surface);
  EXPECT_LE(measured, 100.0 * (1 + 1e-9));
  EXPECT_NEAR(op->GetMaxError(), measured, 1e-6);

  // One open shell oriented upwards, reported to the topological data.
  ASSERT_EQ(surface->GetNbDomains(), 1);
  auto* shell = dynamic_cast<VOQShell*>(surface->GetDomain(1));
  ASSERT_NE(shell, nullptr);
  EXPECT_FALSE(shell->IsClosed());
  EXPECT_EQ(shell->GetNbTriangles(), surface->GetNbTriangles());
  for (int t = 1; t <= surface->GetNbTriangles(); ++t) {
    const auto [a, b, c] = Corners(surface, t);
    ASSERT_GT((b - a).Cross(c - a).GetZ(), 0.0) << "triangle " << t;
  }
  ASSERT_EQ(topData_.GetNbReports(), 1);
  EXPECT_STREQ(topData_.GetReportOperation(1), "VOQSttTerrainSurface");
  EXPECT_EQ(topData_.GetReportResult(1), surface);
}

TEST_F(VOQSttTerrainSurfaceTest, AGeoreferencedGridWithInactivePointsStaysWithinTheTolerance) {
  // A raster 650 km / 5200 km from the origin, 0.5 m steps, with a block of inactive points
  // and a ragged edge: the grid is taken as such, holes included (its positions carry the
  // rounding of large coordinates), and every active point is within the tolerance.
  VOQCldPolygon* cell = factory_->CreateCldPolygon(body_);
  constexpr int kSide = 60;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i)
      cell->AddPoint(6.5e8 + i * 500.0, 5.2e9 + j * 500.0, 3000.0 * std::sin(i * 0.21) * std::cos(j * 0.17) + 40.0 * i);
  int inactive = 0;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i)
      if ((i >= 20 && i < 30 && j >= 25 && j < 35) || (i + j < 6)) {
        ASSERT_EQ(cell->SetPointActive(j * kSide + i + 1, false), S_OK);
        ++inactive;
      }
  cells_.Append(cell);
  std::unique_ptr<VOQSttTerrainSurface> op(Make(200.0));
  op->SetSurfaceDensity(5000, 1);  // the tolerance alone stops the insertion
  op->Run();
  VOQBody* surface = op->GetBody();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(op->GetNbSamples(), kSide * kSide - inactive);
  EXPECT_TRUE(op->IsConverged());
  EXPECT_EQ(op->GetNbSamplesAboveTolerance(), 0);
  double worst = 0.0;
  for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
    if (!cell->IsPointActive(i)) continue;
    VOQMathPoint p;
    cell->GetPoint(i, p);
    worst = std::max(worst, VOQBodySurfaceError(surface, p));
  }
  EXPECT_LE(worst, 200.0 * (1 + 1e-9));
  EXPECT_NEAR(op->GetMaxError(), worst, 1e-6);
  EXPECT_GT(surface->GetNbVertices(), 20);
  EXPECT_LT(surface->GetNbVertices(), kSide * kSide / 3);
}

TEST_F(VOQSttTerrainSurfaceTest, AFinerZoneGetsMoreVerticesThanTheRest) {
  Hill();
  // Zone over the half x < 49.5 m, tolerance 10 mm; the rest at 200 mm.
  zones_.Append(MakeBox(factory_, {-1000, -1000, -1e6}, {49500, 100000, 1e6}));
  zoneTolerances_.Append(10.0);
  std::unique_ptr<VOQSttTerrainSurface> op(Make(200.0));
  op->ForceOutSideWorkingZones(1);
  op->Run();
  VOQBody* surface = op->GetBody();
  ASSERT_NE(surface, nullptr);
  EXPECT_LE(MeasuredError(surface, -1e300, 49500), 10.0 * (1 + 1e-9));
  EXPECT_LE(MeasuredError(surface, 49500, 1e300), 200.0 * (1 + 1e-9));
  EXPECT_GT(VerticesIn(surface, -1, 49000), 2 * VerticesIn(surface, 50000, 1e9));
}

TEST_F(VOQSttTerrainSurfaceTest, OutsideTheZonesSamplesAreLeftOutUnlessForced) {
  Hill(20);
  zones_.Append(nullptr);  // a zone without body is skipped with its tolerance
  zoneTolerances_.Append(1.0);
  zones_.Append(MakeBox(factory_, {-1, -1, -1e6}, {9500, 20000, 1e6}));
  zoneTolerances_.Append(50.0);
  std::unique_ptr<VOQSttTerrainSurface> op(Make(50.0));
  op->Run();
  EXPECT_EQ(op->GetNbSamples(), 200) << "the 10 columns x < 9.5 m";
  std::unique_ptr<VOQSttTerrainSurface> forced(Make(50.0));
  forced->ForceOutSideWorkingZones(1);
  forced->Run();
  EXPECT_EQ(forced->GetNbSamples(), 400);
}

TEST_F(VOQSttTerrainSurfaceTest, SurveyPointsAreVerticesEvenWithinTolerance) {
  VOQCldPolygon* cell = Hill(30);
  const VOQRawCollint survey{17, 455, 462, 900 - 31};
  std::unique_ptr<VOQSttTerrainSurface> op(Make(1e6));  // the corners alone would do
  op->ImposedPoints(1, survey, VOQRawColldouble{0.001, 0.001, 0.001, 0.001});
  op->Run();
  VOQBody* surface = op->GetBody();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetNbVertices(), 4 + 4);
  for (int index : survey) {
    VOQMathPoint p;
    cell->GetPoint(index, p);
    bool found = false;
    for (int v = 1; v <= surface->GetNbVertices() && !found; ++v) {
      VOQMathPoint q;
      surface->GetVertex(v, q);
      found = q.SquareDistanceTo(p) == 0.0;
    }
    EXPECT_TRUE(found) << "survey point " << index;
  }
}

TEST_F(VOQSttTerrainSurfaceTest, WithoutDirectionTheBestFitPlaneIsUsed) {
  // A vertical wall (the plane y = 0, a bump of 30 mm towards +y): every point is on one
  // line in plan, so only its own plane can carry it.
  VOQCldPolygon* cell = factory_->CreateCldPolygon(body_);
  for (int j = 0; j < 20; ++j)
    for (int i = 0; i < 20; ++i) cell->AddPoint(i * 100.0, i == 10 && j == 10 ? 30.0 : 0.0, j * 100.0);
  cells_.Append(cell);
  VOQSttTerrainSurface fitted(factory_, &topData_, cells_, zones_, zoneTolerances_);
  fitted.SetParameters(1.0);
  fitted.Run();
  ASSERT_NE(fitted.GetBody(), nullptr);
  EXPECT_LT(fitted.GetBody()->GetNbVertices(), 20);
  EXPECT_LE(fitted.GetMaxError(), 1.0);

  // The triangles cover the wall (the bump tilts the fitted plane a little, so which side
  // they face is set by the sign of its small z component).
  VOQBody* wall = fitted.GetBody();
  double area = 0.0;
  for (int t = 1; t <= wall->GetNbTriangles(); ++t) {
    const auto [a, b, c] = Corners(wall, t);
    area += 0.5 * (b - a).Cross(c - a).GetY();
  }
  EXPECT_NEAR(std::fabs(area), 1900.0 * 1900.0, 1e-6 * 1900.0 * 1900.0);
}

TEST_F(VOQSttTerrainSurfaceTest, TheSurfaceDetailBoundsTheVertices) {
  Hill();
  std::unique_ptr<VOQSttTerrainSurface> op(Make(0.01));
  op->SetSurfaceDensity(10, 1);
  op->Run();
  ASSERT_NE(op->GetBody(), nullptr);
  EXPECT_FALSE(op->IsConverged());
  EXPECT_LE(op->GetBody()->GetNbVertices(), 20) << "ceil(10000 * 10 / 5000)";
  EXPECT_GT(op->GetNbSamplesAboveTolerance(), 0);
}

TEST_F(VOQSttTerrainSurfaceTest, RefusalsRaiseAnErrorAndMakeNoBody) {
  struct Case {
    const char* why;
    int points;  // of a line of collinear points when negative
    double tolerance;
    int detail;
    int imposedIndex;  // 0: none
    bool unpairedZones;
    const char* reason;  // part of the error's text
  };
  const Case cases[] = {
      {"two samples", 2, 1.0, 1000, 0, false, "fewer than three usable samples (2)"},
      {"collinear samples", -10, 1.0, 1000, 0, false, "all samples are collinear"},
      {"no tolerance", 9, 0.0, 1000, 0, false, "the surface tolerance must be a positive length"},
      {"detail 9", 9, 1.0, 9, 0, false, "the surface detail must lie between 10 and 5000"},
      {"detail 5001", 9, 1.0, 5001, 0, false, "the surface detail must lie between 10 and 5000"},
      {"imposed point outside the cell", 9, 1.0, 1000, 10, false, "imposed point 10 of cell 1"},
      {"zones without tolerances", 9, 1.0, 1000, 0, true, "the working zones and their tolerances do not pair up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldBody* body = factory->CreateCldBody();
    VOQCldPolygon* cell = factory->CreateCldPolygon(body);
    const int n = std::abs(c.points);
    for (int i = 0; i < n; ++i) cell->AddPoint(i * 10.0, c.points < 0 ? 0.0 : (i % 3) * 10.0, i);
    VOQListPtrVOQCldCell cells{cell};
    VOQListPtrVOQBody zones;
    if (c.unpairedZones) zones.Append(MakeBox(factory, {0, 0, 0}, {1, 1, 1}));
    const int before = factory->GetNbGeometries();
    VOQSttTerrainSurface op(factory, nullptr, cells, zones, VOQRawColldouble());
    op.SetParameters(c.tolerance);
    op.SetSurfaceDensity(c.detail, 1);
    if (c.imposedIndex) op.ImposedPoints(1, VOQRawCollint{c.imposedIndex}, VOQRawColldouble{1.0});
    try {
      op.Run();
      ADD_FAILURE() << "not refused";
    } catch (const VOQError& e) {
      EXPECT_NE(e.GetMessageText().find(c.reason), std::string::npos) << e.GetMessageText();
    }
    EXPECT_EQ(op.GetBody(), nullptr);
    EXPECT_EQ(factory->GetNbGeometries(), before);
  }
}

TEST_F(VOQSttTerrainSurfaceTest, MemoryRunningOutLeavesNoBodyInTheFactory) {
  Hill(30);
  std::unique_ptr<VOQSttTerrainSurface> op(Make(50.0));
  const int before = factory_->GetNbGeometries();
  VOQFaultGuard exhausted("VOQSttTerrainSurface::MakeBody");
  EXPECT_THROW(op->Run(), std::bad_alloc);
  EXPECT_EQ(op->GetBody(), nullptr);
  EXPECT_EQ(factory_->GetNbGeometries(), before) << "the half-made body left the factory";
}

TEST_F(VOQSttTerrainSurfaceTest, TheSurfaceIsTheSameWhateverTheThreads) {
  // 300 x 300 points: two chunks of the gathering, which four threads share even on a
  // machine of few cores; the kernel's loops too.
  Hill(300);
  std::vector<std::vector<double>> coordinates;
  for (const std::size_t threads : {1, 4}) {
    VOQTopData topData;
    VOQSttTerrainSurface op(factory_, &topData, cells_, zones_, zoneTolerances_);
    op.SetParameters(200.0);
    op.ImposedDirection(VOQMathVector(0, 0, 1));
    op.SetThreads(threads);
    op.Run();
    ASSERT_NE(op.GetBody(), nullptr);
    EXPECT_EQ(op.GetNbSamples(), 90000);
    std::vector<double> c;
    for (int v = 1; v <= op.GetBody()->GetNbVertices(); ++v) {
      VOQMathPoint p;
      op.GetBody()->GetVertex(v, p);
      c.insert(c.end(), {p.GetX(), p.GetY(), p.GetZ()});
    }
    coordinates.push_back(c);
  }
  EXPECT_EQ(coordinates[0], coordinates[1]);
}

// At a tolerance of a micrometre most samples of a 400 x 400 grid become vertices: more than
// one chunk of the vertices' positions read at their samples, each of which must be its own.
TEST_F(VOQSttTerrainSurfaceTest, EveryVertexIsAtItsSample) {
  VOQCldPolygon* cell = Hill(400);
  std::set<std::array<double, 3>> samples;
  for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
    VOQMathPoint p;
    cell->GetPoint(i, p);
    samples.insert({p.GetX(), p.GetY(), p.GetZ()});
  }
  std::unique_ptr<VOQSttTerrainSurface> op(Make(0.001));
  op->SetSurfaceDensity(5000, 1);  // the tolerance alone stops the insertion
  op->Run();
  VOQBody* surface = op->GetBody();
  ASSERT_NE(surface, nullptr);
  ASSERT_GT(surface->GetNbVertices(), 1 << 16);
  std::set<std::array<double, 3>> seen;
  for (int v = 1; v <= surface->GetNbVertices(); ++v) {
    VOQMathPoint p;
    surface->GetVertex(v, p);
    const std::array<double, 3> at{p.GetX(), p.GetY(), p.GetZ()};
    ASSERT_TRUE(samples.count(at)) << "vertex " << v << " is at no sample";
    ASSERT_TRUE(seen.insert(at).second) << "vertex " << v << " repeats a sample";
  }
}

TEST_F(VOQSttTerrainSurfaceTest, TheProgressObjectInterruptsTheRun) {
  Hill();
  auto* progress = new VOQZEKProgressBar;
  g_polls = 0;
  progress->SetProgressBarFunction(&StopAtThirdPoll);
  std::unique_ptr<VOQSttTerrainSurface> op(Make(0.5));
  op->SetCallback(progress);
  const int before = factory_->GetNbGeometries();
  EXPECT_THROW(op->Run(), VOQError);
  EXPECT_TRUE(progress->IsInterrupted());
  EXPECT_EQ(op->GetBody(), nullptr);
  EXPECT_EQ(factory_->GetNbGeometries(), before);
  progress->Release();

  // Without interruption the progress runs to 1.
  auto* watched = new VOQZEKProgressBar;
  std::unique_ptr<VOQSttTerrainSurface> again(Make(50.0));
  again->SetCallback(watched);
  watched->Release();  // the operator holds its own reference
  again->Run();
  EXPECT_NE(again->GetBody(), nullptr);
}

namespace {
// A raster as the importer meshes it: the valid nodes of a side x side grid (1 m spacing, from
// (x0, y0) m) as points, each grid square with four valid corners as two triangles and with
// three as one; heights in millimetres.
VOQCldPolygon* RasterMesh(VOQGeoFactoryProtected* factory, VOQCldBody* body, int side, double x0, double y0,
                          const std::function<bool(int, int)>& valid) {
  VOQCldPolygon* cell = factory->CreateCldPolygon(body);
  std::vector<int> at(static_cast<std::size_t>(side * side), 0);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i)
      if (valid(i, j)) {
        const double x = (x0 + i) * 1000.0, y = (y0 + j) * 1000.0;
        at[static_cast<std::size_t>(j * side + i)] =
            cell->AddPoint(x, y, 3000.0 * std::sin(x / 3000.0) * std::cos(y / 4000.0) + 0.05 * x);
      }
  for (int j = 0; j + 1 < side; ++j)
    for (int i = 0; i + 1 < side; ++i) {
      const int a = at[static_cast<std::size_t>(j * side + i)], b = at[static_cast<std::size_t>(j * side + i + 1)];
      const int d = at[static_cast<std::size_t>((j + 1) * side + i)], e = at[static_cast<std::size_t>((j + 1) * side + i + 1)];
      if (a && b && d && e) {
        cell->AddTriangle(a, e, d);
        cell->AddTriangle(a, b, e);
      } else if ((a != 0) + (b != 0) + (d != 0) + (e != 0) == 3) {
        int corner[3], n = 0;
        for (int v : {a, b, e, d})
          if (v) corner[n++] = v;
        cell->AddTriangle(corner[0], corner[1], corner[2]);
      }
    }
  return cell;
}

double PlanArea(const VOQMathPoint& a, const VOQMathPoint& b, const VOQMathPoint& c) {
  return 0.5 * ((b.GetX() - a.GetX()) * (c.GetY() - a.GetY()) - (b.GetY() - a.GetY()) * (c.GetX() - a.GetX()));
}

// Whether a triangle of the mesh cells holds (x, y) in plan (on its sides included).
bool OverAMesh(const VOQListPtrVOQCldCell& cells, double x, double y) {
  for (VOQCldCell* c : cells) {
    auto* mesh = dynamic_cast<VOQCldPolygon*>(c);
    if (!mesh) continue;
    for (int t = 1; t <= mesh->GetNbTriangles(0); ++t) {
      int v[3];
      mesh->GetTriangle(t, v);
      VOQMathPoint p[3];
      for (int k = 0; k < 3; ++k) mesh->GetPoint(v[k], p[k]);
      const VOQMathPoint q(x, y, 0.0);
      const double whole = PlanArea(p[0], p[1], p[2]);
      const double s0 = PlanArea(q, p[1], p[2]) / whole, s1 = PlanArea(p[0], q, p[2]) / whole,
                   s2 = PlanArea(p[0], p[1], q) / whole;
      if (s0 >= -1e-9 && s1 >= -1e-9 && s2 >= -1e-9) return true;
    }
  }
  return false;
}

double MeshArea(const VOQListPtrVOQCldCell& cells) {
  double area = 0.0;
  for (VOQCldCell* c : cells) {
    auto* mesh = dynamic_cast<VOQCldPolygon*>(c);
    for (int t = 1; mesh && t <= mesh->GetNbTriangles(0); ++t) {
      int v[3];
      mesh->GetTriangle(t, v);
      VOQMathPoint p[3];
      for (int k = 0; k < 3; ++k) mesh->GetPoint(v[k], p[k]);
      area += std::fabs(PlanArea(p[0], p[1], p[2]));
    }
  }
  return area;
}
}  // namespace

// With meshes as inputs the surface covers their plan footprint and no more: no triangle over
// the notch of a C-shaped raster, over a hole inside one or across the gap between two meshes,
// the surface's plan area that of the meshes, every point within the tolerance. Meshes side by
// side are one footprint. A point of no triangle is left out; a cloud among the inputs keeps the
// convex hull.
TEST_F(VOQSttTerrainSurfaceTest, OverMeshesTheSurfaceCoversTheirFootprintAndNoMore) {
  struct Layout {
    const char* why;
    std::function<void()> make;
    bool onFootprint;
  };
  const int side = 12;
  const auto raster = [&](double x0, double y0, const std::function<bool(int, int)>& valid) {
    cells_.Append(RasterMesh(factory_, body_, side, x0, y0, valid));
  };
  const auto all = [](int, int) { return true; };
  const std::vector<Layout> layouts = {
      {"a C-shaped valid area", [&] { raster(0, 0, [](int i, int j) { return j < 3 || j >= 9 || i < 3; }); }, true},
      {"a void inside", [&] { raster(0, 0, [](int i, int j) { return !(i >= 4 && i < 8 && j >= 4 && j < 7); }); },
       true},
      {"two meshes with a gap between them", [&] { raster(0, 0, all), raster(15, 4, all); }, true},
      {"two meshes side by side", [&] { raster(0, 0, all), raster(11, 0, all); }, true},
      {"a point of no triangle beside a C",
       [&] {
         raster(0, 0, [](int i, int j) { return j < 3 || j >= 9 || i < 3 || (i == 7 && j == 6); });
       },
       true},
      {"a cloud among the inputs",
       [&] {
         raster(0, 0, [](int i, int j) { return j < 3 || j >= 9 || i < 3; });
         VOQCldPolygon* cloud = factory_->CreateCldPolygon(body_);
         cloud->AddPoint(20000.0, 20000.0, 0.0);
         cells_.Append(cloud);
       },
       false},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.why);
    cells_.RemoveAll();
    layout.make();
    std::unique_ptr<VOQSttTerrainSurface> op(Make(20.0));
    op->SetSurfaceDensity(5000, 1);
    op->Run();
    VOQBody* surface = op->GetBody();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(op->IsConverged());
    EXPECT_EQ(op->IsOnFootprint(), layout.onFootprint);
    double area = 0.0;
    int over = 0;
    for (int t = 1; t <= surface->GetNbTriangles(); ++t) {
      const auto [a, b, c] = Corners(surface, t);
      area += PlanArea(a, b, c);
      over += !OverAMesh(cells_, (a.GetX() + b.GetX() + c.GetX()) / 3, (a.GetY() + b.GetY() + c.GetY()) / 3);
    }
    if (!layout.onFootprint) {
      EXPECT_GT(over, 0) << "the hull bridges the notch";
      continue;
    }
    EXPECT_EQ(over, 0) << "triangles over no mesh";
    EXPECT_NEAR(area, MeshArea(cells_), 1e-6 * area);
    // Every point of a triangle within the tolerance; the lone point is left out.
    double worst = 0.0;
    int points = 0;
    for (VOQCldCell* cell : cells_) {
      auto* mesh = dynamic_cast<VOQCldPolygon*>(cell);
      for (int i = 1; i <= mesh->GetNbPoints(0); ++i) {
        if (!mesh->IsVertexUsed(i)) continue;
        VOQMathPoint p;
        mesh->GetPoint(i, p);
        worst = std::max(worst, VOQBodySurfaceError(surface, p));
        ++points;
      }
    }
    EXPECT_LE(worst, 20.0 * (1 + 1e-9));
    EXPECT_EQ(op->GetNbSamples(), points);
  }
}

// A mesh read from a raster's lattice gives the surface of the same mesh stored: a whole grid
// (its footprint read from the lattice) in the vertical frame and in the best-fit plane of a
// tilted grid, and a grid with a void (the footprint read from its triangles).
TEST_F(VOQSttTerrainSurfaceTest, OnALatticeMeshTheSurfaceIsThatOfTheStoredMesh) {
  struct Case {
    const char* why;
    bool vertical;
    double tilt;  // millimetres of height per millimetre along x
    bool withVoid;
  } cases[] = {
      {"a whole grid, vertical frame", true, 0.0, false},
      {"a whole tilted grid, best-fit plane", false, 0.8, false},
      {"a grid with a void", true, 0.0, true},
  };
  const int side = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double geo[6] = {-500.0, 1000.0, 0.0, -500.0, 0.0, 1000.0};
    auto lattice = std::make_shared<VOQCldLattice>(geo, 1, side, side);
    std::vector<double> z;
    std::vector<std::uint32_t> nodes;
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        if (c.withVoid && (i - 30) * (i - 30) + (j - 20) * (j - 20) < 30) continue;
        const double x = i * 1000.0, y = j * 1000.0;
        z.push_back(3000.0 * std::sin(x / 9000.0) * std::cos(y / 7000.0) + c.tilt * x);
        nodes.push_back(static_cast<std::uint32_t>(j * side + i));
      }
    if (!c.withVoid) nodes.clear();
    lattice->SetSamples(z, nodes);
    ASSERT_TRUE(lattice->SetTriangles(true));
    lattice->Finish();
    std::vector<std::vector<double>> surfaces;
    for (const bool stored : {false, true}) {
      VOQCldBody* body = factory_->CreateCldBody();
      VOQCldPolygon* cell = factory_->CreateCldPolygon(body);
      ASSERT_EQ(cell->SetLattice(lattice), S_OK);
      if (stored) cell->SetTriangleActive(1, true);  // stores the triangles
      ASSERT_EQ(cell->Lattice() == nullptr, stored);
      VOQListPtrVOQCldCell cells;
      cells.Append(cell);
      VOQTopData topData;
      VOQSttTerrainSurface op(factory_, &topData, cells, zones_, zoneTolerances_);
      op.SetParameters(150.0);
      if (c.vertical) op.ImposedDirection(VOQMathVector(0, 0, 1));
      op.Run();
      ASSERT_NE(op.GetBody(), nullptr);
      EXPECT_TRUE(op.IsOnFootprint());
      std::vector<double> s;
      for (int v = 1; v <= op.GetBody()->GetNbVertices(); ++v) {
        VOQMathPoint p;
        op.GetBody()->GetVertex(v, p);
        s.insert(s.end(), {p.GetX(), p.GetY(), p.GetZ()});
      }
      for (int t = 1; t <= op.GetBody()->GetNbTriangles(); ++t) {
        int v[3];
        op.GetBody()->GetTriangle(t, v);
        s.insert(s.end(), {double(v[0]), double(v[1]), double(v[2])});
      }
      surfaces.push_back(s);
    }
    EXPECT_GT(surfaces[0].size(), 30u);
    EXPECT_EQ(surfaces[0], surfaces[1]);
  }
}
