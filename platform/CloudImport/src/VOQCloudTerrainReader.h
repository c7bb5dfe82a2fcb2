#pragma once
// The reader of one terrain file of the stand-in's formats: VOQICloudReadFile over the
// terrain kernels (VOQTerrainFileFormat), with the options of the factory that made it.
#include "VOQCloudTerrainReaderFactory.h"
#include "VOQICloudReadFile.h"

class VOQCloudTerrainReader : public VOQICloudReadFile {
  VOQDeclareClass
 public:
  // A new reader of `path` for `factory` (kept counted), counted for the caller; null when
  // memory is exhausted.
  static VOQCloudTerrainReader* Create(VOQCloudTerrainReaderFactory* factory, const VOQUnicodeString& path);

  bool HasLocalFrame() override;
  HRESULT SetLocalFrame(bool on) override;
  HRESULT SetSampling(float percent) override;
  HRESULT GetBoundingBox(VOQMathBox& box) override;
  HRESULT GetUnit(VOQIZvrUnit_var& unit) override;
  VOQUnicodeString GetPath() override { return path_; }

  bool GetLocalFrame() const { return localFrame_; }
  float GetSampling() const { return sampling_; }

 private:
  VOQCloudTerrainReader(VOQCloudTerrainReaderFactory* factory, const VOQUnicodeString& path)
      : factory_(factory), path_(path) {}
  VOQVar<VOQCloudTerrainReaderFactory> factory_;
  VOQUnicodeString path_;
  bool localFrame_ = false;
  float sampling_ = 100.0f;
};
