// The scene writer: pictures in plan as PNG (pixels checked) and SVG (read back), and the
// frames they are drawn in.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "VOQ2DBagRep.h"
#include "VOQ2DCustomRep.h"
#include "VOQ2DGeometricTextGP.h"
#include "VOQ2DTo3DRep.h"
#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DLineGP.h"
#include "VOQ3DMarkerGP.h"
#include "VOQError.h"
#include "VOQGdalEnvironment.h"
#include "VOQSceneGraph.h"
#include "VOQSceneWriter.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

VOQGraphicAttributeSet Set(int r, int g, int b, int opacity = 255, int thickness = 1) {
  VOQGraphicAttributeSet set;
  set.SetColor(r, g, b);
  set.SetOpacity(opacity);
  set.SetThickness(thickness);
  return set;
}

// Own and drawn attributes are made equal, as for a primitive that inherits nothing. This lets the
// writer be tested without building a tree and flattening it.
VOQSceneItem Item(VOQSceneItem::Kind kind, std::vector<VOQMathPoint> points, const VOQGraphicAttributeSet& set) {
  VOQSceneItem item;
  item.kind = kind;
  item.points = std::move(points);
  item.attributes = item.drawn = set;
  return item;
}

// A 20 x 20 picture of one model unit per pixel over the square (0, 0)-(20, 20).
VOQSceneFrame Frame20() { return {0.0, 20.0, 1.0, 20, 20}; }

// Pixels whose colour is exactly (r, g, b, a).
int Count(const VOQSceneImage& image, int r, int g, int b, int a) {
  int n = 0;
  for (int row = 0; row < image.height; ++row)
    for (int column = 0; column < image.width; ++column) {
      const std::uint8_t* p = image.At(row, column);
      // All four bytes must match exactly, so a pixel blended at the edge of a shape would not be
      // counted. The counts in the tests hold only because each pixel is either fully covered or
      // not at all.
      n += p[0] == r && p[1] == g && p[2] == b && p[3] == a;
    }
  return n;
}

// A file that cannot be opened gives an empty string, which the XML parser then refuses, so the
// caller's assertion on the parse also covers a missing file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads lists such as "matrix(1 0 0 -1 5 6)" or "1,2 3,4": brackets and commas become blanks, and
// reading starts at the first digit or minus sign. The text must hold one of these, since substr
// throws when the search finds nothing. Reading stops at the first thing that is not a number.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::string t = text;
  for (char& c : t)
    if (c == ',' || c == '(' || c == ')') c = ' ';
  std::istringstream in(t.substr(t.find_first_of("-0123456789")));
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

}  // namespace

TEST(SceneWriter, FacesLinesAndMarkersCoverThePixelsTheirShapesHold) {
  // Square face from (2, 12) to (6, 16): pixel centres 2.5 .. 5.5 in both directions.
  VOQSceneItem face = Item(VOQSceneItem::Kind::Face, {{2, 12, 0}, {6, 12, 0}, {6, 16, 0}, {2, 16, 0}}, Set(255, 0, 0));
  // Triangles index the item's points, not floats. Both share the diagonal 0-2, whose pixels must
  // be painted without a gap for the count of 16 to come out.
  face.triangles = {{0, 1, 2}, {0, 2, 3}};
  // A line 3 pixels wide along y = 4.8 (pixel row 15.2): rows 14, 15, 16 from column 10 to 17.
  VOQSceneItem line = Item(VOQSceneItem::Kind::Line, {{10.5, 4.8, 0}, {17.5, 4.8, 0}}, Set(0, 255, 0, 255, 3));
  // A full square of 7 pixels centred on pixel (row 4, column 14).
  VOQSceneItem marker = Item(VOQSceneItem::Kind::Marker, {{14.5, 15.5, 0}}, Set(0, 0, 255));
  marker.symbol = VOQSymbolFullSquare;
  VOQSceneItem text = Item(VOQSceneItem::Kind::Text, {{1, 1, 0}}, Set(9, 9, 9));
  text.text = "not drawn";
  text.height = 5;

  VOQSceneImage image;
  // The shapes lie apart from each other, so their order does not matter here and the pixel counts
  // can simply be subtracted from 400 at the end.
  ASSERT_EQ(VOQSceneWriter::Render({marker, line, face, text}, Frame20(), nullptr, image), S_OK);
  EXPECT_EQ(Count(image, 255, 0, 0, 255), 16) << "4 x 4 pixels of face";
  // Round ends reach up to half a width past the ends: columns 9 to 18 on rows 14 and 15,
  // whose centres lie 0.7 and 0.3 from the line; 10 to 17 on row 16, 1.3 from it.
  EXPECT_EQ(Count(image, 0, 255, 0, 255), 10 + 10 + 8);
  // The centre of this pixel is (9.5, 5.5), 1 left of the line's end and 0.7 above it: a distance
  // of 1.22, inside the half width of 1.5. For row 16 the centre is 1.3 below, which makes 1.64
  // and falls outside.
  EXPECT_EQ(image.At(14, 9)[1], 255);
  EXPECT_EQ(image.At(16, 9)[1], 0);
  EXPECT_EQ(image.At(16, 10)[1], 255);
  EXPECT_EQ(Count(image, 0, 0, 255, 255), 49);
  // Seven pixels centred on column 14 run from column 11 to 17, so column 10 is the first one left
  // clear.
  EXPECT_EQ(image.At(4, 11)[2], 255);
  EXPECT_EQ(image.At(4, 10)[2], 0);
  EXPECT_EQ(Count(image, 0, 0, 0, 0), 400 - 16 - 28 - 49) << "texts are left to the SVG";
}

TEST(SceneWriter, ItemsAreBlendedOnceOverTheBackground) {
  VOQSceneImage blue{20, 20, {}};
  // Four bytes per pixel, red, green, blue and opacity: the buffer must hold width x height x 4 =
  // 1600 bytes to be accepted as a background.
  for (int i = 0; i < 400; ++i) blue.rgba.insert(blue.rgba.end(), {0, 0, 200, 255});
  // A closed half-opaque red outline: its joins are covered by two segments, but blended once.
  VOQSceneItem outline =
      Item(VOQSceneItem::Kind::Line, {{5.5, 5.5, 0}, {14.5, 5.5, 0}, {14.5, 14.5, 0}, {5.5, 14.5, 0}}, Set(255, 0, 0, 128, 2));
  // Line type 2 joins the last point back to the first. That closing segment is the left side x =
  // 5.5, the one the side pixel below is taken from.
  outline.lineType = 2;
  VOQSceneImage image;
  ASSERT_EQ(VOQSceneWriter::Render({outline}, Frame20(), &blue, image), S_OK);
  // 255 a + 200 (1 - a) in blue, a = 128 / 255: one blend, wherever the pixel is.
  const std::uint8_t* corner = image.At(14, 5);
  const std::uint8_t* side = image.At(10, 5);
  // Red is 255 x 128 / 255 = 128 and blue 200 x 127 / 255 = 99.6, rounded to 100. A second blend
  // at the corner, where the first and the closing segment meet, would raise red to about 192.
  EXPECT_EQ((std::array<int, 4>{corner[0], corner[1], corner[2], corner[3]}), (std::array<int, 4>{128, 0, 100, 255}));
  EXPECT_EQ((std::array<int, 4>{side[0], side[1], side[2], side[3]}), (std::array<int, 4>{128, 0, 100, 255}));
  EXPECT_EQ((std::array<int, 3>{image.At(10, 10)[0], image.At(10, 10)[1], image.At(10, 10)[2]}),
            (std::array<int, 3>{0, 0, 200}))
      << "inside the outline the background shows";

  // Over nothing, a half-opaque colour stays half opaque with its own colour.
  ASSERT_EQ(VOQSceneWriter::Render({outline}, Frame20(), nullptr, image), S_OK);
  // Colours are stored without being multiplied by their opacity; otherwise red would read 128
  // here. No blue is left either, although the image is reused: each rendering starts afresh.
  EXPECT_EQ((std::array<int, 4>{image.At(14, 5)[0], image.At(14, 5)[1], image.At(14, 5)[2], image.At(14, 5)[3]}),
            (std::array<int, 4>{255, 0, 0, 128}));
}

TEST(SceneWriter, RefusesWhatItCannotDraw) {
  VOQSceneImage image;
  VOQSceneFrame frame = Frame20();
  frame.pixelSize = 0;
  EXPECT_EQ(VOQSceneWriter::Render({}, frame, nullptr, image), E_INVALIDARG);
  frame = Frame20();
  // The largest side itself is allowed, as the fitted frame that reaches it shows; one more pixel
  // is refused. The frame keeps this width for the ToSvg check further down.
  frame.width = VOQSceneFrame::kMaxSide + 1;
  EXPECT_EQ(VOQSceneWriter::Render({}, frame, nullptr, image), E_INVALIDARG);
  // The 800 bytes agree with 10 x 20 pixels of four bytes, so this background is sound in itself
  // and is refused only because its size differs from the frame's.
  VOQSceneImage small{10, 20, std::vector<std::uint8_t>(800, 0)};
  EXPECT_EQ(VOQSceneWriter::Render({}, Frame20(), &small, image), E_INVALIDARG);
  EXPECT_NE(VOQError::VOQGetLastError().find("10 x 20"), std::string::npos) << VOQError::VOQGetLastError();
  // Here the stated size fits the frame but the buffer holds 100 bytes instead of 1600. Reading it
  // by its stated size would run past its end.
  VOQSceneImage torn{20, 20, std::vector<std::uint8_t>(100, 0)};
  EXPECT_EQ(VOQSceneWriter::Render({}, Frame20(), &torn, image), E_INVALIDARG);
  EXPECT_EQ(VOQSceneWriter::ToSvg({}, frame), "");
  EXPECT_EQ(VOQSceneWriter::WritePng("", {}, Frame20()), E_INVALIDARG);
  // The arguments are good and only the writing fails, hence E_FAIL instead of E_INVALIDARG. The
  // path has to appear in the error text.
  EXPECT_EQ(VOQSceneWriter::WriteSvg("/no/such/folder/scene.svg", {}, Frame20()), E_FAIL);
  EXPECT_NE(VOQError::VOQGetLastError().find("/no/such/folder/scene.svg"), std::string::npos);
  std::string bytes;
  EXPECT_EQ(VOQSceneWriter::EncodePng(VOQSceneImage{}, bytes), E_INVALIDARG);

  // Coordinates that are not finite leave their shape out, nothing else.
  VOQSceneItem line = Item(VOQSceneItem::Kind::Line, {{1.5, 1.5, 0}, {NAN, 3, 0}, {1.5, 9.5, 0}}, Set(0, 255, 0));
  // The middle point has no usable x, and both segments touch it. The call still succeeds, with an
  // empty picture.
  ASSERT_EQ(VOQSceneWriter::Render({line}, Frame20(), nullptr, image), S_OK);
  EXPECT_EQ(Count(image, 0, 0, 0, 0), 400);
}

TEST(SceneWriter, APngFileHoldsThePicture) {
  VOQSceneItem face = Item(VOQSceneItem::Kind::Face, {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}}, Set(10, 200, 30, 200));
  face.triangles = {{0, 1, 2}};
  VOQSceneImage image;
  ASSERT_EQ(VOQSceneWriter::Render({face}, Frame20(), nullptr, image), S_OK);
  const std::string path = VOQSysTemporaryDirectory::MakeFile("scene.png", "VOQSceneWriterTest");
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(VOQSceneWriter::WritePng(path, {face}, Frame20()), S_OK);

  // GDAL opens a PNG only once its drivers are registered, so the environment is prepared before
  // the file is read.
  VOQGdalEnvironment::Prepare();
  GDALDataset* png = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(png->GetRasterCount(), 4);
  std::vector<std::uint8_t> read(4 * 400);
  // The spacings ask for interleaved pixels: 4 bytes from pixel to pixel, 80 = 20 x 4 from row to
  // row and 1 from band to band. That is the layout of the rendered image, so the two buffers can
  // be compared directly.
  ASSERT_EQ(png->RasterIO(GF_Read, 0, 0, 20, 20, read.data(), 20, 20, GDT_Byte, 4, nullptr, 4, 80, 1, nullptr), CE_None);
  GDALClose(png);
  EXPECT_EQ(read, image.rgba) << "the pixels rendered, row 0 at the top";
  // The triangle covers x + y up to 20. The centre of row 19, column 0 is (0.5, 0.5), well inside;
  // that of row 0, column 19 is (19.5, 19.5), well outside. A picture written upside down or
  // mirrored would fail one of the checks.
  EXPECT_EQ(image.At(19, 0)[1], 200) << "the south-west corner is covered";
  EXPECT_EQ(image.At(0, 19)[3], 0) << "the north-east one is not";
}

TEST(SceneWriter, TheSvgHoldsTheScenesNumbers) {
  // A contour, a label placed over it, a spot marker and a coloured polygon.
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  VOQ3DCustomRep* custom = VOQ3DCustomRep::CreateRep();
  // 1000.25 and 2000.5 are exact as floats, which is why the points read back from the SVG can be
  // compared without a tolerance.
  const float curve[9] = {1000.25f, 2000.5f, 100, 1010, 2005, 100, 1020, 2000, 100};
  custom->AddGP(new VOQ3DLineGP(curve, 3, 1, 1), Set(200, 30, 40, 255, 3));
  const float spot[3] = {1005, 2010, 104.5f};
  custom->AddGP(new VOQ3DMarkerGP(spot, 1, VOQSymbolCross, 1), Set(0, 0, 0));
  const float tri[9] = {990, 1990, 0, 1030, 1990, 0, 990, 2020, 0};
  const int idx[3] = {0, 3, 6};
  // The face is added after the line and the marker, yet has to come first in the SVG: the writer
  // orders the items by kind, not by their place in the tree.
  custom->AddGP(new VOQ3DFaceGP(tri, 9, nullptr, 0, idx, 1, nullptr, 0, nullptr, nullptr, 0, nullptr, 1),
                Set(20, 120, 20, 100));
  bag->AddChild(*custom);
  VOQ2DBagRep* flat = new VOQ2DBagRep();
  VOQ2DCustomRep* texts = new VOQ2DCustomRep();
  const float origin[2] = {0, 0};
  // The null font makes the writer fall back to sans-serif. The ampersand must be escaped in the
  // file, or the XML would not parse.
  texts->AddGP(new VOQ2DGeometricTextGP(origin, "100 & up", 2.0f, 1, 2, 0, nullptr, 0, 30.0f), Set(5, 6, 7));
  flat->AddChild(*texts);
  bag->AddChild(*VOQ2DTo3DRep::CreateRep(flat, {1010, 2005, 100}, {1, 0, 0}, {0, 1, 0}, 0));
  flat->Destroy();

  const std::vector<VOQSceneItem> items = VOQSceneGraph::Flatten(*bag);
  const VOQSceneFrame frame = VOQSceneFrame::Fit(items, 400, 10);
  const std::string path = VOQSysTemporaryDirectory::MakeFile("scene.svg", "VOQSceneWriterTest");
  ASSERT_EQ(VOQSceneWriter::WriteSvg(path, items, frame), S_OK);
  // The items are still read below, after the tree is gone, so they must hold their own values and
  // not point into it.
  bag->Destroy();

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(Slurp(path).c_str()));
  pugi::xml_node svg = doc.child("svg");
  EXPECT_EQ(svg.attribute("width").as_int(), 400);
  EXPECT_EQ(svg.attribute("height").as_int(), frame.height);
  pugi::xml_node g = svg.child("g");
  // The one transform from model to pixels.
  const std::vector<double> m = Numbers(g.attribute("transform").value());
  ASSERT_EQ(m.size(), 6u);
  // An SVG matrix lists a b c d e f, with a the x scale and e, f the shift. A column is therefore
  // (x - originX) / pixelSize, and f = originY / pixelSize puts the north edge on row 0.
  EXPECT_NEAR(m[0], 1 / frame.pixelSize, 1e-12);
  EXPECT_NEAR(m[4], -frame.originX / frame.pixelSize, 1e-6);
  EXPECT_NEAR(m[5], frame.originY / frame.pixelSize, 1e-6);

  // Drawing order: the face, the line, the marker, the text.
  std::vector<std::string> order;
  for (pugi::xml_node n : g.children()) order.push_back(n.name());
  EXPECT_EQ(order, (std::vector<std::string>{"path", "polyline", "g", "text"}));

  pugi::xml_node face = g.child("path");
  EXPECT_STREQ(face.attribute("fill").value(), "#147814");
  EXPECT_NEAR(face.attribute("fill-opacity").as_double(), 100 / 255.0, 1e-6);
  EXPECT_TRUE(face.attribute("stroke").empty()) << "no seam stroke over a see-through face";

  pugi::xml_node line = g.child("polyline");
  // Points are written in model coordinates; the group's transform alone turns them into pixels.
  EXPECT_EQ(Numbers(line.attribute("points").value()), (std::vector<double>{1000.25, 2000.5, 1010, 2005, 1020, 2000}));
  EXPECT_STREQ(line.attribute("stroke").value(), "#c81e28");
  // The group's transform scales by 1 / pixelSize, so the width is multiplied by pixelSize
  // beforehand and comes out as 3 pixels again.
  EXPECT_NEAR(line.attribute("stroke-width").as_double(), 3 * frame.pixelSize, 1e-6) << "3 pixels, in model units";

  pugi::xml_node text = g.child("text");
  EXPECT_STREQ(text.child_value(), "100 & up");
  EXPECT_DOUBLE_EQ(text.attribute("font-size").as_double(), 2.0);
  EXPECT_STREQ(text.attribute("font-family").value(), "sans-serif");
  // 0.6 of the height 2 for each of the 8 characters, 9.6 in all. The same rule gives the text's
  // box, so the drawn text keeps to it whatever font the viewer picks.
  EXPECT_NEAR(text.attribute("textLength").as_double(), 0.6 * 2 * 8, 1e-6);
  // The placed label is the bag's last child, and Flatten keeps the order of the children, so its
  // item is the last one.
  const VOQSceneItem& label = items.back();
  const std::vector<double> t = Numbers(text.attribute("transform").value());
  ASSERT_EQ(t.size(), 6u);
  EXPECT_NEAR(t[0], std::cos(M_PI / 6), 1e-7);
  EXPECT_NEAR(t[1], 0.5, 1e-7);
  EXPECT_NEAR(t[4], label.corners[0].GetX(), 1e-5) << "written at its box's first corner";
  EXPECT_NEAR(t[5], label.corners[0].GetY(), 1e-5);
}

TEST(SceneFrame, FitHoldsTheItemsWithTheirMargins) {
  VOQSceneItem wide = Item(VOQSceneItem::Kind::Line, {{100, 50, 0}, {300, 150, 0}}, Set(0, 0, 0));
  const VOQSceneFrame frame = VOQSceneFrame::Fit({wide}, 220, 10);
  // The box is 200 units wide and 220 pixels less two margins of 10 leave 200, so one pixel is one
  // unit. The height follows as 100 + 2 x 10 = 120.
  EXPECT_DOUBLE_EQ(frame.pixelSize, 1.0);
  EXPECT_EQ(frame.width, 220);
  EXPECT_EQ(frame.height, 120);
  EXPECT_DOUBLE_EQ(frame.Column(100), 10);
  EXPECT_DOUBLE_EQ(frame.Row(150), 10);
  // Rows count downwards from the north edge: y = 150 is at row 10, just below the margin, and y =
  // 50 is 100 pixels further down.
  EXPECT_DOUBLE_EQ(frame.Row(50), 110);

  VOQSceneItem tall = Item(VOQSceneItem::Kind::Line, {{0, 0, 0}, {1, 1e6, 0}}, Set(0, 0, 0));
  // One unit over 100 pixels would make a pixel of 0.01 and a picture 1e8 pixels high. The height
  // is held at the limit and the pixel size is worked out from it instead.
  const VOQSceneFrame capped = VOQSceneFrame::Fit({tall}, 100, 0);
  EXPECT_TRUE(capped.IsValid());
  EXPECT_EQ(capped.height, VOQSceneFrame::kMaxSide) << "the pixel grows to keep the height within bounds";
  EXPECT_DOUBLE_EQ(capped.pixelSize, 1e6 / VOQSceneFrame::kMaxSide);

  VOQSceneItem upright = Item(VOQSceneItem::Kind::Line, {{0, 0, 0}, {0, 50, 0}}, Set(0, 0, 0));
  const VOQSceneFrame square = VOQSceneFrame::Fit({upright}, 100, 0);
  EXPECT_DOUBLE_EQ(square.pixelSize, 0.5) << "a box with no width takes its pixel from its height";
  EXPECT_EQ(square.height, 100);

  // Without items there is no box to fit, so a pixel of one unit is used; column 32 is half of the
  // width 64.
  const VOQSceneFrame none = VOQSceneFrame::Fit({}, 64, 4);
  EXPECT_TRUE(none.IsValid());
  EXPECT_DOUBLE_EQ(none.pixelSize, 1.0);
  EXPECT_DOUBLE_EQ(none.Column(0.0), 32.0) << "centred on the origin";
}
