// What features answer of graphic materials (the values and calls of the image mapping's
// sequence, recorded) and surface properties; the viewers the host knows; and texture coordinates given
// to a representation's faces by a mapping operator.
#include <gtest/gtest.h>

#include "VOQ3DBagRep.h"
#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFrmLayout.h"
#include "VOQGraphicMaterial.h"
#include "VOQIGraphicMaterial.h"
#include "VOQISurfacicGraphicProperties.h"
#include "VOQMappingOperator.h"
#include "VOQOffscreenFixtures.h"

using namespace VOQOffscreenFixtures;

namespace {

// Checks what the host records when a display works on it: material calls and surface modes on a
// feature, the viewers reached directly or through a layout, and texture coordinates written into
// faces. The feature tests share a fixture that makes a document with one feature and drops the
// interface handles before the document. The viewer test sets process-wide pointers and puts them
// back to null itself, while the texture test builds a small tree of representations and runs two
// operators over it in turn.
class VOQFeatureMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnElementBase",
                                                           "VeltrixPhase2.feat");
    materials_ = feature_;
    ASSERT_TRUE(materials_);
  }
  void TearDown() override {
    // Disarmed first, so that a fault left armed by one test cannot make the next one fail.
    VOQFaultPoints::DisarmAll();
    materials_ = nullptr;
    feature_ = nullptr;
    document_->Release();
  }
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQIGraphicMaterial_var materials_;
};

TEST_F(VOQFeatureMaterialTest, TheImageMappingsCallsAreRecordedWithTheirValues) {
  // The sequence with which the image mapping replaces its display's material.
  VOQGraphicMaterial_var first, second;
  // Attach adds no reference, so the test holds exactly one on each material; the count checked at
  // the end depends on it.
  first.Attach(new VOQGraphicMaterial);
  second.Attach(new VOQGraphicMaterial);
  ASSERT_EQ(materials_->ApplyMaterial(first, "VOQTrnImageMappingVisu", 2), S_OK);
  VOQBaseUnknown* current = nullptr;
  ASSERT_EQ(materials_->GetCurrentMaterial(current), S_OK);
  EXPECT_EQ(current, static_cast<VOQBaseUnknown*>(first.get()));
  // GetCurrentMaterial hands out a reference; without this release the final count would be one
  // too high.
  current->Release();
  materials_->InvalidateMaterialCache();
  EXPECT_EQ(materials_->RemoveMaterial("VOQTrnImageMappingVisu", 0), S_OK);
  ASSERT_EQ(materials_->ApplyMaterial(second, "VOQTrnImageMappingVisu", 2), S_OK);
  EXPECT_EQ(materials_->RefreshMaterials(2, 0), S_OK);
  // Apply, remove, apply leaves one material, the second.
  EXPECT_EQ(materials_->GetNbMaterials(), 1);
  // Refused calls change nothing and are not recorded.
  EXPECT_EQ(materials_->ApplyMaterial(first, "VOQTrnImageMappingVisu", 3), E_INVALIDARG);
  EXPECT_EQ(materials_->RemoveMaterial("VOQTrnImageMappingVisu", -1), E_INVALIDARG);
  {
    // The arguments of the next call are valid, so its failure comes from the fault alone; the
    // block ends the fault right after it.
    VOQFaultGuard guard("VOQIGraphicMaterial::ApplyMaterial");
    EXPECT_EQ(materials_->ApplyMaterial(first, "Other", 1), E_FAIL);
  }
  // The three refused calls are absent, and so are the queries GetCurrentMaterial and
  // GetNbMaterials.
  EXPECT_EQ(materials_->GetCallRecord(),
            (std::vector<std::string>{"apply VOQTrnImageMappingVisu 2", "invalidate", "remove VOQTrnImageMappingVisu 0",
                                      "apply VOQTrnImageMappingVisu 2", "refresh 2 0"}));
  // AddRef returns the new count, which serves here to read it: 1 for the test plus 1 for this
  // call. A feature still holding the removed material would give 3.
  EXPECT_EQ(first->AddRef(), 2u) << "the replaced material is released: the test's reference and this one";
  first->Release();
}

TEST_F(VOQFeatureMaterialTest, SurfacePropertiesRecordTheirModes) {
  VOQISurfacicGraphicProperties_var surface(feature_);
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->GetSurfacicProperties(), 0);
  EXPECT_EQ(surface->SetSurfacicProperties(9), S_OK);
  // The second mode replaces the first rather than being combined with it: the value read back is
  // 3, not 11, while the call record keeps both 9 and 3.
  EXPECT_EQ(surface->SetSurfacicProperties(3), S_OK);
  EXPECT_EQ(surface->GetSurfacicProperties(), 3);
  EXPECT_EQ(surface->GetSurfacicPropertiesCalls(), (std::vector<int>{9, 3}));
}

TEST(VOQViewer, TheSelectedTheCurrentAndTheLayoutsViewerRecordTheirEnvironment) {
  // These pointers belong to the process, so the test counts on earlier ones having left them
  // null.
  EXPECT_EQ(VOQViewer::GetSelectedViewer(), nullptr);
  EXPECT_EQ(VOQViewer::GetCurrentViewer(), nullptr);
  EXPECT_EQ(VOQFrmLayout::GetCurrentLayout(), nullptr);
  VOQViewer_var selected, current, shown;
  selected.Attach(VOQViewer::Create());
  current.Attach(VOQViewer::Create());
  shown.Attach(VOQViewer::Create());
  VOQViewer::SetSelectedViewer(selected);
  VOQViewer::SetCurrentViewer(current);
  VOQFrmLayout_var layout;
  layout.Attach(VOQFrmLayout::Create());
  VOQFrmWindow_var window;
  // The third viewer is reached only by way of the layout and its current window, which keeps it
  // distinct from the selected and the current one.
  window.Attach(VOQFrmWindow::Create(shown));
  layout->SetCurrentWindow(window);
  VOQFrmLayout::SetCurrentLayout(layout);
  EXPECT_EQ(VOQViewer::GetSelectedViewer(), selected.get());
  EXPECT_EQ(VOQViewer::GetCurrentViewer(), current.get());
  EXPECT_EQ(VOQFrmLayout::GetCurrentLayout()->GetCurrentWindow()->GetViewer(), shown.get());
  EXPECT_EQ(shown->GetInfiniteEnvironment(), "Default");
  EXPECT_EQ(shown->SetInfiniteEnvironment("BlueDesign"), S_OK);
  // An empty name is refused without effect: the environment stays BlueDesign and the number of
  // changes stays 1 after two calls.
  EXPECT_EQ(shown->SetInfiniteEnvironment(""), E_INVALIDARG);
  EXPECT_EQ(shown->GetInfiniteEnvironment(), "BlueDesign");
  EXPECT_EQ(shown->GetNbEnvironmentChanges(), 1);
  // Reset while the local handles still hold the objects, so that no later test meets a viewer or
  // layout of this one.
  VOQViewer::SetSelectedViewer(nullptr);
  VOQViewer::SetCurrentViewer(nullptr);
  VOQFrmLayout::SetCurrentLayout(nullptr);
  EXPECT_EQ(VOQViewer::GetSelectedViewer(), nullptr);
}

// An operator that overrides only the array overload, as the host's planar operators do:
// u = 2 x, v = y + 1.
class DoublingOperator : public VOQMappingOperator {
 public:
  void ComputeTextureCoordinates(const float* vertices, int nbVertices, const float*, int, const int*, int,
                                 float* uvw, const VOQGraphicPrimitive*) override {
    // Vertices and results both take three floats per vertex, so the output needs room for 3 *
    // nbVertices values; the third is written as 0 rather than left unset.
    for (int i = 0; i < nbVertices; ++i) {
      uvw[3 * i] = 2 * vertices[3 * i];
      uvw[3 * i + 1] = vertices[3 * i + 1] + 1;
      uvw[3 * i + 2] = 0;
    }
  }
  using VOQMappingOperator::ComputeTextureCoordinates;
};

TEST(VOQTextureCoordinates, EveryFaceBelowARepresentationTakesTheOperatorsCoordinates) {
  VOQ3DFaceGP* top = Rectangle(0, 0, 1, 1);
  // This face starts with coordinates of its own, all 5, to show that an update overwrites
  // existing ones.
  VOQ3DFaceGP* hidden = Rectangle(2, 0, 3, 1, 0, {5, 5, 5, 5, 5, 5, 5, 5});
  VOQ3DCustomRep* inner = Rep({{hidden, Colour(0, 0, 0)}});
  // Hiding the representation must not exempt its face: the update reaches it all the same.
  inner->SetShow(0);
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  VOQ3DCustomRep* outer = Rep({{top, Colour(0, 0, 0)}});
  ASSERT_EQ(bag->AddChild(*outer), S_OK);
  ASSERT_EQ(bag->AddChild(*inner), S_OK);
  auto* op = new DoublingOperator;
  EXPECT_EQ(bag->UpdateTextureCoordinates(nullptr), E_INVALIDARG);
  ASSERT_EQ(bag->UpdateTextureCoordinates(op), S_OK);
  EXPECT_EQ(top->GetTextureDimension(), 3);
  // The corners (0,0), (1,0), (1,1), (0,1) become (0,1), (2,1), (2,2), (0,2), each followed by a
  // 0.
  EXPECT_EQ(top->GetTextureCoordinates(), (std::vector<float>{0, 1, 0, 2, 1, 0, 2, 2, 0, 0, 2, 0}));
  // The first corner of the hidden face lies at x = 2, which doubles to 4.
  EXPECT_EQ(hidden->GetTextureCoordinates()[0], 4.0f);
  // The base operator maps the plan: u = x, v = y.
  auto* base = new VOQMappingOperator;
  // Applied to the inner representation directly, this replaces the doubled values: the first u
  // goes from 4 back to 2.
  ASSERT_EQ(inner->UpdateTextureCoordinates(base), S_OK);
  EXPECT_EQ(hidden->GetTextureCoordinates(), (std::vector<float>{2, 0, 0, 3, 0, 0, 3, 1, 0, 2, 1, 0}));
  EXPECT_EQ(base->NeedUVMesh(), 0);
  base->SendMaterialNotification();
  EXPECT_EQ(base->GetNbMaterialNotifications(), 1);
  base->Destroy();
  op->Destroy();
  bag->Destroy();
}

}  // namespace
