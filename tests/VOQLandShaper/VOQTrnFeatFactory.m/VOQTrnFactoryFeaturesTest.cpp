// What the terrain features look like when they leave the factory: their type, catalog and
// container, configuration data, knowledge parameters scaled by the model's tolerance scale,
// and the values and application context their builds and dialogs expect.
#include <functional>
#include <string>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"
#include "VOQIGSMDirection.h"
#include "VOQIParmAsStored.h"
#include "VOQIZvrParm.h"
#include "VOQIZvrParmFactory.h"
#include "VOQMfAlgoConfigServices.h"
#include "VOQMsgCatalog.h"
#include "VOQITrnWatershed.h"
#include "VOQTrnFactoryFixture.h"

namespace {

// Adds two checks to the factory fixture: one compares a parameter with its full expected
// description, the other asks whether a feature carries configuration data at the current level.
// The tests then vary one condition at a time, such as the scale, a hidden interface or an
// injected fault.
class VOQTrnFactoryFeaturesTest : public VOQTrnFactoryFixture {
 protected:
  // A parameter as the factory makes it: kind, stored value, enforced range, step, options
  // and the title built from a message catalog.
  struct Parm {
    VOQZvr::ParmType type;
    double value, lower, upper, step;
    int option1, option2;
    const char* catalog;
    const char* key;
  };
  // `feature` is the parameter itself, as read from the attribute, not the surface or refine
  // terrain holding it. A failed ASSERT leaves only this function, so the calling test goes on to
  // its next check; `why` tells the calls apart in the output.
  static void ExpectParm(const VOQISpecObject_var& feature, const Parm& e, const std::string& why) {
    VOQIZvrParm_var parm = feature;
    ASSERT_TRUE(parm) << why;
    EXPECT_EQ(parm->GetParmType(), e.type) << why;
    EXPECT_DOUBLE_EQ(VOQIParmAsStored_var(parm.get())->ValueStored(), e.value) << why;
    double lower = 0, upper = 0, step = 0;
    // Both flags start at 0 and are expected to be 1, so a range call that leaves them alone
    // cannot pass.
    int lowerFlag = 0, upperFlag = 0;
    VOQIZvrParmManipulator_var manipulator = parm->GetManipulator();
    ASSERT_TRUE(manipulator) << why;
    ASSERT_EQ(manipulator->GetRange(lower, lowerFlag, upper, upperFlag), S_OK) << why;
    EXPECT_DOUBLE_EQ(lower, e.lower) << why;
    EXPECT_DOUBLE_EQ(upper, e.upper) << why;
    EXPECT_EQ(lowerFlag, 1) << why;
    EXPECT_EQ(upperFlag, 1) << why;
    ASSERT_EQ(manipulator->GetStep(step), S_OK) << why;
    EXPECT_DOUBLE_EQ(step, e.step) << why;
    // Started at -1 because 0 is an expected option: the length parameters want 4 and 0, and an
    // unwritten 0 would look right.
    int option1 = -1, option2 = -1;
    parm->GetOptions(option1, option2);
    EXPECT_EQ(option1, e.option1) << why;
    EXPECT_EQ(option2, e.option2) << why;
    // The expected title is built here from the same catalog and key, so no wording is fixed in
    // the test. The length is checked first, because two empty titles would also compare equal.
    const VOQUnicodeString title = VOQMsgCatalog::BuildMessage(e.catalog, e.key);
    EXPECT_GT(title.GetLengthInChar(), 0) << e.catalog << " ships the key " << e.key;
    EXPECT_EQ(parm->GetTitle(), title) << why;
    EXPECT_EQ(parm->GetFeatContainer().get(), feature->GetFeatContainer().get()) << "kept by the container";
  }
  // The level counts only if the query succeeds, so a feature without the data gives false
  // whatever `level` holds.
  static bool HasConfigurationData(const VOQISpecObject_var& feature) {
    int level = 0;
    return VOQMfAlgoConfigServices::GetConfigurationLevel(feature, level) == S_OK &&
           level == VOQMfAlgoConfigServices::CurrentLevel;
  }
};

TEST_F(VOQTrnFactoryFeaturesTest, EachOperationMakesItsTypeFromItsCatalogInTheContainer) {
  struct Case {
    const char* operation;
    // Holds the call rather than a finished feature, because the test runs each creation twice:
    // once normally and once under a fault.
    std::function<VOQISpecObject_var()> create;
    const char* type;
    const char* catalog;
  };
  // Each lambda converts its own handle type to VOQISpecObject_var, which lets one loop check all
  // five. They capture by reference and must not outlive the test body.
  const std::vector<Case> cases = {
      {"CreateTerrainSurface", [&] { return VOQISpecObject_var(factory_->CreateTerrainSurface()); }, "TrnSurface",
       "VeltrixPhase2.feat"},
      {"CreateRefineTerrain", [&] { return VOQISpecObject_var(factory_->CreateRefineTerrain()); },
       "TrnRefineTerrain", "VeltrixPhase2.feat"},
      {"CreateGeolocatedImport", [&] { return VOQISpecObject_var(factory_->CreateGeolocatedImport()); },
       "TrnGeolocatedImport", "VeltrixPhase2.feat"},
      {"CreateDistAnalysis", [&] { return VOQISpecObject_var(factory_->CreateDistAnalysis()); }, "TrnDistAnalysis",
       "VeltrixPhase2.feat"},
      {"CreateWatershed", [&] { return VOQISpecObject_var(factory_->CreateWatershed()); }, "TrnWatershed",
       "Dunmere.feat"},
  };
  for (const Case& c : cases) {
    VOQISpecObject_var feature = c.create();
    ASSERT_TRUE(feature) << c.operation;
    EXPECT_STREQ(feature->GetType(), c.type) << c.operation;
    EXPECT_STREQ(feature->GetCatalogName(), c.catalog) << c.operation;
    EXPECT_EQ(feature->GetFeatContainer().get(), document_->GetFeatContainer()) << c.operation;
    EXPECT_TRUE(HasConfigurationData(feature)) << c.operation;
  }
  // SetUp cleared the record, so an empty one here covers the five creations above.
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());

  // No feature: a null handle, silently.
  VOQFaultGuard fault("VOQIContainer::Instanciate", -1);
  // With -1 the fault lasts through all five creations; the guard's default count, used for the
  // parameter tests, fails just the first call.
  for (const Case& c : cases) EXPECT_FALSE(c.create()) << c.operation;
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
}

TEST_F(VOQTrnFactoryFeaturesTest, TheSurfaceToleranceFollowsTheScaleAndTheDetailDoesNot) {
  // Scale 1 alone could not tell a scaled value from a constant. At scale 2 the tolerance goes
  // from 10 to 20, its upper bound from 1000 to 2000 and its step from 1 to 2, while the detail
  // stays at 1000 within 10 to 5000.
  for (double s : {1.0, 2.0}) {
    const std::string why = "tolerance scale " + std::to_string(s);
    // Both passes share one document and factory, so the second surface must follow a scale
    // changed after the first was made.
    document_->SetModelScale(s);
    VOQITrnTerrainSurface_var surface = factory_->CreateTerrainSurface();
    ASSERT_TRUE(surface) << why;
    ExpectParm(Feature(surface, "ToleranceParm"),
               {VOQZvr::Length, 10 * s, 0, 1000 * s, s, 4, 0, "VOQTrnTerrainSurfaceUICmd", "ToleranceParmTitle"}, why);
    ExpectParm(Feature(surface, "SurfaceDetailParm"),
               {VOQZvr::Integer, 1000, 10, 5000, 100, 3, 3, "VOQTrnTerrainSurfaceUICmd", "SurfaceDensityParmTitle"},
               why);
    EXPECT_EQ(Integer(surface, "MappingMode"), 1) << why;
    EXPECT_EQ(Integer(surface, "AppContext"), 6) << why;
  }
}

TEST_F(VOQTrnFactoryFeaturesTest, WithoutParameterFactoryTheSurfaceStillGetsItsModeAndContext) {
  // The container stays hidden from this interface until the test ends. The terrain factory was
  // already obtained in SetUp, so only the making of parameters is affected.
  document_->GetFeatContainer()->HideInterface(VOQIZvrParmFactory::ClassId());
  VOQITrnTerrainSurface_var surface = factory_->CreateTerrainSurface();
  ASSERT_TRUE(surface);
  EXPECT_FALSE(Feature(surface, "ToleranceParm"));
  EXPECT_FALSE(Feature(surface, "SurfaceDetailParm"));
  EXPECT_EQ(Integer(surface, "MappingMode"), 1);
  EXPECT_EQ(Integer(surface, "AppContext"), 6);
  EXPECT_TRUE(HasConfigurationData(VOQISpecObject_var(surface)));
}

TEST_F(VOQTrnFactoryFeaturesTest, AParameterThatCannotBeMadeIsLeftOut) {
  // The first parameter of the surface fails, the second is made.
  VOQFaultGuard fault("VOQIZvrParmFactory::Create");
  VOQITrnTerrainSurface_var surface = factory_->CreateTerrainSurface();
  ASSERT_TRUE(surface);
  EXPECT_FALSE(Feature(surface, "ToleranceParm"));
  // Shows that the factory carries on after a failed parameter, and that the tolerance is
  // requested before the detail: the single fault is used up by the first request.
  EXPECT_TRUE(Feature(surface, "SurfaceDetailParm"));
  EXPECT_EQ(Integer(surface, "MappingMode"), 1);
}

TEST_F(VOQTrnFactoryFeaturesTest, ARefineTerrainStartsWithAnInactiveScaledThresholdAndProjectsAlongTheNormals) {
  document_->SetModelScale(2.0);
  VOQITrnRefineTerrain_var refine = factory_->CreateRefineTerrain();
  ASSERT_TRUE(refine);
  // Scaled by the same rule as the surface tolerance: at scale 2, 10 becomes 20, the upper bound
  // 1000 becomes 2000 and the step is 2.
  ExpectParm(Feature(refine, "ThresholdParm"),
             {VOQZvr::Length, 20, 0, 2000, 2, 4, 0, "VOQTrnRefineTerrainUICmd", "ThresholdParmTitle"}, "scale 2");
  // Checked apart from the value, so that a false written by the factory is told from an attribute
  // never set.
  EXPECT_TRUE(IsValued(refine, "ThresholdActivity"));
  EXPECT_FALSE(Boolean(refine, "ThresholdActivity"));
  EXPECT_TRUE(Boolean(refine, "Normal"));
  EXPECT_EQ(Integer(refine, "AppContext"), 6);

  VOQIGSMDirection_var direction = Feature(refine, "Direction");
  ASSERT_TRUE(direction) << "a new direction feature";
  // Started at -1 so that the expected zeros must really have been written.
  double x = -1, y = -1, z = -1;
  ASSERT_EQ(direction->GetComponents(x, y, z), S_OK);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 1.0);
}

TEST_F(VOQTrnFactoryFeaturesTest, WithoutParameterFactoryTheRefineTerrainHasNoThreshold) {
  document_->GetFeatContainer()->HideInterface(VOQIZvrParmFactory::ClassId());
  VOQITrnRefineTerrain_var refine = factory_->CreateRefineTerrain();
  ASSERT_TRUE(refine);
  EXPECT_FALSE(Feature(refine, "ThresholdParm"));
  EXPECT_TRUE(Boolean(refine, "Normal"));
  EXPECT_TRUE(Feature(refine, "Direction"));

  // A threshold that cannot be made is handed over as it is, null.
  document_->GetFeatContainer()->ShowInterface(VOQIZvrParmFactory::ClassId());
  // The parameter factory is reachable again, but its Create fails. This is a second way to lose
  // the threshold, and the rest of the feature must still be set.
  VOQFaultGuard fault("VOQIZvrParmFactory::Create");
  refine = factory_->CreateRefineTerrain();
  ASSERT_TRUE(refine);
  EXPECT_FALSE(IsValued(refine, "ThresholdParm"));
  EXPECT_TRUE(Boolean(refine, "Normal"));
}

TEST_F(VOQTrnFactoryFeaturesTest, AGeolocatedImportIsLinkedToTheGeolocationOfItsPartWhenThereIsOne) {
  // Must come before Geolocate, which changes the part for the remainder of the test.
  VOQITrnGeolocatedImport_var unlinked = factory_->CreateGeolocatedImport();
  ASSERT_TRUE(unlinked);
  EXPECT_FALSE(IsValued(unlinked, "ActiveGeolocation")) << "the part has no geolocation yet";

  // Two axis values make a 2-D geolocation; the same two numbers and its "EPSG:32631" are read
  // back through the new import.
  Geolocate(document_, {500000.0, 4982950.0});
  VOQITrnGeolocatedImport_var linked = factory_->CreateGeolocatedImport();
  ASSERT_TRUE(linked);
  double first = 0, second = 0;
  VOQUnicodeString crs;
  EXPECT_EQ(linked->GetFirstAxis(first), S_OK);
  EXPECT_EQ(linked->GetSecondAxis(second), S_OK);
  EXPECT_EQ(linked->GetReferencedCRSIdentifier(crs), S_OK);
  EXPECT_EQ(first, 500000.0);
  EXPECT_EQ(second, 4982950.0);
  EXPECT_EQ(crs, VOQUnicodeString("EPSG:32631"));

  // Without geolocation services the feature is made all the same, unlinked.
  VOQFaultGuard noServices("VOQGetGLServices", -1);
  // The part is still geolocated here, so the missing link can come only from the missing
  // services.
  VOQITrnGeolocatedImport_var alone = factory_->CreateGeolocatedImport();
  ASSERT_TRUE(alone);
  EXPECT_FALSE(IsValued(alone, "ActiveGeolocation"));
  EXPECT_TRUE(HasConfigurationData(VOQISpecObject_var(alone)));
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
}

TEST_F(VOQTrnFactoryFeaturesTest, ADistanceAnalysisHasAColourMapADirectionAndAnEmptyResult) {
  VOQITrnDistAnalysis_var analysis = factory_->CreateDistAnalysis();
  // A second interface on the same feature, through which its colour map, direction and result are
  // read.
  VOQICldDistAnalysis_var distances = analysis.get();
  ASSERT_TRUE(distances);

  VOQISpecObject_var map;
  ASSERT_EQ(distances->GetColorMap(map), S_OK);
  VOQICldColorMap_var colorMap = map;
  ASSERT_TRUE(colorMap) << "a new colour-map feature";
  EXPECT_EQ(map->GetFeatContainer().get(), document_->GetFeatContainer()) << "made beside the analysis";
  // Filled with -1 so that the four zeros expected below cannot be leftovers.
  int record[4] = {-1, -1, -1, -1};
  ASSERT_EQ(colorMap->GetColorRecord(record), S_OK);
  EXPECT_EQ(std::vector<int>(record, record + 4), (std::vector<int>{0, 0, 0, 0}));

  VOQISpecObject_var directionFeature;
  ASSERT_EQ(distances->GetDirection(directionFeature), S_OK);
  VOQIGSMDirection_var direction = directionFeature;
  ASSERT_TRUE(direction) << "a new direction feature";
  // Unlike the refine terrain's direction, which is given the components 0, 0, 1.
  EXPECT_EQ(direction->IsValid(), 0) << "left as made, without components";

  VOQCldDistAnalysisRes result, empty;
  // Five candidates make `result` differ from `empty` beforehand, so the comparison passes only if
  // GetResult overwrites it.
  result.SetNbCandidates(5);
  empty.Init();
  ASSERT_EQ(distances->GetResult(result), S_OK);
  EXPECT_EQ(result, empty);
}

TEST_F(VOQTrnFactoryFeaturesTest, ADistanceAnalysisIsMadeWithoutTheColourMapOrDirectionThatCannotBe) {
  for (const char* fault : {"VOQICldFactory::CreateColorMap", "VOQIGSMFactory::CreateDirection"}) {
    // Declared outside the inner block so that the fault ends with the creation and the reads
    // below run without it.
    VOQITrnDistAnalysis_var analysis;
    {
      VOQFaultGuard guard(fault);
      analysis = factory_->CreateDistAnalysis();
    }
    VOQICldDistAnalysis_var distances = analysis.get();
    ASSERT_TRUE(distances) << fault;
    VOQISpecObject_var map, direction;
    // The answers of these two reads are not checked, since one of the two features is meant to be
    // absent in each pass.
    distances->GetColorMap(map);
    distances->GetDirection(direction);
    // With the colour map's fault the map must be null and the direction present; with the
    // direction's fault it is the reverse. One failure must not cost the other.
    EXPECT_EQ(bool(map), std::string(fault) != "VOQICldFactory::CreateColorMap") << fault;
    EXPECT_EQ(bool(direction), std::string(fault) != "VOQIGSMFactory::CreateDirection") << fault;
    EXPECT_TRUE(HasConfigurationData(VOQISpecObject_var(analysis))) << fault;
  }
}

TEST_F(VOQTrnFactoryFeaturesTest, AWatershedIsGivenItsSixSettings) {
  VOQITrnWatershed_var watershed = factory_->CreateWatershed();
  ASSERT_TRUE(watershed);
  EXPECT_TRUE(HasConfigurationData(VOQISpecObject_var(watershed)));
  unsigned char extended = 0;
  unsigned short mode = 0;
  // None of these starts at an expected result, so the three zeros and the 2.0 must come from the
  // feature.
  double length = -1, covering = -1, depth = -1, area = -1, slope = -1;
  EXPECT_EQ(watershed->GetExtendedMode(extended), S_OK);
  EXPECT_EQ(extended, 1) << "the catalog's value is false";
  EXPECT_EQ(watershed->GetDisplayMode(mode), S_OK);
  EXPECT_EQ(mode, 1);
  watershed->GetMaximumExtensionLength(length);
  watershed->GetMinimumExtensionCovering(covering);
  watershed->GetDepthThreshold(depth);
  watershed->GetAreaThreshold(area);
  watershed->GetMinimumExtensionSlope(slope);
  EXPECT_EQ(std::vector<double>({length, covering, depth, area}), std::vector<double>({2.0, 0.0, 0.0, 0.0}));
  // Not one of the six settings: it shows that the factory leaves the remaining attribute alone.
  EXPECT_DOUBLE_EQ(slope, 0.05) << "the minimum extension slope keeps the catalog's value";
}

TEST_F(VOQTrnFactoryFeaturesTest, AWatershedIsMadeWhateverItsSettingsAnswer) {
  VOQITrnWatershed_var watershed;
  {
    // Both guards last for the whole creation and end before the reads, so every boolean and
    // double setting is refused.
    VOQFaultGuard booleans("VOQCldFeatAttrManager::SetBoolean", -1);
    VOQFaultGuard doubles("VOQCldFeatAttrManager::SetDouble", -1);
    watershed = factory_->CreateWatershed();
  }
  ASSERT_TRUE(watershed) << "the factory does not look at what its settings answer";
  EXPECT_TRUE(HasConfigurationData(VOQISpecObject_var(watershed)));
  // The previous test reads 1 here, so false also proves that the fault was reached.
  EXPECT_FALSE(Boolean(watershed, "ExtendedMode")) << "the refused setting keeps the catalog's value";
}

}  // namespace
