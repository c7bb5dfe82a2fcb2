#pragma once
// The watershed feature on its pits in a bowl (VOQWatershedPitsFixture), built through its
// build extension, with an observer that writes down what the build tells, and inputs of its
// catchment phase made in a few lines: points, curves, surfaces.
#include <array>
#include <string>
#include <vector>

#include "VOQBody.h"
#include "VOQCldFtrBaseBuild.h"
#include "VOQCldGenServices.h"
#include "VOQExtremeScaleServices.h"
#include "VOQIBuild.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQMsgCatalog.h"
#include "VOQWatershedObserver.h"
#include "VOQWatershedPitsFixture.h"

class VOQWatershedBuildFixture : public VOQWatershedPitsFixture {
 protected:
  void SetUp() override {
    VOQWatershedPitsFixture::SetUp();
    observer_ = VOQWatershedObserver::Make();
    VOQITrnWatershedObservable_var(feature_)->AddObserver(observer_);
  }
  void TearDown() override {
    VOQITrnWatershedObservable_var(feature_)->RemoveObserver(observer_);
    observer_->Release();
    VOQExtremeScaleServices::ResetCurrentUnits();
    VOQWatershedPitsFixture::TearDown();
  }

  // Updates the feature with display mode `mode`: the base build's code.
  HRESULT Build(unsigned short mode) {
    EXPECT_EQ(watershed_->SetDisplayMode(mode), S_OK);
    observer_->heard.clear();
    const VOQIBuild_var build = feature_;
    EXPECT_TRUE(build);
    return build ? build->Build() : E_FAIL;
  }
  VOQCldBody* Built() { return VOQCldGenServices::GetCldBody(feature_); }
  std::string Message() { return feature_->GetBuildMessage().str(); }
  static std::string Text(const char* key) { return VOQMsgCatalog::BuildMessage("VOQTrnWatershedFtr", key).str(); }
  // The common message the base build gives a build that made no body and said nothing.
  std::string Unexplained() {
    const VOQIBuild_var build = feature_;
    auto* base = dynamic_cast<VOQCldFtrBaseBuild*>(build.get());
    return base ? base->GetMsgManager().BuildCommonMessage(VOQCldResErrorEnums::UndefinedError).str() : "";
  }

  // What the observers heard, progress left out: "before water drops", "done <type>
  // <interrupted>", "failed <type>", "empty result".
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const VOQWatershedObserver::Heard& h : observer_->heard) {
      if (h.what == "progress") continue;
      std::string line = h.what;
      if (h.what == "done") line += " " + std::to_string(h.type) + (h.interrupted ? " interrupted" : "");
      if (h.what == "failed") line += " " + std::to_string(h.type);
      told.push_back(line);
    }
    return told;
  }
  // Interrupts the feature's computation at the first progress reported at or above
  // `percentage`.
  void InterruptAt(double percentage) {
    observer_->onProgress = [this, percentage] {
      if (observer_->heard.back().percentage >= percentage) watershed_->Interrupt();
    };
  }

  // The listed cells of `typeCode` of the built body (option 1: those added to it).
  std::vector<VOQCldCell*> Cells(unsigned int typeCode, int option = 1) {
    VOQListPtrVOQCldCell cells;
    if (VOQCldBody* body = Built()) body->GetAllCells(cells, typeCode, option);
    return cells.data();
  }

  // Makes the feature analyse a terrain of the given vertices and triangles (vertex numbers
  // from 1) in place of the pits.
  void UseTerrain(const std::vector<VOQMathPoint>& vertices, const std::vector<std::array<int, 3>>& triangles) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    for (const VOQMathPoint& p : vertices) polygon->AddVertex(p);
    for (const auto& t : triangles) ASSERT_GT(polygon->AddTriangle(t[0], t[1], t[2]), 0);
    polygon->Complete();
    body->AddCell(polygon);
    terrain_ = Make("TrnSurface", "VeltrixPhase2.feat");
    terrain_->SetResult(body);
    ASSERT_EQ(watershed_->SetTerrain(terrain_), S_OK);
  }

  // A feature whose result is `body` (a topological body of the document's factory).
  VOQISpecObject_var Input(VOQBody* body) {
    VOQISpecObject_var input = Make("TrnSurface", "VeltrixPhase2.feat");
    input->SetResult(body);
    return input;
  }
  VOQISpecObject_var PointInput(double x, double y, double z) {
    VOQBody* body = VOQBody::Create(factory_.get());
    body->AddVertex({x, y, z});
    return Input(body);
  }
  VOQISpecObject_var CurveInput(const std::vector<VOQMathPoint>& points) {
    VOQBody* body = VOQBody::Create(factory_.get());
    std::vector<int> vertices;
    for (const VOQMathPoint& p : points) vertices.push_back(body->AddVertex(p));
    body->AddWire(vertices);
    return Input(body);
  }
  // A flat triangle: a topological body that is neither a point nor a curve.
  VOQISpecObject_var SurfaceInput() {
    VOQBody* body = VOQBody::Create(factory_.get());
    body->AddVertex({0, 0, 0});
    body->AddVertex({1, 0, 0});
    body->AddVertex({0, 1, 0});
    body->AddTriangle(1, 2, 3);
    return Input(body);
  }
  void SetInputs(const std::vector<VOQISpecObject_var>& inputs) {
    VOQListValVOQISpecObject_var list;
    for (const VOQISpecObject_var& input : inputs) list.Append(input);
    ASSERT_EQ(watershed_->SetContributionInput(list), S_OK);
  }
  // The catchment polygons of the built body, in body order.
  std::vector<VOQCldPolygon*> Catchments() {
    std::vector<VOQCldPolygon*> found;
    for (VOQCldCell* cell : Cells(VOQCldPolygon::TypeCode))
      if (TypeOf(cell) == Watershed_Type_Contribution) found.push_back(static_cast<VOQCldPolygon*>(cell));
    return found;
  }

  VOQWatershedObserver* observer_ = nullptr;
};
