// The intersection test of two closed bodies: a result body exactly when their volumes share
// an inside.
#include <gtest/gtest.h>

#include <vector>

#include "VOQBody.h"
#include "VOQError.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQTopData.h"
#include "VOQZEKCreateDynBoolean.h"
#include "VOQZEKDynBoolean.h"

namespace {
// Builds axis-aligned boxes as closed shells of twelve triangles and checks when intersecting two
// of them yields a body. The table test runs operation 2 on each pair in both orders and holds the
// result against both boxes; the second test covers another operation code and a missing operand.
// An operator is created, run, asked for its result and released, while the result body stays in
// the factory until the test removes it.
struct Box {
  double lo[3], hi[3];
};

VOQBody* MakeBox(VOQGeoFactory* factory, const Box& b) {
  VOQBody* body = VOQBody::Create(factory);
  // Bits 0, 1 and 2 of c choose hi over lo in x, y and z, so corner 6 is (lo, hi, hi).
  for (int c = 0; c < 8; ++c)
    body->AddVertex({c & 1 ? b.hi[0] : b.lo[0], c & 2 ? b.hi[1] : b.lo[1], c & 4 ? b.hi[2] : b.lo[2]});
  const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                            {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  std::vector<int> shell;
  for (const auto& f : faces) shell.push_back(body->AddTriangle(f[0] + 1, f[1] + 1, f[2] + 1));
  body->AddShell(shell);
  return body;
}
}  // namespace

TEST(VOQZEKDynBooleanTest, AResultExactlyWhenTheVolumesShareAnInside) {
  struct Case {
    const char* why;
    Box a, b;
    bool overlap;
  };
  // Boxes that only touch share no volume and must give no result. The crossing bars overlap
  // although neither has a corner inside the other, so testing vertices alone would miss them.
  const Case cases[] = {
      {"corner of one inside the other", {{0, 0, 0}, {10, 10, 10}}, {{5, 5, 5}, {15, 15, 15}}, true},
      {"one inside the other", {{0, 0, 0}, {10, 10, 10}}, {{2, 2, 2}, {3, 3, 3}}, true},
      {"crossing bars, no vertex inside", {{-10, -1, -1}, {10, 1, 1}}, {{-2, -10, -2}, {2, 10, 2}}, true},
      {"overlapping slabs over the same heights", {{-1, -1, -5}, {25, 41, 5}}, {{20, -1, -5}, {41, 41, 5}}, true},
      {"a common face", {{0, 0, 0}, {10, 10, 10}}, {{10, 0, 0}, {20, 10, 10}}, false},
      {"a common edge", {{0, 0, 0}, {10, 10, 10}}, {{10, 10, 0}, {20, 20, 10}}, false},
      {"apart", {{0, 0, 0}, {10, 10, 10}}, {{30, 0, 0}, {40, 10, 10}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQTopData topData;
    VOQBody* a = MakeBox(factory, c.a);
    VOQBody* b = MakeBox(factory, c.b);
    // Swapping the operands must not change the answer, which matters most when one box lies
    // wholly inside the other.
    for (auto [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
      VOQZEKDynBoolean* op = VOQZEKCreateDynBoolean(factory, &topData, 2, first, second);
      ASSERT_NE(op, nullptr);
      op->Run();
      VOQBody* result = op->GetResult();
      // The result is used after this release; the Contains check below confirms that the factory
      // holds it.
      op->Release();
      EXPECT_EQ(result != nullptr, c.overlap);
      if (result) {
        EXPECT_TRUE(factory->Contains(result));
        for (int v = 1; v <= result->GetNbVertices(); ++v) {
          VOQMathPoint p;
          result->GetVertex(v, p);
          // A shared volume lies within both boxes: for the first case, x and z must stay between
          // 5 and 10. The comparisons allow no tolerance.
          for (const Box* box : {&c.a, &c.b}) {
            EXPECT_GE(p.GetX(), box->lo[0]);
            EXPECT_LE(p.GetX(), box->hi[0]);
            EXPECT_GE(p.GetZ(), box->lo[2]);
            EXPECT_LE(p.GetZ(), box->hi[2]);
          }
        }
        // Removing the result leaves the second order to start from the two input boxes alone.
        factory->Remove(result, 1);
      }
    }
  }
}

TEST(VOQZEKDynBooleanTest, OnlyTheIntersectionIsAvailable) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQBody* a = MakeBox(factory, {{0, 0, 0}, {1, 1, 1}});
  VOQZEKDynBoolean* op = VOQZEKCreateDynBoolean(factory, nullptr, 1, a, a);
  // Creation accepts operation 1, and the refusal comes only from Run as an exception. The
  // operator outlives the throw and still has to be released.
  EXPECT_THROW(op->Run(), VOQError);
  op->Release();
  VOQZEKDynBoolean* nothing = VOQZEKCreateDynBoolean(factory, nullptr, 2, a, nullptr);
  // A null operand is no error: Run returns normally and the result is null.
  nothing->Run();
  EXPECT_EQ(nothing->GetResult(), nullptr);
  nothing->Release();
}
