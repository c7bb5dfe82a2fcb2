// Cells made of points as one kind: their type code lists every such cell, their points are
// written back by identifier, and points added in bulk or taken from another cell leave them
// as points added one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VOQCldLattice.h"
#include "VOQCloudGeometryFixture.h"

namespace {

class UniCells : public VOQCloudGeometryFixture {};

TEST_F(UniCells, TheirTypeCodeListsEveryCellMadeOfPointsAndNoSetOfScans) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoint(1, 2, 3);
  VOQCldPolygon* square = Square();
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  set->AddScan(scan);
  body_->AddCell(cloud);
  body_->AddCell(square);
  body_->AddCell(set);

  VOQListPtrVOQCldCell cells;
  ASSERT_EQ(body_->GetAllCells(cells, VOQCldUniCell::TypeCode, 0), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{cloud, square, scan})) << "the scan of the set, not the set";
  ASSERT_EQ(body_->GetAllCells(cells, VOQCldUniCell::TypeCode, 1), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{cloud, square}));
  EXPECT_TRUE(square->IsOfType(VOQCldUniCell::TypeCode));
  EXPECT_FALSE(set->IsOfType(VOQCldUniCell::TypeCode));
}

TEST_F(UniCells, PointsAreWrittenBackByIdentifier) {
  VOQCldPolygon* square = Square();
  int count = 0;
  int* raw = nullptr;
  ASSERT_EQ(square->GetPointIdentifiers(count, raw), S_OK);
  std::unique_ptr<int[]> ids(raw);
  ASSERT_EQ(count, 4);
  // Written in another order than the points': each value goes to its identifier.
  const int order[4] = {ids[2], ids[0], ids[3], ids[1]};
  const double xyz[12] = {30, 0, 0, 10, 0, 0, 40, 0, 0, 20, 0, 0};
  ASSERT_EQ(square->SetPointsCoordinates(4, order, xyz), S_OK);
  for (int i = 1; i <= 4; ++i) {
    VOQMathPoint p;
    square->GetPoint(i, p);
    EXPECT_EQ(p.GetX(), 10.0 * i);
  }
  EXPECT_EQ(square->GetBoundingBox(), VOQMathBox(10, 40, 0, 0, 0, 0)) << "the box follows";

  const int unknown[2] = {ids[0], 999999};
  const double two[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(square->SetPointsCoordinates(2, unknown, two), E_FAIL);
  VOQMathPoint first;
  square->GetPoint(1, first);
  EXPECT_EQ(first.GetX(), 10.0) << "a bad identifier writes nothing";
  EXPECT_EQ(square->SetPointsCoordinates(0, order, xyz), E_FAIL);
  EXPECT_EQ(square->SetPointsCoordinates(1, order, nullptr), E_FAIL);
}

// What a cell shows of its points, for comparing two cells point by point.
struct PointRecord {
  VOQMathPoint position;
  int id;
  bool active;
  HRESULT colour;
  int symbol;
};

std::vector<PointRecord> Records(const VOQCldUniCell& cell) {
  std::vector<PointRecord> records;
  for (int i = 1; i <= cell.GetNbPoints(0); ++i) {
    PointRecord r{};
    cell.GetPoint(i, r.position);
    r.id = cell.GetPointId(i);
    r.active = cell.IsPointActive(i);
    unsigned char red, green, blue, alpha;
    r.colour = cell.GetPointColor(i, red, green, blue, alpha);
    cell.GetPointSymbol(i, r.symbol);
    records.push_back(r);
  }
  return records;
}

// Compares coordinates bit for bit, NaN included.
bool SameCoordinates(const VOQMathPoint& a, const VOQMathPoint& b) {
  double x[3], y[3];
  a.GetCoord(x);
  b.GetCoord(y);
  for (int k = 0; k < 3; ++k)
    if (!(x[k] == y[k] || (std::isnan(x[k]) && std::isnan(y[k])))) return false;
  return true;
}

// A bulk add must leave the cell exactly as the same points added one by one: numbers,
// identifiers drawn from the factory, flags, box, and the identifiers drawn after it.
struct BulkCase {
  const char* why;
  bool polygon;                       // the points live in a triangle mesh's vertices
  std::vector<VOQMathPoint> before;   // added one by one first
  int deactivate;                     // a point of `before` made inactive (0: none)
  std::vector<double> bulk;           // x, y, z packed
};

class BulkAdd : public ::testing::TestWithParam<BulkCase> {
 protected:
  // A fresh factory each time, so that both ways draw the same identifiers.
  static VOQCldUniCell* Make(VOQGeoFactoryProtected_var& factory, const BulkCase& c, bool bulk) {
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldBody* body = factory->CreateCldBody();
    VOQCldUniCell* cell = c.polygon ? static_cast<VOQCldUniCell*>(factory->CreateCldPolygon(body))
                                    : static_cast<VOQCldUniCell*>(factory->CreateCldCloud(body));
    for (const VOQMathPoint& p : c.before) cell->AddPoint(p);
    cell->Complete();
    if (c.deactivate) cell->SetPointActive(c.deactivate, false);
    const int count = static_cast<int>(c.bulk.size() / 3);
    if (bulk) {
      EXPECT_EQ(cell->AddPoints(count, c.bulk.data()), static_cast<int>(c.before.size()) + 1) << "the first new number";
    } else {
      for (int k = 0; k < count; ++k) cell->AddPoint(c.bulk[3 * k], c.bulk[3 * k + 1], c.bulk[3 * k + 2]);
    }
    cell->AddPoint(-5, -5, -5);  // draws the identifier after the added ones
    return cell;
  }
};

TEST_P(BulkAdd, LeavesTheCellAsRepeatedSingleAdds) {
  const BulkCase& c = GetParam();
  VOQGeoFactoryProtected_var oneByOne, atOnce;
  VOQCldUniCell* expected = Make(oneByOne, c, false);
  VOQCldUniCell* actual = Make(atOnce, c, true);
  EXPECT_FALSE(actual->IsComplete()) << "new content leaves the cell incomplete";
  ASSERT_EQ(actual->GetNbPoints(0), expected->GetNbPoints(0));
  EXPECT_EQ(actual->GetNbPoints(1), expected->GetNbPoints(1));
  const std::vector<PointRecord> want = Records(*expected), got = Records(*actual);
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    EXPECT_TRUE(SameCoordinates(got[k].position, want[k].position));
    EXPECT_EQ(got[k].id, want[k].id);
    EXPECT_NE(got[k].id, 0);
    EXPECT_EQ(got[k].active, want[k].active);
    EXPECT_EQ(got[k].colour, S_FALSE) << "no colour";
    EXPECT_EQ(got[k].symbol, 0);
  }
  EXPECT_EQ(actual->GetBoundingBox(), expected->GetBoundingBox());
  EXPECT_EQ(actual->FindPoint(want.back().id), actual->GetNbPoints(0));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    UniCells, BulkAdd,
    ::testing::Values(
        BulkCase{"into an empty cloud", false, {}, 0, {1, 2, 3, -4, 5, -6, 7, 8, 9}},
        BulkCase{"after points already there, the box grown from theirs", false, {{0, 0, 0}, {10, 10, 10}}, 0,
                 {20, -1, 5, 3, 3, 3}},
        BulkCase{"after a point made inactive: the box left to recompute must drop it", false,
                 {{0, 0, 0}, {100, 100, 100}, {1, 1, 1}}, 2, {2, 2, 2}},
        BulkCase{"a point that is not finite is kept but stays out of the box", false, {{0, 0, 0}}, 0,
                 {kNaN, 1, 1, 4, 4, 4}},
        BulkCase{"into the vertices of a triangle mesh", true, {{0, 0, 0}, {1, 0, 0}}, 0, {1, 1, 0, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<BulkCase>& info) { return "Case" + std::to_string(info.index); });

// A cell given another cell's points (all of them, or some by number) is the cell their
// positions adopted would make: numbers, identifiers drawn from the factory, flags, box, and
// the vectors set on them; whatever the other cell then does. The other cell: a raster's
// lattice with voids, bare coordinates, records (a colour, not taken).
struct TakenCase {
  const char* why;
  std::function<VOQCldUniCell*(VOQGeoFactoryProtected*)> from;
  std::vector<int> numbers;
};

TEST_F(UniCells, PointsTakenFromAnotherCellAnswerAsTheirPositionsAdopted) {
  const auto lattice = [](VOQGeoFactoryProtected* factory) -> VOQCldUniCell* {
    // 3 x 4 nodes 2 m apart in millimetres, nodes 1 and 6 void.
    const double geo[6] = {500000.0, 2.0, 0.0, 5000000.0, 0.0, -2.0};
    auto grid = std::make_shared<VOQCldLattice>(geo, 1, 3, 4);
    std::vector<double> z;
    std::vector<std::uint32_t> nodes;
    for (std::uint32_t n = 0; n < 12; ++n)
      if (n != 1 && n != 6) {
        z.push_back(0.37 * n - 1.0);
        nodes.push_back(n);
      }
    grid->SetSamples(z, nodes);
    EXPECT_TRUE(grid->SetTriangles(true));
    grid->Scale(1000.0);
    grid->Finish();
    VOQCldPolygon* polygon = factory->CreateCldPolygon(factory->CreateCldBody());
    EXPECT_EQ(polygon->SetLattice(grid), S_OK);
    return polygon;
  };
  const auto cloud = [](bool records) {
    return [records](VOQGeoFactoryProtected* factory) -> VOQCldUniCell* {
      VOQCldCloud* c = factory->CreateCldCloud(factory->CreateCldBody());
      const double xyz[] = {0.1, 1e7 + 0.3, -2, 4, 5, 6, -7.25, 0, 1e-3, 8, 8, 8};
      c->AddPoints(4, xyz);
      if (records) c->SetPointColor(2, 1, 2, 3);
      return c;
    };
  };
  const TakenCase cases[] = {
      {"every point of a lattice", lattice, {}},
      {"points of a lattice", lattice, {10, 1, 4, 2}},
      {"every bare coordinate", cloud(false), {}},
      {"some bare coordinates", cloud(false), {4, 2}},
      {"points of records", cloud(true), {2, 3}},
  };
  for (const TakenCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Each way on a fresh factory, so that both draw the same identifiers.
    VOQGeoFactoryProtected_var adoptedFactory, takenFactory;
    adoptedFactory.Attach(VOQGeoFactoryProtected::CreateFactory());
    takenFactory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldUniCell* source = c.from(takenFactory.get());
    c.from(adoptedFactory.get());
    std::vector<int> numbers = c.numbers;
    if (numbers.empty())
      for (int i = 1; i <= source->GetNbPoints(0); ++i) numbers.push_back(i);
    VOQCldPointTable::Coordinates xyz;
    for (int i : numbers) {
      double p[3];
      source->GetPoint(i, p);
      xyz.insert(xyz.end(), p, p + 3);
    }
    VOQCldCloud* adopted = adoptedFactory->CreateCldCloud(adoptedFactory->CreateCldBody());
    VOQCldCloud* taken = takenFactory->CreateCldCloud(takenFactory->CreateCldBody());
    ASSERT_EQ(adopted->AdoptPoints(std::move(xyz)), 1);
    ASSERT_EQ(taken->SharePoints(*source, VOQCldPointTable::Numbers(c.numbers.begin(), c.numbers.end())), 1);
    EXPECT_EQ(taken->SharePoints(*source, {}), 0) << "a cell with points";
    // Vectors on the points, and the identifiers drawn after.
    std::vector<float> vectors(3 * numbers.size(), 0.5f);
    std::vector<unsigned char> states(numbers.size(), 1);
    VOQCldVectors* adoptedVectors = adoptedFactory->CreateCldVectors(adoptedFactory->CreateCldBody());
    VOQCldVectors* takenVectors = takenFactory->CreateCldVectors(takenFactory->CreateCldBody());
    ASSERT_EQ(adoptedVectors->SetVectorsOnPoints(*adopted, std::vector<float>(vectors), std::vector<unsigned char>(states)), 1);
    ASSERT_EQ(takenVectors->SetVectorsOnPoints(*taken, std::move(vectors), std::move(states)), 1);
    adopted->AddPoint(-5, -5, -5);
    taken->AddPoint(-5, -5, -5);
    // The source moved and grown: the points taken stay as they were.
    source->SetPoint(numbers[0], {1, 1, 1});
    source->AddPoint(2, 2, 2);
    for (const auto& [got, want] : {std::pair<VOQCldUniCell*, VOQCldUniCell*>{taken, adopted},
                                    std::pair<VOQCldUniCell*, VOQCldUniCell*>{takenVectors, adoptedVectors}}) {
      ASSERT_EQ(got->GetNbPoints(0), want->GetNbPoints(0));
      EXPECT_EQ(got->GetNbPoints(1), want->GetNbPoints(1));
      const std::vector<PointRecord> a = Records(*got), b = Records(*want);
      for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE("point " + std::to_string(k + 1));
        EXPECT_TRUE(SameCoordinates(a[k].position, b[k].position));
        EXPECT_EQ(a[k].id, b[k].id);
        EXPECT_EQ(got->FindPoint(a[k].id), static_cast<int>(k) + 1);
        EXPECT_EQ(a[k].active, b[k].active);
        EXPECT_EQ(a[k].colour, S_FALSE) << "no colour";
      }
      EXPECT_EQ(got->GetBoundingBox(), want->GetBoundingBox());
    }
  }
}

TEST_F(UniCells, ABulkAddThatIsRefusedChangesNothing) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoint(1, 1, 1);
  cloud->Complete();
  const int firstId = cloud->GetPointId(1);
  const double xyz[3] = {9, 9, 9};
  EXPECT_EQ(cloud->AddPoints(0, xyz), 0);
  EXPECT_EQ(cloud->AddPoints(-3, xyz), 0);
  EXPECT_EQ(cloud->AddPoints(1, nullptr), 0);
  EXPECT_EQ(cloud->AddPoints(std::numeric_limits<int>::max(), xyz), 0) << "numbers would pass INT_MAX";
  EXPECT_EQ(cloud->ReservePoints(-1), E_INVALIDARG);
  EXPECT_EQ(cloud->ReservePoints(1000), S_OK);
  EXPECT_EQ(cloud->GetNbPoints(0), 1);
  EXPECT_TRUE(cloud->IsComplete());
  EXPECT_EQ(cloud->GetBoundingBox(), VOQMathBox(1, 1, 1, 1, 1, 1));
  EXPECT_EQ(cloud->GetPointId(cloud->AddPoint(2, 2, 2)), firstId + 1) << "no identifier was drawn";
}

}  // namespace
