// The Z-level map's geolocation links: checked against the document's 3-D geolocation,
// warned about, repaired on request.
#include <string>
#include <vector>

#include "VOQIGLServices.h"
#include "VOQZLevelMapFixture.h"

namespace {

// The attributes UpdateGeolocation is expected to link. Linked() walks this list and the tests
// compare its count with 4, so a link added here changes those numbers too.
const char* const kLinks[] = {"ActiveGeolocation", "ReferencedCRSIdentifier", "ThirdAxis", "ThirdAxisOriginShift"};

// Expected messages are built from the message catalog by key, so the tests pin which message is
// given and not its wording.
std::string Text(const char* key) { return VOQMsgCatalog::BuildMessage("VOQCldFtrZLevelMap", key).ConvertToChar(); }

class VOQCldFtrZLevelMapGeolocationTest : public VOQZLevelMapFixture {
 protected:
  // How many of the four links point at a value of a geolocation.
  int Linked() const {
    // An attribute counts when it still resolves to an element, so a link whose target has gone
    // counts as 0 even if the attribute itself still holds something.
    int n = 0;
    for (const char* name : kLinks) n += Access()->GetPointedElement(Key(name)) ? 1 : 0;
    return n;
  }
  std::vector<std::string> Check(int& change, bool apply, HRESULT expected, const char* why) {
    // The list starts with a stale entry: a check that appended instead of replacing would hand it
    // back, and the exact comparisons in the tests would fail.
    VOQListValVOQUnicodeString messages{"left over"};
    EXPECT_EQ(map_->CheckGeolocation(change, apply, &messages), expected) << why;
    std::vector<std::string> texts;
    for (const VOQUnicodeString& m : messages) texts.push_back(m.ConvertToChar());
    return texts;
  }
  // A map that has levels: inputs from 0 to 95 and its parameters.
  void WithLevels() {
    // InitParameters must come first, because it writes the initial values and would undo a step
    // or altitude set before it.
    ASSERT_EQ(map_->InitParameters(), S_OK);
    SetInputsOnly({Input(0, 0, 0, 100, 100, 95)});
    ASSERT_EQ(map_->SetStep(10.0), S_OK);
    // High enough for the altitudes of a geolocated document too.
    ASSERT_EQ(map_->SetUpperAltitude(10000.0), S_OK);
  }
};

TEST_F(VOQCldFtrZLevelMapGeolocationTest, TheShippedWarningsAreTexts) {
  for (const char* key :
       {"Warning.GeolocToNonGeoloc", "Warning.NonGeolocToGeoloc", "Warning.Text3", "Warning.Text4", "Message.3"})
    EXPECT_TRUE(VOQMsgCatalog::HasKey("VOQCldFtrZLevelMap", key)) << key;
  EXPECT_EQ(Text("Dialog.Initialize.FontSizeFactor"), "1.0");
}

TEST_F(VOQCldFtrZLevelMapGeolocationTest, ChangesOfTheDocumentsGeolocation) {
  // The start value 9 is none of the results -1, 0 and 1, so reading 0 afterwards proves that the
  // check wrote it.
  int change = 9;
  // Made and checked without geolocation: nothing to say but the missing levels.
  EXPECT_EQ(Check(change, true, S_OK, "no geolocation, no inputs"), (std::vector<std::string>{Text("Warning.Text3")}));
  EXPECT_EQ(change, 0);
  WithLevels();
  EXPECT_TRUE(Check(change, true, S_OK, "no geolocation, levels").empty());

  // The document gains a 3-D geolocation; checked without, then with repair.
  Geolocate({500000.0, 4500000.0, 300.0});
  EXPECT_EQ(Check(change, false, E_FAIL, "gained"), (std::vector<std::string>{Text("Warning.NonGeolocToGeoloc")}));
  EXPECT_EQ(change, -1);
  EXPECT_EQ(Linked(), 0) << "nothing is repaired unless asked";
  Check(change, true, E_FAIL, "gained, repaired");
  EXPECT_EQ(change, -1) << "the difference is reported also once repaired";
  EXPECT_EQ(Linked(), 4);
  // With the third coordinate 300 the inputs at 0 to 95 lie at map altitudes 300 to 395, still
  // below the upper altitude of 10000. Levels therefore exist and no message is left once the
  // links are made.
  EXPECT_TRUE(Check(change, false, S_OK, "linked").empty());
  EXPECT_EQ(change, 0);

  // The document loses it: the links break and go.
  Ungeolocate();
  std::vector<std::string> lost = Check(change, true, E_FAIL, "lost, repaired");
  ASSERT_FALSE(lost.empty());
  // Only the first message is pinned here; the list may hold others after it.
  EXPECT_EQ(lost.front(), Text("Warning.GeolocToNonGeoloc"));
  EXPECT_EQ(change, 1);
  EXPECT_EQ(Linked(), 0);
  // This is stricter than Linked(): the attribute must be emptied, where a broken link left in
  // place would also count as 0.
  for (const char* name : kLinks) EXPECT_FALSE(Access()->IsValuated(Key(name))) << name << " holds no value";
  Check(change, true, S_OK, "unlinked in a document without geolocation");
  EXPECT_EQ(change, 0);
}

TEST_F(VOQCldFtrZLevelMapGeolocationTest, ATwoDimensionalGeolocationCountsAsNone) {
  WithLevels();
  Geolocate({500000.0, 4500000.0, 300.0});
  ASSERT_EQ(map_->UpdateGeolocation(), S_OK);
  ASSERT_EQ(Linked(), 4);
  Ungeolocate();
  // Leaving out the third coordinate is what makes this geolocation 2-D. The links made in 3-D
  // then count as lost, with the same message and the same change of 1 as when there is no
  // geolocation.
  Geolocate({500000.0, 4500000.0});
  int change = 0;
  EXPECT_EQ(Check(change, false, E_FAIL, "2-D"), (std::vector<std::string>{Text("Warning.GeolocToNonGeoloc")}));
  EXPECT_EQ(change, 1);

  // Unlinked in a 2-D document: the states agree, and linking does nothing.
  Check(change, true, E_FAIL, "2-D, repaired");
  EXPECT_EQ(Linked(), 0);
  EXPECT_EQ(map_->UpdateGeolocation(), S_OK);
  EXPECT_EQ(Linked(), 0);
  Check(change, false, S_OK, "unlinked in 2-D");
}

TEST_F(VOQCldFtrZLevelMapGeolocationTest, OtherAltitudesWithoutEnoughParametersAreWarnedAbout) {
  WithLevels();
  ASSERT_EQ(map_->SetIsOtherAltitudes(true), S_OK);
  VOQIZvrParm_var count;
  ASSERT_EQ(map_->GetNbOfOtherAltitudesParm(count), S_OK);
  // The count is raised to 2 without calling CreateOtherAltitudesParms, so it exceeds the altitude
  // parameters there are. The check warns but still returns S_OK, as the geolocation states agree.
  Valuate(count, 2);
  int change = 0;
  EXPECT_EQ(Check(change, false, S_OK, "two altitudes, no parameter"),
            (std::vector<std::string>{Text("Warning.Text4")}));
}

TEST_F(VOQCldFtrZLevelMapGeolocationTest, WithoutAMessageListNoLevelIsComputed) {
  Geolocate({500000.0, 4500000.0, 300.0});
  int change = 0;
  // Counts the reads of the inputs without failing any.
  VOQFaultGuard count("VOQCivilFtrAttrManager::GetSpecObjectList", 1, 1000000);
  EXPECT_EQ(map_->CheckGeolocation(change, false, nullptr), E_FAIL);
  EXPECT_EQ(change, -1);
  // The inputs are needed only for the missing-levels message, so without a list they are not
  // read. The status, the change and the repair work as they do with one.
  EXPECT_EQ(VOQFaultPoints::Calls("VOQCivilFtrAttrManager::GetSpecObjectList"), 0);
  EXPECT_EQ(map_->CheckGeolocation(change, true, nullptr), E_FAIL);
  EXPECT_EQ(Linked(), 4);
  EXPECT_EQ(map_->CheckGeolocation(change, false, nullptr), S_OK);
  EXPECT_EQ(change, 0);
}

TEST_F(VOQCldFtrZLevelMapGeolocationTest, LinkingStopsAtTheFirstFailure) {
  Geolocate({500000.0, 4500000.0, 300.0});
  {
    // Each guard lives in its own braces so that its fault ends there; the last UpdateGeolocation
    // has to run without faults.
    VOQFaultGuard fail("VOQGetGLServices", -1);
    EXPECT_EQ(map_->UpdateGeolocation(), E_FAIL);
  }
  {
    VOQFaultGuard fail("VOQIGLServices::LinkReferencedCRSIdentifier");
    EXPECT_EQ(map_->UpdateGeolocation(), E_FAIL);
  }
  // Links made before the failure are not rolled back. A later call completes the set from this
  // partial state.
  EXPECT_TRUE(Access()->GetPointedElement(Key("ActiveGeolocation")));
  EXPECT_FALSE(Access()->GetPointedElement(Key("ThirdAxis"))) << "the links after the failing one are not made";
  ASSERT_EQ(map_->UpdateGeolocation(), S_OK);
  EXPECT_EQ(Linked(), 4);
  double third = 0.0;
  EXPECT_EQ(VOQGetGLServices()->ReadThirdAxis(VOQIZvrObject_var(Access()->GetPointedElement(Key("ThirdAxis"))), third),
            S_OK);
  EXPECT_EQ(third, 300.0) << "the third axis is linked to the geolocation's own";
}

}  // namespace
