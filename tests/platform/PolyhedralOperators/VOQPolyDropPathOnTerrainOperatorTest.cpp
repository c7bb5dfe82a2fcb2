// Drops by exact steepest descent: down a face, into a channel, along it to the sink; z never
// rising; the calls that are refused.
#include "VOQPolyDropPathOnTerrainOperator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

// A V valley: z = a |x| + b y over x in [-10, 10], y in [0, 20], unit cells: two planes that
// meet in the channel x = 0, which runs down to its sink (0, 0).
constexpr double kA = 2.0, kB = 0.5;
Grid Valley() {
  return MakeGrid(21, 21, 1.0, [](double x, double y) { return kA * std::abs(x) + kB * y; }, -10.0, 0.0);
}

struct Prepared {
  VOQPolyWatershedSegmentationData_t data;
  std::unique_ptr<VOQPolyDropPathOnTerrainOperator> op;
};

Prepared Prepare(const VOQCldPolyMesh* mesh) {
  Prepared p;
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> seg(
      VOQPolyWatershedSegmentationOperator::CreateInstance(mesh, Tolerance()));
  EXPECT_EQ(seg->Run(p.data), S_OK);
  VOQIPolyMesh* dropMesh = nullptr;
  p.op.reset(VOQPolyDropPathOnTerrainOperator::CreateInstance(mesh, Tolerance(), p.data, dropMesh));
  EXPECT_EQ(dropMesh, mesh);
  EXPECT_EQ(p.op->InitFlowModel(0), S_OK);
  EXPECT_EQ(p.op->InitFaceDirections(), S_OK);
  return p;
}

void ExpectNeverRising(const VOQPolyDropPath& path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_LE(path[i].b.GetZ(), path[i].a.GetZ()) << "segment " << i;
    if (i) {
      EXPECT_EQ(path[i].a, path[i - 1].b) << "segment " << i << " starts where the one before ends";
    }
  }
}

}  // namespace

TEST(VOQPolyDropPathOnTerrainOperatorTest, ADropFromAFlankRunsDownItsFaceThenDownTheChannel) {
  const Grid g = Valley();
  Prepared p = Prepare(g.mesh.get());
  // (-6.3, 15.2) lies in the lower triangle of cell (3, 15).
  const int start = 2 * (3 + 15 * 20) + 1;
  VOQPolyDropPath path;
  ASSERT_EQ(p.op->ComputeDropPath({-6.3, 15.2, 99.0}, start, 1, path), S_OK);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front().triangle, start);
  EXPECT_NEAR(path.front().a.GetZ(), kA * 6.3 + kB * 15.2, 1e-12) << "the drop starts on the terrain";
  ExpectNeverRising(path);
  // On the flank the drop keeps the plane's descent (a, -b): y = 15.2 - (b / a)(x + 6.3),
  // until it meets the channel at y = 15.2 - 6.3 b / a; then it runs down x = 0.
  const double meet = 15.2 - 6.3 * kB / kA;
  bool inChannel = false;
  for (const VOQPolyDropSegment& s : path) {
    for (const VOQMathPoint& q : {s.a, s.b}) {
      if (!inChannel && q.GetX() > -1e-9) {
        inChannel = true;
        EXPECT_NEAR(q.GetY(), meet, 1e-9) << "where the face meets the channel";
      }
      if (inChannel)
        EXPECT_NEAR(q.GetX(), 0.0, 1e-9) << "in the channel at y " << q.GetY();
      else
        EXPECT_NEAR(q.GetY(), 15.2 - kB / kA * (q.GetX() + 6.3), 1e-9) << "on the flank at x " << q.GetX();
      EXPECT_NEAR(q.GetZ(), kA * std::abs(q.GetX()) + kB * q.GetY(), 1e-9) << "on the terrain";
    }
  }
  EXPECT_TRUE(inChannel);
  EXPECT_EQ(path.back().b, VOQMathPoint(0, 0, 0));
  ASSERT_NE(path.back().bElement, nullptr);
  EXPECT_EQ(*path.back().bElement, (VOQPolyMeshElement{VOQPolyMeshElement::Vertex, g.Vertex(10, 0), 0}));
  EXPECT_EQ(path.front().aElement, nullptr) << "the start lies inside a face";
}

TEST(VOQPolyDropPathOnTerrainOperatorTest, ADropAtASinkHasNoSegmentAndOneOnAnEdgeStartsThere) {
  const Grid g = Valley();
  Prepared p = Prepare(g.mesh.get());
  VOQPolyDropPath path(3);
  ASSERT_EQ(p.op->ComputeDropPath({0, 0, 0}, 1 + 2 * 9, 1, path), S_OK);
  EXPECT_TRUE(path.empty());
  // On the channel edge between (0, 5) and (0, 6): down the channel, 5.5 steps of it.
  ASSERT_EQ(p.op->ComputeDropPath({0, 5.5, 0}, 2 * (10 + 5 * 20) + 2, 1, path), S_OK);
  ASSERT_FALSE(path.empty());
  ASSERT_NE(path.front().aElement, nullptr);
  EXPECT_EQ(path.front().aElement->kind, VOQPolyMeshElement::Edge);
  for (const VOQPolyDropSegment& s : path) EXPECT_EQ(s.b.GetX(), 0.0);
  EXPECT_EQ(path.size(), 6u);
}

TEST(VOQPolyDropPathOnTerrainOperatorTest, RefusesWhatItCannotDrop) {
  const Grid g = Valley();
  Prepared p = Prepare(g.mesh.get());
  VOQPolyDropPath path(2);
  struct Case {
    const char* why;
    VOQMathPoint q;
    int triangle, mode;
    HRESULT hr;
  };
  const Case cases[] = {
      {"a mode other than 1", {-6.3, 15.2, 0}, 607, 2, E_INVALIDARG},
      {"a point off its triangle", {5.0, 5.0, 0}, 607, 1, E_INVALIDARG},
      {"no such triangle", {-6.3, 15.2, 0}, 100000, 1, E_INVALIDARG},
      {"a point not finite", {NAN, 1, 0}, 607, 1, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.op->ComputeDropPath(c.q, c.triangle, c.mode, path), c.hr) << c.why;
    EXPECT_EQ(path.size(), 2u) << c.why;
  }
  // Before the preparing calls; on meshes the flow model refuses; on data of another mesh.
  VOQIPolyMesh* dropMesh = nullptr;
  std::unique_ptr<VOQPolyDropPathOnTerrainOperator> early(
      VOQPolyDropPathOnTerrainOperator::CreateInstance(g.mesh.get(), Tolerance(), p.data, dropMesh));
  EXPECT_EQ(early->ComputeDropPath({-6.3, 15.2, 0}, 607, 1, path), E_FAIL);
  EXPECT_EQ(early->InitFaceDirections(), E_FAIL);
  EXPECT_EQ(early->InitFlowModel(1), E_INVALIDARG);
  MeshPtr fin = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0.5, 0.5, 1}}, {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}});
  MeshPtr empty(VOQCldPolyMesh::Create());
  const Grid other = MakeGrid(5, 5, 1.0, [](double x, double y) { return x + y; });
  VOQPolyWatershedSegmentationData_t none;
  for (const auto& [mesh, data] : {std::pair{fin.get(), &none}, std::pair{empty.get(), &none}, std::pair{other.mesh.get(), &p.data}}) {
    std::unique_ptr<VOQPolyDropPathOnTerrainOperator> op(
        VOQPolyDropPathOnTerrainOperator::CreateInstance(mesh, Tolerance(), *data, dropMesh));
    EXPECT_EQ(op->InitFlowModel(0), E_FAIL);
  }
  EXPECT_EQ(VOQPolyDropPathOnTerrainOperator::CreateInstance(nullptr, Tolerance(), none, dropMesh), nullptr);
}

TEST(VOQPolyDropPathOnTerrainOperatorTest, DropsOnARoughTerrainWithFlatsEndAtSinksWithoutRising) {
  // Heights drawn from a fixed sequence and rounded to whole units, so that many neighbours
  // tie and form flats.
  std::uint64_t seed = 7;
  const auto next = [&seed] {
    std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
  };
  std::vector<double> heights(30 * 30);
  for (double& h : heights) h = std::floor(next() * 4.0);
  const Grid g = MakeGrid(30, 30, 1.0, [&](double x, double y) { return heights[static_cast<std::size_t>(y * 30 + x)]; });
  Prepared p = Prepare(g.mesh.get());
  const VOQTinFlowModel& m = *p.op->GetFlowModel();
  for (int k = 0; k < 300; ++k) {
    const double x = next() * 29.0, y = next() * 29.0;
    const int i = static_cast<int>(x), j = static_cast<int>(y);
    const int t = 2 * (i + j * 29) + (y - j <= x - i ? 1 : 2);
    VOQPolyDropPath path;
    ASSERT_EQ(p.op->ComputeDropPath({x, y, 0}, t, 1, path), S_OK) << x << ", " << y;
    ExpectNeverRising(path);
    if (path.empty()) continue;
    ASSERT_NE(path.back().bElement, nullptr);
    ASSERT_EQ(path.back().bElement->kind, VOQPolyMeshElement::Vertex);
    EXPECT_EQ(m.GetSuccessor(path.back().bElement->first), 0) << "ends at a sink";
  }
}
