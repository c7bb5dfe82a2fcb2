/*
 * Gives a cell its points, numbered from 1, on top of the table returned by Points(). Points
 * arrive singly, in blocks, by taking over a coordinate array or by sharing another cell's table,
 * with identifiers drawn from the factory when there is one. The bounding box is cached: additions
 * grow it while it is valid, edits mark it dirty, and the next GetBoundingBox computes it again.
 * Geometry changes call Touch, while colour and symbol changes do not.
 */
#include "VOQCldUniCell.h"

#include <climits>
#include <vector>

#include "VOQGeoFactory.h"

VOQImplementClass(VOQCldUniCell, TypeOfClass_Implementation, VOQCldCell, "VOQCldUniCell")

VOQCldUniCell::VOQCldUniCell(const char* lateType, VOQCldBody* body) : VOQCldCell(lateType, body) {}

int VOQCldUniCell::GetNbPoints(int option) const {
  // Option 0 counts inactive points too and so gives the upper limit of valid numbers; other
  // options count the active ones.
  return option == 0 ? Points().Size() : Points().ActiveCount();
}

int VOQCldUniCell::NewPointId() {
  VOQGeoFactory* f = GetFactory();
  return f ? f->NewPointIdentifiers(1) : 0;
}

void VOQCldUniCell::GeometryChanged() {
  // A box can be grown but not shrunk: a moved or deactivated point may have been the one that set
  // its limit, so the whole box is discarded.
  boxDirty_ = true;
  Touch();
}

int VOQCldUniCell::AddPoint(const VOQMathPoint& p) {
  const int i = Points().Add(p, NewPointId());
  // A dirty box is left alone, because the later computation covers this point as well.
  if (!boxDirty_) box_.AddInside(p);
  Touch();
  return i;
}

int VOQCldUniCell::AddPoints(int count, const double* xyz) {
  VOQCldPointTable& t = Points();
  // The last test compares against the room left below INT_MAX, since adding count to the size
  // first could overflow.
  if (count < 1 || !xyz || count > INT_MAX - t.Size()) return 0;
  // One block of identifiers is what `count` single draws give. When the factory cannot
  // hand out the whole block (near INT_MAX) the points draw one by one, as AddPoint does,
  // so that those still served get theirs.
  int firstId = 0;
  VOQGeoFactory* f = GetFactory();
  if (f) firstId = f->NewPointIdentifiers(count);
  const int first = t.Size() + 1;
  // A zero identifier means refusal only when there is a factory. Without one it is the normal
  // value, and the points still go in as a block.
  if (f && firstId == 0) {
    t.Reserve(t.Size() + count);
    for (int k = 0; k < count; ++k) t.Add(VOQMathPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]), NewPointId());
  } else {
    t.AddRange(count, xyz, firstId);
  }
  // Into an empty cell the box is the points' own: it is computed when asked for (or by
  // Complete) rather than grown point by point and computed again.
  if (first == 1) boxDirty_ = true;
  if (!boxDirty_)
    for (int k = 0; k < count; ++k) box_.AddInside(VOQMathPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]));
  Touch();
  return first;
}

int VOQCldUniCell::AdoptPoints(VOQCldPointTable::Coordinates&& xyz) {
  VOQCldPointTable& t = Points();
  const std::size_t count = xyz.size() / 3;
  if (count < 1 || count > static_cast<std::size_t>(INT_MAX - t.Size())) return 0;
  const int n = static_cast<int>(count);
  VOQGeoFactory* f = GetFactory();
  const int firstId = f ? f->NewPointIdentifiers(n) : 0;
  if (f && firstId == 0) {
    // No block of identifiers: the points draw one by one, as AddPoints does.
    return AddPoints(n, xyz.data());
  }
  const bool empty = t.Size() == 0;
  // The coordinates are moved into the table here, so the box below is grown from the table and
  // not from xyz.
  const int first = t.AdoptRange(std::move(xyz), firstId);
  if (empty) boxDirty_ = true;
  if (!boxDirty_)
    for (int i = first; i < first + n; ++i) box_.AddInside(t.PositionAt(i));
  Touch();
  return first;
}

int VOQCldUniCell::SharePoints(const VOQCldUniCell& from, VOQCldPointTable::Numbers&& numbers) {
  VOQCldPointTable& t = Points();
  // An empty `numbers` takes all points of `from`. Otherwise entry k names the source point that
  // becomes point k + 1: {3, 1} makes source point 3 the first and source point 1 the second.
  const int n = numbers.empty() ? from.GetNbPoints(0) : static_cast<int>(numbers.size());
  // Sharing needs an empty table, which is why success returns 1, the number of the first point,
  // and refusal returns 0.
  if (t.Size() != 0 || n < 1) return 0;
  VOQGeoFactory* f = GetFactory();
  const int firstId = f ? f->NewPointIdentifiers(n) : 0;
  if (f && firstId == 0) {
    // No block of identifiers: the positions are adopted, and drawn one by one as there.
    VOQCldPointTable::Coordinates xyz(3 * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
      from.Points().PositionAt(numbers.empty() ? k + 1 : numbers[static_cast<std::size_t>(k)])
          .GetCoord(xyz.data() + 3 * static_cast<std::size_t>(k));
    return AdoptPoints(std::move(xyz));
  }
  t.SharePoints(from.Points(), firstId, false, std::move(numbers));
  boxDirty_ = true;
  Touch();
  return 1;
}

HRESULT VOQCldUniCell::ReservePoints(int count) {
  if (count < 0) return E_INVALIDARG;
  Points().Reserve(count);
  return S_OK;
}

HRESULT VOQCldUniCell::GetPoint(int i, VOQMathPoint& p) const {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  p = Points().PositionAt(i);
  return S_OK;
}

HRESULT VOQCldUniCell::GetPoint(int i, double xyz[3]) const {
  if (!Points().IsValidNumber(i) || !xyz) return E_INVALIDARG;
  Points().PositionAt(i).GetCoord(xyz);
  return S_OK;
}

HRESULT VOQCldUniCell::SetPoint(int i, const VOQMathPoint& p) {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  Points().At(i).position = p;
  GeometryChanged();
  return S_OK;
}

bool VOQCldUniCell::IsPointActive(int i) const { return Points().IsValidNumber(i) && Points().ActiveAt(i); }

HRESULT VOQCldUniCell::SetPointActive(int i, bool active) {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  Points().SetActive(i, active);
  GeometryChanged();
  return S_OK;
}

int VOQCldUniCell::GetPointId(int i) const { return Points().IsValidNumber(i) ? Points().IdAt(i) : 0; }

// Identifier 0 stands for a point without one, so it is not searched for; 0 as a result means not
// found.
int VOQCldUniCell::FindPoint(int id) const { return id > 0 ? Points().FindById(id) : 0; }

HRESULT VOQCldUniCell::GetPointIdentifiers(int& count, int*& ids) const {
  const VOQCldPointTable& t = Points();
  count = t.ActiveCount();
  ids = nullptr;
  if (count == 0) return S_OK;
  // The array passes to the caller, who must free it with delete[]. Inactive points are left out,
  // so a position in it is not a point number.
  ids = new int[static_cast<std::size_t>(count)];
  int k = 0;
  for (int i = 1; i <= t.Size(); ++i)
    if (t.ActiveAt(i)) ids[k++] = t.IdAt(i);
  return S_OK;
}

HRESULT VOQCldUniCell::GetPointsCoordinates(int count, const int* ids, double*& xyz) const {
  xyz = nullptr;
  if (count < 1 || !ids) return E_FAIL;
  const VOQCldPointTable& t = Points();
  double* out = new double[3 * static_cast<std::size_t>(count)];
  // Identifiers usually come in number order: follow them, and search only when they jump.
  int guess = 1;
  for (int k = 0; k < count; ++k) {
    // With identifiers 11, 12, 13 on points 1 to 3, asking for 11, 12 needs no search, while
    // asking for 13, 11 searches twice. The test on ids[k] keeps an identifier of 0 from matching
    // a point that has none.
    int i = (t.IsValidNumber(guess) && t.IdAt(guess) == ids[k] && ids[k] > 0) ? guess : FindPoint(ids[k]);
    if (i == 0) {
      // One unknown identifier fails the whole request; xyz is still null then, so the caller has
      // nothing to free.
      delete[] out;
      return E_FAIL;
    }
    t.PositionAt(i).GetCoord(out + 3 * k);
    guess = i + 1;
  }
  xyz = out;
  return S_OK;
}

HRESULT VOQCldUniCell::SetPointsCoordinates(int count, const int* ids, const double* xyz) {
  if (count < 1 || !ids || !xyz) return E_FAIL;
  VOQCldPointTable& t = Points();
  // Every identifier is resolved before the first write, so a bad one changes nothing.
  std::vector<int> numbers(static_cast<std::size_t>(count));
  int guess = 1;
  for (int k = 0; k < count; ++k) {
    int i = (t.IsValidNumber(guess) && t.IdAt(guess) == ids[k] && ids[k] > 0) ? guess : FindPoint(ids[k]);
    if (i == 0) return E_FAIL;
    numbers[static_cast<std::size_t>(k)] = i;
    guess = i + 1;
  }
  // An identifier listed twice is written twice, and its last coordinates stay.
  for (int k = 0; k < count; ++k)
    t.At(numbers[static_cast<std::size_t>(k)]).position = VOQMathPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
  // One call after the loop discards the box and touches the cell once for the whole batch.
  GeometryChanged();
  return S_OK;
}

HRESULT VOQCldUniCell::SetPointColor(int i, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  VOQCldPointTable::Point& p = Points().At(i);
  p.rgba = {r, g, b, a};
  p.hasColor = true;
  return S_OK;
}

HRESULT VOQCldUniCell::GetPointColor(int i, unsigned char& r, unsigned char& g, unsigned char& b,
                                     unsigned char& a) const {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  const VOQCldPointTable::Point& p = Points().At(i);
  // S_FALSE also passes SUCCEEDED, so a caller that must tell an uncoloured point from a coloured
  // one has to compare with S_OK.
  if (!p.hasColor) {
    r = g = b = a = 0;
    return S_FALSE;
  }
  r = p.rgba[0];
  g = p.rgba[1];
  b = p.rgba[2];
  a = p.rgba[3];
  return S_OK;
}

HRESULT VOQCldUniCell::ResetPointColor(int i) {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  VOQCldPointTable::Point& p = Points().At(i);
  p.hasColor = false;
  p.rgba = {0, 0, 0, 0};
  return S_OK;
}

int VOQCldUniCell::GetNbPointColors() const {
  int n = 0;
  const VOQCldPointTable& t = Points();
  if (!t.Records()) return 0;
  for (int i = 1; i <= t.Size(); ++i) n += t.At(i).hasColor ? 1 : 0;
  return n;
}

HRESULT VOQCldUniCell::SetPointSymbol(int i, int symbol) {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  Points().At(i).symbol = symbol;
  return S_OK;
}

HRESULT VOQCldUniCell::GetPointSymbol(int i, int& symbol) const {
  if (!Points().IsValidNumber(i)) return E_INVALIDARG;
  symbol = Points().At(i).symbol;
  return S_OK;
}

HRESULT VOQCldUniCell::Open() {
  // Opening does not nest: a second Open returns S_FALSE, and a single Close ends it.
  if (open_) return S_FALSE;
  open_ = true;
  return S_OK;
}

HRESULT VOQCldUniCell::Close() {
  if (!open_) return S_FALSE;
  open_ = false;
  return S_OK;
}

VOQMathBox VOQCldUniCell::GetBoundingBox() const {
  // This const method fills the cache: the first call after a change writes box_ and boxDirty_,
  // and later ones only read them.
  if (boxDirty_) {
    box_ = ComputeBox(nullptr);
    boxDirty_ = false;
  }
  return box_;
}

HRESULT VOQCldUniCell::UpdateBoundingBox() {
  // Computed even when the box is not dirty, unlike in GetBoundingBox.
  box_ = ComputeBox(nullptr);
  boxDirty_ = false;
  return S_OK;
}

HRESULT VOQCldUniCell::Complete() {
  UpdateBoundingBox();
  return VOQCldCell::Complete();
}

HRESULT VOQCldUniCell::Complete(VOQThreadPool* pool) {
  // The pool serves only the box. As in the other Complete, the box is brought up to date before
  // the base class completes the cell.
  box_ = ComputeBox(pool);
  boxDirty_ = false;
  return VOQCldCell::Complete();
}
