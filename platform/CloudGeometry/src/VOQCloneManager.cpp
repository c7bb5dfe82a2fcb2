/*
 * Copies cloud bodies with their cells and clonable attributes inside one factory. Add lists the
 * sources, Run makes the copies and ReadImage finds the copy of a source. A body is copied cell by
 * cell, with a map from source to copy so that sets refer to the copied scans. If one body fails,
 * Run removes the images it holds and reports failure.
 */
#include "VOQCloneManager.h"

#include <map>

#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"

namespace {

// Copies the points of `from` after the points `to` already has, one for one.
void CopyPointData(const VOQCldUniCell* from, VOQCldUniCell* to, int first) {
  const int n = from->GetNbPoints(0);
  for (int i = 1; i <= n; ++i) {
    // With first = 11, source point 1 goes to 11 and source point 3 to 13.
    const int j = first + i - 1;
    unsigned char r = 0, g = 0, b = 0, a = 0;
    // The comparison with S_OK matters: an uncoloured point returns S_FALSE, and SUCCEEDED would
    // give its copy a colour of zeros.
    if (from->GetPointColor(i, r, g, b, a) == S_OK) to->SetPointColor(j, r, g, b, a);
    int symbol = 0;
    if (SUCCEEDED(from->GetPointSymbol(i, symbol)) && symbol != 0) to->SetPointSymbol(j, symbol);
  }
}

void CopyPoints(const VOQCldUniCell* from, VOQCldUniCell* to) {
  const int n = from->GetNbPoints(0);
  for (int i = 1; i <= n; ++i) {
    VOQMathPoint p;
    from->GetPoint(i, p);
    to->AddPoint(p);
  }
  CopyPointData(from, to, 1);
  // Inactive points were copied like the others, so the numbers agree with the source and only the
  // flag remains to be carried over.
  for (int i = 1; i <= n; ++i)
    if (!from->IsPointActive(i)) to->SetPointActive(i, false);
}

void CopyMesh(const VOQCldPolygon* from, VOQCldPolygon* to) {
  const int n = from->GetNbPoints(0);
  for (int i = 1; i <= n; ++i) {
    VOQMathPoint p;
    from->GetPoint(i, p);
    to->AddVertex(p);
  }
  CopyPointData(from, to, 1);
  const int t = from->GetNbTriangles(1);
  for (int k = 1; k <= t; ++k) {
    int v[3] = {0, 0, 0};
    // The vertex numbers are used unchanged, which relies on the copied vertices being numbered in
    // the order of the source.
    from->GetTriangle(k, v);
    to->AddTriangle(v[0], v[1], v[2], from->IsTriangleActive(k));
  }
  // Removed vertices are used by no triangle: they can be removed once the triangles are in.
  for (int i = 1; i <= n; ++i)
    if (!from->IsPointActive(i)) to->SetPointActive(i, false);
}

void CopyVectors(const VOQCldVectors* from, VOQCldVectors* to) {
  const int n = from->GetNbVectors();
  for (int i = 1; i <= n; ++i) {
    float origin[3] = {0, 0, 0}, vector[3] = {0, 0, 0};
    from->GetVector(i, origin, vector);
    to->AddVector(origin, vector, from->GetEntryState(i));
    // The origin in full precision: the entry keeps it as a double point.
    VOQMathPoint p;
    from->GetPoint(i, p);
    to->SetPoint(i, p);
  }
  CopyPointData(from, to, 1);
  for (int i = 1; i <= n; ++i)
    if (!from->IsPointActive(i)) to->SetPointActive(i, false);
}

}  // namespace

VOQCloneManager::VOQCloneManager(VOQGeoFactory* factory, int cloneType, VOQSoftwareConfiguration*)
    : factory_(factory), type_(cloneType) {}

VOQCloneManager::~VOQCloneManager() = default;

void VOQCloneManager::Add(VOQGeometry* geometry, VOQGeometry* target) {
  // One non-null target is enough to make every later Run fail, even if its geometry is null.
  if (target) targeted_ = true;
  if (!geometry) return;
  for (const auto& image : images_)
    if (image.first == geometry) return;
  images_.emplace_back(geometry, nullptr);
}

HRESULT VOQCloneManager::Run() {
  // Only clone type 100 is carried out.
  if (VOQFaultPoints::Hit("VOQCloneManager::Run") || !factory_ || type_ != 100 || targeted_) return E_FAIL;
  for (auto& image : images_) {
    // Images from an earlier Run are kept, so a later one copies only what has none yet.
    if (image.second) continue;
    auto* body = dynamic_cast<VOQCldBody*>(image.first);
    // A geometry that is not a cloud body is skipped without failure, and ReadImage returns null
    // for it.
    if (!body) continue;
    image.second = CopyBody(body);
    if (!image.second) {
      // The rollback covers all images, including those of earlier runs, and clears them so that
      // ReadImage does not return a removed body.
      for (auto& made : images_)
        if (made.second) {
          factory_->Remove(made.second);
          made.second = nullptr;
        }
      return E_FAIL;
    }
  }
  return S_OK;
}

VOQGeometry* VOQCloneManager::ReadImage(VOQGeometry* geometry) const {
  for (const auto& image : images_)
    if (image.first == geometry) return image.second;
  return nullptr;
}

VOQCldBody* VOQCloneManager::CopyBody(VOQCldBody* body) {
  VOQGeoFactoryProtected* maker = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory_);
  VOQCldBody* copy = maker ? maker->CreateCldBody() : nullptr;
  if (!copy) return nullptr;

  std::map<const VOQCldCell*, VOQCldCell*> copies;
  bool failed = false;
  // The copy of one cell, made once (a polyline may be both listed and held by a set).
  auto copyOf = [&](VOQCldCell* cell, auto& self) -> VOQCldCell* {
    // A set copies its scans by calling this lambda again through `self`, since a lambda has no
    // name of its own to call.
    if (auto found = copies.find(cell); found != copies.end()) return found->second;
    VOQCldCell* made = nullptr;
    if (auto* cloud = dynamic_cast<VOQCldCloud*>(cell)) {
      if (auto* c = maker->CreateCldCloud(copy)) CopyPoints(cloud, c), made = c;
    } else if (auto* scan = dynamic_cast<VOQCldScan*>(cell)) {
      if (auto* c = maker->CreateCldScan(copy)) CopyPoints(scan, c), made = c;
    } else if (auto* polygon = dynamic_cast<VOQCldPolygon*>(cell)) {
      if (auto* c = maker->CreateCldPolygon(copy)) CopyMesh(polygon, c), made = c;
    } else if (auto* vectors = dynamic_cast<VOQCldVectors*>(cell)) {
      if (auto* c = maker->CreateCldVectors(copy)) CopyVectors(vectors, c), made = c;
    } else if (auto* set = dynamic_cast<VOQCldSetOfScans*>(cell)) {
      if (auto* c = maker->CreateCldSetOfScans(copy)) {
        for (int i = 1; i <= set->GetNbScans(); ++i)
          if (auto* held = dynamic_cast<VOQCldScan*>(self(set->GetScan(i), self))) c->AddScan(held);
        made = c;
      }
    }
    if (!made) {
      failed = true;
      return nullptr;
    }
    // Attributes are reported once the points and triangles are in, so they meet a filled copy,
    // and before it is completed.
    cell->ReportClonableAttributesTo(made);
    if (cell->IsComplete()) made->Complete();
    copies.emplace(cell, made);
    return made;
  };

  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  for (VOQCldCell* cell : cells) {
    VOQCldCell* made = copyOf(cell, copyOf);
    if (failed) break;
    // Only cells listed by the body are added here. A scan reached only through its set is created
    // in the copy but not added to its list by this call.
    copy->AddCell(made);
  }
  if (failed) {
    // The cells made so far were handed to this body on creation, so no separate removal is done
    // for them.
    factory_->Remove(copy);
    return nullptr;
  }
  body->ReportClonableAttributesTo(copy);
  // Completed last, when the cells and attributes are in place, and only if the source was
  // complete.
  if (body->IsComplete()) copy->Complete();
  return copy;
}
