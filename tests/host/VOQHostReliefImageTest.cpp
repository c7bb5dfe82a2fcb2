// The top view of a terrain: size from the plan's aspect, transparency outside the mesh,
// hillshade lit from the north-west at 45 degrees, hypsometric colours by altitude, and the
// PNG written through GDAL.
#include <gdal_priv.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "VOQGdalEnvironment.h"
#include "VOQHostError.h"
#include "VOQHostReliefImage.h"
#include "VOQHostTempFolder.h"
#include "VOQSceneWriter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Options = VOQHostReliefImage::Options;

// A regular grid of n x m cells over [0, sx] x [0, sy] millimetres, z = f(x, y), two
// triangles per cell.
VOQHostMesh Grid(int n, int m, double sx, double sy, const std::function<double(double, double)>& f) {
  VOQHostMesh mesh;
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      const double x = sx * i / n, y = sy * j / m;
      mesh.vertices.push_back({x, y, f(x, y)});
    }
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      mesh.triangles.push_back({a, b, d});
      mesh.triangles.push_back({a, d, c});
    }
  return mesh;
}

// A four-sided pyramid on a diamond base (corners north, east, south, west at distance r
// from the apex): its faces look north-east, north-west, south-west and south-east.
VOQHostMesh DiamondPyramid(double r, double height) {
  VOQHostMesh mesh;
  mesh.vertices = {{0, 0, height}, {r, 0, 0}, {0, r, 0}, {-r, 0, 0}, {0, -r, 0}};
  mesh.triangles = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
  return mesh;
}

Options Width(int width) {
  Options o;
  o.width = width;
  return o;
}

int Brightness(const VOQHostReliefImage::Rgba& image, int row, int column) {
  const std::uint8_t* p = image.At(row, column);
  return p[0] + p[1] + p[2];
}

std::array<double, 3> Scaled(const std::array<std::uint8_t, 3>& c, double k) {
  return {c[0] * k, c[1] * k, c[2] * k};
}

void ExpectColourNear(const std::uint8_t* pixel, const std::array<double, 3>& expected, double tolerance,
                      const std::string& where) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixel[k], expected[k], tolerance) << where << " channel " << k;
}

TEST(HostReliefImage, HeightFollowsThePlanAspectRatio) {
  const struct {
    double sx, sy;
    int width, height;
    const char* why;
  } cases[] = {
      {2000, 1000, 64, 32, "twice as wide as high"},
      {1000, 3000, 40, 120, "a tall strip"},
      {1000, 1014, 100, 101, "the row count rounds to the nearest"},
      {1000, 1, 100, 1, "a sliver keeps one row"},
      {1000, 1000, 1, 1, "a single pixel"},
  };
  for (const auto& c : cases) {
    const auto image = VOQHostReliefImage::Render(Grid(2, 2, c.sx, c.sy, [](double, double) { return 0.0; }),
                                                  Width(c.width));
    EXPECT_EQ(image.width, c.width) << c.why;
    EXPECT_EQ(image.height, c.height) << c.why;
    EXPECT_EQ(image.pixels.size(), 4u * c.width * c.height) << c.why;
  }
}

// Vertices that no triangle uses change nothing: neither the plan box and z range (one far
// off in plan, one inside it far above) nor the pixels of the triangles around them.
TEST(HostReliefImage, VerticesThatNoTriangleUsesChangeNothing) {
  const VOQHostMesh grid = Grid(8, 6, 4000, 3000, [](double x, double y) { return 0.1 * x + 0.05 * y * y / 1000; });
  VOQHostMesh extra = grid;
  extra.vertices.insert(extra.vertices.begin() + 5, {-1e12, 3e12, 0.0});
  extra.vertices.push_back({2000.0, 1500.0, 1e9});
  for (auto& t : extra.triangles)
    for (int& v : t) v += v >= 5 ? 1 : 0;
  for (const std::size_t threads : {1u, 4u}) {
    Options options = Width(97);
    options.threads = threads;
    const auto expected = VOQHostReliefImage::Render(grid, options);
    const auto image = VOQHostReliefImage::Render(extra, options);
    EXPECT_EQ(image.height, expected.height) << threads << " threads";
    EXPECT_EQ(image.originX, expected.originX) << threads << " threads";
    EXPECT_EQ(image.originY, expected.originY) << threads << " threads";
    EXPECT_EQ(image.pixelSize, expected.pixelSize) << threads << " threads";
    EXPECT_TRUE(image.pixels == expected.pixels) << threads << " threads";
  }
}

TEST(HostReliefImage, PixelsOutsideTheMeshAreTransparentAndInsideOpaque) {
  const double r = 1000;
  const auto image = VOQHostReliefImage::Render(DiamondPyramid(r, 300), Width(64));
  ASSERT_EQ(image.height, 64);
  const double pixel = 2 * r / 64;
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col) {
      const double x = -r + (col + 0.5) * pixel, y = r - (row + 0.5) * pixel;
      const double reach = std::abs(x) + std::abs(y);  // r on the base's outline
      const std::uint8_t* p = image.At(row, col);
      if (reach < r - 1.5 * pixel) {
        EXPECT_EQ(p[3], 255) << "inside at " << row << "," << col;
      }
      if (reach > r + 1.5 * pixel) {
        EXPECT_EQ(p[3], 0) << "outside at " << row << "," << col;
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << "a transparent pixel carries no colour";
      }
      EXPECT_TRUE(p[3] == 0 || p[3] == 255);
    }
}

// Pixels mirrored about the apex have the same altitude, hence the same ramp colour, so
// only the light differs: the face towards the sun (north-west) is the brightest, the one
// away from it the darkest, and the two faces across the sun's direction are lit alike.
TEST(HostReliefImage, PyramidIsBrightestOnTheSunSide) {
  const auto image = VOQHostReliefImage::Render(DiamondPyramid(1000, 400), Width(64));
  const int nw = Brightness(image, 20, 20), ne = Brightness(image, 20, 43);
  const int sw = Brightness(image, 43, 20), se = Brightness(image, 43, 43);
  EXPECT_GT(nw, ne + 30);
  EXPECT_GT(ne, se + 30);
  EXPECT_NEAR(ne, sw, 3);
}

// Planes through the same middle altitude, so the centre pixel has the ramp's middle colour
// on every plane and its brightness is the light alone. The sun stands between west and
// north, so a slope facing west is lit as one facing north, and both more than flat ground.
TEST(HostReliefImage, TiltedPlanesAreLitByTheirAspect) {
  const struct {
    const char* faces;
    double gx, gy;  // dz/dx (east), dz/dy (north)
  } planes[] = {{"west", 0.5, 0}, {"north", 0, -0.5}, {"flat", 0, 0}, {"east", -0.5, 0}, {"south", 0, 0.5}};
  int brightness[5];
  for (int i = 0; i < 5; ++i) {
    const auto& p = planes[i];
    const auto image = VOQHostReliefImage::Render(
        Grid(4, 4, 1000, 1000, [&](double x, double y) { return 500 + p.gx * (x - 500) + p.gy * (y - 500); }),
        Width(65));
    brightness[i] = Brightness(image, 32, 32);
  }
  EXPECT_NEAR(brightness[0], brightness[1], 3) << "west and north";
  EXPECT_GT(brightness[1], brightness[2] + 30) << "north against flat";
  EXPECT_GT(brightness[2], brightness[3] + 30) << "flat against east";
  EXPECT_NEAR(brightness[3], brightness[4], 3) << "east and south";

  // Flat ground under a sun 45 degrees high: Lambert sin 45 on the middle of the ramp.
  const auto flat = VOQHostReliefImage::Render(Grid(2, 2, 1000, 1000, [](double, double) { return 7.0; }), Width(9));
  const double light = VOQHostReliefImage::kAmbient + (1 - VOQHostReliefImage::kAmbient) * std::sin(std::numbers::pi / 4);
  ExpectColourNear(flat.At(4, 4), Scaled(VOQHostReliefImage::RampColour(0.5), light), 1.0, "flat mesh");
}

// The ramp runs from green valleys through sand and brown to white summits; along a plane
// rising to the east (one light everywhere) each column shows the ramp's colour at its
// altitude, scaled by that one light, on the edge rows and columns too (where the slope
// comes from one side only).
TEST(HostReliefImage, ColoursFollowTheRampByAltitude) {
  const auto low = VOQHostReliefImage::RampColour(0), mid = VOQHostReliefImage::RampColour(0.75);
  const auto high = VOQHostReliefImage::RampColour(1);
  EXPECT_TRUE(low[1] > low[0] && low[1] > low[2]) << "lowest is green";
  EXPECT_TRUE(mid[0] > mid[1] && mid[1] > mid[2]) << "upper slopes are brown";
  EXPECT_TRUE(high[0] >= 230 && high[1] >= 230 && high[2] >= 230) << "highest is near white";
  EXPECT_EQ(VOQHostReliefImage::RampColour(-3), low) << "clamped below";
  EXPECT_EQ(VOQHostReliefImage::RampColour(7), high) << "clamped above";

  const int width = 50;
  const auto image = VOQHostReliefImage::Render(
      Grid(5, 2, 1000, 500, [](double x, double) { return 100.0 + 0.2 * x; }), Width(width));
  ASSERT_EQ(image.height, 25);
  // The light, from the middle pixel: the ratio of its colour to the ramp's.
  const auto middle = VOQHostReliefImage::RampColour(25.5 / width);
  const std::uint8_t* m = image.At(12, 25);
  const double light = double(m[0] + m[1] + m[2]) / (middle[0] + middle[1] + middle[2]);
  for (int row : {0, 12, 24})
    for (int col = 0; col < width; ++col)
      ExpectColourNear(image.At(row, col), Scaled(VOQHostReliefImage::RampColour((col + 0.5) / width), light), 2.0,
                       "row " + std::to_string(row) + " column " + std::to_string(col));
}

// Seen from above, the higher of two overlapping triangles hides the lower one.
TEST(HostReliefImage, HighestSurfaceWinsWhereTrianglesOverlapInPlan) {
  VOQHostMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {0, 0, 100}, {1000, 0, 100}, {0, 1000, 100}};
  mesh.triangles = {{0, 1, 2}, {3, 4, 5}};
  const auto lowFirst = VOQHostReliefImage::Render(mesh, Width(20));
  std::swap(mesh.triangles[0], mesh.triangles[1]);
  const auto highFirst = VOQHostReliefImage::Render(mesh, Width(20));
  EXPECT_EQ(lowFirst.pixels, highFirst.pixels) << "the order of the triangles does not matter";
  const double light = VOQHostReliefImage::kAmbient + (1 - VOQHostReliefImage::kAmbient) * std::sin(std::numbers::pi / 4);
  ExpectColourNear(lowFirst.At(15, 3), Scaled(VOQHostReliefImage::RampColour(1), light), 1.0, "overlap");
}

// Bands of rows drawn and shaded on several threads: a rough grid over many bands, with
// large triangles across the bands laid over it, gives the image of one thread, byte for
// byte.
TEST(HostReliefImage, SeveralThreadsDrawTheImageOfOne) {
  VOQHostMesh mesh = Grid(60, 45, 6000, 4500, [](double x, double y) { return 300 * std::sin(x / 170) * std::cos(y / 90); });
  const int base = static_cast<int>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), {{500, 300, 250}, {5800, 2000, 320}, {900, 4400, 200}});
  mesh.triangles.push_back({base, base + 1, base + 2});
  Options one = Width(300), four = Width(300);
  one.threads = 1;
  four.threads = 4;
  const auto a = VOQHostReliefImage::Render(mesh, one);
  const auto b = VOQHostReliefImage::Render(mesh, four);
  ASSERT_EQ(a.height, 225);
  EXPECT_EQ(a.pixels, b.pixels);
}

// A mesh of more triangles than one pass of the drawing takes at a time, drawn in mesh order on
// one thread and in the reverse order on four: the same image, and no triangle lost between
// the passes (a grid over the whole plan box leaves no pixel transparent).
TEST(HostReliefImage, ManyTrianglesInAnyOrderOnAnyThreadsGiveOneImage) {
  VOQHostMesh mesh = Grid(260, 260, 5200, 5200, [](double x, double y) { return 100 * std::sin(x / 300) + y / 20; });
  Options one = Width(200), four = Width(200);
  one.threads = 1;
  four.threads = 4;
  const auto inOrder = VOQHostReliefImage::Render(mesh, one);
  std::reverse(mesh.triangles.begin(), mesh.triangles.end());
  const auto reversed = VOQHostReliefImage::Render(mesh, four);
  ASSERT_EQ(inOrder.height, 200);
  EXPECT_EQ(inOrder.pixels, reversed.pixels);
  int transparent = 0;
  for (std::size_t k = 3; k < inOrder.pixels.size(); k += 4) transparent += inOrder.pixels[k] == 0 ? 1 : 0;
  EXPECT_EQ(transparent, 0);
}

TEST(HostReliefImage, BadMeshesAndOptionsAreRefused) {
  const VOQHostMesh plane = Grid(2, 2, 1000, 1000, [](double, double) { return 0.0; });
  VOQHostMesh noTriangle = plane;
  noTriangle.triangles.clear();
  VOQHostMesh line;
  line.vertices = {{0, 0, 0}, {500, 0, 1}, {1000, 0, 2}};
  line.triangles = {{0, 1, 2}};
  VOQHostMesh badIndex = plane;
  badIndex.triangles[3][1] = 99;
  Options lowSun;
  lowSun.sunAltitudeDegrees = 0;
  Options nanExaggeration;
  nanExaggeration.verticalExaggeration = std::nan("");
  Options opaqueBeyond;
  opaqueBeyond.areas.push_back({{}, {}, {0, 0, 0}, 1.5});
  Options noWidth;
  noWidth.lines.push_back({{}, {0, 0, 0}, 0.0});
  const struct {
    const char* why;
    VOQHostMesh mesh;
    Options options;
    const char* message;
  } cases[] = {
      {"zero width", plane, Width(0), "width"},
      {"width above the limit", plane, Width(VOQHostReliefImage::kMaxSide + 1), "width"},
      {"no triangle", noTriangle, Width(10), "no triangle"},
      {"no extent across", line, Width(10), "no extent in plan"},
      {"index out of range", badIndex, Width(10), "refers to vertex 99"},
      {"too high for the limit",
       Grid(1, 1, 1000, 2000, [](double, double) { return 0.0; }), Width(VOQHostReliefImage::kMaxSide), "limit"},
      {"sun on the horizon", plane, lowSun, "sun altitude"},
      {"NaN exaggeration", plane, nanExaggeration, "finite"},
      {"an opacity above 1", plane, opaqueBeyond, "opacity from 0 to 1"},
      {"a line without width", plane, noWidth, "width above 0"},
  };
  for (const auto& c : cases) {
    try {
      VOQHostReliefImage::Render(c.mesh, c.options);
      ADD_FAILURE() << c.why << ": rendered";
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.why;
    }
  }
}

// A flat 100 x 100 mm square at 100 pixels: an area over its west half at half opacity, and
// a line of 3 pixels along y = 25 mm over both, then a second line across the first.
TEST(HostReliefImage, AreasTintAndLinesPaintThePixelsTheyCoverOnce) {
  const VOQHostMesh plane = Grid(2, 2, 100, 100, [](double, double) { return 0.0; });
  const VOQHostReliefImage::Rgba bare = VOQHostReliefImage::Render(plane, Width(100));
  Options options = Width(100);
  // The west half in two parts that share the side y = 50.5 mm, the centres of row 49; a
  // triangle with a bad index and one with a coordinate that is no number, left out.
  options.areas.push_back({{{0, 0, 0}, {50, 0, 0}, {50, 50.5, 0}, {0, 50.5, 0}, {50, 100, 0}, {0, 100, 0},
                            {std::nan(""), 0, 0}},
                           {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}, {3, 4, 5}, {0, 2, 9}, {6, 1, 4}},
                           {255, 0, 0},
                           0.5});
  options.lines.push_back({{{0, 25, 0}, {100, 25, 0}}, {0, 0, 255}, 3.0});
  options.lines.push_back({{{80, 0, 0}, {80, 100, 0}, {80, 0, 0}}, {0, 255, 0}, 1.0});
  const VOQHostReliefImage::Rgba image = VOQHostReliefImage::Render(plane, options);
  const auto rgb = [](const VOQHostReliefImage::Rgba& i, int row, int column) {
    const std::uint8_t* p = i.At(row, column);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // West half, off the line: half red over the relief, the shared side's pixels tinted once.
  for (const auto& [row, column] : {std::pair{10, 10}, std::pair{49, 20}, std::pair{49, 49}, std::pair{90, 5}}) {
    const auto under = rgb(bare, row, column), over = rgb(image, row, column);
    EXPECT_NEAR(over[0], (255 + under[0]) / 2.0, 1.0) << row << " " << column;
    EXPECT_NEAR(over[1], under[1] / 2.0, 1.0) << row << " " << column;
  }
  EXPECT_EQ(rgb(image, 10, 60), rgb(bare, 10, 60)) << "east of the area, the relief as it was";
  // Row 74 holds y = 25.5 mm: on the blue line, over the area and beyond it.
  EXPECT_EQ(rgb(image, 74, 10), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(rgb(image, 74, 70), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(rgb(image, 72, 70), rgb(bare, 72, 70)) << "beyond half the line's width";
  // The green line goes there and back: one column painted, then drawn over the blue one.
  EXPECT_EQ(rgb(image, 10, 79), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(rgb(image, 74, 79), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(rgb(image, 10, 81), rgb(bare, 10, 81));
}

class HostReliefPngTest : public VOQHostTempFolder {};

TEST_F(HostReliefPngTest, PngHoldsTheRenderedPixelsAndIsWrittenAlike) {
  const VOQHostMesh mesh = DiamondPyramid(500, 200);
  const Options options = Width(40);
  const std::string path = PathOf("relief.png");
  VOQHostReliefImage::WritePng(path, mesh, options);
  const std::string first = ReadFile(path);
  VOQHostReliefImage::WritePng(path, mesh, options);
  EXPECT_TRUE(ReadFile(path) == first) << "the same mesh gives the same bytes";
  EXPECT_THAT(Names(), ElementsAre("relief.png")) << "no temporary or side file is left";

  VOQGdalEnvironment::Prepare();
  std::unique_ptr<GDALDataset> png(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  ASSERT_TRUE(png);
  EXPECT_STREQ(png->GetDriver()->GetDescription(), "PNG");
  ASSERT_EQ(png->GetRasterCount(), 4);
  EXPECT_EQ(png->GetRasterXSize(), 40);
  EXPECT_EQ(png->GetRasterYSize(), 40);
  EXPECT_EQ(png->GetRasterBand(4)->GetColorInterpretation(), GCI_AlphaBand);
  std::vector<std::uint8_t> pixels(40 * 40 * 4);
  ASSERT_EQ(png->RasterIO(GF_Read, 0, 0, 40, 40, pixels.data(), 40, 40, GDT_Byte, 4, nullptr, 4, 160, 1, nullptr),
            CE_None);
  EXPECT_EQ(pixels, VOQHostReliefImage::Render(mesh, options).pixels);
}

TEST_F(HostReliefPngTest, FailedWriteLeavesNothing) {
  EXPECT_THROW(VOQHostReliefImage::WritePng(PathOf("missing/relief.png"), DiamondPyramid(500, 200), Width(10)),
               VOQHostError);
  EXPECT_THROW(VOQHostReliefImage::WritePng(PathOf("relief.png"), VOQHostMesh{}, Width(10)), VOQHostError);
  EXPECT_TRUE(Names().empty());
}

}  // namespace

TEST(HostReliefImage, IsTheBackgroundOfTheScenePicturesInItsOwnFrame) {
  const auto relief = VOQHostReliefImage::Render(DiamondPyramid(300, 300), Width(64));
  EXPECT_DOUBLE_EQ(relief.originX, -300);
  EXPECT_DOUBLE_EQ(relief.originY, 300);
  EXPECT_DOUBLE_EQ(relief.pixelSize, 600.0 / 64);
  const VOQSceneFrame frame{relief.originX, relief.originY, relief.pixelSize, relief.width, relief.height};
  const VOQSceneImage background{relief.width, relief.height, relief.pixels};

  // A red line down the middle of column 20, from the north edge to the south edge.
  const double x = relief.originX + 20.5 * relief.pixelSize;
  VOQSceneItem line;
  line.kind = VOQSceneItem::Kind::Line;
  line.points = {{x, 300, 0}, {x, -300, 0}};
  line.drawn.SetColor(255, 0, 0);
  VOQSceneImage picture;
  ASSERT_EQ(VOQSceneWriter::Render({line}, frame, &background, picture), S_OK);
  for (int row : {10, 32, 50}) {
    EXPECT_EQ(picture.At(row, 20)[0], 255) << row;
    EXPECT_EQ(picture.At(row, 20)[1], 0) << row;
    for (int column : {19, 21}) {
      const std::uint8_t* drawn = picture.At(row, column);
      const std::uint8_t* under = relief.At(row, column);
      EXPECT_TRUE(std::equal(drawn, drawn + 4, under)) << "the relief beside the line, " << row << " " << column;
    }
  }
}
