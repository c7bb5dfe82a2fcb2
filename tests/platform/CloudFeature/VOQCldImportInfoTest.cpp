// What the cloud-feature layer gives an import: the model's protected factory, the
// information lines of an import, and the lists of pointers that a build hands its command.
#include <gtest/gtest.h>

#include "VOQCivilFeatureServices.h"
#include "VOQCldFeatToCmdGateway.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"

namespace {

// Each test works on one import feature in a document of its own. No geometric factory is given to
// the document here, which lets the first test see one being made on demand.
class ImportInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnGeolocatedImport",
                                                           "VeltrixPhase2.feat");
    ASSERT_TRUE(feature_);
  }
  void TearDown() override {
    // The feature handle is dropped before the document that holds the feature is released.
    feature_ = nullptr;
    document_->Release();
  }
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
};

TEST_F(ImportInfo, TheProtectedFactoryIsTheDocumentsModelFactory) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(feature_));
  ASSERT_TRUE(factory);
  // Both sides are compared as VOQBaseUnknown pointers because the two handles have different
  // static types. The second request below must return the same factory, not another one.
  EXPECT_EQ(static_cast<VOQBaseUnknown*>(factory.get()), document_->GetGeometricFactory()) << "made on first use";
  VOQGeoFactoryProtected_var again;
  again.Attach(VOQCldGenServices::GetZEKFactory(feature_));
  EXPECT_EQ(again.get(), factory.get());
  EXPECT_EQ(factory->GetModelScale(), 0.001) << "a model unit is a millimetre";
  EXPECT_EQ(VOQCldGenServices::GetZEKFactory(nullptr), nullptr);
}

TEST_F(ImportInfo, LinesCountTheCellsPointsAndTrianglesAndGiveTheBox) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(feature_));
  VOQCldBody* body = factory->CreateCldBody();
  VOQCldPolygon* mesh = factory->CreateCldPolygon(body);
  // The arrays are flat: three coordinates to a vertex and three vertex numbers, counted from 1,
  // to a triangle. That makes four vertices and two triangles.
  const double xyz[12] = {0, 0, 1, 1000, 0, 2, 1000, 1000, 3, 0, 1000, 4.5};
  const int triangles[6] = {1, 2, 3, 1, 3, 4};
  ASSERT_EQ(mesh->SetPointsAndTriangles(4, xyz, 2, triangles), S_OK);
  VOQCldCloud* cloud = factory->CreateCldCloud(body);
  // This one point brings the total to 5 and stretches the box over both cells: x starts at -5,
  // and z at 0 although the lowest mesh vertex is at 1.
  cloud->AddPoint(-5, 0, 0);
  body->AddCell(mesh);
  body->AddCell(cloud);

  // The list starts with a line of its own to show that the information is appended and earlier
  // lines stay.
  VOQListValVOQUnicodeString lines{"kept"};
  ASSERT_EQ(VOQCldGenServices::CollectImportInfo(feature_, lines, body), S_OK);
  EXPECT_EQ(lines, (VOQListValVOQUnicodeString{"kept", "Cells imported: 2", "Points: 5", "Triangles: 2",
                                              "Box (mm): [-5.000, 1000.000] x [0.000, 1000.000] x [0.000, 4.500]"}));

  lines.RemoveAll();
  // A missing body is not an error: it gives S_FALSE and one line saying so. A missing feature
  // fails and leaves the list as it was, still with that single line.
  EXPECT_EQ(VOQCldGenServices::CollectImportInfo(feature_, lines, nullptr), S_FALSE);
  EXPECT_EQ(lines, VOQListValVOQUnicodeString{"Nothing was imported."});
  EXPECT_EQ(VOQCldGenServices::CollectImportInfo(nullptr, lines, body), E_FAIL);
  EXPECT_EQ(lines.Size(), 1);
}

TEST_F(ImportInfo, TheCommandKeepsTheListsOfPointersItIsSent) {
  VOQICldFeatToCmdGateway_var gateway = feature_;
  // The cast reaches the implementation, which keeps the lists it was sent, so that the test can
  // read them back.
  auto* kept = dynamic_cast<VOQCldFeatToCmdGateway*>(gateway.get());
  ASSERT_NE(kept, nullptr);
  VOQUnicodeString a("first"), b("second");
  // The list carries plain addresses under a borrowed pointer type. The strings are not
  // VOQBaseUnknown objects, so a receiver must cast back before use, and both strings must live as
  // long as the list is read.
  VOQListPtrVOQBaseUnknown sent{reinterpret_cast<VOQBaseUnknown*>(&a), reinterpret_cast<VOQBaseUnknown*>(&b)};
  ASSERT_EQ(gateway->SendToCommand(sent), S_OK);
  ASSERT_EQ(kept->GetNbPointerMessages(), 1);
  // Messages and their entries both count from 1: this is the second pointer of the first list. A
  // number past the last message gives null.
  EXPECT_EQ(*reinterpret_cast<VOQUnicodeString*>((*kept->GetPointerMessage(1))[2]), "second");
  EXPECT_EQ(kept->GetPointerMessage(2), nullptr);
  EXPECT_EQ(kept->GetNbMessages(), 0) << "the integer messages are apart";
  // A send that fails must not be kept, so the count stays at 1.
  VOQFaultGuard failing("VOQICldFeatToCmdGateway::SendToCommand");
  EXPECT_EQ(gateway->SendToCommand(sent), E_FAIL);
  EXPECT_EQ(kept->GetNbPointerMessages(), 1);
}

}  // namespace
