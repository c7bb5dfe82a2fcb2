// The Z-level map's generation request: the altitude texts of labels and spot points, and
// where the drafting drew the point bodies they stand at.
#include <array>
#include <cmath>
#include <numbers>

#include "IDMPoint2D.h"
#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCivilTopoServices.h"
#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDftGenServices.h"
#include "VOQCldFtrZLevelMapDftGenRequest.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldTolerance.h"
#include "VOQDftGVSToolbox.h"
#include "VOQDftGenContext.h"
#include "VOQICldZLevelMap.h"
#include "VOQIDftGenSRGeoReplText.h"
#include "VOQIDftGenView.h"
#include "VOQIGenerSpec.h"
#include "VOQISpecObject.h"
#include "VOQMathSetOfPointsND.h"
#include "VOQRevFontList.h"
#include "VOQZEKOutput.h"

namespace {

// Path given to the host's assertion record, always paired with the line of the failing check.
constexpr const char* kSource = "VOQCldFtrZLevelMap.m/src/VOQCldFtrZLevelMapDftGenRequestTexts";
// The level type that selects the major style; a level of another type is treated as minor.
constexpr int kMajor = 1;
// Codes of the drafting's texts: the anchor point of a label (middle centre) and of a spot
// text (bottom left), their justification (centre), and the generation modes.
constexpr int kLabelAnchorPoint = 5, kSpotAnchorPoint = 3, kJustification = 2;
constexpr int kModes[3] = {1, 2, 1};
constexpr int kOrientationMode = 0, kLayer = -2, kAngleFromViewAxis = 0;

// A size scale of the standard applies when it is above 0.
void ReadScale(const char* key, double& size, VOQIDftGenParamAccess* access) {
  // The scale starts at 0, so a key that yields no value leaves the size alone. With a size of 8
  // and a scale of 1.5 the text becomes 12; a scale of 0 or below is ignored.
  double scale = 0.0;
  VOQDftGVSToolbox::GetGVSAttribute(VOQString(key), scale, nullptr, access);
  if (scale > 0.0) size *= scale;
}

// The style of one kind of text: major labels, minor labels or spot points.
struct TextStyle {
  bool shown = false;
  double size = 8.0;
  int rgb[3] = {-1, -1, -1};
  // The final rgb packed into one integer, filled only after the standard's values have been read.
  // Labels decode it again for each text; spot texts use rgb directly.
  int encoded = 0;
  VOQString font;
  bool bold = false, italic = false, frame = false;
  int decimals = 0;
};

// The altitude as text: with the decimals when there are some and the value is not whole,
// else without any.
VOQUnicodeString Altitude(double value, int decimals) {
  // Wholeness is tested on the value as displayed. With 2 decimals, 12.5 gets "%.2f" and reads
  // "12.50", 12.0 gets "%.f" and reads "12", while 12.001 is not whole and reads "12.00". With 0
  // decimals the value is rounded to a whole number.
  const std::string format = decimals > 0 && std::floor(value) != value ? "%." + VOQFormatC("%d", decimals) + "f" : "%.f";
  VOQUnicodeString text;
  text.BuildFromNum(value, format.c_str());
  return text;
}

// The clipping of the view, from its generation settings; owns the profile's points.
class Clipping {
 public:
  Clipping(const VOQDftGenContext* context, double tolerance) : tolerance_(tolerance) {
    VOQIGenerSpec_var spec;
    VOQCldDftGenServices::GetGenerSpec(context, spec);
    // The view counts as clipped only when its profile could be read; if that fails, Keeps accepts
    // every point, as in a view without clipping.
    if (spec && spec->IsClipped()) clipped_ = SUCCEEDED(spec->GetClippingProfile(circle_, profile_, radius_));
  }
  ~Clipping() {
    for (VOQMathPoint2D* p : profile_) delete p;
  }
  // A copy would hold the same point pointers, and both destructors would delete them, so copying
  // is ruled out.
  Clipping(const Clipping&) = delete;
  Clipping& operator=(const Clipping&) = delete;

  // True when the view point (x, y) lies inside the clipping (always without clipping).
  bool Keeps(double x, double y) const {
    if (!clipped_) return true;
    if (!circle_) {
      // The profile is a polygon in view coordinates here. It is rebuilt for each query, with null
      // entries left out, and only the result -1 counts as inside.
      VOQMathSetOfPointsND polygon(2);
      for (const VOQMathPoint2D* p : profile_)
        if (p) polygon.AddPoint(std::array<double, 2>{p->GetX(), p->GetY()}.data());
      const double at[2] = {x, y}, tolerance[2] = {tolerance_, tolerance_};
      return polygon.PointPosition(at, tolerance, 0, 0, 0, 1) == -1;
    }
    // For a circle the profile holds just the centre. Anything else is reported and the text is
    // kept, so an unusable profile does not hide texts.
    if (profile_.Size() != 1 || !profile_[1]) {
      __OmyAssertionFailed(kSource, __LINE__);
      return true;
    }
    // Squared distances are compared, so no root is needed, and a point on the circle itself is
    // kept: with centre (0, 0) and radius 5, the point (3, 4) gives 25 <= 25.
    const double dx = x - profile_[1]->GetX(), dy = y - profile_[1]->GetY();
    return dx * dx + dy * dy <= radius_ * radius_;
  }

 private:
  double tolerance_;
  bool clipped_ = false;
  // Non-zero when the clipping is a circle, in which case radius_ applies; zero when the profile
  // is a polygon.
  int circle_ = 0;
  VOQListPtrVOQMathPoint2D profile_;
  double radius_ = 0.0;
};

// The colours by altitude of the labels: the first coloured scan cell of each level value.
struct ColourMap {
  // The four arrays run in parallel: the index found in values also selects red, green and blue.
  // Entries are appended to all four together, and index 0 means the level has no colour.
  VOQRawColldouble values;
  VOQRawCollint red, green, blue;
};

// The geometry access of the view being generated: context, generated view, hidden-line
// removal, element in view, its object. E_UNEXPECTED (reported) at the first missing link.
HRESULT ReachGeometry(const VOQDftGenContext& context, VOQIDftGenGeomAccess_var& access) {
  // The line is passed in by the caller, so the record points at the link that was missing and not
  // at this helper.
  const auto missing = [](int line) {
    __OmyAssertionFailed(kSource, line);
    return E_UNEXPECTED;
  };
  VOQIUnknownList* views = nullptr;
  context.GetObjects(VOQIDftGenView::ClassId(), &views);
  // Each pointer returned through an out parameter is attached to a handle before it is tested, so
  // the early returns below need no release of their own.
  VOQIUnknownList_var viewList;
  viewList.Attach(views);
  int n = 0;
  if (!viewList || FAILED(viewList->Count(&n)) || n == 0) return missing(__LINE__);
  VOQBaseUnknown* first = nullptr;
  viewList->Item(1, &first);
  VOQBaseUnknown_var item;
  item.Attach(first);
  VOQIDftGenView_var view = item;
  if (!view) return missing(__LINE__);
  VOQIHlrView* hlr = nullptr;
  view->GetHlrView(&hlr);
  VOQIHlrView_var hlrView;
  hlrView.Attach(hlr);
  if (!hlrView) return missing(__LINE__);
  VOQIDftElementInView* element = nullptr;
  hlrView->GetElementInView(&element);
  VOQIDftElementInView_var inView;
  inView.Attach(element);
  if (!inView) return missing(__LINE__);
  VOQBaseUnknown* object = nullptr;
  inView->GetElement(&object);
  VOQBaseUnknown_var held;
  held.Attach(object);
  // The assignment asks the object for its geometry access; an object that does not offer it
  // leaves the handle null, which the next test reports.
  access = held;
  if (!access) return missing(__LINE__);
  return S_OK;
}

}  // namespace

HRESULT VOQCldFtrZLevelMapDftGenRequest::GetPointPositionInView(bool testMode, VOQIDftGenGeomAccess* access,
                                                                const VOQOmbObjectInContext_var& object,
                                                                VOQBody* point, double position[3]) {
  const auto missing = [](int line) {
    __OmyAssertionFailed(kSource, line);
    return E_UNEXPECTED;
  };
  position[0] = position[1] = position[2] = 0.0;
  if ((!testMode && !access) || !point) return missing(__LINE__);
  // The stand-in's point body holds its vertex alone, as a vertex cell.
  VOQListPtrVOQCell cells;
  point->GetAllCells(cells, 0);
  VOQCell* vertex = cells.Size() ? cells[1] : nullptr;
  if (!vertex) return missing(__LINE__);
  VOQMathPoint model;
  // The model point supplies all three coordinates first. Outside test mode x and y are replaced
  // further down, but z stays, because the drafting's point is only two-dimensional.
  if (SUCCEEDED(point->GetVertex(vertex->GetVertex(), model))) {
    position[0] = model.GetX();
    position[1] = model.GetY();
    position[2] = model.GetZ();
  }
  // Test mode ends here, before the geometry access is used, which is why a null access is
  // accepted in that mode.
  if (testMode) return S_OK;

  VOQIUnknownList* generated = nullptr;
  const HRESULT hr = access->GetGeneratedItems(VOQBaseUnknown::ClassId(), vertex, object, &generated);
  VOQIUnknownList_var items;
  items.Attach(generated);
  if (FAILED(hr)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return hr;
  }
  // No list at all is a normal outcome and is not reported; the caller skips the text. A list that
  // exists but is empty is treated as an error instead.
  if (!items) return S_FALSE;
  int n = 0;
  if (FAILED(items->Count(&n)) || n == 0) return missing(__LINE__);
  VOQBaseUnknown* first = nullptr;
  items->Item(1, &first);
  VOQBaseUnknown_var item;
  item.Attach(first);
  IDMPoint2D_var point2D = item;
  double xy[2] = {0.0, 0.0};
  if (!point2D || FAILED(point2D->GetPointData(xy))) return missing(__LINE__);
  VOQBaseUnknown* parent = nullptr;
  point2D->GetParent(&parent);
  VOQBaseUnknown_var heldParent;
  heldParent.Attach(parent);
  VOQIDftGenGeomAccess_var owner = heldParent;
  if (!owner) return missing(__LINE__);
  // x and y are written only once the owner is known, so a failure above never leaves a
  // half-replaced position.
  position[0] = xy[0];
  position[1] = xy[1];
  // The removal comes last because the coordinates and the parent are both read from this item.
  // After it, the same body can no longer be expected to yield this generated point.
  owner->RemoveGeneratedItem(item, 0);
  return S_OK;
}

HRESULT VOQCldFtrZLevelMapDftGenRequest::GetSymbolicRepImpl(const VOQDftGenContext* context,
                                                            VOQIDftGenSRFactory* factory, const IID& kind,
                                                            VOQIUnknownList** list) {
  VOQZEKOutput::GetOut() << "VOQCldFtrZLevelMapDftGenRequest::GetSymbolicRepImpl" << "\n";
  if (!context || !factory) return E_FAIL;
  VOQISpecObject_var feature = GetImpl();
  VOQICldZLevelMap_var map = GetImpl();
  if (!map) return E_FAIL;
  if (!VOQCldDftGenServices::IsZLevelXYPlane(context)) return S_OK;

  const Clipping clipping(context, VOQCldTolerance::TolG0(factory_.get()));
  VOQIDftGenGeomAccess_var geometry;
  if (!testMode_) {
    const HRESULT reached = ReachGeometry(*context, geometry);
    if (FAILED(reached)) return reached;
  }

  // Sized 15 so that the indices match the flag numbers 1 to 14. Flags 1 and 2 are the display
  // contexts; the pairs that follow belong to major curves (3, 4), minor curves (5, 6), major
  // labels (7, 8), minor labels (9, 10) and spot points (11, 12).
  bool f[15] = {};
  // A failure does not stop the method at once; it is returned by the check that precedes the text
  // loops, so no text is made from unread flags.
  const HRESULT flags = map->GetDisplayFlags(f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                                             f[12], f[13], f[14]);
  HRESULT status = flags;
  // Unlike the curves, no text is shown when neither display context is on.
  bool majorCurves = Shown(f[1], f[2], f[3], f[4], false);
  bool minorCurves = Shown(f[1], f[2], f[5], f[6], false);
  TextStyle major, minor, spot;
  // A label needs its curve: it is shown only when both its own flags and those of its kind of
  // curve allow it.
  major.shown = Shown(f[1], f[2], f[7], f[8], false) && majorCurves;
  minor.shown = Shown(f[1], f[2], f[9], f[10], false) && minorCurves;
  spot.shown = Shown(f[1], f[2], f[11], f[12], false);

  map->GetMajorPlaneColor(major.rgb[0], major.rgb[1], major.rgb[2]);
  map->GetMinorPlaneColor(minor.rgb[0], minor.rgb[1], minor.rgb[2]);
  VOQString annotFont, peaksFont;
  int annotStyle = 0, peaksStyle = 0;
  double peaksAngle = 0.0, peaksOffset = 5.0;
  map->GetAnnotFontName(annotFont);
  map->GetAnnotTextStyle(annotStyle);
  map->GetPeaksFontName(peaksFont);
  map->GetPeaksTextStyle(peaksStyle);
  map->GetPeaksAnnotAngle(peaksAngle);
  map->GetPeaksAnnotOffset(peaksOffset);
  const VOQRevFontList* fonts = VOQRevFontList::sGetRevFontList();
  if (!fonts) return E_FAIL;
  major.font = minor.font = fonts->ShortName(annotFont);
  spot.font = fonts->ShortName(peaksFont);
  // Style 1 is bold, 2 is italic and 3 is both: 3 passes the bold test and is also above 1.
  major.bold = minor.bold = annotStyle == 1 || annotStyle == 3;
  major.italic = minor.italic = annotStyle > 1;
  spot.bold = peaksStyle == 1 || peaksStyle == 3;
  spot.italic = peaksStyle > 1;
  map->GetAnnotTextSize(major.size);
  // Both kinds start from the one label size of the feature. They are copied before the standard
  // is read, so that each can then take its own scale.
  minor.size = major.size;
  map->GetAnnotNbDecimal(major.decimals);
  minor.decimals = major.decimals;
  map->GetPeaksTextSize(spot.size);
  map->GetPeaksNbDecimal(spot.decimals);
  spot.rgb[0] = spot.rgb[1] = spot.rgb[2] = 0;
  map->GetPeaksTextColor(spot.rgb[0], spot.rgb[1], spot.rgb[2]);
  // Starts at -1, and the tests below compare with 0, so the colour map is off only when the mode
  // is exactly 0.
  int colorMap = -1;
  map->GetAnnotColorMapMode(colorMap);

  VOQIDftGenParamAccess_var access;
  access.Attach(VOQCldDftGenServices::GetNewGenParamAccess(context, feature));
  if (access) {
    VOQString name;
    access->GetName(name);
    VOQZEKOutput::GetOut() << "VOQIDftGenParamAccess Name = " << name.str() << "\n";
    VOQIDftGenParamAccess* a = access.get();
    // The standard is read after the feature's settings, so it can turn on a label the feature
    // hides. The curve switch is then applied to the result, so a label still disappears when its
    // curve is hidden.
    ReadSwitch("MajorZLevelLabel.Display", major.shown, a);
    if (major.shown) {
      ReadSwitch("MajorZLevelCurve.Display", majorCurves, a);
      major.shown = majorCurves;
    }
    ReadSwitch("MinorZLevelLabel.Display", minor.shown, a);
    if (minor.shown) {
      ReadSwitch("MinorZLevelCurve.Display", minorCurves, a);
      minor.shown = minorCurves;
    }
    ReadSwitch("ZLevelPeaks.Display", spot.shown, a);
    ReadScale("MajorZLevelLabel.Font.SizeScale", major.size, a);
    ReadScale("MinorZLevelLabel.Font.SizeScale", minor.size, a);
    ReadScale("ZLevelPeaks.Font.SizeScale", spot.size, a);
    VOQDftGVSToolbox::GetGVSAttribute("MajorZLevelCurve.Color", major.rgb[0], major.rgb[1], major.rgb[2], nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MinorZLevelLabel.Font.Color", minor.rgb[0], minor.rgb[1], minor.rgb[2], nullptr,
                                      a);
    VOQDftGVSToolbox::GetGVSAttribute("ZLevelPeaks.Font.Color", spot.rgb[0], spot.rgb[1], spot.rgb[2], nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MajorZLevelLabel.Font.Name", major.font, nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MinorZLevelLabel.Font.Name", minor.font, nullptr, a);
    ReadSwitch("MajorZLevelLabel.Font.Bold", major.bold, a);
    ReadSwitch("MinorZLevelLabel.Font.Bold", minor.bold, a);
    ReadSwitch("MajorZLevelLabel.Font.Italic", major.italic, a);
    ReadSwitch("MinorZLevelLabel.Font.Italic", minor.italic, a);
    ReadSwitch("MajorZLevelLabel.Frame", major.frame, a);
    ReadSwitch("MinorZLevelLabel.Frame", minor.frame, a);
    VOQDftGVSToolbox::GetGVSAttribute("ZLevelPeaks.Font.Name", spot.font, nullptr, a);
    ReadSwitch("ZLevelPeaks.Font.Bold", spot.bold, a);
    ReadSwitch("ZLevelPeaks.Font.Italic", spot.italic, a);
  }
  // Encoded only now, after the last source that can change the colours.
  major.encoded = VOQCldDftGenServices::EncodeRGB(major.rgb[0], major.rgb[1], major.rgb[2], 255);
  minor.encoded = VOQCldDftGenServices::EncodeRGB(minor.rgb[0], minor.rgb[1], minor.rgb[2], 255);

  VOQRawCollint levelTypes, annotLevel, peaksType;
  VOQRawColldouble levels, annotAngle;
  map->GetLevelType(levelTypes);
  map->GetLevel(levels);
  ColourMap colours;
  if (colorMap != 0) {
    VOQListPtrVOQCldCell scans;
    if (VOQCldBody* body = VOQCldGenServices::GetCldBody(feature)) body->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    int offset = 0;
    // This check comes before the test for shown texts, so with the colour map on a mismatch fails
    // the call even when no text would be drawn.
    if (FAILED(PairScanCells(levelTypes.Size(), scans.Size(), offset))) return E_FAIL;
    for (int i = 1; i <= levelTypes.Size() && i <= levels.Size(); ++i) {
      const VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(scans[i + offset], 0);
      unsigned char r = 0, g = 0, b = 0;
      // The first coloured cell of a level wins: for levels 10, 20, 10 the third cell is passed
      // over if the first has a colour. A cell without colour does not claim its level, so a later
      // cell of the same level can still supply one.
      if (!attributes || !attributes->GetCellColor(r, g, b) || colours.values.Locate(levels[i])) continue;
      colours.values.Append(levels[i]);
      colours.red.Append(r);
      colours.green.Append(g);
      colours.blue.Append(b);
    }
  }

  map->GetAnnotLevel(annotLevel);
  map->GetAnnotAngle(annotAngle);
  map->GetPeaksType(peaksType);
  // The loops use one index for labelAnchors_, annotLevel and annotAngle, and level types share
  // theirs with levels, so the lengths must agree. The anchors come from GetTmpGeometryImpl: this
  // method must run after it and before ReleaseTmpGeomety, otherwise the label counts differ and
  // no text is made.
  if (!(major.shown || minor.shown || spot.shown) || levels.Size() != levelTypes.Size() ||
      annotLevel.Size() != labelAnchors_.Size() || annotLevel.Size() != annotAngle.Size() ||
      (annotLevel.Size() == 0 && peaksType.Size() == 0) || FAILED(flags))
    return flags;

  // Stays 0 when the map has no origin or its point cannot be read, and labels then show the plain
  // level. With an origin at 100, a level of 112.5 is shown as 12.5.
  double z0 = 0.0;
  VOQISpecObject_var origin;
  map->GetOriginSpec(origin);
  VOQMathPoint originPoint;
  if (origin && SUCCEEDED(VOQCivilTopoServices::GetMathPointFromBody(VOQCldGenServices::GetBody(origin), originPoint)))
    z0 = originPoint.GetZ();

  // One text: its representation, its characters and place, its properties, and the
  // frame's colour; appended when the last query of an interface succeeded.
  const auto makeText = [&](const TextStyle& style, int anchorPoint, const VOQUnicodeString& string, double angle,
                            const double anchor[3], double x, double y, const int* rgb, bool colourOnProperties) {
    // Each step that matters overwrites the shared status, so the method's return value reflects
    // the latest text tried and not the first failure.
    VOQIDftGenSymbolicRep* made = nullptr;
    status = factory->CreateSymbolicRep(kind, &made);
    VOQIDftGenSymbolicRep_var rep;
    rep.Attach(made);
    if (FAILED(status) || !rep) return;
    VOQIDftGenSRGeoReplText_var text = rep;
    status = text ? S_OK : E_NOINTERFACE;
    if (!text) return;
    text->SetString(string);
    text->SetAngle(kAngleFromViewAxis, angle);
    text->SetOrientationMode(kOrientationMode);
    text->SetLayer(kLayer);
    text->SetAnchor(anchor[0], anchor[1], anchor[2]);
    text->SetPosition(x, y);
    VOQIDftTextProperties* got = nullptr;
    status = text->GetTextProperties(&got);
    VOQIDftTextProperties_var properties;
    properties.Attach(got);
    if (properties) {
      properties->SetAnchorPoint(anchorPoint);
      properties->SetJustification(kJustification);
      // A size of 0 or below is not passed on, which leaves the size the properties already have.
      if (style.size > 0.0) properties->SetFontSize(style.size);
      if (colourOnProperties)
        properties->SetFontColor(VOQCldDftGenServices::EncodeRGB(rgb[0], rgb[1], rgb[2], 255));
      if (!style.font.IsNull()) properties->SetFontName(VOQUnicodeString(style.font));
      properties->SetBold(style.bold ? 1 : 0);
      properties->SetItalic(style.italic ? 1 : 0);
    }
    // Spot texts take their colour from the graphic properties; framed labels give their
    // frame the text's colour there.
    const bool framed = colourOnProperties && style.frame;
    if (properties && framed) properties->SetFrame(1);
    // For spot texts this branch runs even without text properties, and its status replaces that
    // of the properties query; the text is then appended if the graphic interface is there.
    if (!colourOnProperties || (properties && framed)) {
      VOQIDftGenSymbolicRep_var graphic = text;
      status = graphic ? S_OK : E_NOINTERFACE;
      if (graphic) {
        VOQVisPropertiesValues values;
        values.SetColor(rgb[0], rgb[1], rgb[2], 0);
        graphic->SetGraphicProperties(values);
      }
    }
    int modes[3] = {kModes[0], kModes[1], kModes[2]};
    text->SetGenerationModes(modes[0], modes[1], modes[2]);
    if (SUCCEEDED(status)) AddText(list, rep.get());
  };

  // Where the drafting drew a text's point body: false to skip the text (nothing generated
  // from it, a failure, which is reported, or a place outside the clipping).
  const auto place = [&](VOQGeometry* body, double p[3]) {
    // Going through the shared status lets a failure here reach the method's result. A geometry
    // that is not a body becomes null in the cast and is reported as a missing link.
    status = GetPointPositionInView(testMode_, geometry.get(), VOQOmbObjectInContext_var(),
                                    dynamic_cast<VOQBody*>(body), p);
    if (status == S_FALSE) return false;
    if (FAILED(status)) {
      __OmyAssertionFailed(kSource, __LINE__);
      return false;
    }
    return clipping.Keeps(p[0], p[1]);
  };

  for (int i = 1; i <= annotLevel.Size(); ++i) {
    const int l = annotLevel[i];
    double p[3];
    // The place is asked for first on purpose: it hands the generated point back to the view,
    // which must also happen for labels that the level range or the style then rejects. The range
    // test guards the 1-based lookups in levels and levelTypes below.
    if (!place(labelAnchors_[i], p) || l < 1 || l > levels.Size()) continue;
    const TextStyle& style = levelTypes[l] == kMajor ? major : minor;
    if (!style.shown) continue;
    const double value = levels[l] - z0;
    // Only the written number is converted to the user's unit; the anchor below keeps the altitude
    // in model units.
    const double shown = VOQCldGenServices::ModelToSessionUnit(value, "Length", VOQBaseUnknown_var());
    // The colour by altitude when the map has the level's, else the kind's.
    int rgb[3];
    int alpha = 0;
    VOQCldDftGenServices::DecodeRGB(style.encoded, rgb[0], rgb[1], rgb[2], alpha);
    // The lookup uses the stored level and not the value relative to the origin, because the
    // colours were collected under the stored levels.
    if (const int m = colorMap != 0 ? colours.values.Locate(levels[l]) : 0) {
      rgb[0] = colours.red[m];
      rgb[1] = colours.green[m];
      rgb[2] = colours.blue[m];
    }
    const double anchor[3] = {p[0], p[1], value};
    makeText(style, kLabelAnchorPoint, Altitude(shown, style.decimals), annotAngle[i], anchor, p[0], p[1], rgb, true);
  }

  if (spot.shown) {
    // The offset runs along the spot-point angle, which the feature holds in degrees.
    const double a = peaksAngle * std::numbers::pi / 180.0;
    for (int k = 1; k <= spotPoints_.Size(); ++k) {
      double p[3];
      if (!place(spotPoints_[k], p)) continue;
      // The clipping was tested at the spot point, not at this shifted place, so a text can reach
      // past the clipping while its point lies inside.
      const double q[3] = {p[0] + std::cos(a) * peaksOffset, p[1] + std::sin(a) * peaksOffset, p[2]};
      const double shown = VOQCldGenServices::ModelToSessionUnit(p[2], "Length", VOQBaseUnknown_var());
      makeText(spot, kSpotAnchorPoint, Altitude(shown, spot.decimals), peaksAngle, q, q[0], q[1], spot.rgb, false);
    }
  }
  return status;
}
