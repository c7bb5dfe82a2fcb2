// Drafting services of cloud features: the colour in which a feature's points are shown.
#include <gtest/gtest.h>

#include "VOQCivilFeatureServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDftGenServices.h"
#include "VOQDocument.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldVisUtilitiesUniCell.h"

// Takes one feature through the states that decide its answer: no result body, a body without
// colours, a cell colour on the first cloud, then a shown colour on the second. The outputs r, g
// and b are shared by all the calls and start at -1, a value no colour has, so a refused call that
// wrote to them would be noticed.
TEST(CldDftGenServices, ThePointColourIsTheShownColourElseTheCellColour) {
  VOQDocument* document = VOQDocument::Create();
  {
    // The inner block drops the handles before the document's own reference is released below.
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQISpecObject_var feature =
        VOQCivilFeatureServices::InstanciateFeature(document->GetFeatContainer(), "TrnSurface", "VeltrixPhase2.feat");
    int r = -1, g = -1, b = -1;
    EXPECT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, VOQCldDftGenServices::Points), E_FAIL) << "no body";

    VOQCldBody* body = factory->CreateCldBody();
    VOQCldCloud* first = factory->CreateCldCloud(body);
    VOQCldCloud* second = factory->CreateCldCloud(body);
    first->AddPoint(0, 0, 0);
    second->AddPoint(1, 1, 1);
    body->AddCell(first);
    body->AddCell(second);
    feature->SetResult(body);
    EXPECT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 4), E_FAIL) << "no colour anywhere";
    EXPECT_EQ(r, -1) << "outputs untouched";

    VOQCldCellAttributes::GetCellAttributes(first, 1)->SetCellColor(10, 20, 30);
    ASSERT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 4), S_OK);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30})) << "the cell colour";

    // The shown colour goes on the second cloud while the cell colour stays on the first, so it
    // wins even from a later cell.
    VOQICldVisUtilitiesUniCell_var shown(second);
    shown->SetColor(200, 100, 50);
    ASSERT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 4), S_OK);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 100, 50})) << "a shown colour comes first";

    // Selector 2 is refused as an argument although a colour exists by now; a null feature fails
    // with the same code as a missing body.
    EXPECT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 2), E_INVALIDARG);
    EXPECT_EQ(VOQCldDftGenServices::GetColor(nullptr, r, g, b, 4), E_FAIL);
  }
  document->Release();
}
