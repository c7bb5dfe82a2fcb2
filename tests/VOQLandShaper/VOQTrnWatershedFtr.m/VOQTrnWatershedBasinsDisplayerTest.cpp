// The basin display on sets of basins made by hand (ids the segmentation never gives among
// them): the palette, names and colours kept in the basin-style map, the lowest vertex of a
// basin, the sink cloud, interruption and missing inputs. The display is internal to the
// module: this program builds it in.
#include "VOQTrnWatershedBasinsDisplayer.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "VOQCldPolyMesh.h"
#include "VOQWatershedPitsFixture.h"

namespace {

using Displayer = VOQTrnWatershedBasinsDisplayer;

// The tests fill set_ by hand and run the display on it directly, so ids, heights and ties can be
// chosen freely.
class VOQTrnWatershedBasinsDisplayerTest : public VOQWatershedPitsFixture {
 protected:
  // A strip of `n` unit squares, two triangles each (square k: triangles 2k + 1 and 2k + 2),
  // the vertices of column i at height z(i); one basin per id, basin k of the list made of
  // square k, its sink the lowest vertex of its first triangle.
  void MakeSet(const std::vector<int>& ids, const std::vector<double>& z) {
    // Vertices are numbered from 1 in the order they are added: column i holds 2i + 1 at y = 0 and
    // 2i + 2 at y = 1. z needs one entry more than ids, as square k lies between columns k and k +
    // 1.
    VOQCldPolyMesh* mesh = VOQCldPolyMesh::Create();
    for (std::size_t i = 0; i < z.size(); ++i) {
      mesh->AddVertex({static_cast<double>(i), 0, z[i]});
      mesh->AddVertex({static_cast<double>(i), 1, z[i]});
    }
    for (std::size_t k = 0; k < ids.size(); ++k) {
      // Square 1, for example, has a = 3, b = 4, c = 5 and d = 6; its neighbour, square 0, uses 3
      // and 4 as its right side.
      const int a = static_cast<int>(2 * k + 1), b = a + 1, c = a + 2, d = a + 3;
      // Both triangles run counter-clockwise seen from above, so they face the same way.
      mesh->AddTriangle(a, c, d);
      mesh->AddTriangle(a, d, b);
      // The basin is stored under its id, not under its place in the list, so the display may meet
      // the basins in another order than the squares.
      VOQPolyWatershedBasin_t& basin = set_.segmentationData.basins[ids[k]];
      basin.triangles = {2 * static_cast<int>(k) + 1, 2 * static_cast<int>(k) + 2};
      // On equal heights the sink is a, the vertex that comes first in the triangle.
      basin.sinkVertex = z[k] <= z[k + 1] ? a : c;
      basin.depth = 1.5 + static_cast<double>(k);
      basin.perimeter = 4.0;
    }
    set_.SetMesh(mesh);
  }
  HRESULT Show(VOQCldBody* body, VOQTrnWatershedBasinMaps* maps, VOQTrnWatershedFtrCallBack* callback = nullptr) {
    Displayer displayer(factory_.get(), callback);
    return displayer.Display(&set_, body, maps);
  }
  HRESULT Show(VOQCldBody* body) { return Show(body, &maps_); }
  static std::vector<int> Row(int row) {
    const auto c = Displayer::BuildPalette().at(static_cast<std::size_t>(row));
    return {c[0], c[1], c[2]};
  }

  VOQTrnWatershedFtrSetOfBasins set_;
  VOQTrnWatershedBasinMaps maps_;
};

TEST(VOQTrnWatershedBasinPalette, ThousandDistinctRowsNoneDarkWithTheFixedOnesInPlace) {
  const Displayer::Palette palette = Displayer::BuildPalette();
  ASSERT_EQ(palette.size(), 1000u);
  EXPECT_EQ(std::set(palette.begin(), palette.end()).size(), 1000u);
  // A row counts as dark only if all three of its components are below 40.
  for (const auto& c : palette) EXPECT_FALSE(c[0] < 40 && c[1] < 40 && c[2] < 40);
  const std::pair<int, std::array<unsigned char, 3>> fixed[] = {
      {0, {244, 140, 157}}, {1, {204, 137, 210}}, {2, {252, 109, 163}}, {3, {102, 194, 7}},
      {4, {133, 12, 97}},   {5, {64, 243, 153}},  {998, {189, 41, 249}}, {999, {96, 23, 83}}};
  for (const auto& [row, colour] : fixed) EXPECT_EQ(palette[static_cast<std::size_t>(row)], colour) << row;
  EXPECT_EQ(Displayer::BuildPalette(), palette) << "the same rows at every display";
  // Ids wrap around the 1000 rows, negative ones too: -3 % 1000 is -3 in C++, and adding 1000
  // gives row 997. -1000 must give 0, not 1000.
  struct Case {
    int id, row;
  } rows[] = {{0, 0}, {1, 1}, {999, 999}, {1000, 0}, {2003, 3}, {-3, 997}, {-1000, 0}, {-1001, 999}};
  for (const Case& c : rows) EXPECT_EQ(Displayer::PaletteRow(c.id), c.row) << c.id;
}

TEST_F(VOQTrnWatershedBasinsDisplayerTest, IdsTakeTheirPaletteRowsAndDefaultNames) {
  // The heights rise by 1 per square, so each basin is lowest at its left side and gets its own
  // entry in the style map.
  MakeSet({1, 2, 1000, -3}, {1, 2, 3, 4, 5});
  ASSERT_EQ(Show(body_), S_OK);
  const std::vector<VOQCldPolygon*> basins = Basins();
  ASSERT_EQ(basins.size(), 4u);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.-3", "Basin.1", "Basin.2", "Basin.1000"}))
      << "in ascending id";
  // The rows follow the ascending ids -3, 1, 2 and 1000, not the order given to MakeSet.
  const std::vector<int> rows = {997, 1, 2, 0};
  ASSERT_EQ(set_.records.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(ColourOf(basins[k]), Row(rows[k])) << k;
    EXPECT_EQ(set_.records[k].polygon, basins[k]);
    EXPECT_EQ(basins[k]->GetNbTriangles(), 2);
    EXPECT_EQ(basins[k]->GetNbPoints(), 4) << "shared vertices added once";
    double area = 0;
    AttributeOf(basins[k])->GetAreaAttribute(area);
    // Each square rises by 1 over a length of 1, so its sloping surface measures about 1.41; the
    // expected 1.0 is the plan area.
    EXPECT_DOUBLE_EQ(area, 1.0);
  }
  EXPECT_EQ(maps_.basinStyles.size(), 4u);
  const auto& entry = maps_.basinStyles.at({1, 0, 2});
  EXPECT_EQ(entry.name.str(), "Basin.2") << "basin 2 (square 1) is lowest at x = 1";
  EXPECT_EQ(entry.color, (std::array<unsigned char, 3>{252, 109, 163}));
  EXPECT_EQ(Count(VOQCldCloud::TypeCode), 1);
}

TEST_F(VOQTrnWatershedBasinsDisplayerTest, AStoredNameBringsItsColourAndANamelessEntryIsOverwritten) {
  // Square 0 falls from 5 to 4 and square 1 climbs from 4 to 6, so both are lowest in column 1 and
  // look up the same key.
  MakeSet({1, 2}, {5, 4, 6});
  maps_.basinStyles[{1, 0, 4}] = {VOQUnicodeString("Lake"), {7, 8, 9}};
  ASSERT_EQ(Show(body_), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Lake", "Lake"})) << "both basins are lowest at (1, 0, 4)";
  for (VOQCldPolygon* basin : Basins()) EXPECT_EQ(ColourOf(basin), (std::vector<int>{7, 8, 9}));

  VOQTrnWatershedFtrSetOfBasins fresh;
  // Assigning a new set drops the basins and records of the first display, which MakeSet alone
  // would not do.
  set_ = fresh;
  MakeSet({1}, {5, 4});
  maps_.Clear();
  // Only the colour is set, so the entry exists under the right key but has an empty name.
  maps_.basinStyles[{1, 0, 4}].color = {7, 8, 9};
  VOQCldBody* other = factory_->CreateCldBody();
  ASSERT_EQ(Show(other), S_OK);
  ASSERT_EQ(Basins(other).size(), 1u);
  EXPECT_EQ(NameOf(Basins(other)[0]), "Basin.1");
  EXPECT_EQ(ColourOf(Basins(other)[0]), Row(1)) << "a colour without name does not count";
  EXPECT_EQ(maps_.basinStyles.at({1, 0, 4}).name.str(), "Basin.1");
  EXPECT_EQ(maps_.basinStyles.at({1, 0, 4}).color, (std::array<unsigned char, 3>{204, 137, 210}));
}

TEST_F(VOQTrnWatershedBasinsDisplayerTest, TheLowestVertexIsTheFirstMetAmongEqualHeights) {
  // All four vertices have the same height, so only the order of the search decides.
  MakeSet({1}, {4, 4});
  VOQMathPoint lowest;
  ASSERT_EQ(Displayer::GetBasinLowestPoint(&set_, &set_.segmentationData.basins.at(1), lowest), S_OK);
  EXPECT_EQ(lowest, VOQMathPoint(0, 0, 4)) << "vertex 1, first of triangle 1";
  VOQPolyWatershedBasin_t empty;
  ASSERT_EQ(Displayer::GetBasinLowestPoint(&set_, &empty, lowest), S_OK);
  // An empty basin is no error: with no vertex to lower it, the height stays infinite. A caller
  // has to check for that before using the point.
  EXPECT_EQ(lowest.GetZ(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Displayer::GetBasinLowestPoint(&set_, nullptr, lowest), E_FAIL);
}

TEST_F(VOQTrnWatershedBasinsDisplayerTest, SinksMissingInputsEmptySetsAndInterruptions) {
  // One column and no ids give a mesh of two vertices without triangles.
  MakeSet({}, {0});
  // The maps may be null, unlike the mesh, the factory and the body, whose absence gives E_FAIL
  // below.
  ASSERT_EQ(Show(body_, nullptr), S_OK);
  EXPECT_TRUE(Basins().empty());
  ASSERT_EQ(Count(VOQCldCloud::TypeCode), 1) << "an empty sink cloud";

  VOQTrnWatershedFtrSetOfBasins noMesh;
  Displayer displayer(factory_.get(), nullptr);
  EXPECT_EQ(displayer.Display(&noMesh, body_, nullptr), E_FAIL);
  EXPECT_EQ(Displayer(nullptr, nullptr).Display(&set_, body_, nullptr), E_FAIL);
  EXPECT_EQ(displayer.Display(&set_, nullptr, nullptr), E_FAIL);

  MakeSet({1, 2}, {5, 4, 6});
  // body_ already holds the sink cloud of the first display, so a new body is needed for the count
  // of 0 cells to mean something.
  VOQCldBody* other = factory_->CreateCldBody();
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);
  // The interruption is set before the display starts. The display still returns S_OK, but leaves
  // no polygon, no record and not even the sink cloud.
  watershed_->Interrupt();
  EXPECT_EQ(Show(other, &maps_, callback), S_OK);
  EXPECT_EQ(other->GetNbCells(), 0) << "interrupted before the first basin";
  EXPECT_TRUE(set_.records.empty());
}

}  // namespace
