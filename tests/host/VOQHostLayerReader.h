#pragma once
// Reads back the GeoPackages the host's commands write: the features of a layer with their
// geometries and fields as text, read through OGR.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct VOQHostLayerFeature {
  std::unique_ptr<OGRGeometry> geometry;
  std::map<std::string, std::string> fields;

  double Number(const char* field) const { return std::stod(fields.at(field)); }
};

// The GeoPackage `file`, opened read-only; null when it does not open.
inline std::unique_ptr<GDALDataset> VOQHostOpenPackage(const std::string& file) {
  return std::unique_ptr<GDALDataset>(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// Every feature of the layer `name`, in the layer's order; a missing layer is a test failure
// and gives none.
inline std::vector<VOQHostLayerFeature> VOQHostReadLayer(GDALDataset& package, const char* name) {
  std::vector<VOQHostLayerFeature> features;
  OGRLayer* layer = package.GetLayerByName(name);
  EXPECT_TRUE(layer) << name;
  if (!layer) return features;
  layer->ResetReading();
  while (OGRFeature* raw = layer->GetNextFeature()) {
    std::unique_ptr<OGRFeature> f(raw);
    VOQHostLayerFeature feature{std::unique_ptr<OGRGeometry>(f->StealGeometry()), {}};
    for (int k = 0; k < f->GetFieldCount(); ++k) feature.fields[f->GetFieldDefnRef(k)->GetNameRef()] = f->GetFieldAsString(k);
    features.push_back(std::move(feature));
  }
  return features;
}
