/*
 * Reshapes the points of a scanned cloud around a curve and returns the outcome as a new body. Run
 * flattens the points of the cells it accepts into one array, passes that array with the curve's
 * vertices to the kernel, then rebuilds each cell from the moved points. The index in
 * Gathered::first ties the two passes together, so the kernel's output has to keep the order and
 * count of its input. SetParam is meant to come before Run, which reads the stored parameters; Run
 * leaves its levels, change count or error text in members.
 */
#include "VOQCldTopExcavationOper.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "VOQBody.h"
#include "VOQCldTolerance.h"
#include "VOQExcavationKernel.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQWire.h"

VOQCldTopExcavationOper::VOQCldTopExcavationOper(VOQGeoFactory* factory) : factory_(factory) {}

VOQCldTopExcavationOper::~VOQCldTopExcavationOper() = default;

// The values are stored even when they are rejected, so a caller that ignores E_INVALIDARG still
// runs with them. NaN and infinity fail through isfinite, while height may have either sign.
HRESULT VOQCldTopExcavationOper::SetParam(double height, double slope, double tolerance, int evaluationMode) {
  height_ = height;
  slope_ = slope;
  tolerance_ = tolerance;
  mode_ = evaluationMode;
  const bool valid = std::isfinite(height) && std::isfinite(slope) && slope >= 0.0 && std::isfinite(tolerance) &&
                     tolerance >= 0.0 && (evaluationMode == 0 || evaluationMode == 1);
  return valid ? S_OK : E_INVALIDARG;
}

namespace {

using Point = VOQExcavationKernel::Point;

// The points of the cells to carry over, gathered in one array for the kernel: each cell's
// points, every number, from `first` on.
struct Gathered {
  std::vector<Point> points;
  std::map<const VOQCldUniCell*, std::size_t> first;

  void Add(const VOQCldUniCell* cell) {
    // A scan can be reached both as a cell of its own and through a set; its points must enter the
    // array once, or the kernel would see them twice.
    if (first.count(cell)) return;
    // Cells of 3 and 5 points start at 0 and 3, and the next would start at 8.
    first[cell] = points.size();
    for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
      Point p;
      cell->GetPoint(i, p.data());
      points.push_back(p);
    }
  }
};

// A copy of `source` in `body` with the moved points `moved` (from index `first`); null when
// the cell cannot be made.
VOQCldUniCell* CopyCell(VOQGeoFactoryProtected* factory, VOQCldBody* body, const VOQCldUniCell* source,
                        const std::vector<Point>& moved, std::size_t first) {
  VOQCldUniCell* copy = nullptr;
  switch (source->GetCellType()) {
    case VOQCldCloud::TypeCode: copy = factory->CreateCldCloud(body); break;
    case VOQCldScan::TypeCode: copy = factory->CreateCldScan(body); break;
    case VOQCldPolygon::TypeCode: copy = factory->CreateCldPolygon(body); break;
    // The cases match the types IsPointCell accepts; a type added to only one of the two would
    // make Run fail or drop the cell.
    default: return nullptr;
  }
  if (!copy) return nullptr;
  const int n = source->GetNbPoints(0);
  for (int i = 1; i <= n; ++i) {
    // Cell points count from 1 and the array from 0: with first = 3, point 1 is moved[3]. Adding
    // them in source order keeps the numbers that the colours, symbols and triangles below refer
    // to.
    copy->AddPoint(VOQMathPoint(moved[first + static_cast<std::size_t>(i - 1)].data()));
    unsigned char r, g, b, a;
    if (source->GetPointColor(i, r, g, b, a) == S_OK) copy->SetPointColor(i, r, g, b, a);
    int symbol = 0;
    if (SUCCEEDED(source->GetPointSymbol(i, symbol)) && symbol != 0) copy->SetPointSymbol(i, symbol);
  }
  if (source->GetCellType() == VOQCldPolygon::TypeCode) {
    auto* from = static_cast<const VOQCldPolygon*>(source);
    auto* to = static_cast<VOQCldPolygon*>(copy);
    for (int t = 1; t <= from->GetNbTriangles(1); ++t) {
      int c[3];
      from->GetTriangle(t, c);
      to->AddTriangle(c[0], c[1], c[2], from->IsTriangleActive(t));
    }
  }
  // After the triangles: a removed mesh vertex is used by none of them.
  for (int i = 1; i <= n; ++i)
    if (!source->IsPointActive(i)) copy->SetPointActive(i, false);
  const_cast<VOQCldUniCell*>(source)->ReportClonableAttributesTo(copy);
  copy->Complete();
  return copy;
}

bool IsPointCell(const VOQCldCell* cell) {
  const unsigned int type = cell->GetCellType();
  return type == VOQCldCloud::TypeCode || type == VOQCldScan::TypeCode || type == VOQCldPolygon::TypeCode;
}

}  // namespace

VOQCldBody* VOQCldTopExcavationOper::Run(VOQCldBody* cloud, VOQBody* curve) {
  error_.clear();
  // Reset first, so that a failed run reports zeros and not the figures of the previous one.
  curveLevel_ = bottom_ = 0.0;
  changed_ = 0;
  VOQGeoFactoryProtected* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory_);
  if (!factory) {
    error_ = "excavation: no geometric factory to make the result in";
    return nullptr;
  }
  if (!cloud || !curve) {
    error_ = cloud ? "excavation: no curve was given" : "excavation: no cloud was given";
    return nullptr;
  }

  const VOQWire* wire = nullptr;
  // The first wire among the curve's domains is used; later ones are ignored.
  for (int d = 1; d <= curve->GetNbDomains() && !wire; ++d) wire = dynamic_cast<const VOQWire*>(curve->GetDomain(d));
  if (!wire) {
    error_ = "excavation: the curve body holds no polyline";
    return nullptr;
  }
  std::vector<Point> ring;
  for (int v : wire->GetVertices()) {
    VOQMathPoint p;
    curve->GetVertex(v, p);
    ring.push_back({p.GetX(), p.GetY(), p.GetZ()});
  }

  VOQExcavationKernel::Parameters parameters;
  parameters.height = height_;
  parameters.slope = slope_;
  parameters.tolerance = tolerance_;
  // Checked again because SetParam keeps a rejected mode; without this, any value but 0 would
  // silently mean the mean level.
  if (mode_ != 0 && mode_ != 1) {
    error_ = "excavation: unknown evaluation mode " + std::to_string(mode_) + " (0 lowest curve point, 1 mean)";
    return nullptr;
  }
  parameters.level = mode_ == 0 ? VOQExcavationKernel::LevelRule::Lowest : VOQExcavationKernel::LevelRule::Mean;
  const std::vector<int>& vertices = wire->GetVertices();
  // A NaN tolerance would make every comparison below false and an infinite one would close any
  // curve, so both fall back to the factory's resolution.
  const double closing = std::max(std::isfinite(tolerance_) ? tolerance_ : 0.0, VOQCldTolerance::ResolutionG0(factory));
  const double dx = ring.back()[0] - ring.front()[0], dy = ring.back()[1] - ring.front()[1];
  // Closure is judged in plan, ignoring height: with a closing distance of 0.05, ends 0.03 apart
  // in X and 2 apart in Z still count as closed.
  parameters.closedCurve = vertices.front() == vertices.back() || std::sqrt(dx * dx + dy * dy) <= closing;

  VOQListPtrVOQCldCell cells;
  cloud->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  Gathered gathered;
  for (VOQCldCell* cell : cells) {
    if (IsPointCell(cell)) {
      gathered.Add(static_cast<VOQCldUniCell*>(cell));
    } else if (cell->GetCellType() == VOQCldSetOfScans::TypeCode) {
      const auto* set = static_cast<VOQCldSetOfScans*>(cell);
      for (int i = 1; i <= set->GetNbScans(); ++i) gathered.Add(set->GetScan(i));
    }
  }
  if (gathered.points.empty()) {
    error_ = "excavation: the cloud holds no point";
    return nullptr;
  }

  VOQExcavationKernel::Result r;
  try {
    // Runs before the result body exists, so an exception leaves nothing to remove.
    r = VOQExcavationKernel::run(gathered.points, ring, parameters);
  } catch (const std::exception& e) {
    error_ = e.what();
    return nullptr;
  }

  VOQCldBody* result = factory->CreateCldBody();
  if (!result) {
    error_ = "excavation: the result body could not be made";
    return nullptr;
  }
  std::map<const VOQCldUniCell*, VOQCldUniCell*> copies;
  // Makes each source cell's copy once and hands out the same one afterwards, so a scan shared
  // between the cell list and a set stays shared in the result. A failed copy is not remembered.
  const auto copyOf = [&](const VOQCldUniCell* source) -> VOQCldUniCell* {
    auto found = copies.find(source);
    if (found != copies.end()) return found->second;
    VOQCldUniCell* copy = CopyCell(factory, result, source, r.points, gathered.first[source]);
    if (copy) copies[source] = copy;
    return copy;
  };
  for (VOQCldCell* cell : cells) {
    VOQCldCell* added = nullptr;
    if (IsPointCell(cell)) {
      added = copyOf(static_cast<VOQCldUniCell*>(cell));
    } else if (cell->GetCellType() == VOQCldSetOfScans::TypeCode) {
      const auto* set = static_cast<VOQCldSetOfScans*>(cell);
      VOQCldSetOfScans* copy = factory->CreateCldSetOfScans(result);
      for (int i = 1; copy && i <= set->GetNbScans(); ++i) {
        VOQCldUniCell* scan = copyOf(set->GetScan(i));
        if (!scan) {
          // One scan that cannot be copied fails the whole set, and through the check on added the
          // whole run, so no partial set is returned.
          copy = nullptr;
          break;
        }
        copy->AddScan(static_cast<VOQCldScan*>(scan));
      }
      if (copy) copy->Complete();
      added = copy;
    } else {
      // Other cell types are left out of the result without an error, as they were when gathering.
      continue;
    }
    if (!added) {
      // The half-built body is removed along with the failure, since the caller receives only
      // null.
      result->GetFactory()->Remove(result);
      error_ = "excavation: a cell of the result could not be made";
      return nullptr;
    }
    result->AddCell(added);
  }
  result->Complete();
  // Published only once the body is complete, so nonzero figures always belong to a returned
  // result.
  curveLevel_ = r.curveLevel;
  bottom_ = r.bottom;
  changed_ = static_cast<int>(r.changed);
  return result;
}
