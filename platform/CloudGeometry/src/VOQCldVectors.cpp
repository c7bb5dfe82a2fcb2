#include "VOQCldVectors.h"

VOQImplementClass(VOQCldVectors, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldVectors")

VOQCldVectors::VOQCldVectors(VOQCldBody* body) : VOQCldUniCell(MetaObject()->GetName(), body) {}

int VOQCldVectors::AddVector(const float origin[3], const float vector[3], unsigned char state) {
  if (!origin || !vector) return 0;
  AddPoint(origin[0], origin[1], origin[2]);
  vectors_.push_back({{vector[0], vector[1], vector[2]}, state});
  GeometryChanged();
  return GetNbVectors();
}

HRESULT VOQCldVectors::GetVector(int i, float origin[3], float vector[3]) const {
  if (i < 1 || i > GetNbVectors() || !origin || !vector) return E_INVALIDARG;
  VOQMathPoint o;
  GetPoint(i, o);
  origin[0] = static_cast<float>(o.GetX());
  origin[1] = static_cast<float>(o.GetY());
  origin[2] = static_cast<float>(o.GetZ());
  const Entry& e = vectors_[static_cast<std::size_t>(i - 1)];
  for (int k = 0; k < 3; ++k) vector[k] = e.vector[k];
  return S_OK;
}

HRESULT VOQCldVectors::GetEntryList(int& count, int*& entries) const {
  count = GetNbVectors();
  entries = nullptr;
  if (count == 0) return S_OK;
  entries = new int[static_cast<std::size_t>(count)];
  for (int k = 0; k < count; ++k) entries[k] = k + 1;
  return S_OK;
}

unsigned char VOQCldVectors::GetEntryState(int i) const {
  return (i < 1 || i > GetNbVectors()) ? 0 : vectors_[static_cast<std::size_t>(i - 1)].state;
}

HRESULT VOQCldVectors::SetEntryState(int i, unsigned char state) {
  if (i < 1 || i > GetNbVectors()) return E_INVALIDARG;
  vectors_[static_cast<std::size_t>(i - 1)].state = state;
  return S_OK;
}

VOQMathBox VOQCldVectors::ComputeBox() const {
  VOQMathBox box;
  for (int i = 1; i <= GetNbVectors(); ++i) {
    if (!IsPointActive(i)) continue;
    VOQMathPoint o;
    GetPoint(i, o);
    const Entry& e = vectors_[static_cast<std::size_t>(i - 1)];
    box.AddInside(o);
    box.AddInside(o + VOQMathVector(e.vector[0], e.vector[1], e.vector[2]));
  }
  return box;
}
