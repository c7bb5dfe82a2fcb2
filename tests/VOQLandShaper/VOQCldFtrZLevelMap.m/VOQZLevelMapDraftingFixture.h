#pragma once
// A Z-level map whose build results are set by hand, for the drawing generation: three level
// curves (majors at 10 and 20 mm, a minor at 15), each a scan of five points along x at
// y = 10, 20, 30 in a result body holding a set of major scans and a set of minor ones; two
// labels (on the first major curve, whose scan has its gap around the label, and on the
// minor); spot points of types 1, 0 and 3.
//
// Test mode: the test program's environment sets "QTB_UVT_IN" and installs a recorder
// before any request is made; a request made while the recorder captures is out of test
// mode (the drafting's ordinary run), one made while it neither captures nor replays is in it.
#include <sstream>

#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfScans.h"
#include "VOQDftGenContext.h"
#include "VOQDftGenResult.h"
#include "VOQDftGenSRFactory.h"
#include "VOQDftGenSRText.h"
#include "VOQDftGenView.h"
#include "VOQDftStandard.h"
#include "VOQIDftGenRequest.h"
#include "VOQRecord.h"
#include "VOQZEKOutput.h"
#include "VOQZLevelMapFixture.h"

class VOQZLevelMapTestRecorder : public VOQRecord {
 public:
  int IsReplay() const override { return 0; }
  int IsCapture() const override { return capture ? 1 : 0; }
  bool capture = true;
  static VOQZLevelMapTestRecorder& Get() {
    static VOQZLevelMapTestRecorder recorder;
    return recorder;
  }
};

class VOQZLevelMapDraftingFixture : public VOQZLevelMapFixture {
 protected:
  static constexpr const char* kRequestSource = "VOQCldFtrZLevelMap.m/src/VOQCldFtrZLevelMapDftGenRequest";
  static constexpr const char* kTextsSource = "VOQCldFtrZLevelMap.m/src/VOQCldFtrZLevelMapDftGenRequestTexts";

  void SetUp() override {
    VOQZLevelMapFixture::SetUp();
    VOQZLevelMapTestRecorder::Get().capture = true;
    standard_.Attach(VOQDftStandard::Create("ISO"));
    // Scans of five points x = 0, 25, 50, 75, 100; the first one's points 2 and 3 mark the
    // gap of its label.
    body_ = factory_->CreateCldBody();
    VOQCldSetOfScans* majors = factory_->CreateCldSetOfScans(body_);
    VOQCldSetOfScans* minors = factory_->CreateCldSetOfScans(body_);
    const double y[3] = {10, 20, 30}, z[3] = {10, 20, 15};
    for (int i = 0; i < 3; ++i) {
      VOQCldScan* scan = factory_->CreateCldScan(body_);
      for (int k = 0; k < 5; ++k) scan->AddPoint(25.0 * k, y[i], z[i]);
      scans_[i] = scan;
      (i < 2 ? majors : minors)->AddScan(scan);
    }
    scans_[0]->SetPointColor(2, 99, 99, 99, 99);
    scans_[0]->SetPointColor(3, 99, 99, 99, 99);
    body_->AddCell(majors);
    body_->AddCell(minors);
    body_->Complete();
    feature_->SetResult(body_);
    ASSERT_EQ(map_->SetLevelType({1, 1, 2}), S_OK);
    ASSERT_EQ(map_->SetLevel({10, 20, 15}), S_OK);
    ASSERT_EQ(map_->SetAnnotAnchorX({37.5, 60}), S_OK);
    ASSERT_EQ(map_->SetAnnotAnchorY({10, 30}), S_OK);
    ASSERT_EQ(map_->SetAnnotAngle({0, 45}), S_OK);
    ASSERT_EQ(map_->SetAnnotLevel({1, 3}), S_OK);
    ASSERT_EQ(map_->SetPeaksType({1, 0, 3}), S_OK);
    ASSERT_EQ(map_->SetPeaksLocation({50, 50, 25, 0, 0, 0, 80, 20, 12.5}), S_OK);
    ASSERT_EQ(map_->SetMajorPlaneColor(255, 0, 0), S_OK);
    ASSERT_EQ(map_->SetMinorPlaneColor(0, 0, 255), S_OK);
    ASSERT_EQ(map_->SetPeaksTextColor(0, 128, 0), S_OK);
    ASSERT_EQ(map_->SetMajorScansThickness(3), S_OK);
    ASSERT_EQ(map_->SetMinorScansThickness(1), S_OK);
    ASSERT_EQ(map_->SetPeaksSymbol(VOQSymbolPlus), S_OK);
    ASSERT_EQ(map_->SetAnnotNbDecimal(1), S_OK);
    ASSERT_EQ(map_->SetPeaksNbDecimal(1), S_OK);
    ASSERT_EQ(map_->SetAnnotTextSize(2.5), S_OK);
    ASSERT_EQ(map_->SetPeaksTextSize(2.0), S_OK);
    ASSERT_EQ(map_->SetPeaksAnnotOffset(4.0), S_OK);
    ASSERT_EQ(map_->SetPeaksAnnotAngle(0.0), S_OK);
    Display(kAll);
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    request_ = nullptr;
    VOQZLevelMapTestRecorder::Get().capture = true;
    VOQZLevelMapFixture::TearDown();
  }

  // DisplayMode bits: first context with every item, and the second context alone.
  static constexpr int kFirst = 2, kSecond = 4, kMajorCurves = 8, kMinorCurves = 32, kMajorLabels = 128,
                       kMinorLabels = 512, kSpots = 2048;
  static constexpr int kAll = kFirst | kMajorCurves | kMinorCurves | kMajorLabels | kMinorLabels | kSpots;
  void Display(int mode) { ASSERT_EQ(map_->SetDisplayMode(mode), S_OK); }

  // The request of the map, made in test mode or not (fixed at its construction).
  VOQIDftGenRequest_var& Request(bool testMode = false) {
    if (!request_) {
      VOQZLevelMapTestRecorder::Get().capture = !testMode;
      request_ = feature_;
    }
    return request_;
  }

  // One temporary-geometry call: its status, the results and their count.
  struct Geometry {
    HRESULT status = E_FAIL;
    std::vector<VOQDftGenResult> results;
    int count = -1;
  };
  Geometry Temporary(const VOQDftGenContext& view, bool testMode = false) {
    Geometry g;
    VOQDftGenResult* results = nullptr;
    int count = -1;
    g.status = Request(testMode)->GetTemporaryGeometry(&view, &results, &count);
    g.count = count;
    for (int i = 0; results && i < count; ++i) g.results.push_back(results[i]);
    delete[] results;
    return g;
  }
  VOQDftGenContext Plan() {
    VOQDftGenContext view = VOQDftGenContext::Plan();
    view.SetStandard(standard_.get());
    return view;
  }

  // Results whose body has wires (level curves), and the body of isolated vertices with a
  // symbol (the spot-point body).
  static std::vector<const VOQDftGenResult*> Curves(const Geometry& g) {
    std::vector<const VOQDftGenResult*> out;
    for (const VOQDftGenResult& r : g.results)
      if (r.GetBody() && r.GetBody()->GetNbDomains() > 0) out.push_back(&r);
    return out;
  }
  static const VOQDftGenResult* SpotBody(const Geometry& g) {
    for (const VOQDftGenResult& r : g.results) {
      VOQSymbolType symbol;
      if (SUCCEEDED(r.GetVisProperties().GetSymbolType(symbol))) return &r;
    }
    return nullptr;
  }
  static std::array<int, 3> Colour(const VOQDftGenResult& r) {
    std::array<int, 3> c{-1, -1, -1};
    r.GetColor(c[0], c[1], c[2]);
    return c;
  }
  // The y of a polyline body's first vertex: which scan it came from.
  static double FirstY(const VOQDftGenResult& r) {
    VOQMathPoint p;
    r.GetBody()->GetVertex(1, p);
    return p.GetY();
  }

  // One text call after the temporary geometry of the same generation (drawn by hand into
  // `view`'s generated view outside test mode, as the drafting does), then the release.
  struct Texts {
    HRESULT status = E_FAIL;
    std::vector<VOQVar<VOQDftGenSRText>> texts;
  };
  Texts Generate(VOQDftGenContext view, bool testMode = false, bool withView = true) {
    VOQDftGenView_var generated;
    generated.Attach(VOQDftGenView::Create());
    if (withView) view.SetGeneratedView(generated.get());
    VOQDftGenResult* results = nullptr;
    int count = 0;
    Request(testMode)->GetTemporaryGeometry(&view, &results, &count);
    // The drafting's points: each vertex of a point body at its view point.
    for (int i = 0; results && i < count; ++i) {
      VOQBody* body = results[i].GetBody();
      if (!body || body->GetNbDomains() > 0) continue;
      VOQListPtrVOQCell cells;
      body->GetAllCells(cells, 0);
      for (VOQCell* cell : cells) {
        VOQMathPoint p;
        body->GetVertex(cell->GetVertex(), p);
        generated->GetGeometry().AddPoint(static_cast<VOQBaseUnknown*>(cell), view.ToView(p), false, VOQSymbolCross,
                                          {});
      }
    }
    delete[] results;
    VOQDftGenSRFactory_var srFactory;
    srFactory.Attach(VOQDftGenSRFactory::Create());
    VOQIUnknownList* list = nullptr;
    Texts t;
    t.status = request_->GetSymbolicRep(&view, srFactory.get(), IID_VOQIDftGenSRGeoReplText, &list);
    VOQIUnknownList_var held;
    held.Attach(list);
    int n = 0;
    if (held) held->Count(&n);
    for (int i = 1; i <= n; ++i) {
      VOQBaseUnknown* item = nullptr;
      held->Item(i, &item);
      VOQBaseUnknown_var kept;
      kept.Attach(item);
      t.texts.push_back(dynamic_cast<VOQDftGenSRText*>(item));
    }
    request_->ReleaseTmpGeomety();
    return t;
  }
  static std::vector<std::string> Strings(const Texts& t) {
    std::vector<std::string> out;
    for (const auto& text : t.texts) out.push_back(text->GetString().str());
    return out;
  }

  VOQDftStandard_var standard_;
  VOQCldBody* body_ = nullptr;
  VOQCldScan* scans_[3] = {};
  VOQIDftGenRequest_var request_;
};
