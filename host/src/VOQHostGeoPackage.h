#pragma once
// A GeoPackage written through GDAL/OGR: vector layers of points, lines or polygons with
// their fields, in one CRS, for GIS tools to open.
//
// The file is created at `path` (which must not exist: the host writes its results into a
// staging folder, VOQHostOutputSet) with the CRS of the identifier `crs` (as
// OGRSpatialReference::SetFromUserInput takes it, traditional GIS axis order: x east, y
// north). Coordinates are given in CRS units. Layers are written one after another: AddLayer
// makes a layer and the next Add calls fill it, in one transaction committed when the next
// layer starts or at Close.
//
// Geometries: points and lines carry z (Point Z, LineString Z: they lie on the terrain);
// polygons are plan areas, each layer of them a MultiPolygon layer (a region may come in
// several parts). A ring is given without its closing vertex. Fields are written in the
// order the layer declares them, one value each, of the field's type.
//
// Errors (VOQHostError, naming the file and GDAL's reason): the file cannot be made, an
// unknown CRS, a layer or field refused, a feature that cannot be written, a value that does
// not match its field, a geometry kind other than the layer's, Add before any layer.
// The destructor closes the file when Close was not called (errors then are lost).
// Cost: O(vertices) per feature; one transaction per layer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class GDALDataset;
class OGRLayer;
class OGRSpatialReference;

class VOQHostGeoPackage {
 public:
  enum class FieldType { Integer, Real, Text };
  struct Field {
    std::string name;
    FieldType type = FieldType::Text;
  };
  using Value = std::variant<std::int64_t, double, std::string>;

  using Point = std::array<double, 3>;
  using Line = std::vector<Point>;
  using Ring = std::vector<std::array<double, 2>>;
  struct Polygon {
    Ring outer;
    std::vector<Ring> holes;
  };
  using Polygons = std::vector<Polygon>;
  enum class Shape { Point, Line, Polygons };

  VOQHostGeoPackage(const std::string& path, const std::string& crs);
  ~VOQHostGeoPackage();
  VOQHostGeoPackage(const VOQHostGeoPackage&) = delete;
  VOQHostGeoPackage& operator=(const VOQHostGeoPackage&) = delete;

  void AddLayer(const std::string& name, Shape shape, const std::vector<Field>& fields);
  void Add(const Point& point, const std::vector<Value>& values);
  void Add(const Line& line, const std::vector<Value>& values);
  void Add(const Polygons& polygons, const std::vector<Value>& values);
  void Close();

 private:
  struct DatasetClose {
    void operator()(GDALDataset* dataset) const;
  };
  struct SrsRelease {
    void operator()(OGRSpatialReference* srs) const;
  };
  template <class Geometry>
  void Write(Shape shape, Geometry& geometry, const std::vector<Value>& values);
  void Commit();
  [[noreturn]] void Fail(const std::string& what, const std::string& reason) const;

  std::string path_;
  std::unique_ptr<OGRSpatialReference, SrsRelease> srs_;
  std::unique_ptr<GDALDataset, DatasetClose> dataset_;
  OGRLayer* layer_ = nullptr;
  Shape shape_ = Shape::Point;
  std::vector<Field> fields_;
  std::string layerName_;
  bool inTransaction_ = false;
};
