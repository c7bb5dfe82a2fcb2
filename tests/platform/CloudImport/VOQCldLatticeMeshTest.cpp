// The mesh of a raster read from its lattice answers every query of the cell and of its mesh
// as the same mesh stored does, on a grid with voids (a hole, a sample pinched between two
// voids, an isolated sample, a void next to the border), before and after each kind of edit.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "VOQCldConfigurations.h"
#include "VOQCldDTMContext.h"
#include "VOQCldImportKVEXEngine.h"
#include "VOQCldPolygon.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQTerrainFileFixture.h"

namespace {

// The text is the decimal value of the 64-bit pattern, so two answers match only when they are
// identical to the last bit. Streaming the double itself would round to six digits, and comparing
// by value would take 0.0 and -0.0 for equal.
std::string Bits(double v) { return std::to_string(std::bit_cast<std::uint64_t>(v)); }
std::string Bits(const VOQMathPoint& p) { return Bits(p.GetX()) + "," + Bits(p.GetY()) + "," + Bits(p.GetZ()); }
std::string Bits(const VOQMathVector& n) { return Bits(n.GetX()) + "," + Bits(n.GetY()) + "," + Bits(n.GetZ()); }

// One query over the whole of a cell: its answers as text.
struct Query {
  const char* name;
  // Writes return codes as well as output arguments, so a call that fails on one cell and succeeds
  // on the other shows up in the text even if the outputs agree.
  std::function<void(const VOQCldPolygon&, std::ostream&)> ask;
};

// The table is built on the first call and shared by every later comparison. The lambdas keep no
// state between calls, so the same entry can be asked of the lattice cell and then of the stored
// one.
const std::vector<Query>& Queries() {
  static const std::vector<Query> queries = {
      {"point counts", [](const VOQCldPolygon& m, std::ostream& o) { o << m.GetNbPoints(0) << " " << m.GetNbPoints(1); }},
      {"triangle counts", [](const VOQCldPolygon& m, std::ostream& o) { o << m.GetNbTriangles(0) << " " << m.GetNbTriangles(1); }},
      {"GetPoint (both forms) out of range too",
       [](const VOQCldPolygon& m, std::ostream& o) {
         // Points are numbered from 1, so running from 0 to the count plus 1 also asks one index
         // on either side of the range.
         for (int v = 0; v <= m.GetNbPoints(0) + 1; ++v) {
           // The outputs start at 7 rather than 0, so a cell that leaves them untouched on a bad
           // index gives different text from one that clears them.
           VOQMathPoint p(7, 7, 7);
           double xyz[3] = {7, 7, 7};
           // Since C++17 the operands of a chain of << are evaluated left to right, so GetPoint
           // has filled p before Bits(p) reads it. The other queries that stream a call and its
           // output in one statement rely on the same order.
           o << m.GetPoint(v, p) << Bits(p) << m.GetPoint(v, xyz) << Bits(VOQMathPoint(xyz[0], xyz[1], xyz[2])) << ";";
         }
       }},
      {"IsPointActive, IsVertexUsed",
       [](const VOQCldPolygon& m, std::ostream& o) {
         for (int v = 0; v <= m.GetNbPoints(0) + 1; ++v) o << m.IsPointActive(v) << m.IsVertexUsed(v);
       }},
      {"identifiers, FindPoint, GetPointIdentifiers",
       [](const VOQCldPolygon& m, std::ostream& o) {
         const int first = 0;
         for (int v = 0; v <= m.GetNbPoints(0) + 1; ++v) {
           // The identifier goes straight back into FindPoint, which compares the round trip from
           // index to identifier to index, for the indices out of range too.
           const int id = m.GetPointId(v);
           o << (id == 0 ? -1 : id - first) << ":" << m.FindPoint(id) << ";";
         }
         // Two identifiers that do not come from GetPointId: the point count itself and a negative
         // number.
         o << m.FindPoint(first + m.GetNbPoints(0)) << m.FindPoint(-3);
         int count = 0, *ids = nullptr;
         o << m.GetPointIdentifiers(count, ids) << " " << count;
         for (int k = 0; k < count; ++k) o << " " << ids[k] - first;
         double* xyz = nullptr;
         o << m.GetPointsCoordinates(count, ids, xyz);
         // Three doubles per point, so a count of 2 reads xyz[0] to xyz[5]. The test on xyz keeps
         // the loop from running when no array was handed back.
         for (int k = 0; xyz && k < 3 * count; ++k) o << " " << Bits(xyz[k]);
         delete[] ids;
         delete[] xyz;
       }},
      {"colours and symbols",
       [](const VOQCldPolygon& m, std::ostream& o) {
         o << m.GetNbPointColors();
         for (int v = 0; v <= m.GetNbPoints(0) + 1; ++v) {
           unsigned char r = 9, g = 9, b = 9, a = 9;
           int symbol = 9;
           // An unsigned char would be streamed as a character; int{} writes its number instead,
           // so a red of 10 appears as 10 and not as a line break.
           o << m.GetPointColor(v, r, g, b, a) << int{r} << int{g} << int{b} << int{a} << m.GetPointSymbol(v, symbol)
             << symbol;
         }
       }},
      {"GetTriangle, IsTriangleActive out of range too",
       [](const VOQCldPolygon& m, std::ostream& o) {
         for (int t = 0; t <= m.GetNbTriangles(1) + 1; ++t) {
           int v[3] = {0, 0, 0};
           o << m.GetTriangle(t, v) << v[0] << "," << v[1] << "," << v[2] << m.IsTriangleActive(t) << ";";
         }
       }},
      {"neighbours, edge triangles, triangle normals",
       [](const VOQCldPolygon& m, std::ostream& o) {
         for (int t = 0; t <= m.GetNbTriangles(1) + 1; ++t) {
           // The corners start as 1, 2, 3, so if GetTriangle writes nothing for a number out of
           // range, the edges between those three vertices are asked instead.
           int n[3] = {0, 0, 0}, v[3] = {1, 2, 3};
           o << m.GetTriangleNeighbours(t, n) << n[0] << "," << n[1] << "," << n[2];
           m.GetTriangle(t, v);
           VOQRawCollint side;
           for (int k = 0; k < 3; ++k) {
             // The modulo closes the triangle: k = 0, 1, 2 asks the edges v0-v1, v1-v2 and v2-v0.
             // The triangles found are written in the order of the list, so both cells must also
             // agree on that order.
             o << m.GetEdgeTriangles(v[k], v[(k + 1) % 3], side);
             for (int i = 1; i <= side.Size(); ++i) o << " " << side[i];
           }
           VOQMathVector normal(7, 7, 7);
           o << m.GetTriangleNormal(t, normal) << Bits(normal) << ";";
         }
       }},
      {"vertex normals, vertex list, box, validity",
       [](const VOQCldPolygon& m, std::ostream& o) {
         for (int v = 0; v <= m.GetNbPoints(0) + 1; ++v) {
           VOQMathVector normal(7, 7, 7);
           o << m.GetVertexNormal(v, normal) << Bits(normal) << ";";
         }
         int count = 0, *vertices = nullptr;
         // The array comes back owned by the caller, hence the delete[] after the loop.
         o << m.GetVertexList(count, vertices);
         for (int k = 0; k < count; ++k) o << " " << vertices[k];
         delete[] vertices;
         double l[6];
         m.GetBoundingBox().GetLimits(l[0], l[1], l[2], l[3], l[4], l[5]);
         for (double x : l) o << " " << Bits(x);
         o << m.IsValid();
       }},
      {"the mesh: counts, corners, positions, iterator, accessor, box",
       [](const VOQCldPolygon& m, std::ostream& o) {
         // GetMesh, GetVertexPositionAccessor and GetTriangleIterator each hand out a reference
         // that this query must release. The accessor and the iterator are let go before the mesh
         // they came from.
         VOQIPolyMesh* mesh = nullptr;
         o << m.GetMesh(mesh);
         o << mesh->GetNbVertices() << " " << mesh->GetNbTriangles();
         for (int t = 0; t <= mesh->GetNbTriangles() + 1; ++t) {
           int v[3] = {0, 0, 0};
           VOQMathPoint p[3];
           o << mesh->GetTriangleVertices(t, v) << v[0] << v[1] << v[2] << mesh->GetTrianglePositions(t, p)
             << Bits(p[0]) << Bits(p[1]) << Bits(p[2]) << mesh->IsTriangleActive(t) << ";";
         }
         VOQIPolyMeshVertexPositionAccessor* accessor = nullptr;
         mesh->GetVertexPositionAccessor(accessor);
         for (int v = 0; v <= mesh->GetNbVertices() + 1; ++v) {
           VOQMathPoint p, q;
           // Each position is read twice, from the mesh and through its accessor, because the two
           // ways could part after an edit.
           o << mesh->GetVertexPosition(v, p) << Bits(p) << accessor->GetPosition(v, q) << Bits(q);
         }
         accessor->Release();
         VOQIPolyMeshTriangleIterator* it = nullptr;
         mesh->GetTriangleIterator(it);
         // The iterator's triangles are written in the order of the visit, so a different order
         // counts as a difference even when the same triangles are visited.
         for (it->Begin(); !it->IsAtEnd(); it->Next()) o << " " << it->GetTriangle();
         it->Release();
         double l[6];
         mesh->GetBox().GetLimits(l[0], l[1], l[2], l[3], l[4], l[5]);
         for (double x : l) o << " " << Bits(x);
         mesh->Release();
       }},
  };
  return queries;
}

// Edits, each applied to both cells; the queries must agree after each.
struct Edit {
  // The test compares this name with "none" to decide whether the revision must change, so
  // renaming that entry would make it expect a change from an edit that does nothing.
  const char* name;
  // Run once on each cell, so it must depend on nothing but the cell it is given; otherwise the
  // two would no longer have received the same edit.
  std::function<void(VOQCldPolygon&)> apply;
};

class LatticeMesh : public VOQTerrainFileFixture {
 protected:
  void SetUp() override {
    VOQTerrainFileFixture::SetUp();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    // The context is set through a static call and not held by the fixture, so TearDown clears it
    // again before the base class cleans up.
    VOQCldConfigurations::SetContext(&VOQCldDTMContext);
  }
  void TearDown() override {
    VOQCldConfigurations::SetContext(nullptr);
    VOQTerrainFileFixture::TearDown();
  }
  // 7 x 8 samples of 2.5 m from (500000, 4000000) with voids: a 2 x 1 hole, a diagonal pair
  // that pinches a sample, the sample at (6, 0) cut off by the void beside it, and a void one
  // column in from the east border.
  VOQCldPolygon* Import() {
    // Yields null when the import fails, when the body does not hold exactly one polygon cell, or
    // when that cell is of another type; the tests assert on the pointer before using it.
    const int rows = 7, columns = 8;
    std::vector<float> z;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) z.push_back(static_cast<float>(0.37 * r * r - 1.3 * c + 0.1 * r * c));
    // Eight voids, which leaves 56 - 8 = 48 valid samples. The heights are stored row by row, so
    // sample (r, c) is element 8 r + c: (2, 2) is element 18.
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {1, 5}, {2, 4}, {5, 0}, {5, 1}, {6, 1}, {4, 6}})
      z[static_cast<std::size_t>(r * columns + c)] = -9999.0f;
    const std::string raster =
        WriteGeoTiff("v.tif", rows, columns, "EPSG:32632", {500000, 2.5, 0, 4000000, 0, -2.5}, z, true, -9999.0);
    VOQListValVOQUnicodeString keys, values, names, options;
    // The factor applies to the stored coordinates, which is why the tests write positions such as
    // 500005.0e3 for an easting of 500005 m.
    names.Append(VOQUnicodeString("Scale"));
    options.Append(VOQUnicodeString("1000"));
    VOQCldBody* body = nullptr;
    // The 2 after the factory is the precision. It is what gives a mesh read from its lattice: the
    // last test of the file imports with 1 and gets a stored mesh.
    if (VOQCldImportKVEXEngine::InsertFilewithKVEX(raster.c_str(), "GeoTIFF", {}, {}, names, options, factory_.get(), 2,
                                                   body, keys, values) != S_OK)
      return nullptr;
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
    return cells.Size() == 1 ? dynamic_cast<VOQCldPolygon*>(cells[1]) : nullptr;
  }
  // The same points and triangles, stored.
  VOQCldPolygon* Stored(const VOQCldPolygon& lattice) {
    // The coordinates and corners are taken from the lattice cell's own answers, so the stored
    // copy starts with the same doubles and the same numbering. This has to happen before any
    // edit.
    std::vector<double> xyz;
    for (int v = 1; v <= lattice.GetNbPoints(0); ++v) {
      double p[3];
      lattice.GetPoint(v, p);
      xyz.insert(xyz.end(), p, p + 3);
    }
    std::vector<int> corners;
    for (int t = 1; t <= lattice.GetNbTriangles(1); ++t) {
      int v[3];
      lattice.GetTriangle(t, v);
      corners.insert(corners.end(), v, v + 3);
    }
    // A factory of its own, which hands out the identifiers the lattice's factory did.
    storedFactory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldBody* body = storedFactory_->CreateCldBody();
    VOQCldPolygon* stored = storedFactory_->CreateCldPolygon(body);
    // The corner numbers count from 1 and are passed on as GetTriangle gave them. The third
    // argument is the number of triangles, a third of the number of corners.
    stored->SetPointsAndTriangles(lattice.GetNbPoints(0), xyz.data(), static_cast<int>(corners.size() / 3), corners.data());
    stored->Complete();
    body->AddCell(stored);
    return stored;
  }
  // Null tells a mesh that is not read from a lattice. The pointer is borrowed: the mesh reference
  // is released before returning, so it relies on the cell keeping the lattice alive.
  static const VOQCldLattice* LatticeOf(const VOQCldPolygon& m) {
    VOQIPolyMesh* mesh = nullptr;
    m.GetMesh(mesh);
    const VOQCldLattice* lattice = dynamic_cast<VOQCldPolyMesh*>(mesh)->Lattice();
    mesh->Release();
    return lattice;
  }
  static void ExpectSameAnswers(const VOQCldPolygon& lattice, const VOQCldPolygon& stored) {
    for (const Query& q : Queries()) {
      // Each query gets its own pair of streams and a check that does not stop the test, so one
      // run reports every query that differs, under its name.
      std::ostringstream a, b;
      q.ask(lattice, a);
      q.ask(stored, b);
      EXPECT_EQ(a.str(), b.str()) << q.name;
    }
  }

  // Held by the fixture, so both factories outlast the calls of Import and Stored, which return
  // plain pointers to cells.
  VOQGeoFactoryProtected_var factory_, storedFactory_;
};

TEST_F(LatticeMesh, AnswersEveryQueryAsTheStoredMeshBeforeAndAfterEachEdit) {
  const std::vector<Edit> edits = {
      {"none", [](VOQCldPolygon&) {}},
      {"a triangle deactivated", [](VOQCldPolygon& m) { m.SetTriangleActive(5, false); }},
      {"a point moved", [](VOQCldPolygon& m) { m.SetPoint(9, VOQMathPoint(500001.0e3, 3999990.0e3, 4.0)); }},
      {"a colour and a symbol", [](VOQCldPolygon& m) {
         m.SetPointColor(3, 10, 20, 30);
         m.SetPointSymbol(4, 2);
       }},
      {"a vertex added and a triangle on it", [](VOQCldPolygon& m) {
         // The number AddVertex returns is used as the corner, so each cell refers to its own new
         // vertex; the comparison that follows shows whether both chose the same number.
         const int v = m.AddVertex(VOQMathPoint(1, 2, 3));
         m.AddTriangle(1, 2, v);
       }},
      {"a triangle rewritten", [](VOQCldPolygon& m) { m.SetTriangle(7, 1, 3, 2); }},
      {"an unused vertex removed and the mesh compacted", [](VOQCldPolygon& m) {
         // On this grid one vertex qualifies, the sample cut off at (6, 0). Any renumbering by
         // Compact must come out the same in both cells, since the queries write indices.
         for (int v = 1; v <= m.GetNbPoints(0); ++v)
           if (!m.IsVertexUsed(v)) m.RemoveVertex(v);
         m.Compact();
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // Each edit starts from a new factory and a new import, so edits do not build on one another
    // and the identifiers start over as those of the stored copy do.
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldPolygon* lattice = Import();
    ASSERT_NE(lattice, nullptr);
    ASSERT_NE(LatticeOf(*lattice), nullptr) << "a GeoTIFF's mesh reads its lattice";
    VOQCldPolygon* stored = Stored(*lattice);
    // Together with the check above, this makes sure that the two kinds of mesh are compared; two
    // stored meshes would agree without proving anything about the lattice.
    ASSERT_EQ(LatticeOf(*stored), nullptr);
    VOQIPolyMesh* mesh = nullptr;
    // The same mesh object is kept across the edit, so that its revision can be compared before
    // the queries, after them and after the edit.
    lattice->GetMesh(mesh);
    const std::uint64_t revision = mesh->GetRevision();
    ExpectSameAnswers(*lattice, *stored);
    EXPECT_EQ(mesh->GetRevision(), revision) << "reading is no edit";
    edit.apply(*lattice);
    edit.apply(*stored);
    ExpectSameAnswers(*lattice, *stored);
    // The name is turned into a std::string to compare its text; comparing two const char* would
    // compare addresses.
    if (std::string(edit.name) != "none") {
      EXPECT_NE(mesh->GetRevision(), revision);
    }
    mesh->Release();
  }
}

// The grid's features: its hole, the pinched sample's copy, the isolated sample (a point of no
// triangle), and the scale applied as the coordinates are stored.
TEST_F(LatticeMesh, HoldsTheGridsVoidsPinchesAndScale) {
  VOQCldPolygon* m = Import();
  ASSERT_NE(m, nullptr);
  const VOQCldLattice* lattice = LatticeOf(*m);
  ASSERT_NE(lattice, nullptr);
  // The voids get no point: 56 samples less 8 voids are 48.
  EXPECT_EQ(lattice->ValidCount(), 7 * 8 - 8);
  EXPECT_GT(lattice->PointCount(), lattice->ValidCount()) << "the pinched samples have copies";
  int unused = 0;
  for (int v = 1; v <= m->GetNbPoints(0); ++v) unused += m->IsVertexUsed(v) ? 0 : 1;
  EXPECT_EQ(unused, 1) << "the sample cut off at (6, 0)";
  VOQMathPoint first;
  ASSERT_EQ(m->GetPoint(1, first), S_OK);
  // Point 1 is the centre of pixel (0, 0), half a pixel in from the corner: (500001.25,
  // 3999998.75), times 1000. The height formula gives 0 there, so z is 0 with or without the
  // scale.
  EXPECT_EQ(first, VOQMathPoint((500000 + 0.5 * 2.5) * 1000, (4000000 - 0.5 * 2.5) * 1000, 0.0));
}

// A part of the lattice (points kept, and the triangles whose first corner is kept) is the
// lattice of what a copy of that part stores: the kept points in order, the triangles on
// them renumbered; a cut across triangles, or a copy kept without the point it repeats, is no
// lattice.
TEST_F(LatticeMesh, APartIsTheLatticeOfTheKeptPointsAndTheirTriangles) {
  VOQCldPolygon* m = Import();
  ASSERT_NE(m, nullptr);
  const VOQCldLattice* lattice = LatticeOf(*m);
  ASSERT_NE(lattice, nullptr);
  const auto points = static_cast<std::size_t>(lattice->PointCount());
  // The part joined to point 1 through shared corners.
  std::vector<char> joined(points + 1, 0);
  // A flood over the triangles: each sweep marks all corners of a triangle that has a marked one,
  // until a sweep adds nothing. It ends because every further sweep needs at least one new point.
  // The isolated sample has no triangle and is never reached.
  joined[1] = 1;
  for (bool grew = true; grew;) {
    grew = false;
    for (int t = 1; t <= lattice->TriangleCount(); ++t) {
      const std::array<int, 3> v = lattice->Triangle(t);
      const bool any = joined[v[0]] || joined[v[1]] || joined[v[2]];
      for (int corner : v)
        if (any && !joined[corner]) joined[corner] = grew = 1;
    }
  }
  std::vector<char> used(points + 1, 0), west(points + 1, 0);
  for (std::size_t v = 1; v <= points; ++v) {
    used[v] = lattice->IsUsed(static_cast<int>(v));
    // Column centres lie 2.5 m apart from 500001.25, so the limit falls between column 1
    // (500003.75) and column 2 (500006.25). The triangles between these columns have corners on
    // both sides.
    west[v] = lattice->Position(static_cast<int>(v)).GetX() < 500005.0e3;
  }
  // Guarantees that point ValidCount() + 1, the first copy, exists before its position is read
  // below.
  ASSERT_GT(points, static_cast<std::size_t>(lattice->ValidCount()));
  struct Case {
    const char* why;
    // Indexed by point number, so slot 0 stands for no point and the vector has one element more
    // than there are points.
    std::vector<char> kept;
    bool isLattice;
  };
  std::vector<Case> cases = {
      {"every point used by a triangle", used, true},
      {"the part joined to point 1", joined, true},
      {"every point", std::vector<char>(points + 1, 1), true},
      {"a cut across triangles", west, false},
  };
  // The copy of the first pinched sample without that sample.
  {
    // Copies are numbered after the valid samples, so the first is point 49 here. The sample it
    // repeats is found by its equal position among points 1 to 48 and dropped, while the copy
    // stays.
    std::vector<char> kept(points + 1, 1);
    for (int v = 1; v <= lattice->ValidCount(); ++v)
      if (lattice->Position(v) == lattice->Position(lattice->ValidCount() + 1)) kept[static_cast<std::size_t>(v)] = 0;
    cases.push_back({"a copy without the sample it repeats", kept, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::shared_ptr<VOQCldLattice> part = lattice->Part(c.kept);
    ASSERT_EQ(part != nullptr, c.isLattice);
    if (!part) continue;
    // Maps an old point number to its new one, 0 for a dropped point. Keeping points 1, 3 and 4
    // would number them 1, 2 and 3.
    std::vector<int> number(points + 1, 0);
    int next = 0;
    for (std::size_t v = 1; v <= points; ++v)
      if (c.kept[v]) {
        number[v] = ++next;
        EXPECT_EQ(part->Position(next), lattice->Position(static_cast<int>(v))) << "point " << v;
      }
    ASSERT_EQ(part->PointCount(), next);
    int t2 = 0;
    for (int t = 1; t <= lattice->TriangleCount(); ++t) {
      std::array<int, 3> v = lattice->Triangle(t);
      // Testing the first corner is enough: if another corner had been dropped, its number would
      // be 0 and the comparison below would fail.
      if (!c.kept[static_cast<std::size_t>(v[0])]) continue;
      for (int& corner : v) corner = number[static_cast<std::size_t>(corner)];
      // Stops before the part is asked for a triangle beyond its last one; the check after the
      // loop catches the opposite, triangles left over in the part.
      ASSERT_LT(t2, part->TriangleCount());
      EXPECT_EQ(part->Triangle(++t2), v) << "triangle " << t;
    }
    EXPECT_EQ(t2, part->TriangleCount());
    for (int v = 1; v <= part->PointCount(); ++v) {
      // IsUsed is checked against a plain search through all triangles of the part, so it cannot
      // simply repeat the answer of the larger lattice.
      bool inTriangle = false;
      for (int t = 1; t <= part->TriangleCount() && !inTriangle; ++t)
        for (int corner : part->Triangle(t)) inTriangle = inTriangle || corner == v;
      EXPECT_EQ(part->IsUsed(v), inTriangle) << "point " << v;
    }
  }
}

}  // namespace

namespace {

// A grid without voids is read from its lattice without its triangles ever being made: they
// are those of the stored mesh (the single-precision import stores them), north up or south
// up (the squares turning the other way).
TEST_F(LatticeMesh, AWholeGridHasTheTrianglesOfTheStoredMesh) {
  // The sign of the pixel height sets the direction of the rows: with -2 they run south from 2000,
  // with 2 they run north.
  for (const double dy : {-2.0, 2.0}) {
    SCOPED_TRACE(dy);
    std::vector<float> z;
    for (int k = 0; k < 5 * 6; ++k) z.push_back(static_cast<float>(k % 4));
    const std::string raster = WriteGeoTiff("w.tif", 5, 6, "EPSG:32632", {1000, 2, 0, 2000, 0, dy}, z);
    VOQCldPolygon* meshes[2] = {nullptr, nullptr};
    for (int precision : {1, 2}) {
      VOQListValVOQUnicodeString keys, values;
      VOQCldBody* body = nullptr;
      ASSERT_EQ(VOQCldImportKVEXEngine::InsertFilewithKVEX(raster.c_str(), "GeoTIFF", {}, {}, {}, {}, factory_.get(),
                                                           precision, body, keys, values),
                S_OK);
      VOQListPtrVOQCldCell cells;
      body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
      ASSERT_EQ(cells.Size(), 1);
      // Precision 1 fills slot 0 with the stored mesh and precision 2 fills slot 1 with the
      // lattice mesh, which the two assertions on LatticeOf confirm.
      meshes[precision - 1] = dynamic_cast<VOQCldPolygon*>(cells[1]);
    }
    ASSERT_EQ(LatticeOf(*meshes[0]), nullptr);
    ASSERT_NE(LatticeOf(*meshes[1]), nullptr);
    // A grid of 5 x 6 samples has 4 x 5 squares of two triangles each, 40 in all.
    ASSERT_EQ(meshes[1]->GetNbTriangles(1), 2 * 4 * 5);
    ASSERT_EQ(meshes[0]->GetNbTriangles(1), meshes[1]->GetNbTriangles(1));
    for (int t = 1; t <= meshes[1]->GetNbTriangles(1); ++t) {
      std::array<int, 3> stored{}, lattice{};
      meshes[0]->GetTriangle(t, stored.data());
      meshes[1]->GetTriangle(t, lattice.data());
      EXPECT_EQ(stored, lattice) << "triangle " << t;
    }
  }
}

}  // namespace
