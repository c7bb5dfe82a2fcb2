/*
 * Turns features into the 3D representation of a drawing view. Generate makes a view and a
 * factory, and GenerateOne asks each feature that is a request for its geometry and texts and
 * collects them in the view's VOQDftViewGeometry. Only when all requests have run does Draw build
 * the representation from that store. A failing request does not stop the others: the drawing is
 * still set, and the first failure is returned.
 */
#include "VOQDftGenerator.h"

#include <cmath>
#include <numbers>

#include "VOQ2DBagRep.h"
#include "VOQ2DCustomRep.h"
#include "VOQ2DGeometricTextGP.h"
#include "VOQ2DTo3DRep.h"
#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DLineGP.h"
#include "VOQ3DMarkerGP.h"
#include "VOQCldDftGenServices.h"
#include "VOQDftGenSRFactory.h"
#include "VOQDftGenView.h"
#include "VOQFont.h"
#include "VOQIDftGenRequest.h"
#include "VOQRevFontList.h"
#include "VOQWire.h"

namespace {

// The frame of a text stands this share of the text's size outside its box.
constexpr double kFrameMargin = 0.15;

VOQGraphicAttributeSet Attributes(int red, int green, int blue, int thickness, int lineType) {
  VOQGraphicAttributeSet set;
  set.SetColor(red, green, blue);
  set.SetThickness(thickness);
  set.SetLineType(lineType);
  return set;
}

// Draws one result's body in the view.
void DrawResult(const VOQDftGenResult& result, const VOQDftGenContext& context, VOQDftViewGeometry& geometry) {
  VOQBody* body = result.GetBody();
  if (!body) return;
  // These zeros remain when the result has no colour.
  int r = 0, g = 0, b = 0;
  result.GetColor(r, g, b);
  const VOQGraphicAttributeSet style = Attributes(r, g, b, result.GetThickness(), result.GetLineType());
  if (result.GeneratesWires()) {
    // Domains are numbered from 1; those that are not wires are skipped.
    for (int d = 1; d <= body->GetNbDomains(); ++d) {
      const auto* wire = dynamic_cast<const VOQWire*>(body->GetDomain(d));
      if (!wire) continue;
      VOQDftViewGeometry::Line line;
      for (int v : wire->GetVertices()) {
        VOQMathPoint p;
        // A vertex without a point is left out, which joins its neighbours directly. A wire left
        // with fewer than two points adds no line.
        if (SUCCEEDED(body->GetVertex(v, p))) line.points.push_back(context.ToView(p));
      }
      line.attributes = style;
      if (line.points.size() >= 2) geometry.AddLine(std::move(line));
    }
  }
  if (result.GeneratesVertices()) {
    const VOQVisPropertiesValues& properties = result.GetVisProperties();
    VOQSymbolType symbol = VOQSymbolCross;
    // A point without a symbol type is still added to the geometry, but marked as not shown, and
    // Draw passes over it.
    const bool shown = SUCCEEDED(properties.GetSymbolType(symbol));
    VOQGraphicAttributeSet marker = style;
    unsigned int pr = 0, pg = 0, pb = 0;
    // A colour in the visual properties replaces the result's colour for the markers only; the
    // wires keep the result's.
    if (SUCCEEDED(properties.GetColor(pr, pg, pb)))
      marker.SetColor(static_cast<int>(pr), static_cast<int>(pg), static_cast<int>(pb));
    VOQListPtrVOQCell vertices;
    // Dimension 0 asks for the vertex cells.
    body->GetAllCells(vertices, 0);
    for (VOQCell* cell : vertices) {
      VOQMathPoint p;
      if (!cell || FAILED(body->GetVertex(cell->GetVertex(), p))) continue;
      geometry.AddPoint(static_cast<const VOQBaseUnknown*>(cell), context.ToView(p), shown, symbol, marker);
    }
  }
}

// Runs one request in a fixed order: fetch and draw its geometry, fetch its texts, then let it
// release the geometry. The texts are requested while the temporary geometry still exists, and
// only if fetching it succeeded.
void GenerateOne(VOQIDftGenRequest& request, const VOQDftGenContext& context, VOQDftViewGeometry& geometry,
                 VOQIDftGenSRFactory& factory, HRESULT& status) {
  // Only the first failure is kept: E_NOTIMPL followed by E_FAIL leaves E_NOTIMPL in status,
  // across all requests.
  const auto note = [&](HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(status)) status = hr;
  };
  VOQDftGenResult* results = nullptr;
  int count = 0;
  const HRESULT geometryStatus = request.GetTemporaryGeometry(&context, &results, &count);
  note(geometryStatus);
  if (SUCCEEDED(geometryStatus))
    for (int i = 0; results && i < count; ++i) DrawResult(results[i], context, geometry);
  // The array belongs to this function, so a request must allocate it with new[]. Null is fine
  // here.
  delete[] results;
  if (SUCCEEDED(geometryStatus)) {
    VOQIUnknownList* texts = nullptr;
    const HRESULT textStatus = request.GetSymbolicRep(&context, &factory, IID_VOQIDftGenSRGeoReplText, &texts);
    note(textStatus);
    // Takes over the list's reference, so it is released on each way out, even if the request
    // failed after setting it.
    VOQIUnknownList_var held;
    held.Attach(texts);
    int n = 0;
    if (SUCCEEDED(textStatus) && held && SUCCEEDED(held->Count(&n)))
      for (int i = 1; i <= n; ++i) {
        // Items are numbered from 1. The reference Item gives is dropped at the end of each pass,
        // so the geometry needs its own to keep the text.
        VOQBaseUnknown* item = nullptr;
        if (FAILED(held->Item(i, &item))) continue;
        VOQBaseUnknown_var kept;
        kept.Attach(item);
        geometry.AddText(dynamic_cast<VOQDftGenSRText*>(item));
      }
  }
  // Runs after a failed fetch too, and its own failure is noted like the others.
  note(request.ReleaseTmpGeomety());
  geometry.ForgetElements();
}

// The drawn colour and opacity of a text: its graphic properties' over its font colour.
VOQGraphicAttributeSet TextAttributes(const VOQDftGenSRText& text) {
  // The font colour is set first, and the graphic properties then replace colour and opacity
  // separately: with only an opacity set there, the text keeps its font colour.
  int r = 0, g = 0, b = 0, a = 255;
  VOQCldDftGenServices::DecodeRGB(text.GetProperties().GetFontColor(), r, g, b, a);
  VOQGraphicAttributeSet set;
  set.SetColor(r, g, b);
  set.SetOpacity(a);
  unsigned int pr = 0, pg = 0, pb = 0, opacity = 255;
  const VOQVisPropertiesValues& graphic = text.GetGraphicPropertiesValues();
  if (SUCCEEDED(graphic.GetColor(pr, pg, pb))) set.SetColor(static_cast<int>(pr), static_cast<int>(pg), static_cast<int>(pb));
  if (SUCCEEDED(graphic.GetOpacity(opacity))) set.SetOpacity(static_cast<int>(opacity));
  set.SetThickness(1);
  return set;
}

// Writes three floats for each point with z = 0: (1, 2) and (3, 4) become 1, 2, 0, 3, 4, 0.
std::vector<float> Flat(const std::vector<VOQMathPoint2D>& points) {
  std::vector<float> xyz;
  xyz.reserve(3 * points.size());
  for (const VOQMathPoint2D& p : points) {
    xyz.push_back(static_cast<float>(p.GetX()));
    xyz.push_back(static_cast<float>(p.GetY()));
    xyz.push_back(0.0f);
  }
  return xyz;
}

void AddLine(VOQ3DCustomRep& rep, const std::vector<VOQMathPoint2D>& points, bool closed,
             const VOQGraphicAttributeSet& attributes) {
  const std::vector<float> xyz = Flat(points);
  auto* gp = new VOQ3DLineGP(xyz.data(), static_cast<int>(points.size()), 1, closed ? 2 : 1);
  // A primitive that the representation refused is still owned here and must be released.
  if (gp && FAILED(rep.AddGP(gp, attributes))) gp->Release();
}

// Places one text: its box's lower-left corner, from its position and anchor point, and its
// frame when it has one.
void AddText(const VOQDftGenSRText& text, VOQ2DCustomRep& texts, VOQ3DCustomRep& lines) {
  const VOQDftTextProperties& properties = text.GetProperties();
  const double h = properties.GetFontSize();
  // This primitive serves only to count the characters, so it needs no font or real position and
  // is released at once.
  auto* measure = new VOQ2DGeometricTextGP(std::array<float, 2>{0.0f, 0.0f}.data(), text.GetString(),
                                           static_cast<float>(h), 0, 0, 0, nullptr, 0, 0.0f);
  if (!measure) return;
  // The width is an estimate of 0.6 of the font size for each character: 10 characters at size 5
  // give 30. Anchoring and the frame both rest on it.
  const double length = 0.6 * h * measure->GetCharacterCount();
  measure->Release();
  // Anchor points 1 to 9 run down the left column, then the centre, then the right one.
  const int code = properties.GetAnchorPoint() - 1;
  // Anchor point 6 gives code 5, so column 1 and row 2: dx is minus half the length and dy is 0,
  // which puts the middle of the bottom edge on the position. Anchor point 1 gives dx = 0 and dy =
  // -h, the top left corner.
  const int column = code / 3, row = code % 3;
  const double dx = -0.5 * column * length, dy = -0.5 * (2 - row) * h;
  const double a = text.GetAngle() * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  const double* at = text.GetPosition();
  // Maps a point of the box, measured from its lower-left corner, into the view. The anchor shift
  // comes before the rotation, so the text turns about its position. With position (10, 20), 90
  // degrees and anchor point 3, the point (4, 0) lands on (10, 24).
  const auto place = [&](double u, double v) {
    return VOQMathPoint2D(at[0] + (dx + u) * c - (dy + v) * s, at[1] + (dx + u) * s + (dy + v) * c);
  };
  const VOQMathPoint2D corner = place(0.0, 0.0);
  VOQRevFontList* list = VOQRevFontList::sGetRevFontList();
  const VOQString name = list ? list->ShortName(VOQString(properties.GetFontName().str())) : VOQString();
  VOQFont* font = VOQFont::sGetFont(name);
  // An unknown font name falls back to the default font, so the text is still drawn.
  if (!font) font = VOQFont::sGetFont(VOQFont::sGetDefaultFont());
  // Bold counts 1 and italic 2, so both together give 3.
  const int style = (properties.GetBold() ? 1 : 0) + (properties.GetItalic() ? 2 : 0);
  const float position[2] = {static_cast<float>(corner.GetX()), static_cast<float>(corner.GetY())};
  const VOQGraphicAttributeSet colour = TextAttributes(text);
  // The primitive gets the angle in degrees, unlike the sine and cosine above.
  auto* gp = new VOQ2DGeometricTextGP(position, text.GetString(), static_cast<float>(h), 0, 0, 0, font, style,
                                      static_cast<float>(text.GetAngle()));
  if (gp && FAILED(texts.AddGP(gp, colour))) gp->Release();
  if (properties.GetFrame()) {
    // At size 10 the frame stands 1.5 outside the box. Its corners go through place, so it turns
    // with the text, and it is drawn among the lines in the text's colour.
    const double m = kFrameMargin * h;
    AddLine(lines, {place(-m, -m), place(length + m, -m), place(length + m, h + m), place(-m, h + m)}, true, colour);
  }
}

}  // namespace

// The root holds the lines and a placement, and the placement holds the plane with the texts. The
// caller owns the returned root; null means that one of the four parts could not be made.
VOQRep* VOQDftGenerator::Draw(const VOQDftViewGeometry& geometry) {
  VOQ3DBagRep* root = VOQ3DBagRep::CreateRep();
  VOQ3DCustomRep* lines = VOQ3DCustomRep::CreateRep();
  VOQ2DBagRep* plane = new VOQ2DBagRep();
  VOQ2DCustomRep* texts = new VOQ2DCustomRep();
  // Used only before any part is added to another; later, a part would be destroyed along with its
  // holder as well.
  const auto destroy = [&]() {
    for (VOQRep* rep : std::initializer_list<VOQRep*>{root, lines, plane, texts})
      if (rep) rep->Destroy();
  };
  if (!root || !lines || !plane || !texts) {
    destroy();
    return nullptr;
  }
  for (const VOQDftViewGeometry::Line& line : geometry.GetLines())
    AddLine(*lines, line.points, line.closed, line.attributes);
  for (const VOQDftViewGeometry::Point& point : geometry.GetPoints()) {
    // Points without a symbol type stay in the geometry but get no marker.
    if (!point.shown) continue;
    const std::vector<float> xyz = Flat({point.point->GetPoint()});
    auto* gp = new VOQ3DMarkerGP(xyz.data(), 1, point.symbol, 1);
    if (gp && FAILED(lines->AddGP(gp, point.attributes))) gp->Release();
  }
  for (const VOQDftGenSRText* text : geometry.GetTexts()) AddText(*text, *texts, *lines);
  // The texts' plane is the view's: (x, y) of the 2D representation is the view point.
  plane->AddChild(*texts);
  // The plane has the texts now, so the pointer is cleared to keep this function from using or
  // destroying them.
  texts = nullptr;
  VOQ2DTo3DRep* placement =
      VOQ2DTo3DRep::CreateRep(plane, VOQMathPoint(0, 0, 0), VOQMathVector(1, 0, 0), VOQMathVector(0, 1, 0), 0);
  // Gives up this function's hold on the plane, whether or not the placement was made; the
  // placement must have its own by now.
  plane->Destroy();
  plane = nullptr;
  root->AddChild(*lines);
  lines = nullptr;
  // Without a placement the drawing is still returned, but shows no texts.
  if (placement) root->AddChild(*placement);
  return root;
}

HRESULT VOQDftGenerator::Generate(const VOQDftGenContext& context, const VOQListValVOQISpecObject_var& features,
                                  VOQDftDrawing& drawing) {
  if (!context.IsValid()) return E_INVALIDARG;
  VOQDftGenView_var view;
  view.Attach(VOQDftGenView::Create());
  VOQIDftGenSRFactory_var factory;
  factory.Attach(VOQDftGenSRFactory::Create());
  if (!view || !factory) return E_OUTOFMEMORY;
  // The view the requests are given: the caller's, answering the view being generated.
  VOQDftGenContext generated = context;
  // The generated view is set on a copy, so the caller's context stays as it was.
  generated.SetGeneratedView(view.get());
  HRESULT status = S_OK;
  for (const VOQISpecObject_var& feature : features) {
    // The assignment asks the feature for the request interface; a feature without it gives null
    // and is skipped.
    VOQIDftGenRequest_var request = feature;
    if (request) GenerateOne(*request, generated, view->GetGeometry(), *factory, status);
  }
  generated.SetGeneratedView(nullptr);
  VOQRep_var rep;
  // Takes over the reference from Draw and drops it on return, so the drawing must hold its own
  // after SetRep.
  rep.Attach(Draw(view->GetGeometry()));
  if (!rep) return E_OUTOFMEMORY;
  drawing.SetRep(rep.get());
  return status;
}
