/*
 * Draws a Z-level map in up to two display contexts: flat at the height of the map's origin, and
 * in place at the real heights. BuildRep finds the map and its result body and gives them to a
 * Builder made for that one call. The Builder reads the settings, then adds curves, labels and
 * spot points in that order, because labels use the levels, layout and colours gathered while the
 * curves are drawn. Lines and markers go into one 3D custom representation, while texts are 2D
 * bags placed in the outer 3D bag. Failure of a main step gives a null display.
 */
#include "VOQCldFtrZLevelMapVisu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "VOQ2DTo3DRep.h"
#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldTolerance.h"
#include "VOQCldZLevelMap2DBagRep.h"
#include "VOQCldZLevelMap2DCustomRep.h"
#include "VOQCldZLevelMapLabelGap.h"
#include "VOQCldZLevelMapLineGP.h"
#include "VOQCldZLevelMapMarkerGP.h"
#include "VOQCldZLevelMapTextGP.h"
#include "VOQFont.h"
#include "VOQICldZLevelMap.h"
#include "VOQI3DGeoVisu.h"
#include "VOQTrnGeolocationServices.h"
#include "VOQVisPropertiesValues.h"

VOQModuleClass(VOQCldFtrZLevelMapVisu, VOQExtIVisu, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQI3DGeoVisu, VOQCldFtrZLevelMapVisu)

namespace {

constexpr double kPi = 3.14159265358979323846;

// Display flags: flag base + context, context 0 the first (flat), 1 the second (in place).
enum FlagBase : int { kOn = 1, kMajorCurves = 3, kMinorCurves = 5, kMajorLabels = 7, kMinorLabels = 9,
                      kSpots = 11, kFilter = 13 };

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// Word 1 of every set the display makes; the line thickness goes to its bits 12 to 17.
constexpr std::uint32_t kBaseWord = 0xFF040400u;

// Keeps the low byte of values below 256 and turns larger ones into 0: 255 stays 255, 300 gives 0,
// and -1 gives 255.
int Component(int c) { return c < 256 ? (c & 0xFF) : 0; }

// Packs red, green and blue from the top byte down, with 0xFF in the lowest byte. Colour 255, 128,
// 0 gives 0xFF8000FF.
VOQGraphicAttributeSet MakeSet(const Rgb& colour) {
  const std::uint32_t word2 = (static_cast<std::uint32_t>(Component(colour.red)) << 24) |
                              (static_cast<std::uint32_t>(Component(colour.green)) << 16) |
                              (static_cast<std::uint32_t>(Component(colour.blue)) << 8) | 0xFFu;
  return VOQGraphicAttributeSet(kBaseWord, word2);
}

// A thickness outside 0 to 55 is drawn as 1, not cut to the nearest limit: 55 stays 55, but 56
// becomes 1.
VOQGraphicAttributeSet MakeCurveSet(const Rgb& colour, int thickness) {
  VOQGraphicAttributeSet set = MakeSet(colour);
  set.SetThickness(thickness >= 0 && thickness <= 55 ? thickness : 1);
  return set;
}

// The type code a spot point's set carries when "ZLEVEL_PEAKS_DETAIL" is defined.
int SpotTypeCode(int type) {
  switch (type) {
    case 1: return 0xF7;
    case 2: return 0xF6;
    case 3: return 0xF9;
    case 4: return 0xF2;
    default: return 0xFF;
  }
}

// An unknown font name falls back to the default font; the result can still be null if that lookup
// fails too.
VOQFont* FontNamed(const VOQString& name) {
  if (VOQFont* font = VOQFont::sGetFont(name, 0)) return font;
  return VOQFont::sGetFont(VOQFont::sGetDefaultFont(), 0);
}

// Takes over the reference of a new primitive; released when the representation refuses it.
template <class Rep>
void AddPrimitive(Rep& rep, VOQGraphicPrimitive* primitive, const VOQGraphicAttributeSet& set) {
  VOQVar<VOQGraphicPrimitive> held;
  held.Attach(primitive);
  if (held && SUCCEEDED(rep.AddGP(held.get(), set))) held.Detach();
}

struct CurvePoints {
  std::vector<VOQMathPoint> points;
  std::vector<int> gaps;  // numbers (from 1) of the gap points, in order
};

// Copies the active points and numbers the gap points by their place in that copy, not in the
// scan. If point 2 of a scan is inactive and point 4 is a gap point, the gap number is 3.
// CreateLineGP relies on this, since it uses the numbers as positions in the copied list.
CurvePoints ReadCurve(const VOQCldScan& scan) {
  CurvePoints curve;
  for (int i = 1; i <= scan.GetNbPoints(0); ++i) {
    if (!scan.IsPointActive(i)) continue;
    VOQMathPoint p;
    scan.GetPoint(i, p);
    curve.points.push_back(p);
    if (VOQCldZLevelMapLabelGap::IsGapPoint(scan, i)) curve.gaps.push_back(static_cast<int>(curve.points.size()));
  }
  // An odd count cannot pair the ends of the gaps: the curve is drawn whole.
  if (curve.gaps.size() % 2 != 0) curve.gaps.clear();
  return curve;
}

// Holds the state of one build. Build fills the flags, heights and tolerance first; the Add
// methods read them, and AddCurves also fills the level lists, counts and layout that AddLabels
// needs.
class Builder {
 public:
  Builder(VOQCldFtrZLevelMapVisu& visu, VOQICldZLevelMap& map, VOQCldBody& body)
      : visu_(visu), map_(map), body_(body) {}

  VOQRep* Build();

 private:
  // Entries 1 to 14 are in use, so a base and a context add up to an index: minor curves in the
  // second context are 5 + 1, entry 6.
  bool Flag(FlagBase base, int context) const { return flags_[base + context]; }
  bool Matches(double level) const { return std::fabs(level - filter_) <= tolerance_; }
  // A context without its filter flag lets every level through, so the filter value matters just
  // where the flag is set.
  bool Passes(int context, double level) const { return !Flag(kFilter, context) || Matches(level); }
  bool CurveShown(int context, bool major) const {
    return Flag(kOn, context) && Flag(major ? kMajorCurves : kMinorCurves, context);
  }
  bool LabelShown(int context, bool major) const {
    return Flag(kOn, context) && Flag(major ? kMajorLabels : kMinorLabels, context);
  }

  // False when the display must be withheld (a shown scan without points).
  bool AddCurves();
  void AddLabels();
  void AddSpotPoints();
  // The pieces of `points` between the gaps (points 1 to g1, g2 to g3, ..., g2m to the last).
  HRESULT CreateLineGP(const std::vector<VOQMathPoint>& points, const std::vector<int>& gaps,
                       const VOQGraphicAttributeSet& set);
  // A new 2D bag holding `text` as its one primitive, or null.
  VOQ2DBagRep* MakeTextBag(const VOQUnicodeString& text, double height, int anchor, int mode, VOQFont* font,
                           double angle, const VOQGraphicAttributeSet& set);
  void Place(VOQ2DBagRep& bag, const VOQMathPoint& origin, int mode, const VOQGraphicAttributeSet& set);
  VOQUnicodeString Text(double value, int decimals) {
    return VOQCldDistServices::BuildTextFromLength(value, decimals, 1, 0, VOQBaseUnknown_var(&visu_));
  }

  VOQCldFtrZLevelMapVisu& visu_;
  VOQICldZLevelMap& map_;
  VOQCldBody& body_;
  VOQ3DBagRep_var bag_;
  VOQ3DCustomRep_var custom_;

  bool flags_[15] = {};
  double geolocationZ_ = 0.0;
  double tolerance_ = 0.0;
  double z0_ = 0.0;
  double filter_ = 0.0;
  int colorMap_ = 0;
  bool doubled_ = false;
  Rgb major_, minor_;
  VOQRawCollint levelTypes_;
  VOQRawColldouble levels_;
  int majorCount_ = 0, minorCount_ = 0;
  // Single layout with colour by altitude: the colour of the first drawn curve of each level.
  std::map<double, Rgb> levelColours_;
};

VOQRep* Builder::Build() {
  const VOQISpecObject_var feature(&map_);
  int change = 0;
  // The geolocation height is added to the written values, not to the drawn positions. It stays 0
  // when the check reports a change.
  map_.CheckGeolocation(change, false, nullptr);
  geolocationZ_ = change == 0 ? VOQTrnGeolocationServices::GetGeolocationZ(feature) : 0.0;
  tolerance_ = VOQCldTolerance::TolG0(body_.GetFactory());
  const VOQMathBox box = body_.GetBoundingBox();

  VOQMathPoint origin;
  map_.GetOrigin(origin);
  z0_ = origin.GetZ();
  map_.GetDisplayFlags(flags_[1], flags_[2], flags_[3], flags_[4], flags_[5], flags_[6], flags_[7], flags_[8],
                       flags_[9], flags_[10], flags_[11], flags_[12], flags_[13], flags_[14]);
  if (!flags_[1] && !flags_[2]) return nullptr;
  if (flags_[13] || flags_[14]) map_.GetLevelFilter(filter_);
  map_.GetAnnotColorMapMode(colorMap_);

  // Both representations are held by smart references until the end, so an early null return
  // releases whatever was made so far.
  bag_.Attach(VOQ3DBagRep::CreateRep());
  if (!bag_) return nullptr;
  custom_.Attach(VOQ3DCustomRep::CreateRep());
  if (!custom_) return nullptr;

  VOQ3DBoundingSphere sphere;
  if (!box.IsEmpty()) {
    const VOQMathPoint low = box.GetLow(), high = box.GetHigh();
    const VOQMathPoint centre = low + 0.5 * (high - low);
    // The sphere around the box has half its diagonal as radius. Flat curves lie at z0 and may
    // fall outside it, so the vertical distance from the centre is added. With box heights 100 to
    // 200 and z0 at 0, the centre is at 150 and the radius grows by 150.
    double radius = 0.5 * low.DistanceTo(high);
    if (flags_[1]) radius += std::fabs(centre.GetZ() - z0_);
    sphere = VOQ3DBoundingSphere(centre, static_cast<float>(radius), 0);
  }

  map_.GetMajorPlaneColor(major_.red, major_.green, major_.blue);
  map_.GetMinorPlaneColor(minor_.red, minor_.green, minor_.blue);
  if (!AddCurves()) return nullptr;
  AddLabels();
  AddSpotPoints();

  custom_->SetBoundingElement(sphere);
  // Once the bag has accepted the child, the local reference is given up without a release; the
  // bag's own reference passes to the caller in the same way.
  if (FAILED(bag_->AddChild(*custom_))) return nullptr;
  custom_.Detach();
  return bag_.Detach();
}

bool Builder::AddCurves() {
  int majorThickness = 3, minorThickness = 1;
  map_.GetMajorScansThickness(majorThickness);
  map_.GetMinorScansThickness(minorThickness);
  map_.GetLevelType(levelTypes_);
  map_.GetLevel(levels_);
  if (levelTypes_.Size() != levels_.Size()) return false;
  map_.GetMajorScansCount(majorCount_);
  map_.GetMinorScansCount(minorCount_);
  const int n = majorCount_ + minorCount_;
  VOQListPtrVOQCldCell scans;
  body_.GetAllCells(scans, VOQCldScan::TypeCode, 0);
  const int c = scans.Size();
  // The smaller of scan count and level count must equal the length of the lists, so that the
  // index k below stays in range. A mismatch withholds the whole display, not just the curves.
  if (std::min(c, n) != levelTypes_.Size()) return false;
  doubled_ = c > n;

  for (int i = 1; i <= c; ++i) {
    auto* scan = static_cast<VOQCldScan*>(scans[i]);
    if (!scan) continue;
    // Doubled layout: the first half is the first context's, the second half the second's.
    int context = -1, k = i;
    // With n = 5 and ten scans, scan 2 is level 2 of the flat context and scan 7 is level 2 of the
    // in-place one. Scans after the tenth would have no level and are passed over.
    if (doubled_) {
      if (i > 2 * n) continue;
      context = i <= n ? 0 : 1;
      k = i <= n ? i : i - n;
    }
    const bool major = k <= majorCount_;
    const double v = levels_[k];
    // A doubled scan belongs to one context and is tested fully here. A single scan may serve
    // both, so it goes on if either shows its kind; the level filter is then applied per context
    // further down.
    if (doubled_ ? !(CurveShown(context, major) && Passes(context, v))
                 : !(CurveShown(0, major) || CurveShown(1, major)))
      continue;

    Rgb colour = major ? major_ : minor_;
    if (!doubled_ && colorMap_ != 0) {
      // Colour by altitude uses the scan's own colour, or black when it has none. The map keeps
      // the first entry for a level, so later scans of the same level do not change the label
      // colour.
      colour = Rgb{};
      unsigned char r = 0, g = 0, b = 0;
      if (VOQCldCellAttributes* a = VOQCldCellAttributes::GetCellAttributes(scan, 0); a && a->GetCellColor(r, g, b))
        colour = Rgb{r, g, b};
      levelColours_.emplace(v, colour);
    }
    const VOQGraphicAttributeSet set = MakeCurveSet(colour, major ? majorThickness : minorThickness);

    CurvePoints curve = ReadCurve(*scan);
    // In the single layout this comes before the level filter, so an empty scan withholds the
    // display even if its level would be filtered out.
    if (curve.points.empty()) return false;
    if (doubled_) {
      CreateLineGP(curve.points, {}, set);
      continue;
    }
    static const std::vector<int> kWhole;
    // The in-place curve has to be drawn first, because the flat one overwrites the heights in the
    // same point list. Gaps are left open just where the context shows labels of this kind;
    // otherwise the line runs through.
    if (CurveShown(1, major) && Passes(1, v))
      CreateLineGP(curve.points, LabelShown(1, major) ? curve.gaps : kWhole, set);
    if (CurveShown(0, major) && Passes(0, v)) {
      for (VOQMathPoint& p : curve.points) p.SetZ(z0_);
      CreateLineGP(curve.points, LabelShown(0, major) ? curve.gaps : kWhole, set);
    }
  }
  return true;
}

// Puts the first and last point around the gap numbers and draws each pair of bounds as one piece.
// Ten points with gaps 4 and 6 give the bounds 1, 4, 6, 10 and so the pieces 1 to 4 and 6 to 10.
// The gap count must be even, which ReadCurve ensures, or the last bound would have no partner.
HRESULT Builder::CreateLineGP(const std::vector<VOQMathPoint>& points, const std::vector<int>& gaps,
                              const VOQGraphicAttributeSet& set) {
  if (!custom_) return E_FAIL;
  const int last = static_cast<int>(points.size());
  std::vector<int> bounds{1};
  bounds.insert(bounds.end(), gaps.begin(), gaps.end());
  bounds.push_back(last);
  for (std::size_t p = 0; p + 1 < bounds.size(); p += 2) {
    const int from = bounds[p], to = bounds[p + 1];
    std::vector<float> xyz;
    xyz.reserve(3 * static_cast<std::size_t>(to - from + 1));
    for (int j = from; j <= to; ++j) {
      const VOQMathPoint& q = points[static_cast<std::size_t>(j - 1)];
      xyz.insert(xyz.end(), {static_cast<float>(q.GetX()), static_cast<float>(q.GetY()), static_cast<float>(q.GetZ())});
    }
    // The doubled layout draws each scan as one open polyline.
    const bool closed =
        !doubled_ && points[static_cast<std::size_t>(from - 1)].DistanceTo(points[static_cast<std::size_t>(to - 1)]) <
                         tolerance_;
    AddPrimitive(*custom_, new VOQCldZLevelMapLineGP(xyz.data(), to - from + 1, 1, closed ? 2 : 1), set);
  }
  return S_OK;
}

// The text sits at 0, 0 of its own plane; its position in space comes later from Place. That lets
// one bag be placed in both contexts.
VOQ2DBagRep* Builder::MakeTextBag(const VOQUnicodeString& text, double height, int anchor, int mode, VOQFont* font,
                                  double angle, const VOQGraphicAttributeSet& set) {
  VOQVar<VOQ2DBagRep> bag;
  bag.Attach(new VOQCldZLevelMap2DBagRep());
  VOQVar<VOQ2DCustomRep> custom;
  custom.Attach(new VOQCldZLevelMap2DCustomRep());
  const float position[2] = {0.0f, 0.0f};
  AddPrimitive(*custom, new VOQCldZLevelMapTextGP(position, text, static_cast<float>(height), anchor, mode, 0, font, 0,
                                                   static_cast<float>(angle), -10000.0, 1.0, 0.0, 0, 0),
               set);
  if (FAILED(bag->AddChild(*custom))) return nullptr;
  custom.Detach();
  return bag.Detach();
}

// The plane is spanned by the X and Y directions, so the text's angle is measured in the
// horizontal plane. If the outer bag refuses the placement, it is released and the other labels go
// on.
void Builder::Place(VOQ2DBagRep& bag, const VOQMathPoint& origin, int mode, const VOQGraphicAttributeSet& set) {
  VOQVar<VOQ2DTo3DRep> placed;
  placed.Attach(VOQ2DTo3DRep::CreateRep(&bag, origin, VOQMathVector(1, 0, 0), VOQMathVector(0, 1, 0), mode));
  if (!placed) return;
  placed->SetGraphicAttributeSet(set);
  if (SUCCEEDED(bag_->AddChild(*placed))) placed.Detach();
}

void Builder::AddLabels() {
  if (!LabelShown(0, true) && !LabelShown(0, false) && !LabelShown(1, true) && !LabelShown(1, false)) return;
  VOQRawCollint annotLevels;
  VOQRawColldouble xs, ys, angles;
  map_.GetAnnotLevel(annotLevels);
  map_.GetAnnotAnchorX(xs);
  map_.GetAnnotAnchorY(ys);
  map_.GetAnnotAngle(angles);
  const int count = annotLevels.Size();
  // The four lists describe the same labels by index; if their lengths differ, no label is drawn,
  // but the curves remain.
  if (xs.Size() != count || ys.Size() != count || angles.Size() != count) return;
  double size = 0.0;
  int decimals = 0;
  map_.GetAnnotTextSize(size);
  map_.GetAnnotNbDecimal(decimals);
  VOQString fontName;
  map_.GetAnnotFontName(fontName);
  VOQFont* font = FontNamed(fontName);

  for (int j = 1; j <= count; ++j) {
    const int k = annotLevels[j];
    // The label's level number comes from the map and may not fit the current levels, so it is
    // checked before it is used as an index.
    if (k < 1 || k > levels_.Size() || k > levelTypes_.Size()) continue;
    const double level = levels_[k];
    // A label filtered out of a context that is on shows in neither.
    if ((flags_[1] && flags_[13] && !Matches(level)) || (flags_[2] && flags_[14] && !Matches(level))) continue;
    const bool major = levelTypes_[k] == 1;
    if (!Flag(major ? kMajorLabels : kMinorLabels, 0) && !Flag(major ? kMajorLabels : kMinorLabels, 1)) continue;

    Rgb colour = major ? major_ : minor_;
    if (!doubled_ && colorMap_ != 0) {
      // The exact lookup of a floating-point key works because both sides take the value from the
      // same level list. A level that was not recorded with the curves gets a black label.
      auto it = levelColours_.find(level);
      colour = it == levelColours_.end() ? Rgb{} : it->second;
    }
    const VOQGraphicAttributeSet set = MakeSet(colour);
    // The written value is the height above the origin plus the geolocation height: level 120 with
    // z0 = 100 and geolocation 5 reads 25. The label itself is still placed at z0 or at the plain
    // level.
    const double t = (z0_ != 0.0 ? level - z0_ : level) + geolocationZ_;
    VOQVar<VOQ2DBagRep> text;
    text.Attach(MakeTextBag(Text(t, decimals), size, 1, 2, font, angles[j], set));
    if (!text) continue;
    if (LabelShown(0, major)) Place(*text, VOQMathPoint(xs[j], ys[j], z0_), 0, set);
    if (LabelShown(1, major)) Place(*text, VOQMathPoint(xs[j], ys[j], level), 0, set);
  }
}

void Builder::AddSpotPoints() {
  if (!(flags_[1] && flags_[11]) && !(flags_[2] && flags_[12])) return;
  VOQRawColldouble location;
  VOQRawCollint types;
  map_.GetPeaksLocation(location);
  map_.GetPeaksType(types);
  const int n = types.Size();
  // Each spot point takes three numbers, x, y and height, so 4 types need 12 values; otherwise no
  // spot point is drawn.
  if (n == 0 || location.Size() != 3 * n) return;
  VOQString fontName;
  map_.GetPeaksFontName(fontName);
  VOQFont* font = FontNamed(fontName);
  double size = 0.0, angle = 0.0, offset = 0.0;
  int decimals = 0, anchor = 0, symbolCode = 0;
  Rgb colour;
  map_.GetPeaksTextSize(size);
  map_.GetPeaksNbDecimal(decimals);
  map_.GetPeaksTextColor(colour.red, colour.green, colour.blue);
  map_.GetPeaksAnnotAngle(angle);
  map_.GetPeaksAnnotOffset(offset);
  map_.GetPeaksTextAnchor(anchor);
  map_.GetPeaksSymbol(symbolCode);
  VOQVisPropertiesValues values;
  values.SetSymbol(symbolCode);
  VOQSymbolType symbol = VOQSymbolCross;
  values.GetSymbolType(symbol);

  // Anchor 0 puts the text below the marker, across the text's direction; anchor 1 along it.
  const double a = angle * kPi / 180.0;
  // With offset 5 and angle 0, anchor 0 shifts the text by (0, -5) and anchor 1 by (5, 0). At 90
  // degrees the shifts become (5, 0) and (0, 5). Other anchors leave the text on the marker.
  double dx = 0.0, dy = 0.0;
  if (anchor == 0) {
    dx = offset * std::sin(a);
    dy = -offset * std::cos(a);
  } else if (anchor == 1) {
    dx = offset * std::cos(a);
    dy = offset * std::sin(a);
  }

  for (int p = 1; p <= n; ++p) {
    const int type = types[p];
    if (type == 0) continue;
    // Positions count from 1, so point 2 reads entries 4, 5 and 6.
    const double x = location[3 * p - 2], y = location[3 * p - 1], h = location[3 * p];
    VOQGraphicAttributeSet set = MakeSet(colour);
    if (std::getenv("ZLEVEL_PEAKS_DETAIL")) set.SetTypeCode(SpotTypeCode(type));
    VOQVar<VOQ2DBagRep> text;
    text.Attach(MakeTextBag(Text(h + geolocationZ_, decimals), size, anchor, 4, font, angle, set));
    for (int context = 0; context < 2; ++context) {
      if (!Flag(kOn, context) || !Flag(kSpots, context)) continue;
      // The spot height h is relative to the origin, unlike a curve level, so z0 is added for the
      // in-place position and is not subtracted in the text.
      const double z = context == 0 ? z0_ : h + z0_;
      const float marker[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
      // The marker is added before the text is tested, so a spot point whose text could not be
      // made still shows its symbol.
      AddPrimitive(*custom_, new VOQCldZLevelMapMarkerGP(marker, 1, symbol, 1), set);
      if (text) Place(*text, VOQMathPoint(x + dx, y + dy, z), 1, set);
    }
  }
}

}  // namespace

VOQCldFtrZLevelMapVisu::~VOQCldFtrZLevelMapVisu() = default;

// Without the map interface or a result body there is nothing to draw and null comes back. The
// Builder is a temporary, so no flags or colours carry over from one build to the next.
VOQRep* VOQCldFtrZLevelMapVisu::BuildRep() {
  VOQICldZLevelMap_var map(this);
  if (!map) return nullptr;
  VOQCldBody* body = VOQCldGenServices::GetCldBody(VOQISpecObject_var(map));
  if (!body) return nullptr;
  return Builder(*this, *map, *body).Build();
}

// Empties the path whatever the element is and reports success.
HRESULT VOQCldFtrZLevelMapVisu::EmptyRepPath(VOQPathElement&, VOQRepPath& repPath) {
  repPath.Empty();
  return S_OK;
}
