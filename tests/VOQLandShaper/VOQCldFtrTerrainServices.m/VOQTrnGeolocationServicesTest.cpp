// The geolocation services of the terrain module on real geolocations of a part: the
// reference behind a feature or the active occurrence, the extension's values, the default
// systems, and the conversion of points and of terrain bodies against independent figures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFrmEditor.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQLandShaperExport.h"
#include "VOQPLMNavOccurrence.h"
#include "VOQPLMNavReference.h"
#include "VOQTrnGeolocationServices.h"

namespace {

using Services = VOQTrnGeolocationServices;
// Needed by the test that calls TransformPoints directly, since geographic coordinates go into
// that call in radians.
constexpr double kDeg = std::numbers::pi / 180.0;
// 3° E, 45° N on the central meridian of UTM zone 31: (500000.00 m, 4982950.40 m), here in
// model millimetres.
constexpr double kUtmX = 500000.0 * 1000.0;
// The northing is given to the centimetre, 4982950.40 m being 4982950400 mm, so checks against it
// allow 10 mm, or 1e-7 degree once converted back.
constexpr double kUtmY = 4982950.40 * 1000.0;

// Gives a test a part with one terrain feature and no geolocation yet. The services reach the part
// through terrain_ or the current editor, while the tests set it up directly through
// geolocalisable_, so a value written on one side can be checked from the other.
class TrnGeolocationServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    // Counted before the document exists, so that TearDown can tell whether everything created
    // since has been released.
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    terrain_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnSurface",
                                                           "VeltrixPhase2.feat");
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
    VOQIPLMComponent* component = nullptr;
    ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
    // The component comes back as a raw pointer and Attach makes the handle its owner. The cast
    // relies on the component of a document being its PLM reference.
    reference_.Attach(static_cast<VOQIPLMNavReference*>(component));
    // The same object seen through its geolocation interface: what a test sets here is what the
    // services find by way of terrain_.
    geolocalisable_ = reference_;
    // Drops whatever the set-up reported, because BoxesOfANullBody expects exactly one report.
    VOQAssertionRecord::Clear();
  }
  // Order matters: the editor and the handles go first, then the document, and the live count is
  // compared last. The fixture's members are destroyed after TearDown, so handles left set here
  // would still count as live objects.
  void TearDown() override {
    // An editor made current by a test outlives the handle that created it. Other tests start from
    // "no current editor" and would fail if one stayed behind.
    VOQFrmEditor::SetCurrentEditor(nullptr);
    geolocalisable_ = nullptr;
    reference_ = nullptr;
    terrain_ = nullptr;
    factory_ = nullptr;
    // The document is held by a raw pointer, so the reference from Create is given back by hand.
    document_->Release();
    VOQFaultPoints::DisarmAll();
    VOQAssertionRecord::Clear();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }

  // Geolocates the part: two axis values for 2-D, three for 3-D.
  VOQIGLExtension_var Geolocate(const char* crs, const VOQRawColldouble& axes, double azimuth = 0.0,
                                const VOQRawColldouble& shifts = {0.0, 0.0, 0.0}) {
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this helper
    // returns one.
    EXPECT_EQ(geolocalisable_->AddGeolocation(crs, axes), S_OK) << crs;
    VOQIGLExtension_var e;
    geolocalisable_->GetGeolocation(e);
    // The CRS decides which kind of extension was created, so the helper asks for the 2-D
    // interface first and then for the 3-D one.
    if (VOQIGLCartesian2DExtension_var e2 = e) {
      e2->SetAzimuth(azimuth);
      // The collection counts from 1: for {10, 20, 30}, shifts[1] is 10. A 2-D extension takes two
      // shifts, so the third value has no effect here.
      e2->SetOriginShifts(shifts[1], shifts[2]);
    } else if (VOQIGLCartesian3DExtension_var e3 = e) {
      e3->SetAzimuth(azimuth);
      e3->SetOriginShifts(shifts[1], shifts[2], shifts[3]);
    }
    return e;
  }
  // The terrain's cloud body: one point set of the given points.
  VOQCldBody* TerrainBody(std::initializer_list<VOQMathPoint> points) {
    VOQCldBody* body = factory_->CreateCldBody();
    // Without points the body gets no cloud at all, which makes it the body of zero cells that
    // BodiesThatCannotBeMoved needs.
    if (points.size() > 0) {
      VOQCldCloud* cloud = factory_->CreateCldCloud(body);
      // The order of the list fixes the index by which Point reads a point back, counting from 1.
      for (const VOQMathPoint& p : points) cloud->AddPoint(p);
      cloud->Complete();
      body->AddCell(cloud);
    }
    // Makes the body the feature's result, which is where ComputeModifiedCldBody finds it. A
    // second call replaces the body, as the tests that loop over cases rely on.
    terrain_->SetResult(body);
    return body;
  }
  // Reads point i, counted from 1, of the first cell. The body must have a cell, so this is not
  // for a body built from an empty list.
  static VOQMathPoint Point(VOQCldBody* body, int i) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, 0x0D211005, 0);
    VOQMathPoint p;
    // The cast holds because TerrainBody puts a single point set into the body, and a copy keeps
    // that structure.
    static_cast<VOQCldUniCell*>(cells[1])->GetPoint(i, p);
    return p;
  }
  // Makes an editor current whose active path ends in an occurrence of `reference`.
  void ActiveOccurrenceOf(VOQIPLMNavReference* reference) {
    VOQFrmEditor_var editor;
    editor.Attach(VOQFrmEditor::Create());
    VOQIPLMNavOccurrence_var occurrence;
    occurrence.Attach(VOQPLMNavOccurrence::Create(reference, "Part.1"));
    VOQPathElement path;
    path.AddChildElement(occurrence);
    // The terrain comes last in the path with the occurrence above it, so the service has to look
    // up the path for the occurrence and not stop at the last element.
    path.AddChildElement(terrain_);
    editor->SetUIActiveObject(&path);
    VOQFrmEditor::SetCurrentEditor(editor);
  }

  long live_ = 0;
  // Owned: released in TearDown after the handles to its contents are gone.
  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
  VOQISpecObject_var terrain_;
  VOQIPLMNavReference_var reference_;
  VOQIGLGeolocalisable_var geolocalisable_;
};

// A feature given to GetReference decides by its document; a null feature makes the service turn
// to the active path of the current editor. Both ways, and the failures of the second, are checked
// here.
TEST_F(TrnGeolocationServices, TheReferenceOfAFeatureOrOfTheActiveOccurrence) {
  VOQIPLMNavReference* found = nullptr;
  ASSERT_EQ(Services::GetReference(found, terrain_), S_OK);
  EXPECT_EQ(found, reference_.get()) << "the reference of the feature's document";
  // GetReference hands out a counted reference that the caller must release. Without this the live
  // count in TearDown would be off by one. The handle returned by the next call looks after
  // itself.
  found->Release();
  EXPECT_EQ(Services::GetPLMNavReferenceFromFeature(terrain_).get(), reference_.get());

  found = nullptr;
  EXPECT_EQ(Services::GetReference(found, nullptr), E_FAIL) << "no current editor";
  EXPECT_EQ(found, nullptr);
  VOQFrmEditor_var bare;
  bare.Attach(VOQFrmEditor::Create());
  VOQFrmEditor::SetCurrentEditor(bare);
  EXPECT_EQ(Services::GetReference(found, nullptr), E_FAIL) << "an editor without active path";

  VOQIPLMNavReference_var other;
  // A reference that does not belong to the fixture's document, so getting it back proves that the
  // active occurrence answered and not the terrain's part.
  other.Attach(VOQPLMNavReference::Create("Assembly part"));
  ActiveOccurrenceOf(other);
  ASSERT_EQ(Services::GetReference(found, nullptr), S_OK);
  EXPECT_EQ(found, other.get());
  found->Release();
  // Back to null, so that the check after the failing call below does not see the pointer just
  // released.
  found = nullptr;

  // The feature still has its document and reference, yet without the geolocation services the
  // call fails and hands out nothing.
  VOQFaultGuard missing("VOQGetGLServices", -1);
  EXPECT_EQ(Services::GetReference(found, terrain_), E_FAIL);
  EXPECT_EQ(found, nullptr);
}

TEST_F(TrnGeolocationServices, AxesOfTwoAndThreeDimensionalGeolocations) {
  // Starting from -1, which no geolocation here contains, shows whether an output was written or
  // left alone.
  double first = -1.0, second = -1.0, third = -1.0;
  EXPECT_EQ(Services::GetGeolocationAxis(first, second, third, terrain_), E_FAIL) << "not geolocated";
  // GetGeolocationZ returns a plain value and no status. Zero stands for no geolocation, for a 2-D
  // one and for a failed read alike, so a caller cannot tell these from a real height of 0.
  EXPECT_EQ(Services::GetGeolocationZ(terrain_), 0.0);

  Geolocate("EPSG:32631", {1000.0, 2000.0});
  ASSERT_EQ(Services::GetGeolocationAxis(first, second, third, terrain_), S_OK);
  EXPECT_EQ(first, 1000.0);
  EXPECT_EQ(second, 2000.0);
  EXPECT_EQ(third, -1.0) << "a 2-D geolocation leaves the third output as it was";
  EXPECT_EQ(Services::GetGeolocationZ(terrain_), 0.0);

  geolocalisable_->RemoveGeolocation();
  Geolocate("EPSG:2154+5720", {1000.0, 2000.0, 3000.0});
  EXPECT_EQ(Services::GetGeolocationZ(terrain_), 3000.0);
  {
    // With -1 the fault stays armed for more than one call: both reads below fail under this one
    // guard.
    VOQFaultGuard fail("VOQIGLCartesian3DExtension::GetSecondAxis", -1);
    third = -1.0;
    EXPECT_EQ(Services::GetGeolocationAxis(first, second, third, terrain_), E_FAIL);
    EXPECT_EQ(third, -1.0) << "reads stop at the first failure";
    EXPECT_EQ(Services::GetGeolocationZ(terrain_), 0.0);
  }
}

TEST_F(TrnGeolocationServices, SettingAxesUpdatesOnlyWhenAsked) {
  // The extension is kept so that its update counter can be read next to the results of the
  // services.
  VOQIGLExtension_var e = Geolocate("EPSG:32631", {1.0, 2.0});
  // The fourth argument asks for an update after the values are set: 0 leaves the counter at 0,
  // and 1 in the later call raises it to 1.
  EXPECT_EQ(Services::SetGeolocationAxis(10.0, 20.0, 30.0, 0, terrain_), S_OK);
  EXPECT_EQ(e->GetUpdateCount(), 0) << "update flag off";
  double first = 0.0, second = 0.0, third = -1.0;
  Services::GetGeolocationAxis(first, second, third, terrain_);
  EXPECT_EQ(second, 20.0);
  EXPECT_EQ(third, -1.0) << "a 2-D geolocation ignores the third value";
  EXPECT_EQ(Services::SetGeolocationAxis(10.0, 20.0, 30.0, 1, terrain_), S_OK);
  EXPECT_EQ(e->GetUpdateCount(), 1);
  // Update works on the reference itself and needs no change of the axes: the counter goes from 1
  // to 2.
  EXPECT_EQ(Services::Update(reference_), S_OK);
  EXPECT_EQ(e->GetUpdateCount(), 2);

  geolocalisable_->RemoveGeolocation();
  VOQIGLExtension_var e3 = Geolocate("EPSG:2154+5720", {1.0, 2.0, 3.0});
  {
    VOQFaultGuard fail("VOQIGLCartesian3DExtension::SetSecondAxis");
    // The update was asked for with 1, but the failing second axis ends the call before it gets
    // there.
    EXPECT_EQ(Services::SetGeolocationAxis(10.0, 20.0, 30.0, 1, terrain_), E_FAIL);
    EXPECT_EQ(e3->GetUpdateCount(), 0) << "no update after a failure";
  }
  EXPECT_EQ(Services::GetGeolocationZ(terrain_), 3.0) << "the third is not set after the second failed";
  // The same values go through once the guard's block has ended, which shows that the armed fault
  // alone caused the failure above.
  EXPECT_EQ(Services::SetGeolocationAxis(10.0, 20.0, 30.0, 0, terrain_), S_OK);
  EXPECT_EQ(Services::GetGeolocationZ(terrain_), 30.0);
}

TEST_F(TrnGeolocationServices, AddingAGeolocationPassesTheThirdValueOnlyForTypeFive) {
  VOQUnicodeString name, id;
  EXPECT_EQ(Services::GetGeolocationCRS(name, id, terrain_), E_FAIL);
  ASSERT_EQ(Services::AddGeolocation("EPSG:32631", 1.0, 2.0, 3.0, terrain_), S_OK);
  VOQIGLExtension_var e;
  ASSERT_EQ(Services::GetGeolocation(e, terrain_), S_OK);
  // The conversion to the 2-D interface gives a null handle for an extension of another kind, so
  // this checks which kind was created although three values were passed.
  EXPECT_TRUE(VOQIGLCartesian2DExtension_var(e));
  EXPECT_EQ(Services::GetGeolocationCRS(name, id, terrain_), S_OK);
  EXPECT_EQ(name, "WGS 84 / UTM zone 31N");
  EXPECT_EQ(id, "EPSG:32631");

  EXPECT_EQ(Services::RemoveGeolocation(terrain_), S_OK);
  // Nothing is left to remove the second time, and that counts as a failure and not as success.
  EXPECT_EQ(Services::RemoveGeolocation(terrain_), E_FAIL);
  ASSERT_EQ(Services::AddGeolocation("EPSG:2154+5720", 1.0, 2.0, 3.0, terrain_), S_OK);
  EXPECT_EQ(Services::GetGeolocationZ(terrain_), 3.0) << "a compound gives a 3-D geolocation";
  Services::RemoveGeolocation(terrain_);

  EXPECT_EQ(Services::AddGeolocation("EPSG:999999", 1.0, 2.0, 3.0, terrain_), E_FAIL);
  VOQISpecObject_var loose = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnSurface",
                                                                        "VeltrixPhase2.feat");
  // The feature is created normally and then taken out of its container, so the object is alive
  // but no longer leads to a part.
  document_->GetFeatContainer()->Remove(loose);
  EXPECT_EQ(Services::AddGeolocation("EPSG:32631", 1.0, 2.0, 3.0, loose), E_FAIL)
      << "a feature outside any part has no reference to geolocate";
  EXPECT_EQ(Services::RemoveGeolocation(loose), E_FAIL);
}

TEST_F(TrnGeolocationServices, TheDefaultGeolocationOfTheActiveOccurrence) {
  VOQUnicodeString crs;
  EXPECT_EQ(Services::AddDefaultGL(crs), E_FAIL) << "no current editor";
  // AddDefaultGL takes no feature and goes by the active occurrence. Using the fixture's own
  // reference lets the result be read back through terrain_.
  ActiveOccurrenceOf(reference_);
  ASSERT_EQ(Services::AddDefaultGL(crs), S_OK);
  // The argument is an output: it tells the caller which system was chosen.
  EXPECT_EQ(crs, "EPSG:3857");
  double first = -1.0, second = -1.0, third = -1.0;
  EXPECT_EQ(Services::GetGeolocationAxis(first, second, third, terrain_), S_OK);
  EXPECT_EQ(first, 0.0);
  EXPECT_EQ(third, -1.0) << "2-D";
}

TEST_F(TrnGeolocationServices, CodesAndDefaultSystems) {
  VOQUnicodeString code = "untouched";
  EXPECT_EQ(Services::GetCRSCode("EPSG:32631", code), S_OK);
  EXPECT_EQ(code, "32631");
  EXPECT_EQ(Services::GetCRSCode("EPSG:999999", code), E_FAIL);
  // The unknown identifier leaves the code of the previous call in place, so callers must look at
  // the result before using it.
  EXPECT_EQ(code, "32631");

  VOQUnicodeString name, id;
  Services::GetDefaultGeodeticCRS(name, id);
  EXPECT_EQ(name, "WGS 84");
  EXPECT_EQ(id, "EPSG:4326");
  Services::GetDefaultProjectionCRS(name, id);
  EXPECT_EQ(id, "EPSG:3857");

  VOQFaultGuard missing("VOQGetGLServices", -1);
  // The default system functions have no status to return. When the services are missing, the
  // outputs keep what the caller put there.
  name = "kept";
  Services::GetDefaultGeodeticCRS(name, id);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(Services::GetCRSCode("EPSG:32631", code), E_FAIL);
}

TEST_F(TrnGeolocationServices, TwoPointsFromDegreesIntoUtm) {
  // x is the longitude and y the latitude, in degrees. The first point has a known position; the
  // second lies well off the zone's central meridian and is checked against a direct conversion
  // instead.
  VOQMathPoint first(3.0, 45.0, 9.0), second(10.0, 20.0, 0.0);
  ASSERT_EQ(Services::ComputeModifiedPoints("EPSG:4326", "EPSG:32631", first, second), S_OK);
  EXPECT_NEAR(first.GetX(), kUtmX, 10.0) << "within a centimetre";
  EXPECT_NEAR(first.GetY(), kUtmY, 10.0);
  EXPECT_EQ(first.GetZ(), 9.0) << "no height into a 2-D system";

  // (x, y) = (10, 20) degrees enters the conversion as (20, 10), in radians.
  double lat = 20.0 * kDeg, lon = 10.0 * kDeg;
  VOQIGLServices_var gl = VOQGetGLServices();
  VOQIGLCRS_var wgs84, utm;
  gl->GetCRS("EPSG:4326", wgs84);
  gl->GetCRS("EPSG:32631", utm);
  // Converts in place: afterwards lat holds the easting and lon the northing, in model
  // millimetres. The null pointer means that no heights take part.
  ASSERT_EQ(gl->TransformPoints(wgs84, utm, 1, &lat, &lon, nullptr, 0), S_OK);
  // Exact equality is fair because both sides come from the same conversion of the same input.
  EXPECT_EQ(second.GetX(), lat);
  EXPECT_EQ(second.GetY(), lon);
}

TEST_F(TrnGeolocationServices, TwoPointsInTheSameSystemAreUntouched) {
  // A latitude of 95 degrees cannot be converted, so success with unchanged points shows that no
  // conversion ran. The two systems are recognised as the same although one is a code and the
  // other a PROJ string. A geographic target is accepted here for the same reason.
  VOQMathPoint first(3.0, 95.0, 1.0), second(-1.0, -2.0, -3.0);
  EXPECT_EQ(Services::ComputeModifiedPoints("EPSG:4326", "+proj=longlat +datum=WGS84 +no_defs", first, second), S_OK);
  EXPECT_EQ(first.GetY(), 95.0);
  EXPECT_EQ(second.GetZ(), -3.0);
}

TEST_F(TrnGeolocationServices, HeightsOfTwoPointsConvertOnlyBetweenTypeFiveSystems) {
  // NAVD88 heights into NAVD88 depths: the sign of z changes, no geoid grid involved.
  struct Case {
    const char* source;
    const char* target;
    double z;  // of an input z of 2500 mm
  } cases[] = {
      {"EPSG:32618+5703", "EPSG:32618+6357", -2500.0},
      {"EPSG:32618+5703", "EPSG:32618", 2500.0},
      {"EPSG:32618", "EPSG:32618+6357", 2500.0},
  };
  for (const Case& c : cases) {
    // Easting 500 km and northing 4500 km in millimetres, the second point 1 m further on both
    // axes. Source and target share the horizontal system, so x must come back unchanged.
    VOQMathPoint first(500000000.0, 4500000000.0, 2500.0), second(500001000.0, 4500001000.0, 2500.0);
    // A height of 2500 becomes -2500 when both systems are compounds. If either side is 2-D, z
    // passes through as 2500.
    ASSERT_EQ(Services::ComputeModifiedPoints(c.source, c.target, first, second), S_OK) << c.source;
    EXPECT_NEAR(first.GetZ(), c.z, 1e-6) << c.source << " -> " << c.target;
    EXPECT_NEAR(second.GetZ(), c.z, 1e-6) << c.source << " -> " << c.target;
    EXPECT_NEAR(second.GetX(), 500001000.0, 1e-3);
  }
}

TEST_F(TrnGeolocationServices, TwoPointsBetweenRefusedSystemsOrThatCannotBeConverted) {
  struct Case {
    const char* source;
    const char* target;
    const char* why;
  } cases[] = {
      {"EPSG:32631", "EPSG:4326", "a geographic target"},
      {"EPSG:5720", "EPSG:32631", "a vertical source"},
      {"EPSG:4326", "EPSG:999999", "an unknown target"},
      {"EPSG:999999", "EPSG:32631", "an unknown source"},
      {"EPSG:4326", "EPSG:32631", "a point off the globe (95° N): the conversion fails"},
  };
  for (const Case& c : cases) {
    // The second point could be converted by itself. In the last row it must still stay as it was,
    // because a failure of one point leaves both untouched.
    VOQMathPoint first(3.0, 95.0, 1.0), second(3.0, 45.0, 2.0);
    EXPECT_EQ(Services::ComputeModifiedPoints(c.source, c.target, first, second), E_FAIL) << c.why;
    EXPECT_EQ(first.GetY(), 95.0) << c.why << ": points untouched";
    EXPECT_EQ(second.GetX(), 3.0) << c.why;
  }
  VOQFaultGuard missing("VOQGetGLServices", -1);
  VOQMathPoint a, b;
  // Even two equal systems fail without the services, so the result for equal systems does not
  // come from comparing the strings alone.
  EXPECT_EQ(Services::ComputeModifiedPoints("EPSG:32631", "EPSG:32631", a, b), E_FAIL);
}

TEST_F(TrnGeolocationServices, ABodyInTheGeolocationsOwnSystemWithNoMoveIsCopiedAsItIs) {
  VOQCldBody* body = TerrainBody({{1.0, 2.0, 3.0}, {-4.0, 5.0, 6.0}});
  // None of these values but the zeros is exactly zero: 0.0004 on the axis, 1e-12 for the azimuth
  // and -0.0009 for the shift. They are small enough to count as no move, hence the exact
  // comparisons below.
  Geolocate("EPSG:32631", {0.0004, 0.0}, 1e-12, {0.0, -0.0009, 0.0});
  VOQCldBody* clone = Services::ComputeModifiedCldBody(terrain_, "EPSG:32631");
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, body);
  // The copy is created in the factory of the source body, so it lives among the part's own
  // geometry.
  EXPECT_EQ(clone->GetFactory(), static_cast<VOQGeoFactory*>(factory_.get()));
  EXPECT_EQ(Point(clone, 1).GetX(), 1.0) << "values within the tolerances are no move";
  EXPECT_EQ(Point(clone, 2).GetY(), 5.0);
  EXPECT_EQ(clone->GetBoundingBox().GetLow().GetX(), -4.0);
  EXPECT_EQ(Point(body, 1).GetX(), 1.0) << "the terrain's body is not touched";
}

// A point is placed as R(p - shift) + axes. In the last row 2 - 1 = 1 along x, the turn by -90
// degrees gives (0, -1), and adding (100, 0) gives (100, -1). In the 3-D row the height is 3 - 30
// + 300 = 273.
TEST_F(TrnGeolocationServices, TheFrameMovesTheBodysPoints) {
  struct Case {
    const char* crs;
    VOQRawColldouble axes;
    double azimuth;
    VOQRawColldouble shifts;
    VOQMathPoint in, out;
    const char* why;
  } cases[] = {
      // R turns by minus the azimuth about the vertical axis.
      {"EPSG:32631", {0.0, 0.0}, 90.0, {0.0, 0.0, 0.0}, {1.0, 0.0, 5.0}, {0.0, -1.0, 5.0}, "azimuth 90°"},
      {"EPSG:32631", {100.0, 200.0}, 0.0, {10.0, 20.0, 0.0}, {1.0, 2.0, 3.0}, {91.0, 182.0, 3.0},
       "a 2-D geolocation leaves heights alone"},
      {"EPSG:2154+5720", {100.0, 200.0, 300.0}, 0.0, {10.0, 20.0, 30.0}, {1.0, 2.0, 3.0}, {91.0, 182.0, 273.0},
       "a 3-D geolocation moves heights"},
      {"EPSG:32631", {100.0, 0.0}, 90.0, {1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {100.0, -1.0, 0.0},
       "shift, turn, then axes"},
  };
  for (const Case& c : cases) {
    // The rows share one part, so the geolocation of the row before is removed first. The first
    // row finds none and skips this.
    if (VOQIGLExtension_var none; SUCCEEDED(geolocalisable_->GetGeolocation(none))) geolocalisable_->RemoveGeolocation();
    TerrainBody({c.in});
    Geolocate(c.crs, c.axes, c.azimuth, c.shifts);
    // The target is the geolocation's own system, so the frame alone moves the points and no
    // conversion mixes in.
    VOQCldBody* clone = Services::ComputeModifiedCldBody(terrain_, c.crs);
    ASSERT_NE(clone, nullptr) << c.why;
    const VOQMathPoint p = Point(clone, 1);
    // The sine and cosine of 90 degrees are not exact in floating point, so the results are
    // compared within 1e-9.
    EXPECT_NEAR(p.GetX(), c.out.GetX(), 1e-9) << c.why;
    EXPECT_NEAR(p.GetY(), c.out.GetY(), 1e-9) << c.why;
    EXPECT_NEAR(p.GetZ(), c.out.GetZ(), 1e-9) << c.why;
  }
}

TEST_F(TrnGeolocationServices, ABodyIntoAGeographicSystemGetsDegreesLongitudeInX) {
  TerrainBody({{0.0, 0.0, 7.0}, {1000.0, 0.0, 8.0}});
  // The shift is subtracted, so the origin lands at 0 + 1000 + kUtmX - 1000 = kUtmX, which is 3
  // degrees east. With the wrong sign it would be 2 m off and miss the tolerance.
  Geolocate("EPSG:32631", {kUtmX - 1000.0, kUtmY}, 0.0, {-1000.0, 0.0, 0.0});
  // A geographic target is accepted for a body, while ComputeModifiedPoints refuses one.
  VOQCldBody* clone = Services::ComputeModifiedCldBody(terrain_, "EPSG:4326");
  ASSERT_NE(clone, nullptr);
  const VOQMathPoint p = Point(clone, 1);
  EXPECT_NEAR(p.GetX(), 3.0, 1e-7) << "longitude, degrees (1e-7° is about a centimetre)";
  EXPECT_NEAR(p.GetY(), 45.0, 1e-7) << "latitude";
  EXPECT_EQ(p.GetZ(), 7.0) << "the point's own height";
  EXPECT_GT(Point(clone, 2).GetX(), 3.0) << "1 m east";
  EXPECT_NEAR(clone->GetBoundingBox().GetHigh().GetY(), 45.0, 1e-6) << "boxes follow the converted points";
}

TEST_F(TrnGeolocationServices, BodyHeightsConvertOnlyBetweenTypeFiveSystems) {
  struct Case {
    const char* target;
    double z;
  } cases[] = {
      {"EPSG:32618+6357", -3500.0},  // placed at 2500 + 1000, then into depths
      {"EPSG:32618", 2500.0},        // the point's own, unmoved height
  };
  for (const Case& c : cases) {
    if (VOQIGLExtension_var none; SUCCEEDED(geolocalisable_->GetGeolocation(none))) geolocalisable_->RemoveGeolocation();
    TerrainBody({{0.0, 0.0, 2500.0}});
    // The geolocation is 3-D in both rows, so whether its height of 1000 counts depends on the
    // target: 2500 + 1000 = 3500 turns into -3500 in depths, while a 2-D target keeps 2500.
    Geolocate("EPSG:32618+5703", {500000000.0, 4500000000.0, 1000.0});
    VOQCldBody* clone = Services::ComputeModifiedCldBody(terrain_, c.target);
    ASSERT_NE(clone, nullptr) << c.target;
    const VOQMathPoint p = Point(clone, 1);
    EXPECT_NEAR(p.GetX(), 500000000.0, 1e-3) << c.target;
    EXPECT_NEAR(p.GetZ(), c.z, 1e-6) << c.target;
  }
}

TEST_F(TrnGeolocationServices, AFailedConversionLeavesNoCopy) {
  TerrainBody({{0.0, 0.0, 0.0}});
  Geolocate("EPSG:32631", {kUtmX, kUtmY});
  // Counted once the terrain's body exists, so a difference later can come only from a copy left
  // behind.
  const int geometries = factory_->GetNbGeometries();
  {
    // Fails the conversion itself, which comes after the body has been copied, so the service has
    // a copy to clean up.
    VOQFaultGuard fail("VOQIGLServices::TransformPoints");
    EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:4326"), nullptr);
  }
  EXPECT_EQ(factory_->GetNbGeometries(), geometries) << "the unconverted copy is removed";
  EXPECT_NE(Services::ComputeModifiedCldBody(terrain_, "EPSG:4326"), nullptr);
}

// The preconditions are met one after another: a feature, a body, a geolocation, an active one and
// a usable target. A null result is the one sign of failure for them all.
TEST_F(TrnGeolocationServices, BodiesThatCannotBeMoved) {
  EXPECT_EQ(Services::ComputeModifiedCldBody(nullptr, "EPSG:32631"), nullptr);
  EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:32631"), nullptr) << "no body";
  TerrainBody({{0.0, 0.0, 0.0}});
  EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:32631"), nullptr) << "no geolocation";
  VOQIGLExtension_var e = Geolocate("EPSG:32631", {1.0, 2.0});
  e->SetActivity(false);
  EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:32631"), nullptr) << "inactive";
  e->SetActivity(true);
  EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:5720"), nullptr) << "a vertical target";
  {
    // A shift that cannot be read ends the call; it is not taken as zero, which would place the
    // body wrongly.
    VOQFaultGuard fail("VOQIGLCartesian2DExtension::GetOriginShifts");
    EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:32631"), nullptr) << "an unreadable value";
  }
  {
    VOQFaultGuard missing("VOQGetGLServices", -1);
    EXPECT_EQ(Services::ComputeModifiedCldBody(terrain_, "EPSG:32631"), nullptr);
  }
  TerrainBody({});
  // The target differs from the geolocation's system, but with no points there is nothing to
  // convert, so this is a success and not a null result.
  VOQCldBody* empty = Services::ComputeModifiedCldBody(terrain_, "EPSG:4326");
  ASSERT_NE(empty, nullptr) << "an empty body is copied as it is";
  EXPECT_EQ(empty->GetNbCells(), 0);
}

TEST_F(TrnGeolocationServices, OnlySrtmTilesCarryTheirOwnGeolocation) {
  EXPECT_TRUE(Services::IsFormatNativelyGL("SRTM"));
  EXPECT_FALSE(Services::IsFormatNativelyGL("srtm")) << "the name compares exactly";
  EXPECT_FALSE(Services::IsFormatNativelyGL("GeoTIFF"));
  EXPECT_FALSE(Services::IsFormatNativelyGL(""));
}

TEST_F(TrnGeolocationServices, BoxesOfANullBody) {
  // A null body is reported as an assertion besides the error code, and SetUp has cleared the
  // record, so one report is expected.
  EXPECT_EQ(Services::UpdateBoundingBox(nullptr), E_UNEXPECTED);
  const auto reports = VOQAssertionRecord::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].file, "VOQCldFtrTerrainServices.m/src/VOQTrnGeolocationServices");
  EXPECT_EQ(Services::UpdateBoundingBox(TerrainBody({{1.0, 1.0, 1.0}})), S_OK);
}

}  // namespace
