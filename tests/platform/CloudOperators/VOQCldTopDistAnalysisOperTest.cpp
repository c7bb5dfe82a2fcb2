// The distance-analysis operator against hand-computed distances on a tilted plane.
//
// The target is the plane z = x / 2 over 0 <= x, y <= 100 (two triangles, counter-clockwise
// seen from above), unit normal n = (-1, 0, 2) / sqrt(5). A point 10 mm straight above the
// plane lies 20 / sqrt(5) = 8.944 mm from it along n, its foot 4 mm further in x and 8 mm lower.
#include "VOQCldTopDistAnalysisOper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQCldDistanceAttr.h"
#include "VOQCldLattice.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"

namespace {

const double kAlong = 20.0 / std::sqrt(5.0);  // normal distance of a point 10 mm above or below

using Points = std::vector<std::array<double, 3>>;

struct Outcome {
  VOQCldDistAnalysisRes record;
  std::vector<double> values;  // per measured point: x, y, z, distance, identifier (and the vector, its state)
};

class VOQCldTopDistAnalysisOperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    plane_ = factory_->CreateCldBody();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(plane_);
    const double xyz[] = {0, 0, 0, 100, 0, 50, 100, 100, 50, 0, 100, 0};
    const int tri[] = {1, 2, 3, 1, 3, 4};
    polygon->SetPointsAndTriangles(4, xyz, 2, tri);
    polygon->Complete();
    plane_->AddCell(polygon);
    plane_->Complete();
  }
  void TearDown() override { VOQFaultPoints::DisarmAll(); }

  VOQCldBody* Cloud(const Points& points) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    for (const auto& p : points) cloud->AddPoint(p[0], p[1], p[2]);
    cloud->Complete();
    body->AddCell(cloud);
    body->Complete();
    return body;
  }

  // The vector set of a result body of type 2 (its one VOQCldVectors cell), null when it has
  // none or several.
  static VOQCldVectors* VectorsOf(VOQCldBody* result) {
    if (!result) return nullptr;
    VOQListPtrVOQCldCell cells;
    result->GetAllCells(cells, VOQCldVectors::TypeCode, 1);
    return cells.Size() == 1 ? static_cast<VOQCldVectors*>(cells[1]) : nullptr;
  }

  // Runs the operator on `sources` against the plane; answers the measured distances (the
  // result cloud's attribute, in point order) and fills `record` and `measured`.
  std::vector<double> Run(VOQCldTopDistAnalysisOper& op, VOQCldBody* sources, VOQCldDistAnalysisRes& record,
                          Points* measured = nullptr) {
    EXPECT_EQ(op.SetListSources(VOQListPtrVOQGeometry{sources}), S_OK);
    EXPECT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{plane_}), S_OK);
    EXPECT_EQ(op.Compute(), S_OK);
    VOQCldBody* result = op.GetResult(record);
    std::vector<double> distances;
    if (!result) return distances;
    VOQListPtrVOQCldCell cells;
    result->GetAllCells(cells, VOQCldCloud::TypeCode, 1);
    EXPECT_EQ(cells.Size(), 1);
    auto* cloud = static_cast<VOQCldCloud*>(cells[1]);
    auto* attribute = dynamic_cast<VOQCldDistanceAttr*>(cloud->GetAttribute(&VOQCldDistanceAttr::_UAID));
    EXPECT_NE(attribute, nullptr);
    if (!attribute) return distances;
    EXPECT_EQ(attribute->GetNbValues(), cloud->GetNbPoints(0));
    for (int i = 1; i <= cloud->GetNbPoints(0); ++i) {
      double d = 0;
      attribute->GetDistance(i, d);
      distances.push_back(d);
      if (measured) {
        double xyz[3];
        cloud->GetPoint(i, xyz);
        measured->push_back({xyz[0], xyz[1], xyz[2]});
      }
    }
    return distances;
  }

  // Runs `op` on `sources` against `target`: its record and every figure of its result in
  // order (the identifiers less the first one's); the result then leaves the factory.
  Outcome Measure(VOQCldTopDistAnalysisOper& op, VOQCldBody* sources, VOQCldBody* target) {
    Outcome o;
    EXPECT_EQ(op.SetListSources(VOQListPtrVOQGeometry{sources}), S_OK);
    EXPECT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{target}), S_OK);
    EXPECT_EQ(op.Compute(), S_OK);
    VOQCldBody* result = op.GetResult(o.record);
    if (!result) return o;
    VOQListPtrVOQCldCell clouds, vectors;
    result->GetAllCells(clouds, VOQCldCloud::TypeCode, 1);
    result->GetAllCells(vectors, VOQCldVectors::TypeCode, 1);
    auto* cloud = static_cast<VOQCldCloud*>(clouds[1]);
    auto* attribute = dynamic_cast<VOQCldDistanceAttr*>(cloud->GetAttribute(&VOQCldDistanceAttr::_UAID));
    for (int i = 1; i <= cloud->GetNbPoints(0); ++i) {
      double p[3], d = 0;
      cloud->GetPoint(i, p);
      attribute->GetDistance(i, d);
      o.values.insert(o.values.end(), {p[0], p[1], p[2], d, double(cloud->GetPointId(i) - cloud->GetPointId(1))});
      if (vectors.Size() == 1) {
        auto* set = static_cast<VOQCldVectors*>(vectors[1]);
        float origin[3], vector[3];
        set->GetVector(i, origin, vector);
        o.values.insert(o.values.end(), {origin[0], origin[1], origin[2], vector[0], vector[1], vector[2],
                                         double(set->GetEntryState(i))});
      }
    }
    factory_->Remove(result);
    return o;
  }

  VOQVar<VOQGeoFactoryProtected> factory_;
  VOQCldBody* plane_ = nullptr;
};

// Points: above (50, 50, 35), below (20, 30, 0), both 10 mm off the plane vertically.
struct MeasureCase {
  const char* why;
  int normal;
  std::array<double, 3> direction;
  int absolute;
  double above, below;
};

TEST_F(VOQCldTopDistAnalysisOperTest, DistancesOnATiltedPlaneMatchTheHandComputedValues) {
  const MeasureCase cases[] = {
      {"along the normal, signed: above positive, below negative", 1, {0, 0, 0}, 0, kAlong, -kAlong},
      {"along the normal, absolute", 1, {0, 0, 0}, 1, kAlong, kAlong},
      {"along z up: the vertical gap, positive above", 0, {0, 0, 1}, 0, 10.0, -10.0},
      {"along z down: the sign follows the direction", 0, {0, 0, -1}, 0, -10.0, 10.0},
      {"a direction need not be unit", 0, {0, 0, 7}, 0, 10.0, -10.0},
      {"along z, absolute", 0, {0, 0, -1}, 1, 10.0, 10.0},
      // Along +x the line through (50, 50, 35) meets z = x / 2 at x = 70, 20 mm ahead; the line
      // through (20, 30, 0) meets it at x = 0, 20 mm behind.
      {"along x: the hit ahead gives a negative distance, the hit behind a positive one", 0, {1, 0, 0}, 0, -20.0,
       20.0},
  };
  for (const auto& c : cases) {
    VOQCldTopDistAnalysisOper op;
    op.SetNormal(c.normal);
    if (!c.normal) op.SetDirection(c.direction[0], c.direction[1], c.direction[2]);
    op.SetAbsolute(c.absolute);
    VOQCldDistAnalysisRes record;
    const auto d = Run(op, Cloud({{50, 50, 35}, {20, 30, 0}}), record);
    ASSERT_EQ(d.size(), 2u) << c.why;
    EXPECT_NEAR(d[0], c.above, 1e-9) << c.why;
    EXPECT_NEAR(d[1], c.below, 1e-9) << c.why;
    EXPECT_EQ(record.GetNbPoints(), 2) << c.why;
    EXPECT_NEAR(record.GetMinimum(), std::min(c.above, c.below), 1e-9) << c.why;
    EXPECT_NEAR(record.GetMaximum(), std::max(c.above, c.below), 1e-9) << c.why;
    EXPECT_NEAR(record.GetMean(), (c.above + c.below) / 2, 1e-9) << c.why;
    EXPECT_NEAR(record.GetStandardDeviation(), std::fabs(c.above - c.below) / 2, 1e-9) << c.why;
  }
}

TEST_F(VOQCldTopDistAnalysisOperTest, TypeTwoAddsTheVectorsFromEachPointToItsFoot) {
  VOQCldTopDistAnalysisOper op;
  op.SetType(2);
  VOQCldDistAnalysisRes record;
  ASSERT_EQ(op.SetListSources(VOQListPtrVOQGeometry{Cloud({{50, 50, 35}, {20, 30, 0}})}), S_OK);
  ASSERT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{plane_}), S_OK);
  ASSERT_EQ(op.Compute(), S_OK);
  VOQCldVectors* vectors = VectorsOf(op.GetResult(record));
  ASSERT_NE(vectors, nullptr);
  ASSERT_EQ(vectors->GetNbVectors(), 2);
  float origin[3], vector[3];
  ASSERT_EQ(vectors->GetVector(1, origin, vector), S_OK);
  EXPECT_NEAR(vector[0], 4.0f, 1e-4);
  EXPECT_NEAR(vector[1], 0.0f, 1e-4);
  EXPECT_NEAR(vector[2], -8.0f, 1e-4);
  EXPECT_EQ(vectors->GetEntryState(1), 1) << "above the plane";
  EXPECT_EQ(vectors->GetEntryState(2), 0) << "below the plane";
}

// The points are measured a run of them at a time and each run's measured points join those
// of the runs before: 2,200,000 points (more than two runs) at heights h of -15 to 15 mm over
// the plane and its extension beyond x = 100. A point's foot lies 0.4 h further in x: those
// whose foot falls beyond x = 0 or x = 100 (never within 0.5 mm of it) are left out by the
// orthogonality test; in the last third, none is (a run without a gap of its own still moves
// behind the gaps of the runs before). Each measured point keeps its place among the measured
// ones, its coordinates, its distance h * 2 / sqrt(5), its vector to its foot and its state.
TEST_F(VOQCldTopDistAnalysisOperTest, PointsMeasuredRunByRunKeepTheirOrderAndFigures) {
  constexpr int kPoints = 2200000;
  Points points(kPoints);
  for (int k = 0; k < kPoints; ++k) {
    const double x = k < 2 * kPoints / 3 ? 2.5 + 5.0 * (k % 24) : 12.5 + 5.0 * (k % 16), y = (k * 53 % 1000) / 10.0, h = 5.0 * (k % 7 - 3);
    points[static_cast<std::size_t>(k)] = {x, y, x / 2 + h};
  }
  VOQCldBody* sources = Cloud(points);
  {
    VOQCldTopDistAnalysisOper op;
    op.SetThreads(4);
    op.SetOnlyOrtho(1);
    op.SetType(2);
    VOQCldDistAnalysisRes record;
    Points measured;
    const std::vector<double> d = Run(op, sources, record, &measured);
    VOQCldVectors* vectors = VectorsOf(op.GetResult(record));
    ASSERT_NE(vectors, nullptr);
    ASSERT_EQ(vectors->GetNbVectors(), static_cast<int>(d.size()));
    std::size_t next = 0;
    for (int k = 0; k < kPoints; ++k) {
      const auto& p = points[static_cast<std::size_t>(k)];
      const double h = 5.0 * (k % 7 - 3), foot = p[0] + 0.4 * h;
      if (foot < 0 || foot > 100) continue;
      ASSERT_LT(next, d.size());
      ASSERT_EQ(measured[next], p) << k;
      ASSERT_NEAR(d[next], h * 2 / std::sqrt(5.0), 1e-9) << k;
      float origin[3], vector[3];
      ASSERT_EQ(vectors->GetVector(static_cast<int>(next) + 1, origin, vector), S_OK);
      ASSERT_EQ(origin[0], static_cast<float>(p[0])) << k;
      ASSERT_NEAR(vector[2], -h * 4 / 5, 1e-4) << k;
      ASSERT_EQ(vectors->GetEntryState(static_cast<int>(next) + 1), d[next] >= 0 ? 1 : 0) << k;
      ++next;
    }
    EXPECT_EQ(next, d.size()) << "no other point measured";
    EXPECT_LT(next, points.size()) << "some points left out";
    EXPECT_EQ(record.GetNbPoints(), static_cast<int>(next));
  }
}

// Threads: points in random order over a noisy grid of 10 mm spacing, many of them nearest
// to its edges and vertices, some beyond its border: 40,000 over 30 x 30 vertices (several
// pieces of the measures and of the orthogonality test), then 120,000 over 60 x 60 (many
// blocks of every parallel step: the gathering, the index's loops over triangles and
// vertices, the spatial order's passes, the measures), then 40,000 over 100 x 100 with
// every seventh triangle inactive (the targets' triangles read in more than one run).
// Every figure of the result, in its order, is that of one thread.
struct ThreadsCase {
  const char* why;
  int normal, onlyOrtho, type;
  double threshold;
  bool someLeftOut;  // by the orthogonality test or the threshold
};

struct ThreadsFixture {
  int side;
  int points;
  int inactiveEvery;  // 0: every triangle active
};

TEST_F(VOQCldTopDistAnalysisOperTest, SeveralThreadsGiveTheResultsOfOneInTheSameOrder) {
  for (const ThreadsFixture size : {ThreadsFixture{30, 40000, 0}, ThreadsFixture{60, 120000, 0}, ThreadsFixture{100, 40000, 7}}) {
    SCOPED_TRACE(size.points);
    const int kSide = size.side;
    std::mt19937 rng(9);
    const double far = 10.0 * kSide + 10.0;
    std::uniform_real_distribution<double> noise(-4.0, 4.0), xy(-20.0, far), dz(-30.0, 30.0);
    std::vector<double> xyz;
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) xyz.insert(xyz.end(), {10.0 * i, 10.0 * j, noise(rng)});
    std::vector<int> triangles;
    for (int j = 0; j + 1 < kSide; ++j)
      for (int i = 0; i + 1 < kSide; ++i) {
        const int a = j * kSide + i + 1, b = a + 1, c = a + kSide, d = c + 1;
        triangles.insert(triangles.end(), {a, b, d, a, d, c});
      }
    VOQCldBody* terrain = factory_->CreateCldBody();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(terrain);
    polygon->SetPointsAndTriangles(kSide * kSide, xyz.data(), static_cast<int>(triangles.size() / 3), triangles.data());
    if (size.inactiveEvery > 0) {
      for (int t = size.inactiveEvery; t <= polygon->GetNbTriangles(1); t += size.inactiveEvery) {
        ASSERT_EQ(polygon->SetTriangleActive(t, false), S_OK);
      }
    }
    polygon->Complete();
    terrain->AddCell(polygon);
    terrain->Complete();
    Points points(static_cast<std::size_t>(size.points));
    for (auto& p : points) p = {xy(rng), xy(rng), dz(rng)};
    VOQCldBody* sources = Cloud(points);

    auto run = [&](const ThreadsCase& c, std::size_t threads) {
      VOQCldTopDistAnalysisOper op;
      op.SetThreads(threads);
      op.SetNormal(c.normal);
      if (!c.normal) op.SetDirection(0.2, 0, 1);
      op.SetOnlyOrtho(c.onlyOrtho);
      op.SetType(c.type);
      op.SetThreshold(c.threshold);
      return Measure(op, sources, terrain);
    };

    const ThreadsCase cases[] = {
        {"along the normals, signed", 1, 0, 1, -1.0, false},
        {"orthogonal only, with the vectors", 1, 1, 2, -1.0, true},
        {"along a slanted direction within a threshold", 0, 0, 1, 12.0, true},
    };
    for (const ThreadsCase& c : cases) {
      const Outcome one = run(c, 1), four = run(c, 4);
      EXPECT_GT(one.record.GetNbPoints(), size.points / 4) << c.why;
      EXPECT_EQ(one.record.GetNbPoints() < size.points, c.someLeftOut) << c.why;
      EXPECT_EQ(four.record.GetNbPoints(), one.record.GetNbPoints()) << c.why;
      EXPECT_EQ(four.record.GetMinimum(), one.record.GetMinimum()) << c.why;
      EXPECT_EQ(four.record.GetMaximum(), one.record.GetMaximum()) << c.why;
      EXPECT_EQ(four.record.GetMean(), one.record.GetMean()) << c.why;
      EXPECT_EQ(four.record.GetStandardDeviation(), one.record.GetStandardDeviation()) << c.why;
      EXPECT_TRUE(four.values == one.values) << c.why;
    }
  }
}

// The points of a lone source cell (every one active and finite, neither thinned nor
// classified) are measured where they are and the result takes them from the cell; with a
// classifier that accepts every point, the operator gathers them first. Both give the same
// figures in the same order: on a raster's lattice with voids and a copy of a point, over the
// plane and beyond its border, along the normals and along a direction within a threshold;
// and on 600,000 points whose first run (524,288) keeps every point and whose later ones drop
// some (the kept points' numbers noted from a later run on).
TEST_F(VOQCldTopDistAnalysisOperTest, PointsMeasuredWhereTheyAreGiveTheFiguresOfGatheredOnes) {
  struct All : VOQCldTopDistAnalysisOper::VOQCldClassifier {
    bool Accept(const double*) override { return true; }
  } all;
  // 30 rows of 40 nodes 3 mm apart, x from -8.5 to 108.5 and y from 93.5 down to 6.5, heights
  // within 5 mm of the plane's; every 13th node a void.
  const double geo[6] = {-10.0, 3.0, 0.0, 95.0, 0.0, -3.0};
  auto grid = std::make_shared<VOQCldLattice>(geo, 1, 30, 40);
  std::vector<double> z;
  std::vector<std::uint32_t> nodes;
  for (std::uint32_t n = 0; n < 1200; ++n) {
    if (n % 13 == 5) continue;
    z.push_back((geo[0] + (n % 40 + 0.5) * 3.0) / 2 + static_cast<double>(n * 7 % 11) - 5.0);
    nodes.push_back(n);
  }
  grid->SetSamples(z, nodes);
  grid->SetCopies({3});
  ASSERT_TRUE(grid->SetTriangles(false));
  grid->Finish();
  VOQCldBody* raster = factory_->CreateCldBody();
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(raster);
  ASSERT_EQ(polygon->SetLattice(grid), S_OK);
  polygon->Complete();
  raster->AddCell(polygon);
  raster->Complete();
  // Within 4 mm of the plane: the first 530,000 points over it, then every fifth beyond its
  // border x = 100 (not orthogonal there).
  Points points(600000);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double x = k < 530000 ? 2.0 + static_cast<double>(k % 97) : (k % 5 == 0 ? 105.0 : 50.0);
    points[k] = {x, static_cast<double>(k * 31 % 1000) / 10.0, x / 2 + static_cast<double>(k % 9) - 4.0};
  }
  VOQCldBody* many = Cloud(points);
  struct Case {
    const char* why;
    VOQCldBody* sources;
    int normal, onlyOrtho, absolute;
    double threshold;
    int measured;  // -1: some of the candidates
  };
  const Case cases[] = {
      {"a raster, orthogonal only", raster, 1, 1, 0, -1.0, -1},
      {"a raster along a slanted direction within a threshold, absolute", raster, 0, 0, 1, 6.0, -1},
      {"points dropped from the second run on", many, 1, 1, 0, -1.0, 600000 - 14000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Outcome outcomes[2];
    for (const bool gathered : {false, true}) {
      VOQCldTopDistAnalysisOper op;
      op.SetThreads(4);
      op.SetType(2);
      op.SetNormal(c.normal);
      if (!c.normal) op.SetDirection(0.2, 0, 1);
      op.SetOnlyOrtho(c.onlyOrtho);
      op.SetAbsolute(c.absolute);
      op.SetThreshold(c.threshold);
      if (gathered) op.SetClassifier(&all);
      outcomes[gathered] = Measure(op, c.sources, plane_);
    }
    const Outcome &inPlace = outcomes[0], &gathered = outcomes[1];
    const int candidates = c.sources == raster ? polygon->GetNbPoints(0) : static_cast<int>(points.size());
    EXPECT_EQ(inPlace.record.GetNbCandidates(), candidates);
    if (c.measured < 0) {
      EXPECT_GT(inPlace.record.GetNbPoints(), candidates / 4);
      EXPECT_LT(inPlace.record.GetNbPoints(), candidates);
    } else {
      EXPECT_EQ(inPlace.record.GetNbPoints(), c.measured);
    }
    EXPECT_EQ(inPlace.record, gathered.record);
    EXPECT_TRUE(inPlace.values == gathered.values);
  }
}

// Beyond the border x = 100, the point (120, 50, 60) lies on the plane's extension: its
// nearest point (100, 50, 50) is on the border edge, sqrt(20^2 + 10^2) = 22.36 mm away and
// not an orthogonal projection. (60, 50, 40), 10 mm above the plane, projects orthogonally.
struct OptionCase {
  const char* why;
  int onlyOrtho;
  double accuracy, threshold;
  int expected;  // points measured of the two
};

TEST_F(VOQCldTopDistAnalysisOperTest, OrthogonalityAndThresholdDecideWhichPointsAreMeasured) {
  const OptionCase cases[] = {
      {"every point when nothing restricts", 0, 0.1, -1.0, 2},
      {"only-ortho drops the point beyond the border", 1, 0.1, -1.0, 1},
      {"an accuracy wider than its lateral offset (22.36) lets it in", 1, 30.0, -1.0, 2},
      {"an accuracy narrower than its lateral offset does not", 1, 22.0, -1.0, 1},
      {"a threshold below both distances measures nothing", 0, 0.1, 8.0, 0},
      {"a threshold between the two distances keeps the near one", 0, 0.1, 20.0, 1},
  };
  for (const auto& c : cases) {
    VOQCldTopDistAnalysisOper op;
    op.SetOnlyOrtho(c.onlyOrtho);
    op.SetAccuracy(c.accuracy);
    op.SetThreshold(c.threshold);
    VOQCldDistAnalysisRes record;
    const auto d = Run(op, Cloud({{60, 50, 40}, {120, 50, 60}}), record);
    EXPECT_EQ(static_cast<int>(d.size()), c.expected) << c.why;
    EXPECT_EQ(record.GetNbPoints(), c.expected) << c.why;
    EXPECT_EQ(record.GetNbCandidates(), 2) << c.why;
    if (!d.empty()) {
      EXPECT_NEAR(d[0], kAlong, 1e-9) << c.why << ": the near point comes first";
    }
    if (d.size() == 2) {
      EXPECT_NEAR(d[1], std::sqrt(500.0), 1e-9) << c.why << ": the border point, undecided side: positive";
    }
  }
  // A point exactly at the threshold is measured: the threshold is the distance computed.
  VOQCldDistAnalysisRes first, again;
  VOQCldBody* near = Cloud({{60, 50, 40}});
  VOQCldTopDistAnalysisOper measure;
  const double d = Run(measure, near, first).at(0);
  VOQCldTopDistAnalysisOper atThreshold;
  atThreshold.SetThreshold(d);
  EXPECT_EQ(Run(atThreshold, near, again).size(), 1u);
  VOQCldTopDistAnalysisOper justBelow;
  justBelow.SetThreshold(std::nextafter(d, 0.0));
  EXPECT_TRUE(Run(justBelow, near, again).empty());
}

TEST_F(VOQCldTopDistAnalysisOperTest, OnlyOrthoAcceptsAPointAboveTheSharedEdgeOfTheTriangles) {
  // The diagonal x = y is shared by the two triangles. The point (t - 4, t, t / 2 + 8) lies
  // 4 sqrt(5) = kAlong along n from its foot (t, t, t / 2) on the diagonal; t = 50.
  VOQCldTopDistAnalysisOper op;
  op.SetOnlyOrtho(1);
  op.SetAccuracy(0.0);
  VOQCldDistAnalysisRes record;
  const auto d = Run(op, Cloud({{46, 50, 33}}), record);
  ASSERT_EQ(d.size(), 1u) << "the foot (50, 50, 25) lies on the shared edge: still orthogonal";
  EXPECT_NEAR(d[0], kAlong, 1e-9);
}

// A roof: two faces of slope 1 meeting at the ridge x = 50, z = 50, normals (-1, 0, 1) / sqrt(2)
// and (1, 0, 1) / sqrt(2). Above the ridge, (50, 50, 60) is 10 mm from it and projects onto
// neither face: its offset (0, 0, 10) lies 10 sin 45 = 7.07 mm across either face's normal.
TEST_F(VOQCldTopDistAnalysisOperTest, AboveARidgeTheAccuracyDecidesWhetherAProjectionIsOrthogonal) {
  VOQCldBody* roof = factory_->CreateCldBody();
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(roof);
  const double xyz[] = {0, 0, 0, 50, 0, 50, 50, 100, 50, 0, 100, 0, 100, 0, 0, 100, 100, 0};
  const int tri[] = {1, 2, 3, 1, 3, 4, 2, 5, 6, 2, 6, 3};
  polygon->SetPointsAndTriangles(6, xyz, 4, tri);
  roof->AddCell(polygon);
  struct Case {
    const char* why;
    std::array<double, 3> point;
    double accuracy;
    bool measured;
    double distance;
  };
  const Case cases[] = {
      {"above the ridge, exact test: no face takes it", {50, 50, 60}, 0.0, false, 0},
      {"above the ridge, accuracy below 7.07", {50, 50, 60}, 7.0, false, 0},
      {"above the ridge, accuracy above 7.07", {50, 50, 60}, 7.1, true, 10.0},
      {"over the left face: its foot (40, 50, 40) is inside it", {30, 50, 50}, 0.0, true, 20 / std::sqrt(2.0)},
      {"its foot is the ridge itself: still the projection onto the left face", {40, 50, 60}, 0.0, true,
       20 / std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    VOQCldTopDistAnalysisOper op;
    op.SetOnlyOrtho(1);
    op.SetAccuracy(c.accuracy);
    ASSERT_EQ(op.SetListSources(VOQListPtrVOQGeometry{Cloud({c.point})}), S_OK);
    ASSERT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{roof}), S_OK);
    ASSERT_EQ(op.Compute(), S_OK) << c.why;
    VOQCldDistAnalysisRes record;
    op.GetResult(record);
    EXPECT_EQ(record.GetNbPoints(), c.measured ? 1 : 0) << c.why;
    if (c.measured) {
      EXPECT_NEAR(record.GetMaximum(), c.distance, 1e-9) << c.why;
    }
  }
}

TEST_F(VOQCldTopDistAnalysisOperTest, SamplingStepAndClassifierChooseTheCandidates) {
  struct Below40 : VOQCldTopDistAnalysisOper::VOQCldClassifier {
    int calls = 0;
    bool Accept(const double* p) override {
      ++calls;
      return p[0] < 40;
    }
  };
  {
    // Cubes of 5 mm: (1, 1, 10) and (1.5, 1.5, 10) share one, (30, 30, 30) has its own.
    VOQCldTopDistAnalysisOper op;
    op.SetSampling(5.0);
    VOQCldDistAnalysisRes record;
    Points measured;
    const auto d = Run(op, Cloud({{1, 1, 10}, {1.5, 1.5, 10}, {30, 30, 30}}), record, &measured);
    ASSERT_EQ(d.size(), 2u) << "sampling keeps the first point of each cube";
    EXPECT_EQ(measured[0], (std::array<double, 3>{1, 1, 10}));
    EXPECT_EQ(measured[1], (std::array<double, 3>{30, 30, 30}));
  }
  {
    Below40 classifier;
    VOQCldTopDistAnalysisOper op;
    op.SetClassifier(&classifier);
    op.SetSampling(5.0);
    VOQCldDistAnalysisRes record;
    Points measured;
    const auto d = Run(op, Cloud({{10, 10, 30}, {10.5, 10, 30}, {50, 10, 30}, {20, 20, 30}}), record, &measured);
    EXPECT_EQ(classifier.calls, 3) << "the classifier sees only the points the sampling kept";
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(measured[1], (std::array<double, 3>{20, 20, 30}));
    EXPECT_EQ(record.GetNbCandidates(), 2);
  }
  {
    // A polyline from (10, 10, 20) to (40, 10, 20) sampled every 10 mm: x = 10, 20, 30, 40.
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldScan* scan = factory_->CreateCldScan(body);
    scan->AddPoint(10, 10, 20);
    scan->AddPoint(40, 10, 20);
    scan->Complete();
    body->AddCell(scan);
    VOQCldTopDistAnalysisOper op;
    op.SetStep(10.0);
    op.SetNormal(0);
    op.SetDirection(0, 0, 1);
    VOQCldDistAnalysisRes record;
    Points measured;
    const auto d = Run(op, body, record, &measured);
    ASSERT_EQ(d.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_DOUBLE_EQ(measured[static_cast<std::size_t>(k)][0], 10.0 + 10.0 * k);
      EXPECT_NEAR(d[static_cast<std::size_t>(k)], 20.0 - (10.0 + 10.0 * k) / 2, 1e-9);
    }
  }
}

TEST_F(VOQCldTopDistAnalysisOperTest, NoPointMeasuredIsASuccessWithoutBody) {
  struct None : VOQCldTopDistAnalysisOper::VOQCldClassifier {
    bool Accept(const double*) override { return false; }
  } none;
  const int before = factory_->GetNbGeometries();
  VOQCldTopDistAnalysisOper op;
  op.SetClassifier(&none);
  VOQCldDistAnalysisRes record;
  record.SetFromDistances(std::vector<double>{1, 2}.data(), 2);
  EXPECT_TRUE(Run(op, Cloud({{50, 50, 35}}), record).empty());
  EXPECT_EQ(record, VOQCldDistAnalysisRes()) << "an empty record";
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1) << "only the source cloud was made";
}

TEST_F(VOQCldTopDistAnalysisOperTest, ATopologicalTargetIsTessellatedAndMeasuredLikeTheMesh) {
  VOQBody* solid = VOQBody::Create(factory_);
  ASSERT_NE(solid, nullptr);
  for (const auto& p : Points{{0, 0, 0}, {100, 0, 50}, {100, 100, 50}, {0, 100, 0}})
    solid->AddVertex(VOQMathPoint(p[0], p[1], p[2]));
  solid->AddTriangle(1, 2, 3);
  solid->AddTriangle(1, 3, 4);
  VOQCldTopDistAnalysisOper op;
  ASSERT_EQ(op.SetListSources(VOQListPtrVOQGeometry{Cloud({{50, 50, 35}})}), S_OK);
  ASSERT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{solid}), S_OK);
  ASSERT_EQ(op.Compute(), S_OK);
  VOQCldDistAnalysisRes record;
  ASSERT_NE(op.GetResult(record), nullptr);
  EXPECT_NEAR(record.GetMaximum(), kAlong, 1e-9);
  VOQListPtrVOQGeometry tessel;
  op.GetTessel(tessel);
  ASSERT_EQ(tessel.Size(), 1);
  auto* body = dynamic_cast<VOQCldBody*>(tessel[1]);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetFactory(), factory_.get());
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(static_cast<VOQCldPolygon*>(cells[1])->GetNbTriangles(), 2);
}

TEST_F(VOQCldTopDistAnalysisOperTest, ResultsNobodyAskedForLeaveTheFactoryWithTheOperator) {
  VOQBody* solid = VOQBody::Create(factory_);
  for (const auto& p : Points{{0, 0, 0}, {100, 0, 50}, {100, 100, 50}})
    solid->AddVertex(VOQMathPoint(p[0], p[1], p[2]));
  solid->AddTriangle(1, 2, 3);
  VOQCldBody* source = Cloud({{80, 20, 45}});
  const int before = factory_->GetNbGeometries();
  {
    VOQCldTopDistAnalysisOper op;
    ASSERT_EQ(op.SetListSources(VOQListPtrVOQGeometry{source}), S_OK);
    ASSERT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{solid}), S_OK);
    ASSERT_EQ(op.Compute(), S_OK);
    EXPECT_EQ(factory_->GetNbGeometries(), before + 2) << "the result and the tessellation";
    ASSERT_EQ(op.Compute(), S_OK);
    EXPECT_EQ(factory_->GetNbGeometries(), before + 2) << "a new computation replaces what nobody took";
  }
  EXPECT_EQ(factory_->GetNbGeometries(), before);
  {
    VOQCldTopDistAnalysisOper op;
    op.SetListSources(VOQListPtrVOQGeometry{source});
    op.SetListTargets(VOQListPtrVOQGeometry{solid});
    ASSERT_EQ(op.Compute(), S_OK);
    VOQCldDistAnalysisRes record;
    VOQListPtrVOQGeometry tessel;
    ASSERT_NE(op.GetResult(record), nullptr);
    op.GetTessel(tessel);
  }
  EXPECT_EQ(factory_->GetNbGeometries(), before + 2) << "answered results stay in the factory";
}

TEST_F(VOQCldTopDistAnalysisOperTest, InputsAndOptionsOutOfContractAreRefused) {
  VOQCldBody* source = Cloud({{50, 50, 35}});
  VOQCldBody* noMesh = Cloud({{1, 2, 3}});
  VOQCldBody* empty = factory_->CreateCldBody();
  VOQListPtrVOQCldCell cells;
  plane_->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
  {
    VOQCldTopDistAnalysisOper op;
    EXPECT_EQ(op.SetListSources(VOQListPtrVOQGeometry{}), E_INVALIDARG) << "empty list";
    EXPECT_EQ(op.SetListSources(VOQListPtrVOQGeometry{nullptr}), E_INVALIDARG) << "null entry";
    EXPECT_EQ(op.SetListSources(VOQListPtrVOQGeometry{cells[1]}), E_INVALIDARG) << "a cell is no body";
    EXPECT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{noMesh}), E_INVALIDARG) << "a target without triangle";
    EXPECT_EQ(op.Compute(), E_UNEXPECTED) << "no list was taken";
    {
      VOQFaultGuard fail("VOQCldTopDistAnalysisOper::SetListSources");
      EXPECT_EQ(op.SetListSources(VOQListPtrVOQGeometry{source}), E_FAIL);
    }
    {
      VOQFaultGuard fail("VOQCldTopDistAnalysisOper::SetListTargets");
      EXPECT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{plane_}), E_FAIL);
    }
  }
  struct ComputeCase {
    const char* why;
    void (*configure)(VOQCldTopDistAnalysisOper&);
    bool emptySource;
    const char* fault;
    HRESULT expected;
  };
  const ComputeCase cases[] = {
      {"a zero direction with the normal off", [](VOQCldTopDistAnalysisOper& o) { o.SetNormal(0); }, false, nullptr,
       E_INVALIDARG},
      {"a negative accuracy", [](VOQCldTopDistAnalysisOper& o) { o.SetAccuracy(-1); }, false, nullptr, E_INVALIDARG},
      {"a sampling that is not finite", [](VOQCldTopDistAnalysisOper& o) { o.SetSampling(NAN); }, false, nullptr,
       E_INVALIDARG},
      {"a type other than 1 and 2", [](VOQCldTopDistAnalysisOper& o) { o.SetType(3); }, false, nullptr, E_INVALIDARG},
      {"sources without any point", [](VOQCldTopDistAnalysisOper&) {}, true, nullptr, E_FAIL},
      {"the fault point of the computation", [](VOQCldTopDistAnalysisOper&) {}, false,
       "VOQCldTopDistAnalysisOper::Compute", E_FAIL},
  };
  for (const auto& c : cases) {
    VOQCldTopDistAnalysisOper op;
    c.configure(op);
    ASSERT_EQ(op.SetListSources(VOQListPtrVOQGeometry{c.emptySource ? empty : source}), S_OK) << c.why;
    ASSERT_EQ(op.SetListTargets(VOQListPtrVOQGeometry{plane_}), S_OK) << c.why;
    if (c.fault) VOQFaultPoints::Arm(c.fault);
    const int before = factory_->GetNbGeometries();
    EXPECT_EQ(op.Compute(), c.expected) << c.why;
    VOQFaultPoints::DisarmAll();
    VOQCldDistAnalysisRes record;
    EXPECT_EQ(op.GetResult(record), nullptr) << c.why;
    EXPECT_EQ(record.GetNbPoints(), 0) << c.why;
    EXPECT_EQ(factory_->GetNbGeometries(), before) << c.why << ": nothing made";
  }
}

TEST_F(VOQCldTopDistAnalysisOperTest, TheLastOperatorsSettingsAreKept) {
  struct Any : VOQCldTopDistAnalysisOper::VOQCldClassifier {
    bool Accept(const double*) override { return true; }
  } any;
  {
    VOQCldTopDistAnalysisOper op;
    op.SetClassifier(&any);
    op.SetAccuracy(2.5);
    op.SetSampling(3.0);
    op.SetThreshold(4.0);
    op.SetOnlyOrtho(0);
    op.SetAbsolute(1);
    op.SetStep(6.0);
    op.SetType(2);
    op.SetNormal(0);
    op.SetDirection(0, 1, 0);
  }
  const auto s = VOQCldTopDistAnalysisOper::GetLastSettings();
  EXPECT_TRUE(s.hasClassifier);
  EXPECT_EQ(s.accuracy, 2.5);
  EXPECT_EQ(s.sampling, 3.0);
  EXPECT_EQ(s.threshold, 4.0);
  EXPECT_EQ(s.onlyOrtho, 0);
  EXPECT_EQ(s.absolute, 1);
  EXPECT_EQ(s.step, 6.0);
  EXPECT_EQ(s.type, 2);
  EXPECT_EQ(s.normal, 0);
  EXPECT_TRUE(s.directionSet);
  EXPECT_EQ(s.direction, (std::array<double, 3>{0, 1, 0}));
  EXPECT_EQ(s.nbComputes, 0);
}

TEST(VOQCldDistanceAttr, StreamsItsDistancesAndRefusesNumbersBelowOne) {
  VOQCldDistanceAttr a;
  EXPECT_EQ(a.SetDistance(0, 1.0), E_INVALIDARG);
  EXPECT_EQ(a.SetDistance(3, -2.5), S_OK);
  double v = 7;
  EXPECT_EQ(a.GetDistance(1, v), S_OK);
  EXPECT_EQ(v, 0.0) << "values below the last one written read 0";
  EXPECT_EQ(a.GetDistance(4, v), E_FAIL);
  VOQZEKStream s;
  a.Stream(s);
  VOQCldDistanceAttr b;
  b.UnStream(s);
  EXPECT_EQ(b.Values(), (std::vector<double>{0, 0, -2.5}));
}

}  // namespace
