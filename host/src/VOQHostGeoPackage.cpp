/*
 * Writes vector layers into a new GeoPackage, one transaction per layer. The constructor makes the
 * file and its CRS, AddLayer declares a layer and opens its transaction, and the Add overloads
 * build OGR geometries that Write checks against that declaration. Commit ends a layer's
 * transaction, from the next AddLayer or from Close. Errors go through Fail, which names the file
 * and the current layer.
 */
#include "VOQHostGeoPackage.h"

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQHostError.h"
#include "VOQHostText.h"

namespace {

OGRwkbGeometryType GeometryType(VOQHostGeoPackage::Shape shape) {
  switch (shape) {
    case VOQHostGeoPackage::Shape::Point:
      return wkbPoint25D;
    case VOQHostGeoPackage::Shape::Line:
      return wkbLineString25D;
    case VOQHostGeoPackage::Shape::Polygons:
      return wkbMultiPolygon;
  }
  // Reached only by a value outside the enumeration.
  return wkbUnknown;
}

OGRFieldType FieldTypeOf(VOQHostGeoPackage::FieldType type) {
  switch (type) {
    case VOQHostGeoPackage::FieldType::Integer:
      return OFTInteger64;
    case VOQHostGeoPackage::FieldType::Real:
      return OFTReal;
    case VOQHostGeoPackage::FieldType::Text:
      return OFTString;
  }
  return OFTString;
}

// Closes the ring by repeating its first point: 4 points give k = 0 to 4, and k = 4 wraps to point
// 0. The ring must not be empty, since the index is taken modulo its size; the callers skip rings
// of fewer than 3 points.
OGRLinearRing RingOf(const VOQHostGeoPackage::Ring& points) {
  OGRLinearRing ring;
  ring.setNumPoints(static_cast<int>(points.size()) + 1, FALSE);
  for (std::size_t k = 0; k <= points.size(); ++k) {
    const auto& p = points[k % points.size()];
    ring.setPoint(static_cast<int>(k), p[0], p[1]);
  }
  return ring;
}

}  // namespace

void VOQHostGeoPackage::DatasetClose::operator()(GDALDataset* dataset) const { GDALClose(dataset); }
// OGR counts references to a CRS, so this gives up one reference instead of deleting an object
// that a layer may still hold.
void VOQHostGeoPackage::SrsRelease::operator()(OGRSpatialReference* srs) const { srs->Release(); }

VOQHostGeoPackage::VOQHostGeoPackage(const std::string& path, const std::string& crs) : path_(path) {
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture errors;
  srs_.reset(new OGRSpatialReference());
  // Without this, a CRS such as EPSG:4326 would take latitude first, and x and y would be swapped.
  srs_->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // The limitations keep OGR from taking the text as a file to read or an address to fetch.
  if (srs_->SetFromUserInput(crs.c_str(), OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS_get()) != OGRERR_NONE)
    Fail("the CRS " + VOQHostText::Quoted(crs) + " is unknown", errors.TextOr("PROJ does not know it"));
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (!driver) Fail("cannot be made", "GDAL has no GeoPackage driver");
  // No raster size, no bands and an unknown pixel type make a dataset for vector layers only.
  dataset_.reset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!dataset_) Fail("cannot be made", errors.TextOr("the GeoPackage driver failed"));
}

VOQHostGeoPackage::~VOQHostGeoPackage() {
  if (!dataset_) return;
  VOQGdalErrorCapture errors;  // a close in the destructor reports nothing
  // Keeps the features of a layer left open; the result is ignored because a destructor must not
  // throw. `dataset_` is declared after `srs_`, so it is closed before the CRS is released.
  if (inTransaction_) dataset_->CommitTransaction();
}

void VOQHostGeoPackage::Fail(const std::string& what, const std::string& reason) const {
  throw VOQHostError("the GeoPackage " + VOQHostText::Quoted(path_) + (layerName_.empty() ? "" : " (layer " + layerName_ + ")") +
                     " " + what + ": " + reason);
}

void VOQHostGeoPackage::Commit() {
  if (!inTransaction_) return;
  VOQGdalErrorCapture errors;
  // Cleared before the attempt, so that after a failure neither Close nor the destructor commits
  // the same transaction again.
  inTransaction_ = false;
  if (dataset_->CommitTransaction() != OGRERR_NONE) Fail("cannot be written", errors.TextOr("the commit failed"));
}

void VOQHostGeoPackage::AddLayer(const std::string& name, Shape shape, const std::vector<Field>& fields) {
  if (!dataset_) Fail("is closed", "no layer can be added");
  // Ends the previous layer's transaction while `layerName_` still names that layer, so a failed
  // commit is reported under the right name.
  Commit();
  VOQGdalErrorCapture errors;
  layerName_ = name;
  const char* const options[] = {"SPATIAL_INDEX=YES", nullptr};
  layer_ = dataset_->CreateLayer(name.c_str(), srs_.get(), GeometryType(shape), const_cast<char**>(options));
  if (!layer_) Fail("cannot be made", errors.TextOr("the driver refused it"));
  for (const Field& field : fields) {
    OGRFieldDefn definition(field.name.c_str(), FieldTypeOf(field.type));
    if (layer_->CreateField(&definition) != OGRERR_NONE)
      Fail("refused the field " + field.name, errors.TextOr("the driver refused it"));
  }
  shape_ = shape;
  fields_ = fields;
  // Started after the fields exist, so the transaction holds the layer's features; without it each
  // insert would be committed on its own, which is far slower in SQLite.
  if (dataset_->StartTransaction() != OGRERR_NONE) Fail("cannot be written", errors.TextOr("no transaction"));
  inTransaction_ = true;
}

template <class Geometry>
void VOQHostGeoPackage::Write(Shape shape, Geometry& geometry, const std::vector<Value>& values) {
  // `geometry` is the caller's unique_ptr, taken by reference: a refusal before the release below
  // leaves it with the caller, which frees it.
  if (!layer_) Fail("has no layer", "a feature was given before any layer");
  if (shape != shape_) Fail("refused a feature", "its geometry is not of the layer's kind");
  if (values.size() != fields_.size())
    Fail("refused a feature", std::to_string(values.size()) + " values for " + std::to_string(fields_.size()) + " fields");
  VOQGdalErrorCapture errors;
  OGRFeature feature(layer_->GetLayerDefn());
  for (std::size_t k = 0; k < values.size(); ++k) {
    const int i = static_cast<int>(k);
    const Value& v = values[k];
    // Nothing is converted between types: for a Real field the integer 3 is refused and 3.0 is
    // accepted. The k-th value belongs to the k-th field because AddLayer created the fields in
    // that order.
    const bool fits = (fields_[k].type == FieldType::Integer && std::holds_alternative<std::int64_t>(v)) ||
                      (fields_[k].type == FieldType::Real && std::holds_alternative<double>(v)) ||
                      (fields_[k].type == FieldType::Text && std::holds_alternative<std::string>(v));
    if (!fits) Fail("refused a feature", "the value of " + fields_[k].name + " is not of its type");
    if (const auto* n = std::get_if<std::int64_t>(&v)) feature.SetField(i, static_cast<GIntBig>(*n));
    if (const auto* d = std::get_if<double>(&v)) feature.SetField(i, *d);
    if (const auto* s = std::get_if<std::string>(&v)) feature.SetField(i, s->c_str());
  }
  // The feature owns the geometry from here on, whether or not it is then written.
  feature.SetGeometryDirectly(geometry.release());
  if (layer_->CreateFeature(&feature) != OGRERR_NONE) Fail("cannot be written", errors.TextOr("a feature was refused"));
}

void VOQHostGeoPackage::Add(const Point& point, const std::vector<Value>& values) {
  auto geometry = std::make_unique<OGRPoint>(point[0], point[1], point[2]);
  Write(Shape::Point, geometry, values);
}

void VOQHostGeoPackage::Add(const Line& line, const std::vector<Value>& values) {
  auto geometry = std::make_unique<OGRLineString>();
  geometry->setNumPoints(static_cast<int>(line.size()));
  for (std::size_t k = 0; k < line.size(); ++k)
    geometry->setPoint(static_cast<int>(k), line[k][0], line[k][1], line[k][2]);
  Write(Shape::Line, geometry, values);
}

void VOQHostGeoPackage::Add(const Polygons& polygons, const std::vector<Value>& values) {
  auto geometry = std::make_unique<OGRMultiPolygon>();
  for (const Polygon& part : polygons) {
    // A part with fewer than 3 points encloses no area and is left out. If no part remains, the
    // feature is still written, with an empty geometry.
    if (part.outer.size() < 3) continue;
    OGRPolygon polygon;
    OGRLinearRing outer = RingOf(part.outer);
    // addRing and addGeometry copy what they are given, so local objects suffice. The first ring
    // added is the outer one, so it must precede the holes.
    polygon.addRing(&outer);
    for (const Ring& hole : part.holes) {
      if (hole.size() < 3) continue;
      OGRLinearRing ring = RingOf(hole);
      polygon.addRing(&ring);
    }
    geometry->addGeometry(&polygon);
  }
  Write(Shape::Polygons, geometry, values);
}

void VOQHostGeoPackage::Close() {
  // A second call does nothing, because the release below leaves `dataset_` null.
  if (!dataset_) return;
  Commit();
  VOQGdalErrorCapture errors;
  // Closing writes what is still pending and can fail, so the capture opened just before it is
  // what finds such an error.
  GDALClose(dataset_.release());
  if (errors.HasFailure()) Fail("cannot be written", errors.GetText());
}
