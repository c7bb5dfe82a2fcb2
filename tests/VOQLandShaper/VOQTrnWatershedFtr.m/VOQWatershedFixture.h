#pragma once
// A document with a geometric factory and a watershed feature, and result cells built in a
// few lines: a result body of the feature, cells of each kind carrying a watershed attribute,
// terrains as cloud or polyhedral bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQITrnWatershed.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQTrnWatershedAttributes.h"
#include "VOQZEKAttribute.h"

class VOQWatershedFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    feature_ = Make("TrnWatershed", "Dunmere.feat");
    watershed_ = feature_;
    ASSERT_TRUE(watershed_) << "the module implements the watershed feature";
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    watershed_ = nullptr;
    feature_ = nullptr;
    document_->Release();
    factory_ = nullptr;
    VOQAssertionRecord::Clear();
  }

  VOQISpecObject_var Make(const char* type, const char* catalog) {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }

  // Assertion reports naming `source` ("VOQTrnWatershedFtr.m/src/<class>").
  static int Reports(const std::string& source) {
    int n = 0;
    for (const VOQAssertionReport& r : VOQAssertionRecord::Reports())
      n += r.file == "VOQTrnWatershedFtr.m/src/" + source;
    return n;
  }

  // The feature's progress callback is a VOQPolyOperatorCallback, its one base; the module
  // does not export the class, so its tests reach it through that base, at the same address.
  static VOQPolyOperatorCallback* AsOperatorCallback(VOQTrnWatershedFtrCallBack* callback) {
    return reinterpret_cast<VOQPolyOperatorCallback*>(callback);
  }

  // The feature's result body, made on first use.
  VOQCldBody* Result() {
    if (VOQCldBody* body = VOQCldGenServices::GetCldBody(feature_)) return body;
    VOQCldBody* body = factory_->CreateCldBody();
    feature_->SetResult(body);
    return body;
  }

  // A new watershed attribute of `type` on `cell`.
  static VOQTrnWatershedAttributes* Mark(VOQCldCell* cell, WatershedType type) {
    auto* attribute =
        dynamic_cast<VOQTrnWatershedAttributes*>(VOQZEKAttribute::CreateAttribute(VOQTrnWatershedAttributes::GetId()));
    EXPECT_NE(attribute, nullptr);
    attribute->SetWatershedType(type);
    EXPECT_EQ(cell->PutAttribute(attribute), 1);
    return attribute;
  }
  static void Name(VOQCldCell* cell, const char* name) {
    VOQCldCellAttributes::GetCellAttributes(cell, 1)->SetCellName(VOQUnicodeString(name));
  }
  static void Colour(VOQCldCell* cell, unsigned char r, unsigned char g, unsigned char b) {
    VOQCldCellAttributes::GetCellAttributes(cell, 1)->SetCellColor(r, g, b);
  }
  static std::vector<int> ColourOf(VOQCldCell* cell) {
    unsigned char r = 0, g = 0, b = 0;
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
    if (!attributes || !attributes->GetCellColor(r, g, b)) return {};
    return {r, g, b};
  }

  // Cells listed in the result body (unless `body` says another), of `type` when not
  // Undefined.
  VOQCldScan* Scan(WatershedType type, VOQCldBody* body = nullptr) {
    VOQCldBody* in = body ? body : Result();
    VOQCldScan* scan = factory_->CreateCldScan(in);
    scan->AddPoint(0, 0, 10);
    scan->AddPoint(5, 0, 5);
    scan->Complete();
    if (type != WatershedType_Undefined) Mark(scan, type);
    in->AddCell(scan);
    return scan;
  }
  // A square of two triangles at height z, of `type` when not Undefined.
  VOQCldPolygon* Polygon(WatershedType type, double z = 0.0, VOQCldBody* body = nullptr) {
    VOQCldBody* in = body ? body : Result();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(in);
    polygon->AddVertex({0, 0, z});
    polygon->AddVertex({10, 0, z});
    polygon->AddVertex({10, 10, z});
    polygon->AddVertex({0, 10, z});
    polygon->AddTriangle(1, 2, 3);
    polygon->AddTriangle(1, 3, 4);
    polygon->Complete();
    if (type != WatershedType_Undefined) Mark(polygon, type);
    in->AddCell(polygon);
    return polygon;
  }
  // A set of `n` scans of `type` (the set) and no attribute on its scans.
  VOQCldSetOfScans* Set(WatershedType type, int n = 2) {
    VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(Result());
    for (int i = 0; i < n; ++i) {
      VOQCldScan* scan = factory_->CreateCldScan(Result());
      scan->AddPoint(i, 0, 0);
      scan->AddPoint(i, 1, 0);
      scan->Complete();
      set->AddScan(scan);
    }
    if (type != WatershedType_Undefined) Mark(set, type);
    Result()->AddCell(set);
    return set;
  }
  VOQCldVectors* Vectors() {
    VOQCldVectors* vectors = factory_->CreateCldVectors(Result());
    const float origin[3] = {0, 0, 0}, vector[3] = {1, 0, -1};
    vectors->AddVector(origin, vector, 1);
    vectors->Complete();
    Result()->AddCell(vectors);
    return vectors;
  }
  VOQCldCloud* Cloud() {
    VOQCldCloud* cloud = factory_->CreateCldCloud(Result());
    cloud->AddPoint(1, 1, 1);
    cloud->Complete();
    Result()->AddCell(cloud);
    return cloud;
  }

  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
  VOQISpecObject_var feature_;
  VOQITrnWatershed_var watershed_;
};
