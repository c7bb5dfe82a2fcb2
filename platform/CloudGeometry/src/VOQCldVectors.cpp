/*
 * Stores vectors with one state each, using the points of the base cell as their origins. Entry i
 * is spread over three stores that must stay parallel: point i of the table, three floats in
 * vectors_ and one byte in states_. Entries are added singly, in bulk, or on origins shared from
 * another cell, and the box is computed from both ends of the active vectors.
 */
#include "VOQCldVectors.h"

#include <algorithm>
#include <climits>

#include "VOQGeoFactory.h"
#include "VOQCldBoxInRuns.h"
#include "VOQThreadPool.h"

VOQImplementClass(VOQCldVectors, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldVectors")

VOQCldVectors::VOQCldVectors(VOQCldBody* body) : VOQCldUniCell(MetaObject()->GetName(), body) {}

int VOQCldVectors::AddVector(const float origin[3], const float vector[3], unsigned char state) {
  if (!origin || !vector) return 0;
  AddPoint(origin[0], origin[1], origin[2]);
  vectors_.insert(vectors_.end(), vector, vector + 3);
  states_.push_back(state);
  // AddPoint grew the box by the origin alone. Marking it dirty makes the next request take in the
  // tip as well.
  GeometryChanged();
  return GetNbVectors();
}

int VOQCldVectors::AddVectors(int count, const float* origins, const float* vectors, const unsigned char* states) {
  // All arguments are checked before the first write, so a refused call leaves the three stores as
  // they were.
  if (count < 1 || !origins || !vectors || !states || count > INT_MAX - GetNbPoints(0)) return 0;
  const int first = GetNbVectors() + 1;
  ReserveVectors(GetNbVectors() + count);
  // The origins go to the point table in blocks converted to double, as AddVector converts
  // each; one block of identifiers per block is what single draws give.
  constexpr int kBlock = 4096;
  // The buffer takes 96 KB of stack and spares a converted copy of all the origins. 10000 origins
  // go in blocks of 4096, 4096 and 1808.
  double xyz[3 * kBlock];
  for (int begin = 0; begin < count; begin += kBlock) {
    const int n = std::min(kBlock, count - begin);
    for (int k = 0; k < 3 * n; ++k) xyz[k] = origins[3 * begin + k];
    AddPoints(n, xyz);
  }
  vectors_.insert(vectors_.end(), vectors, vectors + 3 * static_cast<std::size_t>(count));
  states_.insert(states_.end(), states, states + count);
  GeometryChanged();
  return first;
}

int VOQCldVectors::SetVectorsOnPoints(const VOQCldUniCell& origins, std::vector<float>&& vectors,
                                      std::vector<unsigned char>&& states) {
  const int n = origins.GetNbPoints(0);
  // Only an empty object can take shared origins, and the arrays must fit them exactly: 10 origins
  // need 10 states and 30 floats. A refusal comes before the moves, so the caller's arrays are
  // untouched.
  if (GetNbPoints(0) != 0 || GetNbVectors() != 0 || n < 1 || states.size() != static_cast<std::size_t>(n) ||
      vectors.size() != 3 * static_cast<std::size_t>(n))
    return 0;
  VOQGeoFactory* f = GetFactory();
  const int firstId = f ? f->NewPointIdentifiers(n) : 0;
  if (f && firstId == 0) {
    // No block of identifiers: the origins are added as AddVectors adds them.
    std::vector<float> xyz(3 * static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
      const VOQMathPoint p = origins.Points().PositionAt(i);
      xyz[3 * (i - 1)] = static_cast<float>(p.GetX());
      xyz[3 * (i - 1) + 1] = static_cast<float>(p.GetY());
      xyz[3 * (i - 1) + 2] = static_cast<float>(p.GetZ());
    }
    return AddVectors(n, xyz.data(), vectors.data(), states.data());
  }
  Points().SharePoints(origins.Points(), firstId, true);
  vectors_ = std::move(vectors);
  states_ = std::move(states);
  GeometryChanged();
  return 1;
}

HRESULT VOQCldVectors::ReserveVectors(int count) {
  if (count < 0) return E_INVALIDARG;
  ReservePoints(count);
  vectors_.reserve(3 * static_cast<std::size_t>(count));
  states_.reserve(static_cast<std::size_t>(count));
  return S_OK;
}

HRESULT VOQCldVectors::GetVector(int i, float origin[3], float vector[3]) const {
  if (i < 1 || i > GetNbVectors() || !origin || !vector) return E_INVALIDARG;
  VOQMathPoint o;
  GetPoint(i, o);
  // The table holds doubles, so this origin is rounded to single precision. GetPoint with the same
  // number gives it in full.
  origin[0] = static_cast<float>(o.GetX());
  origin[1] = static_cast<float>(o.GetY());
  origin[2] = static_cast<float>(o.GetZ());
  std::copy_n(VectorAt(i), 3, vector);
  return S_OK;
}

HRESULT VOQCldVectors::GetEntryList(int& count, int*& entries) const {
  count = GetNbVectors();
  entries = nullptr;
  if (count == 0) return S_OK;
  // The entries are simply the numbers 1 to count, inactive ones included. The caller frees the
  // array with delete[].
  entries = new int[static_cast<std::size_t>(count)];
  for (int k = 0; k < count; ++k) entries[k] = k + 1;
  return S_OK;
}

unsigned char VOQCldVectors::GetEntryState(int i) const {
  // An invalid number gives 0 as well, so 0 alone does not prove that the entry exists.
  return (i < 1 || i > GetNbVectors()) ? 0 : states_[static_cast<std::size_t>(i - 1)];
}

HRESULT VOQCldVectors::SetEntryState(int i, unsigned char state) {
  if (i < 1 || i > GetNbVectors()) return E_INVALIDARG;
  states_[static_cast<std::size_t>(i - 1)] = state;
  return S_OK;
}

VOQMathBox VOQCldVectors::ComputeBox(VOQThreadPool* pool) const {
  const VOQCldPointTable& t = Points();
  auto range = [this, &t](int first, int last) {
    VOQMathBox box;
    for (int i = first; i <= last; ++i) {
      if (!t.ActiveAt(i)) continue;
      const VOQMathPoint o = t.PositionAt(i);
      // An active entry adds its origin and its tip: origin (1, 0, 0) with vector (0, 0, 2) adds
      // (1, 0, 0) and (1, 0, 2).
      const float* v = VectorAt(i);
      box.AddInside(o);
      box.AddInside(o + VOQMathVector(v[0], v[1], v[2]));
    }
    return box;
  };
  // The smaller count keeps the loop from asking for the vector of a point that has none.
  const int n = std::min(GetNbVectors(), t.Size());
  return VOQCldBoxInRuns(n, pool, range);
}
