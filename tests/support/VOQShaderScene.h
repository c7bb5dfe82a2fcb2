#pragma once
// A terrain with its image mapping (a part without geolocation: corners are part
// coordinates), images of any size written at test time, an observer of the mapping's
// computations, and readers of the parameters of the materials the shader pipelines make.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "IVisTexture.h"
#include "VOQGraphicMaterial.h"
#include "VOQITrnImageMapping.h"
#include "VOQITrnImageMappingObserver.h"
#include "VOQImageMappingParts.h"
#include "VOQRegistrationKit.h"

// Keeps the progress and completion notifications; from the `interruptAt`-th progress on it
// sets the mapping's interrupt request.
class VOQShaderObserver : public VOQITrnImageMappingObserver {
  VOQDeclareModuleClass(VOQShaderObserver)
 public:
  HRESULT OnComputationDone(const VOQITrnImageMappingObservable_var&, const eTrnImageMappingInfo& info,
                            bool) override {
    done.push_back(static_cast<int>(info));
    return S_OK;
  }
  HRESULT OnProgress(const VOQITrnImageMappingObservable_var&, int percent, const VOQUnicodeString&) override {
    percents.push_back(percent);
    if (interruptAt > 0 && static_cast<int>(percents.size()) >= interruptAt) mapping->SetInterruptRequest(true);
    if (onProgress) onProgress();
    return S_OK;
  }
  HRESULT OnComputationFailed(const VOQITrnImageMappingObservable_var&) override { return S_OK; }
  std::vector<int> percents;
  std::vector<int> done;
  int interruptAt = 0;
  std::function<void()> onProgress;  // called after each progress is kept
  VOQITrnImageMapping* mapping = nullptr;
};

// Sample of band b (from 1) at column x and row y (row 0 the image's lower edge).
using VOQPixelOf = std::function<unsigned char(int b, int x, int y)>;

class VOQShaderScene {
 public:
  // The part geolocated in `crs` at `axes` with `azimuth` and the origin shifts, unless
  // `crs` is null.
  explicit VOQShaderScene(const char* crs = nullptr, const VOQRawColldouble& axes = {}, double azimuth = 0.0,
                          double shift1 = 0.0, double shift2 = 0.0);
  ~VOQShaderScene();
  VOQShaderScene(const VOQShaderScene&) = delete;
  VOQShaderScene& operator=(const VOQShaderScene&) = delete;

  // Adds a PNG of columns x rows with `bands` bands (3 or 4) whose upper-left corner is
  // (x0, y1) and lower-right corner (x1, y0); answers its index.
  int AddImage(const std::string& name, int columns, int rows, int bands, double x0, double y0, double x1, double y1,
               const VOQPixelOf& value);
  // The same for a file the test wrote.
  int AddFile(const std::string& path, double x0, double y0, double x1, double y1);

  VOQImageMappingParts parts;
  VOQITrnImageMapping_var mapping;
  VOQISpecObject_var terrain;
  VOQShaderObserver* observer = nullptr;
};

// The number of files in the process's temporary directory, its subfolders included.
int VOQTemporaryFileCount();

// A parameter's value by name (start values when the material has no such parameter).
float VOQFloatOf(const VOQGraphicMaterial& material, const std::string& name);
std::array<float, 4> VOQColourOf(const VOQGraphicMaterial& material, const std::string& name);
IVisTexturePtr VOQTextureOf(const VOQGraphicMaterial& material, const std::string& name);
// The texel (red, green, blue, alpha; 255 for RGB) at column x, row y of a texture's layer.
std::array<int, 4> VOQTexelOf(const IVisTexture& texture, int layer, int x, int y);
