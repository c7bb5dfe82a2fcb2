// The import engine: header information of a raster, and the insertion of terrain files into
// cloud bodies (in the terrain context a mesh over the valid samples of a raster or over the
// distinct points of a text, a point set otherwise), with sampling, precision and the
// failures of unreadable files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <random>
#include <set>
#include <string>

#include "VOQCldConfigurations.h"
#include "VOQCldDTMContext.h"
#include "VOQCldImportKVEXEngine.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMeshTopologyCheck.h"
#include "VOQTerrainFileFixture.h"
#include "VOQTerrainReadError.h"

namespace {

using Header = std::map<std::string, std::string>;

// The lists count from 1. Pairing stops at the end of the shorter list, and a repeated key would
// keep its last value.
Header AsMap(const VOQListValVOQUnicodeString& keys, const VOQListValVOQUnicodeString& values) {
  Header header;
  for (int i = 1; i <= keys.Size() && i <= values.Size(); ++i) header[keys[i].str()] = values[i].str();
  return header;
}

// The tests share one factory per test and the pair keys_ and values_, which receives the answer
// of each insertion. A test must therefore read the answer before it inserts again.
class ImportEngine : public VOQTerrainFileFixture {
 protected:
  void SetUp() override {
    VOQTerrainFileFixture::SetUp();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
  }
  void TearDown() override {
    // The context is set through a static call and outlives the fixture, so it is cleared here.
    // Otherwise a test that chose the terrain context would change what the next one inserts.
    VOQCldConfigurations::SetContext(nullptr);
    VOQTerrainFileFixture::TearDown();
  }
  // 3 x 3 pixels of 10 m from (1000, 2000) in EPSG:32632, heights 10 r + c, the centre
  // pixel nodata unless `full`.
  std::string Raster(bool full = false) {
    // Samples are stored row by row from the north. The nodata value is -1, which no computed
    // height takes, since 10 r + c runs from 0 to 22.
    std::vector<float> z;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) z.push_back(!full && r == 1 && c == 1 ? -1.0f : static_cast<float>(10 * r + c));
    // The six numbers are GDAL's geotransform: origin x, pixel width, row shear, origin y, column
    // shear, pixel height. The negative height makes rows run south, so the centre of the first
    // row lies at 2000 - 5 = 1995.
    return WriteGeoTiff("r.tif", 3, 3, "EPSG:32632", {1000, 10, 0, 2000, 0, -10}, z, true, -1.0);
  }
  // The body is passed by reference and works both ways: a null one is replaced by a new body,
  // while an existing one gets the new cell added. Precision 2 keeps double coordinates and 1
  // stores them rounded to float.
  HRESULT Insert(const std::string& path, const char* format, VOQCldBody*& body,
                 VOQListValVOQUnicodeString names = {}, VOQListValVOQUnicodeString values = {}, int precision = 2) {
    return VOQCldImportKVEXEngine::InsertFilewithKVEX(path.c_str(), format, {}, {}, names, values, factory_.get(),
                                                      precision, body, keys_, values_);
  }
  // Gives null unless the body has exactly one cell. The callers cast the result dynamically, and
  // a null stays null, so their one check catches both a wrong count and a wrong kind of cell.
  static VOQCldCell* OnlyCell(VOQCldBody* body) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
    return cells.Size() == 1 ? cells[1] : nullptr;
  }

  VOQGeoFactoryProtected_var factory_;
  VOQListValVOQUnicodeString keys_, values_;
};

TEST_F(ImportEngine, TheHeaderOfARasterGivesItsGridCrsAndBox) {
  const std::string raster = Raster();
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  ASSERT_EQ(VOQCldImportKVEXEngine::GetDocumentHeaderInfo(raster.c_str(), "GeoTIFF", keys_, values_, x0, y0, z0, x1,
                                                          y1, z1),
            S_OK);
  // The box runs through pixel centres, not pixel edges: x from 1000 + 5 to 1000 + 25, and y from
  // 2000 - 25 to 2000 - 5.
  EXPECT_EQ(x0, 1005.0);
  EXPECT_EQ(x1, 1025.0);
  EXPECT_EQ(y0, 1975.0);
  EXPECT_EQ(y1, 1995.0);
  // If the nodata value of the centre pixel were taken as a height, this would be -1.
  EXPECT_EQ(z0, 0.0);
  EXPECT_EQ(z1, 22.0) << "nodata is no height";
  const Header header = AsMap(keys_, values_);
  EXPECT_EQ(header.at("CRSIdentifierGeoTIFF"), "EPSG:32632");
  EXPECT_EQ(header.at("NumberOfColumns"), "3");
  EXPECT_EQ(header.at("Format"), "GeoTIFF");
}

TEST_F(ImportEngine, FilesWithoutHeaderAreLeftToTheInsertion) {
  const std::string tile = WriteTile("N45E006.hgt", 1201, [](int, int) { return 0; });
  const std::string text = WriteText("p.xyz", "1 2 3\n");
  // All six limits start at 7, a value that shows afterwards whether a failed call wrote to any of
  // them.
  double limits[6] = {7, 7, 7, 7, 7, 7};
  double& a = limits[0];
  // Two well-formed files of formats without header information and one broken raster give the
  // same E_FAIL, so a caller cannot tell from the status which case it met.
  for (const auto& [path, format] : {std::pair{tile, "SRTM"}, std::pair{text, "XYZ"},
                                     std::pair{WriteText("bad.tif", "no"), "GeoTIFF"}})
    EXPECT_EQ(VOQCldImportKVEXEngine::GetDocumentHeaderInfo(path.c_str(), format, keys_, values_, a, limits[1],
                                                            limits[2], limits[3], limits[4], limits[5]),
              E_FAIL)
        << format;
  EXPECT_TRUE(std::all_of(std::begin(limits), std::end(limits), [](double v) { return v == 7; }));
  // Format names are matched exactly. A wrong one is an argument error and not a failure to read.
  EXPECT_EQ(VOQCldImportKVEXEngine::GetDocumentHeaderInfo(text.c_str(), "xyz", keys_, values_, a, limits[1], limits[2],
                                                          limits[3], limits[4], limits[5]),
            E_INVALIDARG);
  const std::string raster = Raster();
  // The raster is readable, so the failure can only come from the injected fault. Here it is
  // answered as a status, whereas the insertion lets its injected fault out as an exception.
  VOQFaultGuard failing("VOQCldImportKVEXEngine::GetDocumentHeaderInfo");
  EXPECT_EQ(VOQCldImportKVEXEngine::GetDocumentHeaderInfo(raster.c_str(), "GeoTIFF", keys_, values_, a, limits[1],
                                                          limits[2], limits[3], limits[4], limits[5]),
            E_FAIL);
}

TEST_F(ImportEngine, UnderTheTerrainContextARasterBecomesAMeshOverItsValidSamples) {
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  VOQCldBody* body = nullptr;
  ASSERT_EQ(Insert(Raster(), "GeoTIFF", body), S_OK);
  ASSERT_NE(body, nullptr);
  auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(body));
  ASSERT_NE(mesh, nullptr);
  // Four squares, each with the centre missing: one triangle each, meeting its neighbours at
  // the middle of an edge of the raster only, so each of those four samples is two vertices.
  EXPECT_EQ(mesh->GetNbPoints(0), 12) << "the nodata centre is no vertex";
  ASSERT_EQ(mesh->GetNbTriangles(1), 4);
  for (int t = 1; t <= 4; ++t) {
    int v[3];
    ASSERT_EQ(mesh->GetTriangle(t, v), S_OK);
    double a[3], b[3], c[3];
    mesh->GetPoint(v[0], a);
    mesh->GetPoint(v[1], b);
    mesh->GetPoint(v[2], c);
    // This is the z component of the cross product of two edges, twice the signed area of the
    // triangle in plan. It is positive when a, b, c turn to the left.
    EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0) << "counter-clockwise from above";
  }
  // Vertex 1 is the north-west sample, half a pixel in from the raster's origin: 1000 + 5 and 2000
  // - 5.
  double first[3];
  mesh->GetPoint(1, first);
  EXPECT_EQ(first[0], 1005.0) << "the file's own units";
  EXPECT_EQ(first[1], 1995.0);
  EXPECT_TRUE(mesh->IsComplete());
  // The count is that of the vertices, with the copies at the edge middles, and not that of the
  // eight valid samples.
  EXPECT_EQ(AsMap(keys_, values_).at("NumberOfPoints"), "12");

  VOQCldConfigurations::SetContext(nullptr);
  // The body of the first insertion is passed in again on purpose, to show that a second file
  // joins it.
  ASSERT_EQ(Insert(Raster(true), "GeoTIFF", body), S_OK);
  VOQListPtrVOQCldCell clouds;
  body->GetAllCells(clouds, VOQCldCloud::TypeCode, 0);
  ASSERT_EQ(clouds.Size(), 1) << "outside the terrain context a raster is a point set, added to the body";
  EXPECT_EQ(static_cast<VOQCldCloud*>(clouds[1])->GetNbPoints(1), 9);
  // The mesh from the first insertion and the point set from the second.
  EXPECT_EQ(body->GetNbCells(VOQCldCell::TypeCode, 1), 2);
}

TEST_F(ImportEngine, AFullGridGivesTwoTrianglesASquare) {
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  VOQCldBody* body = nullptr;
  ASSERT_EQ(Insert(Raster(true), "GeoTIFF", body), S_OK);
  auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(body));
  ASSERT_NE(mesh, nullptr);
  // 3 x 3 samples span 2 x 2 squares, and with no void each square gives two triangles: 8.
  EXPECT_EQ(mesh->GetNbTriangles(1), 8);
}

// Voids that leave a sample between two fans of triangles meeting only at it (next to the
// border, two voids touching at a corner): the mesh is manifold all the same, each valid
// sample is a vertex, and a pinched sample is one vertex per fan, at the same place.
TEST_F(ImportEngine, VoidsGiveAManifoldMeshThatKeepsEverySample) {
  // A pinch count of -1 means that the number of added vertices is not checked for that layout.
  // The manifold checks and the count of places still apply.
  struct Layout {
    const char* why;
    int side;
    std::vector<std::pair<int, int>> voids;  // (row, column)
    int pinches;                             // vertices added
  };
  std::vector<std::pair<int, int>> random;
  {
    // The seed is fixed, so each run gets the same voids. The set drops repeated draws, and the
    // loop goes on until 32 distinct samples are chosen, which is 2 % of 40 x 40.
    std::mt19937 generator(18);
    std::set<std::pair<int, int>> chosen;
    while (chosen.size() < 32) chosen.insert({static_cast<int>(generator() % 40), static_cast<int>(generator() % 40)});
    random.assign(chosen.begin(), chosen.end());
  }
  // With the void at (2, 1), the border sample (2, 0) belongs to two squares that each keep one
  // triangle, and these meet only at that sample: one vertex is added. A void at (1, 1) does this
  // to both (0, 1) and (1, 0), hence 2. For the voids (2, 2) and (3, 3), the square between them
  // yields no triangle, but the triangles around (2, 3) still connect through the full square to
  // its north-east, so nothing is added.
  const std::vector<Layout> layouts = {
      {"one column in from the west border", 6, {{2, 1}}, 1},
      {"one column in from the east border", 6, {{2, 4}}, 1},
      {"one row in from the north border", 6, {{1, 3}}, 1},
      {"one row in from the south border", 6, {{4, 3}}, 1},
      {"next to the north-west corner", 6, {{1, 1}}, 2},
      {"next to the south-east corner", 6, {{4, 4}}, 2},
      {"a diagonal pair, the pinch", 6, {{2, 2}, {3, 3}}, 0},
      {"a diagonal pair one row in from the border", 6, {{1, 2}, {2, 3}}, -1},
      {"2 % random voids", 40, random, -1},
      {"no void", 6, {}, 0},
  };
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.why);
    const int n = layout.side;
    std::vector<float> z(static_cast<std::size_t>(n) * n);
    // The heights run from 0 to 6, so none can be taken for the nodata value -9999.
    for (int k = 0; k < n * n; ++k) z[static_cast<std::size_t>(k)] = static_cast<float>(k % 7);
    for (const auto& [r, c] : layout.voids) z[static_cast<std::size_t>(r * n + c)] = -9999.0f;
    const std::string raster = WriteGeoTiff("v.tif", n, n, "EPSG:32632", {0, 1, 0, 0, 0, -1}, z, true, -9999.0);
    VOQCldBody* body = nullptr;
    ASSERT_EQ(Insert(raster, "GeoTIFF", body), S_OK);
    auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(body));
    ASSERT_NE(mesh, nullptr);
    VOQTriangleSoup soup;
    // Copies of a pinched sample share their plan position and fall together in this set.
    // Comparing its size with the vertex count separates lost samples from added copies: one void
    // in 6 x 6 leaves 35 places, and with one pinch 36 vertices.
    std::set<std::pair<double, double>> places;
    for (int v = 1; v <= mesh->GetNbPoints(0); ++v) {
      double p[3];
      mesh->GetPoint(v, p);
      soup.vertices.push_back({p[0], p[1], p[2]});
      places.insert({p[0], p[1]});
    }
    for (int t = 1; t <= mesh->GetNbTriangles(1); ++t) {
      int v[3];
      mesh->GetTriangle(t, v);
      // The mesh numbers its vertices from 1, the topology check from 0.
      soup.triangles.push_back({v[0] - 1, v[1] - 1, v[2] - 1});
    }
    const VOQMeshTopologyCheck check(soup);
    // A sample shared by two fans would show up here, which is why it has to be split into one
    // vertex per fan.
    EXPECT_TRUE(check.NonManifoldVertices().empty());
    EXPECT_TRUE(check.NonManifoldEdges().empty());
    const std::size_t valid = static_cast<std::size_t>(n * n) - layout.voids.size();
    EXPECT_EQ(places.size(), valid) << "every valid sample is a vertex";
    if (layout.pinches >= 0) {
      EXPECT_EQ(soup.vertices.size(), valid + static_cast<std::size_t>(layout.pinches));
    }
    EXPECT_EQ(AsMap(keys_, values_).at("NumberOfPoints"), std::to_string(soup.vertices.size()));
    // The factory serves all layouts of the loop, so each body is taken out before the next is
    // made.
    body->GetFactory()->Remove(body, 1);
  }
}

// A raster with voids becomes its lattice, made from the grid without the triangles being
// made first: the same vertices, copies and triangles as the stored mesh of the samples (what
// a single-precision import stores, each coordinate rounded), whichever way the
// georeferencing turns the plan, on grids of one chunk and of several.
TEST_F(ImportEngine, AVoidGridsLatticeIsTheMeshTheSamplesWouldStore) {
  // The share is the probability that a single sample is a void, so the actual number of voids
  // only comes close to it.
  struct Layout {
    const char* why;
    int side;
    double voidShare;
  };
  const std::vector<Layout> layouts = {
      {"pinches, diagonal pairs and holes", 40, 0.08},
      {"voids over several chunks", 260, 0.01},
      {"mostly voids", 24, 0.6},
  };
  // The sign of g1 g5 - g2 g4 tells whether columns and rows form a left-handed or right-handed
  // pair in plan. It is -1 for the first entry and 1, 2 and 1 for the others, so the triangles
  // must come out the same for both windings. The last entry also turns the grid, so that x and y
  // each depend on both row and column.
  const std::vector<std::array<double, 6>> georeferencings = {
      {0, 1, 0, 0, 0, -1}, {0, 1, 0, 0, 0, 1}, {0, -2, 0, 0, 0, -1}, {100, 0.8, 0.6, 200, -0.6, 0.8}};
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  for (const Layout& layout : layouts)
    for (const auto& geo : georeferencings) {
      SCOPED_TRACE(std::string(layout.why) + ", geotransform " + std::to_string(geo[1]) + " " + std::to_string(geo[5]));
      const int n = layout.side;
      // The generator is seeded again in each pass, so the four georeferencings of a layout have
      // the same voids.
      std::mt19937 generator(7);
      std::vector<float> z(static_cast<std::size_t>(n) * n);
      for (int k = 0; k < n * n; ++k) {
        // Heights are multiples of 0.25 up to 2.5, which a float holds exactly. Rounding can
        // therefore only show in the plan coordinates.
        z[static_cast<std::size_t>(k)] = static_cast<float>(k % 11) * 0.25f;
        if (std::uniform_real_distribution<double>(0.0, 1.0)(generator) < layout.voidShare)
          z[static_cast<std::size_t>(k)] = -9999.0f;
      }
      const std::string raster = WriteGeoTiff("g.tif", n, n, "EPSG:32632", {geo.begin(), geo.end()}, z, true, -9999.0);
      VOQCldBody *onLattice = nullptr, *stored = nullptr;
      // The same file is inserted twice. The default double precision gives the lattice under
      // test, and single precision gives the stored mesh that serves as the expected result.
      ASSERT_EQ(Insert(raster, "GeoTIFF", onLattice), S_OK);
      ASSERT_EQ(Insert(raster, "GeoTIFF", stored, {}, {}, 1), S_OK);
      auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(onLattice));
      auto* expected = dynamic_cast<VOQCldPolygon*>(OnlyCell(stored));
      ASSERT_NE(mesh, nullptr);
      ASSERT_NE(expected, nullptr);
      // Without this check the test could pass by comparing two stored meshes.
      EXPECT_NE(mesh->Lattice(), nullptr);
      // Equal counts are required before the loops, because these use one index for both meshes.
      ASSERT_EQ(mesh->GetNbPoints(0), expected->GetNbPoints(0));
      ASSERT_EQ(mesh->GetNbTriangles(1), expected->GetNbTriangles(1));
      for (int v = 1; v <= mesh->GetNbPoints(0); ++v) {
        double p[3], q[3];
        mesh->GetPoint(v, p);
        expected->GetPoint(v, q);
        // The lattice gives unrounded coordinates, so they are narrowed to float before being
        // compared with the stored ones.
        for (int k = 0; k < 3; ++k) ASSERT_EQ(static_cast<double>(static_cast<float>(p[k])), q[k]) << "point " << v;
      }
      for (int t = 1; t <= mesh->GetNbTriangles(1); ++t) {
        int a[3], b[3];
        mesh->GetTriangle(t, a);
        expected->GetTriangle(t, b);
        // The corners must match one by one, so the vertex numbering, the triangle order and the
        // corner each triangle starts from all have to agree.
        ASSERT_TRUE(std::equal(a, a + 3, b)) << "triangle " << t;
      }
      for (VOQCldBody* body : {onLattice, stored}) body->GetFactory()->Remove(body, 1);
    }
}

TEST_F(ImportEngine, AnSrtmTileIsInsertedRelativeToItsCorner) {
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  // Row 0, column 0 is the north-west sample, and -32768 is the void value of SRTM tiles.
  const std::string tile = WriteTile("N45E006.hgt", 1201, [](int r, int c) { return r == 0 && c == 0 ? -32768 : 7; });
  VOQCldBody* body = nullptr;
  // Every 600th row and column: 3 x 3 samples, the north-west one a void.
  ASSERT_EQ(Insert(tile, "SRTM", body, {"Sampling"}, {"0.000277777"}), S_OK);
  auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(body));
  ASSERT_NE(mesh, nullptr);
  // Nine samples less the void. A void in the corner leaves its square one triangle that still
  // shares edges with the neighbouring squares, so no vertex is doubled.
  EXPECT_EQ(mesh->GetNbPoints(0), 8);
  // The box lists the lower and upper limit of x, then y, then z. The plan is in degrees from the
  // tile's south-west corner, and the void does not lower the z limit.
  EXPECT_EQ(mesh->GetBoundingBox(), VOQMathBox(0.0, 1.0, 0.0, 1.0, 7.0, 7.0));
  const Header header = AsMap(keys_, values_);
  EXPECT_EQ(header.at("TileLatitude"), "45");
  EXPECT_EQ(header.at("TileLongitude"), "6");
  // The header describes the file as it is, not the three rows kept by the sampling.
  EXPECT_EQ(header.at("NumberOfRows"), "1201");
  EXPECT_EQ(header.count("CRSIdentifierGeoTIFF"), 0u) << "the key is a GeoTIFF's";
}

// Scattered points under the terrain context: the plan Delaunay mesh of the first point of
// each (x, y), as the terrain surface needs a mesh; too few points off one line stay a point
// set, which the surface then refuses.
TEST_F(ImportEngine, UnderTheTerrainContextATextBecomesAMeshOverItsDistinctPoints) {
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  // A square with its centre; the centre repeated with another height, which is dropped.
  const std::string text = "0 0 1\n10 0 2\n10 10 3\n0 10 4\n5 5 9\n5 5 -50\n";
  VOQCldBody* body = nullptr;
  ASSERT_EQ(Insert(WriteText("p.xyz", text), "XYZ", body), S_OK);
  auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(body));
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->GetNbPoints(0), 5) << "the repeated centre is no vertex";
  double centre[3];
  // Vertices keep the order of the lines in the file, so the centre, on the fifth line, is vertex
  // 5.
  mesh->GetPoint(5, centre);
  EXPECT_EQ(centre[2], 9.0) << "the first of the repeated points is kept";
  EXPECT_EQ(mesh->GetBoundingBox(), VOQMathBox(0.0, 10.0, 0.0, 10.0, 1.0, 9.0)) << "the dropped height is no limit";
  // A plan triangulation of n points with h on the hull has 2 n - 2 - h triangles: 10 - 2 - 4 = 4.
  ASSERT_EQ(mesh->GetNbTriangles(1), 4);
  double area = 0.0;
  for (int t = 1; t <= 4; ++t) {
    int v[3];
    ASSERT_EQ(mesh->GetTriangle(t, v), S_OK);
    double a[3], b[3], c[3];
    mesh->GetPoint(v[0], a);
    mesh->GetPoint(v[1], b);
    mesh->GetPoint(v[2], c);
    const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    EXPECT_GT(twice, 0.0) << "counter-clockwise from above";
    area += twice / 2;
  }
  // Since each area is positive, a sum equal to the square's own 10 x 10 leaves no room for
  // overlaps or gaps to go unseen.
  EXPECT_EQ(area, 100.0) << "the triangles cover the square once";
  EXPECT_TRUE(mesh->IsComplete());
  EXPECT_EQ(AsMap(keys_, values_).at("NumberOfPoints"), "5");

  struct Case {
    const char* why;
    const char* text;
    int points;
  };
  // The last case has three lines but only two distinct places, too few for a triangle. The point
  // set then keeps all three points, as repeated places are dropped only when a mesh is made.
  for (const Case& c : {Case{"one point", "1 0 5\n", 1}, Case{"points on one line", "0 0 1\n1 1 1\n2 2 1\n", 3},
                        Case{"three points, two in one place", "0 0 1\n1 0 1\n0 0 2\n", 3}}) {
    SCOPED_TRACE(c.why);
    VOQCldBody* few = nullptr;
    ASSERT_EQ(Insert(WriteText("few.xyz", c.text), "XYZ", few), S_OK);
    auto* cloud = dynamic_cast<VOQCldCloud*>(OnlyCell(few));
    ASSERT_NE(cloud, nullptr) << "no mesh can be made: a point set";
    EXPECT_EQ(cloud->GetNbPoints(1), c.points);
  }
}

// At single precision the plan positions are compared as they are stored: two points that
// the rounding puts in one place are one vertex.
TEST_F(ImportEngine, SinglePrecisionMergesPointsThatRoundToOnePlace) {
  VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  // Near 500000 neighbouring floats lie 1/32 = 0.03125 apart, so 500000.001 is stored as 500000.
  // The first two points coincide, and the three that remain make one triangle.
  const std::string text = "500000 0 1\n500000.001 0 2\n500010 0 3\n500000 10 4\n";
  VOQCldBody* body = nullptr;
  ASSERT_EQ(Insert(WriteText("p.xyz", text), "XYZ", body, {}, {}, 1), S_OK);
  auto* mesh = dynamic_cast<VOQCldPolygon*>(OnlyCell(body));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetNbPoints(0), 3);
  EXPECT_EQ(mesh->GetNbTriangles(1), 1);
}

TEST_F(ImportEngine, SamplingThinsScatteredPoints) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::to_string(i) + " 0 1\n";
  VOQCldBody* body = nullptr;
  // Scattered points have no rows or columns, so 25 % keeps every fourth point in file order. On a
  // grid the same figure means every second row and column.
  ASSERT_EQ(Insert(WriteText("p.xyz", text), "XYZ", body, {"Sampling", "Unknown"}, {"25", "x"}), S_OK);
  auto* cloud = dynamic_cast<VOQCldCloud*>(OnlyCell(body));
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->GetNbPoints(1), 3) << "points 0, 4 and 8; unknown options are ignored";
}

TEST_F(ImportEngine, SinglePrecisionRoundsTheCoordinates) {
  VOQCldBody* body = nullptr;
  ASSERT_EQ(Insert(WriteText("p.xyz", "500000.123456789 0 1\n"), "XYZ", body, {}, {}, 1), S_OK);
  double xyz[3];
  static_cast<VOQCldCloud*>(OnlyCell(body))->GetPoint(1, xyz);
  // The f suffix rounds the literal to the nearest float, 500000.125, and widening it to double is
  // exact, so plain equality can be used.
  EXPECT_EQ(xyz[0], static_cast<double>(500000.123456789f)) << std::setprecision(17) << xyz[0];
}

TEST_F(ImportEngine, RefusesWhatItCannotInsert) {
  const std::string text = WriteText("p.xyz", "1 2 3\n");
  VOQCldBody* body = nullptr;
  // These calls are refused for one bad argument each: the format name, the precision, a zero
  // sampling, and then an option name without its value.
  EXPECT_EQ(Insert(text, "xyz", body), E_INVALIDARG);
  EXPECT_EQ(Insert(text, "XYZ", body, {}, {}, 3), E_INVALIDARG);
  EXPECT_EQ(Insert(text, "XYZ", body, {"Sampling"}, {"0"}), E_INVALIDARG);
  EXPECT_EQ(Insert(text, "XYZ", body, {"Sampling"}, {}), E_INVALIDARG);
  // A scale has to be a finite number other than zero. "inf" is on the list because it can be
  // parsed as a number and still cannot be used.
  for (const char* scale : {"0", "inf", "x"}) EXPECT_EQ(Insert(text, "XYZ", body, {"Scale"}, {scale}), E_INVALIDARG) << scale;
  EXPECT_EQ(VOQCldImportKVEXEngine::InsertFilewithKVEX(text.c_str(), "XYZ", {}, {}, {}, {}, nullptr, 2, body, keys_,
                                                       values_),
            E_INVALIDARG);
  // The refusals come without leftovers: no body is handed out and the factory holds no geometry.
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(factory_->GetNbGeometries(), 0);

  // A file without a valid sample makes no body.
  EXPECT_EQ(Insert(WriteText("empty.xyz", "\n"), "XYZ", body), S_FALSE);
  EXPECT_EQ(body, nullptr);

  // A cell that cannot be made takes back the body made for it.
  VOQFaultGuard failing("VOQGeoFactoryProtected::CreateCldCloud");
  // The failure strikes after the body has been made. The empty factory below shows that this body
  // is removed again and not just left out of the answer.
  EXPECT_EQ(Insert(text, "XYZ", body), E_FAIL);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(factory_->GetNbGeometries(), 0);
}

TEST_F(ImportEngine, AnUnreadableFileThrowsWithGdalsMessage) {
  VOQCldBody* body = nullptr;
  try {
    Insert(WriteText("bad.tif", "not a raster"), "GeoTIFF", body);
    ADD_FAILURE() << "inserted";
  } catch (const VOQTerrainReadError& e) {
    EXPECT_NE(e.GetMessageText().find("bad.tif"), std::string::npos);
    // The message must be longer than its fixed words and the path together. This shows that a
    // reason was appended without tying the test to GDAL's wording.
    EXPECT_GT(e.GetMessageText().size(), std::string("Elevation raster ''").size() + PathOf("bad.tif").size() + 3)
        << "GDAL says why";
  }
  // The line has two numbers where a point needs three.
  EXPECT_THROW(Insert(WriteText("bad.xyz", "1 2\n"), "XYZ", body), VOQError);
  EXPECT_EQ(body, nullptr);
  VOQFaultGuard exhausted("VOQCldImportKVEXEngine::InsertFilewithKVEX");
  // Running out of memory passes through as the standard exception and is not turned into a
  // status, so callers must be ready for both.
  EXPECT_THROW(Insert(WriteText("p.xyz", "1 2 3\n"), "XYZ", body), std::bad_alloc);
}

}  // namespace

// The "Scale" option multiplies every coordinate as it is stored, mesh or point set, and is
// answered in the keys; the identity scale is not.
TEST_F(ImportEngine, TheScaleMultipliesTheCoordinatesAsTheyAreStored) {
  // The three points are not on one line, so the terrain context can make a triangle of them.
  // Their coordinates are exact in binary, which lets the products be compared for equality.
  const std::string text = WriteText("s.xyz", "1.5 2 3\n-4 5.25 6\n7 -8 9.125\n");
  for (const bool terrain : {false, true}) {
    SCOPED_TRACE(terrain ? "a mesh" : "a point set");
    VOQCldConfigurations::SetContext(terrain ? &VOQCldDTMContext : nullptr);
    VOQCldBody* plain = nullptr;
    VOQCldBody* scaled = nullptr;
    ASSERT_EQ(Insert(text, "XYZ", plain), S_OK);
    // The answer is read between the two insertions, since the second one answers into the same
    // lists.
    EXPECT_EQ(AsMap(keys_, values_).count("Scale"), 0u);
    ASSERT_EQ(Insert(text, "XYZ", scaled, {"Scale"}, {"1000"}), S_OK);
    EXPECT_EQ(AsMap(keys_, values_).at("Scale"), "1000");
    // The common base of the mesh and the point set lets one loop compare the points of either
    // kind.
    auto* a = dynamic_cast<VOQCldUniCell*>(OnlyCell(plain));
    auto* b = dynamic_cast<VOQCldUniCell*>(OnlyCell(scaled));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetNbPoints(0), b->GetNbPoints(0));
    for (int i = 1; i <= a->GetNbPoints(0); ++i) {
      double p[3], q[3];
      a->GetPoint(i, p);
      b->GetPoint(i, q);
      for (int d = 0; d < 3; ++d) EXPECT_EQ(q[d], p[d] * 1000.0);
    }
  }
}
