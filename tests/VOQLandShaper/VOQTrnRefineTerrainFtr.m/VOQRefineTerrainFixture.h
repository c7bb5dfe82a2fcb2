#pragma once
// A document with a geometric factory, refine-terrain features set up as the terrain factory
// sets them up, and input features whose results are small cloud bodies: a square terrain
// mesh and point clouds, built in a few lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldAppContext.h"
#include "VOQIGSMDirection.h"
#include "VOQITrnRefineTerrain.h"
#include "VOQIZvrParmFactory.h"
#include "VOQModuleLoader.h"

class VOQRefineTerrainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host loads the module, whose classes then extend the features.
    static VOQModuleLoader module(VOQ_MODULE_PATH);
    ASSERT_TRUE(module.IsLoaded() || module.Load()) << module.Error();
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    ASSERT_TRUE(factory_);
    document_->SetGeometricFactory(factory_.get());
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    document_->Release();
    factory_ = nullptr;
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_) << "every object made by the test is gone";
  }

  VOQISpecObject_var Instanciate(const char* type, const char* catalog) {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }

  // A refine-terrain feature with a 10 mm threshold parameter, the threshold inactive, the
  // direction (0, 0, 1), the normal projection on and the application context 6.
  VOQITrnRefineTerrain_var Refine() {
    VOQITrnRefineTerrain_var refine(Instanciate("TrnRefineTerrain", "VeltrixPhase2.feat"));
    if (!refine) return refine;
    VOQIZvrParmFactory_var parms(document_->GetFeatContainer());
    refine->SetThresholdParm(parms->CreateLength("Threshold", 0.010));
    refine->SetThresholdActivity(0);
    refine->SetDirection(Direction(0, 0, 1));
    refine->SetNormal(1);
    VOQICldAppContext_var(refine)->SetAppContext(6);
    return refine;
  }

  VOQIGSMDirection_var Direction(double x, double y, double z) {
    VOQIGSMDirection_var d(Instanciate("GSMDirection", "VOQGSMShapeDesign.feat"));
    d->SetComponents(x, y, z);
    return d;
  }

  // A feature whose result is `body` (a geometry input of the test catalog).
  VOQISpecObject_var Holding(VOQCldBody* body) {
    VOQISpecObject_var feature = Instanciate("RefineTestInput", "RefineTerrainTest.feat");
    feature->SetResult(body);
    return feature;
  }

  // The side x side square at height z from (x0, y0) as two triangles 1-2-3 and 1-3-4 in a
  // polygon cell of a new body: 1 (x0, y0), 2 (x0 + side, y0), 3 (x0 + side, y0 + side),
  // 4 (x0, y0 + side).
  VOQCldPolygon* SquareCell(VOQCldBody* body, double side = 100.0, double z = 0.0, double x0 = 0.0,
                            double y0 = 0.0) {
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    for (const VOQMathPoint& p : {VOQMathPoint(x0, y0, z), VOQMathPoint(x0 + side, y0, z),
                                  VOQMathPoint(x0 + side, y0 + side, z), VOQMathPoint(x0, y0 + side, z)})
      polygon->AddVertex(p);
    polygon->AddTriangle(1, 2, 3);
    polygon->AddTriangle(1, 3, 4);
    polygon->Complete();
    body->AddCell(polygon);
    body->Complete();
    return polygon;
  }
  VOQISpecObject_var Mesh(double side = 100.0, double z = 0.0, double x0 = 0.0, double y0 = 0.0) {
    VOQCldBody* body = factory_->CreateCldBody();
    SquareCell(body, side, z, x0, y0);
    return Holding(body);
  }

  // A cloud feature of the given points (one point-set cell).
  VOQISpecObject_var Cloud(const std::vector<VOQMathPoint>& points) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    for (const VOQMathPoint& p : points) cloud->AddPoint(p);
    cloud->Complete();
    body->AddCell(cloud);
    body->Complete();
    return Holding(body);
  }

  // The polygon cell of a feature's result, when it has exactly one.
  static VOQCldPolygon* ResultCell(const VOQISpecObject_var& feature) {
    VOQCldBody* body = VOQCldGenServices::GetCldBody(feature);
    if (!body) return nullptr;
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
    return cells.Size() == 1 ? dynamic_cast<VOQCldPolygon*>(cells[1]) : nullptr;
  }

  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
};

// The active triangles of a polygon tile a region of the given plan area without overlap:
// every directed edge is used once (a manifold, consistently oriented mesh), every triangle
// turns the same way with a non-zero plan area, and the areas add up.
inline void ExpectSoundTiling(VOQCldPolygon* polygon, double area) {
  std::map<std::pair<int, int>, int> directed;
  double sum = 0.0;
  int sense = 0;
  for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) {
    if (!polygon->IsTriangleActive(t)) continue;
    int v[3];
    ASSERT_EQ(polygon->GetTriangle(t, v), S_OK);
    VOQMathPoint p[3];
    for (int k = 0; k < 3; ++k) {
      polygon->GetPoint(v[k], p[k]);
      const std::pair<int, int> edge(v[k], v[(k + 1) % 3]);
      EXPECT_EQ(++directed[edge], 1) << "edge " << edge.first << "-" << edge.second << " used twice";
    }
    const double a = 0.5 * ((p[1].GetX() - p[0].GetX()) * (p[2].GetY() - p[0].GetY()) -
                            (p[1].GetY() - p[0].GetY()) * (p[2].GetX() - p[0].GetX()));
    EXPECT_NE(a, 0.0) << "triangle " << t << " is flat in plan";
    const int s = a > 0 ? 1 : -1;
    if (sense == 0) sense = s;
    EXPECT_EQ(s, sense) << "triangle " << t << " is folded over";
    sum += a;
  }
  EXPECT_NEAR(std::fabs(sum), area, 1e-6 * area) << "the triangles overlap or leave gaps";
}
