// The footprint of a raster's mesh read from its lattice is that of the same mesh stored: a
// table of grids (whole, mirrored, rotated, folded in the plane, with a void inside or on the
// border) whose outlines are compared edge for edge, on one thread and on several.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "VOQCldLattice.h"
#include "VOQCldPolygon.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQSttFootprint.h"
#include "VOQThreadPool.h"

namespace {

using Outline = std::vector<std::array<std::uint32_t, 2>>;

TEST(VOQSttFootprintTest, AWholeGridReadFromItsLatticeHasTheOutlineOfItsStoredMesh) {
  enum class Plane { AsIs, Mirrored, Folded };
  struct Case {
    const char* why;
    double rotation;  // of the grid's axes, radians
    Plane plane;
    int voidRow, voidColumn;  // a 2 x 2 void at that node, -1 for none
    bool wholeGrid;           // the footprint reads the lattice instead of triangles
    std::size_t edges;        // of the outline, 0: not counted here
  } cases[] = {
      {"a whole grid", 0.0, Plane::AsIs, -1, -1, true, 2 * (7 - 1) + 2 * (9 - 1)},
      {"a whole grid turned clockwise in the plane", 0.0, Plane::Mirrored, -1, -1, true, 2 * (7 - 1) + 2 * (9 - 1)},
      {"a whole rotated grid", 0.5, Plane::AsIs, -1, -1, true, 2 * (7 - 1) + 2 * (9 - 1)},
      {"a whole grid folded in the plane", 0.0, Plane::Folded, -1, -1, true, 0},
      {"a void inside", 0.0, Plane::AsIs, 3, 4, false, 0},
      {"a void on the border", 0.0, Plane::AsIs, 0, 3, false, 0},
  };
  const std::size_t rows = 7, columns = 9;
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double geo[6] = {100.0, std::cos(c.rotation), -std::sin(c.rotation),
                           200.0, std::sin(c.rotation), std::cos(c.rotation)};
    auto lattice = std::make_shared<VOQCldLattice>(geo, 1, rows, columns);
    std::vector<double> z;
    std::vector<std::uint32_t> nodes;
    for (std::size_t r = 0; r < rows; ++r)
      for (std::size_t col = 0; col < columns; ++col) {
        const bool inVoid = c.voidRow >= 0 && r - c.voidRow < 2 && col - c.voidColumn < 2;
        if (inVoid) continue;
        z.push_back(static_cast<double>(r * col % 5));
        nodes.push_back(static_cast<std::uint32_t>(r * columns + col));
      }
    if (c.voidRow < 0) nodes.clear();
    lattice->SetSamples(z, nodes);
    ASSERT_TRUE(lattice->SetTriangles(true));
    lattice->Finish();
    ASSERT_EQ(lattice->IsFullGrid(), c.voidRow < 0);

    const int points = lattice->PointCount();
    std::vector<double> u(static_cast<std::size_t>(points)), v(u.size());
    for (int i = 1; i <= points; ++i) {
      const VOQMathPoint p = lattice->Position(i);
      u[static_cast<std::size_t>(i - 1)] = p.GetX();
      v[static_cast<std::size_t>(i - 1)] = c.plane == Plane::Mirrored ? -p.GetY() : p.GetY();
    }
    // An inner sample moved beyond its neighbours' row: some of its triangles turn over.
    if (c.plane == Plane::Folded) v[2 * columns + 4] += 2.5;

    const std::vector<std::vector<std::int32_t>> sampleOf = {[points] {
      std::vector<std::int32_t> of(static_cast<std::size_t>(points));
      for (int i = 0; i < points; ++i) of[static_cast<std::size_t>(i)] = i;
      return of;
    }()};
    for (const std::size_t threads : {1u, 4u}) {
      SCOPED_TRACE(threads);
      VOQThreadPool pool(threads);
      std::vector<Outline> outlines;
      for (const bool stored : {false, true}) {
        VOQCldBody* body = factory->CreateCldBody();
        VOQCldPolygon* mesh = factory->CreateCldPolygon(body);
        ASSERT_EQ(mesh->SetLattice(lattice), S_OK);
        if (stored) {
          ASSERT_EQ(mesh->SetTriangleActive(1, true), S_OK);
        }
        const std::vector<VOQCldUniCell*> cells = {mesh};
        VOQSttFootprint footprint;
        EXPECT_EQ(footprint.ReadWholeGrid(cells, static_cast<std::size_t>(points)), c.wholeGrid && !stored);
        EXPECT_FALSE(footprint.ReadWholeGrid(cells, static_cast<std::size_t>(points) - 1));
        VOQSttFootprint read;
        read.Read(cells, sampleOf, pool);
        outlines.push_back(read.Outline(u, v, pool));
      }
      EXPECT_FALSE(outlines[0].empty());
      EXPECT_EQ(outlines[0], outlines[1]);
      if (c.edges != 0) {
        EXPECT_EQ(outlines[0].size(), c.edges);
      }
    }
  }
}

}  // namespace
