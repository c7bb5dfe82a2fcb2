// GeoPackages written through GDAL/OGR and read back with OGR: layers of points, lines and
// polygons with holes, their fields and CRS; the refusals of a value or geometry that does
// not fit the layer and of an unknown CRS.
#include <gdal_priv.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <string>

#include "VOQHostError.h"
#include "VOQHostGeoPackage.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::HasSubstr;
using Package = VOQHostGeoPackage;
using Type = Package::FieldType;

// Every test gets a folder of its own from the base class, so files of the same name in different
// tests do not meet.
class HostGeoPackageTest : public VOQHostTempFolder {
 protected:
  // The result is null when GDAL cannot open the file, so a caller asserts on it before using it.
  // The dataset owns its layers: their pointers hold only as long as it lives.
  std::unique_ptr<GDALDataset> Open(const std::string& path) {
    return std::unique_ptr<GDALDataset>(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  }
  // Runs `work` and hands back the message of the VOQHostError it throws. When nothing is thrown
  // the result is empty, so a HasSubstr check on it fails; an exception of another type passes
  // through and fails the test.
  template <class Work>
  static std::string Refusal(Work work) {
    try {
      work();
    } catch (const VOQHostError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(HostGeoPackageTest, LayersComeBackWithTheirGeometriesFieldsAndCrs) {
  const std::string path = PathOf("out.gpkg");
  {
    // The inner block closes and destroys the package before the file is opened for reading.
    Package package(path, "EPSG:32632");
    package.AddLayer("areas", Package::Shape::Polygons, {{"id", Type::Integer}, {"name", Type::Text}, {"area", Type::Real}});
    // Outer ring 10 by 10 with a 2 by 2 hole, area 100 - 4 = 96. Rings are given without repeating
    // their first point, and the hole runs the opposite way round.
    Package::Polygon square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{4, 4}, {4, 6}, {6, 6}, {6, 4}}}};
    // A triangle with legs of 1, area 0.5, which brings the feature to 96.5.
    Package::Polygon apart{{{20, 0}, {21, 0}, {21, 1}}, {}};
    package.Add(Package::Polygons{square, apart}, {std::int64_t{7}, std::string("Basin.7"), 96.5});
    package.AddLayer("lines", Package::Shape::Line, {{"name", Type::Text}});
    package.Add(Package::Line{{0, 0, 1}, {5, 5, 2}}, {std::string("Ridge.1")});
    package.AddLayer("points", Package::Shape::Point, {{"slope", Type::Real}});
    package.Add(Package::Point{1, 2, 3}, {0.25});
    package.AddLayer("empty", Package::Shape::Line, {});
    package.Close();
  }
  const auto dataset = Open(path);
  ASSERT_TRUE(dataset);
  ASSERT_EQ(dataset->GetLayerCount(), 4);

  OGRLayer* areas = dataset->GetLayerByName("areas");
  ASSERT_TRUE(areas);
  ASSERT_TRUE(areas->GetSpatialRef());
  EXPECT_STREQ(areas->GetSpatialRef()->GetAuthorityCode(nullptr), "32632");
  // wkbFlatten drops the z flag, so the check is on the kind of geometry alone.
  EXPECT_EQ(wkbFlatten(areas->GetGeomType()), wkbMultiPolygon);
  // GetNextFeature passes ownership to the caller, unlike GetLayerByName.
  std::unique_ptr<OGRFeature> feature(areas->GetNextFeature());
  ASSERT_TRUE(feature);
  EXPECT_EQ(feature->GetFieldAsInteger64("id"), 7);
  EXPECT_STREQ(feature->GetFieldAsString("name"), "Basin.7");
  EXPECT_DOUBLE_EQ(feature->GetFieldAsDouble("area"), 96.5);
  const auto* multi = feature->GetGeometryRef()->toMultiPolygon();
  ASSERT_EQ(multi->getNumGeometries(), 2);
  EXPECT_EQ(multi->getGeometryRef(0)->getNumInteriorRings(), 1) << "the hole is kept";
  EXPECT_DOUBLE_EQ(multi->get_Area(), 100.0 - 4.0 + 0.5);

  OGRLayer* lines = dataset->GetLayerByName("lines");
  ASSERT_TRUE(lines);
  std::unique_ptr<OGRFeature> line(lines->GetNextFeature());
  ASSERT_TRUE(line);
  const auto* string = line->GetGeometryRef()->toLineString();
  ASSERT_EQ(string->getNumPoints(), 2);
  EXPECT_DOUBLE_EQ(string->getZ(1), 2.0) << "lines carry z";
  OGRLayer* points = dataset->GetLayerByName("points");
  ASSERT_TRUE(points);
  std::unique_ptr<OGRFeature> point(points->GetNextFeature());
  ASSERT_TRUE(point);
  EXPECT_DOUBLE_EQ(point->GetGeometryRef()->toPoint()->getY(), 2.0);
  EXPECT_EQ(dataset->GetLayerByName("empty")->GetFeatureCount(), 0);
}

TEST_F(HostGeoPackageTest, RefusalsNameTheFileAndTheFault) {
  EXPECT_THAT(Refusal([&] { Package(PathOf("a.gpkg"), "EPSG:99999999"); }), HasSubstr("the CRS \"EPSG:99999999\" is unknown"));
  EXPECT_THAT(Refusal([&] { Package(PathOf("none/b.gpkg"), "EPSG:4326"); }), HasSubstr("cannot be made"));
  Package package(PathOf("c.gpkg"), "EPSG:4326");
  // This check has to come before the AddLayer below, as it needs a package without layers.
  EXPECT_THAT(Refusal([&] { package.Add(Package::Point{0, 0, 0}, {}); }), HasSubstr("before any layer"));
  package.AddLayer("p", Package::Shape::Point, {{"n", Type::Integer}});
  EXPECT_THAT(Refusal([&] { package.Add(Package::Point{0, 0, 0}, {1.5}); }), HasSubstr("the value of n is not of its type"));
  EXPECT_THAT(Refusal([&] { package.Add(Package::Point{0, 0, 0}, {}); }), HasSubstr("0 values for 1 fields"));
  // The integer value fits the field here, which leaves the geometry as the only reason to refuse.
  EXPECT_THAT(Refusal([&] { package.Add(Package::Line{{0, 0, 0}, {1, 1, 1}}, {std::int64_t{1}}); }),
              HasSubstr("not of the layer's kind"));
}

}  // namespace
