// Reading SRTM tiles: the tile rule of file names, the sample grid and voids, and refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VOQSrtmTileReader.h"
#include "VOQTerrainFileFixture.h"
#include "VOQTerrainReadError.h"

namespace {

using ::testing::HasSubstr;

// One file name with the corner expected from it. Where follows is false, latitude and longitude
// are still checked and must be 0.
struct NameCase {
  const char* path;
  bool follows;
  double latitude, longitude;
  const char* why;
};

class SrtmTileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SrtmTileNameTest, CornerFromTheFileName) {
  const NameCase& c = GetParam();
  // Starting at 99 shows that a refused name sets both outputs to 0 rather than leaving them as
  // they were.
  double latitude = 99.0, longitude = 99.0;
  std::string why;
  EXPECT_EQ(VOQSrtmTileReader::InterpretTileName(c.path, latitude, longitude, &why), c.follows) << c.why;
  EXPECT_EQ(latitude, c.latitude) << c.why;
  EXPECT_EQ(longitude, c.longitude) << c.why;
  // The reason must be empty exactly when the name is accepted.
  EXPECT_EQ(why.empty(), c.follows) << c.why << ": a refusal says why";
}

INSTANTIATE_TEST_SUITE_P(
    Names, SrtmTileNameTest,
    ::testing::Values(
        NameCase{"N45E006.hgt", true, 45.0, 6.0, "the north-east quarter"},
        NameCase{"s12w077.hgt", true, -12.0, -77.0, "south and west negate, either case"},
        NameCase{"N45E006", true, 45.0, 6.0, "no extension"},
        NameCase{"/data/v2.1/tiles.d/N00W180.HGT", true, 0.0, -180.0, "dots of directories are not looked at"},
        NameCase{"N45E006.hgt.zip", false, 0.0, 0.0, "cut at the last dot, 11 characters remain"},
        NameCase{"X45E006.hgt", false, 0.0, 0.0, "no latitude hemisphere"},
        NameCase{"N45X006.hgt", false, 0.0, 0.0, "no longitude hemisphere"},
        NameCase{"N4aE006.hgt", false, 0.0, 0.0, "latitude is not digits"},
        NameCase{"N45E0 6.hgt", false, 0.0, 0.0, "longitude is not digits"},
        NameCase{"N95E006.hgt", false, 0.0, 0.0, "off the globe"},
        NameCase{"N45E06.hgt", false, 0.0, 0.0, "too short"},
        NameCase{".hgt", false, 0.0, 0.0, "a dot at index 0 keeps the name whole"}));

class SrtmTileReaderTest : public VOQTerrainFileFixture {
 protected:
  // Hands back the message of the error. A read that succeeds is recorded as a failure and gives
  // empty text, so the caller's checks fail too but the test goes on.
  static std::string ErrorOf(const std::string& path, std::size_t step = 1) {
    try {
      VOQSrtmTileReader::Read(path, step);
    } catch (const VOQError& e) {
      return e.GetMessageText();
    }
    ADD_FAILURE() << path << " was read";
    return {};
  }
  // Heights that tell where a sample came from: 10 × row + column, below the void.
  static int Height(int r, int c) { return r == 2 && c == 3 ? VOQSrtmTileReader::kVoid : 10 * r + c; }
};

TEST_F(SrtmTileReaderTest, SamplesAreDegreesFromTheSouthWestCorner) {
  // A side of 1201 samples spans one degree in 1200 steps, both borders included, which is why the
  // positions below divide by 1200.
  const VOQTerrainSamples s = VOQSrtmTileReader::Read(WriteTile("N45E006.hgt", 1201, Height));
  EXPECT_TRUE(s.hasTileCorner);
  EXPECT_EQ(s.cornerLatitude, 45.0);
  EXPECT_EQ(s.cornerLongitude, 6.0);
  EXPECT_EQ(s.rows, 1201u);
  EXPECT_EQ(s.columns, 1201u);
  ASSERT_EQ(s.Count(), 1201u * 1201u - 1u) << "one void";
  // The first sample is the north-west corner of the tile, the last its south-east corner.
  EXPECT_EQ(s.x[0], 0.0);
  EXPECT_EQ(s.y[0], 1.0);
  EXPECT_EQ(s.z[0], 0.0);
  // 1/1200 has no exact binary form, so this check allows a few units in the last place; the ends
  // 0 and 1 are compared exactly.
  EXPECT_DOUBLE_EQ(s.x[1], 1.0 / 1200.0);
  EXPECT_EQ(s.z[1], 1.0);
  EXPECT_EQ(s.x.back(), 1.0);
  EXPECT_EQ(s.y.back(), 0.0);
  // The height is 13200, within the range of 16 bits, so the cast leaves it unchanged.
  EXPECT_EQ(s.z.back(), static_cast<std::int16_t>(10 * 1200 + 1200));
  // Row 2: the void at column 3 is skipped, so column 4 follows column 2.
  const std::size_t rowTwo = 2 * 1201;
  // Rows 0 and 1 hold no void, so up to here sample and cell numbers agree: both are 2404. After
  // the void, sample 2405 is cell 2406, with height 10 * 2 + 4 = 24.
  EXPECT_EQ(s.gridIndex[rowTwo + 2], rowTwo + 2);
  EXPECT_EQ(s.gridIndex[rowTwo + 3], rowTwo + 4);
  EXPECT_EQ(s.z[rowTwo + 3], 24.0);
  EXPECT_DOUBLE_EQ(s.y[rowTwo], 1.0 - 2.0 / 1200.0);
  EXPECT_EQ(s.xMin, 0.0);
  EXPECT_EQ(s.xMax, 1.0);
  EXPECT_EQ(s.yMin, 0.0);
  EXPECT_EQ(s.yMax, 1.0);
  EXPECT_EQ(s.zMin, 0.0);
  EXPECT_EQ(s.crsIdentifier, "EPSG:4326");
  EXPECT_EQ(s.horizontalUnit, "degree");
  EXPECT_EQ(s.verticalUnit, "metre");
}

TEST_F(SrtmTileReaderTest, NegativeHeightsAndOneArcSecondTiles) {
  // Big-endian two's complement: -12 m (0xFFF4) is no void; 3601 samples a side.
  const VOQTerrainSamples s = VOQSrtmTileReader::Read(
      WriteTile("S01W001.hgt", 3601, [](int r, int c) { return r == 0 && c == 0 ? -12 : r - c; }), 600);
  EXPECT_EQ(s.cornerLatitude, -1.0);
  EXPECT_EQ(s.cornerLongitude, -1.0);
  EXPECT_EQ(s.rows, 7u) << "rows 0, 600, ..., 3600";
  // With step 600, 3600 / 600 + 1 = 7 samples remain on each side, 49 in all, so none was taken
  // for a void.
  ASSERT_EQ(s.Count(), 49u);
  EXPECT_EQ(s.z[0], -12.0);
  // The second sample kept is column 600 of row 0, so r - c gives -600.
  EXPECT_EQ(s.z[1], -600.0);
  EXPECT_DOUBLE_EQ(s.x[1], 600.0 / 3600.0);
  EXPECT_EQ(s.x.back(), 1.0);
  EXPECT_EQ(s.y.back(), 0.0);
}

TEST_F(SrtmTileReaderTest, Refusals) {
  // The short file holds 1201 * 1201 * 2 - 2 = 2884800 bytes, one 16-bit sample less than a full
  // tile, and its message must state that size.
  struct Case {
    std::string path;
    const char* expected;
    const char* why;
  } cases[] = {
      {WriteTile("tile.hgt", 1201, Height), "tile name 'tile'", "a good tile under a bad name"},
      {WriteBytes("N45E006.hgt", std::vector<unsigned char>(1201 * 1201 * 2 - 2)), "2884800 bytes",
       "one sample short"},
      {PathOf("N46E006.hgt"), "No such file", "no file"},
  };
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.path);
    EXPECT_THAT(message, HasSubstr(c.expected)) << c.why;
    EXPECT_THAT(message, HasSubstr(c.path)) << c.why;
  }
  // Name and size are those of a good tile here, which leaves the step of 0 as the one reason to
  // refuse.
  EXPECT_THAT(ErrorOf(WriteTile("N47E006.hgt", 1201, Height), 0), HasSubstr("step"));
}

}  // namespace
