// The image mapping's display: the texture it drapes on the terrain through the shader path
// (baked into one image) and through the GDAL merge, the part and images' boxes, and the
// deferral of the computation to the end of the transaction that opens a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <map>
#include <string>

#include "VOQAssertionCount.h"
#include "VOQBody.h"
#include "VOQDelete.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQGraphicMaterial.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIGraphicMaterial.h"
#include "VOQMappingOperator.h"
#include "VOQModify.h"
#include "VOQPLMTransaction.h"
#include "VOQPixelImage.h"
#include "VOQRecord.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQShaderScene.h"
#include "VOQSysSettingRepository.h"
#include "VOQTexturePixelImage.h"
#include "VOQTrnImageMappingGraphicMaterial.h"

namespace {

// The environment and the setting repository outlive a single test, so whatever a test puts under
// these names has to be taken away again.
constexpr const char* kForceGdal = "VOQTrnImageMappingVisu_FORCE_GDAL";
constexpr const char* kForceAtLoading = "VOQTrnImageMappingVisu_FORCE_ATLOADING";
constexpr const char* kSettings = "VOQTerrainPreferenceSettings";

// Sample of band b of image k at column x, row y (row 0 the lower edge): every pixel differs.
unsigned char Sample(int k, int b, int x, int y) { return static_cast<unsigned char>(30 + 70 * k + 40 * b + 9 * x + 4 * y); }

// A 200 x 200 terrain draped with two 4 x 8 images, one per half (pixels 25 units wide).
struct Drape {
  // Builds a scene ready to be displayed, with terrain, mapping and images, but computes nothing.
  // A test can therefore still change the quality, add files or set the environment before it
  // calls the display.
  explicit Drape(double azimuth = 0.0, double shift1 = 0.0, double shift2 = 0.0)
      : scene("EPSG:32632", {0.0, 0.0}, azimuth, shift1, shift2) {
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQBody* body = VOQBody::Create(factory);
    for (const VOQMathPoint& p : {VOQMathPoint(0.0, 0.0, 0.0), VOQMathPoint(200.0, 0.0, 1.0),
                                  VOQMathPoint(200.0, 200.0, 2.0), VOQMathPoint(0.0, 200.0, 1.0)})
      body->AddVertex(p);
    body->AddShell({body->AddTriangle(1, 2, 3), body->AddTriangle(1, 3, 4)});
    scene.terrain->SetResult(body);
    scene.mapping->SetImageQuality(10);
    // Image k spans x from 100 k to 100 k + 100 over the full height, so 4 columns and 8 rows both
    // come to 25 units a pixel. Image 1 starts at x = 100, where image 0 ends.
    for (int k = 0; k < 2; ++k)
      scene.AddImage("half" + std::to_string(k) + ".png", 4, 8, 3, 100.0 * k, 0.0, 100.0 * k + 100.0, 200.0,
                     [k](int b, int x, int y) { return Sample(k, b, x, y); });
  }
  VOQI3DGeoVisu_var Visu() const { return VOQI3DGeoVisu_var(scene.mapping); }
  // The material the terrain shows, counted.
  VOQVar<VOQBaseUnknown> Shown() const {
    // The pointer comes back with a reference that the caller owns. Attach adopts it without
    // counting again, and a null pointer simply gives an empty holder, which the tests read as an
    // untextured terrain.
    VOQBaseUnknown* material = nullptr;
    VOQIGraphicMaterial_var(VOQBaseUnknown_var(scene.terrain))->GetCurrentMaterial(material);
    VOQVar<VOQBaseUnknown> held;
    held.Attach(material);
    return held;
  }
  VOQShaderScene scene;
};

// The plain textured material behind what the terrain shows: the baked material of a shader
// material, or the material itself.
VOQGraphicMaterial* PlainOf(VOQBaseUnknown* shown) {
  // The class name decides the cast, so a material of another name is taken to be a
  // VOQGraphicMaterial. The result is not counted for the caller: keep the holder of the shown
  // material alive while using it. Null in gives null out.
  if (!shown) return nullptr;
  if (std::string(shown->IsA()) == "VOQTrnImageMappingGraphicMaterial")
    return static_cast<VOQTrnImageMappingGraphicMaterial*>(shown)->GetBakedMaterial();
  return static_cast<VOQGraphicMaterial*>(shown);
}

// The texel the material shows at the terrain's vertex (x, y), through its operator.
std::array<int, 3> TexelAt(VOQGraphicMaterial& material, double x, double y) {
  // The height is given as 0 although the mesh rises to 2, since the drape is looked up by x and
  // y.
  const float vertex[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
  float uvw[3] = {-1.0f, -1.0f, -1.0f};
  material.GetMappingOperator()->ComputeTextureCoordinates(vertex, 1, nullptr, 0, nullptr, 0, uvw, nullptr);
  const VOQPixelImage* image = material.GetTextureImage()->GetPixelImage();
  int w = 0, h = 0;
  image->GetSize(w, h);
  // Turns a coordinate between 0 and 1 into a pixel index by truncation. With a width of 8, u =
  // 0.3 gives 2.4 and so column 2, while u = 1 gives 8, one past the end, which the clamp brings
  // back to 7.
  const int c = std::clamp(static_cast<int>(uvw[0] * w), 0, w - 1);
  const int r = std::clamp(static_cast<int>(uvw[1] * h), 0, h - 1);
  // Rows are taken as tightly packed, without padding, so the byte offset is (r * w + c) times the
  // bytes per pixel. At least three bytes per pixel are needed for the values returned.
  const std::uint8_t* p = image->GetPixels() + (static_cast<std::size_t>(r) * w + c) * image->GetBytesPerPixel();
  return {p[0], p[1], p[2]};
}

// At the centre of a source pixel the drape shows that pixel's colour.
void ExpectImageColours(VOQGraphicMaterial& material, int tolerance) {
  struct Vertex {
    double x, y;
    int k, column, row;
  };
  // Each point is a pixel centre: x = 100 k + 25 column + 12.5 and y = 25 row + 12.5. For example
  // k = 1, column 2, row 6 gives (162.5, 162.5). Centres keep the lookup as far as possible from
  // the neighbouring pixels.
  const Vertex table[] = {{12.5, 12.5, 0, 0, 0}, {87.5, 187.5, 0, 3, 7}, {37.5, 112.5, 0, 1, 4},
                          {112.5, 62.5, 1, 0, 2}, {187.5, 12.5, 1, 3, 0}, {162.5, 162.5, 1, 2, 6}};
  for (const Vertex& v : table) {
    const std::array<int, 3> texel = TexelAt(material, v.x, v.y);
    // The texel's bytes count from 0 but Sample's bands from 1, hence b + 1. The first point,
    // pixel (0, 0) of image 0, expects 70, 110 and 150.
    for (int b = 0; b < 3; ++b)
      EXPECT_NEAR(texel[b], Sample(v.k, b + 1, v.column, v.row), tolerance) << v.x << " " << v.y << " band " << b;
  }
}

// Gives each test the same starting state by removing the process-wide switches, settings and
// assertion records that an earlier test may have left, and checks afterwards that the temporary
// files are gone.
class VOQTrnImageMappingVisuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv(kForceGdal);
    unsetenv(kForceAtLoading);
    VOQSysSettingRepository::Uninstall(kSettings);
    VOQAssertionRecord::Clear();
    // The baseline is taken before the test body builds a Drape, so files that were already there
    // do not count against the test.
    files_ = VOQTemporaryFileCount();
  }
  void TearDown() override {
    unsetenv(kForceGdal);
    unsetenv(kForceAtLoading);
    VOQSysSettingRepository::Uninstall(kSettings);
    // Runs after the test body has returned and its local Drape has been destroyed, so files
    // removed by that destruction are no longer counted.
    EXPECT_EQ(VOQTemporaryFileCount(), files_) << "no file is left behind";
  }
  int files_ = 0;
};

// With neither switch set the display takes the shader path. The class name of the shown material
// proves it, and the colours are then read from the baked image behind that material.
TEST_F(VOQTrnImageMappingVisuTest, TheBakedTextureShowsEachImageWhereItLies) {
  Drape drape;
  testing::internal::CaptureStdout();
  VOQRep* rep = drape.Visu()->GiveRep();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(rep, nullptr);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and leaves the measured time open.
  EXPECT_EQ(out.rfind("elapsed time: ", 0), 0u) << out;
  VOQVar<VOQBaseUnknown> shown = drape.Shown();
  ASSERT_TRUE(shown);
  EXPECT_STREQ(shown->IsA(), "VOQTrnImageMappingGraphicMaterial");
  VOQGraphicMaterial* plain = PlainOf(shown);
  ASSERT_NE(plain, nullptr) << "baked";
  // A tolerance of 6 allows for small losses in baking but still tells neighbouring columns apart,
  // as their samples differ by 9.
  ExpectImageColours(*plain, 6);
  EXPECT_EQ(drape.scene.observer->done.size(), 1u);
}

// (u, v) of the point (x, y) under the material's operator.
std::array<float, 2> UvAt(VOQGraphicMaterial& material, double x, double y) {
  // Unlike TexelAt this does not clamp, so a box that is misplaced shows up as a coordinate below
  // 0 or above 1.
  const float vertex[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
  float uvw[3] = {-1.0f, -1.0f, -1.0f};
  material.GetMappingOperator()->ComputeTextureCoordinates(vertex, 1, nullptr, 0, nullptr, 0, uvw, nullptr);
  return {uvw[0], uvw[1]};
}

// Checks the placement by two opposite corners of the images' box, which must map to (0, 0) and
// (1, 1). Together they fix the position, the size and the direction of both axes.
TEST_F(VOQTrnImageMappingVisuTest, TheImagesBoxFollowsTheShiftsAndTheAzimuthOverItsTolerance) {
  struct Case {
    const char* name;
    double azimuth, shift1, shift2;
    // Where (u, v) is (0, 0) and (1, 1).
    std::array<double, 2> origin, end;
  };
  // Shifts of 5 and 7 move the box from 0..200 to 5..205 in x and 7..207 in y. An azimuth of 1e-12
  // must give the same corners as 0. With 180, the corner (200, 200) turns to (-200, -200) and the
  // shift of 200 brings it to (0, 0), so u and v run backwards over the terrain.
  const Case cases[] = {
      {"shifted", 0.0, 5.0, 7.0, {5.0, 7.0}, {205.0, 207.0}},
      {"azimuth within the tolerance", 1e-12, 5.0, 7.0, {5.0, 7.0}, {205.0, 207.0}},
      // Both corners turn half a turn about the origin, then move back over the terrain.
      {"half a turn", 180.0, 200.0, 200.0, {200.0, 200.0}, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drape drape(c.azimuth, c.shift1, c.shift2);
    testing::internal::CaptureStdout();
    EXPECT_NE(drape.Visu()->GiveRep(), nullptr);
    testing::internal::GetCapturedStdout();
    // This holder has to outlive the uses of the plain material below, which is borrowed from it.
    VOQVar<VOQBaseUnknown> shown = drape.Shown();
    VOQGraphicMaterial* plain = PlainOf(shown);
    ASSERT_NE(plain, nullptr);
    const std::array<float, 2> origin = UvAt(*plain, c.origin[0], c.origin[1]);
    const std::array<float, 2> end = UvAt(*plain, c.end[0], c.end[1]);
    // The coordinates are floats, so they are compared with a margin: 1e-5 of a 200 unit box is
    // 0.002 units.
    EXPECT_NEAR(origin[0], 0.0, 1e-5);
    EXPECT_NEAR(origin[1], 0.0, 1e-5);
    EXPECT_NEAR(end[0], 1.0, 1e-5);
    EXPECT_NEAR(end[1], 1.0, 1e-5);
  }
}

TEST_F(VOQTrnImageMappingVisuTest, WithoutImagesNeitherPathTexturesTheTerrain) {
  VOQShaderScene scene("EPSG:32632", {0.0, 0.0});
  // The first pass sets the variable and takes the GDAL path. The null pointer of the second pass
  // leaves it unset, which selects the shader path.
  for (const char* gdal : std::vector<const char*>{"", nullptr}) {
    if (gdal) setenv(kForceGdal, gdal, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(VOQI3DGeoVisu_var(scene.mapping)->GiveRep(), nullptr);
    testing::internal::GetCapturedStdout();
    unsetenv(kForceGdal);
    VOQBaseUnknown* material = nullptr;
    VOQIGraphicMaterial_var(VOQBaseUnknown_var(scene.terrain))->GetCurrentMaterial(material);
    EXPECT_EQ(material, nullptr);
    // Reached with a material only when the expectation above has failed, since EXPECT_EQ lets the
    // test go on. The counted reference is then given back.
    if (material) material->Release();
  }
}

// The quality is raised because the Drape's own 10 would give merged pixels of 25 * 100 / 60,
// about 41.7 units, wider than the source pixels whose colours are checked.
TEST_F(VOQTrnImageMappingVisuTest, TheGdalPathDrapesTheMergedRaster) {
  Drape drape;
  // The merge's pixels: the images' mean times 100 / (quality + 50), 16.7 units at 100.
  drape.scene.mapping->SetImageQuality(100);
  // Not unset in this test: TearDown removes the variable, also when an ASSERT ends the body
  // early.
  setenv(kForceGdal, "", 1);
  testing::internal::CaptureStdout();
  ASSERT_NE(drape.Visu()->GiveRep(), nullptr);
  testing::internal::GetCapturedStdout();
  VOQVar<VOQBaseUnknown> shown = drape.Shown();
  ASSERT_TRUE(shown);
  // The class name shows which path ran. PlainOf returns such a material as it is, and the
  // tolerance of 13 used below is one column plus one row of Sample, 9 + 4.
  EXPECT_STREQ(shown->IsA(), "VOQTrnImageMappingVisuMaterial") << "no shader material";
  // Nearest merged pixel: at most one source pixel over in x or y.
  ExpectImageColours(*PlainOf(shown), 13);
  ASSERT_EQ(drape.scene.observer->done.size(), 1u);
  EXPECT_EQ(drape.scene.observer->done[0], TrnIMInfo_Done);
}

// Drapes the terrain first so that there is a material to remove, then sends the delete
// notification. The number of reports is compared with the one before it, which shows that the
// removal started no new computation.
TEST_F(VOQTrnImageMappingVisuTest, ADeleteOnlyRemovesTheOwnersMaterial) {
  Drape drape;
  testing::internal::CaptureStdout();
  ASSERT_NE(drape.Visu()->GiveRep(), nullptr);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(drape.Shown());
  const std::size_t reports = drape.scene.observer->done.size();
  drape.Visu()->ModifyRep(VOQDelete(drape.scene.mapping));
  EXPECT_FALSE(drape.Shown());
  EXPECT_EQ(drape.scene.observer->done.size(), reports) << "nothing computed";
}

// GiveRep inside the transaction answers a representation but leaves the terrain untextured. The
// computation, where it is allowed, happens when the transaction ends.
TEST_F(VOQTrnImageMappingVisuTest, InATransactionTheTextureWaitsForItsEndAndTheSetting) {
  struct Case {
    const char* name;
    bool repository;
    const char* setting;  // null: no key
    bool force;
    bool textured;
  };
  // The setting must be 1, or the loading switch must be present together with an installed
  // repository. The first case sets the switch without a repository and stays untextured; a
  // missing key counts like 0.
  const Case cases[] = {
      {"no repository", false, nullptr, true, false},   {"setting 0", true, "0", false, false},
      {"no key", true, nullptr, false, false},          {"setting 1", true, "1", false, true},
      {"setting 0, forced", true, "0", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drape drape;
    if (c.repository) {
      std::map<std::string, std::string> values;
      // The key is left out for a null setting, which keeps "no key" a different case from the
      // value 0.
      if (c.setting) values["Dunm_ApplyTextOnOpen_ChkBox"] = c.setting;
      VOQSysSettingRepository::Install(kSettings, values);
    }
    if (c.force) setenv(kForceAtLoading, "", 1);
    testing::internal::CaptureStdout();
    VOQPLMTransaction::Begin();
    EXPECT_NE(drape.Visu()->GiveRep(), nullptr);
    EXPECT_FALSE(drape.Shown()) << "nothing computed in the transaction";
    // Ends the transaction while the output is still captured, because a deferred computation
    // would run here.
    VOQPLMTransaction::End();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(static_cast<bool>(drape.Shown()), c.textured);
    // SetUp and TearDown run once around the whole loop, so each case has to undo its own switch
    // and repository before the next one.
    unsetenv(kForceAtLoading);
    VOQSysSettingRepository::Uninstall(kSettings);
  }
}

// The scene does have an image, so the null answer cannot be put down to a lack of images as in
// the test without any.
TEST_F(VOQTrnImageMappingVisuTest, WithoutGeolocationNothingIsComputed) {
  VOQShaderScene scene;
  scene.AddImage("alone.png", 2, 2, 3, 0.0, 0.0, 10.0, 10.0, [](int b, int x, int y) { return Sample(0, b, x, y); });
  testing::internal::CaptureStdout();
  EXPECT_EQ(VOQI3DGeoVisu_var(scene.mapping)->GiveRep(), nullptr);
  testing::internal::GetCapturedStdout();
  VOQBaseUnknown* material = nullptr;
  VOQIGraphicMaterial_var(VOQBaseUnknown_var(scene.terrain))->GetCurrentMaterial(material);
  EXPECT_EQ(material, nullptr);
}

// The GDAL path: what the observers hear and what the terrain shows after one computation.
struct Merge {
  // Completion codes in the order in which the observer received them.
  std::vector<int> done;
  bool shown = false;
};

// Computes through a modify notification instead of GiveRep, with the variable set just for that
// call. The reports are copied and then cleared, so a second run on the same Drape returns its own
// reports alone.
Merge RunGdal(Drape& drape) {
  setenv(kForceGdal, "1", 1);
  testing::internal::CaptureStdout();
  drape.Visu()->ModifyRep(VOQModify(drape.scene.mapping));
  testing::internal::GetCapturedStdout();
  unsetenv(kForceGdal);
  Merge merge;
  merge.done = drape.scene.observer->done;
  // Tells whether the terrain has a material after the run, which may be one that an earlier run
  // left in place.
  merge.shown = static_cast<bool>(drape.Shown());
  drape.scene.observer->done.clear();
  return merge;
}

TEST_F(VOQTrnImageMappingVisuTest, TheGdalPathReportsHowTheMergeWent) {
  struct Case {
    const char* name;
    std::function<void(Drape&)> prepare;
    std::vector<int> done;
    bool shown;
  };
  // Adds a JPEG of three bands over 20..60 and, when bands is 4, also a PNG with a fourth band
  // over 60..90, then asks for transparency. The Drape's own two images have three bands, so that
  // PNG is the single source of transparency.
  auto jpeg = [](Drape& d, int bands) {
    d.scene.AddFile(d.scene.parts.Files().WriteImage("top.jpg", "JPEG", 4, 4, 3, [](int, int, int) { return 90; }),
                    20.0, 20.0, 60.0, 60.0);
    if (bands == 4)
      d.scene.AddFile(
          d.scene.parts.Files().WriteImage("clear.png", "PNG", 4, 4, 4, [](int, int, int) { return 200; }), 60.0,
          60.0, 90.0, 90.0);
    d.scene.mapping->SetTransparencyFlag(true);
  };
  // The report and the texture are checked separately because they do not go together:
  // TrnIMInfo_OpaqueFormat still leaves a texture, while TrnIMInfo_NoTransparentRaster and
  // TrnIMInfo_MergeFailed leave none.
  const Case cases[] = {
      {"two images", [](Drape&) {}, {TrnIMInfo_Done}, true},
      {"quality 5: no merge", [](Drape& d) { d.scene.mapping->SetImageQuality(5); }, {TrnIMInfo_MergeFailed}, false},
      {"transparency, a JPEG and no four bands", [&](Drape& d) { jpeg(d, 3); }, {TrnIMInfo_NoTransparentRaster}, false},
      {"transparency, a JPEG beside four bands", [&](Drape& d) { jpeg(d, 4); }, {TrnIMInfo_OpaqueFormat}, true},
      {"a copy that does not open is left out",
       [](Drape& d) {
         // A proper image is written first to obtain a path, then its content is replaced by text.
         // The file therefore exists but GDAL cannot open it as a raster, and the two good images
         // must still be merged.
         const std::string path =
             d.scene.parts.Files().WriteImage("broken.png", "PNG", 2, 2, 3, [](int, int, int) { return 1; });
         std::FILE* f = std::fopen(path.c_str(), "w");
         std::fputs("not a raster", f);
         std::fclose(f);
         d.scene.AddFile(path, 0.0, 0.0, 10.0, 10.0);
       },
       {TrnIMInfo_Done}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drape drape;
    c.prepare(drape);
    const Merge merge = RunGdal(drape);
    EXPECT_EQ(merge.done, c.done);
    EXPECT_EQ(merge.shown, c.shown);
  }
}

// A first, complete run provides the material that the interrupted second run must leave on the
// terrain.
TEST_F(VOQTrnImageMappingVisuTest, AnInterruptedMergeKeepsThePreviousMaterialAndIsNotReported) {
  Drape drape;
  ASSERT_TRUE(RunGdal(drape).shown);
  // Holding a reference keeps the first material alive, so its address cannot be reused by a new
  // one and comparing pointers is conclusive.
  VOQVar<VOQBaseUnknown> before = drape.Shown();
  drape.scene.observer->interruptAt = 1;
  const Merge merge = RunGdal(drape);
  EXPECT_TRUE(merge.done.empty()) << "no completion";
  EXPECT_EQ(drape.Shown().get(), before.get()) << "the previous material stays";
  // Starts as true so that the false expected below has to be written by GetInterruptRequest.
  bool request = true;
  drape.scene.mapping->GetInterruptRequest(request);
  EXPECT_FALSE(request) << "the request is answered";
}

// A stand-alone record that says a capture is running and no replay is, which puts the display in
// its recording state.
class Recorder : public VOQRecord {
 public:
  int IsReplay() const override { return 0; }
  int IsCapture() const override { return 1; }
};

// Runs the same merge twice while recording. The size of the merged file is the one difference
// between the passes, so the refusal can be traced to it.
TEST_F(VOQTrnImageMappingVisuTest, WhileRecordingAMergeOverHalfAGigabyteIsRefused) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big" : "small");
    Drape drape;
    drape.scene.AddFile(
        drape.scene.parts.Files().WriteImage("geo.tif", "GTiff", 4, 4, 3, [](int, int, int) { return 77; }), 50.0,
        50.0, 150.0, 150.0);
    // The merged GeoTIFF is written in place: made sparse beyond the limit while the merge runs.
    drape.scene.observer->onProgress = [big] {
      // The callback is called while the merge runs, when the file already exists. The small pass
      // leaves it alone; the big one looks for a .tif whose name contains "_merge" in the
      // temporary directory and extends it to 500000001 bytes.
      if (!big) return;
      for (const auto& entry :
           std::filesystem::recursive_directory_iterator(VOQSysTemporaryDirectory::GetPath()))
        if (entry.path().filename().string().find("_merge") != std::string::npos &&
            entry.path().extension() == ".tif")
          std::filesystem::resize_file(entry.path(), 500000001);
    };
    Recorder recorder;
    // SetMain returns the record that was in place. It has to be put back before this pass ends,
    // because the recorder is a local object and the global pointer would otherwise dangle.
    VOQRecord* before = VOQRecord::SetMain(&recorder);
    VOQAssertionRecord::Clear();
    setenv(kForceGdal, "1", 1);
    testing::internal::CaptureStdout();
    VOQRep* rep = drape.Visu()->GiveRep();
    testing::internal::GetCapturedStdout();
    unsetenv(kForceGdal);
    VOQRecord::SetMain(before);
    // Each expectation compares with the flag itself, so one line covers both passes: when big, no
    // representation, no completion and one assertion; when small, the opposite.
    EXPECT_EQ(rep == nullptr, big) << "E_UNEXPECTED ends the display";
    EXPECT_EQ(drape.scene.observer->done.empty(), big) << "no completion";
    // Counts the reports raised by the display's own source; assertions from other sources do not
    // affect the result.
    int displayReports = 0;
    for (const VOQAssertionReport& report : VOQAssertionRecord::Reports())
      displayReports += report.file == "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingVisu";
    EXPECT_EQ(displayReports, big ? 1 : 0);
  }
}

}  // namespace
