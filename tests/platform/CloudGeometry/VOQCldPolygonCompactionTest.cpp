// The compaction of a triangle mesh cell keeps what each vertex carries: its identifier,
// colour and symbol, and its survey mark.
#include <gtest/gtest.h>

#include "VOQCldSurveyPntAttr.h"
#include "VOQCloudGeometryFixture.h"
#include "VOQZEKAttribute.h"

class VOQCldPolygonCompactionTest : public VOQCloudGeometryFixture {};

TEST_F(VOQCldPolygonCompactionTest, VerticesKeepTheirDataUnderTheirNewNumbers) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  // 1 (0,0), 2 unused, 3 (1,0), 4 unused, 5 (0,1): vertices 3 and 5 become 2 and 3.
  for (const VOQMathPoint& p : {VOQMathPoint(0, 0, 0), VOQMathPoint(5, 5, 5), VOQMathPoint(1, 0, 0),
                                VOQMathPoint(6, 6, 6), VOQMathPoint(0, 1, 0)})
    polygon->AddVertex(p);
  // Vertices 2 and 4 belong to no triangle, so removing them leaves this triangle whole; its
  // corners 1, 3, 5 become 1, 2, 3.
  polygon->AddTriangle(1, 3, 5);
  polygon->SetPointColor(3, 10, 20, 30, 40);
  polygon->SetPointSymbol(5, 7);
  // Vertex 4 gets a colour although it will be removed: data shifted by one place would show up on
  // old vertex 5, which has none.
  polygon->SetPointColor(4, 1, 1, 1, 1);
  auto* marks = static_cast<VOQCldSurveyPntAttr*>(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID));
  ASSERT_TRUE(marks && polygon->PutAttribute(marks));
  // The marks are 0, 0, 1, 1, 0. Dropping the second and fourth leaves 0, 1, 0, whereas merely
  // cutting the list to three would leave 0, 0, 1.
  for (int i = 1; i <= 5; ++i) marks->SetAttribute(i, i == 3 || i == 4 ? 1 : 0);
  // Read before compaction, while the vertex still has number 5; afterwards it is found under
  // number 3.
  const int idOf5 = polygon->GetPointId(5);

  polygon->RemoveVertex(2);
  // Removing vertex 2 does not renumber the others, so 4 still names the same vertex here. Numbers
  // change only in Compact.
  polygon->RemoveVertex(4);
  ASSERT_EQ(polygon->Compact(), S_OK);
  ASSERT_EQ(polygon->GetNbPoints(0), 3);

  unsigned char r = 0, g = 0, b = 0, a = 0;
  ASSERT_EQ(polygon->GetPointColor(2, r, g, b, a), S_OK);
  EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{10, 20, 30, 40}));
  // S_FALSE is the answer for an existing vertex that has no colour of its own.
  EXPECT_EQ(polygon->GetPointColor(3, r, g, b, a), S_FALSE) << "the colour of removed vertex 4 does not slide onto old vertex 5";
  int symbol = 0;
  polygon->GetPointSymbol(3, symbol);
  EXPECT_EQ(symbol, 7);
  EXPECT_EQ(polygon->GetPointId(3), idOf5);

  std::vector<int> marked;
  for (int i = 1; i <= 3; ++i) {
    int value = -1;
    ASSERT_EQ(marks->GetAttribute(i, value), S_OK) << i;
    marked.push_back(value);
  }
  EXPECT_EQ(marked, (std::vector<int>{0, 1, 0})) << "the survey mark of old vertex 3 is now on vertex 2";
  int value = 0;
  EXPECT_EQ(marks->GetAttribute(4, value), E_FAIL) << "no values beyond the vertices";
}
