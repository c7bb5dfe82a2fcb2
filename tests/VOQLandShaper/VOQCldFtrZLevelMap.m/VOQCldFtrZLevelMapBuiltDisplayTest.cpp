// The Z-level map's display and tools on a real build: the contour operator's curves, label
// gaps and labels on the hill of the contour tests, as the display and the tools read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfScans.h"
#include "VOQI3DGeoVisu.h"
#include "VOQICldTools.h"
#include "VOQSceneGraph.h"
#include "VOQZLevelMapFixture.h"
#include "VOQZLevelMapTerrains.h"

namespace {

// Builds one real map in SetUp and checks that the display and the tools read its result
// consistently. The build marks the points under a label with a special colour, and GapPoints
// counts them straight from the body. The display test derives the number of line pieces from that
// count, and the tools test the number of points left in the copy. Levels and labels are read back
// once after the update and serve as indices for both tests.
class VOQCldFtrZLevelMapBuiltDisplayTest : public VOQZLevelMapFixture {
 protected:
  // Majors 35000, 40000, 45000 and minors 37500, 42500 on the hill, labels on the majors.
  void SetUp() override {
    VOQZLevelMapFixture::SetUp();
    ASSERT_EQ(map_->InitParameters(), S_OK);
    VOQISpecObject_var hill = Make();
    hill->SetResult(VOQGridTin(factory_.get(), 40, 1000.0, VOQHill));
    SetInputsOnly({hill});
    ASSERT_EQ(map_->SetLowerDistance(0.0), S_OK);
    ASSERT_EQ(map_->SetStep(5000.0), S_OK);
    ASSERT_EQ(map_->SetUpperAltitude(45000.0), S_OK);
    ASSERT_EQ(map_->SetLowerAltitude(35000.0), S_OK);
    ASSERT_EQ(map_->SetMinorPlaneCount(1), S_OK);
    ASSERT_EQ(map_->SetAnnotTextSize(500.0), S_OK);
    ASSERT_EQ(feature_->Update(), S_OK) << feature_->GetBuildMessage().str();
    body_ = VOQCldGenServices::GetCldBody(feature_);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the body and
    // the lists without checking them again.
    ASSERT_NE(body_, nullptr);
    map_->GetLevel(levels_);
    map_->GetAnnotLevel(labels_);
    ASSERT_EQ(levels_.Size(), 5);
    ASSERT_GT(labels_.Size(), 0) << "the hill's curves carry labels";
  }
  // The gap points of the curve of level index k.
  int GapPoints(int k) const {
    VOQListPtrVOQCldCell scans;
    body_->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    // The cast is valid because the cells were asked for by the scan type. Cell k is taken as the
    // curve of level k, both counted from 1.
    auto* scan = static_cast<VOQCldScan*>(scans[k]);
    int gaps = 0;
    for (int j = 1; j <= scan->GetNbPoints(0); ++j) {
      unsigned char r = 0, g = 0, b = 0, a = 0;
      // A gap point has all four colour components at 99. A point whose colour cannot be read is
      // not counted.
      gaps += scan->GetPointColor(j, r, g, b, a) == S_OK && r == 99 && g == 99 && b == 99 && a == 99;
    }
    return gaps;
  }

  VOQCldBody* body_ = nullptr;
  VOQRawColldouble levels_;
  VOQRawCollint labels_;
};

TEST_F(VOQCldFtrZLevelMapBuiltDisplayTest, TheBuildsCurvesBreakUnderItsLabels) {
  map_->SetDisplayMode(4 + 16 + 64 + 256);
  VOQI3DGeoVisu_var visu = feature_;
  VOQRep_var rep;
  rep.Attach(visu->BuildRep());
  ASSERT_TRUE(rep);
  int gaps = 0;
  // Each label accounts for two gap points, hence the division by two below: with 6 labels there
  // are 12 gap points and 5 + 6 = 11 pieces.
  for (int k = 1; k <= 5; ++k) gaps += GapPoints(k);
  // With no gaps the piece count would be a plain 5 and would not show that curves break.
  EXPECT_GT(gaps, 0);
  std::vector<VOQSceneItem> lines, texts;
  // Whatever is not a line lands among the texts, so an unexpected kind of item upsets the text
  // count below.
  for (const VOQSceneItem& item : VOQSceneGraph::Flatten(*rep))
    (item.kind == VOQSceneItem::Kind::Line ? lines : texts).push_back(item);
  // Each curve is one piece, plus one per label on it.
  EXPECT_EQ(static_cast<int>(lines.size()), 5 + gaps / 2);
  for (const VOQSceneItem& line : lines) {
    bool onALevel = false;
    for (int k = 1; k <= 5; ++k) onALevel = onALevel || line.points.front().GetZ() == levels_[k];
    EXPECT_TRUE(onALevel) << "in place, at its level";
  }
  // Fatal because the loop below indexes the texts by label number.
  ASSERT_EQ(static_cast<int>(texts.size()), labels_.Size()) << "labels of majors only, in place";
  int decimals = 0;
  map_->GetAnnotNbDecimal(decimals);
  for (int j = 1; j <= labels_.Size(); ++j) {
    // Two steps lead from a label to its altitude: the label gives a level index, say 2, and the
    // level list gives 40000. The texts are expected in label order but count from 0, hence j - 1.
    const double level = levels_[labels_[j]];
    const VOQSceneItem& text = texts[static_cast<std::size_t>(j - 1)];
    EXPECT_EQ(text.text, VOQCldDistServices::BuildTextFromLength(level, decimals, 1, 0, nullptr));
    EXPECT_EQ(text.points[0].GetZ(), level);
  }
}

TEST_F(VOQCldFtrZLevelMapBuiltDisplayTest, TheToolsCopyTheBuildsCurvesWithoutTheirGaps) {
  VOQICldTools_var tools = feature_;
  VOQCldBody* parts = tools->GetCldBodyToDisassemble();
  ASSERT_NE(parts, nullptr);
  int gaps = 0;
  for (int k = 1; k <= 5; ++k) gaps += GapPoints(k);
  EXPECT_EQ(parts->GetNbCells(VOQCldSetOfScans::TypeCode), 2);
  // Equality catches both a gap point that was copied and an ordinary point that was lost.
  EXPECT_EQ(parts->GetNbPoints(), body_->GetNbPoints() - gaps);

  // Set before the extraction, which follows what is displayed: with these two flags three of the
  // five curves come out.
  map_->SetDisplayMode(4 + 16);
  VOQCldBody* majors = tools->GetCldBodyToExtract();
  ASSERT_NE(majors, nullptr);
  EXPECT_EQ(majors->GetNbCells(VOQCldScan::TypeCode, 0), 3) << "the three majors shown in place";
}

}  // namespace
