// Visual properties of features: the host's defaults, values kept per geometry kind, and the
// values a set holds.
#include <gtest/gtest.h>

#include <array>

#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIVisProperties.h"

namespace {
// Every test gets a document and a feature of its own, so values written by one test cannot show
// up as defaults in another.
class VOQVisPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnElementBase",
                                                           "VeltrixPhase2.feat");
    // The assignment asks the feature for its visual properties interface. The handle stays null
    // if the feature does not offer it, which the assertion catches before a test uses it.
    properties_ = feature_;
    ASSERT_TRUE(properties_);
  }
  void TearDown() override {
    // Fault points are disarmed first so that none is still active during the clean-up. The
    // handles are then emptied before the document is released, as the feature lives in the
    // document's container.
    VOQFaultPoints::DisarmAll();
    properties_ = nullptr;
    feature_ = nullptr;
    document_->Release();
  }
  VOQSymbolType SymbolOf(int geometry) {
    VOQVisPropertiesValues values;
    EXPECT_EQ(properties_->GetPropertiesAtt(values, VOQVPSymbol, geometry), S_OK);
    // The star is neither the default cross nor the dot written by the test, so a read that leaves
    // the variable alone cannot pass for a good one.
    VOQSymbolType symbol = VOQSymbolStar;
    EXPECT_EQ(values.GetSymbolType(symbol), S_OK);
    return symbol;
  }
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQIVisProperties_var properties_;
};

TEST_F(VOQVisPropertiesTest, ANewFeatureShowsTheDefaults) {
  VOQVisPropertiesValues values;
  // One set collects all six values: each call adds the property asked for and keeps those read
  // before.
  for (int type : {VOQVPColor, VOQVPOpacity, VOQVPSymbol, VOQVPLineType, VOQVPWidth, VOQVPShow})
    ASSERT_EQ(properties_->GetPropertiesAtt(values, type, VOQVPGlobalType), S_OK) << type;
  // The starting values all differ from the expected defaults, so a getter that reports success
  // without writing is noticed.
  unsigned int r = 0, g = 0, b = 0, opacity = 0, line = 0, width = 0;
  VOQSymbolType symbol = VOQSymbolStar;
  int show = -1;
  EXPECT_EQ(values.GetColor(r, g, b), S_OK);
  EXPECT_EQ(values.GetOpacity(opacity), S_OK);
  EXPECT_EQ(values.GetSymbolType(symbol), S_OK);
  EXPECT_EQ(values.GetLineType(line), S_OK);
  EXPECT_EQ(values.GetWidth(width), S_OK);
  EXPECT_EQ(values.GetShowAttr(show), S_OK);
  EXPECT_EQ((std::array<unsigned int, 6>{r, g, b, opacity, line, width}),
            (std::array<unsigned int, 6>{255, 255, 255, 255, 1, 1}));
  EXPECT_EQ(symbol, VOQSymbolCross);
  EXPECT_EQ(show, 1);
}

TEST_F(VOQVisPropertiesTest, ValuesAreKeptPerGeometryKind) {
  VOQVisPropertiesValues dot;
  ASSERT_EQ(dot.SetSymbolType(VOQSymbolDot), S_OK);
  // The value is written for points only. The set must hold the property named by the second
  // argument, or the write is refused.
  ASSERT_EQ(properties_->SetPropertiesAtt(dot, VOQVPSymbol, VOQVPPoint, 0, 1), S_OK);
  EXPECT_EQ(SymbolOf(VOQVPPoint), VOQSymbolDot);
  EXPECT_EQ(SymbolOf(VOQVPLine), VOQSymbolCross) << "another geometry kind keeps the default";

  // Reading one kind leaves the other values of the set as they were.
  VOQVisPropertiesValues values;
  ASSERT_EQ(values.SetColor(1, 2, 3), S_OK);
  // Only the symbol is asked for, so the colour 1, 2, 3 put in before must survive; its sum of 6
  // is checked below.
  ASSERT_EQ(properties_->GetPropertiesAtt(values, VOQVPSymbol, VOQVPPoint), S_OK);
  unsigned int r = 0, g = 0, b = 0;
  EXPECT_EQ(values.GetColor(r, g, b), S_OK);
  EXPECT_EQ(r + g + b, 6u);
}

TEST_F(VOQVisPropertiesTest, TheGenericColourServiceColoursOneGeometryKind) {
  ASSERT_EQ(VOQCldGenServices::ChangeColor(feature_, VOQVPPoint, 255, 232, 9), S_OK);
  VOQVisPropertiesValues points, lines;
  ASSERT_EQ(properties_->GetPropertiesAtt(points, VOQVPColor, VOQVPPoint), S_OK);
  // The line colour is read after the point colour was changed and must still be the default
  // white.
  ASSERT_EQ(properties_->GetPropertiesAtt(lines, VOQVPColor, VOQVPLine), S_OK);
  unsigned int r = 0, g = 0, b = 0;
  points.GetColor(r, g, b);
  EXPECT_EQ((std::array<unsigned int, 3>{r, g, b}), (std::array<unsigned int, 3>{255, 232, 9}));
  lines.GetColor(r, g, b);
  EXPECT_EQ((std::array<unsigned int, 3>{r, g, b}), (std::array<unsigned int, 3>{255, 255, 255})) << "untouched";
  EXPECT_EQ(VOQCldGenServices::ChangeColor(feature_, 9, 1, 2, 3), E_INVALIDARG) << "no such geometry kind";
  EXPECT_EQ(VOQCldGenServices::ChangeColor(nullptr, VOQVPPoint, 1, 2, 3), E_FAIL);
  // Armed last because it stays active to the end of the test. It makes the write beneath the
  // service fail, and the service has to report this instead of success.
  VOQFaultGuard refused("VOQIVisProperties::SetPropertiesAtt");
  EXPECT_EQ(VOQCldGenServices::ChangeColor(feature_, VOQVPPoint, 1, 2, 3), E_FAIL);
}

TEST_F(VOQVisPropertiesTest, RefusedReadsAndWrites) {
  // One set holds nothing and the other only the show flag, with 0, which differs from the default
  // 1. Reading 0 back later thus proves that the write took effect.
  VOQVisPropertiesValues empty, held;
  held.SetShowAttr(0);
  struct Case {
    const char* why;
    const VOQVisPropertiesValues* values;
    int type, geometry, subElement;
    HRESULT set;
  } cases[] = {
      {"a value the set does not hold", &empty, VOQVPShow, VOQVPMesh, 0, E_INVALIDARG},
      {"no such property kind", &held, 5, VOQVPMesh, 0, E_INVALIDARG},
      {"no such geometry kind", &held, VOQVPShow, 9, 0, E_INVALIDARG},
      {"a sub-element", &held, VOQVPShow, VOQVPMesh, 3, E_INVALIDARG},
      {"a good write", &held, VOQVPShow, VOQVPMesh, 0, S_OK},
  };
  // Each refused case differs from the good write in one point only. The good one comes last, and
  // its value is read back further down.
  for (const Case& c : cases)
    EXPECT_EQ(properties_->SetPropertiesAtt(*c.values, c.type, c.geometry, c.subElement), c.set) << c.why;
  VOQVisPropertiesValues read;
  EXPECT_EQ(properties_->GetPropertiesAtt(read, 6, VOQVPMesh), E_INVALIDARG);
  EXPECT_EQ(properties_->GetPropertiesAtt(read, VOQVPShow, -1), E_INVALIDARG);
  {
    // The guard sits in a block of its own so that the same read can succeed once the block is
    // left.
    VOQFaultGuard fault("VOQIVisProperties::GetPropertiesAtt");
    EXPECT_EQ(properties_->GetPropertiesAtt(read, VOQVPShow, VOQVPMesh), E_FAIL);
    // A failed read must leave the set without the value, so that a caller cannot mistake it for
    // one that was read.
    EXPECT_FALSE(read.Holds(VOQVPShow));
  }
  ASSERT_EQ(properties_->GetPropertiesAtt(read, VOQVPShow, VOQVPMesh), S_OK);
  int show = -1;
  EXPECT_EQ(read.GetShowAttr(show), S_OK);
  EXPECT_EQ(show, 0) << "the good write was kept";
  VOQFaultGuard fault("VOQIVisProperties::SetPropertiesAtt");
  // The arguments are those of the good write, so the failure comes from the host and is E_FAIL;
  // E_INVALIDARG is kept for bad arguments.
  EXPECT_EQ(properties_->SetPropertiesAtt(held, VOQVPShow, VOQVPMesh), E_FAIL);
}

TEST(VisPropertiesValues, OnlyHeldValuesAreAnswered) {
  VOQVisPropertiesValues v;
  VOQSymbolType symbol = VOQSymbolStar;
  // Asking for a value the set does not hold fails and leaves the caller's variable as it was,
  // here the star.
  EXPECT_EQ(v.GetSymbolType(symbol), E_FAIL);
  EXPECT_EQ(symbol, VOQSymbolStar);
  EXPECT_EQ(v.SetSymbolType(static_cast<VOQSymbolType>(0)), E_INVALIDARG);
  // Colour parts end at 255, the show flag takes 0 or 1, and line type 0 is refused.
  EXPECT_EQ(v.SetColor(256, 0, 0), E_INVALIDARG);
  EXPECT_EQ(v.SetShowAttr(2), E_INVALIDARG);
  EXPECT_EQ(v.SetLineType(0), E_INVALIDARG);
  // A refused value is not stored, not even in part: the set still holds nothing after the four
  // calls.
  EXPECT_FALSE(v.Holds(VOQVPSymbol) || v.Holds(VOQVPColor) || v.Holds(VOQVPShow) || v.Holds(VOQVPLineType));
  EXPECT_EQ(v.SetSymbolType(VOQSymbolSmallDot), S_OK);
  EXPECT_EQ(v.GetSymbolType(symbol), S_OK);
  EXPECT_EQ(symbol, VOQSymbolSmallDot);
}
}  // namespace

TEST(VisPropertiesValues, SetSymbolTakesTheStoredIntegerOfASymbol) {
  // A feature keeps its symbol as an integer (-1 when it gives none).
  struct Case {
    int stored;
    HRESULT result;
  } cases[] = {{VOQSymbolFullCircle, S_OK}, {VOQSymbolCross, S_OK}, {VOQSymbolFullSquare2, S_OK},
               {0, E_INVALIDARG},           {-1, E_INVALIDARG},     {14, E_INVALIDARG}};
  for (const Case& c : cases) {
    VOQVisPropertiesValues values;
    EXPECT_EQ(values.SetSymbol(c.stored), c.result) << c.stored;
    VOQSymbolType symbol = VOQSymbolStar;
    // A refused integer leaves the set without a symbol, so the getter fails with E_FAIL and the
    // star stays in place. A feature that stores -1 therefore imposes no symbol.
    EXPECT_EQ(values.GetSymbolType(symbol), c.result == S_OK ? S_OK : E_FAIL) << c.stored;
    EXPECT_EQ(symbol, c.result == S_OK ? static_cast<VOQSymbolType>(c.stored) : VOQSymbolStar) << c.stored;
  }
}
