// Sets of basins: their bounds, the figures of a shown basin, copies that outlive their
// source, and the references they hold on their mesh.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "VOQCldPolyMesh.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"

namespace {

using Set = VOQTrnWatershedFtrSetOfBasins;
// Start value of both depth minima, so whatever finite depth comes first lowers them.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// References held on a mesh, the caller's included.
ULONG Count(VOQIPolyMesh* mesh) {
  // Release answers the count left after it, so the reference added here cancels out and the
  // caller gets the count as it stood before the call.
  mesh->AddRef();
  return mesh->Release();
}

// Shared ground for the tests: a body with three polygons, and Fill, which gives a set known
// basins and records. The third polygon gets no record and serves as the polygon that cannot be
// found.
class VOQTrnWatershedFtrSetOfBasinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    body_ = factory_->CreateCldBody();
    for (auto*& p : polygons_) p = factory_->CreateCldPolygon(body_);
  }
  // Basins 3, 7 and 9 with depths, reliefs and figures of their own; 3 and 9 shown.
  void Fill(Set& set) {
    // The depths do not follow the ids: the smallest, 1.0, belongs to basin 7, which has no
    // record. Bounds taken from the shown basins alone would give 2.5 instead.
    const double depths[] = {4.0, 1.0, 2.5};
    const int ids[] = {3, 7, 9};
    for (int i = 0; i < 3; ++i) {
      VOQPolyWatershedBasin_t& b = set.segmentationData.basins[ids[i]];
      b.sinkVertex = 10 * ids[i];
      b.depth = depths[i];
      b.relief = 2 * depths[i];
      b.area = 100.0 * ids[i];
      b.perimeter = 40.0 + ids[i];
    }
    // A record holds the address of its basin inside this set's own data, which is why a copied
    // set has to point its records at its own basins.
    set.records.emplace_back(&set.segmentationData.basins[3], polygons_[0]);
    set.records.emplace_back(&set.segmentationData.basins[9], polygons_[1]);
    // The path length lives in the record and not in the basin data, so GetGeoAttr has to draw on
    // both.
    set.records.back().longestPathLength = 12.5;
  }
  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* body_ = nullptr;
  VOQCldPolygon* polygons_[3] = {nullptr, nullptr, nullptr};
};

TEST_F(VOQTrnWatershedFtrSetOfBasinsTest, ANewSetHasTheInitialBoundsAndNoBasin) {
  Set set;
  EXPECT_EQ(set.minimumDepth, kInfinity);
  EXPECT_EQ(set.maximumDepth, 0.0);
  EXPECT_EQ(set.secondMinimumDepth, kInfinity);
  EXPECT_EQ(set.maximumFurtherFigure, 0.0);
  EXPECT_EQ(set.GetMesh(), nullptr);
  EXPECT_EQ(set.body, nullptr);
  // A failed search must still set the iterator, here to the end of the records.
  Set::Records::iterator found;
  EXPECT_EQ(set.GetFtrBasin(polygons_[0], found), E_FAIL);
  EXPECT_TRUE(found == set.records.end());
  double depth = -1, perimeter = -1, area = -1, length = -1;
  EXPECT_EQ(set.GetGeoAttr(polygons_[0], depth, perimeter, area, length), E_FAIL);
  EXPECT_EQ(depth + perimeter + area + length, -4.0) << "untouched";
  EXPECT_TRUE(Set::GetBasinIds(set.segmentationData).empty());
}

TEST_F(VOQTrnWatershedFtrSetOfBasinsTest, BoundsAndTheFiguresOfAShownBasin) {
  Set set;
  Fill(set);
  // Minimum 1.0 comes from basin 7 and maximum 4.0 from basin 3, whose relief 2 * 4.0 gives the
  // further figure 8.0. The second minimum also comes out as 1.0, not as the next depth 2.5.
  set.ComputeBounds();
  EXPECT_EQ(set.minimumDepth, 1.0);
  EXPECT_EQ(set.secondMinimumDepth, 1.0);
  EXPECT_EQ(set.maximumDepth, 4.0);
  EXPECT_EQ(set.maximumFurtherFigure, 8.0);
  EXPECT_EQ(Set::GetBasinIds(set.segmentationData), (std::vector<std::int32_t>{3, 7, 9}));

  double depth = 0, perimeter = 0, area = 0, length = 0;
  ASSERT_EQ(set.GetGeoAttr(polygons_[1], depth, perimeter, area, length), S_OK);
  // Basin 9 by Fill: depth 2.5, perimeter 40 + 9 = 49, area 100 * 9 = 900, and the length set on
  // its record.
  EXPECT_EQ((std::vector<double>{depth, perimeter, area, length}), (std::vector<double>{2.5, 49.0, 900.0, 12.5}))
      << "depth, perimeter, area, longest-path length in that order";
  Set::Records::iterator found;
  ASSERT_EQ(set.GetFtrBasin(polygons_[1], found), S_OK);
  EXPECT_EQ(found->record, &set.segmentationData.basins[9]);
  EXPECT_EQ(set.GetFtrBasin(polygons_[2], found), E_FAIL) << "a polygon no record shows";

  // Depths become -3, -7 and -9. The maximum 4.0 of the first call must not survive, since the
  // bounds are computed afresh from their start values.
  for (auto& [id, basin] : set.segmentationData.basins) basin.depth = -1.0 * id;
  set.ComputeBounds();
  EXPECT_EQ(set.maximumDepth, 0.0) << "never below 0";
  EXPECT_EQ(set.minimumDepth, -9.0);
}

TEST_F(VOQTrnWatershedFtrSetOfBasinsTest, ACopyOutlivesItsSourceWithRecordsOfItsOwn) {
  auto source = std::make_unique<Set>();
  Fill(*source);
  source->ComputeBounds();
  source->body = body_;
  // Copy construction and assignment are separate paths, so both are made from the same source.
  const Set copy(*source);
  Set assigned;
  assigned = *source;
  source.reset();  // the copies' records must not point into the source's data
  // The cast gives both list entries the type const Set*, without which the list's type could not
  // be deduced.
  for (const Set* set : {&copy, static_cast<const Set*>(&assigned)}) {
    ASSERT_EQ(set->records.size(), 2u);
    // Addresses are compared, not values: a record still pointing into the source would have equal
    // figures but fail here.
    EXPECT_EQ(set->records[0].record, &set->segmentationData.basins.at(3));
    EXPECT_EQ(set->records[1].record, &set->segmentationData.basins.at(9));
    EXPECT_EQ(set->records[1].polygon, polygons_[1]);
    EXPECT_EQ(set->records[1].longestPathLength, 12.5);
    double depth = 0, perimeter = 0, area = 0, length = 0;
    EXPECT_EQ(set->GetGeoAttr(polygons_[0], depth, perimeter, area, length), S_OK);
    EXPECT_EQ(depth, 4.0);
    EXPECT_EQ(set->maximumDepth, 4.0);
    EXPECT_EQ(set->body, body_);
  }
}

TEST_F(VOQTrnWatershedFtrSetOfBasinsTest, EachSetHoldsItsOwnReferenceOnTheMesh) {
  VOQIPolyMesh* mesh = VOQCldPolyMesh::Create();
  {
    Set first;
    // SetMesh takes over a reference instead of adding one: Create gives 1, this makes 2, and the
    // count is still 2 after the call.
    mesh->AddRef();
    first.SetMesh(mesh);
    EXPECT_EQ(Count(mesh), 2u);
    {
      const Set copy(first);
      Set assigned;
      // Handed over without AddRef, so the set owns the sole reference and the test must not
      // release this mesh.
      assigned.SetMesh(VOQCldPolyMesh::Create());  // released by the assignment
      assigned = first;
      // The four are the test's own reference and those of first, copy and assigned.
      EXPECT_EQ(Count(mesh), 4u);
      assigned = assigned;
      EXPECT_EQ(Count(mesh), 4u) << "assignment to itself changes nothing";
    }
    // The end of the inner scope gave back the references of copy and assigned.
    EXPECT_EQ(Count(mesh), 2u);
  }
  EXPECT_EQ(Count(mesh), 1u);
  mesh->Release();
}

}  // namespace
