// The stand-in's drafting: one generation of a view on a request (temporary geometry drawn in
// the view, texts placed at what it generated, the release), the drawing it records and the
// SVG written from it.
#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "VOQCivilFeatureServices.h"
#include "VOQCldDftGenServices.h"
#include "VOQCldFtrBaseDftGenRequest.h"
#include "VOQCldTopPortage.h"
#include "VOQDftGenContext.h"
#include "VOQDftGenSRFactory.h"
#include "VOQDftGenView.h"
#include "VOQDftGenerator.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIDftGenRequest.h"
#include "VOQIDftGenSRGeoReplText.h"
#include "VOQIDftGenView.h"
#include "VOQRegistrationKit.h"
#include "VOQSceneGraph.h"

namespace {

// What the toy request does, set by each test.
struct Script {
  // Only borrowed: the fixture's handle owns the factory. The request builds its bodies in it and
  // removes them from it, so it has to be set before a generation starts.
  VOQGeoFactory* factory = nullptr;
  // A failing value here makes GetTmpGeometryImpl return it before any body is made or any output
  // is written.
  HRESULT geometryStatus = S_OK;
  bool framed = true;
  int released = 0;
  int texts = 0;
  // Outputs of the last generation.
  double labelAt[2] = {0, 0};
  // Starts as a failure, so that S_OK after a generation proves the request really looked its
  // position up.
  HRESULT itemsStatus = E_FAIL;
  // Starts at -1, which no count gives, to tell a request that was never asked from one that saw
  // no view.
  int viewsDuringGeneration = -1;
};
// The test never holds the request itself, which is reached through its registration on the
// feature's type, so both sides exchange their settings and results through this global.
Script g_script;

}  // namespace

// A request drawing a dashed polyline of two wires, two marked points and one position; its
// text stands where the drafting generated the position.
class VOQTestDrawnRequest : public VOQCldFtrBaseDftGenRequest {
  VOQDeclareModuleClass(VOQTestDrawnRequest)
 public:
  // Gives three results in a fixed order: the wires with line properties, the marks with symbol
  // properties, and the position with a body alone. Each body also goes into tmpGeometry_, the
  // list ReleaseTmpGeomety works from.
  HRESULT GetTmpGeometryImpl(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    VOQIUnknownList* views = nullptr;
    context->GetObjects(VOQIDftGenView::ClassId(), &views);
    // Counted before the scripted failure is looked at, so the count is recorded on both outcomes.
    views->Count(&g_script.viewsDuringGeneration);
    views->Release();
    // Leaving here keeps tmpGeometry_ empty, and the release that still follows then has nothing
    // to remove.
    if (FAILED(g_script.geometryStatus)) return g_script.geometryStatus;
    VOQGeoFactory* factory = g_script.factory;
    VOQBody* curve = VOQBody::Create(factory);
    // The heights differ between the bodies (5, 1 and 3) while the test expects view points with z
    // at 0, so the projection has to drop them.
    curve->AddWire({curve->AddVertex({0, 0, 5}), curve->AddVertex({10, 0, 5}), curve->AddVertex({10, 10, 5})});
    curve->AddWire({curve->AddVertex({20, 0, 5}), curve->AddVertex({30, 0, 5})});
    VOQBody* marks = VOQBody::Create(factory);
    marks->AddVertex({5, 5, 1});
    marks->AddVertex({6, 6, 1});
    // Kept in a member because GetSymbolicRepImpl asks later what the drafting generated from this
    // very body. With the test's view, (25, 10) becomes (25 / 2, (10 - 10) / 2) = (12.5, 0).
    position_ = VOQCldTopPortage::CreateTopPoint(factory, nullptr, {25, 10, 3});
    tmpGeometry_.Append(curve);
    tmpGeometry_.Append(marks);
    tmpGeometry_.Append(position_);
    *count = 3;
    *results = new VOQDftGenResult[3];
    // The properties are set once for the body and hold for both of its wires, which is why the
    // test finds two dashed lines.
    VOQDftGenResult& line = (*results)[0];
    line.SetBody(curve);
    line.SetColor(200, 0, 0, 0);
    line.SetLineType(2, 0);
    line.SetThickness(3, 0);
    // The markers take their look from a whole property set instead of single setters, so this
    // generation covers both ways of styling a result.
    VOQDftGenResult& markers = (*results)[1];
    markers.SetBody(marks);
    VOQVisPropertiesValues symbol;
    symbol.SetSymbolType(VOQSymbolFullCircle);
    symbol.SetColor(0, 0, 255);
    markers.SetVisProperties(symbol);
    (*results)[2].SetBody(position_);
    return S_OK;
  }

  // Walks from the context to the view, its HLR view, the element in it and that element's
  // geometry access. It then asks which item was generated from the position's vertex and puts the
  // text at that item's point. It relies on GetTmpGeometryImpl having set position_ and on the
  // bodies not being released yet.
  HRESULT GetSymbolicRepImpl(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                             VOQIUnknownList** list) override {
    // The geometry access, as the Z-level map's request reaches it.
    VOQIUnknownList* views = nullptr;
    context->GetObjects(VOQIDftGenView::ClassId(), &views);
    VOQBaseUnknown* item = nullptr;
    // These lists count from 1. Item hands out a reference, which is released below once the
    // interface handle has taken its own.
    views->Item(1, &item);
    views->Release();
    VOQIDftGenView_var view = item;
    item->Release();
    VOQIHlrView* hlr = nullptr;
    view->GetHlrView(&hlr);
    VOQIDftElementInView* element = nullptr;
    hlr->GetElementInView(&element);
    hlr->Release();
    VOQBaseUnknown* object = nullptr;
    element->GetElement(&object);
    element->Release();
    // The element comes back as a plain object; assigning it to the handle asks it for the
    // geometry access interface.
    VOQIDftGenGeomAccess_var access = object;
    object->Release();

    VOQListPtrVOQCell cells;
    // The cells of dimension 0 are the vertices. The position has one, and it is the key under
    // which the drafting filed the generated point.
    position_->GetAllCells(cells, 0);
    VOQIUnknownList* generated = nullptr;
    // The status is stored for the test to check after the generation, since an expectation about
    // the lookup belongs there and not in the request.
    g_script.itemsStatus = access->GetGeneratedItems(VOQBaseUnknown::ClassId(), cells[1], nullptr, &generated);
    VOQBaseUnknown* first = nullptr;
    generated->Item(1, &first);
    generated->Release();
    // The generated item answers as a 2D point, already in view coordinates, so the label needs no
    // projection of its own.
    IDMPoint2D_var point = first;
    first->Release();
    point->GetPointData(g_script.labelAt);

    VOQIDftGenSymbolicRep* rep = nullptr;
    factory->CreateSymbolicRep(kind, &rep);
    VOQIDftGenSRGeoReplText_var text = rep;
    text->SetString("12.50");
    // The first argument selects what the angle is measured from. Only 0, the view's axis, is used
    // here; the last test sees 1 refused.
    text->SetAngle(0, 90);
    text->SetPosition(g_script.labelAt[0], g_script.labelAt[1]);
    VOQIDftTextProperties* properties = nullptr;
    text->GetTextProperties(&properties);
    // Anchor 5 centres the text on its position, which the corner values in the test depend on.
    properties->SetAnchorPoint(5);
    properties->SetFontSize(2);
    properties->SetFontColor(VOQCldDftGenServices::EncodeRGB(10, 20, 30, 255));
    properties->SetFontName("serif");
    properties->SetBold(1);
    properties->SetItalic(1);
    properties->SetFrame(g_script.framed ? 1 : 0);
    properties->Release();
    // The representation goes to the list before the reference from CreateSymbolicRep is given
    // back; the other order could free it before it was handed over.
    AddText(list, rep);
    rep->Release();
    ++g_script.texts;
    return S_OK;
  }

  // Removes the bodies from the factory and then empties the list, so a repeated call would not
  // remove the same bodies twice. The counter moves even when there is nothing to remove, which
  // lets the failure test see the call.
  HRESULT ReleaseTmpGeomety() override {
    ++g_script.released;
    for (VOQGeometry* body : tmpGeometry_) g_script.factory->Remove(body, 1);
    tmpGeometry_.RemoveAll();
    return S_OK;
  }

 private:
  // Points at a body that tmpGeometry_ also lists, so it must not be used once ReleaseTmpGeomety
  // has run.
  VOQBody* position_ = nullptr;
};
// The late type named here must be the one the fixture instantiates, or the generator finds no
// request on the feature.
VOQModuleClass(VOQTestDrawnRequest, VOQBaseUnknown, "TrnElementBase", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQIDftGenRequest, VOQTestDrawnRequest)

namespace {

// Gives each test a document with one feature that answers the drawn request, an empty geometry
// factory, and a script back at its defaults.
class DftGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    // The reset comes before the factory is set, because a fresh Script holds a null factory.
    g_script = Script{};
    g_script.factory = factory_.get();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnElementBase",
                                                           "VeltrixPhase2.feat");
  }
  void TearDown() override {
    // Disarmed first, so that a fault point left armed by a test cannot reach the clean-up or the
    // next test.
    VOQFaultPoints::DisarmAll();
    // The feature's handle is dropped before the document that owns the feature goes.
    feature_ = nullptr;
    document_->Release();
  }
  VOQListValVOQISpecObject_var Features() { return VOQListValVOQISpecObject_var{feature_}; }

  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
  VOQISpecObject_var feature_;
};

// Keeps the drawing order, but returns pointers into the given vector: it has to outlive the
// result and must not be changed meanwhile.
std::vector<const VOQSceneItem*> OfKind(const std::vector<VOQSceneItem>& items, VOQSceneItem::Kind kind) {
  std::vector<const VOQSceneItem*> out;
  for (const VOQSceneItem& item : items)
    if (item.kind == kind) out.push_back(&item);
  return out;
}

}  // namespace

// Follows one generation from the request's results to the scene items and on to the SVG, with
// each expected coordinate worked out from the view's origin and scale.
TEST_F(DftGenerator, DrawsTheTemporaryGeometryThenTheTextsAndReleasesTheBodies) {
  // A view at 1:2 whose origin is (0, 10): view points are ((x - 0) / 2, (y - 10) / 2).
  const VOQDftGenContext context = VOQDftGenContext::Plan({0, 10, 0}, 0.5);
  VOQDftDrawing drawing;
  ASSERT_EQ(VOQDftGenerator::Generate(context, Features(), drawing), S_OK);
  EXPECT_EQ(g_script.viewsDuringGeneration, 1) << "the context answers the view while it is generated";
  VOQIUnknownList* after = nullptr;
  // Asks the caller's context the same question the request asked during the generation; the view
  // must have been added for the request only.
  context.GetObjects(VOQIDftGenView::ClassId(), &after);
  int n = -1;
  after->Count(&n);
  after->Release();
  EXPECT_EQ(n, 0) << "the caller's context is left as it was";
  EXPECT_EQ(g_script.released, 1);
  EXPECT_EQ(factory_->GetNbGeometries(), 0) << "the request's release removed its bodies";
  EXPECT_EQ(g_script.itemsStatus, S_OK);
  EXPECT_EQ(g_script.labelAt[0], 12.5) << "the position's view point";
  EXPECT_EQ(g_script.labelAt[1], 0.0);

  const std::vector<VOQSceneItem> items = drawing.GetItems();
  const auto lines = OfKind(items, VOQSceneItem::Kind::Line);
  ASSERT_EQ(lines.size(), 3u) << "two wires and the text's frame";
  // Each point goes through the view: (0, 0) gives (0, -5), (10, 0) gives (5, -5) and (10, 10)
  // gives (5, 0).
  EXPECT_EQ(lines[0]->points, (std::vector<VOQMathPoint>{{0, -5, 0}, {5, -5, 0}, {5, 0, 0}}));
  EXPECT_EQ(lines[0]->drawn.GetRed(), 200);
  EXPECT_EQ(lines[0]->drawn.GetThickness(), 3);
  EXPECT_EQ(lines[0]->drawn.GetLineType(), 2);
  EXPECT_EQ(lines[1]->points.size(), 2u);
  const auto markers = OfKind(items, VOQSceneItem::Kind::Marker);
  ASSERT_EQ(markers.size(), 2u) << "the marked points; the position is no marker";
  EXPECT_EQ(markers[0]->symbol, VOQSymbolFullCircle);
  // The first mark at (5, 5) gives (5 / 2, (5 - 10) / 2) = (2.5, -2.5).
  EXPECT_EQ(markers[0]->points[0], VOQMathPoint(2.5, -2.5, 0));
  EXPECT_EQ(markers[1]->drawn.GetBlue(), 255);

  const auto texts = OfKind(items, VOQSceneItem::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  const VOQSceneItem& text = *texts[0];
  EXPECT_EQ(text.text, "12.50");
  EXPECT_EQ(text.font, "Serif") << "the font list's name";
  // Bold and italic are both set, and together they make style 3.
  EXPECT_EQ(text.fontStyle, 3);
  EXPECT_NEAR(text.angle, 90, 1e-9);
  EXPECT_EQ(text.height, 2.0);
  EXPECT_EQ((std::array<int, 3>{text.drawn.GetRed(), text.drawn.GetGreen(), text.drawn.GetBlue()}),
            (std::array<int, 3>{10, 20, 30}));
  // Anchor point 5: the box (6 long, 2 high) centred on (12.5, 0), turned a quarter.
  EXPECT_NEAR(text.corners[0].GetX(), 13.5, 1e-6);
  // Half the box is 3 by 1. Its first corner (-3, -1) turned by 90 degrees becomes (1, -3), and
  // from the centre (12.5, 0) that is (13.5, -3). The opposite corner (3, 1) becomes (-1, 3),
  // hence (11.5, 3).
  EXPECT_NEAR(text.corners[0].GetY(), -3.0, 1e-6);
  EXPECT_NEAR(text.corners[2].GetX(), 11.5, 1e-6);
  EXPECT_NEAR(text.corners[2].GetY(), 3.0, 1e-6);
  // The frame comes after both wires, because texts are drawn after the temporary geometry.
  const VOQSceneItem& frame = *lines[2];
  // This is the item's own line type, which says whether the points close. It is not the drawn
  // line type checked above, where 2 means dashed.
  EXPECT_EQ(frame.lineType, 2) << "closed";
  ASSERT_EQ(frame.points.size(), 4u);
  // The margin is 0.15 * 2 = 0.3 on each side. The corner (-3.3, -1.3) turned by 90 degrees is
  // (1.3, -3.3), which puts it at (13.8, -3.3).
  EXPECT_NEAR(frame.points[0].GetX(), 13.5 + 0.3, 1e-6) << "0.15 of the size outside the box";
  EXPECT_NEAR(frame.points[0].GetY(), -3.3, 1e-6);
  // The request sets no colour for the frame, so it takes the green component of the font colour.
  EXPECT_EQ(frame.drawn.GetGreen(), 20);

  // The SVG read back.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(drawing.ToSvg(400, 10).c_str()));
  const pugi::xml_node g = doc.child("svg").child("g");
  int polylines = 0, polygons = 0, dashed = 0, circles = 0;
  for (const pugi::xml_node& node : g.children()) {
    const std::string name = node.name();
    polylines += name == "polyline";
    polygons += name == "polygon";
    dashed += !node.attribute("stroke-dasharray").empty();
    // Circles are looked for one level deeper than the lines, as the markers sit inside child
    // elements of the group.
    for (const pugi::xml_node& inner : node.children()) circles += std::string(inner.name()) == "circle";
  }
  // The open wires are written as polylines and the closed frame as a polygon, so the element
  // names tell them apart.
  EXPECT_EQ(polylines, 2);
  EXPECT_EQ(polygons, 1) << "the frame";
  // Two and not three: the frame is drawn without dashes although it belongs to the same drawing.
  EXPECT_EQ(dashed, 2) << "line type 2 is dashed";
  EXPECT_EQ(circles, 2) << "full circles";
  const pugi::xml_node svgText = g.child("text");
  EXPECT_STREQ(svgText.child_value(), "12.50");
  // The SVG carries the generic family in lower case, whereas the scene item above holds the font
  // list's spelling.
  EXPECT_STREQ(svgText.attribute("font-family").value(), "serif");
  EXPECT_STREQ(svgText.attribute("font-weight").value(), "bold");
  EXPECT_STREQ(svgText.attribute("font-style").value(), "italic");
  // The font colour 10, 20, 30 written in hexadecimal: 0a, 14, 1e.
  EXPECT_STREQ(svgText.attribute("fill").value(), "#0a141e");
}

// Compares two failures: one inside the request, after the drawing was begun, and one in the
// arguments, before anything was touched.
TEST_F(DftGenerator, AFailedTemporaryGeometryDrawsNothingAsksNoTextAndIsReleased) {
  g_script.geometryStatus = E_UNEXPECTED;
  VOQDftDrawing drawing;
  EXPECT_EQ(VOQDftGenerator::Generate(VOQDftGenContext::Plan(), Features(), drawing), E_UNEXPECTED);
  EXPECT_EQ(g_script.texts, 0);
  // The release is called once although no geometry was made, so a request has to accept it with
  // an empty list.
  EXPECT_EQ(g_script.released, 1);
  ASSERT_NE(drawing.GetRep(), nullptr) << "an empty drawing";
  EXPECT_TRUE(drawing.GetItems().empty());

  VOQDftDrawing untouched;
  // Both directions are (1, 0, 0), so they span no plane and the context is refused. The drawing
  // then keeps its null representation, unlike the failed request above, which leaves an empty
  // one.
  const VOQDftGenContext invalid({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 1.0);
  EXPECT_EQ(VOQDftGenerator::Generate(invalid, Features(), untouched), E_INVALIDARG);
  EXPECT_EQ(untouched.GetRep(), nullptr);
}

// Takes the same road as the request above, failing each step once through its fault point and
// then repeating it with success.
TEST(DftGenView, EachLinkToTheGeneratedGeometryCanFail) {
  VOQDftGenView_var view;
  view.Attach(VOQDftGenView::Create());
  VOQIHlrView* hlr = nullptr;
  {
    // The fault is armed only while the guard lives; the block ends before the same call is
    // expected to work.
    VOQFaultGuard guard("VOQIDftGenView::GetHlrView");
    EXPECT_EQ(view->GetHlrView(&hlr), E_FAIL);
    EXPECT_EQ(hlr, nullptr);
  }
  ASSERT_EQ(view->GetHlrView(&hlr), S_OK);
  VOQIHlrView_var hlrView;
  // Attach takes over the reference that GetHlrView returned, so there is no separate release for
  // it.
  hlrView.Attach(hlr);
  VOQIDftElementInView* element = nullptr;
  {
    VOQFaultGuard guard("VOQIHlrView::GetElementInView");
    EXPECT_EQ(hlrView->GetElementInView(&element), E_FAIL);
  }
  ASSERT_EQ(hlrView->GetElementInView(&element), S_OK);
  VOQIDftElementInView_var inView;
  inView.Attach(element);
  VOQBaseUnknown* object = nullptr;
  {
    VOQFaultGuard guard("VOQIDftElementInView::GetElement");
    EXPECT_EQ(inView->GetElement(&object), E_FAIL);
  }
  ASSERT_EQ(inView->GetElement(&object), S_OK);
  // The object reached through the links is compared by address: it must be the view's geometry
  // itself and not a copy.
  EXPECT_EQ(object, &view->GetGeometry()) << "the view's own geometry";
  object->Release();

  // The geometry: items by the element they came from, taken out on request.
  VOQDftViewGeometry& geometry = view->GetGeometry();
  // The addresses of two ints serve as source elements. There is no object behind them, so they
  // may only be compared as keys and never called.
  int key = 0, other = 0;
  VOQDftGeneratedPoint* point = geometry.AddPoint(&key, {1, 2}, false, VOQSymbolCross, {});
  VOQIUnknownList* items = nullptr;
  auto* element1 = reinterpret_cast<VOQBaseUnknown*>(&key);
  // An element that generated nothing is no error: the answer is S_FALSE and the list stays null,
  // so there is nothing to release.
  EXPECT_EQ(geometry.GetGeneratedItems(VOQBaseUnknown::ClassId(), reinterpret_cast<VOQBaseUnknown*>(&other), nullptr,
                                       &items),
            S_FALSE);
  EXPECT_EQ(items, nullptr);
  ASSERT_EQ(geometry.GetGeneratedItems(IDMPoint2D::ClassId(), element1, nullptr, &items), S_OK);
  items->Release();
  EXPECT_EQ(geometry.GetGeneratedItems(VOQIDftGenView::ClassId(), element1, nullptr, &items), S_FALSE)
      << "no item answers that interface";
  // Holds the point past its removal from the geometry, since its parent is asked for once more
  // after that.
  VOQBaseUnknown_var held(static_cast<VOQBaseUnknown*>(point));
  VOQBaseUnknown* parent = nullptr;
  ASSERT_EQ(point->GetParent(&parent), S_OK);
  EXPECT_EQ(parent, &geometry);
  parent->Release();
  EXPECT_EQ(geometry.RemoveGeneratedItem(held, 0), S_OK);
  // Removing an item that is already out gives S_FALSE, while a null item further down is an
  // invalid argument.
  EXPECT_EQ(geometry.RemoveGeneratedItem(held, 0), S_FALSE);
  EXPECT_EQ(point->GetParent(&parent), E_FAIL) << "taken out of the view";
  EXPECT_EQ(geometry.GetGeneratedItems(VOQBaseUnknown::ClassId(), element1, nullptr, &items), S_FALSE);
  EXPECT_EQ(geometry.RemoveGeneratedItem(nullptr, 0), E_INVALIDARG);

  // The representation factory makes texts only.
  VOQIDftGenSRFactory_var factory;
  factory.Attach(VOQDftGenSRFactory::Create());
  VOQIDftGenSymbolicRep* rep = nullptr;
  // The view's interface is a valid identifier but names no text, and that alone makes the factory
  // refuse it.
  EXPECT_EQ(factory->CreateSymbolicRep(VOQIDftGenView::ClassId(), &rep), E_INVALIDARG);
  {
    VOQFaultGuard guard("VOQIDftGenSRFactory::CreateSymbolicRep");
    EXPECT_EQ(factory->CreateSymbolicRep(IID_VOQIDftGenSRGeoReplText, &rep), E_FAIL);
  }
  ASSERT_EQ(factory->CreateSymbolicRep(IID_VOQIDftGenSRGeoReplText, &rep), S_OK);
  VOQIDftGenSRGeoReplText_var text = rep;
  rep->Release();
  ASSERT_TRUE(text) << "a text is a symbolic representation";
  EXPECT_EQ(text->SetAngle(1, 0), E_INVALIDARG) << "angles from the view's axis only";
  EXPECT_EQ(text->SetPosition(NAN, 0), E_INVALIDARG);
  VOQIDftTextProperties* properties = nullptr;
  {
    VOQFaultGuard guard("VOQIDftGenSRGeoReplText::GetTextProperties");
    EXPECT_EQ(text->GetTextProperties(&properties), E_FAIL);
  }
  ASSERT_EQ(text->GetTextProperties(&properties), S_OK);
  // Each setter gets a value just outside its range: anchors stop before 10, a font size must be
  // above 0, and the frame is a flag of 0 or 1.
  EXPECT_EQ(properties->SetAnchorPoint(10), E_INVALIDARG);
  EXPECT_EQ(properties->SetFontSize(0), E_INVALIDARG);
  EXPECT_EQ(properties->SetFrame(2), E_INVALIDARG);
  properties->Release();
}
