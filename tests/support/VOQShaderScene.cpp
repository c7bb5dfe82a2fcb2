/*
 * Sets up one mapping with an observer attached and fills it with images, either drawn from a
 * function or taken from a file. AddImage writes a file and passes it to AddFile, which places it
 * through the mapping. The free functions look up a material's values by parameter name and read
 * single texels.
 */
#include "VOQShaderScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "VOQITrnImageMappingObservable.h"
#include "VOQSysTemporaryDirectory.h"

VOQModuleClass(VOQShaderObserver, VOQITrnImageMappingObserver, "VOQNull", TypeOfClass_Implementation)

VOQShaderScene::VOQShaderScene(const char* crs, const VOQRawColldouble& axes, double azimuth, double shift1,
                               double shift2) {
  mapping = parts.AddMapping(parts.AddPart(crs, axes, azimuth, shift1, shift2));
  mapping->GetTerrain(terrain);
  observer = new VOQShaderObserver;
  // The observer gets its mapping before it is attached, so it is complete when the first
  // notification can come.
  observer->mapping = mapping;
  VOQITrnImageMappingObservable_var(mapping)->AddObserver(observer);
}

VOQShaderScene::~VOQShaderScene() {
  // Detached first, while the scene still holds its own reference to the observer.
  VOQITrnImageMappingObservable_var(mapping)->RemoveObserver(observer);
  observer->Release();
}

// Rows passed to value count upwards from the lower edge, as y does: with 3 rows, the file's row 0
// asks for row 2.
int VOQShaderScene::AddImage(const std::string& name, int columns, int rows, int bands, double x0, double y0,
                             double x1, double y1, const VOQPixelOf& value) {
  // The file's first row is the image's upper edge.
  const std::string path = parts.Files().WriteImage(
      name, "PNG", rows, columns, bands, [&](int b, int r, int c) { return value(b, c, rows - 1 - r); });
  return AddFile(path, x0, y0, x1, y1);
}

int VOQShaderScene::AddFile(const std::string& path, double x0, double y0, double x1, double y1) {
  EXPECT_EQ(mapping->AddImage(VOQIPLMDmtDocument_var(parts.AddDocumentOf(path))), S_OK);
  int i = -1;
  // The count is the index of the image just added.
  mapping->GetNbImages(i, false);
  EXPECT_EQ(mapping->SetUpperLeftX(i, x0), S_OK);
  // The corners are given as lowest and highest values but stored as upper left and lower right:
  // 0, 0, 100, 50 becomes (0, 50) and (100, 0).
  EXPECT_EQ(mapping->SetUpperLeftY(i, y1), S_OK);
  EXPECT_EQ(mapping->SetLowerRightX(i, x1), S_OK);
  EXPECT_EQ(mapping->SetLowerRightY(i, y0), S_OK);
  return i;
}

int VOQTemporaryFileCount() {
  int n = 0;
  // With the error code, a directory that cannot be opened gives an empty loop and a count of 0
  // instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VOQSysTemporaryDirectory::GetPath(), error))
    n += entry.is_regular_file() && entry.path().filename() != ".owner";
  return n;
}

float VOQFloatOf(const VOQGraphicMaterial& material, const std::string& name) {
  return material.GetParameterFloat(material.getParameter(name.c_str()));
}

std::array<float, 4> VOQColourOf(const VOQGraphicMaterial& material, const std::string& name) {
  return material.GetParameterColor(material.getParameter(name.c_str()));
}

IVisTexturePtr VOQTextureOf(const VOQGraphicMaterial& material, const std::string& name) {
  return material.GetParameterTexture(material.getParameter(name.c_str()));
}

std::array<int, 4> VOQTexelOf(const IVisTexture& texture, int layer, int x, int y) {
  const std::uint8_t* t = texture.GetTexels(layer);
  const int f = texture.GetFormat();
  // Rows follow each other without padding: at width 64 and format 3, x = 5, y = 1 starts at byte
  // (64 + 5) * 3 = 207. Neither x nor y is checked here.
  const std::uint8_t* p = t + (static_cast<std::size_t>(y) * texture.GetWidth() + x) * f;
  // A format without alpha reads as opaque, so callers can compare four values in either case.
  return {p[0], p[1], p[2], f == 4 ? p[3] : 255};
}
