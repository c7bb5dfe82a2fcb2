#pragma once
// A document with a geometric factory, a terrain-surface feature with a tolerance and a
// surface detail parameter, and input features built in a few lines: grid meshes of a height
// function, meshes with topological faults, clouds, and box-shaped working zones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "VOQBody.h"
#include "VOQBodySurfaceHeight.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldFtrMsgManager.h"
#include "VOQCldGenServices.h"
#include "VOQCldSurveyPntAttr.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIBuild.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQIZvrParmFactory.h"
#include "VOQModuleLoader.h"
#include "VOQMsgCatalog.h"
#include "VOQSpecObjectImpl.h"
#include "VOQZEKAttribute.h"

class VOQTerrainSurfaceFixture : public ::testing::Test {
 public:
  void SetUp() override {
    // The host loads the module, whose classes then extend the features.
    static VOQModuleLoader module(VOQ_MODULE_PATH);
    ASSERT_TRUE(module.IsLoaded() || module.Load()) << module.Error();
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnSurface",
                                                           "VeltrixPhase2.feat");
    surface_ = feature_;
    ASSERT_TRUE(surface_);
    parms_ = document_->GetFeatContainer();
    surface_->SetToleranceParm(parms_->CreateLength("Tolerance", 0.1));  // 100 mm
    surface_->SetSurfaceDetailParm(parms_->CreateInteger("Detail", 1000));
    surface_->SetMappingMode(1);
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    surface_ = nullptr;
    feature_ = nullptr;
    parms_ = nullptr;
    document_->Release();
    factory_ = nullptr;
  }

  // A feature of the document whose result is `body` (none for null).
  VOQISpecObject_var Input(VOQGeometry* body) {
    VOQISpecObject_var input;
    input.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
    document_->GetFeatContainer()->Adopt(input);
    if (body) input->SetResult(body);
    return input;
  }

  // A terrain feature: a side x side grid at `spacing` mm with heights z(x, y), each square
  // cut along its diagonal. The cell is kept in grid_.
  VOQISpecObject_var Grid(int side, double spacing, const std::function<double(double, double)>& z) {
    VOQCldBody* body = factory_->CreateCldBody();
    grid_ = factory_->CreateCldPolygon(body);
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) grid_->AddVertex({i * spacing, j * spacing, z(i * spacing, j * spacing)});
    const auto id = [side](int i, int j) { return side * j + i + 1; };
    for (int j = 0; j + 1 < side; ++j)
      for (int i = 0; i + 1 < side; ++i) {
        grid_->AddTriangle(id(i, j), id(i + 1, j), id(i + 1, j + 1));
        grid_->AddTriangle(id(i, j), id(i + 1, j + 1), id(i, j + 1));
      }
    grid_->Complete();
    body->AddCell(grid_);
    body->Complete();
    return Input(body);
  }
  VOQISpecObject_var Flat(int side = 5) {
    return Grid(side, 1000.0, [](double x, double y) { return 0.01 * x + 0.02 * y + 50.0 * std::sin(x * y); });
  }

  // A mesh from explicit points and triangles.
  VOQISpecObject_var Mesh(const std::vector<VOQMathPoint>& points, const std::vector<std::array<int, 3>>& triangles) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldPolygon* mesh = factory_->CreateCldPolygon(body);
    for (const VOQMathPoint& p : points) mesh->AddVertex(p);
    for (const auto& t : triangles) mesh->AddTriangle(t[0], t[1], t[2]);
    mesh->Complete();
    body->AddCell(mesh);
    body->Complete();
    return Input(body);
  }

  // A cloud feature: points without triangles.
  VOQISpecObject_var Cloud() {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    for (int i = 0; i < 10; ++i) cloud->AddPoint(i * 10.0, (i * 7) % 10 * 10.0, i);
    cloud->Complete();
    body->AddCell(cloud);
    body->Complete();
    return Input(body);
  }

  // A working-zone feature: a closed box body [lo, hi].
  VOQISpecObject_var Zone(const VOQMathPoint& lo, const VOQMathPoint& hi) {
    VOQBody* body = VOQBody::Create(factory_);
    for (int c = 0; c < 8; ++c)
      body->AddVertex({c & 1 ? hi.GetX() : lo.GetX(), c & 2 ? hi.GetY() : lo.GetY(), c & 4 ? hi.GetZ() : lo.GetZ()});
    const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                              {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    std::vector<int> shell;
    for (const auto& f : faces) shell.push_back(body->AddTriangle(f[0] + 1, f[1] + 1, f[2] + 1));
    body->AddShell(shell);
    return Input(body);
  }

  // Marks the first n points of the grid as survey points.
  void Survey(int n) {
    VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
    auto* marks = dynamic_cast<VOQCldSurveyPntAttr*>(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID));
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(grid_->PutAttribute(marks));
    for (int i = 1; i <= grid_->GetNbPoints(0); ++i) marks->SetAttribute(i, i <= n ? 1 : 0);
  }

  void SetTerrains(std::initializer_list<VOQISpecObject_var> terrains) {
    VOQListValVOQISpecObject_var list;
    for (const auto& t : terrains) list.Append(t);
    ASSERT_EQ(surface_->SetTerrains(list), S_OK);
  }

  // Builds the feature: its body (null when refused) and, in message_, what it said.
  VOQBody* Build() {
    VOQIBuild_var build(feature_);
    EXPECT_TRUE(build);
    if (build) build->Build();
    message_ = feature_->GetBuildMessage();
    return VOQCldGenServices::GetBody(feature_);
  }

  static VOQUnicodeString Text(const char* key) { return VOQMsgCatalog::BuildMessage("VOQTrnTerrainSurfaceFtr", key); }
  static VOQUnicodeString Common(VOQCldResErrorEnums::ErrorCode code) {
    return VOQCldFtrMsgManager("VOQTrnTerrainSurfaceUICmd").BuildCommonMessage(code);
  }

  // Largest |z - surface| over the grid points with x in [xlo, xhi); infinite when the surface
  // leaves one of them uncovered.
  double GridError(VOQBody* body, double xlo = -1e300, double xhi = 1e300) const {
    double worst = 0.0;
    for (int i = 1; i <= grid_->GetNbPoints(0); ++i) {
      VOQMathPoint p;
      grid_->GetPoint(i, p);
      if (p.GetX() < xlo || p.GetX() >= xhi) continue;
      worst = std::max(worst, VOQBodySurfaceError(body, p));
    }
    return worst;
  }
  static int VerticesIn(VOQBody* body, double xlo, double xhi) {
    int n = 0;
    for (int v = 1; v <= body->GetNbVertices(); ++v) {
      VOQMathPoint p;
      body->GetVertex(v, p);
      if (p.GetX() > xlo && p.GetX() < xhi) ++n;
    }
    return n;
  }

  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
  VOQIZvrParmFactory_var parms_;
  VOQISpecObject_var feature_;
  VOQITrnTerrainSurface_var surface_;
  VOQCldPolygon* grid_ = nullptr;
  VOQUnicodeString message_;
};
