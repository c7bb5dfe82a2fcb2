#pragma once
// A vector set (cell type 0x0D215005): entries numbered from 1, each an origin, a vector
// (single-precision, millimetres) and a state flag. The cell's points are the origins, so
// that point colours and symbols apply to the entries. Valid when it has an entry.
// Storage: 13 bytes an entry beside its origin; origins taken from another cell's points
// (SetVectorsOnPoints) share that cell's coordinates while neither changes them.
#include <vector>

#include "VOQCldUniCell.h"

class VOQCldVectors : public VOQCldUniCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D215005u;
  unsigned int GetCellType() const override { return TypeCode; }
  bool IsValid() const override { return GetNbVectors() > 0; }

  // Appends an entry; answers its number.
  int AddVector(const float origin[3], const float vector[3], unsigned char state);
  // Appends `count` entries (origins and vectors x, y, z packed, 3 * count floats each), exactly
  // as `count` calls of AddVector in that order would (numbers, identifiers, box), the storage
  // grown once to hold them (reserve first when adding in several calls). Answers the number of the first entry; 0, nothing added,
  // when count < 1, an array is null or the numbers would pass INT_MAX. O(count).
  int AddVectors(int count, const float* origins, const float* vectors, const unsigned char* states);
  // Gives an empty set one entry per point of `origins` (every number, in order): the
  // origin is the point rounded to float (as AddVector keeps a float origin), the vector and
  // the state those of `vectors` (3 floats per point) and `states` (one per point), which
  // the set takes over. The set is then the one AddVectors would make of those origins:
  // numbers, identifiers (one block from the factory), every entry active, the box left to
  // Complete. The origins' coordinates are shared with `origins` when it holds them compactly
  // (see VOQCldPointTable), otherwise copied. Answers 1, the first number; 0, nothing
  // changed, when the set is not empty, `origins` has no point, or the sizes do not match.
  int SetVectorsOnPoints(const VOQCldUniCell& origins, std::vector<float>&& vectors,
                         std::vector<unsigned char>&& states);
  // Makes room for `count` entries in all, so that adding entries up to that number moves
  // none. E_INVALIDARG for count < 0.
  HRESULT ReserveVectors(int count);
  int GetNbVectors() const { return static_cast<int>(states_.size()); }
  HRESULT GetVector(int i, float origin[3], float vector[3]) const;
  // The entry list: the numbers of every entry, ascending, in a new array the caller frees
  // with delete[] (null when there is none).
  HRESULT GetEntryList(int& count, int*& entries) const;
  // The state flag entry i was given; 0 for an invalid number.
  unsigned char GetEntryState(int i) const;
  HRESULT SetEntryState(int i, unsigned char state);

 protected:
  VOQMathBox ComputeBox(VOQThreadPool* pool) const override;

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldVectors(VOQCldBody* body);
  const float* VectorAt(int i) const { return vectors_.data() + 3 * static_cast<std::size_t>(i - 1); }
  std::vector<float> vectors_;  // x, y, z per entry
  std::vector<unsigned char> states_;
};
VOQDeclareHandle(VOQCldVectors);
