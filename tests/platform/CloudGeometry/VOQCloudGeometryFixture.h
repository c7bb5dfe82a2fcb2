#pragma once
// A factory with one cloud body, and small cells built in a few lines.
#include <gtest/gtest.h>

#include <initializer_list>

#include "VOQGeoFactoryProtected.h"

class VOQCloudGeometryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    ASSERT_TRUE(factory_);
    body_ = factory_->CreateCldBody();
    ASSERT_NE(body_, nullptr);
  }

  // A scan through the given points, completed, not listed.
  VOQCldScan* Scan(std::initializer_list<VOQMathPoint> points) {
    VOQCldScan* scan = factory_->CreateCldScan(body_);
    for (const VOQMathPoint& p : points) scan->AddPoint(p);
    scan->Complete();
    return scan;
  }
  // The unit square (0,0)-(1,1) at height z as two triangles 1-2-3 and 1-3-4.
  VOQCldPolygon* Square(double z = 0.0) {
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
    polygon->AddVertex({0, 0, z});
    polygon->AddVertex({1, 0, z});
    polygon->AddVertex({1, 1, z});
    polygon->AddVertex({0, 1, z});
    polygon->AddTriangle(1, 2, 3);
    polygon->AddTriangle(1, 3, 4);
    polygon->Complete();
    return polygon;
  }

  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* body_ = nullptr;
};
