// The display's shader pipeline: which images are kept, how they are read and tiled, which
// shader takes the tiles and on which samplers, the material's colours, progress and
// interruption, and the temporary copies, gone on every path.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "VOQAssertionCount.h"
#include "VOQFaultPoints.h"
#include "VOQIGraphicMaterial.h"
#include "VOQIVisProperties.h"
#include "VOQLandShaperExport.h"
#include "VOQShaderPipelineTest.h"
#include "VOQShaderScene.h"
#include "VOQTrnImageMappingGraphicMaterial.h"
#include "VOQTrnImageMappingShaderManager.h"
#include "VOQViewer.h"
#include "VOQVisGeomType.h"
#include "VOQVisPropertiesValues.h"
#include "VOQVisPropertyType.h"
#include "VisTextureFactory.h"

namespace {

// Key under which the manager's assertion reports are counted. The counts add up within a test, so
// a second failing run expects 2 rather than 1.
constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingShaderManager";
constexpr const char* kCopies = "VOQSysTemporaryDirectory::MakeFile";

// Bands count from 1 and lie 60 apart: Pattern(1, 2, 1) is 60 + 2 + 3 = 65. The cast wraps at 256,
// so distant pixels of a large image can share a value; the expectations call the same function
// and wrap alike.
unsigned char Pattern(int b, int x, int y) { return static_cast<unsigned char>(b * 60 + x + 3 * y); }

// What is left of a run once its manager is gone. A failed result does not imply a null material:
// running out of samplers returns E_FAIL together with a material, so tests look at the two
// separately.
struct Outcome {
  HRESULT result = E_FAIL;
  VOQVar<VOQTrnImageMappingGraphicMaterial> material;
  int copies = 0;  // temporary copies made
};

// Tests describe images in a VOQShaderScene, pass it to Run and read the shader's parameters back
// from the material in the Outcome. Parameter names end in a sampler number that starts at 1, and
// NbTerrains holds the number of tiles, which exceeds the number of images when an image is cut.
class VOQTrnImageMappingShaderManagerTest : public VOQShaderPipelineTest {
 protected:
  // The selected viewer is static state that outlives a test body. It is cleared here so that the
  // next test starts without one, which the case expecting E_UNEXPECTED for a missing viewer
  // depends on.
  void TearDown() override {
    VOQViewer::SetSelectedViewer(nullptr);
    VOQShaderPipelineTest::TearDown();
  }

  // Runs a manager on the scene's mapping after `configure`; the material is taken over.
  static Outcome Run(VOQShaderScene& scene,
                     const std::function<void(VOQTrnImageMappingShaderManager&)>& configure = {}) {
    VOQFaultPoints::Arm(kCopies, 1, 1 << 30);  // counts the copies, fails none
    Outcome outcome;
    {
      // The inner scope destroys the manager before the outcome is returned, so the tests read a
      // material that has to live on without its maker.
      VOQTrnImageMappingShaderManager manager(scene.mapping);
      if (configure) configure(manager);
      outcome.result = manager.Run();
      // Attach takes over the reference that the manager hands out and adds none, so the material
      // goes away with the Outcome. The live-object counts further down rely on this.
      outcome.material.Attach(manager.GetGraphicMaterial());
    }
    outcome.copies = VOQFaultPoints::Calls(kCopies);
    VOQFaultPoints::Disarm(kCopies);
    return outcome;
  }

  // Lays n square images in a row, image k covering x 10k to 10k + 10 and y 0 to 10, with pixel
  // values raised by 7k so that layers can be told apart. A second call starts at k = 0 again and
  // repeats the first call's names and places.
  static void AddImages(VOQShaderScene& scene, int n, int side = 4) {
    for (int k = 0; k < n; ++k)
      scene.AddImage("i" + std::to_string(k) + ".png", side, side, 3, 10.0 * k, 0.0, 10.0 * k + 10.0, 10.0,
                     [k](int b, int x, int y) { return static_cast<unsigned char>(k * 7 + Pattern(b, x, y)); });
  }

  // A viewer the 32-sampler shader can switch; the caller keeps it.
  static VOQViewer* SelectViewer() {
    // The reference from Create passes to the caller, who attaches it to a VOQViewer_var that must
    // stay alive while runs use the selection.
    VOQViewer* viewer = VOQViewer::Create();
    VOQViewer::SetSelectedViewer(viewer);
    return viewer;
  }
};

// Pins the limit on both sides: 31 images go through as 31 layers of one texture, and one more
// image makes the same scene fail.
TEST_F(VOQTrnImageMappingShaderManagerTest, AMappingOf32ImagesIsRefusedBeforeAnyCopyAnd31Proceed) {
  VOQShaderScene scene;
  AddImages(scene, 31, 2);
  Outcome ok = Run(scene);
  ASSERT_EQ(ok.result, S_OK);
  EXPECT_EQ(ok.copies, 31);
  EXPECT_EQ(ok.material->GetShaderFileName(), "UpdateTexture_TextureArray.xml") << "31 images of one size";
  EXPECT_EQ(VOQTextureOf(*ok.material, "ColorMapTexture1")->GetNbLayers(), 31);
  EXPECT_EQ(VOQFloatOf(*ok.material, "NbTerrains"), 31.0f);

  AddImages(scene, 1, 2);
  // The successful run has already recorded progress. Without clearing it, the check that the
  // refused run reports none would fail.
  scene.observer->percents.clear();
  Outcome refused = Run(scene);
  EXPECT_EQ(refused.result, E_FAIL);
  EXPECT_FALSE(refused.material);
  EXPECT_EQ(refused.copies, 0);
  EXPECT_TRUE(scene.observer->percents.empty());
}

TEST_F(VOQTrnImageMappingShaderManagerTest, WithoutMappingTerrainOrScaleServicesNothingRuns) {
  // A null mapping is accepted by the constructor and shows up in Run, as E_UNEXPECTED with one
  // assertion report.
  VOQTrnImageMappingShaderManager none(nullptr);
  EXPECT_EQ(none.Run(), E_UNEXPECTED);
  EXPECT_EQ(VOQAssertionCount(kSource), 1);

  VOQShaderScene scene;
  AddImages(scene, 1);
  // The guard makes the lookup of the scale services fail although the mapping and its image are
  // in order. The count then reaches 2 because the report of the null mapping is still in it.
  VOQFaultGuard noScales("VOQGlobalFunctions2::GetScalesServices", -1);
  EXPECT_EQ(Run(scene).result, E_UNEXPECTED);
  EXPECT_EQ(VOQAssertionCount(kSource), 2);
}

TEST_F(VOQTrnImageMappingShaderManagerTest, ImagesOutsideThePartBoxAreNeitherCopiedNorShown) {
  VOQShaderScene scene;
  AddImages(scene, 2);  // x 0 to 20, y 0 to 10
  // The corners come in mixed order and still describe x 100 to 200 and y 100 to 200, clear of
  // both images. An empty selection is no error: the run ends with S_OK, the 10-sampler shader and
  // a completion message.
  Outcome outcome = Run(scene, [](VOQTrnImageMappingShaderManager& m) {
    m.SetPartBoundingBox(VOQMathPoint2D(200.0, 100.0), VOQMathPoint2D(100.0, 200.0));
  });
  ASSERT_EQ(outcome.result, S_OK);
  EXPECT_EQ(outcome.copies, 0);
  EXPECT_EQ(outcome.material->GetShaderFileName(), "UpdateTexture_ImagePerSampler_10.xml");
  EXPECT_EQ(VOQFloatOf(*outcome.material, "NbTerrains"), 0.0f);
  EXPECT_EQ(scene.observer->done, std::vector<int>{1});

  // This box is x 15 to 30, y 5 to 30. The first image ends at x 10 and is left out; the second
  // spans x 10 to 20 and y 0 to 10, and a partial overlap is enough to keep it.
  Outcome second = Run(scene, [](VOQTrnImageMappingShaderManager& m) {
    m.SetPartBoundingBox(VOQMathPoint2D(30.0, 5.0), VOQMathPoint2D(15.0, 30.0));
  });
  EXPECT_EQ(second.copies, 1) << "the box meets the second image only";
  EXPECT_EQ(VOQFloatOf(*second.material, "NbTerrains"), 1.0f);
}

TEST_F(VOQTrnImageMappingShaderManagerTest, AnImageWiderThanATextureIsCutColumnBlocksFirst) {
  VOQShaderScene scene;
  // 320 x 80 pixels of 2 x 5 part units over x 1000 to 1640, y 2200 to 2600.
  scene.AddImage("wide.png", 320, 80, 3, 1000.0, 2200.0, 1640.0, 2600.0, Pattern);
  Outcome outcome = Run(scene);
  ASSERT_EQ(outcome.result, S_OK);
  VOQTrnImageMappingGraphicMaterial& m = *outcome.material;
  EXPECT_EQ(m.GetShaderFileName(), "UpdateTexture_ImagePerSampler_10.xml");
  // 320 pixels give five columns of 64 and 80 pixels give two rows of 64 and 16, ten tiles in all.
  // Ten still fit the small shader; the tests with eleven show the change to another one.
  EXPECT_EQ(VOQFloatOf(m, "NbTerrains"), 10.0f);
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 2; ++r) {
      // Samplers run through the rows of one column before moving to the next column: c = 1, r = 0
      // is sampler 3 and c = 1, r = 1 is sampler 4.
      const int s = 2 * c + r + 1;
      const float x0 = 1000.0f + 128.0f * c, x1 = x0 + 128.0f;
      // A full tile is 64 pixels of 5 units, so 320 units high. The second row starts at 2520 and
      // has 16 pixels left, 80 units, ending at 2600.
      const float y0 = 2200.0f + 320.0f * r, y1 = r == 0 ? 2520.0f : 2600.0f;
      EXPECT_EQ(VOQColourOf(m, "TerrainMinMax_" + std::to_string(s)), (std::array<float, 4>{x0, y0, x1, y1})) << s;
      IVisTexturePtr texture = VOQTextureOf(m, "ColorMapTexture" + std::to_string(s));
      ASSERT_TRUE(texture) << s;
      EXPECT_EQ(texture->GetWidth(), 64);
      EXPECT_EQ(texture->GetHeight(), r == 0 ? 64 : 16);
      // Texel (1, 2) of a tile must be pixel (64c + 1, 64r + 2) of the image, which catches tiles
      // swapped or shifted even when their rectangles are right. The source has three bands, so
      // alpha is filled with 255.
      EXPECT_EQ(VOQTexelOf(*texture, 0, 1, 2),
                (std::array<int, 4>{Pattern(1, 64 * c + 1, 64 * r + 2), Pattern(2, 64 * c + 1, 64 * r + 2),
                                    Pattern(3, 64 * c + 1, 64 * r + 2), 255}))
          << s;
    }
  // Progress goes by image and not by tile: ten tiles of one image send a single 100.
  EXPECT_EQ(scene.observer->percents, std::vector<int>{100});
}

TEST_F(VOQTrnImageMappingShaderManagerTest, CornersArePlacedByTheGeolocationsAxesAzimuthAndShifts) {
  // Axis origin (1000, 2000), azimuth 90 degrees, shifts 5 and 7. At this azimuth a point (x, y)
  // relative to the origin becomes (-y, x) before the shifts are added.
  VOQShaderScene scene("EPSG:32632", {1000.0, 2000.0}, 90.0, 5.0, 7.0);
  scene.AddImage("placed.png", 4, 4, 3, 1000.0, 2000.0, 1010.0, 2010.0, Pattern);
  Outcome outcome = Run(scene);
  ASSERT_EQ(outcome.result, S_OK);
  // Upper-left (1000, 2010) -> (0, 10) -> (-10, 0) -> (-5, 7); lower-right (1010, 2000) -> (5, 17).
  const std::array<float, 4> r = VOQColourOf(*outcome.material, "TerrainMinMax_1");
  // The order is upper-left x, lower-right y, lower-right x, upper-left y. The corners are not
  // sorted after the rotation, so the second value, 17, is larger than the fourth, 7.
  const float expected[4] = {-5.0f, 17.0f, 5.0f, 7.0f};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[k], expected[k], 1e-4) << k;
}

TEST_F(VOQTrnImageMappingShaderManagerTest, ElevenImagesOfOneSizeTakeTheTextureArray) {
  VOQShaderScene scene;
  // Eleven is one more than the 10-sampler shader holds, and the common 4 x 4 size lets the images
  // share one array.
  AddImages(scene, 11);
  Outcome outcome = Run(scene);
  ASSERT_EQ(outcome.result, S_OK);
  VOQTrnImageMappingGraphicMaterial& m = *outcome.material;
  EXPECT_EQ(m.GetShaderFileName(), "UpdateTexture_TextureArray.xml");
  EXPECT_EQ(VOQFloatOf(m, "NbTerrains"), 11.0f);
  IVisTexturePtr array = VOQTextureOf(m, "ColorMapTexture1");
  ASSERT_TRUE(array);
  ASSERT_EQ(array->GetNbLayers(), 11);
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(VOQColourOf(m, "TerrainMinMax_" + std::to_string(k + 1)),
              (std::array<float, 4>{10.0f * k, 0.0f, 10.0f * k + 10.0f, 10.0f}))
        << k;
    // Layer 3 should hold 3 * 7 + 65 = 86 in red. The largest value, 70 + 65 = 135 for layer 10,
    // stays below the wrap at 256, so the plain sum can be compared.
    EXPECT_EQ(VOQTexelOf(*array, k, 2, 1)[0], k * 7 + Pattern(1, 2, 1)) << "layer " << k << " is image " << k + 1;
  }
}

TEST_F(VOQTrnImageMappingShaderManagerTest, ElevenImagesOfTwoSizesTake32SamplersWhenTheViewerMayChange) {
  VOQShaderScene scene;
  AddImages(scene, 10);
  // One image of 5 x 4 among ten of 4 x 4 is enough to rule out a texture array.
  scene.AddImage("odd.png", 5, 4, 3, 200.0, 0.0, 210.0, 10.0, Pattern);

  // Forbidding the change of ambiance gives E_FAIL without an assertion report. Permitting it with
  // no viewer selected gives E_UNEXPECTED with one, hence the count of 1 after both runs.
  Outcome refused = Run(scene, [](VOQTrnImageMappingShaderManager& m) { m.SetDisablingAmbianceStatus(false); });
  EXPECT_EQ(refused.result, E_FAIL);
  Outcome noViewer = Run(scene);
  EXPECT_EQ(noViewer.result, E_UNEXPECTED);
  EXPECT_EQ(VOQAssertionCount(kSource), 1);

  VOQViewer_var viewer;
  viewer.Attach(SelectViewer());
  // A first run leaves the terrain's material applied; the count of live objects after a
  // second one shows whether the texture array's material was let go.
  Run(scene);
  // The baseline is taken once the terrain already holds a material. The next run replaces that
  // one, so the count comes out equal unless something extra stays alive.
  const long live = VOQBaseUnknown::LiveCount();
  Outcome outcome = Run(scene);
  ASSERT_EQ(outcome.result, S_OK);
  // The outcome's own reference has to go before counting, or it could keep an additional object
  // alive.
  outcome.material = nullptr;
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), live) << "the failed texture array's material is released";
  outcome = Run(scene);
  VOQTrnImageMappingGraphicMaterial& m = *outcome.material;
  // The run changes the selected viewer's environment as a side effect, which is what
  // SetDisablingAmbianceStatus(false) forbids.
  EXPECT_EQ(viewer->GetInfiniteEnvironment(), "BlueDesign");
  EXPECT_EQ(m.GetShaderFileName(), "UpdateTexture_ImagePerSampler_32.xml");
  EXPECT_EQ(VOQFloatOf(m, "NbTerrains"), 11.0f);
  for (int s = 1; s <= 11; ++s) EXPECT_TRUE(VOQTextureOf(m, "ColorMapTexture" + std::to_string(s))) << s;
  EXPECT_FALSE(VOQTextureOf(m, "ColorMapTexture12"));
  EXPECT_EQ(VOQColourOf(m, "TerrainMinMax_11"), (std::array<float, 4>{200.0f, 0.0f, 210.0f, 10.0f}));
}

TEST_F(VOQTrnImageMappingShaderManagerTest, SamplerTwentyFourIsNeverUsedAndTheThirtySecondTileFails) {
  VOQViewer_var viewer;
  viewer.Attach(SelectViewer());
  VOQShaderScene scene;
  // One image of 6 x 4 blocks of 64 gives 24 equal tiles. They still go to separate samplers and
  // not into an array.
  scene.AddImage("24.png", 6 * 64, 4 * 64, 3, 0.0, 0.0, 384.0, 256.0, Pattern);
  Outcome outcome = Run(scene);
  ASSERT_EQ(outcome.result, S_OK);
  VOQTrnImageMappingGraphicMaterial& m = *outcome.material;
  EXPECT_EQ(VOQFloatOf(m, "NbTerrains"), 24.0f);
  EXPECT_EQ(m.getParameter("TerrainMinMax_24"), 0) << "the shader has no sampler 24";
  // Counting from 0, tile 22 is column 5, row 2, so y 128 to 192. Tile 23 is row 3 of that column
  // and moves on to sampler 25.
  EXPECT_EQ(VOQColourOf(m, "TerrainMinMax_23"), (std::array<float, 4>{320.0f, 128.0f, 384.0f, 192.0f}));
  EXPECT_EQ(VOQColourOf(m, "TerrainMinMax_25"), (std::array<float, 4>{320.0f, 192.0f, 384.0f, 256.0f}))
      << "the 24th tile";
  EXPECT_TRUE(VOQTextureOf(m, "ColorMapTexture25"));

  VOQShaderScene wider;
  // 8 x 4 blocks give 32 tiles, but with 24 skipped the samplers 1 to 32 offer 31 places.
  // NbTerrains is then left at 0 although 31 tiles had found a place.
  wider.AddImage("32.png", 8 * 64, 4 * 64, 3, 0.0, 0.0, 512.0, 256.0, Pattern);
  Outcome failed = Run(wider);
  EXPECT_EQ(failed.result, E_FAIL);
  ASSERT_TRUE(failed.material) << "the sampler mode made its material before it ran out of samplers";
  EXPECT_EQ(VOQFloatOf(*failed.material, "NbTerrains"), 0.0f);
}

// A 1-band GeoTIFF of unsigned 16-bit samples, one row.
std::string WriteUInt16(const VOQShaderScene& scene, const std::string& name, std::vector<unsigned short> samples) {
  // The GTiff driver can be looked up once the drivers are registered; registering them again is
  // harmless.
  GDALAllRegister();
  const std::string path = scene.parts.Files().PathOf(name);
  GDALDataset* dataset = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
      path.c_str(), static_cast<int>(samples.size()), 1, 1, GDT_UInt16, nullptr);
  EXPECT_EQ(dataset->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, static_cast<int>(samples.size()), 1, samples.data(),
                                                static_cast<int>(samples.size()), 1, GDT_UInt16, 0, 0, nullptr),
            CE_None);
  // Closing writes the buffered samples out, so it must come before the manager opens the file.
  GDALClose(dataset);
  return path;
}

TEST_F(VOQTrnImageMappingShaderManagerTest, NarrowSixteenBitImagesAreScaledByTheRasterServices) {
  // The curve gives 4000^(2/3) = 251.98 and 500^(2/3) = 62.99, cut to 251 and 62. The high bytes
  // are 60000 / 256 = 234 and 500 / 256 = 1. The same sample 500 therefore reads differently
  // depending on the image's largest value.
  struct Case {
    const char* why;
    std::vector<unsigned short> samples;
    int first, second;  // the texels' red
  } cases[] = {
      {"largest 4000: the raster services' curve v^(2/3)", {4000, 500}, 251, 62},
      {"largest 60000: the platform's reader keeps the high byte", {60000, 500}, 234, 1},
  };
  for (const Case& c : cases) {
    VOQShaderScene scene;
    scene.AddFile(WriteUInt16(scene, "deep.tif", c.samples), 0.0, 0.0, 10.0, 10.0);
    Outcome outcome = Run(scene);
    ASSERT_EQ(outcome.result, S_OK) << c.why;
    IVisTexturePtr texture = VOQTextureOf(*outcome.material, "ColorMapTexture1");
    ASSERT_TRUE(texture) << c.why;
    EXPECT_EQ(VOQTexelOf(*texture, 0, 0, 0)[0], c.first) << c.why;
    EXPECT_EQ(VOQTexelOf(*texture, 0, 1, 0)[0], c.second) << c.why;
  }
}

TEST_F(VOQTrnImageMappingShaderManagerTest, AnInterruptionLoadsNoFurtherImageAndSendsNoCompletion) {
  VOQShaderScene scene;
  AddImages(scene, 5);
  // The request arrives with the third image's progress. That image still counts, and the run
  // returns S_OK with a usable material of three tiles.
  scene.observer->interruptAt = 3;
  Outcome outcome = Run(scene);
  // The request is stored on the mapping and would otherwise still be set after the run.
  scene.mapping->SetInterruptRequest(false);
  ASSERT_EQ(outcome.result, S_OK);
  EXPECT_EQ(outcome.copies, 5) << "images 4 and 5 are copied all the same";
  EXPECT_EQ(VOQFloatOf(*outcome.material, "NbTerrains"), 3.0f);
  EXPECT_EQ(scene.observer->percents, (std::vector<int>{20, 40, 60}));
  EXPECT_TRUE(scene.observer->done.empty());
}

TEST_F(VOQTrnImageMappingShaderManagerTest, ATileThatCannotBeCutFailsTheRunAndTheTerrainIsReleasedOnce) {
  VOQShaderScene scene;
  // 130 pixels need three cuts, 64, 64 and 2 wide, so the armed failure strikes an image that is
  // already partly tiled.
  scene.AddImage("wide.png", 130, 4, 3, 0.0, 0.0, 130.0, 4.0, Pattern);
  // AddRef returns the new count, so this pair reads the count without changing it. The same probe
  // after the run tells a leaked reference from one released twice.
  const ULONG before = scene.terrain->AddRef();
  scene.terrain->Release();
  VOQFaultPoints::Arm("VOQPixelImage::CreateSubImage", 1, 2);
  Outcome outcome = Run(scene);
  EXPECT_EQ(outcome.result, E_FAIL);
  EXPECT_FALSE(outcome.material);
  EXPECT_EQ(scene.terrain->AddRef(), before) << "one reference taken, one given up";
  scene.terrain->Release();
}

TEST_F(VOQTrnImageMappingShaderManagerTest, BlendModeAndObjectColourOfTheMaterial) {
  VOQShaderScene scene;
  AddImages(scene, 1);
  // BlendVal is the share of the object's colour. The cast value 2 is treated like no blending and
  // is not rejected.
  for (const auto& [mode, blend] : {std::pair{VOQITrnImageMapping::TrnIMBlendNone, 0.0f},
                                    std::pair{VOQITrnImageMapping::TrnIMBlendHalf, 0.5f},
                                    std::pair{VOQITrnImageMapping::TrnIMBlendMode(2), 0.0f}}) {
    Outcome outcome = Run(scene, [mode](VOQTrnImageMappingShaderManager& m) { m.SetBlendMode(mode); });
    EXPECT_EQ(VOQFloatOf(*outcome.material, "BlendVal"), blend) << mode;
    EXPECT_EQ(VOQFloatOf(*outcome.material, "ColoredMode"), 0.0f) << "a surface without point colours";
  }

  // The cases share one scene and depend on their order: the second arms a failure that stays
  // armed until the third clears it and stores properties on the terrain.
  struct Case {
    const char* why;
    std::function<void()> prepare;
    std::array<float, 4> colour;
  } cases[] = {
      {"the host's default colour of a feature", [] {}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {"no visual properties: the module's default",
       [] { VOQFaultPoints::Arm("VOQIVisProperties::GetPropertiesAtt", -1); },
       {190.0f / 255.0f, 155.0f / 255.0f, 105.0f / 255.0f, 1.0f}},
      {"the terrain's colour and opacity",
       [&scene] {
         // With the property lookup still failing, the run would fall back to the default and miss
         // the colour set below. The bytes divide by 255: 51 gives 0.2, 102 gives 0.4, 153 gives
         // 0.6 and opacity 204 gives 0.8.
         VOQFaultPoints::DisarmAll();
         VOQIVisProperties_var properties(scene.terrain);
         VOQVisPropertiesValues colour, opacity;
         colour.SetColor(51, 102, 153);
         opacity.SetOpacity(204);
         properties->SetPropertiesAtt(colour, VOQVPColor, VOQVPMesh);
         properties->SetPropertiesAtt(opacity, VOQVPOpacity, VOQVPMesh);
       },
       {0.2f, 0.4f, 0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    c.prepare();
    Outcome outcome = Run(scene);
    const std::array<float, 4> got = VOQColourOf(*outcome.material, "ObjectColor");
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(got[k], c.colour[k]) << c.why;
  }
}

TEST_F(VOQTrnImageMappingShaderManagerTest, EachMaterialReplacesThePreviousOneOnTheTerrain) {
  VOQShaderScene scene;
  AddImages(scene, 1);
  // Keeping the first outcome alive stops its address from being reused, so the pointer comparison
  // below can tell the two materials apart.
  Outcome first = Run(scene);
  Outcome second = Run(scene);
  VOQIGraphicMaterial_var materials(scene.terrain);
  VOQBaseUnknown* current = nullptr;
  materials->GetCurrentMaterial(current);
  EXPECT_EQ(current, static_cast<VOQBaseUnknown*>(second.material.get()));
  // GetCurrentMaterial hands out a counted reference through its argument, and it must be given
  // back here.
  if (current) current->Release();
  EXPECT_EQ(materials->GetNbMaterials(), 1);
  const std::vector<std::string> calls = materials->GetCallRecord();
  // The second run removes the old material before applying the new one, which keeps the count at
  // 1. Both runs invalidate first and refresh last.
  const std::vector<std::string> expected = {
      "invalidate", "apply VOQTrnImageMappingVisu 2", "refresh 2 0",
      "invalidate", "remove VOQTrnImageMappingVisu 0", "apply VOQTrnImageMappingVisu 2", "refresh 2 0"};
  EXPECT_EQ(calls, expected);
}

}  // namespace
