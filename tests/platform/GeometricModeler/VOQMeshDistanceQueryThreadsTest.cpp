// Batches of the mesh distance query answered on a pool of threads, by a query built on the
// pool, against the same batches on the caller's thread alone by a query built alone: every
// answer of every point, bit for bit. Also built into the ThreadSanitizer pass (tests/threads).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "VOQMeshDistanceQuery.h"
#include "VOQThreadPool.h"

namespace {

using Feature = VOQMeshDistanceQuery::Feature;

// A noisy 40 x 40 grid of unit spacing, two triangles a cell, so that nearest points fall on
// faces, edges and vertices alike; a build on a pool cuts its 3,042 triangles into several
// runs.
VOQTriangleSoup NoisyGrid() {
  constexpr int kSide = 40;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  VOQTriangleSoup soup;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) soup.vertices.push_back({double(i), double(j), noise(rng)});
  for (int j = 0; j + 1 < kSide; ++j)
    for (int i = 0; i + 1 < kSide; ++i) {
      const int a = j * kSide + i, b = a + 1, c = a + kSide, d = c + 1;
      soup.triangles.push_back({a, b, d});
      soup.triangles.push_back({a, d, c});
    }
  return soup;
}

// 50,000 points in random order, some beyond the grid's border; a few not finite. The spatial
// order of a pool sorts them in several runs.
std::vector<double> Points() {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> xy(-3.0, 42.0), z(-2.0, 2.0);
  std::vector<double> points;
  for (int k = 0; k < 50000; ++k) points.insert(points.end(), {xy(rng), xy(rng), z(rng)});
  points[3 * 777] = NAN;
  points[3 * 40000 + 2] = INFINITY;
  return points;
}

struct Answers {
  std::vector<double> distance, signedDistance, point;
  std::vector<int> triangle;
  std::vector<Feature> feature;
  std::size_t measured = 0;

  explicit Answers(std::size_t n) : distance(n), signedDistance(n), point(3 * n), triangle(n), feature(n) {}
  VOQMeshDistanceQuery::BatchOutput Out() { return {distance, signedDistance, point, triangle, feature}; }
};

// Equal bit for bit, NaN sentinels included.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

struct BatchCase {
  const char* why;
  bool alongLine;
  VOQMeshDistanceQuery::Options options;
};

TEST(VOQMeshDistanceQueryThreadsTest, BatchesOnAPoolAnswerAsOnTheCallersThread) {
  VOQThreadPool pool(4);
  const VOQMeshDistanceQuery query(NoisyGrid());
  const VOQMeshDistanceQuery builtOnPool(NoisyGrid(), &pool);
  const std::vector<double> points = Points();
  const std::size_t n = points.size() / 3;
  const std::vector<double> down{0.3, -0.2, -1.0};
  const BatchCase cases[] = {
      {"nearest, no limit", false, {}},
      {"nearest within a threshold, orthogonal only", false, {0.25, true}},
      {"along one slanted line", true, {}},
      {"along one slanted line within a threshold", true, {0.5, false}},
  };
  for (const BatchCase& c : cases) {
    Answers alone(n), pooled(n);
    if (c.alongLine) {
      alone.measured = query.AlongLineBatch(points, down, c.options, alone.Out());
      pooled.measured = builtOnPool.AlongLineBatch(points, down, c.options, pooled.Out(), &pool);
    } else {
      alone.measured = query.NearestBatch(points, c.options, alone.Out());
      pooled.measured = builtOnPool.NearestBatch(points, c.options, pooled.Out(), &pool);
    }
    EXPECT_GT(alone.measured, n / 20) << c.why;
    EXPECT_LT(alone.measured, n) << c.why << ": points not finite are never measured";
    EXPECT_EQ(pooled.measured, alone.measured) << c.why;
    EXPECT_TRUE(SameBits(pooled.distance, alone.distance)) << c.why;
    EXPECT_TRUE(SameBits(pooled.signedDistance, alone.signedDistance)) << c.why;
    EXPECT_TRUE(SameBits(pooled.point, alone.point)) << c.why;
    EXPECT_EQ(pooled.triangle, alone.triangle) << c.why;
    EXPECT_EQ(pooled.feature, alone.feature) << c.why;
  }
  EXPECT_GT(pool.Helpers(), 0u);
}

TEST(VOQMeshDistanceQueryThreadsTest, AnErrorOfTheBatchIsThrownBeforeAnyThreadRuns) {
  const VOQMeshDistanceQuery query(NoisyGrid());
  const std::vector<double> points = Points();
  std::vector<double> shortDistance(10);
  VOQMeshDistanceQuery::BatchOutput out;
  out.distance = shortDistance;
  VOQThreadPool pool(4);
  EXPECT_THROW(query.NearestBatch(points, {}, out, &pool), std::invalid_argument);
  EXPECT_EQ(pool.Helpers(), 0u);
}

}  // namespace
