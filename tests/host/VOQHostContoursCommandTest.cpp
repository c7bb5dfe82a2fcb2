// voq-host contours end to end, on a GeoTIFF of two round hills on a common base whose
// contours are known: the GeoPackage's seven layers in the run's CRS read back with OGR, the
// curves against the analytic terrain and against GDAL's own contours of the raster, the
// summits and the pass, the labels, the drawing, the picture and the report; and the
// refusals, which leave an earlier run's results as they were.
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <pugixml.hpp>

#include <cmath>
#include <map>
#include <memory>

#include "VOQHostLayerReader.h"
#include "VOQHostProgram.h"

#ifdef VOQ_HOST_PATH

namespace {

// z = 100 + 28 exp(-((x - 25)^2 + y^2) / 200) + 28 exp(-((x + 25)^2 + y^2) / 200) metres,
// local x -50 to 50 and y -30 to 30 on a 1 m grid, placed at (500000, 5000000) of UTM 32N.
// Tops 128 m at x = +-25, the saddle between them at the centre, 102.46 m.
constexpr double kEast = 500000.0, kNorth = 5000000.0;
constexpr int kColumns = 101, kRows = 61;
constexpr double kTops[2] = {-25.0, 25.0};

double Height(double x, double y) {
  double z = 100.0;
  for (double c : kTops) z += 28.0 * std::exp(-((x - c) * (x - c) + y * y) / 200.0);
  return z;
}

using Geometry = std::unique_ptr<OGRGeometry>;

class HostContoursCommandTest : public VOQHostProgram {
 protected:
  void SetUp() override {
    VOQHostProgram::SetUp();
    std::vector<float> values;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) values.push_back(static_cast<float>(Height(c - 50.0, 30.0 - r)));
    tif_ = GeoTiff("hills.tif", kColumns, kRows, {kEast - 50.5, 1.0, 0.0, kNorth + 30.5, 0.0, -1.0}, "EPSG:32632", values);
  }
  int Contours(const std::string& options, const std::string& out) {
    return Shell("contours '" + tif_ + "' --crs EPSG:32632 --tolerance 5 " + options + " --out '" + out + "'");
  }
  using Feature = VOQHostLayerFeature;
  static std::vector<Feature> Layer(GDALDataset& package, const char* name) { return VOQHostReadLayer(package, name); }
  static std::unique_ptr<GDALDataset> Package(const std::string& folder) {
    return VOQHostOpenPackage(folder + "/contours.gpkg");
  }
  static double Number(const Feature& f, const char* field) { return f.Number(field); }
  static const OGRPoint& PointOf(const Feature& f) { return *f.geometry->toPoint(); }

  // The total length of GDAL's contours of the raster at `levels`.
  double GdalContourLength(const std::vector<double>& levels) const {
    std::unique_ptr<GDALDataset> raster(GDALDataset::Open(tif_.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("Memory");
    if (!raster || !memory) return -1.0;
    std::unique_ptr<GDALDataset> lines(memory->Create("", 0, 0, 0, GDT_Unknown, nullptr));
    OGRLayer* layer = lines->CreateLayer("contours", nullptr, wkbLineString, nullptr);
    OGRFieldDefn altitude("altitude", OFTReal);
    layer->CreateField(&altitude);
    std::string fixed = "FIXED_LEVELS=";
    for (double level : levels) fixed += std::to_string(level) + ",";
    fixed.pop_back();
    char* options[] = {fixed.data(), const_cast<char*>("ELEV_FIELD=0"), nullptr};
    if (GDALContourGenerateEx(raster->GetRasterBand(1), layer, options, nullptr, nullptr) != CE_None) return -1.0;
    double length = 0.0;
    layer->ResetReading();
    while (OGRFeature* raw = layer->GetNextFeature()) {
      std::unique_ptr<OGRFeature> f(raw);
      length += f->GetGeometryRef()->toLineString()->get_Length();
    }
    return length;
  }

  std::string tif_;
};

TEST_F(HostContoursCommandTest, TheHillsGiveTheirContoursSummitsAndPassInSevenLayers) {
  ASSERT_EQ(Contours("--step 5 --minor 4", Out()), 0) << err_;

  const auto package = Package(Out());
  ASSERT_TRUE(package);
  for (const char* name : {"major_contours", "minor_contours", "labels", "summits", "depressions", "passes", "spot_heights"}) {
    OGRLayer* layer = package->GetLayerByName(name);
    ASSERT_TRUE(layer) << name;
    ASSERT_TRUE(layer->GetSpatialRef()) << name;
    EXPECT_STREQ(layer->GetSpatialRef()->GetAuthorityCode(nullptr), "32632") << name;
  }

  // Majors at 105 to 125 m, each a closed ring round either top; between two majors four
  // minors, and four more above 125 m up to the tops (126 to 128 m: 126, 127, 128 only where
  // the terrain reaches them), none below 105 m since the base lies at 100 m and the saddle
  // at 102.46 m cuts the minors 101 to 104 into curves round both hills.
  const std::vector<Feature> majors = Layer(*package, "major_contours");
  EXPECT_EQ(majors.size(), 10u) << "two rings per major level";
  std::map<double, int> perLevel;
  for (const Feature& f : majors) ++perLevel[Number(f, "altitude")];
  EXPECT_EQ(perLevel, (std::map<double, int>{{105, 2}, {110, 2}, {115, 2}, {120, 2}, {125, 2}}));

  // Every point of a curve lies on the terrain at its altitude: within the surface's
  // tolerance (5 mm) and the error of the raster's triangles, at most half the largest
  // second derivative of the hills (28 / 100 per m) times the squared cell side (1 m).
  const double bound = 0.005 + 0.5 * 0.28;
  double worst = 0.0;
  for (const char* name : {"major_contours", "minor_contours"})
    for (const Feature& f : Layer(*package, name)) {
      const OGRLineString* line = f.geometry->toLineString();
      for (int k = 0; k < line->getNumPoints(); ++k)
        worst = std::max(worst, std::fabs(Height(line->getX(k) - kEast, line->getY(k) - kNorth) - Number(f, "altitude")));
    }
  EXPECT_LE(worst, bound);

  double length = 0.0;
  for (const Feature& f : majors) length += f.geometry->toLineString()->get_Length();
  const double gdal = GdalContourLength({105, 110, 115, 120, 125});
  EXPECT_NEAR(length, gdal, 0.01 * gdal) << "the majors against gdal_contour's on the same raster";

  const std::vector<Feature> summits = Layer(*package, "summits"), passes = Layer(*package, "passes");
  ASSERT_EQ(summits.size(), 2u);
  for (const Feature& s : summits) {
    const OGRPoint& p = PointOf(s);
    EXPECT_NEAR(std::fabs(p.getX() - kEast), 25.0, 1.5);
    EXPECT_NEAR(p.getY(), kNorth, 1.5);
    EXPECT_NEAR(Number(s, "altitude"), 128.0, 0.1);
  }
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_NEAR(PointOf(passes[0]).getX(), kEast, 3.0);
  EXPECT_NEAR(PointOf(passes[0]).getY(), kNorth, 3.0);
  EXPECT_TRUE(Layer(*package, "depressions").empty());
  const std::vector<Feature> spots = Layer(*package, "spot_heights");
  for (const Feature& s : spots)
    EXPECT_NEAR(Number(s, "altitude"), Height(PointOf(s).getX() - kEast, PointOf(s).getY() - kNorth), bound);

  // A label reads its curve's altitude, and stands on a major curve of that altitude.
  const std::vector<Feature> labels = Layer(*package, "labels");
  ASSERT_FALSE(labels.empty());
  for (const Feature& l : labels) {
    const double z = PointOf(l).getZ();
    EXPECT_EQ(perLevel.count(z), 1u) << "labels go on majors";
    EXPECT_DOUBLE_EQ(std::stod(l.fields.at("text")), z) << l.fields.at("text");
    double nearest = 1e9;
    for (const Feature& f : majors)
      if (Number(f, "altitude") == z) nearest = std::min(nearest, f.geometry->Distance(l.geometry.get()));
    EXPECT_LT(nearest, 0.5);
  }

  // The drawing: a polyline per curve piece (curves broken under their labels), a text per
  // label and spot point.
  pugi::xml_document svg;
  ASSERT_TRUE(svg.load_file((Out() + "/contours.svg").c_str()));
  std::size_t polylines = 0, texts = 0;
  for (const pugi::xpath_node& n : svg.select_nodes("//*[local-name()='polyline']")) polylines += n.node() ? 1 : 0;
  for (const pugi::xpath_node& n : svg.select_nodes("//*[local-name()='text']")) texts += n.node() ? 1 : 0;
  const std::size_t curves = majors.size() + Layer(*package, "minor_contours").size();
  EXPECT_GE(polylines, curves);
  EXPECT_LE(polylines, curves + labels.size());
  EXPECT_EQ(texts, labels.size() + summits.size() + passes.size() + spots.size());

  std::unique_ptr<GDALDataset> png(GDALDataset::Open((Out() + "/contours.png").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->GetRasterXSize(), 1024);
  EXPECT_EQ(png->GetRasterYSize(), static_cast<int>(std::lround(1024.0 * 60.0 / 100.0)));

  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "step"), "5.000 m");
  EXPECT_EQ(ReportValue(report, "minor count"), "4");
  EXPECT_EQ(ReportValue(report, "major contours"), std::to_string(majors.size()));
  const std::vector<Feature> minors = Layer(*package, "minor_contours");
  EXPECT_EQ(ReportValue(report, "minor contours"), std::to_string(minors.size()));
  double minorLength = 0.0;
  for (const Feature& f : minors) minorLength += f.geometry->toLineString()->get_Length();
  EXPECT_NEAR(std::stod(ReportValue(report, "minor contours length")), minorLength, 0.01);
  EXPECT_EQ(ReportValue(report, "labels"), std::to_string(labels.size()));
  EXPECT_EQ(ReportValue(report, "summits"), "2");
  EXPECT_EQ(ReportValue(report, "passes"), "1");
  EXPECT_EQ(ReportValue(report, "spot heights"), std::to_string(spots.size()));
}

TEST_F(HostContoursCommandTest, TheDefaultStepGivesAtMost25Majors) {
  // 100 to 128 m: a step of 1 m gives 28 majors, 2 m gives 14.
  ASSERT_EQ(Contours("", Out()), 0) << err_;
  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "step"), "2.000 m");
  EXPECT_EQ(ReportValue(report, "minor count"), "4");
  EXPECT_EQ(ReportValue(report, "major levels"), "14");
}

TEST_F(HostContoursCommandTest, RefusalsNameTheFaultAndLeaveAnEarlierRunAsItWas) {
  ASSERT_EQ(Contours("--step 10", Out()), 0) << err_;
  const std::vector<std::string> names = NamesIn(Out());
  const std::string report = ReadFile(Out() + "/report.txt"), package = ReadFile(Out() + "/contours.gpkg");

  struct Case {
    const char* why;
    std::string options;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"step not a number", "--step high", "\"high\" is not a number"},
      {"step of 0", "--step 0", "the contour step must be more than 0 m"},
      {"negative step", "--step -5", "the contour step must be more than 0 m"},
      {"minor count above 1000", "--minor 1001", "\"1001\" is not an integer from 0 to 1000"},
      {"minor count not whole", "--minor 2.5", "\"2.5\" is not an integer from 0 to 1000"},
      {"too many levels", "--step 0.0001", "than the contour map allows"},
      {"no level within the altitudes", "--step 1000 --minor 0", "the contour map failed: "},
      {"tolerance not positive", "--tolerance 0", "more than 0 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Contours(c.options, Out()), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(NamesIn(Out()), names);
    EXPECT_TRUE(ReadFile(Out() + "/report.txt") == report);
    EXPECT_TRUE(ReadFile(Out() + "/contours.gpkg") == package);
  }
}

}  // namespace

#endif
