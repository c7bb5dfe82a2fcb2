// voq-host drape end to end, on files written at test time: a relief of 41 x 31 samples
// 10 m apart in UTM 32N with its north-east corner void, an image of coloured blocks in the
// same CRS over its northern part and one in WGS 84 degrees over its south-west corner. The
// OBJ's texture coordinates must put each image's colour where the image lies, through the
// shader path and through the GDAL merge; the top view shows the images and nothing beyond
// the terrain; refusals name their fault and leave an earlier run's results as they were.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <array>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "VOQHostProgram.h"

#ifdef VOQ_HOST_PATH

namespace {

constexpr double kEast = 500000.0, kNorth = 5000000.0;  // the relief's south-west sample
constexpr int kColumns = 41, kRows = 31;                // 400 m by 300 m

// Image A, EPSG:32632: 12 x 8 pixels of 20 m over x 500000..500240, y 5000120..5000280, in
// blocks of 2 x 2 pixels, each of its own colour.
constexpr double kAWest = 500000.0, kANorth = 5000280.0, kAPixel = 20.0;
constexpr int kAColumns = 12, kARows = 8;
// Image B, EPSG:4326: 16 x 12 pixels over the south-west corner, about 10 m each, in blocks
// of 4 x 4 pixels.
constexpr int kBColumns = 16, kBRows = 12;

std::array<int, 3> ColourA(int column, int row) { return {40 + 35 * (column / 2), 40 + 45 * (row / 2), 220}; }
std::array<int, 3> ColourB(int column, int row) { return {230, 30 + 55 * (column / 4), 30 + 55 * (row / 4)}; }

using Pixel = std::function<std::array<int, 3>(int column, int row)>;

std::unique_ptr<OGRCoordinateTransformation> Conversion(const char* from, const char* to) {
  OGRSpatialReference a, b;
  a.SetFromUserInput(from);
  b.SetFromUserInput(to);
  a.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  b.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return std::unique_ptr<OGRCoordinateTransformation>(OGRCreateCoordinateTransformation(&a, &b));
}

struct Obj {
  std::vector<std::array<double, 3>> v;
  std::vector<std::array<double, 2>> vt;
  std::vector<std::array<std::array<int, 2>, 3>> f;
  std::string mtllib;
  double originX = NAN, originY = NAN;
};

Obj ReadObj(const std::string& path) {
  Obj obj;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "v") {
      std::array<double, 3> p{};
      words >> p[0] >> p[1] >> p[2];
      obj.v.push_back(p);
    } else if (tag == "vt") {
      std::array<double, 2> t{};
      words >> t[0] >> t[1];
      obj.vt.push_back(t);
    } else if (tag == "f") {
      std::array<std::array<int, 2>, 3> face{};
      for (auto& corner : face) {
        char slash = 0;
        words >> corner[0] >> slash >> corner[1];
      }
      obj.f.push_back(face);
    } else if (tag == "mtllib") {
      words >> obj.mtllib;
    } else if (tag == "#") {
      std::string key;
      words >> key;
      if (key == "origin") words >> obj.originX >> obj.originY;
    }
  }
  return obj;
}

struct Picture {
  int width = 0, height = 0, bands = 0;
  std::vector<unsigned char> samples;  // band-interleaved by pixel, row 0 the upper
  std::array<int, 4> At(int column, int row) const {
    std::array<int, 4> p{0, 0, 0, 255};
    for (int b = 0; b < bands; ++b) p[b] = samples[(static_cast<std::size_t>(row) * width + column) * bands + b];
    return p;
  }
  // Bilinear between pixel centres, u along the columns and v up from the lower edge.
  double Sample(double u, double v, int band) const {
    const double x = std::clamp(u * width - 0.5, 0.0, width - 1.0);
    const double y = std::clamp((1.0 - v) * height - 0.5, 0.0, height - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double fx = x - x0, fy = y - y0;
    return (1 - fy) * ((1 - fx) * At(x0, y0)[band] + fx * At(x1, y0)[band]) +
           fy * ((1 - fx) * At(x0, y1)[band] + fx * At(x1, y1)[band]);
  }
};

Picture ReadPicture(const std::string& path) {
  Picture p;
  std::unique_ptr<GDALDataset> d(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!d) return p;
  p.width = d->GetRasterXSize();
  p.height = d->GetRasterYSize();
  p.bands = d->GetRasterCount();
  p.samples.resize(static_cast<std::size_t>(p.width) * p.height * p.bands);
  if (d->RasterIO(GF_Read, 0, 0, p.width, p.height, p.samples.data(), p.width, p.height, GDT_Byte, p.bands, nullptr,
                  p.bands, static_cast<GSpacing>(p.bands) * p.width, 1, nullptr) != CE_None)
    p.samples.clear();
  return p;
}

class HostDrapeCommandTest : public VOQHostProgram {
 protected:
  void SetUp() override {
    VOQHostProgram::SetUp();
    std::vector<float> heights;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        heights.push_back(r + (kColumns - 1 - c) < 6 ? -9999.0f : static_cast<float>(100.0 + 0.1 * c + 0.05 * r));
    relief_ = GeoTiff("relief.tif", kColumns, kRows, {kEast - 5.0, 10.0, 0.0, kNorth + 305.0, 0.0, -10.0}, "EPSG:32632",
                      heights);
    imageA_ = Image("north.tif", "GTiff", kAColumns, kARows, {kAWest, kAPixel, 0.0, kANorth, 0.0, -kAPixel},
                    "EPSG:32632", ColourA);
    // B spans x 500000..500160, y 5000000..5000120 of UTM 32N, in degrees.
    auto toDegrees = Conversion("EPSG:32632", "EPSG:4326");
    double x[2] = {kEast, kEast + 160.0}, y[2] = {kNorth + 120.0, kNorth};
    toDegrees->Transform(2, x, y);
    bWest_ = x[0];
    bNorth_ = y[0];
    bPixelX_ = (x[1] - x[0]) / kBColumns;
    bPixelY_ = (y[0] - y[1]) / kBRows;
    imageB_ = Image("corner.png", "PNG", kBColumns, kBRows, {bWest_, bPixelX_, 0.0, bNorth_, 0.0, -bPixelY_},
                    "EPSG:4326", ColourB);
  }

  // An RGB image through GDAL (PNG by a copy of a MEM dataset), its geotransform and CRS
  // kept in the file or, for a PNG, in a world file and the image's CRS given by
  // --image-crs; `g` empty: no georeferencing.
  std::string Image(const std::string& name, const char* driver, int columns, int rows,
                    const std::vector<double>& g, const std::string& crs, const Pixel& pixel) const {
    const std::string path = PathOf(name);
    GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
    std::unique_ptr<GDALDataset> d(mem->Create("", columns, rows, 3, GDT_Byte, nullptr));
    std::vector<unsigned char> samples(static_cast<std::size_t>(columns) * rows * 3);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        for (int b = 0; b < 3; ++b)
          samples[(static_cast<std::size_t>(r) * columns + c) * 3 + b] = static_cast<unsigned char>(pixel(c, r)[b]);
    if (d->RasterIO(GF_Write, 0, 0, columns, rows, samples.data(), columns, rows, GDT_Byte, 3, nullptr, 3, 3 * columns,
                    1, nullptr) != CE_None)
      return {};
    const bool world = std::string(driver) == "PNG";
    if (g.size() == 6 && !world) {
      double t[6];
      std::copy(g.begin(), g.end(), t);
      d->SetGeoTransform(t);
      if (!crs.empty()) {
        OGRSpatialReference srs;
        srs.SetFromUserInput(crs.c_str());
        d->SetSpatialRef(&srs);
      }
    }
    GDALDriver* out = GetGDALDriverManager()->GetDriverByName(driver);
    std::unique_ptr<GDALDataset> copy(out->CreateCopy(path.c_str(), d.get(), FALSE, nullptr, nullptr, nullptr));
    copy.reset();
    std::remove((path + ".aux.xml").c_str());
    if (g.size() == 6 && world) {
      // A world file: pixel sizes, rotation terms, then the centre of the upper-left pixel.
      std::ostringstream text;
      text.precision(17);
      text << g[1] << "\n" << g[4] << "\n" << g[2] << "\n" << g[5] << "\n"
           << g[0] + g[1] / 2 + g[2] / 2 << "\n" << g[3] + g[4] / 2 + g[5] / 2 << "\n";
      WriteFile(path.substr(0, path.rfind('.')) + ".pgw", text.str());
    }
    return path;
  }

  std::vector<std::string> Images() const { return {"--image", imageA_, "--image", imageB_, "--image-crs", "EPSG:4326"}; }
  int Drape(const std::vector<std::string>& options, const std::string& out,
            const std::vector<std::string>& environment = {}) {
    std::vector<std::string> words = {"drape", relief_, "--crs", "EPSG:32632"};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"--out", out});
    return Run(words, Environment(environment));
  }
  // `extra` with the sanitizers' options of the run. The leak check at the end of a run
  // that loaded GDAL's and PROJ's dynamic TLS blocks through the module can stop on a block
  // that the runtime's __tls_get_addr interception of GCC 12 recorded with a bogus range
  // ("Tracer caught signal 11", then "LeakSanitizer has encountered a fatal error"): the
  // runs keep the leak check and leave that interception out.
  static std::vector<std::string> Environment(std::vector<std::string> extra) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    extra.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : std::string()) +
                    "intercept_tls_get_addr=0");
    return extra;
  }

  // Where (x, y) of UTM 32N falls in image B: (column, row) in pixels from its upper-left.
  std::array<double, 2> InB(double x, double y) const {
    auto toDegrees = Conversion("EPSG:32632", "EPSG:4326");
    toDegrees->Transform(1, &x, &y);
    return {(x - bWest_) / bPixelX_, (bNorth_ - y) / bPixelY_};
  }

  // Each vertex of the OBJ whose whole neighbourhood of `margin` metres lies in one block
  // of an image, with the block's colour; the others that lie outside both images' box.
  struct Expected {
    std::size_t vertex;
    std::array<int, 3> colour;
    char image;
  };
  std::vector<Expected> Inside(const Obj& obj, double margin) const {
    std::vector<Expected> inside;
    for (std::size_t k = 0; k < obj.v.size(); ++k) {
      const double x = obj.v[k][0] + obj.originX, y = obj.v[k][1] + obj.originY;
      const double ca = (x - kAWest) / kAPixel, ra = (kANorth - y) / kAPixel;
      const double inBlockA = std::min({std::fmod(ca, 2.0), 2.0 - std::fmod(ca, 2.0), std::fmod(ra, 2.0),
                                        2.0 - std::fmod(ra, 2.0)}) * kAPixel;
      if (ca > 0 && ca < kAColumns && ra > 0 && ra < kARows && inBlockA >= margin)
        inside.push_back({k, ColourA(static_cast<int>(ca), static_cast<int>(ra)), 'A'});
      const std::array<double, 2> b = InB(x, y);
      const double inBlockB = std::min({std::fmod(b[0], 4.0) * 10.0, (4.0 - std::fmod(b[0], 4.0)) * 10.0,
                                        std::fmod(b[1], 4.0) * 10.0, (4.0 - std::fmod(b[1], 4.0)) * 10.0});
      if (b[0] > 0 && b[0] < kBColumns && b[1] > 0 && b[1] < kBRows && inBlockB >= margin)
        inside.push_back({k, ColourB(static_cast<int>(b[0]), static_cast<int>(b[1])), 'B'});
    }
    return inside;
  }

  // The colours of the texture at the texture coordinates of the vertices inside the images
  // are the images' own there.
  void ExpectImageColours(const std::string& folder, double margin, double tolerance) {
    const Obj obj = ReadObj(folder + "/draped.obj");
    const Picture texture = ReadPicture(folder + "/texture.png");
    ASSERT_GE(texture.bands, 3);
    const std::vector<Expected> inside = Inside(obj, margin);
    int perImage[2] = {0, 0};
    for (const Expected& e : inside) {
      ++perImage[e.image - 'A'];
      const auto& t = obj.vt[e.vertex];
      EXPECT_GT(t[0], 0.0);
      EXPECT_LT(t[0], 1.0);
      EXPECT_GT(t[1], 0.0);
      EXPECT_LT(t[1], 1.0);
      for (int b = 0; b < 3; ++b)
        EXPECT_NEAR(texture.Sample(t[0], t[1], b), e.colour[b], tolerance)
            << "image " << e.image << " at vertex " << e.vertex + 1 << " (" << obj.v[e.vertex][0] << ", "
            << obj.v[e.vertex][1] << ") band " << b;
    }
    EXPECT_GE(perImage[0], 8) << "vertices checked in image A";
    EXPECT_GE(perImage[1], 4) << "vertices checked in image B";
  }

  std::string relief_, imageA_, imageB_;
  double bWest_ = 0, bNorth_ = 0, bPixelX_ = 0, bPixelY_ = 0;
};

TEST_F(HostDrapeCommandTest, TheShaderPathPutsEachImagesColoursWhereTheImageLies) {
  std::vector<std::string> options = Images();
  options.insert(options.end(), {"--quality", "10"});
  ASSERT_EQ(Drape(options, Out()), 0) << err_;
  EXPECT_EQ(NamesIn(Out()),
            (std::vector<std::string>{"draped.mtl", "draped.obj", "draped.png", "report.txt", "texture.png"}));

  // The OBJ: the import's vertices, valid faces, the MTL naming the texture.
  const Obj obj = ReadObj(Out() + "/draped.obj");
  const std::size_t valid = RasterSamples(relief_).size();
  EXPECT_EQ(obj.v.size(), valid);
  EXPECT_EQ(obj.vt.size(), obj.v.size());
  ASSERT_FALSE(obj.f.empty());
  for (const auto& face : obj.f)
    for (const auto& corner : face) {
      ASSERT_GE(corner[0], 1);
      ASSERT_LE(corner[0], static_cast<int>(obj.v.size()));
      ASSERT_EQ(corner[1], corner[0]);
    }
  EXPECT_EQ(obj.mtllib, "draped.mtl");
  EXPECT_EQ(obj.originX, kEast);
  EXPECT_EQ(obj.originY, kNorth);
  EXPECT_NE(ReadFile(Out() + "/draped.mtl").find("map_Kd -clamp on texture.png"), std::string::npos);
  EXPECT_NE(ReadFile(Out() + "/draped.mtl").find("Kd 1 1 1"), std::string::npos);

  // The baked texture: 10 % of 10000 pixels a side, 0.28 m a texel here.
  const Picture texture = ReadPicture(Out() + "/texture.png");
  EXPECT_EQ(texture.width, 1000);
  EXPECT_EQ(texture.height, 1000);
  ExpectImageColours(Out(), 2.0, 6.0);

  // Vertices beyond both images' box (the east column, the north row) fall outside the
  // texture; between the images the texture shows neither.
  int outside = 0;
  for (std::size_t k = 0; k < obj.v.size(); ++k) {
    const double x = obj.v[k][0] + obj.originX, y = obj.v[k][1] + obj.originY;
    if (x > kAWest + kAColumns * kAPixel + 1.0 || y > kANorth + 1.0) {
      ++outside;
      const auto& t = obj.vt[k];
      EXPECT_TRUE(t[0] < 0.0 || t[0] > 1.0 || t[1] < 0.0 || t[1] > 1.0) << x << " " << y;
    }
    if (std::fabs(x - (kEast + 200.0)) < 1e-6 && std::fabs(y - (kNorth + 60.0)) < 1e-6) {
      const auto& t = obj.vt[k];
      EXPECT_GT(std::fabs(texture.Sample(t[0], t[1], 2) - 220.0), 10.0) << "not image A's";
      EXPECT_GT(std::fabs(texture.Sample(t[0], t[1], 0) - 230.0), 10.0) << "not image B's";
    }
  }
  EXPECT_GT(outside, 20);

  // The top view: 400 m by 300 m in 2048 columns, north up, an image's colour over each,
  // nothing over the void in the north-east corner.
  const Picture top = ReadPicture(Out() + "/draped.png");
  ASSERT_EQ(top.bands, 4);
  EXPECT_EQ(top.width, 2048);
  EXPECT_EQ(top.height, 1536);
  const double pixel = 400.0 / 2048.0;
  const auto at = [&](double x, double y) {
    return top.At(static_cast<int>((x - kEast) / pixel), static_cast<int>((kNorth + 300.0 - y) / pixel));
  };
  const std::array<int, 4> overA = at(kAWest + 50.0, kANorth - 30.0), overB = at(kEast + 20.0, kNorth + 15.0);
  for (int b = 0; b < 3; ++b) {
    EXPECT_NEAR(overA[b], ColourA(2, 1)[b], 3) << "band " << b;
    EXPECT_NEAR(overB[b], ColourB(0, 10)[b], 3) << "band " << b;
  }
  EXPECT_EQ(overA[3], 255);
  EXPECT_EQ(at(kEast + 399.0, kNorth + 299.0)[3], 0) << "transparent beyond the terrain";

  // The report names both images, their CRSs, the path that ran and the texture.
  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_NE(ReportValue(report, "image 1 file").find("north.tif"), std::string::npos);
  EXPECT_EQ(ReportValue(report, "image 1 crs"), "EPSG:32632 (the file's)");
  EXPECT_NE(ReportValue(report, "image 2 file").find("corner.png"), std::string::npos);
  EXPECT_EQ(ReportValue(report, "image 2 crs"), "EPSG:4326 (--image-crs)");
  EXPECT_EQ(ReportValue(report, "image 2 size"), "16 x 12 pixels");
  EXPECT_EQ(ReportValue(report, "image 2 overlaps the terrain"), "yes");
  EXPECT_EQ(ReportValue(report, "path").rfind("shader: ", 0), 0u) << ReportValue(report, "path");
  EXPECT_EQ(ReportValue(report, "completion").rfind("1: ", 0), 0u);
  EXPECT_EQ(ReportValue(report, "texture size"), "1000 x 1000 pixels");
  EXPECT_EQ(ReportValue(report, "vertices"), std::to_string(valid));
  EXPECT_EQ(ReportValue(report, "quality"), "10 %");
  EXPECT_TRUE(TemporaryDirectories().empty());
}

TEST_F(HostDrapeCommandTest, TheGdalMergeGivesTheSameColoursAskedOrAfterAFailedShaderRun) {
  struct Case {
    const char* why;
    std::vector<std::string> options, environment;  // the images among the options
    const char* path;
  };
  // Image A cut into 32 tiles of 3 x 1 pixels, beside image B: more images than the
  // shader path takes.
  std::vector<std::string> tiles;
  for (int row = 0; row < kARows; ++row)
    for (int column = 0; column < kAColumns; column += 3) {
      tiles.push_back("--image");
      tiles.push_back(Image("tile-" + std::to_string(row) + "-" + std::to_string(column) + ".tif", "GTiff", 3, 1,
                            {kAWest + column * kAPixel, kAPixel, 0.0, kANorth - row * kAPixel, 0.0, -kAPixel},
                            "EPSG:32632", [&](int c, int) { return ColourA(column + c, row); }));
    }
  tiles.insert(tiles.end(), {"--image", imageB_, "--image-crs", "EPSG:4326"});
  std::vector<std::string> asked = Images();
  asked.push_back("--fallback");
  const Case cases[] = {
      {"asked", asked, {}, "GDAL merge: asked (--fallback)"},
      {"33 images", tiles, {}, "GDAL merge: after a failed shader run (33 images; the shader path takes at most 31)"},
      // A tile the shader path cannot cut fails its run; the display merges instead.
      {"after the shader path", Images(), {"VOQ_HOST_FAULT_POINTS=VOQPixelImage::CreateSubImage"},
       "GDAL merge: after a failed shader run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--quality", "100"});
    ASSERT_EQ(Drape(options, Out(), c.environment), 0) << err_;
    // The merge's pixels are two thirds of the images' mean pixel, sampled nearest: within
    // 15 m of a block's edge a vertex may see the next block.
    ExpectImageColours(Out(), 15.0, 3.0);
    const std::string report = ReadFile(Out() + "/report.txt");
    EXPECT_EQ(ReportValue(report, "path"), c.path);
    EXPECT_EQ(ReportValue(report, "completion").rfind("1: ", 0), 0u);
    EXPECT_TRUE(TemporaryDirectories().empty());
  }
}

TEST_F(HostDrapeCommandTest, RefusalsNameTheFaultAndLeaveAnEarlierRunAsItWas) {
  // The earlier run: a second image, 5 km off, is left out.
  const std::string far = Image("far.tif", "GTiff", 4, 4, {kEast + 5000.0, 20.0, 0.0, kNorth, 0.0, -20.0},
                                "EPSG:32632", ColourA);
  ASSERT_EQ(Drape({"--image", imageA_, "--image", far, "--fallback"}, Out()), 0) << err_;
  EXPECT_NE(err_.find("far.tif does not overlap the terrain: it is left out"), std::string::npos) << err_;
  EXPECT_EQ(ReportValue(ReadFile(Out() + "/report.txt"), "image 2 overlaps the terrain"), "no: left out");
  const std::vector<std::string> names = NamesIn(Out());
  const std::string report = ReadFile(Out() + "/report.txt"), obj = ReadFile(Out() + "/draped.obj");

  const std::string garbage = Written("garbage.png", "not an image");
  const std::string plain = Image("plain.png", "PNG", 4, 4, {}, "", ColourA);
  const std::string noCrs = Image("nocrs.png", "PNG", 4, 4, {kEast, 20.0, 0.0, kNorth + 200.0, 0.0, -20.0}, "", ColourA);
  const std::string farther = Image("farther.tif", "GTiff", 4, 4, {kEast + 50000.0, 20.0, 0.0, kNorth, 0.0, -20.0},
                                    "EPSG:32632", ColourA);
  // Between the raster's outer edge and its outermost samples: off the imported mesh.
  const std::string edge = Image("edge.tif", "GTiff", 2, 2, {kEast - 4.0, 1.0, 0.0, kNorth + 100.0, 0.0, -1.0},
                                 "EPSG:32632", ColourA);
  const std::string rotated = Image("rotated.tif", "GTiff", 4, 4, {kEast, 20.0, 2.0, kNorth + 200.0, 2.0, -20.0},
                                    "EPSG:32632", ColourA);
  struct Case {
    const char* why;
    std::vector<std::string> words;  // after "drape"
    const char* message;
    std::vector<std::string> environment = {};
  };
  const std::string a = imageA_;
  const std::vector<Case> cases = {
      {"missing terrain", {PathOf("none.tif"), "--crs", "EPSG:32632", "--image", a}, "no such file"},
      {"unreadable terrain", {Written("garbage.tif", "not a raster"), "--crs", "EPSG:32632", "--image", a},
       "cannot be opened as a raster"},
      {"missing image", {relief_, "--crs", "EPSG:32632", "--image", PathOf("none.png")}, "none.png: no such file"},
      {"unreadable image", {relief_, "--crs", "EPSG:32632", "--image", garbage}, "cannot be read as an image"},
      {"image without georeferencing", {relief_, "--crs", "EPSG:32632", "--image", plain}, "is not georeferenced"},
      {"image without CRS", {relief_, "--crs", "EPSG:32632", "--image", noCrs}, "has no CRS; give it with --image-crs"},
      {"unknown --crs", {relief_, "--crs", "EPSG:999999", "--image", a}, "unknown CRS"},
      {"unknown --image-crs", {relief_, "--crs", "EPSG:32632", "--image", noCrs, "--image-crs", "EPSG:999999"},
       "--image-crs: unknown CRS \"EPSG:999999\""},
      {"--image-crs before any image", {relief_, "--crs", "EPSG:32632", "--image-crs", "EPSG:4326", "--image", a},
       "must follow the --image it is for"},
      {"quality 9", {relief_, "--crs", "EPSG:32632", "--image", a, "--quality", "9"}, "\"9\" is not an integer from 10 to 100"},
      {"quality 101", {relief_, "--crs", "EPSG:32632", "--image", a, "--quality", "101"},
       "\"101\" is not an integer from 10 to 100"},
      {"quality x", {relief_, "--crs", "EPSG:32632", "--image", a, "--quality", "x"}, "\"x\" is not an integer from 10 to 100"},
      {"no image", {relief_, "--crs", "EPSG:32632"}, "no image given"},
      {"images that miss the terrain", {relief_, "--crs", "EPSG:32632", "--image", farther}, "no image overlaps the terrain"},
      {"an image off the imported mesh", {relief_, "--crs", "EPSG:32632", "--image", edge},
       "no image overlaps the terrain"},
      {"rotated geotransform", {relief_, "--crs", "EPSG:32632", "--image", rotated}, "its geotransform is rotated"},
      {"bad option", {relief_, "--crs", "EPSG:32632", "--image", a, "--colour", "red"}, "unknown option --colour"},
      // The offscreen bake has no target: the shader material keeps no texture.
      {"a texture that is not baked", {relief_, "--crs", "EPSG:32632", "--image", a, "--quality", "10"},
       "the shader material was not baked", {"VOQ_HOST_FAULT_POINTS=createGPUSupport"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> words = {"drape"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    words.insert(words.end(), {"--out", Out()});
    EXPECT_EQ(Run(words, Environment(c.environment)), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(NamesIn(Out()), names);
    EXPECT_TRUE(ReadFile(Out() + "/report.txt") == report);
    EXPECT_TRUE(ReadFile(Out() + "/draped.obj") == obj);
    EXPECT_TRUE(TemporaryDirectories().empty());
  }
}

}  // namespace

#endif
