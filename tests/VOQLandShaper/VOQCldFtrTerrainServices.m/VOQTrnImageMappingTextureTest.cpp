// The drawings' texture pipeline: the single-shader material of a mapping's images, the
// offscreen render of a representation drawn with it (sizes, orientation, the drape program),
// the outline and face representations, the face and outline images of the mapping, and the
// debug output of a texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DPlanarFaceGP.h"
#include "VOQAssertionCount.h"
#include "VOQBody.h"
#include "VOQFace.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQLandShaperExport.h"
#include "VOQPixelImage.h"
#include "VOQShaderPipelineTest.h"
#include "VOQShaderScene.h"
#include "VOQTerrainTestFiles.h"
#include "VOQTraceCapture.h"
#include "VOQTexturePixelImage.h"
#include "VOQTrnImageMappingGraphicMaterial.h"
#include "VOQTrnImageMappingServices.h"
#include "VOQZEKTessFanIter.h"
#include "VOQZEKTessPointIter.h"
#include "VOQZEKTessPolyIter.h"
#include "VOQZEKTessStripeIter.h"
#include "VOQZEKTessTrianIter.h"
#include "VisTextureFactory.h"

using S = VOQTrnImageMappingServices;
using Pixel = std::array<int, 4>;

// The rendering tests go through the helpers in a fixed order: Material turns the scene's images
// into shader parameters, Outline makes something to draw, Render draws it offscreen, and At reads
// pixels back. The material must be built after the images are added, and the mapping's image
// quality must be set before Render, since it decides the pixel counts.
class VOQTrnImageMappingTextureTest : public VOQShaderPipelineTest {
 protected:
  static HRESULT ImageSize(int quality, double w, double h, bool drawing, int& columns, int& rows) {
    return S::ComputeImageSize(quality, w, h, drawing, columns, rows);
  }
  static HRESULT RepOverTessellation(unsigned char planar, short orientation, VOQZEKTessPointIter* points,
                                     VOQZEKTessStripeIter* strips, VOQZEKTessFanIter* fans,
                                     VOQZEKTessPolyIter* polygons, VOQZEKTessTrianIter* triangles, VOQ3DRep*& rep) {
    return S::Create3DRepOverFaceFromTesselation(planar, orientation, points, strips, fans, polygons, triangles, rep);
  }

  // The material of the scene's images.
  static VOQVar<VOQTrnImageMappingGraphicMaterial> Material(
      VOQShaderScene& scene, VOQITrnImageMapping::TrnIMBlendMode blend = VOQITrnImageMapping::TrnIMBlendNone) {
    // Starts as null because a failing call leaves the argument untouched; Attach would otherwise
    // take over a stray pointer.
    VOQTrnImageMappingGraphicMaterial* made = nullptr;
    EXPECT_EQ(S::UpdateTextureShaders(scene.mapping, made, blend), S_OK);
    VOQVar<VOQTrnImageMappingGraphicMaterial> material;
    material.Attach(made);
    return material;
  }

  // The representation of the outline `points` (z 0).
  static VOQVar<VOQ3DRep> Outline(const std::vector<VOQMathPoint>& points) {
    // Both points are zero since they matter for the texture coordinates, which this helper throws
    // away. The images are placed through the material's TerrainMinMax rectangles instead.
    VOQMathPoint2D upperLeft(0.0, 0.0), centre(0.0, 0.0);
    int* triangles = nullptr;
    float* normals = nullptr;
    float* texture = nullptr;
    VOQ3DRep* rep = nullptr;
    EXPECT_EQ(S::CreatePolygonalRep(points, upperLeft, centre, triangles, normals, texture, rep), S_OK);
    // The three arrays belong to the caller, while the representation goes on being rendered after
    // they are freed. It must therefore not rely on them.
    delete[] triangles;
    delete[] normals;
    delete[] texture;
    VOQVar<VOQ3DRep> held;
    held.Attach(rep);
    return held;
  }

  // Renders `rep` in the drawing or bake mode over the rectangle about `centre`.
  static std::unique_ptr<VOQPixelImage, void (*)(VOQPixelImage*)> Render(
      VOQShaderScene& scene, VOQ3DRep* rep, const VOQTrnImageMappingGraphicMaterial* material, double w, double h,
      VOQMathPoint2D centre, bool drawing, std::array<float, 3> up = {0.0f, 1.0f, 0.0f},
      std::array<unsigned char, 4> background = {10, 20, 30, 255}) {
    // Stays null when the bake mode returns S_OK without an image, so callers assert on the
    // pointer before reading pixels.
    VOQPixelImage* image = nullptr;
    EXPECT_EQ(S::GenerateTextureImageShader(rep, scene.mapping, w, h, centre, material, image, background, up, drawing),
              S_OK);
    // The image is reference counted, hence the custom deleter that calls Release and not delete.
    return {image, [](VOQPixelImage* i) {
              if (i) i->Release();
            }};
  }

  // Pixels are stored row by row without padding: with 1000 columns of 4 bytes, (250, 500) starts
  // at byte (500 * 1000 + 250) * 4 = 2001000. Images without an alpha byte report 255, so one kind
  // of expectation fits both formats. Coordinates are not checked against the size.
  static Pixel At(const VOQPixelImage& image, int x, int y) {
    int w = 0, h = 0;
    image.GetSize(w, h);
    const std::uint8_t* p = image.GetPixels() + (static_cast<std::size_t>(y) * w + x) * image.GetBytesPerPixel();
    return {p[0], p[1], p[2], image.GetBytesPerPixel() == 4 ? p[3] : 255};
  }
};

namespace {

// Texel (i, j) of the 4 x 4 checker: red after its column, green after its row, blue on
// every other cell.
unsigned char Checker(int b, int x, int y) {
  // Red and green take the values 40, 90, 140 and 190, so the two together identify a cell: cell
  // (1, 2) is (90, 140, 255). Mirrored or swapped axes therefore show up as wrong colours.
  return static_cast<unsigned char>(b == 1 ? 40 + 50 * x : b == 2 ? 40 + 50 * y : (x + y) % 2 ? 255 : 0);
}
Pixel CheckerCell(int i, int j) { return {Checker(1, i, j), Checker(2, i, j), Checker(3, i, j), 255}; }

// One step of tolerance absorbs the rounding of rendered colours. Checks of the background pass 0,
// since that colour has to come through unchanged.
void ExpectNear(const Pixel& got, const Pixel& expected, const std::string& where, int tolerance = 1) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], expected[k], tolerance) << where << " component " << k;
}

// Counter-clockwise and without repeating the first point, since a repeated one would be refused
// as a zero-length edge. The side of 40 gives each texel of a 4 x 4 image 10 units.
const std::vector<VOQMathPoint> kSquare = {{0.0, 0.0, 0.0}, {40.0, 0.0, 0.0}, {40.0, 40.0, 0.0}, {0.0, 40.0, 0.0}};

}  // namespace

TEST_F(VOQTrnImageMappingTextureTest, ThreeImagesOfTwoTilesTakeSamplersOneToSix) {
  VOQShaderScene scene;
  // Each image is 100 pixels wide and is cut into tiles of 64 and 36. The gaps of 1000 units
  // between images make a tile given to the wrong image obvious.
  for (int k = 0; k < 3; ++k)
    scene.AddImage("t" + std::to_string(k) + ".png", 100, 4, 3, 1000.0 * k, 0.0, 1000.0 * k + 100.0, 4.0,
                   [k](int b, int x, int y) { return static_cast<unsigned char>(k * 20 + b + x + y); });
  VOQVar<VOQTrnImageMappingGraphicMaterial> material = Material(scene);
  ASSERT_TRUE(material);
  EXPECT_EQ(material->GetShaderFileName(), "UpdateTexture.xml");
  EXPECT_EQ(VOQFloatOf(*material, "NbTerrains"), 6.0f);
  for (int s = 1; s <= 6; ++s) {
    // Two consecutive samplers belong to one image: s = 4 gives k = 1 and the second tile, so x
    // 1064 to 1100.
    const int k = (s - 1) / 2;
    const bool first = s % 2 == 1;
    const float x0 = 1000.0f * k + (first ? 0.0f : 64.0f), x1 = 1000.0f * k + (first ? 64.0f : 100.0f);
    EXPECT_EQ(VOQColourOf(*material, "TerrainMinMax_" + std::to_string(s)), (std::array<float, 4>{x0, 0.0f, x1, 4.0f}))
        << s;
    IVisTexturePtr texture = VOQTextureOf(*material, "ColorMapTexture" + std::to_string(s));
    ASSERT_TRUE(texture) << s;
    EXPECT_EQ(texture->GetWidth(), first ? 64 : 36);
  }
  EXPECT_FALSE(VOQTextureOf(*material, "ColorMapTexture7"));
  // The percentages are cut to whole numbers, 33.3 to 33 and 66.7 to 66. There is one for each
  // image and none for the separate tiles.
  EXPECT_EQ(scene.observer->percents, (std::vector<int>{33, 66, 100}));
  EXPECT_EQ(scene.observer->done, std::vector<int>{1});
  // Set to 9, a value that is neither answer, so a call that wrote nothing would be noticed.
  unsigned char displayed = 9;
  EXPECT_EQ(S::IsMappedImgDisplayed(scene.terrain, displayed), S_OK);
  EXPECT_EQ(displayed, 1);
}

TEST_F(VOQTrnImageMappingTextureTest, AFailedMaterialIsNeitherHandedOutNorKept) {
  VOQShaderScene scene;
  // A made-up address that is compared and not dereferenced. It shows that failing calls leave the
  // caller's pointer exactly as it was, without even setting it to null.
  VOQTrnImageMappingGraphicMaterial* sentinel = reinterpret_cast<VOQTrnImageMappingGraphicMaterial*>(0x10);
  VOQTrnImageMappingGraphicMaterial* material = sentinel;
  EXPECT_EQ(S::UpdateTextureShaders(scene.mapping, material, VOQITrnImageMapping::TrnIMBlendNone), E_FAIL)
      << "no image";
  EXPECT_EQ(S::UpdateTextureShaders(nullptr, material, VOQITrnImageMapping::TrnIMBlendNone), E_UNEXPECTED);
  // After a failure for want of images the terrain does not count as showing a mapped image.
  unsigned char displayed = 9;
  EXPECT_EQ(S::IsMappedImgDisplayed(scene.terrain, displayed), S_OK);
  EXPECT_EQ(displayed, 0);
  EXPECT_EQ(S::IsMappedImgDisplayed(nullptr, displayed), E_UNEXPECTED);

  // 8 x 4 blocks of 64 make 32 tiles. Sampler 24 is skipped, so 31 tiles fill samplers 1 to 32 and
  // one is left over.
  scene.AddImage("32.png", 8 * 64, 4 * 64, 3, 0.0, 0.0, 512.0, 256.0, Checker);
  EXPECT_EQ(S::UpdateTextureShaders(scene.mapping, material, VOQITrnImageMapping::TrnIMBlendNone), E_FAIL)
      << "the 32nd tile would take sampler 33";
  // The terrain shows the material of the first failure until the second replaces it.
  const long live = VOQBaseUnknown::LiveCount();
  // This call makes a material, puts it on the terrain in place of the earlier one and then fails.
  // An equal count means that the reference the call itself held was released.
  EXPECT_EQ(S::UpdateTextureShaders(scene.mapping, material, VOQITrnImageMapping::TrnIMBlendNone), E_FAIL);
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), live) << "the failed call keeps no material";
  EXPECT_EQ(material, sentinel);
}

TEST_F(VOQTrnImageMappingTextureTest, TheImageSizeFollowsTheQualityAndTheRectangle) {
  // Quality 50 gives the longer side 5000 pixels. A drawing scales the other side by the
  // rectangle, 5000 * 100 / 300 = 1666.7, rounded to 1667, and takes negative extents by
  // magnitude. The bake mode ignores the proportions and is square. Quality runs from 10 to 100
  // inclusive.
  struct Case {
    int quality;
    double w, h;
    bool drawing;
    HRESULT result;
    int columns, rows;
  } cases[] = {
      {50, 300.0, 100.0, true, S_OK, 5000, 1667},  {50, 100.0, 300.0, true, S_OK, 1667, 5000},
      {50, -300.0, 100.0, true, S_OK, 5000, 1667}, {50, 300.0, 100.0, false, S_OK, 5000, 5000},
      {11, 100.0, 100.0, true, S_OK, 1099, 1099},  {100, 10.0, 10.0, false, S_OK, 10000, 10000},
      {10, 10.0, 10.0, true, S_OK, 1000, 1000},    {9, 10.0, 10.0, true, E_FAIL, -1, -1},
      {101, 10.0, 10.0, false, E_FAIL, -1, -1},
  };
  for (const Case& c : cases) {
    // The -1 has to survive a refused quality, which shows that the outputs are written on success
    // alone.
    int columns = -1, rows = -1;
    EXPECT_EQ(ImageSize(c.quality, c.w, c.h, c.drawing, columns, rows), c.result) << c.quality;
    EXPECT_EQ(columns, c.columns) << c.quality << " " << c.w << " x " << c.h;
    EXPECT_EQ(rows, c.rows) << c.quality << " " << c.w << " x " << c.h;
  }

  VOQShaderScene scene;
  scene.AddImage("c.png", 4, 4, 3, 0.0, 0.0, 40.0, 40.0, Checker);
  VOQVar<VOQTrnImageMappingGraphicMaterial> material = Material(scene);
  VOQVar<VOQ3DRep> rep = Outline(kSquare);
  // The setter accepts 9 and returns S_OK. The range is enforced later, when an image is
  // generated, so a bad quality surfaces there as E_FAIL.
  ASSERT_EQ(scene.mapping->SetImageQuality(9), S_OK);
  VOQPixelImage* image = nullptr;
  EXPECT_EQ(S::GenerateTextureImageShader(rep, scene.mapping, 40.0, 40.0, {20.0, 20.0}, material, image, {0, 0, 0, 0},
                                          {0.0f, 1.0f, 0.0f}, true),
            E_FAIL);
  EXPECT_EQ(image, nullptr);
  // The quality is still 9 here, yet the answer is E_UNEXPECTED and not E_FAIL: in the drawing
  // mode a missing representation is noticed before the size is worked out.
  EXPECT_EQ(S::GenerateTextureImageShader(nullptr, scene.mapping, 40.0, 40.0, {20.0, 20.0}, material, image,
                                          {0, 0, 0, 0}, {0.0f, 1.0f, 0.0f}, true),
            E_UNEXPECTED);
}

TEST_F(VOQTrnImageMappingTextureTest, ASquareUnderACheckerShowsItsCellsWhateverTheUpDirection) {
  VOQShaderScene scene;
  scene.AddImage("c.png", 4, 4, 3, 0.0, 0.0, 40.0, 40.0, Checker);
  // Quality 10 is the lowest accepted and makes the longer side 1000 pixels, which keeps the
  // renders small and the pixel arithmetic round.
  ASSERT_EQ(scene.mapping->SetImageQuality(10), S_OK);
  VOQVar<VOQTrnImageMappingGraphicMaterial> material = Material(scene);
  VOQVar<VOQ3DRep> rep = Outline(kSquare);
  ASSERT_TRUE(rep);

  // With up along +y, pixel rows run with y from the low edge: y = 5 + 10j lands on row 25 * (5 +
  // 10j) = 125 + 250j. Row 0 is therefore the y = 0 edge of the square.
  auto upright = Render(scene, rep, material, 40.0, 40.0, {20.0, 20.0}, true);
  ASSERT_TRUE(upright);
  int w = 0, h = 0;
  upright->GetSize(w, h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 1000);
  // Rendering leaves its mark on the representation passed in: these mode bits and the material
  // are still set afterwards. A representation used elsewhere keeps them too.
  EXPECT_EQ(rep->GetInheritanceMode() & 0x1004, 0x1004);
  EXPECT_EQ(rep->GetGraphicMaterial(), material.get());
  // 25 pixels a model unit; texel (i, j) is centred at (5 + 10 i, 5 + 10 j).
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      ExpectNear(At(*upright, 125 + 250 * i, 125 + 250 * j), CheckerCell(i, j),
                 "cell " + std::to_string(i) + " " + std::to_string(j));

  // Up along +x: the rows run along x, the columns along -y.
  auto turned = Render(scene, rep, material, 40.0, 40.0, {20.0, 20.0}, true, {1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(turned);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      ExpectNear(At(*turned, 875 - 250 * j, 125 + 250 * i), CheckerCell(i, j),
                 "turned cell " + std::to_string(i) + " " + std::to_string(j));

  // Drawing a wider rectangle than the square: the background shows beside it.
  auto wide = Render(scene, rep, material, 80.0, 40.0, {20.0, 20.0}, true);
  ASSERT_TRUE(wide);
  wide->GetSize(w, h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 500);
  // Column 100 is x = -12, outside the square.
  ExpectNear(At(*wide, 100, 250), {10, 20, 30, 255}, "left of the square", 0);
  // The first cell's centre lies 5 units in, 5 * 12.5 = 62.5 pixels, cut to 62 in both directions.
  ExpectNear(At(*wide, 250 + 62, 62), CheckerCell(0, 0), "the square's first cell");
}

TEST_F(VOQTrnImageMappingTextureTest, TheBakeCoversTheWholeRectangleInASquareImage) {
  VOQShaderScene scene;
  scene.AddImage("c.png", 4, 4, 3, 0.0, 0.0, 40.0, 40.0, Checker);
  ASSERT_EQ(scene.mapping->SetImageQuality(10), S_OK);
  VOQVar<VOQTrnImageMappingGraphicMaterial> material = Material(scene);
  VOQVar<VOQ3DRep> rep = Outline(kSquare);
  // The rectangle x 0 to 40, y 10 to 30: pixels of 0.04 x 0.02 units.
  auto baked = Render(scene, rep, material, 40.0, 20.0, {20.0, 20.0}, false, {1.0f, 0.0f, 0.0f}, {9, 9, 9, 9});
  ASSERT_TRUE(baked);
  int w = 0, h = 0;
  baked->GetSize(w, h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 1000);
  // Rows cover y 10 to 30, so only cells 1 and 2 are in view. Cell 1 has its centre at y 15, row
  // (15 - 10) / 0.02 = 250, and cell 2 at y 25, row 750.
  for (int i = 0; i < 4; ++i)
    for (int j = 1; j < 3; ++j)
      ExpectNear(At(*baked, 125 + 250 * i, 250 + 500 * (j - 1)), CheckerCell(i, j),
                 "baked cell " + std::to_string(i) + " " + std::to_string(j));

  VOQPixelImage* image = nullptr;
  // A missing representation gives E_FAIL in the bake mode, unlike the E_UNEXPECTED of the drawing
  // mode.
  EXPECT_EQ(S::GenerateTextureImageShader(nullptr, scene.mapping, 40.0, 20.0, {20.0, 20.0}, material, image,
                                          {0, 0, 0, 0}, {0.0f, 1.0f, 0.0f}, false),
            E_FAIL);
  // The failure stays armed to the end of the test, so nothing that needs a rendered image may
  // follow it. The call answers S_OK in spite of the failed export, and callers must test the
  // image pointer as well as the result.
  VOQFaultGuard noExport("IVisTextureExporter::Export");
  EXPECT_EQ(S::GenerateTextureImageShader(rep, scene.mapping, 40.0, 20.0, {20.0, 20.0}, material, image, {0, 0, 0, 0},
                                          {0.0f, 1.0f, 0.0f}, false),
            S_OK);
  EXPECT_EQ(image, nullptr) << "a failed export in the bake mode";
}

TEST_F(VOQTrnImageMappingTextureTest, TheDrapeProgramLaysLaterTilesOverEarlierOnesByAlpha) {
  VOQShaderScene scene;
  scene.AddImage("red.png", 4, 4, 3, 0.0, 0.0, 40.0, 40.0,
                 [](int b, int, int) { return static_cast<unsigned char>(b == 1 ? 255 : 0); });
  // Covers the right half, x 20 to 40, with a blue of alpha 128. Being added second puts it above
  // the red.
  scene.AddImage("blue.png", 2, 4, 4, 20.0, 0.0, 40.0, 40.0,
                 [](int b, int, int) { return static_cast<unsigned char>(b == 3 ? 255 : b == 4 ? 128 : 0); });
  ASSERT_EQ(scene.mapping->SetImageQuality(10), S_OK);
  VOQVar<VOQ3DRep> rep = Outline(kSquare);
  // Alpha 128 / 255 is 0.502, so the overlap keeps 255 * 0.498 = 127 of red and gets 128 of blue.
  // Half blending then averages with white: red (127 + 255) / 2 = 191, green 255 / 2 = 127.5,
  // expected as 128. The results stay opaque.
  struct Case {
    VOQITrnImageMapping::TrnIMBlendMode blend;
    Pixel alone, overlap;  // at x 10 and x 30
  } cases[] = {
      {VOQITrnImageMapping::TrnIMBlendNone, {255, 0, 0, 255}, {127, 0, 128, 255}},
      // Half of the terrain's own colour (white) over the images.
      {VOQITrnImageMapping::TrnIMBlendHalf, {255, 128, 128, 255}, {191, 128, 191, 255}},
  };
  for (const Case& c : cases) {
    // The blend value is a parameter of the material, so every case builds its own, while the
    // representation is used again and takes over the new material when rendered.
    VOQVar<VOQTrnImageMappingGraphicMaterial> material = Material(scene, c.blend);
    auto image = Render(scene, rep, material, 40.0, 40.0, {20.0, 20.0}, true);
    ASSERT_TRUE(image);
    // At 25 pixels a unit, column 250 is x 10 and column 750 is x 30. Row 500 is y 20, the middle
    // of the square.
    ExpectNear(At(*image, 250, 500), c.alone, "the first tile alone");
    ExpectNear(At(*image, 750, 500), c.overlap, "the second tile over the first");
  }
}

TEST_F(VOQTrnImageMappingTextureTest, AnOutlineBecomesAFanWithItsTextureCorners) {
  VOQMathPoint2D upperLeft(0.0, 40.0), centre(20.0, 20.0);
  int* triangles = nullptr;
  float* normals = nullptr;
  float* texture = nullptr;
  VOQ3DRep* rep = nullptr;
  ASSERT_EQ(S::CreatePolygonalRep(kSquare, upperLeft, centre, triangles, normals, texture, rep), S_OK);
  // The caller owns the three arrays. They are declared before the holder of the representation
  // and so are freed after it.
  std::unique_ptr<int[]> t(triangles);
  std::unique_ptr<float[]> n(normals), uv(texture);
  VOQVar<VOQ3DRep> held;
  held.Attach(rep);
  ASSERT_TRUE(held);
  // The indices are offsets into the flat coordinate array, vertex number times 3. The fan about
  // vertex 0 is (0, 1, 2) and (0, 2, 3), which gives 0, 3, 6 and 0, 6, 9.
  EXPECT_EQ(std::vector<int>(triangles, triangles + 6), (std::vector<int>{0, 3, 6, 0, 6, 9}));
  // Three numbers for each vertex, the third being 0. The outline's extents map to 0 to 1, so (40,
  // 0) becomes (1, 0) and (40, 40) becomes (1, 1).
  EXPECT_EQ(std::vector<float>(texture, texture + 12),
            (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(normals[3 * k + 2], 1.0f);
  ASSERT_EQ(held->GetNbPrimitives(), 1);
  // Primitives are numbered from 1.
  auto* face = dynamic_cast<VOQ3DFaceGP*>(held->GetPrimitive(1));
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->IsValid());
  EXPECT_EQ(face->GetAllocationMode(), 42);
  EXPECT_EQ(held->GetPrimitiveAttributes(1), VOQGraphicAttributeSet(0xFD040420u, 255u));
  // The bounding sphere sits at the centre and reaches the corners: 20 * 20 + 20 * 20 = 800.
  EXPECT_FLOAT_EQ(held->GetBoundingElement().GetRadius(), static_cast<float>(std::sqrt(800.0)));
  EXPECT_EQ(held->GetBoundingElement().GetCenter(), VOQMathPoint(20.0, 20.0, 0.0));

  // Both outlines give E_INVALIDARG, but two points are turned down silently while the zero-length
  // edge also raises an assertion report.
  struct Refused {
    const char* why;
    std::vector<VOQMathPoint> points;
    int reports;
  } refused[] = {
      {"two points", {{0, 0, 0}, {1, 0, 0}}, 0},
      {"the last point repeats the first: a zero-length closing edge", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 1},
  };
  for (const Refused& c : refused) {
    // Cleared for every case, so that the number of reports belongs to this outline alone.
    VOQAssertionRecord::Clear();
    VOQ3DRep* none = nullptr;
    int* ti = nullptr;
    float* no = nullptr;
    float* te = nullptr;
    EXPECT_EQ(S::CreatePolygonalRep(c.points, upperLeft, centre, ti, no, te, none), E_INVALIDARG) << c.why;
    EXPECT_EQ(none, nullptr) << c.why;
    EXPECT_EQ(ti, nullptr) << c.why;
    EXPECT_EQ(VOQAssertionCount("VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingServices"), c.reports) << c.why;
  }
}

TEST_F(VOQTrnImageMappingTextureTest, AFaceDrawnReversedTurnsItsTrianglesStripsAndFans) {
  // Four corners of a unit square, their normals, and a flag for each point that tells whether it
  // has one. The flag of the third is 0, so its stored normal is not used and (1, 0, 0) stands in.
  auto points = [] {
    return VOQZEKTessPointIter({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {1, 1, 0, 1});
  };
  // Turning a strip of four vertices end to end would keep its winding. So its last triangle is
  // taken out as 9, 3, 6 and the remaining three vertices are reversed to 6, 3, 0. The single
  // triangle 0, 6, 9 becomes 9, 6, 0. A fan keeps its hub first and reverses the rest. Indices are
  // vertex numbers times 3.
  struct Case {
    const char* why;
    unsigned char planar;
    short orientation;
    std::vector<int> triangles, strips, perStrip, fans;
    std::vector<float> firstNormals;
  } cases[] = {
      {"orientation 1: an extra triangle, the strip reversed", 0, 1, {9, 6, 0, 9, 3, 6}, {6, 3, 0}, {3}, {0, 9, 6, 3},
       {0, 0, -1, 0, 0, -1, -1, 0, 0}},
      {"orientation -1: as tessellated", 0, -1, {0, 6, 9}, {0, 3, 6, 9}, {4}, {0, 3, 6, 9},
       {0, 0, 1, 0, 0, 1, 1, 0, 0}},
      {"planar: one normal", 1, 1, {9, 6, 0, 9, 3, 6}, {6, 3, 0}, {3}, {0, 9, 6, 3}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    // The iterators are built anew for every case, so no case depends on where another left them.
    VOQZEKTessPointIter p = points();
    VOQZEKTessStripeIter strips({{0, 1, 2, 3}});
    VOQZEKTessFanIter fans({{0, 1, 2, 3}});
    VOQZEKTessPolyIter polygons(std::vector<std::vector<int>>{});
    VOQZEKTessTrianIter triangles({{0, 2, 3}});
    VOQ3DRep* rep = nullptr;
    ASSERT_EQ(RepOverTessellation(c.planar, c.orientation, &p, &strips, &fans, &polygons, &triangles, rep), S_OK)
        << c.why;
    VOQVar<VOQ3DRep> held;
    held.Attach(rep);
    ASSERT_TRUE(held) << c.why;
    auto* face = dynamic_cast<VOQ3DFaceGP*>(held->GetPrimitive(1));
    ASSERT_TRUE(face) << c.why;
    // The planar flag decides the class as well as the number of normals: VOQ3DPlanarFaceGP passes
    // the cast to VOQ3DFaceGP above, so this second cast is needed to tell them apart.
    EXPECT_EQ(dynamic_cast<VOQ3DPlanarFaceGP*>(face) != nullptr, c.planar == 1) << c.why;
    EXPECT_EQ(face->GetTriangleIndices(), c.triangles) << c.why;
    EXPECT_EQ(face->GetStripIndices(), c.strips) << c.why;
    EXPECT_EQ(face->GetVerticesPerStrip(), c.perStrip) << c.why;
    EXPECT_EQ(face->GetFanIndices(), c.fans) << c.why;
    // Compares as many leading values as the case lists: three normals for the general face, one
    // for the planar face.
    EXPECT_EQ(std::vector<float>(face->GetNormals().begin(), face->GetNormals().begin() + c.firstNormals.size()),
              c.firstNormals)
        << c.why << " (the third point has no normal: (1, 0, 0), turned with the others)";
    EXPECT_EQ(face->GetAllocationMode(), 21) << c.why;
    EXPECT_TRUE(face->IsValid()) << c.why;
    // Half the diagonal of the unit square, the root of 0.25 + 0.25.
    EXPECT_FLOAT_EQ(held->GetBoundingElement().GetRadius(), static_cast<float>(std::sqrt(0.5))) << c.why;
  }
  VOQZEKTessPointIter none(std::vector<float>{}, std::vector<float>{}, std::vector<unsigned char>{});
  VOQZEKTessStripeIter strips(std::vector<std::vector<int>>{});
  VOQZEKTessFanIter fans(std::vector<std::vector<int>>{});
  VOQZEKTessPolyIter polygons(std::vector<std::vector<int>>{});
  VOQZEKTessTrianIter triangles(std::vector<std::vector<int>>{});
  VOQ3DRep* rep = nullptr;
  // An empty tessellation is a failure, E_FAIL, while a null iterator is a wrong argument. The
  // second call is also empty and still answers E_INVALIDARG, so the pointers are checked first.
  EXPECT_EQ(RepOverTessellation(0, 1, &none, &strips, &fans, &polygons, &triangles, rep), E_FAIL);
  EXPECT_EQ(RepOverTessellation(0, 1, &none, nullptr, &fans, &polygons, &triangles, rep), E_INVALIDARG);
  EXPECT_EQ(rep, nullptr);
}

TEST_F(VOQTrnImageMappingTextureTest, TheMappingsFaceAndOutlineImagesShowItsImages) {
  VOQShaderScene scene;
  scene.AddImage("c.png", 4, 4, 3, 0.0, 0.0, 40.0, 40.0, Checker);
  ASSERT_EQ(scene.mapping->SetImageQuality(10), S_OK);
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQBody* body = VOQBody::Create(factory);
  for (const VOQMathPoint& p : kSquare) body->AddVertex(p);
  // The two triangles share the diagonal from vertex 1 to vertex 3 and form a single shell, which
  // is why the search for cells of dimension 2 finds exactly one face.
  body->AddShell({body->AddTriangle(1, 2, 3), body->AddTriangle(1, 3, 4)});  // vertices from 1
  VOQListPtrVOQCell cells;
  body->GetAllCells(cells, 2);
  ASSERT_EQ(cells.Size(), 1);
  // This list counts from 1 too.
  auto* face = dynamic_cast<VOQFace*>(cells[1]);

  const std::array<unsigned char, 4> background = {10, 20, 30, 255};
  const std::array<float, 3> vertical = {0.0f, 1.0f, 0.0f};
  // The centre of the square's extents, so the image covers x and y from 0 to 40 at 25 pixels a
  // unit.
  const VOQMathPoint origin(20.0, 20.0, 0.0);
  VOQPixelImage* image = nullptr;
  ASSERT_EQ(scene.mapping->GenerateFaceTextureImage(background, VOQITrnImageMapping::TrnIMBlendNone, vertical, kSquare,
                                                    origin, face, image),
            S_OK);
  ASSERT_TRUE(image);
  // Takes the image over before the variable is used again. This reference also serves as the
  // image already given in the refused calls below.
  std::unique_ptr<VOQPixelImage, void (*)(VOQPixelImage*)> faceImage(image, [](VOQPixelImage* i) { i->Release(); });
  // Row 375 is 125 + 250 * 1, the centre line of the second row of cells.
  for (int i = 0; i < 4; ++i) ExpectNear(At(*faceImage, 125 + 250 * i, 375), CheckerCell(i, 1), "face image");

  // A triangle outline over the same extents: the background beyond its long side.
  const std::vector<VOQMathPoint> triangle = {{0.0, 0.0, 0.0}, {40.0, 0.0, 0.0}, {0.0, 40.0, 0.0}};
  std::vector<VOQMathPoint> outline = triangle;
  // The argument must be null on entry; a pointer left from the previous call would be refused
  // with E_INVALIDARG.
  image = nullptr;
  ASSERT_EQ(scene.mapping->GenerateOutlineTextureImage(background, VOQITrnImageMapping::TrnIMBlendNone, vertical,
                                                       outline, origin, image),
            S_OK);
  ASSERT_TRUE(image);
  std::unique_ptr<VOQPixelImage, void (*)(VOQPixelImage*)> outlineImage(image, [](VOQPixelImage* i) { i->Release(); });
  // Pixel (125, 125) is the point (5, 5). Pixel (875, 875) is (35, 35), beyond the long side x + y
  // = 40, so the background shows although the image covers it.
  ExpectNear(At(*outlineImage, 125, 125), CheckerCell(0, 0), "inside the outline");
  ExpectNear(At(*outlineImage, 875, 875), {10, 20, 30, 255}, "beyond the outline", 0);

  // Wrong arguments give E_INVALIDARG. An outline of two points is different: no representation
  // can be made from it, yet the call returns S_OK and the image stays null.
  struct Refused {
    const char* why;
    bool faceImage;
    std::vector<VOQMathPoint> outline;
    VOQFace* face;
    bool imageSet;
    HRESULT result;
  } refused[] = {
      {"face: an image given", true, kSquare, face, true, E_INVALIDARG},
      {"face: no face", true, kSquare, nullptr, false, E_INVALIDARG},
      {"face: no outline", true, {}, face, false, E_INVALIDARG},
      {"outline: an image given", false, kSquare, nullptr, true, E_INVALIDARG},
      {"outline: no outline", false, {}, nullptr, false, E_INVALIDARG},
      {"outline of two points: no representation, no image", false, {{0, 0, 0}, {40, 40, 0}}, nullptr, false, S_OK},
  };
  // Borrowed from faceImage, which remains the owner. The refused calls must hand the same pointer
  // back and not release or replace it.
  VOQPixelImage* given = faceImage.get();
  for (const Refused& c : refused) {
    VOQPixelImage* out = c.imageSet ? given : nullptr;
    const HRESULT hr =
        c.faceImage ? scene.mapping->GenerateFaceTextureImage(background, VOQITrnImageMapping::TrnIMBlendNone,
                                                              vertical, c.outline, origin, c.face, out)
                    : scene.mapping->GenerateOutlineTextureImage(background, VOQITrnImageMapping::TrnIMBlendNone,
                                                                 vertical, c.outline, origin, out);
    EXPECT_EQ(hr, c.result) << c.why;
    EXPECT_EQ(out, c.imageSet ? given : nullptr) << c.why;
  }
}

TEST_F(VOQTrnImageMappingTextureTest, ADebugImageIsNamedAfterItsSingleImage) {
  VOQTerrainTestFiles folder;
  VOQPixelImage* pixels = VOQPixelImage::Create(VOQPixelImage::Format::RGB, 2, 2, std::vector<std::uint8_t>(12, 7));
  VOQVar<VOQTexturePixelImage> texture;
  texture.Attach(new VOQTexturePixelImage(pixels));
  // The local reference is given up at once, so from here on the texture alone has to keep the
  // pixels available for the writes below.
  pixels->Release();
  ASSERT_EQ(setenv("QTB_UVT_OUT", folder.Directory().c_str(), 1), 0);
  // The name is cut at its first dot, so ortho.photo.jpg gives ortho. Several images are called
  // ImageMapping_Merge and an empty name gives ImageMapping. The text "3" passed to the call is
  // appended, and UVT_LOG_NAME adds a folder that the test itself does not create.
  struct Case {
    const char* log;
    std::vector<const char*> names;
    std::string file;
  } cases[] = {
      {nullptr, {"ortho.photo.jpg"}, "ortho_3.tif"},
      {"run", {"ortho.photo.jpg"}, "run/ortho_3.tif"},
      {nullptr, {"a.png", "b.png"}, "ImageMapping_Merge_3.tif"},
      {nullptr, {""}, "ImageMapping_3.tif"},
  };
  for (const Case& c : cases) {
    // The variable is set or removed for every case; otherwise the folder of the second case would
    // carry over into the third.
    if (c.log) setenv("UVT_LOG_NAME", c.log, 1);
    else unsetenv("UVT_LOG_NAME");
    VOQListValVOQUnicodeString names;
    for (const char* n : c.names) names.Append(VOQUnicodeString(n));
    std::string out;
    {
      // The capture lives just for the call, so its text holds the one line that names the written
      // path.
      VOQTraceCapture trace;
      S::DebugPixelImage(texture, "3", names);
      out = trace.Text();
    }
    EXPECT_EQ(out, "WriteToFile " + folder.PathOf(c.file) + "\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.PathOf(c.file))) << c.file;
  }
  // Environment variables belong to the whole process and would otherwise make later tests write
  // debug images.
  unsetenv("UVT_LOG_NAME");
  unsetenv("QTB_UVT_OUT");
  VOQTraceCapture trace;
  // With no texture and no output folder set, nothing is written or traced.
  S::DebugPixelImage(nullptr, "3", VOQListValVOQUnicodeString());
  EXPECT_EQ(trace.Text(), "");
}

TEST_F(VOQTrnImageMappingTextureTest, TheTerrainsCornersAreThoseOfItsBodysBox) {
  VOQShaderScene scene;
  // Starting at -1, which the box built below does not produce, makes an unwanted write visible.
  double first[2] = {-1.0, -1.0}, second[2] = {-1.0, -1.0};
  // A null terrain is tolerated, and so is a terrain without a body in the next call. There is no
  // result code, so a caller learns of the missing body only from the unchanged values.
  S::GetPartCoordCornerMesh(nullptr, first, second);
  S::GetPartCoordCornerMesh(scene.terrain, first, second);
  EXPECT_EQ(first[0], -1.0) << "no body: nothing written";
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQBody* body = VOQBody::Create(factory);
  // The box of these points is x -5 to 7 and y 2 to 11; z plays no part in the result.
  for (const VOQMathPoint& p : {VOQMathPoint(-5.0, 2.0, 1.0), VOQMathPoint(7.0, 3.0, 9.0), VOQMathPoint(1.0, 11.0, 4.0)})
    body->AddVertex(p);
  body->AddShell({body->AddTriangle(1, 2, 3)});
  scene.terrain->SetResult(body);
  S::GetPartCoordCornerMesh(scene.terrain, first, second);
  // The first corner is the upper left, smallest x with largest y, and the second the lower right.
  // They are not the minimum and maximum points, so (-5, 11) and (7, 2) are expected.
  EXPECT_EQ((std::array<double, 4>{first[0], first[1], second[0], second[1]}),
            (std::array<double, 4>{-5.0, 11.0, 7.0, 2.0}));
  EXPECT_FALSE(S::IsInColoredMode(scene.terrain)) << "no cloud body";
  // A null terrain counts as not coloured, so callers need no check of their own.
  EXPECT_FALSE(S::IsInColoredMode(nullptr));
}
