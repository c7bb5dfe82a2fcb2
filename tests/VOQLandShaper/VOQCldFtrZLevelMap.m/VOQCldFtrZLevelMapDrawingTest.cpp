// A generated drawing of a small Z-level map, written as SVG and read back.
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "VOQDftGenerator.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQZLevelMapDraftingFixture.h"

class VOQCldFtrZLevelMapDrawingTest : public VOQZLevelMapDraftingFixture {};

TEST_F(VOQCldFtrZLevelMapDrawingTest, APlanViewShowsTheCurvesSpotPointsAndAltitudes) {
  standard_->SetInteger("Cloud.ZLevelMap.MinorZLevelCurve.Linetype", 2);
  standard_->SetBoolean("Cloud.ZLevelMap.MajorZLevelLabel.Frame", true);
  const int before = factory_->GetNbGeometries();
  VOQDftDrawing drawing;
  ASSERT_EQ(VOQDftGenerator::Generate(Plan(), {feature_}, drawing), S_OK);
  EXPECT_EQ(factory_->GetNbGeometries(), before) << "the generation released its bodies";
  const std::string path = VOQSysTemporaryDirectory::MakeFile("contours.svg", "VOQCldFtrZLevelMapDrawingTest");
  ASSERT_EQ(drawing.WriteSvg(path, 800, 20), S_OK);

  std::ifstream in(path);
  std::stringstream bytes;
  bytes << in.rdbuf();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(bytes.str().c_str()));
  const pugi::xml_node g = doc.child("svg").child("g");
  ASSERT_TRUE(g);

  // Polylines: the first major curve in two pieces around its label, the second major, the
  // dashed minor; the polygon is the major label's frame.
  std::vector<std::string> strokes;
  int dashed = 0;
  for (const pugi::xml_node& line : g.children("polyline")) {
    strokes.push_back(line.attribute("stroke").value());
    dashed += !line.attribute("stroke-dasharray").empty();
  }
  EXPECT_EQ(strokes, (std::vector<std::string>{"#ff0000", "#ff0000", "#ff0000", "#0000ff"}));
  EXPECT_EQ(dashed, 1);
  const pugi::xml_node first = g.child("polyline");
  EXPECT_STREQ(first.attribute("points").value(), "0,10 25,10") << "up to the label's gap";
  int frames = 0;
  for (const pugi::xml_node& frame : g.children("polygon")) {
    ++frames;
    EXPECT_STREQ(frame.attribute("stroke").value(), "#ff0000");
  }
  EXPECT_EQ(frames, 1);

  // The spot points: markers of the feature's symbol (a plus: two segments) in its colour.
  int markers = 0;
  for (const pugi::xml_node& marker : g.children("g")) {
    ++markers;
    EXPECT_STREQ(marker.attribute("stroke").value(), "#008000");
    EXPECT_EQ(std::distance(marker.children("path").begin(), marker.children("path").end()), 2);
  }
  EXPECT_EQ(markers, 2);

  std::vector<std::string> texts;
  for (const pugi::xml_node& text : g.children("text")) texts.push_back(text.child_value());
  EXPECT_EQ(texts, (std::vector<std::string>{"10", "15", "25", "12.5"}));
  const pugi::xml_node label = g.child("text");
  EXPECT_STREQ(label.attribute("fill").value(), "#ff0000");
  EXPECT_DOUBLE_EQ(label.attribute("font-size").as_double(), 2.5);
}
