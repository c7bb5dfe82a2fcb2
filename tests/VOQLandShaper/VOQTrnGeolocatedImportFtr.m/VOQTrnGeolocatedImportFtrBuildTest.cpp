// The geolocated-import build on terrain files written at test time: points at the pixel
// centres in model millimetres, conversions that match an independent OGR transformation,
// SRTM tiles placed by their corner, the model frame's azimuth and shifts, the failure table
// of the geolocation checks, and the mends (conversion failures, temporary files, SRTM names,
// the configuration context, zero scales).
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "VOQCivilFeatureServices.h"
#include "VOQCldBody.h"
#include "VOQCldConfigurations.h"
#include "VOQCldFeatToCmdGateway.h"
#include "VOQCldFtrMsgManager.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactory.h"
#include "VOQICldImport.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMComponent.h"
#include "VOQITrnGeolocatedImport.h"
#include "VOQLandShaperExport.h"
#include "VOQMsgCatalog.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTerrainTestFiles.h"

namespace {

// Builds the geolocated-import feature end to end on small terrain files and compares the points
// of the resulting body with positions worked out separately. A test geolocates the part, sets
// format, file system and sampling, adds files and then updates the feature; the fixture's helpers
// follow that order, and the link to the geolocation needs a geolocated part. Expected points
// start in file units, are converted by OGR where the systems differ, and are then brought to
// millimetres. Failing builds are judged by what they leave: no body, the right message, an
// unchanged count of geometries and a null configuration context.
struct Point3 {
  double x, y, z;
};

// An independent conversion of (x, y) pairs between two systems, in GIS order, by OGR.
std::vector<Point3> Ogr(const std::string& from, const std::string& to, std::vector<Point3> points) {
  OGRSpatialReference source, target;
  source.SetFromUserInput(from.c_str());
  target.SetFromUserInput(to.c_str());
  // EPSG:4326 is defined with latitude first. This setting puts longitude in x and latitude in y,
  // the order in which the tests write their points.
  source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(&source, &target));
  // Only x and y are handed over, so z comes back as it was. A transformation that could not be
  // created shows up here as a failed expectation instead of a crash.
  for (Point3& p : points) EXPECT_TRUE(t && t->Transform(1, &p.x, &p.y));
  return points;
}

// For texts without parameters. The tests of messages that name a file or a scale call
// `BuildMessage` themselves with the value to insert.
VOQUnicodeString Message(const char* key) { return VOQMsgCatalog::BuildMessage("VOQTrnGeolocatedImportFtr", key); }

// Holds one document with one import feature, and the part reference that carries the geolocation.
// `geolocated_` and `import_` are two interfaces of the same `feature_`, so what is set through
// either one takes effect in the same `Build`.
class GeolocatedImportBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnGeolocatedImport",
                                                           "VeltrixPhase2.feat");
    ASSERT_TRUE(feature_);
    geolocated_ = feature_;
    import_ = feature_;
    ASSERT_TRUE(geolocated_);
    ASSERT_TRUE(import_);
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
    VOQIPLMComponent* component = nullptr;
    ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
    // `Attach` takes over the reference that `GetPLMComponent` handed out, so it is not released
    // separately.
    reference_.Attach(component);
    geolocalisable_ = reference_;
  }
  void TearDown() override {
    // Comes first, so that a test that stopped with a fault still armed does not pass it on to the
    // tear-down or to the next test.
    VOQFaultPoints::DisarmAll();
    // The handles are emptied before the document they lead into is released.
    geolocalisable_ = nullptr;
    reference_ = nullptr;
    import_ = nullptr;
    geolocated_ = nullptr;
    feature_ = nullptr;
    document_->Release();
  }

  // Geolocates the part in `crs` with the axes (model mm, two or three), azimuth and shifts,
  // and links the feature to it.
  void Geolocate(const char* crs, VOQRawColldouble axes, double azimuth = 0.0, VOQRawColldouble shifts = {}) {
    ASSERT_EQ(geolocalisable_->AddGeolocation(crs, axes), S_OK) << crs;
    VOQIGLExtension_var e;
    ASSERT_EQ(geolocalisable_->GetGeolocation(e), S_OK);
    // Two axes give a plane extension and three a spatial one. The shifts are set only if their
    // number fits the extension, so the empty default leaves them untouched. These lists count
    // from 1.
    if (VOQIGLCartesian2DExtension_var e2 = e) {
      e2->SetAzimuth(azimuth);
      if (shifts.Size() == 2) e2->SetOriginShifts(shifts[1], shifts[2]);
    } else if (VOQIGLCartesian3DExtension_var e3 = e) {
      e3->SetAzimuth(azimuth);
      if (shifts.Size() == 3) e3->SetOriginShifts(shifts[1], shifts[2], shifts[3]);
    }
    ASSERT_EQ(geolocated_->LinkGeolocation(reference_), S_OK);
  }
  // Only sets parameters; nothing is read until `Build`. The sampling is a percentage, so 100
  // keeps every point, and the unit is metres unless a test sets its parameters again.
  void Import(const char* format, const char* fileCrs, double sampling = 100.0, double scale = 1.0) {
    import_->SetFormat(format);
    import_->SetImportParameters(sampling, scale, "M");
    geolocated_->SetFileCRSIdentifier(fileCrs);
  }
  // A GeoTIFF of 3 rows x 4 columns of 10 m pixels from (x0, y0) (its north-west corner) in
  // `crs`; heights 100 + 10 r + c metres, pixel (0, 0) nodata.
  std::string Raster(const std::string& name, const std::string& crs, double x0, double y0, double pixel = 10.0) {
    std::vector<float> z;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) z.push_back(r == 0 && c == 0 ? -9999.0f : static_cast<float>(100 + 10 * r + c));
    // The six numbers are in GDAL's order: x origin, pixel width, row rotation, y origin, column
    // rotation, pixel height. The height is negative because rows run southwards from the
    // north-west corner.
    return files_.WriteGeoTiff(name, 3, 4, crs, {x0, pixel, 0.0, y0, 0.0, -pixel}, z, true, -9999.0);
  }
  // The pixel centres of Raster (the valid ones, in reading order), in the file's units.
  static std::vector<Point3> Centres(double x0, double y0, double pixel = 10.0) {
    // With the corner at (500000, 5000000) and 10 m pixels, row 0, column 1 gives x = 500000 + 1.5
    // * 10 = 500015, y = 5000000 - 0.5 * 10 = 4999995 and z = 101. The nodata pixel is left out,
    // which makes 11 points of 12.
    std::vector<Point3> centres;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        if (r != 0 || c != 0)
          centres.push_back({x0 + (c + 0.5) * pixel, y0 - (r + 0.5) * pixel, 100.0 + 10 * r + c});
    return centres;
  }

  HRESULT Build() { return feature_->Update(); }
  VOQCldBody* Body() { return VOQCldGenServices::GetCldBody(feature_); }
  // The points of the body's cells, cell after cell, in point order.
  std::vector<Point3> Points() {
    std::vector<Point3> points;
    VOQCldBody* body = Body();
    // Without a body the list is empty, and the size check in `ExpectNear` reports it.
    if (!body) return points;
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
    for (VOQCldCell* cell : cells) {
      auto* u = dynamic_cast<VOQCldUniCell*>(cell);
      // A cell of another kind makes `u` null, which ends the loop at once. Point numbers start at
      // 1.
      for (int i = 1; u && i <= u->GetNbPoints(0); ++i) {
        double xyz[3];
        u->GetPoint(i, xyz);
        points.push_back({xyz[0], xyz[1], xyz[2]});
      }
    }
    return points;
  }
  static void ExpectNear(const std::vector<Point3>& got, const std::vector<Point3>& want, double tolerance) {
    // Guards the indexing below. A fatal assertion in a helper leaves only the helper, so the
    // calling test still goes on to its next line.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x, want[k].x, tolerance) << "point " << k;
      EXPECT_NEAR(got[k].y, want[k].y, tolerance) << "point " << k;
      EXPECT_NEAR(got[k].z, want[k].z, tolerance) << "point " << k;
    }
  }
  static std::vector<Point3> Millimetres(std::vector<Point3> points) {
    for (Point3& p : points) p = {p.x * 1000.0, p.y * 1000.0, p.z * 1000.0};
    return points;
  }
  // Tests take this count before and after a failing build; equal counts mean that no half-made
  // body stayed in the document.
  int Geometries() {
    auto* factory = dynamic_cast<VOQGeoFactory*>(document_->GetGeometricFactory());
    return factory ? factory->GetNbGeometries() : 0;
  }
  VOQCldFeatToCmdGateway* Gateway() {
    VOQICldFeatToCmdGateway_var gateway = feature_;
    return dynamic_cast<VOQCldFeatToCmdGateway*>(gateway.get());
  }

  VOQTerrainTestFiles files_;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQITrnGeolocatedImport_var geolocated_;
  VOQICldImport_var import_;
  VOQIPLMComponent_var reference_;
  VOQIGLGeolocalisable_var geolocalisable_;
};

constexpr double kX0 = 500000.0, kY0 = 5000000.0;  // EPSG:32632, near 9°E 45°N

TEST_F(GeolocatedImportBuild, ARasterInTheModelsOwnCrsLandsAtItsPixelCentresInMillimetres) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  // File and part share one system, so the points are merely scaled and the tolerance can be far
  // below the millimetre allowed after a conversion.
  ExpectNear(Points(), Millimetres(Centres(kX0, kY0)), 1e-6);
  VOQListPtrVOQCldCell meshes;
  Body()->GetAllCells(meshes, VOQCldPolygon::TypeCode, 0);
  ASSERT_EQ(meshes.Size(), 1) << "a raster under the terrain context is one mesh";
  // The 3 x 4 points span 2 x 3 = 6 squares. Five of them give two triangles, and the one that
  // touches the nodata pixel gives one: 5 * 2 + 1 = 11.
  EXPECT_EQ(static_cast<VOQCldPolygon*>(meshes[1])->GetNbTriangles(0), 11)
      << "five full squares and one with a nodata corner";
  EXPECT_EQ(VOQCldConfigurations::GetContext(), nullptr) << "the context is the import's only";
}

TEST_F(GeolocatedImportBuild, AnotherUtmZoneMatchesAnIndependentTransformation) {
  Geolocate("EPSG:32633", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  // Heights are not converted between two 2-D systems: they keep their millimetres.
  ExpectNear(Points(), Millimetres(Ogr("EPSG:32632", "EPSG:32633", Centres(kX0, kY0))), 1.0);
}

TEST_F(GeolocatedImportBuild, AGeographicRasterMatchesAnIndependentTransformation) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:4326");
  // Pixel size and corner are in the units of the file's system. The factor to millimetres must
  // therefore come after the conversion to metres, not before it.
  const double lon0 = 9.0, lat0 = 45.01, step = 0.001;  // degrees
  import_->AddFile(Raster("wgs84.tif", "EPSG:4326", lon0, lat0, step).c_str(), "wgs84.tif", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  std::vector<Point3> want = Ogr("EPSG:4326", "EPSG:32632", Centres(lon0, lat0, step));
  for (Point3& p : want) p = {p.x * 1000.0, p.y * 1000.0, p.z * 1000.0};
  ExpectNear(Points(), want, 1.0);
}

TEST_F(GeolocatedImportBuild, AnSrtmTileLandsAtItsCornerWithTheScaleForcedToOne) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  // 1% of the samples: every tenth row and column of the 1201 x 1201 tile.
  Import("SRTM", "EPSG:4326", 1.0, 3.0);
  // The same function fills the tile and gives the expected heights. The scale of 3 passed above
  // does not appear in them.
  const auto height = [](int r, int c) { return 500 + r - c; };
  import_->AddFile(files_.WriteTile("N45E006.hgt", 1201, height).c_str(), "N45E006.hgt", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  std::vector<Point3> want;
  // The 1201 samples span one degree with both edges included, hence the division by 1200. The
  // name gives the south-west corner: row 0 lies at 46 degrees north, row 1200 at 45, and column 0
  // at 6 degrees east. Every tenth one makes 121 x 121 points, about 1% of the tile.
  for (int r = 0; r <= 1200; r += 10)
    for (int c = 0; c <= 1200; c += 10) want.push_back({6.0 + c / 1200.0, 45.0 + (1200 - r) / 1200.0, 0.0 + height(r, c)});
  want = Ogr("EPSG:4326", "EPSG:32632", want);
  for (Point3& p : want) p = {p.x * 1000.0, p.y * 1000.0, p.z * 1000.0};
  ExpectNear(Points(), want, 1.0);
}

// p = R(x - A) + S, R turning +X towards +Y by the azimuth.
TEST_F(GeolocatedImportBuild, AzimuthAndOriginShiftsMoveThePointsByTheFrameFormula) {
  // The axes are given in model millimetres, while the raster's corner is in metres.
  const double a1 = kX0 * 1000.0, a2 = kY0 * 1000.0, s1 = 7.0, s2 = -8.0, degrees = 30.0;
  Geolocate("EPSG:32632", {a1, a2}, degrees, {s1, s2});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  const double t = degrees * 3.14159265358979323846 / 180.0;
  std::vector<Point3> want;
  for (const Point3& p : Millimetres(Centres(kX0, kY0))) {
    // The first valid pixel has dx = 15000 and dy = -5000. Turned by 30 degrees and then shifted,
    // x = 12990.38 + 2500 + 7 = 15497.38 and y = 7500 - 4330.13 - 8 = 3161.87. The shift is added
    // after the turn and is not turned itself.
    const double dx = p.x - a1, dy = p.y - a2;
    want.push_back({std::cos(t) * dx - std::sin(t) * dy + s1, std::sin(t) * dx + std::cos(t) * dy + s2, p.z});
  }
  ExpectNear(Points(), want, 1e-6);
}

TEST_F(GeolocatedImportBuild, AQuarterTurnTakesTheXAxisToTheYAxis) {
  Geolocate("EPSG:32632", {0.0, 0.0}, 90.0);
  Import("XYZ", "EPSG:32632");
  import_->AddFile(files_.WriteText("one.xyz", "1 0 5\n").c_str(), "one.xyz", false);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  // The point (1, 0, 5) in metres becomes (1000, 0, 5000) in millimetres, and the quarter turn
  // moves its 1000 from x to y. The height takes no part in the turn.
  ExpectNear(Points(), {{0.0, 1000.0, 5000.0}}, 1e-9);
}

TEST_F(GeolocatedImportBuild, CellsOfTwoFilesInOneBodyAreScaledAndPlacedOnce) {
  Geolocate("EPSG:32632", {0.0, 0.0}, 0.0, {1.0, 2.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("west.tif", "EPSG:32632", kX0, kY0).c_str(), "west.tif", true);
  // Four columns of 10 m make 40 m, so this raster starts where the first one ends. If scale or
  // shift ran again over the whole body after the second file, the first cell's points would come
  // out wrong.
  import_->AddFile(Raster("east.tif", "EPSG:32632", kX0 + 40.0, kY0).c_str(), "east.tif", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  std::vector<Point3> want = Millimetres(Centres(kX0, kY0));
  // The points are read cell after cell, so the expected list has to follow the order in which the
  // files were added.
  for (const Point3& p : Millimetres(Centres(kX0 + 40.0, kY0))) want.push_back(p);
  for (Point3& p : want) p = {p.x + 1.0, p.y + 2.0, p.z};
  EXPECT_EQ(Body()->GetNbCells(VOQCldCell::TypeCode, 0), 2);
  ExpectNear(Points(), want, 1e-6);
}

TEST_F(GeolocatedImportBuild, TheCommandReceivesTheStatisticsLines) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "My terrain", true);
  VOQCldFeatToCmdGateway* gateway = Gateway();
  ASSERT_NE(gateway, nullptr);

  ASSERT_EQ(Build(), S_OK);
  ASSERT_EQ(gateway->GetNbPointerMessages(), 1);
  std::vector<std::string> lines;
  // The list is typed as platform objects, but its entries are strings. They are cast back only to
  // copy their text.
  for (VOQBaseUnknown* p : *gateway->GetPointerMessage(1))
    lines.push_back(reinterpret_cast<VOQUnicodeString*>(p)->str());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "Terrain import");
  EXPECT_EQ(lines[2], "Format: GeoTIFF");
  EXPECT_EQ(lines[3], "File: My terrain");
  EXPECT_EQ(lines[4], "Cells imported: 1") << "then the import's information";
  EXPECT_EQ(lines[5], "Points: 11");
}

// The geolocation checks in their order; each refuses with its key before anything is read.
struct CheckCase {
  const char* why;
  // Key of the expected text in the feature's own message catalog.
  const char* key;
  // Takes the base fixture because the derived one is declared further down; the lambdas of the
  // table cast it back before they call its helpers.
  std::function<void(GeolocatedImportBuild*)> spoil;
  const char* crs = "EPSG:32632";  // of the geolocation; a compound one is 3-D
};

// The helpers are public because the table's lambdas, which are not members, call them.
class GeolocatedImportChecks : public GeolocatedImportBuild, public ::testing::WithParamInterface<CheckCase> {
 public:
  void Deactivate() {
    VOQIGLExtension_var e;
    geolocalisable_->GetGeolocation(e);
    e->SetActivity(false);
  }
  void SetFileCrs(const char* crs) { geolocated_->SetFileCRSIdentifier(crs); }
  // Makes one call fail, counted from `fromCall`. A value of 2 lets an earlier check through that
  // reads the same thing: the first failing read of the third axis gives "CheckGeolocation", the
  // second "ErrorThirdAxis".
  void Arm(const char* point, int fromCall = 1) { VOQFaultPoints::Arm(point, 1, fromCall); }
};

TEST_P(GeolocatedImportChecks, RefuseWithTheirKeyAndNoBody) {
  const CheckCase& c = GetParam();
  // A plus sign marks a compound system, horizontal and vertical, which needs a third axis.
  if (std::string(c.crs).find('+') != std::string::npos) Geolocate(c.crs, {0.0, 0.0, 0.0});
  else Geolocate(c.crs, {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  const std::string copy = Raster("utm.tif", "EPSG:32632", kX0, kY0);
  import_->AddFile(copy.c_str(), "utm.tif", true);
  const int before = Geometries();
  // Runs last, on a set-up that is otherwise complete, so the refusal has a single cause. A fault
  // armed earlier could be used up by the set-up's own calls.
  c.spoil(static_cast<GeolocatedImportChecks*>(this));

  EXPECT_EQ(Build(), E_FAIL) << c.why;
  VOQFaultPoints::DisarmAll();
  EXPECT_EQ(Body(), nullptr) << c.why;
  // Without this check, a key missing from the catalog could let the comparison below succeed on
  // two empty texts.
  EXPECT_FALSE(Message(c.key).IsNull()) << c.key << " has a text";
  EXPECT_EQ(feature_->GetBuildMessage(), Message(c.key)) << c.why;
  EXPECT_EQ(Geometries(), before) << c.why << ": nothing was imported";
  EXPECT_EQ(VOQCldConfigurations::GetContext(), nullptr) << c.why;
}

using G = GeolocatedImportChecks;
// Where the reference system and the file's system are read by the same function, the first call
// concerns the reference and the second the file, so a fault on call 2 must give "ErrorCRSFile".
// The row with a geographic reference spoils nothing, since the system itself is what gets
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, GeolocatedImportChecks,
    ::testing::Values(
        CheckCase{"3-D links whose third axis cannot be read", "CheckGeolocation",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadThirdAxis"); }, "EPSG:32632+5773"},
        CheckCase{"an inactive geolocation", "MissingOrInactiveGeolocation",
                  [](auto* t) { static_cast<G*>(t)->Deactivate(); }},
        CheckCase{"the activity cannot be read", "MissingOrInactiveGeolocation",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadActiveGeolocation"); }},
        CheckCase{"the reference CRS cannot be read", "ErrorCRSReference",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadReferencedCRSIdentifier"); }},
        CheckCase{"the first axis cannot be read", "ErrorFirstAxis",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadFirstAxis"); }},
        CheckCase{"the second axis cannot be read", "ErrorSecondAxis",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadSecondAxis"); }},
        CheckCase{"no file CRS", "ErrorCRSFile", [](auto* t) { static_cast<G*>(t)->SetFileCrs(""); }},
        CheckCase{"the reference CRS is not found", "ErrorCRSReference",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::GetCRS"); }},
        CheckCase{"a geographic reference CRS", "ErrorCRSReference", [](auto*) {}, "EPSG:4326"},
        CheckCase{"the reference type cannot be read", "ErrorCRSReference",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLCRS::GetCRSType"); }},
        CheckCase{"3-D: the third axis cannot be read", "ErrorThirdAxis",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadThirdAxis", 2); }, "EPSG:32632+5773"},
        CheckCase{"the azimuth cannot be read", "ErrorAzimuth",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadAzimuth"); }},
        CheckCase{"the first shift cannot be read", "ErrorFirstAxisOriginShift",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadFirstAxisOriginShift"); }},
        CheckCase{"the second shift cannot be read", "ErrorSecondAxisOriginShift",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadSecondAxisOriginShift"); }},
        CheckCase{"3-D: the third shift cannot be read", "ErrorThirdAxisOriginShift",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::ReadThirdAxisOriginShift", 2); }, "EPSG:32632+5773"},
        CheckCase{"an unknown file CRS", "ErrorCRSFile", [](auto* t) { static_cast<G*>(t)->SetFileCrs("EPSG:999999"); }},
        CheckCase{"a vertical file CRS", "ErrorCRSFile", [](auto* t) { static_cast<G*>(t)->SetFileCrs("EPSG:5773"); }},
        CheckCase{"a geographic 3-D file CRS", "ErrorCRSFile",
                  [](auto* t) { static_cast<G*>(t)->SetFileCrs("EPSG:4979"); }},
        CheckCase{"the file CRS is not found", "ErrorCRSFile",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLServices::GetCRS", 2); }},
        CheckCase{"the file type cannot be read", "ErrorCRSFile",
                  [](auto* t) { static_cast<G*>(t)->Arm("VOQIGLCRS::GetCRSType", 2); }}));

TEST_F(GeolocatedImportBuild, AThreeDimensionalReferenceKeepsHeightsOfATwoDimensionalFile) {
  Geolocate("EPSG:32632+5773", {0.0, 0.0, 1000.0}, 0.0, {0.0, 0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  std::vector<Point3> want = Millimetres(Centres(kX0, kY0));
  // The height 101 m of the first valid pixel becomes 101000 - 1000 = 100000.
  for (Point3& p : want) p.z -= 1000.0;  // moved by the third axis only, not converted
  ExpectNear(Points(), want, 1e-3);
}

TEST_F(GeolocatedImportBuild, AUnitNameThatNamesNoLengthGivesNoBodyAndNoMessageOfItsOwn) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("XYZ", "EPSG:32632");
  import_->SetImportParameters(100.0, 1.0, "furlong");
  import_->AddFile(files_.WriteText("one.xyz", "1 0 5\n").c_str(), "one.xyz", false);

  EXPECT_EQ(Build(), E_FAIL);
  EXPECT_EQ(Body(), nullptr);
  // The expected text is the common one for an undefined error, built by the message manager and
  // not taken from the feature's own keys.
  VOQCldFtrMsgManager common("VOQTrnGeolocatedImportUICmd");
  EXPECT_EQ(feature_->GetBuildMessage(), common.BuildCommonMessage(VOQCldResErrorEnums::UndefinedError));
}

TEST_F(GeolocatedImportBuild, TheFeaturesUnitAppliesToATextThatStatesNone) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("XYZ", "EPSG:32632");
  import_->SetImportParameters(100.0, 2.0, "Ft");
  import_->AddFile(files_.WriteText("one.xyz", "1 0 5\n").c_str(), "one.xyz", false);

  ASSERT_EQ(Build(), S_OK);
  // One foot is 304.8 mm, so x = 1 * 304.8 * 2 = 609.6 and z = 5 * 304.8 * 2 = 3048: unit and
  // scale both apply to the heights too.
  ExpectNear(Points(), {{609.6, 0.0, 3048.0}}, 1e-9);  // feet to millimetres, times the scale
}

TEST_F(GeolocatedImportBuild, AnUnreadableFileGivesTheReadersMessageAndNoBody) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  // The readable file goes first, so that a body already exists when the second file fails and its
  // removal can be seen.
  import_->AddFile(Raster("good.tif", "EPSG:32632", kX0, kY0).c_str(), "good.tif", true);
  import_->AddFile(files_.WriteText("bad.tif", "II*\0 not a raster").c_str(), "bad.tif", true);
  const int before = Geometries();

  EXPECT_EQ(Build(), E_FAIL);
  EXPECT_EQ(Body(), nullptr);
  // Only the file's name is looked for, as the rest of the wording belongs to the reader.
  EXPECT_NE(feature_->GetBuildMessage().str().find("bad.tif"), std::string::npos)
      << feature_->GetBuildMessage().ConvertToChar();
  EXPECT_EQ(Geometries(), before) << "the body of the first file is removed again";
}

// Mend: a build in which a cell cannot be converted fails; the Part could return a body whose
// cells are in two different systems.
TEST_F(GeolocatedImportBuild, ACellThatCannotBeConvertedFailsTheWholeBuild) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:4326");
  // Latitudes beyond the pole: PROJ refuses them. The file that converts comes last, so that
  // its success cannot hide the failure before it.
  import_->AddFile(Raster("pole.tif", "EPSG:4326", 9.0, 120.0, 1.0).c_str(), "pole.tif", true);
  // These latitudes lie near 45 degrees and convert, whereas the pixel centres of the file before
  // it lie between 117.5 and 119.5.
  import_->AddFile(Raster("fine.tif", "EPSG:4326", 9.0, 45.01, 0.001).c_str(), "fine.tif", true);
  const int before = Geometries();

  EXPECT_EQ(Build(), E_FAIL);
  EXPECT_EQ(Body(), nullptr);
  EXPECT_FALSE(feature_->GetBuildMessage().IsNull());
  EXPECT_NE(feature_->GetBuildMessage(), Message("ErrorConversion")) << "PROJ's own text is passed on";
  EXPECT_EQ(Geometries(), before);
}

TEST_F(GeolocatedImportBuild, AConversionFailureWithoutTextGivesTheConversionMessage) {
  Geolocate("EPSG:32633", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);
  // The two systems differ, so a conversion has to take place. This fault makes it fail without a
  // text of its own, and the feature must then supply its general message.
  VOQFaultGuard failing("VOQIGLServices::TransformPoints");

  EXPECT_EQ(Build(), E_FAIL);
  EXPECT_EQ(Body(), nullptr);
  EXPECT_EQ(feature_->GetBuildMessage(), Message("ErrorConversion"));
}

// Mend: only the copies the import made in the process's temporary directory are deleted.
TEST_F(GeolocatedImportBuild, OnlyTheImportsOwnCopiesAreDeleted) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  const std::string original = Raster("utm.tif", "EPSG:32632", kX0, kY0);
  const std::string inPlace = Raster("in-place.tif", "EPSG:32632", kX0 + 40.0, kY0);
  // The last argument asks for a temporary copy, which the build reads and deletes afterwards. The
  // next file passes false and is read where it lies.
  import_->AddFile(original.c_str(), "utm.tif", true);
  import_->AddFile(inPlace.c_str(), "in-place.tif", false);
  // A faulty temporary list: a document's file, and a file of the temporary directory that
  // someone else made.
  const std::string stranger = VOQSysTemporaryDirectory::MakeFile("stranger.tif", "Other");
  import_->AddTemporaryFile(inPlace.c_str());
  import_->AddTemporaryFile(stranger.c_str());
  VOQListValVOQUnicodeString paths, names;
  // With true the list gives the files to import, and its first path is the temporary copy of
  // "utm.tif". With false, further down, it gives the temporary files still listed.
  import_->GetFileList(true, paths, names);
  const std::string copy = paths[1].str();
  ASSERT_NE(copy, original);
  EXPECT_EQ(std::filesystem::path(copy).filename(), "utm.tif") << "a copy keeps its file's name";

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  EXPECT_FALSE(std::filesystem::exists(copy)) << "the import's copy is gone";
  EXPECT_TRUE(std::filesystem::exists(original));
  EXPECT_TRUE(std::filesystem::exists(inPlace)) << "a document's file is never deleted";
  EXPECT_TRUE(std::filesystem::exists(stranger)) << "nor a temporary file the import did not make";
  // The build must leave this file alone, so the test that made it removes it.
  VOQSysTemporaryDirectory::Remove(stranger);

  // The copies are made again for the next build, and deleted again after a failed import.
  import_->AddFile(files_.WriteText("bad.tif", "not a raster").c_str(), "bad.tif", true);
  EXPECT_EQ(Build(), E_FAIL);
  VOQListValVOQUnicodeString left, leftNames;
  import_->GetFileList(false, left, leftNames);
  EXPECT_EQ(left.Size(), 2) << "only the two foreign entries remain listed";
}

// Mend: an SRTM tile is placed by its own name; a name that breaks the tile rule is refused.
TEST_F(GeolocatedImportBuild, AnSrtmTileWhoseNameBreaksTheTileRuleIsRefused) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("SRTM", "EPSG:4326", 0.01);
  // The file on disk has a proper tile name; the refusal comes from the name given to `AddFile`,
  // which counts first.
  const std::string tile = files_.WriteTile("N45E006.hgt", 1201, [](int, int) { return 1000; });
  import_->AddFile(tile.c_str(), "Mont Blanc", true);

  EXPECT_EQ(Build(), E_FAIL);
  EXPECT_EQ(Body(), nullptr);
  const VOQUnicodeString name("Mont Blanc");
  EXPECT_EQ(feature_->GetBuildMessage(), VOQMsgCatalog::BuildMessage("VOQTrnGeolocatedImportFtr", "ErrorSRTMFileName",
                                                                     &name, 1));
}

TEST_F(GeolocatedImportBuild, AnUnnamedSrtmTileIsPlacedByItsFilesName) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  // The percentage covers both directions, so a step of n needs 100 / (n * n): 1% means every 10th
  // row and column, and this value every 1200th. Of the 1201 rows and columns only 0 and 1200
  // remain.
  Import("SRTM", "EPSG:4326", 100.0 / (1200.0 * 1200.0));  // every 1200th row and column: the corners
  import_->AddFile(files_.WriteTile("N45E006.hgt", 1201, [](int, int) { return 1000; }).c_str(), "", true);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().ConvertToChar();
  // The corners are in reading order, with the northern row at 46 degrees first and west before
  // east.
  std::vector<Point3> want = Ogr("EPSG:4326", "EPSG:32632",
                                 {{6.0, 46.0, 1000.0}, {7.0, 46.0, 1000.0}, {6.0, 45.0, 1000.0}, {7.0, 45.0, 1000.0}});
  ExpectNear(Points(), Millimetres(want), 1.0);
}

// Mend: the context goes back to null also when an error that the traps let pass goes through.
TEST_F(GeolocatedImportBuild, TheContextIsResetWhenAnErrorPassesThrough) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  Import("GeoTIFF", "EPSG:32632");
  import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);
  import_->AddFile(Raster("later.tif", "EPSG:32632", kX0 + 40.0, kY0).c_str(), "later.tif", true);
  const int before = Geometries();
  // The first file goes in; the second runs out of memory.
  VOQFaultGuard exhausted("VOQCldImportKVEXEngine::InsertFilewithKVEX", 1, 2);

  // The error has to come out of the update unchanged. The checks that follow then show that
  // context, body and copies are put in order on this way out as well.
  EXPECT_THROW(Build(), std::bad_alloc);
  EXPECT_EQ(VOQCldConfigurations::GetContext(), nullptr);
  EXPECT_EQ(Geometries(), before) << "the body made so far is removed";
  VOQListValVOQUnicodeString left, names;
  import_->GetFileList(false, left, names);
  EXPECT_EQ(left.Size(), 0) << "the copies made for the import are deleted";
}

// Mend: a scale of zero (or one that is not finite) is refused instead of putting every point
// at the origin or at infinity.
TEST_F(GeolocatedImportBuild, AScaleOfZeroIsRefused) {
  Geolocate("EPSG:32632", {0.0, 0.0});
  for (double scale : {0.0, std::numeric_limits<double>::infinity()}) {
    Import("GeoTIFF", "EPSG:32632", 100.0, scale);
    // Drops the file of the previous pass, so that each scale is tried with a single file.
    import_->RemoveFiles();
    import_->AddFile(Raster("utm.tif", "EPSG:32632", kX0, kY0).c_str(), "utm.tif", true);
    VOQUnicodeString shown;
    // The refused value is part of the message, so the expected text has to format it in the same
    // way.
    shown.BuildFromNum(scale, "%g");
    EXPECT_EQ(Build(), E_FAIL) << scale;
    EXPECT_EQ(Body(), nullptr) << scale;
    EXPECT_EQ(feature_->GetBuildMessage(),
              VOQMsgCatalog::BuildMessage("VOQTrnGeolocatedImportFtr", "ErrorScale", &shown, 1));
  }
}

}  // namespace
