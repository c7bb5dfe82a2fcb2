// The host's display of a draped terrain: the faces of its mesh cells, drawn with the
// material the image mapping applied, their texture coordinates from that material's
// mapping operator.
#include <gtest/gtest.h>

#include <vector>

#include "VOQ3DFaceGP.h"
#include "VOQFeatureDisplay.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQGraphicMaterial.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIGraphicMaterial.h"
#include "VOQMappingOperator.h"
#include "VOQRep.h"
#include "VOQShaderScene.h"

namespace {

// Walks the tree depth first, children before the node's own primitives. Indices run from 1 to the
// count inclusive, and primitives that are not faces are skipped. The pointers gathered still
// belong to the representation, so they may be used only while it is held.
void Faces(const VOQRep* rep, std::vector<const VOQ3DFaceGP*>& faces) {
  for (int i = 1; i <= rep->GetNbChildren(); ++i) Faces(rep->GetChild(i), faces);
  for (int i = 1; i <= rep->GetNbPrimitives(); ++i)
    if (const auto* face = dynamic_cast<const VOQ3DFaceGP*>(rep->GetPrimitive(i))) faces.push_back(face);
}

TEST(VOQTrnImageMappingTerrainDisplayTest, TheTerrainsFacesCarryTheDrapesTextureCoordinates) {
  VOQShaderScene scene("EPSG:32632", {0.0, 0.0});
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQCldBody* body = factory->CreateCldBody();
  VOQCldPolygon* mesh = factory->CreateCldPolygon(body);
  for (VOQMathPoint p : {VOQMathPoint(0, 0, 0), {200, 0, 1}, {200, 200, 2}, {0, 200, 1}}) mesh->AddVertex(p);
  // Vertex numbers start at 1. The two triangles share the diagonal from vertex 1 to vertex 3 and
  // together cover the 200 x 200 square.
  mesh->AddTriangle(1, 2, 3);
  mesh->AddTriangle(1, 3, 4);
  body->AddCell(mesh);
  scene.terrain->SetResult(body);
  scene.mapping->SetImageQuality(10);
  scene.AddImage("all.png", 4, 4, 3, 0.0, 0.0, 200.0, 200.0,
                 [](int b, int x, int y) { return static_cast<unsigned char>(40 * b + 30 * x + 10 * y); });

  {
    // The block lets go of the undraped representation before the drape is computed. Finding no
    // material here shows that the one read later comes from the mapping.
    VOQVar<VOQRep> plain;
    plain.Attach(VOQFeatureDisplay::BuildRep(scene.terrain));
    ASSERT_TRUE(plain) << "undraped, the terrain shows its mesh";
    EXPECT_EQ(plain->GetGraphicMaterial(), nullptr);
  }
  testing::internal::CaptureStdout();
  // Called for its effect on the terrain, which receives its material during this call. Standard
  // output is captured because the display prints to it.
  ASSERT_NE(VOQI3DGeoVisu_var(scene.mapping)->GiveRep(), nullptr);
  testing::internal::GetCapturedStdout();
  VOQBaseUnknown* shown = nullptr;
  VOQIGraphicMaterial_var(VOQBaseUnknown_var(scene.terrain))->GetCurrentMaterial(shown);
  VOQBaseUnknown_var held;
  // GetCurrentMaterial hands out a counted reference. Attach takes it over, so the material lives
  // to the end of the test and is released once.
  held.Attach(shown);
  auto* material = dynamic_cast<VOQGraphicMaterial*>(shown);
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->GetMappingOperator(), nullptr);

  VOQVar<VOQRep> rep;
  rep.Attach(VOQFeatureDisplay::BuildRep(scene.terrain));
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->GetGraphicMaterial(), material);
  std::vector<const VOQ3DFaceGP*> faces;
  Faces(rep.get(), faces);
  // Without this check an empty list would let the loop below pass with nothing compared.
  ASSERT_FALSE(faces.empty());
  for (const VOQ3DFaceGP* face : faces) {
    // Three floats are stored per vertex, though only the first two, u and v, are compared below.
    ASSERT_EQ(face->GetTextureCoordinates().size(), static_cast<std::size_t>(face->GetNbVertices()) * 3);
    for (int v = 0; v < face->GetNbVertices(); ++v) {
      float uvw[3] = {-1.0f, -1.0f, -1.0f};
      // The expected values come from the material's own operator, asked for one vertex at a time.
      // Positions are packed x, y, z, so vertex v starts at float 3 * v.
      material->GetMappingOperator()->ComputeTextureCoordinates(&face->GetVertices()[3 * v], 1, nullptr, 0, nullptr,
                                                                0, uvw, nullptr);
      for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(face->GetTextureCoordinates()[3 * v + k], uvw[k]) << v;
    }
  }
  EXPECT_EQ(VOQFeatureDisplay::BuildRep(nullptr), nullptr);
  EXPECT_EQ(VOQFeatureDisplay::BuildRep(factory), nullptr) << "no feature";
  EXPECT_EQ(VOQFeatureDisplay::BuildRep(VOQISpecObject_var(scene.mapping)), nullptr) << "a feature without result";
}

}  // namespace
