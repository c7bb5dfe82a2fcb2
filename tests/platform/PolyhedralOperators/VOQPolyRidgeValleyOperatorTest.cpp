// Ridge and valley edges: the crests of a pyramid, the channel of a V.
#include "VOQPolyRidgeValleyOperator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

// The diamond pyramid z = 10 - |x| - |y| over [-5, 5]^2: four planes meeting in crests along
// the axes, which the grid lines follow.
Grid Pyramid() {
  return MakeGrid(11, 11, 1.0, [](double x, double y) { return 10.0 - std::abs(x) - std::abs(y); }, -5.0, -5.0);
}
// The channel is the line x = 0, which is column 10 of the grid since x starts at -10. It falls
// 0.5 per unit towards y = 0, while the flanks climb 2 per unit on either side.
Grid Valley() {
  return MakeGrid(21, 21, 1.0, [](double x, double y) { return 2.0 * std::abs(x) + 0.5 * y; }, -10.0, 0.0);
}

// The (first, second) pairs of the edges of every group, in order.
std::vector<std::pair<int, int>> Pairs(const VOQPolyRidgeValleyOperator::Groups& groups) {
  std::vector<std::pair<int, int>> out;
  // Flattening keeps the order of the groups, so comparing the result with a list also checks the
  // order the operator answers in. A group of another size is reported, but its edges still go
  // into the list.
  for (const auto& group : groups) {
    EXPECT_EQ(group.size(), 1u) << "one group per edge";
    for (const auto& e : group) out.emplace_back(e.first, e.second);
  }
  return out;
}

}  // namespace

TEST(VOQPolyRidgeValleyOperatorTest, RidgesOfAPyramidAreItsCrestsAndTheValleyOfAVItsChannel) {
  const Grid pyramid = Pyramid();
  std::unique_ptr<VOQPolyRidgeValleyOperator> op(VOQPolyRidgeValleyOperator::CreateInstance(pyramid.mesh.get(), Tolerance()));
  VOQPolyRidgeValleyOperator::Groups groups;
  EXPECT_EQ(op->GetRidges(groups, nullptr), E_FAIL) << "before Run";
  ASSERT_EQ(op->Run(), S_OK);
  ASSERT_EQ(op->GetRidges(groups, nullptr), S_OK);
  std::vector<std::pair<int, int>> crests;
  // Column 5 is x = 0 and row 5 is y = 0, so each k adds one edge along either axis: 20 pairs in
  // all.
  for (int k = 0; k < 10; ++k) {
    crests.emplace_back(pyramid.Vertex(5, k), pyramid.Vertex(5, k + 1));
    crests.emplace_back(pyramid.Vertex(k, 5), pyramid.Vertex(k + 1, 5));
  }
  // The loop alternates between the two axes, while the operator answers by ascending pair. At the
  // apex two edges share their first vertex, and the second one settles their order.
  std::sort(crests.begin(), crests.end());
  EXPECT_EQ(Pairs(groups), crests);
  for (const auto& group : groups) {
    const auto& e = group.front();
    // Strict order also shows that two different faces meet at the edge.
    EXPECT_LT(e.faces[0], e.faces[1]);
  }
  // groups still holds the crests here, so the empty answer also shows that the call drops what it
  // was given.
  ASSERT_EQ(op->GetValleys(groups, nullptr), S_OK);
  EXPECT_TRUE(groups.empty());
  // The filter picks edges.
  ASSERT_EQ(op->GetRidges(groups, [&](const VOQPolyRidgeValleyOperator::Edge& e) { return e.first == pyramid.Vertex(5, 0); }), S_OK);
  EXPECT_EQ(Pairs(groups), (std::vector<std::pair<int, int>>{{pyramid.Vertex(5, 0), pyramid.Vertex(5, 1)}}));

  const Grid valley = Valley();
  std::unique_ptr<VOQPolyRidgeValleyOperator> v(VOQPolyRidgeValleyOperator::CreateInstance(valley.mesh.get(), Tolerance()));
  ASSERT_EQ(v->Run(), S_OK);
  ASSERT_EQ(v->GetValleys(groups, nullptr), S_OK);
  std::vector<std::pair<int, int>> channel;
  for (int j = 0; j < 20; ++j) channel.emplace_back(valley.Vertex(10, j), valley.Vertex(10, j + 1));
  EXPECT_EQ(Pairs(groups), channel);
  ASSERT_EQ(v->GetRidges(groups, nullptr), S_OK);
  EXPECT_TRUE(groups.empty());
}

TEST(VOQPolyRidgeValleyOperatorTest, HorizontalFacesMakeNeitherAndAnInterruptedRunKeepsNothing) {
  // A flat square: no direction anywhere.
  const Grid flat = MakeGrid(4, 4, 1.0, [](double, double) { return 3.0; });
  std::unique_ptr<VOQPolyRidgeValleyOperator> op(VOQPolyRidgeValleyOperator::CreateInstance(flat.mesh.get(), Tolerance()));
  ASSERT_EQ(op->Run(), S_OK);
  EXPECT_TRUE(op->GetRidgeEdges().empty());
  EXPECT_TRUE(op->GetValleyEdges().empty());
  const Grid pyramid = Pyramid();
  std::unique_ptr<VOQPolyRidgeValleyOperator> stopped(
      VOQPolyRidgeValleyOperator::CreateInstance(pyramid.mesh.get(), Tolerance()));
  CallbackPtr cb = MakeCallback(1);
  stopped->SetCallback(cb.get());
  // S_FALSE passes a SUCCEEDED test, so a caller has to compare with S_OK to notice the
  // interruption; the query then fails as it does before a run.
  EXPECT_EQ(stopped->Run(), S_FALSE);
  VOQPolyRidgeValleyOperator::Groups groups;
  EXPECT_EQ(stopped->GetRidges(groups, nullptr), E_FAIL);
  EXPECT_EQ(cb->steps, std::vector<std::string>{"VOQPolyRidgeValleyOperator::Run"});
}
