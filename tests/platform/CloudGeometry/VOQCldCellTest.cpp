// Cells: points and their colours, polylines, vector sets, the mesh of a polygon cell and
// the display state of cells.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQCloudGeometryFixture.h"
#include "VOQCldVectors.h"
#include "VOQCldCloud.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQIZEKObject.h"

using VOQCldCellTest = VOQCloudGeometryFixture;

// Checks what each kind of cell stores and refuses: points with their attributes, scans, vector
// sets, polygon meshes and display state. The tests make cells in the fixture's factory and body,
// edit them and read them back, with numbers that start at 1. Bulk calls are compared with their
// one-by-one counterparts, as both must leave the same content. Arrays returned by a cell are
// freed by the caller, and meshes, iterators and accessors are counted objects that the tests
// release.
TEST_F(VOQCldCellTest, PointsKeepColoursAndSymbolsAndRefuseNumbersOutOfRange) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoint(0, 0, 0);
  cloud->AddPoint(1, 1, 1);
  // The channels start at 9, so a sum of 0 proves that the call writes zeros even when it answers
  // S_FALSE for a missing colour.
  unsigned char r = 9, g = 9, b = 9, a = 9;
  EXPECT_EQ(cloud->GetPointColor(1, r, g, b, a), S_FALSE) << "a new point has no colour";
  EXPECT_EQ(r + g + b + a, 0);
  ASSERT_EQ(cloud->SetPointColor(2, 10, 20, 30, 40), S_OK);
  EXPECT_EQ(cloud->GetPointColor(2, r, g, b, a), S_OK);
  EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({10, 20, 30, 40}));
  EXPECT_EQ(cloud->ResetPointColor(2), S_OK);
  EXPECT_EQ(cloud->GetPointColor(2, r, g, b, a), S_FALSE);
  int symbol = -1;
  EXPECT_EQ(cloud->GetPointSymbol(1, symbol), S_OK);
  EXPECT_EQ(symbol, 0);
  EXPECT_EQ(cloud->SetPointSymbol(1, 5), S_OK);
  EXPECT_EQ(cloud->GetPointSymbol(1, symbol), S_OK);
  EXPECT_EQ(symbol, 5);

  VOQMathPoint p(7, 7, 7);
  // With two points the valid numbers are 1 and 2, so these lie just below, just above and under
  // zero. Calls with a result code refuse them, the others answer false or 0.
  for (int bad : {0, 3, -1}) {
    EXPECT_EQ(cloud->GetPoint(bad, p), E_INVALIDARG) << bad;
    EXPECT_EQ(cloud->SetPointColor(bad, 1, 1, 1, 1), E_INVALIDARG) << bad;
    EXPECT_EQ(cloud->ResetPointColor(bad), E_INVALIDARG) << bad;
    EXPECT_EQ(cloud->SetPointSymbol(bad, 1), E_INVALIDARG) << bad;
    EXPECT_FALSE(cloud->IsPointActive(bad)) << bad;
    EXPECT_EQ(cloud->GetPointId(bad), 0) << bad;
  }
  EXPECT_EQ(p, VOQMathPoint(7, 7, 7)) << "outputs untouched";
}

TEST_F(VOQCldCellTest, TheAccessBracketTellsWhetherItIsOpen) {
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(scan->IsOpen());
  // Closing what is not open, or opening twice, changes nothing and is told by S_FALSE, so calls
  // do not nest.
  EXPECT_EQ(scan->Close(), S_FALSE);
  EXPECT_EQ(scan->Open(), S_OK);
  EXPECT_TRUE(scan->IsOpen());
  EXPECT_EQ(scan->Open(), S_FALSE) << "already open";
  EXPECT_EQ(scan->Close(), S_OK);
  EXPECT_FALSE(scan->IsOpen());
}

TEST_F(VOQCldCellTest, ScansInsertPointsAndKnowTheirLengthClosureAndPlane) {
  VOQCldScan* scan = Scan({{0, 0, 1}, {4, 0, 1}, {4, 3, 1}});
  // The length is 4 along x plus 3 along y; the way back to the first point is not counted.
  EXPECT_DOUBLE_EQ(scan->GetLength(), 7.0);
  EXPECT_EQ(scan->InsertPoint(2, {2, 0, 1}), 2);
  VOQMathPoint p;
  scan->GetPoint(3, p);
  EXPECT_EQ(p, VOQMathPoint(4, 0, 1)) << "later numbers shift";
  // The scan has four points at this stage, so position 6 is out of range and the answer is 0,
  // which is no point number.
  EXPECT_EQ(scan->InsertPoint(6, {0, 0, 0}), 0);
  EXPECT_FALSE(scan->IsClosed());
  // Repeating the first point at the end is what closes the scan.
  scan->AddPoint(0, 0, 1);
  EXPECT_TRUE(scan->IsClosed());

  VOQMathPlane plane;
  EXPECT_TRUE(scan->IsPlanar(plane, 1e-9));
  // The sign of the normal is left free, hence the absolute value.
  EXPECT_NEAR(std::fabs(plane.GetNormal().GetZ()), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(plane.Distance({9, 9, 1}), 0.0);
  // After the insertion point 3 was (4, 0, 1). It now stands 0.5 above point 4 at (4, 3, 1), which
  // is more than the tolerance of 0.1 takes.
  scan->SetPoint(3, {4, 3, 1.5});
  EXPECT_FALSE(scan->IsPlanar(plane, 0.1));
  EXPECT_FALSE(Scan({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})->IsPlanar(plane, 1.0)) << "aligned points span no plane";
  EXPECT_FALSE(Scan({{0, 0, 0}})->IsValid());
}

TEST_F(VOQCldCellTest, VectorSetsNumberTheirEntriesAndBoxBothEnds) {
  VOQCldVectors* vectors = factory_->CreateCldVectors(body_);
  EXPECT_FALSE(vectors->IsValid());
  const float o1[3] = {0, 0, 0}, v1[3] = {1, 2, 3}, o2[3] = {-1, 0, 0}, v2[3] = {0, 0, -1};
  EXPECT_EQ(vectors->AddVector(o1, v1, 1), 1);
  EXPECT_EQ(vectors->AddVector(o2, v2, 0), 2);
  int n = 0;
  int* entries = nullptr;
  ASSERT_EQ(vectors->GetEntryList(n, entries), S_OK);
  // The caller owns the entry list and frees it.
  std::unique_ptr<int[]> owned(entries);
  EXPECT_EQ(std::vector<int>(entries, entries + n), (std::vector<int>{1, 2}));
  EXPECT_EQ(vectors->GetEntryState(1), 1);
  EXPECT_EQ(vectors->GetEntryState(2), 0);
  // An entry that does not exist answers 0 as well, so the state alone does not tell whether an
  // entry is there.
  EXPECT_EQ(vectors->GetEntryState(3), 0);
  float o[3], v[3];
  ASSERT_EQ(vectors->GetVector(2, o, v), S_OK);
  EXPECT_EQ(o[0], -1.0f);
  EXPECT_EQ(v[2], -1.0f);
  // The box needs both ends of each vector: the first reaches (1, 2, 3), while the second starts
  // at x -1 and ends at z -1.
  EXPECT_EQ(vectors->GetBoundingBox(), VOQMathBox(-1, 1, 0, 2, -1, 3));
  EXPECT_EQ(vectors->GetNbPoints(), 2) << "the origins are the cell's points";
}

TEST_F(VOQCldCellTest, VectorsAddedInOnePieceFollowTheRulesOfOneByOne) {
  // More entries than one block of the bulk path, with origins that floats round.
  constexpr int kCount = 5000;
  std::vector<float> origins, offsets;
  std::vector<unsigned char> states;
  for (int k = 0; k < kCount; ++k) {
    origins.insert(origins.end(), {0.1f * static_cast<float>(k), 1e7f + static_cast<float>(k), -3.3f});
    offsets.insert(offsets.end(), {1.5f, -0.25f * static_cast<float>(k % 7), 2.0f});
    states.push_back(static_cast<unsigned char>(k % 2));
  }
  VOQCldVectors* single = factory_->CreateCldVectors(body_);
  VOQCldVectors* bulk = factory_->CreateCldVectors(body_);
  for (int k = 0; k < kCount; ++k) single->AddVector(&origins[3 * k], &offsets[3 * k], states[static_cast<std::size_t>(k)]);
  // The single set drew its identifiers first, so the bulk set's must begin 5000 later.
  const int firstSingleId = single->GetPointId(1);
  // Reserving room for 2 is no limit: 5000 entries follow.
  ASSERT_EQ(bulk->ReserveVectors(2), S_OK);
  EXPECT_EQ(bulk->AddVectors(1, origins.data(), offsets.data(), states.data()), 1);
  // The pointers skip one entry, three floats in each array of coordinates and one state. The
  // answer 2 is the number of the first entry added by this call.
  EXPECT_EQ(bulk->AddVectors(kCount - 1, &origins[3], &offsets[3], &states[1]), 2);
  ASSERT_EQ(bulk->GetNbVectors(), kCount);
  EXPECT_EQ(bulk->GetPointId(1), firstSingleId + kCount) << "identifiers drawn after the single ones, in order";
  for (int i = 1; i <= kCount; ++i) {
    float o1[3], v1[3], o2[3], v2[3];
    ASSERT_EQ(single->GetVector(i, o1, v1), S_OK);
    ASSERT_EQ(bulk->GetVector(i, o2, v2), S_OK);
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(o1[c], o2[c]) << i;
      ASSERT_EQ(v1[c], v2[c]) << i;
    }
    ASSERT_EQ(bulk->GetEntryState(i), single->GetEntryState(i)) << i;
    // Identifiers run on without a gap across the two bulk calls: entry 2, the first of the second
    // call, has the identifier just after entry 1.
    ASSERT_EQ(bulk->GetPointId(i), firstSingleId + kCount + i - 1) << i;
  }
  EXPECT_EQ(bulk->GetBoundingBox(), single->GetBoundingBox());
  // Refusals leave the set as it was.
  EXPECT_EQ(bulk->AddVectors(0, origins.data(), offsets.data(), states.data()), 0);
  // Leaving out any one of the three arrays refuses the whole call.
  EXPECT_EQ(bulk->AddVectors(1, nullptr, offsets.data(), states.data()), 0);
  EXPECT_EQ(bulk->AddVectors(1, origins.data(), nullptr, states.data()), 0);
  EXPECT_EQ(bulk->AddVectors(1, origins.data(), offsets.data(), nullptr), 0);
  EXPECT_EQ(bulk->ReserveVectors(-1), E_INVALIDARG);
  EXPECT_EQ(bulk->GetNbVectors(), kCount);
}

// A vector set on a cloud's points answers as the set AddVectors makes of those points as
// floats, before and after an edit of either cell; the cloud keeps its own points.
struct SharedOriginsEdit {
  const char* why;
  // A plain function pointer is enough because no edit captures anything.
  void (*edit)(VOQCldCloud* cloud, VOQCldVectors* set);  // applied to the set given each way
};

TEST_F(VOQCldCellTest, VectorsOnACloudsPointsAnswerAsVectorsAddedWithThosePoints) {
  // Some of these doubles have no exact float. 1e7 + 0.3 becomes 1e7, as floats of that size are a
  // whole unit apart, so a set that answered with the cloud's own doubles would differ from one
  // filled with floats.
  const std::vector<double> xyz = {0.1, 1e7 + 0.3, -2, 4, 5, 6, -7.25, 0, 1e-3};
  const std::vector<float> offsets = {1, 2, 3, -0.5f, 0, 0, 0, 0, -4};
  const std::vector<unsigned char> states = {1, 0, 1};
  const SharedOriginsEdit edits[] = {
      {"none", [](VOQCldCloud*, VOQCldVectors*) {}},
      {"the cloud's point moved", [](VOQCldCloud* cloud, VOQCldVectors*) { cloud->SetPoint(1, {9, 9, 9}); }},
      {"a point added to the cloud", [](VOQCldCloud* cloud, VOQCldVectors*) { cloud->AddPoint(1, 1, 1); }},
      {"the set's origin moved", [](VOQCldCloud*, VOQCldVectors* set) { set->SetPoint(2, {0.5, 0.5, 0.5}); }},
      {"an entry's point made inactive", [](VOQCldCloud*, VOQCldVectors* set) { set->SetPointActive(3, false); }},
      {"an entry added", [](VOQCldCloud*, VOQCldVectors* set) {
         // An entry added later must work on both sets, including the one whose origins came from
         // a cloud.
         const float o[3] = {1, 2, 3}, v[3] = {0, 0, 1};
         set->AddVector(o, v, 1);
       }},
  };
  for (const SharedOriginsEdit& c : edits) {
    SCOPED_TRACE(c.why);
    VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
    ASSERT_EQ(cloud->AddPoints(3, xyz.data()), 1);
    std::vector<float> origins;
    for (double v : xyz) origins.push_back(static_cast<float>(v));
    VOQCldVectors* added = factory_->CreateCldVectors(body_);
    ASSERT_EQ(added->AddVectors(3, origins.data(), offsets.data(), states.data()), 1);
    VOQCldVectors* shared = factory_->CreateCldVectors(body_);
    // Copies of the arrays are passed, so the constant ones serve again for the next edit.
    ASSERT_EQ(shared->SetVectorsOnPoints(*cloud, std::vector<float>(offsets), std::vector<unsigned char>(states)), 1);
    // Each edit runs twice on the same cloud, once with each set. An edit of the cloud is thus
    // applied twice, and neither set may show it.
    c.edit(cloud, added);
    c.edit(cloud, shared);
    added->Complete();
    shared->Complete();
    ASSERT_EQ(shared->GetNbVectors(), added->GetNbVectors());
    ASSERT_EQ(shared->GetNbPoints(0), added->GetNbPoints(0));
    EXPECT_EQ(shared->GetNbPoints(1), added->GetNbPoints(1));
    // The two sets hold different identifiers, so they are compared through the distance between
    // their first ones.
    const int idShift = added->GetPointId(1) - shared->GetPointId(1);
    // The bound counts inactive points too, so the entry made inactive is still compared.
    for (int i = 1; i <= added->GetNbPoints(0); ++i) {
      float o1[3], v1[3], o2[3], v2[3];
      ASSERT_EQ(added->GetVector(i, o1, v1), S_OK);
      ASSERT_EQ(shared->GetVector(i, o2, v2), S_OK);
      VOQMathPoint p1, p2;
      added->GetPoint(i, p1);
      shared->GetPoint(i, p2);
      EXPECT_EQ(p2, p1) << i;
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(o2[k], o1[k]) << i;
        EXPECT_EQ(v2[k], v1[k]) << i;
      }
      EXPECT_EQ(shared->GetEntryState(i), added->GetEntryState(i)) << i;
      EXPECT_EQ(shared->IsPointActive(i), added->IsPointActive(i)) << i;
      // The first three drew a block each when made; a later entry draws after both.
      if (i <= 3) {
        EXPECT_EQ(shared->GetPointId(i) + idShift, added->GetPointId(i)) << i;
      }
      EXPECT_NE(shared->GetPointId(i), 0) << i;
      // FindPoint is the inverse of GetPointId within the set.
      EXPECT_EQ(shared->FindPoint(shared->GetPointId(i)), i);
    }
    EXPECT_EQ(shared->GetBoundingBox(), added->GetBoundingBox());
    VOQMathPoint first;
    cloud->GetPoint(2, first);
    // Moving origin 2 of a set to (0.5, 0.5, 0.5) must not reach the cloud's point 2.
    EXPECT_EQ(first, VOQMathPoint(4, 5, 6)) << "the cloud's points are its own";
    cloud->GetPoint(1, first);
    // Point 1 is either the original in full double precision or the edited value, never the float
    // the sets answer.
    EXPECT_TRUE(first == VOQMathPoint(0.1, 1e7 + 0.3, -2) || first == VOQMathPoint(9, 9, 9));
  }
  // Refused: a set that is not empty, sizes that do not match the points.
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoints(3, xyz.data());
  VOQCldVectors* set = factory_->CreateCldVectors(body_);
  // Three points need nine offsets and three states. Six offsets fail here, two states in the next
  // call.
  EXPECT_EQ(set->SetVectorsOnPoints(*cloud, std::vector<float>(6), std::vector<unsigned char>(3)), 0);
  EXPECT_EQ(set->SetVectorsOnPoints(*cloud, std::vector<float>(9), std::vector<unsigned char>(2)), 0);
  // The empty arrays match the empty cloud in size, yet there is nothing to make entries from and
  // the answer is 0.
  EXPECT_EQ(set->SetVectorsOnPoints(*factory_->CreateCldCloud(body_), {}, {}), 0) << "no point";
  const float o[3] = {0, 0, 0}, v[3] = {1, 1, 1};
  set->AddVector(o, v, 0);
  // The sizes are right this time; the one vector already in the set is the reason for the
  // refusal.
  EXPECT_EQ(set->SetVectorsOnPoints(*cloud, std::vector<float>(9), std::vector<unsigned char>(3)), 0);
  EXPECT_EQ(set->GetNbVectors(), 1);
}

TEST_F(VOQCldCellTest, APolygonNumbersVerticesAndTrianglesFromOneThroughItsCountedMesh) {
  VOQCldPolygon* polygon = Square(3.0);
  EXPECT_EQ(polygon->GetNbPoints(), 4);
  EXPECT_EQ(polygon->GetNbTriangles(), 2);
  int v[3] = {0, 0, 0};
  ASSERT_EQ(polygon->GetTriangle(2, v), S_OK);
  EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(polygon->GetTriangle(3, v), E_INVALIDARG);
  EXPECT_EQ(polygon->GetTriangle(0, v), E_INVALIDARG);

  VOQIPolyMesh* mesh = nullptr;
  // The mesh comes with a reference for the caller, which is what lets it outlive the cell below
  // and why it is released at the end.
  ASSERT_TRUE(polygon->GetMesh(mesh));
  VOQMathPoint p;
  ASSERT_EQ(mesh->GetVertexPosition(3, p), S_OK);
  EXPECT_EQ(p, VOQMathPoint(1, 1, 3));
  EXPECT_EQ(mesh->GetVertexPosition(5, p), E_INVALIDARG);
  EXPECT_EQ(mesh->GetBox(), VOQMathBox(0, 1, 0, 1, 3, 3));

  std::vector<int> walked;
  VOQIPolyMeshTriangleIterator* it = nullptr;
  ASSERT_EQ(mesh->GetTriangleIterator(it), S_OK);
  for (it->Begin(); !it->IsAtEnd(); it->Next()) walked.push_back(it->GetTriangle());
  // Past the end the iterator answers 0, a number no triangle has.
  EXPECT_EQ(it->GetTriangle(), 0);
  EXPECT_EQ(walked, (std::vector<int>{1, 2}));
  VOQIPolyMeshVertexPositionAccessor* positions = nullptr;
  ASSERT_EQ(mesh->GetVertexPositionAccessor(positions), S_OK);

  // The mesh, iterator and accessor outlive the cell and its body.
  ASSERT_EQ(factory_->Remove(body_), S_OK);
  // The pointer is cleared so that nothing uses the removed body afterwards.
  body_ = nullptr;
  EXPECT_EQ(mesh->GetNbTriangles(), 2);
  ASSERT_EQ(positions->GetPosition(2, p), S_OK);
  EXPECT_EQ(p, VOQMathPoint(1, 0, 3));
  // Begin rewinds an iterator that has run to its end, even with the cell gone.
  it->Begin();
  EXPECT_EQ(it->GetTriangle(), 1);
  it->Release();
  positions->Release();
  mesh->Release();
}

TEST_F(VOQCldCellTest, TrianglesCarryAnActiveFlagSeenByTheCellAndItsMesh) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  polygon->AddVertex({0, 0, 0});
  polygon->AddVertex({1, 0, 0});
  polygon->AddVertex({0, 1, 0});
  // The triangle is stored and numbered although it is made inactive.
  EXPECT_EQ(polygon->AddTriangle(1, 2, 3, false), 1);
  EXPECT_FALSE(polygon->IsValid()) << "no active triangle";
  // For triangles, 1 counts all and 0 only the active ones. GetNbPoints reads its argument the
  // other way round: 1 gives the active points, 0 all of them.
  EXPECT_EQ(polygon->GetNbTriangles(1), 1);
  EXPECT_EQ(polygon->GetNbTriangles(0), 0);
  VOQIPolyMesh* mesh = nullptr;
  polygon->GetMesh(mesh);
  ASSERT_EQ(mesh->SetTriangleActive(1, true), S_OK);
  EXPECT_TRUE(polygon->IsTriangleActive(1)) << "one mesh behind both";
  EXPECT_TRUE(polygon->IsValid());
  // Setting the flag of a triangle that does not exist is an error, while asking for it merely
  // answers false.
  EXPECT_EQ(mesh->SetTriangleActive(2, true), E_INVALIDARG);
  EXPECT_FALSE(mesh->IsTriangleActive(2));
  mesh->Release();

  struct Case {
    int a, b, c;
    const char* why;
  } refused[] = {{1, 1, 2, "a repeated vertex"}, {1, 2, 4, "a vertex that does not exist"}, {0, 1, 2, "vertex 0"}};
  // Only vertices 1 to 3 exist. A refused triangle gets the answer 0 and leaves the count
  // unchanged.
  for (const Case& c : refused) EXPECT_EQ(polygon->AddTriangle(c.a, c.b, c.c), 0) << c.why;
  EXPECT_EQ(polygon->GetNbTriangles(), 1);
}

TEST_F(VOQCldCellTest, UnusedVerticesAreRemovedUnderTheirNumberUntilCompaction) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  // Vertices 1 and 5 share the place (0, 0, 0) but keep separate numbers, so the triangle 1, 3, 5
  // names no vertex twice.
  for (double x : {0.0, 9.0, 1.0, 9.0, 0.0}) polygon->AddVertex({x, x == 0.0 ? 0.0 : 1.0, 0});
  // Vertices 2 and 4 are not used.
  polygon->AddTriangle(1, 3, 5);
  EXPECT_TRUE(polygon->IsVertexUsed(1));
  EXPECT_FALSE(polygon->IsVertexUsed(2));
  EXPECT_EQ(polygon->RemoveVertex(1), E_FAIL) << "a used vertex stays";
  // Deactivating a used vertex is refused just as removing it is, which keeps triangles off
  // inactive vertices.
  EXPECT_EQ(polygon->SetPointActive(3, false), E_FAIL);
  EXPECT_EQ(polygon->RemoveVertex(2), S_OK);
  EXPECT_EQ(polygon->RemoveVertex(4), S_OK);
  // E_INVALIDARG means that the number is out of range, E_FAIL that the vertex exists but is in
  // use.
  EXPECT_EQ(polygon->RemoveVertex(6), E_INVALIDARG);
  EXPECT_EQ(polygon->GetNbPoints(1), 3);
  EXPECT_EQ(polygon->GetNbPoints(0), 5) << "numbers stay until compaction";
  VOQMathPoint p;
  polygon->GetPoint(5, p);
  EXPECT_EQ(p, VOQMathPoint(0, 0, 0));
  EXPECT_EQ(polygon->AddTriangle(1, 2, 3), 0) << "no triangle on a removed vertex";

  // The identifier is read before the compaction, while the vertex is still number 5. With 2 and 4
  // gone, 1, 3 and 5 become 1, 2 and 3, and the identifier moves along with its vertex.
  const int idOfLast = polygon->GetPointId(5);
  ASSERT_EQ(polygon->Compact(), S_OK);
  EXPECT_EQ(polygon->GetNbPoints(0), 3);
  int v[3];
  polygon->GetTriangle(1, v);
  EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{1, 2, 3})) << "corners follow the renumbering";
  EXPECT_EQ(polygon->GetPointId(3), idOfLast) << "identifiers survive the compaction";
  int n = 0;
  int* list = nullptr;
  polygon->GetVertexList(n, list);
  std::unique_ptr<int[]> owned(list);
  EXPECT_EQ(std::vector<int>(list, list + n), (std::vector<int>{1, 2, 3}));
}

TEST_F(VOQCldCellTest, FillingAPolygonChecksTheTrianglesFirst) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
  const int bad[3] = {1, 2, 4};
  // Vertex 4 is not among the three points given. The triangles are checked before any point is
  // stored, so a refusal leaves the polygon empty.
  EXPECT_EQ(polygon->SetPointsAndTriangles(3, xyz, 1, bad), E_INVALIDARG);
  EXPECT_EQ(polygon->GetNbPoints(0), 0) << "nothing added";
  EXPECT_EQ(polygon->SetPointsAndTriangles(-1, xyz, 0, bad), E_INVALIDARG);
  const int tri[3] = {1, 2, 3};
  ASSERT_EQ(polygon->SetPointsAndTriangles(3, xyz, 1, tri), S_OK);
  // The same arrays are given again: corners 1, 2, 3 now mean the new points 4, 5, 6.
  ASSERT_EQ(polygon->SetPointsAndTriangles(3, xyz, 1, tri), S_OK);
  EXPECT_EQ(polygon->GetNbPoints(), 6);
  int v[3];
  polygon->GetTriangle(2, v);
  EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{4, 5, 6})) << "numbers of a call start at its first point";
  VOQMathPoint p;
  polygon->GetPoint(6, p);
  EXPECT_EQ(p.GetZ(), 0.5);
  VOQIPolyMesh* mesh = nullptr;
  EXPECT_FALSE(factory_->CreateCldPolygon(body_)->GetMesh(mesh)) << "an empty mesh answers false";
  ASSERT_NE(mesh, nullptr) << "but is given";
  // The reference has to be released even though GetMesh answered false, since the pointer was
  // still set.
  mesh->Release();
}

TEST_F(VOQCldCellTest, TrianglesAddedInOnePieceFollowTheRulesOfOneByOne) {
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  for (int k = 0; k < 5; ++k) polygon->AddVertex(VOQMathPoint(k, k * k, 0));
  // Vertex 5 keeps its number but is no longer usable, which separates a removed vertex from one
  // that never existed.
  polygon->RemoveVertex(5);
  // Each call takes the mesh, reads its revision and releases it, so no reference is left behind.
  const auto revision = [polygon] {
    VOQIPolyMesh* mesh = nullptr;
    polygon->GetMesh(mesh);
    const std::uint64_t stamp = mesh->GetRevision();
    mesh->Release();
    return stamp;
  };
  const std::uint64_t before = revision();
  const int outside[6] = {1, 2, 3, 1, 2, 6};
  // The first triangle is good but the second names 6, with five vertices in all. One number out
  // of range refuses the whole call.
  EXPECT_EQ(polygon->AddTriangles(2, outside), E_INVALIDARG);
  EXPECT_EQ(polygon->AddTriangles(1, outside + 3, 3), E_INVALIDARG) << "3 + 3 lies past the last vertex";
  EXPECT_EQ(polygon->AddTriangles(-1, outside), E_INVALIDARG);
  EXPECT_EQ(polygon->GetNbTriangles(1), 0) << "nothing added";
  // A refused call must not move the revision either, as nothing in the mesh has changed.
  EXPECT_EQ(revision(), before);
  // Repeated and removed vertices are left out, as AddTriangle leaves them out.
  const int some[12] = {1, 2, 3, 2, 2, 4, 1, 3, 5, 2, 4, 3};
  // Triangle (2, 2, 4) repeats a vertex and (1, 3, 5) uses the removed one; both are dropped and
  // the call still answers S_OK. The caller cannot count on all four being added.
  ASSERT_EQ(polygon->AddTriangles(4, some), S_OK);
  const int shifted[3] = {1, 2, 3};
  // The last argument is added to every corner, so 1, 2, 3 is stored as 2, 3, 4.
  ASSERT_EQ(polygon->AddTriangles(1, shifted, 1), S_OK);
  ASSERT_EQ(polygon->GetNbTriangles(1), 3);
  const std::vector<std::array<int, 3>> expected = {{1, 2, 3}, {2, 4, 3}, {2, 3, 4}};
  for (int t = 1; t <= 3; ++t) {
    std::array<int, 3> v{};
    polygon->GetTriangle(t, v.data());
    EXPECT_EQ(v, expected[static_cast<std::size_t>(t - 1)]) << "triangle " << t;
    EXPECT_TRUE(polygon->IsTriangleActive(t));
  }
  EXPECT_NE(revision(), before);
  EXPECT_TRUE(polygon->IsVertexUsed(4));
  // Vertices used by bulk triangles are guarded against removal like those of single ones.
  EXPECT_EQ(polygon->RemoveVertex(4), E_FAIL) << "its triangles use it";
}

TEST_F(VOQCldCellTest, CellsOfPointsAnswerTheirDisplayStateAndTestsCanHideIt) {
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  VOQICldVisUtilitiesUniCell_var vis = scan;
  ASSERT_TRUE(vis);
  unsigned char r = 1, g = 1, b = 1;
  // A cell starts without a colour but shown, so the two are separate pieces of state.
  EXPECT_EQ(vis->GetColor(r, g, b), S_FALSE);
  EXPECT_EQ(vis->IsShown(), 1);
  vis->SetColor(5, 6, 7);
  vis->Hide();
  VOQICldVisUtilitiesUniCell_var again = scan;
  // The interface gives the same object at each request, so a colour or hiding set through one
  // handle is seen through the other.
  EXPECT_EQ(again.get(), vis.get()) << "one state per cell";
  EXPECT_EQ(again->GetColor(r, g, b), S_OK);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({5, 6, 7}));
  EXPECT_EQ(again->IsShown(), 0);
  EXPECT_TRUE(VOQIZEKObject_var(scan)) << "every geometry answers its attribute side";

  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  EXPECT_FALSE(VOQICldVisUtilitiesUniCell_var(set)) << "a set of scans has no points to show";

  VOQCldPolygon* polygon = Square();
  // Hiding makes this polygon stop answering the interface, which lets a test play a cell without
  // display state. Passing false as the second argument brings it back.
  polygon->HideInterface(VOQICldVisUtilitiesUniCell::ClassId());
  EXPECT_FALSE(VOQICldVisUtilitiesUniCell_var(polygon));
  polygon->HideInterface(VOQICldVisUtilitiesUniCell::ClassId(), false);
  EXPECT_TRUE(VOQICldVisUtilitiesUniCell_var(polygon));
  EXPECT_STREQ(polygon->IsA(), "VOQCldPolygon");
  EXPECT_TRUE(polygon->IsAKindOf("VOQCldUniCell"));
}
