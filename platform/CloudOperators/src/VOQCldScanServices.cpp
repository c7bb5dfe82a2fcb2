/*
 * Moves points between cloud bodies and lists of 3D point sets, and chains sets whose ends meet.
 * InitPoints copies the active points of cells into new sets, PointsReorg merges such sets end to
 * end in place, and CreateCldBodyFromSet builds a completed body from a list. The sets are raw
 * heap pointers shared through the list: PointsReorg deletes those it merges into others, so
 * pointers kept from before the call may dangle.
 */
#include "VOQCldScanServices.h"

#include <cmath>
#include <vector>

#include "VOQGeoFactoryProtected.h"

int VOQCldScanServices::InitPoints(VOQCldBody* body, VOQListPtrVOQMathSetOfPointsND& sets, int option) {
  if (!body) return 0;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, option);
  int made = 0;
  for (VOQCldCell* cell : cells) {
    const unsigned int type = cell->GetCellType();
    if (type != VOQCldCloud::TypeCode && type != VOQCldScan::TypeCode && type != VOQCldPolygon::TypeCode) continue;
    // The cast is unchecked and relies on the type filter above.
    auto* points = static_cast<VOQCldUniCell*>(cell);
    if (points->GetNbPoints(1) == 0) continue;
    auto* set = new VOQMathSetOfPointsND(3);
    // Point numbers run over active and inactive points alike, so the loop takes the full count
    // and skips the inactive ones.
    for (int i = 1; i <= points->GetNbPoints(0); ++i) {
      if (!points->IsPointActive(i)) continue;
      double xyz[3];
      points->GetPoint(i, xyz);
      set->AddPoint(xyz);
    }
    sets.Append(set);
    ++made;
  }
  return made > 0 ? 1 : 0;
}

namespace {

// The bound is inclusive: a tolerance of 0 still joins ends that coincide exactly.
bool Meet(const double* a, const double* b, double tolerance) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= tolerance;
}

const double* First(const VOQMathSetOfPointsND& s) { return s.GetCoords(1); }
const double* Last(const VOQMathSetOfPointsND& s) { return s.GetCoords(s.GetNbPoints()); }

}  // namespace

HRESULT VOQCldScanServices::PointsReorg(VOQListPtrVOQMathSetOfPointsND& sets, VOQRawCollint& reorg,
                                         double tolerance) {
  // All checks come before any change, so a refused call leaves both lists as they were.
  if (!std::isfinite(tolerance) || tolerance < 0.0) return E_INVALIDARG;
  for (VOQMathSetOfPointsND* s : sets)
    if (!s || s->GetDimension() != 3) return E_INVALIDARG;

  const int k = sets.Size();
  std::vector<VOQMathSetOfPointsND*> in(sets.begin(), sets.end());
  // Holds the 1-based chain number of each input set, 0 while unassigned. If set 3 meets set 1 and
  // set 2 meets neither, reorg receives 1, 2, 1.
  std::vector<int> chainOf(static_cast<std::size_t>(k), 0);
  VOQListPtrVOQMathSetOfPointsND chains;
  for (int start = 0; start < k; ++start) {
    if (chainOf[start]) continue;
    VOQMathSetOfPointsND* chain = in[start];
    chains.Append(chain);
    chainOf[start] = chains.Size();
    // Each join moves an end of the chain, so the search restarts from the lowest set until a full
    // pass over both ends finds nothing.
    for (bool grown = true; grown;) {
      grown = false;
      // An empty set has no end to meet; it joins no chain but stays one of its own.
      if (chain->IsEmpty()) break;
      // The last point first, then the first point; the lowest-numbered set that meets it.
      for (int atEnd = 1; atEnd >= 0 && !grown; --atEnd) {
        for (int j = 0; j < k && !grown; ++j) {
          if (chainOf[j] || in[j]->IsEmpty()) continue;
          VOQMathSetOfPointsND& s = *in[j];
          const double* end = atEnd ? Last(*chain) : First(*chain);
          const bool atFirst = Meet(end, First(s), tolerance);
          if (!atFirst && !Meet(end, Last(s), tolerance)) continue;
          if (atEnd) {
            if (!atFirst) s.Reverse();
            chain->Append(s, 2);
          } else {
            // s goes before the chain: s runs into the chain's first point.
            if (atFirst) s.Reverse();
            s.Append(*chain, 2);
            // The chain object is refilled rather than replaced by s, because the output list
            // already holds its pointer and s is deleted below.
            chain->RemoveAll();
            chain->Append(s);
          }
          chainOf[j] = chains.Size();
          delete in[j];
          in[j] = nullptr;
          grown = true;
        }
      }
    }
  }
  reorg.RemoveAll();
  for (int c : chainOf) reorg.Append(c);
  sets = chains;
  return S_OK;
}

VOQCldBody* VOQCldScanServices::CreateCldBodyFromSet(VOQGeoFactoryProtected* factory,
                                                      const VOQListPtrVOQMathSetOfPointsND& sets, int cellType,
                                                      int grouping) {
  if (!factory || (cellType != 0 && cellType != 1) || (grouping != 0 && grouping != 1)) return nullptr;
  bool any = false;
  for (const VOQMathSetOfPointsND* s : sets) any = any || (s && !s->IsEmpty());
  // Refusing here means no empty body is created, and guarantees that a cell exists after the
  // loop.
  if (!any) return nullptr;

  VOQCldBody* body = factory->CreateCldBody();
  if (!body) return nullptr;
  VOQCldUniCell* cell = nullptr;
  const auto newCell = [&]() -> VOQCldUniCell* {
    if (cellType == 0) return factory->CreateCldCloud(body);
    return factory->CreateCldScan(body);
  };
  for (const VOQMathSetOfPointsND* s : sets) {
    if (!s || s->IsEmpty()) continue;
    if (!cell || grouping == 0) {
      // A cell is closed only when the next one starts, so the last is closed after the loop.
      if (cell) {
        cell->Complete();
        body->AddCell(cell);
      }
      cell = newCell();
      if (!cell) {
        body->GetFactory()->Remove(body);
        return nullptr;
      }
    }
    for (int i = 1; i <= s->GetNbPoints(); ++i) cell->AddPoint(VOQMathPoint(s->GetCoords(i)));
  }
  cell->Complete();
  body->AddCell(cell);
  body->Complete();
  return body;
}
