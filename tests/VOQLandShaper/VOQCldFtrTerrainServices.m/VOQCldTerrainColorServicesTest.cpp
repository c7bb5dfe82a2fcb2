// Colouring of cloud cells by altitude: the hue ramps, the colour table file and its
// reading, the altitude range, and points or tables with values that are not finite.
#include "VOQCldTerrainColorServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "VOQColorConversion.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMathBox.h"

namespace {
using RGB = std::array<int, 4>;  // red, green, blue, alpha; alpha -1 for a point without colour
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expected colours come from an integer hue conversion, so the tests can be written in hues: 160
// is blue, 80 green and 0 red. Alpha is 255, as for every coloured point.
RGB Hue(int hue) {
  RGB c{0, 0, 0, 255};
  VOQConvertIntHSLToIntRGB(hue, 240, 120, c[0], c[1], c[2]);
  return c;
}
// An alpha read from a cell is an unsigned char, so -1 cannot be mistaken for a real colour, not
// even for black.
const RGB kNone{0, 0, 0, -1};
const RGB kBlue = Hue(160), kRed = Hue(0), kGreen = Hue(80);

// Each test has its own temporary directory, factory and body. The colour table reaches the code
// through an environment variable, which belongs to the whole process and is therefore cleared
// before and after every test.
class VOQCldTerrainColorServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/voqcolourXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    body_ = factory_->CreateCldBody();
    unsetenv("TRNColorFile");
  }
  void TearDown() override {
    unsetenv("TRNColorFile");
    std::system(("rm -rf " + dir_).c_str());
  }

  // The points get x 0, 1, 2 and so on, so that they differ even at equal altitudes; only z
  // matters for the colours.
  VOQCldCloud* Cloud(std::initializer_list<double> zs) {
    VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
    double x = 0;
    for (double z : zs) cloud->AddPoint(x++, 0, z);
    return cloud;
  }
  // Writes the colour table file and points "TRNColorFile" at it.
  void Table(const std::string& text) {
    const std::string path = dir_ + "/colours.txt";
    // The stream is a temporary that is closed at the end of this statement, so the text is
    // complete on disk before any colouring reads it.
    std::ofstream(path) << text;
    setenv("TRNColorFile", path.c_str(), 1);
  }
  // Points are counted from 1. The four components are used only if the call succeeds, as a point
  // without colour leaves nothing to rely on in them.
  static std::vector<RGB> Colours(const VOQCldUniCell* cell) {
    std::vector<RGB> out;
    for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
      unsigned char r, g, b, a;
      out.push_back(cell->GetPointColor(i, r, g, b, a) == S_OK ? RGB{r, g, b, a} : kNone);
    }
    return out;
  }

  std::string dir_;
  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* body_ = nullptr;
};
}  // namespace

TEST_F(VOQCldTerrainColorServicesTest, TheRampsRunFromBlueAtTheLowestToRedAtTheHighestAltitude) {
  VOQCldCloud* cloud = Cloud({0, 5, 10});
  // The hue falls from 160 to 0 across the range: 5 in 0 to 10 is one half, which gives 80.
  VOQCldTerrainColorServices::ZColor(cloud, 0, 0, nullptr, 0);
  EXPECT_EQ(Colours(cloud), (std::vector<RGB>{kBlue, kGreen, kRed})) << "halfway is hue 80";

  VOQCldCloud* root = Cloud({0, 1, 2});
  // Mode 3 takes the square root of the position: for one half that is about 0.707, times 160 is
  // 113, and 160 - 113 leaves hue 47.
  VOQCldTerrainColorServices::ZColor(root, 3, 0, nullptr, 0);
  EXPECT_EQ(Colours(root), (std::vector<RGB>{kBlue, Hue(160 - 113), kRed})) << "square root of one half";
}

TEST_F(VOQCldTerrainColorServicesTest, AFlatCellIsLeftUncolouredUnlessZeroWidensTheRange) {
  VOQCldCloud* flat = Cloud({5, 5});
  // Equal altitudes give a range of width zero, in which no position can be computed, so the
  // points stay without colour.
  VOQCldTerrainColorServices::ZColor(flat, 0, 0, nullptr, 0);
  EXPECT_EQ(Colours(flat), (std::vector<RGB>{kNone, kNone}));
  // The third argument extends the range to include altitude 0. Both points are then at the top of
  // 0 to 5; in the next cloud -5 is halfway between -10 and 0.
  VOQCldTerrainColorServices::ZColor(flat, 0, 1, nullptr, 0);
  EXPECT_EQ(Colours(flat), (std::vector<RGB>{kRed, kRed})) << "range 0 to 5";

  VOQCldCloud* below = Cloud({-10, -5});
  VOQCldTerrainColorServices::ZColor(below, 0, 1, nullptr, 0);
  EXPECT_EQ(Colours(below), (std::vector<RGB>{kBlue, kGreen})) << "range -10 to 0";
}

TEST_F(VOQCldTerrainColorServicesTest, AGivenBoxSetsTheRangeAndPointsOutsideItAreClamped) {
  VOQCldCloud* cloud = Cloud({-50, 50, 150});
  // Only the z limits of the box count: the third point has x 2, outside the box, and is coloured
  // all the same. Altitudes -50 and 150 take the colours of 0 and 100.
  VOQMathBox box(0, 1, 0, 1, 0, 100);
  VOQCldTerrainColorServices::ZColor(cloud, 0, 0, &box, 0);
  EXPECT_EQ(Colours(cloud), (std::vector<RGB>{kBlue, kGreen, kRed}));

  // A box that gives no finite range is ignored as if none had been passed, and the points' own
  // -50 to 150 applies.
  struct Case {
    VOQMathBox box;
    const char* why;
  } ignored[] = {{VOQMathBox(), "an empty box"},
                 {VOQMathBox(0, 1, 0, 1, -kInf, 100), "a box with an infinite limit"}};
  for (const Case& c : ignored) {
    VOQMathBox b = c.box;
    VOQCldCloud* points = Cloud({-50, 150});
    VOQCldTerrainColorServices::ZColor(points, 0, 0, &b, 0);
    EXPECT_EQ(Colours(points), (std::vector<RGB>{kBlue, kRed})) << c.why << ": the points give the range";
  }
}

TEST_F(VOQCldTerrainColorServicesTest, TheTableInterpolatesBetweenItsAltitudes) {
  // Line breaks, tabs and spaces separate the numbers alike. At 25 a quarter of the way is done:
  // red 63.75 and blue 191.25 are cut to 63 and 191. Below 0 and above 100 the colour of the
  // nearest record holds.
  Table("0 0 0 255\n100\t255 0 0\n");
  VOQCldCloud* cloud = Cloud({-10, 0, 25, 100, 150});
  VOQCldTerrainColorServices::ZColor(cloud, 0, 0, nullptr, 1);
  EXPECT_EQ(Colours(cloud), (std::vector<RGB>{{0, 0, 255, 255}, {0, 0, 255, 255}, {63, 0, 191, 255},
                                              {255, 0, 0, 255}, {255, 0, 0, 255}}));
  // The variable still names the table here; the last argument alone decides whether it is used.
  VOQCldCloud* ramp = Cloud({-10, 150});
  VOQCldTerrainColorServices::ZColor(ramp, 0, 0, nullptr, 0);
  EXPECT_EQ(Colours(ramp), (std::vector<RGB>{kBlue, kRed})) << "the table only when asked for";
}

TEST_F(VOQCldTerrainColorServicesTest, ReadsTheTableUntilItsFirstTokenThatIsNoNumber) {
  // Points at 7.5 and 15 tell which records were retained: with 0, 10 and 20 the first lies
  // between 0 and 10 and the second between 10 and 20.
  struct Case {
    // In the first case 7.5 is three quarters of the way to 100, hence 75, and 15 is halfway from
    // 100,100,100 to 200,0,0, hence 150,50,50. Black at both points means that only the record at
    // 0 was kept. In the last case 300, -1 and 256 become 44, 255 and 0.
    const char* file;
    RGB at7_5, at15;
    const char* why;
  } cases[] = {
      {"0 0 0 0  10 100 100 100  5 200 200 200  20 200 0 0", {75, 75, 75, 255}, {150, 50, 50, 255},
       "5 is not above 10: dropped"},
      {"0 0 0 0  10 100 100 100  end  20 200 0 0", {75, 75, 75, 255}, {100, 100, 100, 255},
       "a word ends the reading"},
      {"0 0 0 0  10 100 100 12.5  20 200 0 0", {0, 0, 0, 255}, {0, 0, 0, 255},
       "a fraction where an integer belongs ends it"},
      {"0 0 0 0  10 100 100 99999999999  20 200 0 0", {0, 0, 0, 255}, {0, 0, 0, 255},
       "an integer beyond an int ends it"},
      {"0 0 0 0  1e400 1 1 1  20 200 0 0", {0, 0, 0, 255}, {0, 0, 0, 255}, "an altitude beyond a double ends it"},
      {"0 0 0 0  10 100 100", {0, 0, 0, 255}, {0, 0, 0, 255}, "an incomplete last record"},
      {"nan 9 9 9  inf 9 9 9  0 0 0 0  10 100 100 100", {75, 75, 75, 255}, {100, 100, 100, 255},
       "records whose altitude is not finite are skipped"},
      {"0 300 -1 256  10 300 -1 256", {44, 255, 0, 255}, {44, 255, 0, 255}, "components keep their low byte"},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same file, so the table has to be read again at each colouring and
    // not kept from an earlier one.
    Table(c.file);
    // The points at -100 and 100 make the altitude range wider than the table, so that the range
    // does not limit the two points under test.
    VOQCldCloud* cloud = Cloud({7.5, 15, -100, 100});
    VOQCldTerrainColorServices::ZColor(cloud, 0, 0, nullptr, 1);
    const std::vector<RGB> got = Colours(cloud);
    EXPECT_EQ(got[0], c.at7_5) << c.why;
    EXPECT_EQ(got[1], c.at15) << c.why;
  }
}

TEST_F(VOQCldTerrainColorServicesTest, AnUnusableTableFallsBackOnTheRamp) {
  struct Case {
    const char* file;  // null: the variable is not set; "": the named file does not exist
    const char* why;
  } cases[] = {{nullptr, "no variable"}, {"", "no file"}, {"   \n\t", "an empty file"}, {"colours", "no number at all"}};
  for (const Case& c : cases) {
    unsetenv("TRNColorFile");
    // The empty string is kept apart from a null pointer: it sets the variable to a path where no
    // file was written.
    if (c.file && *c.file) Table(c.file);
    if (c.file && !*c.file) setenv("TRNColorFile", (dir_ + "/missing.txt").c_str(), 1);
    VOQCldCloud* cloud = Cloud({0, 5, 10});
    VOQCldTerrainColorServices::ZColor(cloud, 0, 0, nullptr, 1);
    EXPECT_EQ(Colours(cloud), (std::vector<RGB>{kBlue, kGreen, kRed})) << c.why;
  }
}

TEST_F(VOQCldTerrainColorServicesTest, PointsThatAreNotFiniteGetADefinedColourAndDoNotSetTheRange) {
  // The range is 0 to 10, from the finite points alone. NaN and minus infinity are then coloured
  // as the lowest altitude, plus infinity as the highest.
  VOQCldCloud* cloud = Cloud({kNaN, 0, 10, kInf, -kInf});
  VOQCldTerrainColorServices::ZColor(cloud, 0, 0, nullptr, 0);
  EXPECT_EQ(Colours(cloud), (std::vector<RGB>{kBlue, kBlue, kRed, kRed, kBlue}));

  VOQCldCloud* nothingFinite = Cloud({kNaN, kInf});
  VOQCldTerrainColorServices::ZColor(nothingFinite, 1, 0, nullptr, 0);
  EXPECT_EQ(Colours(nothingFinite), (std::vector<RGB>{kNone, kNone})) << "no range: nothing to colour";
  // Including zero only extends a range that finite points have already given; it does not create
  // one.
  VOQCldTerrainColorServices::ZColor(nothingFinite, 1, 1, nullptr, 0);
  EXPECT_EQ(Colours(nothingFinite), (std::vector<RGB>{kNone, kNone})) << "zero alone is no range either";

  Table("0 0 0 255  100 255 0 0");
  // The infinite point is limited to the highest finite altitude, 75, before the table is
  // consulted, so it gets 191,0,63 and not the pure red of the record at 100. NaN takes the colour
  // of 25 in the same way.
  VOQCldCloud* tabled = Cloud({kNaN, 25, 75, kInf});
  VOQCldTerrainColorServices::ZColor(tabled, 0, 0, nullptr, 1);
  EXPECT_EQ(Colours(tabled),
            (std::vector<RGB>{{63, 0, 191, 255}, {63, 0, 191, 255}, {191, 0, 63, 255}, {191, 0, 63, 255}}))
      << "the range is that of the finite points, 25 to 75";
}

TEST_F(VOQCldTerrainColorServicesTest, RangesAndTablesSpanningAllDoublesStillGiveTheirColours) {
  // The difference between big and -big overflows to infinity, so a position computed by dividing
  // by the plain width would be wrong. The position has to be found without forming that width.
  const double big = std::numeric_limits<double>::max();
  for (int mode : {0, 1}) {
    VOQCldCloud* cloud = Cloud({-big, 0, big});
    VOQCldTerrainColorServices::ZColor(cloud, mode, 0, nullptr, 0);
    // Only the two ends are compared for both modes; the middle point is checked for the linear
    // ramp below.
    const std::vector<RGB> got = Colours(cloud);
    EXPECT_EQ(got[0], kBlue) << mode;
    EXPECT_EQ(got[2], kRed) << mode;
  }
  VOQCldCloud* linear = Cloud({-big, 0, big});
  VOQCldTerrainColorServices::ZColor(linear, 0, 0, nullptr, 0);
  EXPECT_EQ(Colours(linear)[1], kGreen) << "0 is halfway";

  // The distance between these two altitudes, 3.4e308, is also beyond a double. Altitude 0 is
  // halfway, where 127.5 is cut to 127.
  Table("-1.7e308 0 0 255  1.7e308 255 0 0");
  VOQCldCloud* tabled = Cloud({-big, 0, big});
  VOQCldTerrainColorServices::ZColor(tabled, 0, 0, nullptr, 1);
  EXPECT_EQ(Colours(tabled)[1], (RGB{127, 0, 127, 255}));
}

TEST_F(VOQCldTerrainColorServicesTest, ColoursAreWrittenInsideTheCellsAccessBracket) {
  VOQCldCloud* closed = Cloud({0, 10});
  VOQCldTerrainColorServices::ZColor(closed, 0, 0, nullptr, 0);
  EXPECT_FALSE(closed->IsOpen()) << "opened for the colouring and closed again";
  VOQCldCloud* open = Cloud({0, 10});
  // Whoever opened the cell keeps control of it: colouring and resetting close only what they
  // opened themselves.
  open->Open();
  VOQCldTerrainColorServices::ZColor(open, 0, 0, nullptr, 0);
  EXPECT_TRUE(open->IsOpen()) << "a cell that was open stays open";
  VOQCldTerrainColorServices::ResetColor(open);
  EXPECT_TRUE(open->IsOpen());
  EXPECT_EQ(Colours(open), (std::vector<RGB>{kNone, kNone}));

  VOQCldTerrainColorServices::ZColor(closed, 0, 0, nullptr, 0);
  // Switching off point 2 leaves one active point, so the reset clears point 1 and the second
  // keeps its red.
  ASSERT_EQ(closed->SetPointActive(2, false), S_OK);
  VOQCldTerrainColorServices::ResetColor(closed);
  EXPECT_FALSE(closed->IsOpen());
  EXPECT_EQ(Colours(closed), (std::vector<RGB>{kNone, kRed})) << "points 1 to the active count";

  // A null cell is accepted by both functions and nothing happens; the test passes by getting
  // through these calls.
  VOQCldTerrainColorServices::ZColor(nullptr, 0, 1, nullptr, 1);
  VOQCldTerrainColorServices::ResetColor(nullptr);
}

TEST_F(VOQCldTerrainColorServicesTest, ColoursTheVerticesOfAPolygon) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  // The vertices are not in order of altitude, so each colour must follow the vertex's own z and
  // not its place in the list.
  polygon->AddVertex({0, 0, 0});
  polygon->AddVertex({1, 0, 10});
  polygon->AddVertex({0, 1, 5});
  polygon->AddTriangle(1, 2, 3);
  VOQCldTerrainColorServices::ZColor(polygon, 0, 0, nullptr, 0);
  EXPECT_EQ(Colours(polygon), (std::vector<RGB>{kBlue, kRed, kGreen}));
}
