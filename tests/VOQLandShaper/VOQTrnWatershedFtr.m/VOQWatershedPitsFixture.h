#pragma once
// A watershed feature on three Gaussian pits in a bowl, with its result body: the terrain is a
// terrain-surface feature whose cloud body holds the grid as one triangle mesh and a point
// cloud of its own.
//
// z = 0.01 (x^2 + y^2) - sum d exp(-((x - c)^2 + y^2) / 36) on a 71 x 31 grid of 1 mm from
// (-35, -15), pits (c, d) = (20, 25) deep, (0, 12) middle, (-20, 7) shallow. Basin ids go by
// the height of their sinks: 1 the deep pit, 2 the middle one, 3 the shallow one. The passes
// lie on the x axis: the shallow pit spills into the middle one about 3.3 mm above its sink,
// the middle one into the deep one about 10.7 mm above its own.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "VOQCldCellAttributes.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"
#include "VOQWatershedFixture.h"

class VOQWatershedPitsFixture : public VOQWatershedFixture {
 protected:
  static constexpr int kNx = 71, kNy = 31;
  static constexpr double kX0 = -35.0, kY0 = -15.0;

  static double Height(double x, double y) {
    double z = 0.01 * (x * x + y * y);
    for (const auto& [c, d] : {std::pair{20.0, 25.0}, std::pair{0.0, 12.0}, std::pair{-20.0, 7.0}})
      z -= d * std::exp(-((x - c) * (x - c) + y * y) / 36.0);
    return z;
  }
  static int Vertex(int i, int j) { return 1 + i + j * kNx; }

  void SetUp() override {
    VOQWatershedFixture::SetUp();
    terrainBody_ = factory_->CreateCldBody();
    VOQCldPolygon* grid = factory_->CreateCldPolygon(terrainBody_);
    for (int j = 0; j < kNy; ++j)
      for (int i = 0; i < kNx; ++i) grid->AddVertex({kX0 + i, kY0 + j, Height(kX0 + i, kY0 + j)});
    for (int j = 0; j + 1 < kNy; ++j)
      for (int i = 0; i + 1 < kNx; ++i) {
        grid->AddTriangle(Vertex(i, j), Vertex(i + 1, j), Vertex(i + 1, j + 1));
        grid->AddTriangle(Vertex(i, j), Vertex(i + 1, j + 1), Vertex(i, j + 1));
      }
    grid->Complete();
    terrainBody_->AddCell(grid);
    terrainCloud_ = factory_->CreateCldCloud(terrainBody_);
    terrainCloud_->AddPoint(0, 0, 1);
    terrainCloud_->Complete();
    terrainBody_->AddCell(terrainCloud_);
    terrain_ = Make("TrnSurface", "VeltrixPhase2.feat");
    terrain_->SetResult(terrainBody_);
    ASSERT_EQ(watershed_->SetTerrain(terrain_), S_OK);
    ASSERT_EQ(watershed_->SetDisplayMode(0x10), S_OK);
    VOQTrnWatershedFtrCallBack* callback = nullptr;
    ASSERT_EQ(watershed_->GetCallBack(callback), S_OK);
    body_ = Result();
  }
  void TearDown() override {
    terrain_ = nullptr;
    VOQWatershedFixture::TearDown();
  }

  // Merges and shows the basins at `threshold`.
  HRESULT Segment(double threshold) {
    EXPECT_EQ(watershed_->SetDepthThreshold(threshold), S_OK);
    return watershed_->CreateSegmentation(body_);
  }
  // The basin polygons listed in `body` (the result body by default), in body order.
  std::vector<VOQCldPolygon*> Basins(VOQCldBody* body = nullptr) {
    VOQListPtrVOQCldCell cells;
    (body ? body : body_)->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
    std::vector<VOQCldPolygon*> basins;
    for (VOQCldCell* cell : cells) {
      if (TypeOf(cell) == Watershed_Type_Segmentation) basins.push_back(static_cast<VOQCldPolygon*>(cell));
    }
    return basins;
  }
  static VOQTrnWatershedAttributes* AttributeOf(VOQCldCell* cell) {
    return dynamic_cast<VOQTrnWatershedAttributes*>(cell->GetAttribute(VOQTrnWatershedAttributes::GetId()));
  }
  // The type of the cell's watershed attribute; Undefined without one.
  static WatershedType TypeOf(VOQCldCell* cell) {
    WatershedType type = WatershedType_Undefined;
    if (const VOQTrnWatershedAttributes* attribute = AttributeOf(cell)) attribute->GetWatershedType(type);
    return type;
  }
  static std::string NameOf(VOQCldCell* cell) {
    VOQUnicodeString name;
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
    if (attributes) attributes->GetCellName(name);
    return name.str();
  }
  std::vector<std::string> BasinNames() {
    std::vector<std::string> names;
    for (VOQCldPolygon* basin : Basins()) names.push_back(NameOf(basin));
    return names;
  }
  int Count(unsigned int typeCode, VOQCldBody* body = nullptr) { return (body ? body : body_)->GetNbCells(typeCode); }
  // The unmerged depth of basin `id` (the shallow pit is 3, the middle one 2).
  double Depth(int id) { return watershed_->GetSetOfBasins()->segmentationData.basins.at(id).depth; }

  VOQCldBody* terrainBody_ = nullptr;
  VOQCldCloud* terrainCloud_ = nullptr;
  VOQISpecObject_var terrain_;
  VOQCldBody* body_ = nullptr;
};
