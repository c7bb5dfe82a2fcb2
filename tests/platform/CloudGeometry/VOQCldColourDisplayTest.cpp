// What the host's cloud display reads to show a body in its points' own colours: the count of
// coloured points of a cell, the body's display modes and the cloud settings.
#include <gtest/gtest.h>

#include "VOQCldSettings.h"
#include "VOQCloudGeometryFixture.h"
#include "VOQFaultPoints.h"
#include "VOQICldDisplayModesEdit.h"

namespace {
class CloudColourDisplay : public VOQCloudGeometryFixture {
 protected:
  // Runs after each test, even one that a failed ASSERT cut short, so an armed fault point cannot
  // reach the next test.
  void TearDown() override { VOQFaultPoints::DisarmAll(); }
};

TEST_F(CloudColourDisplay, CellsCountTheirColouredPoints) {
  VOQCldPolygon* square = Square();
  EXPECT_EQ(square->GetNbPointColors(), 0);
  square->SetPointColor(2, 1, 2, 3);
  // The last argument is the alpha. A colour with alpha 0 still counts, so points 2 and 4 give 2,
  // and resetting point 2 leaves 1.
  square->SetPointColor(4, 1, 2, 3, 0);
  EXPECT_EQ(square->GetNbPointColors(), 2);
  square->ResetPointColor(2);
  EXPECT_EQ(square->GetNbPointColors(), 1);
}

TEST_F(CloudColourDisplay, BodiesKeepTheirDisplayModes) {
  VOQICldDisplayModesEdit_var edit(body_);
  ASSERT_TRUE(edit);
  VOQCldDisplayModes modes;
  ASSERT_EQ(edit->GetDisplayModes(modes), S_OK);
  EXPECT_TRUE(modes.IsSet(VOQCldDisplayModes::Points));
  EXPECT_TRUE(modes.IsSet(VOQCldDisplayModes::Meshes));
  EXPECT_FALSE(modes.IsSet(VOQCldDisplayModes::Colors));
  // These calls change only the local copy; the body takes the modes when SetDisplayModes is
  // called.
  modes.Set(VOQCldDisplayModes::Colors, true);
  modes.Set(VOQCldDisplayModes::Points, false);
  ASSERT_EQ(edit->SetDisplayModes(modes), S_OK);
  VOQCldDisplayModes read;
  // Reads through a second interface pointer, which shows that the modes stay with the body and
  // not with the pointer that set them.
  VOQICldDisplayModesEdit_var(body_)->GetDisplayModes(read);
  // Points and Meshes, plus Colors, minus Points, leaves Meshes and Colors. Comparing the whole
  // mask also catches a stray extra mode.
  EXPECT_EQ(read.GetModes(), static_cast<unsigned>(VOQCldDisplayModes::Meshes | VOQCldDisplayModes::Colors));
  // Another body has modes of its own.
  VOQCldDisplayModes other;
  VOQICldDisplayModesEdit_var(factory_->CreateCldBody())->GetDisplayModes(other);
  EXPECT_FALSE(other.IsSet(VOQCldDisplayModes::Colors));
}

TEST_F(CloudColourDisplay, TheSettingsDrawOptimisedUnlessToldOtherwise) {
  VOQCldSettings* settings = VOQCldSettings::GetCldSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetDisplayOptimizedMode(), 1);
  settings->SetDisplayOptimizedMode(0);
  EXPECT_EQ(VOQCldSettings::GetCldSettings()->GetDisplayOptimizedMode(), 0);
  // The settings are shared between calls to GetCldSettings, so the value 1 is put back for the
  // tests that run later.
  settings->SetDisplayOptimizedMode(1);
  VOQFaultGuard guard("VOQCldSettings::GetCldSettings");
  EXPECT_EQ(VOQCldSettings::GetCldSettings(), nullptr);
}
}  // namespace
