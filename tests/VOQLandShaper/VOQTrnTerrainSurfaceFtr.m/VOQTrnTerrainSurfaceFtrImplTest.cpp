// The terrain-surface feature's accessors, its working zones (with the checked indices and
// the one index space), its deviation analysis, and its extensions: input filter, icon,
// application context, visible and visualised children.
#include "VOQIAttrBehavior.h"
#include "VOQICLDGeom.h"
#include "VOQICldAppContext.h"
#include "VOQICldDistAnalysis.h"
#include "VOQIIcon.h"
#include "VOQIMfBiDimResult.h"
#include "VOQIMfTriDimResult.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecVisibleChild.h"
#include "VOQITrnDistAnalysis.h"
#include "VOQIVisuChildren.h"
#include "VOQIZvrParmManipulator.h"
#include "VOQTerrainSurfaceFixture.h"

namespace {
// Exercises the accessors of the terrain-surface feature and the interfaces that extend it,
// without building a surface. Most tests talk to surface_ and then obtain another interface from
// feature_, which is the same object seen from the host's side. Working zones are list entries
// counted from 1, each pairing an element with a tolerance, and that index is shared by the
// getters, the setters and the removal. TwoZones() fills the first two entries, and Entry()
// reaches beneath the accessors to the sub-feature that stores one.
class VOQTrnTerrainSurfaceFtrImplTest : public VOQTerrainSurfaceFixture {
 public:
  // Two zones with tolerances t1 and t2 (stored millimetres).
  void TwoZones(double t1, double t2) {
    // The two boxes lie apart, from 0 to 1 and from 5 to 6, and are kept as members so that tests
    // can look them up by identity.
    zoneA_ = Zone({0, 0, -1}, {1, 1, 1});
    zoneB_ = Zone({5, 5, -1}, {6, 6, 1});
    ASSERT_EQ(surface_->AddWorkingZone(zoneA_), S_OK);
    ASSERT_EQ(surface_->AddWorkingZone(zoneB_), S_OK);
    // Indices follow the order of the AddWorkingZone() calls: zoneA_ is 1 and zoneB_ is 2.
    ASSERT_EQ(surface_->SetWorkingZoneTolerance(t1, 1), S_OK);
    ASSERT_EQ(surface_->SetWorkingZoneTolerance(t2, 2), S_OK);
  }
  // The sub-feature of zone entry k, reached through the host's attribute access.
  VOQISpecAttrAccess_var Entry(int k) {
    VOQISpecAttrAccess_var access(feature_);
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("WorkingZone"));
    // Gives a null access when the entry cannot be reached, which callers check before using it.
    return VOQISpecAttrAccess_var(access->GetSpecObject(key, k));
  }
  VOQISpecObject_var zoneA_, zoneB_;
};
}  // namespace

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, ParametersAndPlainAttributesRoundTrip) {
  double tolerance = 0.0;
  ASSERT_EQ(surface_->GetTolerance(tolerance), S_OK);
  // The fixture created the parameter with 0.1, and the accessor answers in millimetres.
  EXPECT_DOUBLE_EQ(tolerance, 100.0);
  ASSERT_EQ(surface_->SetTolerance(25.0), S_OK);
  surface_->GetTolerance(tolerance);
  EXPECT_DOUBLE_EQ(tolerance, 25.0);
  int detail = 0;
  ASSERT_EQ(surface_->SetSurfaceDetail(321), S_OK);
  ASSERT_EQ(surface_->GetSurfaceDetail(detail), S_OK);
  EXPECT_EQ(detail, 321);
  int mode = -1;
  EXPECT_EQ(surface_->GetMappingMode(mode), S_OK);
  EXPECT_EQ(mode, 1);
  // Starts at a value that is neither 0 nor 1, so the check below fails if the getter leaves it
  // alone.
  unsigned char outside = 7;
  surface_->SetOutsideWZStatus(1);
  surface_->GetOutsideWZStatus(outside);
  EXPECT_EQ(outside, 1);
  double accuracy = 0.0;
  surface_->SetRequiredAccuracy(0.5);
  surface_->GetRequiredAccuracy(accuracy);
  EXPECT_DOUBLE_EQ(accuracy, 0.5);
  VOQListValVOQISpecObject_var terrains;
  terrains.Append(Flat());
  ASSERT_EQ(surface_->SetTerrains(terrains), S_OK);
  VOQListValVOQISpecObject_var read;
  read.Append(Cloud());  // emptied first
  ASSERT_EQ(surface_->GetTerrains(read), S_OK);
  // The list went in holding a cloud; equality shows that the getter replaces the content instead
  // of appending to it.
  EXPECT_EQ(read, terrains);

  VOQICldAppContext_var context(feature_);
  ASSERT_TRUE(context);
  int value = 0;
  EXPECT_EQ(context->SetAppContext(6), S_OK);
  EXPECT_EQ(context->GetAppContext(value), S_OK);
  EXPECT_EQ(value, 6);
}

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, MissingParametersAnswerAsTheyShould) {
  surface_->SetToleranceParm(nullptr);
  surface_->SetSurfaceDetailParm(nullptr);
  // An unlikely starting value, so that a getter which fails but still writes its output is
  // noticed.
  double tolerance = -3.0;
  EXPECT_EQ(surface_->GetTolerance(tolerance), E_FAIL);
  EXPECT_EQ(tolerance, -3.0) << "untouched";
  EXPECT_EQ(surface_->SetTolerance(1.0), E_FAIL);
  VOQIZvrParm_var parm;
  EXPECT_EQ(surface_->GetToleranceParm(parm), E_FAIL);
  int detail = 0;
  // Unlike the tolerance, the detail can be read without its parameter. Writing it still fails,
  // since there is nowhere to store the value.
  EXPECT_EQ(surface_->GetSurfaceDetail(detail), S_OK);
  EXPECT_EQ(detail, 1000) << "the default detail without parameter";
  EXPECT_EQ(surface_->SetSurfaceDetail(50), E_FAIL);
}

// Mend: a setter that stores through a parameter answers the store's failure, not S_OK.
TEST_F(VOQTrnTerrainSurfaceFtrImplTest, SettersAnswerAFailedStore) {
  TwoZones(2.0, 25.0);
  // Gives known values to compare with: 40 for the surface and 2 for zone 1 must survive the
  // refused stores.
  ASSERT_EQ(surface_->SetTolerance(40.0), S_OK);
  {
    // Covers both setters, since the surface tolerance and the zone tolerance each store through a
    // parameter of their own.
    VOQFaultGuard refused("VOQIParmAsStored::ValuateInModelUnits", -1);
    EXPECT_EQ(surface_->SetTolerance(50.0), E_FAIL);
    EXPECT_EQ(surface_->SetWorkingZoneTolerance(3.0, 1), E_FAIL);
  }
  double tolerance = 0.0;
  // Read after the guard's block has ended, so the values come from the parameters as they stand.
  surface_->GetTolerance(tolerance);
  EXPECT_EQ(tolerance, 40.0) << "nothing stored";
  surface_->GetWorkingZoneTolerance(tolerance, 1);
  EXPECT_EQ(tolerance, 2.0) << "nothing stored";
}

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, AZoneGetsATitledToleranceParameter) {
  const VOQISpecObject_var zone = Zone({0, 0, 0}, {1, 1, 1});
  ASSERT_EQ(surface_->AddWorkingZone(zone), S_OK);
  int count = 0;
  EXPECT_EQ(surface_->GetNbWorkingZones(count), S_OK);
  EXPECT_EQ(count, 1);
  VOQIZvrParm_var parm;
  ASSERT_EQ(surface_->GetWorkingZoneToleranceParm(parm, 1), S_OK);
  // The title is a catalogue text followed by the name of the zone element, which tells the
  // parameters of several zones apart.
  EXPECT_EQ(parm->GetTitle(), VOQMsgCatalog::BuildMessage("VOQTrnTerrainSurfaceUICmd", "ToleranceParmTitle") +
                                  zone->GetName());
  double tolerance = 0.0, lower = -1, upper = -1, step = -1;
  int lowerFlag = 0, upperFlag = 0;
  EXPECT_EQ(surface_->GetWorkingZoneTolerance(tolerance, 1), S_OK);
  // A new zone starts at 10 mm without any call to SetWorkingZoneTolerance().
  EXPECT_DOUBLE_EQ(tolerance, 10.0);
  ASSERT_TRUE(parm->GetManipulator());
  // The outputs start at -1, outside the expected values, so a manipulator that was given no range
  // or step does not pass.
  parm->GetManipulator()->GetRange(lower, lowerFlag, upper, upperFlag);
  parm->GetManipulator()->GetStep(step);
  EXPECT_DOUBLE_EQ(lower, 0.0);  // millimetres, as stored
  EXPECT_DOUBLE_EQ(upper, 1000.0);
  EXPECT_DOUBLE_EQ(step, 1.0);
  VOQISpecObject_var element;
  EXPECT_EQ(surface_->GetWorkingZoneElement(element, 1), S_OK);
  EXPECT_EQ(element, zone);

  EXPECT_EQ(surface_->AddWorkingZone(nullptr), E_FAIL);
  // Armed after the first zone was added, because adding a zone needs this call to create its
  // sub-feature. It stays in force to the end of the test.
  VOQFaultGuard noSubFeature("VOQCivilFeatureServices::InstanciateFeature");
  EXPECT_EQ(surface_->AddWorkingZone(zone), E_FAIL) << "no sub-feature: nothing added, and said so";
  surface_->GetNbWorkingZones(count);
  // Neither the null element nor the failed sub-feature left an entry behind.
  EXPECT_EQ(count, 1);
}

// An index outside the list is the caller's error, answered as for every indexed element
// list (the clouds of a refinement answer the same).
TEST_F(VOQTrnTerrainSurfaceFtrImplTest, ZoneIndicesOutsideTheListAreTheCallersError) {
  TwoZones(2.0, 25.0);
  // With two entries the valid indices are 1 and 2, so 0 and 3 are the nearest misses on either
  // side.
  for (int index : {0, -1, 3, 100}) {
    SCOPED_TRACE(index);
    VOQISpecObject_var element;
    VOQIZvrParm_var parm;
    double tolerance = 0.0;
    EXPECT_EQ(surface_->GetWorkingZoneElement(element, index), E_INVALIDARG);
    EXPECT_EQ(surface_->GetWorkingZoneTolerance(tolerance, index), E_INVALIDARG);
    EXPECT_EQ(surface_->GetWorkingZoneToleranceParm(parm, index), E_INVALIDARG);
    EXPECT_FALSE(parm);
    EXPECT_EQ(surface_->SetWorkingZoneTolerance(1.0, index), E_INVALIDARG);
    EXPECT_EQ(surface_->RemoveWorkingZone(index), E_INVALIDARG);
  }
  int count = 0;
  surface_->GetNbWorkingZones(count);
  // The refused removals took nothing out of the list.
  EXPECT_EQ(count, 2);
}

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, TheIndexOfAZoneRemovesThatZone) {
  TwoZones(2.0, 25.0);
  // Entry 1 loses its geometry: GetWorkingZones leaves it out, but indices still count it.
  VOQISpecAttrAccess_var first = Entry(1);
  ASSERT_TRUE(first);
  VOQISpecAttrKey_var element;
  element.Attach(first->GetAttrKey("Element"));
  // Clears the element alone; the entry itself and its tolerance of 2 stay in the list.
  first->UnsetAttributeValue(element);
  VOQListValVOQISpecObject_var zones;
  VOQRawColldouble tolerances;
  ASSERT_EQ(surface_->GetWorkingZones(zones, tolerances), S_OK);
  ASSERT_EQ(zones.Size(), 1);
  // 25 belongs to zone B. Had the tolerances been collected without skipping the emptied entry, 2
  // would show up here.
  EXPECT_EQ(tolerances, VOQRawColldouble{25.0}) << "zone and tolerance stay paired";

  int index = 0;
  ASSERT_EQ(surface_->GetWorkingZoneIndex(zoneB_, index), S_OK);
  // Zone B comes first in the list just read, but its index is its position among all entries,
  // which is what RemoveWorkingZone() expects.
  EXPECT_EQ(index, 2);
  double tolerance = 0.0;
  surface_->GetWorkingZoneTolerance(tolerance, index);
  EXPECT_DOUBLE_EQ(tolerance, 25.0);
  ASSERT_EQ(surface_->RemoveWorkingZone(index), S_OK);
  // An element that is not among the zones gets index 0, which the indexed accessors reject.
  surface_->GetWorkingZoneIndex(zoneB_, index);
  EXPECT_EQ(index, 0) << "zone B itself was removed";
  int count = 0;
  surface_->GetNbWorkingZones(count);
  // The entry left is the first one, which still counts although it has no element.
  EXPECT_EQ(count, 1);
}

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, TheDeviationAnalysisTakesTheZonesAndTheSmallestTolerance) {
  struct Case {
    const char* why;
    double t1, t2;
    unsigned char outside;
    double surfaceTolerance;
    double accuracy;
    int zonesInAnalysis;
  };
  // The accuracy is the smallest tolerance in play, but not below 10. Tolerances 2 and 25 give 2,
  // raised to 10; 12 and 25 give 12. With the outside included, 30, 25 and the surface's 15 give
  // 15, and the analysis is not limited to zones.
  const Case cases[] = {
      {"fine zone: at least 10", 2.0, 25.0, 0, 100.0, 10.0, 2},
      {"zones above 10", 12.0, 25.0, 0, 100.0, 12.0, 2},
      {"outside too: the surface tolerance counts, no zone", 30.0, 25.0, 1, 15.0, 15.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    TwoZones(c.t1, c.t2);
    surface_->SetOutsideWZStatus(c.outside);
    // Zones, outside status and tolerance are set before the analysis is created, since its
    // parameters are derived from them at that point.
    surface_->SetTolerance(c.surfaceTolerance);
    ASSERT_EQ(surface_->CreateDeviationAnalysis(), S_OK);
    VOQICldDistAnalysis_var analysis;
    ASSERT_EQ(surface_->GetDeviationAnalysis(analysis), S_OK);
    ASSERT_TRUE(analysis);
    double accuracy = 0, sampling = 0, threshold = 0;
    int orthogonal = 0, absolute = 0, resultType = 0, mode = 0;
    analysis->GetParameters(accuracy, sampling, orthogonal, absolute, threshold);
    EXPECT_DOUBLE_EQ(accuracy, c.accuracy);
    EXPECT_DOUBLE_EQ(sampling, -1.0);
    EXPECT_EQ(orthogonal, 1);
    EXPECT_EQ(absolute, 1);
    EXPECT_DOUBLE_EQ(threshold, -1.0);
    analysis->GetResultTypeSwitch(resultType);
    analysis->GetAnalysisMode(mode);
    EXPECT_EQ(resultType, 1);
    EXPECT_EQ(mode, 4);
    VOQListValVOQISpecObject_var zones;
    // The zones are read through a second interface of the same analysis object.
    VOQITrnDistAnalysis_var(analysis)->GetWorkingZones(zones);
    EXPECT_EQ(zones.Size(), c.zonesInAnalysis);

    // Made once: a second call keeps it.
    ASSERT_EQ(surface_->CreateDeviationAnalysis(), S_OK);
    VOQICldDistAnalysis_var again;
    surface_->GetDeviationAnalysis(again);
    // Compares the objects themselves, so an equal but newly created analysis would fail.
    EXPECT_EQ(again, analysis);
  }
}

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, TheAnalysisIsTheOnlyChildShownAndKeepsItsOwnVisibility) {
  VOQIVisuChildren_var visu(feature_);
  ASSERT_TRUE(visu);
  // A list left over from an earlier call, handed in to show that the method disposes of it; the
  // test must not touch or delete it afterwards.
  auto* stale = new VOQListValVOQBaseUnknown_var;
  VOQListValVOQBaseUnknown_var* children = stale;
  VOQListValVOQBaseUnknown_var* second = nullptr;
  EXPECT_EQ(visu->GetChildrenToVisualize(&children, &second), S_OK);
  EXPECT_EQ(children, nullptr) << "no analysis: no child, the old list deleted";
  EXPECT_EQ(second, nullptr);
  // Each of the two output addresses is required, even though the second list stays null
  // throughout.
  EXPECT_EQ(visu->GetChildrenToVisualize(nullptr, &second), E_FAIL);
  EXPECT_EQ(visu->GetChildrenToVisualize(&children, nullptr), E_FAIL);

  ASSERT_EQ(surface_->CreateDeviationAnalysis(), S_OK);
  VOQICldDistAnalysis_var analysis;
  surface_->GetDeviationAnalysis(analysis);
  ASSERT_EQ(visu->GetChildrenToVisualize(&children, &second), S_OK);
  ASSERT_NE(children, nullptr);
  ASSERT_EQ(children->Size(), 1);
  EXPECT_EQ(VOQICldDistAnalysis_var((*children)[1]), analysis);
  EXPECT_EQ(second, nullptr);
  // The returned list belongs to the caller, while the analysis in it is still held by the
  // feature.
  delete children;

  VOQISpecVisibleChild_var visible(feature_);
  ASSERT_TRUE(visible);
  int status = -1;
  EXPECT_EQ(visible->VisibilityChildStatus(1, analysis.get(), &status), S_OK);
  // The answer 0 stands for the analysis keeping its own visibility, against 1 for any child that
  // follows the feature.
  EXPECT_EQ(status, 0);
  const VOQISpecObject_var other = Flat();
  EXPECT_EQ(visible->VisibilityChildStatus(1, other.get(), &status), S_OK);
  EXPECT_EQ(status, 1) << "another child shows as the feature does";
}

TEST_F(VOQTrnTerrainSurfaceFtrImplTest, InputFiltersAndIcon) {
  struct Case {
    const char* attribute;
    // Interfaces of which an input needs just one; an empty list means that the attribute has no
    // filter entries.
    std::vector<const IID*> alternatives;
  };
  const Case cases[] = {
      {"Terrain", {&IID_VOQICLDGeom}},
      {"Element", {&IID_VOQIMfBiDimResult, &IID_VOQIMfTriDimResult}},
      {"ToleranceParm", {}},
  };
  VOQIAttrBehavior_var behaviour(feature_);
  ASSERT_TRUE(behaviour);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    const VOQUnicodeString name(c.attribute);
    VOQListPtrVOQListPV* filter = nullptr;
    ASSERT_EQ(behaviour->GetAttributeFilter(&name, &filter), S_OK);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->Size(), static_cast<int>(c.alternatives.size()));
    for (int k = 1; k <= filter->Size(); ++k) {
      // The outer list holds one inner list per alternative, each with a single interface
      // identifier. The elements are untyped pointers, hence the casts.
      auto* inner = static_cast<VOQRawCollPV*>((*filter)[k]);
      ASSERT_EQ(inner->Size(), 1);
      // Identifiers are compared by value, since the filter may point to its own copies.
      EXPECT_EQ(*static_cast<IID*>((*inner)[1]), *c.alternatives[static_cast<std::size_t>(k - 1)]);
      // The caller frees each inner list and then the outer one, whose deletion does not reach
      // them.
      delete inner;
    }
    delete filter;
  }
  VOQListPtrVOQListPV* filter = nullptr;
  EXPECT_EQ(behaviour->GetAttributeFilter(nullptr, &filter), E_FAIL);
  // The zone sub-feature answers the same filter.
  TwoZones(1.0, 2.0);
  // Asks the sub-feature of entry 1 for the interface, which shows that the extension applies to
  // zone entries as well as to the surface.
  EXPECT_TRUE(VOQIAttrBehavior_var(Entry(1)));

  VOQIIcon_var icon(feature_);
  ASSERT_TRUE(icon);
  VOQUnicodeString iconName;
  EXPECT_EQ(icon->GetIconName(iconName), S_OK);
  EXPECT_EQ(iconName, "I_TrnAutoSurfForCivil");
}
