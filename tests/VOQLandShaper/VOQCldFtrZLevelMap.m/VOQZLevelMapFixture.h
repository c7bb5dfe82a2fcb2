#pragma once
// A part document with its geometric factory and a Z-level map feature in it; inputs are
// features holding a cloud of two corner points, origins features holding a point body.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldBody.h"
#include "VOQCldCloud.h"
#include "VOQCldTopPortage.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldZLevelMap.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQIParmAsStored.h"
#include "VOQISpecAttrAccess.h"
#include "VOQLandShaperExport.h"
#include "VOQMsgCatalog.h"

class VOQZLevelMapFixture : public ::testing::Test {
 protected:
  static constexpr const char* kSource = "VOQCldFtrZLevelMap.m/src/VOQCldFtrZLevelMapImpl";

  void SetUp() override {
    // The program reaches the module through interfaces only; asking its marker keeps the
    // module loaded, as the host has it.
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    feature_ = Make("VOQCldZLevelMap", "CloudEditor.feat");
    map_ = feature_;
    ASSERT_TRUE(map_) << "the module implements the Z-level map's interface";
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    VOQAssertionRecord::Clear();
    map_ = nullptr;
    feature_ = nullptr;
    document_->Release();
  }

  VOQISpecObject_var Make(const char* type = "TrnElementBase", const char* catalog = "VeltrixPhase2.feat") {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }
  // A feature holding a cloud whose box runs from (x0, y0, z0) to (x1, y1, z1).
  VOQISpecObject_var Input(double x0, double y0, double z0, double x1, double y1, double z1) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    cloud->AddPoint(x0, y0, z0);
    cloud->AddPoint(x1, y1, z1);
    body->AddCell(cloud);
    body->Complete();
    VOQISpecObject_var feature = Make();
    feature->SetResult(body);
    return feature;
  }
  // A feature holding a point body at p.
  VOQISpecObject_var PointFeature(const VOQMathPoint& p) {
    VOQISpecObject_var feature = Make();
    feature->SetResult(VOQCldTopPortage::CreateTopPoint(factory_.get(), nullptr, p));
    return feature;
  }
  void SetInputsOnly(const VOQListValVOQISpecObject_var& inputs) {
    ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObjectList(Access().get(), VOQString("ListReferenceData"), inputs), S_OK);
  }

  // Attributes of the map read and written directly, as the host's dialogs would.
  VOQISpecAttrAccess_var Access() const { return VOQISpecAttrAccess_var(feature_); }
  VOQISpecAttrKey_var Key(const char* name) const {
    VOQISpecAttrKey_var key;
    key.Attach(Access()->GetAttrKey(name));
    return key;
  }
  int Integer(const char* name) const { return Access()->GetInteger(Key(name)); }
  double Double(const char* name) const { return Access()->GetDouble(Key(name)); }
  void SetInteger(const char* name, int v) { ASSERT_EQ(Access()->SetInteger(Key(name), v), S_OK) << name; }
  void SetDouble(const char* name, double v) { ASSERT_EQ(Access()->SetDouble(Key(name), v), S_OK) << name; }
  // The parameter an attribute holds, or null.
  VOQIZvrParm_var Parm(const char* name) const { return VOQIZvrParm_var(Access()->GetSpecObject(Key(name))); }
  static double StoredValue(const VOQIZvrParm_var& parm) { return VOQIParmAsStored_var(parm)->ValueStored(); }
  static void Valuate(const VOQIZvrParm_var& parm, double v) {
    ASSERT_EQ(VOQIParmAsStored_var(parm)->ValuateInModelUnits(v), S_OK);
  }
  // The range and step a parameter's manipulator offers.
  struct Range {
    double lower = -1, upper = -1, step = -1;
    int lowerFlag = -1, upperFlag = -1;
  };
  static Range RangeOf(const VOQIZvrParm_var& parm) {
    Range r;
    VOQIZvrParmManipulator_var m = parm->GetManipulator();
    if (!m) return r;
    m->GetRange(r.lower, r.lowerFlag, r.upper, r.upperFlag);
    m->GetStep(r.step);
    return r;
  }

  // Geolocates the document's PLM reference in "EPSG:32631" at `axes` (two values for a 2-D
  // geolocation, three for a 3-D one), or removes its geolocation.
  VOQIGLGeolocalisable_var Geolocalisable() const {
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
    VOQIPLMComponent* component = nullptr;
    if (FAILED(linkable->GetPLMComponent(component))) return nullptr;
    VOQIPLMComponent_var reference;
    reference.Attach(component);
    return VOQIGLGeolocalisable_var(reference);
  }
  void Geolocate(const VOQRawColldouble& axes) {
    ASSERT_EQ(Geolocalisable()->AddGeolocation("EPSG:32631", axes), S_OK);
  }
  void Ungeolocate() { ASSERT_EQ(Geolocalisable()->RemoveGeolocation(), S_OK); }

  static int Reports() {
    int n = 0;
    for (const VOQAssertionReport& r : VOQAssertionRecord::Reports()) n += r.file == kSource;
    return n;
  }

  VOQDocument* document_ = nullptr;
  VOQVar<VOQGeoFactoryProtected> factory_;
  VOQISpecObject_var feature_;
  VOQICldZLevelMap_var map_;
};

// A catalog "VOQCldFtrZLevelMap" of the test's own, found before the shipped one while the
// guard lives.
class VOQZLevelMapCatalogGuard {
 public:
  explicit VOQZLevelMapCatalogGuard(const std::string& lines) {
    char dir[] = "/tmp/voqzlevelXXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    path_ = dir_ + "/VOQCldFtrZLevelMap.msg";
    std::ofstream(path_) << lines;
    VOQMsgCatalog::AddSearchPath(dir);
    VOQMsgCatalog::Reset();
  }
  ~VOQZLevelMapCatalogGuard() {
    // The folder stays searched; without its file the shipped catalog serves again.
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
    VOQMsgCatalog::Reset();
  }
  VOQZLevelMapCatalogGuard(const VOQZLevelMapCatalogGuard&) = delete;
  VOQZLevelMapCatalogGuard& operator=(const VOQZLevelMapCatalogGuard&) = delete;

 private:
  std::string dir_, path_;
};
