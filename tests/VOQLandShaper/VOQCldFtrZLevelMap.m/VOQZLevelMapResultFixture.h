#pragma once
// A Z-level map whose build results are set by hand, as the build stores them: a result body
// of level curves (a major set of scans and, with minor curves, a minor set; or, doubled,
// the N curves flat at z0 then the N curves in place, listed without sets), the level lists
// and counts, labels and spot points; and the map's display settings.
#include <string>
#include <vector>

#include "VOQCldCellAttributes.h"
#include "VOQCldSetOfScans.h"
#include "VOQSymbolType.h"
#include "VOQZLevelMapFixture.h"

class VOQZLevelMapResultFixture : public VOQZLevelMapFixture {
 protected:
  // A curve of the result: its level, its points and the numbers (from 1) of the two ends of
  // each label gap among them, which get the gap mark; a cell colour when red is not -1.
  struct Curve {
    double level;
    std::vector<VOQMathPoint> points;
    std::vector<int> gaps = {};
    int colour[3] = {-1, 0, 0};
  };

  static constexpr double kZ0 = 50.0;

  void SetUp() override {
    VOQZLevelMapFixture::SetUp();
    // Without inputs there are no defaults to derive: S_FALSE.
    ASSERT_TRUE(SUCCEEDED(map_->SetOrigin(PointFeature(VOQMathPoint(0, 0, kZ0)))));
    map_->SetMajorPlaneColor(200, 0, 0);
    map_->SetMinorPlaneColor(0, 0, 200);
    map_->SetMajorScansThickness(3);
    map_->SetMinorScansThickness(1);
    map_->SetAnnotTextSize(2.0);
    map_->SetAnnotNbDecimal(1);
    map_->SetAnnotFontName("Serif");
    map_->SetAnnotColorMapMode(0);
    map_->SetPeaksTextSize(3.0);
    map_->SetPeaksNbDecimal(2);
    map_->SetPeaksTextColor(0, 120, 0);
    map_->SetPeaksAnnotAngle(0.0);
    map_->SetPeaksAnnotOffset(0.0);
    map_->SetPeaksTextAnchor(0);
    map_->SetPeaksSymbol(VOQSymbolStar);
    map_->SetPeaksFontName("Mono");
  }

  // The closed square of side 20 at height z, starting and ending at (0, 0).
  static std::vector<VOQMathPoint> Square(double z) {
    return {{0, 0, z}, {10, 0, z}, {20, 0, z}, {20, 20, z}, {0, 20, z}, {0, 0, z}};
  }
  // An open line along y = at, height z, from x = 0 to 30.
  static std::vector<VOQMathPoint> Line(double at, double z) { return {{0, at, z}, {10, at, z}, {30, at, z}}; }

  VOQCldScan* MakeScan(const Curve& c, double z = -1e300) {
    VOQCldScan* scan = factory_->CreateCldScan(body_);
    for (VOQMathPoint p : c.points) {
      if (z != -1e300) p.SetZ(z);
      scan->AddPoint(p);
    }
    for (int g : c.gaps) scan->SetPointColor(g, 99, 99, 99, 99);
    if (c.colour[0] >= 0) {
      VOQCldCellAttributes* a = VOQCldCellAttributes::GetCellAttributes(scan, 1);
      a->SetCellColor(static_cast<unsigned char>(c.colour[0]), static_cast<unsigned char>(c.colour[1]),
                      static_cast<unsigned char>(c.colour[2]));
    }
    scan->Complete();
    return scan;
  }

  // The result body and level lists of `majors` and `minors`; `doubled` lists each curve
  // twice, the first time flat at z0.
  void SetResult(const std::vector<Curve>& majors, const std::vector<Curve>& minors, bool doubled = false) {
    body_ = factory_->CreateCldBody();
    VOQRawCollint types;
    VOQRawColldouble levels;
    std::vector<const Curve*> all;
    for (const Curve& c : majors) all.push_back(&c);
    for (const Curve& c : minors) all.push_back(&c);
    for (std::size_t i = 0; i < all.size(); ++i) {
      types.Append(i < majors.size() ? 1 : 2);
      levels.Append(all[i]->level);
    }
    if (doubled) {
      for (const Curve* c : all) body_->AddCell(MakeScan(*c, kZ0));
      for (const Curve* c : all) body_->AddCell(MakeScan(*c));
    } else {
      for (const std::vector<Curve>* kind : {&majors, &minors}) {
        if (kind->empty() && kind == &minors) continue;
        VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
        for (const Curve& c : *kind) set->AddScan(MakeScan(c));
        set->Complete();
        body_->AddCell(set);
      }
    }
    body_->Complete();
    feature_->SetResult(body_);
    map_->SetLevelType(types);
    map_->SetLevel(levels);
    map_->SetMajorScansCount(static_cast<int>(majors.size()));
    map_->SetMinorScansCount(static_cast<int>(minors.size()));
  }

  struct Label {
    int level;  // index into Level, from 1
    double x, y, angle;
  };
  void SetLabels(const std::vector<Label>& labels) {
    VOQRawCollint levels;
    VOQRawColldouble xs, ys, angles;
    for (const Label& l : labels) {
      levels.Append(l.level);
      xs.Append(l.x);
      ys.Append(l.y);
      angles.Append(l.angle);
    }
    map_->SetAnnotLevel(levels);
    map_->SetAnnotAnchorX(xs);
    map_->SetAnnotAnchorY(ys);
    map_->SetAnnotAngle(angles);
  }

  struct Spot {
    double x, y, h;  // h relative to the origin
    int type;
  };
  void SetSpots(const std::vector<Spot>& spots) {
    VOQRawColldouble location;
    VOQRawCollint types;
    for (const Spot& s : spots) {
      location.Append(s.x);
      location.Append(s.y);
      location.Append(s.h);
      types.Append(s.type);
    }
    map_->SetPeaksLocation(location);
    map_->SetPeaksType(types);
  }

  VOQCldBody* body_ = nullptr;
};
