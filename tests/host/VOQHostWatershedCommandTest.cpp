// voq-host watershed end to end, on a GeoTIFF of three Gaussian pits in a bowl whose spill
// depths are known: the GeoPackage's six layers in the run's CRS read back with OGR, the
// basins at thresholds around the spill depths, the drops, longest paths and catchments
// against the basins, the XML report against the basins layer, the picture and the report;
// and the refusals, which leave an earlier run's results as they were.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "VOQHostLayerReader.h"
#include "VOQHostProgram.h"

#ifdef VOQ_HOST_PATH

namespace {

// z = 100 + 0.01 (x^2 + y^2) - sum d exp(-((x - c)^2 + y^2) / 36) metres, local x -35 to 35
// and y -15 to 15 on a 1 m grid, placed at (500000, 5000000) of UTM 32N. Pits (c, d): (20, 25)
// deep, (0, 12) middle, (-20, 7) shallow; the shallow pit spills into the middle one about
// 3.3 m above its sink, the middle one into the deep one about 10.7 m above its own.
constexpr double kEast = 500000.0, kNorth = 5000000.0;
constexpr int kColumns = 71, kRows = 31;
const double kPits[3][2] = {{20.0, 25.0}, {0.0, 12.0}, {-20.0, 7.0}};

double Height(double x, double y) {
  double z = 100.0 + 0.01 * (x * x + y * y);
  for (const auto& pit : kPits) z -= pit[1] * std::exp(-((x - pit[0]) * (x - pit[0]) + y * y) / 36.0);
  return z;
}

using Geometry = std::unique_ptr<OGRGeometry>;

class HostWatershedCommandTest : public VOQHostProgram {
 protected:
  void SetUp() override {
    VOQHostProgram::SetUp();
    std::vector<float> values;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) values.push_back(static_cast<float>(Height(c - 35.0, 15.0 - r)));
    tif_ = GeoTiff("pits.tif", kColumns, kRows, {kEast - 35.5, 1.0, 0.0, kNorth + 15.5, 0.0, -1.0}, "EPSG:32632", values);
  }
  int Watershed(const std::string& options, const std::string& out) {
    return Shell("watershed '" + tif_ + "' --crs EPSG:32632 --tolerance 5 " + options + " --out '" + out + "'");
  }
  using Feature = VOQHostLayerFeature;
  static std::vector<Feature> Layer(GDALDataset& package, const char* name) { return VOQHostReadLayer(package, name); }
  static std::unique_ptr<GDALDataset> Package(const std::string& folder) {
    return VOQHostOpenPackage(folder + "/watershed.gpkg");
  }
  static Geometry PointAt(double x, double y) { return Geometry(new OGRPoint(kEast + x, kNorth + y)); }
  static double Number(const Feature& f, const char* field) { return f.Number(field); }

  std::string tif_;
};

// At threshold 0 every pit is a basin. Drops: a row across each pit's side, a grid east of
// the deep pit, and one off the terrain; catchments: a point at the deep pit's bottom and a
// line across the slope that runs down into it from the east.
TEST_F(HostWatershedCommandTest, ThePitsGiveTheirBasinsPathsAndCatchmentsInSixLayers) {
  std::ostringstream drops;
  drops.precision(12);
  drops << "# x y in metres of UTM 32N\n";
  for (const double x : {-17.0, 4.0, 15.0}) drops << kEast + x << ' ' << kNorth + 3.0 << " 0\n";
  for (int x = 24; x <= 34; ++x)
    for (int y = -14; y <= 14; y += 2) drops << kEast + x << ' ' << kNorth + y << '\n';
  drops << kEast + 900.0 << ' ' << kNorth << "   # off the terrain\n";
  const std::string catchments = Written("catchments.txt", "point " + std::to_string(kEast + 20.0) + " " +
                                                               std::to_string(kNorth) + "\nline\n" +
                                                               std::to_string(kEast + 30.0) + " " + std::to_string(kNorth - 8.0) + "\n" +
                                                               std::to_string(kEast + 30.0) + " " + std::to_string(kNorth + 8.0) + "\n");
  ASSERT_EQ(Watershed("--drops '" + Written("drops.txt", drops.str()) + "' --catchments '" + catchments + "'", Out()), 0)
      << err_;

  const auto package = Package(Out());
  ASSERT_TRUE(package);
  for (const char* name : {"basins", "ridges", "valleys", "drop_paths", "longest_paths", "slope_vectors", "catchments"}) {
    OGRLayer* layer = package->GetLayerByName(name);
    ASSERT_TRUE(layer) << name;
    ASSERT_TRUE(layer->GetSpatialRef()) << name;
    EXPECT_STREQ(layer->GetSpatialRef()->GetAuthorityCode(nullptr), "32632") << name;
  }
  const std::vector<Feature> basins = Layer(*package, "basins");
  ASSERT_EQ(basins.size(), 3u) << "one basin per pit";
  double area = 0.0;
  std::vector<const Feature*> basinOfPit;
  for (const auto& pit : kPits) {
    const Geometry bottom = PointAt(pit[0], 0.0);
    const Feature* owner = nullptr;
    for (const Feature& b : basins)
      if (b.geometry->Contains(bottom.get())) owner = &b;
    ASSERT_TRUE(owner) << "the basin of the pit at x " << pit[0];
    basinOfPit.push_back(owner);
  }
  for (const Feature& b : basins) {
    area += Number(b, "area_m2");
    EXPECT_NEAR(Number(b, "area_m2"), b.geometry->toMultiPolygon()->get_Area(), 1e-6 * Number(b, "area_m2"))
        << "the polygon covers the basin's triangles";
  }
  EXPECT_NEAR(area, 70.0 * 30.0, 1e-6 * 2100.0) << "the basins cover the terrain";
  EXPECT_NEAR(Number(*basinOfPit[2], "depth_m"), 3.3, 0.3) << "the shallow pit spills into the middle one";
  EXPECT_NEAR(Number(*basinOfPit[1], "depth_m"), 10.7, 0.3);

  // Every drop path runs downhill and ends in a pit.
  const std::vector<Feature> paths = Layer(*package, "drop_paths");
  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "drops off the terrain"), "1");
  EXPECT_EQ(paths.size(), 3u + 11u * 15u);
  const Geometry east(new OGRLineString());
  east->toLineString()->addPoint(kEast + 30.0, kNorth - 8.0);
  east->toLineString()->addPoint(kEast + 30.0, kNorth + 8.0);
  const std::vector<Feature> catchmentLayer = Layer(*package, "catchments");
  ASSERT_EQ(catchmentLayer.size(), 2u);
  EXPECT_EQ(catchmentLayer[0].fields.at("input_kind"), "point");
  EXPECT_EQ(catchmentLayer[0].fields.at("input"), "1");
  EXPECT_EQ(catchmentLayer[1].fields.at("input_kind"), "line");
  EXPECT_EQ(catchmentLayer[1].fields.at("input"), "2");
  const Geometry lineCatchment(catchmentLayer[1].geometry->Buffer(0.5));
  int crossing = 0;
  for (const Feature& path : paths) {
    const OGRLineString* line = path.geometry->toLineString();
    ASSERT_GE(line->getNumPoints(), 2);
    for (int k = 1; k < line->getNumPoints(); ++k) EXPECT_LE(line->getZ(k), line->getZ(k - 1) + 1e-6) << "downhill";
    const double endX = line->getX(line->getNumPoints() - 1) - kEast, endY = line->getY(line->getNumPoints() - 1) - kNorth;
    bool inPit = false;
    for (const auto& pit : kPits) inPit = inPit || std::hypot(endX - pit[0], endY) < 2.0;
    EXPECT_TRUE(inPit) << "a drop from " << path.fields.at("start_x") << " ends at " << endX << " " << endY;
    EXPECT_NEAR(line->getX(0), Number(path, "start_x"), 1e-3) << "starts below its point";
    // The catchment of the line holds every start whose water crosses it.
    if (path.geometry->Intersects(east.get())) {
      ++crossing;
      const Geometry start = PointAt(Number(path, "start_x") - kEast, Number(path, "start_y") - kNorth);
      EXPECT_TRUE(lineCatchment->Contains(start.get()))
          << "upstream of the line: " << path.fields.at("start_x") << " " << path.fields.at("start_y");
    }
  }
  EXPECT_GT(crossing, 10) << "enough water crosses the line to tell";

  // The point at the deep pit's bottom drains the deep pit's basin, no more, no less.
  const Geometry apart(catchmentLayer[0].geometry->SymDifference(basinOfPit[0]->geometry.get()));
  ASSERT_TRUE(apart);
  EXPECT_LT(OGR_G_Area(OGRGeometry::ToHandle(apart.get())), 1e-6);
  EXPECT_NEAR(Number(catchmentLayer[0], "area_m2"), Number(*basinOfPit[0], "area_m2"), 1e-6);

  // Each longest path lies in its basin.
  const std::vector<Feature> longest = Layer(*package, "longest_paths");
  EXPECT_EQ(longest.size(), 3u);
  for (const Feature& path : longest) {
    const Feature* basin = nullptr;
    for (const Feature& b : basins)
      if (b.fields.at("id") == path.fields.at("basin_id")) basin = &b;
    ASSERT_TRUE(basin) << path.fields.at("basin_id");
    const Geometry around(basin->geometry->Buffer(0.01));
    EXPECT_TRUE(around->Contains(path.geometry.get())) << "basin " << path.fields.at("basin_id");
    EXPECT_GT(Number(path, "length_m"), 5.0);
  }
  for (const Feature& slope : Layer(*package, "slope_vectors")) {
    EXPECT_GE(Number(slope, "azimuth"), 0.0);
    EXPECT_LT(Number(slope, "azimuth"), 360.0);
    EXPECT_GE(Number(slope, "slope"), 0.0);
  }

  // The XML report's basins are the layer's: names, areas, depths.
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file((Out() + "/watershed.xml").c_str()));
  std::size_t reported = 0;
  for (pugi::xml_node basin : xml.child("WatershedReport").child("WatershedSegmentation").children("Basin")) {
    ++reported;
    const Feature* same = nullptr;
    for (const Feature& b : basins)
      if (b.fields.at("name") == basin.attribute("CellName").value()) same = &b;
    ASSERT_TRUE(same) << basin.attribute("CellName").value();
    const pugi::xml_node figures = basin.child("BasinAttributes");
    EXPECT_NEAR(figures.attribute("Area").as_double(), Number(*same, "area_m2"), 1e-3);
    EXPECT_NEAR(figures.attribute("Depth").as_double(), Number(*same, "depth_m"), 0.005);
  }
  EXPECT_EQ(reported, basins.size());
  EXPECT_EQ(std::string(xml.child("WatershedReport").child("ParamsNode").attribute("DepthUnit").value()), "m");

  std::unique_ptr<GDALDataset> png(GDALDataset::Open((Out() + "/watershed.png").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->GetRasterXSize(), 1024);
  EXPECT_EQ(png->GetRasterYSize(), static_cast<int>(std::lround(1024.0 * 30.0 / 70.0)));

  // The report's counts are the layers'.
  EXPECT_EQ(ReportValue(report, "basins merged"), "3");
  EXPECT_EQ(ReportValue(report, "basins unmerged"), "3");
  EXPECT_EQ(ReportValue(report, "threshold"), "0.000 mm");
  for (const auto& [key, layer] : {std::pair{"ridges", "ridges"}, std::pair{"valleys", "valleys"},
                                   std::pair{"drop paths", "drop_paths"}, std::pair{"slope vectors", "slope_vectors"},
                                   std::pair{"catchments", "catchments"}, std::pair{"longest paths", "longest_paths"}})
    EXPECT_EQ(ReportValue(report, key), std::to_string(package->GetLayerByName(layer)->GetFeatureCount())) << key;
  EXPECT_GT(std::stoi(ReportValue(report, "valleys")), 0);
  EXPECT_GT(std::stoi(ReportValue(report, "slope vectors")), 0);
  EXPECT_FALSE(ReportValue(report, "time watershed").empty());
}

// The shallow pit spills at about 3.3 m, the middle one at about 10.7 m. The catchment of a
// point at the middle pit's bottom is the middle pit's basin before merging, at every
// threshold.
TEST_F(HostWatershedCommandTest, AThresholdBetweenSpillDepthsMergesExactlyTheShallowerBasins) {
  const std::string catchments =
      Written("middle.txt", "point " + std::to_string(kEast) + " " + std::to_string(kNorth) + "\n");
  double middle = 0.0;
  for (const auto& [threshold, merged] : {std::pair{"0", "3"}, std::pair{"5000", "2"}, std::pair{"20000", "1"}}) {
    SCOPED_TRACE(threshold);
    const std::string out = PathOf(std::string("t") + threshold);
    ASSERT_EQ(Watershed(std::string("--threshold ") + threshold + " --catchments '" + catchments + "'", out), 0) << err_;
    const std::string report = ReadFile(out + "/report.txt");
    EXPECT_EQ(ReportValue(report, "basins unmerged"), "3");
    EXPECT_EQ(ReportValue(report, "basins merged"), merged);
    const auto package = Package(out);
    ASSERT_TRUE(package);
    const std::vector<Feature> basins = Layer(*package, "basins");
    EXPECT_EQ(std::to_string(basins.size()), merged);
    double area = 0.0;
    const Geometry bottom = PointAt(0.0, 0.0);
    for (const Feature& b : basins) {
      area += Number(b, "area_m2");
      if (threshold == std::string("0") && b.geometry->Contains(bottom.get())) middle = Number(b, "area_m2");
    }
    EXPECT_NEAR(area, 2100.0, 1e-6 * 2100.0);
    const std::vector<Feature> catchment = Layer(*package, "catchments");
    ASSERT_EQ(catchment.size(), 1u);
    EXPECT_GT(middle, 0.0);
    EXPECT_NEAR(Number(catchment[0], "area_m2"), middle, 1e-6);
  }
}

TEST_F(HostWatershedCommandTest, RefusalsNameTheFaultAndLeaveAnEarlierRunAsItWas) {
  ASSERT_EQ(Watershed("", Out()), 0) << err_;
  const std::vector<std::string> names = NamesIn(Out());
  const std::string report = ReadFile(Out() + "/report.txt"), package = ReadFile(Out() + "/watershed.gpkg");

  struct Case {
    const char* why;
    std::string arguments;
    const char* message;
  };
  const std::string file = " '" + tif_ + "' --crs EPSG:32632";
  const std::string out = " --out '" + Out() + "'";
  const std::vector<Case> cases = {
      {"missing file", " '" + PathOf("none.tif") + "' --crs EPSG:32632" + out, "no such file"},
      {"unreadable file", " '" + Written("garbage.xyz", "not a terrain\n") + "' --crs EPSG:32632" + out, "import failed"},
      {"unknown CRS", " '" + tif_ + "' --crs EPSG:99999999" + out, "unknown CRS \"EPSG:99999999\""},
      {"threshold not a number", file + " --threshold deep" + out, "\"deep\" is not a number"},
      {"negative threshold", file + " --threshold -1" + out, "the depth threshold must be 0 mm or more"},
      {"tolerance not positive", file + " --tolerance 0" + out, "more than 0 mm"},
      {"missing drops file", file + " --drops '" + PathOf("none.txt") + "'" + out, "none.txt: cannot be read"},
      {"a drops line of one number", file + " --drops '" + Written("d.txt", "# drops\n500010 5000000\n500010\n") + "'" + out,
       "d.txt:3: a drop line takes two numbers"},
      {"a polyline of one vertex", file + " --catchments '" + Written("c1.txt", "line\n500010 5000000\n") + "'" + out,
       "c1.txt:1: a polyline takes at least two vertices"},
      {"an unknown keyword", file + " --catchments '" + Written("c2.txt", "point 500010 5000000\narea\n") + "'" + out,
       "c2.txt:2: unknown keyword \"area\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Shell("watershed" + c.arguments), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(NamesIn(Out()), names);
    EXPECT_TRUE(ReadFile(Out() + "/report.txt") == report);
    EXPECT_TRUE(ReadFile(Out() + "/watershed.gpkg") == package);
  }

  // An output folder that cannot be made: its parent is a file.
  EXPECT_EQ(Shell("watershed" + file + " --out '" + Out() + "/report.txt/sub'"), 1);
  EXPECT_NE(err_.find("report.txt/sub"), std::string::npos) << err_;
  EXPECT_TRUE(ReadFile(Out() + "/report.txt") == report);
}

}  // namespace

#endif
